// The program run from a shell with arguments: what it prints on standard
// output and standard error, and its exit status, with no display at all.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The default values, status -1 with empty texts, are what RunProgram returns when the program
// does not start, does not finish in time or ends by a signal. Every such failure then shows up as
// a status that no case expects.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// `more` adds to the environment, or with a null value takes a name out.
// `setUp`, when given, runs in the child before the program starts (to
// change its standard streams); with `keepInputOpen` the program's
// standard input is not closed after `input`, so that only a program that
// stops by itself ends.
Outcome RunProgram(const QString& program, const QStringList& args, const QByteArray& input = {},
                   const QList<QPair<QString, QString>>& more = {}, const std::function<void()>& setUp = {},
                   bool keepInputOpen = false)
{
    // A new empty folder for each run, removed when RunProgram returns. Pointing the config,
    // state, data and runtime folders and the working directory at it keeps the user's settings,
    // history and palettes, and those of earlier runs, out of every result.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these the program finds no display, and the commands that need none must not care.
    // PickWithoutADisplaySaysWhy gives them back through `more`, which is applied after this loop.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(v);
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_STATE_HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.path());
    // Applied last, so a caller can point XDG_STATE_HOME or XDG_DATA_HOME at a prepared folder. A
    // default-constructed QString is null, so {"HOME", {}} removes HOME, while QString("") would
    // set it to an empty value.
    for (const auto& [name, value] : more) {
        if (value.isNull())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    // On Unix the modifier runs in the child after fork and before the program is executed. What
    // it does to descriptor 1 or to signal dispositions therefore touches only the program, never
    // this test.
    if (setUp)
        p.setChildProcessModifier(setUp);
    p.start(program, args);
    // A start that fails or takes over 30 seconds gives the default Outcome.
    if (!p.waitForStarted(30000))
        return {};
    // QProcess buffers what is written and passes it on while waitForFinished below runs its loop.
    // An input far larger than a pipe holds, as in LongInputKeepsEveryLine, does not block here.
    p.write(input);
    // The close takes effect once the buffered input is sent, and it is the program's end of
    // input. Kept open, only a program that ends by itself finishes; one still reading outlasts
    // the 60 second wait and gets the default Outcome.
    if (!keepInputOpen)
        p.closeWriteChannel();
    // Ending by a signal, for example being killed by SIGPIPE, is not NormalExit and also yields
    // status -1. The exit code is trusted only when the program returned on its own.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    // Both streams are read only at the end. QProcess has been collecting them while it waited, so
    // output larger than a pipe is neither lost nor left to stall the program.
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

Outcome RunTinquor(const QStringList& args, const QByteArray& input = {},
                   const QList<QPair<QString, QString>>& more = {}, const std::function<void()>& setUp = {},
                   bool keepInputOpen = false)
{
    // Every test except EchoedTextShowsControlsEscaped starts the program this way, at the path
    // TINQUOR_EXE.
    return RunProgram(TINQUOR_EXE, args, input, more, setUp, keepInputOpen);
}

// The usage text ends every usage error, after the line naming the fault.
bool EndsWithUsage(const std::string& err)
{
    // The leading newline means the usage block must come after at least one earlier line, the
    // fault line that UsageErrorsPrintTheUsage checks on its own. The return then asks that the
    // last "tinquor --version" found by rfind lie after the block's start.
    const std::size_t usage = err.find("\nUsage:\n  tinquor ");
    return usage != std::string::npos && err.rfind("tinquor --version", std::string::npos) > usage;
}

TEST(CommandLine, ConvertsArgumentsAndLines)
{
    // Each case gives the arguments, the standard input (none when empty), and the exact standard
    // output, standard error and exit status. For the cap cases, 65530 spaces and "#abc" make
    // 65534 bytes, or 65536 with "\r\n", and that line is read. A line of 65537 spaces is one byte
    // over the cap and is skipped.
    const struct Case {
        const char* name;
        QStringList args;
        QByteArray input;
        const char* out;
        const char* err;
        int status;
    } cases[] = {
        {"arguments in the default format", {"--convert", "46, 139, 87", "clRed", "#abc"}, {},
         "#2E8B57\n#FF0000\n#AABBCC\n", "", 0},
        {"CSS colour names in any case", {"--convert", "rebeccapurple", "Cyan", "LIGHTGOLDENRODYELLOW"}, {},
         "#663399\n#00FFFF\n#FAFAD2\n", "", 0},
        {"a named format", {"--convert", "--format", "oklch", "#2E8B57"}, {}, "oklch(56.85% 0.11871 154.95)\n", "", 0},
        {"the format after the colours, with =", {"--convert", "rgb(46 139 87)", "--format=delphi"}, {},
         "$00578B2E\n", "", 0},
        {"a template", {"--format", "Color({rf}f, {gf}f, {bf}f)", "--convert", "#fff"}, {},
         "Color(1.0f, 1.0f, 1.0f)\n", "", 0},
        {"standard input, CRLF and a last line without newline", {"--convert", "--format", "hex"},
         "#2E8B57\r\n  255, 0, 0\nhsl(0, 0%, 100%)", "#2e8b57\n#ff0000\n#ffffff\n", "", 0},
        {"a bad line among good ones, blank lines skipped", {"--convert", "--format", "decimal"},
         "#000\nfoo\n\n \t\r\n#fff\n\n", "0, 0, 0\n255, 255, 255\n", "tinquor: line 2: not a colour: \"foo\"\n", 2},
        {"an empty argument is still no colour", {"--convert", ""}, {}, "", "tinquor: argument 1: empty text: not a colour\n",
         2},
        {"a line past the cap is skipped whole, the next read",
         {"--convert"}, "#111\n" + QByteArray(70000, 'a') + "#000\n#222", "#111111\n#222222\n",
         "tinquor: line 2: longer than 65536 bytes: skipped\n", 2},
        {"a last line past the cap", {"--convert"}, "#111\n" + QByteArray(65537, ' '), "#111111\n",
         "tinquor: line 2: longer than 65536 bytes: skipped\n", 2},
        {"a line just at the cap is read", {"--convert"}, QByteArray(65530, ' ') + "#abc\r\n", "#AABBCC\n", "", 0},
        {"a bad argument", {"--convert", "#000", "#12", "--", "-1, 0, 0"}, {}, "#000000\n",
         "tinquor: argument 2: \"#12\": a hex colour has 3, 4, 6 or 8 digits after \"#\"\n"
         "tinquor: argument 3: \"-1, 0, 0\": \"-1\" is outside 0..255\n",
         2},
        {"alpha kept by the formats that carry it", {"--convert", "--format", "rgb", "#2E8B5780", "transparent", "#2E8B57FF"},
         {}, "rgb(46, 139, 87, 0.5)\nrgb(0, 0, 0, 0)\nrgb(46, 139, 87)\n", "", 0},
        {"alpha a format cannot carry is an error, not dropped", {"--convert", "--format", "delphi"},
         "#2E8B57\nrgb(46 139 87 / 0.5)\nred\n", "$00578B2E\nclRed\n",
         "tinquor: line 2: the delphi format cannot write a colour with alpha\n", 2},
        {"no input at all", {"--convert"}, {}, "", "", 0},
        {"version", {"--version"}, {}, "tinquor " TINQUOR_VERSION "\n", "", 0},
    };
    // SCOPED_TRACE puts the case's name on every failure inside the loop, so the remaining cases
    // still run and each failure says which case it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No `more` is passed, so the program sees only the empty temporary folders and no stored
        // choice can change the default format. That format writes 46, 139, 87 as #2E8B57, and the
        // delphi form $00578B2E holds the same three bytes in reverse order.
        const Outcome r = RunTinquor(c.args, c.input);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(CommandLine, UsageErrorsPrintTheUsage)
{
    // Each case gives the arguments and only the first line of standard error, which names the
    // fault. The usage text after it is checked by EndsWithUsage, and every case must give status
    // 2 and print nothing on standard output.
    const struct Case {
        QStringList args;
        const char* line;
    } cases[] = {
        {{"--frobnicate"}, "tinquor: unknown option --frobnicate\n"},
        {{"--pik"}, "tinquor: unknown option --pik\n"},
        {{"--pick", "--format", "nope"}, "tinquor: --format: unknown format \"nope\"\n"},
        {{"--pick", "--method", "4x4"}, "tinquor: --method: unknown method \"4x4\" (single, 3x3 or 5x5)\n"},
        {{"--pick", "--method"}, "tinquor: --method needs a value (M)\n"},
        {{"--pick", "--space", "p3"}, "tinquor: --space: unknown choice \"p3\" (screen or srgb)\n"},
        {{"--convert", "--space", "srgb", "#000"}, "tinquor: --space does not go with --convert\n"},
        {{"--pick", "--copy=yes"}, "tinquor: --copy takes no value\n"},
        {{"--pick", "--copy", "--copy"}, "tinquor: --copy is given twice\n"},
        {{"--pick", "#2E8B57"}, "tinquor: unexpected argument \"#2E8B57\"\n"},
        {{"--convert", "--copy", "#000"}, "tinquor: --copy does not go with --convert\n"},
        {{"--convert", "--method", "3x3", "#000"}, "tinquor: --method does not go with --convert\n"},
        {{"--pick", "--convert"}, "tinquor: --pick and --convert do not go together\n"},
        {{"-platform", "xcb"}, "tinquor: unknown option -platform\n"},
        {{"--convert", "--format", "nope", "#000"}, "tinquor: --format: unknown format \"nope\"\n"},
        {{"--convert", "--format", "{r} {q}"}, "tinquor: --format: unknown placeholder {q}\n"},
        {{"--convert", "--format", "{r"}, "tinquor: --format: \"{r\" has no closing \"}\" (write \"{{\" for a brace)\n"},
        {{"--convert", "--format"}, "tinquor: --format needs a value (F)\n"},
        {{"--convert", "--format", "hex", "--format", "html"}, "tinquor: --format is given twice\n"},
        {{"--formats", "--format", "hex"}, "tinquor: --format does not go with --formats\n"},
        {{"--convert", "--formats"}, "tinquor: --convert and --formats do not go together\n"},
        {{"--version", "extra"}, "tinquor: unexpected argument \"extra\"\n"},
        {{"--help=yes"}, "tinquor: --help takes no value\n"},
        {{"#2E8B57"},
         "tinquor: no command given (one of --pick, --contrast, --convert, --formats, --help, --history, "
         "--version, --palettes, --palette)\n"},
        {{"--palette"}, "tinquor: --palette needs a value (NAME)\n"},
        {{"--palette", "Sea", "Sea green"}, "tinquor: unexpected argument \"Sea green\"\n"},
        {{"--palette", "Sea", "--add", "#000", "a", "b"}, "tinquor: unexpected argument \"b\"\n"},
        {{"--palette", "Sea", "--add", "#000", "--format", "hex"}, "tinquor: --format does not go with --add\n"},
        {{"--palette", "a/b", "--add", "#000"}, "tinquor: --palette: a palette's name cannot hold \"/\"\n"},
        {{"--palettes", "--add", "#000"}, "tinquor: --add does not go with --palettes\n"},
        {{"--pick", "--add", "#000"}, "tinquor: --add does not go with --pick\n"},
        {{"--history", "--palette", "Sea"}, "tinquor: --palette does not go with --history\n"},
        {{"--contrast", "#000"}, "tinquor: --contrast needs 2 arguments\n"},
        {{"--contrast", "#000", "#fff", "#777"}, "tinquor: unexpected argument \"#777\"\n"},
        {{"--contrast", "--format", "hex", "#000", "#fff"}, "tinquor: --format does not go with --contrast\n"},
        {{"--history", "--format", "nope"}, "tinquor: --format: unknown format \"nope\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = RunTinquor(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // This takes the first line with its newline. If there is no newline, find gives npos,
        // npos + 1 wraps to 0, and the empty string matches no case.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.line);
        // Printing the whole of standard error on failure shows what came instead of the usage.
        EXPECT_TRUE(EndsWithUsage(r.err)) << r.err;
    }
}

TEST(CommandLine, FormatsListsEachWithTheExample)
{
    const Outcome r = RunTinquor({"--formats"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Each name is padded to a nine-character column ("html" and five spaces, "decimal" and two)
    // and followed by its example for 46, 139, 87. Comparing the whole text fixes the order of the
    // formats as well.
    EXPECT_EQ(r.out,
              "html     #2E8B57\n"
              "hex      #2e8b57\n"
              "delphi   $00578B2E\n"
              "decimal  46, 139, 87\n"
              "rgb      rgb(46, 139, 87)\n"
              "hsl      hsl(146.5, 50.3%, 36.3%)\n"
              "hwb      hwb(146.5 18% 45.5%)\n"
              "lab      lab(51.49% -37.86 19.58)\n"
              "lch      lch(51.49% 42.63 152.66)\n"
              "oklab    oklab(56.85% -0.10755 0.05027)\n"
              "oklch    oklch(56.85% 0.11871 154.95)\n"
              "p3       color(display-p3 0.2898 0.5376 0.359)\n"
              "float    0.18, 0.545, 0.341\n"
              "name     seagreen  (not exact both ways: a colour without a name gets the nearest, after \"~\")\n");
}

TEST(CommandLine, HelpShowsUsageFormatsAndPlaceholders)
{
    const Outcome r = RunTinquor({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // rfind with a start of 0 can only match at position 0, so this asks that the output begin
    // with the usage. The parts below may stand anywhere in it.
    EXPECT_EQ(r.out.rfind("Usage:\n  tinquor ", 0), 0u) << r.out;
    // Each part is looked for on its own, so the help may word and order the rest of its text
    // freely as long as these pieces appear.
    for (const char* part : {"tinquor --pick [--format F] [--copy] [--method M] [--space S]", "S is screen",
                             "tinquor --convert [--format F] [COLOUR...]", "tinquor --formats", "tinquor --version",
                             "tinquor --history [--format F]", "tinquor --contrast COLOUR COLOUR",
                             "html hex delphi decimal rgb hsl hwb lab lch oklab oklch p3 float", "{RX} {GX} {BX}",
                             "{rf} {gf} {bf}", "{oklch.l} {oklch.c} {oklch.h}", "{{ }}"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// A pick that cannot be made says why in one line, prints nothing and
// exits 2, without Qt's abort; the arguments are checked first.
TEST(CommandLine, PickWithoutADisplaySaysWhy)
{
    // The display variables that RunProgram removes are given back here through `more`. The second
    // and third cases add options that are valid, showing that a well-formed command still reaches
    // the display and fails there.
    const struct Case {
        const char* name;
        QStringList args;
        QList<QPair<QString, QString>> display;
        const char* err;
    } cases[] = {
        {"no display at all", {"--pick"}, {}, "tinquor: cannot pick: no display is set (DISPLAY and WAYLAND_DISPLAY are empty)\n"},
        {"an X display that is not there", {"--pick", "--copy", "--format", "hex"}, {{"DISPLAY", ":97"}},
         "tinquor: cannot pick: cannot reach the X display \":97\"\n"},
        {"a Wayland display that is not there", {"--pick", "--method", "5x5"},
         {{"WAYLAND_DISPLAY", "tinquor-none"}, {"QT_QPA_PLATFORM", "wayland"}},
         "tinquor: cannot pick: cannot reach the Wayland display \"tinquor-none\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = RunTinquor(c.args, {}, c.display);
        // The status is 2, as for a usage error, but standard error holds only the one line, with
        // no usage after it.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CommandLine, HistoryWritesThePicksKeptNewestFirst)
{
    // The history lives at XDG_STATE_HOME/tinquor/history, one pick per line, oldest first. The
    // second line lacks the shape of the others and must be passed over without a message.
    QTemporaryDir state;
    ASSERT_TRUE(QDir().mkpath(state.path() + "/tinquor"));
    QFile file(state.path() + "/tinquor/history");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Only the colour of each line shows in the output below; the last word on each line appears
    // nowhere.
    file.write("2026-12-13T14:02:11Z #2E8B57 overlay\n"
               "a line of a later version\n"
               "2026-12-13T14:02:12Z #FF0000 command\n"
               "2026-12-13T14:02:13Z #0A141E cast\n");
    file.close();
    const QList<QPair<QString, QString>> env = {{"XDG_STATE_HOME", state.path()}};
    // #0A141E is 10, 20, 30 in hex, which the rgb and template cases write. The third case gives
    // the option with = and before the command, so options may come in any order.
    const struct Case {
        QStringList args;
        const char* out;
    } cases[] = {
        {{"--history"}, "#0A141E\n#FF0000\n#2E8B57\n"},
        {{"--history", "--format", "rgb"}, "rgb(10, 20, 30)\nrgb(255, 0, 0)\nrgb(46, 139, 87)\n"},
        {{"--format={r} {g} {b}", "--history"}, "10 20 30\n255 0 0\n46 139 87\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = RunTinquor(c.args, {}, env);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
    }

    // HOME's state folder when XDG_STATE_HOME is not set; nothing picked yet
    // is nothing written.
    const Outcome none = RunTinquor({"--history"}, {}, {{"XDG_STATE_HOME", {}}, {"HOME", state.path()}});
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "");
    EXPECT_EQ(none.status, 0);
    EXPECT_FALSE(QFileInfo::exists(state.path() + "/.local")) << "reading makes no folder";
    // With both variables gone there is nowhere to look. A note goes to standard error, yet the
    // status is still 0.
    const Outcome noHome = RunTinquor({"--history"}, {}, {{"XDG_STATE_HOME", {}}, {"HOME", {}}});
    EXPECT_EQ(noHome.out, "");
    EXPECT_EQ(noHome.err, "tinquor: no history is kept: neither XDG_STATE_HOME nor HOME names a folder\n");
    EXPECT_EQ(noHome.status, 0);
    // A history that cannot be read is a failure.
    ASSERT_TRUE(QDir().mkpath(state.path() + "/broken/tinquor/history"));
    const Outcome broken = RunTinquor({"--history"}, {}, {{"XDG_STATE_HOME", state.path() + "/broken"}});
    EXPECT_EQ(broken.out, "");
    EXPECT_EQ(broken.err, "tinquor: the history cannot be read: " + state.path().toStdString()
                              + "/broken/tinquor/history is not a regular file\n");
    EXPECT_EQ(broken.status, 1);
}

TEST(CommandLine, PalettesAreListedWrittenAndAddedTo)
{
    // The cases run in order against one shared folder, so each --add changes what later cases
    // read. By the tenth case Sea holds its two colours and the two added ones, and "New one"
    // exists as a second file.
    QTemporaryDir data;
    const QString folder = data.path() + "/tinquor/palettes";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile gimp(folder + "/Sea.gpl");
    ASSERT_TRUE(gimp.open(QIODevice::WriteOnly));
    // This palette is written by hand, with a comment line, uneven spaces, a tab before a colour's
    // name, and one colour without a name, which is then listed with no tab.
    const QByteArray byGimp = "GIMP Palette\nName: Sea\nColumns: 2\n# by hand\n 46 139  87\tSea green\n  0   0   0\n";
    gimp.write(byGimp);
    gimp.close();
    const QList<QPair<QString, QString>> env = {{"XDG_DATA_HOME", data.path()}};
    // err is a prefix of standard error; the newline count below makes it a single line. The --add
    // of "#12" fails with 2 and adds nothing to the file. The last case shows the palette is
    // looked up with --pick before any display is needed.
    const struct Case {
        QStringList args;
        const char* out;
        const char* err;
        int status;
    } cases[] = {
        {{"--palettes"}, "Sea\n", "", 0},
        {{"--palette", "Sea"}, "#2E8B57\tSea green\n#000000\n", "", 0},
        {{"--palette", "Sea", "--format", "rgb"}, "rgb(46, 139, 87)\tSea green\nrgb(0, 0, 0)\n", "", 0},
        {{"--palette", "Nope"}, "", "tinquor: there is no palette \"Nope\"\n", 2},
        {{"--palette", "Sea", "--add", "#12"}, "", "tinquor: --add: \"#12\": ", 2},
        {{"--palette", "Sea", "--add", "rgb(255, 0, 0)", "Red"}, "", "", 0},
        {{"--add=#fff", "--palette=Sea"}, "", "", 0},
        {{"--palette", "New one", "--add", "seagreen"}, "", "", 0},
        {{"--palettes"}, "New one\nSea\n", "", 0},
        {{"--palette", "Sea", "--format", "hex"}, "#2e8b57\tSea green\n#000000\n#ff0000\tRed\n#ffffff\n", "", 0},
        {{"--palette", "New one"}, "#2E8B57\n", "", 0},
        {{"--pick", "--palette", "Nope"}, "", "tinquor: there is no palette \"Nope\"\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = RunTinquor(c.args, {}, env);
        EXPECT_EQ(r.out, c.out);
        // One line, which starts so (why a text is no colour is the
        // format library's to say).
        EXPECT_EQ(r.err.substr(0, std::strlen(c.err)), c.err);
        // An empty err asks for no newline at all and a non-empty one for exactly one, so each
        // failure is a single line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), *c.err ? 1 : 0) << r.err;
        EXPECT_EQ(r.status, c.status);
    }
    // GIMP's lines stay as they were.
    QFile after(folder + "/Sea.gpl");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The original bytes come back unchanged. The two added colours follow as three-wide
    // right-aligned numbers, then a tab and the name when one was given.
    EXPECT_EQ(after.readAll().toStdString(), (byGimp + "255   0   0\tRed\n255 255 255\n").toStdString());

    // No palettes yet is nothing written; a folder that cannot be read fails.
    const Outcome none = RunTinquor({"--palettes"}, {}, {{"XDG_DATA_HOME", data.path() + "/empty"}});
    EXPECT_EQ(none.out + none.err, "");
    EXPECT_EQ(none.status, 0);
    // With neither variable set, the note goes to standard error but the status stays 0, as for
    // the history.
    const Outcome noHome = RunTinquor({"--palettes"}, {}, {{"XDG_DATA_HOME", {}}, {"HOME", {}}});
    EXPECT_EQ(noHome.err, "tinquor: no palettes are kept: neither XDG_DATA_HOME nor HOME names a folder\n");
    EXPECT_EQ(noHome.status, 0);
    // This file in the same folder lacks the palette header. Reading it and adding to it both fail
    // with status 1, and the add names the same reason.
    QFile broken(folder + "/Broken.gpl");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a palette\n");
    broken.close();
    const Outcome notGimp = RunTinquor({"--palette", "Broken"}, {}, env);
    EXPECT_EQ(notGimp.err, "tinquor: the palette \"Broken\" cannot be read: " + folder.toStdString()
                               + "/Broken.gpl is not a GIMP palette\n");
    EXPECT_EQ(notGimp.status, 1);
    const Outcome notAdded = RunTinquor({"--palette", "Broken", "--add", "#000"}, {}, env);
    EXPECT_EQ(notAdded.status, 1);
    EXPECT_NE(notAdded.err.find("is not a GIMP palette"), std::string::npos) << notAdded.err;
}

TEST(CommandLine, ContrastWritesTheRatioRoundedDownAndTheLevelsPassed)
{
    // The first colour is the text and the second the background. The cases bear out the
    // thresholds: 4.54 passes AA and AAA-large but 4.47 only AA-large, so both need 4.5; 3.99
    // still passes AA-large, which needs 3; 16.00 passes AAA, which needs 7. At 2.44 and 1.00
    // nothing passes and the ratio is printed alone.
    const struct Case {
        QStringList args;
        const char* out;
        const char* err;
        int status;
    } cases[] = {
        {{"--contrast", "#767676", "#fff"}, "4.54 AA AA-large AAA-large\n", "", 0},
        {{"--contrast", "#777777", "#FFFFFF"}, "4.47 AA-large\n", "", 0},
        {{"--contrast", "hsl(0, 0%, 100%)", "rgb(0 0 0)"}, "21.00 AA AA-large AAA AAA-large\n", "", 0},
        {{"--contrast", "255, 255, 255", "#fff"}, "1.00\n", "", 0},
        {{"--contrast", "clRed", "oklch(100% 0 0)"}, "3.99 AA-large\n", "", 0},
        {{"--contrast", "Navy", "white"}, "16.00 AA AA-large AAA AAA-large\n", "", 0},
        {{"--contrast", "#12", "#fff"}, "", "tinquor: argument 1: \"#12\": a hex colour has 3, 4, 6 or 8 digits after \"#\"\n", 2},
        {{"--contrast", "#fff", "navy-ish"}, "", "tinquor: argument 2: not a colour: \"navy-ish\"\n", 2},
        // Translucent text is measured as it shows over the background.
        {{"--contrast", "#00000080", "#fff"}, "4.00 AA-large\n", "", 0},
        {{"--contrast", "rgb(255 0 0 / 50%)", "white"}, "2.44\n", "", 0},
        {{"--contrast", "transparent", "#fff"}, "1.00\n", "", 0},
        {{"--contrast", "#000", "#ffffff80"}, "",
         "tinquor: argument 2: the background has alpha: the second colour must be opaque\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome r = RunTinquor(c.args);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
}

// Each line's result and message keep their order however the input is cut
// into reads: a long input with a bad line far into it.
TEST(CommandLine, LongInputKeepsEveryLine)
{
    QByteArray input;
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        const int v = i % 256;
        input += QByteArray::number(v) + ", " + QByteArray::number(255 - v) + ", 7\n";
        if (i == 150000)
            input += "nope\n";
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02X%02X07\n", v, 255 - v);
        expected += hex;
    }
    const Outcome r = RunTinquor({"--convert"}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tinquor: line 150002: not a colour: \"nope\"\n");
    // The texts are compared with == so that a failure prints two sizes rather than both
    // multi-megabyte texts.
    EXPECT_TRUE(r.out == expected) << "the output differs (" << r.out.size() << " bytes, " << expected.size()
                                   << " expected)";
}

// Whatever the user typed that a message echoes (an option, a format, a
// template, a method, an argument, a line) reaches the terminal with its
// controls escaped: no escape sequence, no bidirectional override, no
// broken UTF-8 gets through any message.
TEST(CommandLine, EchoedTextShowsControlsEscaped)
{
    // Arguments go through a shell, as they can hold bytes that are not
    // UTF-8: $H is the text below.
    const QByteArray hostile = "x\x1b]0;title\x07\xC2\x9B" "2J\x9b\xE2\x80\xAE\xFF\x7f";
    // The shell builds H from printf's octal escapes, so the argument reaches the program as raw
    // bytes. `hostile` itself is only sent on standard input, for the bad-line case.
    const char* makeH = "H=$(printf 'x\\033]0;title\\007\\302\\2332J\\233\\342\\200\\256\\377\\177'); ";
    // Every case must show this escaped text somewhere in the first line of standard error,
    // whatever message surrounds it.
    const std::string shown = "x\\x1b]0;title\\x07\\u009b2J\\x9b\\u202e\\xff\\x7f";
    const struct Case {
        const char* path;
        const char* command;
        QByteArray input;
    } cases[] = {
        {"an unknown option", "--\"$H\"", {}},
        {"an unknown format", "--convert --format \"$H\" '#000'", {}},
        {"a bad template", "--convert --format \"{$H}\" '#000'", {}},
        {"an unknown method", "--pick --method \"$H\"", {}},
        {"an unexpected argument", "--version \"$H\"", {}},
        {"a bad colour argument", "--convert \"$H\"", {}},
        {"a bad colour in a function", "--convert \"rgb($H, 0, 0)\"", {}},
        {"a bad line", "--convert", hostile + "\n"},
        {"a bad contrast argument", "--contrast '#fff' \"$H\"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // With sh -c, the argument after the script becomes $0, here the program's path. The
        // script assigns H and then uses exec, so the shell is replaced by the program and the
        // status and streams seen are its own.
        const QString script = QString(makeH) + "exec \"$0\" " + c.command;
        // The input is empty for every case but the bad-line one, which sends `hostile` and a
        // newline as one line to --convert.
        const Outcome r = RunProgram("/bin/sh", {"-c", script, TINQUOR_EXE}, c.input);
        EXPECT_EQ(r.status, 2);
        // Only the first line is searched for the escaped text; the check below covers all of
        // standard error.
        const std::string line = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(line.find(shown), std::string::npos) << line;
        // Any byte other than a newline must be printable ASCII, 0x20 to 0x7E. ASSERT_TRUE ends
        // the whole test at the first raw byte rather than reporting each one.
        for (const unsigned char ch : r.err)
            ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch != 0x7F && ch < 0x80)) << "raw byte " << int(ch) << " in " << r.err;
    }
}

// The ways standard output fails: a full disk, a descriptor closed before
// the program started, and a pipe whose reader has gone while SIGPIPE is
// ignored (as under a launcher or a Python parent).
struct FailingOutput {
    const char* name;
    std::function<void()> setUp;
    // reason is the standard message text of the error, which the program must print after "cannot
    // write standard output: ".
    const char* reason;
};

std::vector<FailingOutput> FailingOutputs()
{
    return {
        {"a full disk",
         [] {
             // /dev/full accepts the open but fails every write with ENOSPC. dup2 puts it on
             // descriptor 1 in place of the pipe QProcess made, so nothing reaches r.out.
             const int full = ::open("/dev/full", O_WRONLY);
             ::dup2(full, 1);
         },
         "No space left on device"},
        {"a closed standard output", [] { ::close(1); }, "Bad file descriptor"},
        {"a reader that has gone",
         [] {
             // A pipe whose only reader is closed at once makes every write fail with EPIPE.
             // SIGPIPE is set to ignored, and an ignored signal stays ignored across exec, so the
             // program gets the error instead of being killed, which RunProgram would report as
             // status -1.
             int p[2];
             if (::pipe(p) == 0) {
                 ::close(p[0]);
                 ::dup2(p[1], 1);
             }
             ::signal(SIGPIPE, SIG_IGN);
         },
         "Broken pipe"},
    };
}

TEST(CommandLine, EveryCommandSaysWhenItsOutputFails)
{
    // The history and a one-colour palette give --history and --palette Sea something to write.
    // XDG_STATE_HOME and XDG_DATA_HOME both point at this folder, which is why the palette sits
    // under tinquor/palettes here.
    QTemporaryDir state;
    ASSERT_TRUE(QDir().mkpath(state.path() + "/tinquor"));
    QFile history(state.path() + "/tinquor/history");
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    history.write("2026-12-13T14:02:11Z #2E8B57 overlay\n");
    history.close();
    ASSERT_TRUE(QDir().mkpath(state.path() + "/tinquor/palettes"));
    QFile palette(state.path() + "/tinquor/palettes/Sea.gpl");
    ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
    palette.write("GIMP Palette\n1 2 3\n");
    palette.close();
    // These are the eight commands that write to standard output. Each runs under each of the
    // three failing outputs, 24 runs in all, and every run must give status 1 and exactly this one
    // line.
    const QStringList commands[] = {{"--convert", "#000"}, {"--contrast", "#000", "#fff"}, {"--formats"},
                                    {"--help"}, {"--version"}, {"--history"}, {"--palettes"}, {"--palette", "Sea"}};
    for (const FailingOutput& failing : FailingOutputs()) {
        for (const QStringList& args : commands) {
            SCOPED_TRACE(std::string(failing.name) + ": " + args.join(' ').toStdString());
            const Outcome r = RunTinquor(args, {}, {{"XDG_STATE_HOME", state.path()}, {"XDG_DATA_HOME", state.path()}},
                                         failing.setUp);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, std::string("tinquor: cannot write standard output: ") + failing.reason + "\n");
        }
    }
}

// Converting standard input stops at the first write that fails, with one
// message, although more input would follow: the input is never closed
// here, so a command that went on reading would never end.
TEST(CommandLine, ConvertStopsReadingWhenItsOutputFails)
{
    QByteArray lines;
    // This makes about 300 KiB of one colour: the loop stops at 307200 bytes, which is 38400 lines
    // of 8 bytes each.
    while (lines.size() < 300 * 1024)
        lines += "#2e8b57\n";
    for (const FailingOutput& failing : FailingOutputs()) {
        SCOPED_TRACE(failing.name);
        // With the input kept open, a program that does not stop outlasts RunProgram's 60 second
        // wait, which returns status -1 and fails the first check.
        const Outcome r = RunTinquor({"--convert"}, lines, {}, failing.setUp, true);
        EXPECT_EQ(r.status, 1) << "it did not stop";
        EXPECT_EQ(r.err, std::string("tinquor: cannot write standard output: ") + failing.reason + "\n");
    }
}

} // namespace
