// text_scan.hpp -- the words and numbers of the line-based texts: scenario scripts and replays.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace karnea {

// s without its leading and trailing blanks (spaces and tabs) and a trailing CR.
std::string_view TrimBlanks(std::string_view s);

// Splits off the first blank-separated word of rest; rest keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest);

// The lines of a line-based text in order, each without its LF or CR LF; blank lines and lines
// that start with '#' are passed over, but counted.
class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}
    // The next line that holds something; false at the end of the text.
    bool Next(std::string_view& line);
    // The number (from 1) of the line Next gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    int number_ = 0;
};

// The whole of s as a number in the base; false, with v unspecified, when any of it is not.
template <typename T>
bool ParseNumber(std::string_view s, T& v, int base = 10) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace karnea
