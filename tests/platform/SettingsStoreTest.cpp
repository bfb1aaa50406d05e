#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/support/TestSupport.h"

using platform::SettingsKey;

namespace {

const std::string kKey = "Software\\RGB Colour Picker";

// Every case gets an empty configuration folder of its own; the user's real
// settings are never in reach.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        saved_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

    // The store's file in the configuration folder the environment names.
    QString KeyFile() const
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + "/tinquor/Software/RGB Colour Picker.reg";
    }

    QByteArray FileText() const
    {
        QFile f(KeyFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void SetFileText(const QByteArray& text)
    {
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
    ASSERT_TRUE(key.WriteInteger("METHOD", 2));
    ASSERT_TRUE(key.WriteInteger("odd \"name\" \\ here", 3));
    std::int32_t v = 0;
    ASSERT_TRUE(key.ReadInteger("method", v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(key.ReadInteger("odd \"name\" \\ here", v));
    EXPECT_EQ(v, 3);
    EXPECT_EQ(FileText().toLower().count("\"method\""), 1);

    const QByteArray before = FileText();
    EXPECT_FALSE(key.WriteInteger("two\nlines", 4));
    EXPECT_FALSE(key.WriteString("Method\r", "x"));
    EXPECT_EQ(FileText(), before);
}

TEST_F(SettingsStore, WritesKeepTheOtherValuesAndLines)
{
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
    EXPECT_FALSE(key.ReadInteger("Method", v));
    EXPECT_FALSE(key.WriteInteger("Method", 2));
    EXPECT_FALSE(QFile::exists(KeyFile()));
    SettingsKey reopened;
    EXPECT_FALSE(reopened.Open(kKey, false));
    EXPECT_FALSE(SettingsKey::DeleteKey(kKey));
}

TEST_F(SettingsStore, DeletingAKeyTakesItsSubkeys)
{
    SettingsKey sub;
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
        ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0604), 0);
        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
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
    QByteArray padding(65536 - 24 - comment.size() % 65536, 'p');
    padding.back() = '\n';
    const QByteArray value = "\"Method\"=dword:00000001";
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
    EXPECT_TRUE(FileText() == expected);
}

TEST_F(SettingsStore, AHugeStoreIsStreamedNotHeld)
{
    // 100 MB of other lines around the value.
    QDir().mkpath(QFileInfo(KeyFile()).absolutePath());
    {
        QFile f(KeyFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak grew by " << after.ru_maxrss - before.ru_maxrss
                                                             << " KiB";

    ASSERT_TRUE(key.ReadInteger("Method", v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(key.ReadInteger("Added", v));
    EXPECT_EQ(v, 3);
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
        qputenv("XDG_CONFIG_HOME", fs.Path().toUtf8());
        SetFileText(c.store);
        ASSERT_EQ(FileText(), c.store);
        fs.Fill(c.leave);

        SettingsKey key;
        ASSERT_TRUE(key.Open(kKey, false));
        EXPECT_FALSE(key.WriteInteger("Method", 2));
        EXPECT_FALSE(key.WriteString("Other", "text"));
        EXPECT_TRUE(FileText() == c.store);
        EXPECT_EQ(QDir(QFileInfo(KeyFile()).absolutePath()).entryList(QDir::Files).size(), 1)
            << "no temporary file is left beside the store";
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    }
}

TEST_F(SettingsStore, NoConfigurationFolderKeepsNothing)
{
    const QByteArray home = qgetenv("HOME");
    const bool rootHadOne = QFileInfo::exists("/.config/tinquor");
    // Relative names would resolve against the working folder: a fresh one.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("cwd"));
    ASSERT_TRUE(QDir::setCurrent(dir_.path() + "/cwd"));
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

} // namespace
