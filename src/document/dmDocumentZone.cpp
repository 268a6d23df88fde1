// Rules of the general data, the buildings, the thermal zones and their
// companion rows, the rooms and the stored floor plan: defaults of new rows,
// rows that must exist beside a row, and the follow-up work after a post.

#include "document/DocumentLocali.h"
#include "document/dmDocument.h"

#include "engine/core/Clima.h"
#include "engine/core/Main.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/SoglieNormative.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <filesystem>

namespace kelvo::document {

using db::TDataSet;

namespace {

// The columns the climatic-data archive's municipalities gained with their
// site data; the shipped list gives only the region, the cadastral code and
// the altitude, and not each of them for every municipality.
constexpr const char *kSiteDataOfMunicipality[] = {
    "Regione",     "CodiceCatastale",   "Altitudine", "ZonaVento",   "ZonaGeo",   "Prov1",       "Prov2",
    "TempEsterna", "TempEsternaEstiva", "DirezVento", "Temperature", "Pressioni", "Irradiazione"};

// The site data a municipality leaves empty that are its province's own,
// from the province's climate-station record (what an administrator
// supplies through Province.csv): the wind zone, the geographic zone and the
// prevailing wind direction for every municipality of the province; the
// design temperatures, which are the provincial capital's, for the capital
// alone (elsewhere they depend on the site and the user types them).
void CompletaDaProvincia(db::TDataSet &comune, db::TDataSet &generali)
{
    auto vuoto = [&](const char *campo) {
        const db::TField *f = comune.FindField(campo);
        return !f || f->IsNull();
    };
    const db::TField *provincia = comune.FindField("Provincia");
    if (!provincia || provincia->IsNull() || Trim(provincia->AsString()).empty()) return;
    const std::string cartella = engine::GetDataFolder();
    std::error_code error;
    if (cartella.empty() ||
        !std::filesystem::is_regular_file(std::filesystem::path(cartella) / engine::kDatiClimaticiFile, error))
        return;
    const auto stazioni = engine::TUNIDatiClimatici::Create();
    const engine::IUNIDatiClimaticiItemPtr p = stazioni->FindBySigla(Trim(provincia->AsString()));
    if (!p) return;
    auto scrivi = [&](const char *campo, const Variant &valore) {
        if (db::TField *f = generali.FindField(campo)) f->SetValue(valore);
    };
    const int vento = int(p->GetVento()->GetZona());
    if (vuoto("ZonaVento") && vento >= 1 && vento <= 4) scrivi("ZonaVento", Variant(vento));
    const int geografica = int(p->GetZonaGeografica());
    if (vuoto("ZonaGeo") && geografica >= 1 && geografica <= 5) scrivi("ZonaGeo", Variant(geografica));
    // The direction's ordinal is the page's code (1 "S" .. 8 "SE"); 0 is none.
    const int direzione = int(p->GetVento()->GetEsposizione());
    if (vuoto("DirezVento") && direzione >= 1 && direzione <= 8) scrivi("DirezVento", Variant(direzione));
    const db::TField *nome = comune.FindField("Nome");
    if (nome && SameText(Trim(nome->AsString()), Trim(p->GetNome()))) {
        if (vuoto("TempEsterna")) scrivi("TempEsterna", Variant(p->GetTmin()));
        if (vuoto("TempEsternaEstiva")) scrivi("TempEsternaEstiva", Variant(p->GetTmax()));
    }
}

} // namespace

std::string MessaggioDatoMancanteComune(const engine::TDatoMancante &Dato, const db::TDataSet &DatiGenerali)
{
    const auto testo = [&](const char *campo) {
        const db::TField *f = DatiGenerali.FindField(campo);
        return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
    };
    const std::string provincia = testo("Prov1");
    const std::string zona = testo("ZonaVento");
    const std::string conseguenza = ": la velocità del vento è stata posta pari a 4 m/s.";
    if (SameText(Dato.Tabella, "CorrVento")) {
        // A municipality without its wind zone: the site's datum is missing, not the archive's.
        if (zona.empty() || zona == "0")
            return "L'archivio dei dati climatici non riporta la zona vento di " + testo("Comune") +
                   ": la velocità del vento è stata posta pari a 4 m/s; verificare la zona vento del sito "
                   "(\"Sblocca campi relativi al comune\")";
        return "L'archivio dei dati tecnici non ha la correzione della velocità del vento per la zona vento " + zona +
               " della provincia " + provincia + conseguenza;
    }
    if (SameText(Dato.Tabella, "Province"))
        return "L'archivio dei dati tecnici non ha i dati climatici della provincia " + provincia + conseguenza;
    return Dato.Testo;
}

namespace {

// The calculation-relevant fields of a zone.
const std::vector<std::string> kZone = {
    "Classificazione", "Ti", "Tiest", "Volume", "Superficie", "TipoFlusso", "k", "EtaV", "TipoVentilazione", "Tipo",
    "ServiziVentilazione", "VolumeAcqua", "Ricambi", "OreRecuperatore", "ProduzioneACS", "Gwv", "TipoLocale", "fRH",
    "RiscaldamentoAssente", "ACSAssente", "RaffrescamentoAssente", "Millesimi", "TipoAttivita", "NumeroACS", "ID_FV",
    "PortataMinVentNaturale", "EfficienzaVentNaturale", "CoeffCorrettivoVentNaturale", "Fvet", "CoeffEspVento_e",
    "CoeffEspVento_f", "TassoRicambio_n50", "DirezioneFlussoVentilazione", "Preriscaldamento",
    "TempImmissioneAriaEstiva", "TempImmissioneAriaInvernale", "TassoRicambio_nSegnato", "TipoSensoreVentilazione",
    "ImpiantoVentilazione", "EfficienzaReg_FCve", "ImpiantoClimatizzazioneVentilazione", "EtaV",
};

// The heat-carrier set holding only the first carrier (water).
constexpr int kSoloPrimoFluido = 1;

} // namespace

// --- General data -------------------------------------------------------------------------

void TDocument::DatiGeneraliNewRecord(TDataSet &dataSet)
{
    int32_t metodo = 0;
    bool cad = false;
    try {
        const framework::TAppConf &conf = framework::GetAppConf();
        metodo = conf.GetMetodoCalcolo();
        cad = conf.GetModoCAD();
    } catch (const EAssertionFailed &) {
        // A document made outside the program (a tool, a test) has no program
        // settings: their own defaults apply.
    }
    const double today = std::floor(Date());
    // A document dated under the 2015 rules starts with their electricity factors.
    const bool dm2015 = engine::SogliaInVigore(engine::TSoglia::RegoleDM2015, today);
    auto set = [&](const char *name, const Variant &value) { dataSet.FieldByName(name).SetValue(value); };
    set("MetodoCalcolo", Variant(metodo));
    set("VelVento", Variant(4));
    set("URInterna", Variant(50));
    set("UREstivaInterna", Variant(50));
    set("DeltaT", Variant(10));
    set("FattoreIntermittenza", Variant(1));
    set("VelocitaVentola", Variant(1));
    dataSet.FieldByName("DataApplicazione").SetAsDateTime(today);
    set("CAD", Variant(cad));
    set("CalcoloPontiTermici", Variant(true));
    set("CalcoloTerreno", Variant(true));
    set("Schermatura", Variant(1));
    set("MetodoCalcoloCapTermica", Variant(0));
    set("fpel", Variant(dm2015 ? 1.95 : 2.174));
    set("fpelren", Variant(dm2015 ? 0.47 : 0.0));
    set("etaGh", Variant(100));
    set("etaGw", Variant(75));
    set("UsaLivelloTerreno", Variant(true));
    set("VersioneNorme", Variant(2));
    set("DetraiCogenerazione", Variant(true));
    set("EnergiaElettricaProdotta", Variant(1));
    set("EnergiaElettricaEsportata", Variant(0));
    set("etapdc", Variant(0.4));
}

void TDocument::ProponiDataApplicazione(TDataSet &dataSet)
{
    const db::TField &permesso = dataSet.FieldByName("DataConcessione");
    db::TField &data = dataSet.FieldByName("DataApplicazione");
    const Variant nuova = permesso.Value();
    if (nuova.IsNullOrEmpty() || !IsValidDateTime(nuova.AsDateTime())) return;
    const Variant vecchia = permesso.OldValue();
    if (!vecchia.IsNullOrEmpty() && std::floor(vecchia.AsDateTime()) == std::floor(nuova.AsDateTime())) return;
    if (db::VarToFloatZero(data.OldValue()) != db::VarToFloatZero(data.Value())) return;
    const double giorno = std::floor(nuova.AsDateTime());
    // Rules older than the program's first date cannot be applied: the data
    // check tells the two dates apart.
    if (giorno < engine::kDataApplicazioneMinima) return;
    data.SetAsDateTime(giorno);
}

void TDocument::DatiGeneraliAfterOpen(TDataSet &dataSet)
{
    framework::SetDegreesTextHandlers(dataSet.FieldByName("Latitudine"));
    framework::SetDegreesTextHandlers(dataSet.FieldByName("Longitudine"));
}

void TDocument::AssignComune(TDataSet &comune)
{
    // The site data belong to the municipality: what it leaves empty, or has
    // no column for, is empty as in a fresh document, not the previous
    // municipality's.
    for (const char *name : kSiteDataOfMunicipality)
        if (!comune.FindField(name))
            if (db::TField *target = DatiGenerali.FindField(name)) target->Clear();
    for (const auto &field : comune.Fields()) {
        const std::string &name = field->FieldName();
        if (SameText(name, "ID") || SameText(name, "ParentID")) continue;
        if (SameText(name, "Nome")) {
            DatiGenerali.FieldByName("Comune").SetValue(field->Value());
            continue;
        }
        if (db::TField *target = DatiGenerali.FindField(name)) target->SetValue(field->Value());
    }
    // A municipality of the shipped list names only its own province: that
    // is the province whose climate the site takes.
    if (db::TField *prov1 = comune.FindField("Prov1"); !prov1 || prov1->IsNull())
        if (db::TField *provincia = comune.FindField("Provincia"); provincia && !provincia->IsNull()) {
            DatiGenerali.FieldByName("Prov1").SetValue(provincia->Value());
            if (db::TField *prov2 = comune.FindField("Prov2"); !prov2 || prov2->IsNull())
                DatiGenerali.FieldByName("Prov2").SetValue(provincia->Value());
        }
    CompletaDaProvincia(comune, DatiGenerali);
    // The wind speeds and heating seasons are tables of the technical archive.
    auto *manager = dynamic_cast<framework::TDocsManager *>(Owner());
    framework::TArchiveBase *reference = manager ? manager->GetArchiveData() : nullptr;
    if (!reference) throw EWarning(kNoTechnicalArchive);
    db::TADOConnection &climate = reference->Connection;
    // A wind speed taken by default is the user's to check.
    engine::TDatiMancanti mancanti;
    DatiGenerali.FieldByName("VelVento")
        .SetAsFloat(engine::GetVelocitaVento(climate, DatiGenerali.FieldByName("Prov1").AsString(),
                                             uint8_t(DatiGenerali.FieldByName("ZonaVento").AsInteger())));
    DatiGenerali.FieldByName("GiorniRisc")
        .SetValue(engine::GetGiorniRiscaldamento(climate, DatiGenerali.FieldByName("Zona").AsString()));
    for (const engine::TDatoMancante &d : mancanti.Elenco())
        ShowDocumentMessage(TDocumentMessageKind::Warning, MessaggioDatoMancanteComune(d, DatiGenerali));
}

// --- Buildings -----------------------------------------------------------------------------

void TDocument::EdificiNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("Tipologia").SetAsInteger(1);
    dataSet.FieldByName("NumFacciateVento").SetAsInteger(1);
    dataSet.FieldByName("Permeabilita").SetAsInteger(1);
}

// --- Zones ------------------------------------------------------------------------------------

void TDocument::ZoneNewRecord(TDataSet &dataSet)
{
    auto set = [&](const char *name, const Variant &value) { dataSet.FieldByName(name).SetValue(value); };
    set("Classificazione", GeneralValue("Classificazione"));
    set("OreRecuperatore", Variant(24));
    set("AltezzaLocali", Variant(0));
    set("EPacsNum", Variant(0));
    set("EPacsParam", Variant(0));
    set("EPacsGiorni", Variant(365));
    set("RiscaldamentoAssente", Variant(false));
    set("ACSAssente", Variant(false));
    set("RaffrescamentoAssente", Variant(false));
    set("Millesimi", Variant(1000));
    set("Ricambi", Variant(0.5));
    set("ProduzioneACS", Variant(true));
    set("Tipo", Variant(1));
    set("Ti", Variant(20));
    set("Tiest", Variant(26));
    set("Preriscaldamento", Variant(false));
    set("EfficienzaVentNaturale", Variant(0.8));
    set("CoeffCorrettivoVentNaturale", Variant(1));
    set("ImpiantoClimatizzazioneVentilazione", Variant(false));
}

void TDocument::ZoneAfterOpen(TDataSet &)
{
    if (!Zone_Sistemi.Active()) Zone_Sistemi.Open();
    if (!Zone_Diagnosi.Active()) Zone_Diagnosi.Open();
}

// A new heated zone gets its systems once its own row is written, in one
// transaction with it: a zone that cannot be posted leaves no systems behind.
void TDocument::ZoneBeforePost(TDataSet &dataSet)
{
    zoneSystemsPending_ = false;
    if (dataSet.State() == db::dsInsert && dataSet.FieldByName("Riscaldata").AsBoolean()) {
        zoneSystemsPending_ = true;
        if (!Connection.InTransaction()) {
            Connection.BeginTrans();
            zoneTransaction_ = true;
        }
    }
    try {
        CheckFieldsChanged(dataSet, kZone);
        const db::TField &sub = dataSet.FieldByName("SubClassificazione");
        zoneSubclassChanged_ = sub.OldValue() != sub.Value() && !(sub.OldValue().IsNullOrEmpty() && sub.IsNull());
    } catch (...) {
        zoneSystemsPending_ = false;
        FinishZoneTransaction(false);
        throw;
    }
}

void TDocument::ZonePostError(TDataSet &, EDatabaseError &, db::TDataAction &)
{
    zoneSystemsPending_ = false;
    zoneSubclassChanged_ = false;
    FinishZoneTransaction(false);
}

void TDocument::FinishZoneTransaction(bool commit)
{
    if (!zoneTransaction_) return;
    zoneTransaction_ = false;
    if (commit) Connection.CommitTrans();
    else Connection.RollbackTrans();
}

void TDocument::ZoneAfterPost(TDataSet &dataSet)
{
    if (zoneSystemsPending_) {
        zoneSystemsPending_ = false;
        try {
            CreateZoneSystems();
        } catch (...) {
            // The zone row goes with its systems: show the rows as they are now.
            const bool own = zoneTransaction_;
            FinishZoneTransaction(false);
            zoneSubclassChanged_ = false;
            if (own) db::RequeryDataSet(Zone);
            throw;
        }
        FinishZoneTransaction(true);
    }
    EnsureZoneDiagnosi();
    if (zoneSubclassChanged_) {
        zoneSubclassChanged_ = false;
        const Variant id = dataSet.FieldByName("ID").Value();
        if (ValidateRoomUses(id)) db::RefreshDataSet(Stanze, "ID");
        if (ValidateLayoutRoomUses(db::VarToIntZero(id)))
            if (layout::TKelvoLayoutStorage *storage = LayoutStorage()) storage->Load();
    }
    CheckAndReset(dataSet);
}

void TDocument::CreateZoneSystems()
{
    const Variant zoneID = Zone.FieldByName("ID").Value();
    for (int servizio : {0, 1, 2}) {
        db::ExecSQLParams(Connection, "INSERT INTO Zone_Sistemi (ParentID, Servizio) VALUES (?, ?)",
                          Variant::Array({zoneID, Variant(servizio)}));
        const Variant system = db::LookupValue(Connection, "SELECT @@IDENTITY");
        db::ExecSQLParams(Connection,
                          "INSERT INTO Distribuzione (IDSistema, Primario, Servizio, Fluido) VALUES (?, ?, ?, ?)",
                          Variant::Array({system, Variant(false), Variant(servizio), Variant(kSoloPrimoFluido)}));
    }
    db::RequeryDataSet(Zone_Sistemi);
    db::RequeryDataSet(DistribuzioneZona);
}

// --- Rooms -------------------------------------------------------------------------------------

void TDocument::StanzeNewRecord(TDataSet &dataSet)
{
    dataSet.FieldByName("ControlloMantenimento").SetAsBoolean(false);
    dataSet.FieldByName("ControlloOttimizzazione").SetAsInteger(0);
    dataSet.FieldByName("ControlloPresenza").SetAsInteger(0);
    dataSet.FieldByName("AltezzaPianoLavoro").SetAsFloat(0.8);
    dataSet.FieldByName("ClasseVapore").SetAsInteger(3);
}

// --- Stored floor plan ------------------------------------------------------------------------

// The layout storage always finds its row.
void TDocument::Disegno_DatiGeneraliAfterOpen(TDataSet &dataSet)
{
    if (!dataSet.IsEmpty()) return;
    dataSet.Append();
    try {
        dataSet.FieldByName("Data").Clear();
        dataSet.Post();
    } catch (...) {
        dataSet.Cancel();
        throw;
    }
}

} // namespace kelvo::document
