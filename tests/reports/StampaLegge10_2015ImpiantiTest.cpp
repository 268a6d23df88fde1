// The plants and the renewable sources of the 2015 technical report: the
// texts of the generators' codes, the plant band and its joined texts, the
// regulation flags, the services the zones receive, the renewable shares
// and the alternative limit of the global index.

#include "reports/Legge10_2015Prova.h"

#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {
namespace {

using engine::TUNIServizio;
using reports::TStampaLegge10_2015;
using testing::Legge10_2015;

// The azimuth counts from south, positive towards west and negative towards east, in eight sectors
// of 45°. A bound belongs to the sector farther from south on both sides: 22.5 is already
// SUD-OVEST and -22.5 SUD-EST, while -22.4 is still SUD. North takes both ends, so 180 and -180
// give the same text.
TEST(Legge10_2015Testi, TiltAndDirection)
{
    struct Caso {
        double Azimut, Inclinazione;
        const char *Atteso;
    };
    const Caso casi[] = {{45, 30, "30° SUD-OVEST"}, {-90, 30, "30° EST"},      {10, 30, "30° SUD"},
                         {180, 30, "30° NORD"},     {-180, 30, "30° NORD"},    {22.5, 30, "30° SUD-OVEST"},
                         {-22.5, 30, "30° SUD-EST"}, {-22.4, 30, "30° SUD"},   {67.5, 15, "15° OVEST"},
                         {112.5, 15, "15° NORD-OVEST"}, {157.5, 15, "15° NORD"}, {-112.5, 15, "15° NORD-EST"}, {-112.4, 15, "15° EST"},
                         {-157.4, 90, "90° NORD-EST"}, {-157.5, 90, "90° NORD"}};
    for (const Caso &c : casi)
        EXPECT_EQ(TStampaLegge10_2015::InclinazioneOrientamentoText(c.Azimut, c.Inclinazione), c.Atteso) << c.Azimut;
}

// Each row pairs a text function with a code, so that one loop covers the four functions, which
// share a signature.
TEST(Legge10_2015Testi, GeneratorCodes)
{
    struct Caso {
        std::string (*Testo)(const Variant &);
        Variant Codice;
        const char *Atteso;
    };
    // The rows also fix what happens past the known codes, which differs by function: module type
    // 7 reads like 5 and installation 9 reads "non integrati", while collector type 4 reads
    // "altro". Null and -1 give "altro" for modules, and so does null for collectors.
    const Caso casi[] = {
        {TStampaLegge10_2015::TipoModuliText, 0, "silicio monocristallino"},
        {TStampaLegge10_2015::TipoModuliText, 4, "Film sottile di rame-indio-gallio-diselenide"},
        {TStampaLegge10_2015::TipoModuliText, 5, "Film sottile di cadmio-telloride"},
        {TStampaLegge10_2015::TipoModuliText, 7, "Film sottile di cadmio-telloride"},
        {TStampaLegge10_2015::TipoModuliText, Variant::Null(), "altro"},
        {TStampaLegge10_2015::TipoModuliText, -1, "altro"},
        {TStampaLegge10_2015::TipoInstallazioneText, 1, "parzialmente integrati"},
        {TStampaLegge10_2015::TipoInstallazioneText, 9, "non integrati"},
        {TStampaLegge10_2015::TipoSupportoText, 0, "supporto metallico"},
        {TStampaLegge10_2015::TipoSupportoText, 3, "su parete esterna verticale"},
        {TStampaLegge10_2015::TipoCollettoreText, 1, "piano vetrato"},
        {TStampaLegge10_2015::TipoCollettoreText, 3, "sottovuoto con assorbitore piano"},
        {TStampaLegge10_2015::TipoCollettoreText, 4, "altro"},
        {TStampaLegge10_2015::TipoCollettoreText, Variant::Null(), "altro"},
    };
    for (const Caso &c : casi) EXPECT_EQ(c.Testo(c.Codice), c.Atteso) << c.Atteso;
}

// The share of a minimum is capped at 1: 60 against 50 gives 1 and not 1.2, 25 against 50 gives
// 0.5. A value short by rounding, 49.999999995, counts as reached. With a minimum of zero, or with
// either figure NaN, there is nothing to miss and the share is 1, which also avoids dividing by
// zero. A value of 0 against a real minimum of 4 stays 0.
TEST(Legge10_2015Testi, ShareOfAMinimum)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        Variant Valore, Minimo;
        double Atteso;
    };
    const Caso casi[] = {{60.0, 50.0, 1},   {25.0, 50.0, 0.5}, {50.0, 50.0, 1}, {49.999999995, 50.0, 1},
                         {10.0, 0.0, 1},    {nan, 50.0, 1},    {25.0, nan, 1},  {0.0, 4.0, 0}};
    for (const Caso &c : casi)
        EXPECT_DOUBLE_EQ(TStampaLegge10_2015::RapportoFER(c.Valore, c.Minimo), c.Atteso)
            << c.Valore.AsFloat() << " " << c.Minimo.AsFloat();
}

TEST_F(Legge10_2015, PlantBandAndServices)
{
    Calcola();
    auto r = Stampa();
    // The answers are given before FillVariables, which carries them into the report's variables.
    Risposte({{"ConduzioneInvernale", 1}, {"ConduzioneEstiva", 0}});
    CollegaCertificazioneDB();
    r->FillVariables();
    ASSERT_EQ(r->CentraliTermiche.RecordCount(), 1);
    r->CentraliTermiche.First();
    EXPECT_EQ(r->CentraliTermiche.FieldByName("ID").AsInteger(), centrale);
    EXPECT_EQ(r->CentraliTermiche.FieldByName("Descrizione").AsString(),
              Valore("SELECT Nome FROM Tree WHERE ID = ?", centrale).AsString());
    // The mask looks at the heating and hot-water bits alone and leaves the plant's other services
    // open.
    EXPECT_EQ(r->CentraliTermiche.FieldByName("Servizi").AsInteger() & 3, 3);
    EXPECT_FALSE(r->CentraliTermiche.FieldByName("VentilazioneMeccanica").AsBoolean());
    // The zone is linked for heating and hot water only.
    EXPECT_TRUE(Flag(*r, "Riscaldamento"));
    EXPECT_TRUE(Flag(*r, "AcquaCaldaSanitaria"));
    EXPECT_FALSE(Flag(*r, "Raffrescamento"));
    EXPECT_EQ(Int(*r, "ConduzioneInvernale"), 1);
    // The question on summer operation was answered with 0, yet the variable is -1: without a
    // cooling service the answer is set aside as not applicable.
    EXPECT_EQ(Int(*r, "ConduzioneEstiva"), -1);
    EXPECT_EQ(r->GeneratoriSolari.RecordCount(), 0);
    EXPECT_EQ(r->GeneratoriElettrici.RecordCount(), 0);
}

// A photovoltaic array reaches the report's list by either link: the zone's
// own electric plant or the one its thermal plant's page names, once only.
TEST_F(Legge10_2015, APhotovoltaicArrayIsListedByTheZonesOrThePlantsLink)
{
    // The electric plant is created once and serves every case below; the loop changes only which
    // links point to it.
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica", NodoDiTipo(document::tree::kCentraliElettriche),
                           115, 1, {});
    Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1,
            {{"Tipologia", 0}, {"Potenza", 3.0}, {"solInclinazione", 30.0}, {"solOrientamento", 0.0}});
    struct Caso {
        bool Zona, Centrale;
    };
    // The middle case has both links naming the same plant, where listing by link would give two
    // rows instead of one.
    for (const Caso c : {Caso{false, true}, Caso{true, true}, Caso{true, false}}) {
        SCOPED_TRACE(std::string(c.Zona ? "zone " : "") + (c.Centrale ? "plant" : ""));
        // The document is shared by the three rounds, so a link that is not wanted is cleared with
        // null, or the one from the previous round would remain. The project is then calculated
        // again and a new report built, since both depend on the links.
        Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", c.Centrale ? Variant(ce) : Variant::Null()}});
        Modifica(doc->Zone, zona, {{"ID_FV", c.Zona ? Variant(ce) : Variant::Null()}});
        Calcola();
        auto r = Stampa();
        CollegaCertificazioneDB();
        r->FillVariables();
        ASSERT_EQ(r->GeneratoriElettrici.RecordCount(), 1);
        r->GeneratoriElettrici.First();
        EXPECT_EQ(r->GeneratoriElettrici.FieldByName("Descrizione").AsString(), "Campo fotovoltaico");
        EXPECT_DOUBLE_EQ(r->GeneratoriElettrici.FieldByName("Potenza").AsFloat(), 3.0);
        // An orientation of 0 is south, which with the tilt of 30 makes this text.
        EXPECT_EQ(r->GeneratoriElettrici.FieldByName("InclinazioneOrientamento").AsString(), "30° SUD");
    }
}

TEST_F(Legge10_2015, JoinedPlantTexts)
{
    Calcola();
    auto r = Stampa();
    struct Riga {
        int Tipo;
        const char *Descrizione, *Telegestione;
    };
    // In the second case B is not centralized: its description is left out, but its remote
    // management text still appears. A has no such text, so no line break comes before "T2".
    struct Caso {
        std::vector<Riga> Righe;
        const char *Impianti, *Telegestione;
    };
    // Centralized plants only, one a line; a last plant that adds nothing leaves the line break.
    const Caso casi[] = {{{{1, "A", "T1"}, {1, "B", "T2"}}, "A\r\nB", "T1\r\nT2"},
                         {{{1, "A", ""}, {0, "B", "T2"}}, "A\r\n", "T2"},
                         {{{0, "A", ""}}, "", ""}};
    for (const Caso &c : casi) {
        // Closing and reopening empties the table, so each case starts without the rows of the one
        // before and the IDs can begin again at 1.
        r->CentraliTermiche.Close();
        r->CentraliTermiche.Open();
        int id = 0;
        for (const Riga &riga : c.Righe) {
            r->CentraliTermiche.Append();
            r->CentraliTermiche.FieldByName("ID").SetAsInteger(++id);
            r->CentraliTermiche.FieldByName("TipoImpianto").SetAsInteger(riga.Tipo);
            r->CentraliTermiche.FieldByName("DescrizioneImpianto").SetAsString(riga.Descrizione);
            // A plant without remote management keeps the field null instead of holding an empty
            // text.
            if (*riga.Telegestione) r->CentraliTermiche.FieldByName("DescrizioneTelegestione").SetAsString(riga.Telegestione);
            r->CentraliTermiche.Post();
        }
        // This step is run alone: it reads the rows just posted and writes the two joined texts as
        // report variables.
        r->FillDescrizioniCentrali();
        EXPECT_EQ(r->EkRTF1.GetVariable("DescrizioneImpiantoCentraliTermiche").AsString(), c.Impianti);
        EXPECT_EQ(r->EkRTF1.GetVariable("DescrizioneTelegestione").AsString(), c.Telegestione);
    }
}

// The first three lines of fields are the name and the inputs, the last one the flags expected.
// Contabilizzazione is written to both the heating and the hot-water column of the plant.
struct CasoRegolazione {
    const char *Nome;
    int TipoImpianto;
    bool Contabilizzazione, Diretta, Residenziale;
    bool RiscRegolazione, AcsRegolazione, Indiretta, ContabDiretta, Contatore;
};

class Regolazione2015 : public Legge10_2015, public ::testing::WithParamInterface<CasoRegolazione> {};

TEST_P(Regolazione2015, BoilerRegulationByPlantAndBuilding)
{
    const CasoRegolazione &c = GetParam();
    Calcola();
    auto r = Stampa();
    // The plant rows are read by query: change them once the report has written its datasets.
    Esegui("UPDATE CentraliTermiche SET TipoImpianto = ?, EsisteContabilizzazione = ?, EsisteContabilizzazioneACS = ?, "
           "ContabilizzazioneDiretta = ? WHERE ID = ?",
           Variant::Array({Variant(c.TipoImpianto), Variant(c.Contabilizzazione), Variant(c.Contabilizzazione),
                           Variant(c.Diretta), Variant(centrale)}));
    r->FillVariables();
    // The building's kind is set after FillVariables, and the two steps that derive the flags run
    // again, so that they see this case's value and not the project's.
    r->EkRTF1.SetVariable("Residenziale", c.Residenziale);
    r->FillFlagImpianti();
    r->FillRegolazioneImpianti();
    EXPECT_EQ(Flag(*r, "GenCombustioneRiscRegolazione"), c.RiscRegolazione);
    EXPECT_EQ(Flag(*r, "GenCombustioneAcsRegolazione"), c.AcsRegolazione);
    EXPECT_EQ(Flag(*r, "SottosistemiAcsRegolazione"), c.Contabilizzazione);
    // Indirect accounting holds wherever there is accounting, direct accounting only if the
    // plant's direct field is set as well. Direct without accounting therefore gives neither flag.
    EXPECT_EQ(Flag(*r, "ContabilizzazioneIndiretta"), c.Indiretta);
    EXPECT_EQ(Flag(*r, "ContabilizzazioneDiretta"), c.ContabDiretta);
    EXPECT_EQ(Flag(*r, "EsisteContatore"), c.Contatore);
    // A boiler, no heat pump: nothing about cooling regulation.
    EXPECT_FALSE(Flag(*r, "PompaDiCaloreRaffRegolazione"));
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("EREStot").AsFloat(), 0);
}

// Heating and hot-water regulation need accounting, and besides that a centralized plant or a
// building that is not residential: the autonomous residential plant fails, the same plant in
// another building passes. The meter flag follows the centralized type alone, even with no
// accounting. The case names become test names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    , Regolazione2015,
    ::testing::Values(CasoRegolazione{"autonomous_residential", 0, true, false, true, false, false, true, false, false},
                      CasoRegolazione{"centralized_residential", 1, true, false, true, true, true, true, false, true},
                      CasoRegolazione{"autonomous_other", 0, true, false, false, true, true, true, false, false},
                      CasoRegolazione{"no_accounting_direct_field", 1, false, true, true, false, false, false, false, true},
                      CasoRegolazione{"accounting_direct", 0, true, true, true, false, false, true, true, false}),
    [](const auto &info) { return std::string(info.param.Nome); });

TEST_F(Legge10_2015, SolarCollectorsAreListedAndCover)
{
    SolareTermicoAcquaCalda();
    auto r = Riempi();
    ASSERT_EQ(r->GeneratoriSolari.RecordCount(), 1);
    r->GeneratoriSolari.First();
    EXPECT_EQ(r->GeneratoriSolari.FieldByName("Descrizione").AsString(), "Collettori solari");
    EXPECT_EQ(r->GeneratoriSolari.FieldByName("TipoCollettore").AsString(), "piano vetrato");
    EXPECT_EQ(r->GeneratoriSolari.FieldByName("InclinazioneOrientamento").AsString(), "30° SUD");
    EXPECT_EQ(Int(*r, "GeneratoriSolariCount"), 1);
    // The field's aperture area and its pump's electricity over the year, as the calculation charged it.
    EXPECT_DOUBLE_EQ(r->GeneratoriSolari.FieldByName("Superficie").AsFloat(), 4.0);
    // The electricity is bounded instead of fixed: it must be more than a trace and less than 40 W
    // running all 8760 hours, which is 350.4 kWh, since the pump does not run the whole year.
    const double pompa = r->GeneratoriSolari.FieldByName("EnergiaPompa").AsFloat();
    EXPECT_GT(pompa, 1);
    EXPECT_LT(pompa, 40.0 * 8760 / 1000);
    // In the generators' table it is a solar field that burns no fuel and has no rated power.
    bool trovato = false;
    // The table also lists the project's other generators, so the field is found by its
    // description. The flag asserted after the loop is needed because the checks inside would
    // otherwise be skipped in silence if no row matched.
    for (r->GeneratoriTermici.First(); !r->GeneratoriTermici.Eof(); r->GeneratoriTermici.Next()) {
        if (r->GeneratoriTermici.FieldByName("Descrizione").AsString() != "Collettori solari") continue;
        trovato = true;
        EXPECT_EQ(r->GeneratoriTermici.FieldByName("Tipologia").AsInteger(), 7);
        EXPECT_EQ(reports::CodeText("TipoGeneratore", 7), "solare termico");
        EXPECT_EQ(r->GeneratoriTermici.FieldByName("Combustibile").AsString(), "nessuno (energia solare)");
        // The missing rated power is NaN and not zero, so it cannot pass for a real figure.
        EXPECT_TRUE(std::isnan(r->GeneratoriTermici.FieldByName("Potenza").AsFloat()));
    }
    EXPECT_TRUE(trovato);
    // The collectors cover part of the zone's hot-water generation.
    const double copertura = r->EkRTF1.GetVariable("CoperturaSolare").AsFloat();
    EXPECT_GT(copertura, 0);
    EXPECT_LE(copertura, 100);
    // The production on site is the photovoltaic electricity: collectors make none.
    EXPECT_EQ(r->EkRTF1.GetVariable("Qsitu").AsFloat(), 0);
    // No solar tank in the project.
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("CapacitaAccumuloSolare").AsFloat(), 0);
}

TEST_F(Legge10_2015, RenewableSharesAndAlternativeLimit)
{
    auto r = Riempi();
    auto c = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
    ASSERT_TRUE(c);
    // Sums the twelve months of one service, the yearly figure that the report prints.
    auto annuo = [&](const engine::IUNIServiziDoubleCollectionPtr &s, TUNIServizio v) {
        return s->GetServizio(v)->Sum();
    };
    const double wren = annuo(c->GetQPren(), TUNIServizio::ueServizioAcquaCalda);
    const double wtot = wren + annuo(c->GetQPnren(), TUNIServizio::ueServizioAcquaCalda);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("EPWren").AsFloat(), wren);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("EPWtot").AsFloat(), wtot);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("PercEPW").AsFloat(), wren * 100 / wtot);
    // Same quotient as PercEPW but capped: 30 renewable out of 120 gives 25 in both, while this
    // one cannot exceed 100.
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("CoperturaACS").AsFloat(), std::min(wren / wtot, 1.0) * 100);
    // Nationally the hot-water share is never tested on its own.
    EXPECT_EQ(Int(*r, "EPWcheck"), -1);
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("Qgltot").AsFloat(),
                     c->GetQPren()->GetTotale()->Sum() + c->GetQPnren()->GetTotale()->Sum());
    EXPECT_FALSE(Flag(*r, "HasBiomasse"));

    // The renewable minimums of a new building of known footprint: a share
    // of 25 % against 50 %, the limit of the global index shrinks.
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    // The general data changed, so the report is built again, and the certification is taken from
    // the new report because the old pointer belongs to the previous one.
    r = Riempi();
    c = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
    ASSERT_TRUE(c && c->IsObbligoFER());
    // The footprint goes into the required photovoltaic power, so it is set on the buildings
    // before FillPotenzaFER works out the limits.
    for (int i = 0; i < r->Engine->GetEdifici()->GetCount(); ++i) r->Engine->GetEdifici()->GetItem(i)->SetSuperficiePianta(60);
    c->SetEPglLim(80);
    r->EkRTF1.SetVariable("PercFER", 25.0);
    r->EkRTF1.SetVariable("PercFERrif", 50.0);
    r->FillPotenzaFER();
    const double pel = c->GetPotenzaFV(), pelrif = c->GetPotenzaFVLimite();
    // The photovoltaic share follows the same rule as RapportoFER: 1 if there is no minimum or it
    // is reached within 1e-8, otherwise the plain ratio.
    const double r2 = pelrif == 0 || pelrif - pel <= 1e-8 ? 1 : pel / pelrif;
    // Half of the limit is fixed and the two shares bring up to a quarter each. With a limit of 80
    // and a first share of 25/50 = 0.5, a photovoltaic share of 1 gives 80 * 0.875 = 70 and one of
    // 0 gives 80 * 0.625 = 50.
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("EPgltotlimAlternativo").AsFloat(),
                     c->GetEPglLim() * (0.5 + (0.5 + r2) / 4));
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("Pelrif").AsFloat(), r->EkRTF1.GetVariable("Pellim").AsFloat());
    // Both reached: the limit itself.
    r->EkRTF1.SetVariable("PercFER", 60.0);
    r->FillPotenzaFER();
    // The first share is now 60 against 50, capped at 1. With r2 at 1 the result is 80, with r2 at
    // 0 it would be 60.
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("EPgltotlimAlternativo").AsFloat(), 80 * (0.5 + (1 + r2) / 4));

    // No hot water at all: the share is full and the percentage not computable.
    for (int m = 1; m <= 12; ++m) {
        // Renewable and non-renewable are both cleared, because the total is their sum and the
        // case wanted is 0 over 0.
        c->GetQPren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->SetValue(m, 0);
        c->GetQPnren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->SetValue(m, 0);
    }
    // The shares are derived again from the cleared energies. The same 0 over 0 is then read in
    // two ways: the coverage counts as met at 100, while the percentage stays NaN.
    r->FillQuoteFER();
    r->FillRinnovabili();
    EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("CoperturaACS").AsFloat(), 100);
    EXPECT_TRUE(std::isnan(r->EkRTF1.GetVariable("PercEPW").AsFloat()));
    EXPECT_EQ(Int(*r, "EPWcheck"), -1);
}

// The alternative check says the renewable minimums were missed: it is
// printed only where the rules set such minimums (here with no limit of the
// global index to weigh, as a renovation of the plant has none).
TEST_F(Legge10_2015, AlternativeRenewableCheckOnlyWhereMinimumsApply)
{
    struct Caso {
        int TipoIntervento, TipoInterventoImpianto;
        bool Obbligo;
    };
    for (const Caso &k : {Caso{1, 1, true}, Caso{6, 2, false}}) {
        SCOPED_TRACE(k.TipoIntervento);
        Generali({{"TipoIntervento", k.TipoIntervento}, {"TipoInterventoImpianto", k.TipoInterventoImpianto}});
        auto r = Riempi();
        auto c = std::dynamic_pointer_cast<engine::TUNICertificazione>(r->Certificazione);
        ASSERT_TRUE(c);
        // The obligation is asserted first, so that the flag below is known to follow from it and
        // not from some other effect of the type of intervention.
        ASSERT_EQ(c->IsObbligoFER(), k.Obbligo);
        // With NaN as the limit there is nothing to compare: the check is still shown where
        // minimums apply, but it cannot turn out positive and its limit is NaN too.
        c->SetEPglLim(std::numeric_limits<double>::quiet_NaN());
        r->FillPotenzaFER();
        EXPECT_EQ(Flag(*r, "VerificaFERAlternativa"), k.Obbligo);
        EXPECT_FALSE(Flag(*r, "VerificaFERAlternativaPositiva"));
        EXPECT_TRUE(std::isnan(r->EkRTF1.GetVariable("EPgltotlimAlternativo").AsFloat()));
    }
}

TEST_F(Legge10_2015, NewBuildingIntegratesRenewablesFromFortyLitresADay)
{
    Generali({{"TipoIntervento", 1}, {"TipoInterventoImpianto", 1}});
    auto r = Riempi();
    // The zone is reached through the certification, first unit and first zone, so the value set
    // on it is the one the report reads.
    auto zona = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(
        r->Certificazione->GetSubalterni()->GetItem(0)->GetSubalterno()->GetZoneTermiche()->GetItem(0));
    ASSERT_TRUE(zona);
    // The threshold includes 40 itself and forgives rounding: 39.999999995 counts as 40, 30 does
    // not.
    for (const auto &[litri, atteso] : {std::pair{30.0, false}, std::pair{39.999999995, true}, std::pair{40.0, true}}) {
        zona->SetVw(litri);
        // The daily volume is changed after the report was filled, so both steps run again before
        // the flag is read.
        r->FillRendimentiUtili();
        r->FillControlli();
        EXPECT_EQ(Flag(*r, "IntegrazioneFER"), atteso) << litri;
    }
}

TEST_F(Legge10_2015, TheRenewableRowsNameTheLawOfTheDocumentsDate)
{
    const struct {
        double Data;
        const char *Legge;
        double Quota;
    } casi[] = {{44724, "D.Lgs. 28/2011, Allegato 3", 50}, {44725, "D.Lgs. 199/2021, Allegato III", 60}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Legge);
        // The date is part of the general data, so it is written before the report is built, and
        // each case builds its own.
        Generali({{"TipoIntervento", 1}, {"DataApplicazione", caso.Data}});
        auto r = Riempi();
        EXPECT_EQ(r->EkRTF1.GetVariable("LeggeFER").AsString(), caso.Legge);
        EXPECT_DOUBLE_EQ(r->EkRTF1.GetVariable("PercFERrif").AsFloat(), caso.Quota);
    }
}

} // namespace
} // namespace kelvo::editor
