/*
 * Converts colours read on a monitor to sRGB and back through that monitor's profile, and reports
 * which profile applies at a point. Each public call runs Poll() first, takes the monitor holding
 * the point or else the nearest one, and asks SlotOf() for that monitor's cached profile, which is
 * read and parsed on first use. Changed() resets a slot so that the next use reads its property
 * again.
 */
#include "platform/MonitorProfiles.h"

#include "platform/ColourProfile.h"

namespace platform {

// `read` marks the property as tried, so a missing or unusable profile is not read again until
// Changed(); `problem` keeps why no profile was made.
struct MonitorProfiles::Slot {
    bool read = false;
    std::unique_ptr<ColourProfile> profile;
    QString problem;
};

MonitorProfiles::MonitorProfiles() = default;
MonitorProfiles::~MonitorProfiles() = default;

QString MonitorProfiles::PropertyName(int monitor)
{
    // Monitor 0 has no suffix; monitor 2 gives "_ICC_PROFILE_2".
    return monitor == 0 ? QStringLiteral("_ICC_PROFILE") : QStringLiteral("_ICC_PROFILE_%1").arg(monitor);
}

void MonitorProfiles::Changed(int monitor)
{
    // An index past the slots made so far has nothing cached, so there is nothing to forget.
    if (monitor >= 0 && std::size_t(monitor) < slots_.size())
        *slots_[std::size_t(monitor)] = Slot();
}

MonitorProfiles::Slot& MonitorProfiles::SlotOf(int monitor)
{
    // Slots are made up to the index asked for; growing the vector moves only pointers, so a Slot
    // reference handed out earlier still names the same slot.
    while (slots_.size() <= std::size_t(monitor))
        slots_.push_back(std::make_unique<Slot>());
    Slot& slot = *slots_[std::size_t(monitor)];
    if (!slot.read) {
        slot.read = true;
        QString why;
        const std::optional<QByteArray> bytes = ReadProperty(monitor, &why);
        // A `why` that comes with bytes means the property held something other than bytes, so
        // parsing is skipped.
        if (bytes && why.isEmpty())
            slot.profile = ColourProfile::FromBytes(*bytes, &why);
        if (!slot.profile)
            slot.problem = why;
    }
    return slot;
}

int MonitorProfiles::MonitorOf(QPoint at, QRect* geometry)
{
    const std::vector<QRect> monitors = Monitors();
    int nearest = -1, nearestDistance = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect& r = monitors[i];
        if (r.contains(at)) {
            nearest = int(i);
            break;
        }
        // This is the distance outside the rectangle, summed over both axes. For example, with
        // (1930, 50) against QRect(0, 0, 1920, 1080), right() is 1919, so dx is 11 and dy is 0.
        // Ties keep the earlier monitor.
        const int dx = at.x() < r.left() ? r.left() - at.x() : at.x() > r.right() ? at.x() - r.right() : 0;
        const int dy = at.y() < r.top() ? r.top() - at.y() : at.y() > r.bottom() ? at.y() - r.bottom() : 0;
        if (nearest < 0 || dx + dy < nearestDistance) {
            nearest = int(i);
            nearestDistance = dx + dy;
        }
    }
    if (geometry && nearest >= 0)
        *geometry = monitors[std::size_t(nearest)];
    return nearest;
}

TColor MonitorProfiles::ToSrgb(QPoint at, TColor stored)
{
    if (stored == clInvalid)
        return stored;
    Poll();
    const int monitor = MonitorOf(at);
    if (monitor < 0)
        return stored;
    const Slot& slot = SlotOf(monitor);
    return slot.profile ? slot.profile->ToSrgb(stored) : stored;
}

TColor MonitorProfiles::FromSrgb(QPoint at, TColor srgb)
{
    if (srgb == clInvalid)
        return srgb;
    Poll();
    const int monitor = MonitorOf(at);
    if (monitor < 0)
        return srgb;
    const Slot& slot = SlotOf(monitor);
    return slot.profile ? slot.profile->FromSrgb(srgb) : srgb;
}

ProfileUse MonitorProfiles::At(QPoint at)
{
    Poll();
    ProfileUse use;
    use.monitor = MonitorOf(at, &use.geometry);
    if (use.monitor < 0)
        return use;
    use.property = PropertyName(use.monitor);
    const Slot& slot = SlotOf(use.monitor);
    use.converted = slot.profile != nullptr;
    if (slot.profile)
        use.description = slot.profile->Description();
    use.problem = slot.problem;
    return use;
}

} // namespace platform
