/*
 * Checks Profile, which parses INI text and serves GetInt, GetString, Find and Set. The tests show
 * that section and key names match without regard to case and that Set rewrites the text in place.
 * The ProfileFileTest cases then exercise the file calls against a fresh temporary folder. Two of
 * them run the writes in other processes: one forks a child with a small file-size limit so a
 * write fails part way, and one spawns two helper programs that write at once.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "common/settings/ProfileFile.h"
#include "tests/common/Files.h"

// posix_spawn below is handed the test's own environment through this declaration.
extern char** environ;

namespace qv::settings {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

namespace fs = std::filesystem;

// Each test gets its own folder from mkdtemp and removes it afterwards. file_ sits one folder
// deeper, so a write must create its parent folder.
class ProfileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp rewrites the X's in place, so the pattern must be a writable array rather than a
        // string literal.
        char pattern[] = "/tmp/qv-profile-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        file_ = folder_ / "Quorvell" / "QRVL.INI";
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    fs::path file_;
};

// The expected values show how integers are read. A leading sign and digits are read and trailing
// text is ignored (12px gives 12). Text with no digits, or an empty value, gives 0. Blanks around
// the key and value are trimmed.
TEST(Profile, ReadsIntegersAsThePlatformDoes) {
    const Profile profile(
        "[DRVN]\n"
        "Main_WindowTop=150\n"
        "Negative=-1\n"
        "Seven=7\n"
        "Word=shown\n"
        "Trailing=12px\n"
        "Blanks =  42  \n"
        "Empty=\n"
        "Plus=+3\n"
        "Huge=4294967297\n"
        "[Other]\n"
        "Missing=5\n");
    const struct {
        const char* key;
        // Huge is 4294967297, which is 2^32 + 1. It is expected to come back as 1, its low 32
        // bits.
        std::int32_t expected;
    } cases[] = {
        {"Main_WindowTop", 150},
        {"main_windowtop", 150},
        {"Negative", -1},
        {"Seven", 7},
        {"Word", 0},
        {"Trailing", 12},
        {"Blanks", 42},
        {"Empty", 0},
        {"Plus", 3},
        {"Huge", 1},
        {"Missing", -77},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profile.GetInt("DRVN", c.key, -77), c.expected) << c.key;
    EXPECT_EQ(profile.GetInt("drvn", "Seven", 0), 7);
    EXPECT_EQ(profile.GetInt("Absent", "Seven", 9), 9);
}

TEST(Profile, ReadsStringsCutToTheBufferSize) {
    const std::string longPath(250, 'p');
    // This text uses CRLF line endings, a value padded with blanks, a quoted value, a
    // 250-character value and a commented-out duplicate of MPpath.
    const Profile profile("[QRVL]\r\nMPpath = /opt/quorvell \r\nQuoted=\"a b\"\r\nLong=" +
                          longPath + "\r\n; MPpath=/commented\r\n");
    // The size counts room for a terminator, so at most size - 1 characters come back. A size of
    // 201 allows 200, and 4 allows "/op".
    EXPECT_EQ(profile.GetString("QRVL", "MPpath", "(None)", 201), "/opt/quorvell");
    EXPECT_EQ(profile.GetString("qrvl", "DVpath", "(None)", 201), "(None)");
    EXPECT_EQ(profile.GetString("QRVL", "Quoted", "", 201), "a b");
    EXPECT_EQ(profile.GetString("QRVL", "Long", "", 201), longPath.substr(0, 200));
    EXPECT_EQ(profile.GetString("QRVL", "MPpath", "", 4), "/op");
    // A size of 1 or 0 leaves no room for any character, so the result is empty.
    EXPECT_EQ(profile.GetString("QRVL", "MPpath", "", 1), "");
    EXPECT_EQ(profile.GetString("QRVL", "MPpath", "", 0), "");
}

TEST(Profile, FirstSectionAndFirstKeyWin) {
    // Both the duplicate key K and the later section [a] match case-insensitively. The first wins,
    // and the later section is not merged into it, so "other" in it is never found.
    const Profile profile("[A]\nk=1\nK=2\n[a]\nk=3\nother=4\n");
    EXPECT_EQ(profile.GetInt("A", "k", 0), 1);
    EXPECT_EQ(profile.GetInt("A", "other", -1), -1);
}

TEST(Profile, WritingKeepsEveryLineItDoesNotOwn) {
    Profile profile(
        "; made by hand\r\n"
        "[QRVL]\r\n"
        "MPpath=/opt/q\r\n"
        "\r\n"
        "[DRVN]\r\n"
        "Main_Grid = 0 ; note\r\n"
        "junk without equals\r\n"
        "\r\n"
        "[MRPH]\r\n"
        "Main_WindowTop=600");
    // The existing line is replaced with the key spelled as passed, and its blanks and "; note"
    // are dropped. A line without '=' is kept as it stands.
    EXPECT_TRUE(profile.Set("drvn", "MAIN_GRID", "1"));
    // A new key goes after the last line of its section but before the blank line that ends it.
    EXPECT_TRUE(profile.Set("DRVN", "Main_BrushSize", "5"));
    // The last line had no line ending, so one is added before the new key goes under it.
    EXPECT_TRUE(profile.Set("MRPH", "Main_PreviewBorder", "0"));
    // A section that does not exist yet is added at the end. New lines use the CRLF ending of the
    // existing text.
    EXPECT_TRUE(profile.Set("New", "Key", "v"));
    EXPECT_EQ(profile.Text(),
              "; made by hand\r\n"
              "[QRVL]\r\n"
              "MPpath=/opt/q\r\n"
              "\r\n"
              "[DRVN]\r\n"
              "MAIN_GRID=1\r\n"
              "junk without equals\r\n"
              "Main_BrushSize=5\r\n"
              "\r\n"
              "[MRPH]\r\n"
              "Main_WindowTop=600\r\n"
              "Main_PreviewBorder=0\r\n"
              "[New]\r\n"
              "Key=v\r\n");
}

TEST(Profile, RefusesNamesAndValuesThatWouldAddLines) {
    Profile profile("[DRVN]\nRecent_1=a\n");
    // A value containing a line break could add a new section or key, so Set refuses it.
    EXPECT_FALSE(profile.Set("DRVN", "Recent_1", "/tmp/x\n[QRVL]\nMPpath=/evil"));
    EXPECT_FALSE(profile.Set("DRVN", "Key=", "1"));
    EXPECT_FALSE(profile.Set("DR]VN", "Key", "1"));
    EXPECT_FALSE(profile.Set("DRVN", "", "1"));
    // The name holds an embedded NUL, which the explicit length of 4 keeps in the string.
    EXPECT_FALSE(profile.Set("DRVN", std::string("K\0ey", 4), "1"));
    // Each refused Set leaves the text untouched.
    EXPECT_EQ(profile.Text(), "[DRVN]\nRecent_1=a\n");
}

TEST(Profile, DamagedTextGivesDefaultsWithoutCrashing) {
    std::string junk;
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 7919) % 256);
    const struct {
        std::string text;
        std::int32_t expected;
    } cases[] = {
        {junk, -1},
        {std::string(100000, 'x') + "\n[DRVN]\nMain_Grid=0\n", 0},
        {"[DRVN\nMain_Grid=0\n", -1},  // no "]": not a section header
        {"[]\n=\n==\n[", -1},
        {std::string("[DRVN]\0\nMain_Grid=0", 19), 0},
        {"\n\n\r\r\n", -1},
    };
    for (const auto& c : cases) {
        Profile profile(c.text);
        EXPECT_EQ(profile.GetInt("DRVN", "Main_Grid", -1), c.expected);
        // Even on damaged text, Set must succeed, and the text it produces must parse back to the
        // new value.
        EXPECT_TRUE(profile.Set("DRVN", "Main_Grid", "1"));
        EXPECT_EQ(Profile(profile.Text()).GetInt("DRVN", "Main_Grid", -1), 1);
    }
}

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesItsFolder) {
    // With the file and its folder absent, each read returns its default.
    EXPECT_EQ(GetPrivateProfileInt("DRVN", "Main_WindowTop", 150, file_), 150);
    EXPECT_EQ(GetPrivateProfileString("QRVL", "MPpath", "(None)", 201, file_), "(None)");
    EXPECT_TRUE(WritePrivateProfileString("DRVN", "Main_WindowTop", "300", file_));
    // A file created from nothing uses plain '\n' line endings.
    EXPECT_EQ(ReadFile(file_), "[DRVN]\nMain_WindowTop=300\n");
    EXPECT_EQ(GetPrivateProfileInt("DRVN", "Main_WindowTop", 150, file_), 300);
}

TEST_F(ProfileFileTest, BatchWriteChangesOnlyItsOwnKeys) {
    fs::create_directories(file_.parent_path());
    WriteFile(file_, "[QRVL]\nDVpath=/usr/bin\n[MRPH]\nMain_WindowTop=600\n");
    EXPECT_TRUE(WritePrivateProfileStrings(
        "DRVN", {{"Main_WindowState", "0"}, {"Main_WindowTop", "150"}}, file_));
    EXPECT_EQ(ReadFile(file_),
              "[QRVL]\nDVpath=/usr/bin\n[MRPH]\nMain_WindowTop=600\n"
              "[DRVN]\nMain_WindowState=0\nMain_WindowTop=150\n");
    // A refused value writes nothing of the batch.
    EXPECT_FALSE(WritePrivateProfileStrings(
        "DRVN", {{"Main_WindowState", "2"}, {"Recent_1", "a\nb"}}, file_));
    // The refused batch left the first key's earlier value in place as well.
    EXPECT_EQ(GetPrivateProfileInt("DRVN", "Main_WindowState", -1, file_), 0);
    // No temporary files are left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file_.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 2);  // the file and its lock
}

TEST_F(ProfileFileTest, AFailedWriteLeavesTheOldFileWhole) {
    fs::create_directories(file_.parent_path());
    const std::string original = "[MRPH]\nMain_WindowTop=600\n";
    WriteFile(file_, original);
    // A child whose file size limit is too small for the new text: the write fails part way.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 40 bytes is well below the new text, which needs more than the 200-character value.
        const rlimit limit{40, 40};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written =
            WritePrivateProfileString("DRVN", "Recent_1", std::string(200, 'p'), file_);
        ::_exit(written ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Only exit code 3 shows the child ran and its write returned false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    EXPECT_EQ(ReadFile(file_), original);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file_.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 2);  // no temporary file left behind
}

TEST_F(ProfileFileTest, AnUnreadableFileIsNotReplaced) {
    fs::create_directories(file_);  // a folder where the file should be cannot be read as text
    // The folder sitting at the settings path cannot be read, so the write is refused rather than
    // replacing it with a new file.
    EXPECT_FALSE(WritePrivateProfileString("DRVN", "Main_Grid", "1", file_));
    EXPECT_TRUE(fs::is_directory(file_));
}

// Builds a null-terminated argv from strings that outlive the spawn call. argv[0] is also used as
// the program path. The const_cast is there because posix_spawn takes non-const char pointers. pid
// stays -1 if the spawn fails.
pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    return pid;
}

// Each program writes 150 keys, one write call each, to its own section of the same file. Every
// key of both sections must survive, so no write may overwrite the file from a stale copy.
TEST_F(ProfileFileTest, TwoProgramsWritingTheirOwnSectionsLoseNothing) {
    constexpr int kWrites = 150;
    const std::string count = std::to_string(kWrites);
    const pid_t editor = Spawn({PROFILE_WRITER, file_.string(), "DRVN", count});
    const pid_t converter = Spawn({PROFILE_WRITER, file_.string(), "MRPH", count});
    for (pid_t pid : {editor, converter}) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Profile profile = LoadProfile(file_);
    for (int i = 0; i < kWrites; ++i) {
        const std::string key = "Key" + std::to_string(i);
        EXPECT_EQ(profile.GetInt("DRVN", key, -1), i) << key;
        EXPECT_EQ(profile.GetInt("MRPH", key, -1), i) << key;
    }
}

TEST(SettingsFilePath, LivesUnderTheConfigFolder) {
    // getenv's result can be invalidated by setenv, so the old value is copied into restore first.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/some config", 1);
    EXPECT_EQ(SettingsFilePath(), fs::path("/tmp/some config/Quorvell/QRVL.INI"));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsFilePath(), fs::path("/home/someone/.config/Quorvell/QRVL.INI"));
    if (saved != nullptr) {
        ::setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace qv::settings
