#pragma once
// The program's exit statuses, the window's and every command's: the one
// table of them, which --help's words are made from.
namespace exit_status {

// All went well: the window was closed, a command did what it was asked.
inline constexpr int kOk = 0;
// A pick ended without a colour: cancelled, or the desktop's picker closed.
inline constexpr int kCancelled = 1;
// Reading or writing failed (a full disk, a closed output); the window
// found no display to open on.
inline constexpr int kFailed = 1;
// A usage error; a text that is not a colour.
inline constexpr int kUsage = 2;
// A pick that cannot be made (no display, no way to read the screen), or
// whose colour could not be printed or kept on the clipboard.
inline constexpr int kCannotPick = 2;

} // namespace exit_status
