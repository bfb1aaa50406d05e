/*
 * Helpers for the suites: widget rendering and pixel reading, an environment variable restored on
 * destruction, a tmpfs that can be filled or made read-only, a runner that restarts this binary
 * for child suites, and an effective-uid switch away from root. Each RAII class undoes in its
 * destructor only what had_, mounted_ or acting_ record as done.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

QImage Render(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TColor PixelAt(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    // Red lands in the low byte: qRgb(0x12, 0x34, 0x56) gives 0x563412.
    return TColor(qRed(p)) | (TColor(qGreen(p)) << 8) | (TColor(qBlue(p)) << 16);
}

ScopedEnv::ScopedEnv(const char* name, const char* value)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name))
{
    if (value)
        qputenv(name, value);
    else
        qunsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

SmallTmpfs::SmallTmpfs(int kilobytes)
{
    // mkdtemp replaces the XXXXXX in place with a unique suffix, which is why templ is a mutable
    // array.
    QByteArray templ = QDir::tempPath().toLocal8Bit() + "/tinquor-tmpfs-XXXXXX";
    if (!::mkdtemp(templ.data())) {
        why_ = QString("no folder to mount on: %1").arg(std::strerror(errno));
        return;
    }
    path_ = QString::fromLocal8Bit(templ);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
    if (::mount("tinquor-test", templ.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        why_ = QString("cannot mount a tmpfs here (%1)").arg(std::strerror(errno));
        ::rmdir(templ.constData());
        return;
    }
    mounted_ = true;
}

SmallTmpfs::~SmallTmpfs()
{
    // MNT_DETACH lets the unmount go ahead even while files inside are still open.
    if (mounted_)
        ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
    if (!path_.isEmpty())
        ::rmdir(path_.toLocal8Bit().constData());
}

void SmallTmpfs::Fill(qint64 leave)
{
    const QByteArray filler = path_.toLocal8Bit() + "/filler";
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    for (;;) {
        struct statvfs st;
        if (::fstatvfs(fd, &st) != 0)
            break;
        // Free space is checked again before every block; with 10000 bytes free and leave 0, the
        // writes are 4096, 4096 and 1808 bytes.
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        if (free <= leave)
            break;
        const qint64 n = std::min<qint64>(block.size(), free - leave);
        if (::write(fd, block.constData(), size_t(n)) <= 0)
            break;
    }
    ::close(fd);
}

bool SmallTmpfs::MakeReadOnly()
{
    if (!mounted_)
        return false;
    if (::mount("tinquor-test", path_.toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                nullptr)
        != 0) {
        why_ = QString("cannot mount it read-only (%1)").arg(std::strerror(errno));
        return false;
    }
    return true;
}

void RunChildSuites(const QString& filter, const QList<QPair<QString, QString>>& env, int tests)
{
    QProcess child;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env)
        e.insert(name, value);
    child.setProcessEnvironment(e);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    ASSERT_TRUE(child.waitForFinished(60000)) << filter.toStdString() << " did not finish";
    const std::string out = QString::fromLocal8Bit(child.readAll()).toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out;
    // gtest writes "1 test." but "N tests." for other counts, so the expected summary follows
    // tests.
    EXPECT_NE(out.find("[  PASSED  ] " + std::to_string(tests) + (tests == 1 ? " test." : " tests.")), std::string::npos)
        << out;
}

NotTheOwner::NotTheOwner() : root_(::geteuid() == 0)
{
    // The unprivileged user of Debian and most systems.
    constexpr uid_t kNobody = 65534;
    if (root_)
        acting_ = ::seteuid(kNobody) == 0;
}

NotTheOwner::~NotTheOwner()
{
    if (root_ && acting_)
        (void)::seteuid(0);
}

} // namespace testsupport
