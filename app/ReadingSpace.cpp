/*
 * Turns a screen reading into sRGB through the monitor's profile and back, and says in words how a
 * reading was taken. AsRead and AsPainted go in opposite directions: with the Screen space, or a
 * source whose Profiles() is null, both return the colour unchanged. ReadingHint and ReadingNote
 * both look up the ProfileUse at the point and name the monitor through MonitorText. The hint
 * covers every case for the info line, while the note speaks only when sRGB was asked for and
 * could not be given.
 */
#include "app/ReadingSpace.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/MonitorProfiles.h"
#include "platform/ScreenSource.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

// "monitor 2 (HDMI-1)": counted from 1, with the name the window system
// gives it where Qt knows the monitor.
QString MonitorText(const platform::ProfileUse& use)
{
    // The name stays empty without an application object or without a Qt screen of the same
    // physical geometry; where several screens match, the last one with a name wins.
    QString name;
    if (qGuiApp)
        for (const QScreen* s : QGuiApplication::screens())
            if (platform::PhysicalGeometry(s) == use.geometry && !s->name().isEmpty())
                name = s->name();
    // use.monitor counts from 0, so monitor index 1 is written "monitor 2".
    return name.isEmpty() ? Tr("ReadingSpace", "monitor %1").arg(use.monitor + 1)
                          : Tr("ReadingSpace", "monitor %1 (%2)").arg(use.monitor + 1).arg(name);
}

} // namespace

TColor AsRead(platform::ScreenSource& screen, ReadingSpace space, QPoint at, TColor stored)
{
    if (space == ReadingSpace::Screen)
        return stored;
    // A source that knows no profiles leaves the colour as the screen stores it, even with sRGB
    // chosen.
    platform::MonitorProfiles* profiles = screen.Profiles();
    return profiles ? profiles->ToSrgb(at, stored) : stored;
}

TColor AsPainted(platform::ScreenSource& screen, ReadingSpace space, QPoint at, TColor read)
{
    if (space == ReadingSpace::Screen)
        return read;
    platform::MonitorProfiles* profiles = screen.Profiles();
    return profiles ? profiles->FromSrgb(at, read) : read;
}

QString ReadingHint(platform::ScreenSource& screen, ReadingSpace space, QPoint at)
{
    // The Screen space never asks for profiles, so its hint is always empty.
    platform::MonitorProfiles* profiles = space == ReadingSpace::Srgb ? screen.Profiles() : nullptr;
    return profiles ? ReadingHint(profiles->At(at)) : QString();
}

QString ReadingHint(const platform::ProfileUse& use)
{
    // A negative monitor index gives an empty hint, as for the screen's own values.
    if (use.monitor < 0)
        return QString();
    const QString monitor = MonitorText(use);
    // Three cases, checked in order: converted, a profile that is set but unusable (problem not
    // empty), or no profile at all.
    if (use.converted) {
        const QString profile = use.description.isEmpty()
                                    ? Tr("ReadingSpace", "a profile without a name")
                                    : Tr("ReadingSpace", "\u201c%1\u201d").arg(use.description);
        return Tr("ReadingSpace", "Colours read as sRGB through %1, the colour profile of %2").arg(profile, monitor);
    }
    if (!use.problem.isEmpty())
        return Tr("ReadingSpace", "The colour profile of %1 (%2) cannot be used, %3: colours there are read as the "
                                  "screen stores them")
            .arg(monitor, use.property, use.problem);
    return Tr("ReadingSpace", "No colour profile for %1 (%2 is not set): colours there are read as the screen "
                              "stores them")
        .arg(monitor, use.property);
}

QString ReadingNote(platform::ScreenSource& screen, ReadingSpace space, QPoint at)
{
    platform::MonitorProfiles* profiles = space == ReadingSpace::Srgb ? screen.Profiles() : nullptr;
    if (!profiles)
        return QString();
    const platform::ProfileUse use = profiles->At(at);
    // Nothing to report when the colour was converted or the point lies on no monitor, so the pick
    // prints no note.
    if (use.monitor < 0 || use.converted)
        return QString();
    const QString monitor = MonitorText(use);
    if (!use.problem.isEmpty())
        return Tr("ReadingSpace", "the colour profile of %1 (%2) cannot be used, %3: the colour is the screen's value")
            .arg(monitor, use.property, use.problem);
    return Tr("ReadingSpace", "no colour profile for %1 (%2 is not set): the colour is the screen's value")
        .arg(monitor, use.property);
}
