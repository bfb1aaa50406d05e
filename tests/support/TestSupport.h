#pragma once
// Small helpers shared by the widget suites.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include "colour/ColorTypes.h"

// A test that cannot run here because a piece it needs is missing (a
// program, a server): skipped, saying why; when CI is set (CI services set
// CI=true) a failure instead, since there a skip would drop its coverage
// unnoticed. Only in a void function (SetUp or the test's body).
#define TINQUOR_CANNOT_RUN(why)                                   \
    do {                                                          \
        if (!qEnvironmentVariableIsEmpty("CI"))                   \
            FAIL() << (why) << "; a failure, since CI is set";    \
        GTEST_SKIP() << (why);                                    \
    } while (false)

namespace testsupport {

// The widget as it paints, in logical pixels (device pixel ratio 1 under the
// offscreen platform).
QImage Render(QWidget& w);

// The colour at (x, y) of an image as a TColor (red in the low byte).
TColor PixelAt(const QImage& img, int x, int y);

// An environment variable set (or, for nullptr, unset) for the object's
// lifetime, then put back as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// A small tmpfs of the test's own, for writes that meet a full disk. Mounting
// needs the rights to (root, or CAP_SYS_ADMIN); without them Mounted() is
// false and Why() says what failed, for the test to skip with.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kilobytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const QString& Why() const { return why_; }
    const QString& Path() const { return path_; }
    // Takes the free space with a filler file, leaving at most `leave` bytes.
    void Fill(qint64 leave = 0);
    // Mounts it again read-only: every write fails, whoever writes. False,
    // with Why() set, when it cannot.
    bool MakeReadOnly();

private:
    QString path_;
    QString why_;
    bool mounted_ = false;
};

// While it lives, the process acts as a user other than the folders' owner
// where it runs as root (root writes wherever it likes, so a folder without
// write permission would not stop it); elsewhere it changes nothing. False
// from Acting() when root could not become that user.
class NotTheOwner {
public:
    NotTheOwner();
    ~NotTheOwner();
    NotTheOwner(const NotTheOwner&) = delete;
    NotTheOwner& operator=(const NotTheOwner&) = delete;
    bool Acting() const { return acting_; }

private:
    bool root_ = false;
    bool acting_ = true;
};

// Runs the suites matching filter (named ...Child, which ctest does not list)
// in this test binary started again with env added to the environment, for
// settings Qt reads only at start-up such as a scale factor. The calling test
// fails unless the child ran and passed exactly `tests` tests.
void RunChildSuites(const QString& filter, const QList<QPair<QString, QString>>& env, int tests = 1);

} // namespace testsupport
