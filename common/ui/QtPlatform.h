#pragma once

#include <QFileDialog>
#include <QWidget>
#include <optional>
#include <string>

#include "common/Ports.h"

namespace qv::ui {

// A message box with the programs' title, icon and buttons; CR in the text breaks the line.
Answer ShowMessageBox(QWidget* parent, const std::string& title, MessageIcon icon,
                      MessageButtons buttons, const std::string& text);

// Runs one of Qt's own file dialogs (set up with QFileDialog::DontUseNativeDialog) at the
// programs' size, its columns as wide as what they show; a size the user gives a dialog is kept
// for the rest of the session. Returns what exec returns.
int ExecFileDialog(QFileDialog& dialog);

// Qt's own file dialogs (so tests can drive them). filter "Icon Files (*.ico)|*.ico"; the
// default extension is appended when the chosen name has none. Nothing when cancelled.
std::optional<FileChoice> OpenFileDialog(QWidget* parent, const std::string& fileName,
                                         const std::string& filter,
                                         const std::string& defaultExtension);
std::optional<FileChoice> SaveFileDialog(QWidget* parent, const std::string& fileName,
                                         const std::string& filter,
                                         const std::string& defaultExtension);

// A window's place kept where the user can reach it: a place off every screen (another monitor
// once, or a damaged settings file) is moved onto the main screen; any other stays as it is.
QRect OnSomeScreen(QRect place);

// A main window's place and state as they are stored: the frame's corner and the client area's
// size, so that PlaceWindow brings it back unchanged whatever frame the window manager draws.
// Maximised, the place it returns to. On Wayland, where a window neither learns nor chooses its
// place, the place PlaceWindow last gave it, with its size now.
WindowPlacement PlacementOf(const QWidget* window);

// Puts a main window at a stored place, kept on some screen (its state is ShowInState's).
void PlaceWindow(QWidget* window, const WindowPlacement& placement);

// Shows a window in a stored state: 1 minimised, 2 maximised, anything else normal.
void ShowInState(QWidget* window, int state);

// Places a window of the given size in twips: top at 85 % of half the screen height less half
// the window, left centred.
void CentreOnScreen(QWidget* window, int widthTwips, int heightTwips);

// Starts the program file the command names (after NativeProgramPath), detached, no shell.
class QtProcesses : public ProcessPort {
  public:
    bool Start(const std::string& command) override;
};

}  // namespace qv::ui
