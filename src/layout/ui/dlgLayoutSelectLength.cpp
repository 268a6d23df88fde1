#include "layout/ui/dlgLayoutSelectLength.h"

#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

TLayoutSelectLengthForm::TLayoutSelectLengthForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("LayoutSelectLengthForm");
    setWindowTitle("Lunghezza del tratto selezionato");
    setModal(true);
    auto *grid = new QGridLayout;
    Label3 = new QLabel("Lunghezza del tratto selezionato", this);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edLdisegno = new TqxCurrencyEdit(this);
    edLdisegno->setObjectName("edLdisegno");
    edLdisegno->SetDecimalPlaces(2);
    edLdisegno->SetDisplayFormat(",0.00");
    edLdisegno->setEnabled(false);
    lblUM = new QLabel("unità", this);
    Label1 = new QLabel("Specificare la lunghezza reale del tratto selezionato", this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edLength = new TqxCurrencyEdit(this);
    edLength->setObjectName("edLength");
    edLength->SetDecimalPlaces(2);
    edLength->SetDisplayFormat(",0.00");
    Label2 = new QLabel("m", this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(edLdisegno, 0, 1);
    grid->addWidget(lblUM, 0, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edLength, 1, 1);
    grid->addWidget(Label2, 1, 2);
    grid->setColumnMinimumWidth(1, 100);
    grid->setColumnMinimumWidth(2, 40);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    Button2 = new QPushButton("Annulla", this);
    Button2->setObjectName("Button2");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(edLength, btnOK);
    setTabOrder(btnOK, Button2);
}

void TLayoutSelectLengthForm::Prepare(const QString &drawnUnit, const QString &realUnit, double drawnLength)
{
    RealLength = 0;
    lblUM->setText(drawnUnit.isEmpty() ? tr("unità") : drawnUnit);
    edLdisegno->SetEditValue(Variant(drawnLength));
    Label2->setText(realUnit);
    edLength->SetEditValue(Variant::Null());
    edLength->setFocus();
}

bool TLayoutSelectLengthForm::Execute(const QString &drawnUnit, const QString &realUnit, double drawnLength)
{
    Prepare(drawnUnit, realUnit, drawnLength);
    return exec() == QDialog::Accepted;
}

void TLayoutSelectLengthForm::btnOKClick()
{
    setResult(0);
    edLength->ValidateEdit();
    const Variant v = edLength->EditValue();
    RealLength = v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    if (RealLength > 0) {
        accept();
        return;
    }
    RealLength = 0;
    framework::ui::MessageDlg(tr("Dimensione reale non valida."), framework::ui::TMsgDlgType::Warning,
                              QMessageBox::Ok, this);
}

} // namespace kelvo::layout::ui
