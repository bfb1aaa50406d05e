// Monitor profiles on a real X server, published as a colour daemon
// publishes them (the root window's _ICC_PROFILE): the X11 reader turns its
// readings into sRGB through them, follows a property changed or removed
// while it runs, takes what is no profile for none, and `tinquor --pick`
// prints the converted colour when sRGB is chosen.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/ReadingSpace.h"
#include "app/SamplingMethod.h"
#include "platform/MonitorProfiles.h"
#include "platform/ScreenSource.h"
#include "platform/SettingsStore.h"
#include "platform/X11ScreenSource.h"
#include "tests/e2e/E2ESupport.h"
#include "tests/support/TestProfiles.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using testsupport::ReferenceToSrgb;
using testsupport::WithinOne;

// A swatch's stored colour, and where it stands.
constexpr QRect kSwatch(300, 300, 40, 40);
const QColor kStored(0x33, 0x66, 0x99);
constexpr TColor kStoredColour = RGBColor(0x33, 0x66, 0x99);

class ProfilesE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        dpy_ = XOpenDisplay(nullptr);
        ASSERT_NE(dpy_, nullptr);
        root_ = DefaultRootWindow(dpy_);
        swatch_ = e2e::ShowSwatch(kSwatch, kStored);
    }
    void TearDown() override
    {
        // The next test sees a root without profiles.
        if (dpy_) {
            for (const char* name : {"_ICC_PROFILE", "_ICC_PROFILE_1"})
                XDeleteProperty(dpy_, root_, XInternAtom(dpy_, name, False));
            XCloseDisplay(dpy_);
        }
    }

    // Sets the first monitor's profile property as a colour daemon does:
    // CARDINAL, 8-bit; `format` other than 8 for a broken one.
    void Publish(const QByteArray& bytes, int format = 8)
    {
        const Atom atom = XInternAtom(dpy_, "_ICC_PROFILE", False);
        std::vector<long> wide(std::size_t(bytes.size() / 4));
        const unsigned char* data = format == 8 ? reinterpret_cast<const unsigned char*>(bytes.constData())
                                                : reinterpret_cast<const unsigned char*>(wide.data());
        const int items = format == 8 ? int(bytes.size()) : int(wide.size());
        XChangeProperty(dpy_, root_, atom, XA_CARDINAL, format, PropModeReplace, data, items);
        XSync(dpy_, False);
    }
    void Remove()
    {
        XDeleteProperty(dpy_, root_, XInternAtom(dpy_, "_ICC_PROFILE", False));
        XSync(dpy_, False);
    }

    Display* dpy_ = nullptr;
    ::Window root_ = 0;
    std::unique_ptr<QWidget> swatch_;
};

TEST_F(ProfilesE2E, ReadingsFollowTheRootsProfileAsItChanges)
{
    platform::X11ScreenSource source;
    ASSERT_TRUE(source.Connected());
    platform::MonitorProfiles& profiles = *source.Profiles();
    const QPoint at = kSwatch.center();
    // Read as the window reads: the pixel first, then its conversion.
    auto read = [&] { return profiles.ToSrgb(at, source.Pixel(at)); };
    ASSERT_EQ(source.Pixel(at), kStoredColour);
    EXPECT_EQ(read(), kStoredColour) << "no profile: the screen's value";

    const QByteArray p3 = testsupport::DisplayP3Like(), gamma = testsupport::Gamma18();
    const TColor viaP3 = ReferenceToSrgb(p3)(kStoredColour), viaGamma = ReferenceToSrgb(gamma)(kStoredColour);
    ASSERT_FALSE(WithinOne(viaP3, viaGamma));
    Publish(p3);
    EXPECT_TRUE(WithinOne(read(), viaP3));
    EXPECT_EQ(profiles.At(at).description, "Test Display P3");
    // Replaced and removed while running: followed without a restart.
    Publish(gamma);
    EXPECT_TRUE(WithinOne(read(), viaGamma));
    EXPECT_EQ(profiles.At(at).description, "Test Gamma 1.8");
    Remove();
    EXPECT_EQ(read(), kStoredColour);
    EXPECT_FALSE(profiles.At(at).converted);
    EXPECT_TRUE(profiles.At(at).problem.isEmpty());
}

TEST_F(ProfilesE2E, APropertyThatIsNoProfileCountsAsNone)
{
    platform::X11ScreenSource source;
    ASSERT_TRUE(source.Connected());
    const QPoint at = kSwatch.center();
    const QByteArray p3 = testsupport::DisplayP3Like();
    const struct Case {
        const char* name;
        QByteArray bytes;
        int format;
        const char* problem;
    } cases[] = {
        {"empty", QByteArray(), 8, "it is empty"},
        {"truncated", p3.left(p3.size() - 100), 8, "it is cut short"},
        {"grey", testsupport::GreyProfile(), 8, "it describes GRAY colours, not RGB"},
        {"32-bit values", p3, 32, "it holds 32-bit values, not the bytes of a profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A good profile first, so that each case is a change the reader follows.
        Publish(p3);
        EXPECT_NE(source.Profiles()->ToSrgb(at, source.Pixel(at)), kStoredColour);
        Publish(c.bytes, c.format);
        EXPECT_EQ(source.Profiles()->ToSrgb(at, source.Pixel(at)), kStoredColour);
        const platform::ProfileUse use = source.Profiles()->At(at);
        EXPECT_FALSE(use.converted);
        EXPECT_TRUE(use.problem.startsWith(QString::fromUtf8(c.problem))) << use.problem.toStdString();
    }
}

class PickSpaceE2E : public ProfilesE2E {
protected:
    void SetUp() override
    {
        ProfilesE2E::SetUp();
        ASSERT_TRUE(config_.isValid());
        platform::SetScreen(nullptr);
    }
    void TearDown() override
    {
        if (pick_.Running())
            e2e::Key("Escape");
        (void)pick_.Finish(3000);
        ProfilesE2E::TearDown();
    }
    void Store(ReadingSpace s)
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        platform::SettingsKey key;
        ASSERT_TRUE(key.Open(kSettingsKey, true));
        ASSERT_TRUE(key.WriteInteger(kSpaceValue, StoredNumber(s)));
    }
    // Picks the swatch's middle with `args`; the decimal colour printed.
    void Pick(const QStringList& args)
    {
        e2e::MovePointer(kSwatch.center().x(), kSwatch.center().y());
        ASSERT_TRUE(pick_.Start(TINQUOR_EXE, QStringList{"--pick", "--format", "decimal"} + args,
                                {"XDG_CONFIG_HOME=" + config_.path()}));
        ASSERT_TRUE(QTest::qWaitFor([] { return !e2e::LoupeOnScreen().isEmpty(); }, 10000)) << "no loupe came up";
        e2e::Click(1);
        ASSERT_TRUE(pick_.Finish());
        EXPECT_EQ(pick_.status, 0) << pick_.err.toStdString();
    }
    static QString Decimal(TColor c)
    {
        return QString("%1, %2, %3\n").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
    }

    QTemporaryDir config_;
    e2e::Command pick_;
};

TEST_F(PickSpaceE2E, TheChoiceKeptOrAskedForSaysWhatIsPrinted)
{
    const QByteArray p3 = testsupport::DisplayP3Like();
    const ReferenceToSrgb viaP3(p3);
    ASSERT_FALSE(WithinOne(viaP3(kStoredColour), kStoredColour)) << "the profile changes the swatch's colour";
    Publish(p3);
    const struct Case {
        const char* name;
        std::optional<ReadingSpace> stored;
        QStringList args;
        TColor printed;
    } cases[] = {
        {"nothing kept: the screen's value", std::nullopt, {}, kStoredColour},
        {"sRGB kept", ReadingSpace::Srgb, {}, viaP3(kStoredColour)},
        {"screen asked over sRGB kept", ReadingSpace::Srgb, {"--space", "screen"}, kStoredColour},
        {"sRGB asked", ReadingSpace::Screen, {"--space=srgb"}, viaP3(kStoredColour)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            Store(*c.stored);
        Pick(c.args);
        const QStringList parts = pick_.out.trimmed().split(", ");
        ASSERT_EQ(parts.size(), 3) << pick_.out.toStdString();
        const TColor got = RGBColor(std::uint8_t(parts[0].toInt()), std::uint8_t(parts[1].toInt()),
                                    std::uint8_t(parts[2].toInt()));
        EXPECT_TRUE(WithinOne(got, c.printed)) << pick_.out.toStdString() << " not " << Decimal(c.printed).toStdString();
        EXPECT_EQ(pick_.err, "");
    }
}

// A real monitor profile, Adobe RGB (1998) as Debian's ghostscript ships
// it: where a colour-managed program draws sRGB #336699 the screen holds the
// profile's value for it. Picked with sRGB chosen that is #336699 again, as
// far as 8 bits of the wider space keep it (2 a channel), and picked as
// stored it is the stored value.
TEST_F(PickSpaceE2E, ARealProfileGivesBackTheColourAColourManagedProgramDrew)
{
    QFile file(QStringLiteral("/usr/share/color/icc/ghostscript/a98.icc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "scripts/install-deps.sh installs libgs-common";
    const QByteArray a98 = file.readAll();
    const TColor drawn = RGBColor(0x33, 0x66, 0x99);
    const TColor stored = ReferenceToSrgb(a98, true)(drawn);
    ASSERT_FALSE(WithinOne(stored, drawn, 2)) << "the profile changes what is stored";
    swatch_ = e2e::ShowSwatch(kSwatch, QColor(GetRValue(stored), GetGValue(stored), GetBValue(stored)));
    Publish(a98);
    auto picked = [&](const QStringList& args) {
        Pick(args);
        const QStringList parts = pick_.out.trimmed().split(", ");
        EXPECT_EQ(parts.size(), 3) << pick_.out.toStdString();
        EXPECT_EQ(pick_.err, "");
        return parts.size() != 3 ? clInvalid
                                 : RGBColor(std::uint8_t(parts[0].toInt()), std::uint8_t(parts[1].toInt()),
                                            std::uint8_t(parts[2].toInt()));
    };
    const TColor asSrgb = picked({"--space", "srgb"});
    EXPECT_TRUE(WithinOne(asSrgb, drawn, 2)) << Decimal(asSrgb).toStdString();
    EXPECT_TRUE(WithinOne(asSrgb, ReferenceToSrgb(a98)(stored))) << "the profile's own inverse";
    EXPECT_EQ(picked({"--space", "screen"}), stored);
}

TEST_F(PickSpaceE2E, WithoutAProfileTheScreensValueIsPrintedAndSaidSo)
{
    Pick({"--space", "srgb"});
    EXPECT_EQ(pick_.out, Decimal(kStoredColour));
    EXPECT_TRUE(pick_.err.startsWith("tinquor: no colour profile for monitor 1")) << pick_.err.toStdString();
    EXPECT_TRUE(pick_.err.contains("_ICC_PROFILE is not set")) << pick_.err.toStdString();
    Publish(QByteArray());
    Pick({"--space", "srgb"});
    EXPECT_EQ(pick_.out, Decimal(kStoredColour));
    EXPECT_TRUE(pick_.err.contains("cannot be used, it is empty")) << pick_.err.toStdString();
    EXPECT_EQ(pick_.err.count(QChar(u'\n')), 1) << "said once: " << pick_.err.toStdString();
}

} // namespace
