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
void OpenBestiary(Game& g);
void OpenNextBestiaryPage(Game& g);
void CloseBestiary(Game& g);
void CloseNextBestiaryPage(Game& g);
void OpenPatternPageA(Game& g);
void OpenPatternPageB(Game& g);
void OpenPatternPageC(Game& g);
void ClosePatternPageA(Game& g);
void ClosePatternPagesBAndC(Game& g);
// The records reset, after a Yes/No question.
void AskToResetRecords(Game& g);

// The entries' pictures z1.bmp .. z10.bmp.
using BestiaryPictures = std::array<Bitmap, kBestiaryEntries>;
void LoadBestiaryPictures(Media& media, BestiaryPictures& pictures);
void AttachBestiaryPictures(Screen& s, const BestiaryPictures& pictures);

}  // namespace karnea
