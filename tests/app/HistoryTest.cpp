// File > History...: picks kept as they end, the History window's rows,
// choosing a row, copying, deleting, clearing, exporting, the contrast of
// two colours, and what is said when a pick cannot be kept.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <sys/stat.h>

#include "app/Controls.h"
#include "app/HistoryWindow.h"
#include "pickers/HexaColorPicker.h"
#include "platform/Translation.h"
#include "tests/app/AppFixture.h"
#include "tests/support/GimpPaletteReader.h"
#include "tests/support/TestSupport.h"

namespace {

// Three picks, oldest first, with a line of a later version among them.
const QByteArray kThreePicks = "2026-12-13T14:02:11Z #767676 overlay\n"
                               "2026-12-13T14:02:12Z #2E8B57 desktop 0.5 a later version's line\n"
                               "2026-12-13T14:02:13Z #FFFFFF desktop\n"
                               "2026-12-13T14:02:14Z #000000 command\n";

// Runs `act` on the popup or modal window `find` gives, once it is up; one
// that never turns up fails the test, and whatever is up then is closed so
// that the test goes on.
void WhenUp(std::function<QWidget*()> find, std::function<void(QWidget*)> act)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (QWidget* w = find()) {
            poll->deleteLater();
            poll->stop();
            act(w);
        } else if (++*tries > 300) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "the window awaited did not come";
            for (QWidget* w : {QApplication::activePopupWidget(), QApplication::activeModalWidget()})
                if (w)
                    w->close();
        }
    });
    poll->start(10);
}

QWidget* Popup() { return QApplication::activePopupWidget(); }
QWidget* Modal() { return QApplication::activeModalWidget(); }

class History : public AppTest {
protected:
    QString File() const { return state_.path() + "/tinquor/history"; }
    void Put(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(state_.path() + "/tinquor"));
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray Text() const
    {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lines of the file without their times: "#2E8B57 overlay | ...".
    std::string Kept() const
    {
        QStringList lines;
        for (const QByteArray& line : Text().split('\n'))
            if (!line.isEmpty())
                lines << QString::fromLatin1(line.mid(21));
        return lines.join(" | ").toStdString();
    }
    THistoryWindow& Open(TMainForm& f)
    {
        f.HistoryItem->trigger();
        EXPECT_TRUE(f.HistoryWin && f.HistoryWin->isVisible());
        return *f.HistoryWin;
    }
    // The rows' colours, newest first: "#000000 | #FFFFFF".
    static std::string Rows(const THistoryWindow& w)
    {
        QStringList rows;
        for (int i = 0; i < w.List->topLevelItemCount(); ++i)
            rows << w.List->topLevelItem(i)->text(0);
        return rows.join(" | ").toStdString();
    }
    static void Select(THistoryWindow& w, std::initializer_list<int> rows)
    {
        w.List->clearSelection();
        for (int row : rows)
            w.List->topLevelItem(row)->setSelected(true);
        if (rows.size())
            w.List->setCurrentItem(w.List->topLevelItem(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
    }
    static void Pick(TMainForm& f, TColor c, platform::PickOrigin how = platform::PickOrigin::Overlay)
    {
        f.Model().SetEditor(c);
        f.Model().TellPicked(how);
    }
};

TEST_F(History, TheFileMenuGainsHistoryBetweenOptionsAndExit)
{
    TMainForm& f = Form();
    QStringList texts;
    for (QAction* a : f.FileMenu->actions())
        texts << a->text();
    EXPECT_EQ(texts.join(" | ").toStdString(), "Options... | History... | Palettes... | Read Colours | Exit");
    EXPECT_EQ(f.HistoryWin, nullptr) << "made when first opened";
}

TEST_F(History, EveryPickThatEndsInTheWindowIsKeptWithHowItWasPicked)
{
    TMainForm& f = Form();
    Pick(f, RGBColor(46, 139, 87));
    // Editing and following read colours but pick none.
    f.TrackR->setValue(200);
    f.Model().SetSample(RGBColor(1, 2, 3), TColourModel::Origin::Live);
    f.PickTmrTimer();
    Pick(f, RGBColor(255, 0, 0), platform::PickOrigin::Desktop);
    Pick(f, RGBColor(255, 0, 0)); // the same again: kept once, its time and way renewed
    EXPECT_EQ(Kept(), "#2E8B57 overlay | #FF0000 overlay");
    Pick(f, RGBColor(0, 0, 255), platform::PickOrigin::Cast);
    EXPECT_EQ(Kept(), "#2E8B57 overlay | #FF0000 overlay | #0000FF cast");
    const QDateTime when = QDateTime::fromString(QString::fromLatin1(Text().left(20)), Qt::ISODate);
    EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTimeUtc())), 5) << "kept with the time it ended";
}

// How many pixels of the image are exactly `colour`.
int PixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000);
    return n;
}

// A swatch shows the picked colour itself, whatever the row's state: the
// style tints icons of selected, hovered or disabled rows, which a colour
// picker's swatch must never be.
TEST_F(History, ASwatchIsThePickedColourInEveryState)
{
    Put("2026-12-13T14:02:11Z #4CCC9A overlay\n");
    TMainForm& f = Form();
    THistoryWindow& w = Open(f);
    const QRgb picked = qRgb(0x4C, 0xCC, 0x9A);
    // The row as the window shows it, selected and current, the list given
    // the focus from the keyboard: the view draws its focus frame over the
    // whole row.
    Select(w, {0});
    w.List->setCurrentItem(w.List->topLevelItem(0));
    w.activateWindow();
    w.List->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const QRect row = w.List->visualItemRect(w.List->topLevelItem(0));
    const QImage shown = w.List->viewport()->grab(row).toImage();
    EXPECT_GE(PixelsOf(shown, picked), 12 * 12) << "the current row's swatch is not the picked colour";

    // Each state a row can be drawn in, at scales 1 and 2.
    QAbstractItemDelegate* delegate = w.List->itemDelegateForIndex(w.List->model()->index(0, 0));
    ASSERT_TRUE(delegate);
    const QModelIndex index = w.List->model()->index(0, 0);
    const struct State {
        const char* name;
        QStyle::State flags;
    } states[] = {
        {"plain", QStyle::State_Enabled | QStyle::State_Active},
        {"selected", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected},
        {"selected and current", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected | QStyle::State_HasFocus},
        {"under the pointer", QStyle::State_Enabled | QStyle::State_Active | QStyle::State_MouseOver},
        {"selected in an inactive window", QStyle::State_Enabled | QStyle::State_Selected},
        {"disabled", QStyle::State_None},
    };
    for (const qreal scale : {1.0, 2.0}) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(state.name) + " at scale " + std::to_string(scale));
            QStyleOptionViewItem option;
            option.initFrom(w.List->viewport());
            option.widget = w.List;
            option.rect = QRect(QPoint(0, 0), row.size());
            option.state = state.flags;
            option.showDecorationSelected = true;
            // What the view gives its rows: small icons on the left.
            option.decorationSize = QSize(16, 16);
            option.decorationPosition = QStyleOptionViewItem::Left;
            option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            QImage image(row.size() * scale, QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::white);
            QPainter p(&image);
            delegate->paint(&p, option, index);
            p.end();
            EXPECT_GE(PixelsOf(image, picked), int(12 * 12 * scale * scale));
        }
    }
}

TEST_F(History, TheWindowShowsThePicksNewestFirstAndFollowsTheFile)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    THistoryWindow& w = Open(f);
    EXPECT_EQ(w.windowTitle().toStdString(), "History");
    EXPECT_EQ(Rows(w), "#000000 | #FFFFFF | #767676");
    // Each row's CSS name, or the nearest one; the time in the last column.
    QStringList names;
    for (int i = 0; i < w.List->topLevelItemCount(); ++i)
        names << w.List->topLevelItem(i)->text(1);
    EXPECT_EQ(names.join(" | ").toStdString(), "black | white | ~gray");
    EXPECT_FALSE(w.List->topLevelItem(0)->text(2).isEmpty()) << "when it was picked";
    EXPECT_TRUE(w.List->topLevelItem(0)->toolTip(0).startsWith("Picked with tinquor --pick on "));

    // In the format last chosen from Copy As, also when chosen while open.
    f.CopyAsItemClick("rgb");
    EXPECT_EQ(Rows(w), "rgb(0, 0, 0) | rgb(255, 255, 255) | rgb(118, 118, 118)");

    // A pick in the window shows at once, and one another program adds
    // (`tinquor --pick`, another window) once the file has changed.
    Select(w, {1});
    Pick(f, RGBColor(46, 139, 87));
    EXPECT_EQ(Rows(w).substr(0, 16), "rgb(46, 139, 87)");
    ASSERT_TRUE(history::Add(RGBColor(10, 20, 30), platform::PickOrigin::Command));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(w).rfind("rgb(10, 20, 30)", 0) == 0; }, 5000));
    EXPECT_EQ(w.List->topLevelItemCount(), 5);
    ASSERT_EQ(w.SelectedPicks().size(), 1u) << "the selection stays with its pick";
    EXPECT_EQ(w.SelectedPicks()[0].colour, RGBColor(255, 255, 255));

    // Closed, it watches nothing.
    EXPECT_NE(w.findChild<QFileSystemWatcher*>(), nullptr);
    w.close();
    EXPECT_EQ(w.findChild<QFileSystemWatcher*>(), nullptr);
}

TEST_F(History, TheWindowsOwnWritesAreShownOnceAndNotAgainWhenTheFileIsSeenToChange)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    THistoryWindow& w = Open(f);
    // A row made again loses what is set on it here.
    const auto mark = [&] {
        for (int i = 0; i < w.List->topLevelItemCount(); ++i)
            w.List->topLevelItem(i)->setData(1, Qt::UserRole, true);
    };
    const auto marked = [&] {
        for (int i = 0; i < w.List->topLevelItemCount(); ++i)
            if (!w.List->topLevelItem(i)->data(1, Qt::UserRole).toBool())
                return false;
        return true;
    };
    const std::function<void()> writes[] = {
        [&] { Pick(f, RGBColor(46, 139, 87)); },
        [&] {
            Select(w, {0});
            w.DeleteClick();
        },
    };
    for (const auto& write : writes) {
        const std::string before = Rows(w);
        write();
        EXPECT_NE(Rows(w), before) << "shown at once";
        mark();
        QTest::qWait(500);
        EXPECT_TRUE(marked()) << "the same picks read again leave the rows as they are";
    }
}

TEST_F(History, ChoosingARowTakesItsColourAsAfterAPickAndKeepsNothingNew)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    f.PickTmr->start();
    THistoryWindow& w = Open(f);
    QTreeWidgetItem* grey = w.List->topLevelItem(2);
    const QRect rect = w.List->visualItemRect(grey);
    // A double click as the window system sends it: a click, then the
    // second press as a double click.
    QTest::mouseClick(w.List->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(w.List->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(f.HexOutEdit->text().toStdString(), "#767676");
    EXPECT_EQ(f.Edit2->text().toStdString(), "118, 118, 118     ") << "the readouts take it";
    EXPECT_EQ(f.Model().SampleOrigin(), TColourModel::Origin::History);
    EXPECT_FALSE(f.PickTmr->isActive()) << "the window stops following, as after a pick";
    EXPECT_EQ(f.HexaColorPicker1->SelectedColor(), RGBColor(118, 118, 118)) << "the pickers take it";

    // Enter on the current row.
    w.List->setCurrentItem(w.List->topLevelItem(0));
    QTest::keyClick(w.List, Qt::Key_Return);
    EXPECT_EQ(f.HexOutEdit->text().toStdString(), "#000000");
    EXPECT_EQ(Text(), kThreePicks) << "a pick chosen again is not kept again";
}

TEST_F(History, TwoRowsOrARowAndTheEditorShowTheirContrast)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    THistoryWindow& w = Open(f);
    auto levels = [&] {
        QStringList texts;
        for (QLabel* l : w.LevelLbls)
            texts << l->text();
        return texts.join(" | ").toStdString();
    };
    Select(w, {2, 1}); // #767676, then #FFFFFF
    EXPECT_EQ(w.RatioLbl->text().toStdString(), "Contrast 4.54 : 1");
    EXPECT_EQ(w.ColoursLbl->text().toStdString(), "#FFFFFF on #767676");
    EXPECT_EQ(levels(), "AA: pass | AA large text: pass | AAA: fail | AAA large text: pass");
    EXPECT_EQ(w.SampleLbl->text().toStdString(), "Sample text");
    // The sample is the one colour on the other.
    const QImage sample = testsupport::Render(*w.SampleLbl);
    EXPECT_EQ(testsupport::PixelAt(sample, 4, 4), RGBColor(118, 118, 118));
    bool textDrawn = false;
    for (int y = 0; y < sample.height() && !textDrawn; ++y)
        for (int x = 0; x < sample.width() && !textDrawn; ++x)
            textDrawn = testsupport::PixelAt(sample, x, y) == RGBColor(255, 255, 255);
    EXPECT_TRUE(textDrawn);

    // One row: against the editor's colour, following it.
    f.Model().SetEditor(RGBColor(255, 255, 255));
    Select(w, {0});
    EXPECT_EQ(w.RatioLbl->text().toStdString(), "Contrast 21.00 : 1");
    EXPECT_EQ(w.ColoursLbl->text().toStdString(), "#000000 on the editor's #FFFFFF");
    EXPECT_EQ(levels(), "AA: pass | AA large text: pass | AAA: pass | AAA large text: pass");
    f.Model().SetEditor(RGBColor(0, 0, 0));
    EXPECT_EQ(w.RatioLbl->text().toStdString(), "Contrast 1.00 : 1");
    EXPECT_EQ(levels(), "AA: fail | AA large text: fail | AAA: fail | AAA large text: fail");

    Select(w, {0, 1, 2});
    EXPECT_EQ(w.RatioLbl->text().toStdString(), "Select two picks, or one to compare with the editor's colour");
    EXPECT_EQ(levels(), " |  |  | ");
}

TEST_F(History, RowsAreCopiedDeletedAndClearedWithTheRestOfTheFileKept)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    f.CopyAsItemClick("hex");
    THistoryWindow& w = Open(f);
    EXPECT_EQ(w.CopyAction->shortcut(), QKeySequence(QKeySequence::Copy));
    Select(w, {0, 2});
    w.CopyAction->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "#000000\n#767676");

    // The context menu: every Copy As format with its text, Copy, Add to
    // Palette, Delete.
    QStringList seen;
    WhenUp(Popup, [&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions())
            seen << (a->isSeparator() ? "-" : a->text());
        QMenu* copyAs = menu->actions().first()->menu();
        ASSERT_TRUE(copyAs);
        for (QAction* a : copyAs->actions())
            seen << a->text();
        // Copy the row as hsl.
        for (QAction* a : copyAs->actions())
            if (a->text().startsWith("hsl\t"))
                a->trigger();
        menu->close();
    });
    Select(w, {1});
    emit w.List->customContextMenuRequested(w.List->visualItemRect(w.List->topLevelItem(1)).center());
    ASSERT_GE(seen.size(), 6);
    EXPECT_EQ(seen.mid(0, 5).join(" | ").toStdString(), "Copy &As | &Copy | Add to &Palette | - | &Delete");
    EXPECT_EQ(seen.size(), 5 + 14) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("html\t#FFFFFF"));
    EXPECT_TRUE(seen.contains("name\twhite"));
    EXPECT_TRUE(seen.contains("oklch\toklch(100% 0 0)"));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "hsl(0, 0%, 100%)");

    Select(w, {1});
    w.DeleteAction->trigger();
    EXPECT_EQ(Rows(w), "#000000 | #767676");
    EXPECT_EQ(Kept(), "#767676 overlay | #2E8B57 desktop 0.5 a later version's line | #000000 command");

    // Clear asks first.
    auto answer = [](bool clear) {
        WhenUp(Modal, [clear](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box);
            EXPECT_EQ(box->text().toStdString(), "Remove all 2 picks from the history?");
            QAbstractButton* button = box->button(QMessageBox::Cancel);
            for (QAbstractButton* b : box->buttons())
                if (clear && b->text() == "Clear")
                    button = b;
            button->click();
        });
    };
    answer(false);
    w.ClearBtn->click();
    EXPECT_EQ(w.List->topLevelItemCount(), 2);
    answer(true);
    w.ClearBtn->click();
    EXPECT_EQ(w.List->topLevelItemCount(), 0);
    EXPECT_EQ(Kept(), "#2E8B57 desktop 0.5 a later version's line");
    EXPECT_FALSE(w.ClearBtn->isEnabled());
    EXPECT_FALSE(w.ExportBtn->isEnabled()) << "an empty palette is one GIMP refuses";
}

TEST_F(History, ExportWritesAPaletteCssOrTextWholeOrNotAtAll)
{
    Put(kThreePicks);
    TMainForm& f = Form();
    f.CopyAsItemClick("decimal");
    THistoryWindow& w = Open(f);
    QTemporaryDir out;

    // Through the dialog, as a user exports.
    const QString gpl = out.path() + "/picks.gpl";
    WhenUp(Modal, [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->nameFilters().join(" | ").toStdString(),
                  "GIMP palette (*.gpl) | CSS custom properties (*.css) | Plain text, one colour a line as decimal (*.txt)");
        // The name typed over the one offered.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text().toStdString(), "tinquor-history.gpl");
        name->setText(gpl);
        static_cast<QDialog*>(dialog)->accept();
    });
    w.ExportBtn->click();
    QFile file(gpl);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << w.StatusLbl->text().toStdString();
    std::string why;
    const auto palette = testsupport::ReadGimpPalette(file.readAll().toStdString(), why);
    ASSERT_TRUE(palette) << why;
    EXPECT_EQ(palette->name, "Tinquor history");
    ASSERT_EQ(palette->entries.size(), 3u);
    EXPECT_EQ(palette->entries[0].colour, RGBColor(0, 0, 0));
    EXPECT_EQ(palette->entries[2].colour, RGBColor(118, 118, 118));
    EXPECT_EQ(palette->entries[2].name.substr(0, 16), "#767676, picked ");
    EXPECT_EQ(w.StatusLbl->text().toStdString(), ("Exported 3 colours to " + gpl).toStdString());

    const QString css = out.path() + "/picks.css", txt = out.path() + "/picks.txt";
    ASSERT_TRUE(w.ExportTo(css, THistoryWindow::ExportKind::CssProperties));
    ASSERT_TRUE(w.ExportTo(txt, THistoryWindow::ExportKind::PlainText));
    QFile cssFile(css), txtFile(txt);
    ASSERT_TRUE(cssFile.open(QIODevice::ReadOnly) && txtFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(cssFile.readAll(), ":root {\n  --tinquor-1: #000000;\n  --tinquor-2: #ffffff;\n  --tinquor-3: #767676;\n}\n");
    EXPECT_EQ(txtFile.readAll(), "0, 0, 0\n255, 255, 255\n118, 118, 118\n");

    // A file that cannot be written is left as it was.
    ASSERT_EQ(::chmod(QFile::encodeName(txt).constData(), 0444), 0);
    const history::Result readOnly = w.ExportTo(txt, THistoryWindow::ExportKind::GimpPalette);
    EXPECT_FALSE(readOnly);
    EXPECT_EQ(readOnly.message.toStdString(), ("Nothing was exported to " + txt + ": " + txt + " is read-only").toStdString());
    txtFile.seek(0);
    EXPECT_EQ(txtFile.readAll(), "0, 0, 0\n255, 255, 255\n118, 118, 118\n");
    const history::Result noFolder = w.ExportTo(out.path() + "/no/such/folder.gpl", THistoryWindow::ExportKind::GimpPalette);
    EXPECT_FALSE(noFolder);
    EXPECT_EQ(noFolder.message.toStdString(), ("Nothing was exported to " + out.path() + "/no/such/folder.gpl: the folder "
                                               + out.path() + "/no/such could not be opened (no such folder)")
                                                  .toStdString());
    // A folder the user may not write: said as such, not guessed a full disk.
    ASSERT_TRUE(QDir().mkdir(out.path() + "/locked"));
    ASSERT_EQ(::chmod(QFile::encodeName(out.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(out.path() + "/locked").constData(), 0555), 0);
    testsupport::NotTheOwner other;
    ASSERT_TRUE(other.Acting());
    const history::Result locked = w.ExportTo(out.path() + "/locked/picks.gpl", THistoryWindow::ExportKind::GimpPalette);
    EXPECT_FALSE(locked);
    EXPECT_EQ(locked.message.toStdString(), ("Nothing was exported to " + out.path() + "/locked/picks.gpl: the folder "
                                             + out.path() + "/locked could not be written to (permission denied)")
                                                .toStdString());
}

TEST_F(History, APickThatCannotBeKeptStillStandsAndTheWindowsSayWhy)
{
    Put(kThreePicks);
    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0444), 0);
    TMainForm& f = Form();
    Pick(f, RGBColor(46, 139, 87));
    EXPECT_EQ(f.HexOutEdit->text().toStdString(), "#2E8B57") << "the pick stands";
    const QString why = "The pick is not kept in the history: " + File() + " is read-only";
    EXPECT_EQ(f.LabelNetscapeColor->toolTip().toStdString(), why.toStdString());
    EXPECT_EQ(Text(), kThreePicks);
    THistoryWindow& w = Open(f);
    EXPECT_EQ(w.StatusLbl->text().toStdString(), why.toStdString()) << "said when the window opens";
    EXPECT_EQ(w.List->topLevelItemCount(), 3);

    // Writable again: the next pick is kept and the messages go.
    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0644), 0);
    Pick(f, RGBColor(1, 2, 3));
    EXPECT_EQ(f.LabelNetscapeColor->toolTip().toStdString(), "");
    EXPECT_EQ(w.StatusLbl->text().toStdString(), "");
    EXPECT_EQ(Rows(w).substr(0, 7), "#010203");

    // No folder to keep it in.
    testsupport::ScopedEnv state("XDG_STATE_HOME", nullptr), home("HOME", nullptr);
    Pick(f, RGBColor(4, 5, 6));
    EXPECT_EQ(f.LabelNetscapeColor->toolTip().toStdString(),
              "The pick is not kept in the history: neither XDG_STATE_HOME nor HOME names a folder");
    EXPECT_EQ(w.StatusLbl->text().toStdString(), f.LabelNetscapeColor->toolTip().toStdString());
}

// Under the German translation the reason is German throughout, the file
// system's part as well as the history's, with the file's name as it is.
TEST_F(History, UnderGermanTheReasonAPickIsNotKeptIsGerman)
{
    ASSERT_TRUE(translation::Load(QLocale(QLocale::German, QLocale::Germany)));
    struct English {
        ~English() { translation::Unload(); }
    } english;
    Put(kThreePicks);
    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0444), 0);
    TMainForm& f = Form();
    Pick(f, RGBColor(46, 139, 87));
    THistoryWindow& w = Open(f);
    EXPECT_EQ(w.StatusLbl->text().toStdString(),
              ("Die Farbe wird nicht im Verlauf gespeichert: " + File() + " ist schreibgeschützt").toStdString());
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), w.StatusLbl->text());
    EXPECT_EQ(Text(), kThreePicks);
}

} // namespace
