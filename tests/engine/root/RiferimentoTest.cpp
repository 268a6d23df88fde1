// Reference buildings: the project engine rewritten into the building the
// 2015 rules compare it with, into the building of the certificate's class
// scale, and into the project without sunspaces.

#include "ZoneTermicheProva.h"

#include "engine/envelope/Finestre.h"
#include "engine/envelope/Vetrate.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNITipoStruttura;

// An engine whose full calculation only counts its calls: the reference
// operations that end with one must run the engine's own (possibly a
// regional override).
class TEngineConteggio : public TUNIEngine {
public:
    bool Calcola() override
    {
        ++Calcoli;
        return true;
    }
    int Calcoli = 0;
};

class Riferimento : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        conteggio = std::make_shared<TEngineConteggio>();
        engine = conteggio;
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, m);
        edificio = engine->GetEdifici()->Add();
        edificio->SetID(12);  // buildings carry the identifiers of the project tree
        subalterno = edificio->GetSubalterni()->Add();
    }

    // A heated, calculated zone with one room, and a sunspace zone with one room.
    void ZonaConSerra()
    {
        zona = Zona(true, true);
        locale = Locale(zona);
        serra = Zona(false, false);
        serra->SetIsSerraSolare(true);
        localeSerra = Locale(serra);
    }

    IUNIFinestraPtr TipoFinestra(int32_t id, TUNITipoStruttura tipo, double U, const IUNIVetrataPtr &vetrata)
    {
        IUNIFinestraPtr f = engine->GetFinestre()->Add();
        f->SetID(id);
        f->SetTipo(tipo);
        f->GetSerramento1()->SetVetrata(vetrata);
        f->GetSerramento1()->SetU(U);
        return f;
    }

    IUNIVetrataPtr Vetrata(int32_t id, TUNITipoStruttura tipo, double U)
    {
        IUNIVetrataPtr v = engine->GetVetrate()->Add();
        v->SetID(id);
        v->SetTipo(tipo);
        v->SetU(U);
        return v;
    }

    IUNIPortaPtr TipoPorta(int32_t id, TUNITipoStruttura tipo, double U)
    {
        IUNIPortaPtr p = engine->GetPorte()->Add();
        p->SetID(id);
        p->SetTipo(tipo);
        p->SetU(U);
        return p;
    }

    std::shared_ptr<TEngineConteggio> conteggio;
    IUNIEdificioPtr edificio;
    std::shared_ptr<TUNIZonaTermica> zona, serra;
    IUNILocalePtr locale, localeSerra;
};

// ---------------------------------------------------------------------------
// The envelope without sunspaces

TEST_F(Riferimento, WithoutSunspacesNothingChangesButTheEngineIsRecalculated)
{
    zona = Zona(true, true);
    locale = Locale(zona);
    IUNILocalePtr vicino = Locale(Zona(true, true));
    IUNILocaleStrutturaPtr parete = Elemento(locale, uetsPareteInterna, 1.0, 10, vicino);
    EXPECT_FALSE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 1);
    EXPECT_EQ(engine->GetStrutture()->GetCount(), 1);
    EXPECT_EQ(parete->GetStruttura()->GetTipo(), uetsPareteInterna);
}

TEST_F(Riferimento, APartitionFacingASunspaceGetsOneSharedExternalCopy)
{
    ZonaConSerra();
    IUNILocaleStrutturaPtr a = Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    IUNIStrutturaPtr sorgente = a->GetStruttura();
    sorgente->SetID(57);
    a->SetStruttura(sorgente);
    IUNILocaleStrutturaPtr b = Locale(zona)->GetStrutture()->Add();
    b->SetStruttura(sorgente);
    b->SetLocaleAdiacente(localeSerra);
    ASSERT_DOUBLE_EQ(sorgente->GetRsi(), 0.13);

    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 1);
    IUNIStrutturaPtr copia = a->GetStruttura();
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetID(), 58);
    EXPECT_EQ(copia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(copia->GetU(), 1 / 0.91, 1e-12);
    EXPECT_NEAR(copia->GetU(), 1.0989, 1e-4);
    EXPECT_TRUE(copia->GetUnota());
    EXPECT_DOUBLE_EQ(copia->GetRse(), 0.04);
    EXPECT_TRUE(SameObject(b->GetStruttura(), copia)) << "two surfaces of one type share one copy";
    // The source stays in the catalogue as it was.
    EXPECT_EQ(engine->GetStrutture()->GetCount(), 2);
    EXPECT_TRUE(SameObject(engine->GetStrutture()->FindByID(57), sorgente));
    EXPECT_EQ(sorgente->GetTipo(), uetsPareteInterna);
    EXPECT_DOUBLE_EQ(sorgente->GetU(), 1.0);
}

TEST_F(Riferimento, EachInternalKindBecomesItsExternalKindWithItsOwnInnerResistance)
{
    const struct {
        TUNITipoStruttura interno, esterno;
        double Rsi;
    } casi[] = {
        {uetsPareteInterna, uetsPareteEsterna, 0.13},
        {uetsPavimentoInterno, uetsPavimentoEsterno, 0.17},
        {uetsSolaio, uetsPavimentoEsterno, 0.13},
        {uetsSoffittoInterno, uetsSoffittoEsterno, 0.10},
    };
    ZonaConSerra();
    std::vector<IUNILocaleStrutturaPtr> superfici;
    for (const auto &c : casi) superfici.push_back(Elemento(locale, c.interno, 2.0, 10, localeSerra));
    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    for (size_t i = 0; i < std::size(casi); ++i) {
        IUNIStrutturaPtr copia = superfici[i]->GetStruttura();
        EXPECT_EQ(copia->GetTipo(), casi[i].esterno) << i;
        EXPECT_NEAR(copia->GetU(), 1 / (0.5 - casi[i].Rsi + 0.04), 1e-12) << i;
    }
}

TEST_F(Riferimento, ExternalSurfacesAndZonesNotCalculatedAreLeftAsTheyAre)
{
    ZonaConSerra();
    IUNILocaleStrutturaPtr pavimento = Elemento(locale, uetsPavimentoEsterno, 0.3, 10, localeSerra);
    IUNILocaleStrutturaPtr parete = Elemento(locale, uetsPareteEsterna, 0.3, 10, localeSerra);
    // A partition of an unheated zone that faces the sunspace.
    IUNILocalePtr cantina = Locale(Zona(false, false));
    IUNILocaleStrutturaPtr divisorio = Elemento(cantina, uetsPareteInterna, 1.0, 10, localeSerra);
    const int32_t idPavimento = pavimento->GetStruttura()->GetID();
    const int32_t idParete = parete->GetStruttura()->GetID();
    const int32_t idDivisorio = divisorio->GetStruttura()->GetID();

    // The sunspace zone still goes, so something changed.
    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(pavimento->GetStruttura()->GetID(), idPavimento);
    EXPECT_EQ(parete->GetStruttura()->GetID(), idParete);
    EXPECT_EQ(divisorio->GetStruttura()->GetID(), idDivisorio);
    EXPECT_EQ(engine->GetStrutture()->GetCount(), 3);
}

TEST_F(Riferimento, WindowsAndDoorsOfAFacingPartitionGetExternalCopiesOnce)
{
    ZonaConSerra();
    IUNILocaleStrutturaPtr parete = Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    IUNIVetrataPtr vetro = Vetrata(3, uetsPareteInterna, 1.5);
    IUNIFinestraPtr tipoFinestra = TipoFinestra(7, uetsPareteInterna, 2.0, vetro);
    tipoFinestra->GetCassonetto()->SetU(1.0);
    IUNIStrutturaPtr pannello = engine->GetStrutture()->Add();
    pannello->SetID(40);
    pannello->SetTipo(uetsPareteInterna);
    pannello->SetU(0.5);
    tipoFinestra->GetSottofinestra()->SetStruttura(pannello);
    IUNIPortaPtr tipoPorta = TipoPorta(9, uetsPareteInterna, 2.5);
    IUNIStrutturaFinestraPtr f1 = parete->GetFinestre()->Add();
    f1->SetFinestra(tipoFinestra);
    IUNIStrutturaFinestraPtr f2 = parete->GetFinestre()->Add();
    f2->SetFinestra(tipoFinestra);
    IUNIStrutturaPortaPtr porta = parete->GetPorte()->Add();
    porta->SetPorta(tipoPorta);

    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());

    IUNIFinestraPtr copia = f1->GetFinestra();
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetID(), 8);
    EXPECT_TRUE(SameObject(f2->GetFinestra(), copia));
    EXPECT_EQ(engine->GetFinestre()->GetCount(), 2);
    EXPECT_EQ(copia->GetTipo(), uetsPareteEsterna);
    // The casement sees the external copy's inner resistance, 0.13.
    EXPECT_NEAR(copia->GetSerramento1()->GetU(), 1 / (0.5 - 0.13 + 0.04), 1e-12);
    EXPECT_NEAR(copia->GetU(), copia->GetSerramento1()->GetU(), 1e-12);
    EXPECT_NEAR(copia->GetCassonetto()->GetU(), 1 / 0.91, 1e-12);
    // Its glazing is a copy too, of the window's external kind.
    IUNIVetrataPtr vetroCopia = copia->GetSerramento1()->GetVetrata();
    ASSERT_TRUE(vetroCopia);
    EXPECT_EQ(vetroCopia->GetID(), 4);
    EXPECT_EQ(vetroCopia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(vetroCopia->GetU(), 1 / (1 / 1.5 - FattoreRsi(uetsPareteInterna) + 0.04), 1e-12);
    EXPECT_DOUBLE_EQ(vetro->GetU(), 1.5);
    // The panel below the window takes the external copy of its structure type.
    IUNIStrutturaPtr pannelloCopia = copia->GetSottofinestra()->GetStruttura();
    ASSERT_TRUE(pannelloCopia);
    EXPECT_NE(pannelloCopia->GetID(), 40);
    EXPECT_EQ(pannelloCopia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(pannelloCopia->GetU(), 1 / (2 - 0.13 + 0.04), 1e-12);
    // The source window type keeps its own values and references.
    EXPECT_TRUE(SameObject(tipoFinestra->GetSerramento1()->GetVetrata(), vetro));
    EXPECT_DOUBLE_EQ(tipoFinestra->GetSerramento1()->GetU(), 2.0);
    EXPECT_EQ(tipoFinestra->GetSottofinestra()->GetIDStruttura(), 40);

    IUNIPortaPtr portaCopia = porta->GetPorta();
    ASSERT_TRUE(portaCopia);
    EXPECT_EQ(portaCopia->GetID(), 10);
    EXPECT_EQ(portaCopia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(portaCopia->GetU(), 1 / (0.4 - 0.13 + 0.04), 1e-12);
    EXPECT_DOUBLE_EQ(tipoPorta->GetU(), 2.5);
}

TEST_F(Riferimento, SunspaceZonesLeaveEveryBuildingWhateverItsIdentifier)
{
    ZonaConSerra();
    // A second building with two units, each with a sunspace among other zones.
    IUNIEdificioPtr secondo = engine->GetEdifici()->Add();
    secondo->SetID(31);
    std::vector<IUNIZoneTermichePtr> unita;
    for (int u = 0; u < 2; ++u) {
        IUNIZoneTermichePtr zone = secondo->GetSubalterni()->Add()->GetZoneTermiche();
        for (int z = 0; z < 3; ++z) {
            auto zona2 = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->Add());
            zona2->SetID(100 * (u + 1) + z);
            zona2->SetIsSerraSolare(z != 1);
        }
        unita.push_back(zone);
    }
    ASSERT_EQ(engine->GetEdifici()->FindByID(0), nullptr) << "no building has identifier 0";

    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 1);
    ASSERT_EQ(subalterno->GetZoneTermiche()->GetCount(), 1);
    EXPECT_TRUE(SameObject(subalterno->GetZoneTermiche()->GetItem(0), zona));
    for (int u = 0; u < 2; ++u) {
        ASSERT_EQ(unita[size_t(u)]->GetCount(), 1) << u;
        EXPECT_EQ(unita[size_t(u)]->GetItem(0)->GetID(), 100 * (u + 1) + 1);
    }
    for (int z = 0; z < engine->GetZoneTermiche()->GetCount(); ++z)
        EXPECT_FALSE(engine->GetZoneTermiche()->GetItem(z)->IsSerraSolare());
}

TEST_F(Riferimento, ASecondApplicationFindsNothingToChange)
{
    ZonaConSerra();
    Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    const int strutture = engine->GetStrutture()->GetCount();
    EXPECT_FALSE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(engine->GetStrutture()->GetCount(), strutture);
    EXPECT_EQ(conteggio->Calcoli, 2);
}

} // namespace
