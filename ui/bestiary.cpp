// bestiary.cpp -- bestiary entries and their unlocks, pattern pages, page moves, records reset.
#include "ui/bestiary.hpp"

#include "keep/records.hpp"

namespace karnea {

namespace {

// Turns the hi-score into locked or unlocked bestiary texts and pictures, and moves between the
// bestiary's pages. An entry's unlock is not stored: RefreshBestiaryEntries works it out again
// from the hi-score and the thresholds in this table. Opening a pattern page, by contrast, sets an
// awake flag in the player's records. The table's order matters, because entry i is paired by
// index with picture i when the pictures are loaded and attached.
constexpr std::array<BestiaryEntry, kBestiaryEntries> kEntries{{
    {Ctl::zero_picture, Ctl::zero_text, 8, "ゼロ", 5000, true,
     "遺跡のまわりに棲む単細胞生物。とても臆病で、\r前へ進むことしか知らず、一度動き出すと\r"
     "二度と止まれない。"},
    {Ctl::satellite_picture, Ctl::satellite_text, 72, "サテライト", 10000, true,
     "遺跡の天井に棲み、統率のとれた群れで動く。\r一体ごとの自我はうすいが、群れ全体は\r"
     "ある種の知性を持つ。"},
    {Ctl::scout_eye_picture, Ctl::scout_eye_text, 136, "偵察機アイ", 50000, true,
     "異星文明が遺跡に送りこんだとされる偵察ロボット。\r"
     "「アイ、アイ」と響く電子音から、この名で呼ばれる。"},
    {Ctl::statue_picture, Ctl::statue_text, 200, "遺跡像ダクラ", 100000, false,
     "遺跡の中にたたずむ石像。\r侵入者を見つけたとたん、重い体をきしませて動き出す。"},
    {Ctl::great_bird_picture, Ctl::great_bird_text, 264, "怪鳥リン", 200000, false,
     "遺跡のナノマシンを体に取りこんで進化した鳥。\r"
     "全長は十メートルを超え、かしこく、そして獰猛。"},
    {Ctl::white_cat_picture, Ctl::white_cat_text, 328, "落ちる白猫", 300000, false,
     "数千年前、隕石が地球を襲ったときに\r成層圏まで吹き飛ばされた猫たちの生き残り。\r"
     "次元のゆがみを抜けて、遺跡に現れる。"},
    {Ctl::mark_x_picture, Ctl::mark_x_text, 8, "マークＸ", 400000, false,
     "遺跡のいたるところに据えつけられた謎の機械。\r"
     "遺跡の柱や床にも、同じ紋章が刻まれている。"},
    {Ctl::parent_satellite_picture, Ctl::parent_satellite_text, 72, "サテライト２", 500000, false,
     "ふつうのサテライトたちを束ねる親機。\rその攻撃は、子機よりもはるかに激しい。"},
    {Ctl::robot_picture, Ctl::robot_text, 136, "量産型ハジメロボ", 1000000, false,
     "あらゆる時代、あらゆる空間で目撃されている謎のロボット。"},
    {Ctl::mole_picture, Ctl::mole_text, 200, "ＭＯＧＵＲＡ", 2000000, false,
     "遺跡で見つかった謎のモグラ。\rモグラはもともと地球の生き物ではなく、\r"
     "異星文明の生き物だったのかもしれない。"},
}};

// Pattern page A: what the hero's name means (29 lines).
constexpr std::string_view kLogA =
    "[しろたま]\r"
    "主人公の「ティオ」って名前、\r"
    "どういう意味なんだろうね。\r"
    "\r"
    "[くろすけ]\r"
    "スペイン語だと「おじさん」らしいよ。\r"
    "つまりあの子、おじさん猫。\r"
    "\r"
    "[しろたま]\r"
    "あんなに目がキラキラしてるのに！？\r"
    "\r"
    "[ミケ山]\r"
    "いや、あれは鳴き声だと思う。\r"
    "ボムを撃つとき「ティオー！」って叫んでそう。\r"
    "\r"
    "[くろすけ]\r"
    "叫ばないｗ\r"
    "でも覚醒したら本当に叫びそうではある。\r"
    "\r"
    "[はちわれ]\r"
    "うちの猫を「ティオ」って呼んだら振り向いたよ。\r"
    "自分のことだと思ってるみたい。\r"
    "\r"
    "[しろたま]\r"
    "それ、ごはんの時間だっただけでは。\r"
    "\r"
    "[ミケ山]\r"
    "結論：ティオはティオ。\r"
    "意味は遺跡の奥で本人に聞こう。";

// Pattern page B: which cat descends from which (32 lines).
constexpr std::string_view kLogB =
    "[くろすけ]\r"
    "ティオってアルマの子孫なんだよね？\r"
    "タイトルのお話にそう書いてあった。\r"
    "\r"
    "[はちわれ]\r"
    "そうそう。翼も、水の中で息ができる体も、\r"
    "何千年ぶんの進化なんだって。\r"
    "\r"
    "[しろたま]\r"
    "じゃあロビンは誰の子孫？\r"
    "\r"
    "[ミケ山]\r"
    "怪盗団の猫だし、血すじは秘密なんじゃない？\r"
    "アルマとは似ても似つかない身軽さだしね。\r"
    "\r"
    "[くろすけ]\r"
    "ヘルプ！！！は幽霊に乗っ取られてるから、\r"
    "ご先祖さまを聞いても答えてくれなさそう。\r"
    "\r"
    "[はちわれ]\r"
    "ＶＩＣＴＯＲＹは絶対いいとこの家系。\r"
    "\r"
    "[しろたま]\r"
    "あんこくねこと交響曲12番は親戚説を推したい。\r"
    "どっちも名前が強そうだし。\r"
    "\r"
    "[ミケ山]\r"
    "Ｃ・ステフは研究所の生まれだから、\r"
    "そもそも親がいないのかもしれない……。\r"
    "\r"
    "[くろすけ]\r"
    "ぺるちゃんのことは、だれも何も知らない。";

// Pattern page C: how hard the first stage and its boss are (32 lines).
constexpr std::string_view kLogC =
    "[しろたま]\r"
    "一面からいきなり弾が多くない？\r"
    "始まって一分で三回落ちた。\r"
    "\r"
    "[くろすけ]\r"
    "ボスに着く前からもう必死。\r"
    "\r"
    "[ミケ山]\r"
    "一面のボス、あれ本当に一面のボス？\r"
    "最後のボスみたいな弾の量なんだけど。\r"
    "\r"
    "[はちわれ]\r"
    "ボムはけちらず使うのがコツ。\r"
    "エナジーはまた拾えるから。\r"
    "\r"
    "[しろたま]\r"
    "ボムを撃つ前に落ちるんですが。\r"
    "\r"
    "[くろすけ]\r"
    "ロビンでよけまくるか、アルマで耐えるか。\r"
    "ティオは安定してるから最初にいいよ。\r"
    "\r"
    "[ミケ山]\r"
    "コンボを切らさずに撃ち続けると\r"
    "レベルが上がって一気に楽になる。\r"
    "\r"
    "[はちわれ]\r"
    "でも一面を抜けても、二面はもっとすごい。\r"
    "……これは言わないほうがよかったか。\r"
    "\r"
    "[しろたま]\r"
    "聞かなかったことにする。";

// PatternLog indexes this directly, so the order A, B, C is the page number 0..2.
constexpr std::string_view kLogs[] = {kLogA, kLogB, kLogC};

// Opens a pattern page from page 2; the first opening awakens its cat.
void OpenPatternPage(Game& g, Ctl page, i32& awake, const char* message) {
    g.media.PlaySound(0, "3.wav");
    g.ui.Hide(Ctl::bestiary_next_page);
    g.ui.Show(page);
    // Later openings stop here with the page already shown; the second sound and the message
    // belong to the opening that sets the flag.
    if (awake != 0) return;
    g.media.PlaySound(0, "start.wav");
    // `awake` refers to a field of g.st.my, so this changes the player's records.
    awake = 1;
    g.host.ShowMessage(message, MessageButtons::kOk, nullptr);
}

}  // namespace

const BestiaryEntry& BestiaryEntryAt(int index) {
    // The index is not checked and must be 0..9; entry 1 is at index 0.
    return kEntries[static_cast<std::size_t>(index)];
}

std::string BestiaryText(const BestiaryEntry& e, i32 hi_score) {
    // The comparison is strict: for the entry with threshold 5000, a hi-score of 5000 still counts
    // as locked and 5001 gives the name, a CR and the sentence.
    if (hi_score > e.above) return std::string(e.name) + "\r" + std::string(e.sentence);
    // A locked entry without a standing picture gives an empty text, so that not even its name
    // shows.
    return e.picture_always ? std::string(e.name) : std::string();
}

// The page must be 0..2, as nothing checks it. The view points at constants, so it stays valid for
// the whole program.
std::string_view PatternLog(int page) { return kLogs[page]; }

void RefreshBestiaryEntries(Game& g) {
    const i32 hi = g.st.my.hi_score;
    for (const BestiaryEntry& e : kEntries) {
        // The text is replaced whole on each refresh, so a hi-score that falls back below a
        // threshold locks the entry again.
        g.ui[e.text].text = BestiaryText(e, hi);
        // The pictures of entries 1..3 are left alone here. The others are set both ways, so they
        // can be hidden again as well as shown.
        if (!e.picture_always) g.ui[e.picture].visible = hi > e.above;
    }
}

void OpenBestiary(Game& g) {
    g.media.PlaySound(0, "3.wav");
    Control& page = g.ui[Ctl::bestiary_first_page];
    page.visible = true;
    // The position is set at every opening, so the page comes up at (10, 10) wherever it stood
    // before.
    page.left = 10;
    page.top = 10;
}

void OpenNextBestiaryPage(Game& g) {
    g.ui.Hide(Ctl::bestiary_first_page);
    g.ui.Show(Ctl::bestiary_next_page);
    g.media.PlaySound(0, "3.wav");
}

void CloseBestiary(Game& g) {
    g.ui.Hide(Ctl::bestiary_first_page);
    g.media.PlaySound(0, "3.wav");
}

void CloseNextBestiaryPage(Game& g) {
    g.media.PlaySound(0, "3.wav");
    // The first page was hidden when this one opened and is not shown again, so closing here
    // leaves the bestiary instead of going back a page.
    g.ui.Hide(Ctl::bestiary_next_page);
}

void OpenPatternPageA(Game& g) {
    // Page, flag and message must stay matched to one cat: A goes with awake_cat0, B with
    // awake_cat1 and C with awake_cat2.
    OpenPatternPage(g, Ctl::pattern_page_a, g.st.my.awake_cat0, "ティオがパワーアップした!!");
}

void OpenPatternPageB(Game& g) {
    OpenPatternPage(g, Ctl::pattern_page_b, g.st.my.awake_cat1, "アルマがパワーアップした!!");
}

void OpenPatternPageC(Game& g) {
    OpenPatternPage(g, Ctl::pattern_page_c, g.st.my.awake_cat2, "ロビンがパワーアップした!!");
}

void ClosePatternPageA(Game& g) {
    g.media.PlaySound(0, "3.wav");
    g.ui.Hide(Ctl::pattern_page_a);
    // OpenPatternPage hid this page, so it has to be brought back here.
    g.ui.Show(Ctl::bestiary_next_page);
}

void ClosePatternPagesBAndC(Game& g) {
    g.media.PlaySound(0, "3.wav");
    // One handler serves both pages and hides both, so it need not know which was open.
    g.ui.Hide(Ctl::pattern_page_c);
    g.ui.Hide(Ctl::pattern_page_b);
    g.ui.Show(Ctl::bestiary_next_page);
}

void AskToResetRecords(Game& g) {
    g.media.PlaySound(0, "2.wav");
    // The call only opens the box. The reset happens in the callback once the player answers, so
    // the Game captured by reference must outlive the box.
    g.host.ShowMessage(
        "最高スコア等の記録を初期状態に戻します", MessageButtons::kYesNo, [&g](MessageAnswer a) {
            if (a != MessageAnswer::kYes) return;
            // This changes the records in memory; FrontEnd::SaveAtClose writes them at shut-down.
            ResetRecords(g.st.my);
            g.media.PlaySound(0, "2.wav");
            // Opening a second box from the callback works because FrontEnd::Answer has closed the
            // first one before calling it.
            g.host.ShowMessage("Done...!", MessageButtons::kOk,
                               [&g](MessageAnswer) { g.media.PlaySound(0, "3.wav"); });
        });
}

void LoadBestiaryPictures(Media& media, BestiaryPictures& pictures) {
    for (int i = 0; i < kBestiaryEntries; ++i) {
        // File names count from 1 and the array from 0: i = 0 loads z1.bmp and i = 9 loads
        // z10.bmp.
        media.LoadSprite("z" + std::to_string(i + 1) + ".bmp",
                         pictures[static_cast<std::size_t>(i)]);
    }
}

void AttachBestiaryPictures(Screen& s, const BestiaryPictures& pictures) {
    for (int i = 0; i < kBestiaryEntries; ++i) {
        // The control keeps a pointer, not a copy, so the array must stay in place while the
        // screen uses it. The pictures may be loaded into it later.
        s[kEntries[static_cast<std::size_t>(i)].picture].picture =
            &pictures[static_cast<std::size_t>(i)];
    }
}

}  // namespace karnea
