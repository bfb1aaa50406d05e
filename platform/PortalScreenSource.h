#pragma once
// The screen of a Wayland desktop, read through a screen cast: the desktop's
// portal is asked for a cast of every monitor with the pointer as metadata,
// and the ticks read the latest pictures PipeWire delivers. Not live until
// the desktop has agreed and the first pictures and pointer have come.
//
// A cast that has not delivered a readable picture of every monitor within
// `firstPictures` of starting (no format or memory both sides know, pictures
// it cannot read, nothing at all) is closed with its portal session, and the
// source says CannotDeliver. A cast whose stream ends closes its session too.
#include <QDBusConnection>

#include <chrono>
#include <memory>

#include "platform/PortalRequest.h"
#include "platform/ScreenSource.h"
#include "platform/Timing.h"

namespace platform {

struct PortalScreenSourceOptions {
    PortalDeadlines deadlines;
    // The window provokes a first picture for as long (see the constant).
    std::chrono::milliseconds firstPictures{timing::kFirstCastPictures};
    // Pictures are asked for at the ticks' pace: more would be wasted copies.
    int framesPerSecond = timing::kTicksPerSecond;
};

// On the session bus, with the options' defaults.
std::unique_ptr<ScreenSource> CreatePortalScreenSource();
std::unique_ptr<ScreenSource> CreatePortalScreenSource(const QDBusConnection& bus,
                                                       const PortalScreenSourceOptions& options);

} // namespace platform
