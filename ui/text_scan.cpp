// text_scan.cpp -- blank trimming and word splitting.
#include "ui/text_scan.hpp"

namespace karnea {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the first word off rest, which then starts at the following one: " ab  cd" gives "ab" and
// leaves "cd". An empty result means no words remain. Both views point into the caller's text.
std::string_view NextWord(std::string_view& rest) {
    rest = TrimBlanks(rest);
    std::size_t end = 0;
    while (end < rest.size() && !Blank(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = TrimBlanks(rest.substr(end));
    return word;
}

}  // namespace karnea
