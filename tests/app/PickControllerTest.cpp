// The live source and the pick controller on their own, without a window:
// each row drives them through a sequence of events and reads back what they
// told, in order.
#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ColourModel.h"
#include "app/LiveSource.h"
#include "app/PickController.h"
#include "colour/ColorFormats.h"
#include "tests/support/FakeDesktopPicker.h"
#include "tests/support/FakeScreenSource.h"

namespace {

using LiveState = platform::ScreenSource::LiveState;
using Kind = platform::PickOutcome::Kind;
using platform::PickOrigin;

// Turns a live source's state into the word the log writes after "state:", so a row's expected
// text can name it. "?" covers any value outside the switch.
const char* Word(TLiveSource::State s)
{
    switch (s) {
    case TLiveSource::State::Following: return "following";
    case TLiveSource::State::FindingPicker: return "finding";
    case TLiveSource::State::DesktopPicks: return "desktop";
    case TLiveSource::State::NoPicker: return "nopicker";
    case TLiveSource::State::Stopped: return "stopped";
    case TLiveSource::State::Paused: return "paused";
    }
    return "?";
}

// Gives the word written after "began:" and after the "/" in the "ended" and "kept" lines, e.g.
// "began:cast" or "kept #123456/overlay".
const char* Word(PickOrigin o)
{
    switch (o) {
    case PickOrigin::Overlay: return "overlay";
    case PickOrigin::Desktop: return "desktop";
    case PickOrigin::Cast: return "cast";
    case PickOrigin::Command: return "command";
    }
    return "?";
}

// Gives the word for how a pick ended, written straight after "ended:", as in
// "ended:cancelled/desktop".
const char* Word(Kind k)
{
    switch (k) {
    case Kind::Picked: return "picked";
    case Kind::Cancelled: return "cancelled";
    case Kind::Failed: return "failed";
    }
    return "?";
}

// Writes a colour as the rows expect to read it. kReleased comes out as "#123456", and
// RGBColor(200, 100, 50) as "#c86432".
std::string Hex(TColor c) { return FormatColor(c, ColorFormat::Hex); }

// The editor's colour before a pick. A pick that is cancelled must leave the editor holding this
// again.
const TColor kBefore = RGBColor(1, 2, 3);
// What the last tick read, and what the overlay showed where the button
// was let go: on a screen cast the tick's pointer lags behind.
const TColor kClicked = RGBColor(200, 100, 50);
// What the overlay hands back by default through overlayTakes. So a pick on the overlay ends with
// #123456 even though Follow last wrote kClicked, which shows the release point wins over the
// tick.
const TColor kReleased = RGBColor(0x12, 0x34, 0x56);

// The screen, the desktop's picker, the model, the live source and the
// controller, with everything they tell written to one log.
struct Rig {
    // Direct reads the fake screen as it is, and Cast makes the same fake behave as a screen cast.
    // None swaps in the source from CreateNoScreenSource, so nothing can be read.
    enum class Screen { Direct, Cast, None };

    explicit Rig(Screen kind, bool withPicker = true)
    {
        // A 64 x 64 screen in one colour with the pointer at (5, 5). Every tick reads the same
        // pixel, so only the log tells one step from the next.
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(qRgb(10, 20, 30));
        screen = std::make_unique<testsupport::FakeScreenSource>(img, QPoint(5, 5));
        if (kind == Screen::Cast)
            screen->ActAsCast();
        if (withPicker) {
            auto fake = std::make_unique<testsupport::FakeDesktopPicker>();
            picker = fake.get();
            // The fake is moved into the platform's slot, and picker keeps a plain pointer so rows
            // can call probe and Answer on it. The destructor clears the slot again, so one rig's
            // picker is never left installed for the next row.
            platform::SetDesktopPicker(std::move(fake));
        } else {
            platform::SetDesktopPicker(nullptr);
        }
        // A desktop that lets nothing read its screen, and cannot be asked.
        if (kind == Screen::None)
            unreadable = platform::CreateNoScreenSource();
        // The live source reads from the unreadable source when there is one, otherwise from the
        // fake screen. The lambda names the window "x11:1", which a row later checks as the parent
        // given to the desktop's picker.
        live = std::make_unique<TLiveSource>(unreadable ? *unreadable : static_cast<platform::ScreenSource&>(*screen),
                                             [] { return QStringLiteral("x11:1"); });
        // The first callback logs "hold" or "release" for its flag. The second stands in for the
        // overlay: it logs "overlay", runs duringOverlay if one is set, and returns overlayTakes.
        // An empty overlayTakes is how a row makes the overlay report a cancel.
        pick = std::make_unique<TPickController>(
            model, *live, [this](bool hold) { Log(hold ? "hold" : "release"); },
            [this] {
                Log("overlay");
                if (duringOverlay)
                    duringOverlay();
                return overlayTakes;
            });
        // The reason is added in parentheses only when it is not empty. For example, the no-picker
        // case logs "state:nopicker(the portal has no picker)", while the plain finding state logs
        // just "state:finding".
        QObject::connect(live.get(), &TLiveSource::StateChanged, [this](TLiveSource::State s) {
            Log(std::string("state:") + Word(s) + (live->Reason().isEmpty() ? "" : "(" + live->Reason().toStdString() + ")"));
        });
        QObject::connect(live.get(), &TLiveSource::CastRefused,
                         [this](const QString& why) { Log("refused(" + why.toStdString() + ")"); });
        QObject::connect(pick.get(), &TPickController::Began,
                         [this](PickOrigin how) { Log(std::string("began:") + Word(how)); });
        QObject::connect(pick.get(), &TPickController::Captured, [this] { Log("captured"); });
        QObject::connect(pick.get(), &TPickController::Settled, [this] { Log("settled"); });
        // The colour is appended only when the outcome is Picked, and the message only when it is
        // not empty. So a failure reads "ended:failed/desktop(the portal went away)" with no
        // colour.
        QObject::connect(pick.get(), &TPickController::Ended, [this](const platform::PickOutcome& o) {
            std::string line = std::string("ended:") + Word(o.kind) + "/" + Word(o.origin);
            if (o.Picked())
                line += " " + Hex(o.colour);
            if (!o.message.isEmpty())
                line += "(" + o.message.toStdString() + ")";
            Log(line);
        });
        // The model's own Picked signal is logged as "kept". Because it appears once per row step,
        // the rows can show a pick was kept exactly once, after the controller's "ended" line.
        QObject::connect(&model, &TColourModel::Picked, [this](TColor c, PickOrigin how) {
            Log("kept " + Hex(c) + "/" + Word(how));
        });
    }
    ~Rig() { platform::SetDesktopPicker(nullptr); }

    void Log(const std::string& what) { log.push_back(what); }
    // Joins the log with single spaces and then empties it, so each step's expected text covers
    // only what that step caused. A step that told nothing gives "".
    std::string Told()
    {
        std::string all;
        for (const std::string& s : log)
            all += (all.empty() ? "" : " ") + s;
        log.clear();
        return all;
    }
    // Sets the state the fake screen reports, with its reason, and then lets the live source read
    // it. The order matters: a tick before Stand would read the previous state.
    void Tick(LiveState s, const QString& why = QString())
    {
        screen->Stand(s, why);
        live->Tick();
    }

    std::unique_ptr<testsupport::FakeScreenSource> screen;
    // Set only for Screen::None. Its presence is what the constructor uses to choose the source
    // the live source reads.
    std::unique_ptr<platform::ScreenSource> unreadable;
    testsupport::FakeDesktopPicker* picker = nullptr;
    TColourModel model;
    std::unique_ptr<TLiveSource> live;
    std::unique_ptr<TPickController> pick;
    std::vector<std::string> log;
    // Runs inside the overlay callback, between "overlay" and the outcome. This lets a row act as
    // the overlay's ticks while the pick is open.
    std::function<void()> duringOverlay;
    std::optional<TColor> overlayTakes = kReleased; // nothing: cancelled
};

struct Step {
    const char* what;
    std::function<void(Rig&)> act;
    const char* told; // everything told, in order, space-separated
};

struct Row {
    const char* name;
    Rig::Screen screen;
    bool withPicker;
    std::vector<Step> steps;
};

// Each row gets a fresh Rig, so rows share no state. The nested traces name both the row and the
// step when an expectation fails.
void RunRow(const Row& row)
{
    SCOPED_TRACE(row.name);
    Rig rig(row.screen, row.withPicker);
    for (const Step& step : row.steps) {
        SCOPED_TRACE(step.what);
        step.act(rig);
        EXPECT_EQ(rig.Told(), step.told);
    }
}

// The overlay's ticks write what the pointer is over.
void FollowDuringOverlay(Rig& r)
{
    // Sets the colour a cancel must restore, then drops whatever that logged, so the "ready" step
    // can expect "".
    r.model.SetEditor(kBefore);
    r.Told();
    // Captures the rig by reference; it lives for the whole row, so this is sound. While the
    // overlay is up the editor is written with kClicked, which the picked rows then show is
    // overridden by kReleased.
    r.duringOverlay = [&r] { r.pick->Follow(kClicked); };
}

} // namespace

TEST(LiveSourceTransitions, EachDesktopAndEachAnswer)
{
    // Each row starts the live source on one kind of desktop and walks the answers it can get. For
    // example, a screen cast can be agreed, paused, ended and asked for again; it can also be
    // refused or be unable to deliver, which falls back to the desktop's picker.
    const Row rows[] = {
        {"a screen read directly: followed from the start, picks on the overlay",
         Rig::Screen::Direct,
         false,
         {{"start", [](Rig& r) { r.live->Start(); }, ""},
          {"ticks", [](Rig& r) { r.Tick(LiveState::Live); }, ""},
          {"press", [](Rig& r) { EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::PickWithOverlay); }, ""}}},
        {"no screen, the desktop has a picker",
         Rig::Screen::None,
         true,
         {{"start", [](Rig& r) { r.live->Start(); }, "state:finding"},
          {"the desktop has one", [](Rig& r) { r.picker->probe(true, QString()); }, "state:desktop"},
          {"press", [](Rig& r) { EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::Handled); }, "began:desktop"},
          {"pressed again while it is up",
           [](Rig& r) {
               // While the desktop's picker is open, a second press does nothing: picks stays at
               // 1. The picker was given the window name from the rig's lambda as its parent.
               EXPECT_TRUE(r.live->DesktopPickerUp());
               EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::Nothing);
               EXPECT_EQ(r.picker->picks, 1);
               EXPECT_EQ(r.picker->parent, "x11:1");
           },
           ""}}},
        {"no screen and no picker",
         Rig::Screen::None,
         true,
         {{"start", [](Rig& r) { r.live->Start(); }, "state:finding"},
          {"the desktop has none", [](Rig& r) { r.picker->probe(false, "the portal has no picker"); },
           "state:nopicker(the portal has no picker)"},
          {"press", [](Rig& r) { EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::Nothing); }, ""}}},
        {"a screen cast: asked at start, followed with its pictures, paused, ended, asked again",
         Rig::Screen::Cast,
         true,
         {{"start", [](Rig& r) { r.live->Start(); }, "state:finding"},
          {"asked on the next turn", [](Rig& r) { QCoreApplication::processEvents(); EXPECT_EQ(r.screen->Asks(), 1); }, ""},
          {"agreed, no picture yet", [](Rig& r) { r.screen->Answer(true); r.live->Tick(); }, ""},
          {"the first picture", [](Rig& r) { r.Tick(LiveState::Live); }, "state:following"},
          {"a picture that cannot be read", [](Rig& r) { r.Tick(LiveState::PicturesRejected, "it is 0 x 0 pixels"); },
           "state:paused(it is 0 x 0 pixels)"},
          {"readable again", [](Rig& r) { r.Tick(LiveState::Live); }, "state:following"},
          {"ended by the desktop", [](Rig& r) { r.Tick(LiveState::Ended, "the desktop ended the screen cast"); },
           "state:stopped(the desktop ended the screen cast)"},
          {"the press asks again",
           [](Rig& r) {
               // Once the cast has stopped, a press asks for it again instead of picking, so the
               // ask count goes from 1 to 2.
               EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::Handled);
               EXPECT_EQ(r.screen->Asks(), 2);
           },
           ""},
          {"agreed and live", [](Rig& r) { r.screen->Answer(true); r.Tick(LiveState::Live); }, "state:following"}}},
        {"a screen cast refused, and one that cannot deliver",
         Rig::Screen::Cast,
         true,
         {{"start", [](Rig& r) { r.live->Start(); r.picker->probe(true, QString()); QCoreApplication::processEvents(); },
           "state:finding state:desktop"},
          {"refused", [](Rig& r) { r.screen->Answer(false, "the user said no"); }, "refused(the user said no)"},
          {"why is kept", [](Rig& r) { EXPECT_EQ(r.live->WhyNoCast(), "the user said no"); }, ""},
          {"a cast that can never deliver",
           [](Rig& r) { r.Tick(LiveState::CannotDeliver, "no picture this program can read"); },
           "refused(no picture this program can read)"},
          {"told once", [](Rig& r) { r.live->Tick(); }, ""},
          {"the press opens the desktop's picker",
           [](Rig& r) { EXPECT_EQ(r.live->PressPickButton(), TLiveSource::Press::Handled); }, "began:desktop"}}},
    };
    for (const Row& row : rows)
        RunRow(row);
}

TEST(PickControllerTransitions, EveryWayAPickBeginsAndEnds)
{
    // Each row begins a pick one way and checks every signal in order, covering a press on the
    // overlay, the keyboard, a screen cast and the desktop's picker. Each then checks what the
    // editor and UnderWay show afterwards.
    const Row rows[] = {
        {"clicked on the overlay: the colour where the button was let go is taken, not the last tick's, kept once, "
         "and the mouse-up settles it",
         Rig::Screen::Direct,
         false,
         {{"ready", FollowDuringOverlay, ""},
          {"press", [](Rig& r) { r.pick->Press(true); },
           "began:overlay hold captured release overlay ended:picked/overlay #123456 kept #123456/overlay"},
          {"still under way until the mouse-up", [](Rig& r) { EXPECT_TRUE(r.pick->UnderWay()); }, ""},
          {"mouse-up", [](Rig& r) { r.pick->ButtonReleased(); }, "settled"},
          {"the editor keeps the pick", [](Rig& r) {
               // The pick has settled, so Follow no longer writes the editor and kReleased stays.
               r.pick->Follow(RGBColor(9, 9, 9));
               EXPECT_EQ(r.model.Editor(), kReleased);
               EXPECT_FALSE(r.pick->UnderWay());
           }, ""}}},
        {"cancelled with a click: the editor gets its colour back, and that click's mouse-up does nothing",
         Rig::Screen::Direct,
         false,
         {{"ready", [](Rig& r) { FollowDuringOverlay(r); r.overlayTakes.reset(); }, ""},
          {"press", [](Rig& r) { r.pick->Press(true); },
           "began:overlay hold captured release overlay ended:cancelled/overlay"},
          {"restored", [](Rig& r) { EXPECT_EQ(r.model.Editor(), kBefore); EXPECT_FALSE(r.pick->UnderWay()); }, ""},
          {"its mouse-up", [](Rig& r) { r.pick->ButtonReleased(); }, ""},
          {"the next click's mouse-up settles again", [](Rig& r) { r.pick->ButtonReleased(); }, "settled"}}},
        {"cancelled from the keyboard: no mouse-up follows, and the next one is not swallowed",
         Rig::Screen::Direct,
         false,
         {{"ready", [](Rig& r) { FollowDuringOverlay(r); r.overlayTakes.reset(); }, ""},
          {"press", [](Rig& r) { r.pick->Press(false); },
           "began:overlay hold captured release overlay ended:cancelled/overlay"},
          {"a later mouse-up", [](Rig& r) { r.pick->ButtonReleased(); }, "settled"}}},
        {"taken from the keyboard: pick mode goes on until a press in the window ends it",
         Rig::Screen::Direct,
         false,
         {{"ready", FollowDuringOverlay, ""},
          {"press", [](Rig& r) { r.pick->Press(false); },
           "began:overlay hold captured release overlay ended:picked/overlay #123456 kept #123456/overlay"},
          {"the editor still follows", [](Rig& r) {
               // A pick taken from the keyboard leaves pick mode on, so Follow still writes the
               // editor.
               r.pick->Follow(RGBColor(9, 9, 9));
               EXPECT_EQ(r.model.Editor(), RGBColor(9, 9, 9));
           }, ""},
          {"the program loses the focus", [](Rig& r) { r.pick->Deactivated(); }, "hold"},
          {"a press in the window", [](Rig& r) { EXPECT_TRUE(r.pick->WindowPressed()); }, "release"},
          {"nothing more to end", [](Rig& r) {
               // Once the window press has ended pick mode, a second press reports nothing to end
               // and losing focus logs no "hold". Follow also stops writing, so the editor stays
               // at (9, 9, 9).
               EXPECT_FALSE(r.pick->WindowPressed());
               r.pick->Deactivated();
               r.pick->Follow(RGBColor(7, 7, 7));
               EXPECT_EQ(r.model.Editor(), RGBColor(9, 9, 9));
           }, ""}}},
        {"on a screen cast the source says so",
         Rig::Screen::Cast,
         true,
         {{"live", [](Rig& r) { r.Tick(LiveState::Live); FollowDuringOverlay(r); }, ""},
          {"press", [](Rig& r) { r.pick->Press(true); },
           "began:cast hold captured release overlay ended:picked/cast #123456 kept #123456/cast"}}},
        {"through the desktop's picker: taken, cancelled, failed",
         Rig::Screen::None,
         true,
         {{"ready", [](Rig& r) { r.live->Start(); r.picker->probe(true, QString()); r.model.SetEditor(kBefore); },
           "state:finding state:desktop"},
          {"press", [](Rig& r) { r.pick->Press(true); }, "began:desktop"},
          {"a colour", [](Rig& r) { r.picker->Answer(Kind::Picked, qRgb(200, 100, 50)); },
           "ended:picked/desktop #c86432 kept #c86432/desktop"},
          {"the editor has it", [](Rig& r) { EXPECT_EQ(r.model.Editor(), kClicked); }, ""},
          {"closed by the user", [](Rig& r) { r.pick->Press(true); r.picker->Answer(Kind::Cancelled); },
           "began:desktop ended:cancelled/desktop"},
          {"failed", [](Rig& r) { r.pick->Press(true); r.picker->Answer(Kind::Failed, 0, "the portal went away"); },
           "began:desktop ended:failed/desktop(the portal went away)"},
          {"nothing of a pick mode", [](Rig& r) { EXPECT_FALSE(r.pick->UnderWay()); r.pick->ButtonReleased(); },
           "settled"}}},
        {"an answer after the window closed is dropped",
         Rig::Screen::None,
         true,
         {{"ready", [](Rig& r) { r.live->Start(); r.picker->probe(true, QString()); }, "state:finding state:desktop"},
          {"press and close", [](Rig& r) { r.pick->Press(true); r.live->Close(); }, "began:desktop"},
          {"the answer", [](Rig& r) { r.picker->Answer(Kind::Picked, qRgb(1, 1, 1)); }, ""}}},
    };
    for (const Row& row : rows)
        RunRow(row);
}
