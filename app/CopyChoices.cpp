/*
 * Derives from the kept copy choices the writer to use and the list a format menu offers, and
 * prepares texts for menus and messages.
 */
#include "app/CopyChoices.h"

#include "colour/ColorFormats.h"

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

QString MenuText(const std::string& text)
{
    // Qt reads a single ampersand as a shortcut marker; doubled, it shows as itself.
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString Capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}
