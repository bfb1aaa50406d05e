#pragma once
// Tinquor's command line. Started with arguments, the program runs the
// command they name (--pick, --contrast, --convert, --formats, --help,
// --history, --version) and ends. Only --pick makes a QApplication, once its
// arguments are checked: the others work where no display is. Output goes to
// standard output, errors to standard error prefixed "tinquor: ", and the
// exit status is 0 when all went well and 2 for a usage error, a text that
// is not a colour or a pick that cannot be made (1: a pick cancelled).

#include <optional>

// The exit status of the command the arguments name, or nothing when there
// are no arguments and the window is to start.
std::optional<int> RunCommandLine(int argc, char** argv);
