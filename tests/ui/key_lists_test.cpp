// key_lists_test.cpp -- the key lists of the manual page and the README against the help box's
// table: every row's keys are named, in the same section, by an entry whose text names the keys
// the row's own text refers to; and neither document names a key the table does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ui/key_guide.hpp"

namespace karnea {
namespace {

// The English names the documents use for the table's Japanese section titles and keys.
const std::map<std::string_view, std::string_view> kEnglish = {
    {"ゲーム", "Game"},     {"ウィンドウ", "Window"}, {"ゲームパッド", "Game controller"},
    {"←↑↓→", "Arrow keys"}, {"十字キー", "D-pad"},    {"スティック", "Left stick"},
};

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// A name as the documents spell it; empty for a Japanese name with no English one above.
std::string English(std::string_view name) {
    if (IsAscii(name)) return std::string(name);
    const auto it = kEnglish.find(name);
    return it == kEnglish.end() ? std::string() : std::string(it->second);
}

std::vector<std::string> Split(std::string_view s, std::string_view separators) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : s) {
        if (separators.find(c) != std::string_view::npos) {
            if (!Trim(part).empty()) parts.push_back(Trim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!Trim(part).empty()) parts.push_back(Trim(part));
    return parts;
}

// The words of a text that could be key names: runs of letters, digits and '+' between ASCII
// separators (the "2" of "第2武器" is part of a Japanese word, not the key 2).
std::set<std::string> Words(std::string_view text) {
    std::set<std::string> words;
    std::string word;
    bool beside_japanese = false;
    const auto end_word = [&](bool japanese_after) {
        if (!word.empty() && !beside_japanese && !japanese_after) words.insert(word);
        word.clear();
    };
    for (const char c : text) {
        const bool japanese = static_cast<unsigned char>(c) >= 128;
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+') {
            word += c;
        } else {
            end_word(japanese);
            beside_japanese = japanese;
        }
    }
    end_word(false);
    return words;
}

struct Entry {
    std::set<std::string> keys;
    std::string text;
};
// Section name -> entries, in the document's order.
using KeyList = std::map<std::string, std::vector<Entry>>;

std::string ReadSource(const std::string& name) {
    std::ifstream in(std::filesystem::path(KARNEA_SOURCE_DIR) / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drops a troff line's font macro and the quotes around its arguments.
std::string Untroff(std::string_view line) {
    for (const std::string_view macro : {".BR ", ".BI ", ".IR ", ".RB ", ".B ", ".I "}) {
        if (line.starts_with(macro)) {
            line.remove_prefix(macro.size());
            break;
        }
    }
    std::string out;
    for (const char c : line) {
        if (c != '"') out += c;
    }
    return out;
}

// The manual page's KEYS: ".SS" sections of ".TP" entries, whose tag lists the keys (separated
// by commas or slashes) and whose following lines describe them.
KeyList ManPageKeys(const std::string& page) {
    KeyList list;
    std::istringstream in(page);
    std::string line;
    bool in_keys = false;
    std::string section;
    Entry* entry = nullptr;
    bool tag_next = false;
    while (std::getline(in, line)) {
        if (line.starts_with(".SH ")) {
            in_keys = line == ".SH KEYS";
            entry = nullptr;
            continue;
        }
        if (!in_keys) continue;
        if (line.starts_with(".SS ")) {
            section = Untroff(line.substr(4));
            list[section];
            entry = nullptr;
        } else if (line == ".TP") {
            tag_next = true;
        } else if (tag_next) {
            tag_next = false;
            list[section].push_back({});
            entry = &list[section].back();
            for (const std::string& key : Split(Untroff(line), ",/")) entry->keys.insert(key);
        } else if (line.starts_with(".PP") || line.starts_with(".P ")) {
            entry = nullptr;
        } else if (entry != nullptr) {
            entry->text += Untroff(line) + "\n";
        }
    }
    return list;
}

// The README's "## Keys": "### " sections of "| keys | what they do |" rows.
KeyList ReadmeKeys(const std::string& readme) {
    KeyList list;
    std::istringstream in(readme);
    std::string line;
    bool in_keys = false;
    std::string section;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) {
            in_keys = line == "## Keys";
            continue;
        }
        if (!in_keys) continue;
        if (line.starts_with("### ")) {
            section = Trim(line.substr(4));
            list[section];
            continue;
        }
        if (!line.starts_with("|") || line.starts_with("| Keys") || line.starts_with("|--")) {
            continue;
        }
        const std::vector<std::string> cells = Split(line, "|");
        if (cells.size() != 2) continue;
        Entry entry;
        std::string keys;
        for (const char c : cells[0]) {
            if (c != '`' && c != '*') keys += c;
        }
        for (const std::string& key : Split(keys, ",/")) entry.keys.insert(key);
        entry.text = cells[1];
        list[section].push_back(entry);
    }
    return list;
}

// The table's rows in the documents' names: section -> rows, each its keys and the keys its
// text refers to (words of the text that are keys somewhere in the table).
struct Row {
    std::set<std::string> keys;
    std::set<std::string> referred;
    std::string table_keys;
};

std::map<std::string, std::vector<Row>> TableRows() {
    std::set<std::string> every_key;
    for (const GuideLine& e : HelpEntries()) {
        for (const std::string& key : Split(e.keys, "/")) every_key.insert(key);
    }
    std::map<std::string, std::vector<Row>> rows;
    std::string section;
    for (const GuideLine& e : HelpEntries()) {
        if (e.keys.empty()) {
            section = English(e.what);
            EXPECT_FALSE(section.empty())
                << "the section " << e.what << " has no English name in this test";
            rows[section];
            continue;
        }
        Row row;
        row.table_keys = std::string(e.keys);
        for (const std::string& key : Split(e.keys, "/")) {
            const std::string name = English(key);
            EXPECT_FALSE(name.empty()) << "the key " << key << " has no English name in this test";
            row.keys.insert(name);
        }
        for (const std::string& word : Words(e.what)) {
            if (every_key.contains(word)) row.referred.insert(word);
        }
        rows[section].push_back(row);
    }
    return rows;
}

void ExpectAgrees(const KeyList& doc, const char* name) {
    const auto rows = TableRows();
    for (const auto& [section, entries] : rows) {
        SCOPED_TRACE(std::string(name) + ", section " + section);
        const auto it = doc.find(section);
        ASSERT_NE(it, doc.end()) << "no section " << section;
        for (const Row& row : entries) {
            const bool found =
                std::any_of(it->second.begin(), it->second.end(), [&](const Entry& e) {
                    const std::set<std::string> words = Words(e.text);
                    return std::includes(e.keys.begin(), e.keys.end(), row.keys.begin(),
                                         row.keys.end()) &&
                           std::includes(words.begin(), words.end(), row.referred.begin(),
                                         row.referred.end());
                });
            std::string referred;
            for (const std::string& k : row.referred) referred += " " + k;
            EXPECT_TRUE(found) << "no entry names the keys " << row.table_keys
                               << (referred.empty() ? "" : " with a text that names" + referred);
        }
        // Every key a document names is one of the table's in that section.
        std::set<std::string> keys;
        for (const Row& row : entries) keys.insert(row.keys.begin(), row.keys.end());
        for (const Entry& e : it->second) {
            for (const std::string& key : e.keys) {
                EXPECT_TRUE(keys.contains(key)) << "the key " << key << " is not in the table";
            }
        }
    }
    for (const auto& [section, entries] : doc) {
        EXPECT_TRUE(rows.contains(section))
            << name << ": the section " << section << " is not in the table";
    }
}

TEST(KeyLists, TheManualPageListsEveryKeyOfTheHelpBoxTable) {
    const std::string page = ReadSource("data/karnea6.6.in");
    ASSERT_FALSE(page.empty());
    ExpectAgrees(ManPageKeys(page), "karnea6.6.in");
}

TEST(KeyLists, TheReadmeListsEveryKeyOfTheHelpBoxTable) {
    const std::string readme = ReadSource("README.md");
    ASSERT_FALSE(readme.empty());
    ExpectAgrees(ReadmeKeys(readme), "README.md");
}

}  // namespace
}  // namespace karnea
