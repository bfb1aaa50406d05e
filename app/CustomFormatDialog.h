#pragma once
// "Custom Format...": a template for the copy commands, typed with the text
// it would copy for the editor's colour shown as it is typed, or what is
// wrong with it.
#include <QDialog>

#include "colour/ColorTypes.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

class TCustomFormatDialog : public QDialog {
public:
    TCustomFormatDialog(TColor example, const QString& text, QWidget* parent = nullptr);

    QLineEdit* TemplateEdit = nullptr;
    // The text the template gives for the example colour, or what is wrong.
    QLabel* ExampleLbl = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    QString Template() const;

private:
    void TemplateChanged();

    TColor example_;
};
