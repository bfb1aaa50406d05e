#include "app/LiveSource.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include "platform/DesktopPicker.h"
#include "platform/ScreenSource.h"
#include "platform/Timing.h"
#include "platform/Translation.h"

using namespace std::chrono_literals;
using translation::Tr;

namespace {

// While an agreed cast shows nothing, the window repaints this often, for
// as long as the cast is given to show its first pictures at most.
constexpr std::chrono::milliseconds kFirstPictureNudge = 200ms;

} // namespace

bool NativeWaylandWindows()
{
    static const bool native = QGuiApplication::platformName() == QLatin1String("wayland");
    return native;
}

TLiveSource::TLiveSource(platform::ScreenSource& screen, std::function<QString()> windowHandle, QObject* parent)
    : QObject(parent), screen_(screen), windowHandle_(std::move(windowHandle))
{
    state_ = screen_.Live() ? State::Following : State::FindingPicker;
}

void TLiveSource::Start()
{
    if (state_ == State::Following)
        return;
    emit StateChanged(state_);
    FindPicker();
    // A desktop that lets the screen be read once the user agrees: ask at
    // once, the desktop's dialog comes up beside the window.
    if (screen_.CanAskToGoLive())
        QTimer::singleShot(0, this, [this] { AskToFollow(false); });
}

void TLiveSource::SetState(State s, const QString& reason)
{
    state_ = s;
    reason_ = reason;
    emit StateChanged(s);
}

void TLiveSource::FindPicker()
{
    picker_ = platform::DesktopColourPicker();
    if (!picker_) {
        PickerFound(false, Tr("LiveSampling", "this desktop offers no colour picker to programs"));
        return;
    }
    QPointer<TLiveSource> self(this);
    picker_->Probe([self](bool available, const QString& why) {
        if (self)
            self->PickerFound(available, why);
    });
}

void TLiveSource::PickerFound(bool available, const QString& why)
{
    if (!available)
        picker_ = nullptr;
    // An answer that comes once the window follows the pointer (or has
    // followed it, and the next press asks again) changes nothing shown.
    if (state_ != State::FindingPicker)
        return;
    if (available)
        SetState(State::DesktopPicks);
    else
        SetState(State::NoPicker, why);
}

void TLiveSource::AskToFollow(bool pickIfRefused)
{
    if (asking_ || closed_)
        return;
    asking_ = true;
    QPointer<TLiveSource> self(this);
    screen_.AskToGoLive(windowHandle_(), [self, pickIfRefused](bool agreed, const QString& why) {
        if (!self)
            return;
        self->asking_ = false;
        if (agreed) {
            // The source turns live with its first pictures, and the next
            // tick takes it up.
            self->castWait_ = 0ms;
            return;
        }
        self->whyNoCast_ = why;
        emit self->CastRefused(why);
        // Refused: the desktop's own picker is what is left.
        if (pickIfRefused)
            self->PickThroughDesktop();
    });
}

void TLiveSource::Tick()
{
    using Source = platform::ScreenSource::LiveState;
    const Source source = screen_.State();
    const bool followed = state_ == State::Following || state_ == State::Paused;
    switch (source) {
    case Source::Live:
        if (state_ != State::Following) {
            castWait_ = -1ms;
            whyNoCast_.clear();
            SetState(State::Following);
        }
        return;
    case Source::PicturesRejected:
        // Nothing of it is shown until a picture can be read again; while a
        // new cast has shown nothing yet, it is simply not followed yet.
        if (state_ == State::Following)
            SetState(State::Paused, screen_.WhyNotLive());
        return;
    case Source::CannotDeliver:
        // Closed for good, with its session: asking again would end the same
        // way, so the desktop's own picker picks from now on.
        castWait_ = -1ms;
        if (whyNoCast_ != screen_.WhyNotLive()) {
            whyNoCast_ = screen_.WhyNotLive();
            if (followed || state_ == State::Stopped)
                SetState(picker_ ? State::DesktopPicks : State::NoPicker, reason_);
            emit CastRefused(whyNoCast_);
        }
        return;
    case Source::Ended:
    case Source::Off:
    case Source::Starting:
        if (followed) {
            const QString why = screen_.WhyNotLive();
            SetState(State::Stopped, why.isEmpty() ? Tr("LiveSampling", "the desktop ended it") : why);
        }
        return;
    }
}

bool TLiveSource::RepaintForFirstPicture(std::chrono::milliseconds tick)
{
    if (castWait_ < 0ms)
        return false;
    castWait_ += tick;
    const bool nudge = castWait_ % kFirstPictureNudge == 0ms;
    if (castWait_ >= timing::kFirstCastPictures)
        castWait_ = -1ms;
    return nudge;
}

TLiveSource::Press TLiveSource::PressPickButton()
{
    if (state_ == State::Following) {
        if (desktopPicksWhileFollowing_ && picker_) {
            PickThroughDesktop();
            return Press::Handled;
        }
        return Press::PickWithOverlay;
    }
    if (state_ == State::Stopped && screen_.CanAskToGoLive()) {
        AskToFollow(true);
        return Press::Handled;
    }
    if (!picker_ || pickerUp_)
        return Press::Nothing;
    PickThroughDesktop();
    return Press::Handled;
}

platform::PickOrigin TLiveSource::OverlayOrigin() const
{
    return screen_.ThroughCast() ? platform::PickOrigin::Cast : platform::PickOrigin::Overlay;
}

QPoint TLiveSource::Pointer() { return screen_.CursorPos(); }

std::vector<QRect> TLiveSource::Monitors() { return screen_.Monitors(); }

QImage TLiveSource::Grab(const QRect& rect) { return screen_.Grab(rect); }

void TLiveSource::PickThroughDesktop()
{
    if (!picker_ || pickerUp_)
        return;
    pickerUp_ = true;
    emit DesktopPickStarted();
    QPointer<TLiveSource> self(this);
    picker_->Pick(windowHandle_(), [self](const platform::PickOutcome& outcome) {
        if (!self || self->closed_)
            return;
        self->pickerUp_ = false;
        emit self->DesktopPickEnded(outcome);
    });
}
