#include "app/PickController.h"

#include "app/ColourModel.h"
#include "app/LiveSource.h"

using platform::PickOrigin;
using platform::PickOutcome;

TPickController::TPickController(TColourModel& model, TLiveSource& live, std::function<void(bool)> holdMouse,
                                 std::function<std::optional<TColor>()> runOverlay, QObject* parent)
    : QObject(parent), model_(model), live_(live), holdMouse_(std::move(holdMouse)), runOverlay_(std::move(runOverlay))
{
    connect(&live_, &TLiveSource::DesktopPickStarted, this, [this] { emit Began(PickOrigin::Desktop); });
    connect(&live_, &TLiveSource::DesktopPickEnded, this,
            [this](const PickOutcome& outcome) { DesktopPickEnded(outcome); });
}

bool TPickController::UnderWay() const { return model_.PickUnderWay(); }

void TPickController::Press(bool byMouse)
{
    if (live_.PressPickButton() != TLiveSource::Press::PickWithOverlay)
        return;
    const PickOrigin how = live_.OverlayOrigin();
    emit Began(how);
    before_ = model_.Editor();
    cancelledByThisClick_ = false;
    // Also while a pick that ended without a mouse-up (one made from the
    // keyboard) is still under way: it begins afresh.
    Capture();
    // The overlay is a modal window, which takes the mouse from whoever
    // holds it.
    holdMouse_(false);
    const std::optional<TColor> taken = runOverlay_();
    if (!taken) {
        // A cancelled pick chooses nothing: the editor gets its colour back,
        // pick mode ends and the readouts go on following the pointer. Done
        // here, as a pick started from the keyboard has no mouse-up.
        model_.SetPickUnderWay(false);
        model_.SetEditor(before_);
        cancelledByThisClick_ = byMouse;
        emit Ended(PickOutcome::Cancel(how));
        return;
    }
    model_.SetEditor(*taken);
    emit Ended(PickOutcome::Taken(*taken, how));
    model_.TellPicked(how);
}

void TPickController::Capture()
{
    holdMouse_(true);
    model_.SetPickUnderWay(true);
    emit Captured();
}

void TPickController::ButtonReleased()
{
    if (cancelledByThisClick_) {
        cancelledByThisClick_ = false;
        return;
    }
    model_.SetPickUnderWay(false);
    emit Settled();
}

bool TPickController::WindowPressed()
{
    if (!model_.PickUnderWay())
        return false;
    holdMouse_(false);
    model_.SetPickUnderWay(false);
    return true;
}

void TPickController::Deactivated()
{
    if (model_.PickUnderWay())
        holdMouse_(true);
}

void TPickController::DesktopPickEnded(PickOutcome outcome)
{
    outcome.origin = PickOrigin::Desktop;
    emit Ended(outcome);
    if (!outcome.Picked())
        return;
    model_.SetEditor(outcome.colour);
    model_.TellPicked(PickOrigin::Desktop);
}
