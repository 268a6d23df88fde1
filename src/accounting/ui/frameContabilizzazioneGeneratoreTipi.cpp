/*
 * Builds the five generator pages on top of the shared base page. Each constructor creates its
 * editors with Lista and Numero, each naming the record field it edits, and adds them to the
 * base's DatiTecnici form. Three pages stop there. The heat pump page also ties the machine type
 * to the fuel: it remembers the last burnt fuel shown, rewrites Combustibile when the type changes
 * and sees to the electricity carrier on save. The solar page hides the fuel, shows the Eccedenza
 * row according to the kind of metering and can fill the orientation from a list.
 */
#include "accounting/ui/frameContabilizzazioneGeneratoreTipi.h"

#include "accounting/ContabilizzazioneGeneratori.h"
#include "accounting/ui/AccountingUiLocali.h"
#include "archives/ui/dlgImportValue.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvo::accounting::ui {

using namespace framework::ui;

// --- combustion generator

TContabilizzazioneGeneratoreStandardFrame::TContabilizzazioneGeneratoreStandardFrame(QWidget *owner)
    : TContabilizzazioneGeneratoreFrameBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratoreStandardFrame"));
    // Lista gives its items the values 0, 1, ... in this order, so "A condensazione" is stored as
    // 1. Reordering the texts, or inserting one before the end, changes what existing records
    // mean; the same holds for every list on these pages.
    cbTipoCombustione = Lista("cbTipoCombustione", "TipoCombustione",
                              {"Standard", "A condensazione", "A bassa temperatura"});
    Riga(DatiTecnici, QStringLiteral("Tipo generatore"), cbTipoCombustione);
    cbMassa = Lista("cbMassa", "Massa",
                    {"Generatore a parete, generatore in alluminio", "Generatore in acciaio", "Generatore in ghisa"});
    Riga(DatiTecnici, QStringLiteral("Tipologia generatore"), cbMassa);
    cbFluido = Lista("cbFluido", "bioFluido", {"Acqua", "Aria"});
    Riga(DatiTecnici, QStringLiteral("Fluido termovettore"), cbFluido);
    cbTipoBruciatore =
        Lista("cbTipoBruciatore", "TipoBruciatore", {"Bruciatore atmosferico", "Bruciatore ad aria soffiata"});
    Riga(DatiTecnici, QStringLiteral("Tipo di bruciatore"), cbTipoBruciatore);
}

// --- heat pump

TContabilizzazioneGeneratorePDCFrame::TContabilizzazioneGeneratorePDCFrame(QWidget *owner)
    : TContabilizzazioneGeneratoreFrameBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratorePDCFrame"));
    cbTipoPompa = Lista("cbTipoPompa", "TipoPompa",
                        {"aria/aria", "aria/acqua", "terreno/aria", "terreno/acqua", "acqua/aria", "acqua/acqua"});
    Riga(DatiTecnici, QStringLiteral("Tipo di pompa esterno/interno"), cbTipoPompa);
    cbTipoMacchina = Lista("cbTipoMacchina", "pdcTipoMacchina",
                           {"a compressione di gas con motore elettrico",
                            "a compressione di gas con motore endotermico", "ad assorbimento"});
    Riga(DatiTecnici, QStringLiteral("Tipo di macchina"), cbTipoMacchina);
    cbFunzionamento = Lista("cbFunzionamento", "pdcFunzionamento", {"ON/OFF", "Modulante"});
    Riga(DatiTecnici, QStringLiteral("Funzionamento"), cbFunzionamento);
    // A heat pump shows no calorific value.
    pnlPCI->hide();
    // activated fires when the user picks an item, not when the box is set by program, so loading
    // a record does not rewrite its fuel.
    connect(cbTipoMacchina, QOverload<int>::of(&QComboBox::activated), this,
            [this](int) { GuardAction([this] { cbTipoMacchinaPropertiesEditValueChanged(); }, this); });
    // The callback captures this page, and the destructor takes it away again.
    DataSource.OnUpdateData = [this](db::TDataSource &) { DataSourceUpdateData(); };
}

// DataSource is inherited and outlives this class's part of the object, so the callback is dropped
// before the base destructors run; otherwise a late update would call into a page already half
// destroyed.
TContabilizzazioneGeneratorePDCFrame::~TContabilizzazioneGeneratorePDCFrame() { DataSource.OnUpdateData = nullptr; }

bool TContabilizzazioneGeneratorePDCFrame::ActivatePage(bool newlyCreated)
{
    // Forgotten before the base shows anything, so a fuel remembered from an earlier activation
    // cannot be put back into this record.
    LastCombustibile = Variant::Null();
    if (!TContabilizzazioneGeneratoreFrameBase::ActivatePage(newlyCreated)) return false;
    RefreshCombustibile();
    AggiornaCombustibile();
    return true;
}

void TContabilizzazioneGeneratorePDCFrame::ShowCombustibile(const Variant &value)
{
    TContabilizzazioneGeneratoreFrameBase::ShowCombustibile(value);
    // Null and 0 (electricity) are skipped, so the last burnt fuel survives a switch to an
    // electric machine. If the page shows 5 and then 0, LastCombustibile is still 5.
    if (!value.IsNullOrEmpty() && value.AsInt64() != 0) LastCombustibile = value;
}

void TContabilizzazioneGeneratorePDCFrame::AggiornaCombustibile()
{
    // Type 0 is the electric compressor, which has no fuel to choose. A null type counts as 0 too,
    // so a record without a machine type has the fuel box disabled and the import button hidden.
    const bool combustibile = db::VarToIntZero(Campo("pdcTipoMacchina")) != 0;
    edCombustibile->setEnabled(combustibile);
    btnImportCombustibile->setVisible(combustibile);
}

void TContabilizzazioneGeneratorePDCFrame::cbTipoMacchinaPropertiesEditValueChanged()
{
    // The type is read from the record, not from the box, so the box's binding must have written
    // the new choice before this runs. Outside editing the record is left alone and just the fuel
    // controls are brought up to date.
    if (InModifica()) {
        const Variant attuale = Campo("Combustibile");
        const Variant nuovo =
            CombustibileDopoTipoMacchina(db::VarToIntZero(Campo("pdcTipoMacchina")), attuale, LastCombustibile);
        // Null equals nothing but null, and AsInt64 is reached with two real values only. A change
        // from null to 0 therefore counts as a change and is written, while 5 to 5 writes nothing.
        const bool uguali = attuale.IsNullOrEmpty() ? nuovo.IsNullOrEmpty()
                                                    : !nuovo.IsNullOrEmpty() && nuovo.AsInt64() == attuale.AsInt64();
        if (!uguali) ScriviCampo("Combustibile", nuovo);
    }
    AggiornaCombustibile();
}

void TContabilizzazioneGeneratorePDCFrame::DataSourceUpdateData()
{
    db::TDataSet *fuels = DataSourceCombustibili.DataSet();
    // Types 1 and 2 burn a fuel of their own and need nothing here; a null type is treated as
    // electric, as in AggiornaCombustibile.
    if (!fuels || db::VarToIntZero(Campo("pdcTipoMacchina")) != 0) return;
    AssicuraEnergiaElettrica(*fuels);
}

// --- cogenerator

TContabilizzazioneGeneratoreCogenFrame::TContabilizzazioneGeneratoreCogenFrame(QWidget *owner)
    : TContabilizzazioneGeneratoreFrameBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratoreCogenFrame"));
    edPotenza = Numero("edPotenza", "Potenza", QStringLiteral(",0.00"), 0.0);
    Riga(DatiTecnici, QStringLiteral("Potenza termica nominale"), edPotenza, QStringLiteral("kW"));
    edPotenzaElettrica = Numero("edPotenzaElettrica", "PotenzaElettrica", QStringLiteral(",0.00"), 0.0);
    Riga(DatiTecnici, QStringLiteral("Potenza elettrica erogata"), edPotenzaElettrica, QStringLiteral("kW"));
    cbTipoMotore = Lista("cbTipoMotore", "cgTipo", {"Motore a combustione interna", "Microturbina", "Motore Stirling"});
    Riga(DatiTecnici, QStringLiteral("Tipo di motore"), cbTipoMotore);
    // Both efficiencies are percentages and accept up to 200, so a value above 100 can be entered.
    edRendimentoTermico = Numero("edRendimentoTermico", "RTU100", QStringLiteral(",0.00"), 0.0, 200.0);
    Riga(DatiTecnici, QStringLiteral("Rendimento termico"), edRendimentoTermico, QStringLiteral("%"));
    edRendimentoElettrico = Numero("edRendimentoElettrico", "ReCog", QStringLiteral(",0.00"), 0.0, 200.0);
    Riga(DatiTecnici, QStringLiteral("Rendimento elettrico"), edRendimentoElettrico, QStringLiteral("%"));
}

// --- district heating

TContabilizzazioneGeneratoreTeleFrame::TContabilizzazioneGeneratoreTeleFrame(QWidget *owner)
    : TContabilizzazioneGeneratoreFrameBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratoreTeleFrame"));
    edPotenza = Numero("edPotenza", "Potenza", QStringLiteral(",0.00"), 0.0);
    Riga(DatiTecnici, QStringLiteral("Potenza termica nominale"), edPotenza, QStringLiteral("kW"));
    // Without bounds, unlike the power and Kss, so a temperature below zero can be entered.
    edTss = Numero("edTss", "teleTss", QStringLiteral(",0.0"));
    Riga(DatiTecnici, QStringLiteral("Temperatura media del fluido termovettore nella sottostazione"), edTss,
         QStringLiteral("°C"));
    edKss = Numero("edKss", "Kss", QStringLiteral(",0.00"), 0.0);
    Riga(DatiTecnici, QStringLiteral("Fattore di perdita Kss (se noto)"), edKss, QStringLiteral("W/K"));
}

// --- solar thermal

TContabilizzazioneGeneratoreSTFrame::TContabilizzazioneGeneratoreSTFrame(QWidget *owner)
    : TContabilizzazioneGeneratoreFrameBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratoreSTFrame"));
    edAreaCaptante = Numero("edAreaCaptante", "AreaCaptante", QStringLiteral(",0.000"), 0.0);
    Riga(DatiTecnici, QStringLiteral("Superficie captante"), edAreaCaptante, QStringLiteral("m²"));
    edInclinazione = Numero("edInclinazione", "solInclinazione", QStringLiteral(",0.0"), 0.0, 90.0);
    Riga(DatiTecnici, QStringLiteral("Inclinazione"), edInclinazione, QStringLiteral("°"));
    // The angle is signed: a direction of 270° has to be entered as -90.
    edOrientamento = Numero("edOrientamento", "solOrientamento", QStringLiteral(",0.0"), -180.0, 180.0);
    btnOrientamento = new QPushButton(QStringLiteral("..."));
    btnOrientamento->setObjectName(QStringLiteral("btnOrientamento"));
    btnOrientamento->setToolTip(QStringLiteral("Seleziona un orientamento tra le scelte predefinite"));
    {
        QWidget *riga = Riga(DatiTecnici, QStringLiteral("Orientamento"), edOrientamento, QStringLiteral("°"));
        // The cast is unchecked, so Riga must keep giving its row a QHBoxLayout. Position 2 puts
        // the button after the row's first two items.
        static_cast<QHBoxLayout *>(riga->layout())->insertWidget(2, btnOrientamento);
    }
    cbTipoCollettore = Lista("cbTipoCollettore", "TipoCollettore",
                             {"Non vetrato", "Piano vetrato", "Sottovuoto con assorbitore circolare",
                              "Sottovuoto con assorbitore piano", "Personalizzato"});
    Riga(DatiTecnici, QStringLiteral("Tipo di collettore"), cbTipoCollettore);
    edEccedenza = Numero("edEccedenza", "Eccedenza", QStringLiteral(",0.00"), 0.0);
    // This row is built by hand instead of with Riga, so that caption, editor and unit sit in one
    // panel that can be hidden as a whole.
    pnlEccedenza = new QWidget;
    pnlEccedenza->setObjectName(QStringLiteral("pnlEccedenza"));
    {
        auto *h = new QHBoxLayout(pnlEccedenza);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Eccedenza"), pnlEccedenza));
        h->addWidget(edEccedenza);
        h->addWidget(new QLabel(QStringLiteral("kWht"), pnlEccedenza));
        h->addStretch();
    }
    DatiTecnici->addRow(pnlEccedenza);
    // A solar collector burns nothing.
    pnlCombustibile->hide();
    pnlPCI->hide();
    connect(btnOrientamento, &QPushButton::clicked, this,
            [this] { GuardAction([this] { btnOrientamentoClick(); }, this); });
}

bool TContabilizzazioneGeneratoreSTFrame::ActivatePage(bool newlyCreated)
{
    if (!TContabilizzazioneGeneratoreFrameBase::ActivatePage(newlyCreated)) return false;
    // Called explicitly so that the Eccedenza row matches the record just shown even if the box
    // reported no change.
    cbTipoContabilizzazionePropertiesEditValueChanged();
    return true;
}

void TContabilizzazioneGeneratoreSTFrame::cbTipoContabilizzazionePropertiesEditValueChanged()
{
    TContabilizzazioneGeneratoreFrameBase::cbTipoContabilizzazionePropertiesEditValueChanged();
    // isHidden tells whether the box itself was hidden; isVisible would also be false while the
    // page is not yet on screen. With no item chosen currentData converts to 0, so the first
    // argument is what tells "nothing chosen" from the choice 0.
    pnlEccedenza->setVisible(EccedenzaVisibile(!cbTipoContabilizzazione->isHidden() &&
                                                   cbTipoContabilizzazione->currentIndex() >= 0,
                                               cbTipoContabilizzazione->currentData().toInt()));
}

void TContabilizzazioneGeneratoreSTFrame::btnOrientamentoClick()
{
    if (!Editable()) return;
    double valore = 0;
    // AskOrientamento, when set, replaces the archive dialog. Cancelling either one returns before
    // the write, so the record keeps its angle.
    if (AskOrientamento) {
        if (!AskOrientamento(valore)) return;
    } else {
        framework::TArchiveBase *dati = GetDocsManager().GetArchiveData();
        // The exception leaves through the GuardAction that wraps the click in the constructor.
        if (!dati) throw EWarning("L'archivio dei dati tecnici non è disponibile.");
        archives::ui::TImportValueForm dialog(dati->Connection, this);
        dialog.resize(400, dialog.height());
        if (!dialog.Execute("Orientamento", "Azimuth", "", "Descrizione", 1, "Gradi", "n")) return;
        valore = dialog.GetValue();
    }
    ScriviCampo("solOrientamento", Variant(valore));
}

} // namespace kelvo::accounting::ui
