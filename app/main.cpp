#include <QApplication>

#include <cstring>
#include <memory>
#include <optional>

#include "app/About.h"
#include "app/CommandLine.h"
#include "app/HuelarkMain.h"
#include "app/HuelarkOpt.h"
#include "app/StandardStreams.h"
#include "app/StartupGuard.h"
#include "platform/ClipboardKeeper.h"
#include "platform/ScreenSource.h"
#include "platform/Translation.h"

int main(int argc, char** argv)
{
    // Before anything opens a file or a connection.
    streams::Secure();
    // The process that keeps a copied text on the clipboard (see --copy).
    if (argc == 2 && std::strcmp(argv[1], platform::kServeClipboardOption) == 0)
        return platform::ServeClipboard(argc, argv);
    // The user's language, for the commands' texts as for the window's.
    translation::Load();
    // The commands run before anything of Qt exists, so they need no display.
    if (const std::optional<int> status = RunCommandLine(argc, argv))
        return *status;
    QString note;
    platform::ChooseQtPlatform(&note);
    if (!note.isEmpty())
        streams::Say(note.toStdString());
    auto guard = std::make_unique<StartupGuard>();
    QApplication app(argc, argv);
    guard.reset();
    translation::Install();
    QApplication::setApplicationName("Tinquor");
    QApplication::setApplicationVersion(QStringLiteral(TINQUOR_VERSION));
    // Ties the window to its desktop entry (and so to its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral(TINQUOR_APP_ID));

    TMainForm main;
    TOptForm options(&main);
    TAboutBox about(&main);
    main.SetDialogs(&options, &about);
    main.show();
    return QApplication::exec();
}
