#pragma once

#include <string>

namespace qv {

// The native file of a program command as the programs build it ("folder\Morphell.exe"): every
// backslash becomes a slash, and a trailing ".exe" is dropped, since programs here have none.
inline std::string NativeProgramPath(std::string command) {
    for (char& c : command) {
        if (c == '\\') c = '/';
    }
    const std::string exe = ".exe";
    if (command.size() >= exe.size()) {
        std::string tail = command.substr(command.size() - exe.size());
        for (char& c : tail)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == exe) command.resize(command.size() - exe.size());
    }
    return command;
}

}  // namespace qv
