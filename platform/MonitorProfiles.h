#pragma once
// The colour profiles of the desktop's monitors, and readings turned into
// sRGB through the profile of the monitor they were read on. Where the
// window system publishes them (X11: the ICC Profiles in X convention, the
// first monitor's profile in the root window's _ICC_PROFILE property, the
// others' in _ICC_PROFILE_1, _ICC_PROFILE_2, ... by monitor index, as the
// desktop's colour daemon sets them), each monitor's profile is read and
// parsed when first needed and kept, with its transform, until its property
// changes. A property that holds no usable profile counts as no profile:
// its readings stay the screen's values, and At() says why.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "colour/ColorTypes.h"

namespace platform {

class ColourProfile;

// What readings at a point go through.
struct ProfileUse {
    // The monitor the point is on (0 the primary, counted as Monitors()
    // lists them); -1 when there are none.
    int monitor = -1;
    // Where it is, in physical pixels.
    QRect geometry;
    // The property its profile is published in ("_ICC_PROFILE",
    // "_ICC_PROFILE_1", ...).
    QString property;
    // Whether a profile converts them.
    bool converted = false;
    // The profile's own name; empty when none is used or it names nothing.
    QString description;
    // Why the monitor's property is no profile that can be used ("it is
    // empty"); empty when there is no property or the profile is used.
    QString problem;

    bool operator==(const ProfileUse&) const = default;
};

class MonitorProfiles {
public:
    MonitorProfiles();
    virtual ~MonitorProfiles();
    MonitorProfiles(const MonitorProfiles&) = delete;
    MonitorProfiles& operator=(const MonitorProfiles&) = delete;

    // A value the screen stores at `at`, as sRGB through that monitor's
    // profile; as it is where the monitor has no usable profile, and for
    // clInvalid.
    TColor ToSrgb(QPoint at, TColor stored);
    // What the screen must store at `at` to show the sRGB colour `srgb`
    // there; as it is without a usable profile.
    TColor FromSrgb(QPoint at, TColor srgb);
    ProfileUse At(QPoint at);

    // The property that holds the profile of monitor `monitor`.
    static QString PropertyName(int monitor);

protected:
    // The bytes of the property of monitor `monitor`; nothing when there is
    // none. `why` is set where the property holds something other than
    // bytes, which then counts as no usable profile.
    virtual std::optional<QByteArray> ReadProperty(int monitor, QString* why) = 0;
    // The desktop's monitors in physical pixels, the primary first.
    virtual std::vector<QRect> Monitors() = 0;
    // Called before each use: looks for changed properties and tells them
    // to Changed().
    virtual void Poll() {}
    // The property of monitor `monitor` has changed: its profile is read
    // again when next needed.
    void Changed(int monitor);

private:
    struct Slot;
    Slot& SlotOf(int monitor);
    int MonitorOf(QPoint at, QRect* geometry = nullptr);

    std::vector<std::unique_ptr<Slot>> slots_;
};

} // namespace platform
