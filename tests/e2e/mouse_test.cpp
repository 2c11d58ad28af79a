// mouse_test.cpp -- the mouse in a real window under Xvfb, at scales 1, 2 and 4 and in
// fullscreen with black margins: a click at the centre of every control of the title, the story,
// the bestiary and its pages, the boxes, the select screen and the replay theatre acts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.hpp"
#include "platform/font.hpp"
#include "tests/e2e/runner.hpp"
#include "tests/support/xvfb_server.hpp"
#include "ui/screens/message_box.hpp"
#include "ui/screens/screen_look.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// The size of the picture in game pixels. The driver script repeats 481 and 446 as plain numbers,
// so a change here has to be made there too.
constexpr int kW = 481;
constexpr int kH = 446;

// The shell chain gives 0 only when all three programs are found. If one is missing, the test is
// skipped rather than failed.
bool HaveX() {
    return std::system(
               "command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && "
               "command -v openbox >/dev/null 2>&1") == 0;
}

// Waits for each dump the script writes (d0.json, d1.json, ...), then does the next action
// of ACTIONS ("click X Y", "move X Y" or "none 0 0", in game pixels) at the matching point of
// the window: the picture's scale and margins come from the window's size as shown.
// With WM set, that window manager runs first (fullscreen needs one).
constexpr const char* kDriver = R"sh(#!/bin/sh
cd "$2"
wm=""
if [ -n "$WM" ]; then
  "$WM" >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
"$1" --root "$2" --seed 3 --script "$3" >game.out 2>&1 &
game=$!
wid=""
for i in $(seq 1 200); do
  wid=$(xdotool search --class karnea6 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.05
done
n=0
while read kind gx gy; do
  while [ ! -e "d$n.json" ]; do
    kill -0 $game 2>/dev/null || break 2
    sleep 0.02
  done
  if [ $n -eq 0 ]; then
    eval $(xdotool getwindowgeometry --shell "$wid")
    s=$((WIDTH / 481)); t=$((HEIGHT / 446)); [ $t -lt $s ] && s=$t
    ox=$(((WIDTH - 481 * s) / 2)); oy=$(((HEIGHT - 446 * s) / 2))
    echo "$WIDTH $HEIGHT" >geometry.txt
  fi
  x=$((ox + gx * s + s / 2)); y=$((oy + gy * s + s / 2))
  case $kind in
    click) xdotool mousemove --window "$wid" $x $y click 1 ;;
    move) xdotool mousemove --window "$wid" $x $y ;;
  esac
  n=$((n + 1))
done <"$4"
wait $game
echo $? >status.txt
[ -n "$wm" ] && kill $wm
)sh";

// A place in game pixels, before scale and margins. The driver turns it into window pixels.
struct Point {
    int x = 0;
    int y = 0;
};

// The centre of a control in window pixels, from a dump's box and its panel's place.
Point Centre(const Json& dump, const std::string& name, Point panel) {
    // The box holds left, top, width and height relative to its panel. With the panel at 12, left
    // 10 and width 25, x is 12 + int(10 + 12.5) = 34.
    const Json& box = dump["controls"][name]["box"];
    return {panel.x + static_cast<int>(box[0].number + box[2].number / 2),
            panel.y + static_cast<int>(box[1].number + box[3].number / 2)};
}
// These boxes give two corners already in game pixels, so no panel is added. {44, 245, 190, 262}
// has its centre at (117, 253), the half being dropped.
Point Centre(ScreenBox b) { return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2}; }
Point Centre(ButtonBox b) { return {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2}; }

// Where each panel lies in the picture. A control's box in the dump counts from its panel, so the
// wrong panel here shifts every click on that page.
constexpr Point kTitle{0, 0};
constexpr Point kSelect{12, 11};
constexpr Point kPage1{10, 10};
constexpr Point kPage{12, 8};  // pages 2 to 5

// The buttons of a box as the game lays it out.
std::vector<ButtonBox> Buttons(const std::string& text, MessageButtons buttons) {
    // Static, so the fonts are loaded once for all calls and outlive each canvas that is handed
    // their address.
    static FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                             std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    Canvas c(kW, kH);
    c.SetFontLibrary(&fonts);
    MessageBox box;
    box.text = text;
    box.buttons = buttons;
    return LayOutMessage(c, box, kW, kH).buttons;
}

// Compares pixel by pixel and stops at the first difference. The right and bottom edges are left
// out, and R is not checked against the pictures' sizes, so the caller must keep it inside both.
bool SameRegion(const Picture& a, const Picture& b, ScreenBox r) {
    for (int y = r.y1; y < r.y2; ++y) {
        for (int x = r.x1; x < r.x2; ++x) {
            if (a.at(x, y) != b.at(x, y)) return false;
        }
    }
    return true;
}

// One action and what the dump (and screenshot) after it must show.
struct Step {
    std::string pre;  // script lines before the dump that this step's action follows
    std::string kind;
    Point at;
    std::string what;
    std::function<bool(int k)> acted;  // given the step's index: the dumps k and k + 1
};

// A folder with a kept replay to watch, and the records unlocked by the script.
void Prepare(const GameFolder& folder) {
    // Called once for each fresh folder: copy_file throws if the replay is already there. The
    // reference and every window get the same file, so their replay lists can be compared as
    // pictures.
    fs::create_directories(folder / "replays");
    fs::copy_file(fs::path(KARNEA_SOURCE_DIR) / "tests/e2e/data/stage1.rpy",
                  folder / "replays" / "20240101-120000.rpy");
}

// Shared by the reference run and the window runs, so the control boxes read from the reference
// hold for the windows too. The score is the value the reset steps later expect kept or cleared.
constexpr const char* kPrelude = "tick 2\nset my.hi_score 60000000\ntick 10\n";

struct Config {
    const char* name;
    const char* screen;
    const char* settings;
    int scale;        // 0: fullscreen
    // Pasted into the shell command right before DISPLAY=, so a value that isn't empty must end
    // with a space.
    const char* env;  // more of the game's environment
};

// Works in four stages: headless references, a list of steps, one script and one action list built
// from it and run in all configurations at once, and last the checks on the files left behind. No
// step is judged while the games run.
TEST(Mouse, EveryControlActsOnAClickAtItsCentreAtEveryScaleAndInFullscreen) {
    if (!HaveX()) GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";

    // Headless references: the control boxes once unlocked, and the screens beside the game.
    GameFolder ref;
    Prepare(ref);
    // One run takes all the references. Escape returns to the title between screens, and
    // practice.png comes after select.png because it is the same screen with the switch turned.
    const RunResult made = RunScript(ref, std::string(kPrelude) +
                                              "dump unlocked.json\n"
                                              "press R\nscreenshot list.png\npress Escape\n"
                                              "press H\nscreenshot table.png\npress Escape\n"
                                              "press Enter\ntick 2\nscreenshot select.png\n"
                                              "press P\nscreenshot practice.png\nclose\n");
    ASSERT_EQ(made.status, 0) << made.output;
    const auto unlocked = ReadJson(ref / "unlocked.json");
    const auto list = ReadPng(ref / "list.png");
    const auto table = ReadPng(ref / "table.png");
    const auto select = ReadPng(ref / "select.png");
    const auto practice = ReadPng(ref / "practice.png");
    // Stops the test here, since the steps below dereference all five.
    ASSERT_TRUE(unlocked && list && table && select && practice);
    const Json& u = *unlocked;
    constexpr ScreenBox kToggle{44, 245, 190, 262};
    // The practice steps compare only this region. If both states looked alike there, those steps
    // would pass without the click having acted.
    ASSERT_FALSE(SameRegion(*select, *practice, kToggle)) << "the practice label shows its state";

    // Laid out from the same text the game shows, since the buttons' places come from the layout
    // of that text. For yes and no, index 0 is Yes and index 1 is No.
    const std::vector<ButtonBox> reset =
        Buttons("最高スコア等の記録を初期状態に戻します", MessageButtons::kYesNo);
    const std::vector<ButtonBox> done = Buttons("Done...!", MessageButtons::kOk);
    const std::vector<ButtonBox> quit = Buttons("終了しますか？", MessageButtons::kYesNo);

    // At scale 4 the window is 1924 by 1784, which fits the 2048 by 1920 screen. In fullscreen on
    // 1600 by 1200 the driver finds min(1600 / 481, 1200 / 446) = min(3, 2) = 2, with margins of
    // 319 and 154.
    const std::vector<Config> configs = {
        {"scale 1", "2048x1920x24", "scale 1\nfullscreen 0\n", 1, ""},
        {"scale 2", "2048x1920x24", "scale 2\nfullscreen 0\n", 2, ""},
        {"scale 4", "2048x1920x24", "scale 4\nfullscreen 0\n", 4, ""},
        {"fullscreen", "1600x1200x24", "scale 1\nfullscreen 1\n", 0, ""},
        {"fullscreen, scaled in the process", "1600x1200x24", "scale 1\nfullscreen 1\n", 0,
         "KARNEA_SCALE_IN_PROCESS=1 "},
    };
    // These own the folders and X servers until the test ends: the displays must last through the
    // shell command, and the dumps through the checks after it.
    std::vector<std::unique_ptr<GameFolder>> folders;
    std::vector<std::unique_ptr<XvfbServer>> servers;
    std::string command;

    // The dumps and screenshots of the run being checked.
    const GameFolder* at = nullptr;
    // The helpers capture AT by reference, as the steps are made before any run folder exists. It
    // must be set before a step's check is called.
    const auto dump = [&](int k) { return ReadJson(*at / ("d" + std::to_string(k) + ".json")); };
    const auto shot = [&](int k) { return ReadPng(*at / ("d" + std::to_string(k) + ".png")); };
    const auto control = [&](int k, const std::string& name) {
        const auto d = dump(k);
        return d ? (*d)["controls"][name] : Json{};
    };
    // Makes a check that holds when the control is visible after the action. The name is copied
    // in, because the check is called long after this function has returned.
    const auto shows = [&](const std::string& name) {
        return [&, name](int k) { return control(k + 1, name)["visible"].boolean; };
    };
    // Asks for the page to be visible before the action as well, so a page that never opened
    // doesn't count as closed.
    const auto hides = [&](const std::string& page) {
        return [&, page](int k) {
            return !control(k + 1, page)["visible"].boolean && control(k, page)["visible"].boolean;
        };
    };
    const auto changes = [&](const std::string& name) {
        return [&, name](int k) {
            return control(k + 1, name)["text"].text != control(k, name)["text"].text;
        };
    };
    // A missing dump gives a text that isn't empty, so a check for "no box" fails instead of
    // passing by accident.
    const auto dialog = [&](int k) {
        const auto d = dump(k);
        return d ? (*d)["dialog"]["text"].text : std::string("(no dump)");  // "" for none
    };
    // Keeps a reference to the picture, not a copy, so the picture must live until the checks.
    // Every pixel has to match.
    const auto looks_like = [&](const Picture& ref_shot) {
        return [&](int k) {
            const auto s = shot(k + 1);
            return s && s->pixels == ref_shot.pixels;
        };
    };
    // Gives -1 without a dump. Two missing dumps would compare equal, which is why the pause check
    // also asks for a frame of at least 0.
    const auto frame = [&](int k) {
        const auto d = dump(k);
        return d ? (*d)["frame_no"].number : -1;
    };

    std::vector<Step> steps;
    const auto add = [&](std::string what, std::string kind, Point p, std::function<bool(int)> ok,
                         std::string pre = "") {
        // A step's place in this list is its index k, and k names its dump and screenshot. The
        // steps run as one session, each starting from the screen the one before it left.
        steps.push_back({std::move(pre), std::move(kind), p, std::move(what), std::move(ok)});
    };
    // The title and its story.
    add("MESSAGE", "click", Centre(u, "Label4", kTitle), changes("mes_l"));
    add("the story text", "click", Centre(u, "mes_l", kTitle), changes("mes_l"));
    // The bestiary, its pages and their ways back.
    add("the score line", "click", Centre(u, "score_l", kTitle), shows("help_box"));
    add("ＮＥＸＴ", "click", Centre(u, "Label13", kPage1), shows("help_box2"));
    // Each pattern page tells once that its cat is stronger now, in a box of its own.
    const struct {
        const char* label;
        const char* control;
        const char* page;
        const char* memo;
        const char* told;
    } patterns[] = {{"パターンＡ", "ex_p1", "help_box3", "Memo1", "ティオがパワーアップした!!"},
                    {"パターンB", "ex_p2", "help_box4", "Memo2", "アルマがパワーアップした!!"},
                    {"パターンC", "ex_p3", "help_box5", "Memo3", "ロビンがパワーアップした!!"}};
    // Three steps a page: open it and get the message, dismiss the message, then click the page's
    // memo to close it. The box covers the page first, so OK must come before the memo.
    for (const auto& p : patterns) {
        const std::string page = p.page;
        const std::string told = p.told;
        add(p.label, "click", Centre(u, p.control, kPage),
            [&, page, told](int k) { return shows(page)(k) && dialog(k + 1) == told; });
        // The texts before and after must differ, so a message that was never up fails the step
        // even though no box shows afterwards.
        add("OK", "click", Centre(Buttons(p.told, MessageButtons::kOk)[0]),
            [&](int k) { return dialog(k + 1).empty() && dialog(k) != dialog(k + 1); });
        add("its page", "click", Centre(u, p.memo, kPage), hides(page));
    }
    add("BACK of page 2", "click", Centre(u, "Label14", kPage), hides("help_box2"));
    add("the score line", "click", Centre(u, "score_l", kTitle), shows("help_box"));
    add("BACK of page 1", "click", Centre(u, "Label12", kPage1), hides("help_box"));
    // The records reset and its boxes.
    add("the score line", "click", Centre(u, "score_l", kTitle), shows("help_box"));
    add("記録初期化", "click", Centre(u, "Label10", kPage1),
        [&](int k) { return dialog(k + 1) == "最高スコア等の記録を初期状態に戻します"; });
    // No must close the box and leave the score at 60000000. The same box is then opened again for
    // Yes, which must clear it.
    add("No", "click", Centre(reset[1]), [&](int k) {
        const auto d = dump(k + 1);
        return d && (*d)["dialog"].is_null() && (*d)["my"]["hi_score"].number == 60000000;
    });
    add("記録初期化", "click", Centre(u, "Label10", kPage1),
        [&](int k) { return dialog(k + 1) == "最高スコア等の記録を初期状態に戻します"; });
    add("Yes", "click", Centre(reset[0]), [&](int k) {
        const auto d = dump(k + 1);
        return d && (*d)["dialog"]["text"].text == "Done...!" && (*d)["my"]["hi_score"].number == 0;
    });
    add("OK", "click", Centre(done[0]), [&](int k) {
        const auto d = dump(k + 1);
        return d && (*d)["dialog"].is_null();
    });
    // Puts back the score that Yes has just cleared, before this step's dump. The reference
    // pictures were taken with it, and the watch step below could not tell the run's 0 from the
    // window's without it.
    add("BACK of page 1", "click", Centre(u, "Label12", kPage1), hides("help_box"),
        "set my.hi_score 60000000\n");
    // The replay theatre: its list, a watch with its buttons, and the table.
    constexpr ScreenBox kReplayLabel{16, 316, 154, 349};
    // The places of the theatre's labels are written out here instead of being read from the dump.
    // The list and the table share one BACK box.
    constexpr ScreenBox kTableLabel{16, 352, 154, 385};
    constexpr ScreenBox kListBack{316, 396, 452, 414};
    add("REPLAY", "click", Centre(kReplayLabel), looks_like(*list));
    add("the list's first row", "click", {238, 58 + 11}, [&](int k) {
        const auto d = dump(k + 1);  // the watched run's records, not the window's
        return d && (*d)["my"]["hi_score"].number == 0;
    });
    // Compares the two dumps after the click, 20 ticks apart: the frame number must stand still.
    // This reads dump k + 2, so another step has to follow.
    add("pause", "click", Centre(ScreenBox{240, 2, 268, 18}),
        [&](int k) { return frame(k + 2) == frame(k + 1) && frame(k + 1) >= 0; });
    // Sends no click, so the replay stays paused for 20 more ticks and the step above has its
    // second dump.
    add("(nothing, while paused)", "none", {0, 0}, [](int) { return true; });
    add("pause again", "click", Centre(ScreenBox{240, 2, 268, 18}),
        [&](int k) { return frame(k + 1) > frame(k); });
    // The span after this click is set against the span after the ×1 click that follows. At four
    // frames a tick that is about 80 against 20, and 80 > 40 holds; had the click done nothing, 20
    // > 40 would fail. Twice rather than four times leaves room for clicks that land some ticks
    // late.
    add("×4", "click", Centre(ScreenBox{210, 2, 238, 18}),
        [&](int k) { return frame(k + 1) - frame(k) > 2 * (frame(k + 2) - frame(k + 1)); });
    add("×1", "click", Centre(ScreenBox{150, 2, 178, 18}),
        [&](int k) { return frame(k + 1) > frame(k); });
    add("終 (end)", "click", Centre(ScreenBox{270, 2, 298, 18}), looks_like(*list));
    add("BACK of the list", "click", Centre(kListBack), [&](int k) {
        const auto s = shot(k + 1);
        return s && s->pixels != list->pixels;
    });
    add("RANKING", "click", Centre(kTableLabel), looks_like(*table));
    add("BACK of the table", "click", Centre(kListBack), [&](int k) {
        const auto s = shot(k + 1);
        return s && s->pixels != table->pixels;
    });
    // The select screen: START, every portrait's profile, practice, and a portrait's start.
    add("START", "click", Centre(u, "Label3", kTitle), shows("start_box2"));
    // Each move must change the profile text, so the first differs from what the screen opened
    // with and each later one from the cat before it.
    for (int cat = 0; cat < 9; ++cat) {
        add("over cat" + std::to_string(cat), "move",
            Centre(u, "cat" + std::to_string(cat), kSelect), changes("cat_l"));
    }
    // Only the label is compared. The pointer has just been over the portraits, so the profile
    // shown may differ from the one in the reference.
    add("practice", "click", Centre(kToggle), [&](int k) {
        const auto s = shot(k + 1);
        return s && SameRegion(*s, *practice, kToggle);
    });
    add("practice again", "click", Centre(kToggle), [&](int k) {
        const auto s = shot(k + 1);
        return s && SameRegion(*s, *select, kToggle);
    });
    // Both halves are needed: the select screen has gone, and the cat chosen is the one clicked.
    add("cat8", "click", Centre(u, "cat8", kSelect), [&](int k) {
        const auto d = dump(k + 1);
        return d && !(*d)["controls"]["start_box"]["visible"].boolean && (*d)["cat"].number == 8;
    });
    // The quit box: No goes on, Yes closes the window.
    add(
        "No of the quit box", "click", Centre(quit[1]),
        [&](int k) {
            // CtrlQ is pressed before dump k, so that dump must already show the box and the next
            // must show none.
            const auto d = dump(k + 1);
            return dialog(k) == "終了しますか？" && d && (*d)["dialog"].is_null();
        },
        "press CtrlQ\n");
    add("(nothing, the run goes on)", "none", {0, 0}, [&](int k) { return dialog(k).empty(); });
    add(
        "Yes of the quit box", "click", Centre(quit[0]),
        [&](int k) {
            // Success is a dump that is not there: the window closes before the script reaches its
            // last line. If the run went on, that line would write dump k + 1.
            return dialog(k) == "終了しますか？" &&
                   !fs::exists(*at / ("d" + std::to_string(k + 1) + ".json"));
        },
        "press CtrlQ\n");

    std::string script = kPrelude;
    std::string actions;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // The dump tells the driver to act, and the 20 ticks are the time the action has to arrive
        // and take effect before the next dump.
        script += steps[k].pre + "dump d" + std::to_string(k) + ".json\nscreenshot d" +
                  std::to_string(k) + ".png\ntick 20\n";
        // One line a step, in the order of the dumps, as the driver reads them: the practice
        // switch gives "click 117 253".
        actions += steps[k].kind + " " + std::to_string(steps[k].at.x) + " " +
                   std::to_string(steps[k].at.y) + "\n";
    }
    // Gives the last step its dump k + 1, the one whose absence shows that the window closed.
    script += "dump d" + std::to_string(steps.size()) + ".json\n";

    for (const Config& c : configs) {
        // A server for each configuration keeps the pointers apart, and lets the driver's search
        // by window class find just its own game.
        servers.push_back(std::make_unique<XvfbServer>(std::vector<std::string>{}, c.screen));
        ASSERT_FALSE(servers.back()->display().empty());
        folders.push_back(std::make_unique<GameFolder>());
        const GameFolder& f = *folders.back();
        Prepare(f);
        f.Write("settings.txt", std::string("music 0\neffects 0\nmute 1\n") + c.settings);
        f.Write("window.txt", script);
        f.Write("actions.txt", actions);
        const fs::path driver = f.Write("drive.sh", kDriver);
        // The script is run by its path, so it needs the execute bit.
        fs::permissions(driver, fs::perms::owner_all, fs::perm_options::add);
        // Only adds to the command. Each driver goes into a background subshell, so the
        // configurations run side by side.
        command += std::string("(") + (c.scale == 0 ? "WM=openbox " : "") + c.env +
                   "DISPLAY=" + servers.back()->display() +
                   " ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 " +
                   ShellQuote(driver.string()) + " " + ShellQuote(KARNEA_EXECUTABLE) + " " +
                   ShellQuote(f.path().string()) + " " + ShellQuote((f / "window.txt").string()) +
                   " " + ShellQuote((f / "actions.txt").string()) + ") & ";
    }
    // Holds the shell until every driver has ended; otherwise the checks could start before the
    // status files are written.
    command += "wait";
    RunShell(command);

    for (std::size_t i = 0; i < configs.size(); ++i) {
        const Config& c = configs[i];
        SCOPED_TRACE(c.name);
        at = folders[i].get();
        // The driver writes the game's own exit status here, so a crash shows up even when the
        // steps before it passed.
        EXPECT_EQ(ReadFile(*at / "status.txt"), "0\n") << ReadFile(*at / "game.out");
        const std::string geometry = ReadFile(*at / "geometry.txt");
        if (c.scale > 0) {
            EXPECT_EQ(geometry,
                      std::to_string(kW * c.scale) + " " + std::to_string(kH * c.scale) + "\n");
        } else {
            EXPECT_EQ(geometry, "1600 1200\n") << "fullscreen covers the screen, with margins";
        }
        int failed = 0;
        for (std::size_t k = 0; k < steps.size(); ++k) {
            if (!steps[k].acted(static_cast<int>(k))) {
                ADD_FAILURE() << "step " << k << ": a " << steps[k].kind << " on " << steps[k].what
                              << " at (" << steps[k].at.x << ", " << steps[k].at.y
                              << ") did not act (box before: \"" << dialog(static_cast<int>(k))
                              << "\", after: \"" << dialog(static_cast<int>(k) + 1) << "\")";
                // The steps build on each other, so one missed click can fail many after it. Five
                // are reported for a configuration, then the next one is checked.
                if (++failed == 5) break;
            }
        }
    }
}

}  // namespace
}  // namespace karnea::testing
