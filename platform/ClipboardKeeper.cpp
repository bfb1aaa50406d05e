#include "platform/ClipboardKeeper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ScreenSource.h"
#include "platform/Translation.h"

namespace platform {
namespace {

// Where the keeper tells whether the clipboard holds the text.
constexpr int kReadyFd = 3;
// A keeper that has not said so by then is not going to.
constexpr int kReadyWaitMs = 10000;
// The most text a keeper takes; a colour's text is a few dozen bytes.
constexpr std::size_t kMaxText = 1 << 20;

void TellReady(bool ok, const std::string& why)
{
    const std::string line = ok ? std::string("ok\n") : "error: " + why + "\n";
    ssize_t ignored = write(kReadyFd, line.data(), line.size());
    (void)ignored;
    close(kReadyFd);
}

std::string ThisProgram()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

// Whether an X server answers at DISPLAY: Qt's xcb platform ends the process
// when it cannot connect.
bool XDisplayAnswers()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return false;
    XCloseDisplay(d);
    return true;
}

// Tells when the X clipboard has passed to another owner. Qt's clipboard
// tells only of an owner whose copy is timed later than its own; a program
// that times its copy by an event older than the keeper's copy (Qt programs
// take the time of the last event they had) is let pass unnoticed. The X
// server tells of every new owner.
class OwnerWatch {
public:
    ~OwnerWatch()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    // Starts watching the owner the clipboard has now. False when the
    // server cannot tell.
    bool Start()
    {
        display_ = XOpenDisplay(nullptr);
        int error = 0;
        if (!display_ || !XFixesQueryExtension(display_, &eventBase_, &error))
            return false;
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        XFixesSelectSelectionInput(display_, DefaultRootWindow(display_), clipboard_,
                                   XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                       | XFixesSelectionClientCloseNotifyMask);
        owner_ = XGetSelectionOwner(display_, clipboard_);
        XFlush(display_);
        return true;
    }
    int Socket() const { return ConnectionNumber(display_); }
    // Reads what the server has said; whether another owner has it now.
    bool Lost()
    {
        bool lost = false;
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == eventBase_ + XFixesSelectionNotify) {
                const auto& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
                lost = lost || (n.selection == clipboard_ && n.owner != owner_);
            }
        }
        return lost;
    }

private:
    Display* display_ = nullptr;
    int eventBase_ = 0;
    Atom clipboard_ = None;
    Window owner_ = None;
};

// Writes all of `text` to the file descriptor, going on after a signal;
// false when the reader has gone or the write fails.
bool WriteAllTo(int fd, const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += std::size_t(n);
    }
    return true;
}

} // namespace

bool KeepOnClipboard(const std::string& text, std::string& why)
{
    const std::string exe = ThisProgram();
    if (exe.empty()) {
        why = translation::Tr("ClipboardKeeper", "cannot find the program to keep the clipboard with").toStdString();
        return false;
    }
    int input[2], ready[2];
    if (pipe2(input, O_CLOEXEC) != 0)
        return why = translation::Tr("ClipboardKeeper", "cannot start the clipboard keeper").toStdString(), false;
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return why = translation::Tr("ClipboardKeeper", "cannot start the clipboard keeper").toStdString(), false;
    }
    // Made before the fork: between fork and exec only calls that are safe in
    // a copy of a process with threads.
    const char* args[] = {exe.c_str(), kServeClipboardOption, nullptr};
    const long openMax = sysconf(_SC_OPEN_MAX);
    const int fdLimit = openMax > 0 && openMax < INT_MAX ? int(openMax) : 65536;
    const pid_t pid = fork();
    if (pid == 0) {
        // The keeper outlives its caller, so it takes nothing of the caller's
        // along: not its session, not its folder (a mount the caller ran in
        // could not be unmounted), none of its streams (a shell reading the
        // caller's output gets its end when the caller ends), none of the
        // descriptors it left open across exec (a lock would stay held, a
        // pipe its own parent reads would never end).
        setsid();
        if (chdir("/") != 0)
            _exit(127);
        // Moved above the four the keeper has, so that none is overwritten
        // before it is placed: a caller started without standard streams
        // may have been given the pipes on those very numbers.
        const int above = kReadyFd + 1;
        const int in = fcntl(input[0], F_DUPFD, above);
        const int tell = fcntl(ready[1], F_DUPFD, above);
        const int nullAnywhere = open("/dev/null", O_RDWR);
        const int null = nullAnywhere < 0 ? -1 : fcntl(nullAnywhere, F_DUPFD, above);
        if (in < 0 || tell < 0 || null < 0 || dup2(in, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0
            || dup2(tell, kReadyFd) < 0)
            _exit(127);
        if (close_range(unsigned(above), ~0U, 0) != 0) {
            for (int fd = above; fd < fdLimit; ++fd)
                close(fd);
        }
        execv(exe.c_str(), const_cast<char* const*>(args));
        _exit(127);
    }
    close(input[0]);
    close(ready[1]);
    if (pid < 0) {
        close(input[1]);
        close(ready[0]);
        why = translation::Tr("ClipboardKeeper", "cannot start the clipboard keeper").toStdString();
        return false;
    }
    // A keeper that ended before reading must not end this process.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    WriteAllTo(input[1], text);
    close(input[1]);
    sigaction(SIGPIPE, &before, nullptr);

    std::string answer;
    pollfd p{ready[0], POLLIN, 0};
    while (answer.find('\n') == std::string::npos) {
        const int n = poll(&p, 1, kReadyWaitMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        char buf[512];
        const ssize_t got = read(ready[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        answer.append(buf, std::size_t(got));
    }
    close(ready[0]);
    if (answer.rfind("ok\n", 0) == 0)
        return true;
    if (answer.rfind("error: ", 0) == 0) {
        // The keeper tells why in English, the words looked up here: it
        // loads no translation of its own.
        const std::string said = answer.substr(7, answer.find('\n') - 7);
        why = translation::Tr("ClipboardKeeper", said.c_str()).toStdString();
    } else {
        why = answer.empty() ? translation::Tr("ClipboardKeeper", "the clipboard keeper ended without a word").toStdString()
                             : translation::Tr("ClipboardKeeper", "the clipboard keeper did not answer").toStdString();
        kill(pid, SIGTERM);
    }
    waitpid(pid, nullptr, WNOHANG);
    return false;
}

int ServeClipboard(int argc, char** argv)
{
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
        if (text.size() > kMaxText) {
            TellReady(false, QT_TRANSLATE_NOOP("ClipboardKeeper", "the text is too long for the clipboard keeper"));
            return 2;
        }
    }
    // A Wayland compositor that lets programs without a window hold the
    // clipboard is asked first; elsewhere (GNOME, X11) the X server's
    // clipboard, which Xwayland hands on to the Wayland desktop.
    if (IsWaylandSession() && ServeWaylandSelection(text, TellReady))
        return 0;
    if (!XDisplayAnswers()) {
        TellReady(false, IsWaylandSession()
                             ? QT_TRANSLATE_NOOP("ClipboardKeeper",
                                                 "this desktop lets no program without a window hold the clipboard, "
                                                 "and it has no X server to hold it with")
                             : QT_TRANSLATE_NOOP("ClipboardKeeper", "no X display to copy to"));
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(text.data(), int(text.size())), QClipboard::Clipboard);
    if (!clipboard->ownsClipboard()) {
        TellReady(false, QT_TRANSLATE_NOOP("ClipboardKeeper", "the X server did not give this program the clipboard"));
        return 2;
    }
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    OwnerWatch watch;
    std::unique_ptr<QSocketNotifier> told;
    if (watch.Start()) {
        told = std::make_unique<QSocketNotifier>(watch.Socket(), QSocketNotifier::Read);
        QObject::connect(told.get(), &QSocketNotifier::activated, &app, [&watch] {
            if (watch.Lost())
                QCoreApplication::quit();
        });
    }
    TellReady(true, std::string());
    // Something else copied already, while the watch started.
    if (told && watch.Lost())
        return 0;
    return app.exec();
}

} // namespace platform
