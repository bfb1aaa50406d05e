#pragma once
// Where the window's colours come from, and what the pick button does about
// it. On X11 the screen is simply read. On a Wayland desktop the screen is
// read only through a screen cast the user agrees to, which can also end;
// without one, picks go through the desktop's own colour picker, if it has
// one. This class talks to the screen source and the desktop's picker, keeps
// that state machine, and tells the window which state it is in and why; the
// window only shows it.
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

#include "colour/ColorTypes.h"
#include "platform/PickOutcome.h"
#include "platform/ScreenSource.h"

namespace platform {
class DesktopPicker;
} // namespace platform

// Whether the program's windows are native Wayland windows, which know
// neither where they stand on the desktop nor where the pointer is outside
// them. Fixed once running.
bool NativeWaylandWindows();

class TLiveSource : public QObject {
    Q_OBJECT
public:
    enum class State {
        Following,     // the ticks read the screen
        FindingPicker, // nothing to read; asking the desktop whether it has a picker
        DesktopPicks,  // nothing to read; the pick button opens the desktop's picker
        NoPicker,      // nothing to read and nothing to pick with (Reason() says why)
        Stopped,       // was following until the desktop ended it (Reason() says why);
                       // the next press of the pick button asks again
        Paused,        // following, but the latest pictures cannot be read (Reason()
                       // says why); following again with the next readable one
    };
    // What a press of the pick button leads to.
    enum class Press {
        PickWithOverlay, // the window's own pick: the overlay over the screen
        Handled,         // asked to follow again, or the desktop's picker opened
        Nothing,         // nothing to pick with
    };

    // `windowHandle` names the window to the desktop's dialogs. Reads the
    // source's state at once; Start() does the asking.
    TLiveSource(platform::ScreenSource& screen, std::function<QString()> windowHandle, QObject* parent = nullptr);

    // At start: where the screen cannot be read, finds the desktop's picker
    // and asks to follow through a screen cast where the desktop can be asked.
    void Start();
    // Called at every tick: notices the source turning live or ending.
    void Tick();
    // Called at every zoom tick while not following: whether the window
    // should repaint itself now (a desktop may send the first picture of a
    // cast only once something on the screen changes).
    bool RepaintForFirstPicture(std::chrono::milliseconds tick);

    bool Following() const { return state_ == State::Following; }
    QString Reason() const { return reason_; }
    // Why the screen is not followed through a screen cast, where the desktop
    // did not agree, did not answer, or the cast gave nothing to read; empty
    // when nothing went wrong.
    QString WhyNoCast() const { return whyNoCast_; }
    // The desktop offers its own colour picker.
    bool HasDesktopPicker() const { return picker_ != nullptr; }
    // The desktop's picker is up.
    bool DesktopPickerUp() const { return pickerUp_; }

    Press PressPickButton();
    // How the overlay's picks read their colour: from the screen, or from
    // the screen cast.
    platform::PickOrigin OverlayOrigin() const;

    // What the window reads of the screen, all through here: the pointer
    // and the n x n block around it in one round trip (see
    // ScreenSource::CursorAndBlock), the pointer alone, the monitors, a
    // rectangle's picture.
    QPoint PointerAndBlock(int n, TColor* out) { return screen_.CursorAndBlock(n, out); }
    QPoint Pointer();
    std::vector<QRect> Monitors();
    QImage Grab(const QRect& rect);
    // Whether a press while following opens the desktop's picker rather than
    // the overlay, which has to know where it stands on each monitor: so for
    // native Wayland windows.
    void SetDesktopPicksWhileFollowing(bool on) { desktopPicksWhileFollowing_ = on; }

    // Nothing more is shown: answers that come later are dropped.
    void Close() { closed_ = true; }

signals:
    void StateChanged(TLiveSource::State state);
    // The desktop did not agree to a screen cast, did not answer, or the cast
    // could not deliver a picture (WhyNoCast() says so too).
    void CastRefused(const QString& why);
    void DesktopPickStarted();
    void DesktopPickEnded(const platform::PickOutcome& outcome);

private:
    void SetState(State s, const QString& reason = QString());
    void FindPicker();
    void PickerFound(bool available, const QString& why);
    void AskToFollow(bool pickIfRefused);
    void PickThroughDesktop();

    platform::ScreenSource& screen_;
    std::function<QString()> windowHandle_;
    platform::DesktopPicker* picker_ = nullptr;
    State state_ = State::Following;
    QString reason_;
    QString whyNoCast_;
    bool asking_ = false;
    bool pickerUp_ = false;
    bool closed_ = false;
    bool desktopPicksWhileFollowing_ = NativeWaylandWindows();
    // Since a cast was agreed that has shown nothing yet; negative when none.
    std::chrono::milliseconds castWait_{-1};
};
