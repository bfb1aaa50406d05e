#pragma once
// The program's clock: how often the window follows the pointer, how long a
// hint stays up, how long a screen cast may take to show itself. Everything
// that has to keep pace with the ticks (the frame rate asked of a screen
// cast, durations counted while following) takes it from here.
#include <chrono>

namespace timing {

// The sampler and the zoom tick.
inline constexpr std::chrono::milliseconds kTick{25};
// Ticks per second, for whoever asks for pictures at the ticks' pace.
inline constexpr int kTicksPerSecond = int(std::chrono::milliseconds(std::chrono::seconds(1)) / kTick);
// How long a picker's or the overlay's hint stays shown.
inline constexpr std::chrono::milliseconds kHintShown{5000};
// How long a screen cast the desktop has agreed to may go without a readable
// picture of every monitor before it is given up; the window repaints itself
// for as long, since a desktop may send its first picture only once
// something on the screen changes.
inline constexpr std::chrono::milliseconds kFirstCastPictures{10000};

} // namespace timing
