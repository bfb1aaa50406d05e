/*
 * Reads and replaces files on POSIX systems. A path is first resolved, through links only when the
 * policy allows it. The file is then opened without following a link in its place or blocking on a
 * FIFO, and checked with fstat on the open descriptor. Read hands the file to a callback. Rewrite
 * runs an edit from the current content (or an empty buffer) into a temporary beside the file,
 * under an flock on the folder, then syncs it and renames it over the file. Each outcome is a
 * Status, and for Failed the step and errno are kept so Why and FailureText can put it in words.
 */
#if !defined(_WIN32)

#include "platform/SafeFile.h"

#include "platform/Translation.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// A temporary this old was left by a writer that was killed even where no
// lock could be had (a file system without flock): removed on sight.
constexpr std::chrono::minutes kStaleAge{10};

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    // -1 means no descriptor is held.
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Hands the descriptor over without closing it; used when a QFile takes it with
    // AutoCloseHandle, so it is not closed twice.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// With no slash, lastIndexOf gives -1, so the whole path is the name.
QByteArray NameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The file a path finally names: itself, or with Links::WriteTarget, the end
// of the chain of links it starts (which need not exist yet).
std::optional<QByteArray> FinalPath(const QByteArray& path, SafeFile::Links links)
{
    // Refuse returns the path as it is: the later open, with O_NOFOLLOW, rejects a link there.
    if (links == SafeFile::Links::Refuse)
        return path;
    QByteArray p = path;
    // A chain of more than 40 links, or a loop, gives nullopt, which callers report as NotRegular.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0)
            return errno == ENOENT ? std::optional<QByteArray>(p) : std::nullopt;
        if (!S_ISLNK(st.st_mode))
            return p;
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), target.data(), size_t(target.size()));
        // A target that fills the whole 4096-byte buffer may have been cut short, so it is not
        // used.
        if (n <= 0 || n >= target.size())
            return std::nullopt;
        target.truncate(n);
        // A relative target is taken from the link's own folder: the link "/home/u/t" pointing to
        // "../x" gives "/home/u/../x".
        p = target.startsWith('/') ? target : FolderOf(p) + '/' + target;
    }
    return std::nullopt;
}

bool OwnedByUser(const struct stat& st) { return st.st_uid == ::geteuid(); }

// Whether the user may write the file, by its permission bits: the owner by
// the owner's bit, so a file its owner made read-only stays so even for
// root; anyone else as the kernel would let them.
bool Writable(int dirFd, const QByteArray& name, const struct stat& st)
{
    if (OwnedByUser(st))
        return st.st_mode & S_IWUSR;
    if (::geteuid() == 0)
        return st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH);
    return ::faccessat(dirFd, name.constData(), W_OK, AT_EACCESS) == 0;
}

// Opens a regular file for reading without blocking on anything else and
// without following a link in its place. The status says why not.
SafeFile::Status OpenRegular(int dirFd, const QByteArray& path, const SafeFile::Policy& policy, Fd& fd,
                             struct stat& st)
{
    // O_NONBLOCK keeps a FIFO from waiting for a writer. O_NOFOLLOW makes a link in this place
    // fail, and the errors below count such cases as NotRegular.
    fd.Reset(::openat(dirFd, path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT)
            return SafeFile::Status::Missing;
        return errno == ELOOP || errno == EMLINK || errno == ENXIO ? SafeFile::Status::NotRegular
                                                                   : SafeFile::Status::Failed;
    }
    // The checks use fstat on the descriptor, so they apply to the file actually opened.
    if (::fstat(fd.get(), &st) != 0)
        return SafeFile::Status::Failed;
    if (!S_ISREG(st.st_mode))
        return SafeFile::Status::NotRegular;
    if (policy.userOnly && !OwnedByUser(st))
        return SafeFile::Status::NotOwned;
    // Blocking is restored once the file is known to be regular, so later reads behave normally.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return SafeFile::Status::Failed;
    return SafeFile::Status::Ok;
}

// Holds the writers' lock on a folder: an exclusive flock on the folder
// itself, so that it covers a file that does not exist yet and leaves no
// lock file behind. Where the file system has no flock (some network file
// systems) writers go on without it.
class FolderLock {
public:
    // Polls a non-blocking flock every 5 ms until kLockWaitMs has passed, then gives Busy. Any
    // error other than EWOULDBLOCK returns Ok with the lock not held, so the writer goes on
    // unlocked.
    SafeFile::Status Take(int dirFd)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(SafeFile::kLockWaitMs);
        for (;;) {
            if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return SafeFile::Status::Ok;
            }
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return SafeFile::Status::Ok;
            if (std::chrono::steady_clock::now() >= deadline)
                return SafeFile::Status::Busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool Held() const { return held_; }

private:
    bool held_ = false;
};

// 62 letters; sizeof less one leaves out the terminating NUL.
constexpr char kTemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryLetterCount = 6;

// Whether `entry` is a temporary a writer of `name` makes:
// "<name>.tmp-<pid>-" and six of kTemporaryLetters, exactly.
bool IsTemporaryOf(const QByteArray& entry, const QByteArray& name)
{
    // For name "token", "token.tmp-123-aB3xYz" matches. "token.tmp--aB3xYz" does not, since the
    // pid part is empty, and neither does "token.tmp-12a-aB3xYz".
    const QByteArray prefix = name + ".tmp-";
    if (!entry.startsWith(prefix))
        return false;
    const QByteArray rest = entry.mid(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    if (dash <= 0 || rest.size() - dash - 1 != kTemporaryLetterCount)
        return false;
    for (qsizetype i = 0; i < dash; ++i)
        if (rest[i] < '0' || rest[i] > '9')
            return false;
    const QByteArrayView letters(kTemporaryLetters, sizeof kTemporaryLetters - 1);
    for (qsizetype i = dash + 1; i < rest.size(); ++i)
        if (!letters.contains(rest[i]))
            return false;
    return true;
}

// Removes what writers killed half-way left of their temporaries of `name`.
// Under the lock no other writer is at work, so every one found is stale.
void RemoveStaleTemporaries(int dirFd, const QByteArray& name, bool locked)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // used and dirFd stays with its owner. The duplicate shares dirFd's position, hence the
    // rewind.
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    ::rewinddir(dir);
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!IsTemporaryOf(entryName, name))
            continue;
        struct stat st;
        // Links and anything else that is not a regular file are never removed.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
        // Without the lock, only temporaries older than kStaleAge go, which spares the fresh one
        // of a writer working at the same moment.
        if (locked || now - modified > kStaleAge)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The new file beside the old one, made with `mode` (less the umask);
// removed again unless it was committed.
class Temporary {
public:
    // Tries up to 100 random names, and O_EXCL makes each a new file. On any error other than
    // EEXIST, or after 100 collisions, fd stays -1 and the name stays empty, so the destructor
    // removes nothing.
    Temporary(int dirFd, const QByteArray& finalName, mode_t mode) : dirFd_(dirFd)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = finalName + ".tmp-" + QByteArray::number(qint64(::getpid())) + '-';
            for (int i = 0; i < kTemporaryLetterCount; ++i)
                name += kTemporaryLetters[QRandomGenerator::global()->bounded(int(sizeof kTemporaryLetters - 1))];
            fd_.Reset(::openat(dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (fd_.get() >= 0) {
                name_ = name;
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    // Any early return from Rewrite after this was made removes the temporary here, which leaves
    // the old file untouched.
    ~Temporary()
    {
        fd_.Reset();
        if (!name_.isEmpty() && !committed_)
            ::unlinkat(dirFd_, name_.constData(), 0);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_.get(); }

    // Puts all of it on the disk, then in the final file's place.
    bool Commit(const QByteArray& finalName)
    {
        // A file system that cannot sync says EINVAL; anything else is a
        // failure to get the data onto the disk.
        if (::fsync(fd_.get()) != 0 && errno != EINVAL)
            return false;
        // A close that reports an error counts as a failure to write, and the file is not renamed
        // into place.
        if (::close(fd_.Release()) != 0)
            return false;
        // Rename within one folder puts the new file in place in a single step, so a reader sees
        // either the old file or the new one whole.
        if (::renameat(dirFd_, name_.constData(), dirFd_, finalName.constData()) != 0)
            return false;
        committed_ = true;
        ::fsync(dirFd_);
        return true;
    }

private:
    int dirFd_;
    QByteArray name_;
    Fd fd_;
    bool committed_ = false;
};

} // namespace

// Loops over partial writes and retries on EINTR. A write of zero bytes counts as EIO. After the
// first failure every later call does nothing, so an edit can write freely and the error is
// checked once afterwards.
bool SafeFile::Output::Write(const char* data, qint64 size)
{
    while (ok_ && size > 0) {
        const ssize_t w = ::write(fd_, data, size_t(size));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ok_ = false;
            error_ = w < 0 ? errno : EIO;
        }
        else {
            data += w;
            size -= w;
        }
    }
    return ok_;
}

// Copies bytes [from, to) in 64 KiB chunks. A source that ends before `to` is EIO. A failure that
// came earlier keeps its own error.
bool SafeFile::Output::CopyFrom(QIODevice& in, qint64 from, qint64 to)
{
    if (!ok_ || !in.seek(from)) {
        error_ = ok_ ? EIO : error_;
        return ok_ = false;
    }
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    while (ok_ && from < to) {
        const qint64 got = in.read(chunk.data(), std::min<qint64>(chunk.size(), to - from));
        if (got <= 0) {
            error_ = EIO;
            return ok_ = false;
        }
        Write(chunk.constData(), got);
        from += got;
    }
    return ok_;
}

SafeFile::SafeFile(QString path) : SafeFile(std::move(path), Policy()) {}

SafeFile::SafeFile(QString path, Policy policy) : path_(std::move(path)), policy_(policy) {}

// Remembers the resolved path for messages. Missing, NotRegular and NotOwned are returned as they
// are, an open failure keeps its errno, and a callback that returns false is a read failure with
// EIO.
SafeFile::Status SafeFile::Read(const std::function<bool(QIODevice& in)>& read) const
{
    const auto final = FinalPath(QFile::encodeName(path_), policy_.links);
    if (!final)
        return Status::NotRegular;
    Fd fd;
    struct stat st;
    final_ = *final;
    const Status opened = OpenRegular(AT_FDCWD, *final, policy_, fd, st);
    if (opened == Status::Failed)
        return Fail(Step::Read, errno);
    if (opened != Status::Ok)
        return opened;
    QFile in;
    if (!in.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Fail(Step::Read, EIO);
    fd.Release();
    return read(in) ? Status::Ok : Fail(Step::Read, EIO);
}

SafeFile::Status SafeFile::ReadAll(QByteArray& content, qint64 maxBytes) const
{
    Status status = Status::Ok;
    // The callback always returns true, so an oversized file is reported as TooLarge rather than
    // as a failed read, and `content` is left as it was.
    const Status read = Read([&](QIODevice& in) {
        std::optional<QByteArray> all = ReadCapped(in, maxBytes);
        if (all)
            content = std::move(*all);
        else
            status = Status::TooLarge;
        return true;
    });
    return read != Status::Ok ? read : status;
}

// The size check refuses a file already known to be too large. Reading one byte over the cap
// catches a file whose size was not known or that grew. With a cap of 1026, a 1027-byte file gives
// nullopt.
std::optional<QByteArray> SafeFile::ReadCapped(QIODevice& in, qint64 maxBytes)
{
    if (in.size() - in.pos() > maxBytes)
        return std::nullopt;
    QByteArray all = in.read(maxBytes + 1);
    if (all.size() > maxBytes)
        return std::nullopt;
    return all;
}

// Steps, in order: resolve the path, open the folder, take the lock, open the current file, check
// that it can be written, clear stale temporaries, make the temporary with the right mode and
// owner, run the edit, then commit.
SafeFile::Status SafeFile::Rewrite(const Edit& edit, IfMissing ifMissing)
{
    const auto final = FinalPath(QFile::encodeName(path_), policy_.links);
    if (!final)
        return Status::NotRegular;
    const QByteArray name = NameOf(*final);
    final_ = *final;
    Fd dir(::open(FolderOf(*final).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        const int error = errno;
        Fail(Step::Folder, error);
        // A missing folder is Missing only under IfMissing::Fail; otherwise it is Failed with the
        // folder step.
        return ifMissing == IfMissing::Fail && error == ENOENT ? Status::Missing : Status::Failed;
    }
    FolderLock lock;
    if (const Status locked = lock.Take(dir.get()); locked != Status::Ok)
        return locked;

    // The file as it is now, read through this one open to the end.
    Fd fd;
    struct stat st;
    const Status opened = OpenRegular(dir.get(), name, policy_, fd, st);
    const bool missing = opened == Status::Missing;
    if (opened == Status::Failed)
        return Fail(Step::Read, errno);
    // A missing file goes on only under IfMissing::Create; any other status ends the rewrite here.
    if (opened != Status::Ok && !(missing && ifMissing == IfMissing::Create))
        return opened;
    if (!missing && !Writable(dir.get(), name, st))
        return Status::ReadOnly;

    RemoveStaleTemporaries(dir.get(), name, lock.Held());
    // A new file gets the usual mode; a rewritten one keeps its own.
    Temporary temporary(dir.get(), name, missing && !policy_.userOnly ? 0666 : 0600);
    if (temporary.fd() < 0)
        return Fail(Step::FolderWrite, errno);
    if (!missing) {
        if (::fchmod(temporary.fd(), st.st_mode & (policy_.userOnly ? 0700 : 07777)) != 0)
            return Fail(Step::Write, errno);
        // Root mending a user's file leaves it the user's.
        if (!OwnedByUser(st) || st.st_gid != ::getegid())
            (void)::fchown(temporary.fd(), st.st_uid, st.st_gid);
    }

    QFile file;
    QBuffer empty;
    QIODevice* in = &empty;
    // When the file is missing, the edit reads an empty buffer, so it sees the same kind of input
    // either way.
    if (missing) {
        empty.open(QIODevice::ReadOnly);
    } else {
        if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return Fail(Step::Read, EIO);
        fd.Release();
        in = &file;
    }
    Output out(temporary.fd());
    const bool edited = edit(*in, out);
    // A write error is reported before the edit's own answer. An edit that returns false gives
    // Refused and leaves the old file as it was.
    if (!out.Ok())
        return Fail(Step::Write, out.error_);
    if (!edited)
        return Status::Refused;
    return temporary.Commit(name) ? Status::Ok : Fail(Step::Write, errno);
}

// Runs `act` under the folder's writers' lock and passes its result out in `error`. The status is
// Ok whatever `act` returns. Where flock is not supported, `act` runs without the lock.
SafeFile::Status SafeFile::Locked(const std::function<int()>& act, int& error)
{
    error = 0;
    const auto final = FinalPath(QFile::encodeName(path_), policy_.links);
    if (!final)
        return Status::NotRegular;
    Fd dir(::open(FolderOf(*final).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return Fail(Step::Folder, errno);
    FolderLock lock;
    if (const Status locked = lock.Take(dir.get()); locked != Status::Ok)
        return locked;
    error = act();
    return Status::Ok;
}

// Ignores the current content; a missing file is created.
SafeFile::Status SafeFile::Replace(const QByteArray& content)
{
    return Rewrite([&](QIODevice&, Output& out) { return out.Write(content); }, IfMissing::Create);
}

// Keeps the step and errno for FailureText and always returns Failed, so callers can return it
// directly.
SafeFile::Status SafeFile::Fail(Step step, int error) const
{
    failedStep_ = step;
    failedError_ = error;
    return Status::Failed;
}

// `aFile` decides whether ENOENT reads as a missing file or a missing folder. Other codes use
// strerror in lower case.
QString ErrorWords(int error, bool aFile)
{
    switch (error) {
    case EACCES:
    case EPERM: return translation::Tr("SafeFile", "permission denied");
    case ENOTDIR: return translation::Tr("SafeFile", "not a folder");
    case ENOENT: return aFile ? translation::Tr("SafeFile", "no such file") : translation::Tr("SafeFile", "no such folder");
    case ENOSPC:
    case EDQUOT: return translation::Tr("SafeFile", "the disk is full");
    case EROFS: return translation::Tr("SafeFile", "the file system is read-only");
    default: return QString::fromLocal8Bit(std::strerror(error)).toLower();
    }
}

QString SafeFile::FailureText() const
{
    const QString why = ErrorWords(failedError_, failedStep_ == Step::Read);
    QString what;
    switch (failedStep_) {
    case Step::Read: what = translation::Tr("SafeFile", "%1 could not be read"); break;
    case Step::Write: what = translation::Tr("SafeFile", "%1 could not be written"); break;
    case Step::Folder: what = translation::Tr("SafeFile", "the folder %1 could not be opened"); break;
    case Step::FolderWrite: what = translation::Tr("SafeFile", "the folder %1 could not be written to"); break;
    }
    const bool folder = failedStep_ == Step::Folder || failedStep_ == Step::FolderWrite;
    // The two folder steps name the resolved path's folder instead of the file.
    return what.arg(QFile::decodeName(folder ? FolderOf(final_) : final_)) + QStringLiteral(" (") + why + QLatin1Char(')');
}

QString SafeFile::Why(Status status, qint64 cap) const
{
    // Until a call has resolved the path, messages use the path as given.
    const QString file = final_.isEmpty() ? path_ : QFile::decodeName(final_);
    // 1048576 gives "1 MiB", 2048 gives "2 KiB", and 1026 gives "1026 bytes".
    const auto size = [](qint64 bytes) {
        if (bytes > 0 && bytes % (1 << 20) == 0)
            return translation::Tr("SafeFile", "%1 MiB").arg(bytes >> 20);
        if (bytes > 0 && bytes % (1 << 10) == 0)
            return translation::Tr("SafeFile", "%1 KiB").arg(bytes >> 10);
        return translation::Tr("SafeFile", "%1 bytes").arg(bytes);
    };
    switch (status) {
    case Status::Ok: return {};
    case Status::Missing: return translation::Tr("SafeFile", "%1 is missing").arg(file);
    case Status::NotRegular: return translation::Tr("SafeFile", "%1 is not a regular file").arg(file);
    case Status::ReadOnly: return translation::Tr("SafeFile", "%1 is read-only").arg(file);
    case Status::NotOwned: return translation::Tr("SafeFile", "%1 belongs to someone else").arg(file);
    case Status::TooLarge: return translation::Tr("SafeFile", "%1 is larger than %2").arg(file, size(cap));
    case Status::Busy: return translation::Tr("SafeFile", "another program has held %1 locked for too long").arg(file);
    case Status::Refused: return translation::Tr("SafeFile", "%1 was left as it was").arg(file);
    case Status::Failed: return FailureText();
    }
    // Reached only for a value outside the enum.
    return {};
}

// Fixed, untranslated words for each status, unlike the sentences Why gives.
const char* StatusName(SafeFile::Status status)
{
    switch (status) {
    case SafeFile::Status::Ok: return "ok";
    case SafeFile::Status::Missing: return "missing";
    case SafeFile::Status::NotRegular: return "not a regular file";
    case SafeFile::Status::ReadOnly: return "read-only";
    case SafeFile::Status::NotOwned: return "owned by someone else";
    case SafeFile::Status::TooLarge: return "too large";
    case SafeFile::Status::Busy: return "locked by another writer";
    case SafeFile::Status::Refused: return "refused";
    case SafeFile::Status::Failed: return "failed";
    }
    return "?";
}

} // namespace platform

#endif
