// The generators of the 2015 technical report: their seasonal efficiencies
// against those of the reference building.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/KelvoUtils.h"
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

std::string TStampaLegge10_2015::FluidoTermovettoreText(const Variant &Value)
{
    return !Value.IsNullOrEmpty() && Value.AsFloat() == 1 ? "Aria" : "Acqua";
}

void TStampaLegge10_2015::CreateCampiGeneratori()
{
    Generatori.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"etagnH", "etagnC", "etagnW", "etagnel", "etagnrifH", "etagnrifC", "etagnrifW", "etagnrifel"})
        Generatori.CreateField(f, FieldType::Float);

    framework::TMemData &c = GeneratoriCombustione;
    c.CreateField("Potenza", FieldType::Float);
    c.CreateField("Combustibile", FieldType::String, 50);
    c.CreateField("FluidoTermovettore", FieldType::String, 50);
    for (const char *f : {"etagn100", "etagn100lim"}) c.CreateField(f, FieldType::Float);
    c.CreateField("etagncheck", FieldType::Integer);
    for (const char *f : {"eta100", "eta30"}) c.CreateField(f, FieldType::Float);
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
    for (framework::TMemData *b : {&Generatori, &GeneratoriCombustione}) {
        b->Close();
        b->Open();
    }
    int nc = 0;
    auto riga = db::NewSQLQuery(documento_.Connection, "SELECT * FROM GeneratoriTermici");
    riga->Open();
    auto combustibili = db::NewSQLQuery(documento_.Connection, "SELECT * FROM Combustibili");
    combustibili->Open();
    using enum TUNIServizio;
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        (void)servizi;
        // Generators without their row in the document are left out.
        if (!riga->Locate("ID", generatore->GetID())) continue;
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

        // By kind, the first that matches; heat pumps, biomass, cogeneration
        // and district heating have bands of their own.
        if (std::dynamic_pointer_cast<IUNIPompaDiCalore>(generatore) ||
            std::dynamic_pointer_cast<IUNIGeneratoreBiomasse>(generatore) ||
            std::dynamic_pointer_cast<IUNICogeneratore>(generatore) ||
            std::dynamic_pointer_cast<IUNITeleriscaldamento>(generatore))
            continue;
        const auto combustione = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(generatore);
        const auto combustibile = generatore->GetCombustibile();
        // Solid fuels are left out.
        if (!combustione || (combustibile && combustibile->GetStato() == TUNICombustibileStato::uecsSolido)) continue;
        framework::TMemData &b = GeneratoriCombustione;
        b.Append();
        try {
            b.FieldByName("N").SetAsInteger(++nc);
            b.FieldByName("Descrizione").SetAsString(Nome(generatore->GetID()));
            b.FieldByName("Servizi").SetAsInteger(int(generatore->GetServizi().Bits()));
            b.FieldByName("Potenza").SetAsFloat(generatore->GetPnh());
            b.FieldByName("Combustibile")
                .SetAsString(framework::EnergyCarrierName(
                    combustibile ? Variant(combustibile->GetID()) : Variant::Null(), *combustibili));
            b.FieldByName("FluidoTermovettore").SetAsString(FluidoTermovettoreText(riga->FieldByName("bioFluido").Value()));
            const double eta = combustione->Geteta100(), lim = combustione->Geteta100Lim();
            b.FieldByName("etagn100").SetAsFloat(eta);
            b.FieldByName("etagn100lim").SetAsFloat(lim);
            b.FieldByName("etagncheck").SetAsInteger(std::isnan(lim) ? -1 : CheckCode(CheckGE(eta, lim)));
            b.FieldByName("eta100").SetValue(riga->FieldByName("RTU100").Value());
            b.FieldByName("eta30").SetValue(riga->FieldByName("RTU30").Value());
            b.Post();
        } catch (...) {
            b.Cancel();
            throw;
        }
    }
}

} // namespace kelvo::reports
