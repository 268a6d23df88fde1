// Steps 7 and 8: electric plants, heating plants with their tanks, generators and distributions.
//
// Heating plants are loaded only when a zone names them; tanks, generators
// and distributions of plants that were not loaded are skipped. The database
// keeps pipe and duct sizes in cm and the recovery efficiency in percent;
// the engine wants metres, square metres and fractions.

#include "document/loader/EngineLoader.h"
#include "document/loader/EngineLoaderCampi.h"

#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/Tubazioni.h"

#include <map>
#include <numbers>
#include <string>

namespace kelvo::engine {

namespace {

using namespace campi;



// An integer code of the row as one of the Massimo + 1 values of an engine
// list. A code outside the list would reach the engine as a value it has no
// meaning for, so the load ends here with the element named.

// Where a tank or a pipe stands, from its zone column: Null outside, 0 the
// plant room, any other value inside the zone of that ID.
struct TUbicazione {
    // Cast straight to TUNITubazioneUbicazione for pipes and to TUNIAccumuloUbicazione for tanks,
    // so both engine lists have to keep this order.
    int Codice;  // 0 zone, 1 plant room, 2 outside (the order of both engine lists)
    int32_t IDZona;
};
// Null in the zone column gives {2, 0}, 0 gives {1, 0} and 37 gives {0, 37}. The zone ID is
// non-zero only for an element that stands inside a zone.
TUbicazione Ubicazione(db::TDataSet &Record, const char *Campo)
{
    // Null is tested before the number is read, because Intero turns a Null column into 0 and an
    // outdoor element would then count as one in the plant room.
    if (Nullo(Record, Campo)) return {2, 0};
    const int32_t id = Intero(Record, Campo);
    if (id == 0) return {1, 0};
    return {0, id};
}

// Shared by air ducts and water pipes, so every pipe query has to select ID_Zona. The zone ID is
// written even when it is 0, so place and zone always come from the same row.
void ImpostaUbicazione(IUNITubazione &Tubo, db::TDataSet &Record)
{
    const TUbicazione u = Ubicazione(Record, "ID_Zona");
    Tubo.SetUbicazione(TUNITubazioneUbicazione(u.Codice));
    Tubo.SetIDZonaTermica(u.IDZona);
}


// The code of the pipes of each carrier in Distribuzione_Tubazioni.Fluido.
constexpr int kTubiAcqua = 0;
constexpr int kTubiAria = 1;

// The upper limits handed to Codice are the last enumerators of the engine lists. An enumerator
// appended after one of them is refused at load until its limit here moves too.
constexpr int kMaxTipoTubazione = int(TUNITubazioneTipo::ueTubazioneInterrata);
constexpr int kMaxTipoFlusso = int(TUNITipoFlusso::ueVentilazioneBilanciata);
constexpr int kMaxRegolazione = int(TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaByPass);
constexpr int kMaxMetodo = int(TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico);
constexpr int kMaxPompa = int(TUNIDistribuzionePompaFunzionamento::ueDistribuzionePompaFunzionamentoLetturaTemperature);

} // namespace

// ---------------------------------------------------------------------------
// Step 7: electric plants

void TEngineLoader::LoadGeneratoreFV(IUNICentraleElettrica &Centrale, db::TDataSet &Record)
{
    IUNIGeneratoreFVPtr g = Centrale.GetGeneratori()->Add();
    g->SetID(Intero(Record, "ID"));
    // The engine computes production only when Tipologia is 1 and MetodoCalcolo is 0. Tipologia 1
    // with MetodoCalcolo 2 goes to the external branch, and so does a Null Tipologia, which reads
    // 0.
    if (Intero(Record, "Tipologia") != 1 || Intero(Record, "MetodoCalcolo") != 0) {
        // Production given from outside: the engine only carries it.
        g->SetCalcoloEsterno(true);
        TUNIMonthValues epv;
        // The twelve monthly values sit in one text column and are unpacked here. Epv and Albedo
        // use different text formats, hence the two different parsers.
        StrToMonthlyW5B(Testo(Record, "Epv"), epv);
        g->GetQelout()->SetValues(epv);
    } else {
        // Orientation, tilt, albedo and system efficiency are inputs of the engine's own
        // calculation, so they are read only in this branch.
        g->SetCalcoloEsterno(false);
        g->SetAzimuth(Reale(Record, "solOrientamento"));
        g->SetTilt(Reale(Record, "solInclinazione"));
        TUNIMonthValues albedo;
        StrToMonthlyW4(Testo(Record, "Albedo"), albedo);
        g->GetAlbedo()->SetValues(albedo);
        g->SetFattoreEfficienzaSistema(Reale(Record, "EfficienzaSistema"));
    }
    // Outside the branches on purpose of the data: collecting area and power are passed for
    // external production as well as for calculated production.
    g->SetPotenzaPicco(Reale(Record, "AreaCaptante"), Reale(Record, "Potenza"));
}

// Reads one row per generator and derives the plants from the IDCentrale column. It has to run
// before LoadCentraliTermiche, which looks up each heating plant's electric plant by ID among
// those added here.
void TEngineLoader::LoadCentraliElettriche()
{
    // A plant is created by its first generator: one without generators is
    // never loaded. Plants at the same tree position interleave their rows;
    // each ID still gets one plant, which holds all its generators.
    std::map<int32_t, IUNICentraleElettricaPtr> centrali;
    // The plant of the previous row, kept so that consecutive rows of one plant skip the map
    // lookup.
    IUNICentraleElettricaPtr centrale;
    // Tree is the plant's node and Tree_1 the generator's node directly below it. Both must be
    // outside the scenarios, so a scenario generator under a real plant is left out.
    PerOgniRiga("SELECT Tree.ID AS IDCentrale, GeneratoriElettrici.* FROM GeneratoriElettrici INNER JOIN "
                "(Tree AS Tree_1 INNER JOIN (Tree INNER JOIN CentraliElettriche ON Tree.ID = CentraliElettriche.ID) "
                "ON Tree_1.ParentID = Tree.ID) ON GeneratoriElettrici.ID = Tree_1.ID "
                "WHERE Tree.Scenario = False AND Tree_1.Scenario = False ORDER BY Tree.Posizione, Tree_1.Posizione",
                [&](db::TDataSet &r) {
                    const int32_t id = Intero(r, "IDCentrale");
                    // With rows of plants 5, 8, 5, the first two each add a plant. The third
                    // differs from the current plant 8, finds 5 in the map and adds its generator
                    // there, so no second plant 5 appears.
                    if (!centrale || centrale->GetID() != id) {
                        // A reference into the map: operator[] creates an empty entry for a new
                        // ID, and assigning to c below stores the plant in the map itself.
                        IUNICentraleElettricaPtr &c = centrali[id];
                        if (!c) {
                            c = FEngine->GetCentraliElettriche()->Add();
                            c->SetID(id);
                        }
                        centrale = c;
                    }
                    LoadGeneratoreFV(*centrale, r);
                });
}

// ---------------------------------------------------------------------------
// Distributions and their pipes

void TEngineLoader::LoadDistribuzioneImpianto(db::TADOConnection &Connection, IUNIDistribuzione &Distribuzione,
                                              db::TDataSet &Record)
{
    // Fluido holds a set, not a single choice. A network carrying both air and water goes through
    // both blocks below and fills both pipe lists.
    const TUNIFluidiTermovettori fluidi = IntegerToFluidi(Intero(Record, "Fluido"));
    Distribuzione.SetFluidoTermovettore(fluidi);

    if (fluidi.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria)) {
        Distribuzione.SetPda(Reale(Record, "PdAria"));
        // The duct's type data come from Tubazioni, while length, place, flow type and V come from
        // the row that places it in this distribution.
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
            Connection,
            "SELECT Tubazioni.*, Distribuzione_Tubazioni.l, Distribuzione_Tubazioni.ID_Zona, "
            "Distribuzione_Tubazioni.DirezioneFlusso, Distribuzione_Tubazioni.V FROM Distribuzione_Tubazioni "
            "INNER JOIN Tubazioni ON Distribuzione_Tubazioni.TuboID = Tubazioni.ID "
            "WHERE (Distribuzione_Tubazioni.ParentID = ?) AND (Distribuzione_Tubazioni.Fluido = ?)",
            Variant::Array({Variant(Intero(Record, "ID")), Variant(kTubiAria)}));
        q->Open();
        const IUNITubazioniPtr condotti = Distribuzione.GetTubazioniAria();
        for (q->First(); !q->Eof(); q->Next()) {
            const std::string elemento = Nome("Condotto", *q);
            IUNITubazionePtr t = condotti->Add();
            t->SetID(Intero(*q, "ID"));
            t->SetTipo(Codice<TUNITubazioneTipo>(*q, "TipoTubazione", kMaxTipoTubazione, elemento));
            ImpostaUbicazione(*t, *q);
            // A duct counts as insulated when n is above 0; a Null n reads 0 and leaves it bare.
            t->SetIsolata(Intero(*q, "n") > 0);
            t->SetU(Reale(*q, "U"));
            t->SetL(Reale(*q, "l"));
            t->SetTipoFlusso(Codice<TUNITipoFlusso>(*q, "DirezioneFlusso", kMaxTipoFlusso, elemento));
            t->SetV(Reale(*q, "V"));
            // Any non-zero Forma is a rectangular duct with sides a and b; 0, and so Null too, is
            // a round one with diameter d.
            if (Intero(*q, "Forma") != 0) {
                const double a = Reale(*q, "a"), b = Reale(*q, "b");
                // Sides of 40 and 20 cm give a perimeter of 2 * 60 / 100 = 1.2 m and a section of
                // 800 / 10000 = 0.08 square metres.
                t->SetP(2 * (a + b) / 100);
                t->SetSezione(a * b / 10000);
            } else {
                const double d = Reale(*q, "d");
                // A diameter of 20 cm gives a perimeter of about 0.628 m. Dividing by 200 turns
                // the diameter in cm into a radius in metres, here 0.1, for a section of about
                // 0.0314 square metres.
                t->SetP(std::numbers::pi * d / 100);
                t->SetSezione(std::numbers::pi * (d / 200) * (d / 200));
            }
        }
    }

    if (fluidi.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua))
        LoadDistribuzione(Connection, Distribuzione, Record, false);
}

// Sets temperatures, method and pump operation first, then the pipes, which are loaded only under
// the analytic method. Three questions steer it: whether the network carries hot water, whether it
// belongs to a plant or to a zone system, and whether the record is a scenario's.
void TEngineLoader::LoadDistribuzione(db::TADOConnection &Connection, IUNIDistribuzione &Distribuzione,
                                      db::TDataSet &Record, bool Scenario)
{
    const std::string elemento = Nome("Distribuzione", Record);
    // The services come from the distribution object, not from the record. Nothing here sets them,
    // so the object must already carry its service when it is passed in.
    const TUNIServizi servizi = Distribuzione.GetServizi();
    const bool acquaCalda = servizi.Contains(TUNIServizio::ueServizioAcquaCalda);
    // A filled IDCentrale marks a plant's network; Null marks the network of a zone system.
    const bool centrale = !Nullo(Record, "IDCentrale");

    if (acquaCalda) {
        // Hot water runs at fixed temperatures whatever the record says.
        Distribuzione.SetRegolazioneTemperatura(TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaAmbiente);
        Distribuzione.SetTfdes(48);
        Distribuzione.SetTrdes(48);
    } else {
        // The flag can be true only for a plant network outside the scenarios; in the other cases
        // the tests before it stop the evaluation and the column is not read.
        Distribuzione.SetUsaDatiUtenza(!Scenario && centrale && Logico(Record, "UsaDatiUtenza"));
        Distribuzione.SetRegolazioneTemperatura(
            Codice<TUNIRegolazioneTemperatura>(Record, "MetodoCalcoloTemperatura", kMaxRegolazione, elemento));
        Distribuzione.SetTfdes(Reale(Record, "Tf"));
        Distribuzione.SetTrdes(Reale(Record, "Tr"));
        Distribuzione.SetPortata(Reale(Record, "Portata"));
    }

    // A record shape without this column takes the analytic method. A column that is present but
    // Null reads 0 instead and selects the first method of the list.
    const TUNIDistribuzioneMetodo metodo =
        Record.FindField("MetodoCalcoloDistribuzione")
            ? Codice<TUNIDistribuzioneMetodo>(Record, "MetodoCalcoloDistribuzione", kMaxMetodo, elemento)
            : TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico;
    Distribuzione.SetMetodo(metodo);
    const bool analitico = metodo == TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico;

    // A plant network under another method gets no water-side Pdw from here; a zone system's
    // network gets it under every method.
    if (analitico || !centrale) Distribuzione.SetPdw(Reale(Record, "PdAcqua"));
    // A zone system's own network: its efficiency is given.
    if (!Scenario && !centrale) Distribuzione.SetetaD(Reale(Record, "RDis"));

    // Only hot water under the analytic method has the wider choice of pump modes from
    // AttivazioneRicircolo. Every other network, analytic heating included, has just two,
    // intermittent or continuous, from ArrestoPompa.
    if (acquaCalda && analitico)
        Distribuzione.SetPompaFunzionamento(
            Codice<TUNIDistribuzionePompaFunzionamento>(Record, "AttivazioneRicircolo", kMaxPompa, elemento));
    else
        Distribuzione.SetPompaFunzionamento(
            Logico(Record, "ArrestoPompa") ? TUNIDistribuzionePompaFunzionamento::ueDistribuzionePompaFunzionamentoIntermittente
                                           : TUNIDistribuzionePompaFunzionamento::ueDistribuzionePompaFunzionamentoContinuo);

    const IUNITubazioniPtr tubi = Distribuzione.GetTubazioniAcqua();
    // Emptied before the method is tested, so loading the same distribution again neither doubles
    // its water pipes nor leaves old ones behind when the method is no longer analytic.
    tubi->Clear();
    if (!analitico) return;

    // The scenario tables mirror the ordinary ones column for column as far as this query goes, so
    // only the names change. The names spliced into the SQL are these fixed texts; the values
    // travel as parameters.
    const std::string t = Scenario ? "ScenariDistribuzione_Tubazioni" : "Distribuzione_Tubazioni";
    const std::string d = Scenario ? "ScenariDistribuzione" : "Distribuzione";
    // The diameter is that of the placed pipe and is renamed Di because Tubazioni.* brings a
    // column d of its own, the one the air ducts read.
    const std::string colonne =
        t + ".l, " + t + ".ID_Zona, " + t + ".D AS Di, " + t + ".krh, " + t + ".ID_Zona_Recuperi";
    // The first marker is the distribution's ID and the second the carrier code, the order in
    // which the parameter array below gives them.
    const std::string filtro = " WHERE (" + t + ".ParentID = ?) AND (" + t + ".Fluido = ?)";
    // FindField comes first because not every record shape has IDSistema; the Null test is reached
    // only when the column exists.
    const bool sistema = acquaCalda && Record.FindField("IDSistema") && !Nullo(Record, "IDSistema");
    // A zone system's hot-water pipes name no pipe type: bare, U 0.
    const std::string sql =
        sistema ? "SELECT " + colonne + ", 0 AS TipoTubazione, 0 AS U, 0 AS n FROM (" + t + " INNER JOIN " + d +
                      " ON " + t + ".ParentID = " + d + ".ID) INNER JOIN Zone_Sistemi ON " + d +
                      ".IDSistema = Zone_Sistemi.ID" + filtro
                : "SELECT Tubazioni.*, " + colonne + " FROM " + t + " INNER JOIN Tubazioni ON " + t +
                      ".TuboID = Tubazioni.ID" + filtro;
    std::unique_ptr<db::TQXQuery> q =
        db::NewSQLQuery(Connection, sql, Variant::Array({Variant(Intero(Record, "ID")), Variant(kTubiAcqua)}));
    q->Open();
    // Recoverable losses are read for heating and hot water only; the pipes of a cooling network
    // keep what the engine gave them at creation.
    const bool recuperi = acquaCalda || servizi.Contains(TUNIServizio::ueServizioRiscaldamento);
    for (q->First(); !q->Eof(); q->Next()) {
        IUNITubazionePtr p = tubi->Add();
        // The query for a zone system's hot-water pipes selects no ID, so those pipes are left
        // without one.
        if (q->FindField("ID")) p->SetID(Intero(*q, "ID"));
        // A code of -1 in distribution 12 ends the load with "Tubazione di Distribuzione 12:
        // valore -1 non valido per TipoTubazione".
        p->SetTipo(Codice<TUNITubazioneTipo>(*q, "TipoTubazione", kMaxTipoTubazione, "Tubazione di " + elemento));
        ImpostaUbicazione(*p, *q);
        p->SetIsolata(Intero(*q, "n") > 0);
        p->SetU(Reale(*q, "U"));
        // From cm to metres: 2.5 becomes 0.025.
        p->SetD(Reale(*q, "Di") / 100);
        p->SetL(Reale(*q, "l"));
        if (recuperi) {
            p->Setkrh(Reale(*q, "krh"));
            p->SetIDZonaTermicaRec(Intero(*q, "ID_Zona_Recuperi"));
        }
    }
}

// ---------------------------------------------------------------------------
// Step 8: heating plants

void TEngineLoader::LoadCentraliTermiche()
{
    // The plants added in pass 1, by ID. The later passes use it both to find the plant of a row
    // and to drop rows of plants that were not loaded.
    std::map<int32_t, IUNICentraleTermicaPtr> centrali;
    // Each later query must supply a column IDCentrale. The lookup uses find, not operator[], so
    // an unknown ID answers null and leaves no empty entry in the map.
    const auto caricata = [&](db::TDataSet &r) -> IUNICentraleTermicaPtr {
        const auto it = centrali.find(Intero(r, "IDCentrale"));
        return it == centrali.end() ? nullptr : it->second;
    };

    // Pass 1: the plants some zone names, with their electric link, sharing rules and air-handling unit.
    PerOgniRiga(
        "SELECT CentraliTermiche.* FROM Tree INNER JOIN (CentraliTermiche INNER JOIN (SELECT DISTINCT IDCentrale "
        "FROM Zone_Centrali) AS Zone_Centrali ON CentraliTermiche.ID = Zone_Centrali.IDCentrale) "
        "ON Tree.ID = CentraliTermiche.ID WHERE Tree.Scenario = False ORDER BY Tree.Posizione",
        [&](db::TDataSet &r) {
            IUNICentraleTermicaPtr c = FEngine->GetCentraliTermiche()->Add();
            const int32_t id = Intero(r, "ID");
            c->SetID(id);
            centrali[id] = c;

            // The link is resolved at this moment, so the electric plants have to be in the engine
            // already. A Null ID_FV is looked up as 0.
            c->GetCentraleElettrica()->SetCentraleElettrica(
                FEngine->GetCentraliElettriche()->FindByID(Intero(r, "ID_FV")));

            // Sharing rules are set only when the engine is not in its DM2015 mode and reports no
            // metering. The Emilia-Romagna method shares heating and hot water by useful floor
            // area; otherwise heating goes by factor and the hot-water rule is left untouched.
            if (!FEngine->IsDM2015() && !FEngine->IsContabilizzazionePresente(Logico(r, "EsisteContabilizzazione"))) {
                if (FDocument.IsMetodoEmiliaRomagna()) {
                    c->SetRipartizioneRiscaldamento(TUNIRipartizioneTipo::ueRipartizioneSuperficieUtile);
                    c->SetRipartizioneAcquaCalda(TUNIRipartizioneTipo::ueRipartizioneSuperficieUtile);
                } else {
                    c->SetRipartizioneRiscaldamento(TUNIRipartizioneTipo::ueRipartizioneFattore);
                }
            }

            // The unit needs both the heating service and its own flag. TipoSistema 3 (heating and
            // hot water) passes the first test; 6 (hot water and cooling) fails it, so UTAPresente
            // then has no effect.
            c->SetHasUTA(ServiziDa(Intero(r, "TipoSistema")).Contains(TUNIServizio::ueServizioRiscaldamento) &&
                         Logico(r, "UTAPresente"));
            if (c->GetHasUTA()) {
                const IUNIUTAPtr u = c->GetUTA();
                u->Setqsup(Reale(r, "PortataNomMandata"));
                u->SetPsup(Reale(r, "AssorbimentoEleMandata"));
                u->Setqext(Reale(r, "PortataNomRipresa"));
                u->SetPext(Reale(r, "AssorbimentoEleRipresa"));
                u->SetqRec(Reale(r, "PortataNomRecuperatore"));
                // From percent to fraction: 65 becomes 0.65.
                u->SetetaRec(Reale(r, "EfficienzaNomRecuperatore") / 100);
                u->SetBatteriaRiscaldamento(Logico(r, "BatteriaRisc"));
                u->SetBatteriaRiscaldamentoUmidifica(Logico(r, "BatteriaRiscUmi"));
                // Left empty (and in a document older than the field) the
                // coil takes the primary heating network's flow temperature.
                if (r.FindField("TfBatteriaRisc") && !Nullo(r, "TfBatteriaRisc"))
                    u->SetTfBatteria(Reale(r, "TfBatteriaRisc"));
                u->SetBatteriaRaffreddamento(Logico(r, "BatteriaRaff"));
            }
        });

    // Pass 2: storage tanks; a tank's tree parent is a folder under its plant.
    PerOgniRiga("SELECT Accumuli.*, Tree_1.ParentID AS IDCentrale FROM (Tree INNER JOIN Accumuli ON "
                "Tree.ID = Accumuli.ID) INNER JOIN Tree AS Tree_1 ON Tree.ParentID = Tree_1.ID "
                "WHERE Tree.Scenario = False AND Tree_1.Scenario = False ORDER BY Tree_1.ParentID, Tree.Posizione",
                [&](db::TDataSet &r) {
                    const IUNICentraleTermicaPtr c = caricata(r);
                    // The query returns the tanks of all plants outside the scenarios, including
                    // those no zone names; these are skipped here, before their loss data are
                    // checked, so an incomplete unused tank does not stop the load.
                    if (!c) return;
                    const int32_t id = Intero(r, "ID");
                    double kboll;
                    // A coefficient marked as known is taken as stored; otherwise it is derived
                    // from the surface, conductivity and thickness of the insulation.
                    if (Logico(r, "KNoto")) {
                        kboll = Reale(r, "k");
                    } else {
                        // The columns are passed as Variants rather than through Reale, which
                        // would turn a missing value into 0 and hide that it was never entered.
                        const Variant k = CalcolaAccK(r.FieldByName("Ss").AsVariant(),
                                                      r.FieldByName("Lambda").AsVariant(),
                                                      r.FieldByName("d").AsVariant());
                        // Without it the tank's losses would be undefined in every month.
                        if (k.IsNullOrEmpty())
                            throw EUNIException("Accumulo " + std::to_string(id) +
                                                ": coefficiente di perdita non noto e non calcolabile: servono "
                                                "superficie, conduttività e spessore (maggiore di zero) dell'isolante");
                        kboll = k.AsFloat();
                    }

                    IUNIAccumuloPtr a = c->GetAccumuli()->Add();
                    a->SetID(id);
                    a->SetServizi(ServiziDa(Intero(r, "TipoSistema")));
                    a->SetVnom(Reale(r, "V"));
                    a->Setkboll(kboll);
                    a->SetTs(Reale(r, "Ts"));
                    // Tanks name their zone in IDZona, pipes in ID_Zona; the meaning of Null, 0
                    // and an ID is the same for both.
                    const TUbicazione u = Ubicazione(r, "IDZona");
                    a->SetUbicazione(TUNIAccumuloUbicazione(u.Codice));
                    a->SetIDZonaTermica(u.IDZona);
                    // Vbu and Integrazione are read for solar tanks only; any other tank keeps the
                    // type it was created with.
                    if (Logico(r, "Solare")) {
                        a->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
                        a->SetVbu(Reale(r, "Vbu"));
                        a->SetIntegrazione(Intero(r, "Integrazione"));
                    }
                });

    // Pass 3: generators, whose services then decide which primary networks the plant keeps.
    PerOgniRiga("SELECT GeneratoriTermici.*, Tree.ParentID AS IDCentrale FROM Tree INNER JOIN GeneratoriTermici "
                "ON Tree.ID = GeneratoriTermici.ID WHERE Tree.Scenario = False ORDER BY Tree.ParentID, Tree.Posizione",
                [&](db::TDataSet &r) {
                    // A generator's tree parent is the plant itself, with no folder between as for
                    // tanks. Passing false for SolareFirst keeps solar generators in their tree
                    // position.
                    if (const IUNICentraleTermicaPtr c = caricata(r)) LoadGeneratore(FEngine, c, false, r);
                });

    // Pass 4: primary distributions of the services the plant provides, then the secondary ones.
    db::TADOConnection &conn = FDocument.Connection;
    PerOgniRiga("SELECT * FROM Distribuzione WHERE (IDCentrale IS NOT NULL) AND (Primario = True) "
                "ORDER BY IDCentrale, Servizio",
                [&](db::TDataSet &r) {
                    const IUNICentraleTermicaPtr c = caricata(r);
                    if (!c) return;
                    // Read after pass 3 because the generators determine the services. Run
                    // earlier, this pass would see a plant without them and skip its primary
                    // networks.
                    const TUNIServizi servizi = c->GetServizi();
                    IUNIDistribuzionePtr d;
                    // Servizio is a plain index here (0 heating, 1 hot water, 2 cooling), not the
                    // bit set that TipoSistema holds. An unknown index, or a service the plant
                    // does not provide, leaves d null and the row is skipped.
                    switch (Intero(r, "Servizio")) {
                    case 0:
                        if (servizi.Contains(TUNIServizio::ueServizioRiscaldamento)) d = c->GetDistribuzioneRiscaldamento();
                        break;
                    case 1:
                        if (servizi.Contains(TUNIServizio::ueServizioAcquaCalda)) d = c->GetDistribuzioneAcquaCalda();
                        break;
                    case 2:
                        if (servizi.Contains(TUNIServizio::ueServizioRaffrescamento))
                            d = c->GetDistribuzioneRaffrescamento();
                        break;
                    default: break;
                    }
                    // The pipe queries run on the same connection while the query that delivers
                    // this row is still open.
                    if (d) LoadDistribuzioneImpianto(conn, *d, r);
                });

    // Secondary networks count only when the plant's DistribuzioneSecondaria flag is set. Unlike
    // the primary ones, they are not checked against the services of the generators.
    PerOgniRiga("SELECT Distribuzione.* FROM Distribuzione INNER JOIN CentraliTermiche ON "
                "Distribuzione.IDCentrale = CentraliTermiche.ID WHERE (Distribuzione.Primario = False) AND "
                "(CentraliTermiche.DistribuzioneSecondaria = True) "
                "ORDER BY Distribuzione.IDCentrale, Distribuzione.Servizio, Distribuzione.ID",
                [&](db::TDataSet &r) {
                    const IUNICentraleTermicaPtr c = caricata(r);
                    if (!c) return;
                    IUNIDistribuzioneItemsPtr lista;
                    // An unknown service returns before Add, so no empty item is left in a list.
                    switch (Intero(r, "Servizio")) {
                    case 0: lista = c->GetDistribuzioneSecondariaRiscaldamento(); break;
                    case 1: lista = c->GetDistribuzioneSecondariaAcquaCalda(); break;
                    case 2: lista = c->GetDistribuzioneSecondariaRaffrescamento(); break;
                    default: return;
                    }
                    // Each row becomes an item of its own, so a plant can hold several secondary
                    // networks for one service, in order of ID, whereas the primary network is a
                    // single object per service.
                    IUNIDistribuzioneItemPtr item = lista->Add();
                    item->SetID(Intero(r, "ID"));
                    LoadDistribuzioneImpianto(conn, *item->GetDistribuzione(), r);
                });
}

} // namespace kelvo::engine
