#pragma once
// A pick in the main window, from the press of the pick button to its one
// outcome. With the overlay: the editor's colour is remembered, the window
// holds the mouse, the editor follows each tick's colour while the overlay
// is up, and the pick ends taken (the colour the overlay showed where the
// button was let go, not the last tick's, which may lag behind the pointer)
// or cancelled (the editor gets its colour back). Through the desktop's own
// picker: the live source opens it, and its answer is the outcome. The
// window only shows what the signals tell.
#include <QObject>

#include <functional>
#include <optional>

#include "app/ColourModel.h"
#include "colour/ColorTypes.h"
#include "platform/PickOutcome.h"

class TLiveSource;

class TPickController : public QObject {
    Q_OBJECT
public:
    // `holdMouse(true)` makes the window hold the mouse, `holdMouse(false)`
    // lets it go; `runOverlay` shows the overlay and returns once it has
    // closed, with the colour clicked, nothing for a cancel.
    TPickController(TColourModel& model, TLiveSource& live, std::function<void(bool)> holdMouse,
                    std::function<std::optional<TColor>()> runOverlay, QObject* parent = nullptr);

    // The pick button was pressed; `byMouse` when its mouse-up follows.
    // Where the screen cannot be read the press asks to follow again, or
    // opens the desktop's own picker.
    void Press(bool byMouse);
    // Pick mode without the overlay: the window holds the mouse and the
    // editor follows the pointer until a press or the pick button's mouse-up
    // ends it.
    void Capture();
    // A tick read `colour` under the pointer (the block's average): the
    // editor follows it while a pick is under way.
    void Follow(TColor colour)
    {
        if (model_.PickUnderWay())
            model_.SetEditor(colour);
    }
    // The pick button's mouse-up: pick mode ends and what was picked stays
    // shown. The mouse-up of the click that cancelled the overlay does
    // nothing more.
    void ButtonReleased();
    // A left or right press that reached the window: ends pick mode, where
    // there is one; whether it did.
    bool WindowPressed();
    // The program lost the focus: a pick under way takes the mouse back.
    void Deactivated();

    bool UnderWay() const;

signals:
    // A pick began: the window's own with the overlay (`how` Overlay or
    // Cast), whose ticks the sampler reads, or the desktop's picker
    // (Desktop), now up.
    void Began(platform::PickOrigin how);
    // Pick mode: the window holds the mouse and the editor follows the
    // pointer.
    void Captured();
    // Pick mode ended by the pick button's mouse-up: the sampler stops, so
    // what was picked stays shown.
    void Settled();
    // Every pick's end, once, before a colour taken is told to the model:
    // taken, cancelled or failed. `origin` is how the colour was, or would
    // have been, read.
    void Ended(const platform::PickOutcome& outcome);

private:
    void DesktopPickEnded(platform::PickOutcome outcome);

    TColourModel& model_;
    TLiveSource& live_;
    std::function<void(bool)> holdMouse_;
    std::function<std::optional<TColor>()> runOverlay_;
    TColor before_ = 0;
    // The overlay was cancelled by a click whose mouse-up is still to come.
    bool cancelledByThisClick_ = false;
};
