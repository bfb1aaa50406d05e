#pragma once
// Tinquor's command line. Started with arguments, the program runs the
// command they name (--pick, --contrast, --convert, --formats, --help,
// --history, --version) and ends. Only --pick makes a QApplication, once its
// arguments are checked: the others work where no display is. Output goes to
// standard output, errors to standard error prefixed "tinquor: ", and the
// exit statuses are those of app/ExitStatus.h.

#include <optional>

// The exit status of the command the arguments name, or nothing when there
// are no arguments and the window is to start.
std::optional<int> RunCommandLine(int argc, char** argv);
