#include "archives/ui/frameEdificioFinestra.h"

#include "archives/EdificioFinestraRegole.h"
#include "archives/StampeArchivi.h"
#include "archives/ui/ScreenTipController.h"
#include "document/dmDocument.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using namespace framework::ui;

namespace {

const char *const kTitoloInfo = "Info aggiuntive diagnosi";
const char *const kTestoInfo =
    "Informazione visibile in relazione tecnica. Permette di completare con una descrizione dettagliata e immagini "
    "sia dati strutturali che impiantistici del sistema edificio impianto.";

TScreenTipHolder *TipInfo(QWidget *parent, QWidget *control)
{
    auto *tip = new TScreenTipHolder(parent);
    tip->SetControl(control);
    tip->SetScreenTip(QString::fromUtf8(kTitoloInfo), QString::fromUtf8(kTestoInfo));
    return tip;
}

TStampaSchedaFinestra &Stampa()
{
    static TStampaSchedaFinestra print;
    return print;
}

TInfoAggiuntive &InfoAggiuntive()
{
    static TInfoAggiuntive dialog;
    return dialog;
}

} // namespace

void RegistraInfoAggiuntive(TInfoAggiuntive dialog) { InfoAggiuntive() = std::move(dialog); }

void RegisterStampaSchedaFinestra(TStampaSchedaFinestra print) { Stampa() = std::move(print); }

void InstallStampaSchedaFinestra()
{
    RegisterStampaSchedaFinestra([](document::TDocument &document, int windowID) {
        TDocumentFormBase *window = DocumentFormOfDocument(&document);
        if (!window)
            return;
        window->ShowPreview("Stampa scheda finestra", {}, true, 1, NewStampaFinestra(document, windowID));
    });
}

TEdificioFinestraFrame::TEdificioFinestraFrame(QWidget *owner, document::TDocument *document) : TFinestraFrame(owner)
{
    Document = document ? document : dynamic_cast<document::TDocument *>(GetDocumentOfComponent(owner));
    auto *barra = new QHBoxLayout;
    pnlLimite = new QWidget(Content());
    auto *l = new QHBoxLayout(pnlLimite);
    l->setContentsMargins(0, 0, 0, 0);
    ceLimite = new QLabel(pnlLimite);
    ceLimite->setObjectName("ceLimite");
    ceLimite->setMinimumWidth(80);
    ceLimite->setFrameShape(QFrame::StyledPanel);
    l->addWidget(new QLabel("Limite superiore", pnlLimite));
    l->addWidget(ceLimite);
    l->addWidget(new QLabel("W/m²K", pnlLimite));
    pnlEscludi = new QWidget(Content());
    auto *e = new QHBoxLayout(pnlEscludi);
    e->setContentsMargins(0, 0, 0, 0);
    cbEscludi = new QCheckBox("Escludi dalle verifiche", pnlEscludi);
    cbEscludi->setObjectName("cbEscludi");
    Bind(cbEscludi, "Escludi");
    e->addWidget(cbEscludi);
    btnStampaScheda = new QPushButton("Stampa scheda", Content());
    btnStampaScheda->setObjectName("btnStampaScheda");
    pnlClasse = new QWidget(Content());
    pnlClasse->setObjectName("pnlClasse");
    auto *k = new QHBoxLayout(pnlClasse);
    k->setContentsMargins(0, 0, 0, 0);
    seClasse = new TqxDBSpinEdit(pnlClasse);
    seClasse->setObjectName("seClasse");
    seClasse->SetValueType(framework::TcxSpinEditValueType::vtInt);
    seClasse->SetMinValue(0);
    seClasse->SetMaxValue(4);
    seClasse->SetMaxLength(1);
    seClasse->SetNullable(true);
    seClasse->setFixedWidth(60);
    seClasse->SetDataBinding(DataSource, "ClasseSerramenti");
    k->addWidget(new QLabel("Classe del serramento", pnlClasse));
    k->addWidget(seClasse);
    btnInfo = new QPushButton(QString::fromUtf8(kTitoloInfo), Content());
    btnInfo->setObjectName("btnInfo");
    tipInfo = TipInfo(Content(), btnInfo);
    barra->addWidget(pnlLimite);
    barra->addWidget(pnlEscludi);
    barra->addWidget(pnlClasse);
    barra->addStretch(1);
    barra->addWidget(btnInfo);
    barra->addWidget(tipInfo);
    barra->addWidget(btnStampaScheda);
    // The shutter box's own information, on its tab.
    btnInfoCassonetto = new QPushButton(QString::fromUtf8(kTitoloInfo), ceHcassonetto->parentWidget());
    btnInfoCassonetto->setObjectName("btnInfoCassonetto");
    tipInfoCassonetto = TipInfo(ceHcassonetto->parentWidget(), btnInfoCassonetto);
    auto *info = new QHBoxLayout;
    info->addWidget(btnInfoCassonetto);
    info->addWidget(tipInfoCassonetto);
    info->addStretch(1);
    layoutAccessori->addLayout(info, rigaLiberaAccessori, 1);
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfoClick(); });
    connect(btnInfoCassonetto, &QPushButton::clicked, this, [this] { btnInfoCassonettoClick(); });
    ApplicaPannelliDocumento();
    static_cast<QVBoxLayout *>(Content()->layout())->insertLayout(1, barra);
    connect(btnStampaScheda, &QPushButton::clicked, this, [this] { btnStampaSchedaClick(); });
    connect(cbEscludi, &QCheckBox::clicked, this, [this] { AggiornaColoreU(); });
    // Changed areas reach the walls before the window row is written, in one transaction.
    DataSource.OnUpdateData = [this](db::TDataSource &s) {
        if (Document && s.DataSet()) PropagaAreeFinestra(*Document, *s.DataSet());
    };
}

TEdificioFinestraFrame::~TEdificioFinestraFrame() { DataSource.OnUpdateData = nullptr; }

void TEdificioFinestraFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    std::vector<db::TDataSet *> sets = dataSets;
    if (Document && sets.size() < 4) sets = {dataSets.empty() ? &Document->Finestre : dataSets[0], &Document->Strutture,
                                             &Document->PontiTermici, &Document->Vetrate};
    AggiornaPannelliVerifica();
    TFinestraFrame::BindData(sets, editable);
    AggiornaBloccoTipologia();
    btnStampaScheda->setVisible(static_cast<bool>(Stampa()));
    for (QPushButton *b : {btnInfo, btnInfoCassonetto}) b->setEnabled(editable);
}

void TEdificioFinestraFrame::ApplicaPannelliDocumento()
{
    TPannelliFinestra p;
    if (Document && Document->DatiGenerali.Active()) p = PannelliFinestra(*Document);
    MostraPannelloEstivo(p.Estivo);
    btnInfo->setVisible(p.InfoDiagnosi);
    tipInfo->setVisible(p.InfoDiagnosi);
    btnInfoCassonetto->setVisible(p.InfoDiagnosi);
    tipInfoCassonetto->setVisible(p.InfoDiagnosi);
    pnlClasse->setVisible(p.Classe);
}

void TEdificioFinestraFrame::btnInfoClick()
{
    db::TDataSet *f = Finestre();
    if (!Document || !f || !f->Active() || !InfoAggiuntive()) return;
    InfoAggiuntive()(this, *f, "Descrizione", "Immagine");
}

void TEdificioFinestraFrame::btnInfoCassonettoClick()
{
    db::TDataSet *f = Finestre();
    if (!Document || !f || !f->Active() || !InfoAggiuntive()) return;
    InfoAggiuntive()(this, *f, "DescrizioneCassonetto", "ImmagineCassonetto");
}

void TEdificioFinestraFrame::AggiornaPannelliVerifica()
{
    if (!Document || !Document->DatiGenerali.Active()) return;
    db::TDataSet &dg = Document->DatiGenerali;
    auto campo = [&dg](const char *n) { return dg.FindField(n) ? dg.FieldByName(n).Value() : Variant::Null(); };
    pnlLimite->setVisible(IsLimiteVisibile(campo("TipoVerifica")));
    pnlEscludi->setVisible(IsEscludiVisibile(campo("TipoVerifica"), campo("TipoIntervento"), campo("TipoRiqualificazione")));
    limite_ = LimiteTrasmittanzaFinestra(*Document);
    ceLimite->setText(limite_.IsNullOrEmpty() ? QString()
                                             : FormatFloat(TDisplayFormat{false, 3, 3}, limite_.AsFloat()));
}

void TEdificioFinestraFrame::AggiornaBloccoTipologia()
{
    db::TDataSet *f = Finestre();
    if (!Document || !f || !f->Active()) return;
    cbTipologia->setEnabled(Editable() && !IsTipologiaBloccata(*Document, f->FieldByName("ID").AsInteger()));
}

void TEdificioFinestraFrame::AggiornaColoreU()
{
    db::TDataSet *f = Finestre();
    if (!f || !f->Active()) return;
    fuoriLimite_ = IsUwsFuoriLimite(pnlLimite->isVisibleTo(this), f->FieldByName("Uws").Value(), limite_,
                                    pnlEscludi->isVisibleTo(this), cbEscludi->isChecked());
    const QString stile = fuoriLimite_ ? "color: rgb(255,0,0)" : QString();
    ceUws->setStyleSheet(stile);
    ceUws2->setStyleSheet(stile);
}

void TEdificioFinestraFrame::RicalcolaTrasmittanza()
{
    TFinestraFrame::RicalcolaTrasmittanza();
    AggiornaColoreU();
}

void TEdificioFinestraFrame::DataChange(db::TField *field)
{
    TFinestraFrame::DataChange(field);
    if (!field) {
        AggiornaBloccoTipologia();
        AggiornaColoreU();
    } else if (field->FieldName() == "Escludi" || field->FieldName() == "Uws") {
        AggiornaColoreU();
    }
}

void TEdificioFinestraFrame::CollegaElemento(db::TDataSet &item, int tipo, db::TDataSet &lookup)
{
    if (!Document) return TFinestraFrame::CollegaElemento(item, tipo, lookup);
    // Pending window edits first: the import writes the tree in its own transaction.
    if (db::TDataSet *f = Finestre(); f && (f->State() == db::dsEdit || f->State() == db::dsInsert)) f->Post();
    db::TDataSet &detail = tipo == kTipoVetrata ? Document->Vetrate : tipo == kTipoStruttura ? Document->Strutture
                                                                                           : Document->PontiTermici;
    framework::TArchiveKelvo *base = GetDocsManager().GetBaseArchiveKelvo();
    framework::TArchiveKelvo *user = GetDocsManager().GetUserArchiveKelvo();
    auto *ado = dynamic_cast<db::TCustomADODataSet *>(&item);
    db::TDataSet *materiali = nullptr;
    if (ado && base && ado->Connection() == &base->Connection) materiali = &base->Materiali;
    if (ado && user && ado->Connection() == &user->Connection) materiali = &user->Materiali;
    const int id = ImportaInDocumento(*Document, item, tipo, detail, materiali);
    db::RequeryDataSet(lookup);
    lookup.Locate("ID", id);
}

void TEdificioFinestraFrame::btnStampaSchedaClick()
{
    db::TDataSet *f = Finestre();
    if (Stampa() && Document && f && f->Active()) Stampa()(*Document, f->FieldByName("ID").AsInteger());
}

TScenarioFinestraFrame::TScenarioFinestraFrame(QWidget *owner, document::TDocument &document)
    : TEdificioFinestraFrame(owner, &document)
{
    MostraPannelloEstivo(false);
    pnlEscludi->setVisible(false);
    BindData({&document.Finestre, &document.Strutture, &document.PontiTermici, &document.Vetrate}, true);
}

} // namespace kelvo::archives::ui
