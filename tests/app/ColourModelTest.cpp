// The window's colour model and the sampling-method type, without a window.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <vector>

#include "app/ColourModel.h"
#include "app/SamplingMethod.h"

namespace {

TEST(ColourModel, TheEditorChangesChannelByChannelRedFirst)
{
    TColourModel m;
    std::vector<std::pair<int, TColor>> told;
    // Each notification records its channel and the editor colour at that moment, so both the
    // order and the values in between are checked.
    QObject::connect(&m, &TColourModel::EditorChanged, [&](int channel) { told.emplace_back(channel, m.Editor()); });
    // From black, (10, 20, 30) is told as channels 1, 2, 3 in turn, the later channels still 0
    // when an earlier one is told.
    m.SetEditor(RGBColor(10, 20, 30));
    const std::vector<std::pair<int, TColor>> expected{
        {1, RGBColor(10, 0, 0)}, {2, RGBColor(10, 20, 0)}, {3, RGBColor(10, 20, 30)}};
    EXPECT_EQ(told, expected) << "each channel is told as it is set, the others not yet";

    told.clear();
    m.SetEditor(RGBColor(10, 99, 30));
    EXPECT_EQ(told, (std::vector<std::pair<int, TColor>>{{2, RGBColor(10, 99, 30)}})) << "only what differs";
    told.clear();
    m.SetEditor(RGBColor(10, 99, 30));
    // Setting the same colour again, and channels 0 and 4, which lie outside 1..3, change nothing
    // and tell nothing.
    m.SetEditorChannel(0, 5);
    m.SetEditorChannel(4, 5);
    EXPECT_TRUE(told.empty());

    // Blue 300 clamps to 255 and red -4 to 0, leaving green at 99.
    m.SetEditorChannel(3, 300);
    m.SetEditorChannel(1, -4);
    EXPECT_EQ(m.Editor(), RGBColor(0, 99, 255)) << "a channel is clamped to 0..255";
}

TEST(ColourModel, TheWholeColourIsToldOnceAfterItsChannelsWhenItChanged)
{
    TColourModel m;
    // 0 for the whole colour, else the channel.
    std::vector<std::pair<int, TColor>> told;
    QObject::connect(&m, &TColourModel::EditorChanged, [&](int channel) { told.emplace_back(channel, m.Editor()); });
    // The whole-colour signal is recorded as channel 0 so it can share one list with the channel
    // signals and its place after them can be checked.
    QObject::connect(&m, &TColourModel::EditorColourChanged, [&] { told.emplace_back(0, m.Editor()); });
    const TColor c = RGBColor(10, 20, 30);
    const struct {
        std::function<void()> set;
        std::vector<std::pair<int, TColor>> expected;
    } cases[] = {
        {[&] { m.SetEditor(c); }, {{1, RGBColor(10, 0, 0)}, {2, RGBColor(10, 20, 0)}, {3, c}, {0, c}}},
        {[&] { m.SetEditor(c); }, {}},
        {[&] { m.SetEditorChannel(2, 99); }, {{2, RGBColor(10, 99, 30)}, {0, RGBColor(10, 99, 30)}}},
        {[&] { m.SetEditorChannel(2, 99); }, {}},
        {[&] { m.SetEditorChannel(4, 5); }, {}},
    };
    // The cases run in order on one model, each starting from the colour the previous one left;
    // the repeats expect nothing because nothing differs.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        told.clear();
        cases[i].set();
        EXPECT_EQ(told, cases[i].expected) << "case " << i;
    }
}

TEST(ColourModel, EachCopyCommandsTextComesFromTheModel)
{
    TColourModel m;
    m.SetEditor(RGBColor(0x2E, 0x8B, 0x57));
    EXPECT_EQ(m.CopyText(TColourModel::Copy::Html), "#2E8B57");
    // The Delphi and RGB texts stay empty until a sample has been set.
    EXPECT_EQ(m.CopyText(TColourModel::Copy::Delphi), "") << "nothing read yet";
    EXPECT_EQ(m.CopyText(TColourModel::Copy::RedGreenBlue), "");

    // The sample texts are of the last colour read, not of the editor.
    const struct {
        TColor sample;
        const char* delphi;
        const char* rgb;
    } cases[] = {
        {RGBColor(64, 128, 255), "$00FF8040     ", "64, 128, 255     "},
        {RGBColor(255, 0, 0), "clRed     ", "255, 0, 0     "},
        {clInvalid, "$FFFFFFFF     ", "255, 255, 255     "},
    };
    // The Delphi text puts the colour as $00BBGGRR, so (64, 128, 255) becomes $00FF8040, uses a
    // name such as clRed where one exists, and both sample texts end in five spaces; clInvalid
    // reads as $FFFFFFFF and 255, 255, 255. Html follows the editor throughout.
    for (const auto& c : cases) {
        m.SetSample(c.sample, TColourModel::Origin::Live);
        EXPECT_EQ(m.CopyText(TColourModel::Copy::Delphi), c.delphi);
        EXPECT_EQ(m.CopyText(TColourModel::Copy::RedGreenBlue), c.rgb);
        EXPECT_EQ(m.CopyText(TColourModel::Copy::Html), "#2E8B57");
    }
}

TEST(ColourModel, EveryReadIsToldAndAPickCarriesTheEditorsColour)
{
    TColourModel m;
    QSignalSpy samples(&m, &TColourModel::SampleChanged);
    m.SetSample(RGBColor(1, 2, 3), TColourModel::Origin::Live);
    m.SetSample(RGBColor(1, 2, 3), TColourModel::Origin::Live);
    EXPECT_EQ(samples.count(), 2) << "the same colour read again is told again";

    // The pick carries the editor's (7, 8, 9), not the last sample (1, 2, 3).
    QSignalSpy picks(&m, &TColourModel::Picked);
    m.SetEditor(RGBColor(7, 8, 9));
    m.TellPicked(platform::PickOrigin::Desktop);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].value<TColor>(), RGBColor(7, 8, 9));
}

TEST(SamplingMethodType, StoredNumbersAndWhatTheyMean)
{
    const struct {
        std::int32_t stored;
        std::optional<SamplingMethod> method;
    } cases[] = {
        {0, SamplingMethod::SinglePixel}, {1, SamplingMethod::Average3x3}, {2, SamplingMethod::Average5x5},
        {3, std::nullopt},                {-1, std::nullopt},              {255, std::nullopt},
        // Only the low byte has ever been read.
        {256, SamplingMethod::SinglePixel}, {258, SamplingMethod::Average5x5},
    };
    // Only the low byte counts, so 256 reads as 0 and 258 as 2; -1's low byte is 255, which like 3
    // names no method.
    for (const auto& c : cases)
        EXPECT_EQ(MethodFromStored(c.stored), c.method) << c.stored;
    // The block is the side of the square that is read: 1, 3 or 5 pixels.
    EXPECT_EQ(BlockSize(SamplingMethod::SinglePixel), 1);
    EXPECT_EQ(BlockSize(SamplingMethod::Average3x3), 3);
    EXPECT_EQ(BlockSize(SamplingMethod::Average5x5), 5);
}

} // namespace
