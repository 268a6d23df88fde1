// The data checks of the building tree (buildings, dwelling units, their
// bills), of the thermal zones and of the zones' ventilation, hot water and
// plant services.

#include "editor/VerificaDati.h"
#include "editor/Distribuzione.h"
#include "editor/VerificaDatiValori.h"

#include "document/ControlMetodoCalcolo.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

namespace kelvo::editor {

using framework::TVerificaDatiTable;
using verifica::Intero;
using verifica::kServizi;
using verifica::Testo;
using verifica::TRecord;
using verifica::Vero;

namespace {

bool Tra(int v, std::initializer_list<int> valori)
{
    for (int x : valori)
        if (v == x) return true;
    return false;
}

} // namespace

bool AllMonthsZero(const int (&Values)[12])
{
    for (int v : Values)
        if (v != 0) return false;
    return true;
}

bool AllMonthsZero(const double (&Values)[12])
{
    for (double v : Values)
        if (!std::isnan(v) && v != 0) return false;
    return true;
}

bool TControlliEdificio::ZoneHasLayoutRoom(int ZoneID)
{
    layout::TKelvoLayoutStorage *storage = document_.LayoutStorage();
    if (!storage) return false;
    layout::TKelvoManager &m = storage->Manager();
    for (int f = 0; f < m.GetFloorCount(); ++f) {
        layout::TKelvoFloor &floor = m.GetFloor(f);
        for (int r = 0; r < floor.GetRoomCount(); ++r) {
            const layout::TKelvoRoom &room = floor.GetRoom(r);
            if (room.IsMainPart() && room.ID_Zona() == ZoneID) return true;
        }
    }
    return false;
}

void TControlliEdificio::CheckZoneHasRooms(int ZoneID)
{
    const bool ha = document_.IsCAD()
                        ? ZoneHasLayoutRoom(ZoneID)
                        : db::SQLHasRecords("SELECT TOP 1 ID FROM Stanze WHERE (ParentID = ?)", document_.Connection,
                                            ZoneID);
    if (!ha) AddCheck(Essenziali(), ZoneID, "", "Zona termica: Nessun locale assegnato");
}

void TControlliEdificio::CheckZones()
{
    liste_.ShowProgress("Verifica zone termiche");
    TVerificaDatiTable &E = Essenziali();
    auto &conn = document_.Connection;
    {
        auto q = db::NewSQLQuery(conn, "SELECT Edifici.ID, Tree.SubCount FROM Edifici LEFT JOIN (SELECT "
                                       "Count(Tree.ID) AS SubCount, Tree.ParentID FROM Tree WHERE Tree.Tipo = 124 "
                                       "GROUP BY Tree.ParentID ) AS Tree ON Edifici.ID = Tree.ParentID");
        liste_.OpenCheckDataSet(*q);
        if (q->Eof()) AddCheck(E, Nodo(119), "", "Nessun edificio inserito");
        for (; !q->Eof(); q->Next()) {
            KeepAlive();
            CheckRequiredValue(q->FieldByName("SubCount").Value(), E, q->FieldByName("ID").AsInteger(), "",
                               "Nessun subalterno inserito");
        }
    }
    // An electric plant covers the uses of the zones linked to it only: a zone
    // left out buys from the grid what the plant exports.
    if (Intero(db::LookupValue(conn, "SELECT COUNT(*) FROM Tree WHERE Tipo = 115 AND Scenario = 0")) > 0) {
        auto q = db::NewSQLQuery(conn, "SELECT [Zone].ID, Tree.Nome FROM [Zone] INNER JOIN Tree ON [Zone].ID = Tree.ID "
                                       "WHERE Tree.Scenario = 0 AND ([Zone].ID_FV IS NULL OR [Zone].ID_FV = 0) "
                                       "ORDER BY Tree.Posizione");
        liste_.OpenCheckDataSet(*q);
        for (; !q->Eof(); q->Next()) {
            KeepAlive();
            AddCheck(Importanti(), q->FieldByName("ID").AsInteger(), "edCentraleElettrica",
                     "Zona termica " + Testo(q->FieldByName("Nome").Value()) +
                         ": non collegata alla centrale elettrica, i suoi consumi elettrici non ne sono coperti");
        }
    }
    const bool diagnosi = GetTipoCalcolo() & 1;
    {
        auto q = db::NewSQLQuery(conn, "SELECT Subalterni.ID, Query.ZoneCount FROM Subalterni LEFT JOIN (SELECT "
                                       "[Zone].ParentID, Count([Zone].ID) AS ZoneCount FROM [Zone] GROUP BY "
                                       "[Zone].ParentID HAVING ([Zone].ParentID) Is Not Null) AS Query ON "
                                       "Subalterni.ID = Query.ParentID");
        liste_.OpenCheckDataSet(*q);
        for (; !q->Eof(); q->Next()) {
            KeepAlive();
            const int unita = q->FieldByName("ID").AsInteger();
            CheckRequiredValue(q->FieldByName("ZoneCount").Value(), E, unita, "", "Nessuna zona termica inserita");
            if (!diagnosi) continue;
            const int bollette =
                Intero(db::LookupValue(conn, "SELECT MIN(ID) FROM Tree WHERE Tipo = 152 AND ParentID = ?", unita));
            struct TTabella {
                const char *Tabella, *Griglia;
                std::vector<const char *> Campi;
            };
            const TTabella tabelle[] = {
                {"Subalterni_Fatture", "GridFatturaView",
                 {"Combustibile", "DataInizio", "DataFine", "Costo", "Consumo", "Prezzo"}},
                {"Subalterni_Elettrico", "GridElettricoView", {"DataInizio", "DataFine", "Costo", "Consumo", "Prezzo"}},
            };
            for (const TTabella &t : tabelle) {
                const std::string tabella = t.Tabella;
                auto f = db::NewSQLQuery(conn, "SELECT " + tabella + ".*, Tree.SubCount FROM " + tabella +
                                                   " LEFT JOIN (SELECT Count(Tree.ID) AS SubCount, Tree.ParentID "
                                                   "FROM Tree WHERE Tree.Tipo = 152 GROUP BY Tree.ParentID ) AS "
                                                   "Tree ON " + tabella + ".ID = Tree.ParentID WHERE " + tabella +
                                                   ".IDSubalterno = ?",
                                         unita);
                liste_.OpenCheckDataSet(*f);
                const bool fatture = tabella == "Subalterni_Fatture";
                for (; !f->Eof(); f->Next()) {
                    KeepAlive();
                    const TRecord r {*f};
                    auto banda = [&](int n) { return std::string(t.Griglia) + ".Bands[" + std::to_string(n) + "]"; };
                    // The bills' fuel is the first band; the other columns follow.
                    const int base = fatture ? 1 : 0;
                    CheckRequiredValue(r("DataInizio"), E, bollette, banda(base), "Fatture e bollette: data inizio");
                    CheckRequiredValue(r("DataFine"), E, bollette, banda(base + 1), "Fatture e bollette: data fine");
                    CheckRequiredValue(r("Costo"), E, bollette, banda(base + 2), "Fatture e bollette: costo annuale");
                    CheckRequiredValue(r("Consumo"), E, bollette, banda(base + 3), "Fatture e bollette: consumo");
                    CheckRequiredValue(r("Prezzo"), E, bollette, banda(base + 4), "Fatture e bollette: prezzo unitario");
                    if (fatture)
                        CheckRequiredValue(r("Combustibile"), E, bollette, banda(0), "Fatture e bollette: combustibile");
                }
            }
        }
    }
    if ((GetTipoVerifica() & 1) && document_.ControlMetodoCalcolo().IsSuperficiePiantaRichiesta()) {
        auto q = db::NewSQLQuery(conn, "SELECT * FROM Edifici");
        for (q->Open(); !q->Eof(); q->Next()) {
            CheckRequiredValue(q->FieldByName("SuperficiePianta").Value(), E, q->FieldByName("ID").AsInteger(),
                               "edAreaPianta", "Superficie in pianta dell'edificio al livello del terreno");
            KeepAlive();
        }
    }
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    auto z = db::NewSQLQuery(conn, "SELECT * FROM [Zone]");
    for (z->Open(); !z->Eof(); z->Next()) {
        KeepAlive();
        const TRecord r {*z};
        const int id = r.Int("ID");
        if (r.Null("ParentID")) {
            if (r.Bool("Riscaldata")) continue;
            bool tipoLocale = true;
            if (metodo.RichiedeVolumeNonRiscaldato(uint8_t(r.Int("Tipo")))) {
                CheckZoneHasRooms(id);
                tipoLocale = metodo.IsDM2015();
            }
            if (tipoLocale) CheckRequiredValue(r("TipoLocale"), E, id, "cmbTipoLocale", "Zona termica: tipo locale");
            continue;
        }
        CheckZoneHasRooms(id);
        if (!document_.IsCAD()) {
            CheckRequiredValue(r("Superficie"), E, id, "edArea", "Zona termica: superficie disperdente");
            CheckRequiredValue(r("Volume"), E, id, "edVolume", "Zona termica: volume lordo riscaldato");
        }
        CheckZoneVentilation(*z);
        CheckZoneHotWater(*z, id);
        if (diagnosi) CheckZoneAudit(id);
    }
}

void TControlliEdificio::CheckZoneAudit(int ZoneID)
{
    TVerificaDatiTable &E = Essenziali();
    auto &conn = document_.Connection;
    auto d = db::NewSQLQuery(conn, "SELECT Zone_Diagnosi.* FROM Zone_Diagnosi WHERE Zone_Diagnosi.IDZona = ?", ZoneID);
    liste_.OpenCheckDataSet(*d);
    const bool riga = !d->Eof();
    auto v = [&](const char *campo) { return riga ? d->FieldByName(campo).Value() : Variant::Null(); };
    const std::string p = "Zona termica: ";
    auto richiesto = [&](const char *campo, const char *controllo, const std::string &testo, bool zero = false) {
        CheckRequiredValue(v(campo), E, ZoneID, controllo, p + testo, zero);
    };
    switch (Intero(v("Funzionamento"))) {
    case 0:
        richiesto("TempSetPointInvernale", "edTempInvernale", "temperatura di set-point invernale");
        richiesto("TempSetPointEstiva", "edTempEstiva", "temperatura di set-point estiva");
        break;
    case 1:
        richiesto("TempSetPointInvernale", "edTempInvernaleMin3", "temperatura di set-point invernale");
        richiesto("TempSetPointEstiva", "edTempEstivaMin3", "temperatura di set-point estiva");
        richiesto("TempMediaInvernale", "edTempMediaInvernaleMin3", "temperatura di set-point media invernale");
        richiesto("TempMediaEstiva", "edTempMediaEstivaMin3", "temperatura di set-point media estiva");
        break;
    case 2:
        richiesto("TempSetPointInvernale", "edTempInvernaleMax3", "temperatura di set-point invernale");
        richiesto("TempSetPointEstiva", "edTempEstivaMax3", "temperatura di set-point estiva");
        richiesto("FrazioneOreInvernale", "edFrazioneOreInvernale", "frazione ore sett. periodo invernale");
        richiesto("FrazioneOreEstivo", "edFrazioneOreEstivo", "frazione ore sett. periodo estivo");
        break;
    default: break;
    }
    const int occupanti = Intero(v("Metodo"));
    if (occupanti == 0) richiesto("FattoreRiduzione", "edFattoreRiduzione", "fattore di riduzione");
    // The rows of a table of the zone's audit, each value checked in its band.
    auto tabella = [&](const char *sql, std::vector<std::tuple<const char *, const char *, const char *>> campi) {
        auto q = db::NewSQLQuery(conn, sql, ZoneID);
        liste_.OpenCheckDataSet(*q);
        for (; !q->Eof(); q->Next())
            for (const auto &[campo, controllo, testo] : campi)
                CheckRequiredValue(q->FieldByName(campo).Value(), E, ZoneID, controllo, p + testo);
        q->Close();
    };
    if (occupanti == 1) {
        richiesto("NumeroOccupanti", "edNumeroPersone", "numero di persone");
        richiesto("CoefficienteOccupanti", "edCoefficiente", "coefficiente di simultaneità");
        richiesto("ContributoOccupanti", "edContributo", "contributo sensibile");
        tabella("SELECT Zone_Apparecchiature.* FROM Zone_Apparecchiature WHERE Zone_Apparecchiature.IDZona = ?",
                {{"Apparecchiatura", "GridApparecchiatura.Bands[0]", "apparecchiatura"},
                 {"OreMedie", "GridApparecchiatura.Bands[1]", "ore medie accensione giornaliera"},
                 {"Potenza", "GridApparecchiatura.Bands[2]", "potenza"}});
    }
    tabella("SELECT Zone_CarichiTermici.* FROM Zone_CarichiTermici WHERE Zone_CarichiTermici.IDZona = ?",
            {{"EnergiaAnnuale", "GridCaricoView.Bands[2]", "energia annuale utilizzata per il carico termico"},
             {"FattoreRecupero", "GridCarico.Bands[3]", "fattore recupero zona per il carico termico"},
             {"Combustibile", "GridCarico.Bands[1]", "combustibile usato zona per il carico termico"}});
    auto mesiZero = [&](const char *campo, bool interi) {
        if (interi) {
            engine::TUNIMonthIntValues m;
            engine::StrToMonthlyIntW2(Testo(v(campo)), m);
            int valori[12];
            for (int i = 1; i <= 12; ++i) valori[i - 1] = m[i];
            return AllMonthsZero(valori);
        }
        engine::TUNIMonthValues m;
        engine::StrToMonthlyW4B(Testo(v(campo)), m);
        double valori[12];
        for (int i = 1; i <= 12; ++i) valori[i - 1] = m[i];
        return AllMonthsZero(valori);
    };
    if (Vero(v("ImpiantoIlluminazione"))) {
        if (mesiZero("OreAccensione", false)) AddCheck(E, ZoneID, "GridOre", p + "ore medie di accensione giornaliere");
        tabella("SELECT Zone_Illuminazione.* FROM Zone_Illuminazione WHERE Zone_Illuminazione.IDZona = ?",
                {{"Numero", "GridLampada.Bands[1]", "numero lampada"},
                 {"PotenzaNominale", "GridLampada.Bands[2]", "potenza nominale lampada"}});
    }
    if (Vero(v("ImpiantoControllo"))) richiesto("Classe", "cbClasse", "classe di efficienza", true);
    if (Vero(v("CalcoloACS"))) {
        richiesto("VolumeAcqua", "edVolumeRichiesto", "volume richiesto acqua calda");
        if (Vero(v("PeriodoInoccupazione")) && mesiZero("DatiInoccupazione", true))
            AddCheck(E, ZoneID, "GridPeriodo", p + "giorni di inoccupazione");
    }
    if (Vero(v("PeriodoInoccupazioneImpianto")) && mesiZero("DatiInoccupazioneImpianto", true))
        AddCheck(E, ZoneID, "GridPeriodoImpianto", p + "giorni di inoccupazione impianto");
}

void TControlliEdificio::CheckZoneVentilation(db::TDataSet &Zona)
{
    TVerificaDatiTable &E = Essenziali();
    const TRecord r {Zona};
    const int id = r.Int("ID");
    const std::string p = "Zona termica: ", f = "VentilazioneFrame.";
    auto richiesto = [&](const char *campo, const char *controllo, const char *testo, bool zero = false) {
        CheckRequiredValue(r(campo), E, id, f + controllo, p + testo, zero);
    };
    if (document_.ControlMetodoCalcolo().IsPortataMinimaRichiesta(engine::TUNIClasse(r.Int("Classificazione"))) ||
        !r.Null("PortataMinVentNaturale"))
        richiesto("PortataMinVentNaturale", "edPortataMinNaturale", "portata minima di progetto", true);
    else
        richiesto("Ricambi", "edPortataMinNaturale", "ricambi d'aria di progetto", true);
    richiesto("Fvet", "edFvet", "fattore di correzione fve,t");
    const int tipo = r.Int("TipoVentilazione");
    if (tipo != 1 && tipo != 2) return;
    richiesto("CoeffEspVento_e", "edCoeffEspVentoe", "coefficiente di esposizione al vento (e)");
    richiesto("CoeffEspVento_f", "edCoeffEspVentof", "coefficiente di esposizione al vento (f)");
    richiesto("EfficienzaReg_FCve", "edFCve", "fattore di efficienza di regolazione (FCve)");
    richiesto("TassoRicambio_n50", "edn50", "tasso di ricambio d'aria a 50 Pa (n50)");
    richiesto("DirezioneFlussoVentilazione", "cbDirezioneFlussoVent", "direzione del flusso ventilazione", true);
    const int direzione = r.Int("DirezioneFlussoVentilazione");
    const bool preriscaldamento = r.Bool("Preriscaldamento");
    if (direzione != 1 && preriscaldamento) {
        richiesto("TempImmissioneAriaInvernale", "edTImmissioneAriaInvernale", "Temperatura di immissione aria invernale");
        richiesto("TempImmissioneAriaEstiva", "edTImmissioneAriaEstiva", "Temperatura di immissione aria estiva");
    }
    if (r.Bool("FreeCooling")) richiesto("qvenight", "edqvenight", "Portata d'aria notturna");
    if (!preriscaldamento && direzione == 2 && r.Bool("ImpiantoClimatizzazioneVentilazione"))
        richiesto("EtaV", "edEtaV", "efficienza recuperatore di calore");
    if (tipo == 2)
        richiesto("TassoRicambio_nSegnato", "ednSegnato", "Tasso di ricambio d'aria medio giornaliero (n)");
}

void TControlliEdificio::CheckZoneEPacsLimit(db::TDataSet &Zona)
{
    TVerificaDatiTable &E = Essenziali();
    const TRecord r {Zona};
    const int id = r.Int("ID"), c = r.Int("Classificazione");
    if (!document_.ControlMetodoCalcolo().IsLimiteEPacsApplicabile(engine::TUNIClasse(c))) return;
    const std::string p = "Zona termica: ";
    if (!document_.IsMetodoEmiliaRomagna()) {
        CheckRequiredValue(r("EPacsNum"), E, id, "cePostiLetto", p + "numero posti letto calcolo limite EPacs");
        return;
    }
    const int param = r.Int("EPacsParam");
    if (!Tra(c, {4, 9, 10, 11, 12}) && param == 0)
        AddCheck(E, id, "cbEPacsParam", p + "destinazione d'uso calcolo limite EPacs");
    if (!(c == 13 && param == 12)) {
        const char *nome = Tra(c, {4, 9})          ? "addetti"
                           : Tra(c, {6, 7, 8})     ? "ospiti"
                           : Tra(c, {10, 11, 12})  ? "docce installate"
                           : c == 13               ? "bambini"
                                                   : "letti";
        CheckRequiredValue(r("EPacsNum"), E, id, "ceEPacsNum",
                           p + "numero " + nome + " calcolo limite EPacs");
    }
    if (Tra(c, {6, 7, 8}))
        CheckRequiredValue(r("EPacsNum2"), E, id, "ceEPacsNum2", p + "numero pasti calcolo limite EPacs");
    if (Tra(c, {3, 5, 8, 10, 11, 12}) || (c == 13 && param != 12))
        CheckRequiredValue(r("EPacsGiorni"), E, id, "ceEPacsGiorni",
                           p + "Numero di giorni di attività calcolo limite EPacs");
}

void TControlliEdificio::CheckZonePlantsWithoutService(int ZoneID)
{
    auto q = db::NewSQLQuery(document_.Connection,
                             "SELECT Zone_Centrali.*, Tree.Nome FROM Zone_Centrali INNER JOIN Tree ON Tree.ID = "
                             "Zone_Centrali.IDCentrale WHERE ((Zone_Centrali.IDZona = ?) AND (Zone_Centrali.Servizi = "
                             "0)) ORDER BY Zone_Centrali.Posizione",
                             ZoneID);
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        AddCheck(Essenziali(), ZoneID, "GridCentrale",
                 "Zona termica: la centrale termica \"" + Testo(q->FieldByName("Nome").Value()) +
                     "\" non copre alcun servizio");
    }
}

void TControlliEdificio::CheckZoneHotWater(db::TDataSet &Zona, int ZoneID)
{
    TVerificaDatiTable &E = Essenziali();
    const TRecord r {Zona};
    CheckZoneEPacsLimit(Zona);
    CheckZonePlantsWithoutService(ZoneID);
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    if (!r.Bool("RiscaldamentoAssente")) {
        bool contabilizzate = false;
        CheckZoneService(ZoneID, 0, contabilizzate);
        if (!contabilizzate && metodo.UsaRipartizioneMillesimi())
            CheckRequiredValue(r("Millesimi"), E, ZoneID, "ceMillesimi",
                               "Zona termica: fattore di ripartizione energia termica");
    }
    const int c = r.Int("Classificazione");
    const bool produzione = r.Bool("ProduzioneACS"), assente = r.Bool("ACSAssente");
    if (metodo.IsResidenziale(engine::TUNIClasse(c))) {
        if (!produzione)
            AddCheck(E, ZoneID, "cbProduzioneACS", "Produzione ACS obbligatoria per edifici residenziali");
    } else if (produzione && assente) {
        AddCheck(E, ZoneID, "cbProduzioneACS",
                 "Produzione ACS non prevista se impianto non presente per edifici non residenziali");
    }
    if (produzione) {
        if (!Tra(c, {0, 1, 2, 4, 9}))
            CheckRequiredValue(r("VolumeAcqua"), E, ZoneID, "ceVolumeAcqua", "Zona termica: volume richiesto acqua calda");
        bool nessuno = false;
        if (!assente) CheckZoneService(ZoneID, 1, nessuno);
    }
    if (!r.Bool("RaffrescamentoAssente")) {
        bool nessuno = false;
        CheckZoneService(ZoneID, 2, nessuno);
    }
}

void TControlliEdificio::CheckZoneService(int ZoneID, int S, bool &AllMetered)
{
    TVerificaDatiTable &E = Essenziali();
    auto &conn = document_.Connection;
    const std::string n = kServizi[S], p = "Zona termica: ";
    AllMetered = false;
    auto centrali = db::NewSQLQuery(conn,
                                    "SELECT EsisteContabilizzazione FROM CentraliTermiche INNER JOIN Zone_Centrali ON "
                                    "Zone_Centrali.IDCentrale = CentraliTermiche.ID WHERE ((Zone_Centrali.IDZona = ?) "
                                    "AND (((Zone_Centrali.Servizi \\ (2^?)) Mod 2) <> 0))",
                                    Variant::Array({Variant(ZoneID), Variant(S)}));
    centrali->Open();
    std::vector<bool> contabilizzazione;
    for (; !centrali->Eof(); centrali->Next()) contabilizzazione.push_back(Vero(centrali->FieldByName("EsisteContabilizzazione").Value()));
    if (contabilizzazione.empty())
        AddCheck(E, ZoneID, "GridCentrale", p + "il servizio " + n + " non è associato ad una centrale termica", 0,
                 false);
    else if (contabilizzazione.size() > 1)
        AddCheck(E, ZoneID, "GridCentrale", p + "il servizio " + n + " è associato a più di una centrale termica", 0,
                 false);
    if (S == 0) {
        AllMetered = true;
        for (bool c : contabilizzazione) {
            KeepAlive();
            if (!c) {
                AllMetered = false;
                break;
            }
        }
    }
    const char *const prefissi[3] = {"FrameDistrRisc.", "FrameDistrACS.", "FrameDistrRaff."};
    const char *const suffissi[3] = {"", "ACS", "Raff"};
    const std::string P = prefissi[S], X = suffissi[S];
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    auto d = db::NewSQLQuery(conn,
                             "SELECT Distribuzione.ID AS IDDistribuzione, Distribuzione.Fluido, "
                             "Distribuzione.MetodoCalcoloTemperatura, Distribuzione.MetodoCalcoloDistribuzione, "
                             "Distribuzione.Tf, Distribuzione.Tr, Distribuzione.Portata, Distribuzione.RDis, "
                             "Zone_Sistemi.REmiss, Zone_Sistemi.P, Zone_Sistemi.NumTerm, Zone_Sistemi.femb, "
                             "Zone_Sistemi.RReg, Zone_Sistemi.Regolazione, Zone_Sistemi.TerminaliIndex, "
                             "Zone_Sistemi.PCalcolata FROM Distribuzione INNER JOIN Zone_Sistemi ON "
                             "Distribuzione.IDSistema = Zone_Sistemi.ID WHERE ((Zone_Sistemi.ParentID = ?) AND "
                             "(Distribuzione.Servizio = ?)) ORDER BY Zone_Sistemi.ID",
                             Variant::Array({Variant(ZoneID), Variant(S)}));
    int posizione = 0;
    for (d->Open(); !d->Eof(); d->Next(), ++posizione) {
        KeepAlive();
        const TRecord r {*d};
        const std::string I = S == 0 ? "|" + std::to_string(posizione) : std::string();
        const int fluidi = r.Int("Fluido"), terminali = r.Int("TerminaliIndex");
        const int idDistr = r.Int("IDDistribuzione");
        auto richiesto = [&](const char *campo, const std::string &controllo, const std::string &testo,
                             bool zero = false) { CheckRequiredValue(r(campo), E, ZoneID, controllo, testo, zero); };
        auto tubazioni = [&](int fluido) {
            return db::SQLHasRecords("SELECT TOP 1 ID FROM Distribuzione_Tubazioni WHERE ((ParentID = ?) AND (Fluido = ?))",
                                     conn, Variant::Array({Variant(idDistr), Variant(fluido)}));
        };
        if (S != 1) {
            if (terminali == 0) richiesto("REmiss", "edREmiss" + X + I, p + "rendimento di emissione " + n);
            if (!(S == 0 && r.Bool("PCalcolata")))
                richiesto("P", "ceP" + X + I, p + "potenza progetto unità terminali " + n, true);
            richiesto("NumTerm", "ceNumTerm" + X + I, p + "numero unità terminali " + n, true);
        }
        if (S == 0 && terminali >= 11 && terminali <= 14)
            richiesto("femb", "edFattoreCorrettivoEtaE" + X + I, p + "fattore correttivo rendimento emissione " + n, true);
        if (S != 1) {
            if (r.Int("Regolazione") == 0) richiesto("RReg", "ceRReg" + X + I, p + "rendimento regolazione " + n);
            if ((fluidi & 2) && !tubazioni(1))
                AddCheck(E, ZoneID, P + "gbDistribuzioneAria" + I, p + "tubazioni aria distribuzione " + n);
            if (fluidi & 1) {
                richiesto("Tf", P + "ceTf" + I, p + "temperatura mandata distribuzione acqua " + n);
                richiesto("Tr", P + "ceTr" + I, p + "temperatura ritorno distribuzione acqua " + n);
                if (r.Int("MetodoCalcoloTemperatura") == 0)
                    richiesto("Portata", P + "edPortata" + I, p + "portata distribuzione " + n);
            }
        }
        if (fluidi & 1) {
            const bool analitica = metodo.IsDistribuzioneAnalitica(r.Int("MetodoCalcoloDistribuzione"));
            if (analitica && !tubazioni(0)) {
                bool centrale = false;
                if (document_.IsMetodoLiguria())
                    centrale = Intero(db::LookupValue(
                                   conn,
                                   "SELECT COUNT(Distribuzione_Tubazioni.ID) FROM Distribuzione_Tubazioni INNER JOIN "
                                   "(Zone_Centrali INNER JOIN Distribuzione ON Zone_Centrali.IDCentrale = "
                                   "Distribuzione.IDCentrale) ON Distribuzione_Tubazioni.ParentID = Distribuzione.ID "
                                   "WHERE (Zone_Centrali.IDZona = ?) AND (Distribuzione.Servizio = ?)",
                                   Variant::Array({Variant(ZoneID), Variant(S)}))) != 0;
                if (!centrale)
                    AddCheck(E, ZoneID, P + "gbDistribuzioneAcqua" + I, p + "tubazioni acqua distribuzione " + n);
            }
            // Hot water is water already: "acqua" once.
            if (!analitica)
                richiesto("RDis", P + "ceRDis" + I,
                          p + "rendimento di distribuzione " + (S == impianti::kServizioACS ? n : "acqua " + n));
        }
    }
}

} // namespace kelvo::editor
