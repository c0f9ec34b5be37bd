/*
 * Checks the editor's document slots through a TestEditor whose ports record what the editor
 * shows: window captions and sizes, message boxes, file dialogs, menu and button states, the
 * preview and the clipboard. Each test starts from MainWindowLoad, drives entry points such as
 * NewDocument, OpenIconPath, OpenWithDialog, OpenRecentFile, SaveDocument and the documents port's
 * Close, and then reads back EditorState. Message texts are matched character for character, so
 * any change of wording in the editor has to be made here too. SavingTest adds a helper for paths
 * in the test's scratch folder, where files are written and then read back with the picture
 * library.
 */
#include "editor/documents/Documents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"
#include "editor/shell/Startup.h"
#include "tests/common/Files.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

namespace fs = std::filesystem;
using testing::TestEditor;

// QV_FIXTURES has to be defined by the build as the folder of test pictures, and every fixture
// path below is built from it.
const fs::path kFixtures = QV_FIXTURES;
// Its string is compared as it stands with window tags, captions and recent entries, and its file
// name appears in the load-error texts.
const std::string kIcon = (kFixtures / "ico" / "bmp4.ico").string();

// Runs MainWindowLoad before each test, so the menu and button checks start from the state the
// main window sets up; state() is a shortcut to the editor's EditorState.
class DocumentsTest : public ::testing::Test {
  protected:
    void SetUp() override { MainWindowLoad(t.editor); }
    EditorState& state() { return t.editor.state; }
    TestEditor t;
};

// Slots are numbered from 1, so after kSlots calls the last one opened is 15, and slot 7's
// caption, image tag and window tag all carry the number 7. A sixteenth attempt, by any route,
// shows the limit message and never reaches a file dialog. Closing slot 4 makes it the lowest free
// slot, so the next New reuses it instead of failing.
TEST_F(DocumentsTest, NewDocumentsFillTheLowestFreeSlotsUpToFifteen) {
    for (int i = 1; i <= kSlots; ++i)
        NewDocument(t.editor);
    EXPECT_EQ(state().ActiveDocument, 15);
    EXPECT_EQ(t.documents.captions[7], "[untitled 7]");
    EXPECT_EQ(state().Documents[7].Window->ImageTag, "[untitled 7]");
    EXPECT_EQ(state().Documents[7].Window->Tag, "7");

    // One slot too many for New shows the first of the limit messages.
    NewDocument(t.editor);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Icon Creation Error");
    EXPECT_EQ(t.dialogs.messages[0].text,
              "WARNING!\rIt's not possible to load more than 15 icons.  Close some and try again.");
    // The same message, without a dialog, for every way of opening.
    OpenWithDialog(t.editor);
    OpenIconPath(t.editor, kIcon);
    // Three messages in all, one each from New, the dialog route and the path route.
    EXPECT_EQ(t.dialogs.messages.size(), 3u);
    EXPECT_TRUE(t.dialogs.fileDialogs.empty());

    // Frees a slot in the middle of the range to show that the lowest free number is chosen, not
    // the next after the highest.
    t.documents.Close(4);
    NewDocument(t.editor);
    EXPECT_EQ(state().ActiveDocument, 4);
    EXPECT_EQ(t.documents.captions[4], "[untitled 4]");
}

// A fresh document is a 32 x 32 white image shown at 8:1 on a 256-pixel canvas. It has no undo
// snapshot (index -1), its selection rectangle covers the whole canvas, and it starts unmodified.
// The window size pair and the scroll value are held to exact numbers.
TEST_F(DocumentsTest, ANewDocumentIsWhiteAt8To1WithTheWholeCanvasAsItsRectangle) {
    NewDocument(t.editor);
    const DocumentSlot& slot = state().Documents[1];
    EXPECT_EQ(slot.ZoomFactor, 8);
    EXPECT_EQ(slot.ZoomScrollValue, 34);
    EXPECT_EQ(slot.Window->Undo.UndoIndex(), -1);
    EXPECT_EQ(slot.SelectionRect.X2, 256);
    EXPECT_EQ(slot.SelectionRect.Y2, 256);
    EXPECT_FALSE(slot.DocumentModified);
    EXPECT_EQ(t.documents.sizes[1], (std::pair<int, int>{3990, 4275}));
    EXPECT_TRUE(slot.Window->Image() == raster::Bitmap(32, 32, raster::kWhite));
    EXPECT_EQ(slot.Window->EditIcon.Width(), 256);
}

// The lambda folds the document-only commands into one check. Closing slot 1 while slot 2 is open
// keeps them on, and only closing the last open slot turns them off. ActiveDocument is not reset
// on that last close, so code that reads it must also check AnyDocumentOpen.
TEST_F(DocumentsTest, DocumentCommandsAreEnabledExactlyWhileADocumentIsOpen) {
    auto documentCommands = [&] {
        return t.mainWindow.ItemEnabled(item::FileSaveAs) &&
               t.mainWindow.ItemEnabled(item::FileSave) &&
               t.mainWindow.ItemEnabled(item::EditSelectAll) &&
               t.mainWindow.ButtonEnabled(ToolButton::Save);
    };
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::FileSaveAs));
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::FileSave));
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditSelectAll));
    NewDocument(t.editor);
    EXPECT_TRUE(documentCommands());
    NewDocument(t.editor);
    EXPECT_TRUE(documentCommands());
    t.documents.Close(1);
    EXPECT_TRUE(documentCommands());
    t.documents.Close(2);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::FileSaveAs));
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditSelectAll));
    EXPECT_FALSE(t.mainWindow.ButtonEnabled(ToolButton::Save));
    EXPECT_FALSE(state().AnyDocumentOpen);
    EXPECT_EQ(state().ActiveDocument, 2);  // still names the freed slot
}

TEST_F(DocumentsTest, PasteFollowsTheClipboardAtTheLastCheck) {
    t.clipboard.hasBitmap = true;
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditPaste));  // no document yet
    // New checks the clipboard before its slot counts as open, so the first document does not
    // enable Paste; the second does.
    NewDocument(t.editor);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditPaste));
    NewDocument(t.editor);
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::EditPaste));
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::EditPasteOpaque));
    EXPECT_TRUE(t.mainWindow.ButtonEnabled(ToolButton::Paste));
    // Paste is not tracked live: clearing the clipboard changes nothing until the editor checks
    // again.
    t.clipboard.hasBitmap = false;
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::EditPaste));  // until the next check
    // Closing every document turns Paste off whatever the clipboard holds.
    t.documents.Close(1);
    t.documents.Close(2);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditPaste));
}

// The image has to equal the picture library's own load of the same file passed through
// EditorImage, with EditorEntryFirst choosing the same entry both ways. The path becomes the tag,
// the caption and recent entry 1, and busyDepth back at 0 shows that every busy mark set while
// loading was cleared. At 8:1, icon pixel (10, 12) covers canvas 80..87 by 96..103, so canvas
// point (83, 101) lies inside it. Only the kColourBits part of the two pixels is compared.
TEST_F(DocumentsTest, OpeningAnIconDrawsItOverWhiteAndListsIt) {
    OpenIconPath(t.editor, kIcon);
    ASSERT_EQ(state().ActiveDocument, 1);
    const DocumentWindow& window = *state().Documents[1].Window;
    const auto expected = picture::LoadPicture(kIcon, EditorEntryFirst);
    EXPECT_TRUE(window.Image() == EditorImage(expected.image));
    EXPECT_EQ(window.ImageTag, kIcon);
    EXPECT_EQ(t.documents.captions[1], kIcon);
    EXPECT_EQ(state().RecentFiles[1], kIcon);
    EXPECT_FALSE(state().Documents[1].DocumentModified);
    EXPECT_EQ(t.mainWindow.busyDepth, 0);
    // The canvas shows the image magnified.
    EXPECT_EQ(window.EditIcon.At(8 * 10 + 3, 8 * 12 + 5) & raster::kColourBits,
              window.Image().At(10, 12) & raster::kColourBits);
}

// Each route names the file in its message. The dialog route uses the chosen display name after
// textA. Direct paths and recent entries use the last path component after textB. Both end with a
// reason. Quotes are not stripped, so the quoted path is a missing file whose shown name keeps the
// closing quote. None of these opens a slot, and a missing recent entry stays in the list.
TEST_F(DocumentsTest, FilesThatAreNotIconsGiveTheLoadErrorOfTheirWayOfOpeningAndWhy) {
    const std::string textA =
        "WARNING!\rThis file is not a Windows compatible icon.  If you want to convert a bitmap "
        "to an icon, use the Bitmaps Converter instead\r";
    const std::string textB =
        "WARNING!\rThis file is not a Windows compatible icon or no longer available.  If you "
        "want to convert a bitmap to an icon, use the Bitmaps Converter instead\r";
    const std::string bitmap = (kFixtures / "bmp" / "pal8.bmp").string();

    // The queued choice answers the next open dialog, which here picks a bitmap.
    t.dialogs.files.push_back(FileChoice{bitmap, "pal8.bmp"});
    OpenWithDialog(t.editor);
    OpenIconPath(t.editor, "/no/such/file.ico");
    OpenIconPath(t.editor, "\"" + kIcon + "\"");  // quotes are part of the path
    state().RecentFiles[1] = "/gone.ico";
    OpenRecentFile(t.editor, 1);
    ASSERT_EQ(t.dialogs.messages.size(), 4u);
    EXPECT_EQ(t.dialogs.messages[0].text, textA + "pal8.bmp: It is a bitmap, not an icon.");
    EXPECT_EQ(t.dialogs.messages[1].text, textB + "file.ico: There is no such file.");
    EXPECT_EQ(t.dialogs.messages[2].text, textB + "bmp4.ico\": There is no such file.");
    EXPECT_EQ(t.dialogs.messages[3].text, textB + "gone.ico: There is no such file.");
    // Title and icon are checked only for the messages of direct paths and recent entries; the
    // dialog's message at index 0 is left out of this loop.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(t.dialogs.messages[i].title, "Load Error");
        EXPECT_EQ(t.dialogs.messages[i].icon, MessageIcon::Exclamation);
    }
    EXPECT_FALSE(CheckAnyDocumentOpen(state()));
    EXPECT_EQ(state().RecentFiles[1], "/gone.ico");  // a missing recent file stays listed
    EXPECT_EQ(t.mainWindow.busyDepth, 0);

    // Why other files do not open.
    const std::string icon = qv::testing::ReadFile(kIcon);
    // png holds the PNG-in-icon fixture's bytes from offset 22 on. The cut.png case keeps 60 of
    // them and expects them to be reported as a damaged PNG picture, while cut.ico keeps the first
    // 14 bytes of the classic icon.
    const std::string png = qv::testing::ReadFile(kFixtures / "ico" / "png-rgba.ico").substr(22);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.ico", "", "It is empty."},
        {"text.ico", "Hello, icons", "It is not an icon, a cursor or a PNG picture."},
        {"cut.ico", icon.substr(0, 6 + 8),
         "It is damaged: its list of entries is cut short, or it is larger than any icon."},
        {"cut.png", png.substr(0, 60),
         "It is a PNG picture that is damaged or larger than 4096 pixels a side."},
    };
    // Each case writes its bytes into the scratch folder and opens that path; only the newest
    // message is compared.
    for (const auto& c : cases) {
        qv::testing::WriteFile(t.folder + "/" + c.name, c.bytes);
        OpenIconPath(t.editor, t.folder + "/" + c.name);
        EXPECT_EQ(t.dialogs.messages.back().text, textB + c.name + ": " + c.reason);
    }
    // Opening the scratch folder itself gives the folder reason, named by the folder's last
    // component.
    OpenIconPath(t.editor, t.folder);
    EXPECT_EQ(t.dialogs.messages.back().text,
              textB + fs::path(t.folder).filename().string() + ": It is a folder.");
    EXPECT_FALSE(CheckAnyDocumentOpen(state()));
}

// The preview has to hold the active document's image after each open, New, activation and reopen
// from the recent list. drawn has one coloured pixel so it differs from a new white document, and
// it is written as a classic icon so the file read back compares equal pixel for pixel.
TEST_F(DocumentsTest, ThePreviewShowsTheActiveIconAfterEveryOpenNewAndActivation) {
    raster::Bitmap drawn(32, 32, raster::kWhite);
    drawn.At(5, 6) = raster::MakePixel(10, 20, 200);
    const std::string path = t.folder + "/drawn.ico";
    ASSERT_TRUE(picture::WriteIconFile(path, picture::ClassicIcon(drawn)));

    OpenIconPath(t.editor, path);
    ASSERT_TRUE(t.preview.icon.has_value());
    EXPECT_TRUE(*t.preview.icon == drawn);
    NewDocument(t.editor);
    EXPECT_TRUE(*t.preview.icon == raster::Bitmap(32, 32, raster::kWhite));
    DocumentActivate(t.editor, 1);
    EXPECT_TRUE(*t.preview.icon == drawn);
    t.documents.Close(1);
    OpenRecentFile(t.editor, 1);
    EXPECT_TRUE(*t.preview.icon == drawn);
}

// The first dialog open records its request as one string holding mode, default name, filter and
// default extension. A second open of the same file, by dialog or from the recent list, is refused
// in upper case: the dialog route shows only the chosen name, the recent route the whole path.
// Slot 2 stays closed.
TEST_F(DocumentsTest, TheSamePathCannotBeOpenedTwice) {
    t.dialogs.files.push_back(FileChoice{kIcon, "bmp4.ico"});
    OpenWithDialog(t.editor);
    EXPECT_EQ(t.dialogs.fileDialogs[0],
              "open *.ico Icon Files (*.ico *.cur)|*.ico;*.cur|PNG Files (*.png)|*.png|All Files "
              "(*)|* ICO");
    t.dialogs.files.push_back(FileChoice{kIcon, "bmp4.ico"});
    OpenWithDialog(t.editor);
    OpenRecentFile(t.editor, 1);
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[0].text, "File BMP4.ICO already loaded!");
    EXPECT_EQ(t.dialogs.messages[1].text, "File " + testing::Upper(kIcon) + " already loaded!");
    EXPECT_TRUE(CheckAnyDocumentOpen(state()));
    EXPECT_FALSE(state().Documents[2].DocumentOpen);
}

// A relative path is resolved to where the file is. The tag and recent entry hold the lexically
// normal form of kIcon, while the caption keeps the text as given. The duplicate check compares
// resolved paths, so opening by kIcon afterwards is refused.
TEST_F(DocumentsTest, APathGivenRelativeIsKnownByWhereTheFileIsAndShownAsGiven) {
    const std::string given = fs::relative(kIcon).string();
    ASSERT_NE(given, kIcon);
    OpenIconPath(t.editor, given);
    ASSERT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(state().Documents[1].Window->ImageTag, fs::path(kIcon).lexically_normal().string());
    EXPECT_EQ(state().RecentFiles[1], state().Documents[1].Window->ImageTag);
    EXPECT_EQ(t.documents.captions[1], given);
    // The same file by its absolute path is the one already open.
    OpenIconPath(t.editor, kIcon);
    EXPECT_EQ(t.dialogs.messages.back().text, "File " + testing::Upper(kIcon) + " already loaded!");
    EXPECT_FALSE(state().Documents[2].DocumentOpen);
}

// Adds File(), which joins a name onto the test editor's scratch folder.
class SavingTest : public DocumentsTest {
  protected:
    // Joined with a plain slash; names may hold spaces or non-ASCII letters.
    std::string File(const std::string& name) { return t.folder + "/" + name; }
};

// With no queued choice the save dialog is cancelled and nothing changes. Once a choice is queued,
// the save writes an icon to a path with spaces and a non-ASCII letter, clears the modified mark,
// and takes the path as caption source, tag and recent entry 1. The file read back must be an icon
// equal to the window's image. A later Save reuses the path without a dialog, as the dialog count
// staying at 2 shows.
TEST_F(SavingTest, SavingANewDocumentAsksForANameAndWritesAnIcon) {
    NewDocument(t.editor);
    // One pixel is changed and the modified mark set by hand, so the save has a change to write.
    state().Documents[1].Window->Document.Image().At(3, 4) = raster::MakePixel(200, 10, 10);
    state().Documents[1].DocumentModified = true;

    SaveDocument(t.editor, SaveMode::Save);  // cancelled
    EXPECT_EQ(t.dialogs.fileDialogs.back(), "save *.ico Icon Files (*.ico)|*.ico ICO");
    EXPECT_TRUE(state().Documents[1].DocumentModified);
    EXPECT_EQ(t.documents.captions[1], "[untitled 1]");

    const std::string path = File("my icon ü.ico");
    t.dialogs.files.push_back(FileChoice{path, "my icon ü.ico"});
    SaveDocument(t.editor, SaveMode::Save);
    EXPECT_FALSE(state().Documents[1].DocumentModified);
    EXPECT_EQ(t.documents.captions[1], "my icon ü.ico");
    EXPECT_EQ(state().Documents[1].Window->ImageTag, path);
    EXPECT_EQ(state().RecentFiles[1], path);
    const auto saved = picture::LoadPicture(path, EditorEntryFirst);
    ASSERT_EQ(saved.kind, picture::PictureKind::Icon);
    EXPECT_TRUE(saved.image == state().Documents[1].Window->Image());

    // Save goes to the path now; Save As offers it.
    SaveDocument(t.editor, SaveMode::Save);
    EXPECT_EQ(t.dialogs.fileDialogs.size(), 2u);
    SaveDocument(t.editor, SaveMode::SaveAs);
    EXPECT_EQ(t.dialogs.fileDialogs.back(), "save " + path + " Icon Files (*.ico)|*.ico ICO");
}

// A write into a folder that does not exist fails. The editor then reports the target path, keeps
// the modified mark, and leaves name, tag and recent list unchanged. Because no save happened, the
// close prompt still asks about the old name, and Yes leaves the window open. In the last part one
// save succeeds as saved.ico and the Save As to the bad path fails, so that name stays and no
// second recent entry appears.
TEST_F(SavingTest, AFailedWriteIsReportedAndTheDocumentStaysModified) {
    NewDocument(t.editor);
    state().Documents[1].DocumentModified = true;
    const std::string path = File("missing folder/a.ico");
    t.dialogs.files.push_back(FileChoice{path, "a.ico"});
    SaveDocument(t.editor, SaveMode::Save);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Save Error");
    EXPECT_EQ(t.dialogs.messages[0].text, "WARNING!\rThe icon could not be saved to:\r" + path);
    EXPECT_TRUE(state().Documents[1].DocumentModified);

    // The document keeps its name and the recent list does not take the target.
    EXPECT_EQ(t.documents.captions[1], "[untitled 1]");
    EXPECT_EQ(state().Documents[1].Window->ImageTag, "[untitled 1]");
    EXPECT_EQ(state().RecentFiles[1], "");

    // So the close prompt's Yes keeps the window open, and asks about the old name.
    t.dialogs.answers.push_back(Answer::Yes);
    t.documents.Close(1);
    EXPECT_TRUE(state().Documents[1].DocumentOpen);
    EXPECT_EQ(t.dialogs.messages[1].text, "Save changes to:\r[untitled 1]\r");

    // A saved document's failed Save As keeps the name it was saved under.
    const std::string saved = File("saved.ico");
    // Two queued choices, used in order: the first by Save, the second by Save As.
    t.dialogs.files = {FileChoice{saved, "saved.ico"}, FileChoice{path, "a.ico"}};
    SaveDocument(t.editor, SaveMode::Save);
    SaveDocument(t.editor, SaveMode::SaveAs);
    EXPECT_EQ(t.documents.captions[1], "saved.ico");
    EXPECT_EQ(state().Documents[1].Window->ImageTag, saved);
    EXPECT_EQ(state().RecentFiles[1], saved);
    EXPECT_EQ(state().RecentFiles[2], "");
}

// Only a modified document is asked about. Answers are queued in order and each Close uses one.
// Cancel keeps the window. Yes opens the save dialog, which is cancelled because no file is
// queued, so the window stays. No closes without saving.
TEST_F(SavingTest, TheClosePromptSavesDiscardsOrKeepsTheWindow) {
    NewDocument(t.editor);
    t.documents.Close(1);  // unmodified: no question
    EXPECT_TRUE(t.dialogs.messages.empty());

    NewDocument(t.editor);
    state().Documents[1].DocumentModified = true;
    t.dialogs.answers = {Answer::Cancel, Answer::Yes, Answer::No};
    t.documents.Close(1);  // Cancel
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Question");
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(t.dialogs.messages[0].text, "Save changes to:\r[untitled 1]\r");
    EXPECT_TRUE(state().Documents[1].DocumentOpen);
    t.documents.Close(1);  // Yes, then the save dialog is cancelled
    EXPECT_TRUE(state().Documents[1].DocumentOpen);
    t.documents.Close(1);  // No
    EXPECT_FALSE(state().Documents[1].DocumentOpen);
}

// RecentFiles is indexed from 1, with entry 0 left empty and five listed places. Adding fills the
// first empty place and ignores a path already listed. Once the list is full, a new path goes in
// at 1 and the rest shift down, dropping the last: after a..e, adding f gives f, a, b, c, d. Menu
// captions and the separator follow the list.
TEST_F(SavingTest, TheRecentListAppendsUntilFullThenTakesNewPathsAtTheFront) {
    for (const char* name : {"a", "b", "c"})
        UpdateRecentFiles(t.editor, RecentMode::Add, name);
    EXPECT_EQ(state().RecentFiles[1], "a");
    EXPECT_EQ(state().RecentFiles[3], "c");
    EXPECT_FALSE((t.mainWindow.hidden[{item::FileRecentSeparator}]));
    EXPECT_EQ((t.mainWindow.captions[item::FileRecent(3)]), "c");
    UpdateRecentFiles(t.editor, RecentMode::Add, "b");  // already listed: no change
    for (const char* name : {"d", "e", "f"})
        UpdateRecentFiles(t.editor, RecentMode::Add, name);
    const std::array<std::string, 6> expected{"", "f", "a", "b", "c", "d"};
    EXPECT_EQ(state().RecentFiles, expected);
    EXPECT_EQ((t.mainWindow.captions[item::FileRecent(1)]), "f");
}

}  // namespace
}  // namespace qv::editor
