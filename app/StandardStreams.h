#pragma once
// The program's standard streams, as a command run from a key binding, a
// launcher or a script finds them: possibly closed, possibly a full disk or
// a pipe whose reader has gone.
//
// A descriptor 0, 1 or 2 left closed would be taken by the next file or
// connection the program opens (Qt's X connection, say), and what is written
// to "standard output" would go into it. So the first thing the program does
// is to open each closed one on /dev/null; output to a standard output that
// was closed still counts as failed, as writing to a closed descriptor does.
#include <string>
#include <string_view>

namespace streams {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null. Called
// first thing in main, before anything opens a file or a connection.
void Secure();

// Writes all of `text` to standard output. 0 when it was written, else the
// errno of the failure (EBADF when standard output was closed at start).
int WriteOut(std::string_view text);

// "cannot write standard output: No space left on device", for `error` an
// errno value.
std::string OutputFailure(int error);

// Says `message` on standard error as the program's one line, "tinquor: "
// first. What the message echoes of the user's text (a bad argument, a
// path) shows escaped where a terminal would act on it.
void Say(std::string_view message);

// Writes the program's own text (a usage, a help) to standard error as it is.
void WriteError(std::string_view text);

} // namespace streams
