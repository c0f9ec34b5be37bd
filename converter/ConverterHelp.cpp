/*
 * Builds the data of the converter's Quick Help window: its object name, caption, size, two text
 * blocks with their rectangles, a rule and the position of its OK button.
 */
#include "converter/ConverterHelp.h"

namespace qv::converter {

ui::QuickHelpPage ConverterQuickHelp() {
    ui::QuickHelpPage page;
    page.objectName = "MPhelp";
    page.caption = "Quick Help for Morphell";
    page.width = 5655;
    page.height = 4215;
    // The blocks stack without overlapping. The first spans 120 to 2775 (120 + 2655), the second
    // 2880 to 3495, and the rule and OK button sit below them at 3600 and 3720.
    page.texts = {
        {"This program is very easy to use.  To convert an icon to a bitmap or a bitmap to an "
         "icon, open it by clicking on the <Open Bitmap> button or, for an icon, the <Open Icon> "
         "button.  You then press the <Select Area> button.  You will see a preview of the new "
         "icon, or bitmap on the right top of the screen.  You can move the selected area by "
         "clicking, without releasing button, and draging it over a new spot.  The preview will "
         "then be upgraded.  When the preview seems to be what you wanted, you can save it by "
         "clicking on the <Save Icon> button, for an icon, or on the <Save Bitmap> button if you "
         "want to save the preview as a bitmap.",
         QRect(120, 120, 5445, 2655)},
        {"WARNING!!  If you're having a hard time converting 256 colors bitmaps to icons, you "
         "should first convert the bitmaps in 16 colors. ICONS ONLY SUPPORT 16 COLORS",
         QRect(120, 2880, 5415, 615), 8.25, true, QColor(128, 0, 128)},
    };
    // 120 + 5415 = 5535 leaves a right margin of 120 inside the width of 5655, the same as the
    // left.
    page.rule = QRect(120, 3600, 5415, 30);
    page.ok = QPoint(4680, 3720);
    return page;
}

}  // namespace qv::converter
