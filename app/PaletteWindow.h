#pragma once
// File > Palettes...: the user's palettes (platform/Palettes.h) on the left,
// with New, Rename, Delete (after asking), Import... and Export...; the
// chosen palette's colours on the right, each row an exact swatch, the
// colour in the format last chosen from "Copy As" and its name. A name is
// edited in place (F2 or a double click on it), a row dragged to another
// place moves the colour there, Delete removes the selected colours and
// Ctrl+C copies them; the context menu copies in any format. A colour chosen
// (double click on its swatch or text, Enter) goes into the editor as after
// a pick. Add Editor's Colour adds the editor's colour to the palette.
//
// Colours dragged from the History window onto a palette in the list are
// added to it. The window reads the folder only while it is open, and reads
// it again when a palette changes under it (GIMP, `tinquor --palette --add`).
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/ColourModel.h"
#include "app/CopyController.h"
#include "app/SwatchList.h"
#include "colour/PaletteFile.h"
#include "platform/Palettes.h"

class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

// The colours a drag from a swatch list carries (kColoursMimeType).
std::vector<TColor> ColoursOf(const QMimeData& data);

class TPaletteWindow : public QWidget {
public:
    TPaletteWindow(const TColourModel& model, TCopyController& copy, QWidget* parent = nullptr);

    QListWidget* PaletteList = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* RenameBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* ImportBtn = nullptr;
    QPushButton* ExportBtn = nullptr;
    QTreeWidget* List = nullptr;
    QPushButton* AddEditorBtn = nullptr;
    QLabel* StatusLbl = nullptr;
    QAction* CopyAction = nullptr;   // Ctrl+C: the selected colours in the chosen format
    QAction* DeleteAction = nullptr; // Delete: the selected colours go from the palette

    // A colour chosen: it goes into the main window.
    std::function<void(TPaletteWindow* Sender, TColor colour)> OnChoose;
    // What a swatch paints for `colour` on the monitor `shownOn` stands on;
    // the colour itself where it is not set.
    std::function<TColor(const QWidget* shownOn, TColor colour)> ShownAs;

    // The palette shown; empty when there is none.
    QString Current() const { return current_; }
    void ShowPalette(const QString& name);
    const std::vector<PaletteEntry>& Entries() const { return entries_; }
    // Reads the folder and the palette shown again.
    void Reload();
    void Say(const QString& message);

    // What the buttons and menus do; the ones that ask first take the answer
    // from their dialogs, the others from their arguments.
    bool NewPalette(const QString& name);
    bool RenamePalette(const QString& name);
    bool DeletePalette();
    bool ImportFile(const QString& path);
    bool ExportFile(const QString& path, PaletteForm form);
    bool AddColours(const QString& palette, const std::vector<PaletteEntry>& entries);
    bool RenameColour(int row, const QString& name);
    bool MoveColour(int from, int to);
    void DeleteClick();
    void CopyClick();
    void AddEditorBtnClick();
    void ChooseRow(QTreeWidgetItem* item);

    void NewBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();
    void ImportBtnClick();
    void ExportBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowEntries();
    void ListContextMenu(const QPoint& at);
    std::vector<int> SelectedRows() const;
    void CopyTexts(const ColorWriter& writer);
    // Says the result's message where it failed; whether it went well.
    bool Told(const palettes::Result& result);
    void Watch();
    void UpdateButtons();

    const TColourModel& model_;
    TCopyController& copy_;
    palettes::PaletteLibrary library_;
    QString current_;
    std::vector<PaletteEntry> entries_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* reloadSoon_ = nullptr;
    QString fileFolder_; // where the last import or export went, offered again
    bool filling_ = false; // the rows are being made: edits are not the user's
};
