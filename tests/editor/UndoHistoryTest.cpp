#include <gtest/gtest.h>

#include "editor/core/UndoHistory.h"

namespace qv::editor {
namespace {

// Images told apart by one pixel's colour: state n has red n at (0, 0).
raster::Bitmap State(int n) {
    raster::Bitmap image(32, 32);
    image.At(0, 0) = raster::MakePixel(n, 0, 0);
    return image;
}
int Number(const UndoStep* step) {
    return step == nullptr ? -1 : raster::Red(step->image.At(0, 0));
}

// The editor's way of using the history: snapshot before each change, the undo command keeping
// the current image first.
struct Document {
    UndoHistory history;
    int current = 0;
    void Change() {
        history.Take({State(current), 0, {}, {}}, false);
        ++current;
    }
    bool Undo() {
        history.Take({State(current), 0, {}, {}}, true);
        history.ForgetStepping();
        const UndoStep* image = history.Back();
        if (image != nullptr) current = Number(image);
        return image != nullptr;
    }
    bool Redo() {
        const UndoStep* image = history.Forward();
        if (image != nullptr) current = Number(image);
        return image != nullptr;
    }
};

TEST(UndoHistory, TwoChangesUndoneAndRedoneStepThroughEveryImage) {
    Document d;
    EXPECT_FALSE(d.history.CanUndo());
    d.Change();
    d.Change();
    EXPECT_EQ(d.history.UndoIndex(), 1);
    EXPECT_EQ(d.history.UndoTop(), 1);
    EXPECT_EQ(Number(d.history.NextUndo()), 1);

    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.current, 1);
    EXPECT_EQ(d.history.UndoIndex(), 0);
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.current, 0);
    EXPECT_FALSE(d.history.CanUndo());
    EXPECT_EQ(d.history.NextUndo(), nullptr);
    EXPECT_TRUE(d.history.CanRedo());

    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.current, 1);
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.current, 2);
    EXPECT_FALSE(d.history.CanRedo());
    EXPECT_FALSE(d.Redo());  // at the newest image there is nothing to bring back
    EXPECT_EQ(d.current, 2);
}

TEST(UndoHistory, FifteenChangesKeepElevenStepsBack) {
    Document d;
    for (int i = 0; i < 15; ++i)
        d.Change();
    int steps = 0;
    while (d.history.CanUndo() && d.Undo())
        ++steps;
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(d.current, 4);  // the image before the 5th change
    // And all the way forward again to the newest.
    while (d.Redo()) {
    }
    EXPECT_EQ(d.current, 15);
}

TEST(UndoHistory, AFullHistoryUndoneOnceRedoesToTheNewestImage) {
    Document d;
    for (int i = 0; i < 11; ++i)
        d.Change();
    EXPECT_EQ(d.history.UndoIndex(), 10);
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.current, 10);
    ASSERT_TRUE(d.Redo());
    EXPECT_EQ(d.current, 11);
    EXPECT_FALSE(d.history.CanRedo());
}

TEST(UndoHistory, AChangeAfterUndoEndsRedo) {
    Document d;
    d.Change();
    d.Change();
    d.Undo();
    d.Undo();
    d.current = 50;
    d.Change();
    EXPECT_FALSE(d.history.CanRedo());
    EXPECT_FALSE(d.Redo());
    EXPECT_EQ(d.current, 51);
    ASSERT_TRUE(d.Undo());
    EXPECT_EQ(d.current, 50);
    EXPECT_FALSE(d.history.CanUndo());  // the new step took the place of the undone ones
}

}  // namespace
}  // namespace qv::editor
