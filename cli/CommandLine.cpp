/*
 * Reads the quorvell command line and runs one subcommand. RunCommandLine takes the subcommand
 * from arguments[1], answers --help, -h and --version itself, and hands the whole list to
 * RunConvert, RunInfo or RunAppIcons. Each of these declares its options on a QCommandLineParser
 * and parses through Parse, which drops the subcommand. It prints its help text when asked, checks
 * the values and builds a request for Convert, Info or WritePlatformIcons, then returns that
 * call's exit status. Every usage error goes through UsageError, which prints the message and the
 * general usage and returns 2.
 */
#include "cli/CommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <optional>
#include <string>
#include <vector>

#include "cli/Convert.h"
#include "cli/Info.h"
#include "cli/PlatformIcons.h"

namespace qv::cli {

namespace {

constexpr const char* kVersion = "0.1";

// Written to out on --help and to err after every usage error.
constexpr const char* kUsage =
    "usage: quorvell SUBCOMMAND ...\n"
    "\n"
    "  convert INPUT... -o OUT [--to ico|icns|png|bmp] [--sizes 16,32,...] [--force]\n"
    "                        pictures to icons, PNG files or bitmaps\n"
    "  info FILE...          a line for each picture in the files\n"
    "  app-icons PICTURE -o DIR --name NAME [--for windows,mac,web,linux]\n"
    "            [--background #RRGGBB] [--force]\n"
    "                        every platform's icon files of one picture\n"
    "\n"
    "quorvell SUBCOMMAND --help tells more; quorvell --version the version.\n";

constexpr const char* kConvertHelp =
    "usage: quorvell convert INPUT... -o OUT [--to KIND] [--sizes N,N,...] [--force]\n"
    "\n"
    "Converts pictures of any format the suite reads (BMP, PNG, JPEG, GIF, WebP, TIFF, SVG,\n"
    "icons, cursors and Apple icons) into KIND: ico (an icon of every standard size up to the\n"
    "picture's), icns (an Apple icon of 16 to 1024), png (the picture; of an icon, its largest\n"
    "entry), bmp (24 bits over white). --sizes lists an icon's sizes (1 to 256; an Apple icon's\n"
    "of 16, 32, 64, 128, 256, 512, 1024).\n"
    "One input goes to the file OUT, several into the folder OUT, each named after its input.\n"
    "Without --to the kind comes from OUT's extension. Existing files are replaced only with\n"
    "--force. Exit status 0 when every input was done, 1 when any failed, 2 for wrong use.\n";

constexpr const char* kInfoHelp =
    "usage: quorvell info FILE...\n"
    "\n"
    "Prints a tab-separated line for each picture in each file: file, kind (icon, cursor, png,\n"
    "picture), index, width, height, depth (bits, png or damaged), hotspot, frame, duration.\n";

constexpr const char* kAppIconsHelp =
    "usage: quorvell app-icons PICTURE -o DIR --name NAME [--for windows,mac,web,linux]\n"
    "                          [--background #RRGGBB] [--force]\n"
    "\n"
    "Writes into DIR the icon files of every platform asked for (all without --for), each size\n"
    "fitted once from the whole picture with its alpha: windows NAME.ico (16 to 256); mac\n"
    "NAME.icns (16 to 1024); web web/favicon.ico, web/icon.svg (from a drawing),\n"
    "web/apple-touch-icon.png (180, over the background, white by default), web/icon-192.png,\n"
    "web/icon-512.png, web/manifest.webmanifest and web/links.html, whose lines are printed;\n"
    "linux hicolor/NxN/apps/NAME.png (16 to 512) and hicolor/scalable/apps/NAME.svg (from a\n"
    "drawing). Nothing is written when any file is there already, unless --force.\n";

// Returns 2 so that callers can return it directly as the exit status.
int UsageError(std::FILE* err, const QString& message) {
    std::fprintf(err, "quorvell: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

// Parses the subcommand's arguments; nothing after a usage error has been said.
bool Parse(QCommandLineParser& parser, QStringList arguments, std::FILE* err) {
    // Options may follow the inputs, so "convert a.png -o out.ico" works as well as "convert -o
    // out.ico a.png".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    // A single-dash word such as -force is read as --force, not as the letters f, o, r, c, e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The program name stays first, which is where parse() expects it, so the list looks like one
    // for a program without subcommands.
    arguments.removeAt(1);  // the subcommand
    if (parser.parse(arguments)) return true;
    UsageError(err, parser.errorText());
    return false;
}

// Empty parts are skipped and each part is trimmed: "16, 32,,48" gives {16, 32, 48}, while "16,x"
// and "," give nothing. Range is not checked here; Convert checks each size against the kind.
std::optional<std::vector<int>> SizesOf(const QString& text) {
    std::vector<int> sizes;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        bool number = false;
        const int size = part.trimmed().toInt(&number);
        if (!number) return std::nullopt;
        sizes.push_back(size);
    }
    if (sizes.empty()) return std::nullopt;
    return sizes;
}

int RunConvert(const QStringList& arguments, picture::PictureReaderPort& reader, std::FILE* out,
               std::FILE* err, bool terminal) {
    QCommandLineParser parser;
    const QCommandLineOption help("help");
    const QCommandLineOption output({"o", "output"}, "", "OUT");
    const QCommandLineOption to("to", "", "KIND");
    const QCommandLineOption sizes("sizes", "", "LIST");
    const QCommandLineOption force("force");
    parser.addOptions({help, output, to, sizes, force});
    if (!Parse(parser, arguments, err)) return 2;
    // --help wins over everything else parsed, including missing inputs, and returns 0.
    if (parser.isSet(help)) {
        std::fputs(kConvertHelp, out);
        return 0;
    }
    // Inputs and output are not checked here: a missing -o gives an empty output, which Convert
    // refuses with status 2.
    ConvertRequest request;
    for (const QString& input : parser.positionalArguments())
        request.inputs.emplace_back(input.toStdString());
    request.output = parser.value(output).toStdString();
    if (parser.isSet(to)) {
        // KindNamed ignores case, so "ICO" is accepted; cur, ani and xcursor pass here and are
        // refused later by Convert.
        request.kind = KindNamed(parser.value(to).toStdString());
        if (!request.kind) return UsageError(err, "--to " + parser.value(to) + ": no such kind");
    }
    if (parser.isSet(sizes)) {
        const auto list = SizesOf(parser.value(sizes));
        if (!list)
            return UsageError(err, "--sizes " + parser.value(sizes) + ": not a list of sizes");
        request.sizes = *list;
    }
    request.force = parser.isSet(force);
    // A progress bar appears only when err is a terminal; otherwise Convert gets no progress
    // stream.
    return Convert(request, reader, err, terminal ? err : nullptr);
}

// Its only option is --help; every other argument is taken as a file.
int RunInfo(const QStringList& arguments, picture::PictureReaderPort& reader, std::FILE* out,
            std::FILE* err) {
    QCommandLineParser parser;
    const QCommandLineOption help("help");
    parser.addOption(help);
    if (!Parse(parser, arguments, err)) return 2;
    if (parser.isSet(help)) {
        std::fputs(kInfoHelp, out);
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const QString& file : parser.positionalArguments())
        files.emplace_back(file.toStdString());
    if (files.empty()) return UsageError(err, "info: name the files");
    return Info(files, reader, out, err);
}

int RunAppIcons(const QStringList& arguments, picture::PictureReaderPort& reader, std::FILE* out,
                std::FILE* err) {
    QCommandLineParser parser;
    const QCommandLineOption help("help");
    const QCommandLineOption output({"o", "output"}, "", "DIR");
    const QCommandLineOption name("name", "", "NAME");
    const QCommandLineOption platforms("for", "", "LIST");
    const QCommandLineOption background("background", "", "COLOUR");
    const QCommandLineOption force("force");
    parser.addOptions({help, output, name, platforms, background, force});
    if (!Parse(parser, arguments, err)) return 2;
    if (parser.isSet(help)) {
        std::fputs(kAppIconsHelp, out);
        return 0;
    }
    PlatformIconsRequest request;
    // Exactly one positional argument is accepted: none and two are both usage errors.
    if (parser.positionalArguments().size() != 1)
        return UsageError(err, "app-icons: name one picture");
    request.picture = parser.positionalArguments()[0].toStdString();
    request.folder = parser.value(output).toStdString();
    request.name = parser.value(name).toStdString();
    // Without -o or --name, value() gives an empty string, caught here.
    if (request.folder.empty() || request.name.empty())
        return UsageError(err, "app-icons: name the folder (-o DIR) and the icon (--name NAME)");
    // The name names files inside the folder, never another place.
    if (parser.value(name).contains('/') || parser.value(name) == "." ||
        parser.value(name) == "..") {
        return UsageError(err, "--name " + parser.value(name) + ": a name, not a path");
    }
    // Each platform is one bit: windows 1, mac 2, web 4, linux 8. For example "mac, WEB" gives 2 |
    // 4 = 6. Without --for, the request keeps its default platforms.
    if (parser.isSet(platforms)) {
        int chosen = 0;
        for (const QString& one : parser.value(platforms).split(',', Qt::SkipEmptyParts)) {
            const QString word = one.trimmed().toLower();
            const int flag = word == "windows" ? 1
                             : word == "mac"   ? 2
                             : word == "web"   ? 4
                             : word == "linux" ? 8
                                               : 0;
            if (flag == 0) return UsageError(err, "--for " + one + ": no such platform");
            chosen |= flag;
        }
        // Reached with "--for ,," because split skips empty parts and leaves no words.
        if (chosen == 0) return UsageError(err, "--for: name a platform");
        request.platforms = static_cast<picture::Platform>(chosen);
    }
    if (parser.isSet(background)) {
        // Static, so the pattern is compiled once per process.
        static const QRegularExpression colour("^#([0-9a-fA-F]{6})$");
        const QRegularExpressionMatch match = colour.match(parser.value(background));
        if (!match.hasMatch())
            return UsageError(err, "--background " + parser.value(background) + ": not #RRGGBB");
        // The regex guarantees six hex digits, so toUInt cannot fail. "#1a2b3c" gives 0x1A2B3C,
        // which is then ORed with kOpaqueBits.
        request.background =
            raster::kOpaqueBits | static_cast<raster::Pixel>(match.captured(1).toUInt(nullptr, 16));
    }
    request.force = parser.isSet(force);
    return WritePlatformIcons(request, reader, out, err);
}

}  // namespace

// arguments[0] is the program name; with no arguments the subcommand is empty and reported as
// "name a subcommand". Subcommand names match exactly and with case.
int RunCommandLine(const QStringList& arguments, picture::PictureReaderPort& reader, std::FILE* out,
                   std::FILE* err, bool terminal) {
    const QString subcommand = arguments.size() > 1 ? arguments[1] : QString();
    if (subcommand == "--help" || subcommand == "-h") {
        std::fputs(kUsage, out);
        return 0;
    }
    if (subcommand == "--version") {
        std::fprintf(out, "quorvell %s\n", kVersion);
        return 0;
    }
    if (subcommand == "convert") return RunConvert(arguments, reader, out, err, terminal);
    if (subcommand == "info") return RunInfo(arguments, reader, out, err);
    if (subcommand == "app-icons") return RunAppIcons(arguments, reader, out, err);
    return UsageError(
        err, subcommand.isEmpty() ? "name a subcommand" : subcommand + ": no such subcommand");
}

}  // namespace qv::cli
