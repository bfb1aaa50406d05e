#pragma once
// Calls to the desktop portal (org.freedesktop.portal.Desktop) whose answer
// comes later, as the Response signal of a Request object: the call names the
// request with a token of ours, and the answer's code and results go to the
// caller once. Code 0 is success, 1 the user cancelled, 2 anything else.
// Every request has a deadline: a desktop that never answers ends it too.
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <map>

class QDBusError;
class QDBusMessage;

namespace platform {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kPortalSession = QStringLiteral("org.freedesktop.portal.Session");
// How long the desktop has to answer. A dialog the user may be reading (the
// share dialog, the desktop's picker) gets the longest; a step that shows
// nothing the shortest; the first question, which may start the portal on
// demand, a moment more than a step.
struct PortalDeadlines {
    std::chrono::milliseconds dialog{30000};
    std::chrono::milliseconds step{5000};
    std::chrono::milliseconds probe{10000};
};

// A deadline in words: "30 s", or "250 ms" when not whole seconds.
QString DeadlineText(std::chrono::milliseconds deadline);

// Whether a call failed because the desktop did not answer in time.
bool IsUnanswered(const QDBusError& error);

// A path the portal gives as a string or as an object path.
QString PathOf(const QVariant& v);

// Why asking the portal about one of its interfaces failed, in words for the
// user: no portal at all, no answer within `deadline`, or no `offering`
// ("colour picker", "screen cast").
QString PortalProbeFailure(const QDBusError& error, const QString& offering, std::chrono::milliseconds deadline);

class PortalRequests : public QObject {
    Q_OBJECT
public:
    // `error` is empty when the portal answered; otherwise it says why no
    // answer will come (the call failed, or the portal went away) and the
    // code is 2.
    using Done = std::function<void(uint response, const QVariantMap& results, const QString& error)>;

    explicit PortalRequests(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalRequests() override;

    QDBusConnection& Bus() { return bus_; }
    // Calls interface.method(args..., options) with a handle_token added to
    // the options. `done` runs once, later, on this object's thread: with
    // the answer, or with code 2 and `late` as the error once `deadline` has
    // passed without one (the request is then given up as Abandon does).
    void Call(const QString& interface, const QString& method, const QVariantList& args, QVariantMap options,
              std::chrono::milliseconds deadline, const QString& late, Done done);
    // Whether a request is waiting for its answer.
    bool Waiting() const;
    // Gives up every waiting request: no `done` runs. The desktop is asked to
    // close them (taking down their dialogs); an answer that still comes is
    // dropped, and a session it opened is closed at once.
    void Abandon();
    // A fresh token for other handles the portal wants named by us.
    QString Token();

private slots:
    void Response(uint response, const QVariantMap& results, const QDBusMessage& message);

private:
    struct Pending {
        QString path;
        Done done;  // null once given up: only a late answer is awaited
    };
    void Listen(const QString& path);
    void StopListening(const QString& path);
    void Finish(int id, uint response, const QVariantMap& results, const QString& error);
    void GiveUp(int id);
    void CloseRequest(const QString& path);
    void FailAll(const QString& why);

    QDBusConnection bus_;
    std::map<int, Pending> pending_;
    int serial_ = 0;
};

} // namespace platform
