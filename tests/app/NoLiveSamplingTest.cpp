// The main window on a desktop it cannot read (a Wayland session): it says
// so, shows no colour it did not read, and picks through the desktop's own
// picker where the desktop has one.
#include <QClipboard>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "app/Controls.h"
#include "app/Readouts.h"
#include "platform/PickHistory.h"
#include "pickers/HColorPicker.h"
#include "pickers/HSLRingPicker.h"
#include "pickers/HexaColorPicker.h"
#include "sampling/ScreenWin.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FakeDesktopPicker.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::FakeDesktopPicker;

class NoLiveSamplingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Installed before any test calls Form(), so the window is built against a screen source
        // that reads nothing.
        platform::SetScreen(platform::CreateNoScreenSource());
        auto fake = std::make_unique<FakeDesktopPicker>();
        // The raw pointer is taken before std::move empties fake; from here on the platform layer
        // owns the picker, and the fixture only watches and drives it through picker_.
        picker_ = fake.get();
        platform::SetDesktopPicker(std::move(fake));
    }

    // The window once the desktop has said whether it has a picker.
    TMainForm& FormWithPicker(bool available, const QString& why = QString())
    {
        TMainForm& f = Form();
        // This is checked before the probe is answered below, because answering it may enable the
        // button.
        EXPECT_FALSE(f.suiButton1->isEnabled()) << "nothing to pick with before the desktop has answered";
        // The fake keeps the window's probe callback. If the window never asked, this expectation
        // fails and the guard below skips calling an empty function.
        EXPECT_TRUE(picker_->probe);
        if (picker_->probe)
            picker_->probe(available, why);
        return f;
    }

    // Everything a sample shows, to see that nothing changed.
    struct Shown {
        // One field per colour a sample can change: the editor, the swatch and the three pickers.
        TColor editor, swatch, ring, hexa, hue;
        QString info, coords, delphi, rgb, html;
        // The defaulted memberwise == lets one EXPECT_EQ compare every field at once.
        bool operator==(const Shown&) const = default;
    };
    Shown Showing(TMainForm& f)
    {
        // Aggregate initialisation, so the order here must follow the field order of Shown: five
        // colours, then five texts.
        return {f.EditorColor(),
                f.MagPnl->Color(),
                f.HSLRingPicker1->SelectedColor(),
                f.HexaColorPicker1->SelectedColor(),
                f.HColorPicker1->SelectedColor(),
                f.LabelNetscapeColor->text(),
                f.CoordsLbl->text(),
                f.Edit1->text(),
                f.Edit2->text(),
                f.HexOutEdit->text()};
    }

    FakeDesktopPicker* picker_ = nullptr;
};

TEST_F(NoLiveSamplingTest, TheWindowSaysSoAndShowsNoColour)
{
    TMainForm& f = FormWithPicker(true);
    const Shown before = Showing(f);
    // Both timers tick several times over. If either tick read anything, some field of Shown would
    // differ from before.
    for (int i = 0; i < 5; ++i) {
        f.PickTmrTimer();
        f.Timer1Timer();
    }
    EXPECT_EQ(Showing(f), before) << "the ticks read nothing and show nothing";
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText()));
    EXPECT_FALSE(f.Label5->isVisibleTo(&f));
    const QColor back = f.palette().color(QPalette::Window);
    // With nothing read, the swatch takes the window's background colour, rebuilt as a TColor from
    // the QColor's three channels.
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(back.red(), back.green(), back.blue()));
    // The magnifier draws nothing of its own over the panel: no white, no black.
    f.MagBox->repaint();
    // The canvas pixel equals the background's rgb(), so the magnifier left the panel's own colour
    // showing.
    EXPECT_EQ(f.MagBox->Canvas().pixel(10, 10), back.rgb());
    EXPECT_FALSE(f.Image1->isVisibleTo(&f)) << "the zoom keeps its black panel";
    // Enabled only because the probe was answered true in FormWithPicker.
    EXPECT_TRUE(f.suiButton1->isEnabled());
    // The copy commands copy what a tick would have filled in: nothing yet.
    QGuiApplication::clipboard()->setText("before");
    f.CustomItem5->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    f.CustomItem6->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(NoLiveSamplingTest, WithoutTheDesktopsPickerThePickButtonSaysWhy)
{
    {
        // The probe answers no, and its reason must reach the button's tooltip word for word.
        TMainForm& f = FormWithPicker(false, "the desktop portal offers no colour picker");
        EXPECT_FALSE(f.suiButton1->isEnabled());
        EXPECT_TRUE(f.suiButton1->toolTip().contains("the desktop portal offers no colour picker"))
            << f.suiButton1->toolTip().toStdString();
        EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoPickerText()));
        // QAbstractButton::click does nothing on a disabled button, so the fake must see no pick.
        f.suiButton1->click();
        EXPECT_EQ(picker_->picks, 0);
    }
    // No picker at all (outside a Wayland session the program has none).
    form_.reset();
    platform::SetDesktopPicker(nullptr);
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    platform::SetScreen(platform::CreateNoScreenSource());
    TMainForm& f = Form();
    EXPECT_FALSE(f.suiButton1->isEnabled());
    // Even with no reason passed in, the tooltip is not left empty.
    EXPECT_FALSE(f.suiButton1->toolTip().isEmpty());
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoPickerText()));
}

TEST_F(NoLiveSamplingTest, APickThroughTheDesktopsPickerIsTakenAsAPick)
{
    TMainForm& f = FormWithPicker(true);
    const Shown before = Showing(f);
    f.suiButton1->click();
    ASSERT_EQ(picker_->picks, 1);
    // DesktopPickerUp stays true from the press until the fake answers.
    EXPECT_TRUE(f.DesktopPickerUp());
    EXPECT_EQ(f.windowTitle(), "Picking Single Pixel...");
    EXPECT_FALSE(f.suiButton1->isEnabled()) << "one picker at a time";
    // While a pick is outstanding the button is disabled, so this second press must not start
    // another pick.
    f.suiButton1->click();
    EXPECT_EQ(picker_->picks, 1);

    // The fake delivers a pick of 200, 100, 50. In hex that is C8, 64 and 32, hence "#C86432"
    // below.
    picker_->Answer(platform::PickOutcome::Kind::Picked, qRgb(200, 100, 50));
    const TColor P = RGBColor(200, 100, 50);
    EXPECT_FALSE(f.DesktopPickerUp());
    EXPECT_TRUE(f.suiButton1->isEnabled());
    EXPECT_EQ(f.TrackR->value(), 200);
    EXPECT_EQ(f.TrackG->value(), 100);
    EXPECT_EQ(f.TrackB->value(), 50);
    EXPECT_EQ(f.HexOutEdit->text(), "#C86432");
    EXPECT_EQ(f.MagPnl->Color(), P);
    // Each picker shows it as it shows any sample (through its own colour
    // model, so not always exactly).
    THSLRingPicker ring;
    THexaColorPicker hexa;
    THColorPicker hue;
    ring.SetSelectedColor(P);
    hexa.SetSelectedColor(P);
    hue.SetSelectedColor(P);
    EXPECT_EQ(f.HSLRingPicker1->SelectedColor(), ring.SelectedColor());
    EXPECT_EQ(f.HexaColorPicker1->SelectedColor(), hexa.SelectedColor());
    EXPECT_EQ(f.HColorPicker1->SelectedColor(), hue.SelectedColor());
    // Shows that the ring really moved off the colour it showed before the pick.
    EXPECT_NE(f.HSLRingPicker1->SelectedColor(), before.ring);
    EXPECT_TRUE(f.Label5->isVisibleTo(&f));
    EXPECT_EQ(f.LabelNetscapeColor->text().toStdString(), InfoLine(P, ColorNameFor(P), QLocale()));
    // The copy commands copy the picked colour's texts.
    const struct {
        QAction* item;
        std::string text;
    } copies[] = {{f.CustomItem4, "#C86432"},
                  {f.CustomItem5, ColorIdentText(P) + "     "},
                  {f.CustomItem6, RGBTripleText(P) + "     "}};
    for (const auto& c : copies) {
        c.item->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.text);
    }
    EXPECT_EQ(f.windowTitle(), "Picking Single Pixel...") << "the caption stays, as after any pick";
}

TEST_F(NoLiveSamplingTest, ACancelledOrFailedPickChangesNoColour)
{
    TMainForm& f = FormWithPicker(true);
    // A non-default red gives the window a state of its own, so an unwanted reset would show up as
    // a change.
    f.TrackR->setValue(12);
    const Shown before = Showing(f);

    f.suiButton1->click();
    picker_->Answer(platform::PickOutcome::Kind::Cancelled);
    EXPECT_EQ(Showing(f), before);
    EXPECT_TRUE(f.suiButton1->isEnabled());

    f.suiButton1->click();
    ASSERT_EQ(picker_->picks, 2);
    // A failure carries colour 0 and a reason. The reason is appended to the info line after a
    // fixed lead-in.
    picker_->Answer(platform::PickOutcome::Kind::Failed, 0, "it ended without one (code 2)");
    Shown after = Showing(f);
    EXPECT_EQ(after.info, "The desktop's colour picker gave no colour: it ended without one (code 2)");
    // The one field allowed to change is copied back, so the next comparison covers every other
    // field.
    after.info = before.info;
    EXPECT_EQ(after, before) << "only the info line tells of the failure";
    EXPECT_TRUE(f.suiButton1->isEnabled());
}

TEST_F(NoLiveSamplingTest, AnAnswerAfterTheWindowHasGoneIsDropped)
{
    TMainForm& f = FormWithPicker(true);
    f.suiButton1->click();
    ASSERT_TRUE(picker_->pick);
    // The window is destroyed while its pick is still outstanding.
    form_.reset();
    // There is no expectation here. The test passes as long as delivering an answer to a window
    // that no longer exists does not crash.
    picker_->Answer(platform::PickOutcome::Kind::Picked, qRgb(1, 2, 3));
}

} // namespace

namespace {

using LiveState = platform::ScreenSource::LiveState;

// Swaps the base fixture's no-screen source for a fake screen cast, so tests can drive the ask,
// the answer and the cast's live state by hand.
class ScreenCastTest : public NoLiveSamplingTest {
protected:
    void SetUp() override
    {
        NoLiveSamplingTest::SetUp();
        // The whole picture is one colour, so any read at any point gives 200, 100, 50.
        QImage img(1024, 768, QImage::Format_RGB32);
        img.fill(qRgb(200, 100, 50));
        auto cast = std::make_unique<testsupport::FakeScreenSource>(img, QPoint(300, 200));
        cast->ActAsCast();
        // As in the base fixture, the raw pointer is taken before the move hands ownership to the
        // platform layer.
        cast_ = cast.get();
        platform::SetScreen(std::move(cast));
    }
    // The window once it has asked the desktop, at start.
    TMainForm& Asked()
    {
        // The count is taken first because the ask happens some time after the window is built.
        // qWaitFor spins the event loop for up to 2 s until exactly one more ask arrives.
        const int before = cast_->Asks();
        TMainForm& f = FormWithPicker(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cast_->Asks() == before + 1; }, 2000));
        return f;
    }
    // The window once it has followed the cast and the desktop has ended it.
    TMainForm& StoppedAfterFollowing()
    {
        TMainForm& f = Asked();
        // Each change of the cast's state is followed by a sampler tick, because the window only
        // notices the state on a tick.
        cast_->Answer(true);
        cast_->Stand(LiveState::Live);
        f.PickTmrTimer();
        cast_->Stand(LiveState::Ended, "the desktop ended the screen cast");
        f.PickTmrTimer();
        EXPECT_EQ(f.LabelNetscapeColor->text(), TMainForm::LiveStoppedText());
        return f;
    }
    testsupport::FakeScreenSource* cast_ = nullptr;
};

TEST_F(ScreenCastTest, TheWindowAsksAtStartAndFollowsOnceThePicturesCome)
{
    TMainForm& f = Asked();
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText())) << "nothing read yet";
    cast_->Answer(true);
    // An agreement alone changes nothing. Only the Live state below brings a reading.
    f.PickTmrTimer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText()))
        << "agreed, but no picture has come yet";
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    const TColor P = RGBColor(200, 100, 50);
    EXPECT_EQ(f.MagPnl->Color(), P);
    EXPECT_EQ(f.LabelNetscapeColor->text().toStdString(), InfoLine(P, ColorNameFor(P), QLocale()));
    EXPECT_TRUE(f.Label5->isVisibleTo(&f));
    EXPECT_EQ(f.Edit2->text().toStdString(), RGBTripleText(P) + "     ");
    EXPECT_TRUE(f.suiButton1->isEnabled());
    // Once following, the tooltip is back to the ordinary pick hint.
    EXPECT_EQ(f.suiButton1->toolTip(), "Pick From Screen!");
}

TEST_F(ScreenCastTest, RefusedTheWindowPicksThroughTheDesktopsPicker)
{
    TMainForm& f = Asked();
    cast_->Answer(false);
    // The refusal is only seen on the next tick.
    f.PickTmrTimer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText()));
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), "The screen cast was not allowed") << "the line's hint tells why";
    f.suiButton1->click();
    EXPECT_EQ(picker_->picks, 1);
    // The first ask was made at start. The press went to the desktop's picker without asking
    // again.
    EXPECT_EQ(cast_->Asks(), 1) << "a refusal is not asked again at every press";
}

TEST_F(ScreenCastTest, TheEndOfTheCastIsNoticedAfterAPickToo)
{
    // After a pick the sampler's tick is stopped; the zoom's tick goes on
    // and notices.
    TMainForm& f = Asked();
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    f.Timer1Timer();
    // The reason is given in lower case, and the tooltip below shows it with its first letter
    // capitalised.
    cast_->Stand(LiveState::Off, "the desktop ended the screen cast");
    // Only the zoom's tick runs after the cast goes Off, and it is enough to show the stopped
    // text.
    f.Timer1Timer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), TMainForm::LiveStoppedText());
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), "The desktop ended the screen cast");
    EXPECT_FALSE(f.Image1->isVisibleTo(&f)) << "no zoom of a screen no longer read";
}

TEST_F(ScreenCastTest, AStoppedCastIsToldAndThePickButtonAsksAgain)
{
    TMainForm& f = Asked();
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();

    // Off with a reason. The window reports it as stopped and capitalises the reason for the
    // tooltip.
    cast_->Stand(LiveState::Off, "the desktop ended the screen cast");
    f.PickTmrTimer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), TMainForm::LiveStoppedText());
    EXPECT_FALSE(f.Label5->isVisibleTo(&f)) << "the words are no readout";
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), "The desktop ended the screen cast");
    const QColor back = f.palette().color(QPalette::Window);
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(back.red(), back.green(), back.blue())) << "no colour it no longer reads";
    EXPECT_TRUE(f.suiButton1->isEnabled());

    // The press asks the desktop again; refused, it picks through the
    // desktop's picker instead.
    f.suiButton1->click();
    // After a stop, the press makes a second ask instead of opening the desktop's picker.
    EXPECT_EQ(cast_->Asks(), 2);
    EXPECT_EQ(picker_->picks, 0);
    cast_->Answer(false);
    // The refusal itself opens the desktop's picker, with no second press needed.
    EXPECT_EQ(picker_->picks, 1);
    picker_->Answer(platform::PickOutcome::Kind::Cancelled);

    // Asked again with a press of the pick button (whose mouse-up stops the
    // sampler) and agreed, it follows again.
    f.PickTmr->start();
    // Unlike click(), mouseClick sends a real press and release, so the window's mouse-up handling
    // runs.
    QTest::mouseClick(f.suiButton1, Qt::LeftButton);
    EXPECT_EQ(cast_->Asks(), 3);
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    EXPECT_TRUE(f.PickTmr->isActive());
    EXPECT_TRUE(f.Label5->isVisibleTo(&f));
    EXPECT_TRUE(f.LabelNetscapeColor->toolTip().isEmpty());
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(200, 100, 50));
    EXPECT_EQ(f.LabelNetscapeColor->text().toStdString(),
              InfoLine(RGBColor(200, 100, 50), ColorNameFor(RGBColor(200, 100, 50)), QLocale()));
}

TEST_F(ScreenCastTest, ADesktopPickWhileFollowingShowsThePickedColourInTheSwatch)
{
    // A native Wayland window follows the pointer through the cast but picks
    // through the desktop's picker; the magnifier had kept drawing the last
    // block read (the pick button under the pointer) over the swatch.
    for (const int method : {0, 1}) {
        // Each round starts from a new window and a clean cast state and pick count, so the two
        // methods do not see each other's state.
        form_.reset();
        cast_->Stand(LiveState::Off);
        picker_->picks = 0;
        // Stored before Asked() builds the window for this round.
        StoreMethod(method);
        TMainForm& f = Asked();
        // The window is shown and exposed, so the repaint below draws on a real surface.
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        // Sets the live source to use the desktop's picker for presses even while following the
        // cast.
        f.LiveSource().SetDesktopPicksWhileFollowing(true);
        cast_->Answer(true);
        cast_->Stand(LiveState::Live);
        f.PickTmr->start();
        f.PickTmrTimer();
        f.suiButton1->click();
        ASSERT_EQ(picker_->picks, 1);
        picker_->Answer(platform::PickOutcome::Kind::Picked, qRgb(20, 160, 150));
        EXPECT_FALSE(f.PickTmr->isActive()) << "the sampler stops with the pick";
        f.MagBox->repaint();
        // Compared as QColor so a failure prints readable channels. The method number tags which
        // round failed.
        EXPECT_EQ(QColor(f.MagBox->Canvas().pixel(24, 40)), QColor(20, 160, 150)) << method;
        EXPECT_EQ(f.MagPnl->Color(), RGBColor(20, 160, 150)) << method;
        EXPECT_EQ(f.Edit2->text(), "20, 160, 150     ") << method;
    }
}

TEST_F(ScreenCastTest, PicturesThatCannotBeReadPauseFollowingUntilOneCan)
{
    TMainForm& f = Asked();
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    ASSERT_EQ(f.MagPnl->Color(), RGBColor(200, 100, 50));

    // The pictures still come but cannot be read. The window pauses instead of stopping and
    // capitalises the reason for the tooltip.
    cast_->Stand(LiveState::PicturesRejected, "the screen cast's latest picture could not be read: it is 0 x 0 pixels");
    f.PickTmrTimer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), TMainForm::LivePausedText());
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(),
              "The screen cast's latest picture could not be read: it is 0 x 0 pixels");
    const QColor back = f.palette().color(QPalette::Window);
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(back.red(), back.green(), back.blue())) << "no colour it did not read";
    // A press picks through the desktop's picker; it does not ask again.
    f.suiButton1->click();
    // A pause is not a stop, so the press goes straight to the desktop's picker without a new ask.
    EXPECT_EQ(cast_->Asks(), 1);
    EXPECT_EQ(picker_->picks, 1);
    picker_->Answer(platform::PickOutcome::Kind::Cancelled);

    // Points the fixture's SetPixel at the cast. It writes at (300, 200), which is where the cast
    // puts the pointer, so the next read gives 1, 2, 3.
    screen_ = cast_;
    SetPixel(300, 200, RGBColor(1, 2, 3));
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    EXPECT_TRUE(f.Label5->isVisibleTo(&f));
    EXPECT_EQ(f.MagPnl->Color(), RGBColor(1, 2, 3)) << "following again";
}

TEST_F(ScreenCastTest, ACastThatCannotDeliverFallsBackToTheDesktopsPickerAndSaysWhy)
{
    // Stopped, asked again, agreed, and then nothing readable came.
    TMainForm& f = StoppedAfterFollowing();
    f.suiButton1->click();
    ASSERT_EQ(cast_->Asks(), 2);
    cast_->Answer(true);
    // Starting is passed through on a tick of its own before CannotDeliver, as a real cast would
    // do.
    cast_->Stand(LiveState::Starting);
    f.PickTmrTimer();
    cast_->Stand(LiveState::CannotDeliver, "the screen cast sent no picture this program can read within 10 s");
    f.PickTmrTimer();
    // The zoom's tick also runs, so both ticks have seen CannotDeliver before the checks below.
    f.Timer1Timer();
    EXPECT_EQ(f.LabelNetscapeColor->text(), QString(TMainForm::NoLiveSamplingText()));
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), "The screen cast sent no picture this program can read within 10 s");
    EXPECT_TRUE(f.suiButton1->isEnabled());
    f.suiButton1->click();
    // After CannotDeliver the press goes straight to the desktop's picker, and the ask count stays
    // at two.
    EXPECT_EQ(cast_->Asks(), 2) << "not asked again: it would end the same way";
    EXPECT_EQ(picker_->picks, 1);
}

TEST_F(ScreenCastTest, AnAskTheDesktopNeverAnsweredLeavesTheButtonWorking)
{
    TMainForm& f = StoppedAfterFollowing();
    f.suiButton1->click();
    ASSERT_EQ(cast_->Asks(), 2);
    // A press while an ask is still unanswered adds no new ask.
    f.suiButton1->click();
    EXPECT_EQ(cast_->Asks(), 2) << "one ask at a time";
    // The source gives up on the desktop and says so.
    cast_->Answer(false, "the desktop did not answer the request to share the screen within 30 s");
    EXPECT_EQ(f.LabelNetscapeColor->toolTip(), "The desktop did not answer the request to share the screen within 30 s");
    ASSERT_EQ(picker_->picks, 1) << "the desktop's picker is what is left, as after a refusal";
    picker_->Answer(platform::PickOutcome::Kind::Cancelled);
    f.suiButton1->click();
    // Unlike after CannotDeliver, a given-up ask is tried again on the next press.
    EXPECT_EQ(cast_->Asks(), 3) << "the button asks again";
}

TEST_F(ScreenCastTest, WhileAnAgreedCastShowsNothingTheWindowRepaintsForAWhile)
{
    // GNOME sends a new cast's first picture only once the screen changes.
    TMainForm& f = Asked();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    int paints = 0;
    // Counts paint events reaching the window. Returning false lets every event through unchanged.
    struct Counter : QObject {
        int* n;
        explicit Counter(int* count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            *n += e->type() == QEvent::Paint;
            return false;
        }
    } counter(&paints);
    f.installEventFilter(&counter);
    // Runs n zoom ticks, then processes events so any repaint they scheduled is delivered, and
    // returns how many paints arrived.
    auto ticks = [&](int n) {
        paints = 0;
        for (int i = 0; i < n; ++i)
            f.Timer1Timer();
        QCoreApplication::processEvents();
        return paints;
    };
    // Lets the paints from showing the window pass before counting starts.
    QTest::qWait(50);
    EXPECT_EQ(ticks(16), 0) << "before the desktop has agreed";
    cast_->Answer(true);
    EXPECT_GE(ticks(16), 1) << "agreed, no picture yet";
    // 400 ticks use up however long the window keeps repainting, so the next 16 ticks must paint
    // nothing.
    ticks(400);
    EXPECT_EQ(ticks(16), 0) << "given up after a while";
}

// On a screen cast the pointer the ticks read lags behind the real one: a
// click made at once after the overlay opens, just after the pointer jumped
// from one colour to another, takes the colour the overlay showed where the
// button was let go, never the last tick's.
TEST_F(ScreenCastTest, APickTakesTheColourWhereTheButtonWasLetGo)
{
    // Red on the left, blue on the right; the cast still puts the pointer
    // on the red.
    QImage& img = cast_->Image();
    // Columns below x = 512 are red and the rest blue. The cast's pointer sits at (300, 200), on
    // the red.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, x < 512 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    TMainForm& f = Asked();
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    ASSERT_EQ(f.MagPnl->Color(), RGBColor(255, 0, 0));
    QElapsedTimer sinceOpened;
    qint64 releasedAfter = -1;
    QTimer poll;
    // Polls every millisecond while the press below is under way, and acts once the overlay is up
    // and visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm();
        // releasedAfter is set on the first pass, so the release is sent only once.
        if (!overlay || !overlay->isVisible() || releasedAfter >= 0)
            return;
        if (!sinceOpened.isValid())
            sinceOpened.start();
        // A tick on the lagging pointer, then the release on the blue.
        f.PickTmrTimer();
        EXPECT_EQ(f.HexOutEdit->text(), "#FF0000") << "the tick still reads the red";
        const QPoint at(800, 300);
        // Released at (800, 300), on the blue. The global position comes from the overlay's own
        // mapToGlobal.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(overlay->mapToGlobal(at)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        releasedAfter = sinceOpened.elapsed();
        QApplication::sendEvent(overlay, &up);
    });
    poll.start(1);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the overlay never closes, it is rejected after 5 s so the press below can return and the
    // test can fail instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm())
            overlay->reject();
    });
    watchdog.start(5000);
    f.suiButton1->click();
    // click() sends no mouse events, so the mouse-up handler is called by hand.
    f.suiButton1MouseUp(Qt::LeftButton);
    ASSERT_GE(releasedAfter, 0) << "the overlay never came up";
    // The release came within 100 ms of the overlay opening, so the tick before it still read the
    // lagging pointer.
    EXPECT_LT(releasedAfter, 100);
    EXPECT_TRUE(f.qvDeskPickerButton1->Picked());
    EXPECT_EQ(f.HexOutEdit->text(), "#0000FF");
    std::vector<history::Pick> kept;
    ASSERT_TRUE(history::PickHistory().Read(kept));
    ASSERT_FALSE(kept.empty());
    // The newest entry comes first in the history: the blue from the release, recorded as a pick
    // from the cast.
    EXPECT_EQ(kept.front().colour, RGBColor(0, 0, 255));
    EXPECT_EQ(kept.front().how, platform::PickOrigin::Cast);
}

TEST_F(ScreenCastTest, ClosingTheWindowEndsAPickUnderWay)
{
    // In a Wayland session the overlay is not modal, so the desktop may close
    // the main window while it is up.
    const testsupport::ScopedEnv wayland("XDG_SESSION_TYPE", "wayland");
    TMainForm& f = Asked();
    cast_->Answer(true);
    cast_->Stand(LiveState::Live);
    f.PickTmrTimer();
    f.show();
    bool overlayWasUp = false;
    // 200 ms after the press, the main window is closed while the overlay is expected to be up.
    // The window is the context object, so the call is dropped if the window is gone first.
    QTimer::singleShot(200, &f, [&] {
        overlayWasUp = f.qvDeskPickerButton1->ScreenForm() != nullptr;
        f.close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the overlay is still there after 3 s, this records a failure and rejects the overlay so
    // the press can return.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm()) {
            ADD_FAILURE() << "the overlay outlived the window";
            overlay->reject();
        }
    });
    watchdog.start(3000);
    f.suiButton1->click();
    EXPECT_TRUE(overlayWasUp);
    // Closing the window took the overlay down with it, and no colour was taken.
    EXPECT_EQ(f.qvDeskPickerButton1->ScreenForm(), nullptr);
    EXPECT_FALSE(f.qvDeskPickerButton1->Picked());
}

} // namespace
