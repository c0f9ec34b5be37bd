/*
 * Splits a profile file's text into lines, each kept with its own line break, and answers lookups
 * and edits on them without reformatting anything. Find locates a header with FindSection, bounds
 * that section with SectionEnd (the next header or the end of the text) and scans it with FindKey;
 * GetInt and GetString then shape the value found. Set uses the same search to replace one line,
 * insert one, or append a new section. Text joins lines and terminators again, so an unedited
 * profile gives back its input byte for byte.
 */
#include "common/settings/Profile.h"

#include <algorithm>
#include <cctype>

namespace qv::settings {

namespace {

// '\n' is never seen inside a line, since lines are split on it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Lengths are compared first so std::equal never reads past b; each byte goes through unsigned
// char because tolower is undefined for negative values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The name of a section header line ("[name]"), if the line is one.
std::optional<std::string_view> SectionName(std::string_view line) {
    // Text after ']' is ignored: "  [ Main ] ; note" gives "Main", and "[]" gives an empty name.
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[ab]" close is 3, so substr(1, 2) is "ab".
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // A line starting with '[' but lacking ']' is neither a header nor a key line, so it is
    // skipped by both scans.
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
    // The first '=' splits, so "a = b=c" gives key "a" and value "b=c"; "=x" gives an empty key.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

bool BreaksLines(std::string_view text) {
    // The explicit length keeps the NUL in the set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidName(std::string_view name) {
    // Lookups trim names, so a name with blanks around it could never find the line it wrote.
    return !name.empty() && Trim(name) == name && !BreaksLines(name);
}

}  // namespace

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}; text ending in '\n' adds no empty last line, empty
// text gives no lines, and a '\r' not followed by '\n' stays in the text.
Profile::Profile(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines_.push_back(Line{std::string(text), std::string()});
            break;
        }
        std::string_view body = text.substr(0, end);
        const bool crlf = !body.empty() && body.back() == '\r';
        if (crlf) body.remove_suffix(1);
        lines_.push_back(Line{std::string(body), std::string(crlf ? "\r\n" : "\n")});
        text.remove_prefix(end + 1);
    }
}

std::optional<std::size_t> Profile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i].text);
        if (name && SameName(*name, Trim(section))) return i;
    }
    return std::nullopt;
}

// The index of the next header, or lines_.size() when the section runs to the end.
std::size_t Profile::SectionEnd(std::size_t sectionLine) const {
    std::size_t i = sectionLine + 1;
    while (i < lines_.size() && !SectionName(lines_[i].text))
        ++i;
    return i;
}

std::optional<std::size_t> Profile::FindKey(std::size_t sectionLine, std::string_view key) const {
    const std::size_t end = SectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        const auto parsed = ParseKeyLine(lines_[i].text);
        if (parsed && SameName(parsed->key, Trim(key))) return i;
    }
    return std::nullopt;
}

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
    const auto sectionLine = FindSection(section);
    if (!sectionLine) return std::nullopt;
    const auto keyLine = FindKey(*sectionLine, key);
    if (!keyLine) return std::nullopt;
    // FindKey only returns lines that parse, so the dereference holds.
    std::string_view value = ParseKeyLine(lines_[*keyLine].text)->value;
    // "'x'" gives x; mismatched quotes or a lone quote character are kept.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// "12abc" gives 12, "abc" or "-" give 0. Unsigned arithmetic wraps without undefined behaviour, so
// "4294967297" gives 1.
std::int32_t Profile::GetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const {
    const auto value = Find(section, key);
    if (!value) return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) {
        negative = (*value)[i] == '-';
        ++i;
    }
    std::uint32_t result = 0;
    for (; i < value->size() && std::isdigit(static_cast<unsigned char>((*value)[i])); ++i) {
        result = result * 10u + static_cast<std::uint32_t>((*value)[i] - '0');
    }
    if (negative) result = 0u - result;
    return static_cast<std::int32_t>(result);
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue, std::size_t bufferSize) const {
    // Checked first because bufferSize - 1 would otherwise wrap to the largest size.
    if (bufferSize == 0) return {};
    std::string value = Find(section, key).value_or(std::string(defaultValue));
    // bufferSize 5 cuts "abcdefg" to "abcd".
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

// The first line's own break, so added lines follow the file's convention.
std::string Profile::NewLineBreak() const {
    for (const Line& line : lines_) {
        if (!line.terminator.empty()) return line.terminator;
    }
    return "\n";
}

bool Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Every check comes before any edit, so a refusal leaves lines_ untouched.
    if (!ValidName(section) || section.find(']') != std::string_view::npos) return false;
    if (!ValidName(key) || key.find('=') != std::string_view::npos) return false;
    if (BreaksLines(value)) return false;

    std::string text(key);
    text.append(1, '=').append(value);
    const std::string lineBreak = NewLineBreak();
    auto sectionLine = FindSection(section);
    if (!sectionLine) {
        // An unterminated last line gets a break so the header starts its own line.
        if (!lines_.empty() && lines_.back().terminator.empty())
            lines_.back().terminator = lineBreak;
        std::string header(1, '[');
        header.append(section).append(1, ']');
        lines_.push_back({header, lineBreak});
        lines_.push_back({text, lineBreak});
        return true;
    }
    // Only this line is rewritten, as "key=value" without its former spacing.
    if (const auto keyLine = FindKey(*sectionLine, key)) {
        lines_[*keyLine].text = text;
        return true;
    }
    // After the section's last non-blank line, so blank lines stay between sections.
    std::size_t at = SectionEnd(*sectionLine);
    // Section header at 0, then "a=1" and "" with end 3: at stops at 2, so the key goes before the
    // blank line. The loop never passes sectionLine + 1, so at - 1 stays valid.
    while (at > *sectionLine + 1 && Trim(lines_[at - 1].text).empty())
        --at;
    if (lines_[at - 1].terminator.empty()) lines_[at - 1].terminator = lineBreak;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{text, lineBreak});
    return true;
}

std::string Profile::Text() const {
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.terminator;
    }
    return text;
}

}  // namespace qv::settings
