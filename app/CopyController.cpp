/*
 * Holds the copy choices read from the settings store at construction. Choose, MakeCustom and
 * SetCopyEachPick each copy them, edit the copy and pass it to Change, which stores it, adopts it,
 * emits Changed and, the first time the store refuses, NotKept. FillMenu rebuilds the Copy As menu
 * from the current choices, and PickTaken copies a picked colour when copying each pick is on.
 */
#include "app/CopyController.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "app/Settings.h"
#include "platform/Translation.h"

TCopyController::TCopyController(QObject* parent) : QObject(parent), choices_(settings::Copying()) {}

void TCopyController::Put(const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }

void TCopyController::FillMenu(
    QMenu* menu, TColor shown,
    const std::function<void(const std::string& format, const ColorWriter& writer)>& clicked) const
{
    menu->clear();
    // The group makes the items radio items; clear() leaves the last one.
    qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(menu);
    for (const std::string& format : choices_.Formats()) {
        const auto writer = ColorWriter::Parse(format);
        // A format that does not parse shows its translated parse message in place of a sample.
        const std::string text = writer ? writer.value().Write(shown) : translation::Said(writer.message());
        QAction* item = menu->addAction(MenuText(format) + QLatin1Char('\t') + MenuText(text));
        item->setCheckable(true);
        // Only the item matching the chosen format is checked; if none matches, none is.
        item->setChecked(format == choices_.format);
        item->setData(QString::fromStdString(format));
        group->addAction(item);
        // Only items whose format parses get a handler, which captures the format and its writer
        // by value.
        if (writer)
            QObject::connect(item, &QAction::triggered, menu,
                             [clicked, format, w = writer.value()] { clicked(format, w); });
    }
}

void TCopyController::Choose(const std::string& format)
{
    CopyChoices next = choices_;
    next.format = format;
    Change(next);
}

void TCopyController::MakeCustom(const std::string& format)
{
    // The template made is kept and, where it reads, chosen: one change to
    // the store for both.
    CopyChoices next = choices_;
    next.custom = format;
    // A template that does not parse is still kept as the custom one, but the chosen format stays
    // as it was.
    if (ColorWriter::Parse(format))
        next.format = format;
    Change(next);
}

void TCopyController::SetCopyEachPick(bool on)
{
    CopyChoices next = choices_;
    next.copyEachPick = on;
    Change(next);
}

void TCopyController::PickTaken(TColor colour) const
{
    // The writer falls back to html when the kept format no longer parses.
    if (choices_.copyEachPick)
        Put(choices_.Writer().Write(colour));
}

void TCopyController::Change(const CopyChoices& next)
{
    // Chosen for now whatever happens; kept for the next start if the store
    // takes it.
    const bool kept = settings::SetCopying(next, choices_);
    // Changed says whether what a Copy As menu offers or checks differs; toggling copy-each-pick
    // alone gives false.
    const bool formatChanged = next.format != choices_.format || next.custom != choices_.custom;
    choices_ = next;
    emit Changed(formatChanged);
    if (!kept && !notKeptTold_) {
        notKeptTold_ = true;
        emit NotKept();
    }
}
