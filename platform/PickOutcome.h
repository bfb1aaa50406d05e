#pragma once
// How a pick ended and how its colour was read: one record for the window,
// `tinquor --pick`, the desktop's picker and the history.
#include <QString>

#include <cstdint>
#include <utility>

#include "colour/ColorTypes.h"

namespace platform {

// How a picked colour was read, said by whatever read it. The history keeps
// it by a word of its own for each.
enum class PickOrigin : std::uint8_t {
    Overlay, // the pick button's overlay, over a screen read directly
    Desktop, // the desktop's own colour picker
    Cast,    // the overlay, over a screen cast
    Command, // `tinquor --pick`, whichever way it read
};

struct PickOutcome {
    enum class Kind : std::uint8_t { Picked, Cancelled, Failed };
    Kind kind = Kind::Failed;
    TColor colour = clNone;                  // when Picked
    PickOrigin origin = PickOrigin::Overlay; // when Picked
    // Failed: what went wrong, in words for the user. Cancelled: what the
    // desktop said where it could not tell a closed picker from a failed
    // one; else empty.
    QString message;

    bool Picked() const { return kind == Kind::Picked; }

    static PickOutcome Taken(TColor colour, PickOrigin how) { return {Kind::Picked, colour, how, QString()}; }
    static PickOutcome Cancel(PickOrigin how, QString said = QString())
    {
        return {Kind::Cancelled, clNone, how, std::move(said)};
    }
    static PickOutcome Failure(PickOrigin how, QString why) { return {Kind::Failed, clNone, how, std::move(why)}; }
};

} // namespace platform
