#include "editor/core/DocumentEdits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/picture/IconWriter.h"
#include "editor/edit/Transforms.h"
#include "editor/shell/Commands.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

using Kind = DocumentChange::Kind;

// Every change a document tells, as its listeners hear it.
struct Heard {
    Kind kind;
    int entry;
    IconCorners area;
    friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "kind " << static_cast<int>(h.kind) << " entry " << h.entry << " area "
               << h.area.x1 << "," << h.area.y1 << "-" << h.area.x2 << "," << h.area.y2;
}

class DocumentChangesTest : public testing::IconFixture {
  protected:
    // Listens to the active document from now on.
    void Listen() {
        heard_.clear();
        window().Listeners.push_back([this](const DocumentChange& change) {
            heard_.push_back({change.kind, change.entry, change.area});
        });
    }
    // The changes of the pixels and entries heard since the last call (the history's and the
    // ends of drags apart).
    std::vector<Heard> Changes() {
        std::vector<Heard> changes;
        for (const Heard& h : heard_) {
            if (h.kind != Kind::History && h.kind != Kind::Stroke) changes.push_back(h);
        }
        heard_.clear();
        return changes;
    }
    int HistoryChanges() const {
        int count = 0;
        for (const Heard& h : heard_)
            count += h.kind == Kind::History ? 1 : 0;
        return count;
    }
    void Menu(MenuItem item) { MenuCommand(t.editor, item); }
    void Drag(Tool tool, int x1, int y1, int x2, int y2) {
        state().CurrentTool = tool;
        const int slot = state().ActiveDocument;
        const auto at = [](int v) { return v * 8.0f + 4; };
        CanvasMouseDown(t.editor, slot, {kLeftButton, 0, at(x1), at(y1)});
        CanvasMouseMove(t.editor, slot, {kLeftButton, 0, at(x2), at(y2)});
        CanvasMouseUp(t.editor, slot, {kLeftButton, 0, at(x2), at(y2)});
    }
    // A selection of icon pixels (x1, y1) up to but not including (x2, y2), drawn with the
    // Selector from corner to corner.
    void Select(int x1, int y1, int x2, int y2) {
        state().CurrentTool = Tool::Selector;
        const int slot = state().ActiveDocument;
        CanvasMouseDown(t.editor, slot, {kLeftButton, 0, x1 * 8.0f, y1 * 8.0f});
        CanvasMouseMove(t.editor, slot, {kLeftButton, 0, x2 * 8.0f, y2 * 8.0f});
        CanvasMouseUp(t.editor, slot, {kLeftButton, 0, x2 * 8.0f, y2 * 8.0f});
    }

    std::vector<Heard> heard_;
};

TEST_F(DocumentChangesTest, EachEditOfTheImageIsToldOnceWithItsEntryAndArea) {
    Open(testing::FixtureIcons() / "every-kind.ico");
    ASSERT_EQ(document().current, 5);
    Listen();
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<Heard> told;
    } cases[] = {
        {"pencil dot", [&] { Dot(3, 4); }, {{Kind::Pixels, 5, {3, 4, 3, 4}}}},
        {"box", [&] { Drag(Tool::Box, 2, 2, 6, 5); }, {{Kind::Pixels, 5, {2, 2, 6, 5}}}},
        {"fill", [&] { Drag(Tool::Fill, 20, 20, 20, 20); }, {{Kind::Pixels, 5, {0, 0, 31, 31}}}},
        {"undo", [&] { Menu(item::EditUndo); }, {{Kind::Pixels, 5, {0, 0, 31, 31}}}},
        {"redo", [&] { Menu(item::EditRedo); }, {{Kind::Pixels, 5, {0, 0, 31, 31}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(Changes(), c.told);
    }
    // A stroke of several moves is told once a move, each with the line it drew.
    state().CurrentTool = Tool::Pencil;
    CanvasMouseDown(t.editor, state().ActiveDocument, {kLeftButton, 0, 4, 4});
    EXPECT_EQ(HistoryChanges(), 1);
    CanvasMouseMove(t.editor, state().ActiveDocument, {kLeftButton, 0, 8 * 5 + 4, 4});
    CanvasMouseUp(t.editor, state().ActiveDocument, {kLeftButton, 0, 8 * 5 + 4, 4});
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Pixels, 5, {0, 0, 0, 0}},
                                             {Kind::Pixels, 5, {0, 0, 5, 0}}}));
}

TEST_F(DocumentChangesTest, SelectionsTellWhatFloatsAndWhereItLands) {
    Open(testing::FixtureIcons() / "every-kind.ico");
    Listen();
    Select(2, 2, 6, 5);
    EXPECT_TRUE(Changes().empty());  // a standing selection changes no pixel
    Menu(item::EditCut);
    // The cleared place, with the frame's edge that leaves with it.
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Pixels, 5, {2, 2, 6, 5}}}));

    t.clipboard.picture = raster::Bitmap(3, 2, raster::MakeRgba(10, 200, 30, 128));
    Menu(item::EditPaste);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Floating, 5, {0, 0, 2, 1}}}));
    // Turned, it floats as 2 x 3 at the same corner: the place it had and the one it takes.
    RotateSelection(t.editor, 0);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Floating, 5, {0, 0, 2, 2}}}));
    // Put down by the next selection: told once, where it lands.
    Select(10, 10, 12, 12);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Pixels, 5, {0, 0, 1, 2}}}));
    // Flipping a standing selection lands it at once, its frame's edge drawn again with it.
    Select(2, 2, 6, 5);
    Changes();
    FlipSelection(t.editor, 0);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Pixels, 5, {2, 2, 6, 5}}}));
}

TEST_F(DocumentChangesTest, EveryIconMenuCommandTellsEveryEntryOnce) {
    const auto once = std::vector<Heard>{{Kind::Entries, 0, {}}};
    NewDocument(t.editor);
    Listen();
    Menu(item::IconMakeModern);
    EXPECT_EQ(Changes(), once);

    t.mainWindow.addSizes.push_back({"16", true});
    Menu(item::IconAddSize);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Entries, 1, {}}}));
    Dot(1, 1);
    Changes();
    t.dialogs.answers.push_back(Answer::Yes);
    Menu(item::IconRemakeOtherSizes);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Entries, 1, {}}}));
    t.mainWindow.formats.push_back(8);
    t.mainWindow.formatAnswers.push_back(true);
    Menu(item::IconEntryFormat);
    EXPECT_EQ(Changes(), (std::vector<Heard>{{Kind::Entries, 1, {}}}));
    t.dialogs.answers.push_back(Answer::Yes);
    Menu(item::IconDeleteEntry);
    EXPECT_EQ(Changes(), once);
}

TEST_F(DocumentChangesTest, TheStripFollowsSaveAndAnUndoneMakeModern) {
    Open(testing::FixtureIcons() / "every-kind.ico");
    const int slotNumber = state().ActiveDocument;
    Dot(3, 3);
    EXPECT_TRUE(document().Current().Changed());
    EXPECT_FALSE(t.documents.entryChanges.empty());  // the strip follows the stroke
    t.documents.entriesShown.clear();
    SaveAs("saved.ico");
    // Saved, no entry is changed any more, and the strip shows it.
    EXPECT_FALSE(document().Current().Changed());
    EXPECT_EQ(t.documents.entriesShown, std::vector<int>{slotNumber});

    NewDocument(t.editor);
    Menu(item::IconMakeModern);
    ASSERT_FALSE(document().classic);
    t.documents.entriesShown.clear();
    Menu(item::EditUndo);
    // Classic again: its window is told to drop the strip; a further change tells it nothing.
    EXPECT_TRUE(document().classic);
    EXPECT_EQ(t.documents.entriesShown, std::vector<int>{state().ActiveDocument});
    t.documents.entriesShown.clear();
    t.documents.entryChanges.clear();
    Dot(2, 2);
    EXPECT_TRUE(t.documents.entriesShown.empty());
    EXPECT_TRUE(t.documents.entryChanges.empty());
}

TEST_F(DocumentChangesTest, WhatFloatsOverAModernEntryShowsInThePreviewsAsItWillLand) {
    Open(testing::FixtureIcons() / "every-kind.ico");
    state().AllSizesShown = true;
    const raster::Pixel pasted = raster::MakeRgba(10, 200, 30, 255);
    t.clipboard.picture = raster::Bitmap(2, 2, pasted);
    Menu(item::EditPaste);
    ASSERT_TRUE(slot().SelectionFloating);
    EXPECT_NE(window().Image().At(0, 0), pasted);  // not landed yet
    EXPECT_EQ(state().Pic_Prev.At(0, 0), pasted);
    ASSERT_TRUE(t.allSizes.currentShown.has_value());
    EXPECT_EQ(t.allSizes.currentShown->At(1, 1), pasted);
    EXPECT_EQ(t.allSizes.currentShown->At(2, 2), window().Image().At(2, 2));

    // A classic document's preview shows its image alone, as it always did.
    NewDocument(t.editor);
    t.clipboard.picture = raster::Bitmap(2, 2, raster::kBlack);
    Menu(item::EditPaste);
    ASSERT_TRUE(slot().SelectionFloating);
    EXPECT_EQ(state().Pic_Prev.At(0, 0), raster::kWhite);
}

}  // namespace
}  // namespace qv::editor
