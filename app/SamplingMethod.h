#pragma once
// How a colour is read under the pointer: one pixel, or the average of the
// 3 x 3 or 5 x 5 block around it. The number is what the settings store
// keeps and what the options dialog's items are counted by.
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where the settings are kept (the sampling method, and the copy formats
// chosen in the window), and the method's value there.
inline constexpr const char* kSettingsKey = "Software\\RGB Colour Picker";
inline constexpr const char* kMethodValue = "Method";

enum class SamplingMethod : std::uint8_t { SinglePixel = 0, Average3x3 = 1, Average5x5 = 2 };

inline constexpr std::array<SamplingMethod, 3> kSamplingMethods{
    SamplingMethod::SinglePixel, SamplingMethod::Average3x3, SamplingMethod::Average5x5};

// The number kept in the settings store.
constexpr std::uint8_t StoredNumber(SamplingMethod m) { return std::uint8_t(m); }

// The method a stored number stands for. The store keeps 32 bits, of which
// only the low byte has ever been read: 256 reads as single pixel. Anything
// else past 2 is no method this program knows.
constexpr std::optional<SamplingMethod> MethodFromStored(std::int32_t value)
{
    const auto low = std::uint8_t(value);
    if (low > 2)
        return std::nullopt;
    return SamplingMethod(low);
}

// The side of the block read under the pointer: 1, 3 or 5.
constexpr int BlockSize(SamplingMethod m) { return 1 + 2 * int(m); }

// The window's caption while a pick is under way, after "Picking ", in
// English; the window shows it translated.
constexpr const char* PickCaptionText(SamplingMethod m)
{
    constexpr const char* texts[3] = {QT_TRANSLATE_NOOP("MainWindow", "Single Pixel..."),
                                      QT_TRANSLATE_NOOP("MainWindow", "3x3 Average..."),
                                      QT_TRANSLATE_NOOP("MainWindow", "5x5 Average...")};
    return texts[StoredNumber(m)];
}

// The options dialog's item for it, in English; the dialog shows it
// translated.
constexpr const char* OptionText(SamplingMethod m)
{
    constexpr const char* texts[3] = {QT_TRANSLATE_NOOP("Options", "&Single Pixel"),
                                      QT_TRANSLATE_NOOP("Options", "&3 x 3 Average"),
                                      QT_TRANSLATE_NOOP("Options", "&5 x 5 Average")};
    return texts[StoredNumber(m)];
}

// The method's name on the command line (--method): single, 3x3, 5x5.
constexpr std::string_view MethodName(SamplingMethod m)
{
    constexpr std::string_view names[3] = {"single", "3x3", "5x5"};
    return names[StoredNumber(m)];
}

constexpr std::optional<SamplingMethod> MethodNamed(std::string_view name)
{
    for (SamplingMethod m : kSamplingMethods)
        if (MethodName(m) == name)
            return m;
    return std::nullopt;
}

// The names --method takes, as a message lists them: "single, 3x3 or 5x5"
// (with `lastJoin` before the last).
inline std::string MethodChoices(std::string_view lastJoin = " or ")
{
    std::string text;
    for (std::size_t i = 0; i < kSamplingMethods.size(); ++i) {
        if (i > 0)
            text += i + 1 == kSamplingMethods.size() ? lastJoin : ", ";
        text += MethodName(kSamplingMethods[i]);
    }
    return text;
}
