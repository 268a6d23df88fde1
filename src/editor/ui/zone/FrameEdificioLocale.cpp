#include "FrameEdificioLocale.h"

#include "editor/ui/VaiAlControllo.h"

#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/CampiPagina.h"
#include "engine/core/Results.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "layout/KelvoRoomRules.h"
#include "layout/ui/LayoutDialogEdits.h"
#include "layout/ui/dlgCalcolaFattoreAssenza.h"
#include "layout/ui/dlgLocaleDatiEstivo.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {

const char *kTipTiTitolo = "Temperatura del locale";
const char *kTipTi =
    "La temperatura interna del locale è utilizzata dal programma per il calcolo della potenza termica di progetto "
    "delle unità terminali. Per il calcolo del fabbisogno di energia la temperatura è determinata in base ai "
    "parametri definiti nella zona termica.";
const char *kTipRicambiTitolo = "Ricambi d'aria del locale";
const char *kTipRicambi =
    "Il numero di ricambi d'aria, in termini di volumi all'ora, è utilizzato dal programma per il calcolo della "
    "potenza termica di progetto delle unità terminali. Per il calcolo del fabbisogno di energia la ventilazione è "
    "determinata in base ai parametri definiti nella zona termica.";

} // namespace

// --- every room ---------------------------------------------------------------------------------

TEdificioLocaleFrame::TEdificioLocaleFrame(QWidget *owner) : TPageBase(owner)
{
    document_ = DocumentoDellaPagina(owner);
    Colonna = new QVBoxLayout(Content());
    Campi = new QFormLayout;
    Colonna->addLayout(Campi);
    edAreaFormula = CampoFormula(*this, "AreaFormula");
    NomiVerifica(edAreaFormula, {"edArea"});
    pnlArea = RigaFormula(edAreaFormula, "Area", "m²");
    Campi->addRow(QStringLiteral("Area netta"), pnlArea);
    edVolumeFormula = CampoFormula(*this, "VolumeFormula");
    NomiVerifica(edVolumeFormula, {"edVolume"});
    pnlVolume = RigaFormula(edVolumeFormula, "Volume", "m³");
    Campi->addRow(QStringLiteral("Volume netto"), pnlVolume);
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) { DataChange(field); };
}

TEdificioLocaleFrame::~TEdificioLocaleFrame() { DataSource.OnDataChange = nullptr; }

QWidget *TEdificioLocaleFrame::RigaFormula(QLineEdit *formula, const char *valore, const char *unita)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(formula);
    l->addWidget(new QLabel(QStringLiteral("=")));
    l->addWidget(ValoreSolaLettura(*this, valore));
    l->addWidget(new QLabel(QString::fromUtf8(unita)));
    l->addStretch(1);
    return w;
}

void TEdificioLocaleFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    DataChange(nullptr);
}

bool TEdificioLocaleFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    AggiornaLayout();
    return true;
}

bool TEdificioLocaleFrame::ValutaFormule(db::TDataSet &ds, db::TField *field)
{
    return ValutaCampoFormula(ds, field, {{"AreaFormula", "Area"}, {"VolumeFormula", "Volume"}});
}

void TEdificioLocaleFrame::DataChange(db::TField *field)
{
    db::TDataSet *ds = Stanza();
    if (!ds || !ds->Active()) return;
    try {
        ValutaFormule(*ds, field);
    } catch (const EAbort &) {
        return;  // the formula error was shown
    }
    AggiornaLayout();
}

// --- heated room ---------------------------------------------------------------------------------

TEdificioLocaleRiscaldatoFrame::TEdificioLocaleRiscaldatoFrame(QWidget *owner) : TEdificioLocaleFrame(owner)
{
    setObjectName(QStringLiteral("EdificioLocaleRiscaldatoFrame"));
    edPerimetroFormula = CampoFormula(*this, "PerimetroFormula");
    NomiVerifica(edPerimetroFormula, {"edPerimetro"});
    pnlPerimetro = RigaFormula(edPerimetroFormula, "Perimetro", "m");
    Campi->addRow(QStringLiteral("Perimetro"), pnlPerimetro);

    pnlDati = new QWidget;
    auto *fd = new QFormLayout(pnlDati);
    fd->setContentsMargins(0, 0, 0, 0);
    cbClasseVapore = Scelta(
        "cbClasseVapore",
        {{1, "Magazzini per stoccaggio di materiale secco, edifici non occupati"},
         {2, "Uffici, negozi, alloggi con ventilazione meccanica controllata"},
         {3, "Alloggi senza ventilazione meccanica controllata, edifici con indice di affollamento non noto"},
         {4, "Palestre, cucine, mense"},
         {5, "Edifici particolari, per esempio lavanderie, distillerie, piscine"}});
    Bind(cbClasseVapore, "ClasseVapore");
    fd->addRow(QStringLiteral("Classe di vapore"), cbClasseVapore);
    cbDestinazioneUso = new QComboBox;
    cbDestinazioneUso->setObjectName(QStringLiteral("cbDestinazioneUso"));
    Bind(cbDestinazioneUso, "DestinazioneUso");
    pnlDestinazioneUso = cbDestinazioneUso;
    fd->addRow(QStringLiteral("Tipo di locale"), cbDestinazioneUso);
    ceTi = CampoNumero(*this, "Ti", QStringLiteral(",0.0"), -20, 40);
    fd->addRow(QStringLiteral("Temperatura interna"), ConUnita(ceTi, "°C", kTipTiTitolo, kTipTi));
    auto *ricambi = CampoNumero(*this, "Ricambi", QStringLiteral(",0.00"), 0);
    fd->addRow(QStringLiteral("Ricambi d'aria"), ConUnita(ricambi, "vol/h", kTipRicambiTitolo, kTipRicambi));
    auto *estiva = CampoNumero(*this, "PotenzaEstiva", QStringLiteral(",0"), 0);
    fd->addRow(QStringLiteral("Potenza estiva"), ConUnita(estiva, "W"));
    cePotenzaInvernale = ValoreSolaLettura(*this, "PotenzaInvernale", QStringLiteral(",0"));
    fd->addRow(QStringLiteral("Potenza invernale"), ConUnita(cePotenzaInvernale, "W"));
    btnEstivo = new QPushButton(QStringLiteral("Dati calcolo estivo"));
    btnEstivo->setObjectName(QStringLiteral("btnEstivo"));
    fd->addRow(QString(), btnEstivo);
    Colonna->addWidget(pnlDati);

    grpIlluminazione = new QGroupBox(QStringLiteral("Dati illuminazione"));
    grpIlluminazione->setObjectName(QStringLiteral("grpIlluminazione"));
    auto *fi = new QFormLayout(grpIlluminazione);
    fi->addRow(QStringLiteral("Potenza installata"), ConUnita(CampoNumero(*this, "Pill", QStringLiteral(",0.00"), 0), "W"));
    auto *mantenimento = new QCheckBox(QStringLiteral(
        "Sistemi di controllo per il mantenimento di valori costanti di illuminamento"));
    mantenimento->setObjectName(QStringLiteral("chkControlloMantenimento"));
    Bind(mantenimento, "ControlloMantenimento");
    fi->addRow(mantenimento);
    auto *ottimizzazione = Scelta("cbControlloOttimizzazione", {{0, "Manuale"}, {1, "Automatico, con sensore"}});
    Bind(ottimizzazione, "ControlloOttimizzazione");
    auto *testoOttimizzazione =
        new QLabel(QStringLiteral("Tipo di sistema di controllo per l'ottimizzazione della luce naturale"));
    testoOttimizzazione->setWordWrap(true);
    fi->addRow(testoOttimizzazione, ottimizzazione);
    auto *presenza = Scelta("cbControlloPresenza", {{0, "Manuale ON/OFF"},
                                                    {1, "Manuale ON/OFF + sistema automatico di spegnimento notturno"},
                                                    {2, "Auto ON/Variatore di luce"},
                                                    {3, "Auto ON/Auto OFF"},
                                                    {4, "Manuale ON/Variatore di luce"},
                                                    {5, "Manuale ON/Auto OFF"}});
    Bind(presenza, "ControlloPresenza");
    auto *testoPresenza = new QLabel(QStringLiteral("Tipo di sistema di controllo in funzione della presenza"));
    testoPresenza->setWordWrap(true);
    fi->addRow(testoPresenza, presenza);
    auto *fa = new QWidget;
    auto *fal = new QHBoxLayout(fa);
    fal->setContentsMargins(0, 0, 0, 0);
    fal->addWidget(CampoNumero(*this, "FA", QStringLiteral(",0.00"), 0, 1));
    BtnCalcolaFA = new QToolButton;
    BtnCalcolaFA->setObjectName(QStringLiteral("BtnCalcolaFA"));
    BtnCalcolaFA->setText(QStringLiteral("..."));
    BtnCalcolaFA->setToolTip(QStringLiteral("Calcola fattore di assenza"));
    fal->addWidget(BtnCalcolaFA);
    fal->addStretch(1);
    fi->addRow(QStringLiteral("Fattore di assenza"), fa);
    auto *illuminamento = Scelta("cbIlluminamentoMantenuto", {{0, "300 lux"}, {1, "500 lux"}, {2, "750 lux"}});
    Bind(illuminamento, "IlluminamentoMantenuto");
    fi->addRow(QStringLiteral("Illuminamento mantenuto"), illuminamento);
    fi->addRow(QStringLiteral("Altezza piano di lavoro"),
               ConUnita(CampoNumero(*this, "AltezzaPianoLavoro", QStringLiteral(",0.00"), 0), "m"));
    Colonna->addWidget(grpIlluminazione);
    Colonna->addStretch(1);
    connect(btnEstivo, &QPushButton::clicked, this, [this] { layout::ui::Guarded(this, [this] { btnEstivoClick(); }); });
    connect(BtnCalcolaFA, &QToolButton::clicked, this,
            [this] { layout::ui::Guarded(this, [this] { BtnCalcolaFAClick(); }); });
}

void TEdificioLocaleRiscaldatoFrame::btnEstivoClick()
{
    db::TDataSet *ds = Stanza();
    if (!ds || !ds->Active()) return;
    layout::ui::TLocaleDatiEstivoForm dialogo(document_, window());
    if (!dialogo.ExecuteDataSet(*ds, QString())) return;
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) ds->Edit();
    for (const char *campo : layout::kRoomSummerFields) ds->FieldByName(campo).SetValue(dialogo.GetValue(campo));
}

void TEdificioLocaleRiscaldatoFrame::BtnCalcolaFAClick()
{
    db::TDataSet *ds = Stanza();
    if (!document_ || !ds || !ds->Active()) return;
    if (!document_->Zone.Locate("ID", ds->FieldByName("ParentID").Value()))
        throw EWarning("La zona termica del locale non esiste più.");
    layout::ui::TCalcolaFattoreAssenzaForm dialogo(*document_, window());
    if (!dialogo.Execute(document_->Zone)) return;
    if (ds->State() != db::dsEdit && ds->State() != db::dsInsert) ds->Edit();
    ds->FieldByName("FA").SetValue(Variant(dialogo.GetFattoreAssenza()));
}

QList<QWidget *> TEdificioLocaleRiscaldatoFrame::GetReadOnlyExceptions()
{
    // The calculation writes it; it keeps its own read-only state.
    return {cePotenzaInvernale};
}

bool TEdificioLocaleRiscaldatoFrame::ValutaFormule(db::TDataSet &ds, db::TField *field)
{
    return ValutaCampoFormula(ds, field,
                              {{"AreaFormula", "Area"}, {"VolumeFormula", "Volume"}, {"PerimetroFormula", "Perimetro"}});
}

void TEdificioLocaleRiscaldatoFrame::AggiornaLayout()
{
    db::TDataSet *ds = Stanza();
    if (!document_ || !ds || !ds->Active() || ds->State() == db::dsInsert) return;
    const Variant zona = ds->FieldByName("ParentID").Value();
    const bool calcolata = ZonaCalcolata(document_->Connection, zona);
    const bool lombardia = document_->IsMetodoLombardia();
    Campi->setRowVisible(pnlArea, calcolata || lombardia);
    for (QWidget *w : {pnlVolume, pnlPerimetro}) Campi->setRowVisible(w, calcolata);
    pnlDati->setVisible(calcolata);
    if (auto *fd = qobject_cast<QFormLayout *>(pnlDati->layout()))
        fd->setRowVisible(btnEstivo, calcolata && document_->HasMetodoCalcoloEstivo());
    if (auto *fd = qobject_cast<QFormLayout *>(pnlDati->layout())) fd->setRowVisible(pnlDestinazioneUso, lombardia);
    if (lombardia && VarCompare(zona, zonaTipiLocale_) != VarRelation::Equal) {
        // The kinds of room of the zone's use, from the technical archive.
        zonaTipiLocale_ = zona;
        cbDestinazioneUso->clear();
        const Variant uso =
            db::LookupValue(document_->Connection, "SELECT SubClassificazione FROM [Zone] WHERE ID = ?", zona);
        try {
            auto q = db::NewSQLQuery(document_->TechnicalArchive(),
                                     "SELECT ID_Ambiente, Descrizione FROM CENED_Ambienti_DestinazioneUso WHERE "
                                     "ID_DestinazioneUso = ? ORDER BY Descrizione",
                                     uso);
            q->Open();
            for (q->First(); !q->Eof(); q->Next())
                cbDestinazioneUso->addItem(QString::fromStdString(q->FieldByName("Descrizione").AsString()),
                                           q->FieldByName("ID_Ambiente").AsInteger());
        } catch (const EWarning &) {
            // Without the technical archive the list stays empty.
        }
        for (const auto &b : Bindings())
            if (b->Editor() == cbDestinazioneUso) b->Read();
    }
    bool illuminazione = false;
    if (calcolata) {
        const Variant classe = db::LookupValue(document_->Connection, "SELECT Classificazione FROM [Zone] WHERE ID = ?", zona);
        illuminazione = document_->ControlMetodoCalcolo().IsIlluminazioneRichiesta(
            engine::TUNIClasse(uint8_t(db::VarToIntZero(classe))));
    }
    grpIlluminazione->setVisible(calcolata && illuminazione);
}

// --- unheated room -------------------------------------------------------------------------------

TEdificioLocaleNonRiscaldatoFrame::TEdificioLocaleNonRiscaldatoFrame(QWidget *owner) : TEdificioLocaleFrame(owner)
{
    setObjectName(QStringLiteral("EdificioLocaleNonRiscaldatoFrame"));
    Colonna->addStretch(1);
}

bool TEdificioLocaleNonRiscaldatoFrame::ActivatePage(bool newlyCreated)
{
    if (!TEdificioLocaleFrame::ActivatePage(newlyCreated)) return false;
    db::TDataSet *ds = Stanza();
    if (!document_ || !ds || !ds->Active()) return true;
    Campi->setRowVisible(pnlArea, document_->IsMetodoLombardia());
    // The unheated zone needs room data for a new building or an analytic method.
    const int tipo = db::VarToIntZero(
        db::LookupValue(document_->Connection, "SELECT Tipo FROM [Zone] WHERE ID = ?", ds->FieldByName("ParentID").Value()));
    Campi->setRowVisible(pnlVolume, document_->ControlMetodoCalcolo().IsNuovaCostruzione() || tipo == 2 || tipo == 3);
    return true;
}

} // namespace kelvo::editor::ui
