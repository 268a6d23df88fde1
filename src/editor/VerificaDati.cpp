/*
 * Checks the stored data of a building document and collects one row per missing, invalid or
 * doubtful value, so that the user can go to the field and mend it. Esegui is the entry point and
 * picks the sequence by scenario mode and by CAD or tabular input, while CheckValidResult runs
 * apart from it. The checks written here mostly read their own query and send what they find to
 * AddCheck, directly or through CheckRequiredValue. Rows go to the Essenziali or the Importanti
 * table, tied to a tree node and, where there is one, to a control's name. The province and its
 * area are read once and shared by the site and certificate coordinate checks.
 */
#include "editor/VerificaDati.h"

#include "document/ControlMetodoCalcolo.h"
#include "editor/StampaStruttura.h"
#include "document/TreeKinds.h"
#include "editor/EdificioRisultati.h"
#include "editor/VerificaDatiValori.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/SoglieNormative.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvo::editor {

using framework::TVerificaDatiRow;
using framework::TVerificaDatiTable;
using verifica::Intero;
using verifica::TRecord;
using verifica::Testo;
using verifica::Vero;

namespace {

// Values of Tipo in the Tree table. Nodo turns them into the ID of a row, which tells the list
// where a message belongs.
constexpr int kNodoInformazioni = 101;
constexpr int kNodoLocalita = 102;
constexpr int kNodoMetodoCalcolo = 103;
constexpr int kNodoCaratteristiche = 104;

// Days of each month in a leap year: 29 February is a valid season day.
constexpr int kGiorni[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The day of a 366-day year; an out-of-range day is taken at the month's edge.
int GiornoAnno(int Mese, int Giorno)
{
    // Mese must already be 1 to 12, because it indexes kGiorni here; the caller tests it with
    // MeseValido. 15 April gives 31 + 29 + 31 + 15 = 106, and 15 October gives 274 + 15 = 289.
    int d = 0;
    for (int m = 1; m < Mese; ++m) d += kGiorni[m - 1];
    return d + std::clamp(Giorno, 1, kGiorni[Mese - 1]);
}

// Guards the reads of kGiorni[Mese - 1]; a month left at 0 fails here.
bool MeseValido(int Mese) { return Mese >= 1 && Mese <= 12; }

// The days from start to end inclusive, past the year's end when the end comes first.
bool Contiene(int Inizio, int Fine, int Giorno)
{
    // A season from day 289 to day 106 wraps over the year's end, so the two tests are joined by
    // "or": day 300 is in by the first, day 50 by the second, and day 200 is out. Both ends belong
    // to the season.
    return Inizio <= Fine ? Giorno >= Inizio && Giorno <= Fine : Giorno >= Inizio || Giorno <= Fine;
}

} // namespace

// True as soon as one of the twelve months is zero or not a number. A negative month does not
// count as zero.
bool HasZeroMonth(const double (&Values)[12])
{
    // NaN != 0 is true, so the first test alone would let a NaN through; isnan is there to catch
    // it.
    for (double v : Values)
        if (!(v != 0) || std::isnan(v)) return true;
    return false;
}

// The month is tested first, and the short circuit keeps a bad one from indexing the table. 29
// February passes; 30 February and 31 April do not.
bool GiornoStagioneValido(int Giorno, int Mese)
{
    return MeseValido(Mese) && Giorno >= 1 && Giorno <= kGiorni[Mese - 1];
}

// Tells which end of the cooling season falls inside the heating season, so that the caller can
// mark the right control. With heating from 15 October to 15 April (289 to 106) and cooling from 1
// April to 30 September (92 to 274), day 92 is inside and sets Inizio, while day 274 is outside
// and leaves Fine alone.
TSovrapposizione SovrapposizioneStagioni(const TStagioni &S)
{
    TSovrapposizione r;
    // Only the months can stop the comparison. A wrong day is brought to the month's edge by
    // GiornoAnno, so the seasons are still compared and the day gets its own row in
    // CheckGeneralData.
    if (!MeseValido(S.MeseIRisc) || !MeseValido(S.MeseFRisc) || !MeseValido(S.MeseIRaffr) ||
        !MeseValido(S.MeseFRaffr))
        return r;
    const int ri = GiornoAnno(S.MeseIRisc, S.GiornoIRisc), rf = GiornoAnno(S.MeseFRisc, S.GiornoFRisc);
    const int ci = GiornoAnno(S.MeseIRaffr, S.GiornoIRaffr), cf = GiornoAnno(S.MeseFRaffr, S.GiornoFRaffr);
    // The ends are inclusive: cooling that starts on the very day heating finishes counts as an
    // overlap.
    r.Inizio = Contiene(ri, rf, ci);
    // When neither end of the cooling is inside the heating, the two are either apart or the
    // cooling surrounds the heating, so testing the heating's first day is enough. Heating on days
    // 10 to 20 with cooling on days 1 to 31 is found only here.
    r.Fine = Contiene(ri, rf, cf);
    // A cooling period that holds the whole heating period meets it too.
    if (!r.Inizio && !r.Fine && Contiene(ci, cf, ri)) r.Inizio = true;
    return r;
}

TControlliEdificio::TControlliEdificio(framework::TVerificaDatiRules &Liste, document::TDocument &Document)
    : liste_(Liste), document_(Document)
{
}

// Rows from the checks in this class are built here, so their location is worked out in one place.
// Archivio 1 and 2 name a fixed archive instead of a tree position; with another value the
// location is looked up from the ID. Unique is handed on to the table, and CheckValidResult turns
// it off because its rows share both node and control.
void TControlliEdificio::AddCheck(TVerificaDatiTable &Table, int ID, const std::string &Controllo,
                                  const std::string &Descrizione, int Archivio, bool Unique)
{
    TVerificaDatiRow row;
    row.ID = ID;
    row.Controllo = Controllo;
    row.Descrizione = Descrizione;
    row.Archivio = Archivio;
    row.Localizzazione = Archivio == 1   ? "Archivio dei materiali"
                         : Archivio == 2 ? "Archivio dei combustibili"
                                         : liste_.GetItemLocation(ID);
    // The row is moved into the table, so it must not be read after this line.
    Table.Add(std::move(row), Unique);
}

// Sorts a value into three cases: missing, which adds the bare description; text that is not a
// number, which is accepted as it is; and a number, which must be in range. One value adds at most
// one row.
void TControlliEdificio::CheckRequiredValue(const Variant &Value, TVerificaDatiTable &Table, int ID,
                                            const std::string &Controllo, const std::string &Descrizione,
                                            bool AllowZero, int Archivio)
{
    // Text made of blanks counts as missing, as a null does.
    if (Value.IsNullOrEmpty() || Trim(Value.AsString()).empty()) {
        AddCheck(Table, ID, Controllo, Descrizione, Archivio);
        return;
    }
    // Text fields such as an address or a house number like "12/A" stop here, since being filled
    // in is enough for them.
    if (!Value.IsNumeric()) return;
    const double v = Value.AsFloat();
    // AllowZero spares only the zero: with it, 0 passes but -1 is still reported. The added words
    // tell a wrong value from a missing one in the list.
    if (v < 0 || (v == 0 && !AllowZero)) AddCheck(Table, ID, Controllo, Descrizione + ": valore non valido", Archivio);
}

// Joins the parts with bars: 12, "ceUR" and 3 give "12|ceUR|3", and with N at 0 the last part is
// left out. N means nothing without a control, so an empty name gives just "12" whatever N is.
std::string TControlliEdificio::FormatLocalizzazione(intptr_t Identita, const std::string &ControlName, int N)
{
    std::string r = std::to_string(Identita);
    if (!ControlName.empty()) {
        r += "|" + ControlName;
        if (N != 0) r += "|" + std::to_string(N);
    }
    return r;
}

bool TControlliEdificio::IsScenario() const { return document_.ScenarioMode(); }
int32_t TControlliEdificio::GetTipoVerifica() const { return document_.GetTipoVerifica(); }
int32_t TControlliEdificio::GetTipoCalcolo() const { return document_.GetTipoCalcolo(); }

// Gives the tree node that a message is attached to. If several nodes share the type, the lowest
// ID is taken; if there is none, MIN yields a null and Intero converts that.
int TControlliEdificio::Nodo(int Tipo) const
{
    const Variant id = db::LookupValue(document_.Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = ?", Tipo);
    return Intero(id);
}

// Runs the checks for the document's mode. A scenario swaps the building's general checks for its
// own, shares those on materials, structures and generators, and ends before rooms and
// certificates.
void TControlliEdificio::Esegui()
{
    // Cleared before the first check, so that a flag raised by an earlier run does not last into
    // this one.
    solaiDaCorreggere_ = false;
    const bool scenario = IsScenario();
    if (scenario) {
        CheckScenarioGeneralData();
        CheckScenarioEnergyPrices();
        CheckScenarios();
        CheckScenarioMeasures();
    } else {
        CheckGeneralData();
        CheckWorks();
        CheckDataApplicazione();
    }
    // These run in both modes. The queries of CheckStructures and CheckDeclaredTransmittances
    // filter on Tree.Scenario, so each mode sees only its own elements.
    CheckMaterials();
    CheckStructures();
    CheckDeclaredTransmittances();
    if (!scenario) {
        CheckThermalPlants();
        CheckZones();
    }
    CheckElectricGenerators();
    CheckThermalGenerators();
    // What follows concerns the building itself, so a scenario run is complete at this point.
    if (scenario) return;
    // The two branches exclude each other: a CAD document has its layout checked, another one its
    // rooms and their structures.
    if (document_.IsCAD()) {
        CheckLayoutOrientation();
        CheckLayoutCoverage();
        CheckLayoutRooms();
        CheckLayoutRoomStructures();
        CheckLayoutThermalBridges();
    } else {
        CheckRooms();
        CheckRoomStructures();
    }
    CheckCertifications();
    CheckCertificationDeclarations();
    CheckTechnicalReportSubjects();
}

// Lists what the document says is lacking for a valid result, one essential row per item. A
// scenario is left out, and an empty answer adds nothing.
void TControlliEdificio::CheckValidResult()
{
    if (IsScenario()) return;
    const std::vector<std::string> mancanti = document_.MissingForValidResult();
    if (mancanti.empty()) return;
    const int calcolo = Nodo(document::tree::kCalcolo);
    // One row each, whatever the control: the rows differ only in their text.
    for (const std::string &m : mancanti)
        AddCheck(Essenziali(), calcolo, "", "Il risultato del calcolo non \u00e8 valido: manca " + m, 0, false);
}

void TControlliEdificio::CheckGeneralData()
{
    liste_.ShowProgress("Verifica dati generali edificio");
    auto q = db::NewSQLQuery(document_.Connection, "SELECT * FROM DatiGenerali");
    q->Open();
    if (q->Eof()) return;
    // Reads from the row the query stands on, so it can be used only while q is open and on that
    // row.
    auto campo = [&](const char *nome) { return q->FieldByName(nome).Value(); };
    const int info = Nodo(kNodoInformazioni), localita = Nodo(kNodoLocalita),
              caratteristiche = Nodo(kNodoCaratteristiche);
    TVerificaDatiTable &E = Essenziali(), &I = Importanti();
    CheckRequiredValue(campo("Indirizzo"), I, info, "IndirizzoEdit", "Indirizzo");
    CheckRequiredValue(campo("Civico"), I, info, "CivicoEdit", "Numero civico");
    CheckRequiredValue(campo("CAP"), I, info, "CAPEdit", "CAP");
    // Zero is allowed because it is a valid class here, not an empty choice; a null is still
    // reported.
    CheckRequiredValue(campo("Classificazione"), E, info, "ClasseCombo", "Classificazione edificio", true);
    CheckRequiredValue(campo("Comune"), E, localita, "edComune", "Comune");
    // The site data the calculation and the reports read; an empty one would
    // be taken as 0. A design temperature or an altitude of 0 is a real value.
    // The municipality archive may lack them: they are listed, the calculation runs.
    const auto vuoto = [&](const char *nome) {
        // A null and a text of spaces are both empty, and a stored 0 is not. That is why
        // CheckRequiredValue is not used for these fields: it would also reject a temperature
        // below zero.
        return campo(nome).IsNullOrEmpty() || Testo(campo(nome)).find_first_not_of(' ') == std::string::npos;
    };
    if (vuoto("TempEsterna")) AddCheck(I, localita, "ceTempEsterna", "Temperatura esterna di progetto invernale");
    // The summer one is the technical report's "Temperatura massima estiva di progetto".
    if (vuoto("TempEsternaEstiva"))
        AddCheck(I, localita, "ceTempEsternaEstiva", "Temperatura esterna di progetto estiva");
    if (vuoto("Altitudine")) AddCheck(I, localita, "ceAltitudine", "Altitudine");
    // FuoriProvincia returns an empty text when there is nothing to report. Otherwise its text
    // starts with a space and is appended straight to the label.
    if (const std::string fuori = FuoriProvincia(campo("Latitudine"), campo("Longitudine")); !fuori.empty())
        AddCheck(I, localita, "edLatitudine", "Coordinate del sito" + fuori);
    // The region may be kept as the text of its number.
    if (std::atoi(Testo(campo("Regione")).c_str()) <= 0) AddCheck(I, localita, "cbRegione", "Regione");
    if (Testo(campo("CodiceCatastale")).find_first_not_of(' ') == std::string::npos)
        AddCheck(I, localita, "edCodiceCatastale", "Codice catastale");
    // atoi gives 0 for an empty or non-numeric text, so a missing zone falls out of the range 1 to
    // 4 with no test of its own.
    if (const int vento = std::atoi(Testo(campo("ZonaVento")).c_str()); vento < 1 || vento > 4)
        AddCheck(I, localita, "cbZonaVento", "Zona vento");
    CheckRequiredValue(campo("URInterna"), E, localita, "ceUR", "Umidità relativa interna invernale");
    CheckRequiredValue(campo("LambdaTerreno"), E, localita, "ceCondTerreno", "Conduttività terreno");
    CheckRequiredValue(campo("Schermatura"), E, localita, "ceSchermo", "Coefficiente di schermatura dal vento");

    // The lowest bit of the calculation type turns on these checks: types 1 and 3 have it, type 2
    // does not. Without it the monthly data and the seasons are not read.
    if (GetTipoCalcolo() & 1) {
        // The audit's own monthly site data and seasons.
        engine::TUNIMonthValues temperature;
        engine::StrToMonthlyW5(Testo(campo("Temperature")), temperature);
        double somma = 0;
        // Absolute values keep winter and summer from cancelling out: -3 and 3 add 6 rather than
        // 0. The months are numbered from 1 in this type.
        for (int m = 1; m <= 12; ++m) somma += std::fabs(temperature[m]);
        // The test is on the whole year, since one month at 0 degrees is possible. Twelve months
        // at 0.5 make 6.0 and pass; a grid left at zero makes 0 and is reported.
        if (somma < 6.0) AddCheck(E, localita, "GridTempDiagnosi", "Temperature medie mensili");
        // Here every value must be positive, so one bad cell is enough. The negated comparison
        // also catches a NaN, which would pass a plain "less than or equal" test.
        for (double v : engine::StrToFloatArray(Testo(campo("Irradiazione")), 5, 23, 0))
            if (!(v > 1e-6)) {
                AddCheck(E, localita, "GridIrrDiagnosi", "Irradiazioni giornaliere medie mensili");
                // The message speaks of the whole grid, so the first bad value ends the loop and
                // one row is added.
                break;
            }
        // The same rule as for the irradiation: one value that is not positive reports the grid
        // once.
        for (double v : engine::StrToFloatArray(Testo(campo("Pressioni")), 4, 11, 0))
            if (!(v > 1e-6)) {
                AddCheck(E, localita, "GridVaporeDiagnosi", "Pressioni parziali di vapore medie mensili");
                break;
            }
        // The dates are gathered in one structure because SovrapposizioneStagioni needs both
        // seasons together. They are read in any case; the two flags below decide which are
        // checked.
        TStagioni s;
        s.MeseIRisc = Intero(campo("MeseIRisc"));
        s.GiornoIRisc = Intero(campo("GiornoIRisc"));
        s.MeseFRisc = Intero(campo("MeseFRisc"));
        s.GiornoFRisc = Intero(campo("GiornoFRisc"));
        s.MeseIRaffr = Intero(campo("MeseIRaffr"));
        s.GiornoIRaffr = Intero(campo("GiornoIRaffr"));
        s.MeseFRaffr = Intero(campo("MeseFRaffr"));
        s.GiornoFRaffr = Intero(campo("GiornoFRaffr"));
        const bool riscaldamento = Vero(campo("DefinisciStagione")), estate = Vero(campo("PeriodoEstivo"));
        if (riscaldamento) {
            if (!GiornoStagioneValido(s.GiornoIRisc, s.MeseIRisc))
                AddCheck(E, localita, "ceGiornoInizialeRisc", "Giorno iniziale stagione riscaldamento errato");
            if (!GiornoStagioneValido(s.GiornoFRisc, s.MeseFRisc))
                AddCheck(E, localita, "ceGiornoFinaleRisc", "Giorno finale stagione riscaldamento errato");
        }
        if (estate) {
            // A month of 0 also fails the day test below, so a missing month adds two rows, one on
            // the month control and one on the day control.
            if (s.MeseIRaffr == 0)
                AddCheck(E, localita, "MeseInizialeRaffrCombo", "Mese iniziale stagione raffrescamento");
            if (s.MeseFRaffr == 0) AddCheck(E, localita, "MeseFinaleRaffrCombo", "Mese finale stagione raffrescamento");
            if (!GiornoStagioneValido(s.GiornoIRaffr, s.MeseIRaffr))
                AddCheck(E, localita, "ceGiornoInizialeRaffr", "Giorno iniziale stagione raffrescamento errato");
            if (!GiornoStagioneValido(s.GiornoFRaffr, s.MeseFRaffr))
                AddCheck(E, localita, "ceGiornoFinaleRaffr", "Giorno finale stagione raffrescamento errato");
        }
        // An overlap has a meaning only when both seasons are defined by the user. If both ends of
        // the cooling lie inside the heating, each month control gets its own row.
        if (riscaldamento && estate) {
            const TSovrapposizione o = SovrapposizioneStagioni(s);
            const char *testo = "Il periodo di raffrescamento si sovrappone al periodo di riscaldamento";
            if (o.Inizio) AddCheck(E, localita, "MeseInizialeRaffrCombo", testo);
            if (o.Fine) AddCheck(E, localita, "MeseFinaleRaffrCombo", testo);
        }
    }

    // A conversion factor of 0 is accepted, here and for the renewable share; only a missing or
    // negative one is reported.
    CheckRequiredValue(campo("fpel"), E, caratteristiche, "cefpel",
                       "Fattore di conversione energia elettrica non rinnovabile", true);
    CheckRequiredValue(campo("fpelren"), E, caratteristiche, "cefpelren",
                       "Fattore di conversione energia elettrica rinnovabile", true);
    // The Emilia-Romagna method is exempt, so the field may stay empty there.
    if (!document_.IsMetodoEmiliaRomagna())
        CheckRequiredValue(campo("etapdc"), E, caratteristiche, "ceetapdc",
                           "Rapporto tra produzione elettricità e energia primaria");
    // These choices are asked for only when the thermal capacity is not calculated analytically.
    if (!document_.ControlMetodoCalcolo().IsCalcoloAnaliticoCapacitaTermica()) {
        CheckRequiredValue(campo("CT_Intonaci"), E, caratteristiche, "cbIntonaci", "Capacità termica: intonaci");
        CheckRequiredValue(campo("CT_Isolamento"), E, caratteristiche, "cbIsolamento",
                           "Capacità termica: isolamento");
        CheckRequiredValue(campo("CT_Pareti"), E, caratteristiche, "cbPareti", "Capacità termica: pareti esterne");
        CheckRequiredValue(campo("CT_Pavimenti"), E, caratteristiche, "cbPavimenti", "Capacità termica: pavimenti");
        CheckRequiredValue(campo("CT_Piani"), E, caratteristiche, "cbPiani", "Capacità termica: numero piani");
    }
}

// Checks opaque structures, glazing, thermal bridges and windows, in that order. Structures and
// windows are checked in both modes, each time for the elements of the current one; glazing and
// bridges are checked only for the building.
void TControlliEdificio::CheckStructures()
{
    liste_.ShowProgress("Verifica dati strutturali");
    TVerificaDatiTable &E = Essenziali();
    const bool scenario = IsScenario();
    {
        // The inner join leaves out structures with no node in the tree, and the filter keeps
        // those of the current mode.
        auto q = db::NewSQLQuery(document_.Connection,
                                 "SELECT Strutture.* FROM Strutture INNER JOIN Tree ON Strutture.ID = Tree.ID "
                                 "WHERE Tree.Scenario = ?",
                                 scenario);
        for (q->Open(); !q->Eof(); q->Next()) {
            KeepAlive();
            const int id = q->FieldByName("ID").AsInteger();
            const Variant spessore = q->FieldByName("Spessore").Value();
            // Written as a negated "at least" so that a NaN is reported too. 0.0005 adds a row and
            // 0.001 does not.
            if (spessore.IsNullOrEmpty() || !(spessore.AsFloat() >= 0.001))
                AddCheck(E, id, "", "Struttura: spessore nullo");
            const Variant u = q->FieldByName("U").Value();
            // The stored U is required only when it is declared as producer data. The null and
            // number tests come before AsFloat, so only a numeric value is converted.
            if (Vero(q->FieldByName("Dati_Produttore").Value()) &&
                (u.IsNullOrEmpty() || !u.IsNumeric() || std::isnan(u.AsFloat()) || u.AsFloat() == 0))
                AddCheck(E, id, "", "Struttura: trasmittanza non valida");
        }
    }
    if (!scenario) {
        auto q = db::NewSQLQuery(document_.Connection,
                                 "SELECT Vetrate.* FROM Vetrate INNER JOIN Tree ON Vetrate.ID = Tree.ID "
                                 "WHERE Tree.Scenario = False");
        // Depends on the building and not on the glazing, so it is worked out once before the
        // loop.
        const bool residenziale = document_.ControlMetodoCalcolo().IsResidenziale(
            engine::TUNIClasse(document_.GetClassificazione()));
        for (q->Open(); !q->Eof(); q->Next()) {
            KeepAlive();
            const int id = q->FieldByName("ID").AsInteger();
            auto v = [&](const char *nome) { return q->FieldByName(nome).Value(); };
            auto richiesto = [&](const char *nome, const char *controllo, const char *testo) {
                CheckRequiredValue(v(nome), E, id, controllo, testo);
            };
            // The type decides how many panes are asked for. Type 0 needs the first pane only, a
            // type above 0 adds a gap and a second pane, and type 2 passes through both blocks and
            // adds a third pane with its gap.
            const int tipo = Intero(v("TipoVetrata"));
            const bool produttore = Vero(v("Dati_Produttore"));
            const bool gas = Intero(v("Gas")) > 0;
            CheckRequiredValue(v("TipoVetrata"), E, id, "cbTipoVetro", "Vetrata: tipo vetro", true);
            richiesto("Emissivita", "edEmissivita", "Vetrata: emissività");
            // Producer data replace the pane by pane description with a single U. The emissivity
            // above is wanted in both cases.
            if (produttore) richiesto("U", "edU", "Vetrata: trasmittanza non valida");
            if (!produttore) {
                richiesto("SpessoreVetro", "edSpessore", "Vetrata: spessore vetro");
                richiesto("ConduttivitaVetro", "edConduttivita", "Vetrata: conduttività vetro");
            }
            if (!produttore && tipo > 0) {
                richiesto("SpessoreIntercapedini", "edSpessoreInterc", "Vetrata: spessore intercapedine");
                // A concentration is asked for only when a gas is chosen.
                if (gas) richiesto("Concentrazione", "edConcentrazione", "Vetrata: concentrazione gas");
                richiesto("SpessoreVetro1", "edSpessore1", "Vetrata: spessore vetro");
                richiesto("ConduttivitaVetro1", "edConduttivita1", "Vetrata: conduttività vetro");
                richiesto("Emissivita1", "edEmissivita1", "Vetrata: emissività");
            }
            if (!produttore && tipo == 2) {
                richiesto("SpessoreVetro2", "edSpessore2", "Vetrata: spessore vetro");
                richiesto("ConduttivitaVetro2", "edConduttivita2", "Vetrata: conduttività vetro");
                richiesto("Emissivita2", "edEmissivita2", "Vetrata: emissività");
                // Gap columns are numbered one behind the panes: the third pane has suffix 2, but
                // the gap before it has suffix 1, because the first gap has no suffix.
                richiesto("SpessoreIntercapedini1", "edSpessoreInterc1", "Vetrata: spessore intercapedine");
                if (gas) richiesto("Concentrazione1", "edConcentrazione1", "Vetrata: concentrazione gas");
            }
            const int tipologia = Intero(v("Tipologia"));
            // Outside residential use, TauD65 is needed for Tipologia 0 and 6 alone.
            if (!residenziale && (tipologia == 0 || tipologia == 6)) richiesto("TauD65", "edTd65", "Vetrata: TauD65");
        }

        auto p = db::NewSQLQuery(document_.Connection,
                                 "SELECT PontiTermici.* FROM PontiTermici INNER JOIN Tree ON PontiTermici.ID = "
                                 "Tree.ID WHERE Tree.Scenario = False");
        // Gross measures use Psie and the others use Psi, so only the value that matches the
        // document's way of measuring is required.
        const bool lorde = document_.IsMisureLorde();
        for (p->Open(); !p->Eof(); p->Next()) {
            KeepAlive();
            const int id = p->FieldByName("ID").AsInteger();
            CheckRequiredValue(p->FieldByName("TipoPonte").Value(), E, id, "cbTipo", "Ponte termico: tipo ponte termico");
            // Zero is a valid psi: only a missing one is reported.
            if (lorde && p->FieldByName("Psie").Value().IsNullOrEmpty())
                AddCheck(E, id, "cePsie", "Ponte termico: trasmittanza misure esterne");
            if (!lorde && p->FieldByName("Psi").Value().IsNullOrEmpty())
                AddCheck(E, id, "cePsi", "Ponte termico: trasmittanza misure interne");
        }
    }
    auto f = db::NewSQLQuery(document_.Connection,
                             "SELECT Finestre.* FROM Finestre INNER JOIN Tree ON Finestre.ID = Tree.ID "
                             "WHERE Tree.Scenario = ?",
                             scenario);
    // Windows come in both modes, but their area and perimeter are checked only for the building.
    for (f->Open(); !f->Eof(); f->Next()) {
        KeepAlive();
        const int id = f->FieldByName("ID").AsInteger();
        if (!scenario) {
            CheckRequiredValue(f->FieldByName("AreaTotale").Value(), E, id, "AreaFinestraEdit",
                               "Finestra: area della finestra");
            // The perimeter is required only when a thermal bridge is linked to the window.
            if (!f->FieldByName("ID_Ponte").Value().IsNullOrEmpty())
                CheckRequiredValue(f->FieldByName("Perimetro").Value(), E, id, "PerimetroFinestraEdit",
                                   "Finestra: perimetro della finestra");
        }
        // One record holds both windows of a double frame, so CheckWindow runs twice on it, for
        // the inner and then the outer one. The resistance of the space between them is required
        // only here.
        if (Vero(f->FieldByName("Doppio_Serramento").Value())) {
            CheckRequiredValue(f->FieldByName("RS").Value(), E, id, "ceRS", "Finestra: resistenza intercapedine");
            CheckWindow(*f, true, true);
            CheckWindow(*f, false, true);
        } else {
            CheckWindow(*f, false, false);
        }
        CheckRequiredValue(f->FieldByName("g").Value(), E, id, "ceg", "Finestra: Trasmissione solare");
    }
}

// Checks one of the two windows a record can hold. The inner one has its columns and controls
// under the suffix "1", such as Ag1 and AreaVetrataEdit1; the outer or single one has none.
// Interna decides the columns, and Doppia only changes the wording from "Finestra" to "Finestra
// esterna".
void TControlliEdificio::CheckWindow(db::TDataSet &Finestra, bool Interna, bool Doppia)
{
    const std::string suffisso = Interna ? "1" : "";
    const std::string prefisso = Interna ? "Finestra interna" : Doppia ? "Finestra esterna" : "Finestra";
    // Both windows share this ID, so their rows differ by control name and by the prefix of the
    // text.
    const int id = Finestra.FieldByName("ID").AsInteger();
    auto campo = [&](const std::string &nome) { return Finestra.FieldByName(nome + suffisso).Value(); };
    TVerificaDatiTable &E = Essenziali();
    CheckRequiredValue(campo("Ag"), E, id, "AreaVetrataEdit" + suffisso, prefisso + ": area vetrata");
    CheckRequiredValue(campo("lg"), E, id, "PerimetroVetrataEdit" + suffisso, prefisso + ": perimetro vetrata");
    CheckRequiredValue(campo("ID_Vetrata"), E, id, "StruttEdit" + suffisso, prefisso + ": struttura vetrata");
    // With producer data the U of the whole window is wanted; otherwise that of the frame is.
    if (Vero(campo("Dati_Produttore")))
        CheckRequiredValue(campo("U"), E, id, "ceU" + suffisso, prefisso + ": trasmittanza finestra");
    else
        CheckRequiredValue(campo("Uf"), E, id, "KTelaio" + suffisso, prefisso + ": trasmittanza telaio");
}

// Checks the electric generators of the current mode. The fields asked for depend on the type:
// photovoltaic has its own set, wind and hydroelectric need only the power, and other types add no
// row.
void TControlliEdificio::CheckElectricGenerators()
{
    auto q = db::NewSQLQuery(document_.Connection,
                             "SELECT GeneratoriElettrici.* FROM GeneratoriElettrici INNER JOIN Tree ON "
                             "GeneratoriElettrici.ID = Tree.ID WHERE Tree.Scenario = ?",
                             IsScenario());
    TVerificaDatiTable &E = Essenziali();
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        const int id = q->FieldByName("ID").AsInteger();
        auto v = [&](const char *nome) { return q->FieldByName(nome).Value(); };
        switch (Intero(v("Tipologia"))) {
        case 1: {
            CheckRequiredValue(v("AreaCaptante"), E, id, "ceAreaCaptante", "Fotovoltaico: area captante");
            // Selects which of three inputs gives the peak power: the cell type for 0, a factor
            // for 1, the power itself for 2. The other two may stay empty.
            const int potenza = Intero(v("TipoCalcoloPotenza"));
            if (potenza == 0)
                CheckRequiredValue(v("TipoCelle"), E, id, "cbTipoCelle", "Fotovoltaico: tipo celle", true);
            if (potenza == 1)
                CheckRequiredValue(v("FattorePotenza"), E, id, "edFattorePotenza",
                                   "Fotovoltaico: fattore potenza di picco");
            if (potenza == 2)
                CheckRequiredValue(v("Potenza"), E, id, "edPotenza", "Fotovoltaico: potenza di picco");
            // Orientation, system efficiency and albedo are looked at only with calculation method
            // 0.
            if (Intero(v("MetodoCalcolo")) == 0) {
                CheckRequiredValue(v("solInclinazione"), E, id, "edInclinazione", "Fotovoltaico: inclinazione",
                                   true);
                // Only a missing orientation is reported, so 0 and negative angles are accepted;
                // CheckRequiredValue would refuse the negative ones.
                if (v("solOrientamento").IsNullOrEmpty())
                    AddCheck(E, id, "edOrientamento", "Fotovoltaico: orientamento");
                // The efficiency is required only when no kind of integration has been chosen.
                if (v("Integrazione").IsNullOrEmpty())
                    CheckRequiredValue(v("EfficienzaSistema"), E, id, "edEfficienzaSistema",
                                       "Fotovoltaico: efficienza sistema");
                engine::TUNIMonthValues albedo;
                engine::StrToMonthlyW4(Testo(v("Albedo")), albedo);
                double valori[12];
                // Moves the months from the 1 to 12 numbering to the 0 to 11 array that
                // HasZeroMonth takes.
                for (int m = 1; m <= 12; ++m) valori[m - 1] = albedo[m];
                if (HasZeroMonth(valori)) AddCheck(E, id, "GridAlbedo", "Fotovoltaico: valori di albedo non validi");
            }
            break;
        }
        case 2: CheckRequiredValue(v("Potenza"), E, id, "edPotenza", "Eolico: potenza di picco"); break;
        case 3: CheckRequiredValue(v("Potenza"), E, id, "edPotenza", "Idroelettrico: potenza di picco"); break;
        default: break;
        }
    }
}

// Returns the text to append to a message when a point lies outside the municipality's province,
// and an empty text when it is inside or cannot be judged.
std::string TControlliEdificio::FuoriProvincia(const Variant &Latitudine, const Variant &Longitudine)
{
    // A coordinate of exactly 0 is treated as not entered, like a null or a text that is not a
    // number. One such coordinate is enough to skip the test.
    const auto vuota = [](const Variant &v) { return v.IsNullOrEmpty() || !v.IsNumeric() || v.AsFloat() == 0; };
    if (vuota(Latitudine) || vuota(Longitudine)) return {};
    // The province is looked up at the first complete pair of coordinates and kept for later
    // calls, so a list of certificates does not repeat the query. The flag is separate from the
    // area because a province with no known area must not be searched for again either.
    if (!provinciaLetta_) {
        provinciaLetta_ = true;
        provincia_ = Trim(Testo(db::LookupValue(document_.Connection, "SELECT Provincia FROM DatiGenerali")));
        areaProvincia_ = AreaProvincia(document_, provincia_);
    }
    // With no area to compare against, the point is not reported.
    if (!areaProvincia_ || areaProvincia_->Contiene(Latitudine.AsFloat(), Longitudine.AsFloat())) return {};
    return " (" + FormattaNumero(Latitudine.AsFloat(), 5) + "; " + FormattaNumero(Longitudine.AsFloat(), 5) +
           ") fuori dalla provincia del comune (" + provincia_ + ")";
}

// Checks each certificate for its position and for its units. The two tests are independent, so
// one certificate can add an important row and an essential one.
void TControlliEdificio::CheckCertifications()
{
    auto q = db::NewSQLQuery(document_.Connection, "SELECT ID, CoordinateGISY, CoordinateGISX FROM Certificazioni");
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        const int id = q->FieldByName("ID").AsInteger();
        // A position kept from another site puts the certificate elsewhere.
        if (const std::string fuori =
                FuoriProvincia(q->FieldByName("CoordinateGISY").Value(), q->FieldByName("CoordinateGISX").Value());
            !fuori.empty())
            AddCheck(Importanti(), id, "", "Coordinate della certificazione" + fuori);
        // Counted with one query per certificate; the row is added when no unit refers to its ID.
        const Variant n = db::LookupValue(document_.Connection,
                                          "SELECT COUNT(ID) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?",
                                          id);
        if (Intero(n) == 0)
            AddCheck(Essenziali(), id, "Grid", "Nessun subalterno associato alla certificazione");
    }
}

// Looks for data that contradict a new building, that is TipoIntervento 1; other kinds of work
// leave at once. The year and the works are tested apart and can each add a row.
void TControlliEdificio::CheckWorks()
{
    auto q = db::NewSQLQuery(document_.Connection, "SELECT * FROM DatiGenerali");
    q->Open();
    if (q->Eof()) return;
    const TRecord r{*q};
    if (r.Int("TipoIntervento") != 1) return;
    // A new building is built now: its year and its works must say so.
    const int lavori = Nodo(kNodoMetodoCalcolo);
    TVerificaDatiTable &I = Importanti();
    // The permit's date is preferred, and the date of application stands in when there is none.
    const Variant data = r("DataConcessione").IsNullOrEmpty() ? r("DataApplicazione") : r("DataConcessione");
    const int anno = r.Int("AnnoCostruzione");
    // A year of 0 is taken as not entered and is not compared.
    if (anno > 0 && !data.IsNullOrEmpty() && IsValidDateTime(data.AsDateTime())) {
        const int annoTitolo = DecodeDate(data.AsDateTime()).year;
        // Exactly five years is still accepted: with a permit of 2020, a building of 2015 passes
        // and one of 2014 is reported.
        if (anno < annoTitolo - 5)
            AddCheck(I, lavori, "cbTipoIntervento",
                     "Edificio di nuova costruzione con anno di costruzione " + std::to_string(anno) +
                         ", più di 5 anni prima del titolo abilitativo (" + std::to_string(annoTitolo) +
                         "): indicare l'intervento sull'edificio esistente");
    }
    // A null and a 0 both mean that no work on the envelope is chosen.
    const bool involucro = !r("InterventiInvolucro").IsNullOrEmpty() && r.Int("InterventiInvolucro") != 0;
    // The renovation type counts only when the verification type has the bit of value 2 set, as 2
    // and 3 do.
    const bool detrazioni = (GetTipoVerifica() & 2) != 0 && r.Int("TipoRiqualificazione") != 0;
    if (involucro || detrazioni)
        AddCheck(I, lavori, "cbTipoIntervento",
                 "Edificio di nuova costruzione con interventi di riqualificazione di un edificio esistente");
}

// Warns when the permit and the date of application fall on different sides of a change in the
// rules. Both dates must be present and valid.
void TControlliEdificio::CheckDataApplicazione()
{
    auto q = db::NewSQLQuery(document_.Connection, "SELECT DataApplicazione, DataConcessione FROM DatiGenerali");
    q->Open();
    if (q->Eof()) return;
    const TRecord r{*q};
    const Variant applicazione = r("DataApplicazione"), permesso = r("DataConcessione");
    if (applicazione.IsNullOrEmpty() || permesso.IsNullOrEmpty() || !IsValidDateTime(applicazione.AsDateTime()) ||
        !IsValidDateTime(permesso.AsDateTime()))
        return;
    // The law in force follows the permit's date: a date of application in
    // another period of the rules checks the building against other limits.
    const engine::TSogliaNormativa *soglia = engine::SogliaTraDate(applicazione.AsDateTime(), permesso.AsDateTime());
    // No threshold was found for the two dates, so there is nothing to report.
    if (!soglia) return;
    // The later date is used whichever field it comes from, and floor drops the time so that the
    // limits are compared by whole days.
    const double dopo = std::floor(std::max(applicazione.AsDateTime(), permesso.AsDateTime()));
    // Says whether the rule named began or ended between the two dates. If it runs from day 100 to
    // day 200, dates 90 and 150 put the later one inside, giving "dal" day 100; dates 150 and 250
    // put it past the end, giving "fino al" day 200.
    const std::string confine = dopo >= soglia->Dal && dopo <= soglia->Al ? "dal " + DateTimeToStr(soglia->Dal)
                                                                            : "fino al " + DateTimeToStr(soglia->Al);
    AddCheck(Importanti(), Nodo(kNodoMetodoCalcolo), "edDataApplicazione",
             "La data di applicazione delle verifiche (" + DateTimeToStr(std::floor(applicazione.AsDateTime())) +
                 ") e la data del titolo abilitativo (" + DateTimeToStr(std::floor(permesso.AsDateTime())) +
                 ") ricadono in periodi normativi diversi (" + engine::RiferimentoSoglia(*soglia) + " " + confine +
                 ")");
}

// Checks two choices on each certificate: the kind of independence declaration and the source of
// its input data. Both are independent, so a certificate may add two rows.
void TControlliEdificio::CheckCertificationDeclarations()
{
    // The kind of work belongs to the building, so it is read once for all the certificates.
    const bool nuovo = Intero(db::LookupValue(document_.Connection, "SELECT TipoIntervento FROM DatiGenerali")) == 1;
    auto q = db::NewSQLQuery(document_.Connection, "SELECT ID, DatiIngresso, APEDichiarazioneIndipendenza FROM Certificazioni");
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        const TRecord r{*q};
        const int id = r.Int("ID");
        // The case a) of the independence declaration is that of new buildings.
        if (!nuovo && !r("APEDichiarazioneIndipendenza").IsNullOrEmpty() && r.Int("APEDichiarazioneIndipendenza") == 0)
            AddCheck(Importanti(), id, "btnDich",
                     "Dichiarazione di indipendenza degli edifici di nuova costruzione (comma a) per un edificio "
                     "esistente: sceglierne la tipologia");
        // Only 1 and 2 are valid choices; any other number means that neither has been made.
        const int ingresso = r.Int("DatiIngresso");
        if (ingresso != 1 && ingresso != 2)
            AddCheck(Importanti(), id, "rbProgetto",
                     "Dati di ingresso dell'attestato: indicare progetto energetico o rilievo sull'edificio");
    }
}

// Applies only under the 2015 decree. The rows are all important ones, spread over three tree
// nodes by where each field is edited.
void TControlliEdificio::CheckTechnicalReportSubjects()
{
    // The 2015 technical report prints these as its header and signs with them:
    // left blank, the report goes out with empty lines where the designer signs.
    if (!document_.ControlMetodoCalcolo().IsDM2015()) return;
    auto q = db::NewSQLQuery(document_.Connection, "SELECT * FROM DatiGenerali");
    q->Open();
    if (q->Eof()) return;
    const auto vuoto = [&](const char *campo) { return Trim(Testo(q->FieldByName(campo).Value())).empty(); };
    TVerificaDatiTable &I = Importanti();
    const int info = Nodo(kNodoInformazioni), soggetti = Nodo(document::tree::kSoggetti),
              rispondenza = Nodo(document::tree::kDichiarazioneRispondenza);
    if (vuoto("Descrizione"))
        AddCheck(I, info, "edDescrizione", "Relazione tecnica: descrizione del progetto (\"Edificio:\")");
    if (vuoto("Committente")) AddCheck(I, soggetti, "edCommittente", "Relazione tecnica: committente");
    // An empty designer can count twice: here, and again below when there is no signatory either,
    // since the designer would sign instead.
    if (vuoto("Progettista")) AddCheck(I, soggetti, "edProgettista", "Relazione tecnica: progettista impianti termici");
    if (vuoto("Direttore")) AddCheck(I, soggetti, "edDirettore", "Relazione tecnica: direttore impianti termici");
    // The declaration is signed by the signatory, or by the designer when none is typed.
    if (vuoto("Risp_Firmatario") && vuoto("Progettista"))
        AddCheck(I, rispondenza, "edRisp_Firmatario", "Dichiarazione di rispondenza: soggetto firmatario");
    if (q->FieldByName("Risp_Data").Value().IsNullOrEmpty())
        AddCheck(I, rispondenza, "deRisp_Data", "Dichiarazione di rispondenza: data");
}

// Compares the declared U of each structure with the one UDegliStrati works out from its layers.
// It covers the current mode and only the structures marked as producer data.
void TControlliEdificio::CheckDeclaredTransmittances()
{
    // A declared U stands for its layers: one far from them is a typing slip
    // or layers that are not the structure's.
    auto q = db::NewSQLQuery(document_.Connection,
                             "SELECT Strutture.*, Nome FROM Tree INNER JOIN Strutture ON Strutture.ID = Tree.ID "
                             "WHERE Tree.Scenario = ? AND Strutture.Dati_Produttore <> 0",
                             IsScenario());
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        const double dichiarata = verifica::Numero(q->FieldByName("U").Value());
        // Without a positive declared value there is nothing to compare. A missing or zero one
        // already gets its row in CheckStructures.
        if (!(dichiarata > 0)) continue;
        const double strati = UDegliStrati(document_, *q);
        // The tolerance is a tenth of the layers' value, not of the declared one. With layers at
        // 0.300 the margin is 0.030, so 0.325 passes and 0.340 is reported. A result that is not
        // finite gives no basis for comparison and is skipped.
        if (!std::isfinite(strati) || std::fabs(dichiarata - strati) <= 0.1 * strati) continue;
        AddCheck(Importanti(), q->FieldByName("ID").AsInteger(), "",
                 "Struttura: la trasmittanza dichiarata (" + reports::FormatFloatPattern("0.000", dichiarata) +
                     " W/m²K) differisce di oltre il 10% da quella dei suoi strati (" +
                     reports::FormatFloatPattern("0.000", strati) + " W/m²K)");
    }
}

} // namespace kelvo::editor

