/*
 * Checks the crash-recovery store end to end: after each finished change the editor writes a .qvr
 * copy of the document into a recovery folder, waits while a second has not passed since the last
 * write, and removes the copy on save, close and normal exit. At start, copies of an editor whose
 * store did not end normally are offered in one Yes/No question; Yes opens them as changed
 * documents, No deletes them, and copies of a running editor are left alone. Tests pass explicit
 * clock times to KeepRecoveryCopies to step through the wait, and read copies back with
 * RecoveryStore::Decode.
 */
#include "editor/documents/Recovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/picture/IconFile.h"
#include "editor/documents/Documents.h"
#include "editor/edit/EditCommands.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Startup.h"
#include "tests/common/Files.h"
#include "tests/common/raster/AsciiBitmap.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

namespace fs = std::filesystem;
using Clock = RecoveryStore::Clock;
using raster::testing::FromAscii;

// A 32 by 32 white image with one pixel at (4, 5), so copies of different colours can be told
// apart by that pixel.
raster::Bitmap Drawn(raster::Pixel colour) {
    raster::Bitmap image(32, 32, raster::kWhite);
    image.At(4, 5) = colour;
    return image;
}

class RecoveryTest : public ::testing::Test {
  protected:
    fs::path Folder() const { return t.folder + "/recovery"; }
    EditorState& state() { return t.editor.state; }
    // The copies on disk, by file name.
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        // The error_code overload makes a missing folder give an empty list instead of throwing.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder(), error)) {
            if (entry.path().extension() == ".qvr") names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::optional<RecoveryCopy> Read(const std::string& name) const {
        // Holds no value when Decode rejects the bytes.
        return RecoveryStore::Decode(qv::testing::ReadFile(Folder() / name));
    }
    // Copies left by an editor that is gone: its store dies without ending normally.
    void LeaveCopies(const std::vector<std::pair<std::string, std::string>>& documents,
                     raster::Pixel colour = raster::MakePixel(200, 0, 0)) {
        // Each document goes to the next slot from 1, drawn in the given colour and stamped now.
        RecoveryStore gone(Folder());
        ASSERT_TRUE(gone.Start());
        int slot = 1;
        for (const auto& [caption, path] : documents)
            gone.Write(slot++, caption, path, Drawn(colour), {}, Clock::now());
    }
    // Takes the time as an argument so tests can step past the one-second wait without sleeping.
    void Keep(Clock::time_point now) { KeepRecoveryCopies(t.editor, now); }
    void Draw(int x, int y) {
        state().CurrentTool = Tool::Pencil;
        // The centre of icon pixel (x, y) on the 8:1 canvas: Draw(9, 9) clicks at (76, 76).
        const float cx = x * 8.0f + 4, cy = y * 8.0f + 4;
        CanvasMouseDown(t.editor, state().ActiveDocument, {kLeftButton, 0, cx, cy});
        CanvasMouseUp(t.editor, state().ActiveDocument, {kLeftButton, 0, cx, cy});
    }

    testing::TestEditor t;
};

TEST_F(RecoveryTest, ACopyFollowsEachFinishedChangeAndGoesWithSaveCloseAndExit) {
    MainWindowLoad(t.editor);
    EXPECT_TRUE(t.dialogs.messages.empty());  // nothing to recover
    NewDocument(t.editor);
    const Clock::time_point start = Clock::now();
    // A new, unchanged document gets no copy.
    Keep(start);
    EXPECT_TRUE(Copies().empty());  // unchanged

    // A drag not yet released is not written.
    state().CurrentTool = Tool::Pencil;
    // Canvas (12, 12) is icon pixel (1, 1); the stroke stays open until the mouse goes up.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 12, 12});
    Keep(start);
    EXPECT_TRUE(Copies().empty());
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 12, 12});
    Keep(start);
    ASSERT_EQ(Copies().size(), 1u);
    auto copy = Read(Copies()[0]);
    ASSERT_TRUE(copy.has_value());
    // An untitled document's copy has its caption and an empty path.
    EXPECT_EQ(copy->caption, "[untitled 1]");
    EXPECT_EQ(copy->path, "");
    EXPECT_TRUE(copy->image == state().Documents[1].Window->Image());

    // Within the second, a change waits; after it, the copy follows, a floating paste landed
    // in the copy only.
    t.clipboard.picture = FromAscii({"rg"});
    EditCommand(t.editor, 5);
    // 500 ms after the write at start is too soon; at 1000 ms the copy takes the paste while the
    // document's own image at (0, 0) is still white.
    Keep(start + std::chrono::milliseconds(500));
    EXPECT_EQ(Read(Copies()[0])->image.At(0, 0), raster::kWhite);
    Keep(start + std::chrono::milliseconds(1000));
    EXPECT_EQ(Read(Copies()[0])->image.At(0, 0), raster::MakePixel(255, 0, 0));
    EXPECT_EQ(state().Documents[1].Window->Image().At(0, 0), raster::kWhite);

    // Saved: the copy goes.
    const std::string path = t.folder + "/saved.ico";
    t.dialogs.files.push_back(FileChoice{path, "saved.ico"});
    SaveDocument(t.editor, SaveMode::Save);
    Keep(start + std::chrono::seconds(2));
    EXPECT_TRUE(Copies().empty());

    // Changed again, it keeps its path and caption; closed with No, the copy goes.
    Draw(9, 9);
    Keep(start + std::chrono::seconds(3));
    ASSERT_EQ(Copies().size(), 1u);
    // The copy now records the saved file's path and its name as caption.
    EXPECT_EQ(Read(Copies()[0])->path, path);
    EXPECT_EQ(Read(Copies()[0])->caption, "saved.ico");
    // No answers the save question, so the document closes unsaved.
    t.dialogs.answers.push_back(Answer::No);
    t.documents.Close(1);
    Keep(start + std::chrono::seconds(4));
    EXPECT_TRUE(Copies().empty());

    // A normal exit takes every copy and the lock with it.
    NewDocument(t.editor);
    Draw(1, 1);
    Keep(start + std::chrono::seconds(5));
    EXPECT_EQ(Copies().size(), 1u);
    t.dialogs.answers.push_back(Answer::No);
    ASSERT_TRUE(MainWindowQueryUnload(t.editor));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(RecoveryTest, CopiesOfAGoneEditorAreOfferedAndYesRestoresThemChanged) {
    const std::string path = t.folder + "/logo.ico";
    // Two copies of a gone editor: a saved file and an untitled one.
    LeaveCopies({{"logo.ico", path}, {"[untitled 2]", ""}});
    RecoveryStore running(Folder());  // another editor still at work: not offered
    ASSERT_TRUE(running.Start());
    // This copy stays on disk and must survive the start below.
    running.Write(1, "busy.ico", "/somewhere/busy.ico", Drawn(raster::kBlack), {}, Clock::now());

    t.dialogs.answers.push_back(Answer::Yes);
    MainWindowLoad(t.editor);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const auto& question = t.dialogs.messages[0];
    EXPECT_EQ(question.title, "Recover");
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    // Each offered caption follows on its own line, separated by carriage returns.
    EXPECT_EQ(question.text, "Recover the unsaved changes of:\rlogo.ico\r[untitled 2]");
    EXPECT_GE(t.mainWindow.showRequests, 1);

    const DocumentSlot& logo = state().Documents[1];
    ASSERT_TRUE(logo.DocumentOpen);
    EXPECT_TRUE(logo.DocumentModified);
    EXPECT_EQ(logo.Window->Caption, "logo.ico");
    // The recovered document keeps the file's path as its ImageTag and counts as changed.
    EXPECT_EQ(logo.Window->ImageTag, path);
    EXPECT_TRUE(logo.Window->Image() == Drawn(raster::MakePixel(200, 0, 0)));
    const DocumentSlot& untitled = state().Documents[2];
    EXPECT_EQ(untitled.Window->Caption, "[untitled 2]");
    EXPECT_TRUE(untitled.DocumentModified);
    EXPECT_TRUE(IsUntitled(*untitled.Window));

    // Taken over at once: two copies of this editor's and the running one's; the old ones gone.
    EXPECT_EQ(Copies().size(), 3u);
    // Save writes to the file's own path, without asking.
    DocumentActivate(t.editor, 1);
    // Since the path is known, Save asks for no file.
    SaveDocument(t.editor, SaveMode::Save);
    EXPECT_TRUE(t.dialogs.fileDialogs.empty());
    EXPECT_TRUE(fs::exists(path));

    // Opening the same path again meets the already-loaded message.
    OpenIconPath(t.editor, path);
    EXPECT_EQ(t.dialogs.messages.back().title, "Load Error");
}

TEST_F(RecoveryTest, NoDeletesTheCopiesAndTheNewestOfOnePathIsTheOneOffered) {
    const std::string path = t.folder + "/same.ico";
    // The first copy is aged by one hour through its file time, so the second is the newer copy of
    // the same path.
    LeaveCopies({{"same.ico", path}}, raster::MakePixel(1, 1, 1));
    for (const auto& name : Copies())
        fs::last_write_time(Folder() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
    LeaveCopies({{"same.ico", path}}, raster::MakePixel(2, 2, 2));
    ASSERT_EQ(Copies().size(), 2u);

    {
        testing::TestEditor other;  // asked and answered No: nothing opens, nothing stays
        fs::create_directories(other.folder + "/recovery");
        // The other editor gets copies of both files, so this test's own folder keeps them for the
        // second half.
        for (const auto& name : Copies())
            fs::copy_file(Folder() / name, other.folder + "/recovery/" + name);
        other.dialogs.answers.push_back(Answer::No);
        MainWindowLoad(other.editor);
        ASSERT_EQ(other.dialogs.messages.size(), 1u);
        // Only one entry is offered for the shared path.
        EXPECT_EQ(other.dialogs.messages[0].text, "Recover the unsaved changes of:\rsame.ico");
        EXPECT_FALSE(CheckAnyDocumentOpen(other.editor.state));
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(other.folder + "/recovery", error))
            EXPECT_NE(entry.path().extension(), ".qvr") << entry.path();
    }

    t.dialogs.answers.push_back(Answer::Yes);
    MainWindowLoad(t.editor);
    // Yes opens only the newest copy: colour (2, 2, 2) in slot 1, nothing in slot 2.
    EXPECT_EQ(state().Documents[1].Window->Image().At(4, 5), raster::MakePixel(2, 2, 2));
    EXPECT_FALSE(state().Documents[2].DocumentOpen);
    EXPECT_EQ(Copies().size(), 1u);  // this editor's own
}

TEST_F(RecoveryTest, AModernDocumentIsKeptWholeAndRecoveredSavesAsTheOriginalWould) {
    MainWindowLoad(t.editor);
    const std::string icon = t.folder + "/every-kind.ico";
    // The fixture is copied into the test's folder, so the save below writes there and not over
    // the fixture.
    fs::copy_file(fs::path(QV_FIXTURES) / "ico" / "every-kind.ico", icon);
    OpenIconPath(t.editor, icon);
    Draw(3, 3);
    Keep(Clock::now());
    ASSERT_EQ(Copies().size(), 1u);
    // The bytes a save of the edited document would write now.
    const std::string wouldSave =
        picture::EncodeIconFile(state().Documents[1].Window->Document.file);
    const std::string copy = qv::testing::ReadFile(Folder() / Copies()[0]);
    // The copy keeps the whole icon file, not only the shown image.
    EXPECT_EQ(Read(Copies()[0])->iconFile, wouldSave);

    testing::TestEditor other;
    fs::create_directories(other.folder + "/recovery");
    // The raw bytes go into a fresh editor's recovery folder under a new name.
    qv::testing::WriteFile(other.folder + "/recovery/gone.1.qvr", copy);
    other.dialogs.answers.push_back(Answer::Yes);
    MainWindowLoad(other.editor);
    const DocumentWindow& recovered = *other.editor.state.Documents[1].Window;
    EXPECT_FALSE(recovered.Document.classic);
    // Entry 5, the one drawn on, comes back as the current entry, not classic.
    EXPECT_EQ(recovered.Document.current, 5);
    EXPECT_EQ(recovered.Image().At(3, 3), raster::kBlack);
    // The entry drawn before the editor went shows as changed; the others as the file has them.
    for (std::size_t i = 0; i < recovered.Document.file.entries.size(); ++i)
        EXPECT_EQ(recovered.Document.file.entries[i].Changed(), i == 5) << i;
    SaveDocument(other.editor, SaveMode::Save);
    // Saving the recovered document writes exactly what the first editor would have written, to
    // the file's own path.
    EXPECT_EQ(qv::testing::ReadFile(icon), wouldSave);
}

TEST_F(RecoveryTest, DamagedOrPartialCopiesAreNamedAndRemovedWithTheAnswer) {
    LeaveCopies({{"good.ico", "/x/good.ico"}});
    // A full encoding, cut or extended below to make two of the damaged files.
    const std::string whole = RecoveryStore::Encode("cut.ico", "/x/cut.ico", Drawn(0));
    qv::testing::WriteFile(Folder() / "gone-1.1.qvr", whole.substr(0, whole.size() - 10));
    // Only two header lines and nothing after them.
    qv::testing::WriteFile(Folder() / "gone-1.2.qvr", "QVRECOVERY 1\ncaption 999999999\n");
    qv::testing::WriteFile(Folder() / "gone-1.3.qvr", whole + "more");
    qv::testing::WriteFile(Folder() / "gone-1.4.qvr", "");
    t.dialogs.answers.push_back(Answer::Yes);
    MainWindowLoad(t.editor);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    // Readable captions come first, then each unreadable file by name.
    EXPECT_EQ(t.dialogs.messages[0].text,
              "Recover the unsaved changes of:\rgood.ico\rgone-1.1.qvr (could not be read)\r"
              "gone-1.2.qvr (could not be read)\rgone-1.3.qvr (could not be read)\r"
              "gone-1.4.qvr (could not be read)");
    EXPECT_TRUE(CheckAnyDocumentOpen(state()));
    EXPECT_FALSE(state().Documents[2].DocumentOpen);
    EXPECT_EQ(Copies().size(), 1u);  // this editor's own copy of good.ico; the damaged ones gone
    // The full encoding itself decodes, so each failure above comes from its damage.
    EXPECT_TRUE(RecoveryStore::Decode(whole).has_value());
}

TEST_F(RecoveryTest, AFolderRemovedWhileTheEditorRunsIsMadeAgainWithItsLock) {
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    // The folder and its lock vanish under the running editor.
    fs::remove_all(Folder());
    Draw(2, 2);
    Keep(Clock::now());
    // The next Keep makes the folder again and writes the copy without a message.
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_TRUE(t.dialogs.messages.empty());
    // Held by this editor: another one starting now does not take it for a gone editor's.
    RecoveryStore other(Folder());
    ASSERT_TRUE(other.Start());
    EXPECT_TRUE(other.Orphans().empty());
}

TEST_F(RecoveryTest, AFolderThatCannotBeWrittenLeavesTheEditorWorkingWithoutCopies) {
    // A plain file at the folder's path keeps the folder from being made.
    qv::testing::WriteFile(Folder(), "a file where the folder should be");
    ::testing::internal::CaptureStderr();
    MainWindowLoad(t.editor);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("recovery is off"), std::string::npos);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Recovery Error");
    // rfind at position 0 checks that the text starts with the warning and the folder path; what
    // follows the colon is not checked.
    EXPECT_EQ(t.dialogs.messages[0].text.rfind("WARNING!\rUnsaved changes cannot be kept against "
                                               "a crash:\r" +
                                                   Folder().string() + ": ",
                                               0),
              0u);
    NewDocument(t.editor);
    Draw(2, 2);
    Keep(Clock::now());
    // Recovery stays off for the rest of the run; the drawing still lands and no second message
    // appears.
    EXPECT_FALSE(t.editor.recovery.On());
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(state().Documents[1].Window->Image().At(2, 2), raster::kBlack);
    t.dialogs.answers.push_back(Answer::No);
    EXPECT_TRUE(MainWindowQueryUnload(t.editor));
}

TEST_F(RecoveryTest, CopiesThatStopBeingWritableAreSaidOnce) {
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    fs::remove_all(Folder());
    // The folder turns into a file after start, so each later write fails.
    qv::testing::WriteFile(Folder(), "a file where the folder should be");
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 3; ++i) {
        Draw(i, i);
        // Keeps two seconds apart, past the one-second wait, so all three try to write.
        Keep(start + std::chrono::seconds(2 * i));
    }
    // Only the first failure is reported.
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Recovery Error");
    EXPECT_TRUE(state().Documents[1].DocumentModified);  // nothing else changes
}

}  // namespace
}  // namespace qv::editor
