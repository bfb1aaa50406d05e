/*
 * Drives the portal's screen cast from probe to PipeWire remote as a chain of asynchronous steps.
 * Start reads the ScreenCast properties; CreateSession, SelectSources and Start then run one after
 * another through PortalRequests, and each answer passes through Step; OpenRemote finally
 * duplicates the remote's descriptor into a CastGrant. The Done callback held in done_ marks a
 * start under way, and Fail, Step's refusal and OpenRemote's success each move it out, so it runs
 * once. Stop bumps attempt_ so that answers to a given-up start are dropped, and session_ holds
 * the path that Stop closes and that the Closed signal is heard on.
 */
#include "platform/PortalCast.h"
#include "platform/Translation.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QTimer>

#include <fcntl.h>

#include "platform/CastFrames.h"
#include "platform/PortalToken.h"
#include "platform/SettingsStore.h"

namespace platform {

namespace {

const QString kScreenCast = QStringLiteral("org.freedesktop.portal.ScreenCast");
// The first two are bits: Start tests them with & against the masks the portal reports, and
// SelectSources sends them as the types and cursor_mode options; kPersistUntilRevoked is sent as
// persist_mode.
constexpr uint kMonitorSources = 1;
constexpr uint kPointerAsMetadata = 4;
constexpr uint kPersistUntilRevoked = 2;

// Builds the text that PortalRequests hands back when a step outlives its deadline. For example,
// "share the screen" with a 30000 ms deadline gives "...to share the screen within 30 s".
QString NoAnswer(const QString& request, std::chrono::milliseconds deadline)
{
    return translation::Tr("ScreenCast", "the desktop did not answer the request to %1 within %2").arg(request, DeadlineText(deadline));
}

// GetAll values may arrive wrapped in a QDBusVariant, so one level is unwrapped before converting.
// A missing property is an invalid QVariant and converts to 0, so an absent mask tests as having
// no bits set.
uint UintOf(const QVariant& v) { return v.canConvert<QDBusVariant>() ? v.value<QDBusVariant>().variant().toUInt() : v.toUInt(); }

// A pair of integers, (ii).
std::optional<QPoint> PairOf(const QVariant& v)
{
    // Anything that is not a two-int structure, an absent property included, gives nothing rather
    // than (0, 0).
    if (!v.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(ii)"))
        return std::nullopt;
    int a = 0, b = 0;
    arg.beginStructure();
    arg >> a >> b;
    arg.endStructure();
    return QPoint(a, b);
}

// The streams of a started cast, a(ua{sv}): a node and its monitor's place.
// Nothing, with `bad` set, when a stream tells of a monitor no screen has.
std::vector<CastStream> StreamsOf(const QVariant& v, QString* bad)
{
    std::vector<CastStream> streams;
    // A value of the wrong type or signature gives an empty list with `bad` untouched, so
    // StartSession reports it as holding no monitor.
    if (!v.canConvert<QDBusArgument>())
        return streams;
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("a(ua{sv})"))
        return streams;
    arg.beginArray();
    while (!arg.atEnd()) {
        quint32 node = 0;
        QVariantMap props;
        arg.beginStructure();
        arg >> node >> props;
        arg.endStructure();
        const auto position = PairOf(props.value(QStringLiteral("position")));
        const auto size = PairOf(props.value(QStringLiteral("size")));
        CastStream s;
        s.node = node;
        // Without a size the stream keeps a default, null rect even if it has a position. With a
        // size but no position, the corner is taken as (0, 0).
        if (size) {
            // Checked before a rectangle is made of them: its far corner
            // would overflow.
            const QPoint corner = position.value_or(QPoint());
            const QSize extent(size->x(), size->y());
            if (!PlausibleMonitor(corner, extent.width(), extent.height())) {
                *bad = translation::Tr("ScreenCast", "the desktop's answer held a monitor no screen has (%1 x %2 pixels at %3, %4)")
                           .arg(extent.width())
                           .arg(extent.height())
                           .arg(corner.x())
                           .arg(corner.y());
                // The array opened above is closed before returning, and every stream read so far
                // is dropped, so one implausible monitor fails the whole answer.
                arg.endArray();
                return {};
            }
            s.rect = QRect(corner, extent);
        }
        streams.push_back(s);
    }
    arg.endArray();
    return streams;
}

} // namespace

// requests_ is owned here, so its pending requests and their listeners go with this object.
ScreenCastPortal::ScreenCastPortal(const QDBusConnection& bus, const PortalDeadlines& deadlines, QObject* parent)
    : QObject(parent), requests_(std::make_unique<PortalRequests>(bus)), deadlines_(deadlines)
{
}

ScreenCastPortal::~ScreenCastPortal()
{
    // Cleared before Stop so that Stop queues no "stopped" callback; as the header says, done does
    // not run when this object goes first.
    done_ = nullptr;
    Stop();
}

QString ScreenCastPortal::TokenFile()
{
    const QString folder = ConfigFolder();
    // Empty when there is no configuration folder, so no bare "/screen-cast-token" path is formed.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/screen-cast-token");
}

void ScreenCastPortal::Start(const QString& parentWindow, Done done)
{
    // A start under way or an open session refuses a second Start. The refusal goes to the new
    // callback, queued so it still runs later, and the first start's done_ is left untouched.
    if (done_ || !session_.isEmpty()) {
        QTimer::singleShot(0, this, [done] { done(Result::Failed, {}, translation::Tr("ScreenCast", "a screen cast is already open")); });
        return;
    }
    done_ = std::move(done);
    parentWindow_ = parentWindow;
    QDBusConnection& bus = requests_->Bus();
    if (!bus.isConnected()) {
        // done_ is already stored, so Fail delivers this message through it; it is queued to keep
        // done asynchronous.
        QTimer::singleShot(0, this, [this] { Fail(translation::Tr("ScreenCast", "there is no session bus")); });
        return;
    }
    // What this desktop's cast can do, before anything is shown to the user.
    QDBusMessage get = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("GetAll"));
    get << kScreenCast;
    // The property read is bounded by the probe deadline in milliseconds. The watcher is a child
    // of this object, so it goes with it if no answer comes.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, int(deadlines_.probe.count())), this);
    // attempt is the count at call time. After a Stop, which bumps attempt_, this answer no longer
    // matches and is ignored even if a new start has set done_.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, attempt = attempt_](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (!done_ || attempt != attempt_)
            return;
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError()) {
            Fail(PortalProbeFailure(reply.error(), translation::Tr("ScreenCast", "screen cast"), deadlines_.probe));
            return;
        }
        const QVariantMap props = reply.value();
        if (!props.contains(QStringLiteral("AvailableSourceTypes"))) {
            Fail(translation::Tr("ScreenCast", "the desktop portal offers no screen cast"));
            return;
        }
        // Stored before the checks because SelectSources uses it to decide on persistence; a
        // missing version reads as 0.
        version_ = UintOf(props.value(QStringLiteral("version")));
        if (!(UintOf(props.value(QStringLiteral("AvailableSourceTypes"))) & kMonitorSources)) {
            Fail(translation::Tr("ScreenCast", "the desktop's screen cast cannot show monitors"));
            return;
        }
        if (!(UintOf(props.value(QStringLiteral("AvailableCursorModes"))) & kPointerAsMetadata)) {
            Fail(translation::Tr("ScreenCast", "the desktop's screen cast does not tell where the pointer is"));
            return;
        }
        // The session's path comes back in the Response results, not in the call's reply, which
        // only names the request.
        requests_->Call(kScreenCast, QStringLiteral("CreateSession"), {},
                        {{QStringLiteral("session_handle_token"), requests_->Token()}}, deadlines_.step,
                        NoAnswer(translation::Tr("ScreenCast", "open a screen cast"), deadlines_.step),
                        [this](uint response, const QVariantMap& results, const QString& error) {
                            Step(translation::Tr("ScreenCast", "opening a session"), response, error, [this, results] {
                                session_ = PathOf(results.value(QStringLiteral("session_handle")));
                                if (session_.isEmpty()) {
                                    Fail(translation::Tr("ScreenCast", "the desktop portal gave no session"));
                                    return;
                                }
                                // Listening starts as soon as the session exists, so a desktop
                                // that drops it mid-start fails the start through SessionClosed.
                                ListenForClose(true);
                                SelectSources();
                            });
                        });
    });
}

// The common gate for every Response. An error string (deadline, bus error, portal gone) fails the
// start, response 1 is the user's refusal, any other nonzero code fails naming stepName, and only
// 0 runs next. It does nothing once done_ is empty.
void ScreenCastPortal::Step(const QString& stepName, uint response, const QString& error,
                            const std::function<void()>& next)
{
    if (!done_)
        return;
    if (!error.isEmpty()) {
        Fail(error);
        return;
    }
    if (response == 1) {
        // Moved out before Stop so that Stop does not also queue a "stopped" failure; the refusal
        // then runs at once.
        Done done = std::move(done_);
        done_ = nullptr;
        Stop();
        done(Result::Refused, {}, translation::Tr("ScreenCast", "the screen cast was not allowed"));
        return;
    }
    if (response != 0) {
        Fail(translation::Tr("ScreenCast", "the desktop ended the screen cast while %1 (code %2)").arg(stepName).arg(response));
        return;
    }
    next();
}

void ScreenCastPortal::SelectSources()
{
    QVariantMap options{{QStringLiteral("types"), kMonitorSources},
                        {QStringLiteral("multiple"), true},
                        {QStringLiteral("cursor_mode"), kPointerAsMetadata}};
    // Persistence and the restore token are sent only to a portal reporting version 4 or later;
    // below that, neither option is sent.
    if (version_ >= 4) {
        options.insert(QStringLiteral("persist_mode"), kPersistUntilRevoked);
        // When the token comes back empty, restore_token is left out of the options.
        const QString token = Token();
        if (!token.isEmpty())
            options.insert(QStringLiteral("restore_token"), token);
    }
    requests_->Call(kScreenCast, QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(session_))},
                    options, deadlines_.step, NoAnswer(translation::Tr("ScreenCast", "choose the monitors to share"), deadlines_.step),
                    [this](uint response, const QVariantMap&, const QString& error) {
                        // parentWindow_ is read here because the chain continues after Start has
                        // returned.
                        Step(translation::Tr("ScreenCast", "choosing the monitors"), response, error,
                             [this] { StartSession(parentWindow_); });
                    });
}

void ScreenCastPortal::StartSession(const QString& parentWindow)
{
    // Start waits on the user's share dialog, so it gets the dialog deadline rather than the step
    // deadline.
    requests_->Call(kScreenCast, QStringLiteral("Start"),
                    {QVariant::fromValue(QDBusObjectPath(session_)), parentWindow}, {}, deadlines_.dialog,
                    NoAnswer(translation::Tr("ScreenCast", "share the screen"), deadlines_.dialog),
                    [this](uint response, const QVariantMap& results, const QString& error) {
                        Step(translation::Tr("ScreenCast", "starting"), response, error, [this, results] {
                            QString bad;
                            // An implausible monitor fails with its own message; a well-formed but
                            // empty list fails just below.
                            std::vector<CastStream> streams = StreamsOf(results.value(QStringLiteral("streams")), &bad);
                            if (!bad.isEmpty()) {
                                Fail(bad);
                                return;
                            }
                            if (streams.empty()) {
                                Fail(translation::Tr("ScreenCast", "the screen cast holds no monitor"));
                                return;
                            }
                            // Handed back by every start that was given one: the one sent is spent.
                            KeepToken(results.value(QStringLiteral("restore_token")));
                            // The streams move into OpenRemote's capture and reach the receiver
                            // only if the remote opens.
                            OpenRemote(std::move(streams));
                        });
                    });
}

void ScreenCastPortal::OpenRemote(std::vector<CastStream> streams)
{
    QDBusMessage open = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenCast,
                                                       QStringLiteral("OpenPipeWireRemote"));
    // OpenPipeWireRemote answers in its own reply, not through a Request, so it goes straight over
    // the bus, bounded by the step deadline.
    open << QVariant::fromValue(QDBusObjectPath(session_)) << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(requests_->Bus().asyncCall(open, int(deadlines_.step.count())), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, attempt = attempt_, streams = std::move(streams)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (!done_ || attempt != attempt_)
                    return;
                const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
                if (reply.isError()) {
                    Fail(IsUnanswered(reply.error())
                             ? translation::Tr("ScreenCast", "the desktop did not hand over the shared screen within %1")
                                   .arg(DeadlineText(deadlines_.step))
                             : reply.error().message());
                    return;
                }
                if (!reply.value().isValid()) {
                    Fail(translation::Tr("ScreenCast", "the desktop gave no screen cast to read"));
                    return;
                }
                // The reply's descriptor closes with it: the receiver gets its own.
                CastGrant grant;
                // F_DUPFD_CLOEXEC with 3 takes the lowest free descriptor of 3 or more, clear of
                // standard input, output and error, and marks it close-on-exec so child processes
                // do not inherit it. A result below 0 means the duplicate failed.
                grant.pipeWireFd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
                grant.streams = streams;
                if (grant.pipeWireFd < 0) {
                    Fail(translation::Tr("ScreenCast", "the screen cast could not be opened"));
                    return;
                }
                // After this, a SessionClosed reports through Closed instead of failing a start;
                // the session stays open and listened to.
                started_ = true;
                Done done = std::move(done_);
                done_ = nullptr;
                done(Result::Started, grant, QString());
            });
}

void ScreenCastPortal::Fail(const QString& why)
{
    // Moved out before Stop for the same reason as in Step. A Fail after the start has ended still
    // stops the session but calls nothing.
    Done done = std::move(done_);
    done_ = nullptr;
    Stop();
    if (done)
        done(Result::Failed, {}, why);
}

QString ScreenCastPortal::Token()
{
    // The file is read at most once. Whatever ReadPortalToken returns, even an empty string, is
    // cached and not read again.
    if (!tokenRead_) {
        token_ = ReadPortalToken(TokenFile());
        tokenRead_ = true;
    }
    return token_;
}

void ScreenCastPortal::KeepToken(const QVariant& token)
{
    // A token is a string; anything else in its place (a number, say) is
    // none, and so is a text no token looks like.
    if (token.userType() != QMetaType::QString || !PlausiblePortalToken(token.toString()))
        return;
    // tokenRead_ is set so that a later Token call returns this token rather than rereading the
    // file.
    token_ = token.toString();
    tokenRead_ = true;
    // A token that cannot be kept (a full disk) leaves the file as it was;
    // this run still has the new one.
    if (!WritePortalToken(TokenFile(), token_))
        qWarning("tinquor: the screen cast's restore token could not be kept in %s", qPrintable(TokenFile()));
}

void ScreenCastPortal::Stop()
{
    // Requests are abandoned and attempt_ is bumped first, so no answer in flight can move the
    // chain on. Only then is a pending start failed, asynchronously, and the session closed.
    started_ = false;
    requests_->Abandon();
    ++attempt_;
    if (Done done = std::move(done_)) {
        done_ = nullptr;
        QTimer::singleShot(0, this, [done] { done(Result::Failed, {}, translation::Tr("ScreenCast", "the screen cast was stopped")); });
    }
    if (session_.isEmpty())
        return;
    // The disconnect needs session_'s path, so it comes before clearing. Close is sent without
    // waiting for a reply, and with the listener gone no Closed callback follows.
    ListenForClose(false);
    QDBusMessage close = QDBusMessage::createMethodCall(kPortalService, session_, kPortalSession, QStringLiteral("Close"));
    requests_->Bus().asyncCall(close);
    session_.clear();
}

void ScreenCastPortal::ListenForClose(bool on)
{
    if (on)
        requests_->Bus().connect(kPortalService, session_, kPortalSession, QStringLiteral("Closed"), this,
                                 SLOT(SessionClosed()));
    else
        requests_->Bus().disconnect(kPortalService, session_, kPortalSession, QStringLiteral("Closed"), this,
                                    SLOT(SessionClosed()));
}

void ScreenCastPortal::SessionClosed()
{
    // Captured before started_ is reset below, so it can decide whether Closed is told.
    const bool wasStarted = started_;
    ListenForClose(false);
    session_.clear();
    started_ = false;
    // During a start, the close fails the start; after a started cast, the Closed callback is told
    // if one is set.
    if (done_) {
        Fail(translation::Tr("ScreenCast", "the desktop closed the screen cast"));
        return;
    }
    if (wasStarted && Closed)
        Closed(translation::Tr("ScreenCast", "the desktop ended the screen cast"));
}

} // namespace platform
