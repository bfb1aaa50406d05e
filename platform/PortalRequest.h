#pragma once
// Calls to the desktop portal (org.freedesktop.portal.Desktop) whose answer
// comes later, as the Response signal of a Request object: the call names the
// request with a token of ours, and the answer's code and results go to the
// caller once. Code 0 is success, 1 the user cancelled, 2 anything else.
#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <map>

class QDBusError;
class QDBusMessage;

namespace platform {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
// Starting the portal on demand takes a moment; one that has not answered
// the first question by then is taken as absent.
constexpr int kPortalProbeTimeoutMs = 10000;

// Why asking the portal about one of its interfaces failed, in words for the
// user: no portal at all, or no `offering` ("colour picker", "screen cast").
QString PortalProbeFailure(const QDBusError& error, const QString& offering);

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
    // the options. `done` runs once, later, on this object's thread.
    void Call(const QString& interface, const QString& method, const QVariantList& args, QVariantMap options, Done done);
    // Whether a request is waiting for its answer.
    bool Waiting() const { return !pending_.empty(); }
    // Gives up every waiting request: their answers, should they still come,
    // are dropped and no `done` runs.
    void Abandon();
    // A fresh token for other handles the portal wants named by us.
    QString Token();

private slots:
    void Response(uint response, const QVariantMap& results, const QDBusMessage& message);

private:
    struct Pending {
        QString path;
        Done done;
    };
    void Listen(const QString& path);
    void StopListening(const QString& path);
    void Finish(int id, uint response, const QVariantMap& results, const QString& error);
    void FailAll(const QString& why);

    QDBusConnection bus_;
    std::map<int, Pending> pending_;
    int serial_ = 0;
};

} // namespace platform
