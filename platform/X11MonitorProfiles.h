#pragma once
// The monitors' colour profiles as an X11 desktop publishes them: root
// window properties of type CARDINAL and format 8 holding the ICC profile's
// bytes. Changes come as PropertyNotify events on the root, which the screen
// reader's connection receives once the profiles are first asked for.
#include "platform/MonitorProfiles.h"

#include <functional>

typedef struct _XDisplay Display;

namespace platform {

class X11MonitorProfiles : public MonitorProfiles {
public:
    // Reads through `display` (which stays the caller's) from `root`;
    // `rootEvents` is the event mask the caller already selects on the root,
    // kept when the property changes are added to it.
    X11MonitorProfiles(Display* display, unsigned long root, long rootEvents,
                       std::function<std::vector<QRect>()> monitors);

    // Takes the root's property changes from the connection's queue, where
    // they would otherwise pile up. Cheap when there are none.
    void Drain();

protected:
    std::optional<QByteArray> ReadProperty(int monitor, QString* why) override;
    std::vector<QRect> Monitors() override { return monitors_(); }
    void Poll() override { Drain(); }

private:
    unsigned long Atom(int monitor);

    Display* display_;
    unsigned long root_;
    long rootEvents_;
    std::function<std::vector<QRect>()> monitors_;
    bool listening_ = false;
    std::vector<unsigned long> atoms_;
};

} // namespace platform
