/*
 * A window listing the kept picks, where picks_ holds one pick for each row in row order. Reading
 * goes through history::PickHistory() in Reload() or FileChanged(), then ShowPicks() rebuilds the
 * rows and keeps the selection, and ShowContrast() redraws the panel. Delete and Clear write the
 * file and then Reload(). A file watcher exists only between showEvent and hideEvent; its signals
 * restart a 30 ms single-shot timer, so a burst of changes leads to a single FileChanged(). Rows
 * and copies use the copy controller's writer and are redrawn when its format changes.
 */
#include "app/HistoryWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "app/SwatchList.h"
#include "colour/ColorFormats.h"
#include "colour/Contrast.h"
#include "colour/PaletteExport.h"
#include "platform/Palettes.h"
#include "platform/SafeFile.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

QString HowText(platform::PickOrigin how)
{
    switch (how) {
    case platform::PickOrigin::Overlay: return Tr("History", "with the overlay");
    case platform::PickOrigin::Desktop: return Tr("History", "with the desktop's colour picker");
    case platform::PickOrigin::Cast: return Tr("History", "with the overlay, through the screen cast");
    case platform::PickOrigin::Command: return Tr("History", "with tinquor --pick");
    }
    // Reached only for a value outside the four named origins; the tooltip's "how" is then empty.
    return {};
}

// A level as the window names it; the colour library's description of it,
// in the user's language.
QString LevelText(wcag::Level level)
{
    switch (level) {
    case wcag::Level::AA: return Tr("History", "AA");
    case wcag::Level::AALarge: return Tr("History", "AA large text");
    case wcag::Level::AAA: return Tr("History", "AAA");
    case wcag::Level::AAALarge: return Tr("History", "AAA large text");
    }
    return {};
}

// Hex whatever the user chose, because these colours go into a Qt style sheet.
QString CssColour(TColor c) { return QString::fromStdString(FormatColor(c, ColorFormat::Hex)); }

// Becomes ExportTo's failure message: the path and the file's own reason for the status.
QString ExportFailure(const QString& path, const platform::SafeFile& file, platform::SafeFile::Status status)
{
    return Tr("History", "Nothing was exported to %1: %2").arg(path, file.Why(status));
}

} // namespace

THistoryWindow::THistoryWindow(const TColourModel& model, TCopyController& copy, QWidget* parent)
    // Above other windows, as the main window is: beside it, it would
    // otherwise go under it wherever they overlap.
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), model_(model), copy_(copy)
{
    setWindowTitle(Tr("History", "History"));
    auto* layout = new QVBoxLayout(this);

    // The address of ShownAs is passed, not a copy, so a function assigned to it after
    // construction is still the one the swatches use.
    List = new TSwatchList(this, &ShownAs);
    List->setColumnCount(3);
    List->setHeaderLabels({Tr("History", "Colour"), Tr("History", "Name"), Tr("History", "Picked")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    // The colour column takes the spare width; name and time are sized to their contents.
    List->header()->setStretchLastSection(false);
    List->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    List->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    List->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Lets eventFilter take Enter and Return on the list and choose the current row.
    List->installEventFilter(this);
    layout->addWidget(List, 1);
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ChooseRow(item); });
    connect(List, &QTreeWidget::itemSelectionChanged, this, [this] { ShowContrast(); });
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ListContextMenu(at); });
    // Rows dragged onto a palette in the Palettes window are added to it.
    List->setDragEnabled(true);
    List->setDragDropMode(QAbstractItemView::DragOnly);
    PaletteMenu = new QMenu(Tr("History", "Add to &Palette"), this);
    // Rebuilt each time it opens, so it lists the palettes that exist now, including any made
    // since it last opened; with none, a disabled item says how to make one.
    connect(PaletteMenu, &QMenu::aboutToShow, this, [this] {
        PaletteMenu->clear();
        QStringList names;
        palettes::PaletteLibrary().List(names);
        for (const QString& name : names)
            connect(PaletteMenu->addAction(name), &QAction::triggered, this, [this, name] { AddToPalette(name); });
        if (names.isEmpty())
            PaletteMenu->addAction(Tr("History", "No palettes yet (File > Palettes... makes them)"))->setEnabled(false);
    });

    CopyAction = new QAction(Tr("History", "&Copy"), this);
    CopyAction->setShortcut(QKeySequence::Copy);
    // Ctrl+C and Delete work anywhere in this window, not only while the list has focus; adding
    // the actions to the window makes the shortcuts live without any menu showing them.
    CopyAction->setShortcutContext(Qt::WindowShortcut);
    DeleteAction = new QAction(Tr("History", "&Delete"), this);
    DeleteAction->setShortcut(QKeySequence::Delete);
    DeleteAction->setShortcutContext(Qt::WindowShortcut);
    addAction(CopyAction);
    addAction(DeleteAction);
    connect(CopyAction, &QAction::triggered, this, [this] { CopyClick(); });
    connect(DeleteAction, &QAction::triggered, this, [this] { DeleteClick(); });

    auto* contrast = new QGroupBox(Tr("History", "Contrast"), this);
    auto* contrastLayout = new QHBoxLayout(contrast);
    SampleLbl = new QLabel(contrast);
    SampleLbl->setAlignment(Qt::AlignCenter);
    SampleLbl->setMinimumSize(128, 64);
    SampleLbl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QFont sampleFont = SampleLbl->font();
    sampleFont.setPointSizeF(sampleFont.pointSizeF() * 1.4);
    SampleLbl->setFont(sampleFont);
    contrastLayout->addWidget(SampleLbl);
    auto* figures = new QVBoxLayout;
    RatioLbl = new QLabel(contrast);
    RatioLbl->setWordWrap(true);
    figures->addWidget(RatioLbl);
    ColoursLbl = new QLabel(contrast);
    ColoursLbl->setTextFormat(Qt::PlainText);
    // Long formats (oklch, a template) wrap rather than widen the window.
    ColoursLbl->setWordWrap(true);
    ColoursLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures->addWidget(ColoursLbl);
    auto* levels = new QGridLayout;
    // One label per grid row; their texts are set in ShowContrast().
    for (std::size_t i = 0; i < LevelLbls.size(); ++i) {
        LevelLbls[i] = new QLabel(contrast);
        levels->addWidget(LevelLbls[i], int(i), 0);
    }
    figures->addLayout(levels);
    figures->addStretch(1);
    contrastLayout->addLayout(figures, 1);
    layout->addWidget(contrast);
    // As high with a contrast shown as without: the list above keeps its
    // rows where they are when the selection changes.
    RatioLbl->setText(Tr("History", "Contrast %1 : 1").arg(QStringLiteral("21.00")));
    ColoursLbl->setText(Tr("History", "%1 on %2").arg(QStringLiteral("#FFFFFF"), QStringLiteral("#000000")));
    for (QLabel* l : LevelLbls)
        l->setText(Tr("History", "%1: %2").arg(LevelText(wcag::Level::AALarge), Tr("History", "pass")));
    // Measured while every label is visible and holds its widest text; ShowPicks() below then
    // clears or hides them.
    contrast->setMinimumHeight(contrast->sizeHint().height());

    auto* bottom = new QHBoxLayout;
    StatusLbl = new QLabel(this);
    StatusLbl->setWordWrap(true);
    StatusLbl->setTextFormat(Qt::PlainText);
    bottom->addWidget(StatusLbl, 1);
    ExportBtn = new QPushButton(Tr("History", "&Export..."), this);
    ClearBtn = new QPushButton(Tr("History", "C&lear"), this);
    bottom->addWidget(ExportBtn);
    bottom->addWidget(ClearBtn);
    layout->addLayout(bottom);
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });

    // Taken against the editor's colour, the contrast follows the editor.
    connect(&model_, &TColourModel::EditorColourChanged, this, [this] {
        // Only a single selected row is compared with the editor's colour; two rows are compared
        // with each other.
        if (isVisible() && List->selectedItems().size() == 1)
            ShowContrast();
    });
    // Starting a running single-shot timer restarts it, so several watcher signals within 30 ms
    // cause one read.
    reloadSoon_ = new QTimer(this);
    reloadSoon_->setSingleShot(true);
    reloadSoon_->setInterval(30);
    connect(reloadSoon_, &QTimer::timeout, this, [this] { FileChanged(); });

    resize(380, 460);
    // Empties the list, disables Export and Clear, and shows the prompt until the first read.
    ShowPicks({});
    // Rows are written in the format last chosen.
    connect(&copy_, &TCopyController::Changed, this, [this](bool formatChanged) {
        // Changing only whether each pick is copied does not redraw the rows. A hidden window is
        // redrawn with the new writer by the Reload() in showEvent.
        if (formatChanged && isVisible())
            ShowPicks(picks_);
    });
}

// A failed read still shows whatever picks came back and puts the reason on the status line.
void THistoryWindow::Reload()
{
    std::vector<history::Pick> picks;
    const history::Result read = history::PickHistory().Read(picks);
    if (!read)
        Say(read.message);
    ShowPicks(std::move(picks));
    // The file may have been made or replaced, so the watched paths are set again.
    Watch();
}

void THistoryWindow::FileChanged()
{
    // Most often the window's own write, which Reload() has shown already:
    // the rows are made again only when the picks differ.
    std::vector<history::Pick> picks;
    const history::Result read = history::PickHistory().Read(picks);
    if (!read)
        Say(read.message);
    if (picks != picks_)
        ShowPicks(std::move(picks));
    // Set again for the same reason as in Reload(): the file may have come, gone or been replaced.
    Watch();
}

void THistoryWindow::PickKept(const history::Result& kept)
{
    if (!kept) {
        Say(kept.message);
        // Set after Say(), which clears the flag, so the flag marks this message.
        statusSaysPickNotKept_ = true;
    } else if (statusSaysPickNotKept_) {
        // A pick kept after a failed one clears only that failure's message; any other message
        // stays.
        Say(QString());
    }
    // A hidden window reads nothing now; showEvent reloads it when it opens.
    if (isVisible())
        Reload();
}

void THistoryWindow::Say(const QString& message)
{
    // The history's messages are worded for a command line's "tinquor: ".
    StatusLbl->setText(Capitalised(message));
    // Any message, the empty one included, replaces the pick-not-kept message.
    statusSaysPickNotKept_ = false;
}

std::vector<history::Pick> THistoryWindow::SelectedPicks() const
{
    std::vector<history::Pick> picks;
    // Row i shows picks_[i]: the list is never sorted, its rows never moved.
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->isSelected())
            picks.push_back(picks_[std::size_t(i)]);
    return picks;
}

// The selection and the current row are taken by value before picks_ is replaced, which is why
// this comes first. Equal picks are matched in row order and each selected one is used once: with
// rows A, B, A and only the second A selected, the first A is selected afterwards.
void THistoryWindow::ShowPicks(std::vector<history::Pick> picks)
{
    // The same picks stay selected, and the same one current, where they
    // are still there.
    const std::vector<history::Pick> selected = SelectedPicks();
    std::optional<history::Pick> current;
    if (const int row = List->indexOfTopLevelItem(List->currentItem()); row >= 0)
        current = picks_[std::size_t(row)];
    picks_ = std::move(picks);
    // Stops itemSelectionChanged firing ShowContrast() for every row during the rebuild; it runs
    // once at the end.
    const QSignalBlocker quiet(List);
    List->clear();
    const ColorWriter writer = copy_.Choices().Writer();
    const QLocale locale;
    // Taken once, so every row is compared with the same day.
    const QDate today = QDate::currentDate();
    QList<QTreeWidgetItem*> items;
    std::vector<history::Pick> toSelect = selected;
    QTreeWidgetItem* currentItem = nullptr;
    for (std::size_t i = 0; i < picks_.size(); ++i) {
        const history::Pick& pick = picks_[i];
        auto* item = new QTreeWidgetItem;
        // The swatch colour, unpacked channel by channel, under the role the swatch list paints
        // from.
        item->setData(0, kSwatchColourRole, QColor(GetRValue(pick.colour), GetGValue(pick.colour), GetBValue(pick.colour)));
        item->setText(0, QString::fromStdString(writer.Write(pick.colour)));
        // The CSS name, or the nearest one after "~": a colour's name is
        // never translated.
        item->setText(1, QString::fromStdString(FormatColor(pick.colour, ColorFormat::Name)));
        const QDateTime local = pick.Time().toLocalTime();
        // Today's picks by their time alone; the hint tells the whole.
        item->setText(2, local.date() == today ? locale.toString(local.time(), QLocale::ShortFormat)
                                               : locale.toString(local, QLocale::ShortFormat));
        const QString tip = Tr("History", "Picked %1 on %2").arg(HowText(pick.how), locale.toString(local, QLocale::LongFormat));
        item->setToolTip(0, tip);
        item->setToolTip(1, tip);
        item->setToolTip(2, tip);
        items.append(item);
        // With equal picks, the first of them becomes current.
        if (current && pick == *current && !currentItem)
            currentItem = item;
    }
    List->addTopLevelItems(items);
    if (currentItem)
        List->setCurrentItem(currentItem, 0, QItemSelectionModel::NoUpdate);
    // items[i] shows picks_[i], since each pick made exactly one item.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto found = std::find(toSelect.begin(), toSelect.end(), picks_[std::size_t(i)]);
        if (found != toSelect.end()) {
            items[i]->setSelected(true);
            toSelect.erase(found);
        }
    }
    ExportBtn->setEnabled(!picks_.empty());
    ClearBtn->setEnabled(!picks_.empty());
    ShowContrast();
}

// Shown only for one or two selected rows; none, or three or more, show the prompt. The first
// selected row, which is the topmost, is the text colour and the second is the background; with
// rows 0 and 3 selected, row 0's colour is shown on row 3's. With one row selected, the background
// is the editor's colour.
void THistoryWindow::ShowContrast()
{
    const std::vector<history::Pick> selected = SelectedPicks();
    const bool shown = !selected.empty() && selected.size() <= 2;
    SampleLbl->setVisible(shown);
    ColoursLbl->setVisible(shown);
    for (QLabel* l : LevelLbls)
        l->setVisible(shown);
    QFont ratioFont = RatioLbl->font();
    // Bold only while a ratio is shown, not for the prompt.
    ratioFont.setBold(shown);
    RatioLbl->setFont(ratioFont);
    if (!shown) {
        RatioLbl->setText(Tr("History", "Select two picks, or one to compare with the editor's colour"));
        ColoursLbl->clear();
        SampleLbl->setText(QString());
        SampleLbl->setStyleSheet(QString());
        for (QLabel* l : LevelLbls)
            l->clear();
        return;
    }
    const ColorWriter writer = copy_.Choices().Writer();
    const TColor text = selected[0].colour;
    const TColor back = selected.size() == 2 ? selected[1].colour : model_.Editor();
    const wcag::Contrast contrast(text, back);
    RatioLbl->setText(Tr("History", "Contrast %1 : 1").arg(QString::fromStdString(contrast.RatioText())));
    const QString on = selected.size() == 2 ? Tr("History", "%1 on %2") : Tr("History", "%1 on the editor's %2");
    ColoursLbl->setText(on.arg(QString::fromStdString(writer.Write(text)), QString::fromStdString(writer.Write(back))));
    SampleLbl->setText(Tr("History", "Sample text"));
    SampleLbl->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid palette(mid); }")
                                 .arg(CssColour(text), CssColour(back)));
    const auto levels = wcag::Levels();
    // Labels and levels are paired by index, stopping at the shorter of the two.
    for (std::size_t i = 0; i < LevelLbls.size() && i < levels.size(); ++i)
        LevelLbls[i]->setText(Tr("History", "%1: %2")
                                  .arg(LevelText(levels[i].level), contrast.Passes(levels[i].level)
                                                                       ? Tr("History", "pass")
                                                                       : Tr("History", "fail")));
}

void THistoryWindow::ChooseRow(QTreeWidgetItem* item)
{
    const int row = List->indexOfTopLevelItem(item);
    // A null item gives row -1 and does nothing; so does a row chosen while OnChoose is not set.
    if (row < 0 || !OnChoose)
        return;
    OnChoose(this, picks_[std::size_t(row)].colour);
}

// One line for each selected row, joined by newlines with none after the last; with nothing
// selected, the clipboard is left as it was.
void THistoryWindow::CopyTexts(const ColorWriter& writer)
{
    QStringList lines;
    for (const history::Pick& pick : SelectedPicks())
        lines << QString::fromStdString(writer.Write(pick.colour));
    if (!lines.isEmpty())
        TCopyController::Put(lines.join(QLatin1Char('\n')));
}

void THistoryWindow::CopyClick() { CopyTexts(copy_.Choices().Writer()); }

void THistoryWindow::DeleteClick()
{
    const std::vector<history::Pick> picks = SelectedPicks();
    if (picks.empty())
        return;
    const history::Result removed = history::PickHistory().Remove(picks);
    // Removed from the file by value, then read back rather than removing rows in place; success
    // clears the status line.
    Say(removed ? QString() : removed.message);
    Reload();
}

void THistoryWindow::ClearBtnClick()
{
    if (picks_.empty())
        return;
    QMessageBox confirm(QMessageBox::Question, Tr("History", "Clear History"),
                        picks_.size() == 1 ? Tr("History", "Remove the one pick from the history?")
                                           : Tr("History", "Remove all %n picks from the history?", nullptr,
                                                int(picks_.size())),
                        QMessageBox::NoButton, this);
    // Cancel is the default, so Enter does not clear. Escape or closing the box leaves
    // clickedButton() not equal to Clear, and nothing happens.
    QPushButton* clear = confirm.addButton(Tr("History", "Clear"), QMessageBox::DestructiveRole);
    confirm.addButton(QMessageBox::Cancel);
    confirm.setDefaultButton(QMessageBox::Cancel);
    confirm.exec();
    if (confirm.clickedButton() != clear)
        return;
    const history::Result cleared = history::PickHistory().Clear();
    Say(cleared ? QString() : cleared.message);
    Reload();
}

void THistoryWindow::ListContextMenu(const QPoint& at)
{
    QTreeWidgetItem* item = List->itemAt(at);
    if (!item)
        return;
    // Right-clicking an unselected row makes it the current row and the only selection;
    // right-clicking a selected row keeps the whole selection, so the menu's actions apply to
    // every selected row.
    if (!item->isSelected())
        List->setCurrentItem(item);
    const TColor colour = picks_[std::size_t(List->indexOfTopLevelItem(item))].colour;
    QMenu menu(this);
    QMenu* copyAs = menu.addMenu(Tr("History", "Copy &As"));
    // The items preview the clicked row's colour, but a click copies every selected row with the
    // chosen writer; the format name is not used.
    copy_.FillMenu(copyAs, colour, [this](const std::string&, const ColorWriter& writer) { CopyTexts(writer); });
    menu.addAction(CopyAction);
    menu.addMenu(PaletteMenu);
    menu.addSeparator();
    menu.addAction(DeleteAction);
    menu.exec(List->viewport()->mapToGlobal(at));
}

// Each colour is added with an empty name. With nothing selected it returns false and says
// nothing.
bool THistoryWindow::AddToPalette(const QString& name)
{
    std::vector<PaletteEntry> entries;
    for (const history::Pick& pick : SelectedPicks())
        entries.push_back({pick.colour, {}});
    if (entries.empty())
        return false;
    const palettes::Result added = palettes::PaletteLibrary().Add(name, entries);
    if (!added)
        Say(added.message);
    else if (entries.size() == 1)
        Say(Tr("History", "Added the colour to the palette %1").arg(name));
    else
        Say(Tr("History", "Added %n colours to the palette %1", nullptr, int(entries.size())).arg(name));
    return added.ok;
}

// Exports the whole history, not only the selection. The palette names each colour by its HTML
// form and its local pick time; CSS writes the colours alone; plain text uses the chosen writer.
history::Result THistoryWindow::ExportTo(const QString& path, ExportKind kind) const
{
    std::vector<TColor> colours;
    for (const history::Pick& pick : picks_)
        colours.push_back(pick.colour);
    std::string text;
    switch (kind) {
    case ExportKind::GimpPalette: {
        std::vector<PaletteEntry> entries;
        for (const history::Pick& pick : picks_)
            entries.push_back({pick.colour, FormatColor(pick.colour, ColorFormat::Html) + ", picked "
                                                + pick.Time().toLocalTime().toString(Qt::ISODate).toStdString()});
        text = WriteGimpPalette("Tinquor history", entries);
        break;
    }
    case ExportKind::CssProperties: text = WriteCssProperties(colours); break;
    case ExportKind::PlainText: text = WriteColourLines(colours, copy_.Choices().Writer()); break;
    }
    // The user named this file: a link there is followed to what it names.
    platform::SafeFile file(path, {platform::SafeFile::Links::WriteTarget, false});
    const auto status = file.Replace(QByteArray::fromStdString(text));
    if (status != platform::SafeFile::Status::Ok)
        return {false, ExportFailure(path, file, status)};
    return {};
}

void THistoryWindow::ExportBtnClick()
{
    if (picks_.empty())
        return;
    // A template chosen from "Custom Format..." has no format name, so the text filter calls it
    // the custom format.
    const bool named = FormatNamed(copy_.Choices().format) != nullptr;
    // Filter order must match ExportKind, since the chosen filter's index becomes the kind: 0 is
    // gpl, 1 is css and 2 is txt.
    const QStringList filters = {
        Tr("History", "GIMP palette (*.gpl)"),
        Tr("History", "CSS custom properties (*.css)"),
        Tr("History", "Plain text, one colour a line as %1 (*.txt)")
            .arg(named ? QString::fromStdString(copy_.Choices().format) : Tr("History", "the custom format")),
    };
    const QStringList suffixes = {QStringLiteral("gpl"), QStringLiteral("css"), QStringLiteral("txt")};
    QFileDialog dialog(this, Tr("History", "Export History"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes[0]);
    // The last export's folder, else home; it is kept only while this window exists.
    dialog.setDirectory(exportFolder_.isEmpty() ? QDir::homePath() : exportFolder_);
    dialog.selectFile(QStringLiteral("tinquor-history.gpl"));
    // Capturing by reference works because the lambda runs only during exec() below.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype i = filters.indexOf(filter);
        if (i < 0)
            return;
        dialog.setDefaultSuffix(suffixes[i]);
        // The name typed so far takes the new kind's ending.
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + QLatin1Char('.') + suffixes[i]);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A filter not found gives -1, which is raised to 0, a GIMP palette.
    const qsizetype kind = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    const QString path = dialog.selectedFiles().first();
    exportFolder_ = QFileInfo(path).path();
    const history::Result written = ExportTo(path, ExportKind(kind));
    // The count is the whole history, since every pick was exported.
    Say(written ? Tr("History", "Exported %n colours to %1", nullptr, int(picks_.size())).arg(path) : written.message);
}

// Does nothing while the window is hidden and has no watcher. Walking up from a missing folder
// stops at the root, whose path() is itself: for /a/b/c/file with only /a present, the file is not
// watched and /a is.
void THistoryWindow::Watch()
{
    if (!watcher_)
        return;
    const QString path = history::DefaultPath();
    QStringList want;
    if (!path.isEmpty()) {
        if (QFileInfo(path).isFile())
            want << path;
        // The folder tells of a file made or replaced; where it is not there
        // yet, the nearest folder above it tells when it comes.
        QString folder = QFileInfo(path).path();
        while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
            folder = QFileInfo(folder).path();
        want << folder;
    }
    // Only the differences are added or removed, so paths already watched stay as they are.
    const QStringList have = watcher_->files() + watcher_->directories();
    for (const QString& p : have)
        if (!want.contains(p))
            watcher_->removePath(p);
    for (const QString& p : want)
        if (!have.contains(p))
            watcher_->addPath(p);
}

void THistoryWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Placed only on the first show; later shows keep wherever the user moved the window.
    if (!placed_) {
        placed_ = true;
        // Beside the main window: on the side with room for it, else on the
        // side with more room, against the screen's edge.
        if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr; owner && owner->isVisible()) {
            const QRect main = owner->frameGeometry();
            const QScreen* s = QGuiApplication::screenAt(main.center());
            const QRect area = s ? s->availableGeometry() : main;
            // Not framed yet, the window is taken to get a frame as wide as
            // the main window's.
            const int width = this->width() + main.width() - owner->width(), gap = 8;
            const int right = area.right() - main.right() - gap, left = main.left() - area.left() - gap;
            // Goes right when it fits there or when the right has at least as much room as the
            // left, kept inside the screen. With the area's right edge at 1919, the main frame's
            // right at 1500 and a width of 400, the right room is 411, so x = min(1509, 1520) =
            // 1509.
            int x = right >= width || right >= left ? std::min(main.right() + 1 + gap, area.right() + 1 - width)
                                                    : std::max(main.left() - gap - width, area.left());
            x = std::max(x, area.left());
            const int height = this->height() + main.height() - owner->height();
            // Tops aligned and clamped into the area; the inner max pins a window taller than the
            // area to the area's top.
            const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
            move(x, y);
        }
    }
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        // Each change restarts the timer instead of reading at once.
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadSoon_, qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadSoon_, qOverload<>(&QTimer::start));
    }
    // Read on every show, since nothing was watched while the window was hidden.
    Reload();
}

void THistoryWindow::hideEvent(QHideEvent* e)
{
    // Nothing is watched or read while the window is closed.
    delete watcher_;
    watcher_ = nullptr;
    // Stopped so a reload already pending does not run after the window hides.
    reloadSoon_->stop();
    QWidget::hideEvent(e);
}

bool THistoryWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == List && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter and Return choose the current row and are consumed; other keys go on to the list.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseRow(List->currentItem());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
