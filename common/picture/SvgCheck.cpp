#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/picture/PictureReader.h"

// A scanner of the document's markup, not an XML parser: whatever it does not understand is
// refused, so that what it accepts is a document Qt's renderer draws without reading anything
// else and in bounded time.

namespace qv::picture {

namespace {

// Deeper than any drawing needs; the renderer recurses once a level.
constexpr std::size_t kMaxDepth = 256;
// The elements drawn, each <use> counted as the elements it draws again (Qt draws a million
// small shapes in about half a second).
constexpr std::uint64_t kMaxDrawnElements = 1'000'000;
// Enough of a data: URL's content to tell what kind of file it holds.
constexpr std::size_t kDataProbe = 64;
// Documents inside documents (an <image> of an SVG data: URL), each checked as one, no deeper.
constexpr int kMaxNesting = 4;

constexpr std::size_t npos = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == y; });
}

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix) {
    return text.size() >= lowerPrefix.size() &&
           EqualNoCase(text.substr(0, lowerPrefix.size()), lowerPrefix);
}

std::size_t FindNoCase(std::string_view text, std::string_view lowerWhat, std::size_t from = 0) {
    for (std::size_t at = from; at + lowerWhat.size() <= text.size(); ++at) {
        if (StartsWithNoCase(text.substr(at), lowerWhat)) return at;
    }
    return npos;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view LocalName(std::string_view qualified) {
    const std::size_t colon = qualified.rfind(':');
    return colon == npos ? qualified : qualified.substr(colon + 1);
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// The character a reference "#65" or "#x41" names; nothing when malformed or out of range.
std::optional<std::uint32_t> CharacterReference(std::string_view name) {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        if (code > 0x10ffff) return std::nullopt;
    }
    if (code == 0) return std::nullopt;
    return code;
}

// The text as Qt reads it, its character references and the predefined entities replaced;
// nothing when it uses any other entity (none may be declared) or a malformed reference.
std::optional<std::string> Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t reference = std::min(text.find('&', at), text.size());
        out.append(text.substr(at, reference - at));
        at = reference;
        if (at == text.size()) break;
        const std::size_t end = text.find(';', at);
        if (end == npos) return std::nullopt;
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "amp") {
            out += '&';
        } else if (name == "quot") {
            out += '"';
        } else if (name == "apos") {
            out += '\'';
        } else if (!name.empty() && name[0] == '#') {
            const auto code = CharacterReference(name);
            if (!code) return std::nullopt;
            AppendUtf8(out, *code);
        } else {
            return std::nullopt;
        }
        at = end;
    }
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Where a data: URL's base64 content starts, after the last "base64," as Qt takes it; npos for
// one that is not base64.
std::size_t LastBase64(std::string_view url) {
    std::size_t last = npos;
    for (std::size_t at = FindNoCase(url, "base64,"); at != npos;
         at = FindNoCase(url, "base64,", at + 1)) {
        last = at;
    }
    return last;
}

// A data: URL's content, up to limit bytes, decoded as Qt decodes it (base64 from the last
// "base64," skipping any character outside the alphabet, else percent-encoded).
std::string DataContent(std::string_view url, std::size_t limit) {
    std::string bytes;
    const std::size_t base64 = LastBase64(url);
    if (base64 != npos) {
        std::uint32_t bits = 0;
        int count = 0;
        for (const char c : url.substr(base64 + 7)) {
            const int value = Base64Value(c);
            if (value < 0) continue;
            bits = bits << 6 | static_cast<std::uint32_t>(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                bytes += static_cast<char>(bits >> count & 0xff);
                if (bytes.size() == limit) break;
            }
        }
        return bytes;
    }
    const std::size_t comma = url.find(',');
    if (comma == npos) return bytes;
    const std::string_view data = url.substr(comma + 1);
    for (std::size_t at = 0; at < data.size() && bytes.size() < limit; ++at) {
        const auto hex = [](char c) {
            const char l = Lower(c);
            return c >= '0' && c <= '9' ? c - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : -1;
        };
        if (data[at] == '%' && at + 2 < data.size() && hex(data[at + 1]) >= 0 &&
            hex(data[at + 2]) >= 0) {
            bytes += static_cast<char>(hex(data[at + 1]) << 4 | hex(data[at + 2]));
            at += 2;
        } else {
            bytes += data[at];
        }
    }
    return bytes;
}

// True when a data: URL holds what Qt could take for another SVG document, which it would draw
// with its own references unchecked: markup, text with a byte order mark, or gzip data.
bool DataHoldsDocument(std::string_view url) {
    const std::string probe = DataContent(url, kDataProbe);
    std::string_view bytes = probe;
    for (const std::string_view mark : {"\x1f\x8b", "\xfe\xff", "\xff\xfe"}) {
        if (bytes.starts_with(mark)) return true;
    }
    if (bytes.starts_with(std::string_view("\0\0\xfe\xff", 4))) return true;
    if (bytes.starts_with("\xef\xbb\xbf")) bytes.remove_prefix(3);
    while (!bytes.empty() &&
           (IsSpace(bytes.front()) || bytes.front() == '\f' || bytes.front() == '\v')) {
        bytes.remove_prefix(1);
    }
    return bytes.starts_with('<');
}

std::optional<Refusal> RefusalAt(std::string_view text, int nesting);

// True when a reference names a part of the document ("#id") or holds its data ("data:"); a
// document in the data (which the renderer draws with a renderer of its own) only when it too
// refers to nothing outside itself, `nesting` documents deep at most.
bool StaysInside(std::string_view reference, int nesting) {
    reference = Trim(reference);
    if (reference.starts_with('#')) return true;
    if (!StartsWithNoCase(reference, "data:")) return false;
    // Qt decodes from the last "base64,"; a second one could be read either way.
    const std::size_t base64 = LastBase64(reference);
    if (base64 != npos && FindNoCase(reference, "base64,") != base64) return false;
    if (!DataHoldsDocument(reference)) return true;
    if (nesting >= kMaxNesting) return false;
    std::string content = DataContent(reference, npos);
    if (content.starts_with("\x1f\x8b")) {
        std::string inflated;
        if (InflateSvgz(
                std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
                inflated)) {
            return false;
        }
        content = std::move(inflated);
    }
    return !RefusalAt(content, nesting + 1);
}

// Checks text that Qt may read as style (any attribute value, any character data): every url()
// stays inside and no style sheet is imported. The ids of the url(#id) references are added to
// `fragments`.
bool StyleStaysInside(std::string_view text, std::vector<std::string>& fragments, int nesting) {
    if (FindNoCase(text, "@import") != npos) return false;
    for (std::size_t at = FindNoCase(text, "url("); at != npos; at = FindNoCase(text, "url(", at)) {
        at += 4;
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        if (at == text.size()) return false;
        std::string_view reference;
        if (text[at] == '"' || text[at] == '\'') {
            const std::size_t close = text.find(text[at], at + 1);
            if (close == npos) return false;
            reference = text.substr(at + 1, close - at - 1);
            at = close + 1;
            while (at < text.size() && IsSpace(text[at]))
                ++at;
            if (at == text.size() || text[at] != ')') return false;
        } else {
            const std::size_t close = text.find(')', at);
            if (close == npos) return false;
            reference = text.substr(at, close - at);
            at = close;
        }
        if (!StaysInside(reference, nesting)) return false;
        reference = Trim(reference);
        if (reference.starts_with('#')) fragments.emplace_back(Trim(reference.substr(1)));
    }
    return true;
}

// Only encodings in which the markup's bytes are ASCII, as the scanner reads them; or, for text
// read from UTF-16 with its byte order mark, that encoding, which Qt's reader keeps to.
bool EncodingReadable(std::string_view declaration, bool utf16) {
    const std::size_t at = declaration.find("encoding");
    if (at == npos) return true;
    std::string_view rest = declaration.substr(at + 8);
    const std::size_t open = rest.find_first_of("\"'");
    if (open == npos) return false;
    const std::size_t close = rest.find(rest[open], open + 1);
    if (close == npos) return false;
    const std::string_view name = Trim(rest.substr(open + 1, close - open - 1));
    if (utf16) {
        return EqualNoCase(name, "utf-16") || EqualNoCase(name, "utf-16le") ||
               EqualNoCase(name, "utf-16be");
    }
    return EqualNoCase(name, "utf-8") || EqualNoCase(name, "us-ascii") ||
           EqualNoCase(name, "iso-8859-1");
}

class Scan {
  public:
    Scan(std::string_view text, bool utf16, int nesting)
        : text_(text), utf16_(utf16), nesting_(nesting) {}

    bool RefusedAsTooComplex() const { return tooComplex_; }

    bool SelfContained() {
        if (text_.find('\0') != npos || text_.starts_with("\xfe\xff") ||
            text_.starts_with("\xff\xfe")) {
            return false;
        }
        while (at_ < text_.size()) {
            const std::size_t open = text_.find('<', at_);
            if (!CharacterData(text_.substr(at_, open == npos ? npos : open - at_))) return false;
            if (open == npos) break;
            at_ = open;
            if (!Markup()) return false;
        }
        return open_.empty() && !elements_.empty() && BoundedDrawing();
    }

  private:
    struct Element {
        std::size_t end = 0;  // one past the last element inside it, in document order
        bool use = false;
    };
    struct Reference {
        std::size_t from;
        std::string id;
        bool draws;  // a <use>, which draws its target again
    };
    struct Open {
        std::string_view name;
        std::size_t element;
    };

    bool InStyleSheet() const {
        return !open_.empty() && EqualNoCase(LocalName(open_.back().name), "style");
    }

    bool StyleText(std::string_view text) {
        std::vector<std::string> fragments;
        // CSS escapes could spell "url" or "@import" in any way.
        if (InStyleSheet() && text.find('\\') != npos) return false;
        return StyleStaysInside(text, fragments, nesting_);
    }

    bool CharacterData(std::string_view raw) {
        const auto text = Decoded(raw);
        return text && StyleText(*text);
    }

    // Between '<' and the end of what it opens.
    bool Markup() {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with("<!--")) return Skip("-->");
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = text_.find("]]>", at_);
            if (end == npos) return false;
            const std::size_t start = at_ + 9;
            at_ = end + 3;
            return StyleText(text_.substr(start, end - start));
        }
        if (StartsWithNoCase(rest, "<!doctype")) return Doctype();
        if (rest.starts_with("<!")) return false;  // entities, attribute lists: anything declared
        if (rest.starts_with("<?")) return Instruction();
        if (rest.starts_with("</")) return EndTag();
        return StartTag();
    }

    bool Skip(std::string_view end) {
        const std::size_t found = text_.find(end, at_);
        if (found == npos) return false;
        at_ = found + end.size();
        return true;
    }

    // A DOCTYPE without an internal subset, which could declare entities and attributes with
    // default values. An external id, as drawing programs write for the SVG 1.1 DTD, is kept:
    // Qt's XML reader never loads one.
    bool Doctype() {
        const std::size_t end = text_.find('>', at_);
        if (end == npos) return false;
        if (text_.substr(at_, end - at_).find('[') != npos) return false;
        at_ = end + 1;
        return true;
    }

    bool Instruction() {
        const std::size_t end = text_.find("?>", at_);
        if (end == npos) return false;
        const std::string_view instruction = text_.substr(at_ + 2, end - at_ - 2);
        at_ = end + 2;
        if (StartsWithNoCase(instruction, "xml-stylesheet")) return false;
        if (StartsWithNoCase(instruction, "xml") &&
            (instruction.size() == 3 || IsSpace(instruction[3]))) {
            return EncodingReadable(instruction, utf16_);
        }
        return true;
    }

    std::string_view Name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != '/' &&
               text_[at_] != '>' && text_[at_] != '=' && text_[at_] != '<') {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    void SkipSpaces() {
        while (at_ < text_.size() && IsSpace(text_[at_]))
            ++at_;
    }

    bool EndTag() {
        at_ += 2;
        const std::string_view name = Name();
        SkipSpaces();
        if (at_ == text_.size() || text_[at_] != '>') return false;
        ++at_;
        if (open_.empty() || open_.back().name != name) return false;
        elements_[open_.back().element].end = elements_.size();
        open_.pop_back();
        return true;
    }

    bool StartTag() {
        ++at_;
        const std::string_view name = Name();
        // XInclude would bring another file in.
        if (name.empty() || EqualNoCase(LocalName(name), "include")) return false;
        const std::size_t element = elements_.size();
        if (element >= kMaxDrawnElements) return TooComplex();
        elements_.push_back({0, LocalName(name) == "use"});
        while (true) {
            SkipSpaces();
            if (at_ == text_.size()) return false;
            if (text_[at_] == '>') {
                ++at_;
                if (open_.size() == kMaxDepth) return TooComplex();
                open_.push_back({name, element});
                return true;
            }
            if (text_.substr(at_).starts_with("/>")) {
                at_ += 2;
                elements_[element].end = elements_.size();
                return true;
            }
            if (!Attribute(element)) return false;
        }
    }

    bool Attribute(std::size_t element) {
        const std::string_view name = Name();
        SkipSpaces();
        if (name.empty() || at_ == text_.size() || text_[at_] != '=') return false;
        ++at_;
        SkipSpaces();
        if (at_ == text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
        const std::size_t close = text_.find(text_[at_], at_ + 1);
        if (close == npos) return false;
        const std::string_view raw = text_.substr(at_ + 1, close - at_ - 1);
        at_ = close + 1;
        if (raw.find('<') != npos) return false;
        const auto value = Decoded(raw);
        if (!value) return false;

        const std::string_view local = LocalName(name);
        if (EqualNoCase(local, "href") || EqualNoCase(local, "src")) {
            if (!StaysInside(*value, nesting_)) return false;
            const std::string_view reference = Trim(*value);
            if (reference.starts_with('#')) {
                references_.push_back(
                    {element, std::string(reference.substr(1)), elements_[element].use});
            }
        }
        if (name == "id" || name == "xml:id") {
            const auto [entry, added] = ids_.try_emplace(*value, element);
            if (!added) entry->second = kAmbiguous;
        }
        if (EqualNoCase(local, "style") && value->find('\\') != npos) return false;
        std::vector<std::string> fragments;
        if (!StyleStaysInside(*value, fragments, nesting_)) return false;
        for (std::string& id : fragments)
            references_.push_back({element, std::move(id), false});
        return true;
    }

    // Refuses references that come back to where they start (a <use> of an element holding it,
    // gradients inheriting from each other in a ring: the renderer would not end) and documents
    // that draw more than kMaxDrawnElements with every <use> expanded (uses of uses multiply).
    // The graph's edges run from each element to the elements inside it and to those it refers
    // to; a depth-first walk finds a ring as an edge to an element still open, and counts what
    // each element draws once all it reaches are counted.
    bool BoundedDrawing() {
        const std::size_t count = elements_.size();
        std::vector<std::size_t> targets;
        std::vector<bool> draws;
        std::vector<std::size_t> first(count + 1, 0);
        std::stable_sort(references_.begin(), references_.end(),
                         [](const Reference& a, const Reference& b) { return a.from < b.from; });
        for (const Reference& reference : references_) {
            const auto found = ids_.find(reference.id);
            if (found == ids_.end()) continue;  // the renderer ignores it
            if (found->second == kAmbiguous) return TooComplex();
            targets.push_back(found->second);
            draws.push_back(reference.draws);
            ++first[reference.from + 1];
        }
        for (std::size_t i = 0; i < count; ++i)
            first[i + 1] += first[i];

        enum : std::uint8_t { kNew, kOpen, kDone };
        std::vector<std::uint8_t> state(count, kNew);
        std::vector<std::uint64_t> drawn(count, 0);
        struct Frame {
            std::size_t element;
            std::size_t child;      // the next child to walk
            std::size_t reference;  // then the next reference
        };
        std::vector<Frame> walk;
        std::uint64_t total = 0;
        for (std::size_t root = 0; root < count; root = elements_[root].end) {
            if (state[root] == kNew) {
                state[root] = kOpen;
                walk.push_back({root, root + 1, first[root]});
            }
            while (!walk.empty()) {
                Frame& frame = walk.back();
                const std::size_t element = frame.element;
                std::size_t next = count;
                if (frame.child < elements_[element].end) {
                    next = frame.child;
                    frame.child = elements_[next].end;
                } else if (frame.reference < first[element + 1]) {
                    next = targets[frame.reference++];
                }
                if (next != count) {
                    if (state[next] == kOpen) return TooComplex();
                    if (state[next] == kNew) {
                        state[next] = kOpen;
                        walk.push_back({next, next + 1, first[next]});
                    }
                    continue;
                }
                std::uint64_t sum = 1;
                for (std::size_t child = element + 1; child < elements_[element].end;
                     child = elements_[child].end) {
                    sum += drawn[child];
                }
                for (std::size_t r = first[element]; r < first[element + 1]; ++r) {
                    if (draws[r]) sum += drawn[targets[r]];
                }
                drawn[element] = std::min(sum, kMaxDrawnElements + 1);
                state[element] = kDone;
                walk.pop_back();
            }
            total += drawn[root];
        }
        return total <= kMaxDrawnElements || TooComplex();
    }

    bool TooComplex() {
        tooComplex_ = true;
        return false;
    }

    static constexpr std::size_t kAmbiguous = static_cast<std::size_t>(-1);

    std::string_view text_;
    bool utf16_;
    int nesting_;
    std::size_t at_ = 0;
    std::vector<Element> elements_;
    std::vector<Open> open_;
    std::vector<Reference> references_;
    std::unordered_map<std::string, std::size_t> ids_;
    bool tooComplex_ = false;
};

}  // namespace

namespace {

// UTF-16 text after its byte order mark, little- or big-endian as the mark says, as UTF-8; nothing
// when it holds a lone surrogate or an odd byte.
std::optional<std::string> FromUtf16(std::string_view text, bool little) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    const auto unit = [&](std::size_t at) {
        const auto a = static_cast<std::uint8_t>(text[at]),
                   b = static_cast<std::uint8_t>(text[at + 1]);
        return static_cast<std::uint32_t>(little ? b << 8 | a : a << 8 | b);
    };
    for (std::size_t at = 2; at < text.size(); at += 2) {
        std::uint32_t code = unit(at);
        if (code >= 0xdc00 && code < 0xe000) return std::nullopt;
        if (code >= 0xd800 && code < 0xdc00) {
            if (at + 2 >= text.size()) return std::nullopt;
            const std::uint32_t low = unit(at + 2);
            if (low < 0xdc00 || low >= 0xe000) return std::nullopt;
            code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
            at += 2;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::optional<Refusal> RefusalAt(std::string_view text, int nesting) {
    // Qt's reader takes a UTF-16 document by its byte order mark: it is checked as that text.
    std::optional<std::string> utf8;
    if (text.starts_with("\xff\xfe") || text.starts_with("\xfe\xff")) {
        utf8 = FromUtf16(text, text.starts_with("\xff\xfe"));
        if (!utf8) return Refusal::RefersOutside;
    }
    Scan scan(utf8 ? std::string_view(*utf8) : text, utf8.has_value(), nesting);
    if (scan.SelfContained()) return std::nullopt;
    return scan.RefusedAsTooComplex() ? Refusal::TooComplex : Refusal::RefersOutside;
}

}  // namespace

std::optional<Refusal> SvgRefusal(std::string_view text) {
    return RefusalAt(text, 0);
}

}  // namespace qv::picture
