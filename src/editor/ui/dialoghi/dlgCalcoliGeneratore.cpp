/*
 * Builds the generator calculators as modal Qt dialogs on one base, which supplies the form, the
 * OK and Annulla buttons and the row helper. In the calculators that work from a row or a value,
 * Prepara loads the input and computes a first result, and Execute runs Prepara and then shows the
 * dialog. Widget signals lead to a recalculation that collects the choices by row index or item
 * ID, passes them to the functions in generatori and shows the number. The two efficiency dialogs
 * keep a pointer to the data set from Prepara until OK writes the choices back, and their loading_
 * flag holds back recalculation while stored values are being put in the widgets. The other
 * dialogs write nothing to a row, so their result is read through a getter.
 */
#include "dlgCalcoliGeneratore.h"

#include "editor/GeneratoriRegole.h"
#include "editor/ui/EditorUiLocali.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace g = generatori;

namespace {

// A field that is absent from the data set or Null counts as false, so a box loaded through this
// starts unticked.
bool VeroCampo(db::TDataSet &ds, const char *field)
{
    db::TField *f = ds.FindField(field);
    return f && !f->IsNull() && f->AsBoolean();
}

// An absent field reads as 0, which the callers then use as a row index, an ID or a flag.
int InteroCampo(db::TDataSet &ds, const char *field)
{
    db::TField *f = ds.FindField(field);
    return f ? f->AsInteger() : 0;
}

// Skips a field the data set does not have, so OK can store the same set of choices in rows with
// fewer columns.
void ScriviSeEsiste(db::TDataSet &ds, const char *field, const Variant &value)
{
    if (db::TField *f = ds.FindField(field)) f->SetValue(value);
}

// A row index of a combo box, 0 when out of its range.
void SelezionaRiga(QComboBox *c, int row) { c->setCurrentIndex(row >= 0 && row < c->count() ? row : 0); }

// The combo box is created without a parent; it gets one when Riga puts it in a laid-out widget,
// so each list made here must be added to a form.
QComboBox *ListaRighe(const QStringList &rows)
{
    auto *c = new QComboBox;
    c->addItems(rows);
    return c;
}

QString NumeroLocale(double v, int decimals) { return framework::ui::FormatFixed(v, decimals); }

} // namespace

// --- the base

TCalcoloDialog::TCalcoloDialog(const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto *top = new QVBoxLayout(this);
    Form = new QFormLayout;
    top->addLayout(Form);
    auto *buttons = new QDialogButtonBox;
    OKButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    top->addWidget(buttons);
    // The click goes to the virtual OKButtonClick, not straight to accept. An override that
    // returns early or throws before accept therefore leaves the dialog open.
    connect(OKButton, &QPushButton::clicked, this, [this] { GuardAction([this] { OKButtonClick(); }, this); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns the container, not the editor, because the container is the field widget the form knows.
// Passing it to Form->setRowVisible hides caption, editor and unit together; the editor itself
// would not be found as a row.
QWidget *TCalcoloDialog::Riga(const QString &caption, QWidget *editor, const QString &unit)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(editor);
    if (!unit.isEmpty()) h->addWidget(new QLabel(unit));
    h->addStretch();
    Form->addRow(caption, w);
    return w;
}

// --- number input

TInputTemperaturaForm::TInputTemperaturaForm(QWidget *parent) : TCalcoloDialog(QString(), parent)
{
    // The caption is a label widget rather than plain text so that Prepare can change it each time
    // the dialog is used.
    Label = new QLabel;
    Edit = new TqxCurrencyEdit;
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMinimumWidth(120);
    Unit = new QLabel;
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Edit);
    h->addWidget(Unit);
    h->addStretch();
    Form->addRow(Label, w);
}

void TInputTemperaturaForm::Prepare(const QString &caption, const QString &label, double maximum, double minimum,
                                    int decimals, const QString &unit, const Variant &initial)
{
    setWindowTitle(caption);
    Label->setText(label + QStringLiteral(":"));
    Unit->setText(unit);
    Edit->SetDecimalPlaces(decimals);
    Edit->SetMinValue(minimum);
    // A maximum of 0 or less means no upper bound, so an upper bound of 0 or below cannot be set
    // here. With maximum 0 and minimum -20, any value from -20 up is allowed. Clearing also drops
    // the bound left by an earlier Prepare.
    if (maximum > 0) Edit->SetMaxValue(maximum);
    else Edit->ClearMaxValue();
    // The value goes in last, when decimals and bounds already belong to this use of the dialog.
    Edit->SetEditValue(initial);
}

double TInputTemperaturaForm::GetValue() const
{
    // An empty editor and a typed 0 give the same result. After OK only the typed 0 is possible,
    // because btnOkClick refuses an empty editor.
    const Variant v = Edit->EditValue();
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

void TInputTemperaturaForm::btnOkClick()
{
    // The dialog closes only when the editor accepts its text and holds a value. A failed
    // validation returns quietly here, while an empty value raises a warning.
    if (!Edit->ValidateEdit()) return;
    if (Edit->EditValue().IsNullOrEmpty()) throw EWarning("Inserire un valore valido");
    accept();
}

// --- boilers and warm-air generators

TCalcolaRendProdW::TCalcolaRendProdW(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Rendimento di generazione"), parent)
{
    cbCategoria = ListaRighe({QStringLiteral("Generatore di calore"), QStringLiteral("Generatore di aria calda")});
    cbCategoria->setObjectName(QStringLiteral("cbCategoriaGeneratore"));
    Riga(QStringLiteral("Categoria"), cbCategoria);
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipoGeneratore"));
    cbTipo->setMinimumWidth(520);
    Riga(QStringLiteral("Tipo di generatore"), cbTipo);
    cbCondensazione = ListaRighe({QStringLiteral("< 12 °C"), QStringLiteral("da 12 °C a 24 °C"), QStringLiteral("> 24 °C")});
    pnlCondensazione = Riga(QStringLiteral("Temperatura fumi - temperatura di ritorno"), cbCondensazione);
    cbF1 = new QComboBox;
    pnlF1 = Riga(QStringLiteral("Rapporto tra potenza installata e potenza di progetto"), cbF1);
    cbEsterno = new QCheckBox(QStringLiteral("Installazione all'esterno"));
    Form->addRow(cbEsterno);
    cbCamino = new QCheckBox(QStringLiteral("Camino di altezza maggiore di 10 m"));
    Form->addRow(cbCamino);
    cbCaldaia65 = new QCheckBox(QStringLiteral("Temperatura media di caldaia maggiore di 65 °C in condizioni di progetto"));
    Form->addRow(cbCaldaia65);
    cbMonostadio = new QCheckBox(QStringLiteral("Generatore monostadio"));
    // Display only: the state comes from the monostadio argument of Prepara, and OKButtonClick
    // does not store it.
    cbMonostadio->setEnabled(false);
    Form->addRow(cbMonostadio);
    cbF7 = ListaRighe({QStringLiteral("40 °C"), QStringLiteral("50 °C"), QStringLiteral("60 °C"), QStringLiteral("> 60 °C")});
    pnlF7 = Riga(QStringLiteral("Temperatura di ritorno nel mese più freddo"), cbF7);
    ceRendimento = new QLabel;
    ceRendimento->setObjectName(QStringLiteral("ceRendimento"));
    Riga(QStringLiteral("Rendimento di generazione"), ceRendimento, QStringLiteral("%"));

    // Connected after the fixed lists are filled, so filling them triggers no handler while
    // ceRendimento is still null.
    connect(cbCategoria, &QComboBox::currentIndexChanged, this, [this] { CategoriaCambiata(); });
    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { TipoCambiato(); });
    for (QComboBox *c : {cbCondensazione, cbF1, cbF7})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { CalcRendimento(); });
    for (QCheckBox *c : {cbEsterno, cbCamino, cbCaldaia65, cbMonostadio})
        connect(c, &QCheckBox::toggled, this, [this] { CalcRendimento(); });
    // No signal has announced the initial category, so the type list, the visible rows and the
    // first result are set up by a direct call.
    CategoriaCambiata();
}

// Returns the type kept as item data, not the row: the list holds just one category's types, so
// row and type can differ. With nothing selected it gives 0.
int TCalcolaRendProdW::Tipo() const { return cbTipo->currentData().isValid() ? cbTipo->currentData().toInt() : 0; }

void TCalcolaRendProdW::CategoriaCambiata()
{
    const int categoria = std::max(cbCategoria->currentIndex(), 0);
    // Clearing and refilling change the current row. Without the blocker TipoCambiato would run in
    // the middle, on an empty or half-filled list; it is called once at the end instead.
    const QSignalBlocker b(cbTipo);
    cbTipo->clear();
    for (int t = 0; t <= 10; ++t)
        if (g::CategoriaTipoRendProdW(t) == categoria)
            cbTipo->addItem(QString::fromStdString(g::DescrizioneTipoRendProdW(t)), t);
    // During loading the choice is left to Prepara, which looks up the stored type right after
    // this call.
    if (!loading_) cbTipo->setCurrentIndex(0);
    TipoCambiato();
}

// Adapts the form to the type, then recomputes. Hidden check boxes keep their state, and
// CalcRendimento passes it on unchanged; only the ratio falls back to its first row when hidden.
void TCalcolaRendProdW::TipoCambiato()
{
    const int t = Tipo();
    Form->setRowVisible(pnlCondensazione, t == 7);
    Form->setRowVisible(pnlF7, t == 7);
    {
        const QSignalBlocker b(cbF1);
        // The chosen row survives the refill if the new list is long enough. Row 2 stays 2 in a
        // list of three, but becomes 0 in a list of two.
        const int riga = cbF1->currentIndex();
        cbF1->clear();
        for (const std::string &r : g::RapportiPotenzaRendProdW(t, soppresso_)) cbF1->addItem(QString::fromStdString(r));
        SelezionaRiga(cbF1, riga);
    }
    // Types without ratios give an empty list, and the whole row disappears. CalcRendimento relies
    // on this visibility to decide whether the ratio counts.
    Form->setRowVisible(pnlF1, cbF1->count() > 0);
    // Shown for types 0 to 2 and 4 to 6. The second group has a different condition, hence the
    // longer text, and its answer is kept in etagF6 instead of etagF3.
    cbCamino->setVisible(t < 3 || (t >= 4 && t <= 6));
    cbCamino->setText(t > 2 ? QStringLiteral("Camino di altezza maggiore di 10 m in assenza di chiusura dell'aria "
                                             "comburente all'arresto")
                            : QStringLiteral("Camino di altezza maggiore di 10 m"));
    cbCaldaia65->setVisible(t < 7);
    cbMonostadio->setVisible(t >= 4 && t <= 7);
    CalcRendimento();
}

void TCalcolaRendProdW::CalcRendimento()
{
    // While Prepara is loading, the widgets hold a mix of old and new choices, so nothing is
    // computed until it has finished.
    if (loading_) return;
    // The ratio's visibility is tested with isVisibleTo(this), which tells whether the row would
    // show with the dialog. A plain isVisible would be false for every row before the dialog
    // opens, when Prepara computes the first result.
    g::TSceltaRendProdW s;
    s.Tipo = Tipo();
    s.Condensazione = std::max(cbCondensazione->currentIndex(), 0);
    // A hidden ratio counts as its first row.
    s.F1 = pnlF1->isVisibleTo(this) ? std::max(cbF1->currentIndex(), 0) : 0;
    s.Esterno = cbEsterno->isChecked();
    s.Camino = cbCamino->isChecked();
    s.Caldaia65 = cbCaldaia65->isChecked();
    s.Monostadio = cbMonostadio->isChecked();
    s.F7 = std::max(cbF7->currentIndex(), 0);
    rendimento_ = g::CalcolaRendProdW(s);
    ceRendimento->setText(NumeroLocale(rendimento_, 1));
}

void TCalcolaRendProdW::Prepara(db::TDataSet &generatore, bool monostadio, bool rapportoSoppresso,
                                const Variant &tProgetto)
{
    // Only the pointer is kept, so the data set must stay alive, and on the same row, until OK has
    // written to it.
    ds_ = &generatore;
    // Must be set before CategoriaCambiata, because TipoCambiato passes it on when it asks for the
    // list of ratios.
    soppresso_ = rapportoSoppresso;
    loading_ = true;
    try {
        cbCategoria->setCurrentIndex(std::clamp(InteroCampo(generatore, "etagCategoria"), 0, 1));
        // Called directly because setCurrentIndex sends no signal when the category is already the
        // current one.
        CategoriaCambiata();
        const int i = cbTipo->findData(InteroCampo(generatore, "etagTipo"));
        // A stored type that does not belong to the category is not in the list, so the first type
        // is taken.
        cbTipo->setCurrentIndex(i < 0 ? 0 : i);
        SelezionaRiga(cbCondensazione, InteroCampo(generatore, "etagCondensazione"));
        // The list of ratios depends on the type, so it is rebuilt before the stored row is
        // selected in it.
        TipoCambiato();
        if (!rapportoSoppresso) SelezionaRiga(cbF1, InteroCampo(generatore, "etagF1"));
        cbEsterno->setChecked(VeroCampo(generatore, "etagF2"));
        const int t = Tipo();
        // One check box serves two fields: type 5 reads etagF6, type 1 reads etagF3. OKButtonClick
        // makes the same split, and the two must stay in step.
        cbCamino->setChecked(VeroCampo(generatore, t >= 4 && t <= 6 ? "etagF6" : "etagF3"));
        // A given design temperature decides the answer and locks the box: 70 ticks it, exactly 65
        // does not. Without one the stored answer is loaded and the user may change it.
        cbCaldaia65->setEnabled(tProgetto.IsNullOrEmpty());
        cbCaldaia65->setChecked(tProgetto.IsNullOrEmpty() ? VeroCampo(generatore, "etagF4") : tProgetto.AsFloat() > 65);
        cbMonostadio->setChecked(monostadio);
        SelezionaRiga(cbF7, InteroCampo(generatore, "etagF7"));
    } catch (...) {
        // Without this reset an exception would leave the flag on, and the dialog would never
        // recompute again.
        loading_ = false;
        throw;
    }
    loading_ = false;
    // Changes made during loading computed nothing, so this call gives the first result. The ratio
    // chosen above is kept, since TipoCambiato selects its row again after the refill.
    TipoCambiato();
}

bool TCalcolaRendProdW::Execute(db::TDataSet &generatore, bool monostadio, bool rapportoSoppresso,
                                const Variant &tProgetto)
{
    Prepara(generatore, monostadio, rapportoSoppresso, tProgetto);
    return TCalcoloDialog::Execute();
}

void TCalcolaRendProdW::OKButtonClick()
{
    // Without a previous Prepara there is no row to write, and OK just closes the dialog.
    if (ds_) {
        db::TDataSet &ds = *ds_;
        detail::InModifica(ds);
        const int t = Tipo();
        ScriviSeEsiste(ds, "etagCategoria", std::max(cbCategoria->currentIndex(), 0));
        ScriviSeEsiste(ds, "etagTipo", t);
        ScriviSeEsiste(ds, "etagCondensazione", std::max(cbCondensazione->currentIndex(), 0));
        // A suppressed ratio was not loaded either, so the row keeps the etagF1 it had.
        if (!soppresso_) ScriviSeEsiste(ds, "etagF1", std::max(cbF1->currentIndex(), 0));
        ScriviSeEsiste(ds, "etagF2", cbEsterno->isChecked());
        ScriviSeEsiste(ds, t >= 4 && t <= 6 ? "etagF6" : "etagF3", cbCamino->isChecked());
        // A locked box shows a value derived from the design temperature, not a choice of the
        // user, so the stored etagF4 is left alone.
        if (cbCaldaia65->isEnabled()) ScriviSeEsiste(ds, "etagF4", cbCaldaia65->isChecked());
        ScriviSeEsiste(ds, "etagF7", std::max(cbF7->currentIndex(), 0));
    }
    accept();
}

// --- biomass

TfrmCalcolaRendGenBiomasse::TfrmCalcolaRendGenBiomasse(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcolo rendimento di generazione"), parent)
{
    cbTipo = new QComboBox;
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->setMinimumWidth(560);
    // The ID travels as item data; Tipo, Prepara and OKButtonClick work with it and not with the
    // row position.
    for (const g::TTipoBiomassa &t : g::TipiBiomassa()) cbTipo->addItem(QString::fromUtf8(t.Descrizione), t.ID);
    Riga(QStringLiteral("Tipo di generatore"), cbTipo);
    ceBase = new TqxCurrencyEdit;
    ceBase->setObjectName(QStringLiteral("ceBase"));
    ceBase->SetDecimalPlaces(2);
    Riga(QStringLiteral("Valore di base:"), ceBase, QStringLiteral("%"));
    CheckBox1 = new QCheckBox(QStringLiteral("Il generatore opera su un serbatoio inerziale dimensionato secondo la UNI EN 303-5"));
    Form->addRow(CheckBox1);
    cbF1 = new QComboBox;
    pnlF1 = Riga(QStringLiteral("Rapporto tra potenza installata e potenza di progetto"), cbF1);
    // These check boxes span a whole form row without a container, so the same pointer is stored
    // as the box and as the row widget to hide.
    auto casella = [this](QCheckBox *&c, QWidget *&riga, const QString &text) {
        c = new QCheckBox(text);
        riga = c;
        Form->addRow(c);
    };
    casella(cbEsterno, rigaEsterno, QStringLiteral("Installazione all'esterno"));
    casella(cbCamino, rigaCamino, QStringLiteral("Camino di altezza maggiore di 10 m"));
    casella(cbCaldaia65, rigaCaldaia65,
            QStringLiteral("Temperatura media di caldaia maggiore di 65 °C in condizioni di progetto"));
    casella(cbMonostadio, rigaMonostadio, QStringLiteral("Generatore monostadio"));
    cbF7 = ListaRighe({QStringLiteral("40 °C"), QStringLiteral("50 °C"), QStringLiteral("60 °C"), QStringLiteral("> 60 °C")});
    pnlF7 = Riga(QStringLiteral("Temperatura di ritorno nel mese più freddo"), cbF7);
    lblRendimento = new QLabel;
    lblRendimento->setObjectName(QStringLiteral("lblRendimento"));
    Riga(QStringLiteral("Rendimento di generazione"), lblRendimento, QStringLiteral("%"));

    connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] { TipoCambiato(); });
    // With the storage tank ticked the ratio is hidden, but its row is still passed to the rules
    // together with the Serbatoio flag.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] {
        Form->setRowVisible(pnlF1, !CheckBox1->isChecked());
        Ricalcola();
    });
    connect(ceBase, &TqxCurrencyEdit::EditValueChanged, this, [this] { Ricalcola(); });
    for (QComboBox *c : {cbF1, cbF7}) connect(c, &QComboBox::currentIndexChanged, this, [this] { Ricalcola(); });
    for (QCheckBox *c : {cbEsterno, cbCamino, cbCaldaia65, cbMonostadio})
        connect(c, &QCheckBox::toggled, this, [this] { Ricalcola(); });
}

int TfrmCalcolaRendGenBiomasse::Tipo() const
{
    // Falls back to ID 1 when no type is selected.
    return cbTipo->currentData().isValid() ? cbTipo->currentData().toInt() : 1;
}

// Unlike the boiler dialog, this goes back to the first ratio and replaces the base value, even
// one typed by the user, with the one for the type and power.
void TfrmCalcolaRendGenBiomasse::TipoCambiato()
{
    const int a = Tipo();
    {
        // The blockers keep the refill and the new base from starting a recalculation each; the
        // single one at the end sees both changes.
        const QSignalBlocker b(cbF1);
        cbF1->clear();
        for (const std::string &r : g::RapportiPotenzaBiomassa(a)) cbF1->addItem(QString::fromStdString(r));
        cbF1->setCurrentIndex(0);
    }
    {
        const QSignalBlocker b(ceBase);
        ceBase->SetEditValue(g::BaseBiomassa(a, potenza_));
    }
    Form->setRowVisible(rigaEsterno, a >= 2 && a <= 4);
    Form->setRowVisible(rigaCamino, a >= 1 && a <= 5);
    // Types 3 and 4 have the longer condition, and are also the ones whose answer is kept in
    // etagF6.
    cbCamino->setText(a == 3 || a == 4 ? QStringLiteral("Camino di altezza maggiore di 10 m in assenza di chiusura "
                                                        "dell'aria comburente all'arresto")
                                       : QStringLiteral("Camino di altezza maggiore di 10 m"));
    Form->setRowVisible(rigaCaldaia65, a == 2 || a == 3);
    Form->setRowVisible(rigaMonostadio, a == 3 || a == 4);
    Form->setRowVisible(pnlF7, a == 4);
    Ricalcola();
}

void TfrmCalcolaRendGenBiomasse::Ricalcola()
{
    if (loading_) return;
    g::TSceltaBiomassa s;
    s.Tipo = Tipo();
    const Variant base = ceBase->EditValue();
    // An empty base value counts as 0.
    s.Base = base.IsNullOrEmpty() ? 0 : base.AsFloat();
    s.Serbatoio = CheckBox1->isChecked();
    s.F1 = std::max(cbF1->currentIndex(), 0);
    s.Esterno = cbEsterno->isChecked();
    s.Camino = cbCamino->isChecked();
    s.Caldaia65 = cbCaldaia65->isChecked();
    s.Monostadio = cbMonostadio->isChecked();
    // The return temperature counts only for type 4, the one that shows its row; otherwise the
    // first row is passed. isVisibleTo also works before the dialog is on screen.
    s.F7 = pnlF7->isVisibleTo(this) ? std::max(cbF7->currentIndex(), 0) : 0;
    rendimento_ = g::CalcolaRendBiomassa(s);
    // A result not above 0 means there is none, and dashes are shown in place of a number.
    lblRendimento->setText(rendimento_ > 0 ? NumeroLocale(rendimento_, 2) : QStringLiteral("---"));
}

void TfrmCalcolaRendGenBiomasse::Prepara(db::TDataSet &generatore, const Variant &tProgetto)
{
    const Variant pn = generatore.FieldByName("Potenza").Value();
    // Checked before anything is stored, so a refused row leaves the dialog as it was. The negated
    // comparison also refuses a value that is not a number.
    if (pn.IsNullOrEmpty() || !(pn.AsFloat() > 0)) throw EWarning(g::kMsgPotenzaMancante);
    ds_ = &generatore;
    potenza_ = pn.AsFloat();
    loading_ = true;
    try {
        const int tipo = g::TipoBiomassaIniziale(generatore.FieldByName("etagTipo").Value(), InteroCampo(generatore, "bioTipo"),
                                                 InteroCampo(generatore, "bioFluido"));
        {
            // Blocked so that the type change is handled once, by the direct call below, whether
            // or not the row really changes.
            const QSignalBlocker b(cbTipo);
            cbTipo->setCurrentIndex(std::max(cbTipo->findData(tipo), 0));
        }
        loading_ = false;
        // Has to come before the stored choices: it selects the first ratio, and run later it
        // would discard the etagF1 loaded below. potenza_ must already be set, because the base
        // value depends on it.
        TipoCambiato();
        loading_ = true;
        SelezionaRiga(cbF1, InteroCampo(generatore, "etagF1"));
        cbEsterno->setChecked(VeroCampo(generatore, "etagF2"));
        cbCamino->setChecked(VeroCampo(generatore, tipo == 3 || tipo == 4 ? "etagF6" : "etagF3"));
        cbCaldaia65->setEnabled(tProgetto.IsNullOrEmpty());
        cbCaldaia65->setChecked(tProgetto.IsNullOrEmpty() ? VeroCampo(generatore, "etagF4") : tProgetto.AsFloat() > 65);
        // TipoModulo 0 means single-stage and ticks the box; OKButtonClick writes 0 or 1 by the
        // same rule.
        cbMonostadio->setChecked(InteroCampo(generatore, "TipoModulo") == 0);
        SelezionaRiga(cbF7, InteroCampo(generatore, "etagF7"));
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    // Recalculates only. TipoCambiato here would reset the ratio just loaded.
    Ricalcola();
}

bool TfrmCalcolaRendGenBiomasse::Execute(db::TDataSet &generatore, const Variant &tProgetto)
{
    Prepara(generatore, tProgetto);
    return TCalcoloDialog::Execute();
}

void TfrmCalcolaRendGenBiomasse::OKButtonClick()
{
    if (ds_) {
        db::TDataSet &ds = *ds_;
        const int a = Tipo();
        // Works from the bioTipo still in the row, so it has to be read before the new one is
        // written below.
        const int bioTipo = g::BioTipoDopoScelta(a, InteroCampo(ds, "bioTipo"));
        detail::InModifica(ds);
        ScriviSeEsiste(ds, "etagTipo", a);
        ScriviSeEsiste(ds, "etagF1", std::max(cbF1->currentIndex(), 0));
        ScriviSeEsiste(ds, "etagF2", cbEsterno->isChecked());
        ScriviSeEsiste(ds, a == 3 || a == 4 ? "etagF6" : "etagF3", cbCamino->isChecked());
        if (cbCaldaia65->isEnabled()) ScriviSeEsiste(ds, "etagF4", cbCaldaia65->isChecked());
        ScriviSeEsiste(ds, "TipoModulo", cbMonostadio->isChecked() ? 0 : 1);
        ScriviSeEsiste(ds, "bioTipo", bioTipo);
        ScriviSeEsiste(ds, "etagF7", std::max(cbF7->currentIndex(), 0));
        // The fluid follows from the chosen type and is looked up by ID in the same table that
        // filled the list; 0 remains if no entry matches.
        int fluido = 0;
        for (const g::TTipoBiomassa &t : g::TipiBiomassa())
            if (t.ID == a) fluido = t.Fluido;
        ScriviSeEsiste(ds, "bioFluido", fluido);
    }
    accept();
}

// --- losses

TCalcolaPerditeForm::TCalcolaPerditeForm(TPerdita perdita, QWidget *parent)
    : TCalcoloDialog(perdita == Pd      ? QStringLiteral("Perdite al mantello del generatore")
                     : perdita == Pchon ? QStringLiteral("Perdite al camino a bruciatore acceso")
                                        : QStringLiteral("Perdite al camino a bruciatore spento"),
                     parent),
      perdita_(perdita)
{
    // The power editor exists only for the envelope loss. For the chimney losses cePotenza stays
    // null, and it must be tested before use.
    if (perdita == Pd) {
        cePotenza = new TqxCurrencyEdit;
        cePotenza->setObjectName(QStringLiteral("cePotenza"));
        cePotenza->SetDecimalPlaces(1);
        cePotenza->SetMinValue(0.1);
        Riga(QStringLiteral("Potenza nominale del focolare"), cePotenza, QStringLiteral("kW"));
        connect(cePotenza, &TqxCurrencyEdit::EditValueChanged, this, [this] { Ricalcola(); });
    }
    TipoCombo = new QComboBox;
    TipoCombo->setObjectName(QStringLiteral("TipoCombo"));
    TipoCombo->setMinimumWidth(520);
    QStringList tipi;
    if (perdita == Pd)
        tipi = {QStringLiteral("Generatore ad alto rendimento, ben isolato"), QStringLiteral("Generatore ben isolato e mantenuto"),
                QStringLiteral("Generatore vecchio, isolamento medio"),
                QStringLiteral("Generatore vecchio, isolamento scadente"), QStringLiteral("Generatore non isolato")};
    else if (perdita == Pchon)
        tipi = {QStringLiteral("Generatore atmosferico di tipo B"), QStringLiteral("Generatore di tipo C (tiraggio forzato)"),
                QStringLiteral("Caldaia a gas con bruciatore ad aria soffiata"),
                QStringLiteral("Caldaia a gasolio/biodiesel con bruciatore ad aria soffiata")};
    else
        tipi = {QStringLiteral("Bruciatore ad aria soffiata con chiusura dell'aria comburente all'arresto"),
                QStringLiteral("Bruciatore soffiato a premiscelazione totale"),
                QStringLiteral("Generatore con scarico a parete"),
                QStringLiteral("Bruciatore ad aria soffiata senza chiusura dell'aria comburente all'arresto (camino < 10 m)"),
                QStringLiteral("Bruciatore ad aria soffiata senza chiusura dell'aria comburente all'arresto (camino > 10 m)"),
                QStringLiteral("Bruciatore atmosferico a gas (camino < 10 m)"),
                QStringLiteral("Bruciatore atmosferico a gas (camino > 10 m)")};
    // IDs are the row position plus one, so the third text has ID 3. They are passed to the rules
    // and compared with the row's stored kind, so the order of the texts above matters.
    for (int i = 0; i < tipi.size(); ++i) TipoCombo->addItem(tipi[i], i + 1);
    Riga(QStringLiteral("Tipo di generatore"), TipoCombo);
    lblValore = new QLabel;
    lblValore->setObjectName(QStringLiteral("lblValore"));
    Riga(perdita == Pd ? QStringLiteral("Pgn,env") : perdita == Pchon ? QStringLiteral("Pch,on") : QStringLiteral("Pch,off"),
         lblValore, QStringLiteral("%"));
    // Connected once the list is full and lblValore exists, because Ricalcola writes to that
    // label.
    connect(TipoCombo, &QComboBox::currentIndexChanged, this, [this] { Ricalcola(); });
    Ricalcola();
}

int TCalcolaPerditeForm::GetTipo() const
{
    return TipoCombo->currentData().isValid() ? TipoCombo->currentData().toInt() : 1;
}

void TCalcolaPerditeForm::Ricalcola()
{
    if (perdita_ == Pd) {
        const Variant p = cePotenza->EditValue();
        // An empty power is computed as 0.1, the same lower bound the editor has.
        valore_ = g::CalcolaPd(GetTipo(), p.IsNullOrEmpty() ? 0.1 : p.AsFloat());
    } else {
        valore_ = perdita_ == Pchon ? g::ValorePchon(GetTipo()) : g::ValorePchoff(GetTipo());
    }
    lblValore->setText(NumeroLocale(valore_, 2));
}

void TCalcolaPerditeForm::Prepara(db::TDataSet &generatore)
{
    const char *campo = perdita_ == Pd ? "TipoPenv" : perdita_ == Pchon ? "TipoPon" : "TipoPoff";
    // The stored ID 3 selects row 2. An absent field reads as 0, which no item has, so the first
    // kind is selected.
    const int i = TipoCombo->findData(InteroCampo(generatore, campo));
    TipoCombo->setCurrentIndex(i < 0 ? 0 : i);
    if (cePotenza) {
        const Variant p = generatore.FieldByName("PotenzaFocolare").Value();
        // A missing power leaves the editor empty; a smaller one is raised to the editor's
        // minimum, so 0.05 becomes 0.1.
        cePotenza->SetEditValue(p.IsNullOrEmpty() ? Variant::Null() : Variant(std::max(p.AsFloat(), 0.1)));
    }
    // Needed because setting a kind or power equal to the current one may send no signal.
    Ricalcola();
}

bool TCalcolaPerditeForm::Execute(db::TDataSet &generatore)
{
    Prepara(generatore);
    return TCalcoloDialog::Execute();
}

// --- m and p

TCalcolampForm::TCalcolampForm(QWidget *parent) : TCalcoloDialog(QStringLiteral("Calcola esponenti m e p"), parent)
{
    cxRadioButton1 = new QRadioButton(QStringLiteral("Circolazione permanente di acqua in caldaia"));
    cxRadioButton1->setChecked(true);
    cxRadioButton2 = new QRadioButton(QStringLiteral("Interruzione della circolazione in caldaia a temperatura ambiente raggiunta"));
    Form->addRow(cxRadioButton1);
    Form->addRow(cxRadioButton2);
    cxLookupComboBox1 = ListaRighe({QStringLiteral("< 1"), QStringLiteral("da 1 a 3"), QStringLiteral("> 3")});
    cxLookupComboBox1->setCurrentIndex(0);
    Riga(QStringLiteral("Massa specifica del generatore:"), cxLookupComboBox1, QStringLiteral("kg/kW"));
    lblM = new QLabel;
    lblM->setObjectName(QStringLiteral("lblM"));
    Riga(QStringLiteral("m = p"), lblM);
    // Changing the selection toggles both buttons, so Ricalcola can run twice. It only reads the
    // current state, so the repetition does no harm.
    for (QRadioButton *r : {cxRadioButton1, cxRadioButton2})
        connect(r, &QRadioButton::toggled, this, [this] { Ricalcola(); });
    connect(cxLookupComboBox1, &QComboBox::currentIndexChanged, this, [this] { Ricalcola(); });
    Ricalcola();
}

double TCalcolampForm::GetM() const
{
    // The mass row is passed in both cases, even when its list is disabled; the first argument
    // says whether circulation is interrupted.
    return g::CalcolaMP(cxRadioButton2->isChecked(), std::max(cxLookupComboBox1->currentIndex(), 0));
}

void TCalcolampForm::Ricalcola()
{
    // The specific mass can be chosen only when circulation is interrupted.
    cxLookupComboBox1->setEnabled(cxRadioButton2->isChecked());
    lblM->setText(NumeroLocale(GetM(), 2));
}

// --- minimum firing rate

TCalcolaPcnminForm::TCalcolaPcnminForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola potenza minima al focolare"), parent)
{
    cbCombustibile = ListaRighe({QStringLiteral("Generatore con bruciatore di gas"),
                                 QStringLiteral("Generatore con bruciatore di combustibile liquido")});
    cbCombustibile->setObjectName(QStringLiteral("cbCombustibile"));
    Riga(QStringLiteral("Tipo di bruciatore"), cbCombustibile);
    lblValore = new QLabel;
    lblValore->setObjectName(QStringLiteral("lblValore"));
    Riga(QStringLiteral("Potenza minima al focolare"), lblValore, QStringLiteral("kW"));
    connect(cbCombustibile, &QComboBox::currentIndexChanged, this,
            [this] { lblValore->setText(NumeroLocale(GetPcnmin(), 1)); });
}

void TCalcolaPcnminForm::Prepara(const Variant &Pcn)
{
    // The result is dropped: the call is there for its warning on a Null power. Coming before the
    // assignment, it leaves the previous power in place when it throws, and Execute never shows
    // the dialog.
    g::CalcolaPcnmin(Pcn, true);
    pcn_ = Pcn;
    lblValore->setText(NumeroLocale(GetPcnmin(), 1));
}

double TCalcolaPcnminForm::GetPcnmin() const
{
    // Gives 0 until Prepara has supplied a power. The first row, or no selection, stands for the
    // gas burner.
    return pcn_.IsNullOrEmpty() ? 0 : g::CalcolaPcnmin(pcn_, cbCombustibile->currentIndex() <= 0);
}

bool TCalcolaPcnminForm::Execute(const Variant &Pcn)
{
    Prepara(Pcn);
    return TCalcoloDialog::Execute();
}

// --- auxiliaries at the minimum firing rate

TCalcolaPbrminForm::TCalcolaPbrminForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola potenza ausiliari alla potenza minima del focolare"), parent)
{
    // The row position is the code passed to the rules: 0 gas, 1 gasolio, 2 fuel oil. Reordering
    // the texts would change the result.
    cbCombustibile = ListaRighe({QStringLiteral("Ventilatore aria comburente ed ausiliari bruciatore (gas)"),
                                 QStringLiteral("Ventilatore aria comburente ed ausiliari bruciatore (gasolio)"),
                                 QStringLiteral("Ventilatore aria comburente ed ausiliari bruciatore (olio combustibile)")});
    cbCombustibile->setObjectName(QStringLiteral("cbCombustibile"));
    Riga(QStringLiteral("Ausiliari"), cbCombustibile);
    cbRiscaldatore = ListaRighe({QStringLiteral("Senza riscaldatore"), QStringLiteral("Con riscaldatore")});
    cbRiscaldatore->setObjectName(QStringLiteral("cbRiscaldatore"));
    pnlRiscaldatore = Riga(QStringLiteral("Riscaldatore"), cbRiscaldatore);
    lblValore = new QLabel;
    lblValore->setObjectName(QStringLiteral("lblValore"));
    Riga(QStringLiteral("Potenza ausiliari"), lblValore, QStringLiteral("W"));
    connect(cbCombustibile, &QComboBox::currentIndexChanged, this, [this] { Ricalcola(); });
    connect(cbRiscaldatore, &QComboBox::currentIndexChanged, this, [this] { Ricalcola(); });
    Ricalcola();
}

void TCalcolaPbrminForm::Ricalcola()
{
    // Only fuel oil, row 2, offers the heater choice.
    Form->setRowVisible(pnlRiscaldatore, cbCombustibile->currentIndex() == 2);
    // The constructor calls this before any power is known, so the label stays blank instead of
    // showing 0.
    lblValore->setText(pcnmin_.IsNullOrEmpty() ? QString() : NumeroLocale(GetPbrmin(), 0));
}

void TCalcolaPbrminForm::Prepara(const Variant &Pcnmin)
{
    // Called before the value is stored and with its result unused: if it throws, the earlier
    // power remains and the dialog is not shown.
    g::CalcolaPbrmin(Pcnmin, 0, false);
    pcnmin_ = Pcnmin;
    Ricalcola();
}

double TCalcolaPbrminForm::GetPbrmin() const
{
    if (pcnmin_.IsNullOrEmpty()) return 0;
    const int c = std::max(cbCombustibile->currentIndex(), 0);
    // The heater counts only with fuel oil. After choosing "Con riscaldatore" and going back to
    // gas, the hidden list still holds row 1, but false is passed.
    return g::CalcolaPbrmin(pcnmin_, c, c == 2 && cbRiscaldatore->currentIndex() == 1);
}

bool TCalcolaPbrminForm::Execute(const Variant &Pcnmin)
{
    Prepara(Pcnmin);
    return TCalcoloDialog::Execute();
}

} // namespace kelvo::editor::ui
