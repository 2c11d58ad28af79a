// json.hpp -- a small JSON reader for checking the game's state dumps.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karnea::testing {

struct Json {
    enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
    Type type = Type::kNull;
    bool boolean = false;
    long long number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    // Member or element access; a missing one is a null value.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](std::size_t index) const;
    bool is_null() const { return type == Type::kNull; }

    static std::optional<Json> Parse(std::string_view text);
};

}  // namespace karnea::testing
