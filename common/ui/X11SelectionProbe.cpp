/*
 * Answers whether the X clipboard offers a picture by talking to the X server directly, with no
 * toolkit involved. The constructor connects to the display, creates a hidden window and looks up
 * the atoms it needs. OffersImage asks the clipboard's owner to write its TARGETS list into a
 * property on that window and waits at most the given limit for the answer. It then reads the list
 * and looks up each atom's name. silentOwner_ carries state between calls: it remembers an owner
 * that timed out and is cleared by any answer.
 */
#include "common/ui/X11SelectionProbe.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace qv::ui {

namespace {

// XCB replies are malloc'd and must be released with free, so the smart pointer takes std::free as
// its deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> Wrap(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The names under which programs offer pictures: MIME types, Qt's own and the X pixmap.
bool IsImageFormat(const std::string& name) {
    // rfind at position 0 is a prefix test: "image/png" matches, while "text/plain" and "PIXMAPS"
    // do not.
    return name.rfind("image/", 0) == 0 || name == "PIXMAP" || name == "application/x-qt-image";
}

}  // namespace

X11SelectionProbe::X11SelectionProbe() {
    // connection_ stays null here, so every later OffersImage returns nothing.
    if (std::getenv("DISPLAY") == nullptr) return;
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an error connection rather than null, and that connection still has to
    // be disconnected.
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    // A 1 x 1 input-only window that is never mapped; it exists only to receive the converted
    // property.
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    clipboard_ = Atom("CLIPBOARD");
    targets_ = Atom("TARGETS");
    property_ = Atom("QV_CLIPBOARD_TARGETS");
}

X11SelectionProbe::~X11SelectionProbe() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::uint32_t X11SelectionProbe::Atom(const char* name) const {
    // Blocks for the reply, creating the atom if it is new; when there is no reply the result is
    // XCB_ATOM_NONE.
    auto reply = Wrap(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

std::optional<bool> X11SelectionProbe::OffersImage(std::chrono::milliseconds limit) {
    if (connection_ == nullptr) return std::nullopt;
    auto owner = Wrap(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    if (!owner || owner->owner == XCB_NONE) return false;
    // The owner that timed out last time is answered at once with false; a new owner has a
    // different window id, so it is asked again.
    if (owner->owner == silentOwner_) return false;
    // Deleted first, so a list left over from an earlier answer is never read as this one.
    xcb_delete_property(connection_, window_, property_);
    xcb_convert_selection(connection_, window_, clipboard_, targets_, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
    if (!WaitForTargets(limit)) {
        silentOwner_ = owner->owner;
        return false;
    }
    silentOwner_ = 0;
    return TargetsIncludeImage();
}

bool X11SelectionProbe::WaitForTargets(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The owner sends SelectionNotify with SendEvent, which sets the high bit of
            // response_type; the 0x7f mask clears that bit. Any other queued event is thrown away.
            const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
            const bool granted =
                answer &&
                reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == property_;
            std::free(event);
            // A refusal answers too: the owner offers nothing under that name.
            if (answer) return granted;
        }
        if (xcb_connection_has_error(connection_) != 0) return false;
        // The time left is worked out again on every round, so unrelated events do not stretch the
        // wait: with a limit of 200 ms and an event after 150 ms, poll then waits 50 ms.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        poll(&descriptor, 1, static_cast<int>(left.count()));
    }
}

bool X11SelectionProbe::TargetsIncludeImage() {
    // The property is deleted as it is read; at most 4096 32-bit units are fetched.
    auto property = Wrap(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 1, window_, property_, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!property || property->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    // The value length is in bytes, so 12 bytes hold 3 atoms.
    const int count = xcb_get_property_value_length(property.get()) / 4;
    for (int i = 0; i < count; ++i) {
        // Each atom costs one round trip to the server, and the search stops at the first image
        // name.
        auto name = Wrap(xcb_get_atom_name_reply(
            connection_, xcb_get_atom_name(connection_, atoms[i]), nullptr));
        if (!name) continue;
        const std::string text(xcb_get_atom_name_name(name.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
        if (IsImageFormat(text)) return true;
    }
    return false;
}

}  // namespace qv::ui
