// bestiary.hpp -- the bestiary's ten entries, the pattern pages, their moves and the records reset.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/game.hpp"

namespace karnea {

struct BestiaryEntry {
    Ctl picture;
    Ctl text;
    int top;                // y of the picture and the text on their page
    std::string_view name;  // always the text's first line
    i32 above;              // unlocked when my.hi_score is strictly greater
    bool picture_always;    // entries 1..3 show their picture while locked
    std::string_view sentence;
};

constexpr int kBestiaryEntries = 10;
const BestiaryEntry& BestiaryEntryAt(int index);
// The entry's text at this hi-score: name, CR and sentence when unlocked; when locked the
// name alone for entries 1..3, else nothing.
std::string BestiaryText(const BestiaryEntry& e, i32 hi_score);
// The chat log of pattern page A, B or C (0..2), its lines joined by CR.
std::string_view PatternLog(int page);

// The bestiary part of RefreshUnlocks: entries 1..10 in their unlocked or locked form.
void RefreshBestiaryEntries(Game& g);

// The pages' handlers.
void score_lMouseDown(Game& g);
void Label13Click(Game& g);
void Label12Click(Game& g);
void Label14Click(Game& g);
void ex_p1Click(Game& g);
void ex_p2Click(Game& g);
void ex_p3Click(Game& g);
void Memo1MouseDown(Game& g);
void Memo2MouseDown(Game& g);  // pattern pages B and C
// The records reset, after a Yes/No question.
void Label10Click(Game& g);

// The entries' pictures z1.bmp .. z10.bmp.
using BestiaryPictures = std::array<Bitmap, kBestiaryEntries>;
void LoadBestiaryPictures(Media& media, BestiaryPictures& pictures);
void AttachBestiaryPictures(Screen& s, const BestiaryPictures& pictures);

}  // namespace karnea
