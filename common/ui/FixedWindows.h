#pragma once

#include <QDialog>
#include <QWidget>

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

// The Quick Help window: the editor's opens at a fixed place, the converter's centred.
class QuickHelpWindow : public QDialog {
  public:
    QuickHelpWindow(Program program, QWidget* parent);
};

}  // namespace qv::ui
