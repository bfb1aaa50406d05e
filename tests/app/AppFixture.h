/*
 * Gives each app test a main window whose settings, pick history and palettes go to fresh
 * temporary folders, by pointing the XDG directory variables at them, and whose screen is a fake
 * 1024 x 768 image filled with one colour. SetUp installs the fake screen before any window
 * exists. Form builds the window on first use and stops its two timers, so each test runs the
 * ticks itself. TearDown frees the window before it clears the platform screen and desktop picker.
 */
#pragma once
// A main window on a synthetic screen with settings and a history in folders
// of its own.
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

#include "app/HuelarkMain.h"
#include "platform/DesktopPicker.h"
#include "tests/support/FakeScreenSource.h"
#include "platform/SettingsStore.h"

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_.isValid());
        ASSERT_TRUE(state_.isValid());
        ASSERT_TRUE(data_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        qputenv("XDG_STATE_HOME", state_.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        QImage img(1024, 768, QImage::Format_RGB32);
        img.fill(qRgb(10, 20, 30));
        auto fake = std::make_unique<testsupport::FakeScreenSource>(img, QPoint(500, 400));
        // The fixture keeps a plain pointer to the fake before handing ownership to the platform,
        // so SetPixel can still edit the image the window reads.
        screen_ = fake.get();
        platform::SetScreen(std::move(fake));
    }
    void TearDown() override
    {
        // The window goes first, so it is gone before the screen and picker it was built with are
        // cleared.
        form_.reset();
        platform::SetScreen(nullptr);
        platform::SetDesktopPicker(nullptr);
    }

    // Builds the window with its timers stopped: the tests run the ticks.
    TMainForm& Form()
    {
        if (!form_) {
            form_ = std::make_unique<TMainForm>();
            form_->PickTmr->stop();
            form_->Timer1->stop();
        }
        return *form_;
    }

    void StoreMethod(std::int32_t value)
    {
        platform::SettingsKey key;
        ASSERT_TRUE(key.Open(kSettingsKey, true));
        ASSERT_TRUE(key.WriteInteger(kMethodValue, value));
    }

    bool ReadStoredMethod(std::int32_t& value)
    {
        platform::SettingsKey key;
        // False both when the key cannot be opened and when the value is absent, so a test cannot
        // tell these apart.
        return key.Open(kSettingsKey, false) && key.ReadInteger(kMethodValue, value);
    }

    void SetPixel(int x, int y, TColor c)
    {
        // The channels of the TColor are written as an opaque qRgb; every pixel not set this way
        // stays (10, 20, 30).
        screen_->Image().setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }

    QTemporaryDir config_;
    QTemporaryDir state_; // the history of picks
    QTemporaryDir data_;  // the palettes
    testsupport::FakeScreenSource* screen_ = nullptr;
    std::unique_ptr<TMainForm> form_;
};
