/*
 * Works out what each improvement measure, and each scenario's measures together, would change,
 * and writes it as XML. The constructor loads rates and prices from the database; Calcola then
 * drives the run. It first writes every certification's current state with an empty slot per
 * scenario, then builds, changes and recalculates a working model for each measure, and once more
 * for a scenario with several. The Write methods read that model through FEngine and go back to
 * nodes written earlier for the old cost, the old CO2 and the shares charged. FPiano,
 * FCombustibili and FShares are reused from one result to the next, so the order of calls matters.
 */
#include "scenarios/ScenariCalcoli.h"

#include "document/dmDocument.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "framework/WaitDialog.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"
#include "scenarios/ScenariLocali.h"
#include "scenarios/ScenariNodi.h"

#include <algorithm>
#include <cmath>

namespace kelvo::scenarios {

using namespace kelvo::engine;
using locali::Annuale;
using locali::Importo;

namespace {

using enum TUNIServizio;

// Gives the document engine's flag back as it was found, also on error.
class TDiagnosiCaricataGuard {
public:
    // The old value is read in the initialiser list, before the body sets the flag to true; the
    // destructor can then put it back.
    explicit TDiagnosiCaricataGuard(const IUNIEnginePtr &Engine) : FEngine(Engine), FValue(Engine->GetDiagnosiCaricata())
    {
        FEngine->SetDiagnosiCaricata(true);
    }
    ~TDiagnosiCaricataGuard() { FEngine->SetDiagnosiCaricata(FValue); }
    bool Value() const { return FValue; }

private:
    IUNIEnginePtr FEngine;
    bool FValue;
};

void Float(const IXMLNodePtr &Node, const char *Name, double Value) { Node->AddChild(Name)->SetAsFloat(Value); }
void Integer(const IXMLNodePtr &Node, const char *Name, int64_t Value) { Node->AddChild(Name)->SetAsInt64(Value); }
void Text(const IXMLNodePtr &Node, const char *Name, const std::string &Value)
{
    Node->AddChild(Name)->SetAsString(Value);
}

// A null engine gives a null list, which CalcolaFabbisogniCombustibili takes as nothing to sum.
IUNICertificazioniPtr Certificazioni(const IUNIEnginePtr &Engine)
{
    return Engine ? Engine->GetCertificazioni() : nullptr;
}

} // namespace

// Rates and prices are read once here, so an edit to DatiGenerali or Combustibili made later does
// not reach this object. Clear on the plan keeps the rates, which is why SetTassi is needed only
// once.
TScenariCalcoli::TScenariCalcoli(document::TDocument &Document) : FDocument(Document)
{
    // The column name is pasted into the SQL text, so pass only fixed names. An empty or null
    // value counts as 0.
    const auto generale = [&](const char *campo) {
        const Variant v = db::LookupValue(FDocument.Connection, std::string("SELECT ") + campo + " FROM DatiGenerali");
        return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    };
    FPiano.SetTassi(generale("TassoInflazione"), generale("TassoInteresse"));
    FPrezzoEnergiaElettrica = Currency::FromDouble(generale("CostoEnergiaElettrica"));
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(FDocument.Connection, "SELECT * FROM Combustibili");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TPrezzoCombustibile p;
        p.Costo = Importo(q->FieldByName("Costo").Value());
        p.PCI = q->FieldByName("PCI").AsFloat();
        // emplace keeps the first price if an ID should come up twice.
        FPrezzi.emplace(q->FieldByName("ID").AsInteger(), p);
    }
}

TScenariCalcoli::~TScenariCalcoli() = default;

IXMLNodePtr TScenariCalcoli::FindCertificazioneNode(const IXMLNodePtr &Root, int ID)
{
    return FindNodoScenari(Root, "certificazione", ID);
}

IXMLNodePtr TScenariCalcoli::FindScenarioNode(const IXMLNodePtr &Scenari, int ID)
{
    return FindNodoScenari(Scenari, "scenario", ID);
}

TScenariCalcoli::Intervento TScenariCalcoli::LeggiIntervento(db::TDataSet &Row)
{
    Intervento r;
    r.ID = Row.FieldByName("ID").AsInteger();
    r.Tipo = Row.FieldByName("Tipo").AsInteger();
    r.Costo = Importo(Row.FieldByName("Costo").Value());
    r.Detrazioni = Importo(Row.FieldByName("Detrazioni").Value());
    r.DetrazioniAnni = Row.FieldByName("DetrazioniAnni").AsInteger();
    r.Superficie = Row.FieldByName("Superficie").AsFloat();
    r.ApplicaImpianti = Row.FieldByName("ApplicaImpianti").AsBoolean();
    // Descrizione is not a column of the measure's own row but an alias that the query in
    // Interventi adds through its join. It is therefore looked up with FindField and may be
    // absent, unlike the fields above.
    if (db::TField *d = Row.FindField("Descrizione")) r.Descrizione = d->IsNull() ? std::string() : d->AsString();
    return r;
}

// The sort by Posizione is part of the contract: InterventiSuperati decides from this order which
// measure is above which.
std::vector<TScenariCalcoli::Intervento> TScenariCalcoli::Interventi(int ScenarioID)
{
    std::vector<Intervento> result;
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
        FDocument.Connection,
        "SELECT ScenariInterventi.*, Tree.Nome AS Descrizione FROM ScenariInterventi INNER JOIN Tree ON "
        "ScenariInterventi.ID = Tree.ID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione",
        Variant(ScenarioID));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) result.push_back(LeggiIntervento(*q));
    return result;
}

// Must match the calls of avanza in Calcola: one step per measure, plus one for the combined
// calculation when a scenario has more than one. Scenarios with 3 and 1 measures give (3 + 1) + 1
// = 5 steps. The inner joins drop scenarios without measures, which take no step.
int TScenariCalcoli::CountSteps()
{
    int steps = 0;
    framework::RunInWaitThread([&] {
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
            FDocument.Connection,
            "SELECT Scenari.ID, Count(ScenariInterventi.ID) AS Num FROM Scenari INNER JOIN (Tree INNER JOIN "
            "ScenariInterventi ON Tree.ID = ScenariInterventi.ID) ON Scenari.ID = Tree.ParentID GROUP BY Scenari.ID");
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const int num = q->FieldByName("Num").AsInteger();
            steps += num + (num > 1 ? 1 : 0);
        }
    });
    return steps;
}

void TScenariCalcoli::BuildScenarioEngine()
{
    // Cleared first, so that if anything below throws, CalculateScenarioEngine finds no model
    // instead of the previous measure's. The two origin maps describe replacements made in the old
    // model and must go with it.
    FEngine = nullptr;
    FOrigineStrutture.clear();
    FOrigineFinestre.clear();
    IUNIEnginePtr source = FDiagnosi ? FDocument.GetEngineDiagnosi() : FDocument.GetEngine();
    if (!source) throw EWarning(kCalcoloNecessario);
    IUNIEnginePtr model = FDocument.CreateEngine(FDocument.GetEngineClass());
    AsIntf<IXMLPersistent>(model)->Assign(source);
    // The copy carries the flag the document engine holds during the run;
    // the model gets the value it had before.
    model->SetDiagnosiCaricata(FDiagnosiCaricata);
    // Set after Assign, like the flag above, so that the copied state does not overwrite it.
    model->SetDiagnosi(FDiagnosi);
    // Under the 2015 rules, outside the audit, the model needs a reference building of its own. It
    // starts from the document's reference when there is one, otherwise it stays as CreateEngine
    // made it.
    if (model->IsDM2015() && !FDiagnosi) {
        IUNIEnginePtr reference = FDocument.CreateEngine(FDocument.GetEngineClass());
        if (IUNIEnginePtr ape = FDocument.GetEngineRefAPE()) AsIntf<IXMLPersistent>(reference)->Assign(ape);
        reference->SetDiagnosiCaricata(true);
        model->SetEdificioRiferimentoAPE(reference);
    }
    // Published only now, once the copy, its flags and its reference are complete.
    FEngine = model;
}

// Expects a model from BuildScenarioEngine with the measures already applied. The model is
// calculated first, then its reference building is derived again from the result, so that the
// reference follows the changed building and not the one the document started from.
void TScenariCalcoli::CalculateScenarioEngine()
{
    if (!FEngine) throw EWarning(kCalcoloNecessario);
    FEngine->Calcola();
    if (FEngine->IsDM2015() && !FDiagnosi) {
        IUNIEnginePtr reference = FEngine->GetEdificioRiferimentoAPE();
        if (!reference) return;
        AsIntf<IXMLPersistent>(reference)->Assign(FEngine);
        // Assign has just copied the model's own flag over the reference, so it has to be set to
        // true again here. The date and the reference plants and needs are likewise applied on top
        // of the copy.
        reference->SetDiagnosiCaricata(true);
        reference->SetDataApplicazione(FEngine->GetDataObbligoNZEB());
        reference->ApplicaImpiantiRiferimento();
        reference->ApplicaFabbisogniRiferimento();
    }
}

// Starts from a fresh model, so measures do not add up: each one is compared with the current
// state on its own.
void TScenariCalcoli::CalculateIntervento(const Intervento &Row)
{
    framework::RunInWaitThread([&] {
        BuildScenarioEngine();
        ApplyIntervento(Row);
        CalculateScenarioEngine();
    });
}

// Here one fresh model takes all the measures of the scenario before a single calculation.
void TScenariCalcoli::CalculateScenario(int ScenarioID)
{
    framework::RunInWaitThread([&] {
        BuildScenarioEngine();
        ApplyScenario(ScenarioID);
        CalculateScenarioEngine();
    });
}

// Fills FCombustibili with the yearly input of one certification, going from its units to their
// zones, the plants linked to each zone and the generators of each plant. The table is emptied
// before the checks, so a missing engine or certification leaves it empty and not with the
// previous certification's figures.
void TScenariCalcoli::CalcolaFabbisogniCombustibili(int CertificazioneID)
{
    FCombustibili.Clear();
    IUNICertificazioniPtr certificazioni = Certificazioni(FEngine);
    if (!certificazioni) return;
    std::shared_ptr<IUNICertificazione> certificazione = certificazioni->FindByID(CertificazioneID);
    if (!certificazione) return;
    const bool dm2015 = FEngine->IsDM2015();
    IUNISubalterniItemsPtr subalterni = certificazione->GetSubalterni();
    for (int s = 0; s < subalterni->GetCount(); ++s) {
        IUNISubalternoPtr subalterno = subalterni->GetItem(s)->GetSubalterno();
        if (!subalterno) continue;
        IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(z));
            if (!zona) continue;
            IUNICentraliTermicheItemsPtr links = zona->GetCentraliTermiche();
            for (int l = 0; l < links->GetCount(); ++l) {
                std::shared_ptr<IUNICentraleTermicaItem> link = links->GetItem(l);
                IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
                if (!centrale) continue;
                const TUNIServizi servizi = link->GetServizi();
                IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
                for (int g = 0; g < generatori->GetCount(); ++g) {
                    IUNIGeneratorePtr generatore = generatori->GetItem(g);
                    // Generators without a fuel, and those that implement IUNIGeneratoreST, add
                    // nothing to the table.
                    if (!generatore->GetCombustibile() || Supports<IUNIGeneratoreST>(generatore)) continue;
                    IUNIServiziDoubleCollectionPtr qgnin = generatore->GetQgnin();
                    // A plant can serve several zones, so each month's input is weighted by this
                    // link's quota for that month before summing. With an input of 100 and a quota
                    // of 0.25 in every month, the zone takes 12 × 25 = 300. Months are numbered
                    // from 1.
                    auto somma = [&](TUNIServizio servizio, const IUNIDoubleCollectionPtr &quota) {
                        double s = 0;
                        IUNIDoubleCollectionPtr serie = qgnin->GetServizio(servizio);
                        for (int m = 1; m <= 12; ++m) s += serie->GetValue(m) * quota->GetValue(m);
                        return s;
                    };
                    // A service this link does not provide counts as 0, even if the generator has
                    // input for it through another link.
                    const double h = servizi.Contains(ueServizioRiscaldamento) ? somma(ueServizioRiscaldamento, link->Getfh()) : 0;
                    const double w = servizi.Contains(ueServizioAcquaCalda) ? somma(ueServizioAcquaCalda, link->Getfw()) : 0;
                    const double c = servizi.Contains(ueServizioRaffrescamento) && dm2015
                                         ? somma(ueServizioRaffrescamento, link->Getfc())
                                         : 0;
                    // Add merges by fuel ID, so zones and generators that burn the same fuel end
                    // up in one entry. Only the electricity entry below carries ventilation and
                    // lighting.
                    FCombustibili.Add(generatore->GetCombustibile()->GetID(), h, w, c, 0, 0, 0);
                }
            }
            // Electricity: auxiliaries less the self-produced electricity used.
            double e[kServiziCount] = {};
            // Slots are indexed by the enum's numeric value, while the Add call below reads slots
            // 0 to 4 as heating, hot water, cooling, ventilation and lighting. Reordering
            // TUNIServizio would silently swap the columns.
            for (TUNIServizio u : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento,
                                   ueServizioVentilazione, ueServizioIlluminazione}) {
                // Without the 2015 rules only heating and hot water are summed; the other slots
                // keep their 0.
                if (!dm2015 && u != ueServizioRiscaldamento && u != ueServizioAcquaCalda) continue;
                IUNIDoubleCollectionPtr aux = zona->GetQaux()->GetServizio(u);
                IUNIDoubleCollectionPtr used = zona->GetQelused()->GetServizio(u);
                // The sum is net and is not cut off at 0 by month: auxiliaries of 50 with 20
                // covered in every month give 12 × 30 = 360.
                for (int m = 1; m <= 12; ++m) e[int(u)] += aux->GetValue(m) - used->GetValue(m);
            }
            FCombustibili.Add(0, e[0], e[1], e[2], e[3], e[4], 0);
        }
    }
}

// Prices whatever CalcolaFabbisogniCombustibili last put in the table, so call that first for the
// right certification.
Currency TScenariCalcoli::CostoCombustibili() const
{
    TCostoCombustibiliRegole regole;
    regole.DM2015 = FEngine && FEngine->IsDM2015();
    regole.Diagnosi = FDiagnosi;
    // The kelvo:: prefix is needed, since the member of the same name hides the free function. A
    // fuel not in FPrezzi is reported as nullopt and so costs nothing.
    return kelvo::CostoCombustibili(
        FCombustibili,
        [&](int id) -> std::optional<TPrezzoCombustibile> {
            auto it = FPrezzi.find(id);
            if (it == FPrezzi.end()) return std::nullopt;
            return it->second;
        },
        FPrezzoEnergiaElettrica, regole);
}

// Last step of a plan: the caller must already have cleared FPiano and added costs and deductions,
// because Calcola derives the cumulative columns and payback from the flows present. It also
// leaves in FCombustibili the table that WriteRisultati saves afterwards.
void TScenariCalcoli::ComputeRisparmio(const CertificazionePtr &Certificazione, Currency OldCost)
{
    CalcolaFabbisogniCombustibili(Certificazione->GetID());
    const Currency nuovo = CostoCombustibili();
    // An old cost of 1200 and a new one of 900 give a yearly saving of 300; a measure that raises
    // the cost gives a negative one.
    FPiano.AddRisparmio(OldCost - nuovo);
    FPiano.Calcola();
}

double TScenariCalcoli::Riferimento(const CertificazionePtr &Certificazione) const
{
    return FEngine->IsIndiceSuSuperficie(Certificazione->GetClasse()) ? Certificazione->GetSuperficieUtile()
                                                                      : Certificazione->GetVolumeLordo();
}

double TScenariCalcoli::Etag(const CertificazionePtr &Certificazione) const
{
    // The global heating efficiency: the heating need over its non-renewable primary energy.
    const double qp = Annuale(Certificazione->GetQPnren()->GetServizio(ueServizioRiscaldamento));
    // With practically no non-renewable energy the ratio has no meaning, so 0 is written instead
    // of a division by zero.
    if (std::fabs(qp) <= 1e-8) return 0;
    return Annuale(Certificazione->GetQHnd()) / qp;
}

// Takes its value from the EP child of Node, so WriteIndici must have filled that node before. The
// result is empty for the audit and when there is no scale.
std::string TScenariCalcoli::GetClasse(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node) const
{
    if (FDiagnosi) return std::string();
    IUNIClassificazioniPtr scala = FEngine->GetClassificazione(Certificazione, 3);  // heating and hot water
    if (!scala || scala->GetCount() == 0) return std::string();
    IXMLNodePtr ep = Node->FindChild("EP");
    const double valore = ep ? ep->GetAsFloat() : 0;
    const int count = scala->GetCount();
    // The first class whose limit is strictly above the value wins. With limits 30, 50 and 70, a
    // value of 40 falls in the second class and exactly 50 in the third. The last class is left
    // out of the loop because it takes everything that remains, whatever its limit.
    for (int i = 0; i < count - 1; ++i)
        if (scala->GetItem(i)->GetLimite() > valore) return scala->GetItem(i)->GetClasse();
    return scala->GetItem(count - 1)->GetClasse();
}

void TScenariCalcoli::SaveCombustibiliToXML(const IXMLNodePtr &Node) const
{
    const bool dm2015 = FEngine->IsDM2015();
    IXMLNodePtr list = Node->AddChild("combustibili");
    for (int i = 0; i < FCombustibili.Count(); ++i) {
        const TCombustibiliTableItem &item = FCombustibili.Items(i);
        IXMLNodePtr c = list->AddChild("combustibile");
        Integer(c, "id", item.ID);
        Float(c, "Qgninh", item.h);
        Float(c, "Qgninw", item.w);
        if (FDiagnosi || dm2015) Float(c, "Qgninc", item.c);
        // Ventilation, lighting and Qgnint are written for electricity only; other fuels get fixed
        // zeros there when the table is filled.
        if (item.ID == 0 && dm2015) {
            Float(c, "Qgninv", item.v);
            Float(c, "Qgninl", item.l);
            Float(c, "Qgnint", item.t);
        }
    }
}

void TScenariCalcoli::WriteIndici(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node)
{
    const double m = Riferimento(Certificazione);
    const double eph = FEngine->GetEPnrenServizio(Certificazione, ueServizioRiscaldamento);
    const double epw = FEngine->GetEPnrenServizio(Certificazione, ueServizioAcquaCalda);
    Float(Node, "ETh", Annuale(Certificazione->GetQHnd()) / m);
    Float(Node, "EPh", eph);
    Float(Node, "EPw", epw);
    // The 2015 rules take the global index from the engine; otherwise it is the sum of heating and
    // hot water, for example 80 + 20 = 100. GetClasse reads this element back.
    Float(Node, "EP", FEngine->IsDM2015() ? FEngine->GetEPglnren(Certificazione) : eph + epw);
    Float(Node, "CO2", FEngine->GetEmissioniCO2(Certificazione));
}

// Runs after ComputeRisparmio, since it writes the payback time, the plan and the fuel table that
// call leaves behind.
void TScenariCalcoli::WriteRisultati(const CertificazionePtr &Certificazione, const IXMLNodePtr &Node, bool Scenario,
                                     const IXMLNodePtr &CertificazioneNode, Currency Costo)
{
    WriteIndici(Certificazione, Node);
    const double co2 = FEngine->GetEmissioniCO2(Certificazione);
    // Looked up in the certification's node, which holds the current state; Node has a CO2 child
    // too, but with the new value. Going from 25 to 18 gives 7 saved, and an increase comes out
    // negative.
    IXMLNodePtr co2Attuale = CertificazioneNode->FindChild("CO2");
    const double risparmiata = (co2Attuale ? co2Attuale->GetAsFloat() : 0) - co2;
    const double epc = FEngine->GetEPnrenServizio(Certificazione, ueServizioRaffrescamento);
    // In the audit EPc comes before CO2Risparmiata for a measure but after tempoRitorno for a
    // scenario, hence the two separate tests.
    if (FDiagnosi && !Scenario) Float(Node, "EPc", epc);
    if (FDiagnosi) Float(Node, "CO2Risparmiata", risparmiata);
    Text(Node, "classe", GetClasse(Certificazione, Node));
    const std::optional<int64_t> tempo = FPiano.TempoRitorno();
    // An empty text stands for an investment that is never paid back.
    Text(Node, "tempoRitorno", tempo ? std::to_string(*tempo) : std::string());
    if (FDiagnosi && Scenario) Float(Node, "EPc", epc);
    Float(Node, "Etag", Etag(Certificazione));
    Float(Node, "Costo", Costo.ToDouble());
    SaveCombustibiliToXML(Node);
    FPiano.SaveToXML(*Node);
}

namespace {

// Reads back the cost that Calcola stored for the current state before any measure was applied; a
// missing element counts as 0.
Currency CostoAttuale(const IXMLNodePtr &CertificazioneNode)
{
    IXMLNodePtr costo = CertificazioneNode->FindChild("costoCombustibile");
    return costo ? Currency::FromDouble(costo->GetAsFloat()) : Currency();
}

} // namespace

// Writes one measure for one certification, charging it only with the shares of its own units.
// FShares must hold the shares of this measure, and the scenario's node must already exist,
// otherwise nothing is written.
void TScenariCalcoli::WriteIntervento(const CertificazionePtr &Certificazione, int ScenarioID, const Intervento &Row,
                                      const std::vector<int> &Units, const IXMLNodePtr &Root)
{
    FPiano.Clear();
    IXMLNodePtr certificazioneNode = FindCertificazioneNode(Root, Certificazione->GetID());
    if (!certificazioneNode) return;
    IXMLNodePtr scenario = FindScenarioNode(certificazioneNode->FindChild("scenari"), ScenarioID);
    if (!scenario) return;
    IXMLNodePtr node = scenario->GetChild("interventi")->AddChild("intervento");
    Integer(node, "id", Row.ID);
    Integer(node, "tipo", Row.Tipo);
    bool quote = false;
    double superficie = 0;
    Currency costo, detrazione;
    IUNISubalterniItemsPtr subalterni = Certificazione->GetSubalterni();
    for (int s = 0; s < subalterni->GetCount(); ++s) {
        const int id = subalterni->GetItem(s)->GetIDSubalterno();
        // An empty Units means no restriction. Units for which no share was computed are skipped
        // below as well.
        if (!Units.empty() && std::find(Units.begin(), Units.end(), id) == Units.end()) continue;
        auto share = FShares.find(id);
        if (share == FShares.end()) continue;
        // Of a cost of 10000, a unit with share 0.6 bears 6000. The rounded amount goes both into
        // the plan and into the sum written below, so the two agree.
        const Currency c = Row.Costo.MulRound(share->second);
        const Currency d = Row.Detrazioni.MulRound(share->second);
        FPiano.AddCosto(c);
        FPiano.AddDetrazione(Row.DetrazioniAnni, d);
        superficie += Row.Superficie * share->second;
        costo += c;
        detrazione += d;
        quote = true;
    }
    // With no unit charged, the three elements are left out rather than written as 0;
    // WriteScenario reads a missing amount as zero.
    if (quote) {
        Float(node, "superficie", superficie);
        Float(node, "costo", costo.ToDouble());
        Float(node, "detrazione", detrazione.ToDouble());
    }
    Integer(node, "detrazioneAnni", Row.DetrazioniAnni);
    ComputeRisparmio(Certificazione, CostoAttuale(certificazioneNode));
    // Passes the full cost of the measure, which ends up in the element Costo, while costo above
    // holds only this certification's part. The names differ by case alone.
    WriteRisultati(Certificazione, node, false, certificazioneNode, Row.Costo);
}

// Builds the plan of the whole scenario from the intervento nodes already written, so every
// WriteIntervento of the scenario must come first. Costs and deductions are added up from those
// nodes, but the saving comes from the current working model, because savings of single measures
// overlap.
void TScenariCalcoli::WriteScenario(const CertificazionePtr &Certificazione, int ScenarioID, Currency Totale,
                                    const IXMLNodePtr &Root, const std::set<int> &Superati)
{
    FPiano.Clear();
    IXMLNodePtr certificazioneNode = FindCertificazioneNode(Root, Certificazione->GetID());
    if (!certificazioneNode) return;
    IXMLNodePtr scenario = FindScenarioNode(certificazioneNode->FindChild("scenari"), ScenarioID);
    if (!scenario) return;
    IXMLNodePtr interventi = scenario->GetChild("interventi");
    int n = 0;
    for (int i = 0; i < interventi->GetChildCount(); ++i) {
        IXMLNodePtr e = interventi->GetChild(i);
        if (!e || e->GetName() != "intervento") continue;
        ++n;
        IXMLNodePtr id = e->FindChild("id");
        // A superseded measure is not charged, but it has already been counted in n, so the
        // scenario's results are still written.
        if (id && Superati.count(id->GetAsInteger())) continue;
        const auto importo = [&](const char *name) {
            IXMLNodePtr v = e->FindChild(name);
            return v ? Currency::FromDouble(v->GetAsFloat()) : Currency();
        };
        IXMLNodePtr anni = e->FindChild("detrazioneAnni");
        FPiano.AddCosto(importo("costo"));
        FPiano.AddDetrazione(anni ? anni->GetAsInteger() : 0, importo("detrazione"));
    }
    ComputeRisparmio(Certificazione, CostoAttuale(certificazioneNode));
    // Without any measure node the certification was not touched by this scenario, and its slot
    // keeps just the id.
    if (n > 0) WriteRisultati(Certificazione, scenario, true, certificazioneNode, Totale);
}

void TScenariCalcoli::Calcola(framework::IWaitCallback *Callback, const IXMLNodePtr &Root, int Mode)
{
    FDiagnosi = Mode == 1;
    IUNIEnginePtr documentEngine = FDocument.GetEngine();
    // Checked before anything is written to Root or changed in the document engine.
    if (!documentEngine || (FDiagnosi && !FDocument.GetEngineDiagnosi())) throw EWarning(kCalcoloNecessario);
    const int steps = CountSteps();
    int done = 0;
    TDiagnosiCaricataGuard flag(documentEngine);
    // Stored before the first BuildScenarioEngine, which hands this value to every model it
    // creates.
    FDiagnosiCaricata = flag.Value();
    // This model gets no measure and is not recalculated: the current state is read from the
    // results copied with it.
    framework::RunInWaitThread([&] { BuildScenarioEngine(); });
    const auto avanza = [&] {
        ++done;
        // Two steps of five show 40. The test on steps also avoids a division by zero when there
        // are no measures.
        if (Callback && steps > 0) Callback->SetProgress(int(RoundHalfEven(double(done) / double(steps) * 100)));
    };

    struct Scenario {
        int ID;
        std::string Descrizione;
    };
    std::vector<Scenario> scenari;
    {
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
            FDocument.Connection,
            "SELECT Scenari.*, Tree.Nome AS Descrizione FROM Scenari INNER JOIN Tree ON Scenari.ID = Tree.ID "
            "ORDER BY Tree.Posizione");
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            db::TField &d = q->FieldByName("Descrizione");
            scenari.push_back({q->FieldByName("ID").AsInteger(), d.IsNull() ? std::string() : d.AsString()});
        }
    }

    // The current state.
    IUNICertificazioniPtr certificazioni = FEngine->GetCertificazioni();
    for (int c = 0; c < certificazioni->GetCount(); ++c) {
        CertificazionePtr certificazione = certificazioni->GetItem(c);
        CalcolaFabbisogniCombustibili(certificazione->GetID());
        IXMLNodePtr node = Root->AddChild("certificazione");
        Integer(node, "id", certificazione->GetID());
        Float(node, "costoCombustibile", CostoCombustibili().ToDouble());
        WriteIndici(certificazione, node);
        if (FDiagnosi) Float(node, "EPc", FEngine->GetEPnrenServizio(certificazione, ueServizioRaffrescamento));
        Text(node, "classe", GetClasse(certificazione, node));
        SaveCombustibiliToXML(node);
        IXMLNodePtr list = node->AddChild("scenari");
        // These slots are what WriteIntervento and WriteScenario later search for by ID; without
        // them both return without writing.
        for (const Scenario &s : scenari) Integer(list->AddChild("scenario"), "id", s.ID);
    }

    const auto testo = [](const std::string &a, const std::string &b) { return a + " - " + b; };
    for (const Scenario &s : scenari) {
        Currency totale;
        const std::vector<Intervento> interventi = Interventi(s.ID);
        const std::set<int> superati = InterventiSuperati(interventi);
        for (const Intervento &row : interventi) {
            if (Callback) Callback->SetProgressText(testo(s.Descrizione, row.Descrizione));
            // Both belong to one measure. Left over from the previous one, they would charge the
            // wrong units and touch the wrong certifications.
            FShares.clear();
            FUnitaCalcolate.reset();
            // Mirrors WriteScenario, which leaves the same measures out of the plan, so total and
            // plan cover the same works.
            if (!superati.count(row.ID)) totale += row.Costo;
            CalculateIntervento(row);
            ComputeShares(row);
            // A plant or zone measure reaches the units its shares found.
            const std::vector<int> units = FUnitaCalcolate ? *FUnitaCalcolate : OpenInterventoSubalterni(row.ID, true);
            // CalculateIntervento has replaced FEngine, so the list taken before belongs to an
            // older model and must be fetched again.
            certificazioni = FEngine->GetCertificazioni();
            for (int c = 0; c < certificazioni->GetCount(); ++c) {
                CertificazionePtr certificazione = certificazioni->GetItem(c);
                // A measure without explicit units touches every certification; otherwise one unit
                // in common is enough.
                bool tocca = units.empty();
                IUNISubalterniItemsPtr subalterni = certificazione->GetSubalterni();
                for (int i = 0; !tocca && i < subalterni->GetCount(); ++i)
                    tocca = std::find(units.begin(), units.end(), subalterni->GetItem(i)->GetIDSubalterno()) !=
                            units.end();
                if (tocca) WriteIntervento(certificazione, s.ID, row, units, Root);
            }
            avanza();
        }
        // With a single measure the working model already contains the whole scenario and is used
        // as it is. With two or more it contains only the last measure, so the combined
        // calculation is needed.
        if (interventi.size() > 1) {
            if (Callback) Callback->SetProgressText(testo(s.Descrizione, kPrestazioneRaggiungibile));
            CalculateScenario(s.ID);
            avanza();
        }
        // Fetched again because CalculateScenario may have put a new model in place.
        certificazioni = FEngine->GetCertificazioni();
        for (int c = 0; c < certificazioni->GetCount(); ++c)
            WriteScenario(certificazioni->GetItem(c), s.ID, totale, Root, superati);
    }
}

} // namespace kelvo::scenarios
