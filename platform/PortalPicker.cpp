/*
 * Implements DesktopPicker over the portal's Screenshot interface. Probe reads that interface's
 * version under the probe deadline, and Pick runs PickColor as one PortalRequests call under the
 * dialog deadline, mapping its answer through Outcome into a PickOutcome. ColourFromPortalResults
 * turns the three doubles of a successful answer into 0..255 channels. Every callback is delivered
 * later, never from inside Probe or Pick.
 */
#include "platform/PortalPicker.h"

#include "platform/PortalRequest.h"
#include "platform/Translation.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>

#include <cmath>

namespace platform {

namespace {

const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");

// A channel from 0 to 1 as 0..255, rounded to the nearest; a value that
// rounds outside that range is no channel.
std::optional<int> Channel(double v)
{
    // NaN and infinities are rejected before rounding.
    if (!std::isfinite(v))
        return std::nullopt;
    // For example, 0.5 gives 127.5, which rounds to 128; 1.0 gives 255; 1.002 gives 255.51, which
    // rounds to 256 and is rejected; -0.001 rounds to 0 and is kept.
    const double scaled = std::round(v * 255.0);
    if (scaled < 0.0 || scaled > 255.0)
        return std::nullopt;
    return int(scaled);
}

class PortalPicker : public DesktopPicker {
public:
    PortalPicker(const QDBusConnection& bus, const PortalDeadlines& deadlines) : requests_(bus), deadlines_(deadlines)
    {
    }

    void Probe(std::function<void(bool, const QString&)> done) override
    {
        QDBusConnection& bus = requests_.Bus();
        if (!bus.isConnected()) {
            // Queued with requests_ as context, so done is dropped if the picker is destroyed
            // first.
            QTimer::singleShot(0, &requests_, [done] { done(false, translation::Tr("DesktopPortal", "there is no session bus")); });
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << kScreenshot << QStringLiteral("version");
        // The watcher is a child of requests_ and is bounded by the probe deadline.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, int(deadlines_.probe.count())), &requests_);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &requests_,
                         [done, deadline = deadlines_.probe](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (reply.isError())
                done(false, PortalProbeFailure(reply.error(), translation::Tr("DesktopPortal", "colour picker"), deadline));
            else if (reply.value().variant().toUInt() < 2)
                done(false, translation::Tr("DesktopPortal", "the desktop portal is too old to offer its colour picker"));
            else
                done(true, QString());
        });
    }

    void Pick(const QString& parentWindow, std::function<void(const PickOutcome&)> done) override
    {
        // Only a request still holding a callback counts, so one given up after its deadline does
        // not block a new pick.
        if (requests_.Waiting()) {
            QTimer::singleShot(0, &requests_, [done] { done(PickOutcome::Failure(PickOrigin::Desktop, translation::Tr("DesktopPortal", "it is already up"))); });
            return;
        }
        // The window is PickColor's only argument; the options start empty and Call adds
        // handle_token. The late text is what done receives once the dialog deadline passes.
        requests_.Call(kScreenshot, QStringLiteral("PickColor"), {parentWindow}, {}, deadlines_.dialog,
                       translation::Tr("DesktopPortal", "it did not answer within %1").arg(DeadlineText(deadlines_.dialog)),
                       [done](uint response, const QVariantMap& results, const QString& error) {
                           done(Outcome(response, results, error));
                       });
    }

private:
    static PickOutcome Outcome(uint response, const QVariantMap& results, const QString& error)
    {
        // An error set by PortalRequests (deadline, no bus, bus error, portal gone) wins over the
        // response code, which is 2 in those cases.
        if (!error.isEmpty())
            return PickOutcome::Failure(PickOrigin::Desktop, error);
        if (response == 1)
            return PickOutcome::Cancel(PickOrigin::Desktop);
        // "Ended in some other way" without a word is how some desktops
        // answer a picker closed without a click (xdg-desktop-portal-wlr
        // does): a cancel, and said.
        if (response == 2)
            return PickOutcome::Cancel(
                PickOrigin::Desktop, translation::Tr("PickCommand", "the desktop's colour picker ended without a colour"));
        if (response != 0)
            return PickOutcome::Failure(PickOrigin::Desktop, translation::Tr("DesktopPortal", "it ended without one (code %1)").arg(response));
        // A success whose colour is missing or out of range counts as a failure, not a cancel.
        const std::optional<QRgb> colour = ColourFromPortalResults(results);
        if (!colour)
            return PickOutcome::Failure(PickOrigin::Desktop, translation::Tr("DesktopPortal", "its answer held none"));
        return PickOutcome::Taken(RGBColor(qRed(*colour), qGreen(*colour), qBlue(*colour)), PickOrigin::Desktop);
    }

    PortalRequests requests_;
    PortalDeadlines deadlines_;
};

} // namespace

std::unique_ptr<DesktopPicker> CreatePortalPicker(const QDBusConnection& bus, const PortalDeadlines& deadlines)
{
    return std::make_unique<PortalPicker>(bus, deadlines);
}

std::optional<QRgb> ColourFromPortalResults(const QVariantMap& results)
{
    const QVariant v = results.value(QStringLiteral("color"));
    if (!v.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = v.value<QDBusArgument>();
    // The signature check makes sure exactly three doubles are read below.
    if (arg.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double rgb[3] = {};
    arg.beginStructure();
    arg >> rgb[0] >> rgb[1] >> rgb[2];
    arg.endStructure();
    int channel[3] = {};
    // A single channel outside 0..255 rejects the whole colour.
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> c = Channel(rgb[i]);
        if (!c)
            return std::nullopt;
        channel[i] = *c;
    }
    return qRgb(channel[0], channel[1], channel[2]);
}

} // namespace platform
