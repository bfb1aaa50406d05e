/*
 * Runs portal calls that answer through org.freedesktop.portal.Request objects. Call records a
 * pending entry under a fresh serial id, listens for Response on the path it expects, sends the
 * method, and moves the listener if the reply names another path; a timer gives the entry up after
 * its deadline. Response finds the entry by the signal's path and passes it to Finish, which
 * removes it and runs its callback once. Given-up entries stay listed with no callback, so that a
 * late answer's session can still be closed. GiveUp trims them, Abandon gives up every waiting
 * one, and FailAll ends all entries when the portal leaves the bus.
 */
#include "platform/PortalRequest.h"
#include "platform/Translation.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {

namespace {
// Tokens name requests and sessions on the bus connection, which every
// portal user in the program shares: one count for all of them.
int NextToken()
{
    // The first call returns 1. The counter is atomic, so concurrent callers get distinct numbers.
    static std::atomic<int> next = 0;
    return ++next;
}

const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// One slot string serves both connect and disconnect, so both name the same slot.
const char* const kResponseSlot = SLOT(Response(uint, QVariantMap, QDBusMessage));
} // namespace

QString DeadlineText(std::chrono::milliseconds deadline)
{
    // For example, 5000 ms gives "5 s", 1500 ms gives "1500 ms", and 0 gives "0 s".
    if (deadline.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(deadline.count() / 1000);
    return QStringLiteral("%1 ms").arg(deadline.count());
}

bool IsUnanswered(const QDBusError& error)
{
    const QDBusError::ErrorType type = error.type();
    // Covers the no-reply error that the bus reports when an asyncCall deadline passes, as well as
    // both timeout types.
    return type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut;
}

QString PathOf(const QVariant& v)
{
    // Accepts either an object-path variant or a plain string; an invalid variant gives an empty
    // string.
    if (v.userType() == qMetaTypeId<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.toString();
}

QString PortalProbeFailure(const QDBusError& e, const QString& offering, std::chrono::milliseconds deadline)
{
    // A probe that timed out names the deadline and what was asked for, e.g. "...within 2 s
    // whether it offers a screen cast".
    if (IsUnanswered(e))
        return translation::Tr("DesktopPortal", "the desktop portal did not say within %1 whether it offers a %2")
            .arg(DeadlineText(deadline), offering);
    switch (e.type()) {
    case QDBusError::ServiceUnknown:
        return translation::Tr("DesktopPortal", "no desktop portal answers");
    case QDBusError::UnknownInterface:
    // The portal answered but lacks the interface, object or property.
    case QDBusError::UnknownProperty:
    case QDBusError::UnknownObject:
    case QDBusError::InvalidArgs:
        return translation::Tr("DesktopPortal", "the desktop portal offers no %1").arg(offering);
    default:
        return translation::Tr("DesktopPortal", "the desktop portal could not be asked (%1)").arg(e.message());
    }
}

PortalRequests::PortalRequests(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus)
{
    // A portal that goes away while the user is at its dialog never answers.
    auto* watcher = new QDBusServiceWatcher(kPortalService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { FailAll(translation::Tr("DesktopPortal", "the desktop portal stopped")); });
}

PortalRequests::~PortalRequests()
{
    // Every listed entry, waiting or given up, may still have a Response listener, and each one is
    // removed here.
    for (const auto& [id, p] : pending_)
        StopListening(p.path);
}

QString PortalRequests::Token() { return QStringLiteral("tinquor%1").arg(NextToken()); }

bool PortalRequests::Waiting() const
{
    return std::any_of(pending_.begin(), pending_.end(), [](const auto& p) { return bool(p.second.done); });
}

void PortalRequests::Call(const QString& interface, const QString& method, const QVariantList& args,
                          QVariantMap options, std::chrono::milliseconds deadline, const QString& late, Done done)
{
    const int id = ++serial_;
    // The entry is created first so that the queued no-bus failure below can find it through
    // Finish. Its path stays empty until known, and StopListening skips an empty path.
    pending_[id] = {QString(), std::move(done)};
    if (!bus_.isConnected()) {
        QTimer::singleShot(0, this, [this, id] { Finish(id, 2, {}, translation::Tr("DesktopPortal", "there is no session bus")); });
        return;
    }
    // The answer's path follows from our name and the token: listen before
    // asking, so an answer that comes at once is not missed.
    const QString token = Token();
    // For example, the unique name ":1.42" becomes "1_42", giving ".../request/1_42/tinquor7" for
    // token 7.
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    pending_[id].path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    Listen(pending_[id].path);

    // handle_token is the token used for the expected path above; a session_handle_token the
    // caller placed in options is separate.
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    for (const QVariant& a : args)
        call << a;
    call << options;
    // The call's reply only names the request. A reply that misses the deadline comes back as an
    // unanswered error, which is mapped to `late`.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, int(deadline.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id, late](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const auto it = pending_.find(id);
        if (it == pending_.end())
            return;
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // On error the entry is removed. For an entry already given up, Finish runs nothing,
            // since its callback is empty.
            Finish(id, 2, {}, IsUnanswered(reply.error()) ? late : reply.error().message());
            return;
        }
        // Older portals choose the path themselves.
        const QString handle = reply.value().path();
        // Listening moves to the path the portal actually chose.
        if (handle != it->second.path) {
            StopListening(it->second.path);
            it->second.path = handle;
            Listen(handle);
            // Given up before its path was known: the close went elsewhere.
            if (!it->second.done)
                CloseRequest(handle);
        }
    });
    // A separate timer covers the wait for Response, since the call's reply can come quickly while
    // the user still sits at the dialog. An entry that is gone or has no callback has already
    // ended.
    QTimer::singleShot(deadline, this, [this, id, late] {
        const auto it = pending_.find(id);
        if (it == pending_.end() || !it->second.done)
            return;
        // Moved out before GiveUp, which clears the callback; done then runs with response 2 and
        // the late text.
        Done done = std::move(it->second.done);
        GiveUp(id);
        done(2, {}, late);
    });
}

void PortalRequests::Response(uint response, const QVariantMap& results, const QDBusMessage& message)
{
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        // Entries are matched by the path the signal came from.
        if (it->second.path != message.path())
            continue;
        if (it->second.done) {
            Finish(it->first, response, results, QString());
            return;
        }
        // The answer to a request given up: nothing waits for it, and a
        // session it opened would stay open (the desktop showing the screen
        // shared) with nobody to close it.
        StopListening(it->second.path);
        pending_.erase(it);
        const QString path = PathOf(results.value(QStringLiteral("session_handle")));
        // Only a successful answer that names a session gets it closed; the Close is sent without
        // waiting for a reply.
        if (response == 0 && !path.isEmpty())
            bus_.send(QDBusMessage::createMethodCall(kPortalService, path, kPortalSession, QStringLiteral("Close")));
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

void PortalRequests::CloseRequest(const QString& path)
{
    if (!path.isEmpty())
        bus_.send(QDBusMessage::createMethodCall(kPortalService, path, kRequest, QStringLiteral("Close")));
}

void PortalRequests::Finish(int id, uint response, const QVariantMap& results, const QString& error)
{
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // The listener is removed and the entry erased before the callback runs, so a callback that
    // starts a new Call finds this entry already gone.
    StopListening(it->second.path);
    Done done = std::move(it->second.done);
    pending_.erase(it);
    if (done)
        done(response, results, error);
}

void PortalRequests::GiveUp(int id)
{
    const auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // The entry stays listed with no callback, and the portal is asked to close the request.
    it->second.done = nullptr;
    CloseRequest(it->second.path);
    // A late answer is still listened for (see Response), but only for the
    // last few given up.
    constexpr int kLateKept = 8;
    // Given-up entries beyond eight are erased in the container's iteration order, each losing its
    // listener; waiting entries are never touched.
    auto given = std::count_if(pending_.begin(), pending_.end(), [](const auto& p) { return !p.second.done; });
    for (auto p = pending_.begin(); p != pending_.end() && given > kLateKept;) {
        if (!p->second.done) {
            StopListening(p->second.path);
            p = pending_.erase(p);
            --given;
        } else {
            ++p;
        }
    }
}

void PortalRequests::Abandon()
{
    // The ids are collected first because GiveUp erases entries, which would break iteration over
    // pending_.
    std::vector<int> ids;
    for (const auto& [id, p] : pending_)
        if (p.done)
            ids.push_back(id);
    for (int id : ids)
        GiveUp(id);
}

void PortalRequests::FailAll(const QString& why)
{
    // Collected first because Finish erases each entry. Given-up entries have no callback, so they
    // are removed without one running.
    std::vector<int> ids;
    for (const auto& [id, p] : pending_)
        ids.push_back(id);
    // Given-up requests go quietly: the portal that would answer them is gone.
    for (int id : ids)
        Finish(id, 2, {}, why);
}

} // namespace platform
