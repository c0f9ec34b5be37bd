/*
 * Tests the setup program's core against fake window and dialog ports, with its settings files
 * under a fresh temporary folder. Each test writes the user's and the system-wide settings files,
 * builds a SetupProgram through Make and calls SetupLoad. It then drives ChangeFolder,
 * SaveFolders, AboutSetup or CancelSetup and checks what the fake window last showed, which
 * messages the fake dialogs recorded, and what the files hold afterwards. The fakes answer from
 * queues that a test fills before the call that uses them. CheckFolders and ReadCommandLine are
 * tested as plain functions.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>

#include "common/settings/ProfileFile.h"
#include "setup/Check.h"
#include "setup/CommandLine.h"
#include "setup/SetupProgram.h"
#include "tests/common/Files.h"

namespace qv::setup {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

namespace fs = std::filesystem;

// Each name becomes a small shell script that its owner may read, write and run; the tests use
// these as the programs a folder is expected to hold.
void MakePrograms(const fs::path& folder, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        WriteFile(folder / name, "#!/bin/sh\n");
        fs::permissions(folder / name, fs::perms::owner_all);
    }
}

// The latest row the window was told to show for one folder: its text, its note, and whether the
// folder holds its program.
struct Shown {
    std::string folder, note;
    bool holds = false;
};

// Keeps only the latest ShowFolder call per index, so after any sequence of calls the map holds
// what is on screen. Reading an index that was never shown gives an empty folder with holds false.
// closes tells whether OK or Cancel got as far as closing the window.
class FakeWindow : public SetupWindowPort {
  public:
    void ShowFolder(int index, const std::string& folder, const std::string& note,
                    bool holds) override {
        // operator[] inserts on the first show of an index and overwrites it afterwards.
        shown[index] = {folder, note, holds};
    }
    void Close() override { ++closes; }

    std::map<int, Shown> shown;
    int closes = 0;
};

// One message as the core asked for it, kept so its title, icon and buttons can be checked.
struct Message {
    std::string title, text;
    MessageIcon icon;
    MessageButtons buttons;
};

// Folder dialogs and questions answered from scripts (nothing left: cancelled, and No); every
// message is recorded.
class FakeDialogs : public SetupDialogPort {
  public:
    // A message with only an OK button never takes a reply from the queue; only questions do. Once
    // the queue is empty every question is answered No. For example, replies {No} answers the
    // first question No and any later one No as well.
    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override {
        messages.push_back({title, text, icon, buttons});
        if (buttons == MessageButtons::Ok) return Answer::Ok;
        if (replies.empty()) return Answer::No;
        const Answer reply = replies.front();
        replies.pop_front();
        return reply;
    }
    // Caption and start folder are recorded on every call, including cancelled ones. A queued
    // nullopt scripts a cancel in the middle of a sequence, and an empty queue cancels too.
    std::optional<std::string> ChooseFolder(const std::string& caption,
                                            const std::string& start) override {
        captions.push_back(caption);
        starts.push_back(start);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ShowAbout() override { ++about; }

    std::deque<std::optional<std::string>> answers;
    std::deque<Answer> replies;
    std::vector<std::string> captions, starts;
    std::vector<Message> messages;
    int about = 0;
};

// mkdtemp makes a unique folder per test. The folder beside the setup program has a space and a
// non-ASCII letter in its path. The two settings paths are only named here; tests create the files
// they need.
class SetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qv-setup-XXXXXX";
        root_ = ::mkdtemp(pattern);
        own_ = root_ / "Quorvell 2 ü" / "bin";
        user_ = root_ / "config" / "Quorvell" / "QRVL.INI";
        system_ = root_ / "etc" / "xdg" / "Quorvell" / "QRVL.INI";
    }
    void TearDown() override { fs::remove_all(root_); }

    // One system-wide file is passed. The fixture's fakes outlive every SetupProgram made here,
    // which holds them as its ports.
    SetupProgram Make() { return SetupProgram({window_, dialogs_}, user_, {system_}, own_); }

    fs::path root_, own_, user_, system_;
    FakeWindow window_;
    FakeDialogs dialogs_;
};

// window_ is shared by all cases, so each case overwrites the rows of the one before. An empty
// key, "(None)" or a plain file counts as missing and is offered from own_. A recorded folder is
// kept even when it holds nothing, as root_ does here. A key absent from the user's file is taken
// from the system-wide file.
TEST_F(SetupTest, MissingOrEmptyFoldersAreOfferedWhereTheProgramsLieBesideTheSetup) {
    MakePrograms(own_, {"Morphell", "QVsetup", "Drawvane"});
    const fs::path other = root_ / "other";
    MakePrograms(other, {"Morphell", "QVsetup", "Drawvane"});
    WriteFile(root_ / "plain file", "x");
    const std::string own = own_.string();
    const struct {
        const char* name;
        std::string user, system;
        std::string expected[3];
        bool offered[3];
    } cases[] = {
        {"no file", "", "", {own, own, own}, {true, true, true}},
        {"keys that name nothing",
         "[QRVL]\nMPpath=\nQVsetuppath=(None)\nDVpath=" + (root_ / "plain file").string() + "\n",
         "",
         {own, own, own},
         {true, true, true}},
        {"recorded folders stay, even a wrong one",
         "[QRVL]\nMPpath=" + other.string() + "\nDVpath=" + root_.string() + "\n",
         "",
         {other.string(), own, root_.string()},
         {false, true, false}},
        {"the system-wide file fills in what the user's lacks",
         "[DRVN]\nMain_Grid=1\n",
         "[QRVL]\nQVsetuppath=" + other.string() + "\n",
         {own, other.string(), own},
         {true, false, true}},
    };
    // The "no file" case writes both files empty rather than deleting them.
    for (const auto& c : cases) {
        WriteFile(user_, c.user);
        WriteFile(system_, c.system);
        SetupProgram setup = Make();
        SetupLoad(setup);
        for (int i = 0; i < kFolderCount; ++i) {
            const Shown& shown = window_.shown[i];
            EXPECT_EQ(shown.folder, c.expected[i]) << c.name << " " << i;
            EXPECT_EQ(setup.offered[static_cast<std::size_t>(i)], c.offered[i])
                << c.name << " " << i;
        }
    }
    // These notes come from the last case: row 0 was offered from beside the setup, row 1 came
    // from the system-wide file.
    EXPECT_EQ(window_.shown[0].note,
              "Holds Morphell; found beside this setup program. OK records it.");
    EXPECT_EQ(window_.shown[1].note, "Holds QVsetup.");
    EXPECT_TRUE(window_.shown[1].holds);
}

// Nothing is offered here, so each row shows "(None)" as read.
TEST_F(SetupTest, WithoutProgramsBesideTheSetupTheFoldersShowAsTheProgramsReadThem) {
    SetupProgram setup = Make();
    SetupLoad(setup);
    for (int i = 0; i < kFolderCount; ++i) {
        EXPECT_EQ(window_.shown[i].folder, "(None)");
        EXPECT_FALSE(window_.shown[i].holds);
    }
    EXPECT_EQ(window_.shown[2].note, "Does not hold Drawvane.");
}

// One SetupProgram takes every case in turn. A refused choice leaves the row as it was, so it
// stays "(None)" until the good folder and keeps that folder after the final cancel. The long name
// still holds Morphell but is refused for its length (root prefix plus 200 characters). The
// line-break folder holds Morphell too but is refused for the newline. Choosing the program file
// itself is refused as well. Message lines are separated by \r.
TEST_F(SetupTest, AChosenFolderIsTakenOnlyWhenItHoldsItsProgram) {
    const fs::path good = root_ / "my programs ü" / "bin ";
    MakePrograms(good, {"Morphell"});
    const fs::path wrong = root_ / "wrong";
    MakePrograms(wrong, {"Drawvane"});
    const std::string longName = root_.string() + "/" + std::string(200, 'l');
    fs::create_directories(longName);
    MakePrograms(longName, {"Morphell"});
    const std::string lineBreak = root_.string() + "/two\nlines";
    MakePrograms(lineBreak, {"Morphell"});
    const struct {
        std::optional<std::string> chosen;
        std::string shown;
        std::string message;  // empty: none
    } cases[] = {
        {std::nullopt, "(None)", ""},
        {wrong.string(), "(None)",
         "WARNING!\rThis folder does not hold Morphell:\r" + wrong.string()},
        {(wrong / "Drawvane").string(), "(None)",
         "WARNING!\rThis folder does not hold Morphell:\r" + (wrong / "Drawvane").string()},
        {longName, "(None)",
         "WARNING!\rThe programs read at most 200 characters of a folder name; this one is "
         "longer:\r" +
             longName},
        {lineBreak, "(None)",
         "WARNING!\rThe settings file cannot keep a folder name with a line break:\r" + lineBreak},
        {good.string(), good.string(), ""},
        {std::nullopt, good.string(), ""},
    };
    SetupProgram setup = Make();
    SetupLoad(setup);
    for (const auto& c : cases) {
        dialogs_.answers = {c.chosen};
        dialogs_.messages.clear();
        ChangeFolder(setup, 0);
        EXPECT_EQ(window_.shown[0].folder, c.shown) << c.shown;
        EXPECT_EQ(setup.folders.MPpath, c.shown);
        if (c.message.empty()) {
            // The streamed text is evaluated only when the expectation fails, that is, only when a
            // message exists.
            EXPECT_TRUE(dialogs_.messages.empty()) << dialogs_.messages[0].text;
        } else {
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].title, "Folder Error");
            EXPECT_EQ(dialogs_.messages[0].text, c.message);
        }
    }
    // holds reflects the last case, where the good folder was kept.
    EXPECT_TRUE(window_.shown[0].holds);
    EXPECT_EQ(dialogs_.captions.back(), "Folder of Morphell");
    // The dialog opens in the shown folder once it names one, else beside the setup program.
    EXPECT_EQ(dialogs_.starts.front(), own_.string());
    EXPECT_EQ(dialogs_.starts.back(), good.string());
}

// All three folders hold their programs, so OK writes without a question. The empty MPpath is
// filled in where it stands. The two missing keys are appended after the section's last key, ahead
// of [MRPH]. DVpath is copied from the system-wide file into the user's file, and the system-wide
// file stays unchanged. The comment and the blank line survive.
TEST_F(SetupTest, OkWritesTheThreeKeysIntoTheUsersFileOnlyAndKeepsEveryOtherSection) {
    MakePrograms(own_, {"Morphell", "QVsetup", "Drawvane"});
    const std::string others =
        "; my notes\n[DRVN]\nMain_Grid=0\nRecent_1=/icons/a.ico\n\n[QRVL]\nMPpath=\n"
        "Extra=kept\n[MRPH]\nMain_PreviewBorder=0\n";
    WriteFile(user_, others);
    const fs::path other = root_ / "other";
    MakePrograms(other, {"Drawvane"});
    const std::string systemText = "[QRVL]\nDVpath=" + other.string() + "\n";
    WriteFile(system_, systemText);
    SetupProgram setup = Make();
    SetupLoad(setup);
    SaveFolders(setup);
    EXPECT_EQ(window_.closes, 1);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(ReadFile(system_), systemText);
    const std::string text = ReadFile(user_);
    const std::string own = own_.string();
    EXPECT_EQ(text, "; my notes\n[DRVN]\nMain_Grid=0\nRecent_1=/icons/a.ico\n\n[QRVL]\nMPpath=" +
                        own + "\nExtra=kept\nQVsetuppath=" + own + "\nDVpath=" + other.string() +
                        "\n[MRPH]\nMain_PreviewBorder=0\n");
}

// MPpath holds Morphell. QVsetuppath is unset and nothing lies beside the setup program, so it
// stays "(None)". DVpath names an empty folder. The question lists only the failing folders, in
// key order. No leaves the window open and the file byte for byte as before; Yes closes the window
// and records all three, including the literal "(None)".
TEST_F(SetupTest, OkAsksBeforeRecordingFoldersThatDoNotHoldTheirProgramsAndNoWritesNothing) {
    const fs::path morphell = root_ / "morphell";
    MakePrograms(morphell, {"Morphell"});
    const fs::path wrong = root_ / "wrong";
    fs::create_directories(wrong);
    WriteFile(user_, "[QRVL]\nMPpath=" + morphell.string() + "\nDVpath=" + wrong.string() + "\n");
    const std::string question =
        "WARNING!\rThis folder does not hold QVsetup:\r(None)"
        "\rThis folder does not hold Drawvane:\r" +
        wrong.string() + "\rRecord anyway?";
    const std::string before = ReadFile(user_);
    SetupProgram setup = Make();
    SetupLoad(setup);
    EXPECT_FALSE(window_.shown[2].holds);

    dialogs_.replies = {Answer::No};
    SaveFolders(setup);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].title, "Record Folders");
    EXPECT_EQ(dialogs_.messages[0].text, question);
    EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs_.messages[0].buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(window_.closes, 0);
    EXPECT_EQ(ReadFile(user_), before);
    EXPECT_EQ(window_.shown[2].folder, wrong.string());

    dialogs_.replies = {Answer::Yes};
    SaveFolders(setup);
    EXPECT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[1].text, question);
    EXPECT_EQ(window_.closes, 1);
    const settings::SuiteFolders saved =
        settings::ReadSuiteFolders(settings::LoadProfile(user_), {});
    EXPECT_EQ(saved.MPpath, morphell.string());
    EXPECT_EQ(saved.QVsetuppath, "(None)");
    EXPECT_EQ(saved.DVpath, wrong.string());
}

// user_ lies under root_/config, which is now a plain file, so the settings file cannot be created
// there.
TEST_F(SetupTest, ASettingsFileThatCannotBeWrittenIsReportedAndNothingIsLost) {
    MakePrograms(own_, {"Morphell", "QVsetup", "Drawvane"});
    const fs::path chosen = root_ / "chosen";
    MakePrograms(chosen, {"Drawvane"});
    // The settings folder's place is taken by a file, so the file cannot be made.
    WriteFile(root_ / "config", "not a folder");
    SetupProgram setup = Make();
    SetupLoad(setup);
    dialogs_.answers = {chosen.string()};
    ChangeFolder(setup, 2);
    SaveFolders(setup);
    EXPECT_EQ(window_.closes, 0);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].title, "Save Error");
    EXPECT_EQ(dialogs_.messages[0].text,
              "WARNING!\rThe folders could not be saved to:\r" + user_.string());
    EXPECT_EQ(window_.shown[2].folder, chosen.string());
    EXPECT_EQ(ReadFile(root_ / "config"), "not a folder");

    // Once the obstacle is gone, the same OK saves what was shown.
    fs::remove(root_ / "config");
    SaveFolders(setup);
    EXPECT_EQ(window_.closes, 1);
    const settings::SuiteFolders saved =
        settings::ReadSuiteFolders(settings::LoadProfile(user_), {});
    EXPECT_EQ(saved.MPpath, own_.string());
    EXPECT_EQ(saved.DVpath, chosen.string());
}

// Neither About nor Cancel creates the user's settings file; Cancel still closes the window once.
TEST_F(SetupTest, CancelAndAboutWriteNothing) {
    MakePrograms(own_, {"Morphell", "QVsetup", "Drawvane"});
    SetupProgram setup = Make();
    SetupLoad(setup);
    AboutSetup(setup);
    CancelSetup(setup);
    EXPECT_EQ(dialogs_.about, 1);
    EXPECT_EQ(window_.closes, 1);
    EXPECT_FALSE(fs::exists(user_));
}

// status is 0 only when every folder holds its program. Each key gets one line of tab-separated
// key, "holds" or "lacks" with the program's name, and the folder. Default folders show as
// "(None)".
TEST_F(SetupTest, TheCheckReportsEachFolderAndFailsUnlessAllHoldTheirPrograms) {
    MakePrograms(own_, {"Morphell", "QVsetup", "Drawvane"});
    const fs::path half = root_ / "half";
    MakePrograms(half, {"Morphell"});
    const std::string own = own_.string();
    const struct {
        settings::SuiteFolders folders;
        int status;
        std::string text;
    } cases[] = {
        {{own, own, own},
         0,
         "MPpath\tholds Morphell\t" + own + "\nQVsetuppath\tholds QVsetup\t" + own +
             "\nDVpath\tholds Drawvane\t" + own + "\n"},
        {{half.string(), half.string(), own},
         1,
         "MPpath\tholds Morphell\t" + half.string() + "\nQVsetuppath\tlacks QVsetup\t" +
             half.string() + "\nDVpath\tholds Drawvane\t" + own + "\n"},
        {{},
         1,
         "MPpath\tlacks Morphell\t(None)\nQVsetuppath\tlacks QVsetup\t(None)\n"
         "DVpath\tlacks Drawvane\t(None)\n"},
    };
    for (const auto& c : cases) {
        const CheckReport report = CheckFolders(c.folders);
        EXPECT_EQ(report.status, c.status);
        EXPECT_EQ(report.text, c.text);
    }
}

// A Qt option that takes a value swallows the next argument, so "-stylesheet --check" opens the
// window and a value-taking option at the end is a misuse. Qt's options pass with one or two
// dashes or with "=value". The program's own options need exactly two dashes and may appear only
// once, with no other argument.
TEST(CommandLine, QtsOwnOptionsAreLeftToQtAndAnythingElseButCheckOrHelpIsAMisuse) {
    const struct {
        std::vector<std::string> arguments;
        Request request;
    } cases[] = {
        {{}, Request::Window},
        {{"--check"}, Request::Check},
        {{"--help"}, Request::Help},
        {{"-platform", "offscreen"}, Request::Window},
        {{"--display", ":3", "-reverse", "-style=fusion", "-session", "1_2"}, Request::Window},
        {{"-platform", "xcb", "--check"}, Request::Check},
        {{"--check", "-display", ":0"}, Request::Check},
        {{"-stylesheet", "--check"}, Request::Window},  // the value of Qt's option
        {{"-check"}, Request::Misuse},
        {{"check"}, Request::Misuse},
        {{"-help"}, Request::Misuse},
        {{"--check", "--check"}, Request::Misuse},
        {{"--check", "--help"}, Request::Misuse},
        {{"--check", "extra"}, Request::Misuse},
        {{"---platform", "x"}, Request::Misuse},
        {{"-platform"}, Request::Misuse},  // its value is missing
        {{"icon.ico"}, Request::Misuse},
        {{"-"}, Request::Misuse},
        {{""}, Request::Misuse},
    };
    for (const auto& c : cases) {
        // Brackets make an empty argument visible in a failure message.
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += "[" + argument + "]";
        EXPECT_EQ(ReadCommandLine(c.arguments), c.request) << shown;
    }
}

}  // namespace
}  // namespace qv::setup
