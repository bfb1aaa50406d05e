#pragma once
// A synthetic screen for tests and benchmarks: an image stands for the
// screen, the pointer is wherever the test puts it. As a screen cast it is
// read only once the desktop has agreed, with the test answering for the
// desktop and saying where the cast stands.
#include <QString>

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/MonitorProfiles.h"
#include "platform/ScreenSource.h"

namespace testsupport {

class FakeScreenSource : public platform::ScreenSource {
public:
    explicit FakeScreenSource(QImage screen, QPoint cursor = {});
    ~FakeScreenSource() override;

    QPoint CursorPos() override;
    bool SetCursorPos(QPoint p) override;
    QSize PrimarySize() override;
    std::vector<QRect> Monitors() override;
    TColor Pixel(QPoint p) override;
    void Block(QPoint topLeft, int n, TColor* out) override;
    QImage Grab(const QRect& rect) override;

    // Where the image's top-left pixel lies on the desktop (default 0, 0).
    void SetOrigin(QPoint origin) { origin_ = origin; }
    // Monitors over the image, the primary first (by default one covering it).
    void SetMonitors(std::vector<QRect> monitors) { monitors_ = std::move(monitors); }
    QImage& Image() { return screen_; }
    bool WindowsShownExactly() const override { return windowsExact_; }
    void SetWindowsShownExactly(bool exact) { windowsExact_ = exact; }
    // How many round trips Block and Pixel made, for tests of the read pattern.
    int Reads() const { return reads_; }

    // As a screen cast: not live until Stand(Live); the desktop can be asked.
    void ActAsCast();
    bool Live() const override { return state_ == LiveState::Live; }
    LiveState State() const override { return state_; }
    QString WhyNotLive() const override { return why_; }
    bool ThroughCast() const override { return cast_; }
    bool CanAskToGoLive() const override { return cast_; }
    // Kept for Answer(), or answered at once (on the next turn of the event
    // loop) where AnswerAsks() said how.
    void AskToGoLive(const QString& parentWindow, std::function<void(bool, const QString&)> done) override;
    // Where the cast stands, as the screen-cast source tells it.
    void Stand(LiveState s, const QString& why = QString());
    // The desktop's answer to the last ask: an agreement starts the cast,
    // live once the test says its pictures come.
    void Answer(bool agreed, const QString& refusal = QStringLiteral("the screen cast was not allowed"));
    // Every ask answered so, an agreement with pictures at once.
    void AnswerAsks(bool agreed) { autoAnswer_ = agreed; }
    int Asks() const { return asks_; }

    // The monitors' profile properties, as an X11 root carries them: the
    // bytes of monitor `monitor`'s, or none (nullopt) to remove it.
    // Profiles() answers once SetProfileProperty has been called.
    void SetProfileProperty(int monitor, std::optional<QByteArray> bytes);
    platform::MonitorProfiles* Profiles() override;

private:
    class FakeProfiles;
    std::unique_ptr<FakeProfiles> profiles_;
    QImage screen_;
    QPoint cursor_;
    QPoint origin_;
    std::vector<QRect> monitors_;
    int reads_ = 0;
    bool windowsExact_ = true;
    bool cast_ = false;
    LiveState state_ = LiveState::Live;
    QString why_;
    int asks_ = 0;
    std::function<void(bool, const QString&)> answer_;
    std::optional<bool> autoAnswer_;
};

} // namespace testsupport
