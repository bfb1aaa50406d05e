#pragma once
// The restore token of a screen cast, kept in a small file that is the
// user's alone. It lets a program watch the screen without asking, so the
// file is trusted only as a regular file the user owns: a link there is not
// followed (its target could be any file of the user's, whose text would go
// to the desktop as a token and then be overwritten), a FIFO there is not
// waited on, and nothing larger than a token is read.
#include <QString>

namespace platform {

// No restore token a desktop hands out comes near this.
inline constexpr int kMaxPortalTokenBytes = 1024;

// Whether `token` can be a restore token: 1 to kMaxPortalTokenBytes bytes
// of UTF-8 without blanks or control characters (the file holds it on a line
// of its own).
bool PlausiblePortalToken(const QString& token);

// The token kept in `path`; empty when there is none to trust: no file, a
// file that is not a regular file owned by the user, one larger than a
// token, or one holding anything but a token.
QString ReadPortalToken(const QString& path);

// Keeps `token` in `path`, readable by the user alone: written beside it,
// flushed to the disk and renamed over it, so that a write that fails (a full
// disk, a read-only folder) leaves the file there whole. Nothing is written,
// and false returned, when the token is not plausible or `path` holds
// anything but a regular file owned by the user; false too when a step fails.
bool WritePortalToken(const QString& path, const QString& token);

} // namespace platform
