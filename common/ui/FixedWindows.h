#pragma once

#include <QColor>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "common/ui/Pictures.h"

namespace qv::ui {

// The splash window "Welcome": frameless, topmost, shown without taking the focus, centred;
// a click does nothing. The program closes it when its timer fires.
class SplashWindow : public QWidget {
  public:
    explicit SplashWindow(Program program);
};

// The About window of either program: modal, no close box, OK or Enter closes it, centred.
class AboutWindow : public QDialog {
  public:
    AboutWindow(Program program, QWidget* parent);
};

// One text of a Quick Help window: its place in twips (left, top, width, height), its size in
// points, its weight and colour.
struct HelpText {
    QString text;
    QRect place;
    double points = 9.75;
    bool bold = false;
    QColor colour = Qt::black;
};

// A program's Quick Help window as the program designs it: the texts over the clouds, the rule,
// the OK button (855 x 375 twips) and where the window opens. Places are in twips.
struct QuickHelpPage {
    QString objectName;
    QString caption;
    int width = 0, height = 0;
    std::vector<HelpText> texts;
    QRect rule;
    QPoint ok;
    // From the screen's top-left corner; none: centred on the screen.
    std::optional<QPoint> screenPlace;
};

// The Quick Help window, modal, closed by OK or its close box.
class QuickHelpWindow : public QDialog {
  public:
    QuickHelpWindow(const QuickHelpPage& page, QWidget* parent);
};

}  // namespace qv::ui
