// The program in the user's language: with the German translation loaded
// the windows and the commands speak German; under "C", and for a language
// without a translation, they speak English exactly as they always have.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/About.h"
#include "app/CustomFormatDialog.h"
#include "app/HistoryWindow.h"
#include "app/HuelarkOpt.h"
#include "platform/Translation.h"
#include "tests/app/AppFixture.h"

namespace {

// The window and its dialogs as a person reads them: one text of each.
struct Shown {
    QString window, fileMenu, optionsItem, aboutItem, options, optionsItem0, about, history, historyColumn;
};

class TranslationTest : public AppTest {
protected:
    void TearDown() override
    {
        translation::Unload();
        AppTest::TearDown();
    }

    Shown Read()
    {
        TMainForm& form = Form();
        TOptForm options(&form);
        TAboutBox about(&form);
        form.HistoryItemClick();
        Shown s{form.suiPageControl1->tabText(1), form.FileMenu->title(), form.OptionsItem->text(),
                form.CustomItem7->text(),          options.windowTitle(), options.MethodItems[0]->text(),
                about.Label2->text(),              form.HistoryWin->windowTitle(),
                form.HistoryWin->List->headerItem()->text(0)};
        form.HistoryWin->close();
        return s;
    }
};

TEST_F(TranslationTest, EachWindowSpeaksTheLocalesLanguageOrEnglish)
{
    const Shown german{"Würfel", "Datei", "Optionen...", "Info", "Optionen", "&Einzelnes Pixel",
                       "Eine Farbpipette für den Bildschirm, erstellt mit Qt 6.", "Verlauf", "Farbe"};
    const Shown english{"Cube", "File", "Options...", "About", "Options", "&Single Pixel",
                        "A screen colour picker, built with Qt 6.", "History", "Colour"};
    const struct {
        QLocale locale;
        const char* language; // of the translation loaded; empty for none
        const Shown& shown;
        // A text put together from a translated frame and a translated part.
        const char* pickingTitle;
    } rows[] = {
        {QLocale(QLocale::German, QLocale::Germany), "de", german, "Aufnahme: Einzelnes Pixel..."},
        {QLocale::c(), "", english, "Picking Single Pixel..."},
        {QLocale(QLocale::French, QLocale::France), "", english, "Picking Single Pixel..."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locale.name().toStdString());
        EXPECT_EQ(translation::Load(row.locale), *row.language != 0);
        EXPECT_EQ(translation::Language(), QString::fromUtf8(row.language));
        const Shown s = Read();
        EXPECT_EQ(s.window, row.shown.window);
        EXPECT_EQ(s.fileMenu, row.shown.fileMenu);
        EXPECT_EQ(s.optionsItem, row.shown.optionsItem);
        EXPECT_EQ(s.aboutItem, row.shown.aboutItem);
        EXPECT_EQ(s.options, row.shown.options);
        EXPECT_EQ(s.optionsItem0, row.shown.optionsItem0);
        EXPECT_EQ(s.about, row.shown.about);
        EXPECT_EQ(s.history, row.shown.history);
        EXPECT_EQ(s.historyColumn, row.shown.historyColumn);
        Form().PFSBtnClick();
        EXPECT_EQ(Form().windowTitle(), QString::fromUtf8(row.pickingTitle));
        form_.reset();
        translation::Unload();
    }
}

// The main window and the options dialog keep their fixed layout: the
// German texts still fit their controls.
TEST_F(TranslationTest, GermanTextsFitTheFixedLayouts)
{
    ASSERT_TRUE(translation::Load(QLocale(QLocale::German, QLocale::Germany)));
    TMainForm& form = Form();
    TOptForm options;
    std::vector<QAbstractButton*> buttons = {form.cbSrediste};
    for (QAbstractButton* b : options.findChildren<QAbstractButton*>())
        buttons.push_back(b);
    for (QAbstractButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        // A push button's own margins may shrink; its text may not.
        const int needs = qobject_cast<QPushButton*>(b)
                              ? b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')))
                              : b->sizeHint().width();
        EXPECT_LE(needs, b->width());
    }
    // What the info line says across the window, in its own font.
    const QFontMetrics info = form.LabelNetscapeColor->fontMetrics();
    for (const QString& said : {TMainForm::NoLiveSamplingText(), TMainForm::NoPickerText(),
                                TMainForm::LiveStoppedText(), TMainForm::LivePausedText()}) {
        SCOPED_TRACE(said.toStdString());
        EXPECT_LE(info.horizontalAdvance(said), 494);
    }
    EXPECT_LE(form.GroupBox1->fontMetrics().horizontalAdvance(form.GroupBox1->title()), form.GroupBox1->width() - 16);
}

// The Custom Format dialog shows the colour library's reason and the
// placeholders' meanings in German.
TEST_F(TranslationTest, TheCustomFormatDialogSaysTheTemplatesFaultInGerman)
{
    ASSERT_TRUE(translation::Load(QLocale(QLocale::German, QLocale::Germany)));
    TCustomFormatDialog d(RGBColor(46, 139, 87), QStringLiteral("{r} {q}"));
    EXPECT_EQ(d.ExampleLbl->text(), QStringLiteral("unbekannter Platzhalter {q}"));
    QStringList labels;
    for (const QLabel* l : d.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.join('\n').contains(QStringLiteral("zwei große Hexadezimalziffern"))) << labels.join('\n').toStdString();
}

struct Outcome {
    int status = -1;
    QString out, err;
};

// The program as a shell runs it, in the locale `locale` names: the
// variables Qt reads for the language, each set or left out.
Outcome RunIn(const QList<QPair<QString, QString>>& locale, const QStringList& args)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        env.remove(QString::fromLatin1(v));
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_STATE_HOME", home.path());
    for (const auto& [name, value] : locale)
        env.insert(name, value);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TINQUOR_EXE, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The program finds its translation where the build puts it and takes the
// language from the environment as Qt reads it; --help and a usage error on
// standard error are in that language.
TEST(TranslationCommands, HelpAndErrorsSpeakTheLocalesLanguage)
{
    const Outcome english = RunIn({}, {"--help"});
    ASSERT_EQ(english.status, 0);
    ASSERT_TRUE(english.out.startsWith(QStringLiteral("Usage:\n  tinquor "))) << english.out.toStdString();
    const struct {
        const char* name;
        QList<QPair<QString, QString>> locale;
        bool german;
    } cases[] = {
        {"LANG German", {{"LANG", "de_DE.UTF-8"}}, true},
        {"LC_ALL German over LANG", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, true},
        {"LANGUAGE first", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:en"}}, true},
        {"LANG=C", {{"LANG", "C"}}, false},
        {"LANG=C with LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "de"}}, false},
        {"a language without a translation", {{"LANG", "fr_FR.UTF-8"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome help = RunIn(c.locale, {"--help"});
        EXPECT_EQ(help.status, 0);
        const Outcome wrong = RunIn(c.locale, {"--convert", "--nonsense"});
        EXPECT_EQ(wrong.status, 2);
        if (c.german) {
            EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf:\n  tinquor "))) << help.out.toStdString();
            EXPECT_TRUE(help.out.contains(QStringLiteral("diese Hilfe anzeigen")));
            // The figures are filled in, and the command line's own words
            // (options, format names) stay as they are.
            EXPECT_TRUE(help.out.contains(QStringLiteral("Rückgabewert: 0, wenn alles gut ging. 2 bei einem")));
            EXPECT_TRUE(help.out.contains(QStringLiteral("Formate: html hex delphi")));
            EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("tinquor: unbekannte Option --nonsense\nAufruf:\n")))
                << wrong.err.toStdString();
        } else {
            EXPECT_EQ(help.out, english.out);
            EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("tinquor: unknown option --nonsense\nUsage:\n")))
                << wrong.err.toStdString();
        }
    }
}

// A reason made below the command line, by the history and the file system,
// is in the locale's language as well; under "C" it is the English it always
// was.
TEST(TranslationCommands, TheHistorysAndTheFileSystemsReasonsSpeakTheLocalesLanguage)
{
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    // A folder where the history file belongs.
    const QString file = state.filePath(QStringLiteral("tinquor/history"));
    ASSERT_TRUE(QDir().mkpath(file));
    const struct {
        const char* name;
        QList<QPair<QString, QString>> locale;
        QString said;
    } cases[] = {
        {"LANG German", {{"LANG", "de_DE.UTF-8"}},
         "tinquor: der Verlauf kann nicht gelesen werden: " + file + " ist keine reguläre Datei\n"},
        {"LANGUAGE German", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}},
         "tinquor: der Verlauf kann nicht gelesen werden: " + file + " ist keine reguläre Datei\n"},
        {"LANG=C", {{"LANG", "C"}}, "tinquor: the history cannot be read: " + file + " is not a regular file\n"},
        {"LANG=C with LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "de"}},
         "tinquor: the history cannot be read: " + file + " is not a regular file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QPair<QString, QString>> env = c.locale;
        env.append({QStringLiteral("XDG_STATE_HOME"), state.path()});
        const Outcome history = RunIn(env, {"--history"});
        EXPECT_EQ(history.status, 1);
        EXPECT_EQ(history.out, QString());
        EXPECT_EQ(history.err.toStdString(), c.said.toStdString());
    }
}

// The colour library's own reasons and the template placeholders' meanings
// are in the locale's language too, with what the user typed put in as it
// was (a "%1" in it is not filled, a control byte stays escaped).
TEST(TranslationCommands, TheColourLibrarysMessagesSpeakTheLocalesLanguage)
{
    const QStringList args{"--convert", "x%1y", "#1234567", "\x1b[31m", "rgb(1 2 3 4)"};
    const struct {
        const char* name;
        QList<QPair<QString, QString>> locale;
        const char* convert;
        const char* placeholder;
        const char* helpLine;
    } cases[] = {
        {"LANG German", {{"LANG", "de_DE.UTF-8"}},
         "tinquor: Argument 1: keine Farbe: \"x%1y\"\n"
         "tinquor: Argument 2: \"#1234567\": eine Hex-Farbe hat 3, 4, 6 oder 8 Ziffern nach \"#\"\n"
         "tinquor: Argument 3: keine Farbe: \"\\x1b[31m\"\n"
         "tinquor: Argument 4: \"rgb(1 2 3 4)\": rgb nimmt drei Werte\n",
         "tinquor: --format: unbekannter Platzhalter {q}\n",
         "  {hsl.h} {hsl.s} {hsl.l}        die Zahlen von hsl\n"},
        {"LANG=C", {{"LANG", "C"}},
         "tinquor: argument 1: not a colour: \"x%1y\"\n"
         "tinquor: argument 2: \"#1234567\": a hex colour has 3, 4, 6 or 8 digits after \"#\"\n"
         "tinquor: argument 3: not a colour: \"\\x1b[31m\"\n"
         "tinquor: argument 4: \"rgb(1 2 3 4)\": rgb takes three values\n",
         "tinquor: --format: unknown placeholder {q}\n",
         "  {hsl.h} {hsl.s} {hsl.l}        the numbers of hsl\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome convert = RunIn(c.locale, args);
        EXPECT_EQ(convert.status, 2);
        EXPECT_EQ(convert.err.toStdString(), c.convert);
        const Outcome placeholder = RunIn(c.locale, {"--convert", "--format", "{r} {q}", "red"});
        EXPECT_EQ(placeholder.status, 2);
        EXPECT_TRUE(placeholder.err.startsWith(QString::fromUtf8(c.placeholder))) << placeholder.err.toStdString();
        const Outcome help = RunIn(c.locale, {"--help"});
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(c.helpLine))) << help.out.toStdString();
    }
}

// What a text refers to: its placeholders, and whether it has a keyboard
// accelerator.
std::string Placeholders(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("%(\\d|n|h)|<methods>"));
    for (auto it = placeholder.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found.join(QLatin1Char(' ')).toStdString();
}

int Accelerators(const QString& text)
{
    return int(text.count(QLatin1Char('&')) - 2 * text.count(QStringLiteral("&&")));
}

// Every text the code marks is in the German translation, translated, with
// the source's placeholders and accelerator: the texts are gathered afresh
// from the sources into a copy of the translation, as update_translations
// does, so a text marked since the translation was last brought up to date
// shows here as untranslated.
TEST(TranslationFiles, GermanTranslatesEveryMarkedText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ts = dir.filePath(QStringLiteral("tinquor_de.ts"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TINQUOR_TRANSLATIONS_SOURCE "/tinquor_de.ts"), ts));
    QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    QStringList args = QStringLiteral(TINQUOR_LUPDATE_OPTIONS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    args << QStringLiteral("@" TINQUOR_MARKED_SOURCES) << QStringLiteral("-ts") << ts;
    lupdate.start(QStringLiteral(TINQUOR_LUPDATE), args);
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    QFile file(ts);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString context, source;
    QStringList translations;
    bool plural = false, unfinished = false;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            plural = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            source.clear();
            translations.clear();
            unfinished = false;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            // "unfinished", "vanished" or "obsolete": not a translation shipped.
            unfinished = !xml.attributes().value(QLatin1String("type")).isEmpty();
            // A plural's forms are its children.
            if (!plural)
                translations << xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform")) {
            translations << xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            ++messages;
            SCOPED_TRACE((context + QStringLiteral(": ") + source).toStdString());
            EXPECT_FALSE(unfinished) << "not translated";
            for (const QString& t : translations) {
                EXPECT_FALSE(t.isEmpty());
                EXPECT_EQ(Placeholders(t), Placeholders(source)) << t.toStdString();
                EXPECT_EQ(Accelerators(t), Accelerators(source)) << t.toStdString();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 0);
}

} // namespace
