// The plants of the 2015 technical report: the heating plants the
// certification uses, its photovoltaic and solar thermal generators, the
// services its zones receive, heat accounting, operating modes and the plant
// flags the legal requirements test.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "reports/ReportsLocali.h"

#include <algorithm>
#include <cstdio>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;

namespace {

// The text of a code of a table; "altro" for a Null or negative code, the
// last text for codes beyond the table.
std::string Codice(const Variant &Value, std::initializer_list<const char *> Testi, bool OltreAltro = false)
{
    // Null and empty both end here, before AsInteger runs, so an unset field is never read as code
    // 0 and printed as the first text.
    if (Value.IsNullOrEmpty()) return "altro";
    const int c = Value.AsInteger();
    if (c < 0) return "altro";
    // The negative test above keeps the cast to size_t from wrapping. Past the end the default is
    // the last text, so code 7 of the three installation types gives "non integrati"; with
    // OltreAltro set it gives "altro" instead.
    if (size_t(c) >= Testi.size()) return OltreAltro ? "altro" : *(Testi.end() - 1);
    return *(Testi.begin() + c);
}

} // namespace

// The stored code is the position in the list: 0 is "silicio monocristallino", 5 the cadmium
// telluride film. Reordering or inserting texts would change what documents already saved print.
std::string TStampaLegge10_2015::TipoModuliText(const Variant &Value)
{
    return Codice(Value, {"silicio monocristallino", "silicio policristallino", "film sottile di silicio amorfo",
                          "altri strati di film sottile", "Film sottile di rame-indio-gallio-diselenide",
                          "Film sottile di cadmio-telloride"});
}

// Serves both photovoltaic and solar thermal rows, which keep the code under different field
// names, "Integrazione" and "TipoInstallazione". A code above 2 reads "non integrati".
std::string TStampaLegge10_2015::TipoInstallazioneText(const Variant &Value)
{
    return Codice(Value, {"integrati", "parzialmente integrati", "non integrati"});
}

std::string TStampaLegge10_2015::TipoSupportoText(const Variant &Value)
{
    return Codice(Value, {"supporto metallico", "su pensilina", "su parete esterna verticale"});
}

// Unlike the other code tables, this one passes true for OltreAltro, so a code of 4 or more prints
// "altro" rather than the last collector type.
std::string TStampaLegge10_2015::TipoCollettoreText(const Variant &Value)
{
    return Codice(Value,
                  {"non vetrato", "piano vetrato", "sottovuoto con assorbitore circolare",
                   "sottovuoto con assorbitore piano"},
                  true);
}

// The azimuth is in degrees from south, positive towards west and negative towards east, and is
// expected between -180 and 180, as values beyond are not wrapped. Sectors are 45 degrees wide, so
// 60 falls in 22.5 to 67.5 and gives "SUD-OVEST", while -90 gives "EST".
std::string TStampaLegge10_2015::InclinazioneOrientamentoText(double Azimut, double Inclinazione)
{
    const double a = Azimut;
    // North is the starting value because its sector straddles the jump from 180 to -180: what no
    // branch below claims, from 157.5 up and from -157.5 down, stays "NORD".
    const char *direzione = "NORD";
    // Both ends are open here, so a limit value goes to the neighbour away from south: 22.5 is
    // "SUD-OVEST" and -22.5 is "SUD-EST". The later branches keep the same rule on both sides.
    if (a > -22.5 && a < 22.5)
        direzione = "SUD";
    else if (a >= 22.5 && a < 67.5)
        direzione = "SUD-OVEST";
    else if (a >= 67.5 && a < 112.5)
        direzione = "OVEST";
    else if (a >= 112.5 && a < 157.5)
        direzione = "NORD-OVEST";
    else if (a > -67.5 && a <= -22.5)
        direzione = "SUD-EST";
    else if (a > -112.5 && a <= -67.5)
        direzione = "EST";
    else if (a > -157.5 && a <= -112.5)
        direzione = "NORD-EST";
    char buf[64];
    // The tilt is rounded to whole degrees and comes before the direction, though the parameters
    // are in the opposite order: azimuth -45 with tilt 30 gives "30° SUD-EST".
    std::snprintf(buf, sizeof buf, "%.0f° %s", Inclinazione, direzione);
    return buf;
}

// The Fill methods find these fields by name through FieldByName, so the fields must exist before
// those methods run, and a name changed here must be changed there too.
void TStampaLegge10_2015::CreateCampiImpianti()
{
    framework::TMemData &c = CentraliTermiche;
    c.CreateField("ID", FieldType::Integer);
    c.CreateField("Descrizione", FieldType::String, 100);
    // Holds the plant's set of services packed as bits, not a count or a single service code.
    c.CreateField("Servizi", FieldType::Integer);
    c.CreateField("VentilazioneMeccanica", FieldType::Boolean);
    c.CreateField("TipoImpianto", FieldType::Integer);
    c.CreateField("DescrizioneImpianto", FieldType::Memo);
    c.CreateField("DescrizioneTelegestione", FieldType::Memo);

    GeneratoriElettrici.CreateField("Descrizione", FieldType::String, 200);
    // These are strings because the rows store the finished text from the Tipo...Text functions,
    // not the codes.
    for (const char *f : {"TipoModuli", "TipoInstallazione", "TipoSupporto", "InclinazioneOrientamento"})
        GeneratoriElettrici.CreateField(f, FieldType::String, 50);
    GeneratoriElettrici.CreateField("Potenza", FieldType::Float);

    GeneratoriSolari.CreateField("Descrizione", FieldType::String, 200);
    for (const char *f : {"TipoCollettore", "TipoInstallazione", "TipoSupporto", "InclinazioneOrientamento"})
        GeneratoriSolari.CreateField(f, FieldType::String, 50);
    for (const char *f : {"Superficie", "EnergiaPompa"}) GeneratoriSolari.CreateField(f, FieldType::Float);
}

// Reaches the plants through the generators in ServiziGeneratori, so a plant with no generator
// there gets no row. FillDescrizioniCentrali later reads the rows written here.
void TStampaLegge10_2015::FillCentraliTermiche()
{
    CentraliTermiche.Close();
    CentraliTermiche.Open();
    // The plant's name is kept in Tree, hence the join; being an inner join, it drops a plant that
    // has no Tree row, and Locate then fails for it.
    auto q = db::NewSQLQuery(documento_.Connection,
                             "SELECT CentraliTermiche.ID, TipoImpianto, DescrizioneImpianto, Telegestione, Nome FROM "
                             "CentraliTermiche INNER JOIN Tree ON CentraliTermiche.ID = Tree.ID");
    q->Open();
    std::vector<int> presenti;
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        (void)servizi;
        const IUNICentraleTermicaPtr centrale = generatore->GetCentraleTermica();
        if (!centrale) continue;
        const int id = centrale->GetID();
        // Several generators can belong to one plant, and the list of IDs keeps it to a single
        // row. Locate also leaves q on the plant's record, which the lambda below reads, so the
        // query must not be moved in between.
        if (std::find(presenti.begin(), presenti.end(), id) != presenti.end() || !q->Locate("ID", id)) continue;
        presenti.push_back(id);
        Aggiungi(CentraliTermiche, [&] {
            auto set = [&](const char *f, const Variant &v) { CentraliTermiche.FieldByName(f).SetValue(v); };
            set("ID", id);
            set("Descrizione", q->FieldByName("Nome").Value());
            set("Servizi", int(centrale->GetServizi().Bits()));
            set("VentilazioneMeccanica", centrale->GetHasUTA());
            set("TipoImpianto", q->FieldByName("TipoImpianto").Value());
            set("DescrizioneImpianto", q->FieldByName("DescrizioneImpianto").Value());
            set("DescrizioneTelegestione", q->FieldByName("Telegestione").Value());
        });
    }
}

// Returns the plants without duplicates, in the order in which the walk over the zones first meets
// them. FillGeneratoriElettrici relies on this: a plant shared by two zones would otherwise list
// its generators twice.
std::vector<IUNICentraleElettricaPtr> TStampaLegge10_2015::ElectricPlants() const
{
    std::vector<IUNICentraleElettricaPtr> r;
    auto aggiungi = [&r](const IUNICentraleElettricaItemPtr &link) {
        const IUNICentraleElettricaPtr c = link ? link->GetCentraleElettrica() : nullptr;
        // Plants are compared by pointer, so two links count as the same plant when they lead to
        // the same object.
        if (c && std::find(r.begin(), r.end(), c) == r.end()) r.push_back(c);
    };
    // The zone's own electric plant, and those of the thermal plants serving
    // it (the link the thermal plant's page makes).
    ForEachZona([&](TUNIZonaTermica &Zona) {
        aggiungi(Zona.GetCentraleElettrica());
        // A zone may have no list of thermal plants; the null test sits in the loop condition, so
        // such a zone adds just its own electric plant.
        const IUNICentraliTermicheItemsPtr centrali = Zona.GetCentraliTermiche();
        for (int i = 0; centrali && i < centrali->GetCount(); ++i) {
            const IUNICentraleTermicaPtr centrale = centrali->GetItem(i)->GetCentraleTermica();
            // A thermal plant with a negative ID is passed over, and its electric plant is not
            // added through this link.
            if (centrale && centrale->GetID() >= 0) aggiungi(centrale->GetCentraleElettrica());
        }
    });
    return r;
}

// Photovoltaic generators hang from electric plants, so they are reached through ElectricPlants
// and not through ServiziGeneratori, which the solar thermal table uses.
void TStampaLegge10_2015::FillGeneratoriElettrici()
{
    GeneratoriElettrici.Close();
    GeneratoriElettrici.Open();
    auto righe = Copia(documento_.GeneratoriElettrici);
    for (const IUNICentraleElettricaPtr &c : ElectricPlants()) {
        const IUNIGeneratoriFVPtr generatori = c->GetGeneratori();
        for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
            const auto g = generatori->GetItem(i);
            // A generator without its row is left out.
            if (!righe->Locate("ID", g->GetID())) continue;
            // The lambda reads righe where Locate left it, on this generator's row. The
            // descriptive codes and angles come from that row, while the peak power comes from the
            // generator object.
            Aggiungi(GeneratoriElettrici, [&] {
                auto set = [&](const char *f, const Variant &v) { GeneratoriElettrici.FieldByName(f).SetValue(v); };
                set("Descrizione", Nome(g->GetID()));
                set("TipoModuli", TipoModuliText(righe->FieldByName("TipoCelle").Value()));
                set("TipoInstallazione", TipoInstallazioneText(righe->FieldByName("Integrazione").Value()));
                set("TipoSupporto", TipoSupportoText(righe->FieldByName("TipoSupporto").Value()));
                set("InclinazioneOrientamento",
                    InclinazioneOrientamentoText(righe->FieldByName("solOrientamento").AsFloat(),
                                                 righe->FieldByName("solInclinazione").AsFloat()));
                set("Potenza", g->GetPotenzaPicco());
            });
        }
    }
}

// Picks the solar thermal generators out of ServiziGeneratori and joins two sources: types and
// angles from the document's row, collector area and pump energy from the engine's object.
void TStampaLegge10_2015::FillGeneratoriSolari()
{
    GeneratoriSolari.Close();
    GeneratoriSolari.Open();
    auto righe = Copia(documento_.GeneratoriTermici);
    for (const auto &[generatore, servizi] : ServiziGeneratori) {
        (void)servizi;
        // The type test comes first, so the row is looked up for solar generators alone. Locate
        // also sets the row read below; a generator without one is left out.
        if (!std::dynamic_pointer_cast<IUNIGeneratoreST>(generatore) || !righe->Locate("ID", generatore->GetID()))
            continue;
        Aggiungi(GeneratoriSolari, [&] {
            auto set = [&](const char *f, const Variant &v) { GeneratoriSolari.FieldByName(f).SetValue(v); };
            set("Descrizione", Nome(generatore->GetID()));
            set("TipoCollettore", TipoCollettoreText(righe->FieldByName("TipoCollettore").Value()));
            set("TipoInstallazione", TipoInstallazioneText(righe->FieldByName("TipoInstallazione").Value()));
            set("TipoSupporto", TipoSupportoText(righe->FieldByName("TipoSupporto").Value()));
            set("InclinazioneOrientamento",
                InclinazioneOrientamentoText(righe->FieldByName("solOrientamento").AsFloat(),
                                             righe->FieldByName("solInclinazione").AsFloat()));
            // The aperture area and the electricity its circulation pump takes in the year.
            const auto st = std::dynamic_pointer_cast<IUNIGeneratoreST>(generatore);
            set("Superficie", st->GetSuperficieCaptazione());
            // Either the auxiliary series or its total may be missing, and the energy is then
            // written as 0, so the field is set in both cases.
            const IUNIDoubleCollectionPtr pompa = generatore->GetQgnaux() ? generatore->GetQgnaux()->GetTotale() : nullptr;
            set("EnergiaPompa", pompa ? pompa->Sum() : 0.0);
        });
    }
}

// Replaces the initial values DeclareRinnovabili gave these variables, and so has to run after it.
void TStampaLegge10_2015::FillServiziImpianti()
{
    // Steps 5, 7, 12 and 19: accounting, operating modes and the services the zones receive.
    const int id = Certificazione->GetID();
    db::TADOConnection &c = documento_.Connection;
    // The number after the certificate's ID picks the service, with the same coding in both
    // framework calls: 0 heating, 1 hot water, 2 cooling. The last argument asks for direct
    // accounting when true.
    EkRTF1.SetVariable("ContabilizzazioneCalore", framework::AnyCertificationPlantFlag(c, id, 0, false));
    EkRTF1.SetVariable("ContabilizzazioneFreddo", framework::AnyCertificationPlantFlag(c, id, 2, false));
    EkRTF1.SetVariable("ContabilizzazioneDirettaCalore", framework::AnyCertificationPlantFlag(c, id, 0, true));
    EkRTF1.SetVariable("ContabilizzazioneDirettaFreddo", framework::AnyCertificationPlantFlag(c, id, 2, true));
    EkRTF1.SetVariable("ContabilizzazioneDirettaACS", framework::AnyCertificationPlantFlag(c, id, 1, true));
    const bool riscaldamento = framework::FindCertificationZonePlant(c, id, 0);
    const bool acs = framework::FindCertificationZonePlant(c, id, 1);
    const bool raffrescamento = framework::FindCertificationZonePlant(c, id, 2);
    // Gives -1 when the service is absent or the mode was not entered, which keeps both cases
    // apart from a stored code 0. A mode left in the field for a service the zones do not receive
    // is therefore not passed on.
    auto conduzione = [&](bool Presente, const char *Campo) {
        const Variant v = L10(Campo);
        return Presente && !v.IsNullOrEmpty() ? v.AsInteger() : -1;
    };
    EkRTF1.SetVariable("ConduzioneInvernale", conduzione(riscaldamento, "ConduzioneInvernale"));
    EkRTF1.SetVariable("ConduzioneEstiva", conduzione(raffrescamento, "ConduzioneEstiva"));
    EkRTF1.SetVariable("Riscaldamento", riscaldamento);
    EkRTF1.SetVariable("AcquaCaldaSanitaria", acs);
    EkRTF1.SetVariable("Raffrescamento", raffrescamento);
}

// Works on the rows of CentraliTermiche, so FillCentraliTermiche must have run; with an empty
// table both texts come out empty.
void TStampaLegge10_2015::FillDescrizioniCentrali()
{
    // Step 25: the texts of the plants, one a line.
    std::string impianti, telegestione;
    const int n = CentraliTermiche.RecordCount();
    int i = 0;
    for (CentraliTermiche.First(); !CentraliTermiche.Eof(); CentraliTermiche.Next()) {
        // The counter is raised for each row, before the tests on the texts, so ultimo marks the
        // table's last row. Three rows with texts A, B and C give two line breaks, with none after
        // C.
        const bool ultimo = ++i == n;
        const std::string d = Testo(CentraliTermiche.FieldByName("DescrizioneImpianto").Value());
        // Plant descriptions are taken from plants of type 1, the type FillFlagImpianti treats as
        // central. The remote management text below is taken whatever the type.
        if (CentraliTermiche.FieldByName("TipoImpianto").AsInteger() == 1 && !d.empty())
            impianti += d + (ultimo ? "" : "\r\n");
        const std::string t = Testo(CentraliTermiche.FieldByName("DescrizioneTelegestione").Value());
        if (!t.empty()) telegestione += t + (ultimo ? "" : "\r\n");
    }
    // The loop leaves the table at its end; this puts it back on the first row for whoever reads
    // it next.
    CentraliTermiche.First();
    EkRTF1.SetVariable("DescrizioneImpiantoCentraliTermiche", impianti);
    EkRTF1.SetVariable("DescrizioneTelegestione", telegestione);
}

// Gathers into flagImpianti_ what FillRegolazioneImpianti later turns into report variables, and
// sets EREStot on the way. Flags are only ever raised, so one matching generator is enough.
void TStampaLegge10_2015::FillFlagImpianti()
{
    // Step 27: one walk over the generators; the flags depend only on the
    // set of generators and their plants.
    bool anyCentral = false, district = false, anyAccH = false, anyAccW = false, anyAccC = false, direct = false,
         pn10 = false, heatCentral = false, heatAcc = false, coolCentral = false, coolAcc = false, dhwCentral = false,
         dhwAcc = false;
    double eres = 0;
    auto righe = Copia(documento_.GeneratoriTermici);
    using enum TUNIServizio;
    for (const auto &[g, servizi] : ServiziGeneratori) {
        const IUNICentraleTermicaPtr centrale = g->GetCentraleTermica();
        // The plant's record is read for each generator, so a shared plant is read more than once;
        // this changes nothing, as its flags are merely or-ed again. A generator without a plant
        // asks for ID -1.
        auto r = db::NewSQLQuery(documento_.Connection, "SELECT * FROM CentraliTermiche WHERE ID = ?",
                                 Variant(centrale ? centrale->GetID() : -1));
        r->Open();
        // Without a record the Eof test answers false before any field is touched, so such a
        // generator raises no accounting flag.
        auto campo = [&](const char *f) { return !r->Eof() && Booleano(r->FieldByName(f).Value()); };
        // Null is excluded before AsInteger, so a plant whose type was not entered does not count
        // as central.
        const bool central = !r->Eof() && !r->FieldByName("TipoImpianto").IsNull() &&
                             r->FieldByName("TipoImpianto").AsInteger() == 1;
        const bool accH = campo("EsisteContabilizzazione"), accW = campo("EsisteContabilizzazioneACS"),
                   accC = campo("EsisteContabilizzazioneFreddo");
        anyCentral |= central;
        anyAccH |= accH;
        anyAccW |= accW;
        anyAccC |= accC;
        // Direct accounting counts where accounting itself exists for the same service: a plant
        // with "ContabilizzazioneDirettaACS" set but "EsisteContabilizzazioneACS" unset does not
        // raise the flag.
        direct |= (accH && campo("ContabilizzazioneDiretta")) || (accW && campo("ContabilizzazioneDirettaACS")) ||
                  (accC && campo("ContabilizzazioneDirettaFreddo"));
        const bool pompa = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g) != nullptr;
        const bool combustione = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g) != nullptr;
        // The renewable energy behind EREStot is summed for heat pumps alone, over the total of
        // their services; a missing series adds nothing.
        if (pompa) {
            const IUNIServiziDoubleCollectionPtr q = g->GetQpren();
            if (q && q->GetTotale()) eres += q->GetTotale()->Sum();
        }
        if (std::dynamic_pointer_cast<IUNITeleriscaldamento>(g)) district = true;
        // Shared by the heating and hot water branches. Once one generator has raised the flag the
        // lookups stop, and a later generator cannot lower it.
        auto leggiPn10 = [&] {
            if (!pn10 && righe->Locate("ID", g->GetID())) pn10 = Booleano(righe->FieldByName("GenCombustionePn10").Value());
        };
        // The heating and hot water flags come from combustion generators, the cooling ones from
        // heat pumps. So district heating with heat accounting raises anyAccH but leaves heatAcc
        // false.
        if (servizi.Contains(ueServizioRiscaldamento) && combustione) {
            leggiPn10();
            heatCentral |= central;
            heatAcc |= accH;
        }
        if (servizi.Contains(ueServizioRaffrescamento) && pompa) {
            coolCentral |= central;
            coolAcc |= accC;
        }
        if (servizi.Contains(ueServizioAcquaCalda) && combustione) {
            leggiPn10();
            dhwCentral |= central;
            dhwAcc |= accW;
        }
    }
    EkRTF1.SetVariable("EREStot", eres);
    // The values are matched by position and are all bool, so a swapped pair would still compile.
    // The order here must follow the members of TFlagImpianti.
    flagImpianti_ = {pn10,  heatAcc,    heatCentral, coolAcc,  coolCentral, dhwAcc,
                     dhwCentral, district, anyCentral, direct, anyAccH || anyAccW || anyAccC};
}

// Needs flagImpianti_ from FillFlagImpianti and the "Residenziale" variable, so both must be set
// beforehand.
void TStampaLegge10_2015::FillRegolazioneImpianti()
{
    // Step 29, with the residence of the building.
    const bool res = EkRTF1.GetVariable("Residenziale").AsBoolean();
    const TFlagImpianti &f = flagImpianti_;
    EkRTF1.SetVariable("GenCombustionePn10", f.Pn10);
    // In a residential building accounting counts together with a central plant; elsewhere
    // accounting is enough. With HeatAcc true and HeatCentral false the result is false for a
    // residence and true for an office. Cooling and hot water below follow the same pattern.
    EkRTF1.SetVariable("GenCombustioneRiscRegolazione", f.HeatAcc && (f.HeatCentral || !res));
    EkRTF1.SetVariable("SottosistemiRaffRegolazione", f.CoolAcc);
    EkRTF1.SetVariable("PompaDiCaloreRaffRegolazione", f.CoolAcc && (f.CoolCentral || !res));
    EkRTF1.SetVariable("SottosistemiAcsRegolazione", f.DhwAcc);
    EkRTF1.SetVariable("GenCombustioneAcsRegolazione", f.DhwAcc && (f.DhwCentral || !res));
    // District heating or one central plant is enough here, whatever service it provides and
    // whether or not accounting exists.
    EkRTF1.SetVariable("EsisteContatore", f.District || f.AnyCentral);
    EkRTF1.SetVariable("ContabilizzazioneDiretta", f.Direct);
    EkRTF1.SetVariable("ContabilizzazioneIndiretta", f.AnyAcc);
}

} // namespace kelvo::reports
