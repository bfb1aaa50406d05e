/*
 * A synthetic screen source over one RGB32 image: Pixel, Block and Grab map desktop points to
 * image pixels by subtracting origin_, and each call adds one to reads_. With no monitors set, the
 * monitor list is a single rectangle covering the image at its origin. As a cast, AskToGoLive
 * keeps the callback that Answer later consumes, moving the state to Starting and, through Stand,
 * to Live. Profile properties live in a FakeProfiles made on the first SetProfileProperty.
 */
#include "tests/support/FakeScreenSource.h"

#include <QTimer>

namespace testsupport {

// Answers profile reads from a per-monitor map and asks the owning screen for monitors at each
// call, so SetMonitors also changes what this class reports.
class FakeScreenSource::FakeProfiles : public platform::MonitorProfiles {
public:
    explicit FakeProfiles(FakeScreenSource& screen) : screen_(screen) {}
    void Set(int monitor, std::optional<QByteArray> bytes)
    {
        properties_[monitor] = std::move(bytes);
        Changed(monitor);
    }

protected:
    std::optional<QByteArray> ReadProperty(int monitor, QString*) override
    {
        const auto it = properties_.find(monitor);
        // A monitor stored as nullopt reads the same as one that was never set.
        return it == properties_.end() ? std::nullopt : it->second;
    }
    std::vector<QRect> Monitors() override { return screen_.Monitors(); }

private:
    FakeScreenSource& screen_;
    std::map<int, std::optional<QByteArray>> properties_;
};

void FakeScreenSource::SetProfileProperty(int monitor, std::optional<QByteArray> bytes)
{
    // Created lazily, so Profiles() stays null until a test sets a property.
    if (!profiles_)
        profiles_ = std::make_unique<FakeProfiles>(*this);
    profiles_->Set(monitor, std::move(bytes));
}

FakeScreenSource::~FakeScreenSource() = default;

platform::MonitorProfiles* FakeScreenSource::Profiles() { return profiles_.get(); }

FakeScreenSource::FakeScreenSource(QImage screen, QPoint cursor)
    : screen_(std::move(screen).convertToFormat(QImage::Format_RGB32)), cursor_(cursor)
{
}

QPoint FakeScreenSource::CursorPos() { return cursor_; }

bool FakeScreenSource::SetCursorPos(QPoint p)
{
    cursor_ = p;
    return true;
}

QSize FakeScreenSource::PrimarySize() { return monitors_.empty() ? screen_.size() : monitors_.front().size(); }

std::vector<QRect> FakeScreenSource::Monitors()
{
    return monitors_.empty() ? std::vector<QRect>{screen_.rect().translated(origin_)} : monitors_;
}

static TColor ColorOf(const QImage& img, int x, int y)
{
    // Points off the image read as clInvalid rather than as a colour.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return clInvalid;
    const QRgb p = img.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

TColor FakeScreenSource::Pixel(QPoint p)
{
    ++reads_;
    return ColorOf(screen_, p.x() - origin_.x(), p.y() - origin_.y());
}

void FakeScreenSource::Block(QPoint topLeft, int n, TColor* out)
{
    // One read per call whatever n is, so a 16×16 block counts the same as a single Pixel.
    ++reads_;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[y * n + x] = ColorOf(screen_, topLeft.x() - origin_.x() + x, topLeft.y() - origin_.y() + y);
}

QImage FakeScreenSource::Grab(const QRect& rect)
{
    ++reads_;
    QImage out(rect.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    // Parts of rect off the image stay white; for example, rect (−10, 0, 20×10) with origin (0, 0)
    // and a wider image copies image columns 0..9 into out columns 10..19.
    const QRect inside = rect.intersected(screen_.rect().translated(origin_));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(screen_.constScanLine(y - origin_.y()));
        auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y - rect.top()));
        for (int x = inside.left(); x <= inside.right(); ++x)
            dst[x - rect.left()] = src[x - origin_.x()];
    }
    return out;
}

void FakeScreenSource::ActAsCast()
{
    cast_ = true;
    state_ = LiveState::Off;
}

void FakeScreenSource::AskToGoLive(const QString&, std::function<void(bool, const QString&)> done)
{
    ++asks_;
    answer_ = std::move(done);
    if (autoAnswer_)
        QTimer::singleShot(0, [this, agreed = *autoAnswer_] {
            // The test may already have answered through Answer, which clears answer_.
            if (!answer_)
                return;
            Answer(agreed, QStringLiteral("the user said no"));
            if (agreed)
                Stand(LiveState::Live);
        });
}

void FakeScreenSource::Stand(LiveState s, const QString& why)
{
    state_ = s;
    why_ = why;
}

void FakeScreenSource::Answer(bool agreed, const QString& refusal)
{
    if (!answer_)
        return;
    // Taken out and cleared before the call, so a callback that asks again keeps its new answer_.
    auto done = std::move(answer_);
    answer_ = nullptr;
    if (agreed)
        Stand(LiveState::Starting);
    done(agreed, agreed ? QString() : refusal);
}

} // namespace testsupport
