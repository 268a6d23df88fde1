// Storage tanks: monthly losses by place and service, the solar tank's
// back-up volume, and what the engine file keeps of a tank.

#include "../core/TestXml.h"
#include "ImpiantiProva.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNIAccumuloUbicazione;

class Accumuli : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineImpianti>();
        centrale = engine->NuovaCentrale(
            1, TUNIServizi{ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});
        // Heating in the whole of April and the first 10 days of November; cooling in July.
        centrale->GetPeriodoRiscaldamento()->AddPeriodo(4, 1, 4, 30);
        centrale->GetPeriodoRiscaldamento()->AddPeriodo(11, 1, 11, 10);
        centrale->GetPeriodoRaffrescaldamento()->AddPeriodo(7, 1, 7, 31);
        for (int m = 1; m <= 12; ++m) engine->Te->SetValue(m, m);  // 1 degree in January .. 12 in December
    }
    IUNIAccumuloPtr Serbatoio(TUNIServizi servizi, TUNIAccumuloUbicazione ubicazione, double ts = 60,
                              double kboll = 2)
    {
        IUNIAccumuloPtr a = centrale->GetAccumuli()->Add();
        a->SetServizi(servizi);
        a->SetUbicazione(ubicazione);
        a->SetTs(ts);
        a->Setkboll(kboll);
        return a;
    }
    std::shared_ptr<TEngineImpianti> engine;
    std::shared_ptr<TUNICentraleTermica> centrale;
};

TEST_F(Accumuli, APlantRoomHeatingTankLosesOnlyOnTheDaysOfTheHeatingPeriod)
{
    IUNIAccumuloPtr a = Serbatoio({ueServizioRiscaldamento}, ueAccumuloUbicazioneCentraleTermica);
    a->CalcolaPerdite();
    // (60 - 15) x 2 W/K over 30 days.
    EXPECT_NEAR(a->GetQl()->GetValue(4), 64.8, 1e-9);
    EXPECT_NEAR(a->GetQl()->GetValue(11), 45 * 2 * 10 * 24 / 1000.0, 1e-9);
    for (int m : {1, 2, 3, 5, 6, 7, 8, 9, 10, 12}) EXPECT_EQ(a->GetQl()->GetValue(m), 0) << m;
}

TEST_F(Accumuli, TheServicesPickTheDaysOfEachMonth)
{
    struct Caso {
        TUNIServizi Servizi;
        int Mese;
        int Giorni;
    };
    const Caso casi[] = {
        // Hot water is stored every day of the year, heating season or not.
        {{ueServizioAcquaCalda}, 1, 31},
        {{ueServizioAcquaCalda}, 2, 28},
        {{ueServizioAcquaCalda}, 7, 31},
        {{ueServizioRiscaldamento, ueServizioAcquaCalda}, 6, 30},
        // A tank that also cools follows the cooling period, not the heating one.
        {{ueServizioRaffrescamento}, 7, 31},
        {{ueServizioRaffrescamento}, 4, 0},
        {{ueServizioRiscaldamento, ueServizioRaffrescamento}, 4, 0},
        {{ueServizioRiscaldamento, ueServizioRaffrescamento}, 7, 31},
        {{ueServizioRiscaldamento}, 7, 0},
    };
    for (const Caso &c : casi) {
        IUNIAccumuloPtr a = Serbatoio(c.Servizi, ueAccumuloUbicazioneCentraleTermica);
        a->CalcolaPerdite();
        EXPECT_NEAR(a->GetQl()->GetValue(c.Mese), 45 * 2 * c.Giorni * 24 / 1000.0, 1e-9)
            << "services " << c.Servizi.Bits() << ", month " << c.Mese;
    }
}

TEST_F(Accumuli, ThePlaceGivesTheAmbientTemperature)
{
    auto zona = engine->NuovaZona(7);
    for (int m = 1; m <= 12; ++m) zona->GetTi()->SetValue(m, 18 + m / 10.0);
    struct Caso {
        TUNIAccumuloUbicazione Ubicazione;
        int32_t IDZona;
        double Ta;  // in January
    };
    const Caso casi[] = {
        {ueAccumuloUbicazioneCentraleTermica, 0, 15},
        {ueAccumuloUbicazioneEsterno, 0, 1},
        {ueAccumuloUbicazioneZona, 7, 18.1},
        // A zone that cannot be found counts as a plant room.
        {ueAccumuloUbicazioneZona, 99, 15},
        {ueAccumuloUbicazioneZona, 0, 15},
    };
    for (const Caso &c : casi) {
        IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, c.Ubicazione, 50, 1);
        a->SetIDZonaTermica(c.IDZona);
        a->CalcolaPerdite();
        EXPECT_NEAR(a->GetQl()->GetValue(1), (50 - c.Ta) * 31 * 24 / 1000.0, 1e-9)
            << int(c.Ubicazione) << " zone " << c.IDZona;
    }
}

TEST_F(Accumuli, AStorageColderThanItsPlaceLosesNothing)
{
    IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, ueAccumuloUbicazioneEsterno, 6, 3);
    a->CalcolaPerdite();
    EXPECT_GT(a->GetQl()->GetValue(5), 0);   // 6 against 5 outside
    EXPECT_EQ(a->GetQl()->GetValue(6), 0);   // 6 against 6
    EXPECT_EQ(a->GetQl()->GetValue(12), 0);  // 6 against 12: no gain either
}

TEST_F(Accumuli, ACalculationStartsFromClearedLossesAndRecoveries)
{
    IUNIAccumuloPtr a = Serbatoio({ueServizioRiscaldamento}, ueAccumuloUbicazioneCentraleTermica);
    a->GetQl()->SetValue(1, 99);
    a->GetQlr()->SetValue(4, 12);
    a->CalcolaPerdite();
    EXPECT_EQ(a->GetQl()->GetValue(1), 0);
    EXPECT_EQ(a->GetQlr()->Sum(), 0);
}

TEST_F(Accumuli, TheSolarTankSplitsItsVolumeByTheBackUpChoice)
{
    struct Caso {
        int Integrazione;
        double x, faux, Vsol;
    };
    const Caso casi[] = {{0, 1.0, 1.0, 0}, {1, 0.7, 0.7, 90}, {2, 0.3, 0.3, 210}};
    for (const Caso &c : casi) {
        IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, ueAccumuloUbicazioneCentraleTermica);
        a->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
        a->SetVnom(300);
        a->SetVbu(300);
        a->SetIntegrazione(c.Integrazione);
        a->CalcolaPerdite();
        EXPECT_NEAR(a->Getx(), c.x, 1e-12) << c.Integrazione;
        EXPECT_NEAR(a->Getfaux(), c.faux, 1e-12) << c.Integrazione;
        EXPECT_NEAR(a->GetVsol(), c.Vsol, 1e-9) << c.Integrazione;
    }
    // A smaller back-up volume than the tank's.
    IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, ueAccumuloUbicazioneCentraleTermica);
    a->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
    a->SetVnom(400);
    a->SetVbu(100);
    a->SetIntegrazione(1);
    a->CalcolaPerdite();
    EXPECT_NEAR(a->Getfaux(), 0.7 * 100 / 400, 1e-12);
    EXPECT_NEAR(a->GetVsol(), 330, 1e-9);
}

TEST_F(Accumuli, ASolarTankWithoutVolumeHasNoSolarVolumeAndNoDivision)
{
    IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, ueAccumuloUbicazioneCentraleTermica);
    a->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
    a->Setx(0.5);
    a->SetVbu(200);
    a->SetIntegrazione(1);
    a->CalcolaPerdite();
    EXPECT_EQ(a->GetVsol(), 0);
    EXPECT_EQ(a->Getx(), 0.5);  // left as it was
    EXPECT_EQ(a->Getfaux(), 0);
    EXPECT_FALSE(std::isnan(a->Getfaux()));
}

TEST_F(Accumuli, AStandardTankHasNoSolarValues)
{
    IUNIAccumuloPtr a = Serbatoio({ueServizioAcquaCalda}, ueAccumuloUbicazioneCentraleTermica);
    a->SetVnom(300);
    a->SetIntegrazione(1);
    a->CalcolaPerdite();
    EXPECT_EQ(a->GetVsol(), 0);
    EXPECT_EQ(a->Getx(), 0);
    EXPECT_EQ(a->Getfaux(), 0);
}

TEST_F(Accumuli, TheNominalVolumeSetsTheBackUpVolumeUntilThatIsSet)
{
    IUNIAccumuloPtr a = centrale->GetAccumuli()->Add();
    a->SetVbu(100);
    a->SetVnom(300);
    EXPECT_EQ(a->GetVbu(), 300);
    a->SetVbu(150);
    EXPECT_EQ(a->GetVnom(), 300);
    EXPECT_EQ(a->GetVbu(), 150);
}

TEST_F(Accumuli, TheZoneIsFoundByItsID)
{
    auto zona = engine->NuovaZona(7);
    IUNIAccumuloPtr a = centrale->GetAccumuli()->Add();
    EXPECT_EQ(a->GetZonaTermica(), nullptr);
    a->SetZonaTermica(zona);
    EXPECT_EQ(a->GetIDZonaTermica(), 7);
    EXPECT_TRUE(SameObject(a->GetZonaTermica(), zona));
    a->SetZonaTermica(nullptr);
    EXPECT_EQ(a->GetIDZonaTermica(), 0);
}

TEST_F(Accumuli, TheFileKeepsTheZoneAndTheSolarValuesOnlyWhereTheyApply)
{
    auto lista = std::make_shared<TUNIAccumuli>();
    IUNIAccumuloPtr zona = lista->Add();
    zona->SetIDZonaTermica(7);
    zona->SetVnom(200);
    zona->SetVbu(80);
    IUNIAccumuloPtr solare = lista->Add();
    solare->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
    solare->SetUbicazione(ueAccumuloUbicazioneCentraleTermica);
    solare->SetIDZonaTermica(7);
    solare->SetVnom(300);
    solare->SetIntegrazione(2);
    solare->Setx(0.3);
    auto doc = NewDoc();
    lista->SaveToXML(doc->EnsureRoot());
    const std::string xml = BodyXml(*doc);
    EXPECT_NE(xml.find("<Accumulo>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("Integrazione"), std::string::npos) << xml;
    // IDZonaTermica once (the zone tank), x, faux and Vsol once (the solar tank).
    for (const char *nome : {"<IDZonaTermica>", "<x>", "<faux>", "<Vsol>"}) {
        size_t p = xml.find(nome);
        ASSERT_NE(p, std::string::npos) << nome << "\n" << xml;
        EXPECT_EQ(xml.find(nome, p + 1), std::string::npos) << nome << "\n" << xml;
    }

    auto back = std::make_shared<TUNIAccumuli>();
    back->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(back->GetCount(), 2);
    // The back-up volume read after the nominal one keeps its own value.
    EXPECT_EQ(back->GetItem(0)->GetVnom(), 200);
    EXPECT_EQ(back->GetItem(0)->GetVbu(), 80);
    EXPECT_EQ(back->GetItem(0)->GetIDZonaTermica(), 7);
    EXPECT_EQ(back->GetItem(1)->GetIDZonaTermica(), 0);
    EXPECT_EQ(back->GetItem(1)->Getx(), 0.3);
    EXPECT_EQ(back->GetItem(1)->GetIntegrazione(), 0);
}

TEST_F(Accumuli, ACopyInMemoryKeepsTheBackUpChoiceThatTheFileDrops)
{
    // The copy of a plant's tanks recalculates the solar share as the
    // original does: 0.7 and 0.3 of the back-up volume, not the file's 1.
    for (const int integrazione : {1, 2}) {
        SCOPED_TRACE(integrazione);
        auto lista = std::make_shared<TUNIAccumuli>();
        IUNIAccumuloPtr solare = lista->Add();
        solare->SetTipo(TUNIAccumuloTipo::ueAccumuloSolare);
        solare->SetServizi({ueServizioAcquaCalda});
        solare->SetUbicazione(ueAccumuloUbicazioneCentraleTermica);
        solare->SetVnom(300);
        solare->SetIntegrazione(integrazione);
        solare->CalcolaPerdite();

        auto copia = std::make_shared<TUNIAccumuli>();
        copia->Assign(lista);
        ASSERT_EQ(copia->GetCount(), 1);
        IUNIAccumuloPtr c = copia->GetItem(0);
        EXPECT_EQ(c->GetIntegrazione(), integrazione);
        c->CalcolaPerdite();
        EXPECT_DOUBLE_EQ(c->Getx(), solare->Getx());
        EXPECT_DOUBLE_EQ(c->GetVsol(), solare->GetVsol());
    }
    // A standard tank copied from a solar one's sibling class is left as it is.
    auto standard = std::make_shared<TUNIAccumuli>();
    IUNIAccumuloPtr s = standard->Add();
    s->SetIntegrazione(2);
    AsIntf<IXMLPersistent>(s)->Assign(std::make_shared<TUNIDoubleCollection>());
    EXPECT_EQ(s->GetIntegrazione(), 2);
}

} // namespace
