#pragma once
// Helpers for tests that drive the real X server: outside tools run while
// this process keeps serving its own events (the clipboard is answered by
// the owner's event loop), windows of known colour stand for screen content.
#include <QColor>
#include <QProcess>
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
    QTemporaryDir data_; // the palettes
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

// Where the real pointer is, as another client sees it.
QPoint PointerNow();
// A window's rectangle on the X server, in physical pixels, as another
// client sees it; an empty one when there is no such window.
QRect ServerGeometry(quint64 window);
// The first shown window whose name matches the regular expression; 0 when none.
quint64 FindWindow(const QString& name);

// A program run as a command, its output gathered, while this process goes
// on serving its own windows.
class Command {
public:
    ~Command();
    // Starts program with args, its environment this one's with `extra` added.
    bool Start(const QString& program, const QStringList& args, const QStringList& extra = {});
    // Waits at most timeoutMs for it to end; false when it is still running.
    bool Finish(int timeoutMs = 20000);
    bool Running() const { return process_.state() != QProcess::NotRunning; }

    int status = -1;
    QString out, err;

private:
    QProcess process_;
};

// The loupe of a pick run from the command line, as the X server shows it:
// its window's rectangle, or an empty one while there is none.
QRect LoupeOnScreen();

} // namespace e2e
