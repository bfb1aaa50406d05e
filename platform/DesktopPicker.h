#pragma once
// The desktop's own colour picker, for desktops that let no program read the
// screen (Wayland sessions): the user clicks a colour in the desktop's picker
// and the program is told the colour.
#include <QString>

#include <functional>
#include <memory>

#include "platform/PickOutcome.h"

class QWidget;

namespace platform {

class DesktopPicker {
public:
    virtual ~DesktopPicker() = default;
    // Finds out whether the desktop offers its picker. `done` runs once,
    // later, on the thread that asked, with the answer and, when there is
    // none, why not: also when the desktop does not say in time (the
    // portal's, after PortalDeadlines::probe: "the desktop portal did not
    // say within <probe> whether it offers a colour picker").
    virtual void Probe(std::function<void(bool available, const QString& why)> done) = 0;
    // Shows the desktop's picker over the window named `parentWindow` ("" when
    // it cannot be named). `done` runs once, later, when the user has picked
    // or cancelled or the desktop has failed, or when the picker has not
    // answered in time (the portal's, after PortalDeadlines::dialog: Failed,
    // "it did not answer within <dialog>"; the picker is then taken down and
    // a late colour dropped). The message of a Failed outcome says what went
    // wrong with the picker, after "The desktop's colour picker gave no
    // colour: ".
    virtual void Pick(const QString& parentWindow, std::function<void(const PickOutcome&)> done) = 0;
};

// The program's picker: the portal's in a Wayland session, none elsewhere
// (there the program reads the screen itself). Made on first use.
DesktopPicker* DesktopColourPicker();
void SetDesktopPicker(std::unique_ptr<DesktopPicker> picker);
std::unique_ptr<DesktopPicker> CreateNativeDesktopPicker();

// How the desktop's portals name a program's window: "x11:" and the window
// id on X11 (Xwayland included), "" where it has no name to give.
QString PortalWindowHandle(const QWidget* window);

} // namespace platform
