// The envelope summary of a certificate: needs, distinct and weighted mean
// transmittances, summer quality class.

#include "ZoneTermicheProva.h"

#include "engine/envelope/Finestre.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/Vetrate.h"
#include "engine/rules/Certificazioni.h"

#include <locale>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNITipoStruttura;

// Fixture with one unit numbered 1, a certificate that lists it and one heated, calculated zone.
// The tests write monthly values or surfaces straight into the zone and read the record back, so
// the figures they expect do not depend on a full engine calculation.
class QualitaEstiva : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        // The surface step computes the windows' solar factors too: it needs
        // the two monthly tables the program does not ship.
        for (auto t : {TUNITabellaCoefficienti::uetcOrientamento, TUNITabellaCoefficienti::uetcSchermature})
            ImpostaTabellaCoefficienti(t, std::vector<double>(DimensioneTabellaCoefficienti(t), 0.5));
        // The certificate refers to its units by identifier, so this number and the one added to
        // the certificate below must agree. With a mismatch the unit would be passed over, as unit
        // 99 is in a later test, and the sums would come out as 0.
        subalterno->SetID(1);
        certificazione = engine->GetCertificazioni()->Add();
        certificazione->GetSubalterni()->Add()->SetIDSubalterno(1);
        // The divisor of the summer indicator unless a test sets another: a cooling need of 3000
        // gives 3000 / 200 = 15.00.
        certificazione->SetSuperficieUtile(200);
        zona = Zona(true, true);
    }

    // The tables are set through free functions and not through the engine, so they would outlive
    // this fixture. Without the reset, later tests in the same program would work on the 0.5
    // values.
    void TearDown() override
    {
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
        RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
    }

    // Starts from a fresh record at each call, so a test can change the data and calculate again
    // without carrying over earlier results.
    TCaratteristiche Calcola()
    {
        TCaratteristiche R;
        CalcolaQualitaEstiva(certificazione, R);
        return R;
    }

    // Takes the next number of the running counter, so that two types never share an identifier
    // within a test. That matters for the plain means, where a list such as TFloatPairList keeps
    // one value per identifier.
    IUNIStrutturaPtr Struttura(TUNITipoStruttura tipo, double U)
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(++ultimaStruttura);
        s->SetTipo(tipo);
        s->SetU(U);
        return s;
    }

    // A surface of an existing structure type, net area from the surface step.
    IUNILocaleStrutturaPtr Superficie(const IUNILocalePtr &l, const IUNIStrutturaPtr &s, double area,
                                      const IUNILocalePtr &adiacente = nullptr,
                                      const std::vector<IUNIFinestraPtr> &finestre = {})
    {
        IUNILocaleStrutturaPtr e = l->GetStrutture()->Add();
        e->SetStruttura(s);
        e->SetAreaLorda(area);
        if (adiacente) e->SetLocaleAdiacente(adiacente);
        for (const IUNIFinestraPtr &f : finestre)
            std::dynamic_pointer_cast<TUNIStrutturaFinestra>(e->GetFinestre()->Add())->SetFinestra(f);
        // Runs last, once gross area, neighbour and windows are in place, because the net area it
        // leaves depends on them. A window added afterwards would not be taken off.
        std::dynamic_pointer_cast<TUNILocaleStruttura>(e)->Calcola();
        return e;
    }

    // A window type of area A at U0, single casement with its glazing.
    IUNIFinestraPtr TipoFinestra(double A, double U)
    {
        IUNIVetrataPtr v = engine->GetVetrate()->Add();
        // The counter is raised here and read again for the window two statements below, so the
        // order matters: the first call numbers the glazing 101 and the window 1, the second 102
        // and 2.
        v->SetID(100 + ++ultimaFinestra);
        v->SetU(1.1);
        v->SetEmissivita(0.84);
        IUNIFinestraPtr f = engine->GetFinestre()->Add();
        f->SetID(ultimaFinestra);
        f->GetSerramento1()->SetVetrata(v);
        f->GetSerramento1()->SetA(A);
        f->GetSerramento1()->SetAf(0.25 * A);
        f->GetSerramento1()->SetU(U);
        // Must follow the casement's values, from which the window's own results are derived.
        f->Calcola();
        return f;
    }

    IUNICertificazionePtr certificazione;
    std::shared_ptr<TUNIZonaTermica> zona;
    int32_t ultimaFinestra = 0;
};

// Walks along the class limits. A value on a limit belongs to the worse class: 10.00 is already
// II, 30.00 already IV and 40.00 already V.
TEST_F(QualitaEstiva, ClassOfTheCoolingNeedPerSquareMetre)
{
    struct Caso {
        double QCnd, Su;
        const char *Testo;
    };
    const Caso casi[] = {
        {2000, 200, "10.00 kWh/m²/anno - Classe II - Buone"},  // 10 is not below 10
        {1999, 200, "9.99 kWh/m²/anno - Classe I - Ottime"},
        {2999, 100, "29.99 kWh/m²/anno - Classe III - Medie"},
        {3000, 100, "30.00 kWh/m²/anno - Classe IV - Sufficienti"},
        {4000, 100, "40.00 kWh/m²/anno - Classe V - Mediocri"},
        {0, 100, "0.00 kWh/m²/anno - Classe I - Ottime"},
    };
    // The need of two zones of the certificate's unit, over two months.
    auto seconda = Zona(true, true);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Testo);
        certificazione->SetSuperficieUtile(c.Su);
        // Splits the need between two zones and two months, so both sums have to work: 2000
        // becomes 1500 in July and 500 in August. The same two cells are overwritten on every
        // pass, so nothing adds up between cases.
        zona->GetQCnd()->SetValue(7, c.QCnd * 0.75);
        seconda->GetQCnd()->SetValue(8, c.QCnd * 0.25);
        const TCaratteristiche R = Calcola();
        EXPECT_NEAR(R.QCnd, c.QCnd, 1e-9);
        EXPECT_EQ(R.QualitaEstiva, c.Testo);
    }
}

TEST_F(QualitaEstiva, NoUsefulAreaGivesAnInfiniteIndicatorNotAPlatformText)
{
    // A division by zero, 500 / 0, gives infinity. The text must then be the fixed INF, whatever
    // the C library prints for it, and the value falls in the last class because it is below no
    // limit.
    certificazione->SetSuperficieUtile(0);
    zona->GetQCnd()->SetValue(7, 500);
    EXPECT_EQ(Calcola().QualitaEstiva, "INF kWh/m²/anno - Classe V - Mediocri");
}

// A locale whose decimal point is a comma, as the Italian settings give it.
struct VirgolaDecimale : std::numpunct<char> {
    // Nothing else changes: the default grouping of numpunct is empty, so no thousands separator
    // can enter the text.
    char do_decimal_point() const override { return ','; }
};

TEST_F(QualitaEstiva, TheIndicatorUsesTheLocaleDecimalPoint)
{
    // 2050 / 200 is exactly 10.25, so no rounding blurs the comparison.
    zona->GetQCnd()->SetValue(7, 2050);
    // The global locale is replaced just around the calculation and put back before the check, so
    // a failing expectation leaves no comma behind for other tests. The locale owns the facet made
    // with new and deletes it.
    const std::locale precedente = std::locale::global(std::locale(std::locale::classic(), new VirgolaDecimale));
    const TCaratteristiche R = Calcola();
    std::locale::global(precedente);
    EXPECT_EQ(R.QualitaEstiva, "10,25 kWh/m²/anno - Classe II - Buone");
}

TEST_F(QualitaEstiva, NeedsPrimaryEnergyAndCO2OfTheCertificateUnitsOnly)
{
    using enum TUNIServizio;
    auto seconda = Zona(true, true);
    // Over twelve months this gives 120 of heating need, 24 of hot water need and 12 * 1 + 12 *
    // 0.5 = 18 of renewable energy. Heating and hot water sit in different zones, so a sum over
    // one zone would show.
    for (int m = 1; m <= 12; ++m) {
        zona->GetQHnd()->SetValue(m, 10);
        seconda->GetQWnd()->SetValue(m, 2);
        zona->GetQPren()->GetServizio(ueServizioRiscaldamento)->SetValue(m, 1);
        seconda->GetQPren()->GetServizio(ueServizioAcquaCalda)->SetValue(m, 0.5);
        // Cooling and lighting are no part of QPrenHW.
        zona->GetQPren()->GetServizio(ueServizioRaffrescamento)->SetValue(m, 100);
        zona->GetQPren()->GetServizio(ueServizioIlluminazione)->SetValue(m, 100);
    }
    // Emissions, unlike QPrenHW, take lighting in as well: 30 + 5 = 35.
    zona->GetCO2()->SetValue(ueServizioRiscaldamento, 30);
    seconda->GetCO2()->SetValue(ueServizioIlluminazione, 5);

    // A unit the certificate does not list counts for nothing.
    IUNISubalternoPtr altra = engine->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
    altra->SetID(2);
    // Added through the other unit's own collection, since the Zona helper puts its zones into the
    // unit the fixture points at. If it were counted, the heating need would read 1120.
    auto estranea = std::dynamic_pointer_cast<TUNIZonaTermica>(altra->GetZoneTermiche()->Add());
    estranea->GetQHnd()->SetValue(1, 1000);
    estranea->GetCO2()->SetValue(ueServizioRiscaldamento, 1000);

    const TCaratteristiche R = Calcola();
    EXPECT_NEAR(R.QHnd, 120, 1e-9);
    EXPECT_NEAR(R.QWnd, 24, 1e-9);
    EXPECT_NEAR(R.QPrenHW, 18, 1e-9);
    EXPECT_NEAR(R.CO2, 35, 1e-9);
    // Stays 0 although lighting has emissions and renewable energy in this test: neither of them
    // feeds this field.
    EXPECT_EQ(R.QIlluminazione, 0);

    // A listed unit the engine does not hold is passed over.
    certificazione->GetSubalterni()->Add()->SetIDSubalterno(99);
    EXPECT_NEAR(Calcola().QHnd, 120, 1e-9);
}

TEST_F(QualitaEstiva, DistinctStructuresAgainstAreaWeightedMeans)
{
    // Sets the two means apart. The plain one counts each structure type once, however many
    // surfaces use it: (0.30 + 0.60) / 2 = 0.45. The weighted one goes by surface and adds the
    // bridge: (6 + 24 + 1.2) / 60 = 0.52.
    IUNILocalePtr l = Locale(zona);
    IUNIStrutturaPtr muro = Struttura(uetsPareteEsterna, 0.30);
    IUNIStrutturaPtr altro = Struttura(uetsPareteEsterna, 0.60);
    Superficie(l, muro, 10);
    IUNILocaleStrutturaPtr conPonte = Superficie(l, muro, 10);
    Superficie(l, altro, 40);
    Ponte(conPonte, 0.1, 12);  // 1.2 W/K more on the wall class

    const TCaratteristiche R = Calcola();
    EXPECT_NEAR(R.ChiusureVerticaliU, 0.45, 1e-12);
    EXPECT_NEAR(R.ChiusureVerticaliUmedia, (0.30 * 20 + 0.60 * 40 + 1.2) / 60, 1e-12);
    // Nothing else is envelope.
    EXPECT_EQ(R.ChiusureCoperturaU, 0);
    EXPECT_EQ(R.ChiusureBasamentoUmedia, 0);
    EXPECT_EQ(R.ChiusureTrasparentiU, 0);
}

TEST_F(QualitaEstiva, RoofsFloorsAndInnerElementsTowardsHeatedOrUnheatedRooms)
{
    auto freddo = Zona(false, false);
    IUNILocalePtr vano = Locale(freddo);
    auto vicina = Zona(true, true);
    IUNILocalePtr riscaldato = Locale(vicina);
    IUNILocalePtr l = Locale(zona);

    struct Caso {
        TUNITipoStruttura Tipo;
        bool VersoFreddo;
        double TCaratteristiche::*Classe;  // nullptr: no class
    };
    // External kinds count whatever they face, so they are given a heated neighbour here. Internal
    // ones count just towards an unheated room, and uetsSolaio does not count even there.
    const Caso casi[] = {
        {uetsSoffittoEsterno, false, &TCaratteristiche::ChiusureCoperturaU},
        {uetsSoffittoInterno, true, &TCaratteristiche::ChiusureCoperturaU},
        {uetsSoffittoInterno, false, nullptr},
        {uetsPavimentoEsterno, false, &TCaratteristiche::ChiusureBasamentoU},
        {uetsPavimentoInterno, true, &TCaratteristiche::ChiusureBasamentoU},
        {uetsPavimentoInterno, false, nullptr},
        {uetsPareteInterna, true, &TCaratteristiche::ChiusureVerticaliU},
        {uetsPareteInterna, false, nullptr},
        {uetsSolaio, true, nullptr},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(int(c.Tipo) * 10 + c.VersoFreddo);
        // Drops the previous case's surface. Its structure type stays in the catalogue, which also
        // shows that the means follow the surfaces and not the catalogue.
        l->GetStrutture()->Clear();
        Superficie(l, Struttura(c.Tipo, 0.8), 10, c.VersoFreddo ? vano : riscaldato);
        const TCaratteristiche R = Calcola();
        // All three classes are read in every case, so an element filed under the wrong one fails
        // as well as a missing one.
        for (auto campo : {&TCaratteristiche::ChiusureVerticaliU, &TCaratteristiche::ChiusureCoperturaU,
                           &TCaratteristiche::ChiusureBasamentoU})
            EXPECT_NEAR(R.*campo, campo == c.Classe ? 0.8 : 0.0, 1e-12);
    }
}

TEST_F(QualitaEstiva, WindowsWithTheirBridgesBoxesAndPanels)
{
    IUNILocalePtr l = Locale(zona);
    IUNIPonteTermicoPtr ponte = engine->GetPontiTermici()->Add();
    ponte->SetID(50);
    ponte->SetPsi(0.05);

    IUNIFinestraPtr f1 = TipoFinestra(2, 1.4);
    f1->SetPonteTermico(ponte);
    f1->SetP(6);  // 0.3 W/K
    // A shutter box without area adds nothing.
    f1->GetCassonetto()->SetU(1.0);
    IUNIFinestraPtr f2 = TipoFinestra(1, 2.0);
    f2->GetCassonetto()->SetA(0.5);
    f2->GetCassonetto()->SetU(1.2);
    IUNIStrutturaPtr pannello = Struttura(uetsPareteEsterna, 0.9);
    f2->GetSottofinestra()->SetStruttura(pannello);
    f2->GetSottofinestra()->SetA(0.4);
    f2->GetSottofinestra()->SetU(0.9);

    IUNIStrutturaPtr muro = Struttura(uetsPareteEsterna, 0.3);
    // The first window type is used twice. It counts once in the plain mean, (1.4 + 2.0) / 2 =
    // 1.7, and twice in the weighted one: (2 * 3.1 + 2.0) / 5 = 1.64, with 2 + 2 + 1 = 5 of area.
    IUNILocaleStrutturaPtr S = Superficie(l, muro, 20, nullptr, {f1, f2, f1});
    // Read back instead of worked out by hand, so the check does not depend on how the surface
    // step takes windows, box and panel off the gross area.
    const double netta = S->GetArea();

    const TCaratteristiche R = Calcola();
    EXPECT_NEAR(R.ChiusureTrasparentiU, (1.4 + 2.0) / 2, 1e-12);
    EXPECT_NEAR(R.ChiusureTrasparentiUmedia, (2 * (2 * 1.4 + 0.3) + 1 * 2.0) / 5, 1e-12);
    // The panel's structure joins the distinct walls; box and panel the weighted wall.
    EXPECT_NEAR(R.ChiusureVerticaliU, (0.3 + 0.9) / 2, 1e-12);
    // The 0.9 in the divisor is area, 0.5 of box plus 0.4 of panel. It is not the panel's U, which
    // happens to have the same figure.
    EXPECT_NEAR(R.ChiusureVerticaliUmedia, (netta * 0.3 + 0.5 * 1.2 + 0.4 * 0.9) / (netta + 0.9), 1e-12);
}

TEST_F(QualitaEstiva, WindowsCountOnlyInTheEnvelope)
{
    auto freddo = Zona(false, false);
    IUNILocalePtr vano = Locale(freddo);
    auto vicina = Zona(true, true);
    IUNILocalePtr riscaldato = Locale(vicina);
    IUNILocalePtr l = Locale(zona);
    IUNIFinestraPtr f = TipoFinestra(2, 1.5);

    struct Caso {
        TUNITipoStruttura Tipo;
        IUNILocalePtr Adiacente;
        bool Conta;
    };
    // Windows follow a narrower rule than the elements that hold them. An internal ceiling towards
    // an unheated room counts as roof in the earlier test, yet its window does not count, nor does
    // one in an external floor.
    const Caso casi[] = {
        {uetsPareteEsterna, nullptr, true},   {uetsSoffittoEsterno, nullptr, true},
        {uetsPareteInterna, vano, true},      {uetsPareteInterna, riscaldato, false},
        {uetsSoffittoInterno, vano, false},   {uetsPavimentoEsterno, nullptr, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(int(c.Tipo));
        l->GetStrutture()->Clear();
        Superficie(l, Struttura(c.Tipo, 0.5), 10, c.Adiacente, {f});
        EXPECT_NEAR(Calcola().ChiusureTrasparentiUmedia, c.Conta ? 1.5 : 0.0, 1e-12);
    }
}

TEST_F(QualitaEstiva, WithoutSurfacesEveryMeanIsZero)
{
    // A room without surfaces leaves the total areas at 0, and the means must then be 0 and not
    // the NaN of 0 / 0.
    Locale(zona);
    zona->GetQCnd()->SetValue(6, 3000);
    const TCaratteristiche R = Calcola();
    for (auto campo : {&TCaratteristiche::ChiusureVerticaliU, &TCaratteristiche::ChiusureCoperturaU,
                       &TCaratteristiche::ChiusureBasamentoU, &TCaratteristiche::ChiusureTrasparentiU,
                       &TCaratteristiche::ChiusureVerticaliUmedia, &TCaratteristiche::ChiusureCoperturaUmedia,
                       &TCaratteristiche::ChiusureBasamentoUmedia, &TCaratteristiche::ChiusureTrasparentiUmedia})
        EXPECT_EQ(R.*campo, 0);
    EXPECT_EQ(R.QualitaEstiva, "15.00 kWh/m²/anno - Classe II - Buone");
}

TEST_F(QualitaEstiva, TheRecordIsClearedFirst)
{
    // A caller may reuse a record. The old values must go even in a field such as QIlluminazione,
    // where no new sum would overwrite the 7.
    TCaratteristiche R;
    R.QHnd = 5;
    R.QIlluminazione = 7;
    R.ChiusureBasamentoU = 1;
    R.QualitaEstiva = "vecchio";
    CalcolaQualitaEstiva(certificazione, R);
    EXPECT_EQ(R.QHnd, 0);
    EXPECT_EQ(R.QIlluminazione, 0);
    EXPECT_EQ(R.ChiusureBasamentoU, 0);
    EXPECT_EQ(R.QualitaEstiva, "0.00 kWh/m²/anno - Classe I - Ottime");
}

TEST(FloatPairList, FirstValuePerIdentifierAndPlainMean)
{
    TFloatPairList lista;
    // Starts from a value no mean here can give, which proves that an empty list writes 0 and does
    // not leave the argument alone.
    double media = -1;
    MediaFloatList(lista, media);
    EXPECT_EQ(media, 0);
    AddFloatOnce(lista, 3, 0.3);
    AddFloatOnce(lista, 3, 0.9);  // kept: the first value
    AddFloatOnce(lista, 4, 0.6);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].second, 0.3);
    // (0.3 + 0.6) / 2. Had the second value for 3 replaced the first, the mean would be 0.75; had
    // it been appended, 0.6.
    MediaFloatList(lista, media);
    EXPECT_NEAR(media, 0.45, 1e-15);
}

} // namespace
