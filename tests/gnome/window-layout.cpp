// Where the parts of the program's main window stand, for the checks that
// drive the real program on a GNOME desktop (tests/gnome/live-check.py): the
// same window, built here and never shown, as the sway suite builds it.
// Prints one JSON object; rectangles are [x, y, width, height]:
//
//   swatch, zoom, pick_button, red_bar   in the window's client area (the
//                                        zoom is its picture, inside the
//                                        panel)
//   copy_menu                            "Copy To ClipBoard" in the menu bar,
//                                        in the client area
//   copy_items  {"Copy HTML": ...}       each entry in the menu's own popup
//   background  [x, y]                   a point of the client area that
//                                        shows the window's own colour
//
// It runs on whatever Qt platform the environment gives (the session's X
// server under GNOME, so fonts and styles are the program's own there).
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Controls.h"
#include "app/HuelarkMain.h"
#include "platform/ScreenSource.h"

namespace {

QJsonArray Rect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

QJsonArray InWindow(const TMainForm& form, const QWidget* w)
{
    return Rect(QRect(w->mapTo(&form, QPoint()), w->size()));
}

// The first point, row by row below the menu bar, with no control on it or
// within three pixels. (The window is never shown, so its controls count as
// they would on the screen: all but those hidden on purpose.)
QPoint Background(const TMainForm& form)
{
    std::vector<QRect> controls;
    for (const QWidget* w : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
            controls.push_back(w->geometry().adjusted(-3, -3, 3, 3));
    for (int y = form.TeMenuBar1->geometry().bottom() + 4; y < form.height() - 3; ++y)
        for (int x = 3; x < form.width() - 3; ++x)
            if (std::none_of(controls.begin(), controls.end(), [&](const QRect& r) { return r.contains(x, y); }))
                return QPoint(x, y);
    return QPoint(-1, -1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Nothing read, nothing asked of the desktop: only the layout counts.
    platform::SetScreen(platform::CreateNoScreenSource());
    int status = 0;
    {
        TMainForm form;
        form.PickTmr->stop();
        form.Timer1->stop();

        QJsonObject items;
        for (QAction* item : form.CopyMenu->actions())
            items.insert(item->text(), Rect(form.CopyMenu->actionGeometry(item)));
        const QRect menu = form.TeMenuBar1->actionGeometry(form.CopyMenu->menuAction());
        const QPoint background = Background(form);
        if (background.x() < 0) {
            std::fprintf(stderr, "window-layout: no point of the window is free of controls\n");
            status = 1;
        }
        const QJsonObject layout{
            {"swatch", InWindow(form, form.MagPnl)},
            {"zoom", InWindow(form, form.Image1)},
            {"pick_button", InWindow(form, form.suiButton1)},
            {"red_bar", InWindow(form, form.RedBox)},
            {"copy_menu", Rect(QRect(form.TeMenuBar1->mapTo(&form, menu.topLeft()), menu.size()))},
            {"copy_items", items},
            {"background", QJsonArray{background.x(), background.y()}},
        };
        std::fputs(QJsonDocument(layout).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputs("\n", stdout);
    }
    platform::SetScreen(nullptr);
    return status;
}
