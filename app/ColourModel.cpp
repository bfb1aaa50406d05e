#include "app/ColourModel.h"

#include <algorithm>

#include "app/Readouts.h"
#include "colour/ColorHexText.h"

namespace {

constexpr int kShift[4] = {0, 0, 8, 16};

} // namespace

int TColourModel::EditorChannel(int channel) const
{
    if (channel < 1 || channel > 3)
        return 0;
    return int((editor_ >> kShift[channel]) & 0xFF);
}

void TColourModel::SetEditor(TColor c)
{
    const bool red = ChangeChannel(1, GetRValue(c));
    const bool green = ChangeChannel(2, GetGValue(c));
    const bool blue = ChangeChannel(3, GetBValue(c));
    if (red || green || blue)
        emit EditorColourChanged();
}

void TColourModel::SetEditorChannel(int channel, int value)
{
    if (ChangeChannel(channel, value))
        emit EditorColourChanged();
}

bool TColourModel::ChangeChannel(int channel, int value)
{
    if (channel < 1 || channel > 3)
        return false;
    value = std::clamp(value, 0, 255);
    if (EditorChannel(channel) == value)
        return false;
    const TColor mask = TColor(0xFF) << kShift[channel];
    editor_ = (editor_ & ~mask) | (TColor(value) << kShift[channel]);
    emit EditorChanged(channel);
    return true;
}

void TColourModel::SetSample(TColor c, Origin origin)
{
    // Told also when nothing changed: each read hands the colour to the
    // pickers again, taking back what a click in a picker chose.
    sample_ = c;
    origin_ = origin;
    emit SampleChanged();
}

void TColourModel::SetPickUnderWay(bool on)
{
    if (pickUnderWay_ == on)
        return;
    pickUnderWay_ = on;
    emit PickChanged();
}

std::string TColourModel::CopyText(Copy which) const
{
    // The two sample texts carry five blanks after them, as the program has
    // always copied them; before anything is read they are empty.
    constexpr const char* kTrail = "     ";
    switch (which) {
    case Copy::Html:
        return std::string("#").append(ColorToHexText(editor_));
    case Copy::Delphi:
        return origin_ == Origin::None ? std::string() : ColorIdentText(sample_) + kTrail;
    case Copy::RedGreenBlue:
        return origin_ == Origin::None ? std::string() : RGBTripleText(sample_) + kTrail;
    }
    return std::string();
}
