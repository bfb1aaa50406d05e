#pragma once
// What a colour read from the screen is taken as: the value the screen
// stores (the default), or that value turned into sRGB through the colour
// profile of the monitor it was read on, which on a profiled monitor gives
// back the colour a colour-managed program drew. The number is what the
// settings store keeps.
#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "colour/ColorTypes.h"

namespace platform {
class ScreenSource;
struct ProfileUse;
} // namespace platform

enum class ReadingSpace : std::uint8_t { Screen = 0, Srgb = 1 };

inline constexpr std::array<ReadingSpace, 2> kReadingSpaces{ReadingSpace::Screen, ReadingSpace::Srgb};

// The value's name in the settings store.
inline constexpr const char* kSpaceValue = "ReadingSpace";

constexpr std::uint8_t StoredNumber(ReadingSpace s) { return std::uint8_t(s); }
constexpr std::optional<ReadingSpace> SpaceFromStored(std::int32_t value)
{
    if (value < 0 || value > 1)
        return std::nullopt;
    return ReadingSpace(value);
}

// The name on the command line (--space): screen, srgb.
constexpr std::string_view SpaceName(ReadingSpace s)
{
    constexpr std::string_view names[2] = {"screen", "srgb"};
    return names[StoredNumber(s)];
}

constexpr std::optional<ReadingSpace> SpaceNamed(std::string_view name)
{
    for (ReadingSpace s : kReadingSpaces)
        if (SpaceName(s) == name)
            return s;
    return std::nullopt;
}

// The names --space takes, as a message lists them: "screen or srgb".
inline std::string SpaceChoices(std::string_view lastJoin = " or ")
{
    std::string text;
    for (std::size_t i = 0; i < kReadingSpaces.size(); ++i) {
        if (i > 0)
            text += i + 1 == kReadingSpaces.size() ? lastJoin : ", ";
        text += SpaceName(kReadingSpaces[i]);
    }
    return text;
}

// Its item in the File menu's submenu, in English; the window shows it
// translated.
constexpr const char* SpaceMenuText(ReadingSpace s)
{
    constexpr const char* texts[2] = {QT_TRANSLATE_NOOP("MainWindow", "As Stored on Screen"),
                                      QT_TRANSLATE_NOOP("MainWindow", "As sRGB, Through the Monitor's Profile")};
    return texts[StoredNumber(s)];
}

// A colour read at `at` (physical pixels) from `screen`, as `space` takes
// it. Only sources that know the monitors' profiles (X11) convert; the
// others give sRGB already (the desktop's picker, a screen cast) or know no
// profile. clInvalid stays as it is.
TColor AsRead(platform::ScreenSource& screen, ReadingSpace space, QPoint at, TColor stored);
// What a colour taken as `space` must be painted as at `at` to look as the
// screen showed it: the reverse of AsRead.
TColor AsPainted(platform::ScreenSource& screen, ReadingSpace space, QPoint at, TColor read);

// Where readings at `at` come from, for the info line's hint: empty for
// the screen's own values (and where no source knows profiles), else the
// profile and the monitor, or that the monitor has no usable profile.
QString ReadingHint(platform::ScreenSource& screen, ReadingSpace space, QPoint at);
// The same for what the monitor's profile is known to be.
QString ReadingHint(const platform::ProfileUse& use);
// Why a colour read at `at` with sRGB chosen is the screen's value after
// all (the monitor has no profile, or one that cannot be used), for a line
// on standard error; empty where it was converted, or need not be.
QString ReadingNote(platform::ScreenSource& screen, ReadingSpace space, QPoint at);
