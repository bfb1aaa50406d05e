#include <QApplication>

#include <cstdio>
#include <memory>

#include "app/About.h"
#include "app/HuelarkMain.h"
#include "app/HuelarkOpt.h"
#include "app/StartupGuard.h"
#include "platform/ScreenSource.h"

int main(int argc, char** argv)
{
    QString note;
    platform::ChooseQtPlatform(&note);
    if (!note.isEmpty())
        std::fprintf(stderr, "%s\n", note.toLocal8Bit().constData());
    auto guard = std::make_unique<StartupGuard>();
    QApplication app(argc, argv);
    guard.reset();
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
