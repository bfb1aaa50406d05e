#pragma once
// The screen of a Wayland desktop, read through a screen cast: the desktop's
// portal is asked for a cast of every monitor with the pointer as metadata,
// and the ticks read the latest pictures PipeWire delivers. Not live until
// the desktop has agreed and the first pictures and pointer have come.
#include <memory>

#include "platform/ScreenSource.h"

namespace platform {

std::unique_ptr<ScreenSource> CreatePortalScreenSource();

} // namespace platform
