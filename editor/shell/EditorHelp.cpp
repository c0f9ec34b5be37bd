/*
 * Builds the data for the Quick Help window: the caption, the window size, the five text blocks
 * with their rectangles, the rule, the OK button and the screen position. The values are in the
 * page's own units. The blocks stack top to bottom without overlapping. For example, the first
 * block spans y 120 to 615, the second 840 to 2055, and the last 5040 to 5535. The rule sits at
 * 5640 below them, and OK at 5760, within the height of 6210.
 */
#include "editor/shell/EditorHelp.h"

namespace qv::editor {

ui::QuickHelpPage EditorQuickHelp() {
    ui::QuickHelpPage page;
    page.objectName = "DVhelp";
    page.caption = "Quick Help for Drawvane";
    page.width = 8505;
    page.height = 6210;
    // Every block starts at x 120 and is 8295 wide, so it ends at 8415, inside the page width of
    // 8505. Only the first entry gives the two extra values (9.75 and true); the other entries
    // take the defaults.
    page.texts = {
        {"You might have a hard time using this program at first.  So here are some tips that "
         "will help you:",
         QRect(120, 120, 8295, 495), 9.75, true},
        {"1 -  To set the foreground color of the palette, click with the left button of the "
         "mouse on one of the colors of the palette.  To set the background color of the "
         "palette, do the same with the right button.  If you click on the icon with the left "
         "button, the foreground color of the palette will be used.  If you click on the icon "
         "with the right button, the background color of the palette will be used.",
         QRect(120, 840, 8295, 1215)},
        {"2 -  To use the <Selector> tool:  You first click on it with the left button.  You "
         "then click, without releasing, on the icon.  As you move the mouse, you will see a "
         "selection rectangle.  When the selection seems good, you release the mouse button.  "
         "You can now cut, copy or delete the selected area.  You can also move it by clicking, "
         "without releasing, on the selected area, with the left button.  Thereafter, you can "
         "move the selection wherever you want.  You release the button when it seems to be at "
         "the right place.  You can move it again by repeating the last step. When you're moving "
         "the selection, using the right button, instead of the left one, force the selected "
         "image to be pasted Invert.",
         QRect(120, 2280, 8295, 1935)},
        {"3 -  In order to rotate, flip, copy , cut, delete or invert the icon, you first have "
         "to select an area.  You can select the hole icon by clicking on <Select All> of the "
         "Edit menu.",
         QRect(120, 4320, 8295, 615)},
        {"4 -  When you use the <Selector>, <Line>, <Box>, <Filled Box>, <Circle> or <Filled "
         "Circle> tools, you can press the <SHIFT> key of your keybord to desing perfect squares "
         "or circles.",
         QRect(120, 5040, 8295, 495)},
    };
    // The rule is 30 high and as wide as the text blocks, between the last tip (ending at 5535)
    // and the OK button (at 5760).
    page.rule = QRect(120, 5640, 8295, 30);
    page.ok = QPoint(7560, 5760);
    page.screenPlace = QPoint(540, 435);
    return page;
}

}  // namespace qv::editor
