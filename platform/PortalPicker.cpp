#include "platform/PortalPicker.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QObject>
#include <QTimer>

#include <cmath>

namespace platform {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// Starting the portal on demand takes a moment; a portal that has not
// answered by then is taken as absent.
constexpr int kProbeTimeoutMs = 10000;

QString ProbeFailure(const QDBusError& e)
{
    switch (e.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return QStringLiteral("no desktop portal answers");
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownProperty:
    case QDBusError::UnknownObject:
    case QDBusError::InvalidArgs:
        return QStringLiteral("the desktop portal offers no colour picker");
    default:
        return QStringLiteral("the desktop portal could not be asked (%1)").arg(e.message());
    }
}

// A channel from 0 to 1 as 0..255, rounded to the nearest; a value that
// rounds outside that range is no channel.
std::optional<int> Channel(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double scaled = std::round(v * 255.0);
    if (scaled < 0.0 || scaled > 255.0)
        return std::nullopt;
    return int(scaled);
}

class PortalPicker : public QObject, public DesktopPicker {
    Q_OBJECT
public:
    explicit PortalPicker(const QDBusConnection& bus) : bus_(bus)
    {
        // A portal that goes away while its picker is up never answers.
        auto* watcher = new QDBusServiceWatcher(kService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { Finish({PickOutcome::Failed, 0, QStringLiteral("the desktop portal stopped")}); });
    }

    ~PortalPicker() override { StopListening(); }

    void Probe(std::function<void(bool, const QString&)> done) override
    {
        if (!bus_.isConnected()) {
            QTimer::singleShot(0, this, [done] { done(false, QStringLiteral("there is no session bus")); });
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << kScreenshot << QStringLiteral("version");
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, kProbeTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusVariant> reply = *w;
            if (reply.isError())
                done(false, ProbeFailure(reply.error()));
            else
                done(true, QString());
        });
    }

    void Pick(const QString& parentWindow, std::function<void(const PickOutcome&)> done) override
    {
        if (done_) {
            QTimer::singleShot(0, this, [done] {
                done({PickOutcome::Failed, 0, QStringLiteral("it is already up")});
            });
            return;
        }
        done_ = std::move(done);
        if (!bus_.isConnected()) {
            QTimer::singleShot(0, this, [this] { Finish({PickOutcome::Failed, 0, QStringLiteral("there is no session bus")}); });
            return;
        }
        // The answer comes as a signal on a request object whose path follows
        // from our name and a token of ours: listen before asking, so an
        // answer that comes at once is not missed.
        const QString token = QStringLiteral("tinquor%1").arg(++serial_);
        QString sender = bus_.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        Listen(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
        call << parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        const int serial = serial_;
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            if (serial != serial_ || !done_)
                return;
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                Finish({PickOutcome::Failed, 0, reply.error().message()});
                return;
            }
            // Older portals choose the path themselves.
            const QString handle = reply.value().path();
            if (handle != listening_) {
                StopListening();
                Listen(handle);
            }
        });
    }

private slots:
    void Response(uint response, const QVariantMap& results)
    {
        if (!done_)
            return;
        if (response == 1) {
            Finish({PickOutcome::Cancelled, 0, QString()});
            return;
        }
        if (response != 0) {
            Finish({PickOutcome::Failed, 0, QStringLiteral("it ended without one (code %1)").arg(response)});
            return;
        }
        const std::optional<QRgb> colour = ColourFromPortalResults(results);
        if (!colour)
            Finish({PickOutcome::Failed, 0, QStringLiteral("its answer held none")});
        else
            Finish({PickOutcome::Picked, *colour, QString()});
    }

private:
    void Listen(const QString& path)
    {
        listening_ = path;
        bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this, SLOT(Response(uint, QVariantMap)));
    }

    void StopListening()
    {
        if (listening_.isEmpty())
            return;
        bus_.disconnect(kService, listening_, kRequest, QStringLiteral("Response"), this,
                        SLOT(Response(uint, QVariantMap)));
        listening_.clear();
    }

    void Finish(const PickOutcome& outcome)
    {
        if (!done_)
            return;
        StopListening();
        auto done = std::move(done_);
        done_ = nullptr;
        done(outcome);
    }

    QDBusConnection bus_;
    std::function<void(const PickOutcome&)> done_;
    QString listening_;
    int serial_ = 0;
};

} // namespace

std::unique_ptr<DesktopPicker> CreatePortalPicker(const QDBusConnection& bus)
{
    return std::make_unique<PortalPicker>(bus);
}

std::optional<QRgb> ColourFromPortalResults(const QVariantMap& results)
{
    const QVariant v = results.value(QStringLiteral("color"));
    if (!v.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double rgb[3] = {};
    arg.beginStructure();
    arg >> rgb[0] >> rgb[1] >> rgb[2];
    arg.endStructure();
    int channel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> c = Channel(rgb[i]);
        if (!c)
            return std::nullopt;
        channel[i] = *c;
    }
    return qRgb(channel[0], channel[1], channel[2]);
}

} // namespace platform

#include "PortalPicker.moc"
