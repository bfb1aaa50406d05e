#pragma once
// Careful reading and writing of the small files the program keeps for the
// user (the settings store, and whatever else lives in its configuration
// folder). Such a file is the user's as much as ours, and more than one
// copy of the program may write it at once, so:
//
// - it is opened without blocking (a FIFO put in its place is refused, never
//   waited on), and only a regular file is read or written;
// - a symbolic link in the file's place is either refused or, where the
//   file may be linked (a dotfile manager links settings files into a
//   repository of its own), followed to its target, which is updated while
//   the link stays (links among the folders above are followed either way);
// - a file without write permission for the user is left as it is;
// - every change takes an advisory lock (flock on the folder holding the
//   file), reads the file through one open, writes a temporary file beside
//   it, syncs it and renames it over the file, all while the lock is held:
//   two writers at once neither tear the file nor lose the other's change;
// - the temporary is named "<name>.tmp-<pid>-XXXXXX" (six letters or
//   digits); one left behind by a writer that was killed is removed by the
//   next writer, and nothing else is: a file of the user's named
//   "<name>.tmp-backup" stays;
// - every write is checked, and one that fails anywhere (a full disk)
//   leaves the file exactly as it was.
//
// Readers take no lock: a writer replaces the file whole with a rename, so
// an open file is a consistent snapshot.
//
// For example, a history of picks, one line a pick, a line added by an edit
// of the whole:
//     SafeFile history(folder + "/history");
//     history.Rewrite(addLine, SafeFile::IfMissing::Create);     history.ReadAll(text, 1024 * 1024);
// and a secret for the user alone, never read or written through a link:
//     SafeFile token(folder + "/token", {SafeFile::Links::Refuse, true});
//     token.ReadAll(text, 4096);                  token.Replace(text + '\n');
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace platform {

class SafeFile {
public:
    enum class Links {
        Refuse,      // a link in the file's place is not read nor written
        WriteTarget, // links are followed; the final target is read and replaced
    };
    struct Policy {
        Links links = Links::Refuse;
        // The file must be owned by the user (anyone else's is refused) and
        // what is written is readable by the user alone: for secrets.
        bool userOnly = false;
    };

    enum class Status {
        Ok,
        Missing,    // there is no such file (and none was to be made)
        NotRegular, // a FIFO, a folder, a device, or a link where none is allowed
        ReadOnly,   // the user has no write permission for the file
        NotOwned,   // userOnly, and someone else owns the file
        TooLarge,   // longer than the caller's cap
        Busy,       // another writer held the lock for too long
        Refused,    // the caller's edit gave up
        Failed,     // any other failure: nothing was changed
    };

    // Where the new content goes. Every write is checked; after the first
    // failure the rest do nothing and the change is abandoned.
    class Output {
    public:
        bool Write(const char* data, qint64 size);
        bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
        // Copies bytes [from, to) of `in`.
        bool CopyFrom(QIODevice& in, qint64 from, qint64 to);
        bool Ok() const { return fd_ >= 0 && ok_; }

    private:
        friend class SafeFile;
        explicit Output(int fd) : fd_(fd) {}
        int fd_;
        bool ok_ = true;
        int error_ = 0; // errno of the write that failed
    };

    // Gets the current content (`in`, open for reading and positioned at
    // its start; empty when the file is missing) and writes the new content
    // whole to `out`. Returning false abandons the change.
    using Edit = std::function<bool(QIODevice& in, Output& out)>;

    explicit SafeFile(QString path);
    SafeFile(QString path, Policy policy);

    const QString& Path() const { return path_; }

    // Reads the whole file when it is at most maxBytes long.
    Status ReadAll(QByteArray& content, qint64 maxBytes) const;
    // All of `in` from where it stands, when that is at most maxBytes;
    // nothing for more, without reading more than one byte past the cap (a
    // file written in place may grow while it is read).
    static std::optional<QByteArray> ReadCapped(QIODevice& in, qint64 maxBytes);
    // Hands an open snapshot of the file to `read`, for a file too large to
    // hold. Ok when the file was opened and `read` returned true.
    Status Read(const std::function<bool(QIODevice& in)>& read) const;

    enum class IfMissing { Fail, Create };
    // Replaces the file by what `edit` makes of it, under the lock. A new
    // file gets the mode 0666 (0600 with userOnly) less the umask; a
    // rewritten one keeps its mode (with userOnly, its owner's bits only).
    Status Rewrite(const Edit& edit, IfMissing ifMissing = IfMissing::Fail);
    // Runs `act` under the same lock, on the folder of the file itself (the
    // end of a chain of links): a rename or a removal of the file that no
    // writer is in the middle of. `act` returns 0, or the errno of its
    // failure, which is handed back in `error`. Ok when the lock was had
    // (or the file system has none) and `act` ran.
    Status Locked(const std::function<int()>& act, int& error);
    // Replaces the whole content, making the file if it is missing.
    Status Replace(const QByteArray& content);

    // How long a writer waits for another's lock before giving up (Busy).
    static constexpr int kLockWaitMs = 5000;

    // Why the last call returned `status`, for a message, naming the file:
    // "/f/history is read-only", "/f/history is larger than 1 MiB" (with
    // the caller's cap), or for Failed the FailureText below. Empty for Ok.
    QString Why(Status status, qint64 cap = 0) const;

    // After a call that returned Failed (or Missing): what could not be done,
    // with the system's reason, for a message. "/f/history could not be
    // written (the disk is full)", "the folder /f could not be written to
    // (permission denied)", "the folder /f could not be opened (not a
    // folder)".
    QString FailureText() const;

private:
    enum class Step { Read, Write, Folder, FolderWrite };
    Status Fail(Step step, int error) const;

    QString path_;
    Policy policy_;
    // The file the last call went to (the end of a chain of links), and the
    // step that failed last with its errno.
    mutable QByteArray final_;
    mutable Step failedStep_ = Step::Write;
    mutable int failedError_ = 0;
};

// The system's reason for a failure (an errno value) in words for a message:
// "permission denied", "not a folder", "no such folder" (with aFile, "no
// such file"), "the disk is full".
QString ErrorWords(int error, bool aFile = false);

// A readable name for a status, for messages and test failures.
const char* StatusName(SafeFile::Status status);

} // namespace platform
