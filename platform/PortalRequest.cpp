#include "platform/PortalRequest.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <atomic>

namespace platform {

namespace {
// Tokens name requests and sessions on the bus connection, which every
// portal user in the program shares: one count for all of them.
int NextToken()
{
    static std::atomic<int> next = 0;
    return ++next;
}

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const char* const kResponseSlot = SLOT(Response(uint, QVariantMap, QDBusMessage));
} // namespace

QString PortalProbeFailure(const QDBusError& e, const QString& offering)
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
        return QStringLiteral("the desktop portal offers no %1").arg(offering);
    default:
        return QStringLiteral("the desktop portal could not be asked (%1)").arg(e.message());
    }
}

PortalRequests::PortalRequests(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus)
{
    // A portal that goes away while the user is at its dialog never answers.
    auto* watcher = new QDBusServiceWatcher(kPortalService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { FailAll(QStringLiteral("the desktop portal stopped")); });
}

PortalRequests::~PortalRequests()
{
    for (const auto& [id, p] : pending_)
        StopListening(p.path);
}

QString PortalRequests::Token() { return QStringLiteral("tinquor%1").arg(NextToken()); }

void PortalRequests::Call(const QString& interface, const QString& method, const QVariantList& args,
                          QVariantMap options, Done done)
{
    const int id = ++serial_;
    pending_[id] = {QString(), std::move(done)};
    if (!bus_.isConnected()) {
        QTimer::singleShot(0, this, [this, id] { Finish(id, 2, {}, QStringLiteral("there is no session bus")); });
        return;
    }
    // The answer's path follows from our name and the token: listen before
    // asking, so an answer that comes at once is not missed.
    const QString token = Token();
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    pending_[id].path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    Listen(pending_[id].path);

    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    for (const QVariant& a : args)
        call << a;
    call << options;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const auto it = pending_.find(id);
        if (it == pending_.end())
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            Finish(id, 2, {}, reply.error().message());
            return;
        }
        // Older portals choose the path themselves.
        const QString handle = reply.value().path();
        if (handle != it->second.path) {
            StopListening(it->second.path);
            it->second.path = handle;
            Listen(handle);
        }
    });
}

void PortalRequests::Response(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    for (const auto& [id, p] : pending_)
        if (p.path == message.path()) {
            Finish(id, response, results, QString());
            return;
        }
}

void PortalRequests::Listen(const QString& path)
{
    bus_.connect(kPortalService, path, kRequest, QStringLiteral("Response"), this, kResponseSlot);
}

void PortalRequests::StopListening(const QString& path)
{
    if (!path.isEmpty())
        bus_.disconnect(kPortalService, path, kRequest, QStringLiteral("Response"), this, kResponseSlot);
}

void PortalRequests::Finish(int id, uint response, const QVariantMap& results, const QString& error)
{
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    StopListening(it->second.path);
    Done done = std::move(it->second.done);
    pending_.erase(it);
    done(response, results, error);
}

void PortalRequests::Abandon()
{
    for (const auto& [id, p] : pending_)
        StopListening(p.path);
    pending_.clear();
}

void PortalRequests::FailAll(const QString& why)
{
    std::vector<int> ids;
    for (const auto& [id, p] : pending_)
        ids.push_back(id);
    for (int id : ids)
        Finish(id, 2, {}, why);
}

} // namespace platform
