/*
 * Checks that NativeProgramPath turns a program's command text into a file name: backslashes
 * become slashes, a trailing ".exe" of either case is dropped, and all other text, spaces and
 * semicolons included, is kept as written.
 */
#include "common/ProgramPath.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(NativeProgramPath, MapsTheProgramsCommandTextToAFileName) {
    const struct {
        const char* command;
        const char* file;
    } cases[] = {
        {"/opt/quorvell\\Morphell.exe", "/opt/quorvell/Morphell"},
        {"/opt/q\\\\QVsetup.EXE", "/opt/q//QVsetup"},
        {"(None)\\Morphell.exe", "(None)/Morphell"},
        {"/a b/run; rm -rf x\\Morphell.exe", "/a b/run; rm -rf x/Morphell"},  // one file name
        {".exe", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeProgramPath(c.command), c.file) << c.command;
}

}  // namespace
}  // namespace qv
