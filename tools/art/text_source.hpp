// text_source.hpp -- reading our art sources: lines, words, colours, palettes and pixel rows.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.hpp"

namespace karnea::art {

// One line of a source file, numbered from 1, without its line break.
struct SourceLine {
    int number = 0;
    std::string_view text;
};

// Splits on LF (a CR before it is dropped); the views point into text.
std::vector<SourceLine> SplitLines(std::string_view text);
std::string_view TrimRight(std::string_view s);
std::vector<std::string_view> Words(std::string_view s);
// True for lines with nothing to read: empty, blank, or a comment starting with '#'.
bool IsBlankOrComment(std::string_view s);

// Reads a whole file; throws ArtError naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);

// "#RRGGBB" (the '#' is required); nullopt when malformed.
std::optional<Color> ParseColour(std::string_view s);
// A whole decimal number within [lo, hi]; nullopt otherwise.
std::optional<int> ParseNumber(std::string_view s, int lo, int hi);

// The legend of a pixel map: one printable character per colour. '.' is always the empty
// colour, black #000000, and no other character may be black.
class Palette {
public:
    static constexpr char kEmpty = '.';
    Palette();
    // Reads "c #RRGGBB [words of description]"; throws ArtError at file:line when malformed.
    void ReadEntry(const std::string& file, const SourceLine& line);
    // Replaces the colour of a character already in the legend (a title frame relights one).
    void Recolour(const std::string& file, const SourceLine& line, char key, Color colour);
    std::optional<Color> Find(char key) const;

private:
    void CheckNotEmptyColour(const std::string& file, int line, char key, Color colour) const;
    std::array<std::optional<Color>, 128> colours_{};
};

// Reads one row of a pixel map into row y of out (out already sized); throws ArtError with
// file:line (and the column of an unknown character) when the row does not fit.
void ReadPixelRow(const std::string& file, const SourceLine& line, const Palette& palette, int y,
                  Bitmap& out);

}  // namespace karnea::art
