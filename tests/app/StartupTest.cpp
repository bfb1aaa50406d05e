// The program started where no display can be had.
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An X display number with no server behind it.
QString UnusedXDisplay()
{
    // Takes the first number from 77 to 199 with neither an X socket nor a lock file under /tmp,
    // e.g. ":77" when nothing is there.
    for (int n = 77; n < 200; ++n)
        if (!QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
            return QString(":%1").arg(n);
    return ":199";
}

TEST(Startup, NoDisplayEndsWithOneLineSayingWhatIsMissing)
{
    // One temporary folder serves as runtime dir, config home and working directory, so a core
    // file the child leaves would land where the last check looks.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString x = UnusedXDisplay();
    // The Wayland case's expected line depends on whether Qt's wayland platform plugin is
    // installed.
    const bool haveWayland = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/libqwayland-generic.so");
    struct Case {
        const char* name;
        QStringList set;  // NAME=value
        QString says;
    } const cases[] = {
        {"nothing set", {}, "tinquor: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
        {"an X display nobody serves", {"DISPLAY=" + x}, "tinquor: cannot reach the X display \"" + x + "\""},
        {"Wayland without a compositor",
         {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=tinquor-none"},
         haveWayland ? QString("tinquor: cannot reach the Wayland display \"tinquor-none\"")
                     : QString("tinquor: Qt's platform plugin \"wayland\" is not installed")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Display variables are cleared so only the case's own settings reach the child; "nothing
        // set" relies on this.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(v);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_CONFIG_HOME", runtime.path());
        for (const QString& kv : c.set)
            env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(runtime.path());
        p.start(TINQUOR_EXE, {});
        // A child still running after 30 seconds fails the test and skips the remaining cases.
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "no abort";
        EXPECT_EQ(p.exitCode(), 1);
        // Standard error must be exactly that one line and its newline.
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()), c.says + "\n");
        EXPECT_TRUE(QDir(runtime.path()).entryList({"core*"}, QDir::Files).isEmpty());
    }
}

} // namespace
