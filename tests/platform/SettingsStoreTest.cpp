/*
 * Tests a settings store that keeps registry-style keys as text files under the configuration
 * folder that XDG_CONFIG_HOME or HOME names, one ".reg" file per key path, with each value on a
 * line such as "Name"=dword:xxxxxxxx or a quoted string. The fixture points XDG_CONFIG_HOME at an
 * empty temporary folder for each test and puts the old value back afterwards. Its helpers read
 * and write the key's file directly, so a test can plant odd contents and check the exact bytes a
 * write leaves. The later fixtures add links, FIFOs, read-only files and full disks, and the
 * writer suites run this same binary again, filtered to a SettingsStoreWriterChild test, with each
 * child's role passed in environment variables.
 */
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TestSupport.h"

using platform::SettingsKey;

namespace {

// Key paths use backslashes between their parts; as KeyFile shows, this one is stored as
// "Software/RGB Colour Picker.reg" under tinquor in the configuration folder.
const std::string kKey = "Software\\RGB Colour Picker";

// Every case gets an empty configuration folder of its own; the user's real
// settings are never in reach.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The old value is kept and put back in TearDown, so later tests see the environment they
        // started with.
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // The store's file in the configuration folder the environment names.
    QString KeyFile() const
    {
        // Read from the environment on each call, so a test that points XDG_CONFIG_HOME elsewhere,
        // as the full-disk test does, reaches the store there.
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/tinquor/Software/RGB Colour Picker.reg";
    }

    QByteArray FileText() const
    {
        QFile f(KeyFile());
        // A missing or unreadable file gives empty text; tests that need to tell the two apart
        // check existence separately.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void SetFileText(const QByteArray& text)
    {
        // The folders are made first because a test can plant a key's file before any SettingsKey
        // has created them; the QFile closes, and so flushes, when the function returns.
        QDir().mkpath(QFileInfo(KeyFile()).absolutePath());
        QFile f(KeyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QTemporaryDir dir_;
    QByteArray saved_;
};

TEST_F(SettingsStore, OpeningWithoutCreateNeedsAnExistingKey)
{
    SettingsKey key;
    // Without create, Open fails and leaves no file; with create, it makes an empty file that a
    // second key can then open without create.
    EXPECT_FALSE(key.Open(kKey, false));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(QFile::exists(KeyFile()));

    EXPECT_TRUE(key.Open(kKey, true));
    EXPECT_TRUE(key.IsOpen());
    EXPECT_TRUE(QFile::exists(KeyFile()));
    EXPECT_TRUE(FileText().isEmpty());

    SettingsKey again;
    EXPECT_TRUE(again.Open(kKey, false));
}

TEST_F(SettingsStore, ClosedKeyNeitherReadsNorWrites)
{
    SettingsKey key;
    // v stays 5 through every failed call, so a failed read does not touch its output.
    std::int32_t v = 5;
    EXPECT_FALSE(key.ReadInteger("Method", v));
    EXPECT_FALSE(key.WriteInteger("Method", 1));
    ASSERT_TRUE(key.Open(kKey, true));
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteInteger("Method", 1));
    EXPECT_TRUE(FileText().isEmpty());
    EXPECT_EQ(v, 5);
}

// Values are written as eight lowercase hex digits of their 32-bit two's-complement pattern: 257
// is 0x101, so 00000101; -1 is ffffffff; INT32_MIN is 80000000.
TEST_F(SettingsStore, IntegersRoundTripAsDwordLines)
{
    struct Case {
        std::int32_t value;
        const char* line;
    } const cases[] = {
        {0, "\"Method\"=dword:00000000\n"},
        {2, "\"Method\"=dword:00000002\n"},
        {257, "\"Method\"=dword:00000101\n"},
        {-1, "\"Method\"=dword:ffffffff\n"},
        {INT32_MIN, "\"Method\"=dword:80000000\n"},
        {INT32_MAX, "\"Method\"=dword:7fffffff\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, true));
        ASSERT_TRUE(key.WriteInteger("Method", c.value));
        // The file holds exactly one line in every case, so each write replaced the previous
        // case's line instead of adding another.
        EXPECT_EQ(FileText(), QByteArray(c.line));
        SettingsKey reader;
        ASSERT_TRUE(reader.Open(kKey, false));
        std::int32_t v = 12345;
        ASSERT_TRUE(reader.ReadInteger("Method", v));
        EXPECT_EQ(v, c.value);
    }
}

TEST_F(SettingsStore, AnythingButADwordIsNotAnInteger)
{
    // Nine hex digits, a sign, an 0x prefix, a non-hex digit, another value type or a name that is
    // not wholly quoted all fail to read as an integer, and the out value stays 77.
    const char* const files[] = {
        "",                               // no value at all
        "\"Other\"=dword:00000001\n",     // another value only
        "\"Method\"=\"1\"\n",             // a text value
        "\"Method\"=dword:\n",
        "\"Method\"=dword:123456789\n",   // more than 32 bits
        "\"Method\"=dword:0000000g\n",
        "\"Method\"=dword:-0000001\n",
        "\"Method\"=dword:0x000001\n",
        "\"Method\"=hex:01,00,00,00\n",
        "\"Method=dword:00000001\n",      // unterminated name
        "Method=dword:00000001\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        SetFileText(text);
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        std::int32_t v = 77;
        EXPECT_FALSE(key.ReadInteger("Method", v));
        EXPECT_EQ(v, 77);
    }
}

TEST_F(SettingsStore, ValueNamesIgnoreCaseAndAllowQuotes)
{
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(key.WriteInteger("Method", 1));
    // Names match without regard to case, so writing METHOD rewrites the Method line; only one
    // such line remains, and it holds 2.
    ASSERT_TRUE(key.WriteInteger("METHOD", 2));
    ASSERT_TRUE(key.WriteInteger("odd \"name\" \\ here", 3));
    std::int32_t v = 0;
    ASSERT_TRUE(key.ReadInteger("method", v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(key.ReadInteger("odd \"name\" \\ here", v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(FileText().toLower().count("\"method\""), 1);

    const QByteArray before = FileText();
    // A name holding a line break or a carriage return is refused, and the file is left byte for
    // byte as before.
    EXPECT_FALSE(key.WriteInteger("two\nlines", 4));
    EXPECT_FALSE(key.WriteString("Method\r", "x"));
    EXPECT_EQ(FileText(), before);
}

TEST_F(SettingsStore, WritesKeepTheOtherValuesAndLines)
{
    // The hand-written comment line is kept. "Method" holds a string, so it does not read as an
    // integer, and WriteInteger replaces that line where it stands.
    SetFileText("; kept by hand\n\"Method\"=\"text\"\n\"Zoom\"=dword:00000004\n");
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, false));
    std::int32_t v = 0;
    EXPECT_FALSE(key.ReadInteger("Method", v));
    ASSERT_TRUE(key.WriteInteger("Method", 0));
    ASSERT_TRUE(key.WriteString("Note", "a \"quoted\" line\nbreak"));
    ASSERT_TRUE(key.ReadInteger("Method", v));
    EXPECT_EQ(v, 0);
    ASSERT_TRUE(key.ReadInteger("Zoom", v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(key.ReadInteger("Note", v));
    // A new value goes at the end; inside a string, quotes are written as \" and the line break
    // becomes a space, so the value stays on one line.
    EXPECT_EQ(FileText(),
              "; kept by hand\n\"Method\"=dword:00000000\n\"Zoom\"=dword:00000004\n"
              "\"Note\"=\"a \\\"quoted\\\" line break\"\n");
}

TEST_F(SettingsStore, KeyRemovedAfterOpeningFailsWritesAndStaysRemoved)
{
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(key.WriteInteger("Method", 1));
    ASSERT_TRUE(SettingsKey::DeleteKey(kKey));
    EXPECT_FALSE(QFile::exists(KeyFile()));

    std::int32_t v = 0;
    // After DeleteKey, the still-open key can neither read nor write, and its failed write does
    // not bring the file back.
    EXPECT_FALSE(key.ReadInteger("Method", v));
    EXPECT_FALSE(key.WriteInteger("Method", 2));
    EXPECT_FALSE(QFile::exists(KeyFile()));
    SettingsKey reopened;
    EXPECT_FALSE(reopened.Open(kKey, false));
    // Deleting a key that is already gone reports failure.
    EXPECT_FALSE(SettingsKey::DeleteKey(kKey));
}

TEST_F(SettingsStore, DeletingAKeyTakesItsSubkeys)
{
    SettingsKey sub;
    // The subkey is opened first so that it exists under the key when the key is deleted;
    // DeleteKey takes it too, while other keys can still be made afterwards.
    ASSERT_TRUE(sub.Open(kKey + "\\Sub", true));
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(SettingsKey::DeleteKey(kKey));
    SettingsKey probe;
    EXPECT_FALSE(probe.Open(kKey + "\\Sub", false));
    EXPECT_TRUE(probe.Open("Software\\Other", true));
}

TEST_F(SettingsStore, PathsThatLeaveTheSettingsFolderAreRefused)
{
    // An empty path, a lone separator, "." or ".." parts and a forward slash are each refused both
    // by Open with create and by DeleteKey, and nothing is made in the folder.
    const char* const paths[] = {"", "\\", "..", "Software\\..\\..\\escape", "Software\\.", "Software/escape",
                                 "..\\escape"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        SettingsKey key;
        EXPECT_FALSE(key.Open(path, true));
        EXPECT_FALSE(SettingsKey::DeleteKey(path));
    }
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(SettingsStore, AStoreThatCannotBeMadeFailsToCreateTheKey)
{
    // A file where the settings folder belongs: no folder can be made there,
    // whoever runs the test.
    QFile blocker(dir_.path() + "/tinquor");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsKey key;
    EXPECT_FALSE(key.Open(kKey, true));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteInteger("Method", 0));
}

TEST_F(SettingsStore, ARewriteChangesOnlyItsOwnLine)
{
    // Only the Method line's value changes. Bytes in other encodings, blank lines and lone CRs
    // stay; a replaced line keeps its own ending; an appended line takes CRLF when the file's
    // lines use it and LF otherwise; an open last line is closed first.
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    } const cases[] = {
        {"other encodings, blank lines and lone carriage returns stay",
         "\"Owner\"=\"Ren\xe9" "e\"\n\n\"Method\"=dword:00000001\n\n\n\"Note\"=\"a\rb\"\n",
         "\"Owner\"=\"Ren\xe9" "e\"\n\n\"Method\"=dword:00000002\n\n\n\"Note\"=\"a\rb\"\n"},
        {"CRLF lines stay CRLF, and an appended line takes their ending",
         "\"Comment\"=\"x\"\r\n\r\n",
         "\"Comment\"=\"x\"\r\n\r\n\"Method\"=dword:00000002\r\n"},
        {"the value's line keeps its own ending",
         "\"A\"=\"1\"\n\"Method\"=dword:00000001\r\n\"B\"=\"2\"",
         "\"A\"=\"1\"\n\"Method\"=dword:00000002\r\n\"B\"=\"2\""},
        {"a last line left open stays open when it is the value",
         "\"A\"=\"1\"\r\n\"Method\"=dword:00000001",
         "\"A\"=\"1\"\r\n\"Method\"=dword:00000002"},
        {"a last line left open is closed before an appended value",
         "\"Comment\"=\"x\"",
         "\"Comment\"=\"x\"\n\"Method\"=dword:00000002\n"},
        {"only the first of two values of the name changes",
         "\"method\"=dword:00000001 \t\n\"Method\"=dword:00000005\n",
         "\"Method\"=dword:00000002\n\"Method\"=dword:00000005\n"},
        {"an empty store gets one line", "", "\"Method\"=dword:00000002\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFileText(c.before);
        // The 0604 mode set here must survive every write, as the stat below checks.
        ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0604), 0);
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        // When two lines carry the name, only the first is rewritten, and in canonical form:
        // "method" with trailing blanks becomes "Method" with none.
        ASSERT_TRUE(key.WriteInteger("Method", 2));
        EXPECT_EQ(FileText(), c.after);
        std::int32_t v = 0;
        EXPECT_TRUE(key.ReadInteger("Method", v));
        EXPECT_EQ(v, 2);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(KeyFile()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0604u) << "the store keeps its permissions";
    }
    EXPECT_EQ(QDir(QFileInfo(KeyFile()).absolutePath()).entryList(QDir::Files).size(), 1)
        << "no temporary file is left beside the store";
}

TEST_F(SettingsStore, LongLinesAndEndingsAcrossReadChunksAreKept)
{
    // A comment longer than any read, then the value whose CRLF straddles the
    // 64 KiB boundary between two reads, then a long value line of blanks.
    QByteArray comment = "\"Comment\"=\"" + QByteArray(200 * 1024, 'c') + "\"\n";
    // The value line is 23 bytes. The comment line is 204813 bytes, 8205 past a multiple of 64
    // KiB, so the padding is 65536 - 24 - 8205 = 57307 and 262143 bytes come before the CR. The CR
    // is therefore the last byte of the fourth 64 KiB chunk and the LF the first byte of the
    // fifth.
    QByteArray padding(65536 - 24 - comment.size() % 65536, 'p');
    // The padding ends in a newline so that the value line starts on its own.
    padding.back() = '\n';
    const QByteArray value = "\"Method\"=dword:00000001";
    // A value line followed by 100 KiB of blanks, longer than one read, must still read as 4.
    const QByteArray tail = "\"Wide\"=dword:00000004" + QByteArray(100 * 1024, ' ') + "\r\n";
    const QByteArray before = comment + padding + value + "\r\n" + tail;
    ASSERT_EQ((comment.size() + padding.size() + value.size()) % 65536, 65535);
    SetFileText(before);

    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, false));
    std::int32_t v = 0;
    ASSERT_TRUE(key.ReadInteger("Method", v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(key.ReadInteger("Wide", v));
    EXPECT_EQ(v, 4);
    ASSERT_TRUE(key.WriteInteger("Method", 2));
    QByteArray expected = before;
    expected.replace("dword:00000001", "dword:00000002");
    // EXPECT_TRUE on == keeps a failure from printing two files of over 300 KiB each.
    EXPECT_TRUE(FileText() == expected);
}

// Every text the store takes it reads back: one too long for a value line
// is refused, and the value kept before stays.
TEST_F(SettingsStore, ATextTooLongToReadBackIsRefused)
{
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, true));
    ASSERT_TRUE(key.WriteString("N", "before"));
    // "N"= and the quotes around the text take six bytes of the 64 KiB line.
    const std::string longest(65536 - 6, 'x'), over(longest.size() + 1, 'x');
    // 32767 é's take two bytes each in UTF-8, 65534 bytes, more than the 65530 that fit, so the
    // limit counts bytes, not characters.
    const std::string wide = QString(32767, QChar(0xE9)).toStdString();
    EXPECT_FALSE(SettingsKey::StringFits("N", over));
    EXPECT_FALSE(SettingsKey::StringFits("N", wide));
    EXPECT_FALSE(key.WriteString("N", over));
    EXPECT_FALSE(key.WriteString("N", wide));
    std::string read;
    ASSERT_TRUE(key.ReadString("N", read));
    // The refused writes left "before" in place.
    EXPECT_EQ(read, "before");

    ASSERT_TRUE(SettingsKey::StringFits("N", longest));
    ASSERT_TRUE(key.WriteString("N", longest));
    SettingsKey again;
    ASSERT_TRUE(again.Open(kKey, false));
    ASSERT_TRUE(again.ReadString("N", read));
    EXPECT_TRUE(read == longest);
}

TEST_F(SettingsStore, AHugeStoreIsStreamedNotHeld)
{
    // 100 MB of other lines around the value.
    QDir().mkpath(QFileInfo(KeyFile()).absolutePath());
    {
        QFile f(KeyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line is 1009 bytes, so the 100000 of them plus the value line come to just over 100
        // MB.
        const QByteArray line = "\"Pad\"=\"" + QByteArray(1000, 'x') + "\"\n";
        for (int i = 0; i < 50000; ++i)
            ASSERT_EQ(f.write(line), line.size());
        ASSERT_TRUE(f.write("\"Method\"=dword:00000001\n") > 0);
        for (int i = 0; i < 50000; ++i)
            ASSERT_EQ(f.write(line), line.size());
    }
    const qint64 size = QFileInfo(KeyFile()).size();
    ASSERT_GT(size, 100'000'000);

    struct rusage before;
    ::getrusage(RUSAGE_SELF, &before);
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, false));
    std::int32_t v = 0;
    ASSERT_TRUE(key.ReadInteger("Method", v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(key.WriteInteger("Method", 2));
    ASSERT_TRUE(key.WriteInteger("Added", 3));
    struct rusage after;
    ::getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is in kilobytes on Linux, so the peak may grow by less than 64 MiB while a 100 MB
    // store is read and rewritten.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak grew by " << after.ru_maxrss - before.ru_maxrss
                                                             << " KiB";

    ASSERT_TRUE(key.ReadInteger("Method", v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(key.ReadInteger("Added", v));
    EXPECT_EQ(v, 3);
    // Rewriting Method keeps its length, so the file grows only by the appended "Added" line, 23
    // bytes; sizeof counts the string's closing zero, hence the - 1.
    EXPECT_EQ(QFileInfo(KeyFile()).size(), size + qint64(sizeof("\"Added\"=dword:00000003\n") - 1));
}

TEST_F(SettingsStore, AWriteThatMeetsAFullDiskChangesNothing)
{
    // A small file system of its own holds the settings folder: full to the
    // last page, and with room for only a part of the new file.
    const QByteArray small = "\"Comment\"=\"kept\"\n";
    const QByteArray large = "\"Method\"=dword:00000001\n\"Comment\"=\"" + QByteArray(30000, 'k') + "\"\n";
    struct Case {
        const char* name;
        QByteArray store;
        // The room left free after Fill: none, or 16384 bytes, about half of the large store's 30
        // KB.
        qint64 leave;
    } const cases[] = {
        {"full, no value yet", small, 0},
        {"full, the value there", large, 0},
        {"room for half the copy", large, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::SmallTmpfs fs(64);
        if (!fs.Mounted())
            GTEST_SKIP() << "no full disk to write to: " << fs.Why().toStdString();
        // The store moves onto the small file system for this case; the variable is set back to
        // the fixture's folder at the end of the case.
        qputenv("XDG_CONFIG_HOME", fs.Path().toUtf8());
        SetFileText(c.store);
        ASSERT_EQ(FileText(), c.store);
        fs.Fill(c.leave);

        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        EXPECT_FALSE(key.WriteInteger("Method", 2));
        EXPECT_FALSE(key.WriteString("Other", "text"));
        // Both the integer write and the string write fail, and the store is byte for byte as it
        // was.
        EXPECT_TRUE(FileText() == c.store);
        EXPECT_EQ(QDir(QFileInfo(KeyFile()).absolutePath()).entryList(QDir::Files).size(), 1)
            << "no temporary file is left beside the store";
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
}

TEST_F(SettingsStore, NoConfigurationFolderKeepsNothing)
{
    const QByteArray home = qgetenv("HOME");
    // Recorded so that the check below objects to /.config/tinquor only if it appeared during this
    // test.
    const bool rootHadOne = QFileInfo::exists("/.config/tinquor");
    // Relative names would resolve against the working folder: a fresh one.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("cwd"));
    ASSERT_TRUE(QDir::setCurrent(dir_.path() + "/cwd"));
    // Unset, empty or relative values of the two variables all leave no usable folder, so Open,
    // WriteInteger and DeleteKey fail in every case.
    struct Case {
        const char* xdg;
        const char* home;
    } const cases[] = {
        {nullptr, nullptr},
        {"", ""},
        {"relative/config", nullptr},
        {nullptr, "relative-home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        c.xdg ? qputenv("XDG_CONFIG_HOME", c.xdg) : qunsetenv("XDG_CONFIG_HOME");
        c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
        SettingsKey key;
        EXPECT_FALSE(key.Open(kKey, true));
        EXPECT_FALSE(key.WriteInteger("Method", 0));
        EXPECT_FALSE(SettingsKey::DeleteKey(kKey));
    }
    qputenv("HOME", home);
    EXPECT_FALSE(!rootHadOne && QFileInfo::exists("/.config/tinquor"));
    // The fresh working folder is still empty, so no relative path was resolved against it.
    EXPECT_TRUE(QDir().isEmpty());
    QDir::setCurrent(cwd);

    // With only HOME, the store is the usual ~/.config one.
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", dir_.path().toUtf8());
    SettingsKey key;
    EXPECT_TRUE(key.Open(kKey, true));
    EXPECT_TRUE(QFileInfo::exists(dir_.path() + "/.config/tinquor/Software/RGB Colour Picker.reg"));
    qputenv("HOME", home);
}

// The store's file is the user's: linked in from elsewhere, made read-only,
// replaced by a FIFO, or saved by an editor that puts a byte-order mark
// first, it is dealt with as the user meant.
class SettingsStoreFile : public SettingsStore {
protected:
    static QByteArray Local(const QString& path) { return QFile::encodeName(path); }

    // follow picks stat or lstat; if the call fails, the zeroed struct is returned.
    static struct stat StatOf(const QString& path, bool follow = true)
    {
        struct stat st {};
        (follow ? ::stat : ::lstat)(Local(path).constData(), &st);
        return st;
    }

    // The files in the store's folder, hidden ones too.
    QStringList FolderEntries() const
    {
        return QDir(QFileInfo(KeyFile()).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QByteArray Text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
};

TEST_F(SettingsStoreFile, ALinkedStoreKeepsItsLinkAndItsTargetIsUpdated)
{
    // A dotfile manager keeps the real file in a folder of its own and links
    // it in, maybe through another link.
    struct Case {
        const char* name;
        QString link;   // what the store's link holds
        QString second; // a link between them, when not empty, and what it holds
    } const cases[] = {
        {"an absolute link", dir_.path() + "/dotfiles/tinquor.reg", {}},
        {"a relative link", "../../dotfiles/tinquor.reg", {}},
        {"a chain of two links", dir_.path() + "/middle.reg", dir_.path() + "/dotfiles/tinquor.reg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(dir_.path() + "/dotfiles"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(KeyFile()).absolutePath()));
        const QString target = dir_.path() + "/dotfiles/tinquor.reg";
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("; mine\n\"Method\"=dword:00000001\n");
        }
        if (!c.second.isEmpty()) {
            // In the chain case the store links to middle.reg, which links in turn to the target.
            ASSERT_EQ(::symlink(Local(c.second).constData(), Local(dir_.path() + "/middle.reg").constData()), 0);
        }
        // The relative target "../../dotfiles/tinquor.reg" is resolved from the link's own folder,
        // dir/tinquor/Software, and so reaches dir/dotfiles.
        ASSERT_EQ(::symlink(Local(c.link).constData(), Local(KeyFile()).constData()), 0);

        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        std::int32_t v = 0;
        ASSERT_TRUE(key.ReadInteger("Method", v));
        EXPECT_EQ(v, 1);
        ASSERT_TRUE(key.WriteInteger("Method", 2));
        ASSERT_TRUE(key.WriteInteger("Zoom", 4));

        EXPECT_TRUE(S_ISLNK(StatOf(KeyFile(), false).st_mode)) << "the store is still a link";
        char held[4096] = {};
        // readlink does not terminate what it writes, so its returned length sizes the string; a
        // -1 from a failure is clamped to 0.
        EXPECT_EQ(std::string(held, std::size_t(std::max<ssize_t>(0, ::readlink(Local(KeyFile()).constData(), held, sizeof held - 1)))), Local(c.link).toStdString())
            << "the link holds what it held";
        if (!c.second.isEmpty()) {
            EXPECT_TRUE(S_ISLNK(StatOf(dir_.path() + "/middle.reg", false).st_mode)) << "the link between is kept";
        }
        // The writes went through to the target: its comment line is kept, Method changed in place
        // and Zoom appended.
        EXPECT_EQ(Text(target).toStdString(), "; mine\n\"Method\"=dword:00000002\n\"Zoom\"=dword:00000004\n");
        EXPECT_EQ(FolderEntries().join(", ").toStdString(), "RGB Colour Picker.reg") << "nothing left beside the link";
        EXPECT_EQ(QDir(dir_.path() + "/dotfiles").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(", ").toStdString(),
                  "tinquor.reg")
            << "nothing left beside the target";
        // QFile::remove takes the link, not its target; the next case writes the target and makes
        // its own link afresh.
        ASSERT_TRUE(QFile::remove(KeyFile()));
        QFile::remove(dir_.path() + "/middle.reg");
    }
}

TEST_F(SettingsStoreFile, AFifoIsNeverWaitedOn)
{
    // Each step runs aside; should one wait on the FIFO, a writer is opened
    // on it so that the test ends, and fails.
    auto noWait = [&](const char* what, const QString& fifo, const std::function<void()>& step) {
        // Each step runs on a thread of its own through std::async, so a step stuck opening the
        // FIFO does not stop this thread.
        auto done = std::async(std::launch::async, step);
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
            return;
        ADD_FAILURE() << what << " waits on the FIFO";
        // A non-blocking open for writing succeeds only while something has the FIFO open for
        // reading, and it lets a reader stuck in open go on; with no reader it fails and nothing
        // is opened.
        const int fd = ::open(Local(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        // Waiting for the step before returning keeps the references it captured alive until it
        // ends.
        done.wait();
    };
    ASSERT_TRUE(QDir().mkpath(QFileInfo(KeyFile()).absolutePath()));
    const QString elsewhere = dir_.path() + "/fifo";
    ASSERT_EQ(::mkfifo(Local(elsewhere).constData(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void()> make;
    } const cases[] = {
        {"a FIFO in the store's place", [&] { ASSERT_EQ(::mkfifo(Local(KeyFile()).constData(), 0600), 0); }},
        {"a link to a FIFO", [&] { ASSERT_EQ(::symlink(Local(elsewhere).constData(), Local(KeyFile()).constData()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put there before the key is opened, and after.
        c.make();
        // With the FIFO in place before opening, Open fails with create and without it.
        noWait("opening", KeyFile(), [&] {
            SettingsKey key;
            EXPECT_FALSE(key.Open(kKey, false));
            EXPECT_FALSE(key.Open(kKey, true));
        });
        ASSERT_TRUE(QFile::remove(KeyFile()));

        SetFileText("\"Method\"=dword:00000001\n");
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        // The key opens on a regular file, which is then swapped for the FIFO, so the read and the
        // write below meet it through a key that is already open.
        ASSERT_TRUE(QFile::remove(KeyFile()));
        c.make();
        noWait("reading", KeyFile(), [&] {
            std::int32_t v = 7;
            EXPECT_FALSE(key.ReadInteger("Method", v));
            EXPECT_EQ(v, 7);
        });
        noWait("writing", KeyFile(), [&] { EXPECT_FALSE(key.WriteInteger("Method", 2)); });
        // StatOf follows links, so in the link case this checks the FIFO behind the link.
        EXPECT_TRUE(S_ISFIFO(StatOf(KeyFile()).st_mode)) << "the FIFO is left where it is";
        EXPECT_EQ(FolderEntries().join(", ").toStdString(), "RGB Colour Picker.reg");
        ASSERT_TRUE(QFile::remove(KeyFile()));
    }
}

TEST_F(SettingsStoreFile, AReadOnlyStoreIsLeftAsItIs)
{
    // Made read-only by its owner (tests run as root in CI, for whom the
    // permission bits are no bar: the store itself must heed them).
    const QByteArray stores[] = {
        "\"Method\"=dword:00000001\n",  // a value there
        "; no value yet\n",             // none
    };
    // Each mode leaves the owner without write permission; 0555 adds execute bits as well.
    for (mode_t mode : {0444, 0400, 0555}) {
        for (const QByteArray& store : stores) {
            SCOPED_TRACE(testing::Message() << std::oct << mode << " " << store.constData());
            SetFileText(store);
            ASSERT_EQ(::chmod(Local(KeyFile()).constData(), mode), 0);
            const struct stat before = StatOf(KeyFile());
            SettingsKey key;
            // Open with create succeeds on the existing read-only file; only the writes are
            // refused.
            ASSERT_TRUE(key.Open(kKey, true));
            EXPECT_FALSE(key.WriteInteger("Method", 0));
            EXPECT_FALSE(key.WriteString("Note", "x"));
            const struct stat after = StatOf(KeyFile());
            EXPECT_EQ(FileText().toStdString(), store.toStdString());
            // An unchanged inode shows that the file was not swapped for a new one.
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
            EXPECT_EQ(after.st_mode & 07777, mode);
            std::int32_t v = 0;
            EXPECT_EQ(key.ReadInteger("Method", v), store.contains("Method")) << "it is still read";
            EXPECT_EQ(FolderEntries().join(", ").toStdString(), "RGB Colour Picker.reg");
            // Made writable again so that SetFileText can truncate it for the next case when the
            // test is not run as root.
            ASSERT_EQ(::chmod(Local(KeyFile()).constData(), 0644), 0);
        }
    }
}

TEST_F(SettingsStoreFile, AByteOrderMarkIsKeptAndTheFirstLineRead)
{
    // The UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        QByteArray before;
        std::optional<std::int32_t> read;  // Method as read before the write
        QByteArray after;                  // once Method is set to 2
    } const cases[] = {
        {"the value on the first line", bom + "\"Method\"=dword:00000001\n", 1, bom + "\"Method\"=dword:00000002\n"},
        {"the value alone, no line ending", bom + "\"Method\"=dword:00000001", 1, bom + "\"Method\"=dword:00000002"},
        {"another value first, CRLF lines", bom + "\"Zoom\"=dword:00000004\r\n", std::nullopt,
         bom + "\"Zoom\"=dword:00000004\r\n\"Method\"=dword:00000002\r\n"},
        {"the mark alone", bom, std::nullopt, bom + "\"Method\"=dword:00000002\n"},
        {"a mark not at the start is part of its line", "\"A\"=\"1\"\n" + bom + "\"Method\"=dword:00000001\n",
         std::nullopt, "\"A\"=\"1\"\n" + bom + "\"Method\"=dword:00000001\n\"Method\"=dword:00000002\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFileText(c.before);
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        std::int32_t v = -5;
        EXPECT_EQ(key.ReadInteger("Method", v), c.read.has_value());
        if (c.read) {
            EXPECT_EQ(v, *c.read);
        }
        ASSERT_TRUE(key.WriteInteger("Method", 2));
        EXPECT_EQ(FileText().toStdString(), c.after.toStdString());
        ASSERT_TRUE(key.ReadInteger("Method", v));
        EXPECT_EQ(v, 2);
    }
}

// Other processes writing the store at the same time: each of them is this
// test binary run again on one suite below (named ...Child, so ctest does
// not run it alone).
class SettingsStoreWriters : public SettingsStoreFile {
protected:
    // A store of many lines, so that a write takes a while.
    QByteArray BigStore(int lines) const
    {
        // Each line is about 410 bytes, so 2000 lines make about 0.8 MB and 5000 lines about 2 MB.
        QByteArray text = "; kept by hand\n";
        for (int i = 0; i < lines; ++i)
            text += "\"Pad" + QByteArray::number(i) + "\"=\"" + QByteArray(400, char('a' + i % 26)) + "\"\n";
        return text;
    }

    std::unique_ptr<QProcess> StartChild(const QString& test, const QList<QPair<QString, QString>>& env)
    {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // The child is pointed at this test's configuration folder, so every process shares one
        // store.
        e.insert("XDG_CONFIG_HOME", qEnvironmentVariable("XDG_CONFIG_HOME"));
        for (const auto& [name, value] : env)
            e.insert(name, value);
        child->setProcessEnvironment(e);
        // Merged channels let readAll return the child's whole output for the failure messages.
        child->setProcessChannelMode(QProcess::MergedChannels);
        child->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SettingsStoreWriterChild." + test});
        EXPECT_TRUE(child->waitForStarted(10000));
        return child;
    }
};

constexpr int kWritesEach = 40;

TEST_F(SettingsStoreWriters, TwoProcessesAtOnceLoseNothingAndTearNothing)
{
    const QByteArray store = BigStore(2000);
    SetFileText(store);
    const QString ready = dir_.path() + "/ready";
    ASSERT_TRUE(QDir().mkpath(ready));
    std::unique_ptr<QProcess> writers[] = {
        StartChild("WritesItsValues", {{"TINQUOR_TEST_WRITER", "A"}, {"TINQUOR_TEST_READY", ready}}),
        StartChild("WritesItsValues", {{"TINQUOR_TEST_WRITER", "B"}, {"TINQUOR_TEST_READY", ready}}),
    };
    for (auto& w : writers) {
        ASSERT_TRUE(w->waitForFinished(120000));
        const std::string out = QString::fromLocal8Bit(w->readAll()).toStdString();
        EXPECT_EQ(w->exitStatus(), QProcess::NormalExit) << out;
        EXPECT_EQ(w->exitCode(), 0) << out;
        // A zero exit code alone does not show that the child's test ran; its gtest summary must
        // also report one test passed.
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    }

    // Every line is one of the store's own or one value line of each
    // writer's, each once: nothing torn, nothing lost, nothing twice.
    const QByteArray text = FileText();
    ASSERT_TRUE(text.startsWith(store)) << "the lines before the writers' are changed";
    QList<QByteArray> added = text.mid(store.size()).split('\n');
    ASSERT_EQ(added.takeLast(), QByteArray()) << "the last line is left open";
    QStringList expected;
    // Both writers end with Method = 39 (kWritesEach - 1), so whichever wrote last leaves
    // "dword:00000027".
    expected << QString("\"Method\"=dword:%1").arg(kWritesEach - 1, 8, 16, QChar('0'));
    for (const char* writer : {"A", "B"})
        for (int i = 0; i < kWritesEach; ++i)
            expected << QString("\"%1%2\"=dword:%3").arg(writer).arg(i).arg(i, 8, 16, QChar('0'));
    QStringList got;
    for (const QByteArray& line : added)
        got << QString::fromUtf8(line);
    // Sorting both lists makes the comparison ignore the order in which the writers' lines landed.
    got.sort();
    expected.sort();
    EXPECT_EQ(got.join("\n").toStdString(), expected.join("\n").toStdString());
    EXPECT_EQ(FolderEntries().join(", ").toStdString(), "RGB Colour Picker.reg");
}

TEST_F(SettingsStoreWriters, AWriterKilledHalfwayLeavesNoTemporaryForLong)
{
    const QByteArray store = BigStore(5000) + "\"Method\"=dword:00000001\n";
    SetFileText(store);
    // The writer may write no file longer than 256 KiB: the kernel kills it
    // (SIGXFSZ) a quarter of the way through its copy of the 2 MB store.
    auto writer = StartChild("DiesWriting", {});
    ASSERT_TRUE(writer->waitForFinished(60000));
    ASSERT_EQ(writer->exitStatus(), QProcess::CrashExit) << writer->readAll().toStdString();
    EXPECT_EQ(FileText().toStdString(), store.toStdString());
    const QStringList left = FolderEntries();
    ASSERT_EQ(left.size(), 2) << left.join(", ").toStdString() << ": the killed writer left no temporary";
    qint64 leftSize = 0;
    for (const QString& name : left)
        if (name != "RGB Colour Picker.reg")
            leftSize = QFileInfo(QFileInfo(KeyFile()).absolutePath() + "/" + name).size();
    // The temporary left behind is exactly 256 KiB, the size limit the child ran under.
    EXPECT_EQ(leftSize, 256 * 1024);

    // The next write clears it away.
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, false));
    ASSERT_TRUE(key.WriteInteger("Method", 2));
    EXPECT_EQ(FolderEntries().join(", ").toStdString(), "RGB Colour Picker.reg");
    QByteArray expected = store;
    expected.replace("\"Method\"=dword:00000001", "\"Method\"=dword:00000002");
    EXPECT_TRUE(FileText() == expected);
}

// Run only by SettingsStoreWriters above, each in a process of its own.
TEST(SettingsStoreWriterChild, WritesItsValues)
{
    const QByteArray writer = qgetenv("TINQUOR_TEST_WRITER");
    const QString ready = qEnvironmentVariable("TINQUOR_TEST_READY");
    ASSERT_FALSE(writer.isEmpty());
    // Both writers start together: each says it is ready and waits for the
    // other.
    QFile mark(ready + "/" + writer);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    // Waits up to 3000 × 10 ms = 30 s for both marks, and goes on after that even if the other
    // writer never appeared.
    for (int i = 0; i < 3000 && QDir(ready).entryList(QDir::Files).size() < 2; ++i)
        QThread::msleep(10);
    for (int i = 0; i < kWritesEach; ++i) {
        // A new key each round, so every write starts from a fresh Open of the store.
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, true));
        ASSERT_TRUE(key.WriteInteger("Method", i)) << i;
        // Each writer also writes names of its own, A0 to A39 or B0 to B39, each holding i.
        ASSERT_TRUE(key.WriteInteger(writer.toStdString() + std::to_string(i), i)) << i;
    }
}

TEST(SettingsStoreWriterChild, DiesWriting)
{
    // No core file is written when SIGXFSZ ends this process.
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const struct rlimit small = {256 * 1024, 256 * 1024};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SettingsKey key;
    ASSERT_TRUE(key.Open(kKey, false));
    key.WriteInteger("Method", 2);
    // Reached only if the write was not stopped by the limit; the parent then sees a normal exit
    // and fails.
    ADD_FAILURE() << "the writer was not killed";
}

} // namespace
