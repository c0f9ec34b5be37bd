/*
 * Tests SvgRefusal, which judges a whole SVG document before anything draws it, and InflateSvgz,
 * which unpacks gzip-compressed SVG within a size limit. The helpers build the inputs: Svg wraps a
 * body in a root element, Nested, Doubling and InsideItself grow nesting depth, drawn-element
 * count and data: URL embedding to either side of a limit, and Gzip, Utf16 and Base64 re-encode
 * text that the checks must see through. Each table test runs every case through one call and
 * expects either std::nullopt or one particular Refusal. The tables pin the limits: nesting of 255
 * is accepted and 256 refused, four embeddings accepted and five refused, Doubling(15) accepted
 * and Doubling(20) refused.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "common/picture/PictureReader.h"

namespace qv::picture {
namespace {

using namespace std::string_literals;

// A document of the body, in the namespaces drawings use.
std::string Svg(const std::string& body) {
    // The two adjacent literals join at compile time, and the std::string body then makes the + a
    // string concatenation. The body goes in unchanged, so an empty body gives a root with no
    // children, and the viewBox fixes a 10 by 10 user space.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\">" +
           body + "</svg>";
}

// Elements nested `depth` deep inside the document's root.
std::string Nested(int depth) {
    // Opening and closing tags are built as two strings, so they always match in reverse order;
    // with depth 0 the rectangle is a direct child of the root.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return Svg(open + "<rect width=\"1\" height=\"1\"/>" + close);
}

// `levels` groups, each using the one before it twice: 2^levels rectangles drawn.
std::string Doubling(int levels) {
    // g0 holds the only real rectangle, and each later group adds just two use elements, so the
    // text grows linearly while the drawing doubles: levels 3 gives g3, then two g2, then four g1,
    // then eight rectangles.
    std::string defs = "<g id=\"g0\"><rect width=\"1\" height=\"1\"/></g>";
    for (int i = 1; i <= levels; ++i) {
        const std::string before = "#g" + std::to_string(i - 1);
        defs += "<g id=\"g" + std::to_string(i) + "\"><use href=\"" + before + "\"/><use href=\"" +
                before + "\"/></g>";
    }
    // Everything inside defs draws nothing by itself; only this last use, outside defs, makes the
    // chain drawn.
    return Svg("<defs>" + defs + "</defs><use href=\"#g" + std::to_string(levels) + "\"/>");
}

// The text compressed as one gzip member, as gzip writes it.
std::string Gzip(const std::string& text) {
    // windowBits of 16 + MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib
    // wrapper.
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // deflateBound gives the worst-case output size for these settings, so one deflate call with
    // Z_FINISH can finish the stream, and Z_STREAM_END confirms that it did; EXPECT_EQ records a
    // failure but still lets the helper return.
    std::string out(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so it is cut back to the bytes actually written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The text (ASCII or UTF-8) as UTF-16 after a byte order mark, little- or big-endian.
std::string Utf16(const std::string& text, bool little) {
    // The byte order mark is FF FE for little-endian and FE FF for big-endian, the same order each
    // code unit then follows.
    std::string out = little ? "\xff\xfe" : "\xfe\xff";
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        std::uint32_t code = c;
        // A lead byte of 0xC0 or more is read as a two-byte sequence, the lead's low five bits
        // above the follower's low six: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        if (c >= 0xc0) {  // two bytes are all the tests use
            code = (c & 0x1fu) << 6 | (static_cast<unsigned char>(text[at + 1]) & 0x3fu);
            at += 2;
        } else {
            ++at;
        }
        // Each character becomes exactly one 16-bit unit: 'A' (0x41) is written as 41 00
        // little-endian or 00 41 big-endian.
        const char high = static_cast<char>(code >> 8), low = static_cast<char>(code & 0xff);
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

// Encodes bytes as standard base64 with '=' padding, the form a data: URL with ;base64 carries.
std::string Base64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        // Up to three bytes are packed high to low into 24 bits, and missing bytes stay zero.
        std::uint32_t group = static_cast<unsigned char>(bytes[at]) << 16;
        if (at + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (at + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[at + 2]);
        // n bytes give n + 1 characters, then padding.
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - at);
        // Four six-bit indices are read from the top. For the single byte 'M' (0x4D) the group is
        // 0x4D0000: 0x4D0000 >> 18 is 19, which gives 'T', (>> 12) & 0x3f is 16, which gives 'Q',
        // and then two '=' make "TQ==".
        for (std::size_t i = 0; i < 4; ++i)
            out += i <= n ? kAlphabet[group >> (18 - 6 * i) & 0x3f] : '=';
    }
    return out;
}

// A document holding, `depth` times over, a document in an <image>'s data: URL.
std::string InsideItself(int depth) {
    // Each round base64-encodes the whole previous document into a new root's image, so the text
    // grows by about a third per round. Depth 0 is a plain root with one bare rect and no
    // embedding.
    std::string document = Svg("<rect/>");
    for (int i = 0; i < depth; ++i)
        document = Svg("<image href=\"data:image/svg+xml;base64," + Base64(document) + "\"/>");
    return document;
}

// Fragment-only references in many spellings pass (whitespace, a character reference for '#', a
// forward reference, url(#id) in attributes, style and CDATA), as do data: URLs whose own content
// refers to nothing, even when nested, compressed or percent-encoded.
TEST(SvgRefusal, AcceptsDocumentsThatReferOnlyToThemselves) {
    // Each case carries a label that is streamed into the failure message, so a failing case is
    // named while the remaining cases still run.
    const struct {
        const char* what;
        std::string document;
    } cases[] = {
        {"shapes only", Svg("<rect width=\"5\" height=\"5\" fill=\"red\"/>")},
        {"an XML declaration, comments, a bare doctype",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<!DOCTYPE svg>" +
             Svg("<!-- href=\"file:x\" -->")},
        {"the SVG 1.1 doctype drawing programs write, never loaded",
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" +
             Svg("")},
        {"uses of the document's own elements",
         Svg("<defs><circle id=\"dot\" r=\"1\"/></defs><use xlink:href=\"#dot\"/>"
             "<use href=' #dot '/><use href=\"&#x23;dot\"/>")},
        {"a use before the element it names",
         Svg("<use href=\"#later\"/><rect id=\"later\" width=\"1\" height=\"1\"/>")},
        {"gradients by url(#id) and inheriting from another",
         Svg("<linearGradient id=\"a\"><stop offset=\"0\" stop-color=\"red\"/></linearGradient>"
             "<linearGradient id=\"b\" xlink:href=\"#a\"/>"
             "<rect fill=\"url(#b)\" style=\"stroke: url( '#a' )\" width=\"2\" height=\"2\"/>")},
        {"a style sheet in CDATA with fragment urls",
         Svg("<style><![CDATA[ .x { fill: url(\"#a\") } ]]></style>")},
        {"a data: image", Svg("<image width=\"1\" height=\"1\" xlink:href=\"data:image/png;base64,"
                              "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYGD4"
                              "DwABBAEAwS2OUAAAAABJRU5ErkJggg==\"/>")},
        {"a data: url in a style", Svg("<rect style=\"fill: url(data:,plain)\"/>")},
        {"entities in text and values", Svg("<text x=\"1\">a &lt; b &amp; &#x63;</text>")},
        {"nesting up to the limit", Nested(255)},
        {"a document in UTF-16 with its byte order mark", Utf16(Svg("<rect/>"), true)},
        {"a big-endian UTF-16 document declaring its encoding",
         Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Svg("<text>\xc3\xa9</text>"),
               false)},
        {"an SVG inside a data: image, referring to nothing",
         Svg("<image href=\"data:image/svg+xml;base64," + Base64(Svg("<rect/>")) + "\"/>")},
        {"a compressed SVG inside a data: image",
         Svg("<image href=\"data:image/svg+xml;base64," + Base64(Gzip(Svg("<rect/>"))) + "\"/>")},
        {"a percent-encoded SVG inside a data: image",
         Svg("<image href=\"data:image/png,%3Csvg%20xmlns='x'/%3E\"/>")},
        {"documents inside documents up to the limit", InsideItself(4)},
        {"uses that double to half a million drawn elements", Doubling(15)},
    };
    // Every case must be accepted outright; any Refusal at all fails it.
    for (const auto& c : cases)
        EXPECT_EQ(SvgRefusal(c.document), std::nullopt) << c.what;
}

// References are refused however they are hidden: any namespace or letter case of href, url() in
// attributes and style sheets, CSS escapes and character references that spell a scheme, DTD
// entities and attribute defaults, XInclude, a stylesheet instruction, encodings other than the
// bytes, and references inside embedded documents. An undeclared entity, damaged embedded gzip, an
// ambiguous data: URL and embedding past the limit are refused under this same kind.
TEST(SvgRefusal, RefusesReferencesOutsideTheDocument) {
    const struct {
        const char* what;
        std::string document;
    } cases[] = {
        {"an image of a local file", Svg("<image href=\"/etc/hostname\"/>")},
        {"an image by a relative name", Svg("<image xlink:href=\"picture.png\"/>")},
        {"an http image", Svg("<image xlink:href='http://example.org/a.png'/>")},
        {"an href in another namespace", Svg("<image xmlns:l=\"x\" l:href=\"a.png\"/>")},
        {"a use of another file's element", Svg("<use href=\"other.svg#dot\"/>")},
        {"a file: url() in a style attribute", Svg("<rect style=\"fill:url(file:///etc/x)\"/>")},
        {"an unquoted url() in a presentation attribute", Svg("<rect fill=\"url(a.svg#g)\"/>")},
        {"a url() in a style sheet", Svg("<style>rect { fill: url('http://h/p') }</style>")},
        {"a url() in a CDATA style sheet",
         Svg("<style><![CDATA[ rect { fill: url(/tmp/p.svg#g) } ]]></style>")},
        {"an imported style sheet", Svg("<style>@import \"style.css\";</style>")},
        {"a style sheet escaping its url", Svg("<style>rect { fill: \\75rl(x.svg) }</style>")},
        {"an entity declaration",
         "<!DOCTYPE svg [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + Svg("<text>&e;</text>")},
        {"an attribute with a declared default",
         "<!DOCTYPE svg [<!ATTLIST image href CDATA \"/etc/x\">]>" + Svg("<image/>")},
        {"an undeclared entity", Svg("<text>&e;</text>")},
        {"an href spelt in character references",
         Svg("<image xlink:href=\"&#x68;ttp://example.org/a.png\"/>")},
        {"a decimal reference hiding the scheme", Svg("<image href=\"&#102;ile:/etc/x\"/>")},
        {"a url() spelt in character references", Svg("<rect style=\"fill:&#x75;rl(a.svg#g)\"/>")},
        {"an XHTML image in a foreign object",
         Svg("<foreignObject><img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"a.png\"/>"
             "</foreignObject>")},
        {"an href with an upper-case name", Svg("<image HREF=\"a.png\"/>")},
        {"XInclude", Svg("<xi:include xmlns:xi=\"http://www.w3.org/2001/XInclude\" href=\"#x\"/>")},
        {"a style sheet instruction", "<?xml-stylesheet href=\"s.css\"?>" + Svg("")},
        {"a document in UTF-16 referring outside", Utf16(Svg("<image href=\"a.png\"/>"), true)},
        {"UTF-16 declared as another encoding",
         Utf16("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Svg(""), false)},
        {"UTF-16 with a lone surrogate", "\xff\xfe<\0\x00\xdcs\0v\0g\0/\0>\0"s},
        {"a declared encoding of other bytes",
         "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + Svg("+ADw-image href=x+AD4-")},
        {"an SVG inside a data: image referring outside",
         Svg("<image href=\"data:image/svg+xml;base64," +
             Base64(Svg("<image href=\"/etc/hostname\"/>")) + "\"/>")},
        {"a percent-encoded SVG inside a data: image referring outside",
         Svg("<image href=\"data:image/png,%3Csvg%20xmlns='x'%3E%3Cimage%20href='a.png'/%3E%3C/"
             "svg%3E\"/>")},
        {"damaged gzip data inside a data: image", Svg("<image href=\"data:,%1F%8B%08\"/>")},
        {"documents inside documents past the limit", InsideItself(5)},
        {"two base64 parts, either of which could be read",
         Svg("<image href=\"data:image/png;base64,QUJD;base64,QUJD\"/>")},
    };
    // The kind must be exactly RefersOutside, not just any refusal.
    for (const auto& c : cases)
        EXPECT_EQ(SvgRefusal(c.document), Refusal::RefersOutside) << c.what;
}

// Cycles through use or gradient href, a use of a duplicated id, expansion past the drawn-element
// limit and nesting past the depth limit must all come back as TooComplex.
TEST(SvgRefusal, RefusesDocumentsTheRendererWouldNotFinish) {
    const struct {
        const char* what;
        std::string document;
    } cases[] = {
        {"a use of itself", Svg("<use id=\"u\" href=\"#u\"/>")},
        {"a use of the group holding it", Svg("<g id=\"g\"><rect/><use href=\"#g\"/></g>")},
        {"uses in a ring",
         Svg("<g id=\"a\"><use href=\"#b\"/></g><g id=\"b\"><use xlink:href=\"#a\"/></g>")},
        {"gradients inheriting in a ring",
         Svg("<linearGradient id=\"a\" href=\"#b\"/><linearGradient id=\"b\" href=\"#a\"/>")},
        {"a use of a name two elements share", Svg("<g id=\"a\"/><g id=\"a\"/><use href=\"#a\"/>")},
        {"uses that double past a million drawn elements", Doubling(20)},
        {"nesting past the limit", Nested(256)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SvgRefusal(c.document), Refusal::TooComplex) << c.what;
}

// Only the fact of a refusal is checked here, not its kind: empty input, non-XML, truncation, an
// unclosed element or comment, an unquoted attribute and a bare '&' must each be refused somehow.
TEST(SvgRefusal, RefusesWhatItCannotReadWhole) {
    const char* cases[] = {
        "",
        "plain text",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=1/></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><!-- unended </svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>a & b</text></svg>",
    };
    for (const char* document : cases)
        EXPECT_NE(SvgRefusal(document), std::nullopt) << document;
}

// Views the string's bytes as the span InflateSvgz takes, without copying them; text receives the
// output.
std::optional<Refusal> Inflate(const std::string& data, std::string& text) {
    return InflateSvgz(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                       text);
}

// Two gzip members placed back to back must inflate to their concatenation, so inflation goes on
// past the first member's trailer. The second call writes into text that already holds the
// document and still gives exactly the document, so output replaces what was there instead of
// being appended to it.
TEST(InflateSvgz, GivesTheWholeDocumentOfEveryMember) {
    const std::string document = Svg("<rect width=\"10\" height=\"10\"/>");
    std::string text;
    EXPECT_EQ(Inflate(Gzip(document), text), std::nullopt);
    EXPECT_EQ(text, document);
    const std::string half = document.substr(0, 40);
    EXPECT_EQ(Inflate(Gzip(half) + Gzip(document.substr(40)), text), std::nullopt);
    EXPECT_EQ(text, document);
}

TEST(InflateSvgz, RefusesDamagedDataAndDocumentsBeyondTheLimit) {
    // 5000 spaces compress to a short stream, so flipping bits at half its size lands inside the
    // compressed body.
    const std::string gzip = Gzip(Svg(std::string(5000, ' ')));
    std::string damaged = gzip;
    damaged[gzip.size() / 2] ^= 0x55;
    std::string crc = gzip;
    // The gzip trailer ends with a four-byte CRC-32 followed by a four-byte length, so size - 6 is
    // the CRC's third byte; the data still inflates, but the check fails.
    crc[gzip.size() - 6] ^= 1;  // the trailer's check of the text
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"nothing", ""},
        {"no gzip data", "<svg/>"},
        {"cut short", gzip.substr(0, gzip.size() - 10)},
        {"damaged in the middle", damaged},
        {"a wrong check", crc},
    };
    for (const auto& c : cases) {
        // Text starts out non-empty so that the test proves a refusal clears the output rather
        // than leaving stale content.
        std::string text = "left over";
        EXPECT_EQ(Inflate(c.data, text), Refusal::Damaged) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
    }

    // Spaces compress a thousand times: the limit is checked while inflating.
    std::string text;
    // Exactly kMaxSvgBytes is accepted with every byte kept; one byte more is refused, and the
    // output is emptied just as it is on damage.
    EXPECT_EQ(Inflate(Gzip(std::string(kMaxSvgBytes, ' ')), text), std::nullopt);
    EXPECT_EQ(text.size(), kMaxSvgBytes);
    EXPECT_EQ(Inflate(Gzip(std::string(kMaxSvgBytes + 1, ' ')), text), Refusal::SvgTooLarge);
    EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace qv::picture
