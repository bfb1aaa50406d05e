// Palettes as a user meets them on a real X server: File > Palettes...
// opened from the menu with real clicks, a palette made through its dialog,
// the editor's colour added, a pick added from the History window's menu, a
// colour double-clicked back into the editor, `tinquor --pick --palette`
// adding the colour clicked, a colour dragged to another place, and a
// History row dragged onto a palette.
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/Controls.h"
#include "app/HistoryWindow.h"
#include "app/HuelarkMain.h"
#include "app/PaletteWindow.h"
#include "platform/ScreenSource.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/e2e/E2ESupport.h"

namespace {

class PalettesE2E : public e2e::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        swatches_.push_back(e2e::ShowSwatch(QRect(650, 100, 100, 100), QColor(255, 128, 0)));
        swatches_.push_back(e2e::ShowSwatch(QRect(650, 300, 100, 100), QColor(0, 128, 128)));
        swatches_.push_back(e2e::ShowSwatch(QRect(850, 500, 100, 100), QColor(128, 0, 255)));
    }
    void TearDown() override
    {
        form_.reset();
        swatches_.clear();
        e2e::Wait(50);
    }

    static QPoint Centre(const QWidget* w, const QRect& r)
    {
        return platform::ToPhysical(w->mapToGlobal(r.center()));
    }
    static void ClickAt(QPoint p)
    {
        e2e::MovePointer(p.x(), p.y());
        e2e::Click(1);
    }

    void PickWithOverlay(int x, int y)
    {
        const QPoint b = Centre(form_->suiButton1, form_->suiButton1->rect());
        e2e::MovePointer(b.x(), b.y());
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { seen = seen || form_->qvDeskPickerButton1->ScreenForm(); });
        watch.start(10);
        e2e::Start("xdotool", {"click", "1", "sleep", "0.5", "mousemove", QString::number(x), QString::number(y),
                               "sleep", "0.4", "click", "1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !form_->qvDeskPickerButton1->ScreenForm(); }, 8000));
        e2e::Wait(100);
    }

    static std::string Rows(const TPaletteWindow& w)
    {
        QStringList rows;
        for (int i = 0; i < w.List->topLevelItemCount(); ++i)
            rows << w.List->topLevelItem(i)->text(0);
        return rows.join(" | ").toStdString();
    }

    std::vector<std::unique_ptr<QWidget>> swatches_;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(PalettesE2E, APaletteIsMadeFilledAndUsedFromTheWindowsAndTheCommandLine)
{
    form_ = ShowMainWindow(200);
    PickWithOverlay(700, 350); // teal, into the history
    PickWithOverlay(700, 150); // orange, in the editor
    ASSERT_EQ(form_->HexOutEdit->text().toStdString(), "#FF8000");

    // File > Palettes... with real clicks on the menu.
    ClickAt(Centre(form_->TeMenuBar1, form_->TeMenuBar1->actionGeometry(form_->FileMenu->menuAction())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->FileMenu->isVisible(); }, 3000));
    e2e::Wait(150);
    ClickAt(Centre(form_->FileMenu, form_->FileMenu->actionGeometry(form_->PalettesItem)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form_->PaletteWin && form_->PaletteWin->isVisible(); }, 3000));
    TPaletteWindow* w = form_->PaletteWin;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    e2e::Wait(200);

    // New...: the name typed into its dialog. The dialog runs inside the
    // click, so the keys are sent by the same tool, after a pause.
    const QPoint newBtn = Centre(w->NewBtn, w->NewBtn->rect());
    e2e::MovePointer(newBtn.x(), newBtn.y());
    e2e::Start("xdotool", {"click", "1", "sleep", "1.5", "type", "--delay", "30", "Sea side"});
    bool typed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->textValue() == "Sea side" && !typed) {
            typed = true;
            e2e::Start("xdotool", {"key", "Return"});
        }
    });
    watch.start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Current() == "Sea side"; }, 10000)) << w->StatusLbl->text().toStdString();
    watch.stop();
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--palettes"}).toStdString(), "Sea side\n");

    // Add Editor's Colour.
    ClickAt(Centre(w->AddEditorBtn, w->AddEditorBtn->rect()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->List->topLevelItemCount() == 1; }, 3000));
    EXPECT_EQ(Rows(*w), "#FF8000");

    // The History window's Add to Palette, from its context menu: the teal
    // pick (the second row) selected, the menu gone through with keys.
    form_->HistoryItem->trigger();
    THistoryWindow* h = form_->HistoryWin;
    ASSERT_TRUE(h && QTest::qWaitForWindowExposed(h));
    e2e::Wait(300);
    ASSERT_EQ(h->List->topLevelItemCount(), 2);
    const QPoint teal = Centre(h->List->viewport(), h->List->visualItemRect(h->List->topLevelItem(1)));
    e2e::MovePointer(teal.x(), teal.y());
    e2e::Click(1);
    // Copy As, Copy, Add to Palette; into it, its one palette.
    e2e::Start("xdotool",
               {"click", "3", "sleep", "1", "key", "Down", "Down", "Down", "Right", "sleep", "0.5", "key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return h->StatusLbl->text().startsWith("Added"); }, 8000))
        << h->StatusLbl->text().toStdString();
    EXPECT_EQ(h->StatusLbl->text().toStdString(), "Added the colour to the palette Sea side");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->List->topLevelItemCount() == 2; }, 3000)) << "the window follows the file";
    EXPECT_EQ(Rows(*w), "#FF8000 | #008080");

    // A real double click on the teal colour puts it into the editor.
    form_->PickTmr->start();
    const QRect cell = w->List->visualItemRect(w->List->topLevelItem(1));
    const QPoint onTeal = platform::ToPhysical(w->List->viewport()->mapToGlobal(QPoint(cell.left() + 40, cell.center().y())));
    e2e::MovePointer(onTeal.x(), onTeal.y());
    e2e::Run("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->HexOutEdit->text() == "#008080"; }, 3000))
        << form_->HexOutEdit->text().toStdString();
    EXPECT_FALSE(form_->PickTmr->isActive());

    // `tinquor --pick --palette` adds the colour clicked.
    e2e::MovePointer(900, 550);
    e2e::Command pick;
    ASSERT_TRUE(pick.Start(TINQUOR_EXE, {"--pick", "--palette", "Sea side"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000)) << "no loupe came up";
    e2e::Wait(200);
    e2e::Click(1);
    ASSERT_TRUE(pick.Finish());
    EXPECT_EQ(pick.status, 0) << pick.err.toStdString();
    EXPECT_EQ(pick.out.toStdString(), "#8000FF\n");
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--palette", "Sea side"}).toStdString(), "#FF8000\n#008080\n#8000FF\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->List->topLevelItemCount() == 3; }, 3000));

    // The first colour dragged with the real pointer onto the last row
    // moves there, in the file.
    const QPoint from = Centre(w->List->viewport(), w->List->visualItemRect(w->List->topLevelItem(0)));
    const QPoint to = Centre(w->List->viewport(), w->List->visualItemRect(w->List->topLevelItem(2)));
    e2e::MovePointer(from.x(), from.y());
    e2e::Start("xdotool", {"mousedown", "1", "sleep", "0.3", "mousemove", QString::number(from.x()),
                           QString::number(from.y() + 8), "sleep", "0.3", "mousemove", QString::number(to.x()),
                           QString::number(to.y()), "sleep", "0.5", "mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Rows(*w) == "#008080 | #8000FF | #FF8000"; }, 8000)) << Rows(*w);
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--palette", "Sea side"}).toStdString(), "#008080\n#8000FF\n#FF8000\n");

    // A History row dragged with the real pointer onto the palette's name
    // in the list: its colour is added.
    h->raise();
    e2e::Wait(200);
    ASSERT_EQ(h->List->topLevelItemCount(), 3);
    const QPoint row = Centre(h->List->viewport(), h->List->visualItemRect(h->List->topLevelItem(2)));
    const QPoint onto = Centre(w->PaletteList->viewport(), w->PaletteList->visualItemRect(w->PaletteList->item(0)));
    e2e::MovePointer(row.x(), row.y());
    e2e::Click(1);
    e2e::Start("xdotool", {"mousedown", "1", "sleep", "0.3", "mousemove", QString::number(row.x()),
                           QString::number(row.y() + 8), "sleep", "0.3", "mousemove", QString::number(onto.x()),
                           QString::number(onto.y()), "sleep", "0.5", "mouseup", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->List->topLevelItemCount() == 4; }, 8000)) << Rows(*w);
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--palette", "Sea side"}).toStdString(),
              "#008080\n#8000FF\n#FF8000\n#008080\n");
}

} // namespace
