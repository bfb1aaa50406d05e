#pragma once
// A synthetic screen for tests: an image stands for the screen, the pointer
// is wherever the test puts it.
#include "platform/ScreenSource.h"

namespace platform {

class FakeScreenSource : public ScreenSource {
public:
    explicit FakeScreenSource(QImage screen, QPoint cursor = {});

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

private:
    QImage screen_;
    QPoint cursor_;
    QPoint origin_;
    std::vector<QRect> monitors_;
    int reads_ = 0;
    bool windowsExact_ = true;
};

} // namespace platform
