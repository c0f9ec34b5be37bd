#include "setup/CommandLine.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace qv::setup {

namespace {

// Qt's own options, written with one dash or two, as its application object and its X11
// platform take them out of the arguments: those followed by a value, those written with "=" and
// their value, and those standing alone.
constexpr std::string_view kWithValue[] = {"platform",        "platformpluginpath",
                                           "platformtheme",   "plugin",
                                           "qwindowgeometry", "geometry",
                                           "qwindowtitle",    "title",
                                           "qwindowicon",     "icon",
                                           "session",         "style",
                                           "stylesheet",      "qmljsdebugger",
                                           "display",         "name",
                                           "visual"};
constexpr std::string_view kJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};
constexpr std::string_view kAlone[] = {"reverse", "testability", "widgetcount", "qdevel",
                                       "qdebug",  "nograb",      "dograb"};

bool Among(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// The option's name without its dashes; empty for an argument that is no option.
std::string_view OptionName(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') return {};
    return argument.substr(argument[1] == '-' ? 2 : 1);
}

bool Joined(std::string_view name) {
    return std::ranges::any_of(
        kJoined, [name](std::string_view prefix) { return name.starts_with(prefix); });
}

}  // namespace

const char* const kUsage =
    "usage: QVsetup [--check | --help]\n"
    "  (none)   open the window that records the folders of the suite's programs\n"
    "  --check  print the three folders and whether each holds its program;\n"
    "           exit status 0 when all three do\n"
    "  --help   print this text\n"
    "Qt's own options, such as -platform NAME and -display DISPLAY, are taken as well.\n";

Request ReadCommandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string_view> own;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = OptionName(arguments[i]);
        if (Among(kAlone, name) || Joined(name)) continue;
        if (Among(kWithValue, name)) {
            if (++i == arguments.size()) return Request::Misuse;  // its value is missing
            continue;
        }
        own.push_back(arguments[i]);
    }
    if (own.empty()) return Request::Window;
    if (own.size() == 1 && own[0] == "--check") return Request::Check;
    if (own.size() == 1 && own[0] == "--help") return Request::Help;
    return Request::Misuse;
}

}  // namespace qv::setup
