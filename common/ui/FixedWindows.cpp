/*
 * Builds the suite's fixed-size windows (the splash, the About box and Quick Help pages) from
 * places given in twips, turning each into pixels through Px. Each constructor adds its labels,
 * rules, pictures and OK button as children, then calls FitLabels on every QLabel found and only
 * then places the window. The order matters: the fixed size comes first so that children sized
 * from rect() get the final area, and fitting comes after every label exists so that labels of one
 * size shrink together.
 */
#include "common/ui/FixedWindows.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "common/Units.h"
#include "common/ui/QtPlatform.h"

namespace qv::ui {

namespace {

// Shorthand for TwipsToPixels, so the designed twip values can be written as they stand.
int Px(int twips) {
    return TwipsToPixels(twips);
}

// All four values, the place and the size, go through the same conversion.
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

// A label at its designed size; the caller fits it (FitLabels).
QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& place, const TextStyle& style) {
    // The label is owned by its parent widget and freed with it.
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
    // Word wrap lets heightForWidth in FitLabels report the height the text needs at the label's
    // width.
    label->setWordWrap(true);
    // The label paints no background of its own, so the clouds or the window colour show through
    // it.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// The designed sizes fit "MS Sans Serif"; with a wider desktop font, labels designed in the
// same size are made smaller together, until every text fits its place, so they stay even.
void FitLabels(const QList<QLabel*>& labels) {
    // A label overflows when its wrapped text, at its current width, needs more height than the
    // label has.
    auto overflows = [](const QLabel* label) {
        return label->heightForWidth(label->width()) > label->height();
    };
    QList<QLabel*> pending = labels;
    while (!pending.empty()) {
        // The front label always lands in `same`, so each pass takes at least one label out and
        // the outer loop ends.
        const double designed = pending.front()->font().pointSizeF();
        QList<QLabel*> same, rest;
        for (QLabel* label : pending)
            (label->font().pointSizeF() == designed ? same : rest).push_back(label);
        double points = designed;
        // The group shrinks in quarter points, e.g. 8.25, 8.0, 7.75 and so on, and never goes
        // below 6 points, even when some text still overflows there.
        while (points > 6 && std::any_of(same.begin(), same.end(), overflows)) {
            points -= 0.25;
            for (QLabel* label : same) {
                QFont font = label->font();
                font.setPointSizeF(points);
                label->setFont(font);
            }
        }
        pending = rest;
    }
}

void AddRule(QWidget* parent, const QRect& place) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // The height is at least 2 pixels so that the sunken line, drawn as a dark and a light line,
    // has room for both.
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
    switch (program) {
        case Program::Editor:
            return "Drawvane";
        case Program::Converter:
            return "Morphell";
        case Program::Setup:
            return "QVsetup";
    }
    // Reached only for a value outside the three cases; the label is then empty.
    return {};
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
    // The size must be fixed before the border takes rect(), or the border would get the default
    // size.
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
    // The search is recursive, so the labels inside the frame are fitted too.
    FitLabels(findChildren<QLabel*>());
    CentreOnScreen(this, 4695, 3900);
}

AboutWindow::AboutWindow(Program program, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Setup, and any value besides Editor and Converter, is named "QVabout".
    setObjectName(program == Program::Editor      ? "DVabout"
                  : program == Program::Converter ? "MPabout"
                                                  : "QVabout");
    setWindowTitle("About");
    setFixedSize(Px(4725), Px(3360));
    // Without automatic filling, the light grey set in the palette would not be painted behind the
    // children.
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
    FitLabels(findChildren<QLabel*>());
    CentreOnScreen(this, 4725, 3360);
}

QuickHelpWindow::QuickHelpWindow(const QuickHelpPage& page, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    // The question-mark pixmap from Pictures becomes the window's icon.
    setWindowIcon(QIcon(QuestionMark()));
    setObjectName(page.objectName);
    setWindowTitle(page.caption);
    setFixedSize(Px(page.width), Px(page.height));
    // The clouds fill the window behind everything, at one screen pixel per picture pixel.
    AddPicture(this, Clouds(Px(page.width), Px(page.height)),
               TwipsRect(0, 0, page.width, page.height));
    for (const HelpText& text : page.texts) {
        // Only points, colour and weight come from the page; each text is not italic and sits at
        // the top left of its place.
        AddLabel(
            this, text.text,
            TwipsRect(text.place.left(), text.place.top(), text.place.width(), text.place.height()),
            {text.points, text.colour, text.bold});
    }
    AddRule(this,
            TwipsRect(page.rule.left(), page.rule.top(), page.rule.width(), page.rule.height()));
    // The OK button's size is fixed at 855 by 375 twips; the page gives only its corner.
    AddOkButton(this, TwipsRect(page.ok.x(), page.ok.y(), 855, 375));
    FitLabels(findChildren<QLabel*>());
    if (page.screenPlace) {
        // With no primary screen the offset is taken from (0, 0).
        const QScreen* screen = QApplication::primaryScreen();
        const QPoint corner = screen != nullptr ? screen->geometry().topLeft() : QPoint();
        // The page's offset is in twips and is converted before it is added to the screen's corner
        // in pixels.
        move(corner + QPoint(Px(page.screenPlace->x()), Px(page.screenPlace->y())));
    } else {
        CentreOnScreen(this, page.width, page.height);
    }
}

}  // namespace qv::ui
