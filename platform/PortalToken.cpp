#include "platform/PortalToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A regular file of this user's: the only kind trusted with a token.
bool UsersOwnFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == geteuid(); }

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int CloseFd(int fd)
{
    // Closed even when interrupted, on Linux: not retried.
    return ::close(fd);
}

} // namespace

bool PlausiblePortalToken(const QString& token)
{
    if (token.isEmpty() || token.toUtf8().size() > kMaxPortalTokenBytes)
        return false;
    for (const QChar c : token)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

QString ReadPortalToken(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Not through a link, and without waiting for a writer should a FIFO be
    // there; what was opened is then checked itself, not its name again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !UsersOwnFile(st) || st.st_size > kMaxPortalTokenBytes + 2) {
        CloseFd(fd);
        return {};
    }
    // The token and its line ending; one byte more tells a file that grew.
    QByteArray bytes(kMaxPortalTokenBytes + 3, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            CloseFd(fd);
            return {};
        }
        if (n == 0)
            break;
        got += n;
    }
    CloseFd(fd);
    if (got > kMaxPortalTokenBytes + 2)
        return {};
    bytes.truncate(got);
    const QString token = QString::fromUtf8(bytes).trimmed();
    return PlausiblePortalToken(token) ? token : QString();
}

bool WritePortalToken(const QString& path, const QString& token)
{
    if (path.isEmpty() || !PlausiblePortalToken(token))
        return false;
    const QByteArray file = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // Whatever is there must be the user's own file: a link, a FIFO or
    // another's file is left as it is.
    struct stat st {};
    if (::lstat(file.constData(), &st) == 0) {
        if (!UsersOwnFile(st))
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    QByteArray temporary = QFile::encodeName(folder) + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    // Made new (never an existing name) and readable by the user alone.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, token.toUtf8() + '\n') && ::fsync(fd) == 0;
    const bool closed = CloseFd(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), file.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself on the disk, where the folder allows it.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        CloseFd(dir);
    }
    return true;
}

} // namespace platform
