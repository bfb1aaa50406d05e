#include "platform/PortalToken.h"

#include <QDir>
#include <QFileInfo>

#include "platform/SafeFile.h"

namespace platform {

namespace {

// Never through a link, never another user's file, written for the user
// alone.
constexpr SafeFile::Policy kTokenFile{SafeFile::Links::Refuse, true};

} // namespace

bool PlausiblePortalToken(const QString& token)
{
    if (token.isEmpty() || token.toUtf8().size() > kMaxPortalTokenBytes)
        return false;
    for (const QChar c : token)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

QString ReadPortalToken(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The token and its line ending; a longer file is no token.
    QByteArray bytes;
    if (SafeFile(path, kTokenFile).ReadAll(bytes, kMaxPortalTokenBytes + 2) != SafeFile::Status::Ok)
        return {};
    const QString token = QString::fromUtf8(bytes).trimmed();
    return PlausiblePortalToken(token) ? token : QString();
}

bool WritePortalToken(const QString& path, const QString& token)
{
    if (path.isEmpty() || !PlausiblePortalToken(token))
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return SafeFile(path, kTokenFile).Replace(token.toUtf8() + '\n') == SafeFile::Status::Ok;
}

} // namespace platform
