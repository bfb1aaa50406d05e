#pragma once
// The program's clock: how often the window follows the pointer, and how long
// a hint stays up. Everything that has to keep pace with the ticks (the frame
// rate asked of a screen cast, durations counted while following) takes it
// from here.
#include <chrono>

namespace timing {

// The sampler and the zoom tick.
inline constexpr std::chrono::milliseconds kTick{25};
// Ticks per second, for whoever asks for pictures at the ticks' pace.
inline constexpr int kTicksPerSecond = int(std::chrono::milliseconds(std::chrono::seconds(1)) / kTick);
// How long a picker's or the overlay's hint stays shown.
inline constexpr std::chrono::milliseconds kHintShown{5000};

} // namespace timing
