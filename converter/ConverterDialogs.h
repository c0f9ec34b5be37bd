/*
 * The Qt side of the converter's DialogPort: every message box, file dialog and help window opens
 * over the single parent widget given at construction.
 */
#pragma once

#include <QWidget>

#include "converter/Ports.h"

namespace qv::converter {

// Message boxes, Qt's file dialogs and the converter's Quick Help and About windows.
class ConverterDialogs : public DialogPort {
  public:
    // The class only stores the pointer and never deletes it.
    explicit ConverterDialogs(QWidget* parent) : parent_(parent) {}

    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override;
    std::optional<FileChoice> OpenFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    std::optional<FileChoice> SaveFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    void ShowQuickHelp() override;
    void ShowAbout() override;

  private:
    QWidget* parent_;
};

}  // namespace qv::converter
