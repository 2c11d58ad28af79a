// text_scan.cpp -- blank trimming and word splitting.
#include "platform/text_scan.hpp"

namespace karnea {

namespace {

// Trimming and splitting only narrow views of the caller's text, so nothing is copied and that
// text must outlive the results. NextWord trims before and after each word; once rest is empty, it
// returns an empty word. TextLines walks by offset, with start_ just past the last line feed.
bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view NextWord(std::string_view& rest) {
    rest = TrimBlanks(rest);
    std::size_t end = 0;
    while (end < rest.size() && !Blank(rest[end])) ++end;
    const std::string_view word = rest.substr(0, end);
    rest = TrimBlanks(rest.substr(end));
    return word;
}

bool TextLines::Next(std::string_view& line) {
    while (start_ < text_.size()) {
        std::size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(start_, end - start_);
        // After a last line without LF, start_ is one past the size, which the loop test takes as
        // the end.
        start_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() != '#') return true;
    }
    return false;
}

}  // namespace karnea
