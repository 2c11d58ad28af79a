// art_error.hpp -- the one error type of the art compiler: "file:line: what is wrong".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace karnea::art {

class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
inline void Append(std::string& s, std::string_view v) { s += v; }
inline void Append(std::string& s, char c) { s += c; }
template <class T>
requires std::is_integral_v<T>
void Append(std::string& s, T v) { s += std::to_string(v); }
}  // namespace detail

// Joins texts, characters and numbers into one message.
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string s;
    (detail::Append(s, parts), ...);
    return s;
}

// "file:line: message", or "file: message" when the line is 0 (the whole file).
[[noreturn]] inline void Fail(const std::string& file, int line, const std::string& message) {
    if (line > 0) throw ArtError(Cat(file, ':', line, ": ", message));
    throw ArtError(Cat(file, ": ", message));
}

}  // namespace karnea::art
