#include "app/PickCommand.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QLoggingCategory>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/ExitStatus.h"
#include "app/LiveSource.h"
#include "app/Readouts.h"
#include "app/Settings.h"
#include "app/StandardStreams.h"
#include "app/StartupGuard.h"
#include "platform/ClipboardKeeper.h"
#include "platform/Palettes.h"
#include "platform/PickHistory.h"
#include "platform/DesktopPicker.h"
#include "platform/ScreenSource.h"
#include "platform/Timing.h"
#include "platform/Translation.h"
#include "sampling/Loupe.h"
#include "sampling/ScreenWin.h"

using translation::Tr;

namespace {

using platform::PickOrigin;
using platform::PickOutcome;

PickOutcome CannotPick(const QString& why) { return PickOutcome::Failure(PickOrigin::Command, why); }

void Say(const QString& line) { streams::Say(line.toStdString()); }

// Runs the events until done() holds or `limit` has passed; whether done()
// holds.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(timing::kTick);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// A wait in words: "10 minutes", "a minute", "30 seconds".
QString Minutes(std::chrono::milliseconds t)
{
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(t).count();
    if (minutes >= 1)
        return minutes == 1 ? Tr("PickCommand", "a minute") : Tr("PickCommand", "%n minutes", nullptr, int(minutes));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t).count();
    return seconds == 1 ? Tr("PickCommand", "1 second") : Tr("PickCommand", "%n seconds", nullptr, int(seconds));
}

// The pick button's overlay over every monitor, with the loupe beside the
// pointer showing what a click there takes.
PickOutcome PickWithOverlay(SamplingMethod method, const ColorWriter& writer, PickOrigin how,
                            ReadingSpace space = ReadingSpace::Screen)
{
    TScreenForm form;
    TLoupe loupe;
    loupe.SetBlockSize(BlockSize(method));
    loupe.SetCellSize(settings::LoupeZoom().value_or(TLoupe::kCellSize));
    const int zoomAtStart = loupe.CellSize();
    // The block is averaged first, then turned into what was chosen; the
    // loupe's cells and its swatch keep showing the screen's own pixels.
    auto stored = [&](QPoint at) { return TakenColour(form.Snapshot(), form.SnapshotOrigin(), at, method); };
    auto take = [&](QPoint at) { return AsRead(platform::Screen(), space, at, stored(at)); };
    auto follow = [&](QPoint at) {
        const TColor taken = take(at);
        loupe.Follow(at, taken, QString::fromStdString(writer.Write(taken)), stored(at));
    };
    form.OnPickChange = [&](QObject*) {
        if (form.isVisible() && loupe.isVisible())
            follow(form.Pointer());
    };
    // The wheel zooms the loupe, a step a notch: up closer, down wider. A
    // touchpad's many small turns add up to notches.
    int turned = 0;
    auto wheel = [&](QObject*, Qt::KeyboardModifiers, QPoint, bool& handled) {
        turned += form.WheelTurn();
        for (; turned >= 120; turned -= 120)
            loupe.ZoomIn();
        for (; turned <= -120; turned += 120)
            loupe.ZoomOut();
        handled = true;
    };
    form.OnMouseWheelUp = wheel;
    form.OnMouseWheelDown = wheel;
    std::optional<QPoint> clicked;
    form.OnMouseUp = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint at) { clicked = at; };
    // Once the overlay is up with its snapshot, and above it.
    QTimer::singleShot(0, &form, [&] {
        if (!form.isVisible())
            return;
        loupe.SetSnapshot(form.Snapshot(), form.SnapshotOrigin(), platform::Screen().Monitors());
        follow(form.Pointer());
        loupe.show();
        loupe.raise();
    });
    form.Run();
    loupe.hide();
    // The zoom is kept for the next pick, whatever this one came to.
    if (loupe.CellSize() != zoomAtStart)
        settings::SetLoupeZoom(loupe.CellSize());
    if (!form.Selected() || !clicked)
        return PickOutcome::Cancel(how);
    // Where the colour could not be turned into sRGB, standard error says
    // why, once.
    if (const QString note = ReadingNote(platform::Screen(), space, *clicked); !note.isEmpty())
        Say(note);
    return PickOutcome::Taken(take(*clicked), how);
}

PickOutcome PickThroughDesktop(platform::DesktopPicker& picker, std::chrono::milliseconds wait)
{
    // Shared with the answer, which may yet come after this has given up.
    auto answer = std::make_shared<std::optional<platform::PickOutcome>>();
    picker.Pick(QString(), [answer](const platform::PickOutcome& o) { *answer = o; });
    if (!WaitFor([&] { return answer->has_value(); }, wait))
        return CannotPick(Tr("PickCommand", "the desktop's colour picker gave no answer in %1").arg(Minutes(wait)));
    PickOutcome o = **answer;
    o.origin = PickOrigin::Desktop;
    if (o.kind == PickOutcome::Kind::Failed)
        o.message = Tr("PickCommand", "the desktop's colour picker gave no colour: %1").arg(o.message);
    return o;
}

// Where the desktop has no picker but lets its screen be read through a
// screen cast once the user agrees (GNOME and KDE): asks, as the window
// does, then picks on the overlay over the cast's pictures.
PickOutcome PickThroughScreenCast(platform::ScreenSource& screen, SamplingMethod method, const ColorWriter& writer,
                                  const QString& noPicker, std::chrono::milliseconds wait, ReadingSpace space)
{
    TLiveSource live(screen, [] { return QString(); });
    std::optional<QString> refused;
    QObject::connect(&live, &TLiveSource::CastRefused, &live, [&](const QString& why) { refused = why; });
    live.Start();
    const bool answered = WaitFor(
        [&] {
            live.Tick();
            return live.Following() || refused.has_value();
        },
        wait);
    live.Close();
    if (!live.Following()) {
        const QString cast = !answered ? Tr("PickCommand", "the desktop did not share the screen in %1").arg(Minutes(wait))
                             : refused->isEmpty() ? Tr("PickCommand", "the desktop did not share the screen")
                                                  : Tr("PickCommand", "no screen cast: %1").arg(*refused);
        return CannotPick(noPicker + QStringLiteral("; ") + cast);
    }
    return PickWithOverlay(method, writer, live.OverlayOrigin(), space);
}

PickOutcome PickOnWaylandDesktop(SamplingMethod method, const ColorWriter& writer, std::chrono::milliseconds wait,
                                 ReadingSpace space)
{
    QString noPicker = Tr("PickCommand", "this desktop offers no colour picker to programs");
    if (platform::DesktopPicker* picker = platform::DesktopColourPicker()) {
        auto probed = std::make_shared<std::optional<std::pair<bool, QString>>>();
        picker->Probe([probed](bool available, const QString& why) { *probed = std::make_pair(available, why); });
        if (!WaitFor([&] { return probed->has_value(); }, wait))
            return CannotPick(Tr("PickCommand", "the desktop did not say in %1 whether it has a colour picker")
                                  .arg(Minutes(wait)));
        if ((*probed)->first)
            return PickThroughDesktop(*picker, wait);
        noPicker = (*probed)->second;
    }
    platform::ScreenSource& screen = platform::Screen();
    if (!screen.CanAskToGoLive())
        return CannotPick(noPicker);
    // A native Wayland window does not know where it stands: the overlay
    // cannot lie over the monitors it shows.
    if (NativeWaylandWindows())
        return CannotPick(noPicker + Tr("PickCommand", "; and without Xwayland the screen cast cannot be picked from"));
    return PickThroughScreenCast(screen, method, writer, noPicker, wait, space);
}

} // namespace

PickOutcome PickColour(SamplingMethod method, const ColorWriter& writer, std::chrono::milliseconds desktopWait,
                       ReadingSpace space)
{
    if (platform::IsWaylandSession())
        return PickOnWaylandDesktop(method, writer, desktopWait, space);
    if (!platform::Screen().Live())
        return CannotPick(Tr("PickCommand", "the screen cannot be read here"));
    return PickWithOverlay(method, writer, PickOrigin::Overlay, space);
}

int EndPick(const PickOutcome& outcome, const PickRequest& request)
{
    if (outcome.kind == PickOutcome::Kind::Failed) {
        Say(Tr("PickCommand", "cannot pick: %1").arg(outcome.message));
        return exit_status::kCannotPick;
    }
    if (outcome.kind == PickOutcome::Kind::Cancelled) {
        if (!outcome.message.isEmpty())
            Say(outcome.message);
        return exit_status::kCancelled;
    }
    // Every colour the command picks comes through here. It is kept first,
    // in the history and on the clipboard, so that an output that fails
    // (a closed or full standard output, a reader that has gone) loses no
    // pick.
    const std::string text = request.writer.Write(outcome.colour);
    // A history that cannot be written is said, and the pick still counts.
    if (const history::Result kept = history::Add(outcome.colour, PickOrigin::Command); !kept)
        Say(kept.message);
    // So is a palette asked for, which was there when the pick began.
    if (!request.palette.isEmpty())
        if (const palettes::Result added = palettes::PaletteLibrary().Add(request.palette, {{outcome.colour, {}}}); !added)
            Say(added.message);
    int status = exit_status::kOk;
    if (request.copy) {
        std::string why;
        if (!platform::KeepOnClipboard(text, why)) {
            Say(Tr("PickCommand", "cannot keep the colour on the clipboard: %1").arg(QString::fromStdString(why)));
            status = exit_status::kCannotPick;
        }
    }
    if (const int error = streams::WriteOut(text + "\n")) {
        Say(QString::fromStdString(streams::OutputFailure(error)));
        status = exit_status::kCannotPick;
    }
    return status;
}

int RunPickCommand(char* program, const PickRequest& request)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return EndPick(CannotPick(Tr("PickCommand", "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)")),
                       request);
    const SamplingMethod method = request.method ? *request.method : settings::Method().value_or(SamplingMethod::SinglePixel);
    const ReadingSpace space = request.space ? *request.space : settings::Space().value_or(ReadingSpace::Screen);
    platform::ChooseQtPlatform();
    // Qt reads the first monitor's profile too, and would complain of a
    // broken one in its own words; the command says it once itself.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.icc.warning=false"));
    int argc = 1;
    char* argv[] = {program, nullptr};
    // A display that cannot be reached ends the command with one line.
    auto guard = std::make_unique<StartupGuard>(Tr("PickCommand", "cannot pick: %1"), exit_status::kCannotPick);
    QApplication app(argc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("Tinquor"));
    QApplication::setApplicationVersion(QStringLiteral(TINQUOR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TINQUOR_APP_ID));
    translation::Install();
    QApplication::setQuitOnLastWindowClosed(false);
    const QString qpa = QGuiApplication::platformName();
    if (qpa == QLatin1String("offscreen") || qpa == QLatin1String("minimal"))
        return EndPick(CannotPick(Tr("PickCommand", "Qt's platform \"%1\" shows no screen").arg(qpa)), request);
    return EndPick(PickColour(method, request.writer, kDesktopAnswerWait, space), request);
}
