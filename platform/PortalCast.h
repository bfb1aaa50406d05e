#pragma once
// A screen cast of every monitor through the desktop portal
// (org.freedesktop.portal.ScreenCast), with the pointer's position sent
// along as metadata. The first cast asks the user in the desktop's share
// dialog; the portal's restore token, kept in the user's configuration
// folder, lets later runs start without asking again. Every step has a
// deadline: a desktop that does not answer fails the start, saying which
// step it left unanswered.
#include <QDBusConnection>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/PortalRequest.h"

namespace platform {

struct CastStream {
    quint32 node = 0;  // the PipeWire node to connect to
    QRect rect;        // the monitor's place on the desktop, as the portal gives it
};

// What a started cast hands over: the PipeWire remote to read the streams
// from (a file descriptor the receiver then owns) and one stream a monitor.
struct CastGrant {
    int pipeWireFd = -1;
    std::vector<CastStream> streams;
};

class ScreenCastPortal : public QObject {
    Q_OBJECT
public:
    enum class Result { Started, Refused, Failed };
    // `grant` is set when Started; `why` says what failed, in words for the user.
    using Done = std::function<void(Result result, const CastGrant& grant, const QString& why)>;

    explicit ScreenCastPortal(const QDBusConnection& bus, const PortalDeadlines& deadlines = {},
                              QObject* parent = nullptr);
    ~ScreenCastPortal() override;

    // Starts the cast over the window named `parentWindow` ("" when it
    // cannot be named). `done` runs once, later; not at all when this object
    // goes first. While a session is open or starting, another Start fails.
    // A step the desktop leaves unanswered past its deadline fails the
    // start: "the desktop did not answer the request to share the screen
    // within <dialog>" (the share dialog), "... to open a screen cast ..."
    // or "... to choose the monitors to share ..." (`step`), "the desktop
    // did not hand over the shared screen within <step>", "the desktop
    // portal did not say within <probe> whether it offers a screen cast",
    // each deadline of `deadlines` written as DeadlineText writes it; a
    // monitor no screen can have in its answer fails it as a bad answer.
    void Start(const QString& parentWindow, Done done);
    // Ends the session, if any, and gives up a start under way (its `done`
    // runs, later, with Failed). No `Closed` follows.
    void Stop();
    // Where the restore token is kept; empty without a configuration folder.
    static QString TokenFile();

    // Runs when the desktop ends a started cast (the user stopped sharing).
    std::function<void(const QString& why)> Closed;

private slots:
    void SessionClosed();

private:
    void Fail(const QString& why);
    QString Token();
    void KeepToken(const QVariant& token);
    void Step(const QString& stepName, uint response, const QString& error, const std::function<void()>& next);
    void SelectSources();
    void StartSession(const QString& parentWindow);
    void OpenRemote(std::vector<CastStream> streams);
    void ListenForClose(bool on);

    std::unique_ptr<PortalRequests> requests_;
    PortalDeadlines deadlines_;
    Done done_;
    // The latest restore token, once read from its file or handed back.
    QString token_;
    bool tokenRead_ = false;
    QString session_;
    QString parentWindow_;
    uint version_ = 0;
    bool started_ = false;
    // Counts attempts, so the late answers of one given up are dropped.
    int attempt_ = 0;
};

} // namespace platform
