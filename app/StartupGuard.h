#pragma once
// Start-up without a display. Qt ends a program whose platform cannot start
// with an abort and a hint that reinstalling may help, which is neither true
// nor useful to someone who started Tinquor from a terminal without a
// desktop. While the application object is being made, this guard holds
// back what Qt says; should the platform fail, the program ends with one
// line naming what is missing and exit status 1. Once the application
// stands, what was held back is passed on as usual.
#include <QString>
#include <QStringList>

class StartupGuard {
public:
    StartupGuard();
    // A command that needs a display: its line, after "tinquor: ", is
    // `format` with the reason for %1, and the program ends with `status`.
    StartupGuard(const QString& format, int status);
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

    // The line for a platform that failed to start, from what Qt said while
    // it tried and the display variables of the environment.
    static QString FailureLine(const QStringList& said);
};
