#pragma once
// The choice of what colours read from the screen are taken as (see
// app/ReadingSpace.h): its submenu in the File menu, kept in the settings
// store, and what the window's ticks make of a reading and say of it. On a
// Wayland desktop the submenu is shown unavailable: what the desktop hands
// over is sRGB already.
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>

#include "app/ReadingSpace.h"
#include "colour/ColorTypes.h"
#include "platform/MonitorProfiles.h"

class QAction;
class QMenu;
class QWidget;

class TSpaceChoice : public QObject {
    Q_OBJECT
public:
    // Puts the submenu into `fileMenu` before `before`, and takes the choice
    // kept (the screen's values where none is).
    TSpaceChoice(QMenu* fileMenu, QAction* before, QWidget* window);

    ReadingSpace Space() const { return space_; }
    // Chosen in the menu: used at once and kept for the next start (a
    // warning says so where it cannot be kept).
    void Choose(ReadingSpace space);

    // A colour read at `at` (physical pixels) as chosen.
    TColor AsRead(QPoint at, TColor stored) const;
    // What to paint at `at` for a colour taken as chosen, to show it as the
    // screen did.
    TColor AsPainted(QPoint at, TColor read) const;
    // What to paint for a colour taken as chosen in `shownOn`, so that it
    // looks on the monitor the widget stands on as the screen showed it.
    TColor ShownAs(const QWidget* shownOn, TColor read) const;
    // Where readings at `at` come from, for the info line's hint; empty
    // with the screen's values chosen. Made again only when the monitor or
    // its profile is another than at the last call.
    QString Hint(QPoint at);
    // Why the choice is not offered here; empty where it is.
    static QString WhyUnavailable();

    QMenu* Menu() const { return menu_; }
    QAction* Item(ReadingSpace space) const { return items_[StoredNumber(space)]; }

signals:
    void Changed(ReadingSpace space);

private:
    QWidget* window_;
    QMenu* menu_;
    std::array<QAction*, 2> items_{};
    ReadingSpace space_ = ReadingSpace::Screen;
    platform::ProfileUse hintUse_;
    QString hint_;
};
