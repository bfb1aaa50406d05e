/*
 * Builds the options dialog with one radio button per sampling method, indexed by the method's
 * stored number. Each time it is shown it centres itself and re-checks the method last given by
 * SetCurrentMethod, so a choice left by a cancelled showing does not stay; SelectedMethod then
 * reads the choice back.
 */
#include "app/HuelarkOpt.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "app/Controls.h"
#include "platform/Translation.h"

using translation::Tr;

TOptForm::TOptForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("Options", "Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(169, 141);
    QFont f = QApplication::font();
    f.setPixelSize(11);
    setFont(f);

    MethodGrp = new QGroupBox(Tr("Options", "Colour Sampling Method"), this);
    MethodGrp->setGeometry(8, 8, 153, 97);
    for (const SamplingMethod m : kSamplingMethods) {
        const int i = StoredNumber(m);
        MethodItems[i] = new QRadioButton(Tr("Options", OptionText(m)), MethodGrp);
        // Rows are 24 pixels apart by stored number: number 2 (5 x 5) sits at y = 18 + 48 = 66.
        MethodItems[i]->setGeometry(8, 18 + 24 * i, 137, 20);
    }
    MethodItems[0]->setChecked(true);

    OKBtn = new QPushButton(Tr("Options", "&OK"), this);
    OKBtn->setGeometry(40, 112, 59, 25);
    OKBtn->setDefault(true);
    Button1 = new QPushButton(Tr("Options", "&Cancel"), this);
    Button1->setGeometry(104, 112, 59, 25);
    setTabOrder(OKBtn, Button1);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptForm::showEvent(QShowEvent* e)
{
    CentreOnScreen(this);
    QDialog::showEvent(e);
    // Runs on every showing, after the base class has shown the dialog.
    FormShow();
}

void TOptForm::FormShow() { SetItemIndex(current_); }

void TOptForm::SetItemIndex(int index)
{
    // Like a radio group, an index past the end selects the last item.
    MethodItems[qBound(0, index, 2)]->setChecked(true);
}

int TOptForm::SelectedMethod() const
{
    for (int i = 0; i < 3; ++i)
        if (MethodItems[i]->isChecked())
            return i;
    return -1;
}
