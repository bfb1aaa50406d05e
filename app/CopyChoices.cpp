#include "app/CopyChoices.h"

#include "app/SamplingMethod.h"
#include "colour/ColorFormats.h"
#include "platform/SettingsStore.h"

namespace {

constexpr const char* kFormatValue = "CopyFormat";
constexpr const char* kCustomValue = "CustomFormat";
constexpr const char* kEachPickValue = "CopyEachPick";

} // namespace

ColorWriter CopyChoices::Writer() const
{
    auto parsed = ColorWriter::Parse(format);
    return parsed ? parsed.value() : ColorWriter(ColorFormat::Html);
}

std::vector<std::string> CopyChoices::Formats() const
{
    std::vector<std::string> formats;
    for (const ColorFormatInfo& f : ColorFormats())
        formats.emplace_back(f.name);
    if (!custom.empty())
        formats.push_back(custom);
    return formats;
}

bool CopyChoices::Keepable(const std::string& format)
{
    return platform::SettingsKey::StringFits(kFormatValue, format)
           && platform::SettingsKey::StringFits(kCustomValue, format);
}

CopyChoices CopyChoices::Load()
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

bool CopyChoices::Save(const CopyChoices& before) const
{
    platform::SettingsKey key;
    if (!key.Open(kSettingsKey, true))
        return false;
    bool ok = true;
    if (format != before.format)
        ok = key.WriteString(kFormatValue, format) && ok;
    if (custom != before.custom)
        ok = key.WriteString(kCustomValue, custom) && ok;
    if (copyEachPick != before.copyEachPick)
        ok = key.WriteInteger(kEachPickValue, copyEachPick ? 1 : 0) && ok;
    return ok;
}

QString MenuText(const std::string& text)
{
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString Capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
