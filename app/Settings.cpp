/*
 * Each function opens the settings key afresh through platform::SettingsKey, reads or writes one
 * named value, and holds no state between calls. An absent key or value gives nothing or a default
 * rather than an error. Open's second argument is true for the start's method, the copy choices
 * and the loupe zoom, and false for the plain reads and SetMethod.
 */
#include "app/Settings.h"

#include "platform/SettingsStore.h"

namespace settings {
namespace {

// The names of the values in the store.
constexpr const char* kFormatValue = "CopyFormat";
constexpr const char* kCustomValue = "CustomFormat";
constexpr const char* kEachPickValue = "CopyEachPick";
constexpr const char* kLoupeZoomValue = "LoupeZoom";

} // namespace

std::optional<SamplingMethod> Method()
{
    platform::SettingsKey key;
    std::int32_t value = 0;
    if (!key.Open(kSettingsKey, false) || !key.ReadInteger(kMethodValue, value))
        return std::nullopt;
    return MethodFromStored(value);
}

SamplingMethod MethodAtStart()
{
    platform::SettingsKey key;
    std::int32_t value = 0;
    const bool read = key.Open(kSettingsKey, true) && key.ReadInteger(kMethodValue, value);
    // A value that cannot be read, or that names no method, falls through to the write below. A
    // stored 7 is rewritten as 0 and single pixel is returned. A stored 256 reads as single pixel
    // (low byte 0) and is left as it is.
    if (const std::optional<SamplingMethod> stored = read ? MethodFromStored(value) : std::nullopt)
        return *stored;
    key.WriteInteger(kMethodValue, StoredNumber(SamplingMethod::SinglePixel));
    return SamplingMethod::SinglePixel;
}

bool SetMethod(SamplingMethod method)
{
    platform::SettingsKey key;
    return key.Open(kSettingsKey, false) && key.WriteInteger(kMethodValue, StoredNumber(method));
}

CopyChoices Copying()
{
    CopyChoices c;
    platform::SettingsKey key;
    if (!key.Open(kSettingsKey, false))
        return c;
    std::string text;
    if (key.ReadString(kFormatValue, text) && ColorWriter::Parse(text))
        c.format = text;
    if (key.ReadString(kCustomValue, text) && ColorWriter::Parse(text))
        c.custom = text;
    std::int32_t on = 0;
    if (key.ReadInteger(kEachPickValue, on))
        c.copyEachPick = on != 0;
    return c;
}

bool SetCopying(const CopyChoices& next, const CopyChoices& before)
{
    platform::SettingsKey key;
    if (!key.Open(kSettingsKey, true))
        return false;
    bool ok = true;
    // The write comes before `&& ok` so that an earlier failure does not skip it; every changed
    // value is still tried.
    if (next.format != before.format)
        ok = key.WriteString(kFormatValue, next.format) && ok;
    if (next.custom != before.custom)
        ok = key.WriteString(kCustomValue, next.custom) && ok;
    if (next.copyEachPick != before.copyEachPick)
        ok = key.WriteInteger(kEachPickValue, next.copyEachPick ? 1 : 0) && ok;
    return ok;
}

bool KeepsFormat(const std::string& format)
{
    // Both names are checked because the same text may be kept under either value.
    return platform::SettingsKey::StringFits(kFormatValue, format)
           && platform::SettingsKey::StringFits(kCustomValue, format);
}

std::optional<int> LoupeZoom()
{
    platform::SettingsKey key;
    std::int32_t value = 0;
    if (!key.Open(kSettingsKey, false) || !key.ReadInteger(kLoupeZoomValue, value))
        return std::nullopt;
    return value;
}

bool SetLoupeZoom(int cellSize)
{
    platform::SettingsKey key;
    return key.Open(kSettingsKey, true) && key.WriteInteger(kLoupeZoomValue, cellSize);
}

} // namespace settings
