// The complete national certificate XML: the fuel entries that close the
// heating, cooling and hot-water plant parts of an energy-needs record.
#include "certificates/nazionale/EsportazioneXMLCompleto.h"

#include "certificates/nazionale/EsportazioneXMLCompletoPeriodo.h"
#include "engine/core/Interfaces.h"
#include "engine/core/MathUtils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"

#include <libxml/tree.h>

#include <cmath>

namespace kelvo::certificates {

namespace {

// Turns the energy that a zone's linked generators use for one service into fuel quantities and
// merges them into the plant element of a needs record. Each generator's energy is weighted by the
// zone's link to the plant, converted to the fuel's unit and added to the entry with the same fuel
// name and unit. The plant element itself holds the running sums, so repeated calls on it
// accumulate over zones. Children are matched by local name, because elements may carry a
// namespace.
std::string NomeLocale(const IXMLNodePtr &n)
{
    const _xmlNode *d = n ? n->GetDOMNode() : nullptr;
    return d && d->type == XML_ELEMENT_NODE && d->name ? reinterpret_cast<const char *>(d->name) : std::string();
}

// The child element of that local name, with or without a namespace.
IXMLNodePtr Figlio(const IXMLNodePtr &Parent, const std::string &Name)
{
    // Text and comment nodes have an empty local name and are passed over. The first match wins;
    // null means there is none.
    for (int i = 0; i < Parent->GetChildCount(); ++i) {
        const IXMLNodePtr c = Parent->GetChild(i);
        if (NomeLocale(c) == Name) return c;
    }
    return nullptr;
}

std::string NomeCombustibile(const engine::IUNICombustibilePtr &Fuel, const engine::IUNICombustibilePtr &Elettrica)
{
    // Electricity is recognised by identity with the engine's own fuel object, not by its type, so
    // this test must come before the switch. The fuel must not be null; the caller has already
    // skipped generators without one.
    if (Fuel == Elettrica) return "energia elettrica";
    using enum engine::TUNICombustibileTipo;
    switch (Fuel->GetTipo()) {
    case ueMetano: return "metano";
    case ueGPL: return "GPL";
    case ueCarbone: return "carbone";
    case ueGasolio: return "gasolio";
    case ueOlioCombustibile: return "olio combustibile";
    case ueBiomasse: return "biomasse";
    default: return "altro";
    }
}

} // namespace

void TEsportazioneXMLCompleto::WriteCombustibili(const IXMLNodePtr &Impianto, const engine::TUNIZonaTermica &Zona,
                                                 int Servizio, int Periodo)
{
    const auto s = static_cast<engine::TUNIServizio>(Servizio);
    const engine::IUNIEnginePtr engine = Zona.GetEngine();
    const engine::IUNICombustibilePtr elettrica = engine ? engine->GetEnergiaElettrica() : nullptr;
    PerCentraleCollegata(Zona, s, [&](const engine::IUNICentraleTermicaItem &link,
                                      const engine::IUNICentraleTermica &centrale) {
        const engine::IUNIGeneratoriPtr generatori = centrale.GetGeneratori();
        for (int i = 0; i < generatori->GetCount(); ++i) {
            const engine::IUNIGeneratorePtr g = generatori->GetItem(i);
            // A generator counts only for the services it provides, so one serving heating and hot
            // water is visited in both calls, each time with that service's share.
            if (!g->GetServizi().Contains(s)) continue;
            const engine::IUNICombustibilePtr fuel = g->GetCombustibile();
            if (!fuel) continue;
            // Solar collectors give the heat they deliver, as the certificate
            // prints solar thermal energy: the radiation on them is no carrier.
            const bool solare = engine && fuel == engine->GetCombustibileSolare();
            const double e =
                periodo::Pesato((solare ? g->GetQgnout() : g->GetQgnin())->GetServizio(s), link, s, Periodo);
            const std::string nome = NomeCombustibile(fuel, elettrica);
            double d = 0;
            std::string unita;
            // Electricity, "altro" fuels and district heating stay as energy in kWh. The others
            // become a quantity by dividing by the calorific value: 960 with a PCI of 9.6 gives
            // 100, in Nm³ for a gas and in kg otherwise.
            if (fuel == elettrica || fuel->GetTipo() == engine::TUNICombustibileTipo::ueAltro ||
                engine::Supports<engine::IUNITeleriscaldamento>(g)) {
                d = e;
                unita = "kWh";
            } else {
                unita = fuel->GetStato() == engine::TUNICombustibileStato::uecsGas ? "Nm³" : "kg";
                // With a calorific value of practically zero the quantity stays 0 instead of
                // growing without bound.
                if (fuel->GetPCI() > 0.000001) d = e / fuel->GetPCI();
            }
            // Rounding is done per generator, before the sum; a NaN or infinite amount counts as 0
            // and cannot spoil a total already written.
            d = std::isfinite(d) ? engine::RoundToDecimals(3, d) : 0.0;
            // One entry per fuel name and unit: "altro" in kWh and coke in kg
            // cannot share one quantity.
            IXMLNodePtr voce;
            for (int k = 0; k < Impianto->GetChildCount() && !voce; ++k) {
                const IXMLNodePtr c = Impianto->GetChild(k);
                if (NomeLocale(c) != "combustibile") continue;
                const IXMLNodePtr t = Figlio(c, "tipoCombustibile"), u = Figlio(c, "unMisura");
                if (t && t->GetText() == nome && u && u->GetText() == unita) voce = c;
            }
            // A new entry starts at "0" so that the addition below works alike for new and
            // existing entries.
            if (!voce) {
                voce = Impianto->AddChild("combustibile");
                voce->AddChild("tipoCombustibile")->SetText(nome);
                voce->AddChild("cmb")->SetText("0");
                voce->AddChild("unMisura")->SetText(unita);
            }
            const IXMLNodePtr cmb = Figlio(voce, "cmb");
            // The sum is read back from the text and written again: "100.25" plus 49.75 becomes
            // "150".
            cmb->SetText(NumeroXMLCompleto(cmb->GetAsFloat() + d, 3));
        }
    });
}

} // namespace kelvo::certificates
