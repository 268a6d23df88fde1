/*
 * Builds the rows of the results page from two sources: SituazioneAttuale reads the calculated
 * model, and RigheScenario reads the results file. The rows of the first feed the second, which
 * takes the certification's ID and units from them. Each scenario row keeps its plan element,
 * which LeggiPiano later expands into years, and its payback, which ColoreTempoRitorno turns into
 * a colour. Missing nodes or values lead to empty results rather than errors.
 */
#include "scenarios/ScenariRisultati.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Rounding.h"
#include "scenarios/ScenariNodi.h"

#include <charconv>
#include <cmath>

namespace kelvo::scenarios {

using namespace kelvo::engine;

namespace {

// Gives the model's flag back as it was found, also on error.
class TFlagGuard {
public:
    // Engine must not be null. The old value is read in the initializer list, before the body
    // overwrites the flag.
    explicit TFlagGuard(const IUNIEnginePtr &Engine) : FEngine(Engine), FValue(Engine->GetDiagnosiCaricata())
    {
        FEngine->SetDiagnosiCaricata(true);
    }
    ~TFlagGuard() { FEngine->SetDiagnosiCaricata(FValue); }

private:
    IUNIEnginePtr FEngine;
    bool FValue;
};

// None stands for a missing node or child and for text that is not entirely a finite number, such
// as "1,5", "12 " or "nan". This lets a caller tell an absent value from a real 0.
std::optional<double> Numero(const IXMLNodePtr &Node, const char *Name)
{
    IXMLNodePtr n = Node ? Node->FindChild(Name) : nullptr;
    if (!n) return std::nullopt;
    const std::string t = n->GetText();
    double v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Testo(const IXMLNodePtr &Node, const char *Name)
{
    IXMLNodePtr n = Node ? Node->FindChild(Name) : nullptr;
    return n ? n->GetText() : std::string();
}

// The values of a measure or scenario element.
void Valori(const IXMLNodePtr &Node, TRigaRisultati &r)
{
    // Node must not be null, since its plan is looked up directly. ID, name and units are left to
    // the caller.
    r.EP = Numero(Node, "EP");
    r.Classe = Testo(Node, "classe");
    r.CO2 = Numero(Node, "CO2");
    r.TempoRitorno = TempoRitornoDa(Testo(Node, "tempoRitorno"));
    r.PianoEconomico = Node->FindChild("pianoEconomico");
}

} // namespace

// None and 0 differ for the legend, where none is red and 0 yellow. "7" gives 7, while "7.5" and a
// number too large for int give 0.
std::optional<int> TempoRitornoDa(const std::string &Testo)
{
    if (Testo.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(Testo.data(), Testo.data() + Testo.size(), v);
    if (ec != std::errc() || p != Testo.data() + Testo.size()) return 0;
    return v;
}

std::vector<TRigaRisultati> SituazioneAttuale(document::TDocument &Document)
{
    std::vector<TRigaRisultati> r;
    if (!Document.HasEngine()) return r;
    IUNIEnginePtr engine = Document.GetEngine();
    if (!engine) return r;
    // The guard lives until the function returns, so every reading of the model below happens with
    // the flag set.
    TFlagGuard flag(engine);
    IUNICertificazioniPtr certificazioni = engine->GetCertificazioni();
    if (!certificazioni) return r;
    auto q = db::NewSQLQuery(Document.Connection, "SELECT ID, Nome FROM Tree WHERE Tipo = ? ORDER BY Posizione",
                             Variant(149));
    for (q->Open(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName("ID").AsInteger();
        std::shared_ptr<IUNICertificazione> c;
        for (int i = 0; i < certificazioni->GetCount(); ++i)
            if (certificazioni->GetItem(i)->GetID() == id) c = certificazioni->GetItem(i);
        // A certification in the tree that the model does not hold gets no row.
        if (!c) continue;
        TRigaRisultati riga;
        riga.ID = id;
        riga.Nome = q->FieldByName("Nome").AsString();
        const double ep = engine->IsDM2015()
                              ? engine->GetEPglnren(c)
                              : engine->GetEPnrenServizio(c, TUNIServizio::ueServizioRiscaldamento) +
                                    engine->GetEPnrenServizio(c, TUNIServizio::ueServizioAcquaCalda);
        riga.EP = ep;
        const bool superficie = engine->IsIndiceSuSuperficie(c->GetClasse());
        riga.EPUM = superficie ? "kWh/m²" : "kWh/m³";
        riga.CO2UM = superficie ? "kg/m²" : "kg/m³";
        riga.CO2 = engine->GetEmissioniCO2(c);
        if (auto scala = engine->GetClassificazione(c, 3); scala && scala->GetCount() > 0) {
            const int n = scala->GetCount();
            // Starts from the last class, whose own limit is never consulted, so it catches
            // whatever exceeds the others. The loop takes the first limit strictly above ep: with
            // limits 30, 50 and 80 before the last item, an ep of 50 falls in the third class.
            riga.Classe = scala->GetItem(n - 1)->GetClasse();
            for (int i = 0; i < n - 1; ++i)
                if (scala->GetItem(i)->GetLimite() > ep) {
                    riga.Classe = scala->GetItem(i)->GetClasse();
                    break;
                }
        }
        r.push_back(riga);
    }
    return r;
}

std::vector<TRigaRisultati> RigheScenario(document::TDocument &Document, const IXMLNodePtr &Root,
                                          const TRigaRisultati &Certificazione, int ScenarioID)
{
    std::vector<TRigaRisultati> r;
    // Each lookup accepts the null result of the one before, so a gap at any level ends in the
    // single test on interventi.
    IXMLNodePtr cert = FindNodoScenari(Root, "certificazione", Certificazione.ID);
    IXMLNodePtr scenari = cert ? cert->FindChild("scenari") : nullptr;
    IXMLNodePtr scenario = FindNodoScenari(scenari, "scenario", ScenarioID);
    IXMLNodePtr interventi = scenario ? scenario->FindChild("interventi") : nullptr;
    if (!interventi) return r;
    for (int i = 0; i < interventi->GetChildCount(); ++i) {
        IXMLNodePtr n = interventi->GetChild(i);
        if (!n || n->GetName() != "intervento") continue;
        TRigaRisultati riga;
        // An element without an identifier leaves riga.ID at 0.
        IdentificativoElemento(n, riga.ID);
        riga.Nome = Document.GetTreeNodeName(Variant(riga.ID));
        riga.EPUM = Certificazione.EPUM;
        riga.CO2UM = Certificazione.CO2UM;
        Valori(n, riga);
        r.push_back(riga);
    }
    // Without measures there is nothing to combine, so the closing row is left out too.
    if (r.empty()) return r;
    TRigaRisultati totale;
    totale.Nome = "Prestazione raggiungibile";
    totale.EPUM = Certificazione.EPUM;
    totale.CO2UM = Certificazione.CO2UM;
    // The combined values are children of the scenario element itself and are not summed from the
    // rows; ID stays 0.
    Valori(scenario, totale);
    r.push_back(totale);
    return r;
}

// The year is the element's position, not something read from it. A child with another name leaves
// its own year blank without shifting the later ones, and children past the 31st are ignored.
std::vector<TAnnoPiano> LeggiPiano(const IXMLNodePtr &Piano)
{
    std::vector<TAnnoPiano> anni(31);
    for (int q = 0; q < 31; ++q) anni[size_t(q)].Anno = q;
    if (!Piano) return anni;
    const int n = std::min(Piano->GetChildCount(), 31);
    for (int q = 0; q < n; ++q) {
        IXMLNodePtr a = Piano->GetChild(q);
        if (!a || a->GetName() != "anno") continue;
        TAnnoPiano &y = anni[size_t(q)];
        // Year 0 never takes a saving or a deduction, even if the element has one, so both are
        // shown as "---".
        if (q > 0) {
            y.Risparmio = Numero(a, "risparmio");
            y.Detrazione = Numero(a, "detrazione");
        }
        y.Flusso = Numero(a, "flusso").value_or(0);
        y.FlussoCumulativo = Numero(a, "flussoCumulativo").value_or(0);
        y.FlussoAttualizzato = Numero(a, "flussoAttualizzato").value_or(0);
        y.VAN = Numero(a, "VAN").value_or(0);
        y.TIR = Numero(a, "TIR");
    }
    return anni;
}

// No payback falls through to red, while 0 or a negative number is yellow.
TRGB ColoreTempoRitorno(const std::optional<int> &Anni)
{
    // Red is the legend's "oltre 10 anni": ten years is still green.
    if (Anni && *Anni <= 10) return *Anni <= 0 ? TRGB {255, 255, 0} : TRGB {0, 128, 0};
    return {255, 0, 0};
}

// The weights add up to 1, so channels from 0 to 255 stay in that range. Green {0, 128, 0} over
// white gives {76, 166, 76}: 76.5 goes to the even 76 and 89.6 + 76.5 = 166.1 to 166.
TRGB BlendColor(const TRGB &Legenda, const TRGB &Attuale)
{
    auto c = [](int a, int b) { return int(RoundHalfEven(0.7 * a + 0.3 * b)); };
    return {c(Legenda.R, Attuale.R), c(Legenda.G, Attuale.G), c(Legenda.B, Attuale.B)};
}

} // namespace kelvo::scenarios
