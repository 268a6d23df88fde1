#include "dlgCalcoliImpianto.h"

#include "document/dmDocument.h"
#include "editor/CalcoliImpianto.h"
#include "editor/Distribuzione.h"
#include "editor/ui/EditorUiLocali.h"
#include "engine/core/Utils.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

namespace {

QComboBox *ListaNomi(const char *name, const std::vector<std::string> &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string &s : items) c->addItem(QString::fromStdString(s));
    return c;
}

void RiempiLista(QComboBox *c, const std::vector<std::string> &items)
{
    const bool b = c->blockSignals(true);
    c->clear();
    for (const std::string &s : items) c->addItem(QString::fromStdString(s));
    c->setCurrentIndex(items.empty() ? -1 : 0);
    c->blockSignals(b);
}

int Indice(const Variant &v) { return v.IsNullOrEmpty() ? 0 : std::max(0, v.AsInteger()); }

void ScriviInModifica(db::TDataSet &ds, const char *campo, const Variant &valore)
{
    if (ds.State() != db::dsEdit && ds.State() != db::dsInsert) ds.Edit();
    ds.FieldByName(campo).SetValue(valore);
}

QSpinBox *Piani(const char *name)
{
    auto *s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(1, 100);
    return s;
}

} // namespace

// --- heating efficiency ----------------------------------------------------------------

TCalcolaRendDis::TCalcolaRendDis(QWidget *parent) : TCalcoloDialog(QStringLiteral("Rendimento di distribuzione"), parent)
{
    ceDeltaT = detail::CampoValore("ceDeltaT", 1, true);
    Riga(QStringLiteral("Delta T di progetto"), ceDeltaT, QStringLiteral("°C"));
    cbTipoImpianto = ListaNomi("cbTipoImpianto", {"Autonomo", "Centralizzato"});
    Form->addRow(QStringLiteral("Tipo di impianto"), cbTipoImpianto);
    cbTipoDistribuzione = ListaNomi("cbTipoDistribuzione", {});
    Form->addRow(QStringLiteral("Tipo di distribuzione"), cbTipoDistribuzione);
    cbMontanti = ListaNomi("cbMontanti", imp::VociMontanti());
    pnlMontanti = cbMontanti;
    Form->addRow(QStringLiteral("Tipo montanti"), cbMontanti);
    sePiani = Piani("sePiani");
    Form->addRow(QStringLiteral("Numero di piani"), sePiani);
    cbSottotipo = ListaNomi("cbSottotipo", {});
    pnlSottotipo = cbSottotipo;
    Form->addRow(QStringLiteral("Tipo di distribuzione"), cbSottotipo);
    cbAnno = ListaNomi("cbAnno", {});
    Form->addRow(QStringLiteral("Anno di installazione impianto di distribuzione nel locale caldaia"), cbAnno);
    ceRendimento = detail::CampoValore("ceRendimento", 2, true);
    Riga(QStringLiteral("Rendimento di distribuzione"), ceRendimento, QStringLiteral("%"));
    lblAvviso = new QLabel(this);
    lblAvviso->setObjectName(QStringLiteral("lblAvviso"));
    lblAvviso->setWordWrap(true);
    lblAvviso->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    Form->addRow(lblAvviso);
    Form->setRowVisible(lblAvviso, false);

    connect(cbTipoImpianto, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (loading_) return;
        RiempiTipi();
        Ricalcola();
    });
    connect(cbTipoDistribuzione, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (loading_) return;
        RiempiSottotipi();
        Ricalcola();
    });
    for (QComboBox *c : {cbMontanti, cbSottotipo, cbAnno})
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Ricalcola(); });
    connect(sePiani, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { Ricalcola(); });
}

void TCalcolaRendDis::RiempiTipi()
{
    RiempiLista(cbTipoDistribuzione, imp::VociTipoDistribuzione(std::max(0, cbTipoImpianto->currentIndex())));
    RiempiSottotipi();
}

// Every change of kind refills the layouts and the insulation classes.
void TCalcolaRendDis::RiempiSottotipi()
{
    const int impianto = std::max(0, cbTipoImpianto->currentIndex()), tipo = std::max(0, cbTipoDistribuzione->currentIndex());
    const bool montanti = imp::UsaMontanti(impianto, tipo);
    Form->setRowVisible(cbMontanti, montanti);
    Form->setRowVisible(sePiani, montanti);
    Form->setRowVisible(cbSottotipo, !montanti);
    if (!montanti) RiempiLista(cbSottotipo, imp::VociSottotipo(impianto, tipo));
    cbMontanti->setCurrentIndex(0);
    RiempiLista(cbAnno, imp::VociIsolamento(tipo));
}

void TCalcolaRendDis::Prepara(document::TDocument &Documento)
{
    doc_ = &Documento;
    ds_ = Documento.ScenarioMode() ? static_cast<db::TDataSet *>(&Documento.ScenariDistribuzione)
                                    : static_cast<db::TDataSet *>(&Documento.DistribuzioneZona);
    loading_ = true;
    Variant tf = Variant::Null(), tr = Variant::Null(), ti = Variant::Null();
    if (ds_->Active() && !ds_->IsEmpty()) {
        tf = ds_->FieldByName("Tf").Value();
        tr = ds_->FieldByName("Tr").Value();
    }
    if (Documento.Zone.Active() && !Documento.Zone.IsEmpty()) ti = Documento.Zone.FieldByName("Ti").Value();
    // Without the design temperatures the mean difference is unknown: read as
    // 0 they gave a negative difference and the efficiency of another system.
    const bool temperature = !tf.IsNullOrEmpty() && !tr.IsNullOrEmpty() && !ti.IsNullOrEmpty();
    ceDeltaT->SetEditValue(temperature ? Variant((tf.AsFloat() + tr.AsFloat()) / 2 - ti.AsFloat()) : Variant::Null());
    lblAvviso->setText(temperature ? QString()
                                   : QStringLiteral("Il Delta T di progetto richiede le temperature di mandata e di "
                                                    "ritorno della distribuzione e la temperatura interna della zona."));
    Form->setRowVisible(lblAvviso, !temperature);
    OKButton->setEnabled(temperature);
    if (!Documento.DatiGenerali.Active()) Documento.DatiGenerali.Open();
    sePiani->setValue(imp::PianiIniziali(Documento.DatiGenerali.FieldByName("CT_Piani").Value()));
    auto campo = [this](const char *n) {
        return ds_->Active() && !ds_->IsEmpty() ? ds_->FieldByName(n).Value() : Variant::Null();
    };
    cbTipoImpianto->setCurrentIndex(std::min(Indice(campo("Distribuzione_TipoImpianto")), 1));
    RiempiTipi();
    cbTipoDistribuzione->setCurrentIndex(std::min(Indice(campo("Distribuzione_Tipo")), 1));
    RiempiSottotipi();
    const int sotto = Indice(campo("Distribuzione_SottoTipo"));
    cbMontanti->setCurrentIndex(std::min(sotto, cbMontanti->count() - 1));
    if (cbSottotipo->count()) cbSottotipo->setCurrentIndex(std::min(sotto, cbSottotipo->count() - 1));
    cbAnno->setCurrentIndex(std::min(Indice(campo("Distribuzione_Anno")), cbAnno->count() - 1));
    loading_ = false;
    Ricalcola();
}

bool TCalcolaRendDis::Execute(document::TDocument &Documento)
{
    Prepara(Documento);
    return TCalcoloDialog::Execute();
}

void TCalcolaRendDis::Ricalcola()
{
    if (loading_) return;
    const int impianto = std::max(0, cbTipoImpianto->currentIndex()), tipo = std::max(0, cbTipoDistribuzione->currentIndex());
    const int sotto = imp::UsaMontanti(impianto, tipo) ? cbMontanti->currentIndex() : cbSottotipo->currentIndex();
    if (ceDeltaT->EditValue().IsNullOrEmpty()) {
        ceRendimento->SetEditValue(Variant::Null());
        return;
    }
    ceRendimento->SetEditValue(imp::CalcolaRendDis(impianto, tipo, std::max(0, sotto), std::max(0, cbAnno->currentIndex()),
                                                   sePiani->value(), detail::NumeroOZero(ceDeltaT->EditValue())));
}

double TCalcolaRendDis::GetRendimento() const { return detail::NumeroOZero(ceRendimento->EditValue()); }

void TCalcolaRendDis::OKButtonClick()
{
    if (doc_ && !doc_->ScenarioMode()) {
        db::TDataSet &g = doc_->DatiGenerali;
        ScriviInModifica(g, "CT_Piani", sePiani->value());
        g.Post();
    }
    if (ds_ && ds_->Active() && !ds_->IsEmpty()) {
        const int impianto = std::max(0, cbTipoImpianto->currentIndex()), tipo = std::max(0, cbTipoDistribuzione->currentIndex());
        ScriviInModifica(*ds_, "Distribuzione_TipoImpianto", impianto);
        ScriviInModifica(*ds_, "Distribuzione_Tipo", tipo);
        ScriviInModifica(*ds_, "Distribuzione_SottoTipo",
                         std::max(0, imp::UsaMontanti(impianto, tipo) ? cbMontanti->currentIndex() : cbSottotipo->currentIndex()));
        ScriviInModifica(*ds_, "Distribuzione_Anno", std::max(0, cbAnno->currentIndex()));
    }
    accept();
}

// --- hot water -----------------------------------------------------------------------------

TCalcolaRendDisW::TCalcolaRendDisW(QWidget *parent) : TCalcoloDialog(QStringLiteral("Rendimento di distribuzione"), parent)
{
    cbTipologia = ListaNomi("cbTipologia", {"Sistemi installati prima della 373/76", "Sistemi installati dopo la 373/76"});
    Form->addRow(QStringLiteral("Tipologia del sistema"), cbTipologia);
    ceRendimento = detail::CampoValore("ceRendimento", 2, true);
    Riga(QStringLiteral("Rendimento di distribuzione"), ceRendimento, QStringLiteral("%"));
    connect(cbTipologia, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int i) { ceRendimento->SetEditValue(imp::RendDisACS(std::max(0, i))); });
    ceRendimento->SetEditValue(imp::RendDisACS(0));
}

void TCalcolaRendDisW::Prepara(db::TDataSet &Distribuzione)
{
    ds_ = &Distribuzione;
    const Variant anno =
        Distribuzione.Active() && !Distribuzione.IsEmpty() ? Distribuzione.FieldByName("Distribuzione_Anno").Value() : Variant::Null();
    cbTipologia->setCurrentIndex(std::min(Indice(anno), 1));
    ceRendimento->SetEditValue(imp::RendDisACS(cbTipologia->currentIndex()));
}

bool TCalcolaRendDisW::Execute(db::TDataSet &Distribuzione)
{
    Prepara(Distribuzione);
    return TCalcoloDialog::Execute();
}

double TCalcolaRendDisW::GetRendimento() const { return detail::NumeroOZero(ceRendimento->EditValue()); }

void TCalcolaRendDisW::OKButtonClick()
{
    if (ds_ && ds_->Active() && !ds_->IsEmpty())
        ScriviInModifica(*ds_, "Distribuzione_Anno", std::max(0, cbTipologia->currentIndex()));
    accept();
}

// --- cooling ---------------------------------------------------------------------------------

TCalcolaRendDisRaff::TCalcolaRendDisRaff(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Rendimento di distribuzione"), parent)
{
    cbTipo = ListaNomi("cbTipo", {"Rete ad anello nel piano terreno e montanti verticali",
                                  "Rete a distribuzione orizzontale di piano"});
    Form->addRow(QStringLiteral("Tipo di distribuzione"), cbTipo);
    sePiani = Piani("sePiani");
    Form->addRow(QStringLiteral("Numero di piani"), sePiani);
    ceRendimento = detail::CampoValore("ceRendimento", 2, true);
    Riga(QStringLiteral("Rendimento di distribuzione"), ceRendimento, QStringLiteral("%"));
    auto ricalcola = [this] {
        ceRendimento->SetEditValue(imp::LookupRendDisRaff(std::max(0, cbTipo->currentIndex()), sePiani->value()));
    };
    connect(cbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, ricalcola);
    connect(sePiani, QOverload<int>::of(&QSpinBox::valueChanged), this, ricalcola);
    ricalcola();
}

void TCalcolaRendDisRaff::Prepara(document::TDocument &Documento)
{
    if (!Documento.DatiGenerali.Active()) Documento.DatiGenerali.Open();
    sePiani->setValue(imp::PianiIniziali(Documento.DatiGenerali.FieldByName("CT_Piani").Value()));
    ceRendimento->SetEditValue(imp::LookupRendDisRaff(std::max(0, cbTipo->currentIndex()), sePiani->value()));
}

bool TCalcolaRendDisRaff::Execute(document::TDocument &Documento)
{
    Prepara(Documento);
    return TCalcoloDialog::Execute();
}

double TCalcolaRendDisRaff::GetRendimento() const { return detail::NumeroOZero(ceRendimento->EditValue()); }

// --- design flow ------------------------------------------------------------------------------

TCalcolaPortataDistribuzioneForm::TCalcolaPortataDistribuzioneForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola portata distribuzione"), parent)
{
    ceP = detail::CampoValore("ceP", 0, false);
    ceP->SetMinValue(0);
    Riga(QStringLiteral("Potenza termica di progetto delle unità terminali"), ceP, QStringLiteral("W"));
    ceTf = detail::CampoValore("ceTf", 1, true);
    Riga(QStringLiteral("Temperatura di mandata"), ceTf, QStringLiteral("°C"));
    ceTr = detail::CampoValore("ceTr", 1, true);
    Riga(QStringLiteral("Temperatura di ritorno"), ceTr, QStringLiteral("°C"));
    ceG = detail::CampoValore("ceG", 0, true);
    Riga(QStringLiteral("Portata di progetto"), ceG, QStringLiteral("kg/h"));
    connect(ceP, &TqxCurrencyEdit::EditValueChanged, this, [this] { Ricalcola(); });
}

void TCalcolaPortataDistribuzioneForm::Prepara(double Tr, double Tf, double P)
{
    ceTf->SetEditValue(Tf);
    ceTr->SetEditValue(Tr);
    ceP->SetEditValue(P);
    Ricalcola();
}

bool TCalcolaPortataDistribuzioneForm::Execute(double Tr, double Tf, double P)
{
    Prepara(Tr, Tf, P);
    return TCalcoloDialog::Execute();
}

void TCalcolaPortataDistribuzioneForm::Ricalcola()
{
    const double tf = detail::NumeroOZero(ceTf->EditValue()), tr = detail::NumeroOZero(ceTr->EditValue());
    // Equal temperatures never reach the dialog: the command stops before.
    ceG->SetEditValue(tf == tr ? Variant::Null() : Variant(imp::CalcolaPortata(detail::NumeroOZero(ceP->EditValue()), tf, tr)));
    OKButton->setEnabled(!ceG->EditValue().IsNull());
}

double TCalcolaPortataDistribuzioneForm::GetPortata() const { return detail::NumeroOZero(ceG->EditValue()); }

// --- mean fluid temperature --------------------------------------------------------------------

TfrmCalcolaTemperaturaMedia::TfrmCalcolaTemperaturaMedia(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Temperatura media del fluido"), parent)
{
    cbImpianto = new QComboBox;
    cbImpianto->setObjectName(QStringLiteral("cbImpianto"));
    for (const auto &t : imp::TemperatureTerminali()) cbImpianto->addItem(QString::fromUtf8(t.Impianto));
    Form->addRow(QStringLiteral("Tipo di impianto"), cbImpianto);
    ceMandata = detail::CampoValore("ceMandata", 1, true);
    Riga(QStringLiteral("Temperatura di mandata"), ceMandata, QStringLiteral("°C"));
    ceRitorno = detail::CampoValore("ceRitorno", 1, true);
    Riga(QStringLiteral("Temperatura di ritorno"), ceRitorno, QStringLiteral("°C"));
    ceMedia = detail::CampoValore("ceMedia", 1, true);
    Riga(QStringLiteral("Temperatura media"), ceMedia, QStringLiteral("°C"));
    connect(cbImpianto, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Aggiorna(); });
    Aggiorna();
}

void TfrmCalcolaTemperaturaMedia::Aggiorna()
{
    const int i = cbImpianto->currentIndex();
    const auto &t = imp::TemperatureTerminali();
    if (i < 0 || size_t(i) >= t.size()) {
        for (TqxCurrencyEdit *e : {ceMandata, ceRitorno, ceMedia}) e->SetEditValue(Variant::Null());
        return;
    }
    ceMandata->SetEditValue(t[size_t(i)].Mandata);
    ceRitorno->SetEditValue(t[size_t(i)].Ritorno);
    ceMedia->SetEditValue((t[size_t(i)].Mandata + t[size_t(i)].Ritorno) / 2);
}

bool TfrmCalcolaTemperaturaMedia::Execute()
{
    cbImpianto->setCurrentIndex(0);
    Aggiorna();
    return TCalcoloDialog::Execute();
}

double TfrmCalcolaTemperaturaMedia::GetMandata() const { return detail::NumeroOZero(ceMandata->EditValue()); }
double TfrmCalcolaTemperaturaMedia::GetRitorno() const { return detail::NumeroOZero(ceRitorno->EditValue()); }

// --- emission correction ---------------------------------------------------------------------------

TCalcolaCorrezioneEtaEForm::TCalcolaCorrezioneEtaEForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcolo correzione rendimento emissione"), parent)
{
    cbCorrezione = new QCheckBox(QStringLiteral("Pannelli radianti annegati nelle strutture disperdenti"));
    cbCorrezione->setObjectName(QStringLiteral("cbCorrezione"));
    Form->addRow(cbCorrezione);
    ceRi = detail::CampoValore("ceRi", 3, false);
    ceRi->SetMinValue(0);
    Riga(QStringLiteral("Resistenza termica lato interno"), ceRi, QStringLiteral("m²K/W"));
    ceRe = detail::CampoValore("ceRe", 3, false);
    ceRe->SetMinValue(0);
    Riga(QStringLiteral("Resistenza termica lato esterno"), ceRe, QStringLiteral("m²K/W"));
    ceFemb = detail::CampoValore("ceFemb", 3, true);
    Riga(QStringLiteral("Fattore correttivo"), ceFemb);
    connect(cbCorrezione, &QCheckBox::toggled, this, [this] { Aggiorna(); });
    for (TqxCurrencyEdit *e : {ceRi, ceRe}) connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] { Aggiorna(); });
    Aggiorna();
}

void TCalcolaCorrezioneEtaEForm::Aggiorna()
{
    const bool c = cbCorrezione->isChecked();
    Form->setRowVisible(ceRi->parentWidget(), c);
    Form->setRowVisible(ceRe->parentWidget(), c);
    const Variant f = GetFemb();
    ceFemb->SetEditValue(f.IsNull() ? f : Variant(engine::RoundToDigits(3, f.AsFloat())));
    OKButton->setEnabled(imp::FembAccettabile(f));
}

void TCalcolaCorrezioneEtaEForm::Prepara(const Variant &Correzione, const Variant &Ri, const Variant &Re)
{
    cbCorrezione->setChecked(!Correzione.IsNullOrEmpty() && Correzione.AsBoolean());
    ceRi->SetEditValue(Ri.IsEmpty() ? Variant::Null() : Ri);
    ceRe->SetEditValue(Re.IsEmpty() ? Variant::Null() : Re);
    Aggiorna();
}

bool TCalcolaCorrezioneEtaEForm::Execute(const Variant &Correzione, const Variant &Ri, const Variant &Re)
{
    Prepara(Correzione, Ri, Re);
    return TCalcoloDialog::Execute();
}

bool TCalcolaCorrezioneEtaEForm::GetCorrezione() const { return cbCorrezione->isChecked(); }
Variant TCalcolaCorrezioneEtaEForm::GetRi() const { return GetCorrezione() ? ceRi->EditValue() : Variant::Null(); }
Variant TCalcolaCorrezioneEtaEForm::GetRe() const { return GetCorrezione() ? ceRe->EditValue() : Variant::Null(); }
Variant TCalcolaCorrezioneEtaEForm::GetFemb() const
{
    return imp::CalcolaFemb(GetCorrezione(), ceRi->EditValue(), ceRe->EditValue());
}

// --- auxiliary power ---------------------------------------------------------------------------------

TCalcolaPotenzaAusiliari::TCalcolaPotenzaAusiliari(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcola potenza ausiliari"), parent)
{
    cbTipo = ListaNomi("cbTipo", imp::VociTipoAusiliari(false));
    Form->addRow(QStringLiteral("Tipo di terminale"), cbTipo);
    cbPortata = ListaNomi("cbPortata", {});
    Form->addRow(QStringLiteral("Portata d'aria"), cbPortata);
    seNumero = new QSpinBox;
    seNumero->setObjectName(QStringLiteral("seNumero"));
    seNumero->setRange(1, 9999);
    Form->addRow(QStringLiteral("Numero unità"), seNumero);
    ceRisultato = detail::CampoValore("ceRisultato", 0, true);
    Riga(QStringLiteral("Potenza elettrica ausiliari"), ceRisultato, QStringLiteral("W"));
    connect(cbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { TipoCambiato(); });
    connect(cbPortata, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Ricalcola(); });
    connect(seNumero, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { Ricalcola(); });
}

bool TCalcolaPotenzaAusiliari::Execute(document::TDocument &, const Variant &Terminale, int Numero, bool Raffrescamento)
{
    framework::TArchiveBase *dati = framework::ui::GetDocsManager().GetArchiveData();
    if (!dati) throw EWarning("L'archivio dei dati tecnici non è disponibile.");
    std::vector<TRigaPotenzaAusiliari> righe;
    auto q = db::NewSQLQuery(dati->Connection, "SELECT ID, Descrizione, Valore, ValoreRaff FROM PotenzaAusiliari ORDER BY ID");
    for (q->Open(); !q->Eof(); q->Next())
        righe.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("Descrizione").AsString(),
                         q->FieldByName("Valore").Value(), q->FieldByName("ValoreRaff").Value()});
    Prepara(righe, Terminale, Numero, Raffrescamento);
    return TCalcoloDialog::Execute();
}

void TCalcolaPotenzaAusiliari::Prepara(const std::vector<TRigaPotenzaAusiliari> &Righe, const Variant &Terminale,
                                       int Numero, bool Raffrescamento)
{
    righe_ = Righe;
    raffrescamento_ = Raffrescamento;
    cbTipo->setItemText(0, QString::fromStdString(imp::VociTipoAusiliari(Raffrescamento)[0]));
    seNumero->setValue(std::max(1, Numero));
    const int tipo = imp::TipoAusiliariIniziale(Terminale, Raffrescamento, std::max(0, cbTipo->currentIndex()));
    const bool b = cbTipo->blockSignals(true);
    cbTipo->setCurrentIndex(tipo);
    cbTipo->blockSignals(b);
    TipoCambiato();
}

void TCalcolaPotenzaAusiliari::TipoCambiato()
{
    const int tipo = std::max(0, cbTipo->currentIndex());
    const std::string filtro = imp::FiltroAusiliari(tipo);
    const bool lista = !filtro.empty();
    Form->setRowVisible(cbPortata, lista);
    Form->setRowVisible(seNumero, lista);
    const bool b = cbPortata->blockSignals(true);
    cbPortata->clear();
    for (const auto &r : righe_)
        if ((tipo == 2 && r.ID <= 3) || (tipo == 3 && r.ID >= 4))
            cbPortata->addItem(QString::fromStdString(r.Descrizione), r.ID);
    cbPortata->setCurrentIndex(lista && cbPortata->count() ? 0 : -1);
    cbPortata->blockSignals(b);
    Ricalcola();
}

void TCalcolaPotenzaAusiliari::Ricalcola()
{
    // No list (radiators, vents) or no choice: no power.
    Variant unitario = Variant::Null();
    const QVariant id = Form->isRowVisible(cbPortata) ? cbPortata->currentData() : QVariant();
    for (const auto &r : righe_)
        if (id.isValid() && r.ID == id.toInt()) unitario = raffrescamento_ ? r.ValoreRaff : r.Valore;
    ceRisultato->SetEditValue(imp::PotenzaAusiliari(unitario, Form->isRowVisible(seNumero) ? seNumero->value() : 0));
}

double TCalcolaPotenzaAusiliari::GetResult() const { return detail::NumeroOZero(ceRisultato->EditValue()); }
int TCalcolaPotenzaAusiliari::GetCount() const { return seNumero->value(); }

// --- recoverability ------------------------------------------------------------------------------------

TCalcolaFattoreRecuperoForm::TCalcolaFattoreRecuperoForm(QWidget *parent)
    : TCalcoloDialog(QStringLiteral("Calcolo fattore di recuperabilità"), parent)
{
    cbPosizione = ListaNomi("cbPosizione", imp::VociUbicazione());
    Form->addRow(QStringLiteral("Posizione della tubazione"), cbPosizione);
    ceRint = detail::CampoValore("ceRint", 3, false);
    ceRint->SetMinValue(0);
    Riga(QStringLiteral("Resistenza termica lato interno"), ceRint, QStringLiteral("m²K/W"));
    ceRest = detail::CampoValore("ceRest", 3, false);
    ceRest->SetMinValue(0);
    Riga(QStringLiteral("Resistenza termica lato esterno"), ceRest, QStringLiteral("m²K/W"));
    ceKrh = detail::CampoValore("ceKrh", 3, true);
    Riga(QStringLiteral("Fattore di recuperabilità delle perdite"), ceKrh);
    connect(cbPosizione, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { Aggiorna(); });
    for (TqxCurrencyEdit *e : {ceRint, ceRest}) connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] { Aggiorna(); });
    Aggiorna();
}

void TCalcolaFattoreRecuperoForm::Aggiorna()
{
    const bool calcolata = GetPosizione() == imp::kUbicazioneCalcolata;
    Form->setRowVisible(ceRint->parentWidget(), calcolata);
    Form->setRowVisible(ceRest->parentWidget(), calcolata);
    ceKrh->SetEditValue(GetKrh());
    OKButton->setEnabled(!GetKrh().IsNull());
}

void TCalcolaFattoreRecuperoForm::Prepara(int Posizione, const Variant &Rint, const Variant &Rest)
{
    ceRint->SetEditValue(Rint.IsEmpty() ? Variant::Null() : Rint);
    ceRest->SetEditValue(Rest.IsEmpty() ? Variant::Null() : Rest);
    cbPosizione->setCurrentIndex(std::clamp(Posizione, 0, cbPosizione->count() - 1));
    Aggiorna();
}

bool TCalcolaFattoreRecuperoForm::Execute(int Posizione, const Variant &Rint, const Variant &Rest)
{
    Prepara(Posizione, Rint, Rest);
    return TCalcoloDialog::Execute();
}

int TCalcolaFattoreRecuperoForm::GetPosizione() const { return std::max(0, cbPosizione->currentIndex()); }
Variant TCalcolaFattoreRecuperoForm::GetRint() const
{
    return GetPosizione() == imp::kUbicazioneCalcolata ? ceRint->EditValue() : Variant::Null();
}
Variant TCalcolaFattoreRecuperoForm::GetRest() const
{
    return GetPosizione() == imp::kUbicazioneCalcolata ? ceRest->EditValue() : Variant::Null();
}
Variant TCalcolaFattoreRecuperoForm::GetKrh() const
{
    return imp::CalcolaKrh(GetPosizione(), ceRint->EditValue(), ceRest->EditValue());
}

} // namespace kelvo::editor::ui
