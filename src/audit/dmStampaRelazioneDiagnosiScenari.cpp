// The energy audit report: the chosen improvement scenario. Its measures,
// their results under audit conditions ("scenariDiagnosi.xml") and standard
// conditions ("scenari.xml") against the present state, and the economic plan.

#include "audit/dmStampaRelazioneDiagnosi.h"

#include "audit/PianoDiagnosi.h"
#include "audit/StampaDiagnosiLocali.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariCalcoli.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kelvo::audit {

using namespace kelvo::engine;

namespace scenariDiagnosi {

// Indexed directly by the measure's type number, so the order is fixed. The empty entry 0 serves
// type 0, which is also what a missing "tipo" element reads as. The valid range 0 to 13 is checked
// again where the table is read, so a new type needs a change there too.
const char *const kTipiIntervento[] = {
    "",
    "Coibentazione delle strutture opache verticali rivolte verso l'esterno",
    "Coibentazione delle strutture opache verticali rivolte verso ambienti non riscaldati",
    "Coibentazione delle strutture opache orizzontali rivolte verso l'esterno (pavimenti esterni)",
    "Coibentazione delle strutture opache orizzontali rivolte verso ambienti non riscaldati",
    "Coibentazione della copertura",
    "Sostituzione delle chiusure trasparenti comprensive di infissi rivolte verso l'esterno",
    "Installazione/sostituzione ventilazione meccanica",
    "Sostituzione generatore di calore",
    "Sostituzione/adeguamento del sistema di distribuzione primario",
    "Sostituzione/adeguamento del sistema di distribuzione utenza",
    "Sostituzione del sistema di emissione",
    "Installazione impianto solare termico",
    "Installazione impianto solare fotovoltaico"};
// Holds no entry for type 0, so it runs one position behind kTipiIntervento: flag k belongs to
// type k + 1. Both tables must keep the same order, or a measure would be described as one type
// and ticked as another.
const char *const kFlagIntervento[] = {"CoibentazioneStruttureOpVerticaliVersoEsterno",
                                       "CoibentazioneStruttureOpVerticaliVersoNR",
                                       "CoibentazioneStruttureOpOrizzontaliVersoEsterno",
                                       "CoibentazioneStruttureOpOrizzontaliVersoNR",
                                       "CoibentazioneCopertura",
                                       "SostituzioneInfissi",
                                       "InstallazioneVentilazioneMeccanica",
                                       "SostituzioneGeneratore",
                                       "SostituzioneDistribuzionePrimaria",
                                       "SostituzioneDistribuzioneUtenza",
                                       "SostituzioneEmissione",
                                       "InstallazioneST",
                                       "InstallazioneFV"};
// Base names of the plan columns; the year number is appended to form the field name, as in "VAN3"
// for year 3. The order must match the valori array in FillScenarioResults, and position 3 is
// treated specially in FillPianoEconomico.
const char *const kColonnePiano[] = {"Risparmio", "Detrazione", "Flusso", "FlussoAttualizzato", "VAN", "TIR"};

// Accepts a null parent and answers an empty string for a missing child, so callers need no check
// of their own.
std::string TestoFiglio(const IXMLNodePtr &N, const char *Nome)
{
    const IXMLNodePtr c = N ? N->FindChild(Nome) : nullptr;
    return c ? c->GetText() : std::string();
}
// A missing parent or child reads as 0.0, so the result cannot tell an absent element from a
// stored zero. Callers that need an integer truncate it with int().
double NumeroFiglio(const IXMLNodePtr &N, const char *Nome)
{
    const IXMLNodePtr c = N ? N->FindChild(Nome) : nullptr;
    return c ? c->GetAsFloat() : 0.0;
}

// The scenario element of the chosen scenario for the certification in a
// results file; nullptr without the file, the certification or the scenario.
struct TFileScenari {
    // The loaded document travels with the node found in it, so a caller that keeps the struct
    // keeps both while it reads the scenario.
    std::unique_ptr<TXMLDocument> Xml;
    IXMLNodePtr Scenario;
};
// Descends from the root to the certification, then to its "scenari" element, then to the
// scenario. Any step that fails leaves Scenario null, which is the one thing callers have to test.
// Indice selects which of the document's results files is opened.
TFileScenari ScenarioScelto(document::TDocument &D, int Indice, int IDCertificazione, int IDScenario)
{
    TFileScenari r;
    const std::string file = D.GetCalcFileName(Indice);
    // With an error code the existence test does not throw: a path that cannot be examined counts
    // as absent and gives the empty result.
    std::error_code ec;
    if (IDScenario <= 0 || file.empty() || !std::filesystem::exists(file, ec)) return r;
    r.Xml = std::make_unique<TXMLDocument>();
    r.Xml->RootName = "calcoli";
    r.Xml->LoadFromVariant(Variant(file));
    const IXMLNodePtr cert = scenarios::TScenariCalcoli::FindCertificazioneNode(r.Xml->EnsureRoot(), IDCertificazione);
    const IXMLNodePtr scenari = cert ? cert->FindChild("scenari") : nullptr;
    r.Scenario = scenari ? scenarios::TScenariCalcoli::FindScenarioNode(scenari, IDScenario) : nullptr;
    return r;
}

// Keeps a value that was not computed apart from zero: an empty optional becomes a null field,
// while 0.0 stays 0.0.
Variant Opzionale(const std::optional<double> &V) { return V ? Variant(*V) : Variant::Null(); }

// The audit scenario named by the general data, 0 when none is chosen.
int ScenarioSceltoDiagnosi(db::TADOConnection &C)
{
    // The join also demands that the chosen ID is a tree node of scenario type. A choice that
    // points to a deleted node or to another kind of node therefore finds no row and counts as no
    // choice.
    const Variant v = db::LookupValue(
        C, "SELECT Tree.ID FROM Tree, DatiGenerali WHERE Tree.Tipo = ? AND Tree.ID = DatiGenerali.ScenarioScelto",
        Variant(document::tree::kScenario));
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// The measures listed whose every element a measure above them in the
// scenario also replaces: the total applies and charges nothing of them, while
// their own cost is listed with the others. Empty when there are none.
std::string NotaTotale(document::TDocument &D, int Scenario, const std::vector<TIntervento> &Interventi)
{
    scenarios::TScenariCalcoli calcoli(D);
    // The superseded set comes from the scenario's own list of measures, while the names come from
    // the list passed in, so a measure has to appear in both to be mentioned.
    const std::set<int> superati = calcoli.InterventiSuperati(calcoli.Interventi(Scenario));
    std::vector<std::string> nomi;
    // The total row is passed over, since the note is about single measures left out of it.
    for (const TIntervento &i : Interventi)
        if (!i.Totale && superati.count(i.ID)) nomi.push_back("\"" + i.Nome + "\"");
    if (nomi.empty()) return {};
    std::string elenco = nomi.front();
    // Joins the names as an Italian list, with " e " before the last one. For three names, k = 1
    // adds a comma and the second name, and k = 2 meets k + 1 == 3 and adds " e " and the third.
    for (size_t k = 1; k < nomi.size(); ++k) elenco += (k + 1 == nomi.size() ? " e " : ", ") + nomi[k];
    return nomi.size() == 1
               ? "Il totale degli interventi non comprende " + elenco +
                     ": gli elementi che sostituisce sono già sostituiti da un intervento che lo precede nello scenario."
               : "Il totale degli interventi non comprende " + elenco +
                     ": gli elementi che sostituiscono sono già sostituiti da interventi che li precedono nello scenario.";
}

} // namespace scenariDiagnosi

void TStampaRelazioneDiagnosi::FillInterventions()
{
    using namespace scenariDiagnosi;
    // Emptying comes before any lookup, so a document without a chosen scenario or without results
    // ends with an empty band rather than the rows of an earlier fill.
    SvuotaDiagnosi(Interventi);
    // Runs while the measures table is still empty, and before the early return, so it is called
    // even when there is no scenario to print.
    FillDettaglioIntervento();
    const int scelto = ScenarioSceltoDiagnosi(documento_.Connection);
    const TFileScenari f = ScenarioScelto(documento_, document::rfScenariDiagnosi, Certification->GetID(), scelto);
    if (!f.Scenario) return;
    // Each measure's detail is built once, when the band settles on its first row.
    auto dettaglio = std::move(Interventi.AfterScroll);
    // Moving from the handler does not guarantee that it is left empty, so it is cleared
    // explicitly; otherwise it could run for each row appended below.
    Interventi.AfterScroll = nullptr;
    // The scenario's notes come from the database, not from the results file. They are read once
    // and repeated on every measure row.
    const Variant nota = db::LookupValue(documento_.Connection, "SELECT Note FROM Scenari WHERE ID = ?",
                                         Variant(int(NumeroFiglio(f.Scenario, "id"))));
    const std::string note = nota.IsNullOrEmpty() ? std::string() : nota.AsString();
    const IXMLNodePtr interventi = f.Scenario->FindChild("interventi");
    // A scenario without an "interventi" element skips the loop, and children with other names are
    // ignored.
    for (int i = 0; interventi && i < interventi->GetChildCount(); ++i) {
        const IXMLNodePtr n = interventi->GetChild(i);
        if (!n || n->GetName() != "intervento") continue;
        const int id = int(NumeroFiglio(n, "id"));
        const int tipo = int(NumeroFiglio(n, "tipo"));
        // The Utenza fields start blank or zero here, as nothing read in this loop supplies them.
        std::vector<std::pair<std::string, Variant>> r{
            {"ID", Variant(id)},
            {"NoteScenario", Variant(note)},
            {"NomeIntervento", Variant(TreeName(id))},
            {"TipoIntervento", Variant(std::string(tipo >= 0 && tipo <= 13 ? kTipiIntervento[tipo] : ""))},
            {"CostoIntervento", Variant(NumeroFiglio(n, "costo"))},
            {"Detrazioni", Variant(NumeroFiglio(n, "detrazione"))},
            {"AnniDetrazioni", Variant(int(NumeroFiglio(n, "detrazioneAnni")))},
            {"DescrizioneUtenza", Variant(std::string())},
            {"ZonaUtenza", Variant(std::string())},
            {"TrasmittanzaUtenza", Variant(0.0)},
            {"LunghezzaUtenza", Variant(0.0)},
            {"FattoreUtenza", Variant(0.0)}};
        // Sets one tick at most. Type 8 matches k = 7, "SostituzioneGeneratore", in line with
        // kTipiIntervento[8]; type 0 or a number above 13 leaves all thirteen false.
        for (int k = 0; k < 13; ++k) r.emplace_back(kFlagIntervento[k], Variant(tipo == k + 1));
        RigaDiagnosi(Interventi, r);
    }
    // The handler goes back before First(), so that the move to the first row can trigger it with
    // the table complete.
    Interventi.AfterScroll = std::move(dettaglio);
    Interventi.First();
}

// Works in two passes over the same table: the audit results create the rows, then the standard
// results are written into the rows with matching ID. The order matters, because the second pass
// adds no rows and its deviations need the audit values already stored.
void TStampaRelazioneDiagnosi::FillScenarioResults()
{
    using namespace scenariDiagnosi;
    SvuotaDiagnosi(InterventiCertificazione);
    SvuotaDiagnosi(PianoEconomico);
    const int scelto = ScenarioSceltoDiagnosi(documento_.Connection);
    const int idCert = Certification->GetID();
    const TFileScenari dia = ScenarioScelto(documento_, document::rfScenariDiagnosi, idCert, scelto);
    // Set to empty before the early return, so a report without a scenario does not keep a note
    // from a previous fill.
    SetVar("NotaTotaleInterventi", Variant(std::string()));
    if (!dia.Scenario) return;
    auto h = std::move(InterventiCertificazione.AfterScroll);
    InterventiCertificazione.AfterScroll = nullptr;
    using enum TUNIServizio;
    const std::vector<TIntervento> interventi = LeggiInterventi(dia.Scenario, [this](int ID) { return TreeName(ID); });
    SetVar("NotaTotaleInterventi", Variant(NotaTotale(documento_, scelto, interventi)));
    // The present state is taken from the certification and is the same for each measure. Its
    // total is the sum of heating, hot water and cooling.
    const double preH = Certification->GetEPnrenServizio(ueServizioRiscaldamento),
                 preW = Certification->GetEPnrenServizio(ueServizioAcquaCalda),
                 preC = Certification->GetEPnrenServizio(ueServizioRaffrescamento);
    for (const TIntervento &i : interventi) {
        // The total is stored under ID 0, the key by which the second pass finds it again. The
        // payback time is cut to whole years, so 7.8 is stored as 7, and stays null when there is
        // none.
        std::vector<std::pair<std::string, Variant>> r{{"ID", Variant(i.Totale ? 0 : i.ID)},
                                                       {"IDCertificazione", Variant(idCert)},
                                                       {"Intervento", Variant(i.Nome)},
                                                       {"EpHDiagnosi", Variant(i.EPh)},
                                                       {"EpWDiagnosi", Variant(i.EPw)},
                                                       {"EpCDiagnosi", Variant(i.EPc)},
                                                       {"EpDiagnosi", Variant(i.EPgl())},
                                                       {"CO2ProdottaDiagnosi", Variant(i.CO2)},
                                                       {"CO2RisparmiataDiagnosi", Variant(i.CO2Risparmiata)},
                                                       {"TempoDiagnosi", i.TempoRitorno ? Variant(int(*i.TempoRitorno)) : Variant::Null()},
                                                       {"EpHPre", Variant(preH)},
                                                       {"EpWPre", Variant(preW)},
                                                       {"EpCPre", Variant(preC)},
                                                       {"EpPre", Variant(preH + preW + preC)},
                                                       {"EpHPost", Variant(i.EPh)},
                                                       {"EpWPost", Variant(i.EPw)},
                                                       {"EpCPost", Variant(i.EPc)},
                                                       {"EpPost", Variant(i.EPgl())},
                                                       {"RisparmioEpH", Variant(PercentSaving(preH, i.EPh))},
                                                       {"RisparmioEpW", Variant(PercentSaving(preW, i.EPw))},
                                                       {"RisparmioEpC", Variant(PercentSaving(preC, i.EPc))},
                                                       {"RisparmioEp", Variant(PercentSaving(preH + preW + preC, i.EPgl()))}};
        const TPiano piano = LeggiPiano(i.Piano);
        // Arranged by quantity first and year second, the reverse of the plan, which holds one
        // entry per year.
        std::vector<std::vector<double>> serie(6, std::vector<double>(kAnniPiano, 0.0));
        for (int n = 0; n < kAnniPiano; ++n) {
            const TAnnoPiano &a = piano[size_t(n)];
            const std::optional<double> valori[] = {a.Risparmio, a.Detrazione, a.Flusso, a.FlussoAttualizzato, a.VAN, a.TIR};
            for (int k = 0; k < 6; ++k) {
                // The plan is laid out across the measure's row, six fields per year: k = 4 and n
                // = 3 fill "VAN3". FillPianoEconomico later reads these fields back by the same
                // names.
                r.emplace_back(kColonnePiano[k] + std::to_string(n), Opzionale(valori[k]));
                // The chart series hold plain numbers, so a missing value is drawn as 0.0 although
                // its field in the row is null.
                serie[size_t(k)][size_t(n)] = valori[k].value_or(0.0);
            }
        }
        r.emplace_back("GraficoPianoEconomico", Variant(EconomicPlanChartJpeg(serie)));
        RigaDiagnosi(InterventiCertificazione, r);
    }

    // The standard results: every column from the standard file, cooling
    // included; a measure the audit file does not list is skipped.
    const TFileScenari std_ = ScenarioScelto(documento_, document::rfScenari, idCert, scelto);
    // Without standard results the audit rows stay as they are, with the standard and deviation
    // fields unset. No name lookup is passed here, since rows are matched by ID and the names are
    // already stored.
    if (std_.Scenario)
        for (const TIntervento &i : LeggiInterventi(std_.Scenario, {})) {
            if (!InterventiCertificazione.Locate("ID", Variant(i.Totale ? 0 : i.ID))) continue;
            // Reads both operands from the current row, so the standard fields have to be set
            // before the deviations that use them.
            auto dev = [&](const char *base, const char *confronto) {
                return Variant(PercentDeviation(InterventiCertificazione.FieldByName(base).AsFloat(),
                                                InterventiCertificazione.FieldByName(confronto).AsFloat()));
            };
            InterventiCertificazione.Edit();
            try {
                auto set = [&](const char *n, const Variant &v) { InterventiCertificazione.FieldByName(n).SetValue(v); };
                set("EpHStandard", Variant(i.EPh));
                set("EpWStandard", Variant(i.EPw));
                set("EpCStandard", Variant(i.EPc));
                set("EpStandard", Variant(i.EPgl()));
                set("CO2ProdottaStandard", Variant(i.CO2));
                set("CO2RisparmiataStandard", Variant(i.CO2Risparmiata));
                set("TempoStandard", i.TempoRitorno ? Variant(int(*i.TempoRitorno)) : Variant::Null());
                set("ScartoEpH", dev("EpHStandard", "EpHDiagnosi"));
                set("ScartoEpW", dev("EpWStandard", "EpWDiagnosi"));
                set("ScartoEpC", dev("EpCStandard", "EpCDiagnosi"));
                set("ScartoEp", dev("EpStandard", "EpDiagnosi"));
                set("ScartoCO2Prodotta", dev("CO2ProdottaStandard", "CO2ProdottaDiagnosi"));
                InterventiCertificazione.Post();
            } catch (...) {
                // Leaves edit mode and drops the half-written row before the error goes on to the
                // caller.
                InterventiCertificazione.Cancel();
                throw;
            }
        }
    InterventiCertificazione.AfterScroll = std::move(h);
    InterventiCertificazione.First();
}

// Turns the plan of the current measure from one wide row into one row per year. It depends on
// where InterventiCertificazione is positioned, so it has to run again whenever another measure
// becomes current.
void TStampaRelazioneDiagnosi::FillPianoEconomico()
{
    using namespace scenariDiagnosi;
    if (InterventiCertificazione.IsEmpty()) return;
    SvuotaDiagnosi(PianoEconomico);
    const Variant tempo = InterventiCertificazione.FieldByName("TempoDiagnosi").Value();
    // At most one year is highlighted, the one equal to the whole-year payback: a stored 7 marks
    // the row with Anno 7. A null payback, or one beyond the last plan year, marks none.
    for (int n = 0; n < kAnniPiano; ++n) {
        std::vector<std::pair<std::string, Variant>> r{
            {"ID", InterventiCertificazione.FieldByName("ID").Value()},
            {"Anno", Variant(n)},
            {"RigaEvidenziata", Variant(!tempo.IsNullOrEmpty() && tempo.AsInteger() == n)}};
        // Position 3 is written under "Flussoattualizzato", with a small a, but read from the
        // measure's row under the spelling in kColonnePiano. Nulls are copied as nulls.
        for (int k = 0; k < 6; ++k)
            r.emplace_back(k == 3 ? std::string("Flussoattualizzato") : std::string(kColonnePiano[k]),
                           InterventiCertificazione.FieldByName(kColonnePiano[k] + std::to_string(n)).Value());
        RigaDiagnosi(PianoEconomico, r);
    }
    PianoEconomico.First();
}

} // namespace kelvo::audit
