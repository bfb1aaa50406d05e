#pragma once
// The desktop's colour picker behind the portal's
// org.freedesktop.portal.Screenshot.PickColor, over D-Bus.
#include <QDBusConnection>
#include <QRgb>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "platform/DesktopPicker.h"
#include "platform/PortalRequest.h"

namespace platform {

// A picker the desktop does not answer within the deadlines ends as Failed:
// the probe with "the desktop portal did not say within 10 s whether it
// offers a colour picker", the pick with "it did not answer within 30 s"
// (the desktop's picker is then closed, and a late colour is dropped).
std::unique_ptr<DesktopPicker> CreatePortalPicker(const QDBusConnection& bus, const PortalDeadlines& deadlines = {});

// The colour in a PickColor response's results: "color" holds three
// channels from 0 to 1, each rounded to the nearest of 0..255. Nothing when
// the results hold no such colour.
std::optional<QRgb> ColourFromPortalResults(const QVariantMap& results);

} // namespace platform
