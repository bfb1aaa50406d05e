#pragma once
#include <QDialog>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QString>

#include <functional>
#include <vector>

#include "colour/ColorTypes.h"

#include <QCursor>

// The eyedropper the overlay shows: 32 x 32 monochrome, hot spot (8, 23),
// built from the "PickerCursor" bitmaps carried in the program's resources.
QCursor PickerCursor();

// The default text of the overlay's hint: %r, %g, %b are the channels in
// decimal, %h the colour's six hexadecimal digits.
inline const QString kDefaultScreenHintFormat = QStringLiteral("RGB(%r, %g, %b)\rHex: %h");

// The full-screen window a pick runs in. It covers the primary monitor, and
// a window of its own covers each other monitor, handing every event to it:
// together they lay over the whole desktop, stay on top and takes every mouse and key event until the first button release
// (a pick) or Escape, Alt or Ctrl (a cancel). A window that is merely
// see-through shows black on an X server without a compositor and lets clicks
// fall through on some systems, so the overlay instead paints a snapshot of
// the screen taken as it opens, pixel for pixel in physical pixels: the screen
// looks unchanged and the pixel read under the pointer is the one the user sees.
// The program's own windows keep changing during a pick (the editor and the
// readouts follow the pointer), so the overlay paints those live over the
// snapshot, as a see-through window would let them show: each only where the
// snapshot shows it, so whatever covered it as the pick began still does.
class TScreenForm : public QDialog {
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;
    using TKeyEvent = std::function<void(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    using TMouseWheelEvent =
        std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift, QPoint MousePos, bool& Handled)>;
    using TMouseEvent =
        std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint MousePos)>;

    explicit TScreenForm(QWidget* parent = nullptr);
    ~TScreenForm() override;

    // Shows the overlay and returns once the selection has ended.
    void Run();

    // Raised after each pointer move and at the end of the selection, once
    // PickedColor holds the new colour.
    TNotifyEvent OnPickChange;
    // Raised for every key pressed in the overlay, after a cancelling key
    // has ended the selection.
    TKeyEvent OnPickKeyDown;
    TMouseWheelEvent OnMouseWheelUp;
    TMouseWheelEvent OnMouseWheelDown;
    // Raised for a mouse-button release over the overlay, after the release
    // has ended the selection (the position is in physical screen pixels).
    TMouseEvent OnMouseUp;

    QString HintFmt() const { return FHintFmt; }
    void SetHintFmt(const QString& Value) { FHintFmt = Value; }
    TColor PickedColor() const { return FPickedColor; }
    // The show-hint switch: whether the overlay answers hint requests.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    // Whether the selection ended with a pick (a button release) rather than
    // a cancel; false while the overlay is open.
    bool Selected() const { return FSelected; }

    // The desktop as it looked when the overlay opened, in physical pixels,
    // its top-left pixel at the top-left of the desktop's bounding rectangle;
    // what no monitor shows is 0xFFFFFFFF.
    const QImage& Snapshot() const { return FSnapshot; }
    // Where the snapshot's top-left pixel lies on the desktop (physical).
    QPoint SnapshotOrigin() const { return FDesktop.topLeft(); }
    // Where the pointer was when the overlay last heard of it (it opened, the
    // pointer moved, a button was let go), in physical screen pixels.
    QPoint Pointer() const { return FPointer; }
    // How far the wheel turned in the event its handler is told of, in
    // eighths of a degree (120 a notch; a touchpad sends many small turns).
    int WheelTurn() const { return FWheelTurn; }
    // The windows covering the monitors: this form first (the primary), then
    // one per other monitor, while the overlay is shown.
    std::vector<QWidget*> Panes() const;

    void FormCreate();
    void FormShow();
    void FormMouseMove(int X, int Y);
    void FormMouseUp(int X, int Y);
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void EndSelection(int X, int Y, bool Selected);
    TColor DesktopPixel(int X, int Y) const;
    QString ScreenHintText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TOverlayPane;
    struct TPane {
        QWidget* Window; // this form for the primary monitor
        QRect Monitor;   // physical
        QImage Picture;  // its part of the snapshot
    };
    TPane* PaneOf(const QWidget* Window);
    // The mouse handlers work from the exact logical position Qt reports
    // within the window that got the event, which under a fractional or
    // doubled scale carries the half pixel an integer position would lose.
    QPoint PhysicalPointer(const QWidget* Pane, QPointF LocalPos) const;
    bool OnAMonitor(QPoint Physical) const;
    TColor DesktopPixelAt(QPoint Physical) const;
    void EndSelectionAt(QPoint Physical, bool Selected);
    void ShowHintAt(QWidget* Pane, QPoint GlobalPos);
    // The arrow keys move the pointer one physical pixel (ten with Shift),
    // never off the monitors.
    void StepPointer(int Key, Qt::KeyboardModifiers Shift);
    void PaintPane(QWidget* Pane, QPaintEvent* Event);
    void PaneMouseMove(QWidget* Pane, QMouseEvent* Event);
    void PaneMouseRelease(QWidget* Pane, QMouseEvent* Event);
    void PaneWheel(QWidget* Pane, QWheelEvent* Event);
    bool PaneToolTip(QWidget* Pane, QEvent* Event);
    void ClosePanes();
    void WatchOwnWindows();
    // The part of w the snapshot shows as w draws (overlay::ShownPart), in
    // w's own logical coordinates.
    QRegion ShownPart(QWidget* w) const;
    void StopWatching();

    QString FHintFmt;
    TColor FPickedColor = clNone;
    bool FShowHint = false;
    bool FSelected = false;
    bool FEnding = false;
    // Whether the overlay takes the keyboard focus when it shows (see Run).
    bool FTakesFocus = true;
    QImage FSnapshot;
    QRect FDesktop;
    QPoint FPointer;
    int FWheelTurn = 0;
    std::vector<TPane> FPanes;
    // The program's other windows that were on the screen as the overlay
    // opened, painted live over the snapshot within the part of each (in its
    // own logical coordinates) that the snapshot shows.
    struct TOwnWindow {
        QPointer<QWidget> Window;
        QRegion Visible;
    };
    std::vector<TOwnWindow> FOwnWindows;
};
