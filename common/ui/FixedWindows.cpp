#include "common/ui/FixedWindows.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "common/Units.h"
#include "common/ui/QtPlatform.h"

namespace qv::ui {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips);
}

QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

struct TextStyle {
    double points = 8.25;
    QColor colour = Qt::black;
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
};

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& place, const TextStyle& style) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    QFont font = QApplication::font();
    font.setPointSizeF(style.points);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.colour);
    label->setPalette(palette);
    label->setAlignment(style.alignment);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The designed sizes fit "MS Sans Serif"; a wider desktop font is made a little smaller
    // until the whole text fits its place.
    while (label->heightForWidth(place.width()) > place.height() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        label->setFont(font);
    }
    return label;
}

void AddRule(QWidget* parent, const QRect& place) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(place.x(), place.y(), place.width(), std::max(place.height(), 2));
}

QLabel* AddPicture(QWidget* parent, const QPixmap& pixmap, const QRect& place) {
    auto* picture = new QLabel(parent);
    picture->setPixmap(pixmap);
    picture->setGeometry(place);
    return picture;
}

void AddOkButton(QDialog* dialog, const QRect& place) {
    auto* ok = new QPushButton("&OK", dialog);
    ok->setGeometry(place);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
}

QString ProgramName(Program program) {
    return program == Program::Editor ? "Drawvane" : "Morphell";
}

const QColor kBlue(0, 0, 255);
const QColor kTeal(0, 128, 128);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);

}  // namespace

SplashWindow::SplashWindow(Program program)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("Welcome");
    setWindowTitle("Welcome");  // never shown (no title bar); names the window for tools
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Px(4695), Px(3900));
    auto* border = new QFrame(this);
    border->setFrameShape(QFrame::Box);
    border->setGeometry(rect());
    auto* frame = new QFrame(this);
    frame->setObjectName("WelcomeFrame");
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(TwipsRect(120, 30, 4455, 3765));

    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    AddLabel(frame, "Quorvell", TwipsRect(120, 240, 4215, 495), {24, kBlue, false, false, centred});
    AddLabel(frame, ProgramName(program), TwipsRect(120, 720, 4245, 375),
             {13.5, kTeal, false, false, centred});
    AddRule(frame, TwipsRect(120, 1080, 4215, 30));
    AddPicture(frame, Clouds(265, 97), TwipsRect(240, 1200, 3975, 1455));
    AddPicture(frame, ProgramIcon(Program::Editor), TwipsRect(360, 1680, 480, 480));
    AddPicture(frame, ProgramIcon(Program::Converter), TwipsRect(3600, 1680, 480, 480));
    AddLabel(frame, "Version 1.0", TwipsRect(840, 2040, 2775, 255),
             {8.25, kGrey, false, false, centred});
    AddLabel(frame, "Please wait, now loading...", TwipsRect(840, 2280, 2775, 255),
             {8.25, kGrey, false, false, centred});
    AddRule(frame, TwipsRect(120, 2760, 4215, 30));
    CentreOnScreen(this, 4695, 3900);
}

AboutWindow::AboutWindow(Program program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(program == Program::Editor ? "DVabout" : "MPabout");
    setWindowTitle("About");
    setFixedSize(Px(4725), Px(3360));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    setPalette(palette);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    AddLabel(this, ProgramName(program), TwipsRect(0, 0, 4695, 495),
             {24, kBlue, false, false, centred});
    AddLabel(this, "version 1.0 for Windows 95 ", TwipsRect(0, 480, 4695, 255),
             {9.75, kBlue, true, true, centred});
    AddRule(this, TwipsRect(120, 840, 4455, 30));
    AddPicture(this, Clouds(249, 65), TwipsRect(720, 960, 3735, 975));
    AddPicture(this, ProgramIcon(program), TwipsRect(120, 1200, 480, 480));
    AddRule(this, TwipsRect(120, 2040, 4455, 30));
    AddOkButton(this, TwipsRect(3800, 2925, 855, 375));
    CentreOnScreen(this, 4725, 3360);
}

QuickHelpWindow::QuickHelpWindow(Program program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowIcon(QIcon(QuestionMark()));
    if (program == Program::Editor) {
        setObjectName("DVhelp");
        setWindowTitle("Quick Help for Drawvane");
        setFixedSize(Px(8505), Px(6210));
        AddPicture(this, Clouds(567, 414), TwipsRect(0, 0, 8505, 6210));
        const TextStyle tip{9.75};
        AddLabel(this,
                 "You might have a hard time using this program at first.  So here are some tips "
                 "that will help you:",
                 TwipsRect(120, 120, 8295, 495), {9.75, Qt::black, true});
        AddLabel(this,
                 "1 -  To set the foreground color of the palette, click with the left button of "
                 "the mouse on one of the colors of the palette.  To set the background color of "
                 "the palette, do the same with the right button.  If you click on the icon with "
                 "the left button, the foreground color of the palette will be used.  If you "
                 "click on the icon with the right button, the background color of the palette "
                 "will be used.",
                 TwipsRect(120, 840, 8295, 1215), tip);
        AddLabel(this,
                 "2 -  To use the <Selector> tool:  You first click on it with the left button.  "
                 "You then click, without releasing, on the icon.  As you move the mouse, you "
                 "will see a selection rectangle.  When the selection seems good, you release "
                 "the mouse button.  You can now cut, copy or delete the selected area.  You can "
                 "also move it by clicking, without releasing, on the selected area, with the "
                 "left button.  Thereafter, you can move the selection wherever you want.  You "
                 "release the button when it seems to be at the right place.  You can move it "
                 "again by repeating the last step. When you're moving the selection, using the "
                 "right button, instead of the left one, force the selected image to be pasted "
                 "Invert.",
                 TwipsRect(120, 2280, 8295, 1935), tip);
        AddLabel(this,
                 "3 -  In order to rotate, flip, copy , cut, delete or invert the icon, you first "
                 "have to select an area.  You can select the hole icon by clicking on <Select "
                 "All> of the Edit menu.",
                 TwipsRect(120, 4320, 8295, 615), tip);
        AddLabel(this,
                 "4 -  When you use the <Selector>, <Line>, <Box>, <Filled Box>, <Circle> or "
                 "<Filled Circle> tools, you can press the <SHIFT> key of your keybord to desing "
                 "perfect squares or circles.",
                 TwipsRect(120, 5040, 8295, 495), tip);
        AddRule(this, TwipsRect(120, 5640, 8295, 30));
        AddOkButton(this, TwipsRect(7560, 5760, 855, 375));
        const QScreen* screen = QApplication::primaryScreen();
        const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint();
        move(corner + QPoint(Px(540), Px(435)));
        return;
    }
    setObjectName("MPhelp");
    setWindowTitle("Quick Help for Morphell");
    setFixedSize(Px(5655), Px(4215));
    AddPicture(this, Clouds(377, 281), TwipsRect(0, 0, 5655, 4215));
    AddLabel(this,
             "This program is very easy to use.  To convert an icon to a bitmap or a bitmap to an "
             "icon, open it by clicking on the <Open Bitmap> button or, for an icon, the <Open "
             "Icon> button.  You then press the <Select Area> button.  You will see a preview of "
             "the new icon, or bitmap on the right top of the screen.  You can move the selected "
             "area by clicking, without releasing button, and draging it over a new spot.  The "
             "preview will then be upgraded.  When the preview seems to be what you wanted, you "
             "can save it by clicking on the <Save Icon> button, for an icon, or on the <Save "
             "Bitmap> button if you want to save the preview as a bitmap.",
             TwipsRect(120, 120, 5445, 2655), {9.75});
    AddLabel(this,
             "WARNING!!  If you're having a hard time converting 256 colors bitmaps to icons, you "
             "should first convert the bitmaps in 16 colors. ICONS ONLY SUPPORT 16 COLORS",
             TwipsRect(120, 2880, 5415, 615), {8.25, QColor(128, 0, 128), true});
    AddRule(this, TwipsRect(120, 3600, 5415, 30));
    AddOkButton(this, TwipsRect(4680, 3720, 855, 375));
    CentreOnScreen(this, 5655, 4215);
}

}  // namespace qv::ui
