// Monitor profiles read with LittleCMS: readings turned into sRGB as
// LittleCMS itself computes them, each monitor through its own profile,
// a changed property followed, and what is no usable profile counted as
// none, with its reason.
#include "platform/ColourProfile.h"
#include "platform/MonitorProfiles.h"
#include "tests/support/FakeScreenSource.h"
#include "tests/support/TestProfiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ColourProfile;
using testsupport::ReferenceToSrgb;

// Formats a colour as #RRGGBB for failure messages; eight chars hold the '#', six hex digits and
// the terminator.
std::string Hex(TColor c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// For each of two test profiles, samples every channel from 0 to 255 in steps of 15, which is 18
// values each and 5832 colours, and checks each against ReferenceToSrgb built from the same bytes,
// comparing with WithinOne rather than exact equality.
TEST(ColourProfile, ReadingsBecomeSrgbAsLittleCmsComputesThem)
{
    for (const QByteArray& bytes : {testsupport::DisplayP3Like(), testsupport::Gamma18()}) {
        QString why;
        // On failure `why` receives the reason, which the assertion prints.
        const auto profile = ColourProfile::FromBytes(bytes, &why);
        ASSERT_NE(profile, nullptr) << why.toStdString();
        const ReferenceToSrgb reference(bytes);
        int differ = 0;
        for (int r = 0; r < 256; r += 15)
            for (int g = 0; g < 256; g += 15)
                for (int b = 0; b < 256; b += 15) {
                    const TColor stored = RGBColor(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
                    const TColor expected = reference(stored);
                    const TColor got = profile->ToSrgb(stored);
                    EXPECT_TRUE(testsupport::WithinOne(got, expected))
                        << Hex(stored) << " -> " << Hex(got) << ", LittleCMS says " << Hex(expected);
                    // Counts the colours the conversion actually moved, so a profile that changed
                    // nothing would fail the check below.
                    differ += got != stored;
                }
        // Neither profile is sRGB: most colours change.
        EXPECT_GT(differ, 4000);
        // The invalid colour is passed through untouched rather than converted.
        EXPECT_EQ(profile->ToSrgb(clInvalid), clInvalid);
    }
}

TEST(ColourProfile, PaintingBackGivesTheStoredValue)
{
    // Inside sRGB's gamut, what is painted for a converted reading is what
    // the screen stored.
    const auto profile = ColourProfile::FromBytes(testsupport::Gamma18());
    ASSERT_NE(profile, nullptr);
    // v runs 0, 5, …, 255, giving colours such as v = 250 → (250, 5, 185); blue peaks at 127 + 60
    // = 187, so every channel fits a byte and stays away from the gamut's edge.
    for (int v = 0; v < 256; v += 5) {
        const TColor stored = RGBColor(std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v / 2 + 60));
        EXPECT_TRUE(testsupport::WithinOne(profile->FromSrgb(profile->ToSrgb(stored)), stored)) << Hex(stored);
    }
}

TEST(ColourProfile, DescriptionIsTheProfilesOwnName)
{
    // The expected text is the name stored inside each test profile.
    EXPECT_EQ(ColourProfile::FromBytes(testsupport::DisplayP3Like())->Description(), "Test Display P3");
    EXPECT_EQ(ColourProfile::FromBytes(testsupport::Gamma18())->Description(), "Test Gamma 1.8");
}

TEST(ColourProfile, WhatIsNoUsableRgbProfileIsRefusedWithItsReason)
{
    const QByteArray good = testsupport::DisplayP3Like();
    // `garbage` has the good profile's length and its first four bytes, the ICC header's size
    // field, so the size checks pass and only the content is wrong.
    QByteArray garbage(good.size(), 'x');
    garbage.replace(0, 4, good.left(4)); // the size is right, nothing else
    // Each case pairs bytes with the start of the expected reason: 60 bytes is less than the
    // 128-byte ICC header, while half a profile has a full header whose declared size exceeds the
    // bytes given.
    const struct Case {
        const char* name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"empty", QByteArray(), "it is empty"},
        {"shorter than a header", good.left(60), "it is too short to be a colour profile (60 bytes)"},
        {"cut short", good.left(good.size() / 2),
         QStringLiteral("it is cut short: %1 of its %2 bytes").arg(good.size() / 2).arg(good.size())},
        {"not a profile", garbage, "it is no colour profile"},
        {"grey", testsupport::GreyProfile(), "it describes GRAY colours, not RGB"},
    };
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(ColourProfile::FromBytes(c.bytes, &why), nullptr) << c.name;
        // startsWith lets the reason carry further detail after the part checked.
        EXPECT_TRUE(why.startsWith(c.why)) << c.name << ": " << why.toStdString();
    }
}

// The monitors' profiles as the window system publishes them, on a screen
// of two monitors side by side.
class MonitorProfilesTest : public ::testing::Test {
protected:
    // A 200 x 100 screen split into two 100 x 100 monitors, so points with x below 100 fall on
    // monitor 0 and the rest on monitor 1.
    MonitorProfilesTest() : screen_(QImage(200, 100, QImage::Format_RGB32))
    {
        screen_.SetMonitors({QRect(0, 0, 100, 100), QRect(100, 0, 100, 100)});
    }
    testsupport::FakeScreenSource screen_;
};

TEST_F(MonitorProfilesTest, EachMonitorConvertsThroughItsOwnProfile)
{
    const QByteArray p3 = testsupport::DisplayP3Like(), gamma = testsupport::Gamma18();
    screen_.SetProfileProperty(0, p3);
    screen_.SetProfileProperty(1, gamma);
    platform::MonitorProfiles& profiles = *screen_.Profiles();
    const TColor stored = RGBColor(0x33, 0x66, 0x99);
    const TColor viaP3 = ReferenceToSrgb(p3)(stored), viaGamma = ReferenceToSrgb(gamma)(stored);
    // Guards the test itself: if both profiles mapped this colour alike, the per-monitor checks
    // below could pass with the wrong profile.
    ASSERT_FALSE(testsupport::WithinOne(viaP3, viaGamma)) << "the profiles tell the monitors apart";
    EXPECT_TRUE(testsupport::WithinOne(profiles.ToSrgb({10, 10}, stored), viaP3)) << "first monitor";
    EXPECT_TRUE(testsupport::WithinOne(profiles.ToSrgb({150, 10}, stored), viaGamma)) << "second monitor";
    const platform::ProfileUse second = profiles.At({150, 10});
    EXPECT_EQ(second.monitor, 1);
    // Monitor 1 reads the suffixed property, while monitor 0 reads the plain name.
    EXPECT_EQ(second.property, "_ICC_PROFILE_1");
    EXPECT_TRUE(second.converted);
    EXPECT_EQ(second.description, "Test Gamma 1.8");
    EXPECT_EQ(profiles.At({10, 10}).property, "_ICC_PROFILE");
}

TEST_F(MonitorProfilesTest, AChangedPropertyIsFollowed)
{
    const QByteArray p3 = testsupport::DisplayP3Like(), gamma = testsupport::Gamma18();
    platform::MonitorProfiles* profiles = nullptr;
    const TColor stored = RGBColor(200, 40, 90);
    screen_.SetProfileProperty(0, p3);
    // The pointer is taken once; the checks after each property change go through the same object,
    // showing it follows changes without being fetched again.
    profiles = screen_.Profiles();
    EXPECT_TRUE(testsupport::WithinOne(profiles->ToSrgb({5, 5}, stored), ReferenceToSrgb(p3)(stored)));
    screen_.SetProfileProperty(0, gamma);
    EXPECT_TRUE(testsupport::WithinOne(profiles->ToSrgb({5, 5}, stored), ReferenceToSrgb(gamma)(stored)));
    EXPECT_EQ(profiles->At({5, 5}).description, "Test Gamma 1.8");
    screen_.SetProfileProperty(0, std::nullopt);
    // With the property removed, readings come back as stored and no problem is reported, unlike
    // an empty property below.
    EXPECT_EQ(profiles->ToSrgb({5, 5}, stored), stored) << "removed: the screen's value";
    const platform::ProfileUse none = profiles->At({5, 5});
    EXPECT_FALSE(none.converted);
    EXPECT_TRUE(none.problem.isEmpty()) << "no property is no problem";
}

TEST_F(MonitorProfilesTest, ABrokenPropertyCountsAsNoProfileAndSaysWhy)
{
    // Monitor 0 gets the first 300 bytes of a real profile, monitor 1 an empty but present
    // property; both must fall back to the stored value, each with its own reason.
    screen_.SetProfileProperty(0, testsupport::DisplayP3Like().left(300));
    screen_.SetProfileProperty(1, QByteArray());
    platform::MonitorProfiles& profiles = *screen_.Profiles();
    const TColor stored = RGBColor(1, 128, 254);
    EXPECT_EQ(profiles.ToSrgb({5, 5}, stored), stored);
    EXPECT_EQ(profiles.ToSrgb({150, 5}, stored), stored);
    EXPECT_TRUE(profiles.At({5, 5}).problem.startsWith("it is cut short: 300 of its")) << profiles.At({5, 5}).problem.toStdString();
    EXPECT_EQ(profiles.At({150, 5}).problem, "it is empty");
    EXPECT_FALSE(profiles.At({150, 5}).converted);
}

} // namespace
