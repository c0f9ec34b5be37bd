#pragma once

#include <string>
#include <vector>

namespace qv::setup {

// What QVsetup's command line asks for.
enum class Request { Window, Check, Help, Misuse };

// Decided before Qt starts, so the check and the usage need no display. Qt's own options (the
// platform's and the application's, with their values) are set aside for Qt to take; of the
// rest, nothing opens the window, "--check" alone prints the check and "--help" alone the
// usage, and anything else is a misuse.
Request ReadCommandLine(const std::vector<std::string>& arguments);

// Printed for --help (status 0) and for a misuse (status 2).
extern const char* const kUsage;

}  // namespace qv::setup
