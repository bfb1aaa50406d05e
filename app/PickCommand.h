#pragma once
// `tinquor --pick`: one colour taken from the screen without the main
// window, printed in the format asked for and, when asked, left on the
// clipboard. On X11 (and on a Wayland desktop read through a screen cast) the
// pick button's own overlay over every monitor, with a loupe beside the
// pointer; on a Wayland desktop that offers one, the desktop's colour picker.
#include <QString>

#include <chrono>
#include <optional>

#include "app/ReadingSpace.h"
#include "app/SamplingMethod.h"
#include "colour/ColorTemplate.h"
#include "colour/ColorTypes.h"
#include "platform/PickOutcome.h"

class QImage;
class QPoint;

// What the command line asked for.
struct PickRequest {
    ColorWriter writer;                   // what the colour is written as
    std::optional<SamplingMethod> method; // none: the stored one
    bool copy = false;                    // the text also left on the clipboard
    std::optional<ReadingSpace> space = {}; // none: the stored one
    QString palette = {};                 // a palette the colour is added to as well
};

// How long the command waits on the desktop (its picker up, the user asked
// to share the screen) before it gives up: far beyond any user choosing a
// colour, so that a desktop that never answers cannot keep it running for
// ever, invisibly, when it was started from a key binding.
inline constexpr std::chrono::minutes kDesktopAnswerWait{10};

// The whole command: makes the application object (argv[0] is `program`),
// picks, and returns the exit status.
int RunPickCommand(char* program, const PickRequest& request);

// The pick itself, on an application object that exists: on the overlay
// with `method`, the loupe writing the colour with `writer`, the colour
// taken as `space`; or through the desktop.
platform::PickOutcome PickColour(SamplingMethod method, const ColorWriter& writer,
                       std::chrono::milliseconds desktopWait = kDesktopAnswerWait,
                       ReadingSpace space = ReadingSpace::Screen);

// Ends every pick of the command: keeps the colour in the history and, when
// asked, its text on the clipboard, then prints the text and a line feed; or
// says why there is no colour (Failed: nothing to pick with). Returns the
// exit status.
int EndPick(const platform::PickOutcome& outcome, const PickRequest& request);

