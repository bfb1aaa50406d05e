#pragma once
// File > History...: the picks kept in the history file, newest first, each
// row a swatch, the colour in the format last chosen from "Copy As" and when
// it was picked. A row chosen (double-click, Enter) goes back into the main
// window as after a pick; its context menu copies it in any format or deletes
// it. Two rows selected, or one and the editor's colour, show their contrast
// as WCAG 2.2 measures it, with a sample of the one colour as text on the
// other. Clear empties the history, Export... writes it as a GIMP palette,
// CSS custom properties or plain text.
//
// The window reads the file only while it is open: when it opens, when the
// main window has added a pick, and when the file changes under it (another
// copy of the program, `tinquor --pick`), which it watches only while open.
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

#include "app/ColourModel.h"
#include "app/CopyController.h"
#include "platform/PickHistory.h"

class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;
class QMenu;
class QTimer;

class THistoryWindow : public QWidget {
public:
    enum class ExportKind { GimpPalette, CssProperties, PlainText };

    // `model` gives the editor's colour the contrast is taken against.
    // Rows are written, and copied, as `copy` says.
    THistoryWindow(const TColourModel& model, TCopyController& copy, QWidget* parent = nullptr);

    QTreeWidget* List = nullptr;
    QLabel* SampleLbl = nullptr;   // "Sample text" in the one colour on the other
    QLabel* ColoursLbl = nullptr;  // which is which: "#FFFFFF on #767676"
    QLabel* RatioLbl = nullptr;    // "Contrast 4.54 : 1", or what to select
    std::array<QLabel*, 4> LevelLbls{}; // AA, AA large text, AAA, AAA large text
    QPushButton* ExportBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QLabel* StatusLbl = nullptr;
    QAction* CopyAction = nullptr;   // Ctrl+C: the selected rows in the chosen format
    QAction* DeleteAction = nullptr; // Delete: the selected rows go from the history

    // A row chosen: its colour goes back into the main window.
    std::function<void(THistoryWindow* Sender, TColor colour)> OnChoose;
    // What a swatch paints for `colour` on the monitor `shownOn` stands on;
    // the colour itself where it is not set.
    std::function<TColor(const QWidget* shownOn, TColor colour)> ShownAs;

    // Reads the file again, keeping the rows selected where they still are.
    void Reload();
    // The main window has ended a pick and tried to keep it.
    void PickKept(const history::Result& kept);
    // Says a message on the window's status line.
    void Say(const QString& message);

    // The picks of the rows selected, newest first.
    std::vector<history::Pick> SelectedPicks() const;

    // The whole history, newest first, written to `path` whole or not at
    // all; plain text in the format last chosen.
    history::Result ExportTo(const QString& path, ExportKind kind) const;

    // Adds the picks of the rows selected to the palette `name`, in the
    // order shown; the status line says what was done.
    bool AddToPalette(const QString& name);
    // The menu "Add to Palette" offers: one item a palette.
    QMenu* PaletteMenu = nullptr;

    // The handlers of the buttons and keys.
    void ExportBtnClick();
    void ClearBtnClick();
    void CopyClick();
    void DeleteClick();
    void ChooseRow(QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool statusSaysPickNotKept_ = false; // the status line says why a pick is not kept
    // Shows these picks, keeping the rows selected where they still are.
    void ShowPicks(std::vector<history::Pick> picks);
    void ShowContrast();
    void ListContextMenu(const QPoint& at);
    void Watch();
    // The watcher has seen the file or its folder change.
    void FileChanged();
    void CopyTexts(const ColorWriter& writer);

    const TColourModel& model_;
    TCopyController& copy_;
    std::vector<history::Pick> picks_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* reloadSoon_ = nullptr;
    bool placed_ = false;
    QString exportFolder_; // where the last export went, offered again
};
