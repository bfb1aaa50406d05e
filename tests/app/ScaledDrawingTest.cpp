// The main window drawn at fractional and doubled scales. The scale is read
// when the application starts, so the checks run in this binary started
// again with QT_SCALE_FACTOR set, one run per factor.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "app/Controls.h"
#include "pickers/HexaColorPicker.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace {

bool ScaledRun() { return qEnvironmentVariableIsSet("TINQUOR_SCALED_DRAWING"); }

TEST(ScaledDrawing, BevelsAndEdgesAtEveryScale)
{
    if (ScaledRun())
        GTEST_SKIP() << "this is a scaled run itself";
    for (const char* factor : {"1.25", "1.5", "2"}) {
        SCOPED_TRACE(factor);
        testsupport::RunChildSuites("ScaledDrawingChild.*", {{"QT_SCALE_FACTOR", factor},
                                                             {"QT_QPA_PLATFORM", "offscreen"},
                                                             {"TINQUOR_SCALED_DRAWING", factor}});
    }
}

class ScaledDrawingChild : public AppTest {};

TEST_F(ScaledDrawingChild, Window)
{
    if (!ScaledRun())
        GTEST_SKIP() << "run by ScaledDrawing.BevelsAndEdgesAtEveryScale";
    const double scale = qEnvironmentVariable("TINQUOR_SCALED_DRAWING").toDouble();
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
    TMainForm& f = Form();
    f.show();
    const QImage img = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.width(), qRound(520 * scale));
    if (qEnvironmentVariableIsSet("TINQUOR_SCALED_DRAWING_SAVE"))
        img.save(QString("/tmp/scaled-%1.png").arg(scale));

    // No seam: a black line one device pixel wide and 20 or more long,
    // between pixels that are not black, is what a panel's colour or an
    // unpainted column shows through a gap. Nothing in the window draws one.
    auto black = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() && (img.pixel(x, y) & 0xFFFFFF) == 0;
    };
    int seams = 0;
    for (int pass = 0; pass < 2 && seams < 5; ++pass) {
        const bool vertical = pass == 0;
        const int lines = vertical ? img.width() : img.height(), length = vertical ? img.height() : img.width();
        for (int a = 0; a < lines && seams < 5; ++a) {
            int run = 0;
            for (int b = 0; b <= length; ++b) {
                const int x = vertical ? a : b, y = vertical ? b : a;
                const bool thin = black(x, y) && !(vertical ? black(x - 1, y) || black(x + 1, y)
                                                            : black(x, y - 1) || black(x, y + 1));
                if (thin) {
                    ++run;
                    continue;
                }
                if (run >= 20) {
                    ADD_FAILURE() << (vertical ? "vertical" : "horizontal") << " seam at " << (vertical ? "x " : "y ")
                                  << a << ", " << run << " pixels ending at " << b;
                    ++seams;
                }
                run = 0;
            }
        }
    }

    // The red bar's lowered bevel, down its middle column: dark over the
    // first logical row, the gradient, light over the last.
    const QRect panel = f.PanelR->geometry();
    const int x = qRound((panel.left() + 65) * scale);
    const int top = qRound(panel.top() * scale), bottom = qRound((panel.bottom() + 1) * scale) - 1;
    EXPECT_EQ(img.pixel(x, top) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(img.pixel(x, bottom) & 0xFFFFFF, 0xFFFFFFu);
    for (int y = top; y <= bottom; ++y)
        EXPECT_NE(img.pixel(x, y) & 0xFFFFFF, 0u) << "row " << y;
}

} // namespace
