/*
 * Edits the nodes of the scenario tree: the scenarios' general data, a scenario, a measure and its
 * structure. The first three pages bind their editors to dataset fields in the constructor. On
 * activation, the scenario and measure pages ask the surrounding window through IFinestraScenari
 * for the focused node, move their dataset to it and decide which buttons and hints to show. The
 * measure's button handlers work on that current record, so activation has to come first. Commands
 * that add tree nodes go back to the window, while the cost and deduction handlers write dialog
 * results into the record.
 */
#include "scenarios/ui/PagineScenario.h"

#include "document/dmDocument.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsDB.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"
#include "scenarios/ui/dlgScenari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::scenarios::ui {

using framework::ui::TqxDBCurrencyEdit;

namespace {

// Null when the widget belongs to no document of this type; callers test for that before using the
// result.
document::TDocument *DocumentoDi(QObject *w)
{
    return dynamic_cast<document::TDocument *>(framework::ui::GetDocumentOfComponent(w));
}

TqxDBCurrencyEdit *CampoNumerico(QWidget *parent, framework::ui::TPageBase &page, const char *name, const char *field,
                         int decimals, double min, double max = -1)
{
    auto *e = new TqxDBCurrencyEdit(parent);
    e->setObjectName(name);
    e->SetDecimalPlaces(decimals);
    e->SetMinValue(min);
    // A negative max, the default, means no upper limit: edSfrido gets 0 to 100, while
    // edInflazione passes none and is limited only from below, at 0. A max of 0 would count as a
    // real limit.
    if (max >= 0) e->SetMaxValue(max);
    e->SetDataBinding(page.DataSource, field);
    return e;
}

// The panel shown while a node has no child: a text and the button that adds one.
QWidget *PannelloVuoto(QWidget *parent, QLabel *&label, QPushButton *&button)
{
    auto *p = new QWidget(parent);
    p->setObjectName("pnlVuoto");
    auto *l = new QVBoxLayout(p);
    label = new QLabel(p);
    label->setObjectName("lblVuoto");
    button = new QPushButton(p);
    l->addWidget(label);
    l->addWidget(button, 0, Qt::AlignLeft);
    return p;
}

// On success the cursor is on the record, the dataset having been opened first if it was closed.
// ID 0 is NodoCorrente()'s sign for no node, so it is refused without a search.
bool Locate(db::TDataSet *ds, int id)
{
    if (!ds || id == 0) return false;
    if (!ds->Active()) ds->Open();
    return ds->Locate("ID", Variant(id));
}

} // namespace

// Starts at the widget itself and climbs through its parents, so the nearest match wins. The
// interface does not derive from QObject, hence the dynamic_cast at each step.
IFinestraScenari *FinestraScenariDi(QObject *Widget)
{
    for (QObject *o = Widget; o; o = o->parent())
        if (auto *f = dynamic_cast<IFinestraScenari *>(o)) return f;
    return nullptr;
}

// --- general data ----------------------------------------------------------------------------

TScenarioDatiGeneraliFrame::TScenarioDatiGeneraliFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ScenarioDatiGeneraliFrame");
    auto *form = new QFormLayout(Content());
    edInflazione = CampoNumerico(Content(), *this, "edInflazione", "TassoInflazione", 2, 0);
    edInteressi = CampoNumerico(Content(), *this, "edInteressi", "TassoInteresse", 2, 0);
    edSfrido = CampoNumerico(Content(), *this, "edSfrido", "Sfrido", 0, 0, 100);
    ceCosto = CampoNumerico(Content(), *this, "ceCosto", "CostoEnergiaElettrica", 4, 0);
    form->addRow("Tasso inflazione: [%]", edInflazione);
    form->addRow("Tasso interesse: [%]", edInteressi);
    form->addRow("Percentuale sfrido: [%]", edSfrido);
    form->addRow("Costo energia elettrica [€/kWh]", ceCosto);
}

// --- scenario --------------------------------------------------------------------------------

TScenarioFrame::TScenarioFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ScenarioFrame");
    auto *layout = new QVBoxLayout(Content());
    QLabel *testo = nullptr;
    pnlVuoto = PannelloVuoto(Content(), testo, btnNuovoIntervento);
    testo->setText("Nessun intervento migliorativo definito");
    btnNuovoIntervento->setText("Nuovo intervento migliorativo");
    btnNuovoIntervento->setObjectName("btnNuovoIntervento");
    layout->addWidget(pnlVuoto);
    layout->addWidget(new QLabel("Note:", Content()));
    edNote = new QPlainTextEdit(Content());
    edNote->setObjectName("edNote");
    layout->addWidget(edNote);
    Bind(edNote, "Note");
    connect(btnNuovoIntervento, &QPushButton::clicked, this, [this] {
        // The window is looked up at the moment of the click; outside a scenario window the click
        // does nothing.
        framework::ui::GuardAction([this] {
            if (IFinestraScenari *f = FinestraScenariDi(this)) f->ComandoNuovo();
        }, this);
    });
}

bool TScenarioFrame::ActivatePage(bool newlyCreated)
{
    TPageBase::ActivatePage(newlyCreated);
    IFinestraScenari *f = FinestraScenariDi(this);
    const int id = f ? f->NodoCorrente() : 0;
    const bool trovato = Locate(DataSource.DataSet(), id);
    document::TDocument *d = DocumentoDi(this);
    // Shown only for a scenario that was found and has no children. With no focused node the ID is
    // 0, Locate() fails and the panel stays hidden.
    pnlVuoto->setVisible(trovato && d && !HaFigli(*d, id));
    return true;
}

// --- measure ---------------------------------------------------------------------------------

TScenarioInterventoFrame::TScenarioInterventoFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ScenarioInterventoFrame");
    auto *layout = new QVBoxLayout(Content());
    pnlVuoto = PannelloVuoto(Content(), lblVuoto, btnElemento);
    btnElemento->setObjectName("btnElemento");
    layout->addWidget(pnlVuoto);
    auto *form = new QFormLayout;
    cbTipo = new QComboBox(Content());
    cbTipo->setObjectName("cbTipo");
    cbTipo->setEnabled(false);
    form->addRow("Intervento:", cbTipo);

    // The form row takes one field widget, so editor and button are wrapped together. The
    // deduction row below adds its years field to the same layout, which is why the wrapper is
    // returned.
    auto riga = [&](QWidget *editor, QPushButton *button) {
        auto *w = new QWidget(Content());
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(editor);
        if (button) h->addWidget(button);
        return w;
    };
    edCosto = CampoNumerico(Content(), *this, "edCosto", "Costo", 2, 0);
    btnCalcolaCosto = new QPushButton("...", Content());
    btnCalcolaCosto->setObjectName("btnCalcolaCosto");
    btnCalcolaCosto->setToolTip("Calcola costo intervento");
    form->addRow("Costo: [€]", riga(edCosto, btnCalcolaCosto));
    edDetrazioni = CampoNumerico(Content(), *this, "edDetrazioni", "Detrazioni", 2, 0);
    btnCalcolaDetrazione = new QPushButton("...", Content());
    btnCalcolaDetrazione->setObjectName("btnCalcolaDetrazione");
    btnCalcolaDetrazione->setToolTip("Calcola detrazione fiscale");
    edDetrazioniAnni = CampoNumerico(Content(), *this, "edDetrazioniAnni", "DetrazioniAnni", 0, 0, 30);
    auto *detrazioni = riga(edDetrazioni, btnCalcolaDetrazione);
    detrazioni->layout()->addWidget(new QLabel("in", detrazioni));
    detrazioni->layout()->addWidget(edDetrazioniAnni);
    detrazioni->layout()->addWidget(new QLabel("anni", detrazioni));
    form->addRow("Detrazioni: [€]", detrazioni);
    layout->addLayout(form);
    cbApplicaImpianti = new QCheckBox("Applica generatori fotovoltaici anche agli impianti", Content());
    cbApplicaImpianti->setObjectName("cbApplicaImpianti");
    Bind(cbApplicaImpianti, "ApplicaImpianti");
    layout->addWidget(cbApplicaImpianti);
    btnSubalterni = new QPushButton("Definizione subalterni inclusi", Content());
    btnSubalterni->setObjectName("btnSubalterni");
    layout->addWidget(btnSubalterni, 0, Qt::AlignLeft);
    layout->addStretch();

    // Turns a member function into a click handler that runs through GuardAction(). The pointer f
    // is captured by value because the handlers outlive this constructor.
    auto guard = [this](void (TScenarioInterventoFrame::*f)()) {
        return [this, f] { framework::ui::GuardAction([this, f] { (this->*f)(); }, this); };
    };
    connect(btnCalcolaCosto, &QPushButton::clicked, this, guard(&TScenarioInterventoFrame::btnCalcolaCostoClick));
    connect(btnCalcolaDetrazione, &QPushButton::clicked, this,
            guard(&TScenarioInterventoFrame::btnCalcolaDetrazioneClick));
    connect(btnSubalterni, &QPushButton::clicked, this, guard(&TScenarioInterventoFrame::btnSubalterniClick));
    // One button serves two commands. nuovo_, set by the latest ActivatePage(), decides which, in
    // step with the caption set there.
    connect(btnElemento, &QPushButton::clicked, this, [this] {
        framework::ui::GuardAction([this] {
            if (IFinestraScenari *f = FinestraScenariDi(this)) nuovo_ ? f->ComandoNuovo() : f->ComandoImporta();
        }, this);
    });
}

document::TDocument *TScenarioInterventoFrame::Documento() const
{
    return DocumentoDi(const_cast<TScenarioInterventoFrame *>(this));
}

int TScenarioInterventoFrame::InterventoID() const
{
    const Variant id = Campo("ID");
    // Reads the dataset's current record. A null or empty ID becomes 0, which the button handlers
    // take as no measure and return.
    return id.IsNullOrEmpty() ? 0 : id.AsInteger();
}

bool TScenarioInterventoFrame::ActivatePage(bool newlyCreated)
{
    TPageBase::ActivatePage(newlyCreated);
    IFinestraScenari *f = FinestraScenariDi(this);
    const int id = f ? f->NodoCorrente() : 0;
    Locate(DataSource.DataSet(), id);
    document::TDocument *d = Documento();
    // The type list is filled on the first activation that has a document and then kept; the count
    // test prevents duplicate entries. Each item carries the type ID as its data, so the later
    // findData() does not depend on the list's order.
    if (d && cbTipo->count() == 0) {
        db::TDataSet &tipi = d->TipoIntervento;
        if (!tipi.Active()) d->FillTipoIntervento();
        for (tipi.First(); !tipi.Eof(); tipi.Next())
            cbTipo->addItem(QString::fromStdString(tipi.FieldByName("Descrizione").AsString()),
                            QVariant(tipi.FieldByName("ID").AsInteger()));
    }
    const Variant t = Campo("Tipo");
    const int tipo = t.IsNullOrEmpty() ? 0 : t.AsInteger();
    cbTipo->setCurrentIndex(cbTipo->findData(QVariant(tipo)));
    const char *vuoto = "Nessun elemento definito";
    const char *pulsante = "Importa elemento";
    bool costo = false, subalterni = false;
    nuovo_ = false;
    // The type settles the panel's texts and the extra buttons. Type 3 offers importing a
    // structure, the cost calculation and the unit selection; type 6 the same without the cost
    // calculation; type 8 only the import of a "centrale termica". Type 13 creates a new node
    // instead of importing one. No type (0) or an unlisted one keeps the neutral texts and no
    // extra buttons.
    if (tipo >= 1 && tipo <= 5) {
        vuoto = "Nessuna struttura definita";
        pulsante = "Importa struttura";
        costo = subalterni = true;
    } else if (tipo == 6) {
        vuoto = "Nessuna struttura definita";
        pulsante = "Importa struttura";
        subalterni = true;
    } else if (tipo == 7 || tipo == 10 || tipo == 11) {
        vuoto = "Nessuna zona termica definita";
        pulsante = "Importa zona termica";
    } else if (tipo == 8 || tipo == 9 || tipo == 12) {
        vuoto = "Nessuna centrale termica definita";
        pulsante = "Importa centrale termica";
    } else if (tipo == 13) {
        vuoto = "Nessuna centrale elettrica definita";
        pulsante = "Nuova centrale elettrica";
        nuovo_ = true;
        subalterni = true;
    }
    lblVuoto->setText(QString::fromUtf8(vuoto));
    btnElemento->setText(QString::fromUtf8(pulsante));
    pnlVuoto->setVisible(d && id && !HaFigli(*d, id));
    btnCalcolaCosto->setVisible(costo);
    // The units matter only where there are several.
    const int unita = d ? db::VarToIntZero(db::LookupValue(d->Connection, "SELECT Count(*) FROM Tree WHERE Tipo = ?",
                                                           Variant(124)))
                        : 0;
    // Both conditions are needed: type 3 in a document with one unit hides the button, and with
    // two units shows it. A null count reads as 0.
    btnSubalterni->setVisible(subalterni && unita > 1);
    cbApplicaImpianti->setVisible(tipo == 13);
    return true;
}

void TScenarioInterventoFrame::btnCalcolaCostoClick()
{
    document::TDocument *d = Documento();
    const int id = InterventoID();
    if (!d || !id) return;
    // A measure without children can still be calculated, but only after a warning; any answer
    // other than Yes leaves the record untouched.
    if (!HaFigli(*d, id) &&
        framework::ui::MessageDlg(QString::fromUtf8(ScenariTexts::CostoSenzaStrutture) + "\n" +
                                      QString::fromUtf8(ScenariTexts::Proseguire),
                                  framework::ui::TMsgDlgType::Warning, QMessageBox::Yes | QMessageBox::No,
                                  this) != QMessageBox::Yes)
        return;
    TCalcolaCostoForm dialog(this);
    if (!dialog.Execute(*d, id)) return;
    db::TDataSet *ds = DataSource.DataSet();
    // Edit() is called only if the record is not already being edited or inserted, so pending
    // changes are kept. Both values go into that open record, and this handler does not post it.
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) ds->Edit();
    ds->FieldByName("Costo").SetAsFloat(dialog.Totale().ToDouble());
    ds->FieldByName("Superficie").SetAsFloat(dialog.Superficie());
}

void TScenarioInterventoFrame::btnCalcolaDetrazioneClick()
{
    document::TDocument *d = Documento();
    if (!d || !InterventoID()) return;
    // Brings a cost that has just been typed into the record first; otherwise Campo("Costo") could
    // still give the earlier amount and the deduction would be worked out from that.
    edCosto->ValidateEdit();
    FlushEdits();
    const Variant costo = Campo("Costo");
    TCalcolaDetrazioniForm dialog(this);
    if (!dialog.Execute(costo.IsNullOrEmpty() ? Currency() : Currency::FromDouble(costo.AsFloat()))) return;
    db::TDataSet *ds = DataSource.DataSet();
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) ds->Edit();
    // Only the amount is written; the number of years stays as entered. An empty cost reached the
    // dialog as a zero amount.
    ds->FieldByName("Detrazioni").SetAsFloat(dialog.Detrazione().ToDouble());
}

void TScenarioInterventoFrame::btnSubalterniClick()
{
    document::TDocument *d = Documento();
    const int id = InterventoID();
    if (!d || !id) return;
    TSelezioneSubalterniScenariForm dialog(this);
    // The result is not used, because the handler has no field of its own record to update
    // afterwards.
    dialog.Execute(*d, id);
}

// --- structure -------------------------------------------------------------------------------

TScenarioStrutturaFrame::TScenarioStrutturaFrame(QWidget *owner) : TStrutturaFrame(owner)
{
    setObjectName("ScenarioStrutturaFrame");
}

bool TScenarioStrutturaFrame::ActivatePage(bool newlyCreated)
{
    // Set before the base class activates, because the overrides below fall back to a default
    // while Document is null. Later activations keep the document found first.
    if (!Document) Document = DocumentoDi(this);
    return TStrutturaFrame::ActivatePage(newlyCreated);
}

void TScenarioStrutturaFrame::DeleteLayer()
{
    TStrutturaFrame::DeleteLayer();
    // Has to follow the base class call: before the layer is removed, its material still counts as
    // used.
    if (Document) Document->DeleteUnusedMaterials();
}

double TScenarioStrutturaFrame::GetSurfaceMassLimit()
{
    return Document ? Document->GetLimitSurfaceMass() : TStrutturaFrame::GetSurfaceMassLimit();
}

bool TScenarioStrutturaFrame::IsOpaqueStructure()
{
    // The answer comes from the Tree's current record, so the cursor has to be on the node being
    // shown. The open and empty tests come first because the field can only be read from an
    // existing record.
    if (!Document || !Document->Tree.Active() || Document->Tree.IsEmpty()) return false;
    return Document->Tree.FieldByName("Tipo").AsInteger() == kNodoStrutturaScenario;
}

} // namespace kelvo::scenarios::ui
