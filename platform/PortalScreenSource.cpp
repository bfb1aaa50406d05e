#include "platform/PortalScreenSource.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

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

class PortalScreenSource : public ScreenSource {
public:
    PortalScreenSource() : portal_(QDBusConnection::sessionBus())
    {
        portal_.Closed = [this](const QString& why) { Lost(why); };
    }
    ~PortalScreenSource() override
    {
        cast_.reset();
        portal_.Stop();
    }

    // Live from the first pictures and pointer until the cast ends: a
    // monitor's picture missing for a moment (the stream renegotiating)
    // reads as off the screen, not as the end of live sampling.
    bool Live() const override
    {
        if (!cast_ || cast_->Ended())
            return false;
        if (!ready_)
            ready_ = frames_.Ready();
        return ready_;
    }

    bool CanAskToGoLive() const override { return true; }

    void AskToGoLive(const QString& parentWindow, std::function<void(bool, const QString&)> done) override
    {
        cast_.reset();
        portal_.Stop();
        portal_.Start(parentWindow, [this, done](ScreenCastPortal::Result result, const CastGrant& grant,
                                                 const QString& why) {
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
            cast_ = PipeWireCast::Open(grant.pipeWireFd, nodes, frames_, &failure);
            if (!cast_) {
                portal_.Stop();
                done(false, failure);
                return;
            }
            lost_.clear();
            done(true, QString());
        });
    }

    QString WhyNotLive() const override
    {
        if (!lost_.isEmpty())
            return lost_;
        if (cast_ && cast_->Ended())
            return QStringLiteral("the screen cast stopped");
        return QString();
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
    void Lost(const QString& why)
    {
        lost_ = why;
        cast_.reset();
    }

    ScreenCastPortal portal_;
    CastFrames frames_;
    std::unique_ptr<PipeWireCast> cast_;
    QString lost_;
    mutable bool ready_ = false;
};

} // namespace

std::unique_ptr<ScreenSource> CreatePortalScreenSource() { return std::make_unique<PortalScreenSource>(); }

} // namespace platform
