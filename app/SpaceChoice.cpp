/*
 * Builds the File menu's submenu of reading spaces and holds the space chosen. The constructor
 * makes one checkable item per space in an exclusive action group, indexed by StoredNumber, and
 * checks the kept choice. Choose keeps the menu, the member, the signal and the store in step. The
 * conversions hand the screen and the current choice to the free AsRead and AsPainted functions,
 * and Hint caches its text per profile use.
 */
#include "app/SpaceChoice.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include "app/Settings.h"
#include "platform/MonitorProfiles.h"
#include "platform/ScreenSource.h"
#include "platform/Translation.h"

using translation::Tr;

TSpaceChoice::TSpaceChoice(QMenu* fileMenu, QAction* before, QWidget* window)
    : QObject(window), window_(window), menu_(new QMenu(Tr("MainWindow", "Read Colours"), fileMenu))
{
    auto* group = new QActionGroup(menu_);
    for (ReadingSpace s : kReadingSpaces) {
        QAction* item = menu_->addAction(Tr("MainWindow", SpaceMenuText(s)));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, s] { Choose(s); });
        items_[StoredNumber(s)] = item;
    }
    fileMenu->insertMenu(before, menu_);
    const QString why = WhyUnavailable();
    if (!why.isEmpty()) {
        menu_->setEnabled(false);
        menu_->menuAction()->setToolTip(why);
        fileMenu->setToolTipsVisible(true);
    }
    space_ = settings::Space().value_or(ReadingSpace::Screen);
    Item(space_)->setChecked(true);
}

QString TSpaceChoice::WhyUnavailable()
{
    if (!platform::IsWaylandSession())
        return QString();
    return Tr("MainWindow", "Not on a Wayland desktop: the desktop hands its colours over as sRGB already");
}

void TSpaceChoice::Choose(ReadingSpace space)
{
    // The item is checked before the early return, so a call from code rather than the menu still
    // leaves the menu showing the choice.
    Item(space)->setChecked(true);
    if (space == space_)
        return;
    space_ = space;
    // Emitted before the write, so the new space is used even when it cannot be kept.
    emit Changed(space);
    if (!settings::SetSpace(space))
        QMessageBox::warning(window_, QApplication::applicationName(),
                             Tr("MainWindow", "The choice is used, but it cannot be kept for the next start: the "
                                              "settings file cannot be written."));
}

TColor TSpaceChoice::AsRead(QPoint at, TColor stored) const
{
    return ::AsRead(platform::Screen(), space_, at, stored);
}

TColor TSpaceChoice::AsPainted(QPoint at, TColor read) const
{
    return ::AsPainted(platform::Screen(), space_, at, read);
}

TColor TSpaceChoice::ShownAs(const QWidget* shownOn, TColor read) const
{
    if (space_ == ReadingSpace::Screen || !shownOn)
        return read;
    // The widget's centre, in physical pixels, picks the monitor whose profile the colour is
    // painted for.
    return AsPainted(platform::ToPhysical(shownOn->mapToGlobal(shownOn->rect().center())), read);
}

QString TSpaceChoice::Hint(QPoint at)
{
    platform::MonitorProfiles* profiles = space_ == ReadingSpace::Srgb ? platform::Screen().Profiles() : nullptr;
    if (!profiles)
        return QString();
    platform::ProfileUse use = profiles->At(at);
    // An empty hint_ forces the first text to be made even when `use` equals the default-built
    // hintUse_.
    if (use != hintUse_ || hint_.isEmpty()) {
        hint_ = ReadingHint(use);
        hintUse_ = std::move(use);
    }
    return hint_;
}
