/*
 * Edits one distribution row of a heating, hot-water or cooling system, embedded in a host page.
 * TLink listens to the dataset: a change of row runs RefreshRecord, which rebuilds the
 * row-dependent lists and then calls Applica, while a change to one of the listed fields runs
 * Applica alone. Applica copies the row's deciding fields into a plain structure, gets the page
 * state from StatoDistribuzione and applies it to the widgets. The buttons open calculation
 * dialogs and write accepted results back to the row, or open the pipe and duct editor.
 * BindDistribuzione connects the row with its parent and system datasets, which the flow-rate
 * calculation needs for the power.
 */
#include "frameDistribuzione.h"

#include "document/dmDocument.h"
#include "editor/Distribuzione.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "editor/ui/EditorUiLocali.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/dialoghi/dlgTubazioni.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

// Every change of the row re-reads what the page shows.
class TDistribuzioneFrame::TLink : public db::TDataLink {
public:
    explicit TLink(TDistribuzioneFrame &page) : page_(page) {}

protected:
    // Opening, changing and scrolling all take the full refresh, because the contents of two lists
    // depend on the row's Servizio and IDSistema, not just the selected entries.
    void ActiveChanged() override { page_.RefreshRecord(); }
    void DataSetChanged() override { page_.RefreshRecord(); }
    void DataSetScrolled(int) override { page_.RefreshRecord(); }
    void RecordChanged(db::TField *field) override
    {
        // While RefreshRecord runs, binding_ is true, and field notifications caused by its own
        // re-reading are ignored here.
        if (page_.binding_) return;
        // The fields whose change re-evaluates the page. A field that starts to influence the
        // result of Applica has to be added here, otherwise editing it leaves the panels as they
        // were until the next full refresh.
        static const char *const campi[] = {"Fluido", "MetodoCalcoloDistribuzione", "AttivazioneRicircolo",
                                            "UsaDatiUtenza", "MetodoCalcoloTemperatura", "Servizio"};
        // No field means that the record as a whole changed, so the lists are rebuilt too.
        if (!field) {
            page_.RefreshRecord();
            return;
        }
        // A single field needs only Applica. The lists are left alone, so the combo box the user
        // is working in is not cleared under the selection.
        for (const char *c : campi)
            if (field->FieldName() == c) {
                page_.Applica();
                return;
            }
    }

private:
    TDistribuzioneFrame &page_;
};

namespace {

// Each entry's ID is stored as item data next to its text, so an ID need not match the entry's
// position in the list.
QComboBox *ListaVoci(const char *nome, const imp::TVoci &voci)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(320);
    for (const auto &[id, testo] : voci) c->addItem(QString::fromStdString(testo), id);
    return c;
}

QPushButton *BottoneDistribuzione(const char *nome, const QString &testo)
{
    auto *b = new QPushButton(testo);
    b->setObjectName(QString::fromLatin1(nome));
    if (testo == QLatin1String("...")) b->setMaximumWidth(32);
    return b;
}

QFormLayout *ModuloDistribuzione(QWidget *w)
{
    auto *f = new QFormLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    f->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    return f;
}

// Null and empty count as 0, so Servizio and SistemaZona also give an answer for a row not filled
// in yet.
int InteroOZero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }

} // namespace

TDistribuzioneFrame::TDistribuzioneFrame(QWidget *owner, bool Secondaria)
    : TPageBase(owner), link_(std::make_unique<TLink>(*this))
{
    setObjectName(QStringLiteral("DistribuzioneFrame"));
    // Embedded in its host page, not shown by a page host: visible with its parent.
    setVisible(true);
    // This may be null. Handlers that need the document return early in that case, and Applica
    // assumes that the method is visible.
    document_ = DocumentoDellaPagina(owner);
    link_->SetDataSource(&DataSource);
    auto *top = new QVBoxLayout(Content());
    top->setContentsMargins(0, 0, 0, 0);

    auto *testa = new QWidget;
    auto *ft = ModuloDistribuzione(testa);
    // A first content for the heating service. RefreshRecord replaces it with the entries for the
    // row's own service, and does the same for the method list below, filled here as for a system
    // that belongs to no zone.
    cbFluido = ListaVoci("cbFluido", imp::VociFluido(imp::kServizioRiscaldamento));
    Bind(cbFluido, "Fluido");
    ft->addRow(QStringLiteral("Fluido termovettore"), cbFluido);
    cbMetodoCalcoloDistribuzione = ListaVoci("cbMetodoCalcoloDistribuzione", imp::VociMetodoCalcoloDistribuzione(false));
    Bind(cbMetodoCalcoloDistribuzione, "MetodoCalcoloDistribuzione");
    lblMetodoCalcoloDistribuzione = new QLabel(QStringLiteral("Metodo di calcolo delle perdite di distribuzione"));
    ft->addRow(lblMetodoCalcoloDistribuzione, cbMetodoCalcoloDistribuzione);
    top->addWidget(testa);

    gbAcqua = new QGroupBox(QStringLiteral("Distribuzione acqua"));
    gbAcqua->setObjectName(QStringLiteral("gbDistribuzioneAcqua"));
    NomiVerifica(gbAcqua, {"gbAcqua"});
    auto *va = new QVBoxLayout(gbAcqua);
    pnlPerdite = new QWidget;
    pnlPerdite->setObjectName(QStringLiteral("pnlPerdite"));
    auto *fp = ModuloDistribuzione(pnlPerdite);
    cePdAcqua = CampoNumero(*this, "PdAcqua", QStringLiteral(",0.0"), 0.0);
    fp->addRow(QStringLiteral("Potenza ausiliari"), RigaCampo(cePdAcqua, QStringLiteral("W")));
    // The order of insertion matters: index 0 is the efficiency page and index 1 the pipes page,
    // and Applica selects one by the number in PaginaPerdite.
    pcPerdite = new QStackedWidget;
    pcPerdite->setObjectName(QStringLiteral("pcPerdite"));
    auto *paginaRDis = new QWidget;
    auto *fr = ModuloDistribuzione(paginaRDis);
    ceRDis = CampoNumero(*this, "RDis", QStringLiteral(",0.00"), 0.0, 100.0);
    btnRendDis = BottoneDistribuzione("btnRendDis", QStringLiteral("..."));
    btnRendDis->setToolTip(QStringLiteral("Calcola il rendimento di distribuzione"));
    fr->addRow(QStringLiteral("Rendimento di distribuzione"), RigaCampo(ceRDis, QStringLiteral("%"), btnRendDis));
    pcPerdite->addWidget(paginaRDis);
    auto *paginaTubi = new QWidget;
    auto *ht = new QHBoxLayout(paginaTubi);
    ht->setContentsMargins(0, 0, 0, 0);
    btnTubazioniAcqua =
        BottoneDistribuzione("btnTubazioniAcqua", QStringLiteral("Inserimento tubazioni del sottosistema di distribuzione"));
    ht->addWidget(btnTubazioniAcqua);
    ht->addStretch();
    pcPerdite->addWidget(paginaTubi);
    fp->addRow(pcPerdite);
    va->addWidget(pnlPerdite);
    cbArrestoPompa = new QCheckBox(
        QStringLiteral("Unità con arresto della pompa alla fermata del generatore durante il tempo di attivazione"));
    cbArrestoPompa->setObjectName(QStringLiteral("cbArrestoPompa"));
    Bind(cbArrestoPompa, "ArrestoPompa");
    va->addWidget(cbArrestoPompa);
    pnlAttivazione = new QWidget;
    pnlAttivazione->setObjectName(QStringLiteral("pnlAttivazione"));
    auto *fatt = ModuloDistribuzione(pnlAttivazione);
    cbAttivazioneRicircolo = ListaVoci("cbAttivazioneRicircolo", {{0, "Attivazione continua"},
                                                                  {1, "Presenza di dispositivi a tempo"},
                                                                  {2, "Presenza di dispositivi basati sulla lettura delle temperature"}});
    Bind(cbAttivazioneRicircolo, "AttivazioneRicircolo");
    fatt->addRow(QStringLiteral("Tipo di attivazione"), cbAttivazioneRicircolo);
    va->addWidget(pnlAttivazione);
    top->addWidget(gbAcqua);

    gbAria = new QGroupBox(QStringLiteral("Distribuzione aria"));
    gbAria->setObjectName(QStringLiteral("gbDistribuzioneAria"));
    NomiVerifica(gbAria, {"gbAria"});
    auto *fa = ModuloDistribuzione(gbAria);
    fa->setContentsMargins(9, 9, 9, 9);
    cePdAria = CampoNumero(*this, "PdAria", QStringLiteral(",0.0"), 0.0);
    fa->addRow(QStringLiteral("Potenza ausiliari"), RigaCampo(cePdAria, QStringLiteral("W")));
    btnTubazioniAriaRaff =
        BottoneDistribuzione("btnTubazioniAriaRaff", QStringLiteral("Inserimento canali del sottosistema di distribuzione"));
    fa->addRow(RigaCampo(btnTubazioniAriaRaff, {}));
    top->addWidget(gbAria);

    gbTemperature = new QGroupBox(QStringLiteral("Temperature e portata di progetto"));
    gbTemperature->setObjectName(QStringLiteral("gbTemperature"));
    auto *vt = new QVBoxLayout(gbTemperature);
    cbDatiUtenza = new QCheckBox(QStringLiteral("Usa valori impostati per l'utenza"));
    cbDatiUtenza->setObjectName(QStringLiteral("cbDatiUtenza"));
    Bind(cbDatiUtenza, "UsaDatiUtenza");
    vt->addWidget(cbDatiUtenza);
    pnlTemperature = new QWidget;
    pnlTemperature->setObjectName(QStringLiteral("pnlTemperature"));
    auto *fte = ModuloDistribuzione(pnlTemperature);
    // Secondaria has an effect here alone: it chooses which set of temperature methods is offered.
    // Unlike the two lists at the top, this one is not rebuilt per row.
    cbMetodoCalcoloTemperatura =
        ListaVoci("cbMetodoCalcoloTemperatura",
                  Secondaria ? imp::VociMetodoCalcoloTemperaturaSecondaria() : imp::VociMetodoCalcoloTemperatura());
    Bind(cbMetodoCalcoloTemperatura, "MetodoCalcoloTemperatura");
    fte->addRow(QStringLiteral("Metodo di calcolo"), cbMetodoCalcoloTemperatura);
    ceTf = CampoNumero(*this, "Tf", QStringLiteral(",0.0"));
    btnCalcolaTemperaturaMedia = BottoneDistribuzione("btnCalcolaTemperaturaMedia", QStringLiteral("..."));
    btnCalcolaTemperaturaMedia->setToolTip(QStringLiteral("Calcola la temperatura media del fluido"));
    fte->addRow(QStringLiteral("Temperatura di mandata di progetto"),
                RigaCampo(ceTf, QStringLiteral("°C"), btnCalcolaTemperaturaMedia));
    ceTr = CampoNumero(*this, "Tr", QStringLiteral(",0.0"));
    fte->addRow(QStringLiteral("Temperatura di ritorno di progetto"), RigaCampo(ceTr, QStringLiteral("°C")));
    pnlPortata = new QWidget;
    pnlPortata->setObjectName(QStringLiteral("pnlPortata"));
    auto *fpo = ModuloDistribuzione(pnlPortata);
    cePortata = CampoNumero(*this, "Portata", QStringLiteral(",0"), 0.0);
    cePortata->setObjectName(QStringLiteral("edPortata"));
    NomiVerifica(cePortata, {"cePortata"});
    BtnCalcolaPortata = BottoneDistribuzione("BtnCalcolaPortata", QStringLiteral("..."));
    BtnCalcolaPortata->setToolTip(QStringLiteral("Calcola portata distribuzione"));
    fpo->addRow(QStringLiteral("Portata di progetto"), RigaCampo(cePortata, QStringLiteral("kg/h"), BtnCalcolaPortata));
    fte->addRow(pnlPortata);
    vt->addWidget(pnlTemperature);
    top->addWidget(gbTemperature);
    top->addStretch();

    // Connects a button to a member function run inside GuardAction. The member pointer is
    // captured by value, because this helper goes out of scope when the constructor ends while the
    // connections remain.
    auto azione = [this](QPushButton *b, void (TDistribuzioneFrame::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { GuardAction([this, f] { (this->*f)(); }, this); });
    };
    azione(btnRendDis, &TDistribuzioneFrame::btnRendDisClick);
    azione(BtnCalcolaPortata, &TDistribuzioneFrame::BtnCalcolaPortataClick);
    azione(btnCalcolaTemperaturaMedia, &TDistribuzioneFrame::btnCalcolaTemperaturaMediaClick);
    azione(btnTubazioniAcqua, &TDistribuzioneFrame::btnTubazioniAcquaClick);
    azione(btnTubazioniAriaRaff, &TDistribuzioneFrame::btnTubazioniAriaRaffClick);
}

// The link holds a reference to this page and calls RefreshRecord on it, so it is detached before
// the members are destroyed.
TDistribuzioneFrame::~TDistribuzioneFrame() { link_->SetDataSource(nullptr); }

bool TDistribuzioneFrame::BindDistribuzione(db::TDataSet *Distribuzione, db::TDataSet *Padre, db::TDataSet *Sistemi,
                                            bool editable)
{
    // Without a distribution dataset nothing is touched: the previous binding stays as it was and
    // the caller learns of it from the result.
    if (!Distribuzione) return false;
    // For a dataset already bound, just the editable state is renewed; Padre and Sistemi are not
    // looked at, so new ones take effect only together with a new distribution dataset. On a new
    // binding a null Padre replaces the old parent, whereas a null Sistemi keeps the present one.
    if (DataSource.DataSet() != Distribuzione) {
        TPageBase::BindData({Distribuzione}, editable);
        dsPadre.SetDataSet(Padre);
        if (Sistemi) dsSistemi.SetDataSet(Sistemi);
    } else {
        TPageBase::BindData({Distribuzione}, editable);
    }
    DataSource.SetAutoEdit(editable);
    dsPadre.SetAutoEdit(editable);
    dsSistemi.SetAutoEdit(editable);
    // These buttons are not bound to a field, so their state is set here. They lead to changes of
    // the row or of its pipes and are therefore disabled on a read-only page.
    for (QPushButton *b : {btnTubazioniAriaRaff, btnRendDis, btnTubazioniAcqua, btnCalcolaTemperaturaMedia,
                           BtnCalcolaPortata})
        b->setEnabled(editable);
    // Comes after the binding, since Applica combines the computed state with Editable() and needs
    // the new value.
    RefreshRecord();
    return true;
}

// The datasets are expected in the order distribution, parent, systems. Trailing ones may be left
// out and are passed on as null.
void TDistribuzioneFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    BindDistribuzione(dataSets.empty() ? nullptr : dataSets[0], dataSets.size() > 1 ? dataSets[1] : nullptr,
                      dataSets.size() > 2 ? dataSets[2] : nullptr, editable);
}

// Repeats the read of the bindings that belong to one editor. RefreshRecord needs it after
// clearing a combo box, which loses the selection although the field has not changed.
void TDistribuzioneFrame::Rileggi(QWidget *Editor)
{
    for (const auto &b : Bindings())
        if (b->Editor() == Editor) b->Read();
}

int TDistribuzioneFrame::Servizio() const { return InteroOZero(Campo("Servizio")); }
// An IDSistema above 0 marks a row that belongs to a zone's system; Null or 0 means it does not.
// This decides the list of methods, the source of the power and the way the pipes are opened.
bool TDistribuzioneFrame::SistemaZona() const { return InteroOZero(Campo("IDSistema")) > 0; }

void TDistribuzioneFrame::RefreshRecord()
{
    // The previous value is restored at the end rather than set to false. If a refresh starts
    // inside another one, the inner call finds true and leaves true, so the outer one stays
    // protected up to its last step.
    const bool prima = binding_;
    binding_ = true;
    // The lists that depend on the row are rebuilt before the row is shown.
    cbFluido->blockSignals(true);
    // clear and addItem change the current index and would signal it as if the user had chosen an
    // entry. With the signals blocked, rebuilding the list cannot write to the row; Rileggi then
    // selects the stored value again.
    cbFluido->clear();
    for (const auto &[id, testo] : imp::VociFluido(Servizio())) cbFluido->addItem(QString::fromStdString(testo), id);
    cbFluido->blockSignals(false);
    Rileggi(cbFluido);
    cbMetodoCalcoloDistribuzione->blockSignals(true);
    cbMetodoCalcoloDistribuzione->clear();
    for (const auto &[id, testo] : imp::VociMetodoCalcoloDistribuzione(SistemaZona()))
        cbMetodoCalcoloDistribuzione->addItem(QString::fromStdString(testo), id);
    cbMetodoCalcoloDistribuzione->blockSignals(false);
    Rileggi(cbMetodoCalcoloDistribuzione);
    // Runs last, because the enabled and visible states concern the rebuilt lists.
    Applica();
    binding_ = prima;
}

// Turns the current row into the state of the page, without writing any field. A hidden panel
// therefore keeps its values in the row, and they reappear when the panel is shown again.
void TDistribuzioneFrame::Applica()
{
    imp::TRigaDistribuzione r;
    r.IDSistema = Campo("IDSistema");
    r.IDCentrale = Campo("IDCentrale");
    r.Primario = Campo("Primario");
    r.Servizio = Campo("Servizio");
    r.Fluido = Campo("Fluido");
    r.MetodoCalcoloDistribuzione = Campo("MetodoCalcoloDistribuzione");
    r.UsaDatiUtenza = Campo("UsaDatiUtenza");
    r.MetodoCalcoloTemperatura = Campo("MetodoCalcoloTemperatura");
    const imp::TStatoDistribuzione s =
        imp::StatoDistribuzione(r, document_ ? document_->DistributionMethodVisible(true) : true);
    cbDatiUtenza->setVisible(s.DatiUtenza);
    pnlTemperature->setVisible(s.PannelloTemperature);
    gbTemperature->setVisible(s.GruppoTemperature);
    // The computed state can only restrict: on a read-only page the list stays disabled whatever
    // StatoDistribuzione answers. The method list follows the same rule.
    cbFluido->setEnabled(s.FluidoAbilitato && Editable());
    gbAcqua->setVisible(s.GruppoAcqua);
    gbAria->setVisible(s.GruppoAria);
    lblMetodoCalcoloDistribuzione->setVisible(s.MetodoVisibile);
    cbMetodoCalcoloDistribuzione->setVisible(s.MetodoVisibile);
    cbMetodoCalcoloDistribuzione->setEnabled(s.MetodoAbilitato && Editable());
    pnlPerdite->setVisible(s.PannelloPerdite);
    pcPerdite->setCurrentIndex(s.PaginaPerdite);
    pnlAttivazione->setVisible(s.Attivazione);
    cbArrestoPompa->setVisible(s.ArrestoPompa);
    pnlPortata->setVisible(s.Portata);
}

// Opens the efficiency dialog for the row's service and stores the result in RDis. A cancelled
// dialog returns before ScriviCampo, so the old efficiency remains.
void TDistribuzioneFrame::btnRendDisClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->IsEmpty()) return;
    double rendimento = 0;
    switch (Servizio()) {
    case imp::kServizioRiscaldamento: {
        TCalcolaRendDis d(this);
        if (!d.Execute(*document_)) return;
        rendimento = d.GetRendimento();
        break;
    }
    // This dialog works on the distribution row itself, while the other two are given the
    // document.
    case imp::kServizioACS: {
        TCalcolaRendDisW d(this);
        if (!d.Execute(*ds)) return;
        rendimento = d.GetRendimento();
        break;
    }
    // Any service other than the two above ends up here.
    default: {
        TCalcolaRendDisRaff d(this);
        if (!d.Execute(*document_)) return;
        rendimento = d.GetRendimento();
        break;
    }
    }
    ScriviCampo("RDis", Variant(rendimento));
}

void TDistribuzioneFrame::BtnCalcolaPortataClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->IsEmpty()) return;
    // Flushed before Tf and Tr are read, so that the calculation starts from what the user has
    // just typed.
    FlushEdits();
    const int servizio = Servizio();
    imp::DifferenzaTemperaturaPortata(servizio, Campo("Tf"), Campo("Tr"));
    double potenza = 0;
    // For a zone's system the power is the number of terminals times the power of one: 10
    // terminals with P = 1200 give 12000. Otherwise it is asked for by the parent's ID and the
    // service. If the dataset concerned is missing, closed or empty, the power stays 0 and the
    // dialog opens all the same.
    if (SistemaZona()) {
        db::TDataSet *s = dsSistemi.DataSet();
        if (s && s->Active() && !s->IsEmpty())
            potenza = detail::NumeroOZero(s->FieldByName("NumTerm").Value()) * detail::NumeroOZero(s->FieldByName("P").Value());
    } else if (db::TDataSet *p = dsPadre.DataSet(); p && p->Active() && !p->IsEmpty()) {
        potenza = imp::PotenzaTerminaliCentrale(document_->Connection, p->FieldByName("ID").Value(), Campo("Servizio"));
    }
    TCalcolaPortataDistribuzioneForm d(this);
    // The return temperature comes first and the supply second. Both are plain doubles, so
    // swapping them would compile without a warning.
    if (!d.Execute(detail::NumeroOZero(Campo("Tr")), detail::NumeroOZero(Campo("Tf")), potenza)) return;
    ScriviCampo("Portata", Variant(d.GetPortata()));
}

void TDistribuzioneFrame::btnCalcolaTemperaturaMediaClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // Any service other than heating takes this branch: the fixed pair is written without a dialog
    // and replaces the temperatures in the row.
    if (Servizio() != imp::kServizioRiscaldamento) {
        // Cooling: the conventional chilled-water pair.
        ScriviCampo("Tf", Variant(7.0));
        ScriviCampo("Tr", Variant(12.0));
        return;
    }
    // Both temperatures come from one dialog and are written together; a cancel leaves both as
    // they were.
    TfrmCalcolaTemperaturaMedia d(this);
    if (!d.Execute()) return;
    ScriviCampo("Tf", Variant(d.GetMandata()));
    ScriviCampo("Tr", Variant(d.GetRitorno()));
}

void TDistribuzioneFrame::btnTubazioniAcquaClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->IsEmpty()) return;
    // The pipes belong to the row: it is written first.
    if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) ds->Post();
    TTubazioniForm d(this);
    // The ID is read after the post, when the row is stored. The flag is true only when the row is
    // both in a zone's system and for the ACS service. The 0 that follows selects water pipes; the
    // air button passes 1.
    d.Execute(*document_, Campo("ID"), SistemaZona() && Servizio() == imp::kServizioACS, 0, Servizio());
}

void TDistribuzioneFrame::btnTubazioniAriaRaffClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->IsEmpty()) return;
    // Posted for the same reason as in the water case: the ducts refer to this row, so a pending
    // edit or insertion is stored before its ID is handed on.
    if (ds->State() == db::dsEdit || ds->State() == db::dsInsert) ds->Post();
    TTubazioniForm d(this);
    d.Execute(*document_, Campo("ID"), false, 1, Servizio());
}

} // namespace kelvo::editor::ui
