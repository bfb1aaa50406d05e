#pragma once
// A monitor's ICC colour profile, read with LittleCMS, and what it takes to
// turn the values a screen stores into sRGB (IEC 61966-2.1) and back.
// Colour-managed programs convert their sRGB colours into the monitor's
// profile before they draw, so on a profiled monitor the screen holds the
// monitor's values; through the profile a reading gets back the sRGB colour
// the program drew. Relative colorimetric, 8 bits a channel, as the readouts
// show colours.
#include <QByteArray>
#include <QString>

#include <memory>

#include "colour/ColorTypes.h"

namespace platform {

class ColourProfile {
public:
    // The profile in `bytes`, or null when they hold no RGB profile whose
    // colours can be turned into sRGB; then `why` says why ("it is empty",
    // "it is cut short: 120 of its 3144 bytes", "it describes CMYK colours,
    // not RGB").
    static std::unique_ptr<ColourProfile> FromBytes(const QByteArray& bytes, QString* why = nullptr);
    ~ColourProfile();
    ColourProfile(const ColourProfile&) = delete;
    ColourProfile& operator=(const ColourProfile&) = delete;

    // What the profile calls itself (its description tag), empty when it
    // names nothing.
    const QString& Description() const { return description_; }
    // A value the screen stores, as sRGB. clInvalid stays as it is.
    TColor ToSrgb(TColor stored) const;
    // What the screen must store to show the sRGB colour `srgb`; the
    // transform is made on first use. clInvalid stays as it is.
    TColor FromSrgb(TColor srgb) const;

private:
    struct Handles;
    explicit ColourProfile(std::unique_ptr<Handles> handles, QString description);

    std::unique_ptr<Handles> handles_;
    QString description_;
};

} // namespace platform
