#pragma once
// Reading the screen and the pointer, in physical screen pixels whatever Qt's
// device pixel ratio is. Widget geometry stays in Qt's logical pixels; the
// conversions below are the one place where the two meet.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "colour/ColorTypes.h"

class QScreen;

namespace platform {

class MonitorProfiles;

class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // Whether this source reads the desktop at all. A source that cannot
    // (a Wayland session) reads everything as off the screen and the
    // program shows no colour from it.
    virtual bool Live() const { return true; }
    // Sources that read the desktop only once the desktop allows it (a screen
    // cast the user approves in the desktop's own dialog): whether this one
    // can ask, and the asking. `done` runs once, later, on the asking thread:
    // whether the desktop agreed (the source turns live with its first
    // pictures) and, when not, why; a desktop that does not answer in time
    // counts as not agreeing (the portal's cast, after
    // PortalDeadlines::dialog: "the desktop did not answer the request to
    // share the screen within <dialog>"). Asked again while an answer is
    // awaited, the second ask is turned down at once.
    virtual bool CanAskToGoLive() const { return false; }
    virtual void AskToGoLive(const QString& parentWindow, std::function<void(bool agreed, const QString& why)> done)
    {
        (void)parentWindow;
        done(false, QStringLiteral("this desktop cannot be asked"));
    }
    // Whether what it reads comes from a screen cast, not from the screen
    // itself.
    virtual bool ThroughCast() const { return false; }
    // Why a source that was live is no longer; empty while it is.
    virtual QString WhyNotLive() const { return QString(); }

    // Where a source that reads the desktop only once the desktop allows it
    // stands, for the window to react to (polled, as Live() is). Live() is
    // true exactly in Live.
    enum class LiveState {
        // Reading the desktop.
        Live,
        // Nothing to read from: never asked, being asked, refused, or the
        // asking failed (AskToGoLive's `done` said why). WhyNotLive is empty.
        Off,
        // The desktop agreed; its first pictures and the pointer have not
        // come yet. WhyNotLive is empty.
        Starting,
        // The latest picture of a monitor could not be read: nothing of it is
        // shown (not the picture before it). Live again by itself with the
        // next readable picture. WhyNotLive says why ("the screen cast's
        // latest picture could not be read: its rows are shorter than it is
        // wide").
        PicturesRejected,
        // The cast ended after it started (the user stopped sharing, the
        // desktop restarted): asking again may start a new one. WhyNotLive
        // says why ("the desktop ended the screen cast", "the screen cast
        // stopped", or PipeWire's reason).
        Ended,
        // The cast delivered no readable picture of every monitor within a
        // few seconds of starting (no picture format or memory both sides
        // know, only pictures it cannot read, nothing at all): the source has
        // closed it and its portal session (the desktop no longer shows the
        // screen shared). Asking again would end the same way: pick through
        // the desktop's own picker. WhyNotLive says why.
        CannotDeliver,
    };
    virtual LiveState State() const { return Live() ? LiveState::Live : LiveState::Off; }

    // Pointer position on the screen.
    virtual QPoint CursorPos() = 0;
    // Size of the primary screen.
    virtual QSize PrimarySize() = 0;
    // The desktop's monitors in physical pixels, the primary first. By
    // default Qt's screens, each by its PhysicalGeometry.
    virtual std::vector<QRect> Monitors();
    // Puts the pointer on physical pixel p. False when it cannot be moved.
    virtual bool SetCursorPos(QPoint p);
    // The pixel at p; clInvalid (all bits set) when p is off the screen.
    virtual TColor Pixel(QPoint p) = 0;
    // The n x n block whose top-left pixel is topLeft, row by row into
    // out[0 .. n*n-1], in one round trip to the window system. Every pixel
    // off the screen reads clInvalid, also when the block only partly leaves it.
    virtual void Block(QPoint topLeft, int n, TColor* out) = 0;
    // The pointer position, and the n x n block centred on it (top-left at
    // the position minus n / 2) read at the same moment. A source may serve
    // both in one round trip while the pointer stays where it was.
    virtual QPoint CursorAndBlock(int n, TColor* out)
    {
        const QPoint p = CursorPos();
        Block(p - QPoint(n / 2, n / 2), n, out);
        return p;
    }
    // Returns once the window system has put on the screen everything this
    // program has drawn so far, so the next read sees it. Processes no events.
    virtual void SyncDrawing() {}
    // A copy of the screen rectangle as a Format_RGB32 image of rect's size;
    // parts off the screen are filled with 0xFFFFFFFF.
    virtual QImage Grab(const QRect& rect) = 0;
    // Whether what Grab shows of this program's windows is pixel for pixel
    // what they drew last. A desktop that scales windows to its own pixels
    // shows them smoothed, and pictures that come a moment late may show a
    // readout's previous text.
    virtual bool WindowsShownExactly() const { return true; }
    // The monitors' colour profiles, where the window system publishes them
    // (X11); null where it does not, or where what is read is sRGB already
    // (a screen cast, the desktop's picker).
    virtual MonitorProfiles* Profiles() { return nullptr; }
};

// Whether the desktop is a Wayland session (WAYLAND_DISPLAY is set, or
// XDG_SESSION_TYPE is "wayland"), whichever platform Qt runs on: there an
// ordinary program reads neither the screen nor the pointer, and the X root
// that Xwayland offers shows only X programs.
bool IsWaylandSession();

// Which of Qt's platforms the program runs on, chosen before the application
// object is made: in a Wayland session with Xwayland at hand (DISPLAY set),
// xcb, unless the user has chosen (QT_QPA_PLATFORM). Should DISPLAY name an X
// server that cannot be reached while the Wayland display can, wayland, and
// `note` gets a line for the user that says so, to be said after
// "tinquor: " (else it is emptied).
// Returns the choice made, or an empty text when Qt is left to choose.
QByteArray ChooseQtPlatform(QString* note = nullptr);

// The Wayland display Qt connects to: WAYLAND_DISPLAY, else "wayland-0".
QString WaylandDisplayName();

// A source that reads nothing: every pixel off the screen, the pointer
// unknown. Live() is false.
std::unique_ptr<ScreenSource> CreateNoScreenSource();

// The source the program reads through. Made on first use: in a Wayland
// session the screen cast (live once the desktop has agreed to it); else the
// X11 reader on the xcb platform, the QScreen one elsewhere (GDI on Windows).
ScreenSource& Screen();
// Replaces the process-wide source (tests put a synthetic screen here).
void SetScreen(std::unique_ptr<ScreenSource> source);
std::unique_ptr<ScreenSource> CreateNativeScreenSource();

// A screen's rectangle in physical pixels: its corner where the window
// system puts it, its size times its own scale.
QRect PhysicalGeometry(const QScreen* screen);
// The monitor holding p, or the one nearest to it; an empty rectangle when
// there are none.
QRect MonitorAt(const std::vector<QRect>& monitors, QPoint p);
// The smallest rectangle holding every monitor.
QRect DesktopRect(const std::vector<QRect>& monitors);

// Logical (Qt) <-> physical (screen) coordinates. Each screen keeps its
// corner in both and scales what lies beyond it by its own ratio, so a point
// converts by the screen it lies on (or the nearest).
QPoint ToPhysical(QPoint logicalGlobal);
QPoint ToPhysical(QPointF logicalGlobal);
QPoint ToLogical(QPoint physicalGlobal);
QRect ToPhysical(const QRect& logicalGlobal);
QRect ToLogical(const QRect& physicalGlobal);
// The scale of the screen showing physical pixel p (or the nearest one):
// how many physical pixels one logical pixel covers there.
qreal RatioAt(QPoint physicalGlobal);

} // namespace platform
