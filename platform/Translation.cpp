#include "platform/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "colour/Message.h"

namespace translation {
namespace {

// The program's own translation and Qt's. They live as long as the process:
// the application they are installed into may come and go (the tests make
// one, a command makes its own).
struct Loaded {
    std::unique_ptr<QTranslator> own, qt;
    QCoreApplication* installedIn = nullptr;
};

Loaded& Current()
{
    static Loaded loaded;
    return loaded;
}

QString ProgramFolder()
{
#ifdef Q_OS_LINUX
    // Before the application exists as well.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!self.isEmpty())
        return QFileInfo(self).absolutePath();
#endif
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace

QStringList Folders()
{
    const QString folder = ProgramFolder();
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    return {QDir::cleanPath(dir.filePath(QStringLiteral(TINQUOR_TRANSLATIONS_FROM_BIN))),
            QDir::cleanPath(dir.filePath(QStringLiteral(TINQUOR_BUILD_TRANSLATIONS_FROM_BIN)))};
}

bool Load(const QLocale& locale)
{
    Unload();
    // As gettext does: a program run under "C" speaks its own texts, whatever
    // LANGUAGE lists.
    if (locale.language() == QLocale::C)
        return false;
    Loaded& loaded = Current();
    auto own = std::make_unique<QTranslator>();
    for (const QString& folder : Folders()) {
        // Only a file of a language the locale names: no tinquor.qm is made,
        // and "C" finds nothing.
        if (own->load(locale, QStringLiteral("tinquor"), QStringLiteral("_"), folder)) {
            loaded.own = std::move(own);
            break;
        }
    }
    // Qt's own only with the program's: a window half in one language and
    // half in another is worse than one wholly in English.
    if (loaded.own) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            loaded.qt = std::move(qt);
    }
    if (QCoreApplication::instance())
        Install();
    return loaded.own != nullptr;
}

void Install()
{
    Loaded& loaded = Current();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || loaded.installedIn == app || !loaded.own)
        return;
    if (loaded.qt)
        QCoreApplication::installTranslator(loaded.qt.get());
    QCoreApplication::installTranslator(loaded.own.get());
    loaded.installedIn = app;
}

void Unload()
{
    Loaded& loaded = Current();
    if (loaded.installedIn && loaded.installedIn == QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(loaded.own.get());
        QCoreApplication::removeTranslator(loaded.qt.get());
    }
    loaded = Loaded{};
}

QString Language()
{
    const Loaded& loaded = Current();
    return loaded.own ? loaded.own->language() : QString();
}

QString Tr(const char* context, const char* source, const char* disambiguation, int n)
{
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, source, disambiguation, n);
    // No application yet: looked up directly, as the application would.
    QString text;
    if (const Loaded& loaded = Current(); loaded.own)
        text = loaded.own->translate(context, source, disambiguation, n);
    if (text.isNull())
        text = QString::fromUtf8(source);
    if (n >= 0)
        text.replace(QStringLiteral("%n"), QString::number(n));
    return text;
}

std::string Said(const Message& message)
{
    return FillIn(Tr("Colour", message.Pattern().c_str()).toStdString(), message.Args());
}

} // namespace translation
