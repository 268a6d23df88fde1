/*
 * Extends the archive's structure page with the project's side: legal limits, exclusion from
 * checks, insulation data, the printed sheet and the Glaser check. BindData completes the datasets
 * from the document, ActivatePage shows the rows that suit the verification and node type, and
 * data changes refresh the limits and the lock on the kind. TipoNodo, read from the document's
 * tree, separates opaque structures (50) and doors (51) from glazings, and most decisions start
 * from it. Without a document the page largely falls back to the base behaviour.
 */
#include "frameEdificioStruttura.h"

#include "archives/ui/dlgGlaser.h"
#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/StampaStruttura.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TEdificioStrutturaFrame::TEdificioStrutturaFrame(QWidget *owner) : TStrutturaFrame(owner)
{
    setObjectName(QStringLiteral("EdificioStrutturaFrame"));
    document_ = DocumentoDellaPagina(owner);
    Document = document_;
    if (document_) {
        engine_ = document_->NewEngine();
        dm2015_ = engine_->IsDM2015();
        stacco_ = CollegaStaccoLocali(*document_);
    }
    // The condensate may evaporate in the following months only before the 2015 rules.
    Calcolo().SetCanEvaporate(!dm2015_);
    // Kept as a replaceable callback, which btnGlaserClick calls with the structure and the month
    // range. The dialog is told to be read-only when the page is not editable.
    MostraGlaser = [this](engine::TStruttura &s, int mi, int mf) {
        archives::ui::TGlaserForm dialogo(this);
        dialogo.Execute(s, !Editable(), mi, mf);
    };

    auto *progetto = new QWidget(Content());
    progetto->setObjectName(QStringLiteral("pnlProgetto"));
    auto *form = new QFormLayout(progetto);
    btnStampaScheda = new QPushButton(QStringLiteral("Stampa scheda"));
    btnStampaScheda->setObjectName(QStringLiteral("btnStampaScheda"));
    btnStampaScheda->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    connect(btnStampaScheda, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { btnStampaSchedaClick(); }, this); });
    form->addRow(btnStampaScheda);
    chkEscludi = new QCheckBox(QStringLiteral("Escludi dalle verifiche"));
    chkEscludi->setObjectName(QStringLiteral("chkEscludi"));
    Bind(chkEscludi, "Escludi");
    form->addRow(chkEscludi);
    edLimite = ValoreCalcolato("edLimite");
    pnlLimite = ConUnita(edLimite, "W/m²K");
    form->addRow(QStringLiteral("Limite superiore"), pnlLimite);
    edLimitePeriodica = ValoreCalcolato("edLimitePeriodica");
    form->addRow(QStringLiteral("Trasmittanza periodica limite"), ConUnita(edLimitePeriodica, "W/m²K"));
    auto *classe = Scelta("cbClasseSerramenti", {{0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}});
    Bind(classe, "ClasseSerramenti");
    pnlClasseSerramenti = ConUnita(classe, nullptr);
    form->addRow(QStringLiteral("Classe del serramento"), pnlClasseSerramenti);
    pnlUante = ConUnita(CampoNumero(*this, "Uante", QStringLiteral(",0.000"), 0), "W/m²K");
    form->addRow(QStringLiteral("Trasmittanza ante operam"), pnlUante);

    grpIsolante = new QGroupBox(QStringLiteral("Caratteristiche del materiale isolante"));
    grpIsolante->setObjectName(QStringLiteral("grpIsolante"));
    auto *fi = new QFormLayout(grpIsolante);
    cbPosizioneIsolante = Scelta("cbPosizioneIsolante",
                                 {{0, "Nessuno"}, {1, "Cappotto esterno"}, {2, "Cappotto interno"}, {3, "Intercapedine"}});
    Bind(cbPosizioneIsolante, "PosizioneIsolante");
    fi->addRow(QStringLiteral("Inserimento"), cbPosizioneIsolante);
    pnlIsolante = new QWidget;
    auto *fs = new QFormLayout(pnlIsolante);
    fs->setContentsMargins(0, 0, 0, 0);
    fs->addRow(QStringLiteral("Spessore"), ConUnita(CampoNumero(*this, "SpessoreIsolante", QStringLiteral(",0.00"), 0), "cm"));
    auto *descrizione = new QLineEdit;
    descrizione->setObjectName(QStringLiteral("edDescrizioneIsolante"));
    Bind(descrizione, "DescrizioneIsolante");
    fs->addRow(QStringLiteral("Tipo"), descrizione);
    fi->addRow(pnlIsolante);
    form->addRow(grpIsolante);
    // In a box layout the project panel goes in just before the last item, which stays at the
    // bottom; in any other layout it is appended.
    if (auto *l = qobject_cast<QBoxLayout *>(Content()->layout())) l->insertWidget(l->count() - 1, progetto);
    else if (Content()->layout()) Content()->layout()->addWidget(progetto);

    // The handler already installed is kept and called first, so the base page has reacted to the
    // change before the project fields are refreshed.
    auto base = DataSource.OnDataChange;
    DataSource.OnDataChange = [this, base](db::TDataSource &s, db::TField *f) {
        if (base) base(s, f);
        DataChangeProgetto(f);
    };
}

// The data source belongs to the base and outlives this part of the object. Its handler captures
// this page, so it is removed before a late change could call into members already destroyed.
TEdificioStrutturaFrame::~TEdificioStrutturaFrame() { DataSource.OnDataChange = nullptr; }

// Looks up the type of the current structure in the Tree table by the ID they share. Returns 0
// when there is no document or no current row, which matches neither 50 nor 51.
int TEdificioStrutturaFrame::TipoNodo()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return 0;
    return db::VarToIntZero(
        db::LookupValue(document_->Connection, "SELECT Tipo FROM Tree WHERE ID = ?", ds->FieldByName("ID").Value()));
}

void TEdificioStrutturaFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // With fewer than four datasets only the first one given is kept, and layers, windows and
    // materials come from the document; an empty list also takes the document's structures. Four
    // or more are passed on as they are.
    std::vector<db::TDataSet *> sets = dataSets;
    // The building window gives the structures: the rest is the document's.
    if (document_ && sets.size() < 4) sets = {sets.empty() ? &document_->Strutture : sets[0], &document_->Strati,
                                               &document_->Finestre, &document_->Materiali};
    for (db::TDataSet *ds : sets)
        if (ds && !ds->Active()) ds->Open();
    TStrutturaFrame::BindData(sets, editable);
    db::TDataSet *ds = DataSource.DataSet();
    // A structure without surface resistances takes those of its kind.
    if (editable && ds && ds->Active() && !ds->Eof() && ds->FieldByName("Rsi").IsNull() &&
        ds->FieldByName("Rse").IsNull() && !ds->FieldByName("Tipologia").IsNull()) {
        // Reached only when both resistances are null and the kind is known, so a single value
        // already entered is never overwritten. The calculated values are updated before Post so
        // that they are saved with the same edit. If a step throws, the edit is cancelled and
        // binding goes on.
        ds->Edit();
        try {
            engine::ImpostaResistenzeSuperficiali(*ds);
            UpdateCalculatedValues(false);
            ds->Post();
        } catch (...) {
            ds->Cancel();
        }
    }
    AggiornaTipologia();
    AggiornaLimiti();
}

bool TEdificioStrutturaFrame::ActivatePage(bool newlyCreated)
{
    if (!TStrutturaFrame::ActivatePage(newlyCreated)) return false;
    if (!document_) return true;
    // The verification type is a set of bits: 1 and 2 are tested separately below, so a value of 3
    // satisfies both.
    const int verifica = document_->GetTipoVerifica();
    const Variant intervento = document_->DatiGenerali.FieldByName("TipoIntervento").Value();
    // The field may be absent from the table, so it is looked for first; a missing field counts as
    // Null.
    const Variant riqualificazione = document_->DatiGenerali.FindField("TipoRiqualificazione")
                                         ? document_->DatiGenerali.FieldByName("TipoRiqualificazione").Value()
                                         : Variant::Null();
    const int tipo = TipoNodo();
    // The sheet is of opaque structures and doors, not of glazings.
    btnStampaScheda->setVisible(tipo == 50 || tipo == 51);
    // With verification 1, intervention 2 shows the box and intervention 1 does not. With
    // verification 2 the redevelopment value needs its own bit 2: 3 shows the box, 1 does not.
    chkEscludi->setVisible(((verifica & 1) && db::VarToIntZero(intervento) > 1) ||
                           ((verifica & 2) && (db::VarToIntZero(riqualificazione) & 2)));
    pnlLimite->setVisible((verifica & 1) != 0);
    // Hiding the whole form row also hides its label, which hiding the field alone would leave
    // behind. The frame class is for glazings and the earlier transmittance for opaque structures
    // and doors, both only under the 2015 rules.
    if (auto *f = qobject_cast<QFormLayout *>(pnlLimite->parentWidget()->layout())) {
        f->setRowVisible(pnlLimite, (verifica & 1) != 0);
        f->setRowVisible(pnlClasseSerramenti, tipo != 50 && tipo != 51 && dm2015_ && (verifica & 1));
        f->setRowVisible(pnlUante, (tipo == 50 || tipo == 51) && dm2015_ && (verifica & 1) &&
                                       db::VarToIntZero(intervento) > 1);
    }
    AggiornaTipologia();
    AggiornaLimiti();
    return true;
}

void TEdificioStrutturaFrame::btnStampaSchedaClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return;
    // The preview belongs to the window that shows this document; with no such window nothing is
    // printed.
    framework::ui::TDocumentFormBase *finestra = framework::ui::DocumentFormOfDocument(document_);
    if (!finestra) return;
    const bool porta = TipoNodo() == 51;
    finestra->ShowPreview(QStringLiteral("Stampa scheda ") + (porta ? QStringLiteral("porta") : QStringLiteral("struttura")),
                          {}, true, 1,
                          framework::TPrintBase::Create<TStampaStruttura>(*document_, porta, ds->FieldByName("ID").AsInteger()));
}

// A null field stands for a change of the row as a whole, so everything is refreshed. A change of
// one field recomputes the limits only if it is the kind, which avoids repeating the lookups at
// each edit. The insulation details follow the current row in both cases and are hidden when the
// position is 0, "Nessuno".
void TEdificioStrutturaFrame::DataChangeProgetto(db::TField *field)
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active()) return;
    if (!field) AggiornaTipologia();
    if (!field || field->FieldName() == "Tipologia") AggiornaLimiti();
    pnlIsolante->setVisible(!ds->Eof() && db::VarToIntZero(ds->FieldByName("PosizioneIsolante").Value()) != 0);
}

void TEdificioStrutturaFrame::AggiornaTipologia()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return;
    // Without the layer toolbar the kind is not edited here.
    const bool libera = !sbInsert->isHidden() &&
                        !StrutturaInUso(document_->Connection, TipoNodo(), ds->FieldByName("ID").Value());
    // The kind can be changed only on an editable page and while the structure is not in use in
    // the project.
    cbTipologia->setEnabled(Editable() && libera);
}

void TEdificioStrutturaFrame::AggiornaLimiti()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return;
    const Variant tipologia = ds->FieldByName("Tipologia").Value();
    MostraValore(edLimite, LimiteTrasmittanzaStruttura(*document_, TipoNodo(), tipologia));
    Variant periodica = Variant::Null();
    // Without a kind no limit is asked for, and periodica stays Null: the field shows no limit and
    // the colour is cleared.
    if (!tipologia.IsNullOrEmpty()) document_->GetLimitPeriodicTransmittance(tipologia.AsInteger(), periodica);
    MostraValore(edLimitePeriodica, periodica);
    // The structure's periodic transmittance against its limit.
    const bool supera = !periodica.IsNullOrEmpty() && periodica.AsFloat() < Calcolatore().GetY();
    ceTrasmPeriodica->setStyleSheet(supera ? QStringLiteral("color: rgb(255,0,0)") : QString());
}

bool TEdificioStrutturaFrame::IsOpaqueStructure() { return TipoNodo() == 50; }

bool TEdificioStrutturaFrame::IsGlaserAvailable()
{
    // Besides the base's own conditions, the check needs a document whose verification includes
    // bit 1.
    return TStrutturaFrame::IsGlaserAvailable() && document_ && (document_->GetTipoVerifica() & 1);
}

double TEdificioStrutturaFrame::GetSurfaceMassLimit()
{
    return document_ ? document_->GetLimitSurfaceMass() : TStrutturaFrame::GetSurfaceMassLimit();
}

// A kind exempt from the mass check shows dashes as its limit and loses any colour left on the
// mass, and the result is false without asking the base. The other kinds, and a page with no
// document or row, get the base's check.
bool TEdificioStrutturaFrame::CheckSurfaceMass()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (document_ && ds && ds->Active() && !ds->Eof() &&
        !document_->RequiresMassCheck(db::VarToIntZero(ds->FieldByName("Tipologia").Value()))) {
        // Not required by the rules for this kind: no limit to reach.
        ceMassaLimite->setText(QStringLiteral("---"));
        ceMassa->setStyleSheet(QString());
        pnlRiferimento->show();
        return false;
    }
    return TStrutturaFrame::CheckSurfaceMass();
}

// The periodic transmittance passes the summer check on its own when the
// mass does not: one verdict with the technical report, which accepts either.
bool TEdificioStrutturaFrame::CheckDynamicParameters(bool massaVerificata)
{
    // The base is called first in every case, so the colour and limit set below are the ones that
    // remain on the page.
    const bool base = TStrutturaFrame::CheckDynamicParameters(massaVerificata);
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return base;
    if (massaVerificata) {
        // Once the mass has passed, the periodic limit is not needed: its field is emptied and the
        // warning colour removed.
        edLimitePeriodica->clear();
        ceTrasmPeriodica->setStyleSheet(QString());
        return base;
    }
    const Variant tipologia = ds->FieldByName("Tipologia").Value();
    Variant limite = Variant::Null();
    if (!tipologia.IsNullOrEmpty()) document_->GetLimitPeriodicTransmittance(tipologia.AsInteger(), limite);
    MostraValore(edLimitePeriodica, limite);
    // With a limit of 0.10, a value of 0.09 passes and one of 0.12 is shown in red, leaving the
    // verdict to the base. With no limit the value neither passes nor turns red, and again the
    // base decides.
    const bool passa = !limite.IsNullOrEmpty() && limite.AsFloat() >= Calcolatore().GetY();
    const bool rosso = !limite.IsNullOrEmpty() && !passa;
    ceTrasmPeriodica->setStyleSheet(rosso ? QStringLiteral("color: rgb(255,0,0)") : QString());
    return passa || base;
}

void TEdificioStrutturaFrame::DeleteLayer()
{
    // The layer has to go first: while it exists its material is still used, and the clean-up
    // after it would keep that material.
    TStrutturaFrame::DeleteLayer();
    if (document_) document_->DeleteUnusedMaterials();
}

void TEdificioStrutturaFrame::btnGlaserClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active()) return;
    // Values still being typed are moved into the datasets first, so that the confirmation covers
    // them too. Refusing it ends the command before anything is calculated.
    FlushEdits();
    if (!db::ConfirmPendingEdits({ds, Strati()}, true, "Si conferma la modifica dei dati?")) return;
    // The calculation must reflect the confirmed data before it is prepared for the Glaser check
    // and handed to the dialog.
    UpdateCalculatedValues(true);
    // The range starts as the whole year, January to December. If the preparation returns false,
    // no dialog is opened.
    int mi = 1, mf = 12;
    if (!PreparaGlaserProgetto(*document_, Calcolo(), ds->FieldByName("ID").Value(), dm2015_, mi, mf)) return;
    if (MostraGlaser) MostraGlaser(Calcolo(), mi, mf);
    // The dialog receives the structure by non-const reference and may leave it changed, so the
    // page's values are calculated again afterwards.
    UpdateCalculatedValues(true);
}

} // namespace kelvo::editor::ui
