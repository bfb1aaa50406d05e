// The history as a user meets it on a real X server: picks made with the
// overlay and the real pointer, the program started again, the History
// window and `tinquor --history` showing them in order, a row chosen with a
// real double click, and a palette exported through the file dialog.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/Controls.h"
#include "app/HistoryWindow.h"
#include "app/HuelarkMain.h"
#include "platform/ScreenSource.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/GimpPaletteReader.h"

namespace {

class HistoryE2E : public e2e::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        swatches_.push_back(e2e::ShowSwatch(QRect(650, 100, 100, 100), QColor(255, 128, 0)));
        swatches_.push_back(e2e::ShowSwatch(QRect(650, 300, 100, 100), QColor(0, 128, 128)));
        swatches_.push_back(e2e::ShowSwatch(QRect(650, 500, 100, 100), QColor(128, 0, 255)));
        swatches_.push_back(e2e::ShowSwatch(QRect(850, 500, 100, 100), QColor(192, 255, 238)));
    }
    void TearDown() override
    {
        form_.reset();
        swatches_.clear();
        e2e::Wait(50);
    }

    // A pick with the overlay: a real click on the pick button, the pointer
    // moved over (x, y), a click there.
    void PickWithOverlay(int x, int y)
    {
        const QPoint b = platform::ToPhysical(form_->suiButton1->mapToGlobal(form_->suiButton1->rect().center()));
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

    // A pick with `tinquor --pick` in a process of its own, over (x, y).
    void PickWithCommand(int x, int y, const char* printed)
    {
        e2e::MovePointer(x, y);
        e2e::Command pick;
        ASSERT_TRUE(pick.Start(TINQUOR_EXE, {"--pick"}));
        ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000)) << "no loupe came up";
        e2e::Wait(200);
        e2e::Click(1);
        ASSERT_TRUE(pick.Finish());
        EXPECT_EQ(pick.status, 0) << pick.err.toStdString();
        EXPECT_EQ(pick.out, printed);
        EXPECT_EQ(pick.err, "");
    }

    static std::string Rows(const THistoryWindow& w)
    {
        QStringList rows;
        for (int i = 0; i < w.List->topLevelItemCount(); ++i)
            rows << w.List->topLevelItem(i)->text(0) + " " + w.List->topLevelItem(i)->toolTip(0).section(' ', 0, 3);
        return rows.join(" | ").toStdString();
    }

    std::vector<std::unique_ptr<QWidget>> swatches_;
    std::unique_ptr<TMainForm> form_;
};

TEST_F(HistoryE2E, PicksAreKeptAcrossARestartAndChosenAgainAndExported)
{
    form_ = ShowMainWindow(200);
    PickWithOverlay(700, 150);
    PickWithOverlay(700, 350);
    PickWithOverlay(700, 550);
    ASSERT_EQ(form_->HexOutEdit->text().toStdString(), "#8000FF");
    PickWithCommand(900, 550, "#C0FFEE\n");

    // The program started again.
    form_.reset();
    e2e::Wait(100);
    const QString kept = e2e::Run(TINQUOR_EXE, {"--history"});
    EXPECT_EQ(kept.toStdString(), "#C0FFEE\n#8000FF\n#008080\n#FF8000\n");
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--history", "--format", "rgb"}).section('\n', 0, 0).toStdString(),
              "rgb(192, 255, 238)");

    form_ = ShowMainWindow(200);
    form_->HistoryItem->trigger();
    THistoryWindow* w = form_->HistoryWin;
    ASSERT_TRUE(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    e2e::Wait(200);
    EXPECT_EQ(Rows(*w), "#C0FFEE Picked with tinquor --pick | #8000FF Picked with the overlay | "
                        "#008080 Picked with the overlay | #FF8000 Picked with the overlay");

    // A real double click on the teal row: the editor takes it, and the
    // window stops following the pointer.
    form_->PickTmr->start();
    QTreeWidgetItem* teal = w->List->topLevelItem(2);
    const QPoint row = platform::ToPhysical(w->List->viewport()->mapToGlobal(w->List->visualItemRect(teal).center()));
    e2e::MovePointer(row.x(), row.y());
    e2e::Run("xdotool", {"click", "--repeat", "2", "--delay", "80", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return form_->HexOutEdit->text() == "#008080"; }, 3000))
        << form_->HexOutEdit->text().toStdString();
    EXPECT_FALSE(form_->PickTmr->isActive());
    e2e::MovePointer(700, 150);
    e2e::Wait(150);
    EXPECT_EQ(form_->Edit2->text().toStdString(), "0, 128, 128     ") << "kept, not followed";
    EXPECT_EQ(e2e::Run(TINQUOR_EXE, {"--history"}), kept) << "a pick chosen again is not kept again";

    // Export... with real clicks and keys in the file dialog.
    QTemporaryDir out;
    const QString gpl = out.path() + "/picks.gpl";
    const QPoint button = platform::ToPhysical(w->ExportBtn->mapToGlobal(w->ExportBtn->rect().center()));
    e2e::MovePointer(button.x(), button.y());
    e2e::Start("xdotool", {"click", "1", "sleep", "1.5", "key", "ctrl+a", "type", "--delay", "20", gpl});
    bool typed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = w->findChild<QFileDialog*>();
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (name && name->text() == gpl && !typed) {
            typed = true;
            e2e::Start("xdotool", {"key", "Return"});
        }
    });
    watch.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return typed && !w->findChild<QFileDialog*>(); }, 15000));
    watch.stop();
    QFile file(gpl);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << w->StatusLbl->text().toStdString();
    std::string why;
    const auto palette = testsupport::ReadGimpPalette(file.readAll().toStdString(), why);
    ASSERT_TRUE(palette) << why;
    ASSERT_EQ(palette->entries.size(), 4u);
    const TColor expected[] = {RGBColor(192, 255, 238), RGBColor(128, 0, 255), RGBColor(0, 128, 128),
                               RGBColor(255, 128, 0)};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(palette->entries[i].colour, expected[i]) << i;
}

} // namespace
