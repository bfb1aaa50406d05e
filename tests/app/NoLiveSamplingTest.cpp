// The main window on a desktop it cannot read (a Wayland session): it says
// so and shows no colour it did not read.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Controls.h"
#include "pickers/HColorPicker.h"
#include "pickers/HSLRingPicker.h"
#include "pickers/HexaColorPicker.h"
#include "tests/app/AppFixture.h"

namespace {

TEST_F(AppTest, WithoutLiveSamplingTheWindowSaysSoAndShowsNoColour)
{
    platform::SetScreen(platform::CreateNoScreenSource());
    TMainForm& f = Form();
    const TColor ring = f.HSLRingPicker1->SelectedColor(), hexa = f.HexaColorPicker1->SelectedColor(),
                 hue = f.HColorPicker1->SelectedColor();
    const QString coords = f.CoordsLbl->text();
    for (int i = 0; i < 5; ++i) {
        f.PickTmrTimer();
        f.Timer1Timer();
    }
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText()));
    EXPECT_FALSE(f.Label5->isVisibleTo(&f));
    const QColor back = f.palette().color(QPalette::Window);
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(back.red(), back.green(), back.blue()));
    // The magnifier draws nothing of its own over the panel: no white, no black.
    f.MagBox->repaint();
    EXPECT_EQ(f.MagBox->Canvas().pixel(10, 10), back.rgb());
    EXPECT_FALSE(f.Image1->isVisibleTo(&f)) << "the zoom keeps its black panel";
    EXPECT_EQ(f.CoordsLbl->text(), coords);
    EXPECT_EQ(f.HSLRingPicker1->SelectedColor(), ring);
    EXPECT_EQ(f.HexaColorPicker1->SelectedColor(), hexa);
    EXPECT_EQ(f.HColorPicker1->SelectedColor(), hue);
    EXPECT_FALSE(f.suiButton1->isEnabled());
    EXPECT_FALSE(f.suiButton1->toolTip().isEmpty());
    // The copy commands copy what a tick would have filled in: nothing yet.
    QGuiApplication::clipboard()->setText("before");
    f.CustomItem5->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    f.CustomItem6->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

} // namespace
