#pragma once
// The copy choices and the clipboard: the one object that holds what the user
// has chosen of the copy formats, keeps it in the settings store, writes the
// clipboard for every window, fills their "Copy As" menus and tells them when
// the choices change.
#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "app/CopyChoices.h"
#include "colour/ColorTemplate.h"
#include "colour/ColorTypes.h"

class QMenu;

class TCopyController : public QObject {
    Q_OBJECT
public:
    // Starts with the choices kept in the settings store.
    explicit TCopyController(QObject* parent = nullptr);

    const CopyChoices& Choices() const { return choices_; }

    // Puts `text` on the clipboard.
    static void Put(const QString& text);
    static void Put(const std::string& text) { Put(QString::fromStdString(text)); }

    // Fills `menu` with one checkable item per format, the one last chosen
    // checked, each showing what it would copy of `shown`. A click on an
    // item calls `clicked` with the format and its writer; an item whose
    // format does not read (a template spoilt by hand in the store) shows
    // why and does nothing.
    void FillMenu(QMenu* menu, TColor shown,
                  const std::function<void(const std::string& format, const ColorWriter& writer)>& clicked) const;

    // The format chosen from "Copy As", or the template made with "Custom
    // Format..." (chosen too where it reads), or whether each pick is copied.
    void Choose(const std::string& format);
    void MakeCustom(const std::string& format);
    void SetCopyEachPick(bool on);

    // A pick ended with `colour`: copied in the chosen format where each pick
    // is copied.
    void PickTaken(TColor colour) const;

signals:
    // The choices changed; `formatChanged` when what the rows and menus show
    // changed with them (the format chosen or the template made).
    void Changed(bool formatChanged);
    // A change is used but could not be kept in the store: told once, at
    // the first such change.
    void NotKept();

private:
    void Change(const CopyChoices& next);

    CopyChoices choices_;
    bool notKeptTold_ = false;
};
