#pragma once
// Text from the user (an argument, a line of input, a template, a file's
// path) shown inside a message. A terminal acts on what it is sent: an escape
// sequence in a bad argument would set its title or move its cursor, and a
// bidirectional override would show the rest of the line reversed. So what a
// message echoes keeps printable characters as they are and shows the rest
// escaped:
//
//   C0 controls and DEL            \x1b, \x7f
//   a byte that is not UTF-8       \xff (raw C1 bytes 0x80..0x9F among them)
//   C1 controls written in UTF-8   \u009b
//   bidirectional controls and     \u202e, \u2066, \u200f, \u061c,
//   line and paragraph separators  \u2028, \u2029
//
// The result is valid UTF-8 and stays on one line; escaping it again changes
// nothing.
#include <cstddef>
#include <string>
#include <string_view>

std::string PrintableText(std::string_view text);

// The first `limit` bytes of `text` or fewer, ended at a whole character, so
// that text cut short for a message leaves no broken character behind.
std::string_view CutAtCharacter(std::string_view text, std::size_t limit);
