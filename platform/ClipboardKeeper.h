#pragma once
// A text left on the clipboard by a command that ends at once. On X11 and on
// Wayland the clipboard holds no text of its own: the program that copied
// serves it to whoever pastes, for as long as it runs. So a process of its
// own keeps serving it, in the background, until something else is copied,
// as xclip and wl-copy do.
#include <string>

namespace platform {

// Starts the keeper for `text` (the running program, started again with
// kServeClipboardOption) and returns once the clipboard holds the text, or
// with false and why not (no display, the keeper failed). The keeper holds
// nothing of the caller's: it runs in / and has none of the caller's
// descriptors, its standard streams or any other, so a script reading the
// caller's output is not kept waiting, nor a lock the caller took held.
bool KeepOnClipboard(const std::string& text, std::string& why);

// The option that makes the program the keeper: it reads the text from its
// standard input, tells on file descriptor 3 ("ok", or "error: " and why)
// once the clipboard holds it, and serves it until something else is
// copied. Returns the process's exit code.
inline constexpr const char* kServeClipboardOption = "--serve-clipboard";
int ServeClipboard(int argc, char** argv);

// Serving through a Wayland compositor's data-control protocol (sway,
// Hyprland, KDE and other compositors that offer it to programs without a
// window). Calls ready(true, "") once the selection is set, or
// ready(false, why) when it cannot be; then serves until something else is
// copied, several pastes at once, never waiting on one: a paste that takes
// nothing for a few seconds is let go. Returns false when it could not
// serve at all.
bool ServeWaylandSelection(const std::string& text, void (*ready)(bool ok, const std::string& why));

} // namespace platform
