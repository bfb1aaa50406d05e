#pragma once
// A desktop colour picker the test answers for the desktop.
#include <QRgb>

#include <gtest/gtest.h>

#include "platform/DesktopPicker.h"

namespace testsupport {

class FakeDesktopPicker : public platform::DesktopPicker {
public:
    void Probe(std::function<void(bool, const QString&)> done) override { probe = std::move(done); }
    void Pick(const QString& parentWindow, std::function<void(const platform::PickOutcome&)> done) override
    {
        ++picks;
        parent = parentWindow;
        pick = std::move(done);
    }
    // Answers the pick that is up, as the desktop would.
    void Answer(platform::PickOutcome::Kind kind, QRgb colour = 0, const QString& message = QString())
    {
        ASSERT_TRUE(pick) << "no pick is up";
        auto done = std::move(pick);
        pick = nullptr;
        done({kind, RGBColor(qRed(colour), qGreen(colour), qBlue(colour)), platform::PickOrigin::Desktop, message});
    }

    std::function<void(bool, const QString&)> probe;
    std::function<void(const platform::PickOutcome&)> pick;
    QString parent;
    int picks = 0;
};

} // namespace testsupport
