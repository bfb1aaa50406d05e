// File > Read Colours: the screen's own values (the default, with the info
// line's hints as they always were) or sRGB through the monitor's profile,
// which every reading of a tick then carries, averaged first; kept for the
// next start, and unavailable on Wayland desktops.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QRegularExpression>
#include <QTreeWidget>

#include "app/ReadingSpace.h"
#include "app/Controls.h"
#include "app/HistoryWindow.h"
#include "app/Settings.h"
#include "app/SpaceChoice.h"
#include "sampling/ScreenWin.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/app/AppFixture.h"
#include "platform/ColourProfile.h"
#include "tests/support/TestProfiles.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ReferenceToSrgb;
using testsupport::WithinOne;

class ReadingSpaceTest : public AppTest {
protected:
    // Around the pointer (500, 400): the middle pixel and the ring of the
    // 3 x 3 block of their own colours.
    void PaintBlock()
    {
        for (int y = 399; y <= 401; ++y)
            for (int x = 499; x <= 501; ++x)
                SetPixel(x, y, kRing);
        SetPixel(500, 400, kMiddle);
    }
    static constexpr TColor kMiddle = RGBColor(0x33, 0x66, 0x99);
    static constexpr TColor kRing = RGBColor(0xC0, 0x40, 0x20);
    // The average of the block as the window takes it.
    static TColor BlockAverage()
    {
        auto avg = [](int middle, int ring) { return std::uint8_t((middle + 8 * ring) / 9); };
        return RGBColor(avg(0x33, 0xC0), avg(0x66, 0x40), avg(0x99, 0x20));
    }
    static QStringList Texts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << a->text() + (a->isChecked() ? "*" : "");
        return texts;
    }
    static TColor FromText(const QString& rgb)
    {
        const QStringList p = rgb.trimmed().split(", ");
        return p.size() == 3 ? RGBColor(std::uint8_t(p[0].toInt()), std::uint8_t(p[1].toInt()), std::uint8_t(p[2].toInt()))
                             : clInvalid;
    }
};

TEST_F(ReadingSpaceTest, TheChoiceIsAFileSubmenuKeptForTheNextStart)
{
    TMainForm& f = Form();
    QMenu* menu = f.SpaceChoice().Menu();
    EXPECT_EQ(menu->title(), "Read Colours");
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(Texts(menu).join(" | ").toStdString(), "As Stored on Screen* | As sRGB, Through the Monitor's Profile");
    EXPECT_EQ(settings::Space(), std::nullopt) << "nothing kept until chosen";
    f.SpaceChoice().Item(ReadingSpace::Srgb)->trigger();
    EXPECT_EQ(settings::Space(), ReadingSpace::Srgb);
    form_.reset();
    EXPECT_EQ(Texts(Form().SpaceChoice().Menu()).join(" | ").toStdString(),
              "As Stored on Screen | As sRGB, Through the Monitor's Profile*");
}

TEST_F(ReadingSpaceTest, WithSrgbChosenEveryReadingOfATickIsConvertedAfterAveraging)
{
    const QByteArray p3 = testsupport::DisplayP3Like();
    const ReferenceToSrgb viaP3(p3);
    screen_->SetProfileProperty(0, p3);
    PaintBlock();
    StoreMethod(StoredNumber(SamplingMethod::Average3x3));
    TMainForm& f = Form();
    f.Model().SetPickUnderWay(true); // the editor follows the block's average

    f.PickTmrTimer();
    EXPECT_EQ(f.Model().Sample(), kMiddle) << "the screen's value by default";
    EXPECT_EQ(f.Model().Editor(), BlockAverage());

    f.SpaceChoice().Choose(ReadingSpace::Srgb);
    f.PickTmrTimer();
    ASSERT_FALSE(WithinOne(viaP3(kMiddle), kMiddle));
    EXPECT_TRUE(WithinOne(f.Model().Sample(), viaP3(kMiddle)));
    EXPECT_TRUE(WithinOne(FromText(f.Edit2->text()), viaP3(kMiddle))) << f.Edit2->text().toStdString();
    EXPECT_EQ(f.MagPnl->Color(), kMiddle) << "the swatch shows the pixel as the screen holds it";
    // Averaged first, then converted: not the average of the converted pixels.
    const TColor middle = viaP3(kMiddle), ring = viaP3(kRing);
    auto avg = [](int m, int r) { return std::uint8_t((m + 8 * r) / 9); };
    ASSERT_FALSE(WithinOne(RGBColor(avg(GetRValue(middle), GetRValue(ring)), avg(GetGValue(middle), GetGValue(ring)),
                                    avg(GetBValue(middle), GetBValue(ring))),
                           viaP3(BlockAverage())));
    EXPECT_TRUE(WithinOne(f.Model().Editor(), viaP3(BlockAverage())));
    // The magnifier's cells keep the screen's own pixels.
    EXPECT_EQ(f.SampleBitmap().pixel(1, 1), qRgb(0x33, 0x66, 0x99));
    EXPECT_EQ(f.SampleBitmap().pixel(2, 2), qRgb(0xC0, 0x40, 0x20));
}

TEST_F(ReadingSpaceTest, TheInfoLinesHintSaysWhereReadingsComeFrom)
{
    TMainForm& f = Form();
    auto hintAfterTick = [&] {
        f.PickTmrTimer();
        return f.LabelNetscapeColor->toolTip().toStdString();
    };
    screen_->SetProfileProperty(0, testsupport::DisplayP3Like());
    EXPECT_EQ(hintAfterTick(), "") << "the screen's values: the hint as it always was";

    // The monitor is named by its number, and by its name where Qt knows it
    // ("monitor 1 (HDMI-1)").
    auto matches = [&](const char* pattern) {
        const std::string hint = hintAfterTick();
        const QRegularExpression re(QRegularExpression::anchoredPattern(QString::fromUtf8(pattern)));
        EXPECT_TRUE(re.match(QString::fromStdString(hint)).hasMatch()) << hint;
    };
    f.SpaceChoice().Choose(ReadingSpace::Srgb);
    matches("Colours read as sRGB through \u201cTest Display P3\u201d, the colour profile of monitor 1( \\(\\S+\\))?");
    screen_->SetProfileProperty(0, QByteArray());
    matches("The colour profile of monitor 1( \\(\\S+\\))? \\(_ICC_PROFILE\\) cannot be used, it is empty: colours there "
            "are read as the screen stores them");
    screen_->SetProfileProperty(0, std::nullopt);
    matches("No colour profile for monitor 1( \\(\\S+\\))? \\(_ICC_PROFILE is not set\\): colours there are read as the "
            "screen stores them");
    EXPECT_EQ(f.Model().Sample(), RGBColor(10, 20, 30)) << "no profile: the screen's value";

    // A hint of the line's own (a pick not kept) is not written over.
    f.LabelNetscapeColor->setToolTip("Why the pick is not kept");
    screen_->SetProfileProperty(0, testsupport::Gamma18());
    EXPECT_EQ(hintAfterTick(), "Why the pick is not kept");

    f.SpaceChoice().Choose(ReadingSpace::Screen);
    f.LabelNetscapeColor->setToolTip(QString());
    EXPECT_EQ(hintAfterTick(), "");
}

// A pick on the window's overlay takes the block where the button was let
// go, averaged, then turned into sRGB through that monitor's profile.
TEST_F(ReadingSpaceTest, TheOverlaysPickIsConvertedToo)
{
    const QByteArray p3 = testsupport::DisplayP3Like();
    screen_->SetProfileProperty(0, p3);
    for (int y = 0; y < 768; ++y)
        for (int x = 600; x < 1024; ++x)
            SetPixel(x, y, kMiddle);
    TMainForm& f = Form();
    f.SpaceChoice().Choose(ReadingSpace::Srgb);
    bool released = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm();
        if (!overlay || !overlay->isVisible() || released)
            return;
        const QPoint at(800, 300);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(overlay->mapToGlobal(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        released = true;
        QApplication::sendEvent(overlay, &up);
    });
    poll.start(1);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm())
            overlay->reject();
    });
    watchdog.start(5000);
    f.suiButton1->click();
    f.suiButton1MouseUp(Qt::LeftButton);
    ASSERT_TRUE(released) << "the overlay never came up";
    EXPECT_TRUE(f.qvDeskPickerButton1->Picked());
    const TColor expected = ReferenceToSrgb(p3)(kMiddle);
    ASSERT_FALSE(WithinOne(expected, kMiddle));
    EXPECT_TRUE(WithinOne(f.Model().Editor(), expected)) << std::hex << f.Model().Editor();
}

// What the window paints of a colour taken as sRGB goes back through the
// profile, so that it looks as the picked pixel did: the editor's colour
// panel, the swatch of a colour chosen again from the History window, and
// the History window's swatches.
TEST_F(ReadingSpaceTest, PaintedColoursGoBackThroughTheProfile)
{
    const QByteArray gamma = testsupport::Gamma18();
    screen_->SetProfileProperty(0, gamma);
    const auto profile = platform::ColourProfile::FromBytes(gamma);
    const TColor picked = RGBColor(0x33, 0x66, 0x99);
    const TColor stored = profile->FromSrgb(picked);
    ASSERT_FALSE(WithinOne(stored, picked));
    auto rgb = [](TColor c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };

    TMainForm& f = Form();
    f.show();
    f.Model().SetEditor(picked);
    EXPECT_EQ(f.ColourPnl->grab().toImage().pixel(5, 5), rgb(picked)) << "the screen's values: painted as it is";
    f.SpaceChoice().Choose(ReadingSpace::Srgb);
    EXPECT_EQ(f.ColourPnl->grab().toImage().pixel(5, 5), rgb(stored));

    f.Model().TellPicked(platform::PickOrigin::Overlay); // kept in the history
    f.HistoryItemClick();
    ASSERT_NE(f.HistoryWin, nullptr);
    QTreeWidget* list = f.HistoryWin->List;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    auto swatchPixels = [&](TColor c) {
        const QImage row = list->viewport()->grab(list->visualItemRect(list->topLevelItem(0))).toImage();
        int n = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                n += row.pixel(x, y) == rgb(c);
        return n;
    };
    EXPECT_GE(swatchPixels(stored), 12 * 12) << "the History window's swatch";
    f.HistoryWin->OnChoose(f.HistoryWin, picked);
    EXPECT_EQ(f.Model().Sample(), picked) << "the colour itself is read as it was";
    EXPECT_EQ(f.MagPnl->Color(), stored) << "the swatch of a colour chosen again";

    f.SpaceChoice().Choose(ReadingSpace::Screen);
    EXPECT_GE(swatchPixels(picked), 12 * 12);
    EXPECT_EQ(f.ColourPnl->grab().toImage().pixel(5, 5), rgb(picked));
}

TEST_F(ReadingSpaceTest, OnAWaylandDesktopTheChoiceIsShownUnavailable)
{
    testsupport::ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-test");
    TMainForm& f = Form();
    QMenu* menu = f.SpaceChoice().Menu();
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_EQ(menu->menuAction()->toolTip(),
              "Not on a Wayland desktop: the desktop hands its colours over as sRGB already");
    EXPECT_TRUE(f.FileMenu->toolTipsVisible());
}

} // namespace
