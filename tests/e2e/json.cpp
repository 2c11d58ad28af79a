// json.cpp -- recursive-descent JSON parsing of objects, arrays, strings, integers, literals.
#include "tests/e2e/json.hpp"

#include <cctype>

namespace karnea::testing {

namespace {

// Turns JSON text into a tree of Json values and answers lookups in it. Json::Parse runs one
// Parser whose methods share the cursor pos: Value picks a branch by the first character and calls
// itself for nested members and items. When a nested call returns an empty optional, the levels
// above do too, so no partial tree gets out. A lookup that finds nothing returns this shared null,
// which has no members or items, so a chained lookup such as v["x"]["y"] still works when x is
// absent.
const Json kNull;

struct Parser {
    // A view, not a copy: the text must outlive the parser, while the strings in the result are
    // copies.
    std::string_view s;
    std::size_t pos = 0;

    void Space() {
        while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
    }
    // Whitespace stays skipped even when c doesn't match, so a failed Eat can still move pos.
    bool Eat(char c) {
        Space();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool Literal(std::string_view word) {
        if (s.substr(pos, word.size()) != word) return false;
        pos += word.size();
        return true;
    }
    std::optional<std::string> String() {
        if (!Eat('"')) return std::nullopt;
        std::string out;
        while (pos < s.size() && s[pos] != '"') {
            char c = s[pos++];
            if (c == '\\' && pos < s.size()) {
                const char e = s[pos++];
                switch (e) {
                    case 'r': c = '\r'; break;
                    case 'n': c = '\n'; break;
                    case 't': c = '\t'; break;
                    case 'u': {
                        if (pos + 4 > s.size()) return std::nullopt;
                        c = static_cast<char>(
                            std::stoi(std::string(s.substr(pos, 4)), nullptr, 16));
                        pos += 4;
                        break;
                    }
                    default: c = e;
                }
            }
            out += c;
        }
        // The loop also ends when the text runs out, which means the closing quote is missing.
        if (pos >= s.size()) return std::nullopt;
        ++pos;
        return out;
    }
    std::optional<Json> Value() {
        Space();
        Json v;
        if (pos >= s.size()) return std::nullopt;
        const char c = s[pos];
        if (c == '{') {
            ++pos;
            v.type = Json::Type::kObject;
            if (Eat('}')) return v;
            do {
                auto key = String();
                if (!key || !Eat(':')) return std::nullopt;
                auto member = Value();
                if (!member) return std::nullopt;
                // emplace keeps the first value when a key is repeated.
                v.members.emplace(*key, std::move(*member));
            } while (Eat(','));
            if (!Eat('}')) return std::nullopt;
        } else if (c == '[') {
            ++pos;
            v.type = Json::Type::kArray;
            if (Eat(']')) return v;
            do {
                // After a trailing comma, as in [1,], this meets the bracket and fails.
                auto item = Value();
                if (!item) return std::nullopt;
                v.items.push_back(std::move(*item));
            } while (Eat(','));
            if (!Eat(']')) return std::nullopt;
        } else if (c == '"') {
            auto str = String();
            if (!str) return std::nullopt;
            v.type = Json::Type::kString;
            v.text = std::move(*str);
        } else if (Literal("true")) {
            v.type = Json::Type::kBool;
            v.boolean = true;
        } else if (Literal("false")) {
            v.type = Json::Type::kBool;
        } else if (Literal("null")) {
            v.type = Json::Type::kNull;
        } else {
            std::size_t used = 0;
            try {
                // For "-12,3" stoll stops at the comma with used at 3, leaving pos on the comma
                // for the caller's Eat.
                v.number = std::stoll(std::string(s.substr(pos, 24)), &used);
            } catch (...) {
                return std::nullopt;
            }
            pos += used;
            v.type = Json::Type::kNumber;
        }
        return v;
    }
};

}  // namespace

const Json& Json::operator[](std::string_view key) const {
    const auto it = members.find(std::string(key));
    return it == members.end() ? kNull : it->second;
}

const Json& Json::operator[](std::size_t index) const {
    return index < items.size() ? items[index] : kNull;
}

std::optional<Json> Json::Parse(std::string_view text) {
    Parser p{text};
    auto v = p.Value();
    p.Space();
    // Only whitespace may follow the value: "1 2" stops with pos at 2 of 3 and is rejected.
    if (!v || p.pos != text.size()) return std::nullopt;
    return v;
}

}  // namespace karnea::testing
