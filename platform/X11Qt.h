#pragma once
// Qt's own X connection, for the X11 pieces that work on it: nothing unless
// the program runs on Qt's xcb platform.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

typedef struct xcb_connection_t xcb_connection_t;

namespace platform {

inline QNativeInterface::QX11Application* QtX11()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

inline xcb_connection_t* QtConnection()
{
    auto* x11 = QtX11();
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
