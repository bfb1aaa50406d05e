// The careful reader and writer of the user's small files, on real files:
// links, FIFOs, read-only files, a full disk, a held lock, several writers.
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TestSupport.h"

using platform::SafeFile;
using Status = SafeFile::Status;

namespace {

// Each test gets a fresh QTemporaryDir as its folder. The helpers make files there with exact
// modes, read them back, stat them and list the folder, so every case can check both what SafeFile
// returned and what it left on disk.
class SafeFileTest : public ::testing::Test {
protected:
    // An ASSERT that fails in SetUp ends the test before its body, so no case runs against a
    // folder that was never made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString At(const QString& name) const { return dir_.path() + "/" + name; }
    static QByteArray Local(const QString& path) { return QFile::encodeName(path); }

    // Put sets the mode with chmod after writing, so the bits are exactly `mode` whatever the
    // umask; with 0444 the file is read-only even to the process that made it.
    static void Put(const QString& path, const QByteArray& text, mode_t mode = 0644)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
        f.close();
        ASSERT_EQ(::chmod(Local(path).constData(), mode), 0);
    }
    static std::string Text(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as "(unreadable)" rather than as empty text, so a
        // missing file never passes for an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
    }
    static mode_t ModeOf(const QString& path)
    {
        // lstat reports a link as a link, not as its target; if lstat fails, the zeroed struct
        // gives mode 0, which matches no file type.
        struct stat st {};
        ::lstat(Local(path).constData(), &st);
        return st.st_mode;
    }
    // Everything in the folder, hidden entries too.
    std::string Entries() const
    {
        // QDir lists names in its default name order, so the expected strings give entries
        // alphabetically; hidden and system entries are included so that a leftover temporary
        // cannot escape the check.
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(", ")
            .toStdString();
    }

    QTemporaryDir dir_;
};

// The first field picks how links are treated; the second marks the file secret, which the tests
// below tie to mode 0600, refused links and owner checks.
const SafeFile::Policy kRefuseLinks{SafeFile::Links::Refuse, false};
const SafeFile::Policy kFollowLinks{SafeFile::Links::WriteTarget, false};
const SafeFile::Policy kSecret{SafeFile::Links::Refuse, true};

// An edit that keeps what the file holds and adds `line` at its end.
SafeFile::Edit AddingLine(const QByteArray& line)
{
    // The copy runs first and && skips the append when the copy fails; the lambda's result is what
    // Rewrite takes as the edit's success.
    return [line](QIODevice& in, SafeFile::Output& out) {
        return out.CopyFrom(in, 0, in.size()) && out.Write(line + '\n');
    };
}

TEST_F(SafeFileTest, ReadingTakesOnlyARegularFileWithinTheCap)
{
    Put(At("file"), "0123456789");
    Put(At("elsewhere"), "linked");
    ASSERT_EQ(::mkfifo(Local(At("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("elsewhere", Local(At("link")).constData()), 0);
    ASSERT_EQ(::symlink("fifo", Local(At("link-to-fifo")).constData()), 0);
    ASSERT_TRUE(QDir().mkdir(At("folder")));
    // A cap of 9 on the 10-byte file gives TooLarge while a cap of 10 reads it, so the cap is the
    // largest size accepted; following a link still refuses a FIFO behind it.
    struct Case {
        const char* name;
        SafeFile::Policy policy;
        qint64 cap;
        Status status;
        QByteArray content;
    } const cases[] = {
        {"file", kRefuseLinks, 10, Status::Ok, "0123456789"},
        {"file", kRefuseLinks, 9, Status::TooLarge, {}},
        {"missing", kRefuseLinks, 10, Status::Missing, {}},
        {"fifo", kRefuseLinks, 10, Status::NotRegular, {}},
        {"folder", kRefuseLinks, 10, Status::NotRegular, {}},
        {"link", kRefuseLinks, 10, Status::NotRegular, {}},
        {"link", kFollowLinks, 10, Status::Ok, "linked"},
        {"link-to-fifo", kFollowLinks, 10, Status::NotRegular, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " cap " << c.cap);
        // Reset before each call so that, for the failing cases, the check proves ReadAll leaves
        // its output alone unless it returns Ok.
        QByteArray content = "(untouched)";
        // Comparing status names makes a failure print names rather than enum numbers.
        EXPECT_STREQ(platform::StatusName(SafeFile(At(c.name), c.policy).ReadAll(content, c.cap)),
                     platform::StatusName(c.status));
        EXPECT_EQ(content.toStdString(), c.status == Status::Ok ? c.content.toStdString() : "(untouched)");
    }
}

TEST_F(SafeFileTest, ASecretIsTheUsersAloneAndNeverALink)
{
    // Made new, it is readable by the user alone, whatever the umask.
    ASSERT_EQ(SafeFile(At("token"), kSecret).Replace("abc\n"), Status::Ok);
    // Masking with 07777 keeps the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(ModeOf(At("token")) & 07777, 0600u);
    // Rewritten, it loses what others could do with it.
    ASSERT_EQ(::chmod(Local(At("token")).constData(), 0644), 0);
    ASSERT_EQ(SafeFile(At("token"), kSecret).Replace("def\n"), Status::Ok);
    EXPECT_EQ(ModeOf(At("token")) & 07777, 0600u);
    EXPECT_EQ(Text(At("token")), "def\n");

    // A link in its place is neither read nor written, nor is its target.
    Put(At("target"), "theirs\n");
    ASSERT_EQ(::symlink("target", Local(At("linked")).constData()), 0);
    QByteArray content;
    EXPECT_EQ(SafeFile(At("linked"), kSecret).ReadAll(content, 100), Status::NotRegular);
    EXPECT_EQ(SafeFile(At("linked"), kSecret).Replace("mine\n"), Status::NotRegular);
    EXPECT_TRUE(S_ISLNK(ModeOf(At("linked"))));
    EXPECT_EQ(Text(At("target")), "theirs\n");

    // Someone else's file is refused (only root can make one here).
    if (::geteuid() == 0) {
        Put(At("foreign"), "x\n", 0600);
        ASSERT_EQ(::chown(Local(At("foreign")).constData(), 65534, 65534), 0);
        EXPECT_EQ(SafeFile(At("foreign"), kSecret).ReadAll(content, 100), Status::NotOwned);
        EXPECT_EQ(SafeFile(At("foreign"), kSecret).Replace("y\n"), Status::NotOwned);
        EXPECT_EQ(Text(At("foreign")), "x\n");
    }
}

TEST_F(SafeFileTest, WhatCannotBeWrittenIsLeftAsItWas)
{
    Put(At("read-only"), "kept\n", 0444);
    Put(At("file"), "kept\n");
    ASSERT_EQ(::mkfifo(Local(At("fifo")).constData(), 0600), 0);
    struct Case {
        const char* name;
        std::function<Status()> write;
        Status status;
    } const cases[] = {
        {"read-only", [&] { return SafeFile(At("read-only")).Replace("new\n"); }, Status::ReadOnly},
        {"read-only", [&] { return SafeFile(At("read-only")).Rewrite(AddingLine("new")); }, Status::ReadOnly},
        {"fifo", [&] { return SafeFile(At("fifo")).Replace("new\n"); }, Status::NotRegular},
        {"file", [&] { return SafeFile(At("file")).Rewrite([](QIODevice&, SafeFile::Output& out) {
                      // An edit that writes part of its output and then returns false gives
                      // Refused, and the check after the loop shows that none of "half" reached
                      // the file.
                      out.Write("half");
                      return false;
                  }); },
         Status::Refused},
        {"missing", [&] { return SafeFile(At("missing")).Rewrite([](QIODevice&, SafeFile::Output& out) {
                         return out.Write("new\n");
                     }); },
         Status::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(platform::StatusName(c.write()), platform::StatusName(c.status));
    }
    EXPECT_EQ(Text(At("read-only")), "kept\n");
    EXPECT_EQ(ModeOf(At("read-only")) & 07777, 0444u);
    EXPECT_EQ(Text(At("file")), "kept\n");
    EXPECT_TRUE(S_ISFIFO(ModeOf(At("fifo"))));
    // Only the three files made above remain: no failed write left a temporary or made a new file.
    EXPECT_EQ(Entries(), "fifo, file, read-only");
}

// A writer clears away the temporaries a killed writer of the same file
// left behind, and nothing else: the user's own files beside it that merely
// look alike stay.
TEST_F(SafeFileTest, OnlyItsOwnTemporariesAreCleared)
{
    // Each name here misses the writer's temporary pattern in one way, judged by the one that is
    // cleared: another suffix, seven or five trailing characters instead of six, an empty or
    // non-digit number, an underscore, or another file's name.
    const char* kept[] = {"colours.gpl.tmp-backup", "colours.gpl.tmp-123-abcdefg", "colours.gpl.tmp-123-abcde",
                          "colours.gpl.tmp--abcdef", "colours.gpl.tmp-12x-abcdef", "colours.gpl.tmp-123-abc_ef",
                          "other.gpl.tmp-123-abcdef"};
    for (const char* name : kept)
        Put(At(name), "the user's\n");
    // This name matches the pattern: the file's name, ".tmp-", digits, "-" and six letters or
    // digits of mixed case.
    Put(At("colours.gpl.tmp-123-aB3dEf"), "half written");
    ASSERT_EQ(SafeFile(At("colours.gpl")).Replace("new\n"), Status::Ok);
    EXPECT_EQ(Text(At("colours.gpl")), "new\n");
    for (const char* name : kept)
        EXPECT_EQ(Text(At(name)), "the user's\n") << name;
    EXPECT_FALSE(QFile::exists(At("colours.gpl.tmp-123-aB3dEf"))) << "a killed writer's temporary is left";
    // A new file takes the usual mode.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(ModeOf(At("colours.gpl")) & 07777, 0666u & ~mask);
}

// A write that fails says why as the system does: the folder or the file,
// and the reason.
TEST_F(SafeFileTest, AFailureNamesWhatFailedAndWhy)
{
    Put(At("plain"), "x");
    ASSERT_TRUE(QDir().mkdir(At("locked")));
    // The test folder stays 0755 while "locked" becomes 0555, so the refusal comes from the inner
    // folder alone; each case runs only once `other` reports Acting.
    ASSERT_EQ(::chmod(Local(dir_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(Local(At("locked")).constData(), 0555), 0);
    ASSERT_EQ(::symlink("nowhere", Local(At("dangling")).constData()), 0);
    // All three cases fail at the folder, not at the file: a plain file in its place reads "not a
    // folder", a link to nothing reads "no such folder", and a folder without write permission
    // reads "permission denied", each with the folder's full path.
    const struct Case {
        const char* name;
        QString path;
        QString said;
    } cases[] = {
        {"a file in place of the folder", At("plain/file"), "the folder " + At("plain") + " could not be opened (not a folder)"},
        {"a dangling link in place of the folder", At("dangling/file"),
         "the folder " + At("dangling") + " could not be opened (no such folder)"},
        {"a folder without write permission", At("locked/file"),
         "the folder " + At("locked") + " could not be written to (permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::NotTheOwner other;
        ASSERT_TRUE(other.Acting());
        SafeFile file(c.path);
        EXPECT_EQ(file.Replace("new\n"), Status::Failed);
        EXPECT_EQ(file.FailureText().toStdString(), c.said.toStdString());
    }
}

TEST_F(SafeFileTest, AFullDiskLeavesTheFileAsItWas)
{
    // A small file system of the test's own; where none can be mounted, the test is skipped with
    // the reason instead of failing.
    testsupport::SmallTmpfs fs(64);
    if (!fs.Mounted())
        GTEST_SKIP() << "no full disk to write to: " << fs.Why().toStdString();
    const QString file = fs.Path() + "/history";
    Put(file, "one\ntwo\n");
    fs.Fill();
    // On the filled disk, both an 8192-byte append through Rewrite and an 8192-byte Replace fail.
    EXPECT_EQ(SafeFile(file).Rewrite(AddingLine(QByteArray(8192, 'x'))), Status::Failed);
    SafeFile replaced(file);
    EXPECT_EQ(replaced.Replace(QByteArray(8192, 'y')), Status::Failed);
    EXPECT_EQ(replaced.FailureText().toStdString(), file.toStdString() + " could not be written (the disk is full)");
    EXPECT_EQ(Text(file), "one\ntwo\n");
    // Only the filler and the file remain, so neither failed write left a partial temporary.
    EXPECT_EQ(QDir(fs.Path()).entryList(QDir::Files | QDir::Hidden).join(", ").toStdString(), "filler, history");
}

TEST_F(SafeFileTest, WritersAtOnceEachGetTheirTurn)
{
    // Four writers, each with opens of its own, add 30 lines each to a file
    // and replace a second file whole: every write lands, the first file
    // holds every line in the order written, and the second file is one
    // writer's whole text.
    constexpr int kWriters = 4, kLines = 30, kKept = kWriters * kLines;
    std::vector<std::thread> writers;
    // Each thread counts only into its own slot, so the counts need no lock and are read only
    // after every join.
    std::vector<int> failures(kWriters, 0);
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLines; ++i) {
                const QByteArray line = QByteArray::number(w) + ":" + QByteArray::number(i);
                // IfMissing::Create lets whichever writer comes first make the history file; the
                // others find it there.
                if (SafeFile(At("history")).Rewrite(AddingLine(line), SafeFile::IfMissing::Create) != Status::Ok)
                    ++failures[w];
                if (SafeFile(At("whole")).Replace(QByteArray(4096, char('a' + w)) + '\n') != Status::Ok)
                    ++failures[w];
            }
        });
    for (std::thread& t : writers)
        t.join();
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(failures[w], 0) << "writer " << w;

    const QList<QByteArray> lines = QByteArray::fromStdString(Text(At("history"))).split('\n');
    // 4 writers × 30 lines give 120 lines, and the trailing newline makes split return one more,
    // empty, element.
    ASSERT_EQ(lines.size(), kKept + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    // Each writer's lines come in its own order, each once.
    std::vector<int> next(kWriters, -1);
    for (int i = 0; i < kKept; ++i) {
        const QList<QByteArray> parts = lines[i].split(':');
        ASSERT_EQ(parts.size(), 2) << lines[i].toStdString();
        const int w = parts[0].toInt(), n = parts[1].toInt();
        ASSERT_TRUE(w >= 0 && w < kWriters) << lines[i].toStdString();
        EXPECT_GT(n, next[w]) << lines[i].toStdString();
        next[w] = n;
    }
    // Each writer's last line came after its 29 others.
    for (int w = 0; w < kWriters; ++w)
        EXPECT_EQ(next[w], kLines - 1) << "writer " << w << "'s last line is there";
    const std::string whole = Text(At("whole"));
    ASSERT_EQ(whole.size(), 4097u);
    // A file made of one letter throughout proves that no two writers' Replace outputs were mixed.
    EXPECT_EQ(whole, std::string(4096, whole[0]) + "\n");
    EXPECT_EQ(Entries(), "history, whole");
}

TEST_F(SafeFileTest, AWriterThatHoldsTheLockTooLongIsNotWaitedForEver)
{
    Put(At("file"), "kept\n");
    // Another writer, stopped while it holds the folder's lock.
    const int held = ::open(Local(dir_.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // While the lock is held, Replace gives up with Busy and leaves the file as it was.
    EXPECT_EQ(SafeFile(At("file")).Replace("new\n"), Status::Busy);
    EXPECT_EQ(Text(At("file")), "kept\n");
    // Readers do not wait for it.
    QByteArray content;
    EXPECT_EQ(SafeFile(At("file")).ReadAll(content, 100), Status::Ok);
    ::close(held);
    // Closing the descriptor released the lock, so the same Replace now succeeds.
    EXPECT_EQ(SafeFile(At("file")).Replace("new\n"), Status::Ok);
    EXPECT_EQ(Text(At("file")), "new\n");
}

} // namespace
