#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::settings {

// The text of a profile ("INI") file, line by line, answering and changing values with the
// semantics of the Windows profile functions. Sections and keys match without regard to case
// (ASCII), blanks around names and values are ignored, the first match wins, and every line it
// does not change (other sections, other keys, comments, blank lines, junk) is kept byte for byte.
class Profile {
  public:
    Profile() = default;
    explicit Profile(std::string_view text);

    // The value of the key, blanks around it removed and one pair of enclosing quotes dropped.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // GetPrivateProfileInt: the integer at the start of the value (decimal, optional sign; the
    // 32-bit result wraps like the platform's), 0 when the value does not start with a number,
    // the default when the key is missing.
    std::int32_t GetInt(std::string_view section, std::string_view key,
                        std::int32_t defaultValue) const;

    // GetPrivateProfileString: the value or the default, cut to bufferSize - 1 characters (the
    // length of the result is the count the platform returns). A buffer size of 0 gives "".
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const;

    // WritePrivateProfileString: replaces the value of the key, or adds the key at the end of the
    // section, or the section at the end of the text. Names and values that would break the
    // line structure (line breaks or NUL, "=" in a key, "]" in a section, blanks around a name)
    // are refused: returns false and changes nothing.
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    std::string Text() const;

  private:
    struct Line {
        std::string text;        // without its line break
        std::string terminator;  // "\n", "\r\n" or "" for a last line without one
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t sectionLine, std::string_view key) const;
    std::size_t SectionEnd(std::size_t sectionLine) const;
    std::string NewLineBreak() const;

    std::vector<Line> lines_;
};

}  // namespace qv::settings
