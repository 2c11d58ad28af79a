// text_codec.hpp -- CP932 <-> UTF-8 at the file boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karnea {

// Converts CP932 bytes to UTF-8; bytes that do not decode become U+FFFD. Never fails.
std::string Cp932ToUtf8(std::string_view cp932);
// Converts UTF-8 to CP932; nullopt when a character has no CP932 form.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);
// Length in CP932 bytes (characters without a CP932 form count two bytes).
int Cp932Length(std::string_view utf8);

}  // namespace karnea
