#include "audit/PianoDiagnosi.h"

#include <charconv>
#include <cmath>

namespace kelvo::audit {

namespace {

std::optional<double> Numero(const IXMLNodePtr &Anno, const char *Nome)
{
    IXMLNodePtr n = Anno->FindChild(Nome);
    if (!n) return std::nullopt;
    const double v = n->GetAsFloat();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

double NumeroOZero(const IXMLNodePtr &Parent, const char *Nome)
{
    IXMLNodePtr n = Parent ? Parent->FindChild(Nome) : nullptr;
    return n ? n->GetAsFloat() : 0;
}

} // namespace

TPiano LeggiPiano(const IXMLNodePtr &Piano)
{
    TPiano out{};
    if (!Piano) return out;
    const int count = Piano->GetChildCount();
    for (int q = 0; q < count && q < kAnniPiano; ++q) {
        IXMLNodePtr anno = Piano->GetChild(q);
        if (!anno || anno->GetName() != "anno") continue;
        TAnnoPiano &row = out[size_t(q)];
        if (q > 0) {
            row.Risparmio = Numero(anno, "risparmio");
            row.Detrazione = Numero(anno, "detrazione");
        }
        row.Flusso = Numero(anno, "flusso");
        row.FlussoAttualizzato = Numero(anno, "flussoAttualizzato");
        row.VAN = Numero(anno, "VAN");
        IXMLNodePtr tir = anno->FindChild("TIR");
        if (tir && tir->GetText() != "NAN") row.TIR = Numero(anno, "TIR");
    }
    return out;
}

int RigaRitorno(std::optional<double> Anni)
{
    if (!Anni || !std::isfinite(*Anni)) return -1;
    const double r = std::trunc(*Anni);
    if (r < 0 || r >= kAnniPiano) return -1;
    return int(r);
}

std::array<bool, 6> SerieAttive(const std::string &Valore)
{
    std::array<bool, 6> out{};
    for (size_t k = 0; k < out.size(); ++k) out[k] = Valore.find(char('0' + k)) != std::string::npos;
    return out;
}

bool LegendaVisibile(const std::array<bool, 6> &Attive)
{
    int n = 0;
    for (bool a : Attive) n += a ? 1 : 0;
    return n > 1;
}

std::optional<double> TempoRitornoDaTesto(const std::string &Testo)
{
    if (Testo.empty()) return std::nullopt;
    int value = 0;
    const char *end = Testo.data() + Testo.size();
    auto [ptr, ec] = std::from_chars(Testo.data(), end, value);
    return ec == std::errc() && ptr == end ? double(value) : 0.0;
}

namespace {

void LeggiValori(const IXMLNodePtr &Node, TIntervento &Row)
{
    Row.EPh = NumeroOZero(Node, "EPh");
    Row.EPw = NumeroOZero(Node, "EPw");
    Row.EPc = NumeroOZero(Node, "EPc");
    Row.CO2 = NumeroOZero(Node, "CO2");
    Row.CO2Risparmiata = NumeroOZero(Node, "CO2Risparmiata");
    IXMLNodePtr tempo = Node->FindChild("tempoRitorno");
    Row.TempoRitorno = TempoRitornoDaTesto(tempo ? tempo->GetText() : std::string());
    Row.Piano = Node->FindChild("pianoEconomico");
}

} // namespace

std::vector<TIntervento> LeggiInterventi(const IXMLNodePtr &Scenario,
                                         const std::function<std::string(int ID)> &NomeIntervento)
{
    std::vector<TIntervento> out;
    if (!Scenario) return out;
    IXMLNodePtr interventi = Scenario->FindChild("interventi");
    const int count = interventi ? interventi->GetChildCount() : 0;
    for (int i = 0; i < count; ++i) {
        IXMLNodePtr node = interventi->GetChild(i);
        if (!node || node->GetName() != "intervento") continue;
        TIntervento row;
        IXMLNodePtr id = node->FindChild("id");
        row.ID = id ? id->GetAsInteger() : 0;
        if (NomeIntervento) row.Nome = NomeIntervento(row.ID);
        LeggiValori(node, row);
        out.push_back(std::move(row));
    }
    if (!out.empty()) {
        TIntervento totale;
        totale.Nome = "Totale interventi";
        totale.Totale = true;
        LeggiValori(Scenario, totale);
        out.push_back(std::move(totale));
    }
    return out;
}

} // namespace kelvo::audit
