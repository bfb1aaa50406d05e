// The user's palettes on real files: a palette GIMP wrote survives the
// program's changes, what the program writes GIMP reads, two processes
// adding at once, imports whole or not at all, names, and where they live.
#include "platform/Palettes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <sys/stat.h>

#include "tests/support/GimpPaletteReader.h"
#include "tests/support/TestSupport.h"

namespace {

// Each test gets its own temporary folder, and palettes go in its "palettes" subfolder, which Put
// or the library creates.
class PalettesTest : public ::testing::Test {
protected:
    // A temporary folder that could not be made fails the test before it runs.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Folder() const { return dir_.path() + "/palettes"; }
    // Creates the parent folders first, then writes the text; a failed open or a short write
    // records a fatal failure.
    static void Put(const QString& path, const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }
    static QByteArray Text(const QString& path)
    {
        QFile f(path);
        // An unreadable file reads as a marker text, so comparisons fail visibly instead of
        // matching empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    static QStringList Names(const palettes::PaletteLibrary& lib)
    {
        QStringList names;
        // A failed listing is recorded as a test failure, but whatever List put into names is
        // still returned.
        EXPECT_TRUE(lib.List(names));
        return names;
    }

    QTemporaryDir dir_;
};

// A hand-written palette with comment lines, uneven spacing and an unnamed colour, used to check
// that edits keep every line they do not touch.
const QByteArray kByGimp = "GIMP Palette\n"
                           "Name: Sea\n"
                           "Columns: 3\n"
                           "#\n"
                           "# kept by hand\n"
                           " 46 139  87\tSea green\n"
                           "  0   0   0\n"
                           "# unnamed above\n"
                           "255 255 255\tUntitled\n";

TEST_F(PalettesTest, APaletteGimpWroteKeepsItsOtherLinesThroughAddAndRename)
{
    Put(Folder() + "/Sea.gpl", kByGimp);
    Put(Folder() + "/notes.txt", "not a palette");
    palettes::PaletteLibrary lib(Folder());
    // Only NAME.gpl files count as palettes, so notes.txt is not listed.
    EXPECT_EQ(Names(lib), QStringList{"Sea"});

    std::vector<PaletteEntry> entries;
    ASSERT_TRUE(lib.Read("Sea", entries));
    // Header and comment lines are not entries, which leaves three colours with the second one
    // unnamed.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].colour, RGBColor(0, 0, 0));
    EXPECT_EQ(entries[1].name, "");

    ASSERT_TRUE(lib.Add("Sea", {{RGBColor(1, 2, 3), "Added"}}));
    // Rename changes the "Name:" line as well as the file name, as the expected text below shows.
    const palettes::Result renamed = lib.Rename("Sea", "Ocean");
    ASSERT_TRUE(renamed) << renamed.message.toStdString();
    // RenameColour takes the index plus the entry the caller last saw, here the unnamed black at
    // index 1.
    ASSERT_TRUE(lib.RenameColour("Ocean", 1, {RGBColor(0, 0, 0), ""}, "Ink"));
    EXPECT_EQ(Names(lib), QStringList{"Ocean"});
    EXPECT_FALSE(QFile::exists(Folder() + "/Sea.gpl"));
    // The added colour goes last, with each channel right-aligned in three columns and a tab
    // before the name, like the existing lines.
    EXPECT_EQ(Text(Folder() + "/Ocean.gpl").toStdString(), "GIMP Palette\n"
                                                           "Name: Ocean\n"
                                                           "Columns: 3\n"
                                                           "#\n"
                                                           "# kept by hand\n"
                                                           " 46 139  87\tSea green\n"
                                                           "  0   0   0\tInk\n"
                                                           "# unnamed above\n"
                                                           "255 255 255\tUntitled\n"
                                                           "  1   2   3\tAdded\n");

    // A change meant for a colour another program has changed meanwhile is
    // refused, and the file stays.
    const QByteArray before = Text(Folder() + "/Ocean.gpl");
    // Entry 1 was renamed Ink above, so the caller's view of it as unnamed black no longer
    // matches.
    const palettes::Result stale = lib.RemoveColour("Ocean", 1, {RGBColor(0, 0, 0), ""});
    EXPECT_FALSE(stale);
    EXPECT_NE(stale.message.indexOf("another program has changed the palette \"Ocean\""), -1)
        << stale.message.toStdString();
    EXPECT_EQ(Text(Folder() + "/Ocean.gpl"), before);
    // Moving entry 3 to index 0 shifts the others down by one: the order becomes Added, Sea green,
    // Ink, Untitled, so Ink is now at index 2, which the next removal names.
    ASSERT_TRUE(lib.MoveColour("Ocean", 3, {RGBColor(1, 2, 3), "Added"}, 0));
    ASSERT_TRUE(lib.RemoveColour("Ocean", 2, {RGBColor(0, 0, 0), "Ink"}));
    ASSERT_TRUE(lib.Read("Ocean", entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Added");
    EXPECT_EQ(entries[2].name, "Untitled");
}

TEST_F(PalettesTest, APaletteTheProgramMakesIsReadByGimpsRules)
{
    // A folder several levels down that does not exist yet is created by Create.
    palettes::PaletteLibrary lib(dir_.path() + "/new/deeper/palettes");
    ASSERT_TRUE(lib.Create("Mine"));
    // Create refuses a name that is already taken.
    EXPECT_FALSE(lib.Create("Mine"));
    // A tab inside a colour name would break the tab-separated line, so it is expected to come
    // back as a space, as checked below.
    ASSERT_TRUE(lib.Add("Mine", {{RGBColor(46, 139, 87), "Sea\tgreen"}, {RGBColor(255, 0, 0), ""}}));
    // With the third argument set, Add makes the palette when it is missing.
    ASSERT_TRUE(lib.Add("Made by adding", {{RGBColor(9, 9, 9), "Nine"}}, true));
    // Names are listed in name order, not creation order: "Made by adding" was made second but
    // comes first.
    EXPECT_EQ(Names(lib), (QStringList{"Made by adding", "Mine"}));
    for (const QString& name : QStringList{"Mine", "Made by adding"}) {
        std::string why;
        // A separate reader of the format checks each written file, which must have the same name
        // and the same entries as the library reads.
        const auto gimp = testsupport::ReadGimpPalette(Text(lib.PathOf(name)).toStdString(), why);
        ASSERT_TRUE(gimp) << name.toStdString() << ": " << why;
        EXPECT_EQ(gimp->name, name.toStdString());
        std::vector<PaletteEntry> entries;
        ASSERT_TRUE(lib.Read(name, entries));
        ASSERT_EQ(gimp->entries.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(gimp->entries[i].colour, entries[i].colour);
            EXPECT_EQ(gimp->entries[i].name, entries[i].name);
        }
    }
    std::vector<PaletteEntry> mine;
    ASSERT_TRUE(lib.Read("Mine", mine));
    EXPECT_EQ(mine[0].name, "Sea green");
    // The folders made are the user's alone.
    struct stat st {};
    // Only the topmost new folder is checked, and its mode is masked to the permission bits.
    ASSERT_EQ(::stat(QFile::encodeName(dir_.path() + "/new").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Started twice at once by the test below: adds 200 colours of its own.
TEST(PalettesWriterChild, Adds200Colours)
{
    // The folder and the writer number come from the parent test's environment. The writer number
    // goes into the red channel so that each colour shows who wrote it.
    const QString folder = qEnvironmentVariable("TINQUOR_PALETTES_FOLDER");
    const int writer = qEnvironmentVariableIntValue("TINQUOR_PALETTES_WRITER");
    ASSERT_FALSE(folder.isEmpty());
    palettes::PaletteLibrary lib(folder);
    for (int i = 0; i < 200; ++i) {
        // Each colour is (writer, 0, i) named i, so the parent can check that each writer's 200
        // colours arrive complete and in order.
        const palettes::Result r = lib.Add("Shared", {{RGBColor(writer, 0, i), std::to_string(i)}}, true);
        ASSERT_TRUE(r) << r.message.toStdString();
    }
}

TEST_F(PalettesTest, TwoProcessesAddingAtOnceLoseNoColour)
{
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 1; w <= 2; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TINQUOR_PALETTES_FOLDER", Folder());
        env.insert("TINQUOR_PALETTES_WRITER", QString::number(w));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        // Each writer is this same test binary, filtered to run only the child test.
        p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PalettesWriterChild.*"});
        writers.push_back(std::move(p));
    }
    for (auto& p : writers) {
        // Each writer gets up to 120 seconds, and the merged output puts the child's log in any
        // failure message.
        ASSERT_TRUE(p->waitForFinished(120000));
        const std::string out = QString::fromLocal8Bit(p->readAll()).toStdString();
        EXPECT_EQ(p->exitCode(), 0) << out;
        // Checking for the pass line catches a child that exits 0 without running its test, such
        // as one whose filter matched nothing.
        EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    }
    std::string why;
    const auto gimp = testsupport::ReadGimpPalette(Text(Folder() + "/Shared.gpl").toStdString(), why);
    ASSERT_TRUE(gimp) << why;
    // 400 entries means no colour was lost to the two writers overwriting each other.
    ASSERT_EQ(gimp->entries.size(), 400u);
    // next is indexed by writer number, 1 or 2, and index 0 is unused. Entries from the two
    // writers may interleave, but each writer's own must run 0, 1, 2 and so on in order.
    int next[3] = {0, 0, 0};
    for (const PaletteEntry& e : gimp->entries) {
        const int w = GetRValue(e.colour);
        ASSERT_TRUE(w == 1 || w == 2);
        ASSERT_EQ(GetBValue(e.colour), next[w]) << "writer " << w;
        EXPECT_EQ(e.name, std::to_string(next[w]));
        ++next[w];
    }
    EXPECT_EQ(next[1], 200);
    EXPECT_EQ(next[2], 200);
}

TEST_F(PalettesTest, AnImportIsTheWholePaletteOrNothing)
{
    palettes::PaletteLibrary lib(Folder());
    // For each format there is a good text with two colours and a bad text in which one unreadable
    // line sits among readable ones.
    const struct Case {
        PaletteForm form;
        QByteArray good, bad;
        int colours;
    } cases[] = {
        {PaletteForm::Gimp, "GIMP Palette\nName: Other\n# mine\n46 139 87\tSea\n0 0 0\n",
         "GIMP Palette\n46 139 87\tSea\nsea green\n", 2},
        {PaletteForm::Css, ":root {\n  --sea: #2e8b57;\n  --ink: #000;\n}\n", ":root {\n  --sea: #2e8b57;\n  --ink: #00g;\n}\n",
         2},
        {PaletteForm::Text, "#2e8b57 Sea\n#000\n", "#2e8b57 Sea\nnot a colour\n", 2},
    };
    for (const Case& c : cases) {
        // The name carries the enum's value, so the GIMP case is "Imported 0", as the check after
        // the loop relies on.
        const QString name = QString("Imported %1").arg(int(c.form));
        const palettes::Result refused = lib.Import(name, c.form, c.bad);
        EXPECT_FALSE(refused);
        // The refusal names the line that could not be read.
        EXPECT_NE(refused.message.indexOf("line "), -1) << refused.message.toStdString();
        // A refused import leaves neither a palette nor a partial file behind.
        EXPECT_FALSE(lib.Exists(name));
        EXPECT_FALSE(QFile::exists(lib.PathOf(name)));

        const palettes::Result made = lib.Import(name, c.form, c.good);
        ASSERT_TRUE(made) << made.message.toStdString();
        std::vector<PaletteEntry> entries;
        ASSERT_TRUE(lib.Read(name, entries));
        EXPECT_EQ(int(entries.size()), c.colours);
        EXPECT_EQ(entries[0].colour, RGBColor(46, 139, 87));
        // Importing again under a name that is now taken fails.
        EXPECT_FALSE(lib.Import(name, c.form, c.good)) << "an existing palette is not replaced";
    }
    // A GIMP palette is kept as it was, comments and all, under its new name.
    EXPECT_EQ(Text(lib.PathOf("Imported 0")), "GIMP Palette\nName: Imported 0\n# mine\n46 139 87\tSea\n0 0 0\n");
    const palettes::Result bad = lib.Import("Bad", PaletteForm::Text, "#2e8b57\nnope\n\n#12\n");
    // Every line that cannot be read, by its number and what it holds.
    EXPECT_TRUE(bad.message.startsWith("the palette \"Bad\" is not made:\nline 2: \"nope\" is not a colour ("))
        << bad.message.toStdString();
    EXPECT_NE(bad.message.indexOf(")\nline 4: \"#12\" is not a colour ("), -1) << bad.message.toStdString();
    // There are exactly two line reports, so the empty line is not counted as bad.
    EXPECT_EQ(bad.message.count("\nline "), 2) << bad.message.toStdString();
}

TEST_F(PalettesTest, NamesThatCannotBeFilesAndPalettesThatAreNotThere)
{
    palettes::PaletteLibrary lib(Folder());
    // The refused names are: empty, containing a slash, starting with a dot, containing a tab,
    // with a leading or trailing space, the parent folder name, and a lone slash.
    for (const char* name : {"", "a/b", ".hidden", "tab\there", " lead", "trail ", "..", "/"}) {
        EXPECT_FALSE(palettes::WhyNotAName(name).isEmpty()) << name;
        EXPECT_FALSE(lib.Create(name)) << name;
    }
    // 200 characters is the longest name accepted; 201 is refused.
    EXPECT_FALSE(lib.Create(QString(201, 'x')));
    EXPECT_TRUE(lib.Create(QString(200, 'x')));
    // Non-ASCII letters, spaces, an ampersand and parentheses are all allowed in a name.
    EXPECT_TRUE(lib.Create("Grün & Blau (2)"));
    // There are two files, one for each palette created; none of the refused names made a file.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 2);

    std::vector<PaletteEntry> entries;
    // Every operation on a missing palette fails in the same way, with unknown set and the same
    // message, and none of them creates the file.
    for (const palettes::Result& r : {lib.Read("Nope", entries), lib.Add("Nope", {{0, ""}}), lib.Delete("Nope"),
                                      lib.Rename("Nope", "Other"), lib.RenameColour("Nope", 0, {0, ""}, "x")}) {
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.unknown);
        EXPECT_EQ(r.message.toStdString(), "there is no palette \"Nope\"");
    }
    EXPECT_FALSE(QFile::exists(lib.PathOf("Nope")));

    ASSERT_TRUE(lib.Create("Other"));
    // Renaming onto an existing name is refused, and the message names both palettes.
    const palettes::Result taken = lib.Rename("Grün & Blau (2)", "Other");
    EXPECT_EQ(taken.message.toStdString(), "the palette \"Grün & Blau (2)\" is not renamed: there is already a palette \"Other\"");
    ASSERT_TRUE(lib.Delete("Other"));
    EXPECT_FALSE(lib.Exists("Other"));

    // Only NAME.gpl is a palette, as the commands name it.
    Put(Folder() + "/Loud.GPL", "GIMP Palette\n");
    // The suffix is matched case-sensitively, so Loud.GPL is not listed.
    QStringList names;
    ASSERT_TRUE(lib.List(names));
    EXPECT_FALSE(names.contains("Loud")) << names.join(", ").toStdString();

    // A file that is not a palette is named, and left as it is.
    Put(lib.PathOf("Broken"), "not a palette\n");
    // A file under a palette's name that does not look like a GIMP palette is reported by its
    // path, and Add leaves its text untouched.
    const palettes::Result broken = lib.Add("Broken", {{0, ""}});
    EXPECT_EQ(broken.message.toStdString(), "the colour is not added to the palette \"Broken\": "
                                                + lib.PathOf("Broken").toStdString() + " is not a GIMP palette");
    EXPECT_EQ(Text(lib.PathOf("Broken")), "not a palette\n");
}

// A rename or a removal waits for a writer at work on the palette (the
// writers' lock on its folder), so that the writer cannot put the file back
// under its old name once it is done.
TEST_F(PalettesTest, RenameAndDeleteWaitForAWriterAtWork)
{
    palettes::PaletteLibrary lib(Folder());
    ASSERT_TRUE(lib.Create("Sea"));
    // A read-only descriptor of the palettes folder, locked with flock below to act as a writer at
    // work.
    const int dir = ::open(QFile::encodeName(Folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    // Rename runs first and moves Sea to Ocean; the delete pass then removes Ocean, so the second
    // pass depends on the first.
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "rename" : "delete");
        ASSERT_EQ(::flock(dir, LOCK_EX), 0) << "a writer at work";
        palettes::Result result;
        // The operation runs on another thread because it is expected to block until the lock is
        // released.
        std::thread other([&] { result = rename ? lib.Rename("Sea", "Ocean") : lib.Delete("Ocean"); });
        // After 300 ms the file must still be under its name, which shows the operation is waiting
        // for the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(QFile::exists(lib.PathOf(rename ? "Sea" : "Ocean"))) << "changed under a writer's lock";
        ::flock(dir, LOCK_UN);
        other.join();
        EXPECT_TRUE(result) << result.message.toStdString();
        // After the rename only Ocean exists; after the delete neither file does.
        EXPECT_EQ(QFile::exists(lib.PathOf("Ocean")), rename);
        EXPECT_FALSE(QFile::exists(lib.PathOf("Sea")));
    }
    ::close(dir);
}

TEST_F(PalettesTest, AReadOnlyPaletteStaysAsItWas)
{
    Put(Folder() + "/Sea.gpl", kByGimp);
    // The folder stays writable, so only the file's own mode stands in the way; Add and Rename
    // must both refuse and leave the text byte for byte.
    ASSERT_EQ(::chmod(QFile::encodeName(Folder() + "/Sea.gpl").constData(), 0444), 0);
    palettes::PaletteLibrary lib(Folder());
    const palettes::Result r = lib.Add("Sea", {{0, ""}});
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.indexOf(Folder() + "/Sea.gpl is read-only"), -1) << r.message.toStdString();
    EXPECT_FALSE(lib.Rename("Sea", "Ocean"));
    EXPECT_TRUE(lib.Exists("Sea"));
    EXPECT_EQ(Text(Folder() + "/Sea.gpl"), kByGimp);
}

TEST_F(PalettesTest, TheUsersPalettesLiveInTheDataFolder)
{
    {
        // An absolute XDG_DATA_HOME is used as the base, with the program's folder and "palettes"
        // appended.
        testsupport::ScopedEnv data("XDG_DATA_HOME", "/x/data");
        EXPECT_EQ(palettes::DefaultFolder().toStdString(), "/x/data/tinquor/palettes");
    }
    {
        // A relative XDG_DATA_HOME is ignored, and HOME's .local/share is used instead.
        testsupport::ScopedEnv data("XDG_DATA_HOME", "relative");
        testsupport::ScopedEnv home("HOME", "/home/u");
        EXPECT_EQ(palettes::DefaultFolder().toStdString(), "/home/u/.local/share/tinquor/palettes");
    }
    {
        // With neither variable set there is no folder: Add fails even when allowed to create,
        // while List succeeds with no names.
        testsupport::ScopedEnv data("XDG_DATA_HOME", "");
        testsupport::ScopedEnv home("HOME", "");
        EXPECT_TRUE(palettes::DefaultFolder().isEmpty());
        palettes::PaletteLibrary none;
        EXPECT_FALSE(none.Add("Sea", {{0, ""}}, true));
        QStringList names;
        EXPECT_TRUE(none.List(names));
        EXPECT_TRUE(names.isEmpty());
    }
    {
        // HOME naming no folder: nothing is made there.
        testsupport::ScopedEnv data("XDG_DATA_HOME", "");
        // HOME names a folder that does not exist, so Add must fail without creating it or
        // anything under it.
        testsupport::ScopedEnv home("HOME", QFile::encodeName(dir_.path() + "/gone").constData());
        const palettes::Result r = palettes::PaletteLibrary().Add("Sea", {{0, ""}}, true);
        EXPECT_FALSE(r);
        EXPECT_FALSE(QFile::exists(dir_.path() + "/gone"));
    }
}

} // namespace
