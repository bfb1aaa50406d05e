#pragma once
// Helpers for tests that drive the real X server: outside tools run while
// this process keeps serving its own events (the clipboard is answered by
// the owner's event loop), windows of known colour stand for screen content.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class TMainForm;

namespace e2e {

// A test of the program's window on the real screen, with a settings folder
// and a history of its own.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    // The main window, shown with its corner at (20, 20) of the screen, once
    // it has been shown for settleMs.
    static std::unique_ptr<TMainForm> ShowMainWindow(int settleMs);

    QTemporaryDir config_;
    QTemporaryDir state_;
};

// Runs a tool to the end (at most timeoutMs) while processing events;
// returns its standard output, or a null string if it failed to run.
QString Run(const QString& program, const QStringList& args, int timeoutMs = 10000);
// The text on the CLIPBOARD selection, as another client reads it.
QString ReadClipboard();
// Moves the real pointer (physical pixels) and waits until the server has it.
void MovePointer(int x, int y);
// Real button press and release at the pointer (1 left, 3 right), and keys.
void Click(int button);
void Key(const QString& keysym);
// Starts a tool without waiting for it: a sequence of input that opens a
// modal window and goes on inside it must not wait inside this process.
void Start(const QString& program, const QStringList& args);
// Lets events and timers run for ms milliseconds.
void Wait(int ms);

// A borderless window of one colour, above everything, at a physical rectangle.
std::unique_ptr<QWidget> ShowSwatch(const QRect& physical, const QColor& colour);

} // namespace e2e
