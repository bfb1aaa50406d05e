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

// A picker the desktop does not answer within `deadlines` ends as Failed:
// the probe after `probe` with "the desktop portal did not say within
// <probe> whether it offers a colour picker", the pick after `dialog` with
// "it did not answer within <dialog>" (the desktop's picker is then closed,
// and a late colour is dropped); each deadline written as DeadlineText
// writes it.
std::unique_ptr<DesktopPicker> CreatePortalPicker(const QDBusConnection& bus, const PortalDeadlines& deadlines = {});

// The colour in a PickColor response's results: "color" holds three
// channels from 0 to 1, each rounded to the nearest of 0..255. Nothing when
// the results hold no such colour.
std::optional<QRgb> ColourFromPortalResults(const QVariantMap& results);

} // namespace platform
