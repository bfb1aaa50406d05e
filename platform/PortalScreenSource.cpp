#include "platform/PortalScreenSource.h"
#include "platform/Translation.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/CastFrames.h"
#include "platform/PipeWireCast.h"
#include "platform/PortalCast.h"

namespace platform {

namespace {

// A stream's monitor in the program's screen coordinates: the portal gives
// the compositor's logical rectangle; where Qt scales that screen, its
// physical rectangle (corner kept, size scaled) as everywhere else here.
QRect DesktopRectOf(const QRect& logical)
{
    for (const QScreen* s : QGuiApplication::screens())
        if (s->geometry() == logical)
            return PhysicalGeometry(s);
    return logical;
}

// How often a cast is looked at for its first pictures and its end.
constexpr std::chrono::milliseconds kWatchInterval{100};

class PortalScreenSource : public ScreenSource {
public:
    PortalScreenSource(const QDBusConnection& bus, const PortalScreenSourceOptions& options)
        : options_(options), portal_(bus, options.deadlines)
    {
        portal_.Closed = [this](const QString& why) { Lost(why); };
        watch_.setInterval(kWatchInterval);
        QObject::connect(&watch_, &QTimer::timeout, &watch_, [this] { Watch(); });
    }
    ~PortalScreenSource() override
    {
        watch_.stop();
        cast_.reset();
        portal_.Stop();
    }

    bool Live() const override { return State() == LiveState::Live; }

    // Live from the first pictures and pointer until the cast ends: a
    // monitor's picture missing for a moment (the stream renegotiating)
    // reads as off the screen, not as the end of live sampling; a picture
    // that cannot be read is the end of it until a readable one comes.
    LiveState State() const override
    {
        if (!unusable_.isEmpty())
            return LiveState::CannotDeliver;
        if (!lost_.isEmpty())
            return LiveState::Ended;
        if (!cast_)
            return LiveState::Off;
        // Until the next look closes it.
        if (cast_->Ended())
            return frames_.Delivered() ? LiveState::Ended : LiveState::CannotDeliver;
        if (!frames_.Rejected().isEmpty())
            return LiveState::PicturesRejected;
        if (!ready_)
            ready_ = frames_.Ready();
        return ready_ ? LiveState::Live : LiveState::Starting;
    }

    QString WhyNotLive() const override
    {
        switch (State()) {
        case LiveState::CannotDeliver:
            return !unusable_.isEmpty() ? unusable_ : EndedBeforeItsPictures();
        case LiveState::Ended:
            return !lost_.isEmpty() ? lost_ : translation::Tr("ScreenCast", "the screen cast stopped");
        case LiveState::PicturesRejected:
            return translation::Tr("ScreenCast", "the screen cast's latest picture could not be read: %1").arg(frames_.Rejected());
        default:
            return QString();
        }
    }

    bool CanAskToGoLive() const override { return true; }
    bool ThroughCast() const override { return true; }

    void AskToGoLive(const QString& parentWindow, std::function<void(bool, const QString&)> done) override
    {
        if (asking_) {
            QTimer::singleShot(0, &watch_, [done] {
                done(false, translation::Tr("ScreenCast", "the desktop is already being asked to share the screen"));
            });
            return;
        }
        Close();
        lost_.clear();
        unusable_.clear();
        asking_ = true;
        portal_.Start(parentWindow, [this, done](ScreenCastPortal::Result result, const CastGrant& grant,
                                                 const QString& why) {
            asking_ = false;
            if (result != ScreenCastPortal::Result::Started) {
                done(false, why);
                return;
            }
            std::vector<QRect> rects;
            std::vector<unsigned> nodes;
            for (const CastStream& s : grant.streams) {
                rects.push_back(DesktopRectOf(s.rect));
                nodes.push_back(s.node);
            }
            frames_.SetMonitors(rects);
            ready_ = false;
            QString failure;
            cast_ = PipeWireCast::Open(grant.pipeWireFd, nodes, frames_, options_.framesPerSecond, &failure);
            if (!cast_) {
                portal_.Stop();
                done(false, failure);
                return;
            }
            started_.start();
            watch_.start();
            done(true, QString());
        });
    }

    QPoint CursorPos() override { return frames_.Pointer(); }
    QSize PrimarySize() override
    {
        const std::vector<QRect> m = frames_.Monitors();
        return m.empty() ? QSize() : m.front().size();
    }
    std::vector<QRect> Monitors() override { return frames_.Monitors(); }
    // Nothing moves the pointer on a Wayland desktop but the user.
    bool SetCursorPos(QPoint) override { return false; }
    TColor Pixel(QPoint p) override { return frames_.Pixel(p); }
    void Block(QPoint topLeft, int n, TColor* out) override { frames_.Block(topLeft, n, out); }
    QPoint CursorAndBlock(int n, TColor* out) override { return frames_.PointerAndBlock(n, out); }
    QImage Grab(const QRect& rect) override { return frames_.Grab(rect); }
    // The pictures come from the compositor a moment after the windows drew,
    // and where it scales a monitor it draws them enlarged and smoothed.
    bool WindowsShownExactly() const override { return false; }

private:
    QString EndedBeforeItsPictures() const
    {
        const QString why = cast_ ? cast_->WhyEnded() : QString();
        return translation::Tr("ScreenCast", "the screen cast ended before its first picture%1")
            .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
    }

    // The cast, from the reader's thread: its first pictures, and its end.
    void Watch()
    {
        if (!cast_) {
            watch_.stop();
            return;
        }
        if (cast_->Ended()) {
            if (!frames_.Delivered()) {
                GiveUp(EndedBeforeItsPictures());
                return;
            }
            // Nothing more comes: the desktop need not show the screen
            // shared any longer.
            lost_ = translation::Tr("ScreenCast", "the screen cast stopped");
            Close();
            return;
        }
        if (!frames_.Delivered() && started_.hasExpired(options_.firstPictures.count())) {
            const QString rejected = frames_.Rejected();
            GiveUp(translation::Tr("ScreenCast", "the screen cast sent no picture this program can read within %1%2")
                       .arg(DeadlineText(options_.firstPictures),
                            rejected.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(rejected)));
        }
    }

    void GiveUp(const QString& why)
    {
        unusable_ = why;
        Close();
    }

    // The stream and the portal session go, the pictures with them.
    void Close()
    {
        watch_.stop();
        cast_.reset();
        portal_.Stop();
        ready_ = false;
    }

    void Lost(const QString& why)
    {
        lost_ = why;
        watch_.stop();
        cast_.reset();
    }

    PortalScreenSourceOptions options_;
    ScreenCastPortal portal_;
    CastFrames frames_;
    std::unique_ptr<PipeWireCast> cast_;
    QTimer watch_;
    QElapsedTimer started_;
    QString lost_;
    QString unusable_;
    bool asking_ = false;
    mutable bool ready_ = false;
};

} // namespace

std::unique_ptr<ScreenSource> CreatePortalScreenSource()
{
    return CreatePortalScreenSource(QDBusConnection::sessionBus(), {});
}

std::unique_ptr<ScreenSource> CreatePortalScreenSource(const QDBusConnection& bus,
                                                       const PortalScreenSourceOptions& options)
{
    return std::make_unique<PortalScreenSource>(bus, options);
}

} // namespace platform
