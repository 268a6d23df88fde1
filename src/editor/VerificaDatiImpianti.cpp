// The data checks of the thermal plants, their storage tanks, the thermal
// generators by kind and the fuels they burn.

#include "editor/VerificaDati.h"
#include "editor/VerificaDatiValori.h"

#include "document/ControlMetodoCalcolo.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtilsXML.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <cmath>
#include <cstdio>

namespace kelvo::editor {

using framework::TVerificaDatiTable;
using verifica::Intero;
using verifica::kServizi;
using verifica::Numero;
using verifica::Testo;
using verifica::TRecord;

namespace {

// The element children of a node (its text is no child here).
std::vector<IXMLNodePtr> Figli(const IXMLNodePtr &nodo)
{
    // A null node gives an empty list, so callers can pass the result of a failed FindChild
    // directly and treat "no node" and "no children" alike.
    std::vector<IXMLNodePtr> r;
    if (!nodo) return r;
    for (int i = 0; i < nodo->GetChildCount(); ++i) {
        IXMLNodePtr c = nodo->GetChild(i);
        // Names starting with '#' are nodes such as text or comments. Without this filter the line
        // breaks between elements could count as rows, and an empty table would look filled.
        if (c && !c->GetName().empty() && c->GetName()[0] != '#') r.push_back(c);
    }
    return r;
}

// A child read by name; a missing one reads as an empty text.
std::string TestoFiglio(const IXMLNodePtr &nodo, const char *nome)
{
    // The node itself may be null, which lets a lookup be chained on a parent that was not found.
    IXMLNodePtr c = nodo ? nodo->FindChild(nome) : nullptr;
    return c ? Trim(c->GetText()) : std::string();
}
// A missing child reads as 0, so the callers' "!(value > 0)" tests catch a missing number, a zero
// and a negative one in a single condition.
double NumeroFiglio(const IXMLNodePtr &nodo, const char *nome)
{
    IXMLNodePtr c = nodo ? nodo->FindChild(nome) : nullptr;
    return c ? c->GetAsFloat() : 0.0;
}

// The nodes are used only while the caller still holds the document, which is why each caller
// keeps the XML in a local variable instead of passing a temporary.
IXMLNodePtr Radice(TXMLDocument &doc) { return doc.EnsureRoot(); }

} // namespace

// Runs in three passes: plants not linked to a zone, then each plant with its generators,
// distributions, cost shares and air handling, then all storage tanks. Only the first pass writes
// to the important list; the others add essential rows that stop the calculation.
void TControlliEdificio::CheckThermalPlants()
{
    TVerificaDatiTable &E = Essenziali();
    auto &conn = document_.Connection;
    {
        // The LEFT JOIN keeps plants without a row in Zone_Centrali, whose Servizi then comes out
        // Null. A linked row with a Null Servizi is selected too, so a link without services
        // counts as no assignment.
        auto q = db::NewSQLQuery(conn,
                                 "SELECT Tree.ID, Tree.Nome FROM Tree INNER JOIN (CentraliTermiche LEFT JOIN "
                                 "Zone_Centrali ON CentraliTermiche.ID = Zone_Centrali.IDCentrale) ON Tree.ID = "
                                 "CentraliTermiche.ID WHERE (Zone_Centrali.Servizi IS NULL)");
        for (q->Open(); !q->Eof(); q->Next()) {
            KeepAlive();
            AddCheck(Importanti(), q->FieldByName("ID").AsInteger(), "",
                     "Centrale termica \"" + Testo(q->FieldByName("Nome").Value()) + "\": non assegnata ad una zona");
        }
    }
    document::TControlMetodoCalcolo &metodo = document_.ControlMetodoCalcolo();
    auto centrali = db::NewSQLQuery(conn, "SELECT * FROM CentraliTermiche");
    for (centrali->Open(); !centrali->Eof(); centrali->Next()) {
        KeepAlive();
        const TRecord c {*centrali};
        const int id = c.Int("ID");
        // TipoSistema is a bit mask of services: bit 0 heating, bit 1 hot water, bit 2 cooling. A
        // value of 5 therefore means heating and cooling without hot water.
        const int servizi = c.Int("TipoSistema");
        // Generators are children of the plant in the tree. Only those of the base project count
        // here, so a generator that exists just in a scenario does not satisfy the check.
        if (!db::SQLHasRecords("SELECT TOP 1 GeneratoriTermici.ID FROM Tree INNER JOIN GeneratoriTermici ON Tree.ID = "
                               "GeneratoriTermici.ID WHERE (Tree.Scenario = False) AND (Tree.ParentID=?)",
                               conn, id))
            AddCheck(E, id, "", "Centrale termica: nessun generatore definito");

        auto d = db::NewSQLQuery(conn, "SELECT * FROM Distribuzione WHERE IDCentrale = ?", id);
        // Secondary distribution counts only when the plant has the air handling unit as well as
        // the flag. Secondary rows stored while either is off are skipped below and raise nothing.
        const bool secondaria = c.Bool("UTAPresente") && c.Bool("DistribuzioneSecondaria");
        for (d->Open(); !d->Eof(); d->Next()) {
            KeepAlive();
            const TRecord r {*d};
            const bool primario = r.Bool("Primario");
            if (!primario && !secondaria) continue;
            const int s = r.Int("Servizio");
            // The range test must come first: s is then used as a shift count and as an index into
            // kServizi, and neither accepts a value outside the range. With servizi 5, rows for s
            // = 0 and s = 2 go on and the row for s = 1 is skipped.
            if (s < 0 || s > 2 || !(servizi & (1 << s))) continue;
            const std::string prefisso = primario ? "FrameDistr." : "FrameDistrSec.";
            const std::string nome = kServizi[s], indice = "|" + std::to_string(s);
            // Builds the control path from frame, control and service index. The primary
            // distribution of service 0 gives "FrameDistr.ceTf|0", the secondary one
            // "FrameDistrSec.ceTf|0". The parameter c hides the plant record c inside this lambda.
            auto controllo = [&](const char *c) { return prefisso + c + indice; };
            // Fluido on this record is a bit mask (1 water, 2 air, 3 both), whereas Fluido in
            // Distribuzione_Tubazioni is a plain code (0 water, 1 air). That is why bit 2 is
            // paired with tubazioni(1) and bit 1 with tubazioni(0).
            const int fluidi = r.Int("Fluido");
            auto tubazioni = [&](int fluido) {
                return db::SQLHasRecords("SELECT TOP 1 ID FROM Distribuzione_Tubazioni WHERE (ParentID = :IDDISTR) "
                                         "AND (Fluido = :FLUIDO)",
                                         conn, Variant::Array({Variant(r.Int("ID")), Variant(fluido)}));
            };
            // Air pipes are required whatever the calculation method, unlike the water pipes
            // further down, which are required only for method 1.
            if ((fluidi & 2) && !tubazioni(1))
                AddCheck(E, id, controllo("gbDistribuzioneAria"), "Centrale termica: tubazioni aria distribuzione " + nome);
            if (fluidi & 1) {
                // Hot water (s = 1) is exempt from the temperature and flow checks, and so is a
                // distribution that takes its data from the users it serves.
                if (s != 1 && !r.Bool("UsaDatiUtenza")) {
                    CheckRequiredValue(r("Tf"), E, id, controllo("ceTf"),
                                       "Centrale termica: temperatura di mandata distribuzione " + nome);
                    CheckRequiredValue(r("Tr"), E, id, controllo("ceTr"),
                                       "Centrale termica: temperatura di ritorno distribuzione " + nome);
                    const int metodoT = r.Int("MetodoCalcoloTemperatura");
                    // Only temperature methods 0 and 3 ask for the flow rate. With another method
                    // an empty Portata passes without a row.
                    if (metodoT == 0 || metodoT == 3)
                        CheckRequiredValue(r("Portata"), E, id, controllo("edPortata"),
                                           "Centrale termica: portata distribuzione " + nome);
                }
                // Detailed water pipes are needed only when distribution losses use method 1, so
                // an empty pipe table is accepted with the others.
                if (r.Int("MetodoCalcoloDistribuzione") == 1 && !tubazioni(0))
                    AddCheck(E, id, controllo("gbDistribuzioneAcqua"),
                             "Centrale termica: tubazioni acqua distribuzione " + nome);
            }
        }

        // The shares matter only when metering applies to these services, the plant has none, and
        // the method splits by thousandths. The mask with 7 drops any bit beyond the three
        // services before the set is built.
        if (metodo.IsContabilizzazioneApplicabile(engine::TUNIServizi::FromBits(uint32_t(servizi & 7))) &&
            !c.Bool("EsisteContabilizzazione") && metodo.UsaRipartizioneMillesimi()) {
            const Variant somma = db::LookupValue(
                conn,
                "SELECT Sum([Zone].Millesimi) AS Somma FROM [Zone] INNER JOIN Zone_Centrali ON [Zone].ID = "
                "Zone_Centrali.IDZona WHERE (Zone_Centrali.IDCentrale = ?) AND ((Zone_Centrali.Servizi \\ (2^?)) "
                "Mod 2 <> 0)",
                Variant::Array({Variant(id), Variant(0)}));
            // Exactly 1000 passes, and so does a lower total; only an excess adds the row.
            if (Numero(somma) > 1000)
                AddCheck(E, id, "GridZone", "Zone termiche servite: millesimi totali superiori da 1000");
        }

        // Fan data is asked only of a heating plant with an air handling unit. Zero is allowed for
        // these values, so a unit lacking one of the fans can be entered with 0, while an empty
        // field is still reported.
        if ((servizi & 1) && c.Bool("UTAPresente")) {
            CheckRequiredValue(c("PortataNomRipresa"), E, id, "edPortataNomRipresa",
                               "Centrale termica: portata nominale ventilatore di ripresa", true);
            CheckRequiredValue(c("AssorbimentoEleRipresa"), E, id, "edAssorbEleRipresa",
                               "Centrale termica: assorbimento elettrico ventilatore di ripresa", true);
            CheckRequiredValue(c("PortataNomMandata"), E, id, "edPortataNomMandata",
                               "Centrale termica: portata nominale ventilatore di mandata", true);
            CheckRequiredValue(c("AssorbimentoEleMandata"), E, id, "edAssorbEleMandata",
                               "Centrale termica: assorbimento elettrico ventilatore di mandata", true);
            if (c.Bool("BatteriaRisc")) {
                CheckRequiredValue(c("PortataNomRecuperatore"), E, id, "edPortataNomRecuperatore",
                                   "Centrale termica: portata nominale recuperatore di calore", true);
                CheckRequiredValue(c("EfficienzaNomRecuperatore"), E, id, "edEfficienzaNomRecuperatore",
                                   "Centrale termica: efficienza nominale recuperatore di calore", true);
            }
        }
    }

    auto accumuli = db::NewSQLQuery(conn, "SELECT * FROM Accumuli");
    for (accumuli->Open(); !accumuli->Eof(); accumuli->Next()) {
        KeepAlive();
        const TRecord a {*accumuli};
        const int id = a.Int("ID");
        CheckRequiredValue(a("TipoSistema"), E, id, "cbTipoSistema", "Accumulo: tipo sistema", true);
        CheckRequiredValue(a("V"), E, id, "ceAccV", "Accumulo: volume serbatoio");
        // The tank's heat loss is either typed in directly or described by surface, insulation
        // thickness and conductivity. Only the set that matches the flag is checked, so leftovers
        // of the other one do not matter.
        if (a.Bool("KNoto")) {
            CheckRequiredValue(a("k"), E, id, "ceAccK", "Accumulo: dispersione termica");
        } else {
            CheckRequiredValue(a("Ss"), E, id, "ceAccSs", "Accumulo: superficie disperdente");
            CheckRequiredValue(a("d"), E, id, "ceAccDs", "Accumulo: spessore strato isolante");
            CheckRequiredValue(a("Lambda"), E, id, "ceAccLs", "Accumulo: conduttività isolante");
        }
        CheckRequiredValue(a("Ts"), E, id, "ceAccTs", "Accumulo: temperatura media accumulo");
        // The backup volume concerns solar tanks only, and 0 is a valid entry there, for a tank
        // without a backup part.
        if (a.Bool("Solare"))
            CheckRequiredValue(a("Vbu"), E, id, "ceVbu", "Accumulo: volume serbatoio (backup)", true);
    }
}

// Reports a generator without a usable fuel and records in Combustibili what the fuel's own data
// must contain. TestNull chooses what counts as missing: with true only a Null or empty field,
// with false also the value 0. CheckThermalGenerators passes the same map for each generator and
// reads it after the last one.
void TControlliEdificio::CheckGeneratorFuel(db::TDataSet &Generatore, const std::string &Prefisso, bool TestNull,
                                            TCombustibileVerifiche &Combustibili)
{
    const TRecord g {Generatore};
    const int id = g.Int("ID");
    const Variant combustibile = g("Combustibile");
    const std::string testo = Prefisso + ": combustibile utilizzato";
    if ((TestNull && combustibile.IsNullOrEmpty()) || (!TestNull && Intero(combustibile) == 0)) {
        AddCheck(Essenziali(), id, "edCombustibile", testo);
        return;
    }
    const int fuel = Intero(combustibile);
    // Reached with 0 only when TestNull is true: the 0 is then a deliberate choice that names no
    // archive fuel, so there is nothing to look up or to record.
    if (fuel == 0) return;
    // An ID without a row in the archive, or a fuel with a blank name, adds the same row as a
    // missing fuel. The flags are still gathered afterwards.
    if (Testo(db::LookupValue(document_.Connection, "SELECT Nome FROM Combustibili WHERE ID = ?", fuel)).empty())
        AddCheck(Essenziali(), id, "edCombustibile", testo);
    // The count test avoids reading through operator[], which would insert an entry for a fuel not
    // seen yet.
    const int prima = Combustibili.count(fuel) ? Combustibili[fuel] : 0;
    // Flags only accumulate, so the order of the generators does not matter. A fuel first burnt by
    // an ordinary boiler gets 1, a condensing boiler with method 1 raises it to 3, and a
    // cogenerator to 7.
    int flags = prima | 1;
    const int tipologia = g.Int("Tipologia");
    // These are the conditions under which Combustione asks for the flue gas data of a condensing
    // boiler. The two tests must change together, or the fuel's stoichiometric volumes are no
    // longer requested when that data is.
    if (tipologia == 1 && g.Int("MetodoCalcolo") == 1 && g.Int("TipoCombustione") == 1) flags |= 2;
    if (tipologia == 3) flags |= 4;
    if (flags != prima || !Combustibili.count(fuel)) Combustibili[fuel] = flags;
}

// Checks one archive fuel against the needs gathered from the generators. The basic factors are
// asked of any fuel passed in, the other values only when Flags holds the matching bit.
void TControlliEdificio::CheckFuel(db::TDataSet &Combustibile, int Flags)
{
    const TRecord f {Combustibile};
    const int id = f.Int("ID");
    const std::string prefisso = "Combustibile \"" + Testo(f("Nome")) + "\": ";
    TVerificaDatiTable &E = Essenziali();
    auto richiesto = [&](const char *campo, const char *controllo, const char *testo, bool zero) {
        // The final 2 files the row under the fuels archive, since the ID belongs to a fuel and
        // not to an item of the project tree.
        CheckRequiredValue(f(campo), E, id, controllo, prefisso + testo, zero, 2);
    };
    richiesto("fp", "cefp", "fattore di conversione in energia primaria", true);
    richiesto("fprinn", "cefprinn", "fattore di conversione in energia primaria rinnovabile", true);
    richiesto("fem", "cefem", "fattore di emissioni di CO2", true);
    richiesto("Stato", "cbStato", "stato", true);
    // The heating value must be above zero, while the factors above it may be 0, as a fuel can
    // have no renewable share or no emissions.
    richiesto("PCI", "cePCI", "potere calorifico inferiore", false);
    if (Flags & 2) {
        richiesto("Vairst", "ceVairst", "volume aria stechiometrica", false);
        richiesto("Vflstdry", "ceVflstdry", "volume stechiometrico di fumi secchi", false);
    }
    if (Flags & 4) {
        richiesto("cgRefH", "cecgRefH", "rendimento per la produzione separata di calore", false);
        richiesto("cgRefE", "cecgRefE", "rendimento per la produzione separata di energia elettrica", false);
    }
}

namespace {

// The fuels' Tipologia of biomass.
constexpr int kCombustibileBiomassa = 6;

// The checks of one generator; every row is essential and on the generator.
class TVerificaGeneratore {
public:
    // ID is initialised from R, which works because R is declared before it: members are
    // initialised in declaration order. The ID is read once, so a new object is needed for each
    // generator row.
    TVerificaGeneratore(TControlliEdificio &c, TVerificaDatiTable &e, db::TDataSet &g)
        : C(c), E(e), G(g), R {g}, ID(R.Int("ID"))
    {
    }
    void Richiesto(const char *campo, const std::string &controllo, const std::string &testo, bool zero = false)
    {
        C.CheckRequiredValue(R(campo), E, ID, controllo, testo, zero);
    }
    void Riga(const std::string &controllo, const std::string &testo) { C.AddCheck(E, ID, controllo, testo); }
    // The caller owns the returned document and must keep it alive while it works on the nodes.
    std::unique_ptr<TXMLDocument> Xml(const char *campo) { return framework::LoadXMLFromField(G, campo); }

    TControlliEdificio &C;
    TVerificaDatiTable &E;
    db::TDataSet &G;
    TRecord R;
    int ID;
};

// The first six values are asked whatever the method. After them method 0 adds the intermediate
// load, the no-load loss and the auxiliaries, method 2 the generation efficiency, the intermediate
// load and the auxiliaries, and method 1 skips these and continues with the detailed losses.
void Combustione(TVerificaGeneratore &v)
{
    const std::string p = "Generatore a combustione: ";
    const int metodo = v.R.Int("MetodoCalcolo");
    v.Richiesto("Ubicazione", "cbUbicazione", p + "ubicazione", true);
    v.Richiesto("bioFluido", "FluidoEdit", p + "fluido termovettore", true);
    v.Richiesto("PotenzaFocolare", "cePcn", p + "potenza al focolare nominale");
    v.Richiesto("Potenza", "cePN", p + "potenza utile nominale");
    v.Richiesto("RTU100", "ceRTU100", p + "rendimento termico al 100%");
    v.Richiesto("RTU30", "ceRTU30", p + "rendimento termico al 30%");
    if (metodo == 2) v.Richiesto("RProd", "ceRendGen", p + "Rendimento di generazione");
    if (metodo == 0 || metodo == 2) v.Richiesto("Pint", "cePint", p + "potenza utile a carico intermedio");
    if (metodo == 0) v.Richiesto("Pl0", "cePl0", p + "potenza persa a carico nullo", true);
    if (metodo == 0 || metodo == 2) {
        v.Richiesto("WPn", "ceWPn", p + "potenza ausiliari a potenza nominale", true);
        v.Richiesto("WPint", "ceWPint", p + "potenza ausiliari a potenza intermedia", true);
        v.Richiesto("WP0", "ceWP0", p + "potenza ausiliari a carico nullo", true);
    }
    // Everything below belongs to method 1 alone, so new checks for the other methods must be
    // placed above this return.
    if (metodo != 1) return;
    const bool condensazione = v.R.Int("TipoCombustione") == 1, multistadio = v.R.Int("TipoModulo") != 0;
    v.Richiesto("PPompa", "cePPompa", p + "potenza assorbita dalla pompa");
    // Zero is accepted here because a single-stage burner may draw no power; the multistage block
    // repeats the check without that allowance.
    v.Richiesto("PBruciatore", "cePBruciatore", p + "potenza assorbita dal bruciatore", true);
    v.Richiesto("Pd", "cdPd", p + "perdite al mantello (Pgn,env)");
    v.Richiesto("Pf", "cePf", p + "perdite al camino a bruciatore acceso (Pch,on)");
    v.Richiesto("Pfbs", "cePfbs", p + "perdite al camino a bruciatore spento (Pch,off)");
    v.Richiesto("n", "cen", p + "esponente per la correzione di Pch,on (n)", true);
    v.Richiesto("m", "cem", p + "esponente per la correzione di Pgn,env (m)", true);
    v.Richiesto("p", "cep", p + "esponente per la correzione di Pch,off (p)", true);
    if (condensazione) {
        v.Richiesto("DTwfl", "ceDTwfl", p + "differenza tra temperatura di ritorno e temperatura di scarico dei fumi");
        v.Richiesto("O2fldry", "ceO2fldry", p + "tenore ossigeno fumi");
        v.Richiesto("Tair", "ceTair", p + "temperatura aria comburente");
        // The minimum-load flue gas values need both conditions: the boiler condenses and its
        // burner has more than one stage. The other minimum-load values depend on the stages
        // alone.
        if (multistadio) {
            v.Richiesto("DTwflmin", "ceDTwflmin", p + "differenza temperatura fumi per potenza focolare minima");
            v.Richiesto("O2fldrymin", "ceO2fldrymin", p + "tenore ossigeno fumi per potenza focolare minima");
        }
    }
    if (multistadio) {
        // A burner of several stages draws power: 0 is refused here, and a
        // row already made above for the same control stays alone.
        v.Richiesto("PBruciatore", "cePBruciatore", p + "potenza assorbita dal bruciatore");
        v.Richiesto("Pcnmin", "cePcnmin", p + "Potenza al focolare minima");
        v.Richiesto("Pfmin", "cePfmin", p + "Perdite al camino a bruciatore acceso per potenza focolare minima");
        v.Richiesto("Pbrmin", "cePbrmin", p + "potenza assorbita dal bruciatore per potenza focolare minima");
    }
}

// Splits the checks by service: the block for bits 1 and 2 covers heating and hot water, the one
// for bit 4 cooling, and a reversible pump goes through both. Within them macchina selects the
// kind of machine and tipoPompa the pairing of source and sink.
void PompaDiCalore(TVerificaGeneratore &v, int servizi, TControlliEdificio::TCombustibileVerifiche &fuels)
{
    const std::string p = "Pompa di calore: ";
    // The raw value is kept beside its integer because 0 is a valid pump type, and the part-load
    // check below must tell it from a type not chosen yet.
    const Variant tipoPompaV = v.R("TipoPompa");
    const int tipoPompa = Intero(tipoPompaV), macchina = v.R.Int("pdcTipoMacchina");
    v.Richiesto("TipoPompa", "cbTipoPompa", p + "Tipo pompa esterno/interno", true);
    // Machine kind 0 is exempt from the fuel check; the other kinds must name a fuel and add it to
    // the map for CheckFuel.
    if (macchina != 0) v.C.CheckGeneratorFuel(v.G, "Pompa di calore", false, fuels);
    if (servizi & 3) {
        if (v.R.Int("pdcFunzionamento") == 1 && !(v.R.Int("pdcFCmin") > 0))
            v.Richiesto("pdcFCmin", "edCaricoMin", p + "carico minimo di modulazione", true);
        // These temperatures are tested for Null only, because 0 and negative values are
        // legitimate. CheckRequiredValue would refuse a limit such as -10.
        if (v.R.Null("pdcTOL")) v.Riga("edTol", p + "TOL");
        if (v.R.Null("pdcTBivalente")) v.Riga("edTBivalente", p + "temperatura bivalente");
        if ((servizi & 2) && v.R.Null("pdcTCutOffminW")) v.Riga("edTCutoffMinW", p + "Tcut,off-min per acqua calda");
        if (servizi & 1) {
            v.Richiesto("pdcTOffH", "edTOffH", p + "Toff per riscaldamento");
            if (v.R.Null("pdcTCutOffminH")) v.Riga("edTCutOffMinH", p + "Tcut,off-min per riscaldamento");
        }
        const int sorgente = v.R.Int("pdcTipoSorgenteFredda");
        if (tipoPompa < 2 && sorgente > 0) {
            v.Richiesto("pdcZonaPrelievoAria", "cbZona", p + "zona di prelievo dell'aria", true);
            // For a heating pump with source kind 1 only zone 0 is accepted; any other zone adds
            // the row even though the field is filled.
            if ((servizi & 1) && sorgente == 1 && v.R.Int("pdcZonaPrelievoAria") != 0)
                v.Riga("cbZona", p + "zona di prelievo dell'aria");
        }
        {
            auto xml = v.Xml("pdcDati");
            // The data node may be absent in a field not filled yet. Figli then returns an empty
            // list and the grid is reported as not entered.
            IXMLNodePtr data = Radice(*xml)->FindChild("data");
            const auto righe = Figli(data);
            if (righe.empty()) {
                v.Riga("cxGrid1", p + "valori di potenza/COP non inseriti");
            } else {
                // One flag ends both loops at the first bad cell, so a large grid with many faults
                // gives one row and not one per cell.
                bool fatto = false;
                for (const IXMLNodePtr &riga : righe) {
                    const auto celle = Figli(riga);
                    if (celle.empty()) {
                        v.Riga("cxGrid1", p + "valori di potenza/COP non inseriti");
                        break;
                    }
                    for (const IXMLNodePtr &cella : celle) {
                        // COP is tested before power, so a cell lacking both is reported for its
                        // COP. A missing element reads as 0 and fails in the same way.
                        if (!(NumeroFiglio(cella, "COP") > 0)) {
                            v.Riga("cxGrid1", p + "dati di COP non validi");
                            fatto = true;
                        } else if (!(NumeroFiglio(cella, "P") > 0)) {
                            v.Riga("cxGrid1", p + "valori di potenza non validi");
                            fatto = true;
                        }
                        if (fatto) break;
                    }
                    if (fatto) break;
                }
            }
        }
        // Part-load data is required only of machine kind 0 with pump type 0, 1 or 5 and its data
        // declared as known. The empty test keeps a pump without a type from being taken for type
        // 0.
        if (macchina == 0 && !tipoPompaV.IsNullOrEmpty() && (tipoPompa == 0 || tipoPompa == 1 || tipoPompa == 5) &&
            v.R.Bool("pdcDatiPLRNoti")) {
            auto xml = v.Xml("pdcDatiPLR");
            IXMLNodePtr radice = Radice(*xml);
            const std::string tprog = TestoFiglio(radice, "Tprog");
            double t = 0;
            // The text is turned into a Variant that CheckRequiredValue can judge: empty becomes
            // Null and adds the row, a number is converted so that its sign can be tested. The
            // condition runs before Variant(t) is built, so t already holds the parsed value.
            v.C.CheckRequiredValue(tprog.empty() ? Variant::Null() : TryStrToFloat(tprog, t) ? Variant(t) : Variant(tprog), v.E, v.ID,
                                   "edTProg", p + "temperatura di progetto non valida");
            const auto righe = Figli(radice->FindChild("PLRTable"));
            if (righe.empty()) {
                v.Riga("cxGrid2", p + "dati di PLR non validi");
            } else {
                for (const IXMLNodePtr &riga : righe) {
                    // The chain picks the first failing column in the order PLR, DC, COP, COP1,
                    // and the loop stops at the first failing row. The table thus yields a single
                    // message even when several columns are wrong.
                    const char *errore = !(NumeroFiglio(riga, "PLR") > 0)    ? "dati di PLR non validi"
                                         : !(NumeroFiglio(riga, "DC") > 0)   ? "dati di DC non validi"
                                         : !(NumeroFiglio(riga, "COP") > 0)  ? "dati di COP non validi"
                                         : !(NumeroFiglio(riga, "COP1") > 0) ? "dati di COP' non validi"
                                                                             : nullptr;
                    if (errore) {
                        v.Riga("cxGrid2", p + errore);
                        break;
                    }
                }
            }
        }
        const std::string fattore = p + "dati del fattore correttivo non valido";
        if (macchina == 0 && v.R.Bool("pdcFattoreCorrettivoDichiarato")) {
            // A declared single factor may be 0 here, unlike the tabulated Cd values of machine
            // kind 1, which must all be positive.
            v.Richiesto("pdcFattoreCorrettivo", "edFCorrettivo", fattore, true);
        } else if (macchina == 1) {
            auto xml = v.Xml("pdcFattoreCorrettivoEndo");
            const auto righe = Figli(Radice(*xml));
            // An empty table counts as an error on its own, since the loop would not run and would
            // find nothing wrong.
            bool errato = righe.empty();
            for (const IXMLNodePtr &r : righe)
                if (!(NumeroFiglio(r, "Cd") > 0)) errato = true;
            if (errato) v.Riga("GridCaricoEndo", fattore);
        } else if (macchina == 2 && v.R.Bool("pdcFattoreCorrettivoDichiarato")) {
            auto xml = v.Xml("pdcFattoreCorrettivoGUE");
            const auto valori = Figli(Radice(*xml));
            bool errato = valori.empty();
            // The last value (full load) may be 0.
            for (size_t i = 0; i + 1 < valori.size(); ++i)
                if (!(valori[i]->GetAsFloat() > 0)) errato = true;
            if (errato) v.Riga("GridCarico", fattore);
        }
        // Pump types above 1 need a source temperature for each month. The monthly values are
        // indexed from 1 to 12, and one month that is not above 0 is enough for the row.
        if (tipoPompa > 1) {
            engine::TUNIMonthValues tf;
            engine::StrToMonthlyW5(Testo(v.R("pdcTf")), tf);
            for (int m = 1; m <= 12; ++m)
                if (!(tf[m] > 0)) {
                    v.Riga("GridTf", p + "dati di temperatura sorgente fredda non validi");
                    break;
                }
        }
    }
    if (servizi & 4) {
        v.Richiesto("pdcPnc", "cePnc", p + "potenza nominale per raffrescamento");
        if (macchina == 0) {
            // The four efficiencies sit in one grid, so each of them points to the same control
            // and carries the same text.
            for (const char *eer : {"EER", "EER2", "EER3", "EER4"}) v.Richiesto(eer, "GridRaff", p + "EER");
        } else {
            // For the other machine kinds the EER field holds the GUE, a single value with its own
            // control.
            v.Richiesto("EER", "ceGUERaff", p + "GUE");
        }
        // Types 2 to 5 need the condenser water temperature and types 1, 3 and 5 the evaporator
        // one. Type 3 is therefore asked for both, type 1 only for the evaporator and type 0 for
        // neither.
        if (tipoPompa >= 2 && tipoPompa <= 5)
            v.Richiesto("pdcTwCond", "ceTwCond", p + "temperatura ingresso acqua condensatore");
        if (tipoPompa == 1 || tipoPompa == 3 || tipoPompa == 5)
            v.Richiesto("pdcTwEvap", "ceTwEvap", p + "temperatura uscita acqua evaporatore");
    }
}

// The sum of the hourly hot-water profile must be 100; the values are
// typed with four decimals, so 24 values of 4.1667 must pass.
bool SommaProfiloValida(double Somma) { return std::fabs(Somma - 100.0) <= 0.001; }

// Checks the nominal data, then the performance curve if the chosen method uses one, and last the
// hourly hot-water profile. The fuel is recorded through CheckGeneratorFuel, which also marks it
// as needing the cogeneration references.
void Cogeneratore(TVerificaGeneratore &v, TControlliEdificio::TCombustibileVerifiche &fuels)
{
    const std::string p = "Cogenerazione: ";
    v.Richiesto("Potenza", "cePTerm", p + "potenza");
    v.Richiesto("PotenzaElettrica", "cePel", p + "potenza elettrica");
    v.Richiesto("RTU100", "ceetaTerm", p + "rendimento termico");
    v.Richiesto("ReCog", "ceetaEl", p + "rendimento elettrico");
    v.C.CheckGeneratorFuel(v.G, "Cogenerazione", false, fuels);
    v.Richiesto("cgTipo", "cbTipoMotore", p + "tipo di motore", true);
    v.Richiesto("cgFCtermin", "ceFCtermMin", p + "fattore di carico termico minimo");
    v.Richiesto("cgFCelmin", "ceFCelMin", p + "fattore di carico elettrico minimo");
    v.Richiesto("cgToutmax", "ceTfmax", p + "temperatura massima di mandata");
    v.Richiesto("cgToutavg", "ceTravg", p + "temperatura media di ritorno");
    v.Richiesto("cgN", "ceN", p + "numero moduli");
    // The curve is read only with curve method 1, and then only for engine type 2 or calculation
    // method 1. In the other cases an empty or partial curve is accepted.
    if (v.R.Int("cgMetodoCurvaPrestazionale") == 1 && (v.R.Int("cgTipo") == 2 || v.R.Int("cgMetodo") == 1)) {
        auto xml = v.Xml("cgCurvaPrestazionale");
        const auto punti = Figli(Radice(*xml));
        // With no points the loop below does not run, so the missing curve needs this row of its
        // own.
        if (punti.empty()) v.Riga("cxGrid1", p + "dati curva prestazionale");
        for (const IXMLNodePtr &punto : punti) {
            const char *errore = !(NumeroFiglio(punto, "Pel") > 0)    ? "dati di Pel non validi"
                                 : !(NumeroFiglio(punto, "Pter") > 0) ? "dati di Pter non validi"
                                 : !(NumeroFiglio(punto, "Pp") > 0)   ? "dati di Pp non validi"
                                                                      : nullptr;
            if (errore) {
                v.Riga("cxGrid1", p + errore);
                break;
            }
        }
    }
    auto xml = v.Xml("cgpwh");
    double somma = 0;
    for (const IXMLNodePtr &ora : Figli(Radice(*xml))) {
        // A blank hour is reported apart because its text would otherwise not be told from a typed
        // 0, which is a valid share for an hour without draw-off.
        if (Trim(ora->GetText()).empty()) {
            v.Riga("gridProfilo", p + "dati di profilo orario ACS non validi");
            break;
        }
        somma += ora->GetAsFloat();
    }
    // Runs after a blank hour too, on the sum reached so far. A profile with no hours sums to 0
    // and is caught here, as the loop reports nothing for it.
    if (!SommaProfiloValida(somma)) v.Riga("gridProfilo", p + "dati di profilo orario ACS non validi, somma diversa da 100");
}

} // namespace

// Makes two passes that must stay in this order: the first checks each generator by its kind and
// collects the fuels in use with their flags, the second checks those fuels. Checking a fuel
// inside the first loop would miss needs that a later generator adds.
void TControlliEdificio::CheckThermalGenerators()
{
    TVerificaDatiTable &E = Essenziali();
    TCombustibileVerifiche fuels;
    // The scenario filter selects either the project's generators or those of the scenario.
    // ParentID is read under an alias because the case of boilers uses it to count the generators
    // of the same plant.
    auto q = db::NewSQLQuery(document_.Connection,
                             "SELECT GeneratoriTermici.*, Tree.ParentID AS CentraleGeneratore FROM GeneratoriTermici "
                             "INNER JOIN Tree ON GeneratoriTermici.ID = Tree.ID WHERE Tree.Scenario = ?",
                             IsScenario());
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        TVerificaGeneratore v(*this, E, *q);
        const int servizi = v.R.Int("TipoSistema"), tipologia = v.R.Int("Tipologia");
        // Zero is refused because a mask of 0 means that the generator serves nothing; it would
        // also skip the service blocks of a heat pump.
        v.Richiesto("TipoSistema", "cbTipoSistema", "Tipo sistema del generatore");
        // An unknown kind falls to the default and gets only the checks shared by the generators,
        // before and after the switch.
        switch (tipologia) {
        case 1: {
            CheckGeneratorFuel(*q, "Generatore a combustione", false, fuels);
            Combustione(v);
            // What the technical report prints of a boiler: how a biomass one
            // is loaded, and how a plant of several generators shares the load.
            const Variant tipoCombustibile = db::LookupValue(
                document_.Connection, "SELECT Tipologia FROM Combustibili WHERE ID = ?", v.R("Combustibile"));
            if (Intero(tipoCombustibile) == kCombustibileBiomassa)
                v.Richiesto("bioTipo", "cbbioTipo", "Generatore a combustione: tipo caricamento", true);
            // The count includes the generator itself, so a value above 1 means at least one other
            // under the same plant and the same scenario flag. A lone boiler has no load to share
            // and is not asked.
            if (Intero(db::LookupValue(document_.Connection,
                                       "SELECT Count(*) FROM Tree INNER JOIN GeneratoriTermici ON Tree.ID = "
                                       "GeneratoriTermici.ID WHERE (Tree.ParentID = ?) AND (Tree.Scenario = ?)",
                                       Variant::Array({v.R("CentraleGeneratore"), Variant(IsScenario())}))) > 1)
                v.Richiesto("RipartizioneCarico", "cbRipartizioneCarico",
                            "Generatore a combustione: ripartizione del carico", true);
            break;
        }
        case 2: PompaDiCalore(v, servizi, fuels); break;
        case 3: Cogeneratore(v, fuels); break;
        case 4:
            v.Richiesto("Potenza", "cePotenzaTele", "Teleriscaldamento: potenza termica nominale");
            v.Richiesto("teleTss", "ceTss", "Teleriscaldamento: temperatura media del fluido");
            CheckGeneratorFuel(*q, "Teleriscaldamento", false, fuels);
            break;
        case 5: {
            // A Null device type means that the user describes the heater, so the efficiency is
            // asked below and a stored fuel of 0 is accepted as a choice. With a listed type, 0
            // counts as a missing fuel.
            const bool utente = v.R.Null("TipoApparecchio");
            v.Richiesto("Potenza", "edPn", "Scalda acqua: potenza utile nominale");
            // Device type 3 is the one listed type that is not asked for a fuel.
            if (v.R.Int("TipoApparecchio") != 3 || utente) CheckGeneratorFuel(*q, "Scalda acqua", utente, fuels);
            if (utente) v.Richiesto("RProd", "ceRProdW", "Scalda acqua: Rendimento di generazione");
            break;
        }
        case 6:
            v.Richiesto("Potenza", "edPn", "Generatore elettrico: potenza utile nominale");
            // Tested by hand instead of through Richiesto, so a missing efficiency and a zero one
            // give the same text, without the invalid-value suffix.
            if (!(v.R.Num("RProd") > 0)) v.Riga("ceetagn", "Generatore elettrico: rendimento di generazione");
            break;
        case 7: {
            // Collector data is needed only with method 0. This break leaves the switch and not
            // the loop, and the exchanger check after it excludes kind 7 anyway.
            if (v.R.Int("MetodoCalcolo") != 0) break;
            const std::string p = "Generatore solare termico: ";
            if (v.R.Null("TipoCollettore")) {
                // Null is tested before the integer value so that a type not chosen gets its own
                // row. Only type 4 asks for the collector's coefficients; the loss terms a1 and a2
                // may be 0, while eta0 and IAM may not.
                v.Riga("cbTipoCollettore", p + "tipo di collettore");
            } else if (v.R.Int("TipoCollettore") == 4) {
                v.Richiesto("eta0", "edeta0", p + "eta0");
                v.Richiesto("a1", "eda1", p + "a1", true);
                v.Richiesto("a2", "eda2", p + "a2", true);
                v.Richiesto("IAM", "edIAM", p + "IAM");
            }
            v.Richiesto("solInclinazione", "edInclinazione", p + "inclinazione", true);
            // Any number is a valid orientation, including 0 and negative angles, so only Null is
            // reported.
            if (v.R.Null("solOrientamento")) v.Riga("edOrientamento", p + "orientamento");
            v.Richiesto("AreaCaptante", "ceAreaCaptante", p + "superficie captante");
            engine::TUNIMonthValues albedo;
            engine::StrToMonthlyW4(Testo(v.R("Albedo")), albedo);
            double valori[12];
            // The monthly type counts from 1 and HasZeroMonth takes a plain array from 0, hence
            // the shift: month 1 goes to index 0 and month 12 to index 11.
            for (int m = 1; m <= 12; ++m) valori[m - 1] = albedo[m];
            if (HasZeroMonth(valori)) v.Riga("GridAlbedo", p + "valori di albedo non validi");
            break;
        }
        default: break;
        }
        // The exchanger power matters only for hot water with a circulator that draws power. A
        // circulator power of 0 or left empty turns the check off.
        if (tipologia != 7 && (servizi & 2) && v.R.Num("PotenzaCircolatore") > 0)
            v.Richiesto("PotenzaScambiatore", "cePotenzaScambiatore", "Generatore: potenza scambiatore");
    }
    auto c = db::NewSQLQuery(document_.Connection, "SELECT * FROM Combustibili");
    for (c->Open(); !c->Eof(); c->Next()) {
        KeepAlive();
        auto it = fuels.find(c->FieldByName("ID").AsInteger());
        // Archive fuels that no generator uses are skipped, so incomplete ones do not block the
        // calculation. A recorded ID absent from the archive does not come up here;
        // CheckGeneratorFuel has already reported it on the generator.
        if (it != fuels.end()) CheckFuel(*c, it->second);
    }
}

} // namespace kelvo::editor
