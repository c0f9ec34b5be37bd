#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace qv::ui {

// Asks the program that owns the X clipboard which formats it offers, waiting at most a given
// time: a program that has stopped answering would otherwise hold the editor for the toolkit's
// five-second limit each time the clipboard is looked at. An owner that did not answer is not
// asked again until another program takes the clipboard.
class X11SelectionProbe {
  public:
    X11SelectionProbe();
    ~X11SelectionProbe();
    X11SelectionProbe(const X11SelectionProbe&) = delete;
    X11SelectionProbe& operator=(const X11SelectionProbe&) = delete;

    // Whether the clipboard offers a picture; nothing when there is no X display to ask.
    std::optional<bool> OffersImage(std::chrono::milliseconds limit);

  private:
    std::uint32_t Atom(const char* name) const;
    bool WaitForTargets(std::chrono::milliseconds limit);
    bool TargetsIncludeImage();

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t clipboard_ = 0, targets_ = 0, property_ = 0;
    std::uint32_t silentOwner_ = 0;
};

}  // namespace qv::ui
