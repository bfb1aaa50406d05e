/*
 * Shows the palette library in two panes: the palette names on the left and the current palette's
 * colours on the right. Every change goes through the library to the file, and then the window
 * reads the file again rather than editing rows in memory. The path is a user action, then a
 * library_ call, then Told reporting the result, then Reload or ShowPalette, then ShowEntries
 * rebuilding the rows. filling_ and signal blockers keep programmatic refills from being mistaken
 * for user edits. A file watcher exists only while the window is shown, and drags and keys are
 * routed through eventFilter on the lists and their viewports.
 */
#include "app/PaletteWindow.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/SwatchList.h"
#include "colour/ColorFormats.h"
#include "colour/ColorHexText.h"
#include "platform/SafeFile.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The largest file Import... reads.
constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;

} // namespace

// Uses the colour MIME payload when present, and otherwise the plain text, reading one colour per
// line and skipping blank lines. For example, "a\n\nb" with two readable colours gives two
// colours.
std::vector<TColor> ColoursOf(const QMimeData& data)
{
    std::vector<TColor> colours;
    const QByteArray text = data.hasFormat(QLatin1String(kColoursMimeType)) ? data.data(QLatin1String(kColoursMimeType))
                                                                            : data.text().toUtf8();
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const Parsed<TColor> colour = ReadColor(std::string_view(trimmed.constData(), std::size_t(trimmed.size())));
        // All or nothing: one unreadable line discards the colours already read and yields an
        // empty list.
        if (!colour)
            return {};
        colours.push_back(colour.value());
    }
    return colours;
}

// The window stays on top of others. Nothing is read here; the first showEvent calls Reload.
TPaletteWindow::TPaletteWindow(const TColourModel& model, TCopyController& copy, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), model_(model), copy_(copy)
{
    setWindowTitle(Tr("PaletteWindow", "Palettes"));
    auto* layout = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    layout->addLayout(panes, 1);

    auto* left = new QVBoxLayout;
    PaletteList = new QListWidget(this);
    PaletteList->setSelectionMode(QAbstractItemView::SingleSelection);
    PaletteList->setAcceptDrops(true);
    // Drops must be accepted on the viewport, because that is where the palette-list drops arrive
    // and where eventFilter handles them.
    PaletteList->viewport()->setAcceptDrops(true);
    PaletteList->viewport()->installEventFilter(this);
    PaletteList->setMinimumWidth(140);
    left->addWidget(PaletteList, 1);
    auto* buttons = new QGridLayout;
    NewBtn = new QPushButton(Tr("PaletteWindow", "&New..."), this);
    RenameBtn = new QPushButton(Tr("PaletteWindow", "&Rename..."), this);
    DeleteBtn = new QPushButton(Tr("PaletteWindow", "De&lete..."), this);
    ImportBtn = new QPushButton(Tr("PaletteWindow", "&Import..."), this);
    ExportBtn = new QPushButton(Tr("PaletteWindow", "E&xport..."), this);
    buttons->addWidget(NewBtn, 0, 0);
    buttons->addWidget(RenameBtn, 0, 1);
    buttons->addWidget(ImportBtn, 1, 0);
    buttons->addWidget(ExportBtn, 1, 1);
    buttons->addWidget(DeleteBtn, 2, 0);
    left->addLayout(buttons);
    panes->addLayout(left);

    auto* right = new QVBoxLayout;
    // The swatch list is given the address of ShownAs rather than its value, so a function
    // assigned to ShownAs after construction can still be reached through it.
    List = new TSwatchList(this, &ShownAs);
    List->setColumnCount(2);
    List->setHeaderLabels({Tr("PaletteWindow", "Colour"), Tr("PaletteWindow", "Name")});
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Names are edited only through explicit editItem calls: a double click on the name column,
    // F2, or the context menu's Rename.
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // InternalMove makes rows draggable, but eventFilter consumes drops inside the list, so Qt
    // never reorders the items itself.
    List->setDragDropMode(QAbstractItemView::InternalMove);
    List->setDragEnabled(true);
    List->viewport()->setAcceptDrops(true);
    List->viewport()->installEventFilter(this);
    // The filter on the list itself, not its viewport, receives the Return, Enter and F2 key
    // presses.
    List->installEventFilter(this);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->header()->setStretchLastSection(true);
    List->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    List->setColumnWidth(0, 170);
    right->addWidget(List, 1);
    auto* under = new QHBoxLayout;
    AddEditorBtn = new QPushButton(Tr("PaletteWindow", "&Add Editor's Colour"), this);
    under->addWidget(AddEditorBtn);
    under->addStretch(1);
    right->addLayout(under);
    panes->addLayout(right, 1);

    StatusLbl = new QLabel(this);
    StatusLbl->setWordWrap(true);
    StatusLbl->setTextFormat(Qt::PlainText);
    layout->addWidget(StatusLbl);

    CopyAction = new QAction(Tr("PaletteWindow", "&Copy"), this);
    CopyAction->setShortcut(QKeySequence::Copy);
    // Ctrl+C works anywhere in the window.
    CopyAction->setShortcutContext(Qt::WindowShortcut);
    DeleteAction = new QAction(Tr("PaletteWindow", "&Delete"), this);
    DeleteAction->setShortcut(QKeySequence::Delete);
    // Delete fires only while the colour list has focus, so it does not act from the palette list.
    DeleteAction->setShortcutContext(Qt::WidgetShortcut);
    List->addAction(DeleteAction);
    addAction(CopyAction);
    connect(CopyAction, &QAction::triggered, this, [this] { CopyClick(); });
    connect(DeleteAction, &QAction::triggered, this, [this] { DeleteClick(); });

    // Reload fills this list itself and calls ShowPalette once afterwards, so changes made during
    // the fill are ignored.
    connect(PaletteList, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        if (!filling_)
            ShowPalette(name);
    });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(RenameBtn, &QPushButton::clicked, this, [this] { RenameBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(AddEditorBtn, &QPushButton::clicked, this, [this] { AddEditorBtnClick(); });
    connect(List, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 1)
            List->editItem(item, 1);
        else
            ChooseRow(item);
    });
    connect(List, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != 1)
            return;
        // After the edit has ended: the rows are made again from the file,
        // and this one goes with them.
        const int row = List->indexOfTopLevelItem(item);
        // Row and text are captured by value, because the rename rebuilds the rows and deletes the
        // item. The zero delay lets the editor close first.
        QTimer::singleShot(0, this, [this, row, name = item->text(1)] { RenameColour(row, name); });
    });
    connect(List, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(List, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ListContextMenu(at); });
    // Rows are written in the format last chosen.
    connect(&copy_, &TCopyController::Changed, this, [this](bool formatChanged) {
        // Only a change of format alters the row texts, and a hidden window has no rows worth
        // rebuilding.
        if (formatChanged && isVisible())
            ShowEntries();
    });

    reloadSoon_ = new QTimer(this);
    reloadSoon_->setSingleShot(true);
    // Each watcher signal restarts this timer, so a burst of file changes gives one Reload, 30 ms
    // after the last change.
    reloadSoon_->setInterval(30);
    connect(reloadSoon_, &QTimer::timeout, this, [this] { Reload(); });
    resize(560, 420);
    UpdateButtons();
}

void TPaletteWindow::Say(const QString& message) { StatusLbl->setText(Capitalised(message)); }

bool TPaletteWindow::Told(const palettes::Result& result)
{
    // Success clears the status line, so an earlier error does not stay on screen.
    Say(result ? QString() : result.message);
    return result.ok;
}

// An empty Folder leaves names empty, which makes current_ empty and the view blank with the
// message shown.
void TPaletteWindow::Reload()
{
    QStringList names;
    if (library_.Folder().isEmpty())
        Say(Tr("Palettes", "neither XDG_DATA_HOME nor HOME names a folder"));
    else
        Told(library_.List(names));
    // A palette deleted or renamed outside the window falls back to the first name. For example,
    // with names {A, B} and current_ C, A is shown.
    if (!names.contains(current_))
        current_ = names.isEmpty() ? QString() : names.first();
    {
        // Both the blocker and filling_ stop clear and setCurrentRow from calling ShowPalette
        // while the list is half filled.
        const QSignalBlocker quiet(PaletteList);
        filling_ = true;
        PaletteList->clear();
        PaletteList->addItems(names);
        if (const qsizetype at = names.indexOf(current_); at >= 0)
            PaletteList->setCurrentRow(int(at));
        filling_ = false;
    }
    ShowPalette(current_);
    Watch();
}

// same records whether the palette shown stays the same, which decides whether the selection is
// kept. A failed read leaves the entries empty and shows the message.
void TPaletteWindow::ShowPalette(const QString& name)
{
    const bool same = name == current_;
    current_ = name;
    std::vector<PaletteEntry> entries;
    if (!name.isEmpty()) {
        const palettes::Result read = library_.Read(name, entries);
        if (!read)
            Say(read.message);
    }
    // Entries are compared by colour and name. When the file still holds exactly what is shown,
    // the rows are not rebuilt, so a watcher reload keeps the selection and any edit in progress.
    if (same && entries.size() == entries_.size()
        && std::equal(entries.begin(), entries.end(), entries_.begin(), [](const PaletteEntry& a, const PaletteEntry& b) {
               return a.colour == b.colour && a.name == b.name;
           }))
        return UpdateButtons();
    // The selection is restored by row index. For example, with rows 3 and 5 selected and the file
    // now holding 4 colours, only row 3 is selected again.
    const std::vector<int> selected = same ? SelectedRows() : std::vector<int>{};
    entries_ = std::move(entries);
    ShowEntries();
    for (int row : selected)
        if (row < List->topLevelItemCount())
            List->topLevelItem(row)->setSelected(true);
    Watch();
}

void TPaletteWindow::ShowEntries()
{
    // The setText calls below would otherwise emit itemChanged and be taken as a user rename.
    filling_ = true;
    const QSignalBlocker quiet(List);
    List->clear();
    const ColorWriter writer = copy_.Choices().Writer();
    QList<QTreeWidgetItem*> items;
    for (const PaletteEntry& e : entries_) {
        auto* item = new QTreeWidgetItem;
        // Column 0 keeps the exact colour under kSwatchColourRole for the swatch, and its text is
        // the colour in the chosen copy format.
        item->setData(0, kSwatchColourRole, QColor(GetRValue(e.colour), GetGValue(e.colour), GetBValue(e.colour)));
        item->setText(0, Text(writer.Write(e.colour)));
        item->setText(1, Text(e.name));
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
        items.append(item);
    }
    List->addTopLevelItems(items);
    filling_ = false;
    UpdateButtons();
}

// The palette buttons need a current palette, and Export also needs at least one colour. Copy and
// Delete need at least one selected row.
void TPaletteWindow::UpdateButtons()
{
    const bool chosen = !current_.isEmpty();
    RenameBtn->setEnabled(chosen);
    DeleteBtn->setEnabled(chosen);
    ExportBtn->setEnabled(chosen && !entries_.empty());
    AddEditorBtn->setEnabled(chosen);
    const bool rows = !List->selectedItems().isEmpty();
    CopyAction->setEnabled(rows);
    DeleteAction->setEnabled(rows);
}

// Returns indices in ascending order; DeleteClick relies on this when it reverses them.
std::vector<int> TPaletteWindow::SelectedRows() const
{
    std::vector<int> rows;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->isSelected())
            rows.push_back(i);
    return rows;
}

// On success, current_ is set before Reload so the new palette becomes the one shown. On failure
// nothing changes and the message is shown.
bool TPaletteWindow::NewPalette(const QString& name)
{
    if (!Told(library_.Create(name)))
        return false;
    current_ = name;
    Reload();
    return true;
}

bool TPaletteWindow::RenamePalette(const QString& name)
{
    if (current_.isEmpty() || !Told(library_.Rename(current_, name)))
        return false;
    current_ = name;
    Reload();
    return true;
}

// Clearing current_ lets Reload fall back to the first remaining palette.
bool TPaletteWindow::DeletePalette()
{
    if (current_.isEmpty() || !Told(library_.Delete(current_)))
        return false;
    current_.clear();
    Reload();
    return true;
}

// The target can be a palette other than the one shown (a drop on the palette list), so the view
// is read again only when it is the current one. Empty input returns false without a message.
bool TPaletteWindow::AddColours(const QString& palette, const std::vector<PaletteEntry>& entries)
{
    if (palette.isEmpty() || entries.empty() || !Told(library_.Add(palette, entries)))
        return false;
    if (palette == current_)
        ShowPalette(current_);
    Say(entries.size() == 1 ? Tr("PaletteWindow", "Added the colour to %1").arg(palette)
                            : Tr("PaletteWindow", "Added %n colours to %1", nullptr, int(entries.size())).arg(palette));
    return true;
}

bool TPaletteWindow::RenameColour(int row, const QString& name)
{
    // The row was captured before a deferred call, and the palette may have been read again since,
    // so it is checked against entries_.
    if (row < 0 || std::size_t(row) >= entries_.size())
        return false;
    const bool ok = Told(library_.RenameColour(current_, std::size_t(row), entries_[std::size_t(row)], name));
    ShowPalette(current_);
    // ShowPalette skips the rebuild when the file is unchanged, which would leave the rejected
    // text in the row.
    if (!ok) // the row shows the name kept
        ShowEntries();
    return ok;
}

bool TPaletteWindow::MoveColour(int from, int to)
{
    if (from < 0 || to < 0 || std::size_t(from) >= entries_.size() || std::size_t(to) >= entries_.size())
        return false;
    // On success, the moved colour is selected at its new place.
    const bool ok = Told(library_.MoveColour(current_, std::size_t(from), entries_[std::size_t(from)], std::size_t(to)));
    ShowPalette(current_);
    if (ok) {
        List->clearSelection();
        List->setCurrentItem(List->topLevelItem(to));
    }
    return ok;
}

void TPaletteWindow::DeleteClick()
{
    // From the last, so that each place named is still the colour's.
    std::vector<int> rows = SelectedRows();
    std::reverse(rows.begin(), rows.end());
    // Stops at the first failure. Later rows (higher indices) were already removed, and
    // ShowPalette then shows what is left. For example, with rows 1 and 4 selected, row 4 goes
    // first.
    for (int row : rows)
        if (!Told(library_.RemoveColour(current_, std::size_t(row), entries_[std::size_t(row)])))
            break;
    ShowPalette(current_);
    List->clearSelection();
}

// Writes one line per selected row, joined by newlines with no trailing newline. Nothing is copied
// when no row is selected.
void TPaletteWindow::CopyTexts(const ColorWriter& writer)
{
    QStringList lines;
    for (int row : SelectedRows())
        lines << Text(writer.Write(entries_[std::size_t(row)].colour));
    if (!lines.isEmpty())
        TCopyController::Put(lines.join(QLatin1Char('\n')));
}

void TPaletteWindow::CopyClick() { CopyTexts(copy_.Choices().Writer()); }

// Adds the editor's colour with an empty name; AddColours refuses the add when no palette is
// current.
void TPaletteWindow::AddEditorBtnClick() { AddColours(current_, {{model_.Editor(), {}}}); }

// Does nothing for an item outside the list or when OnChoose is unset.
void TPaletteWindow::ChooseRow(QTreeWidgetItem* item)
{
    const int row = List->indexOfTopLevelItem(item);
    if (row < 0 || !OnChoose)
        return;
    OnChoose(this, entries_[std::size_t(row)].colour);
}

void TPaletteWindow::ListContextMenu(const QPoint& at)
{
    QTreeWidgetItem* item = List->itemAt(at);
    if (!item)
        return;
    // A right click on an unselected row selects only that row, so Copy and Delete act on it. A
    // click on a selected row keeps the whole selection.
    if (!item->isSelected())
        List->setCurrentItem(item);
    const TColor colour = entries_[std::size_t(List->indexOfTopLevelItem(item))].colour;
    QMenu menu(this);
    QMenu* copyAs = menu.addMenu(Tr("PaletteWindow", "Copy &As"));
    // Whatever format is picked, every selected row is copied in that format; the copy choice
    // itself is left alone.
    copy_.FillMenu(copyAs, colour, [this](const std::string&, const ColorWriter& writer) { CopyTexts(writer); });
    menu.addAction(CopyAction);
    QAction* rename = menu.addAction(Tr("PaletteWindow", "Re&name"));
    connect(rename, &QAction::triggered, this, [this, item] { List->editItem(item, 1); });
    menu.addSeparator();
    menu.addAction(DeleteAction);
    menu.exec(List->viewport()->mapToGlobal(at));
}

void TPaletteWindow::NewBtnClick()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, Tr("PaletteWindow", "New Palette"), Tr("PaletteWindow", "Name of the new palette:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancel leaves ok false. An empty accepted name still goes to the library, which judges it.
    if (ok)
        NewPalette(name);
}

void TPaletteWindow::RenameBtnClick()
{
    if (current_.isEmpty())
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, Tr("PaletteWindow", "Rename Palette"), Tr("PaletteWindow", "New name of the palette %1:").arg(current_),
                                               QLineEdit::Normal, current_, &ok);
    if (ok)
        RenamePalette(name);
}

void TPaletteWindow::DeleteBtnClick()
{
    if (current_.isEmpty())
        return;
    // The question counts the colours that would be lost. Only the added Delete button deletes;
    // Cancel is the default, so Enter or closing the box keeps the palette.
    QMessageBox confirm(QMessageBox::Question, Tr("PaletteWindow", "Delete Palette"),
                        entries_.empty()      ? Tr("PaletteWindow", "Delete the empty palette %1?").arg(current_)
                        : entries_.size() == 1 ? Tr("PaletteWindow", "Delete the palette %1 and its one colour?").arg(current_)
                                               : Tr("PaletteWindow", "Delete the palette %1 and its %n colours?", nullptr,
                                                    int(entries_.size()))
                                                     .arg(current_),
                        QMessageBox::NoButton, this);
    QPushButton* remove = confirm.addButton(Tr("PaletteWindow", "Delete"), QMessageBox::DestructiveRole);
    confirm.addButton(QMessageBox::Cancel);
    confirm.setDefaultButton(QMessageBox::Cancel);
    confirm.exec();
    if (confirm.clickedButton() == remove)
        DeletePalette();
}

bool TPaletteWindow::ImportFile(const QString& path)
{
    QByteArray text;
    // At most kMaxImportBytes are read. A failure names the path and the reason, and imports
    // nothing.
    const platform::SafeFile file(path, {platform::SafeFile::Links::WriteTarget, false});
    if (const auto status = file.ReadAll(text, kMaxImportBytes); status != platform::SafeFile::Status::Ok) {
        Say(Tr("PaletteWindow", "Nothing was imported from %1: %2").arg(path, file.Why(status, kMaxImportBytes)));
        return false;
    }
    // The form is chosen from the file's name, not from its content.
    const PaletteForm form = PaletteFormOfFile(QFile::encodeName(path).toStdString());
    // The palette is named as a GIMP palette names itself, else after the
    // file; a name taken gets a number.
    const ImportedPalette read = ReadPaletteForm(form, std::string_view(text.constData(), std::size_t(text.size())));
    QString stem = Text(read.name).trimmed();
    // An empty WhyNotAName means the name is acceptable. The fallbacks are the palette's own name,
    // then the file's name, then "Imported".
    if (!palettes::WhyNotAName(stem).isEmpty())
        stem = QFileInfo(path).completeBaseName().trimmed();
    if (!palettes::WhyNotAName(stem).isEmpty())
        stem = Tr("PaletteWindow", "Imported");
    QString name = stem;
    // Numbers start at 2 and are always appended to the stem. For example, if "Warm" and "Warm
    // (2)" exist, the result is "Warm (3)".
    for (int n = 2; library_.Exists(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(stem).arg(n);
    // The library receives the raw text and form; the count reported below comes from the parse
    // made here.
    const palettes::Result made = library_.Import(name, form, text);
    if (!made) {
        Say(made.message);
        return false;
    }
    current_ = name;
    Reload();
    Say(read.entries.size() == 1
            ? Tr("PaletteWindow", "Imported one colour from %1").arg(path)
            : Tr("PaletteWindow", "Imported %n colours from %1", nullptr, int(read.entries.size())).arg(path));
    return true;
}

bool TPaletteWindow::ExportFile(const QString& path, PaletteForm form)
{
    // The text form writes each colour with the current copy writer.
    const std::string text = WritePaletteForm(form, current_.toStdString(), entries_, copy_.Choices().Writer());
    // The user named this file: a link there is followed to what it names.
    platform::SafeFile file(path, {platform::SafeFile::Links::WriteTarget, false});
    // Replace writes the whole file; on failure the status line names the path and reason.
    if (const auto status = file.Replace(QByteArray::fromStdString(text)); status != platform::SafeFile::Status::Ok) {
        Say(Tr("PaletteWindow", "Nothing was exported to %1: %2").arg(path, file.Why(status)));
        return false;
    }
    Say(entries_.size() == 1 ? Tr("PaletteWindow", "Exported one colour to %1").arg(path)
                             : Tr("PaletteWindow", "Exported %n colours to %1", nullptr, int(entries_.size())).arg(path));
    return true;
}

void TPaletteWindow::ImportBtnClick()
{
    QFileDialog dialog(this, Tr("PaletteWindow", "Import Palette"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Tr("PaletteWindow", "Palettes (*.gpl *.css *.txt)"), Tr("PaletteWindow", "All files (*)")});
    dialog.setDirectory(fileFolder_.isEmpty() ? QDir::homePath() : fileFolder_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // The folder is remembered, and the next import or export dialog opens there.
    fileFolder_ = QFileInfo(path).path();
    ImportFile(path);
}

void TPaletteWindow::ExportBtnClick()
{
    if (current_.isEmpty())
        return;
    // The plain-text filter names the chosen format when FormatNamed knows it, and otherwise says
    // "the custom format".
    const bool named = FormatNamed(copy_.Choices().format) != nullptr;
    const QStringList filters = {
        Tr("PaletteWindow", "GIMP palette (*.gpl)"),
        Tr("PaletteWindow", "CSS custom properties (*.css)"),
        Tr("PaletteWindow", "Plain text, one colour a line as %1 (*.txt)")
            .arg(named ? Text(copy_.Choices().format) : Tr("PaletteWindow", "the custom format")),
    };
    // filters, suffixes and forms are matched by index, so their orders must stay the same.
    const QStringList suffixes = {QStringLiteral("gpl"), QStringLiteral("css"), QStringLiteral("txt")};
    QFileDialog dialog(this, Tr("PaletteWindow", "Export Palette"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffixes[0]);
    dialog.setDirectory(fileFolder_.isEmpty() ? QDir::homePath() : fileFolder_);
    dialog.selectFile(current_ + QStringLiteral(".gpl"));
    // Switching the filter swaps the suffix of the name typed. For example, "Warm.gpl" becomes
    // "Warm.css" after choosing the CSS filter.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype i = filters.indexOf(filter);
        if (i < 0)
            return;
        dialog.setDefaultSuffix(suffixes[i]);
        const QStringList chosen = dialog.selectedFiles();
        if (!chosen.isEmpty())
            dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + QLatin1Char('.') + suffixes[i]);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A filter text that is not found gives -1, which is clamped to 0, the GIMP form.
    const qsizetype kind = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    const QString path = dialog.selectedFiles().first();
    fileFolder_ = QFileInfo(path).path();
    const PaletteForm forms[] = {PaletteForm::Gimp, PaletteForm::Css, PaletteForm::Text};
    ExportFile(path, forms[kind]);
}

// Does nothing while hidden. The folder is watched for palettes added or removed, and the shown
// file for edits in place. Only paths that exist are watched, and the diff leaves unchanged paths
// alone.
void TPaletteWindow::Watch()
{
    if (!watcher_)
        return;
    QStringList want;
    if (QFileInfo(library_.Folder()).isDir())
        want << library_.Folder();
    if (!current_.isEmpty() && QFileInfo(library_.PathOf(current_)).isFile())
        want << library_.PathOf(current_);
    const QStringList have = watcher_->files() + watcher_->directories();
    for (const QString& p : have)
        if (!want.contains(p))
            watcher_->removePath(p);
    for (const QString& p : want)
        if (!have.contains(p))
            watcher_->addPath(p);
}

void TPaletteWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The watcher is made on first show after each hide. Both of its signals restart the delay
    // timer instead of reading at once.
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadSoon_, qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadSoon_, qOverload<>(&QTimer::start));
    }
    // The folder is not read while hidden, so each show reads it again.
    Reload();
}

void TPaletteWindow::hideEvent(QHideEvent* e)
{
    // Stopping the timer drops a reload still pending, so a hidden window reads nothing.
    delete watcher_;
    watcher_ = nullptr;
    reloadSoon_->stop();
    QWidget::hideEvent(e);
}

bool TPaletteWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == List && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Return or Enter chooses the current row and F2 edits its name; the key is consumed in
        // either case.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseRow(List->currentItem());
            return true;
        }
        if (key == Qt::Key_F2 && List->currentItem()) {
            List->editItem(List->currentItem(), 1);
            return true;
        }
    }
    // A row dropped on another place in the list: the colour moves there,
    // in the file; the view only shows what the file then holds.
    if (watched == List->viewport() && e->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(e);
        if (drop->source() == List) {
            const std::vector<int> rows = SelectedRows();
            QTreeWidgetItem* target = List->itemAt(drop->position().toPoint());
            // A drop below the last row moves the colour to the end.
            const int to = target ? List->indexOfTopLevelItem(target) : List->topLevelItemCount() - 1;
            // Only a single selected row is moved; a drop of several rows does nothing.
            if (rows.size() == 1)
                MoveColour(rows.front(), to);
            // The drop is accepted with IgnoreAction, so the default handling never moves rows
            // itself.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
        return false;
    }
    // Colours dragged from another list (the History window's) onto a
    // palette are added to it.
    if (watched == PaletteList->viewport()
        && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)) {
        auto* drag = static_cast<QDropEvent*>(e);
        QListWidgetItem* onto = PaletteList->itemAt(drag->position().toPoint());
        // Colours are taken only from other sources that carry the colour MIME type. Entering is
        // accepted anywhere so that move events follow; a move or drop off a palette is refused.
        const bool colours = drag->source() != List && drag->mimeData()
                             && drag->mimeData()->hasFormat(QLatin1String(kColoursMimeType));
        if (!colours || (!onto && e->type() != QEvent::DragEnter)) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        if (e->type() == QEvent::Drop) {
            std::vector<PaletteEntry> entries;
            // The colours become unnamed entries. An unreadable payload gives none, and AddColours
            // then returns false without a message.
            for (TColor c : ColoursOf(*drag->mimeData()))
                entries.push_back({c, {}});
            AddColours(onto->text(), entries);
        }
        return true;
    }
    return QWidget::eventFilter(watched, e);
}
