#pragma once
// The desktop's colour picker behind the portal's
// org.freedesktop.portal.Screenshot.PickColor, over D-Bus.
#include <QDBusConnection>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "platform/DesktopPicker.h"

namespace platform {

std::unique_ptr<DesktopPicker> CreatePortalPicker(const QDBusConnection& bus);

// The colour in a PickColor response's results: "color" holds three
// channels from 0 to 1, each rounded to the nearest of 0..255. Nothing when
// the results hold no such colour.
std::optional<QRgb> ColourFromPortalResults(const QVariantMap& results);

} // namespace platform
