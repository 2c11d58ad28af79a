// language.cpp -- the translation catalogue, the language choice and the drawn texts' translator.
#include "ui/language.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/files.hpp"

namespace karnea {

namespace {

// Far beyond a catalogue of this game's few hundred texts.
constexpr std::size_t kMaxCatalogueBytes = 8 << 20;
// Load compares the file's first four bytes with this number as read and then with their bytes
// reversed, so the match also tells whether every later number needs swapping.
constexpr std::uint32_t kMoMagic = 0x950412de;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Works on a copy of the same length, so Translate can pass its own `out` in and assign the result
// back to it.
std::string WithBreaks(std::string_view text, char from, char to) {
    std::string s(text);
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// A format's translation with the values put back in order (each %d or %s the next one); false
// when it asks for more values than the text has (a catalogue msgfmt --check would refuse).
bool FillPattern(std::string_view format, const std::vector<std::string>& numbers,
                 std::string& out) {
    // "%d/%d" with {"3", "10"} gives "3/10". Values left over at the end are dropped without
    // complaint, and `out` may hold a partial text when this returns false.
    out.clear();
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' that ends the format has no letter after it and is copied as it stands.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char spec = format[++i];
        if (spec == '%') {
            out += '%';
        } else if ((spec == 'd' || spec == 's') && next < numbers.size()) {
            out += numbers[next++];
        } else {
            return false;
        }
    }
    return true;
}

// Matches `text` against a format : literal characters, %d a run of ASCII digits, %s
// the shortest run of anything within the line that lets the rest match; the runs go to
// `values`.
bool MatchFormat(std::string_view format, std::string_view text, std::vector<std::string>& values) {
    // The end of the format matches only the end of the text, so a match always covers the whole
    // text.
    if (format.empty()) return text.empty();
    if (format[0] == '%' && format.size() > 1) {
        const char spec = format[1];
        if (spec == '%') {
            return !text.empty() && text[0] == '%' &&
                   MatchFormat(format.substr(2), text.substr(1), values);
        }
        if (spec == 'd') {
            std::size_t n = 0;
            while (n < text.size() && IsDigit(text[n])) ++n;
            // The whole run of digits is taken and never shortened: "%d5" does not match "15",
            // because %d has already used the 5.
            if (n == 0) return false;
            values.emplace_back(text.substr(0, n));
            if (MatchFormat(format.substr(2), text.substr(n), values)) return true;
            // Each failed try takes its value back, so a mismatch leaves `values` as it was on
            // entry.
            values.pop_back();
            return false;
        }
        if (spec == 's') {
            // Within one line: a text of several lines is matched line by line.
            const std::size_t line_end = std::min(text.find_first_of("\r\n"), text.size());
            // Starts at 1, so a %s never stands for nothing. "%s: %d" against "a: b: 7" first
            // tries "a", fails at "b", and goes on to "a: b" with "7".
            for (std::size_t n = 1; n <= line_end; ++n) {
                values.emplace_back(text.substr(0, n));
                if (MatchFormat(format.substr(2), text.substr(n), values)) return true;
                values.pop_back();
            }
            return false;
        }
    }
    // A '%' before another letter, or at the end of the format, also comes here and is matched as
    // a plain character.
    return !text.empty() && text[0] == format[0] &&
           MatchFormat(format.substr(1), text.substr(1), values);
}

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
    // With none of these marks the whole name is taken. "C.UTF-8" is cut to "C" first and so
    // counts as the C locale too.
    const std::size_t end = locale.find_first_of("_.@");
    std::string lang(locale.substr(0, end));
    if (lang == "C" || lang == "POSIX") return std::string(kSourceLanguage);
    return lang;
}

std::string LanguageFromEnvironment(const char* (*get)(const char*)) {
    const auto value = [get](const char* name) -> std::string_view {
        const char* v = get(name);
        return v != nullptr ? std::string_view(v) : std::string_view();
    };
    std::string_view locale;
    // A variable set to nothing counts as unset: an empty LC_ALL with LANG "en_US.UTF-8" gives
    // "en".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = value(name);
        if (!locale.empty()) break;
    }
    const std::string base = LanguageOfLocale(locale);
    // As gettext does: LANGUAGE is a list of choices, ignored under the C locale (or none).
    const std::string_view list = value("LANGUAGE");
    // The name is cut again from the locale itself, because `base` has already turned "C" into
    // "ja" and no longer tells it from a Japanese locale.
    const std::string_view name = locale.substr(0, locale.find_first_of("_.@"));
    if (!list.empty() && !name.empty() && name != "C" && name != "POSIX") {
        // "de:en" gives "de"; a list that begins with ':' has an empty first entry and falls back
        // to the locale's language.
        const std::string first = LanguageOfLocale(list.substr(0, list.find(':')));
        if (!first.empty()) return first;
    }
    return base.empty() ? std::string(kSourceLanguage) : base;
}

bool Catalogue::Load(std::string_view mo, std::string& error) {
    // The old contents go before anything is checked, so a failed load leaves no translations
    // rather than the previous ones.
    entries_.clear();
    formats_.clear();
    first_lines_.clear();
    // Also keeps the header reads below, the last of which ends at byte 20, inside the data.
    if (mo.size() < 28) {
        error = "too short for a catalogue";
        return false;
    }
    // Copies the bytes out because `mo` need not be aligned for a 32-bit read. It checks no
    // bounds, so callers must do that first.
    const auto u32 = [&mo](std::size_t at, bool swap) {
        std::uint32_t v = 0;
        std::memcpy(&v, mo.data() + at, 4);
        return swap ? __builtin_bswap32(v) : v;
    };
    bool swap = false;
    if (u32(0, false) != kMoMagic) {
        swap = true;
        if (u32(0, true) != kMoMagic) {
            error = "not a compiled catalogue (.mo)";
            return false;
        }
    }
    // Held in 64 bits so the sums in the checks cannot wrap: a count of 0x20000000 times 8 would
    // be 0 in 32 bits and pass.
    const std::uint64_t count = u32(8, swap);
    const std::uint64_t originals = u32(12, swap);
    const std::uint64_t translations = u32(16, swap);
    if (originals + count * 8 > mo.size() || translations + count * 8 > mo.size()) {
        error = "its tables run past its end";
        return false;
    }
    // A table row is 8 bytes, the text's length and then its offset from the start of the file.
    const auto text = [&](std::uint64_t table, std::uint64_t i, std::string_view& out) {
        const std::uint64_t len = u32(static_cast<std::size_t>(table + i * 8), swap);
        const std::uint64_t at = u32(static_cast<std::size_t>(table + i * 8 + 4), swap);
        if (at + len > mo.size()) return false;
        out = mo.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(len));
        return true;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        std::string_view id;
        std::string_view str;
        if (!text(originals, i, id) || !text(translations, i, str)) {
            error = "entry " + std::to_string(i) + " runs past its end";
            // Translate stops at once on empty entries_, so what is left in formats_ and
            // first_lines_ is not used.
            entries_.clear();
            return false;
        }
        // The header (empty msgid) and plural forms (msgid NUL plural) are not drawn texts.
        if (id.empty() || id.find('\0') != std::string_view::npos) continue;
        // An empty msgstr means not translated yet; keeping it would draw a blank instead of the
        // original text.
        if (str.empty()) continue;
        // A repeated msgid keeps its first translation.
        entries_.emplace(std::string(id), std::string(str.substr(0, str.find('\0'))));
        // The order of the file is kept, and TranslateOne tries the formats in that order, so the
        // earlier of two that fit wins.
        if (id.find("%s") != std::string_view::npos) formats_.emplace_back(id);
        if (id.find('\n') != std::string_view::npos)
            first_lines_.emplace(id.substr(0, id.find('\n')));
    }
    return true;
}

bool Catalogue::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::string bytes;
    // An error from reading is passed on as it comes; one from Load gets the file's name put
    // before it.
    if (!ReadWholeFile(file.string(), kMaxCatalogueBytes, bytes, error)) return false;
    if (!Load(bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

const std::string* Catalogue::Find(std::string_view msgid) const {
    // The pointer returned leads into entries_ and is good only until the next Load or the
    // catalogue's end.
    const auto it = entries_.find(std::string(msgid));
    return it == entries_.end() ? nullptr : &it->second;
}

// "HP 12/30 50%" gives "HP %d/%d %d%%" with 12, 30 and 50. The runs are views into `text`, which
// must outlive them.
std::string TextPattern(std::string_view text, std::vector<std::string_view>& numbers) {
    numbers.clear();
    std::string pattern;
    for (std::size_t i = 0; i < text.size();) {
        if (IsDigit(text[i])) {
            std::size_t end = i;
            while (end < text.size() && IsDigit(text[end])) ++end;
            numbers.push_back(text.substr(i, end - i));
            pattern += "%d";
            i = end;
        } else {
            if (text[i] == '%') pattern += '%';
            pattern += text[i++];
        }
    }
    return pattern;
}

bool Catalogue::TranslateOne(std::string_view text, std::string& out) const {
    // The exact text comes first, so the catalogue can word one particular number differently from
    // its pattern.
    if (const std::string* s = Find(text)) {
        out = *s;
        return true;
    }
    std::vector<std::string> values;
    if (text.find_first_of("0123456789") != std::string_view::npos) {
        std::vector<std::string_view> numbers;
        const std::string pattern = TextPattern(text, numbers);
        if (const std::string* format = Find(pattern)) {
            values.assign(numbers.begin(), numbers.end());
            if (FillPattern(*format, values, out)) return true;
        }
    }
    // Formats with a text in them (a name, a row of stars): the text itself is translated when
    // the catalogue has it.
    for (const std::string& format : formats_) {
        values.clear();
        if (!MatchFormat(format, text, values)) continue;
        for (std::string& v : values) {
            if (const std::string* s = Find(v)) v = *s;
        }
        // Find cannot return nullptr here, since Load puts each format into entries_ before
        // formats_.
        if (FillPattern(*Find(format), values, out)) return true;
    }
    return false;
}

bool Catalogue::Translate(std::string_view text, std::string& out) const {
    if (entries_.empty() || text.empty()) return false;
    const bool lines = text.find('\r') != std::string_view::npos;
    // The copy with '\n' is made only for a text of several lines; a single line is looked up as
    // it is.
    const std::string key = lines ? WithBreaks(text, '\r', '\n') : std::string();
    if (TranslateOne(lines ? std::string_view(key) : text, out)) {
        // A one-line text may have a translation of several lines, so the result is checked for
        // breaks as well.
        if (lines || out.find('\n') != std::string::npos) out = WithBreaks(out, '\n', '\r');
        return true;
    }
    if (!lines) return false;
    // A text of several parts (a name over its description, the panel's lines): line by line,
    // a run of lines that is a text of the catalogue taken whole.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t cr = text.find('\r', start);
        // Empty lines are kept as empty parts, "a\r\rb" giving three, so that joining them again
        // restores the same breaks.
        parts.push_back(text.substr(start, cr == std::string_view::npos ? cr : cr - start));
        if (cr == std::string_view::npos) break;
        start = cr + 1;
    }
    std::string result;
    bool changed = false;
    std::string shown;
    for (std::size_t i = 0; i < parts.size();) {
        if (i > 0) result += '\r';
        std::size_t next = i + 1;
        bool done = false;
        if (first_lines_.count(std::string(parts[i])) != 0) {
            // The longest run is tried first: for lines A, B, C that is A-B-C, then A-B. A alone
            // is left to TranslateOne below.
            for (std::size_t j = parts.size(); j > i + 1 && !done; --j) {
                std::string run(parts[i]);
                for (std::size_t k = i + 1; k < j; ++k) run.append("\n").append(parts[k]);
                if (const std::string* s = Find(run)) {
                    result += WithBreaks(*s, '\n', '\r');
                    // The lines the run used up are skipped, and only one break is written before
                    // the next part.
                    next = j;
                    done = true;
                }
            }
        }
        if (!done && TranslateOne(parts[i], shown)) {
            result += WithBreaks(shown, '\n', '\r');
            done = true;
        }
        if (!done) result += parts[i];
        changed = changed || done;
        i = next;
    }
    if (changed) out = std::move(result);
    return changed;
}

std::filesystem::path CatalogueFile(const std::filesystem::path& locale_dir,
                                    std::string_view language) {
    return locale_dir / std::string(language) / "LC_MESSAGES" / (std::string(kTextDomain) + ".mo");
}

}  // namespace karnea
