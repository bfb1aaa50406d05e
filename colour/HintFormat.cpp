/*
 * Expands hint formats by plain text substitution. Each expander builds a table of tokens and
 * their texts for one colour or hue. ExpandPlaceholders then runs ReplaceAllNoCase once per entry,
 * and each pass reads the whole output of the one before. ExpandHintFormat converts the colour to
 * HSL, HSV, CMYK, XYZ, Lab and LCh before any replacement, so every model is computed even when
 * the format uses none of them.
 */
#include "colour/HintFormat.h"


#include "colour/AsciiCase.h"
#include "colour/ColorCIE.h"
#include "colour/ColorCMYK.h"
#include "colour/ColorHSL.h"
#include "colour/ColorHSV.h"
#include "colour/ColorHexText.h"
#include "colour/Rounding.h"

std::string ReplaceAllNoCase(std::string_view text, std::string_view token, std::string_view value)
{
    // An empty token returns the text unchanged, and a token longer than the text cannot match.
    // The check also keeps last from wrapping below zero.
    if (token.empty() || token.size() > text.size())
        return std::string(text);
    std::string result;
    result.reserve(text.size() + value.size());
    // last is the final start position where a whole token still fits; for text "a%R" and token
    // "%r", last is 1 and "%R" there matches.
    const std::size_t last = text.size() - token.size();
    std::size_t copied = 0;
    std::size_t pos = 0;
    while (pos <= last) {
        if (EqualNoCase(text.substr(pos, token.size()), token)) {
            // copied marks where the unmatched text begins, and that span goes out before the
            // value. The search reads text, never result, so a value that contains the token stays
            // as it is.
            result.append(text, copied, pos - copied);
            result.append(value);
            pos += token.size();
            copied = pos;
        } else {
            ++pos;
        }
    }
    result.append(text, copied, std::string_view::npos);
    return result;
}

std::string ExpandPlaceholders(std::string_view format, std::span<const THintPlaceholder> placeholders)
{
    std::string text(format);
    for (const THintPlaceholder& p : placeholders)
        text = ReplaceAllNoCase(text, p.Token, p.Value);
    return text;
}

std::string ExpandHintFormat(std::string_view format, TColor c)
{
    int hslH, hslS, hslL;
    ColorToHSL(c, hslH, hslS, hslL);
    int hsvH, hsvS, hsvV;
    RGBChannelsToHSV(GetRValue(c), GetGValue(c), GetBValue(c), hsvH, hsvS, hsvV);
    int cyan, magenta, yellow, key;
    CMYKFromColor(c, cyan, magenta, yellow, key);
    const XYZColor xyz = XYZFromColor(c);
    double labL, labA, labB;
    LabFromXYZ(xyz, labL, labA, labB);
    double lchL, lchC, lchH;
    LChFromLab(labL, labA, labB, lchL, lchC, lchH);

    // Lab, LCh and XYZ come as doubles and are rounded to whole numbers with Round; the other
    // models already come as ints.
    const auto rounded = [](double v) { return std::to_string(Round(v)); };
    const auto integer = [](int v) { return std::to_string(v); };

    // The order is the contract: longer placeholders before the shorter
    // ones that share their start.
    const THintPlaceholder steps[] = {
        {"%hex", ColorToHexText(c)},
        {"%cieL", rounded(labL)},
        {"%cieA", rounded(labA)},
        {"%cieB", rounded(labB)},
        {"%cieX", rounded(xyz.X)},
        {"%cieY", rounded(xyz.Y)},
        {"%cieZ", rounded(xyz.Z)},
        {"%cieC", rounded(lchC)},
        {"%cieH", rounded(lchH)},
        {"%hslH", integer(hslH)},
        {"%hslS", integer(hslS)},
        {"%hslL", integer(hslL)},
        {"%hsvH", integer(hsvH)},
        {"%hsvS", integer(hsvS)},
        {"%hsvV", integer(hsvV)},
        {"%r", integer(GetRValue(c))},
        {"%g", integer(GetGValue(c))},
        {"%b", integer(GetBValue(c))},
        {"%c", integer(cyan)},
        {"%m", integer(magenta)},
        {"%y", integer(yellow)},
        {"%k", integer(key)},
        {"%h", integer(hslH)},
        {"%l", integer(hslL)},
        {"%v", integer(hsvV)},
    };

    return ExpandPlaceholders(format, steps);
}

std::string ExpandScreenHintFormat(std::string_view format, TColor c)
{
    // "%h" comes last here, so "%hex" in this format becomes the hex digits followed by "ex".
    const THintPlaceholder steps[] = {
        {"%r", std::to_string(GetRValue(c))},
        {"%g", std::to_string(GetGValue(c))},
        {"%b", std::to_string(GetBValue(c))},
        {"%h", ColorToHexText(c)},
    };
    return ExpandPlaceholders(format, steps);
}

std::string ExpandHueHintFormat(std::string_view format, int hue)
{
    const THintPlaceholder steps[] = {{"%h", std::to_string(hue)}};
    return ExpandPlaceholders(format, steps);
}
