/*
 * Builds the in-memory bands and the template variables of the report, then runs the template over
 * them. The constructor lays out the bands and ties masters to details through scroll events.
 * CreateReport calls Prepare, which opens the source queries and the bands, sets the variables and
 * lists the certifications and plants. While the template runs, SetCertificazione stores a section
 * number, and scrolling Certificazioni fills what that section prints. Scrolling a plant, zone or
 * structure refills its own details in the same way, so a detail band belongs to the master row
 * scrolled last.
 */
#include "reports/dmStampaLegge10.h"

#include "reports/APEUtils.h"
#include "document/ControlMetodoCalcolo.h"
#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/DiagrammaGlaser.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaLegge10Glaser.h"
#include "reports/TestoRicco.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

using enum TUNIServizio;

// Chooses how FillVariables reads the general-data field, and whether ValoreIniziale turns a "0"
// into a number.
enum class TTipo { Testo, Numero, Booleano };

// Nome does double duty: it is the template variable and also the field looked up in the general
// data. Renaming an entry therefore breaks both the template and the automatic copy in step 1 of
// FillVariables.
struct TVariabile {
    const char *Nome;
    TTipo Tipo;
    // Written as text and converted by ValoreIniziale, which may give a kind other than Tipo.
    const char *Iniziale;
};

// The report's variables in list order, with the kind the general data are
// read as and their initial value. The two designers' names and the
// surface-to-volume ratio are texts.
const TVariabile kVariabili[] = {
    {"Art5Comma15", TTipo::Booleano, "False"}, {"Piante", TTipo::Booleano, "False"},
    {"Prospetti", TTipo::Testo, "False"}, {"Elaborati", TTipo::Testo, "False"},
    {"EmiliaRomagna", TTipo::Testo, "False"}, {"printProgettista", TTipo::Booleano, "False"},
    {"printProgettistaIsolamento", TTipo::Booleano, "False"}, {"Piemonte", TTipo::Booleano, "False"},
    {"printAttoNotorio", TTipo::Booleano, "False"}, {"Nazionale", TTipo::Booleano, "False"},
    {"CalcoloEstivo", TTipo::Booleano, "False"}, {"BonusVolumetrico", TTipo::Booleano, "False"},
    {"printGlaser", TTipo::Booleano, "True"}, {"StampaCertificazione", TTipo::Booleano, "True"},
    {"UnitaAbitative", TTipo::Numero, "0"}, {"MetodoCalcoloEstivo", TTipo::Testo, "0"},
    {"allegato1", TTipo::Numero, "0"}, {"allegato2", TTipo::Numero, "0"},
    {"allegato3", TTipo::Testo, "0"}, {"allegato4", TTipo::Testo, "0"},
    {"Comune", TTipo::Testo, ""}, {"Provincia", TTipo::Testo, ""}, {"Descrizione", TTipo::Testo, ""},
    {"NumConcessione", TTipo::Testo, ""}, {"DataConcessione", TTipo::Testo, ""}, {"Committente", TTipo::Testo, ""},
    {"Progettista", TTipo::Testo, ""}, {"DirettoreLavori", TTipo::Testo, ""},
    {"ProgettistaIsolamento", TTipo::Testo, ""}, {"DirettoreLavoriIsolamento", TTipo::Testo, ""},
    {"GradiGiorno", TTipo::Testo, ""}, {"TempEsterna", TTipo::Testo, ""}, {"TempEsternaEstiva", TTipo::Testo, ""},
    {"URInterna", TTipo::Numero, ""}, {"Irradiazione", TTipo::Testo, ""}, {"UREstivaInterna", TTipo::Testo, ""},
    {"AttenuazionePonti", TTipo::Testo, ""}, {"ClasseSerramenti", TTipo::Testo, ""},
    {"EfficaciaSchermi", TTipo::Testo, ""}, {"CERT_S", TTipo::Testo, ""}, {"CERT_V", TTipo::Testo, ""},
    {"CERT_SV", TTipo::Testo, ""}, {"CERT_AreaUtile", TTipo::Testo, ""},
    {"ERChiusureVerticali", TTipo::Testo, ""}, {"ERChiusureVerticaliLim", TTipo::Testo, ""},
    {"ERChiusureOrizzontali", TTipo::Testo, ""}, {"ERChiusureOrizzontaliLim", TTipo::Testo, ""},
    {"ERChiusureBasamento", TTipo::Testo, ""}, {"ERChiusureBasamentoLim", TTipo::Testo, ""},
    {"ERChiusureInfissi", TTipo::Testo, ""}, {"ERChiusureInfissiLim", TTipo::Testo, ""},
    {"RendimentiEtaP", TTipo::Testo, ""}, {"RendimentiEtaC", TTipo::Testo, ""},
    {"RendimentiEtaD", TTipo::Testo, ""}, {"RendimentiEtaE", TTipo::Testo, ""}, {"UM_EP", TTipo::Testo, ""},
    {"RendimentiEPi", TTipo::Testo, ""}, {"RendimentiEPiLim", TTipo::Testo, ""},
    {"RendimentiEPACS", TTipo::Testo, ""}, {"RendimentiEPACSLim", TTipo::Testo, ""},
    {"DerogaTemp", TTipo::Testo, ""}, {"DerogaCentr", TTipo::Numero, ""}, {"DerogaReg", TTipo::Numero, ""},
    {"allegatoAltri", TTipo::Testo, ""}, {"DichiarazioneRispData", TTipo::Testo, ""},
    {"FabbEleH", TTipo::Testo, ""}, {"FabbEleRinnH", TTipo::Testo, ""}, {"FabbEleW", TTipo::Testo, ""},
    {"FabbEleRinnW", TTipo::Testo, ""}, {"Fen", TTipo::Testo, ""}, {"FerACSEneUtile", TTipo::Testo, ""},
    {"FerACSEnePrimaria", TTipo::Testo, ""}, {"FerACSPercFabb", TTipo::Testo, ""},
    {"FerELEEneProdotta", TTipo::Testo, ""}, {"FerELEFabb", TTipo::Testo, ""},
    {"FerELEPercFabb", TTipo::Testo, ""}, {"FerAltriTER", TTipo::Testo, ""}, {"FerAltriELE", TTipo::Testo, ""},
    {"Risp_Iscrizione", TTipo::Testo, ""}, {"Risp_Provincia", TTipo::Testo, ""}, {"Risp_Numero", TTipo::Testo, ""},
    {"Risp_IscrizioneIsolamento", TTipo::Testo, ""}, {"Risp_ProvinciaIsolamento", TTipo::Testo, ""},
    {"Risp_NumeroIsolamento", TTipo::Testo, ""}, {"ETAMEDIOIMP", TTipo::Testo, ""},
    {"limRendMedio", TTipo::Testo, ""}, {"EPEINV", TTipo::Testo, ""}, {"EPEINVLIM", TTipo::Testo, ""},
    {"VUOTA", TTipo::Testo, ""}, {"Ubicazione", TTipo::Testo, ""}, {"ClassificazioneEdificio", TTipo::Testo, ""},
    {"ValutazioniRinnovabili", TTipo::Testo, ""}, {"FerAllEneProdotta", TTipo::Testo, ""},
    {"FerAllFabbRisc", TTipo::Testo, ""}, {"FabbAllFabbACS", TTipo::Testo, ""},
    {"FabbAllFabbRaff", TTipo::Testo, ""}, {"FabbAllPercCop", TTipo::Testo, ""},
};

// The initial value as the template tests it: flags as Booleans, counts as numbers.
Variant ValoreIniziale(const TVariabile &v)
{
    // The words are tested before the kind, so a text variable can still start as a flag:
    // Prospetti, a Testo with "False", gives Boolean false. UnitaAbitative, a Numero with "0",
    // gives the integer 0, while MetodoCalcoloEstivo, a Testo with "0", stays the text "0".
    // URInterna, a Numero with an empty text, stays empty.
    const std::string s = v.Iniziale;
    if (s == "True") return Variant(true);
    if (s == "False") return Variant(false);
    if (v.Tipo == TTipo::Numero && s == "0") return Variant(0);
    return Variant(s);
}

// A Boolean written as a text in the options: a Boolean word or a number
// (0 False); unreadable texts count as True.
bool ValoreOpzioneBooleano(const std::string &s)
{
    const std::string t = Trim(s);
    if (SameText(t, "True")) return true;
    if (SameText(t, "False")) return false;
    char *end = nullptr;
    // The number counts when strtod has consumed the whole text: "0.0" gives false, "-1" gives
    // true, and "12abc" stops at the "a" and falls through to true. The test on t.empty() is
    // needed because an empty text also leaves end on the terminator with d = 0, and would
    // otherwise read as false.
    const double d = std::strtod(t.c_str(), &end);
    if (!t.empty() && end && *end == '\0') return d != 0;
    return true;
}

} // namespace

// Defines the columns and hooks the scroll events. The report bands are opened later, in Prepare;
// the two terminal lists at the end are opened and filled here.
TStampaLegge10::TStampaLegge10(document::TDocument &Document) : TStampaBase(&Document), documento_(Document)
{
    // Comes first, so that the engine works with this document's settings before its figures are
    // asked for.
    engine::ApplyDocumentSettingsToEngine(Document);
    // Null stands for the whole building: Prepare then lists every certification and the dwelling
    // units are counted over all of them. To print a single one, the ID has to be set before
    // CreateReport.
    CertificazioneID = Variant::Null();

    Certificazioni.SetName("Certificazioni");
    Certificazioni.CreateField("ID", FieldType::Integer);
    Certificazioni.CreateField("Descrizione", FieldType::String, 128);
    Certificazioni.CreateField("BonusVolumetrico", FieldType::Boolean);
    // Unlike the other masters, this event has no fixed detail: what it fills depends on Sezione
    // at the moment of the scroll.
    Certificazioni.AfterScroll = [this](db::TDataSet &) { CertificazioniAfterScroll(); };

    Zone.SetName("Zone");
    Zone.CreateField("ID", FieldType::Integer);
    Zone.CreateField("Name", FieldType::String, 128);
    for (const char *f : {"TiHeating", "TiCooling", "Ricambi"}) Zone.CreateField(f, FieldType::Float);
    Zone.CreateField("TipoVentilazione", FieldType::Integer);
    Zone.CreateField("G", FieldType::Float);
    Zone.CreateField("RiscaldamentoAssente", FieldType::Boolean);
    Zone.CreateField("RaffrescamentoAssente", FieldType::Boolean);

    CentraliTermiche.SetName("CentraliTermiche");
    CentraliTermiche.CreateField("ID", FieldType::Integer);
    CentraliTermiche.CreateField("Descrizione", FieldType::String, 128);
    CentraliTermiche.CreateField("Centralizzato", FieldType::Boolean);
    CentraliTermiche.CreateField("TipoSistema", FieldType::Integer);
    CentraliTermiche.CreateField("Riscaldamento", FieldType::Boolean);
    for (const char *f : {"Generazione", "Termoregolazione", "Telegestione", "Distribuzione", "ProduzioneAcqua",
                          "Contabilizzazione", "Accumulo", "Ventilazione", "Contabilizzazione2", "Terminali",
                          "Evacuazione", "TrattamentoAcqua", "IsolamentoReteDistribuzione", "PompaCircolazione",
                          "Regolatori", "MotivazioneIncrementoPn", "RegolazioneClimatica", "RegolazioneAutomatica"})
        CentraliTermiche.CreateField(f, FieldType::String, 1000);
    CentraliTermiche.CreateField("Durezza", FieldType::String, 50);
    // Top of a three-level chain: a plant fills its generators and its zones, and a scroll on
    // ZoneDellaCentrale then fills ZoneSistemi. The guard covers an empty band and a row whose ID
    // is not set, where there is no key to fill the details from.
    CentraliTermiche.AfterScroll = [this](db::TDataSet &ds) {
        if (ds.IsEmpty() || ds.FieldByName("ID").IsNull()) return;
        const int id = ds.FieldByName("ID").AsInteger();
        FillGeneratori(id);
        FillZoneDellaCentrale(id);
    };

    Generatori.SetName("Generatori");
    Generatori.CreateField("ID", FieldType::Integer);
    Generatori.CreateField("Descrizione", FieldType::String, 128);
    Generatori.CreateField("Fluido", FieldType::String, 50);
    for (const char *f : {"Potenza", "RTU100", "RTU30", "RTU100Lim", "RTU30Lim", "tfDes", "trDes"})
        Generatori.CreateField(f, FieldType::Float);
    Generatori.CreateField("Combustibile", FieldType::String, 200);
    for (const char *f : {"ACondensazione", "ABiomassa", "ACombustibile", "NoSolareTermico"})
        Generatori.CreateField(f, FieldType::Boolean);
    Generatori.CreateField("note", FieldType::Memo);

    ZoneDellaCentrale.SetName("ZoneDellaCentrale");
    ZoneDellaCentrale.CreateField("ID", FieldType::Integer);
    ZoneDellaCentrale.CreateField("Descrizione", FieldType::String, 128);
    ZoneDellaCentrale.AfterScroll = [this](db::TDataSet &ds) {
        if (ds.IsEmpty() || ds.FieldByName("ID").IsNull()) return;
        FillZoneSistemi(ds.FieldByName("ID").AsInteger());
    };

    ZoneSistemi.SetName("ZoneSistemi");
    ZoneSistemi.CreateField("ID", FieldType::Integer);
    ZoneSistemi.CreateField("Tipo", FieldType::String, 80);
    ZoneSistemi.CreateField("Potenza", FieldType::String, 20);

    // The two fuel bands share one layout. The loop goes over pointers because a braced list of
    // the objects themselves would hold copies, and the columns would be created on those.
    for (framework::TMemData *c : {&CombustibiliH, &CombustibiliW}) {
        c->CreateField("Nome", FieldType::String, 100);
        c->CreateField("Fabb", FieldType::Float);
        c->CreateField("UM", FieldType::String, 10);
    }
    CombustibiliH.SetName("CombustibiliH");
    CombustibiliW.SetName("CombustibiliW");

    CentraliElettriche.SetName("CentraliElettriche");
    CentraliElettriche.CreateField("ID", FieldType::Integer);
    CentraliElettriche.CreateField("Descrizione", FieldType::String, 128);
    // Same master and detail scheme as the thermal plants, with a single level below.
    CentraliElettriche.AfterScroll = [this](db::TDataSet &ds) {
        if (ds.IsEmpty() || ds.FieldByName("ID").IsNull()) return;
        FillGeneratoriElettrici(ds.FieldByName("ID").AsInteger());
    };
    GeneratoriElettrici.SetName("GeneratoriElettrici");
    GeneratoriElettrici.CreateField("ID", FieldType::Integer);
    GeneratoriElettrici.CreateField("Descrizione", FieldType::String, 128);
    GeneratoriElettrici.CreateField("note", FieldType::Memo);

    CaratteristicheMaster.SetName("CaratteristicheMaster");
    CaratteristicheMaster.CreateField("ID", FieldType::Integer);
    for (const char *f : {"Descrizione", "descrizioneFooter", "parentesiTrasmittanzaFooter"})
        CaratteristicheMaster.CreateField(f, FieldType::String, 128);
    // These figures are text columns, so their decimals are settled when the row is filled. Code
    // that needs to calculate with them must not read them from here as numbers.
    for (const char *f : {"Spessore", "Rsi", "Rse", "resTerTot", "trasmTermica", "Trasmittanza", "TrasmittanzaLim",
                          "TrasmittanzaTerPer", "TrasmittanzaTerPerLim", "massa"})
        CaratteristicheMaster.CreateField(f, FieldType::String, 20);
    CaratteristicheMaster.CreateField("versoDescrizione", FieldType::String, 200);
    CaratteristicheMaster.CreateField("Tipologia", FieldType::Integer);
    CaratteristicheMaster.CreateField("Divisorio", FieldType::Integer);
    for (const char *f : {"sfasamento", "smorzamento", "capacita_termica"})
        CaratteristicheMaster.CreateField(f, FieldType::String, 20);
    // A structure is identified by ID together with Divisorio, so both go to FillStrati. The
    // section is drawn last because it is made from Struttura, which has to be that of the current
    // row; GetImageStruttura then hands the picture to the template.
    CaratteristicheMaster.AfterScroll = [this](db::TDataSet &ds) {
        if (ds.IsEmpty() || ds.FieldByName("ID").IsNull()) return;
        FillStrati(ds.FieldByName("ID").AsInteger(), ds.FieldByName("Divisorio").AsInteger());
        CaricaStruttura(ds);
        // A structure without layers has no section to draw.
        ImmagineStruttura = DisegnaSezioneStruttura(Struttura);
    };

    CaratteristicheDetail.SetName("CaratteristicheDetail");
    CaratteristicheDetail.CreateField("n", FieldType::Integer);
    CaratteristicheDetail.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"spessore", "densita", "Mu"}) CaratteristicheDetail.CreateField(f, FieldType::Float);
    CaratteristicheDetail.CreateField("Perm", FieldType::String, 20);
    CaratteristicheDetail.CreateField("resistenza", FieldType::Float);
    CaratteristicheDetail.CreateField("immagine", FieldType::Blob);
    CaratteristicheDetail.CreateField("Tipo", FieldType::Integer);
    CaratteristicheDetail.CreateField("ventilazione", FieldType::Integer);
    CaratteristicheDetail.CreateField("calorespecifico", FieldType::Float);
    CaratteristicheDetail.CreateField("Categoria", FieldType::Integer);
    CaratteristicheDetail.CreateField("Lambda", FieldType::Float);
    CaratteristicheDetail.CreateField("conduttanza", FieldType::Float);

    Vetrate.SetName("Vetrate");
    Vetrate.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"Ug", "UgLim"}) Vetrate.CreateField(f, FieldType::String, 20);
    ComponentiFinestrati.SetName("ComponentiFinestrati");
    ComponentiFinestrati.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"Ag", "Af", "Lg", "Ug", "Uf", "Psi", "Uw", "Uws", "Lim"})
        ComponentiFinestrati.CreateField(f, FieldType::String, 20);
    ComponentiOpachi.SetName("ComponentiOpachi");
    ComponentiOpachi.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"U", "Lim"}) ComponentiOpachi.CreateField(f, FieldType::String, 20);

    StruttureGlaser.SetName("StruttureGlaser");
    StruttureGlaser.CreateField("ID", FieldType::Integer);
    StruttureGlaser.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"Rsi", "Rse", "Spessore", "Resistenza", "fRsi"})
        StruttureGlaser.CreateField(f, FieldType::String, 20);
    for (const char *f : {"CondSup", "CondInt", "CondInt2", "CondInt3"})
        StruttureGlaser.CreateField(f, FieldType::String, 1000);
    StruttureGlaser.CreateField("versoDescrizione", FieldType::String, 128);
    StruttureGlaser.CreateField("Tipologia", FieldType::Integer);
    StruttureGlaser.CreateField("Divisorio", FieldType::Integer);
    // Uses the same FillStrati and CaricaStruttura as CaratteristicheMaster, so the layers and the
    // loaded structure follow whichever of the two masters moved last. The monthly rows come after
    // them, and ImmagineStruttura is not redrawn here.
    StruttureGlaser.AfterScroll = [this](db::TDataSet &ds) {
        if (ds.IsEmpty() || ds.FieldByName("ID").IsNull()) return;
        const int id = ds.FieldByName("ID").AsInteger(), divisorio = ds.FieldByName("Divisorio").AsInteger();
        FillStrati(id, divisorio);
        CaricaStruttura(ds);
        FillMesiGlaser(id, divisorio);
    };

    MesiGlaser.SetName("MesiGlaser");
    MesiGlaser.CreateField("Descrizione", FieldType::String, 128);
    for (const char *f : {"Ti", "Pi", "Te", "Pe", "Tsi", "Tsimin", "fRsimin", "gc", "Ma"})
        MesiGlaser.CreateField(f, FieldType::String, 20);

    TipoTerminale.SetName("TipoTerminale");
    TipoTerminale.CreateField("ID", FieldType::Integer);
    TipoTerminale.CreateField("Descrizione", FieldType::String, 80);
    TipoTerminale.CreateField("H1", FieldType::Boolean);
    TipoTerminale.CreateField("H2", FieldType::Boolean);
    // Opened here because this list is not among Bands(), the set that Prepare closes and reopens.
    // Its rows are loaded once and do not depend on the document.
    TipoTerminale.Open();
    // The user-defined entry has a Null ID, which keeps it apart from the numbered types that
    // follow.
    TipoTerminale.AppendRecord({Variant::Null(), "<Definito dall'utente>", Variant::Null(), Variant::Null()});
    const char *riscaldamento[] = {"Radiatori su parete esterna isolata",
                                   "Radiatori su parete interna",
                                   "Ventilconvettori",
                                   "Termoconvettori",
                                   "Bocchette in sistemi ad aria calda",
                                   "Generatore d'aria calda singolo a basamento o pensile",
                                   "Generatore d'aria calda singolo pensile a condensazione",
                                   "Aerotermi ad acqua",
                                   "Strisce radianti ad acqua, a vapore, a fuoco diretto",
                                   "Riscaldatore ad infrarossi",
                                   "Pannelli annegati a pavimento",
                                   "Pannelli annegati a pavimento (isolati)",
                                   "Pannelli annegati a soffitto",
                                   "Pannelli a parete"};
    int id = 0;
    // The ID is the position in the array, starting from 1: "Radiatori su parete esterna isolata"
    // is 1 and "Pannelli a parete" is 14. Inserting or reordering entries would renumber those
    // after them, so new ones belong at the end. H1 and H2 stay Null.
    for (const char *d : riscaldamento) TipoTerminale.AppendRecord({++id, d, Variant::Null(), Variant::Null()});
    TipoTerminaliRaff.SetName("TipoTerminaliRaff");
    TipoTerminaliRaff.CreateField("ID", FieldType::Integer);
    TipoTerminaliRaff.CreateField("Descrizione", FieldType::String, 50);
    TipoTerminaliRaff.Open();
    TipoTerminaliRaff.AppendRecord({Variant::Null(), "<Definito dall'utente>"});
    const char *raffrescamento[] = {"Ventilconvettori idronici",
                                    "Terminali ad espansione diretta",
                                    "Unità interne sistemi split",
                                    "Armadi autonomi",
                                    "Ventilconvettori industriali posti in ambiente",
                                    "Travi fredde",
                                    "Bocchette in sistemi ad aria canalizzata",
                                    "Anemostati",
                                    "Diffusori lineari a soffitto",
                                    "Terminali sistemi a dislocamento",
                                    "Pannelli isolati annegati a pavimento",
                                    "Pannelli isolati annegati a soffitto"};
    // Numbering restarts, so the cooling types run from 1 to 12 and an ID has a meaning only
    // within its own list: 3 is "Ventilconvettori" for heating and "Unità interne sistemi split"
    // for cooling.
    id = 0;
    for (const char *d : raffrescamento) TipoTerminaliRaff.AppendRecord({++id, d});

    // Gives the variables a value before the template can test them. Those with no matching
    // general-data field keep this one until a later step sets them.
    for (const TVariabile &v : kVariabili) EkRTF1.SetVariable(v.Nome, ValoreIniziale(v));
}

// The list must name the same six bands that receive an AfterScroll in the constructor. A handler
// added there captures this module too, and has to be cleared here as well.
TStampaLegge10::~TStampaLegge10()
{
    // The after-scroll events read the module: none may run while the bands close.
    for (framework::TMemData *b : {&Certificazioni, &CentraliTermiche, &ZoneDellaCentrale, &CentraliElettriche,
                                   &CaratteristicheMaster, &StruttureGlaser})
        b->AfterScroll = nullptr;
}

// One list serves two uses: Prepare opens these bands and CreateReport passes them to the
// template. A band left out would be neither opened by Prepare nor handed to the template.
std::vector<db::TDataSet *> TStampaLegge10::Bands()
{
    return {&Zone,         &CentraliTermiche,      &Generatori, &ZoneSistemi,          &ZoneDellaCentrale,
            &CombustibiliH, &CombustibiliW,        &CaratteristicheMaster, &CaratteristicheDetail, &Vetrate,
            &ComponentiFinestrati, &ComponentiOpachi, &StruttureGlaser, &MesiGlaser, &Certificazioni,
            &CentraliElettriche, &GeneratoriElettrici};
}

// Turns a calculation not yet run into a warning for the user, so callers can use the result
// without testing it. FillVariables asks the document directly instead, because there a missing
// engine is not an error.
IUNIEnginePtr TStampaLegge10::Engine() const
{
    IUNIEnginePtr e = documento_.GetEngine();
    if (!e) throw EWarning("Calcolo non ancora effettuato");
    return e;
}

// Gives an empty text when the tree query has not been created yet or the ID is not found. Locate
// moves the cursor of the shared dsTree, so callers must not count on its position.
std::string TStampaLegge10::TreeName(int ID) const
{
    if (!dsTree) return {};
    return dsTree->Locate("ID", Variant(ID)) ? Testo(dsTree->FieldByName("Nome").Value()) : std::string();
}

// Fill writes the fields of the pending row. If it throws, Cancel discards the half-written row,
// so the band is not left in the middle of an insertion, and the error goes on to the caller.
void TStampaLegge10::AppendRow(framework::TMemData &Band, const std::function<void()> &Fill)
{
    Band.Append();
    try {
        Fill();
        Band.Post();
    } catch (...) {
        Band.Cancel();
        throw;
    }
}

// Adds to the base functions those through which the template drives this module: two return
// pictures, and SetCertificazione selects what the next scrolls fill.
void TStampaLegge10::RegisterFunctions()
{
    TStampaBase::RegisterFunctions();
    AddFunction("GetImageStruttura", 0, 0, tmpl::rtPicture, [this](const auto &, tmpl::TFunctionResult &r) {
        // With no drawing the result is left untouched instead of being given an empty picture.
        if (!ImmagineStruttura.empty()) r.Picture = ImmagineStruttura;
    });
    AddFunction("GetGlaser", 0, 0, tmpl::rtPicture, [this](const auto &, tmpl::TFunctionResult &r) {
        if (!GlaserImage.empty()) r.Picture = GlaserImage;
    });
    AddFunction("IsNotEmpty", 1, 1, tmpl::rtBoolean, nullptr);
    AddFunction("SetCertificazione", 1, 1, tmpl::rtNone,
                [this](const std::vector<tmpl::TFunctionArg> &a, tmpl::TFunctionResult &) {
                    // The template may pass a field or a plain value, which arrive in different
                    // members of the argument. The number is a section, as handled in
                    // CertificazioniAfterScroll, not the ID of a certification.
                    SetCertificazione(a[0].IsField() ? a[0].Field->AsInteger() : a[0].Value.AsInteger());
                });
}

// The order is binding: Prepare opens and fills the bands, the line breaks are normalized next,
// and the run comes last. Much of the content is still produced during Run, by the scroll events.
void TStampaLegge10::CreateReport()
{
    Prepare();
    NormalizeLineBreaks();
    // Zone may have been left on another row by the appends or by an earlier scan, so it is
    // rewound before being scanned. Other bands are left alone here: rewinding a master would
    // raise its AfterScroll and refill its details.
    EkRTF1.OnScanBefore = [this](db::TDataSet &ds) {
        if (&ds == &Zone && Zone.Active()) Zone.First();
    };
    EkRTF1.Run(Bands());
}

// Sources are opened first, then the bands, then the values are filled in, since the later steps
// read what the earlier ones open. Bands still open from a previous call are closed first, so the
// method can be called again.
void TStampaLegge10::Prepare()
{
    db::TADOConnection &conn = documento_.Connection;
    // Needed before the certifications are listed: TreeName takes their descriptions from it.
    dsTree = db::NewSQLQuery(conn, "SELECT ID, Nome FROM Tree");
    dsTree->Open();
    dsMemo = db::NewSQLQuery(conn, "SELECT * FROM Memo");
    dsMemo->Open();
    dsCentraliTer = db::NewSQLQuery(conn, "Select * from CentraliTermiche");
    dsCentraliTer->Open();
    dsGeneratoriTer = db::NewSQLQuery(conn, "Select * from GeneratoriTermici");
    dsGeneratoriTer->Open();
    dsGeneratoriElettrici = db::NewSQLQuery(conn, "Select * from GeneratoriElettrici");
    dsGeneratoriElettrici->Open();
    dsCombustibili = db::NewSQLQuery(conn, "Select * from Combustibili");
    dsCombustibili->Open();
    dsZone = db::NewSQLQuery(conn, "SELECT ID, RiscaldamentoAssente, RaffrescamentoAssente FROM Zone");
    dsZone->Open();
    for (db::TDataSet *b : Bands()) {
        if (b->Active()) b->Close();
        b->Open();
    }

    // Runs before the certifications are examined because StampaCertificazione and
    // BonusVolumetrico are also in kVariabili. In the reverse order, general-data fields of the
    // same names would overwrite the values worked out below.
    FillVariables();

    // Without a calculation this throws, and the preparation stops before any certification row is
    // added.
    const IUNIEnginePtr engine = Engine();
    // The event is detached while rows are appended; otherwise the appends could start filling the
    // bands of whatever section is current. It is then set to null explicitly because a move alone
    // does not promise to leave the source empty.
    auto scroll = std::move(Certificazioni.AfterScroll);
    Certificazioni.AfterScroll = nullptr;
    bool bonus = false;
    try {
        auto aggiungi = [&](const IUNICertificazionePtr &c) {
            // The checks must be computed before GetVerificataVol is read. The flag bonus becomes
            // true as soon as one listed certification passes and stays true, while the row keeps
            // the certification's own result.
            c->CalcolaVerifiche();
            bonus = bonus || c->GetVerificataVol();
            Certificazioni.AppendRecord({c->GetID(), TreeName(c->GetID()), c->GetVerificataVol()});
        };
        const IUNICertificazioniPtr certificazioni = engine->GetCertificazioni();
        // With a chosen ID the band gets at most one row. An ID unknown to the engine leaves it
        // empty, without an error.
        if (CertificazioneID.IsNullOrEmpty()) {
            for (int i = 0; i < certificazioni->GetCount(); ++i) aggiungi(certificazioni->GetItem(i));
        } else if (const IUNICertificazionePtr c = certificazioni->FindByID(CertificazioneID.AsInteger())) {
            aggiungi(c);
        }
    } catch (...) {
        // The event is put back on failure too, or the module would stay without its section
        // filling.
        Certificazioni.AfterScroll = std::move(scroll);
        throw;
    }
    Certificazioni.AfterScroll = std::move(scroll);
    // True from two rows up: with one certification the flag is false, so choosing a single one in
    // CertificazioneID also turns it off.
    EkRTF1.SetVariable("StampaCertificazione", Certificazioni.RecordCount() > 1);
    EkRTF1.SetVariable("BonusVolumetrico", bonus);

    // The plants are filled once, here, and not by CertificazioniAfterScroll, so changing section
    // does not reload them.
    FillCentraliTermiche();
    FillCentraliElettriche();
}

namespace {
// The descriptive data, kept as rich text: printed as the text they show.
bool IsTestoRicco(const char *Nome)
{
    // The conversion to string_view compares the characters; == on two const char pointers would
    // compare addresses. The match is case-sensitive, so the names must be spelled as in
    // kVariabili.
    return std::string_view(Nome) == "ClasseSerramenti" || std::string_view(Nome) == "AttenuazionePonti" ||
           std::string_view(Nome) == "EfficaciaSchermi";
}
} // namespace

// Step 1 copies the fields that share a variable's name, and the numbered steps after it replace
// some of those values with derived ones. They have to stay after the loop, or the plain copies
// would win.
void TStampaLegge10::FillVariables()
{
    // 1. The general data of the same name, by the variable's kind.
    for (const TVariabile &v : kVariabili) {
        // With the general data closed or empty, or with no field of that name, the variable is
        // skipped and keeps the value it already has.
        db::TField *f = DatiGen.Active() && !DatiGen.IsEmpty() ? DatiGen.FindField(v.Nome) : nullptr;
        if (!f) continue;
        switch (v.Tipo) {
        case TTipo::Testo:
            // A yes/no field stays a flag, so that the template can test it.
            if (f->DataType() == FieldType::Boolean)
                EkRTF1.SetVariable(v.Nome, f->AsBoolean());
            else if (IsTestoRicco(v.Nome))
                EkRTF1.SetVariable(v.Nome, TestoRicco(f->IsNull() ? std::string() : f->AsString()));
            else
                EkRTF1.SetVariable(v.Nome, f->IsNull() ? std::string() : f->AsString());
            break;
        // The field's own type decides the number: a Float or Currency field keeps its decimals,
        // so 62.5 stays 62.5, and other types are read as integers.
        case TTipo::Numero:
            // An empty field keeps the variable's initial value: a count reads
            // 0, a quantity (the indoor humidity) stays empty, not a 0.
            if (f->IsNull())
                EkRTF1.SetVariable(v.Nome, ValoreIniziale(v));
            else if (f->DataType() == FieldType::Float || f->DataType() == FieldType::Currency)
                EkRTF1.SetVariable(v.Nome, f->AsFloat());
            else
                EkRTF1.SetVariable(v.Nome, f->AsInteger());
            break;
        case TTipo::Booleano: EkRTF1.SetVariable(v.Nome, f->AsBoolean()); break;
        }
    }
    // Reads a field by name, giving Null when it is missing. It lets the steps below use fields
    // that are not report variables, such as Indirizzo, Civico or Classificazione.
    auto campo = [&](const char *nome) -> Variant {
        db::TField *f = DatiGen.Active() && !DatiGen.IsEmpty() ? DatiGen.FindField(nome) : nullptr;
        return f ? f->Value() : Variant::Null();
    };
    auto campoTesto = [&](const char *nome) { return Testo(campo(nome)); };
    auto campoBool = [&](const char *nome) {
        // The empty test comes before the conversion, so a missing or unanswered field counts as
        // false.
        const Variant v = campo(nome);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    };
    // 2.
    EkRTF1.SetVariable("Art5Comma15", campoBool("Pubblico") || campoBool("UsoPubblico"));
    // 3. Dwelling units of the chosen certification, or distinct over all.
    Variant n = CertificazioneID.IsNullOrEmpty()
                    ? db::LookupValue(documento_.Connection,
                                      "SELECT COUNT(*) FROM (SELECT DISTINCT SubalternoID FROM Certificazioni_Subalterni)")
                    : db::LookupValue(documento_.Connection,
                                      "SELECT COUNT(SubalternoID) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?",
                                      CertificazioneID);
    // DISTINCT matters when a unit belongs to several certifications: with units 1 and 2 in one
    // and 2 and 3 in another, the building counts 3, not 4. With the first one chosen the count is
    // 2. An empty result prints as 0.
    EkRTF1.SetVariable("UnitaAbitative", n.IsNullOrEmpty() ? 0 : n.AsInteger());
    // 4.
    document::TControlMetodoCalcolo metodo(documento_);
    EkRTF1.SetVariable("Irradiazione", FormatFloatPattern("0.0", metodo.GetIrradianzaMassima()));
    // 5.
    EkRTF1.SetVariable("Ubicazione",
                       framework::FormatAddress(campoTesto("Comune") + " (" + campoTesto("Provincia") + ")",
                                                campoTesto("Indirizzo"), campoTesto("Civico"), campoTesto("CAP")));
    // 6. The building's category, from the program's data archive.
    std::string classificazione;
    const Variant idClasse = campo("Classificazione");
    if (!idClasse.IsNullOrEmpty()) {
        // The archive is reached through the document's owner. If the owner is not a TDocsManager
        // the cast gives null, and the category is printed as an empty text instead of stopping
        // the report.
        auto *manager = dynamic_cast<framework::TDocsManager *>(documento_.Owner());
        if (framework::TArchiveBase *a = manager ? manager->GetArchiveData() : nullptr)
            classificazione = Testo(db::LookupValue(a->Connection, "SELECT Descrizione FROM Classificazioni WHERE ID = ?",
                                                    idClasse));
    }
    EkRTF1.SetVariable("ClassificazioneEdificio", classificazione);
    // 7.
    const IUNIEnginePtr engine = documento_.GetEngine();
    // The mode flags are set when an engine exists; otherwise they keep the values they had.
    if (engine) {
        const TUNIModo modo = engine->GetModo();
        EkRTF1.SetVariable("EmiliaRomagna", modo == TUNIModo::ueModoEmiliaRomagna);
        EkRTF1.SetVariable("Piemonte", modo == TUNIModo::ueModoPiemonte);
        // Three modes share the national form. The modes tested are distinct, so at most one of
        // the three flags is true, and a mode outside this group leaves them all false.
        EkRTF1.SetVariable("Nazionale", modo == TUNIModo::ueModoNazionale || modo == TUNIModo::ueModoVeneto ||
                                            modo == TUNIModo::ueModoAbruzzo);
    }
    // 8.
    if (dsMemo && dsMemo->Active() && !dsMemo->IsEmpty()) {
        auto memo = [&](const char *nome) -> Variant {
            db::TField *f = dsMemo->FindField(nome);
            return f ? f->Value() : Variant::Null();
        };
        EkRTF1.SetVariable("DerogaTemp", TestoRicco(Testo(memo("DerogaTemp"))));
        EkRTF1.SetVariable("DerogaCentr", TestoRicco(Testo(memo("DerogaCentr"))));
        EkRTF1.SetVariable("DerogaReg", TestoRicco(Testo(memo("DerogaReg"))));
        // The four attachment values come from the memo record and replace those of step 1. They
        // are set as integers even for allegato3 and allegato4, which start as texts, and an empty
        // one gives 0.
        for (int i = 1; i <= 4; ++i) {
            const std::string nome = "allegato" + std::to_string(i);
            const Variant v = memo(nome.c_str());
            EkRTF1.SetVariable(nome, v.IsNullOrEmpty() ? 0 : v.AsInteger());
        }
        EkRTF1.SetVariable("allegatoAltri", TestoRicco(Testo(memo("AllegatoAltri"))));
    }
    // 9. and 10.
    const std::string progettista = Trim(campoTesto("Progettista"));
    // Both names are trimmed, so one made of blanks counts as missing in the print flags below and
    // stray spaces do not make two equal names differ.
    const std::string isolamento = Trim(campoTesto("ProgettistaIsolamento"));
    EkRTF1.SetVariable("Progettista", progettista);
    EkRTF1.SetVariable("ProgettistaIsolamento", isolamento);
    // The works directors are stored under field names that differ from the variables, Direttore
    // and DirettoreIsolamento, so the same-name copy of step 1 would not find them there.
    EkRTF1.SetVariable("DirettoreLavori", Trim(campoTesto("Direttore")));
    EkRTF1.SetVariable("DirettoreLavoriIsolamento", Trim(campoTesto("DirettoreIsolamento")));
    EkRTF1.SetVariable("printProgettista", !progettista.empty());
    // The insulation designer is printed apart only when present and different from the main
    // designer. CompareText ignores case, so the same name in capitals is not printed twice.
    EkRTF1.SetVariable("printProgettistaIsolamento", !isolamento.empty() && CompareText(isolamento, progettista) != 0);
    // 11.
    {
        auto opzione = db::NewSQLQuery(documento_.Connection,
                                       "SELECT Valore FROM Opzioni WHERE Classe = ? AND Nome = ?",
                                       Variant::Array({Variant("Certificato"), Variant("AttoNotorio")}));
        opzione->Open();
        // Without a stored option the variable keeps its value. A row with an empty text is
        // another matter: ValoreOpzioneBooleano reads it as True.
        if (!opzione->Eof())
            EkRTF1.SetVariable("printAttoNotorio", ValoreOpzioneBooleano(Testo(opzione->FieldByName("Valore").Value())));
    }
    // 12.
    const Variant data = db::LookupValue(documento_.Connection, "SELECT Risp_Data FROM DatiGenerali");
    // The whole part of the value is the day and the fraction is the time, so floor keeps the date
    // alone: 45000.75 becomes 45000. With no date stored the variable is left as it was.
    if (!data.IsNullOrEmpty()) EkRTF1.SetVariable("DichiarazioneRispData", DateTimeToStr(std::floor(data.AsDateTime())));
    // 13.
    EkRTF1.SetVariable("CalcoloEstivo", documento_.HasMetodoCalcoloEstivo());
}

// N is the section to fill. The rewind comes before the assignment, so a scroll event raised by
// First still works with the former section; the new number counts from the next scroll of the
// band.
void TStampaLegge10::SetCertificazione(int N)
{
    if (Certificazioni.Active()) Certificazioni.First();
    Sezione = N;
}

// Fills the bands and variables of the current section for the certification just reached. Since
// they are shared between certifications, their content is valid until the next scroll.
void TStampaLegge10::CertificazioniAfterScroll()
{
    if (Certificazioni.IsEmpty() || Certificazioni.FieldByName("ID").IsNull()) return;
    Certificazione = Engine()->GetCertificazioni()->FindByID(Certificazioni.FieldByName("ID").AsInteger());
    // A row the engine does not know fills nothing, so the bands keep their previous content.
    if (!Certificazione) return;
    // These numbers are an agreement with the template, which passes them through
    // SetCertificazione; changing one means changing the template too. Some sections overlap: 1
    // and 3 both fill the zones, 2 and 4 both set the energy variables, and 4 adds the two fuel
    // bands. Other numbers fill nothing.
    switch (Sezione) {
    case 1:
        FillDatiCertificazione();
        FillZone();
        break;
    case 2: FillVariabiliEnergetiche(); break;
    case 3: FillZone(); break;
    case 4:
        FillVariabiliEnergetiche();
        FillCombustibili(0);
        FillCombustibili(1);
        break;
    case 5: FillCaratteristiche(); break;
    case 6: FillComponenti(); break;
    case 7: FillStruttureGlaser(); break;
    default: break;
    }
}

} // namespace kelvo::reports
