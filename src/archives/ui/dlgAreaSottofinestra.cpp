#include "archives/ui/dlgAreaSottofinestra.h"

#include "framework/ui/qxEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using framework::ui::TqxCurrencyEdit;

TAreaSottofinestraForm::TAreaSottofinestraForm(QWidget *parent) : QDialog(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto numero = [this](const char *name) {
        auto *e = new TqxCurrencyEdit(this);
        e->setObjectName(name);
        e->SetDecimalPlaces(3);
        e->SetMinValue(0);
        e->setFixedWidth(110);
        return e;
    };
    edLarghezza = numero("edLarghezza");
    edAltezza = numero("edAltezza");
    lblArea = new QLabel(this);
    lblArea->setObjectName("lblArea");
    lblFormula = new QLabel(this);
    lblFormula->setObjectName("lblFormula");
    f->addRow("Larghezza [m]", edLarghezza);
    f->addRow("Altezza [m]", edAltezza);
    f->addRow("Area [m²]", lblArea);
    f->addRow("Formula", lblFormula);
    outer->addLayout(f);
    auto *b = new QDialogButtonBox(this);
    b->addButton("OK", QDialogButtonBox::AcceptRole)->setObjectName("btnOk");
    b->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(b);
    for (TqxCurrencyEdit *e : {edLarghezza, edAltezza}) {
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, &TAreaSottofinestraForm::Ricalcola);
        connect(e, &QLineEdit::textEdited, this, &TAreaSottofinestraForm::Ricalcola);
    }
}

void TAreaSottofinestraForm::Prepara(const QString &caption, double area, double larghezza)
{
    setWindowTitle(caption);
    edLarghezza->SetEditValue(larghezza);
    const Variant h = AltezzaDaArea(area, larghezza);
    edAltezza->SetEditValue(h.IsNullOrEmpty() ? Variant::Null() : h);
    Ricalcola();
}

bool TAreaSottofinestraForm::Execute(const QString &caption, double area, double larghezza)
{
    Prepara(caption, area, larghezza);
    return exec() == QDialog::Accepted;
}

void TAreaSottofinestraForm::Ricalcola()
{
    const Variant l = edLarghezza->CurrentValue();
    risultato_ = AreaDaDimensioni(l.IsNullOrEmpty() ? 0 : l.AsFloat(), edAltezza->CurrentValue());
    lblArea->setText(framework::ui::FormatFloat(framework::ui::TDisplayFormat{false, 3, 3}, risultato_.Area));
    lblFormula->setText(QString::fromStdString(risultato_.Formula));
}

} // namespace kelvo::archives::ui
