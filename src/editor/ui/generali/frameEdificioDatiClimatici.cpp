#include "frameEdificioDatiClimatici.h"
#include "editor/ui/VaiAlControllo.h"

#include "archives/ui/ScreenTipController.h"
#include "archives/ui/dlgImportValue.h"
#include "editor/DatiClimaticiRegole.h"
#include "archives/ui/FinestraArchivio.h"
#include "archives/ui/frmArchiveComuni.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using document::TDocument;
using framework::ui::TqxDBCurrencyEdit;

namespace {

const char *const kNomiMesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                 "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

QComboBox *ListaMesi(QWidget *parent, const char *nome)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(nome));
    for (int m = 1; m <= 12; ++m) c->addItem(QString::fromUtf8(kNomiMesi[m - 1]), m);
    return c;
}

const char *const kTitoloIrradianza = "Irradianza sul piano orizzontale nel mese di massima insolazione";
const char *const kTestoIrradianza =
    "Verificare che (ad esclusione della zona F e delle categorie E6, E8) per le località in cui il valore medio "
    "mensile dell'irradianza sul piano orizzontale nel mese di massima insolazione Im,s >= 290 W/m²:\r\n"
    "• la massa superficiale (Ms) delle pareti opache (verticali, orizzontali e inclinate) sia maggiore di "
    "230 kg/m²\r\n"
    "• si ottengono gli effetti positivi di una parete opaca con Ms pari a 230 kg/m²  pur utilizzando tecniche e "
    "materiali innovativi.";

} // namespace

TEdificioDatiClimaticiFrame::TEdificioDatiClimaticiFrame(QWidget *owner) : TComuneFrame(owner, "Comune")
{
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioDatiClimaticiFrame::TEdificioDatiClimaticiFrame(TDocument &Document, QWidget *owner)
    : TComuneFrame(owner, "Comune"), document_(&Document)
{
    Costruisci();
}

TEdificioDatiClimaticiFrame::~TEdificioDatiClimaticiFrame()
{
    // The bindings go after this page's members: nothing of theirs may reach it.
    for (QObject *c : findChildren<QObject *>()) disconnect(c, nullptr, this, nullptr);
    DataSource.OnDataChange = nullptr;
    DataSource.OnStateChange = nullptr;
}

TqxDBCurrencyEdit *TEdificioDatiClimaticiFrame::Numero(const char *Campo, int Decimali)
{
    auto *e = new TqxDBCurrencyEdit(this);
    e->setObjectName(QString::fromUtf8("ce") + QString::fromUtf8(Campo));
    e->SetDecimalPlaces(Decimali);
    e->SetAcceptFormula(true);
    e->SetDataBinding(DataSource, Campo);
    e->setMaximumWidth(120);
    return e;
}

void TEdificioDatiClimaticiFrame::Costruisci()
{
    // --- the municipality and its climate: the municipality page's, with the archive's commands above it
    auto *testa = new QHBoxLayout;
    sbComune = new QPushButton(QStringLiteral("Carica comune da archivio..."), this);
    sbComune->setObjectName(QStringLiteral("sbComune"));
    sbBlocca = new QPushButton(QStringLiteral("Sblocca campi relativi al comune"), this);
    sbBlocca->setObjectName(QStringLiteral("sbBlocca"));
    sbBlocca->setCheckable(true);
    testa->addWidget(sbComune);
    testa->addWidget(sbBlocca);
    testa->addStretch(1);
    if (auto *colonna = qobject_cast<QVBoxLayout *>(Content()->layout())) colonna->insertLayout(0, testa);
    edNome->setObjectName(QStringLiteral("edComune"));
    TqxDBCurrencyEdit *vento = Numero("VelVento", 1);
    vento->SetMinValue(0);
    vento->SetMaxValue(99);
    FormClima->addRow(QStringLiteral("Velocità del vento [m/s]"), vento);
    CampiComune = {edNome,        edProvincia,   edCodiceISTAT, edCodiceCatastale, cbRegione,    ceAltitudine,
                   edLatitudine,  edLongitudine, ceGradiGiorno, edZona,            cbZonaVento,  cbDirezVento,
                   ceTempEsterna, ceTempEsternaEstiva, cbZonaGeo, cbProv1,         cbProv2,      vento};

    // --- the project's own climate parameters
    auto *parametri = new QWidget;
    auto *pl = new QVBoxLayout(parametri);
    auto *gp = new QGroupBox(QStringLiteral("Parametri"), parametri);
    auto *fp = new QFormLayout(gp);
    cbSchermatura = new QComboBox(gp);
    cbSchermatura->setObjectName(QStringLiteral("cbSchermatura"));
    NomiVerifica(cbSchermatura, {"ceSchermo"});  // as the data checks name it
    Bind(cbSchermatura, "Schermatura");
    fp->addRow(QStringLiteral("Coefficiente di schermatura dal vento"), cbSchermatura);
    auto *rt = new QHBoxLayout;
    TqxDBCurrencyEdit *lambda = Numero("LambdaTerreno", 1);
    lambda->SetMinValue(-20);
    lambda->SetMaxValue(40);
    NomiVerifica(lambda, {"ceCondTerreno"});
    btnTerreno = new QPushButton(QStringLiteral("Importa conduttività terreno..."), gp);
    btnTerreno->setObjectName(QStringLiteral("SpeedButton1"));
    rt->addWidget(lambda);
    rt->addWidget(btnTerreno);
    rt->addStretch(1);
    fp->addRow(QStringLiteral("Conduttività terreno [W/mK]"), rt);
    TqxDBCurrencyEdit *giorni = Numero("GiorniRisc", 0);
    framework::ui::SetReadOnlyByRule(giorni);
    fp->addRow(QStringLiteral("Giorni di riscaldamento"), giorni);
    auto *ri = new QHBoxLayout;
    edIrradianza = new QLineEdit(gp);
    edIrradianza->setObjectName(QStringLiteral("edIrradianza"));
    framework::ui::SetReadOnlyByRule(edIrradianza);
    edIrradianza->setMaximumWidth(120);
    auto *aiuto = new archives::ui::TScreenTipHolder(gp);
    aiuto->SetControl(edIrradianza);
    aiuto->SetScreenTip(QString::fromUtf8(kTitoloIrradianza), QString::fromUtf8(kTestoIrradianza));
    aiutoIrradianza_ = aiuto;
    ri->addWidget(edIrradianza);
    ri->addWidget(aiuto);
    ri->addStretch(1);
    auto *didIrr = new QLabel(QString::fromUtf8(kTitoloIrradianza) + QStringLiteral(" [W/m²]"), gp);
    didIrr->setWordWrap(true);
    fp->addRow(didIrr, ri);

    panMesiEstivi_ = new QWidget(gp);
    auto *fm = new QFormLayout(panMesiEstivi_);
    fm->setContentsMargins(0, 0, 0, 0);
    QComboBox *primo = ListaMesi(panMesiEstivi_, "cbPrimoMeseEstivo"), *ultimo = ListaMesi(panMesiEstivi_, "cbUltimoMeseEstivo");
    Bind(primo, "PrimoMeseEstivo");
    Bind(ultimo, "UltimoMeseEstivo");
    fm->addRow(QStringLiteral("Primo mese di calcolo estivo"), primo);
    fm->addRow(QStringLiteral("Ultimo mese di calcolo estivo"), ultimo);
    fp->addRow(panMesiEstivi_);
    panVariazioni_ = new QWidget(gp);
    auto *fv = new QFormLayout(panVariazioni_);
    fv->setContentsMargins(0, 0, 0, 0);
    auto *variazioni = new QComboBox(panVariazioni_);
    variazioni->setObjectName(QStringLiteral("cbTipoVariazCalore"));
    variazioni->addItem(QStringLiteral("Regolari"), 0);
    variazioni->addItem(QStringLiteral("Brusche"), 1);
    variazioni->addItem(QStringLiteral("Continue"), 2);
    Bind(variazioni, "TipoVariazCalore");
    fv->addRow(QStringLiteral("Tipo variazioni calore"), variazioni);
    fp->addRow(panVariazioni_);
    pl->addWidget(gp);

    auto *gu = new QGroupBox(QStringLiteral("Umidità relativa interna"), parametri);
    auto *fu = new QFormLayout(gu);
    TqxDBCurrencyEdit *inverno = Numero("URInterna", 1), *estate = Numero("UREstivaInterna", 1);
    inverno->SetMinValue(0);
    inverno->SetMaxValue(95);
    estate->SetMinValue(0);
    estate->SetMaxValue(100);
    NomiVerifica(inverno, {"ceUR"});
    fu->addRow(QStringLiteral("Invernale [%]"), inverno);
    fu->addRow(QStringLiteral("Estiva [%]"), estate);
    pl->addWidget(gu);

    chkDefinisciStagione = new QCheckBox(QStringLiteral("Definisci stagione di calcolo"), parametri);
    chkDefinisciStagione->setObjectName(QStringLiteral("chkDefinisciStagione"));
    Bind(chkDefinisciStagione, "DefinisciStagione");
    pl->addWidget(chkDefinisciStagione);
    grpStagione = new QGroupBox(QStringLiteral("Dati stagione di calcolo"), parametri);
    auto *fs = new QFormLayout(grpStagione);
    auto giorno = [&](const char *campo, const QString &didascalia) {
        TqxDBCurrencyEdit *e = Numero(campo, 0);
        e->SetMinValue(1);
        e->SetMaxValue(31);
        auto *l = new QLabel(didascalia, grpStagione);
        fs->addRow(l, e);
        return std::pair<QWidget *, QWidget *>(l, e);
    };
    auto mese = [&](const char *campo, const QString &didascalia) {
        QComboBox *c = ListaMesi(grpStagione, (std::string("cb") + campo).c_str());
        Bind(c, campo);
        auto *l = new QLabel(didascalia, grpStagione);
        fs->addRow(l, c);
        return std::pair<QWidget *, QWidget *>(l, c);
    };
    NomiVerifica(giorno("GiornoIRisc", QStringLiteral("Giorno iniziale stagione riscaldamento")).second,
                 {"ceGiornoInizialeRisc"});
    mese("MeseIRisc", QStringLiteral("Mese iniziale stagione riscaldamento"));
    NomiVerifica(giorno("GiornoFRisc", QStringLiteral("Giorno finale stagione riscaldamento")).second,
                 {"ceGiornoFinaleRisc"});
    mese("MeseFRisc", QStringLiteral("Mese finale stagione riscaldamento"));
    chkPeriodoEstivo = new QCheckBox(QStringLiteral("Periodo estivo"), grpStagione);
    chkPeriodoEstivo->setObjectName(QStringLiteral("chkPeriodoEstivo"));
    Bind(chkPeriodoEstivo, "PeriodoEstivo");
    fs->addRow(chkPeriodoEstivo);
    for (const auto &[l, e] : {giorno("GiornoIRaffr", QStringLiteral("Giorno iniziale stagione raffrescamento")),
                               mese("MeseIRaffr", QStringLiteral("Mese iniziale stagione raffrescamento")),
                               giorno("GiornoFRaffr", QStringLiteral("Giorno finale stagione raffrescamento")),
                               mese("MeseFRaffr", QStringLiteral("Mese finale stagione raffrescamento"))}) {
        estivi_.push_back(l);
        estivi_.push_back(e);
    }
    const char *nomiEstivi[] = {"ceGiornoInizialeRaffr", "MeseInizialeRaffrCombo", "ceGiornoFinaleRaffr",
                                "MeseFinaleRaffrCombo"};
    for (size_t i = 0; i < 4 && 2 * i + 1 < estivi_.size(); ++i) NomiVerifica(estivi_[2 * i + 1], {nomiEstivi[i]});
    pl->addWidget(grpStagione);
    pl->addStretch(1);
    Pagine->insertTab(1, parametri, QStringLiteral("Parametri climatici"));

    SbloccaCampi(false);
    connect(sbComune, &QPushButton::clicked, this, [this] { framework::ui::GuardAction([this] { sbComuneClick(); }, this); });
    connect(sbBlocca, &QPushButton::toggled, this, [this](bool giu) { SbloccaCampi(giu); });
    connect(btnTerreno, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { SpeedButton1Click(); }, this); });
    connect(chkDefinisciStagione, &QCheckBox::toggled, this, [this] { MostraStagione(); });
    connect(chkPeriodoEstivo, &QCheckBox::toggled, this, [this] { MostraStagione(); });

    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) {
        if (!field) MostraStagione();
        else if (field->FieldName() == "Regione")
            // The region decides what the document window offers.
            if (auto *finestra = framework::ui::DocumentFormOfDocument(document_)) finestra->PostRefresh();
    };
    DataSource.OnStateChange = [this](db::TDataSource &ds) {
        if (ds.DataSet() && ds.DataSet()->State() == db::dsBrowse)
            QTimer::singleShot(0, this, [this] { AggiornaIrradianza(); });
    };
    QTimer::singleShot(0, this, [this] { AggiornaIrradianza(); });
    // Before the record is written: the project's climate again, the copy
    // buttons' values with it, then the audit grids into their texts.
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        CalcolaDatiStandard();
        FillGridTemperature();
        FillGridIrradiazione();
        FillGridPressioni();
        DataSourceUpdateData();
    };
}

void TEdificioDatiClimaticiFrame::CalcolaDatiStandard()
{
    DatiStandard = {};
    if (!document_ || !document_->DatiGenerali.Active() || document_->DatiGenerali.IsEmpty()) return;
    // Without its province the site has no climate yet: zeros, as the archive page shows.
    if (document_->DatiGenerali.FieldByName("Prov1").AsString().empty()) return;
    try {
        const engine::TUNIMonthValues &t = document_->TempEsterneMensili();
        const engine::TOneBasedArray<double, 24> &h = document_->IrradiazioneMensile();
        const engine::TUNIMonthValues &p = document_->PressioniVaporeMensili();
        for (int m = 1; m <= 12; ++m) {
            DatiStandard.Temperature[size_t(m - 1)] = t[m];
            DatiStandard.Dirette[size_t(m - 1)] = h[m];
            DatiStandard.Diffuse[size_t(m - 1)] = h[m + 12];
            DatiStandard.Pressioni[size_t(m - 1)] = p[m];
        }
    } catch (const std::exception &) {
        // A site whose climate cannot be derived yet shows zeros while the user browses.
        DatiStandard = {};
    }
}

void TEdificioDatiClimaticiFrame::RiempiPosizioni()
{
    cbSchermatura->blockSignals(true);
    cbSchermatura->clear();
    if (document_)
        if (auto *manager = dynamic_cast<framework::TDocsManager *>(document_->Owner()))
            if (framework::TArchiveBase *archivio = manager->GetArchiveData()) {
                auto q = db::NewSQLQuery(archivio->Connection, "SELECT ID, Descrizione FROM Posizioni ORDER BY ID");
                for (q->Open(); !q->Eof(); q->Next())
                    cbSchermatura->addItem(QString::fromStdString(q->FieldByName("Descrizione").AsString()),
                                           q->FieldByName("ID").AsInteger());
            }
    cbSchermatura->blockSignals(false);
}

void TEdificioDatiClimaticiFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    RiempiPosizioni();
    TComuneFrame::BindData(dataSets, editable);
    Pagine->setCurrentIndex(0);
    sbComune->setEnabled(editable);
    sbBlocca->setEnabled(editable);
    btnTerreno->setEnabled(editable);
    if (document_) {
        aiutoIrradianza_->setVisible(document_->ControlMetodoCalcolo().IsMetodoStandard());
        // Wind direction, summer months and heat variations serve the summer-load method only.
        const bool estivo = document_->HasMetodoCalcoloEstivo();
        FormClima->setRowVisible(cbDirezVento, estivo);
        panMesiEstivi_->setVisible(estivo);
        panVariazioni_->setVisible(estivo);
        // The measured monthly data serve an energy audit only.
        Pagine->setTabVisible(Pagine->indexOf(tabDiagnosi), (document_->GetTipoCalcolo() & 1) != 0);
    }
    SbloccaCampi(sbBlocca->isChecked());
    MostraStagione();
    AggiornaIrradianza();
}

void TEdificioDatiClimaticiFrame::SbloccaCampi(bool Sbloccati)
{
    for (QWidget *w : CampiComune) {
        w->setEnabled(Sbloccati && Editable());
        // A locked field looks as locked as it is, empty or not: the
        // background of a read-only field, not the white of one to type in.
        QPalette p = w->palette();
        p.setColor(QPalette::Disabled, QPalette::Base, QApplication::palette().color(QPalette::Button));
        w->setPalette(p);
    }
}

void TEdificioDatiClimaticiFrame::MostraStagione()
{
    grpStagione->setVisible(chkDefinisciStagione->isChecked());
    for (QWidget *w : estivi_) w->setVisible(chkPeriodoEstivo->isChecked());
}

void TEdificioDatiClimaticiFrame::AggiornaIrradianza()
{
    edIrradianza->clear();
    if (!document_ || !document_->DatiGenerali.Active()) return;
    // Without its province the site has no climate: no value rather than a 0.
    if (document_->DatiGenerali.FieldByName("Prov1").AsString().empty()) return;
    try {
        edIrradianza->setText(framework::ui::FormatFloat(framework::ui::TDisplayFormat::Parse(QStringLiteral(",0.0")),
                                                         document_->ControlMetodoCalcolo().GetIrradianzaMassima()));
    } catch (const Exception &) {
        // A site without its climate yet has no irradiance to show.
    }
}

void TEdificioDatiClimaticiFrame::sbComuneClick()
{
    if (!document_) return;
    FlushEdits();
    if (ChiediComune) {
        if (const std::optional<TComuneArchivio> comune = ChiediComune()) AssegnaComune(*comune);
        return;
    }
    // The municipalities archive as the import window: the one picked becomes the site.
    auto *archivio = new archives::ui::TArchiveComuniForm(window());
    archivio->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TEdificioDatiClimaticiFrame> pagina(this);
    QPointer<archives::ui::TArchiveComuniForm> finestra(archivio);
    // The municipalities are the climatic-data archive's: the window has no document source.
    archivio->ShowImport(nullptr, [pagina, finestra](QObject *) {
        if (!pagina || !finestra || !pagina->document_) return;
        framework::TDBVirtualNode *n = finestra->Tree->Data().FocusedNode();
        db::TDataSet *comune = finestra->TreeDataSet();
        if (!n || n->NodeType != editor::kTipoComune || !comune || !comune->Active() || comune->IsEmpty()) return;
        editor::AssegnaComune(*pagina->document_, *comune, pagina->DomandaComune());
        pagina->AggiornaClima();
        finestra->ReleaseArchive();
    });
    archives::ui::FitImportWindow(*archivio);
}

void TEdificioDatiClimaticiFrame::AssegnaComune(const TComuneArchivio &Comune)
{
    if (!document_) return;
    AssegnaComuneArchivio(*document_, Comune, DomandaComune());
    AggiornaClima();
}

editor::TChiediComune TEdificioDatiClimaticiFrame::DomandaComune()
{
    return [this](const std::string &Testo) {
        return framework::ui::MessageDlg(QString::fromStdString(Testo), framework::ui::TMsgDlgType::Confirmation,
                                         QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes;
    };
}

void TEdificioDatiClimaticiFrame::AggiornaClima()
{
    // The new site's monthly climate at once, before the record is confirmed.
    CalcolaDatiStandard();
    FillGridTemperature();
    FillGridIrradiazione();
    FillGridPressioni();
    AggiornaIrradianza();
}

void TEdificioDatiClimaticiFrame::SpeedButton1Click()
{
    if (!document_) return;
    auto *manager = dynamic_cast<framework::TDocsManager *>(document_->Owner());
    framework::TArchiveBase *archivio = manager ? manager->GetArchiveData() : nullptr;
    if (!archivio) throw EWarning(document::kNoTechnicalArchive);
    archives::ui::TImportValueForm scelta(archivio->Connection, this);
    if (!scelta.Execute("Conduttività terreno", "Terreni", "", "Nome", 2, "Lambda [W/mK]", "Lambda")) return;
    db::TDataSet &g = document_->DatiGenerali;
    if (g.State() != db::dsEdit && g.State() != db::dsInsert) g.Edit();
    g.FieldByName("LambdaTerreno").SetAsFloat(scelta.GetValue());
}

} // namespace kelvo::editor::ui
