/*
 * Implements the core's dialog port over Qt: message boxes, file choices to open and to save, and
 * the Quick Help and About windows. It keeps only the parent widget pointer it was built with.
 */
#pragma once

#include <QWidget>

#include "editor/core/Ports.h"

namespace qv::editor {

// Message boxes, Qt's file dialogs and the editor's Quick Help and About windows.
class EditorDialogs : public DialogPort {
  public:
    explicit EditorDialogs(QWidget* parent) : parent_(parent) {}

    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override;
    std::optional<FileChoice> OpenFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    std::optional<FileChoice> SaveFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    void ShowQuickHelp() override;
    void ShowAbout() override;

  private:
    // Kept as passed to the constructor.
    QWidget* parent_;
};

}  // namespace qv::editor
