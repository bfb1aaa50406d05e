#pragma once
// Tinquor's command line. Started with arguments, the program runs the
// command they name (--contrast, --convert, --formats, --help, --history,
// --version) and ends without making a QApplication, so these work where no
// display is; output goes to standard output, errors to standard error
// prefixed "tinquor: ", and the exit status is 0 when all went well and 2
// for a usage error or a text that is not a colour.

#include <optional>

// The exit status of the command the arguments name, or nothing when there
// are no arguments and the window is to start.
std::optional<int> RunCommandLine(int argc, char** argv);
