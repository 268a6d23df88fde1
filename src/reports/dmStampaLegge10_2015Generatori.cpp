// The generators of the 2015 technical report: their seasonal efficiencies
// against those of the reference building.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportsLocali.h"

#include <cmath>
#include <limits>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// Annual output over annual input, NaN months skipped. A generator that took
// nothing in (a backup the others left idle holds only the remainders of
// sharing the load, some 1e-14 kWh) has no efficiency: NaN, printed "---",
// never the quotient of two remainders.
double Quoziente(const IUNIDoubleCollectionPtr &Out, const IUNIDoubleCollectionPtr &In)
{
    // A missing input series counts as no input and so ends as NaN on the next line.
    const double i = In ? In->Sum() : 0.0;
    // The negated comparison also catches an input sum that is itself NaN, which a plain <= 1e-8
    // would let through. An input of 1000 with an output of 900 goes on to give 0.9; an input of
    // 1e-14 stops here.
    if (!(std::fabs(i) > 1e-8)) return std::numeric_limits<double>::quiet_NaN();
    // Input with no output series is an efficiency of 0, not a missing one.
    return (Out ? Out->Sum() : 0.0) / i;
}

// Efficiency for one service. A missing collection is handed on as a null series, which Quoziente
// accepts: without input the result is NaN, without output it is 0.
double Rendimento(const IUNIServiziDoubleCollectionPtr &Out, const IUNIServiziDoubleCollectionPtr &In,
                  TUNIServizio Servizio)
{
    return Quoziente(Out ? Out->GetServizio(Servizio) : nullptr, In ? In->GetServizio(Servizio) : nullptr);
}

// Sets the output of all services against the electricity taken in for all of them, so a generator
// has one electric figure instead of one for each service. A generator that draws no electricity
// gets NaN.
double RendimentoElettrico(const IUNIGeneratore &G)
{
    const IUNIServiziDoubleCollectionPtr out = G.GetQgnout(), el = G.GetQelout();
    return Quoziente(out ? out->GetTotale() : nullptr, el ? el->GetTotale() : nullptr);
}

} // namespace

// Only the value 1 means air; an empty field and the other codes fall back to water.
// FillGeneratori uses it for generators that are not heat pumps.
std::string TStampaLegge10_2015::FluidoTermovettoreText(const Variant &Value)
{
    return !Value.IsNullOrEmpty() && Value.AsFloat() == 1 ? "Aria" : "Acqua";
}

// Lays out the tables that FillGeneratori fills. The fields are looked up there by name while the
// program runs, so a field renamed here has to be renamed there too, and the layout must be in
// place before that method opens the tables.
void TStampaLegge10_2015::CreateCampiGeneratori()
{
    Generatori.CreateField("Descrizione", FieldType::String, 100);
    // Two parallel groups of four: the actual generator and, with rif in the name, its twin in the
    // reference building. Both are filled by the same lambda in FillGeneratori.
    for (const char *f : {"etagnH", "etagnC", "etagnW", "etagnel", "etagnrifH", "etagnrifC", "etagnrifW", "etagnrifel"})
        Generatori.CreateField(f, FieldType::Float);

    framework::TMemData &t = GeneratoriTermici;
    t.CreateField("Tipologia", FieldType::Integer);
    t.CreateField("Descrizione", FieldType::String, 100);
    for (const char *f : {"Riscaldamento", "Raffrescamento", "Biomassa"}) t.CreateField(f, FieldType::Boolean);
    t.CreateField("Combustibile", FieldType::String, 50);
    t.CreateField("FluidoTermovettore", FieldType::String, 50);
    t.CreateField("SistemaEmissione", FieldType::String, 100);
    for (const char *f : {"Potenza", "eta100", "eta30"}) t.CreateField(f, FieldType::Float);
    t.CreateField("pdcElettrica", FieldType::Boolean);
    t.CreateField("pdcTipo", FieldType::Integer);
    for (const char *f : {"pdcPotenza", "pdcCOP", "pdcEER", "PES"}) t.CreateField(f, FieldType::Float);
    t.CreateField("CalcoloPES", FieldType::Boolean);
    t.CreateField("teleCertificazione", FieldType::Boolean);
    t.CreateField("teleProtocollo", FieldType::String, 100);
    for (const char *f : {"fpnren", "fpren"}) t.CreateField(f, FieldType::Float);

    PDC.CreateField("Descrizione", FieldType::String, 100);
    PDC.CreateField("Elettrica", FieldType::Boolean);
    // The seasonal factor, the efficiency of the electric system it is
    // weighed with, their product and the threshold it must pass.
    for (const char *f : {"SPF", "eta", "SPFeta", "SPFlim", "ERES"}) PDC.CreateField(f, FieldType::Float);

    framework::TMemData &p = PDC2;
    p.CreateField("Elettrica", FieldType::Boolean);
    p.CreateField("Tipo", FieldType::Integer);
    for (const char *f : {"Potenza", "PotenzaElettrica", "COP", "COPlim"}) p.CreateField(f, FieldType::Float);
    // An integer and not a flag because the check has a third state: CheckMinimo answers -1 when
    // there is no limit to compare with. EERcheck and the etagncheck of the combustion generators
    // work the same way.
    p.CreateField("COPcheck", FieldType::Integer);
    for (const char *f : {"EER", "EERlim"}) p.CreateField(f, FieldType::Float);
    p.CreateField("EERcheck", FieldType::Integer);

    framework::TMemData &c = GeneratoriCombustione;
    c.CreateField("Potenza", FieldType::Float);
    c.CreateField("Combustibile", FieldType::String, 50);
    c.CreateField("FluidoTermovettore", FieldType::String, 50);
    for (const char *f : {"etagn100", "etagn100lim", "etagn30lim"}) c.CreateField(f, FieldType::Float);
    c.CreateField("etagncheck", FieldType::Integer);
    c.CreateField("eta30", FieldType::Float);

    framework::TMemData &b = GeneratoriBiomassa;
    b.CreateField("Descrizione", FieldType::String, 100);
    b.CreateField("TipoBiomasse", FieldType::String, 50);
    for (const char *f : {"etagn", "etagnlim"}) b.CreateField(f, FieldType::Float);
    b.CreateField("etagncheck", FieldType::Integer);

    Cogeneratori.CreateField("Descrizione", FieldType::String, 100);
    Cogeneratori.CreateField("Note", FieldType::Memo);
    Cogeneratori.CreateField("PES", FieldType::Float);
    // A flag is enough here: the saving is compared with the fixed value 0, not with a limit that
    // may be absent.
    Cogeneratori.CreateField("PEScheck", FieldType::Boolean);
}

// A code outside 0 to 2 gives an empty text, which FillGeneratori takes as the sign to leave the
// field unset.
std::string TStampaLegge10_2015::TipoBiomasseText(int Tipo)
{
    switch (Tipo) {
    case 0: return "Caricamento manuale controllo manuale";
    case 1: return "Caricamento manuale controllo automatico";
    case 2: return "Caricamento automatico";
    default: return {};
    }
}

// Finds the twin of a generator in the reference building by two IDs: first the plant with the
// same ID, then the generator with the same ID inside it. This works only while the reference
// engine keeps the IDs of the actual one. A missing link on the way returns null, and the caller
// then leaves the reference efficiencies unset.
IUNIGeneratorePtr TStampaLegge10_2015::GeneratoreRiferimento(const IUNIGeneratore &G) const
{
    const IUNIEnginePtr riferimento = documento_.GetEngineRef();
    const IUNICentraleTermicaPtr centrale = G.GetCentraleTermica();
    if (!riferimento || !centrale || !riferimento->GetCentraliTermiche()) return nullptr;
    // A null pointer stays null through the cast, so the test below covers both a plant that was
    // not found and an item of another type.
    const auto twin = std::dynamic_pointer_cast<IUNICentraleTermica>(
        riferimento->GetCentraliTermiche()->FindByID(centrale->GetID()));
    if (!twin || !twin->GetGeneratori()) return nullptr;
    return twin->GetGeneratori()->FindByID(G.GetID());
}

namespace {

// The check of a value against its lowest admitted one: -1 without a limit.
// The rules leave a limit they did not apply at 0 (the generators' efficiency
// is checked only when the plant's global one fails): no efficiency limit is
// 0, so that is no limit either, and never a passed check.
int CheckMinimo(double Valore, double Limite)
{
    // Written as a negated > so that a NaN limit also yields -1; FillGeneratori passes one when it
    // has no certification object to ask. A limit of 0.9 is compared with the value, a limit of 0
    // or NaN is not.
    return !(Limite > 0) ? -1 : CheckCode(CheckGE(Valore, Limite));
}

// A heat pump delivers its heat in the fluid of its kind's user side (an
// air/water machine heats water, a split heats air); the fluid stored on the
// generator's row is the choice of a combustion generator.
std::string FluidoPompaDiCalore(TUNIPompaDiCaloreTipo Tipo)
{
    using enum TUNIPompaDiCaloreTipo;
    // Kinds not named here count as air, so a new kind that heats water has to be added to this
    // test.
    return Tipo == uePompaDiCaloreAriaAcqua || Tipo == uePompaDiCaloreAcquaAcqua || Tipo == uePompaDiCaloreTerrenoAcqua
               ? "Acqua"
               : "Aria";
}

// A missing collection or total counts as 0, so the field it feeds shows 0 and is not left empty.
double SommaTotale(const IUNIServiziDoubleCollectionPtr &Serie)
{
    const IUNIDoubleCollectionPtr t = Serie ? Serie->GetTotale() : nullptr;
    return t ? t->Sum() : 0.0;
}

} // namespace

// Fills the generator tables in one pass over ServiziGeneratori. A generator with a row in the
// document gets one row in Generatori and one in GeneratoriTermici, then more according to its
// kind: a heat pump that heats adds a row to PDC and one to PDC2, a generator burning a liquid or
// gaseous fuel one to GeneratoriCombustione.
void TStampaLegge10_2015::FillGeneratori()
{
    for (framework::TMemData *b :
         {&Generatori, &GeneratoriTermici, &PDC, &PDC2, &GeneratoriCombustione, &GeneratoriBiomassa, &Cogeneratori}) {
        // Closed before it is opened, so that a repeated fill does not carry on with a table still
        // open from the previous one.
        b->Close();
        b->Open();
    }
    // Separate row numbers for PDC2 and GeneratoriCombustione. They are raised only as a row is
    // written, so generators that are skipped or belong to another kind leave no gap.
    int np = 0, nc = 0;
    // Positioned by Locate once for each generator and then read in the lambdas further down, so
    // nothing in between may move it to another row.
    auto riga = Copia(documento_.GeneratoriTermici);
    auto combustibili = Copia(documento_.Combustibili);
    // The limits are asked of the concrete class. If the cast gives null, the limits of the heat
    // pumps stay NaN and their checks come out as -1.
    auto certificazione = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using enum TUNIServizio;
    // servizi is the set of services recorded for this generator in the map. It decides which
    // heating and cooling columns of GeneratoriTermici are filled and whether a pump gets a row in
    // PDC.
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        const IUNIGeneratorePtr rif = GeneratoreRiferimento(*generatore);
        // Generators without their row in the document are left out.
        if (!riga->Locate("ID", generatore->GetID())) continue;
        const std::string nome = Nome(generatore->GetID());
        Aggiungi(Generatori, [&] {
            Generatori.FieldByName("Descrizione").SetAsString(nome);
            // Taking the generator and the column names as arguments makes the actual generator
            // and its twin go through the same calculation, so the two groups of columns can be
            // compared.
            auto rendimenti = [&](const IUNIGeneratore &g, const char *h, const char *c, const char *w, const char *el) {
                Generatori.FieldByName(h).SetAsFloat(Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioRiscaldamento));
                Generatori.FieldByName(c).SetAsFloat(
                    Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioRaffrescamento));
                Generatori.FieldByName(w).SetAsFloat(Rendimento(g.GetQgnout(), g.GetQgnin(), ueServizioAcquaCalda));
                Generatori.FieldByName(el).SetAsFloat(RendimentoElettrico(g));
            };
            rendimenti(*generatore, "etagnH", "etagnC", "etagnW", "etagnel");
            // Without a twin the four reference columns stay unset.
            if (rif) rendimenti(*rif, "etagnrifH", "etagnrifC", "etagnrifW", "etagnrifel");
        });

        const auto combustibile = generatore->GetCombustibile();
        // A generator may have no fuel; the lookup then receives Null in place of an ID.
        const std::string nomeCombustibile = framework::EnergyCarrierName(
            combustibile ? Variant(combustibile->GetID()) : Variant::Null(), *combustibili);
        const auto pompa = std::dynamic_pointer_cast<IUNIPompaDiCalore>(generatore);
        const std::string fluido = pompa ? FluidoPompaDiCalore(pompa->GetTipo())
                                         : FluidoTermovettoreText(riga->FieldByName("bioFluido").Value());
        // Hot water counts as heating, so a pump that makes only hot water still gets its COP, its
        // nominal heating power and its row in PDC.
        const bool riscaldamento = servizi.Contains(ueServizioRiscaldamento) || servizi.Contains(ueServizioAcquaCalda);
        const bool raffrescamento = servizi.Contains(ueServizioRaffrescamento);
        framework::TMemData &t = GeneratoriTermici;
        // The values go from general to specific: Potenza starts as GetPnh, turns to NaN for a
        // solar field and to the nominal power for a heat pump. Later assignments replace earlier
        // ones, so their order must stay.
        Aggiungi(t, [&] {
            auto set = [&](const char *f, const Variant &v) { t.FieldByName(f).SetValue(v); };
            set("Tipologia", riga->FieldByName("Tipologia").Value());
            set("Descrizione", nome);
            set("Riscaldamento", riscaldamento);
            set("Raffrescamento", raffrescamento);
            set("Biomassa", combustibile && combustibile->GetTipo() == TUNICombustibileTipo::ueBiomasse);
            set("Combustibile", nomeCombustibile);
            set("FluidoTermovettore", fluido);
            set("SistemaEmissione", riga->FieldByName("SistemaEmissione").Value());
            set("Potenza", generatore->GetPnh());
            set("eta100", riga->FieldByName("RTU100").Value());
            set("eta30", riga->FieldByName("RTU30").Value());
            // A solar field burns nothing and has no rated power: its area
            // and its pump's electricity are in the solar fields' table.
            if (std::dynamic_pointer_cast<IUNIGeneratoreST>(generatore)) {
                set("Combustibile", std::string("nessuno (energia solare)"));
                set("Potenza", nan);
            }

            // By kind, the first that matches.
            if (const auto &pdc = pompa) {
                // A pump that heats is described by its heating power even if it also cools;
                // GetPnc is used only when it does not heat.
                const double pn = riscaldamento ? PotenzaNominalePompaDiCalore(pdc) : pdc->GetPnc();
                set("Potenza", pn);
                const bool elettrica =
                    pdc->GetTipoMacchina() == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
                set("pdcElettrica", elettrica);
                set("pdcTipo", int(pdc->GetTipo()));
                if (riscaldamento) {
                    // The absorbed power follows from this COP: a nominal power of 8 kW at COP 4
                    // gives pdcPotenza 2 kW.
                    const double cop = COPNominalePompaDiCalore(pdc);
                    set("pdcCOP", cop);
                    set("pdcPotenza", PotenzaNominalePompaDiCalore(pdc) / cop);
                }
                if (raffrescamento) {
                    set("pdcEER", pdc->GetEER1());
                    // A pump that both heats and cools keeps the absorbed power worked out for
                    // heating. Without heating it is the cooling power over the EER, so 6 kW at
                    // EER 3 gives 2 kW.
                    if (!riscaldamento) set("pdcPotenza", pdc->GetPnc() / pdc->GetEER1());
                }
                // The seasonal factor and its renewable threshold are those
                // of heating: a pump that only cools has neither.
                if (riscaldamento) {
                    Aggiungi(PDC, [&] {
                        PDC.FieldByName("Descrizione").SetAsString(nome);
                        PDC.FieldByName("Elettrica").SetAsBoolean(elettrica);
                        // A pump that is not electric is weighed with 1, so its SPFeta equals its
                        // SPF, and its eta column is left unset. Taking 0.4 as an example of eta,
                        // an electric pump with SPF 3 reaches 1.2, above the 1.15 written below,
                        // while one with SPF 2.5 stops at 1.0.
                        const double eta = elettrica ? EtaSogliaRinnovabile(*Engine) : 1.0;
                        PDC.FieldByName("SPF").SetAsFloat(pdc->GetSPF());
                        if (elettrica) PDC.FieldByName("eta").SetAsFloat(eta);
                        PDC.FieldByName("SPFeta").SetAsFloat(pdc->GetSPF() * eta);
                        PDC.FieldByName("SPFlim").SetAsFloat(1.15);
                        PDC.FieldByName("ERES").SetAsFloat(SommaTotale(pdc->GetQpren()));
                    });
                }
                Aggiungi(PDC2, [&] {
                    auto p2 = [&](const char *f, const Variant &v) { PDC2.FieldByName(f).SetValue(v); };
                    p2("N", ++np);
                    p2("Descrizione", nome);
                    p2("Servizi", int(servizi.Bits()));
                    p2("Tipo", int(pdc->GetTipo()));
                    p2("Elettrica", elettrica);
                    // Read back from the GeneratoriTermici row that is still being filled, so this
                    // block has to stay after the assignments of Potenza and pdcPotenza above. The
                    // two tables then show the same figures.
                    p2("Potenza", t.FieldByName("Potenza").Value());
                    p2("PotenzaElettrica", t.FieldByName("pdcPotenza").Value());
                    const TUNIServizi propri = generatore->GetServizi();
                    // NaN to begin with, so a service the pump does not provide is shown as
                    // missing and not as 0. From here on the generator's own GetServizi decides,
                    // not the set from ServiziGeneratori that steered the columns above.
                    double cop = nan, coplim = nan, eer = nan, eerlim = nan;
                    if (propri.Contains(ueServizioRiscaldamento) || propri.Contains(ueServizioAcquaCalda)) {
                        cop = COPNominalePompaDiCalore(pdc);
                        if (certificazione)
                            coplim = certificazione->GetEfficienzaLimiteGeneratore(generatore, ueServizioRiscaldamento);
                    }
                    if (propri.Contains(ueServizioRaffrescamento)) {
                        eer = pdc->GetEER1();
                        if (certificazione)
                            eerlim = certificazione->GetEfficienzaLimiteGeneratore(generatore, ueServizioRaffrescamento);
                    }
                    p2("COP", cop);
                    p2("COPlim", coplim);
                    // A missing COP is caught first, because NaN compared with a real limit would
                    // come out as a failed check. A missing limit is caught inside CheckMinimo,
                    // and both cases end in -1.
                    p2("COPcheck", std::isnan(cop) ? -1 : CheckMinimo(cop, coplim));
                    p2("EER", eer);
                    p2("EERlim", eerlim);
                    p2("EERcheck", std::isnan(eer) ? -1 : CheckMinimo(eer, eerlim));
                });
            } else if (const auto bio = std::dynamic_pointer_cast<IUNIGeneratoreBiomasse>(generatore)) {
                // From here on a branch is reached only when the casts before it found nothing, so
                // a generator that fits several kinds goes to the first one tested. Moving a
                // branch could move rows from one table to another.
                Aggiungi(GeneratoriBiomassa, [&] {
                    GeneratoriBiomassa.FieldByName("Descrizione").SetAsString(nome);
                    const std::string tipo = TipoBiomasseText(int(bio->GetBiomasseTipo()));
                    if (!tipo.empty()) GeneratoriBiomassa.FieldByName("TipoBiomasse").SetAsString(tipo);
                    GeneratoriBiomassa.FieldByName("etagn").SetAsFloat(bio->Geteta100());
                });
            } else if (const auto cog = std::dynamic_pointer_cast<IUNICogeneratore>(generatore)) {
                Aggiungi(Cogeneratori, [&] {
                    Cogeneratori.FieldByName("Descrizione").SetAsString(nome);
                    Cogeneratori.FieldByName("Note").SetValue(riga->FieldByName("Note").Value());
                    Cogeneratori.FieldByName("PES").SetAsFloat(cog->GetPES());
                    // A saving of zero or more.
                    Cogeneratori.FieldByName("PEScheck").SetAsBoolean(CheckLE(0, cog->GetPES()));
                });
            } else if (std::dynamic_pointer_cast<IUNITeleriscaldamento>(generatore)) {
                set("teleCertificazione", riga->FieldByName("teleCertificazione").Value());
                // The protocol and the two factors are written only when there is a fuel, since
                // fpnren and fpren are read from it; the certification flag does not depend on it.
                if (combustibile) {
                    set("teleProtocollo", riga->FieldByName("teleProtocollo").Value());
                    set("fpnren", combustibile->Getfpnren());
                    set("fpren", combustibile->Getfpren());
                }
            } else if (const auto combustione = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(generatore);
                       combustione &&
                       !(combustibile && combustibile->GetStato() == TUNICombustibileStato::uecsSolido)) {
                // Solid fuels are left out.
                framework::TMemData &b = GeneratoriCombustione;
                // A generator without a fuel still gets its row here: the condition above leaves
                // out only a fuel known to be solid.
                Aggiungi(b, [&] {
                    b.FieldByName("N").SetAsInteger(++nc);
                    b.FieldByName("Descrizione").SetAsString(nome);
                    b.FieldByName("Servizi").SetAsInteger(int(generatore->GetServizi().Bits()));
                    b.FieldByName("Potenza").SetAsFloat(generatore->GetPnh());
                    b.FieldByName("Combustibile").SetAsString(nomeCombustibile);
                    b.FieldByName("FluidoTermovettore").SetAsString(fluido);
                    // The limits the checks applied (those of a replaced generator,
                    // at full load and at 30 % of it): the verdict asks both.
                    const double eta = combustione->Geteta100(), lim = combustione->Geteta100Lim();
                    const double lim30 = combustione->Geteta30Lim();
                    b.FieldByName("etagn100").SetAsFloat(eta);
                    b.FieldByName("etagn100lim").SetAsFloat(lim);
                    // A limit of 0 at 30 % load means none was applied, so the column stays unset
                    // and does not print 0 as if it were a requirement.
                    if (lim30 > 0) b.FieldByName("etagn30lim").SetAsFloat(lim30);
                    int check = CheckMinimo(eta, lim);
                    // Part load is examined only after full load has passed; a failed or absent
                    // limit at full load already settles the verdict. With 0.95 against 0.93 the
                    // first check passes, and 0.90 against a limit of 0.92 at 30 % then turns the
                    // verdict into a failure.
                    if (check == 1 && lim30 > 0) check = CheckMinimo(combustione->Geteta30(), lim30);
                    b.FieldByName("etagncheck").SetAsInteger(check);
                    b.FieldByName("eta30").SetValue(riga->FieldByName("RTU30").Value());
                });
            }
        });
    }
}

} // namespace kelvo::reports
