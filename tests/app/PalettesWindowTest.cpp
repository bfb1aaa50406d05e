// File > Palettes...: palettes made, renamed and deleted; colours added
// from the editor and from the History window (its menu and a drop), named,
// moved, copied, deleted and chosen back into the editor; a palette GIMP
// wrote shown and kept; imports whole or not at all, and exports.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/HistoryWindow.h"
#include "app/PaletteWindow.h"
#include "colour/ColorFormats.h"
#include "tests/app/AppFixture.h"
#include "tests/support/GimpPaletteReader.h"

namespace {

class PalettesWindow : public AppTest {
protected:
    // Each palette is one .gpl file in this folder under the fixture's data directory, named after
    // the palette.
    QString Folder() const { return data_.path() + "/tinquor/palettes"; }
    QString PathOf(const QString& name) const { return Folder() + "/" + name + ".gpl"; }
    // ASSERT inside a void helper only returns from the helper, so a failed mkpath or open here
    // does not stop the calling test by itself.
    void Put(const QString& path, const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Returns an empty array when the file cannot be opened.
    static QByteArray Text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The window exists only after the Palettes item is first triggered; before that PaletteWin is
    // null.
    TPaletteWindow& Open(TMainForm& f)
    {
        f.PalettesItem->trigger();
        EXPECT_TRUE(f.PaletteWin && f.PaletteWin->isVisible());
        return *f.PaletteWin;
    }
    // Joins the palette names in list order with " | ", giving an empty string when there are
    // none.
    static std::string Palettes(const TPaletteWindow& w)
    {
        QStringList names;
        for (int i = 0; i < w.PaletteList->count(); ++i)
            names << w.PaletteList->item(i)->text();
        return names.join(" | ").toStdString();
    }
    // The rows: "#2E8B57 Sea green | #000000".
    static std::string Rows(const TPaletteWindow& w)
    {
        // The name column is added only when it is not empty, so an unnamed colour shows as its
        // hex alone.
        QStringList rows;
        for (int i = 0; i < w.List->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = w.List->topLevelItem(i);
            rows << (item->text(0) + (item->text(1).isEmpty() ? QString() : " " + item->text(1)));
        }
        return rows.join(" | ").toStdString();
    }
};

// Holds a header, a Name and a Columns line, a comment, entries whose names follow a tab, one
// unnamed entry and a blank line. The rewrite checked below must keep the lines it does not
// change.
const QByteArray kByGimp = "GIMP Palette\n"
                           "Name: Sea\n"
                           "Columns: 2\n"
                           "# kept by hand\n"
                           " 46 139  87\tSea green\n"
                           "  0   0   0\n"
                           "\n"
                           "255 255 255\tFoam\n";

TEST_F(PalettesWindow, APaletteGimpWroteIsShownAndKeepsItsLines)
{
    Put(PathOf("Sea"), kByGimp);
    TMainForm& f = Form();
    EXPECT_EQ(f.PaletteWin, nullptr) << "made when first opened";
    TPaletteWindow& w = Open(f);
    EXPECT_EQ(Palettes(w), "Sea");
    EXPECT_EQ(w.Current().toStdString(), "Sea");
    // The comment and the blank line make no rows, and the second entry has no name.
    EXPECT_EQ(Rows(w), "#2E8B57 Sea green | #000000 | #FFFFFF Foam");

    // A name edited in place (F2, typed, Enter), a colour from the editor,
    // a row moved.
    w.List->setCurrentItem(w.List->topLevelItem(1));
    // F2 opens the in-place editor as a QLineEdit inside the list's viewport; renaming row 1 gives
    // the unnamed black entry the name Ink.
    QTest::keyClick(w.List, Qt::Key_F2);
    auto* editor = w.List->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Ink");
    QTest::keyClick(editor, Qt::Key_Return);
    // Polls for up to 3 seconds until the renamed entry shows in Entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Entries().size() == 3 && w.Entries()[1].name == "Ink"; }, 3000));
    f.Model().SetEditor(RGBColor(10, 20, 30));
    w.AddEditorBtn->click();
    // The colour just added is row 3, the fourth row; it is moved to the top.
    ASSERT_TRUE(w.MoveColour(3, 0));
    EXPECT_EQ(Rows(w), "#0A141E | #2E8B57 Sea green | #000000 Ink | #FFFFFF Foam");
    ASSERT_TRUE(w.RenamePalette("Ocean"));
    EXPECT_EQ(Palettes(w), "Ocean");
    // After the rename the Name line changes, and the comment, column widths and blank line are
    // kept. The new unnamed row is written right-aligned with no tab.
    EXPECT_EQ(Text(PathOf("Ocean")).toStdString(), "GIMP Palette\n"
                                                   "Name: Ocean\n"
                                                   "Columns: 2\n"
                                                   "# kept by hand\n"
                                                   " 10  20  30\n"
                                                   " 46 139  87\tSea green\n"
                                                   "  0   0   0\tInk\n"
                                                   "\n"
                                                   "255 255 255\tFoam\n");

    // Deleted and copied rows; a double click puts a colour into the editor.
    w.List->clearSelection();
    // Only the first row, the colour added from the editor, is selected before Delete.
    w.List->topLevelItem(0)->setSelected(true);
    w.DeleteAction->trigger();
    EXPECT_EQ(Rows(w), "#2E8B57 Sea green | #000000 Ink | #FFFFFF Foam");
    w.List->topLevelItem(0)->setSelected(true);
    w.List->topLevelItem(2)->setSelected(true);
    w.CopyAction->trigger();
    // Copy writes the hex of each selected row, one per line, in row order.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "#2E8B57\n#FFFFFF");
    // The context menu: Copy As in every format, Copy, Rename, Delete.
    QStringList seen;
    // The context menu runs from the emitted signal, so this timer acts while it is open. It
    // records each action's text ("-" for a separator), triggers the rgb entry of the first
    // action's submenu, Copy As, and closes the menu.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* a : menu->actions())
            seen << (a->isSeparator() ? "-" : a->text());
        for (QAction* a : menu->actions().first()->menu()->actions())
            if (a->text().startsWith("rgb\t"))
                a->trigger();
        menu->close();
    });
    poll.start(10);
    // The signal is emitted directly with the centre of row 0, standing in for a right click.
    emit w.List->customContextMenuRequested(w.List->visualItemRect(w.List->topLevelItem(0)).center());
    EXPECT_EQ(seen.join(" | ").toStdString(), "Copy &As | &Copy | Re&name | - | &Delete");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "rgb(46, 139, 87)\nrgb(255, 255, 255)");
    // A double click as the window system sends it: a click, then the
    // second press as a double click.
    f.PickTmr->start();
    const QRect cell = w.List->visualItemRect(w.List->topLevelItem(1));
    // A point 40 pixels in from the left edge of row 1, the black Ink entry.
    const QPoint onColour(cell.left() + 40, cell.center().y());
    QTest::mouseClick(w.List->viewport(), Qt::LeftButton, {}, onColour);
    QTest::mouseDClick(w.List->viewport(), Qt::LeftButton, {}, onColour);
    EXPECT_EQ(f.EditorColor(), RGBColor(0, 0, 0));
    EXPECT_EQ(f.HexOutEdit->text().toStdString(), "#000000") << "the readouts take it";
    EXPECT_FALSE(f.PickTmr->isActive()) << "the window stops following, as after a pick";
}

// A new palettes folder starts empty. The add button stays disabled while no palette is current.
TEST_F(PalettesWindow, APaletteMadeInTheWindowIsReadByGimpsRules)
{
    TMainForm& f = Form();
    TPaletteWindow& w = Open(f);
    EXPECT_EQ(Palettes(w), "");
    EXPECT_FALSE(w.AddEditorBtn->isEnabled());
    ASSERT_TRUE(w.NewPalette("Brand"));
    // A second palette with an existing name is refused, and the status line says why.
    EXPECT_FALSE(w.NewPalette("Brand"));
    EXPECT_EQ(w.StatusLbl->text().toStdString(), "The palette \"Brand\" is not made: there is already a palette \"Brand\"");
    EXPECT_FALSE(w.NewPalette("a/b"));
    ASSERT_TRUE(w.NewPalette("Another"));
    // "Another", made after "Brand", is listed first, so the list is ordered by name rather than
    // by when a palette was made.
    EXPECT_EQ(Palettes(w), "Another | Brand");
    w.PaletteList->setCurrentRow(1);
    EXPECT_EQ(w.Current().toStdString(), "Brand");
    for (TColor c : {RGBColor(46, 139, 87), RGBColor(255, 0, 0)}) {
        f.Model().SetEditor(c);
        w.AddEditorBtn->click();
    }
    // Setting the item's name column directly is saved like an edit in place; the wait polls for
    // up to 3 seconds.
    w.List->topLevelItem(1)->setText(1, "Signal red");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Entries()[1].name == "Signal red"; }, 3000));
    std::string why;
    // The file is checked with a separate GIMP palette reader, not the window's own parser.
    const auto gimp = testsupport::ReadGimpPalette(Text(PathOf("Brand")).toStdString(), why);
    ASSERT_TRUE(gimp) << why;
    EXPECT_EQ(gimp->name, "Brand");
    ASSERT_EQ(gimp->entries.size(), 2u);
    EXPECT_EQ(gimp->entries[0].colour, RGBColor(46, 139, 87));
    EXPECT_EQ(gimp->entries[1].colour, RGBColor(255, 0, 0));
    EXPECT_EQ(gimp->entries[1].name, "Signal red");

    // Deleting the current palette also removes its file.
    ASSERT_TRUE(w.DeletePalette());
    EXPECT_EQ(Palettes(w), "Another");
    EXPECT_FALSE(QFile::exists(PathOf("Brand")));
}

TEST_F(PalettesWindow, TheHistoryAddsPicksByItsMenuAndByDragging)
{
    // The history window lists these newest first, so rows 0 and 2 are #FFFFFF and #767676, the
    // two colours expected in the palette below.
    Put(state_.path() + "/tinquor/history", "2026-12-13T14:02:11Z #767676 overlay\n"
                                            "2026-12-13T14:02:12Z #2E8B57 desktop\n"
                                            "2026-12-13T14:02:13Z #FFFFFF command\n");
    TMainForm& f = Form();
    TPaletteWindow& w = Open(f);
    ASSERT_TRUE(w.NewPalette("Picked"));
    f.HistoryItem->trigger();
    THistoryWindow& h = *f.HistoryWin;
    ASSERT_EQ(h.List->topLevelItemCount(), 3);
    h.List->topLevelItem(0)->setSelected(true);
    h.List->topLevelItem(2)->setSelected(true);

    // The menu lists the palettes, each adding the rows selected.
    emit h.PaletteMenu->aboutToShow();
    QStringList items;
    for (QAction* a : h.PaletteMenu->actions())
        items << a->text();
    EXPECT_EQ(items.join(" | ").toStdString(), "Picked");
    h.PaletteMenu->actions().first()->trigger();
    EXPECT_EQ(h.StatusLbl->text().toStdString(), "Added 2 colours to the palette Picked");
    QTest::qWait(100); // the window sees the file change
    w.Reload();
    EXPECT_EQ(Rows(w), "#FFFFFF | #767676");

    // Rows dragged onto a palette: the drag carries their colours.
    QMimeData* dragged = h.List->model()->mimeData(h.List->selectionModel()->selectedRows());
    ASSERT_TRUE(dragged);
    EXPECT_EQ(ColoursOf(*dragged), (std::vector<TColor>{RGBColor(255, 255, 255), RGBColor(118, 118, 118)}));
    const QPoint onto = w.PaletteList->visualItemRect(w.PaletteList->item(0)).center();
    QDragEnterEvent enter(onto, Qt::CopyAction, dragged, Qt::LeftButton, {});
    QApplication::sendEvent(w.PaletteList->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(onto), Qt::CopyAction, dragged, Qt::LeftButton, {});
    QApplication::sendEvent(w.PaletteList->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Dropping the same colours again appends them; duplicates are kept.
    EXPECT_EQ(Rows(w), "#FFFFFF | #767676 | #FFFFFF | #767676");
    // Anything else dropped there is refused.
    QMimeData text;
    text.setText("#000000");
    QDropEvent other(QPointF(onto), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(w.PaletteList->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
    delete dragged;
}

TEST_F(PalettesWindow, ImportTakesTheWholeFileOrNothingAndExportWritesEachForm)
{
    QTemporaryDir files;
    const struct Case {
        const char* file;
        QByteArray good, bad;
        const char* palette;
        // Each case holds a file that must fail to import and one that must import into the named
        // palette with these rows.
        const char* rows;
    } cases[] = {
        {"sea.gpl", kByGimp, "GIMP Palette\n1 2 3\nnot a colour\n", "Sea", "#2E8B57 Sea green | #000000 | #FFFFFF Foam"},
        {"site.css", ":root {\n  --brand: #2e8b57;\n}\nh1 { color: rgb(255 0 0); }\n",
         ":root {\n  --brand: #2e8b57;\n  --bad: #2e8b5;\n}\n", "site", "#2E8B57 brand | #FF0000 color"},
        {"colours.txt", "#2e8b57 Sea green\nred\n", "#2e8b57\nblue-ish\n", "colours", "#2E8B57 Sea green | #FF0000"},
    };
    TMainForm& f = Form();
    TPaletteWindow& w = Open(f);
    // The bad file must fail, with the status naming a line and no palette file written. The good
    // file then imports, and its palette is deleted so the next case starts from an empty folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = files.path() + "/" + c.file;
        Put(path, c.bad);
        EXPECT_FALSE(w.ImportFile(path));
        EXPECT_NE(w.StatusLbl->text().indexOf("line "), -1) << w.StatusLbl->text().toStdString();
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 0);
        Put(path, c.good);
        ASSERT_TRUE(w.ImportFile(path)) << w.StatusLbl->text().toStdString();
        // The .gpl case takes its name from its Name line, Sea; the CSS and text cases take the
        // file's base name.
        EXPECT_EQ(w.Current().toStdString(), c.palette);
        EXPECT_EQ(Rows(w), c.rows);
        ASSERT_TRUE(w.DeletePalette());
    }
    // A name taken gets a number.
    Put(files.path() + "/sea.gpl", kByGimp);
    ASSERT_TRUE(w.ImportFile(files.path() + "/sea.gpl"));
    ASSERT_TRUE(w.ImportFile(files.path() + "/sea.gpl"));
    EXPECT_EQ(Palettes(w), "Sea | Sea (2)");

    ASSERT_TRUE(w.ExportFile(files.path() + "/out.gpl", PaletteForm::Gimp));
    std::string why;
    const auto gimp = testsupport::ReadGimpPalette(Text(files.path() + "/out.gpl").toStdString(), why);
    ASSERT_TRUE(gimp) << why;
    EXPECT_EQ(gimp->entries.size(), 3u);
    ASSERT_TRUE(w.ExportFile(files.path() + "/out.css", PaletteForm::Css));
    // In CSS, names become lowercase hyphenated property names and hex is lowercase. The unnamed
    // second colour gets --sea-2-2.
    EXPECT_EQ(Text(files.path() + "/out.css").toStdString(),
              ":root {\n  --sea-green: #2e8b57;\n  --sea-2-2: #000000;\n  --foam: #ffffff;\n}\n");
    ASSERT_TRUE(w.ExportFile(files.path() + "/out.txt", PaletteForm::Text));
    // The text form writes uppercase hex, with a tab and the name only for named colours.
    EXPECT_EQ(Text(files.path() + "/out.txt").toStdString(), "#2E8B57\tSea green\n#000000\n#FFFFFF\tFoam\n");
    EXPECT_EQ(w.StatusLbl->text().toStdString(), "Exported 3 colours to " + files.path().toStdString() + "/out.txt");
}

} // namespace
