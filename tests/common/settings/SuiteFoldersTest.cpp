/*
 * Checks how the shared folder settings are found, read and written. SystemSettingsFiles builds
 * the list of system-wide files from a config search path and the program's install prefix, and
 * skips a file others can change. ReadSuiteFolders takes MPpath, QVsetuppath and DVpath from the
 * user's Profile, falling back key by key to the first system file that holds the key.
 * WriteSuiteFolders writes them back into a file without touching other lines. HoldsProgram and
 * ProgramFile check whether a folder holds a runnable program. The fixture gives each test its own
 * temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "common/settings/ProfileFile.h"
#include "common/settings/SuiteFolders.h"
#include "tests/common/Files.h"

namespace qv::settings {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

namespace fs = std::filesystem;

// owner_all gives the file execute permission, while owner_read alone leaves it present but not
// runnable.
void MakeProgram(const fs::path& file, bool runnable = true) {
    WriteFile(file, "#!/bin/sh\n");
    fs::permissions(file, runnable ? fs::perms::owner_all : fs::perms::owner_read);
}

class SuiteFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qv-folders-XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

// Each case gives a config search list (nullptr means unset), a program path and the files
// expected, in search order.
TEST(SystemSettingsFiles, FollowTheConfigSearchPathThenTheProgramsOwnPrefix) {
    using Files = std::vector<fs::path>;
    const struct {
        const char* configDirs;
        const char* program;
        Files expected;
    } cases[] = {
        {nullptr,
         "/opt/qv/bin/Drawvane",
         {"/etc/xdg/Quorvell/QRVL.INI", "/opt/qv/etc/xdg/Quorvell/QRVL.INI"}},
        {"",
         "/opt/qv/bin/Drawvane",
         {"/etc/xdg/Quorvell/QRVL.INI", "/opt/qv/etc/xdg/Quorvell/QRVL.INI"}},
        {"/a:/b/",
         "/usr/bin/Drawvane",
         {"/a/Quorvell/QRVL.INI", "/b/Quorvell/QRVL.INI", "/usr/etc/xdg/Quorvell/QRVL.INI"}},
        // Relative and empty entries are no part of the search path.
        {"relative:/a::",
         "/p/bin/QVsetup",
         {"/a/Quorvell/QRVL.INI", "/p/etc/xdg/Quorvell/QRVL.INI"}},
        {":", "", {}},
        // A program outside a bin folder has no prefix to look in.
        {"/a", "/home/me/Drawvane", {"/a/Quorvell/QRVL.INI"}},
        {"/a", "/opt/qv/lib/Drawvane", {"/a/Quorvell/QRVL.INI"}},
        // A prefix already on the search path is not searched twice.
        {"/home/me/.local/x:/opt/q u/etc/xdg/",
         "/opt/q u/bin/../bin/Morphell",
         {"/home/me/.local/x/Quorvell/QRVL.INI", "/opt/q u/etc/xdg/Quorvell/QRVL.INI"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemSettingsFiles(c.configDirs, c.program), c.expected)
            << (c.configDirs ? c.configDirs : "(unset)") << " " << c.program;
    }
}

// The program file itself does not exist; only its path is used to find the prefix.
TEST_F(SuiteFoldersTest, AFileBesideTheProgramsThatOthersCanChangeIsNotRead) {
    const fs::path file = folder_ / "etc" / "xdg" / "Quorvell" / "QRVL.INI";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[QRVL]\nDVpath=/elsewhere\n";
    const fs::path program = folder_ / "bin" / "Morphell";
    // 0644 is writable only by the owner, so the file is listed. 0664 and 0666 are writable by
    // group or others, so it is not.
    for (const auto& [mode, read] :
         {std::pair{fs::perms(0644), true}, {fs::perms(0664), false}, {fs::perms(0666), false}}) {
        fs::permissions(file, mode);
        const auto files = SystemSettingsFiles("/a", program);
        EXPECT_EQ(std::find(files.begin(), files.end(), file) != files.end(), read)
            << static_cast<int>(mode);
    }
}

// The list starts with a missing path and a folder standing where a file should be. Both must be
// skipped without ending the search.
TEST_F(SuiteFoldersTest, AKeyTheUsersFileLacksComesFromTheFirstSystemFileHoldingIt) {
    const fs::path first = folder_ / "first" / "QRVL.INI";
    const fs::path second = folder_ / "second" / "QRVL.INI";
    const fs::path missing = folder_ / "missing" / "QRVL.INI";
    const fs::path directory = folder_ / "directory" / "QRVL.INI";
    // This makes a folder named QRVL.INI, not a file.
    fs::create_directories(directory);
    const std::string longPath(250, 'x');
    const struct {
        const char* name;
        std::string user, first, second;
        SuiteFolders expected;
    } cases[] = {
        {"no file anywhere", "", "", "", {"(None)", "(None)", "(None)"}},
        {"user's own keys win",
         "[QRVL]\nMPpath=/u/m\nQVsetuppath=/u/s\nDVpath=/u/d\n",
         "[QRVL]\nMPpath=/f/m\nQVsetuppath=/f/s\nDVpath=/f/d\n",
         "",
         {"/u/m", "/u/s", "/u/d"}},
        {"user's file without section QRVL",
         "[DRVN]\nMain_Grid=1\n",
         "[QRVL]\nMPpath=/f/m\n",
         "[qrvl]\nmppath=/s/m\nqvsetuppath=/s/s\n",
         {"/f/m", "/s/s", "(None)"}},
        {"an empty key is a value, not a missing key",
         "[QRVL]\nMPpath=\n",
         "[QRVL]\nMPpath=/f/m\nDVpath=/f/d\n",
         "",
         {"", "(None)", "/f/d"}},
        {"a section of the other programs is no fallback",
         "",
         "[DRVN]\nMPpath=/wrong\n",
         "[QRVL]\nMPpath=/s/m\n",
         {"/s/m", "(None)", "(None)"}},
        {"values of system files are cut like the user's",
         "",
         "[QRVL]\nDVpath=" + longPath + "\n",
         "",
         {"(None)", "(None)", longPath.substr(0, 200)}},
    };
    for (const auto& c : cases) {
        // The same two files are rewritten for each case, so no values carry over between cases.
        WriteFile(first, c.first);
        WriteFile(second, c.second);
        const SuiteFolders read =
            ReadSuiteFolders(Profile(c.user), {missing, directory, first, second});
        EXPECT_EQ(read.MPpath, c.expected.MPpath) << c.name;
        EXPECT_EQ(read.QVsetuppath, c.expected.QVsetuppath) << c.name;
        EXPECT_EQ(read.DVpath, c.expected.DVpath) << c.name;
    }
}

TEST_F(SuiteFoldersTest, WrittenFoldersReadBackExactlyAndEveryOtherLineStays) {
    const fs::path file = folder_ / "Quorvell" / "QRVL.INI";
    const std::string others = "; kept\r\n[DRVN]\r\nMain_Grid=0\r\nRecent_1=/icons/a b.ico\r\n\r\n";
    WriteFile(file, others + "[QRVL]\r\nDVpath=/old\r\nExtra=kept too\r\n[MRPH]\r\nx=1\r\n");
    // The values include leading and trailing blanks, quotes, non-ASCII text, an empty string,
    // "(None)" and backslashes. Each must read back exactly the same, even though a plain read
    // trims blanks and strips surrounding quotes.
    const char* texts[] = {
        "/opt/Quorvell 2/bin",
        " /leading blank",
        "/trailing blank ",
        "/Ordner ü/ブラシ",
        "\"/in quotes\"",
        "'/in single quotes'",
        "\"/one quote",
        "",
        "(None)",
        "C:\\Quorvell\\",
    };
    for (const char* text : texts) {
        const SuiteFolders written{text, std::string(text) + "/s", "/d"};
        ASSERT_TRUE(WriteSuiteFolders(written, file)) << text;
        // An empty list of system files means every value comes from the written file alone.
        const SuiteFolders read = ReadSuiteFolders(LoadProfile(file), {});
        EXPECT_EQ(read.MPpath, written.MPpath);
        EXPECT_EQ(read.QVsetuppath, written.QVsetuppath);
        EXPECT_EQ(read.DVpath, written.DVpath);
    }
    const std::string text = ReadFile(file);
    // The lines before the folder section must come through byte for byte, CRLF endings included.
    EXPECT_EQ(text.substr(0, others.size()), others);
    EXPECT_NE(text.find("Extra=kept too\r\n"), std::string::npos);
    EXPECT_NE(text.find("[MRPH]\r\nx=1\r\n"), std::string::npos);
    // The old DVpath line was replaced, not left beside the new value.
    EXPECT_EQ(text.find("/old"), std::string::npos);
}

TEST_F(SuiteFoldersTest, NoFolderIsNotWrittenWhereTheUsersFileHadNone) {
    const fs::path file = folder_ / "QRVL.INI";
    // "(None)" means no folder, so that key is left out of the file rather than written.
    ASSERT_TRUE(WriteSuiteFolders({"(None)", "/s", "(None)"}, file));
    const Profile user = LoadProfile(file);
    EXPECT_FALSE(user.Find("QRVL", "MPpath").has_value());
    EXPECT_EQ(user.Find("QRVL", "QVsetuppath"), "/s");
    EXPECT_FALSE(user.Find("QRVL", "DVpath").has_value());
    // A system-wide folder installed later shows through.
    const fs::path system = folder_ / "system.INI";
    WriteFile(system, "[QRVL]\nDVpath=/usr/bin\n");
    // Because DVpath is absent from the user's file, a system file's value fills it.
    EXPECT_EQ(ReadSuiteFolders(user, {system}).DVpath, "/usr/bin");
}

TEST_F(SuiteFoldersTest, AFailedWriteReportsAndLeavesTheOldFileWhole) {
    const fs::path file = folder_ / "QRVL.INI";
    const std::string old = "[QRVL]\nMPpath=/old\n[DRVN]\nMain_Grid=0\n";
    WriteFile(file, old);
    // The newline in the second folder refuses the whole write, so the two valid folders are not
    // written either.
    EXPECT_FALSE(WriteSuiteFolders({"/new", "/a\nb", "/new"}, file));
    EXPECT_EQ(ReadFile(file), old);
    // A folder of the settings file that cannot be made.
    WriteFile(folder_ / "plain file", "x");
    // The settings folder would have to be made inside a plain file, so the write fails.
    EXPECT_FALSE(WriteSuiteFolders({}, folder_ / "plain file" / "QRVL.INI"));
}

TEST_F(SuiteFoldersTest, AFolderHoldsAProgramOnlyWhenItsFileCanBeRun) {
    const fs::path good = folder_ / "Quorvell 2 ü";
    MakeProgram(good / "Morphell");
    MakeProgram(folder_ / "not runnable" / "Morphell", false);
    fs::create_directories(folder_ / "directory" / "Morphell");
    fs::create_directories(folder_ / "empty");
    const struct {
        std::string folder;
        bool holds;
    } cases[] = {
        {good.string(), true},
        {good.string() + "/", true},  // the command then has two separators, which is harmless
        {good.string() + "\\", true},
        {(folder_ / "not runnable").string(), false},
        {(folder_ / "directory").string(), false},
        {(folder_ / "empty").string(), false},
        {(folder_ / "missing").string(), false},
        {(good / "Morphell").string(), false},  // a file instead of a folder
        {"(None)", false},
        {"", false},
    };
    // The name is given with a .exe suffix, and the file looked for has no suffix. The folder must
    // be a directory, and the file in it must be able to run.
    for (const auto& c : cases)
        EXPECT_EQ(HoldsProgram(c.folder, "Morphell.exe"), c.holds) << c.folder;
    // Backslashes turn into slashes and ".exe" is dropped. The name is joined with one more
    // separator, which leaves the double slash.
    EXPECT_EQ(ProgramFile("C:\\Quorvell\\", "Morphell.exe"), fs::path("C:/Quorvell//Morphell"));
}

}  // namespace
}  // namespace qv::settings
