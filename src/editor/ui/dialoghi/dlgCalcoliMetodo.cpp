/*
 * Runs two modal calculators that each turn a few entries into one factor. In the first, the
 * efficiency, fpel and TEP fields are views of the single value fpel_: an edit goes through
 * DaRendimento or DaTEP into fpel_, and Mostra writes it back to the other fields. In the second,
 * two spin boxes and a list feed Calcola, whose result goes to a read-only field. Imposta or
 * Prepara must run before the dialog is used, which Execute sees to; the result is read through
 * the getters.
 */
#include "dlgCalcoliMetodo.h"

#include "editor/ui/PulsantiDialogo.h"
#include "framework/ui/qxEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace kelvo::editor::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

TqxCurrencyEdit *CampoDecimali(QWidget *parent, const char *nome, int decimali)
{
    auto *e = new TqxCurrencyEdit(parent);
    e->setObjectName(QString::fromUtf8(nome));
    e->SetDecimalPlaces(decimali);
    return e;
}

// An empty field counts as 0, so clearing it still runs the conversion; Mostra then judges the
// result.
double NumeroEdit(const TqxCurrencyEdit *e)
{
    const Variant v = e->EditValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

} // namespace

TfrmCalcolafpel::TfrmCalcolafpel(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcola fpel"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edRendimento = CampoDecimali(this, "edRendimento", 1);
    edFpel = CampoDecimali(this, "edFpel", 3);
    edFpel->setReadOnly(true);
    edTEP = CampoDecimali(this, "edTEP", 3);
    f->addRow(QStringLiteral("Rendimento sistema elettrico nazionale: η [%]"), edRendimento);
    f->addRow(QStringLiteral("Fattore di conversione: fpel [kWh,p/kWh,el]"), edFpel);
    f->addRow(QStringLiteral("Fattore di conversione: f [TEP/MWh,el]"), edTEP);
    l->addLayout(f);
    Pulsanti = PulsantiOKAnnulla(this);
    l->addWidget(Pulsanti);
    connect(edRendimento, &TqxCurrencyEdit::EditValueChanged, this, [this] { DaRendimento(); });
    connect(edTEP, &TqxCurrencyEdit::EditValueChanged, this, [this] { DaTEP(); });
}

bool TfrmCalcolafpel::Execute(double Fpel)
{
    Imposta(Fpel);
    return exec() == QDialog::Accepted;
}

void TfrmCalcolafpel::Imposta(double Fpel)
{
    // Kept as given; rounding is left to GetFpel.
    fpel_ = Fpel;
    Mostra(true, true);
}

void TfrmCalcolafpel::DaRendimento()
{
    // Mostra writes these same edits. Without this guard its own writes could come back here as
    // user entries and replace fpel_ with a value converted from a displayed field.
    if (aggiornando_) return;
    fpel_ = FpelDaRendimento(NumeroEdit(edRendimento));
    Mostra(false, true);
}

void TfrmCalcolafpel::DaTEP()
{
    if (aggiornando_) return;
    fpel_ = FpelDaTEP(NumeroEdit(edTEP));
    Mostra(true, false);
}

// The flags name the fields to rewrite. The one being typed in is left out, so the entry is not
// replaced under the user's cursor; Imposta passes both.
void TfrmCalcolafpel::Mostra(bool Rendimento, bool TEP)
{
    aggiornando_ = true;
    const bool valido = std::isfinite(fpel_) && fpel_ != 0;
    // An infinite or undefined factor blanks this field too, while 0 is shown as 0 with the
    // efficiency and TEP fields blank.
    edFpel->SetEditValue(std::isfinite(fpel_) ? Variant(fpel_) : Variant::Null());
    if (Rendimento) edRendimento->SetEditValue(valido ? Variant(RendimentoDaFpel(fpel_)) : Variant::Null());
    if (TEP) edTEP->SetEditValue(valido ? Variant(TEPDaFpel(fpel_)) : Variant::Null());
    aggiornando_ = false;
    // A zero (or no) factor cannot be stored.
    Pulsanti->button(QDialogButtonBox::Ok)->setEnabled(valido);
}

TCalcolafRHForm::TCalcolafRHForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcola fRH"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edCaduta = new QSpinBox(this);
    edCaduta->setObjectName(QStringLiteral("edCaduta"));
    edRipresa = new QSpinBox(this);
    edRipresa->setObjectName(QStringLiteral("edRipresa"));
    edRipresa->setRange(1, 4);
    cbMassa = new QComboBox(this);
    cbMassa->setObjectName(QStringLiteral("cbMassa"));
    edfRH = new QLineEdit(this);
    edfRH->setObjectName(QStringLiteral("edfRH"));
    edfRH->setReadOnly(true);
    f->addRow(QStringLiteral("Caduta di temperatura impostata per l'attenuazione [°C]"), edCaduta);
    f->addRow(QStringLiteral("Tempo di ripresa [ore]"), edRipresa);
    f->addRow(QStringLiteral("Massa dell'edificio"), cbMassa);
    f->addRow(QStringLiteral("fRH [W/m²]"), edfRH);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
    connect(edCaduta, &QSpinBox::valueChanged, this, [this] { Calcola(); });
    connect(edRipresa, &QSpinBox::valueChanged, this, [this] { Calcola(); });
    connect(cbMassa, &QComboBox::currentIndexChanged, this, [this] { Calcola(); });
}

bool TCalcolafRHForm::Execute(bool Residenziale)
{
    Prepara(Residenziale);
    return exec() == QDialog::Accepted;
}

void TCalcolafRHForm::Prepara(bool Residenziale)
{
    residenziale_ = Residenziale;
    // Refilling the list and changing the range would otherwise start Calcola on half-set inputs;
    // it runs once at the end instead. The recovery time is not touched, so it keeps its value if
    // the form is prepared again.
    const QSignalBlocker a(edCaduta), b(cbMassa);
    cbMassa->clear();
    if (Residenziale) {
        edCaduta->setRange(1, 3);
        cbMassa->addItem(QStringLiteral("alta"), int(TMassaEdificio::Alta));
    } else {
        edCaduta->setRange(2, 4);
        cbMassa->addItem(QStringLiteral("bassa"), int(TMassaEdificio::Bassa));
        cbMassa->addItem(QStringLiteral("media"), int(TMassaEdificio::Media));
        cbMassa->addItem(QStringLiteral("alta"), int(TMassaEdificio::Alta));
    }
    cbMassa->setEnabled(!Residenziale);
    edCaduta->setValue(edCaduta->minimum());
    cbMassa->setCurrentIndex(0);
    Calcola();
}

void TCalcolafRHForm::Calcola()
{
    fRH_ = FattoreRipresa(residenziale_, edCaduta->value(), edRipresa->value(),
                          TMassaEdificio(cbMassa->currentData().toInt()));
    // A non-finite factor shows as blank. The text has no decimals but fRH_ keeps them: 13.4 is
    // shown as 13 and GetfRH returns 13.4.
    edfRH->setText(std::isfinite(fRH_) ? QString::number(fRH_, 'f', 0) : QString());
}

} // namespace kelvo::editor::ui
