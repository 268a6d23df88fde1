/*
 * Collects the four inputs of an air-layer calculation and shows its conductance and resistance as
 * they change. Each edit or choice runs Ricalcola, which reads all four widgets, hands them to
 * CalcolaIntercapedine and keeps the outcome in risultato_. The labels, the state of OK and
 * GetConduttanza all come from that one result, so they cannot disagree. Execute loads the
 * starting values, recalculates once and then runs the dialog modally.
 */
#include "archives/ui/dlgDatiIntercapedine.h"

#include "framework/ui/qxEdit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

// A missing result is shown as dashes, because a printed 0 would read as a calculated figure.
QString Testo(const Variant &v, int decimali)
{
    if (v.IsNullOrEmpty()) return "---";
    return framework::ui::FormatFloat(framework::ui::TDisplayFormat{false, decimali, decimali}, v.AsFloat());
}

} // namespace

TDatiIntercapedine::TDatiIntercapedine(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Calcolo d'intercapedine");
    auto *form = new QFormLayout;
    edSpessore = new TqxCurrencyEdit(this);
    edSpessore->setObjectName("edSpessore");
    edSpessore->SetDecimalPlaces(3);
    edSpessore->SetMinValue(0);
    cbVentilazione = new QComboBox(this);
    cbVentilazione->setObjectName("cbVentilazione");
    cbVentilazione->addItem("Non ventilata", viNonVentilata);
    cbVentilazione->addItem("Ventilata", viVentilata);
    edEmissivita = new TqxCurrencyEdit(this);
    edEmissivita->setObjectName("edEmissivita");
    edEmissivita->SetDecimalPlaces(3);
    edEmissivita->SetMinValue(0);
    edEmissivita->SetMaxValue(1);
    cbFlusso = new QComboBox(this);
    cbFlusso->setObjectName("cbFlusso");
    cbFlusso->addItem("Orizzontale o indefinito", fiOrizzontale);
    cbFlusso->addItem("Ascendente", fiAscendente);
    cbFlusso->addItem("Discendente", fiDiscendente);
    lblConduttanza = new QLabel("---", this);
    lblConduttanza->setObjectName("lblConduttanza");
    lblResistenza = new QLabel("---", this);
    lblResistenza->setObjectName("lblResistenza");
    form->addRow("Spessore [cm]", edSpessore);
    form->addRow("Ventilazione", cbVentilazione);
    form->addRow("Emissività", edEmissivita);
    form->addRow("Flusso termico", cbFlusso);
    form->addRow("Conduttanza [W/m²K]", lblConduttanza);
    form->addRow("Resistenza [m²K/W]", lblResistenza);
    auto *buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    // The signals are connected last because Ricalcola touches every input, both labels and btnOk.
    // Connected earlier, the first addItem on a combo would already fire it, while later widgets
    // did not exist. textEdited adds a recalculation at each keystroke to the one on
    // EditValueChanged.
    connect(edSpessore, &TqxCurrencyEdit::EditValueChanged, this, &TDatiIntercapedine::Ricalcola);
    connect(edEmissivita, &TqxCurrencyEdit::EditValueChanged, this, &TDatiIntercapedine::Ricalcola);
    connect(edSpessore, &QLineEdit::textEdited, this, &TDatiIntercapedine::Ricalcola);
    connect(edEmissivita, &QLineEdit::textEdited, this, &TDatiIntercapedine::Ricalcola);
    connect(cbVentilazione, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TDatiIntercapedine::Ricalcola);
    connect(cbFlusso, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TDatiIntercapedine::Ricalcola);
    Ricalcola();
}

// Flow and ventilation are used as combo positions and clamped to the list, so a flow of 5 selects
// entry 2 and -1 selects entry 0. The getters return the item data instead, so the order of the
// addItem calls has to agree with those constants.
bool TDatiIntercapedine::Execute(double spessore, const Variant &emissivita, const Variant &flusso,
                                 const Variant &ventilazione)
{
    edSpessore->SetEditValue(spessore);
    edEmissivita->SetEditValue(EmissivitaIniziale(emissivita));
    cbFlusso->setCurrentIndex(std::clamp(flusso.AsInteger(), 0, 2));
    cbVentilazione->setCurrentIndex(std::clamp(ventilazione.AsInteger(), 0, 1));
    // Setting a combo to the index it already has emits no signal, so the result is refreshed
    // explicitly before the window opens.
    Ricalcola();
    return exec() == QDialog::Accepted;
}

// These getters read the widgets live, so after a cancelled dialog they still return what was
// entered.
double TDatiIntercapedine::GetSpessore() const { return edSpessore->CurrentValue().AsFloat(); }
double TDatiIntercapedine::GetEmissivita() const { return edEmissivita->CurrentValue().AsFloat(); }
int TDatiIntercapedine::GetFlusso() const { return cbFlusso->currentData().toInt(); }
int TDatiIntercapedine::GetVentilazione() const { return cbVentilazione->currentData().toInt(); }

void TDatiIntercapedine::Ricalcola()
{
    // With nothing selected, currentData().toInt() gives 0, which would pass for a real choice.
    // Null tells the calculation that the input is missing.
    const Variant ventilazione = cbVentilazione->currentIndex() < 0 ? Variant::Null() : Variant(GetVentilazione());
    const Variant flusso = cbFlusso->currentIndex() < 0 ? Variant::Null() : Variant(GetFlusso());
    risultato_ = CalcolaIntercapedine(edSpessore->CurrentValue(), ventilazione, edEmissivita->CurrentValue(), flusso);
    lblConduttanza->setText(Testo(risultato_.Conduttanza, 3));
    lblResistenza->setText(Testo(risultato_.Resistenza, 3));
    btnOk->setEnabled(risultato_.Confermabile());
}

} // namespace kelvo::archives::ui
