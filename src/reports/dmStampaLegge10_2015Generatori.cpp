// The generators of the 2015 technical report: their seasonal efficiencies
// against those of the reference building.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/plants/CentraliTermiche.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// Annual output over annual input of a service; NaN months are skipped and a
// zero input gives an infinity or NaN, printed "---".
double Rendimento(const IUNIServiziDoubleCollectionPtr &Out, const IUNIServiziDoubleCollectionPtr &In,
                  TUNIServizio Servizio)
{
    const IUNIDoubleCollectionPtr o = Out ? Out->GetServizio(Servizio) : nullptr;
    const IUNIDoubleCollectionPtr i = In ? In->GetServizio(Servizio) : nullptr;
    return (o ? o->Sum() : 0.0) / (i ? i->Sum() : 0.0);
}

double RendimentoElettrico(const IUNIGeneratore &G)
{
    const IUNIServiziDoubleCollectionPtr out = G.GetQgnout(), el = G.GetQelout();
    const IUNIDoubleCollectionPtr o = out ? out->GetTotale() : nullptr, e = el ? el->GetTotale() : nullptr;
    return (o ? o->Sum() : 0.0) / (e ? e->Sum() : 0.0);
}

} // namespace

void TStampaLegge10_2015::CreateCampiGeneratori()
{
    Generatori.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"etagnH", "etagnC", "etagnW", "etagnel", "etagnrifH", "etagnrifC", "etagnrifW", "etagnrifel"})
        Generatori.CreateField(f, FieldType::Float);
}

IUNIGeneratorePtr TStampaLegge10_2015::GeneratoreRiferimento(const IUNIGeneratore &G) const
{
    const IUNIEnginePtr riferimento = documento_.GetEngineRef();
    const IUNICentraleTermicaPtr centrale = G.GetCentraleTermica();
    if (!riferimento || !centrale || !riferimento->GetCentraliTermiche()) return nullptr;
    const auto twin = std::dynamic_pointer_cast<IUNICentraleTermica>(
        riferimento->GetCentraliTermiche()->FindByID(centrale->GetID()));
    if (!twin || !twin->GetGeneratori()) return nullptr;
    return twin->GetGeneratori()->FindByID(G.GetID());
}

void TStampaLegge10_2015::FillGeneratori()
{
    Generatori.Close();
    Generatori.Open();
    using enum TUNIServizio;
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        (void)servizi;
        // Generators without their row in the document are left out.
        if (db::LookupValue(documento_.Connection, "SELECT ID FROM GeneratoriTermici WHERE ID = ?", generatore->GetID())
                .IsNullOrEmpty())
            continue;
        const IUNIGeneratorePtr rif = GeneratoreRiferimento(*generatore);
        Generatori.Append();
        try {
            Generatori.FieldByName("Descrizione").SetAsString(Nome(generatore->GetID()));
            auto rendimenti = [&](const IUNIGeneratore &g, const char *h, const char *c, const char *w, const char *el) {
                Generatori.FieldByName(h).SetAsFloat(
                    Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioRiscaldamento));
                Generatori.FieldByName(c).SetAsFloat(
                    Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioRaffrescamento));
                Generatori.FieldByName(w).SetAsFloat(Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioAcquaCalda));
                Generatori.FieldByName(el).SetAsFloat(RendimentoElettrico(g));
            };
            rendimenti(*generatore, "etagnH", "etagnC", "etagnW", "etagnel");
            if (rif) rendimenti(*rif, "etagnrifH", "etagnrifC", "etagnrifW", "etagnrifel");
            Generatori.Post();
        } catch (...) {
            Generatori.Cancel();
            throw;
        }
    }
}

} // namespace kelvo::reports
