// Reference buildings: the project engine rewritten into the building the
// 2015 rules compare it with, into the building of the certificate's class
// scale, and into the project without sunspaces.

#include "RootTestLocali.h"
#include "ZoneTermicheProva.h"

#include "engine/core/Verifiche.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriBiomasse.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/GeneratoriSolareTermico.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"

#include <algorithm>
#include <cmath>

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
    // Reports success without calculating anything. Values checked after a reference operation are
    // therefore the work of that operation, and the counter tells whether it ended with a full
    // calculation.
    bool Calcola() override
    {
        ++Calcoli;
        return true;
    }
    int Calcoli = 0;
};

// Common ground for the reference tests: a counting engine with one building and one unit, plus
// helpers that add window, glazing and door types with chosen identifiers, so that a test can tell
// a source from its copy.
class Riferimento : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        // The engine made by the base set-up is replaced, so building and unit have to be made
        // anew: the inherited ones belong to the engine just dropped. Both pointers name the same
        // object, one for its interface and one for its counter.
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
        // A sunspace is an unheated zone with a flag on it. The operations go by the flag: plain
        // unheated zones in the tests below are neither removed nor treated as outdoors.
        serra = Zona(false, false);
        serra->SetIsSerraSolare(true);
        localeSerra = Locale(serra);
    }

    // Fills the first casement only and does not calculate the window. The glazing may be null,
    // which some tests use to check a window type without one.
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

    // The same object as engine. A derived fixture that installs another engine has to renew this
    // pointer too, or the count would be read from the old one.
    std::shared_ptr<TEngineConteggio> conteggio;
    IUNIEdificioPtr edificio;
    std::shared_ptr<TUNIZonaTermica> zona, serra;
    IUNILocalePtr locale, localeSerra;
};

// ---------------------------------------------------------------------------
// The envelope without sunspaces

TEST_F(Riferimento, WithoutSunspacesNothingChangesButTheEngineIsRecalculated)
{
    // An internal wall between two heated zones must not be taken for one that faces a sunspace.
    // The answer false means that nothing was rewritten, yet the calculation still runs once.
    zona = Zona(true, true);
    locale = Locale(zona);
    IUNILocalePtr vicino = Locale(Zona(true, true));
    IUNILocaleStrutturaPtr parete = Elemento(locale, uetsPareteInterna, 1.0, 10, vicino);
    EXPECT_FALSE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 1);
    EXPECT_EQ(engine->GetStrutture()->GetCount(), 1);
    EXPECT_EQ(parete->GetStruttura()->GetTipo(), uetsPareteInterna);
}

// Follows one wall type used by two rooms. The copy must be made once, linked from both surfaces,
// and the source left alone, since other surfaces may go on using it.
TEST_F(Riferimento, APartitionFacingASunspaceGetsOneSharedExternalCopy)
{
    ZonaConSerra();
    IUNILocaleStrutturaPtr a = Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    IUNIStrutturaPtr sorgente = a->GetStruttura();
    // The type gets its number after the surface was linked to it, so the link is set again before
    // the operation runs.
    sorgente->SetID(57);
    a->SetStruttura(sorgente);
    // Built by hand because Elemento makes a new structure type at each call, and here both
    // surfaces have to share one.
    IUNILocaleStrutturaPtr b = Locale(zona)->GetStrutture()->Add();
    b->SetStruttura(sorgente);
    b->SetLocaleAdiacente(localeSerra);
    // A precondition of the figures below, which take this resistance away.
    ASSERT_DOUBLE_EQ(sorgente->GetRsi(), 0.13);

    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 1);
    IUNIStrutturaPtr copia = a->GetStruttura();
    ASSERT_TRUE(copia);
    EXPECT_EQ(copia->GetID(), 58);
    EXPECT_EQ(copia->GetTipo(), uetsPareteEsterna);
    // The inner resistance on the far side gives way to an outer one: 1 / 1.0 - 0.13 + 0.04 =
    // 0.91, so U rises from 1.0 to 1.0989.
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
    // With U = 2 the total resistance is 0.5. The wall gives 1 / 0.41 = 2.439, the floor 1 / 0.37
    // = 2.703 and the ceiling 1 / 0.44 = 2.273. The third row becomes an external floor but gives
    // up 0.13 and not 0.17: the resistance goes by the source's kind, not by the new one.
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
    // All four surfaces are in place before a single application, so the kinds also must not
    // disturb one another.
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
    // Two reasons to leave a surface alone: it is external already, even with a sunspace for
    // neighbour, or it belongs to a zone that is not calculated, as the cellar's partition does.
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
    // The three types Elemento made, with no copy added.
    EXPECT_EQ(engine->GetStrutture()->GetCount(), 3);
}

// The external rewrite has to reach everything that hangs on the partition: window type, casement,
// glazing, shutter box, panel and door. Each gets a copy or a new value, while the sources keep
// theirs.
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
    // Two windows of one type, to show that the copy is made once and then found again: the
    // catalogue grows from one window type to two, not three.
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
    // The box starts from 1.0 and follows the same rule: 1 - 0.13 + 0.04 = 0.91.
    EXPECT_NEAR(copia->GetCassonetto()->GetU(), 1 / 0.91, 1e-12);
    // Its glazing is a copy too, of the window's external kind.
    IUNIVetrataPtr vetroCopia = copia->GetSerramento1()->GetVetrata();
    ASSERT_TRUE(vetroCopia);
    EXPECT_EQ(vetroCopia->GetID(), 4);
    EXPECT_EQ(vetroCopia->GetTipo(), uetsPareteEsterna);
    // The glazing gives up the inner resistance of the kind it had before, so the formula uses the
    // internal wall's factor although the copy is already external.
    EXPECT_NEAR(vetroCopia->GetU(), 1 / (1 / 1.5 - FattoreRsi(uetsPareteInterna) + 0.04), 1e-12);
    EXPECT_DOUBLE_EQ(vetro->GetU(), 1.5);
    // The panel below the window takes the external copy of its structure type.
    IUNIStrutturaPtr pannelloCopia = copia->GetSottofinestra()->GetStruttura();
    ASSERT_TRUE(pannelloCopia);
    EXPECT_NE(pannelloCopia->GetID(), 40);
    EXPECT_EQ(pannelloCopia->GetTipo(), uetsPareteEsterna);
    // The panel of 0.5 has a resistance of 2, hence 1 / 1.91 = 0.524.
    EXPECT_NEAR(pannelloCopia->GetU(), 1 / (2 - 0.13 + 0.04), 1e-12);
    // The source window type keeps its own values and references.
    EXPECT_TRUE(SameObject(tipoFinestra->GetSerramento1()->GetVetrata(), vetro));
    EXPECT_DOUBLE_EQ(tipoFinestra->GetSerramento1()->GetU(), 2.0);
    // The source must still name structure 40. If copy and source shared the panel object,
    // redirecting one would redirect the other.
    EXPECT_EQ(tipoFinestra->GetSottofinestra()->GetIDStruttura(), 40);

    IUNIPortaPtr portaCopia = porta->GetPorta();
    ASSERT_TRUE(portaCopia);
    EXPECT_EQ(portaCopia->GetID(), 10);
    EXPECT_EQ(portaCopia->GetTipo(), uetsPareteEsterna);
    // For the door 1 / 2.5 = 0.4, hence 1 / 0.31 = 3.226.
    EXPECT_NEAR(portaCopia->GetU(), 1 / (0.4 - 0.13 + 0.04), 1e-12);
    EXPECT_DOUBLE_EQ(tipoPorta->GetU(), 2.5);
}

TEST_F(Riferimento, SunspaceZonesLeaveEveryBuildingWhateverItsIdentifier)
{
    // Sunspace zones must go from each unit of each building. The buildings here are numbered 12
    // and 31, so a removal that looked for one fixed building would leave some behind.
    ZonaConSerra();
    // A second building with two units, each with a sunspace among other zones.
    IUNIEdificioPtr secondo = engine->GetEdifici()->Add();
    secondo->SetID(31);
    std::vector<IUNIZoneTermichePtr> unita;
    for (int u = 0; u < 2; ++u) {
        IUNIZoneTermichePtr zone = secondo->GetSubalterni()->Add()->GetZoneTermiche();
        for (int z = 0; z < 3; ++z) {
            auto zona2 = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->Add());
            // Zones 0 and 2 of each unit are sunspaces and zone 1 stays. Removing items on both
            // sides of a kept one shows whether the loop skips an entry when the list shrinks. The
            // survivors are 101 and 201.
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
    // The engine's own list of zones has to agree with the units' lists, or later steps would
    // still meet a removed sunspace.
    for (int z = 0; z < engine->GetZoneTermiche()->GetCount(); ++z)
        EXPECT_FALSE(engine->GetZoneTermiche()->GetItem(z)->IsSerraSolare());
}

TEST_F(Riferimento, ASecondApplicationFindsNothingToChange)
{
    // The operation must be repeatable. After the first run no surface faces a sunspace and no
    // sunspace zone is left, so the second run copies nothing and answers false, though it still
    // recalculates: two calls, two calculations.
    ZonaConSerra();
    Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    EXPECT_TRUE(engine->ApplicaInvolucroRiferimento());
    const int strutture = engine->GetStrutture()->GetCount();
    EXPECT_FALSE(engine->ApplicaInvolucroRiferimento());
    EXPECT_EQ(engine->GetStrutture()->GetCount(), strutture);
    EXPECT_EQ(conteggio->Calcoli, 2);
}

// ---------------------------------------------------------------------------
// The project without its solar greenhouses

class SenzaSerre : public Riferimento {
protected:
    // A heated zone in the project's building 12, and a greenhouse zone in
    // the building without identifier, where the zones outside every unit go.
    void ZonaESerraFuoriUnita()
    {
        // The heated zone is made first, while subalterno still points at the project's unit. Zona
        // and Locale then build the greenhouse in the other building.
        zona = Zona(true, true);
        locale = Locale(zona);
        // Zona adds to whichever unit subalterno points at, so the member is redirected for the
        // greenhouse and put back at the end. Without the last step, zones a test adds afterwards
        // would land in the wrong building.
        IUNISubalternoPtr progetto = subalterno;
        esterno = engine->GetEdifici()->Add();
        // A new building has identifier 0 until one is set, and that 0 is how RimuoviSerre tells
        // this building from the project's.
        ASSERT_EQ(esterno->GetID(), 0);
        subalterno = esterno->GetSubalterni()->Add();
        serra = Zona(false, false);
        serra->SetIsSerraSolare(true);
        localeSerra = Locale(serra);
        subalterno = progetto;
    }

    IUNIEdificioPtr esterno;
};

TEST_F(SenzaSerre, AWallTowardAGreenhouseBecomesExternalWithItsWindowAndTheGreenhouseLeavesItsUnit)
{
    // RimuoviSerre rewrites the facing wall by the same rule as the reference envelope, with its
    // window and door, but differs in which greenhouse zones it takes out.
    ZonaESerraFuoriUnita();
    IUNILocaleStrutturaPtr parete = Elemento(locale, uetsPareteInterna, 1.0, 10, localeSerra);
    // No glazing here, so the copy has to cope with an empty reference.
    IUNIFinestraPtr tipoFinestra = TipoFinestra(7, uetsPareteInterna, 2.0, nullptr);
    IUNIStrutturaFinestraPtr finestra = parete->GetFinestre()->Add();
    finestra->SetFinestra(tipoFinestra);
    IUNIPortaPtr tipoPorta = TipoPorta(9, uetsPareteInterna, 2.5);
    IUNIStrutturaPortaPtr porta = parete->GetPorte()->Add();
    porta->SetPorta(tipoPorta);
    // A wall of the greenhouse itself is not one of a calculated zone.
    IUNILocaleStrutturaPtr muroSerra = Elemento(localeSerra, uetsPareteInterna, 1.0, 10, locale);
    const int32_t idMuroSerra = muroSerra->GetStruttura()->GetID();

    EXPECT_TRUE(engine->RimuoviSerre());
    EXPECT_EQ(conteggio->Calcoli, 1);

    IUNIStrutturaPtr copia = parete->GetStruttura();
    EXPECT_EQ(copia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(copia->GetU(), 1 / (1 - 0.13 + 0.04), 1e-12);
    EXPECT_NEAR(copia->GetU(), 1.0989, 1e-4);
    IUNIFinestraPtr finestraCopia = finestra->GetFinestra();
    ASSERT_TRUE(finestraCopia);
    EXPECT_FALSE(SameObject(finestraCopia, tipoFinestra));
    EXPECT_EQ(finestraCopia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(finestraCopia->GetSerramento1()->GetU(), 1 / (0.5 - 0.13 + 0.04), 1e-12);
    EXPECT_DOUBLE_EQ(tipoFinestra->GetSerramento1()->GetU(), 2.0);
    IUNIPortaPtr portaCopia = porta->GetPorta();
    ASSERT_TRUE(portaCopia);
    EXPECT_EQ(portaCopia->GetTipo(), uetsPareteEsterna);
    EXPECT_NEAR(portaCopia->GetU(), 1 / (0.4 - 0.13 + 0.04), 1e-12);
    EXPECT_EQ(muroSerra->GetStruttura()->GetID(), idMuroSerra);

    // The unit itself remains, with an empty list of zones.
    EXPECT_EQ(esterno->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetCount(), 0);
    ASSERT_EQ(subalterno->GetZoneTermiche()->GetCount(), 1);
    EXPECT_TRUE(SameObject(subalterno->GetZoneTermiche()->GetItem(0), zona));
}

TEST_F(SenzaSerre, OnlyTheBuildingWithoutIdentifierLosesItsGreenhouseZones)
{
    // The limit of this operation: it removes greenhouse zones from building 0 alone.
    // ApplicaInvolucroRiferimento, in contrast, clears them from every building.
    ZonaESerraFuoriUnita();
    // A greenhouse zone kept inside a project unit (building 12) is not removed.
    std::shared_ptr<TUNIZonaTermica> serraInterna = Zona(false, false);
    serraInterna->SetIsSerraSolare(true);
    ASSERT_EQ(subalterno->GetZoneTermiche()->GetCount(), 2);

    EXPECT_TRUE(engine->RimuoviSerre());
    EXPECT_EQ(esterno->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetCount(), 0);
    ASSERT_EQ(subalterno->GetZoneTermiche()->GetCount(), 2);
    // The kept greenhouse is still in second place, after the heated zone, so the order of the
    // unit's zones has not changed either.
    EXPECT_TRUE(SameObject(subalterno->GetZoneTermiche()->GetItem(1), serraInterna));
}

TEST_F(SenzaSerre, AGreenhouseZoneNoSurfaceFacesIsStillFound)
{
    // The answer must not depend on walls: the only surface is external and faces nothing, yet the
    // greenhouse zone is removed and the result is true.
    ZonaESerraFuoriUnita();
    Elemento(locale, uetsPareteEsterna, 0.3, 10);
    EXPECT_TRUE(engine->RimuoviSerre());
    EXPECT_EQ(esterno->GetSubalterni()->GetItem(0)->GetZoneTermiche()->GetCount(), 0);
}

TEST_F(SenzaSerre, AnEngineWithoutGreenhousesAnswersFalseAndIsUnchanged)
{
    // The negative case holds what could be mistaken for a greenhouse: a partition towards another
    // heated zone, and an unheated zone in the building without identifier that lacks the flag.
    zona = Zona(true, true);
    locale = Locale(zona);
    IUNILocalePtr vicino = Locale(Zona(true, true));
    Elemento(locale, uetsPareteInterna, 1.0, 10, vicino);
    Elemento(locale, uetsPareteEsterna, 0.3, 20);
    // Zones outside the units that are not greenhouses stay where they are.
    IUNISubalternoPtr progetto = subalterno;
    subalterno = engine->GetEdifici()->Add()->GetSubalterni()->Add();
    Zona(false, false);
    subalterno = progetto;
    // The engine's whole XML text is compared before and after, so a change to any saved value is
    // caught, not just to the objects this test knows of.
    const std::string prima = engine->GetXML();

    EXPECT_FALSE(engine->RimuoviSerre());
    EXPECT_EQ(engine->GetXML(), prima);
}

// ---------------------------------------------------------------------------
// Generator kinds the reference building tells apart, as test doubles.

class TBiomasseProva : public TUNIGeneratoreBiomasse {
    KELVO_PERSISTENT(TBiomasseProva, TUNIGeneratoreBiomasse)
public:
    // The name under which the registry finds the class. The Generatore helper passes it to
    // AddByName, so the text there has to match this one exactly.
    static std::string ItemName() { return "BiomasseProva"; }
    explicit TBiomasseProva(IXMLPersistent *C = nullptr) : TUNIGeneratoreBiomasse(C) {}
};
KELVO_PROPERTIES_INLINE(TBiomasseProva) {}

class TPompaDiCaloreProva : public TUNIPompaDiCalore {
    KELVO_PERSISTENT(TPompaDiCaloreProva, TUNIPompaDiCalore)
public:
    static std::string ItemName() { return "PompaDiCaloreProva"; }
    explicit TPompaDiCaloreProva(IXMLPersistent *C = nullptr) : TUNIPompaDiCalore(C) {}
    TUNIPompaDiCaloreTipoMacchina GetTipoMacchina() const override { return Macchina; }
    void SetTipoMacchina(TUNIPompaDiCaloreTipoMacchina Value) override { Macchina = Value; }
    TUNIPompaDiCaloreTipo GetTipo() const override { return Tipo; }
    void SetTipo(TUNIPompaDiCaloreTipo Value) override { Tipo = Value; }
    // Plain members hold the kind, so a test can choose the machine with SetTipoMacchina. The
    // defaults matter: the cases with an air-to-air heat pump, and those that expect an efficiency
    // of 3 in heating, rely on them.
    TUNIPompaDiCaloreTipoMacchina Macchina = TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
    TUNIPompaDiCaloreTipo Tipo = TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAria;
};
KELVO_PROPERTIES_INLINE(TPompaDiCaloreProva) {}

class TCogeneratoreProva : public TUNICogeneratore {
    KELVO_PERSISTENT(TCogeneratoreProva, TUNICogeneratore)
public:
    static std::string ItemName() { return "CogeneratoreProva"; }
    explicit TCogeneratoreProva(IXMLPersistent *C = nullptr) : TUNICogeneratore(C) {}
    // The factors read 0 and the setters drop their argument, so this double brings no factor of
    // its own into the energy sums.
    double Getfpexp() const override { return 0; }
    void Setfpexp(double) override {}
    double Getfprenexp() const override { return 0; }
    void Setfprenexp(double) override {}
};
KELVO_PROPERTIES_INLINE(TCogeneratoreProva) {}

class TTeleriscaldamentoProva : public TUNITeleriscaldamento {
    KELVO_PERSISTENT(TTeleriscaldamentoProva, TUNITeleriscaldamento)
public:
    static std::string ItemName() { return "TeleriscaldamentoProva"; }
    explicit TTeleriscaldamentoProva(IXMLPersistent *C = nullptr) : TUNITeleriscaldamento(C) {}
};
KELVO_PROPERTIES_INLINE(TTeleriscaldamentoProva) {}

// A solar generator with the test's carrier and without a model of its own.
class TSolareProva : public TUNIGeneratoreST {
    KELVO_PERSISTENT(TSolareProva, TUNIGeneratoreST)
public:
    static std::string ItemName() { return "SolareProva"; }
    // Marked as calculated elsewhere from the start, so that the double can be used without
    // collector data.
    explicit TSolareProva(IXMLPersistent *C = nullptr) : TUNIGeneratoreST(C) { SetCalcoloEsterno(true); }
    // Goes past the solar class to the base generator, so the fuel read back is the one set by the
    // test.
    IUNICombustibilePtr GetCombustibile() const override { return TUNIGeneratore::GetCombustibile(); }
    void SetCombustibile(const IUNICombustibilePtr &Value) override { TUNIGeneratore::SetCombustibile(Value); }

protected:
    // Skips the solar model for the same reason: the double has no collector to calculate.
    void CalcolaGeneratore() override { TUNIGeneratore::CalcolaGeneratore(); }
};
KELVO_PROPERTIES_INLINE(TSolareProva) {}

void RegistraGeneratoriProva()
{
    // A static local is initialised once in the life of the program, so the classes are registered
    // a single time although every SetUp calls this function. RegisterGeneratori goes first and
    // brings in the program's own kinds, such as GeneratoreCombustione.
    static const bool registrati = [] {
        RegisterGeneratori();
        ItemClassRegistry().RegisterClass(ClassOf<TBiomasseProva>());
        ItemClassRegistry().RegisterClass(ClassOf<TPompaDiCaloreProva>());
        ItemClassRegistry().RegisterClass(ClassOf<TCogeneratoreProva>());
        ItemClassRegistry().RegisterClass(ClassOf<TTeleriscaldamentoProva>());
        ItemClassRegistry().RegisterClass(ClassOf<TSolareProva>());
        return true;
    }();
    (void)registrati;
}

constexpr TDateTime k20160101 = 42370;  // the 2015 rules, before the nearly-zero-energy obligation

// An engine whose plants skip their own preparation unless asked (the test
// doubles' plants carry no sums or periods to prepare), counting its full calculations.
class TEngineRiferimento : public TEngineConteggio {
public:
    // Two routes to the same split. With the flag set, the engine's own method runs in full;
    // otherwise the split is called directly. The solar tests set the flag, because the
    // collectors' model has to run there.
    void ApplicaImpiantoRiferimento(const IUNICentraleTermicaPtr &Centrale) override
    {
        if (PreparaCentrali)
            TUNIEngine::ApplicaImpiantoRiferimento(Centrale);
        else
            RipartisciImpiantoRiferimento(Centrale);
    }
    bool PreparaCentrali = false;
};

// Adds to the base fixture an engine in climatic zone E with a gas fuel, and helpers for a
// dwelling, a plant and its generators. The usual order in a test is zone, plant, generators and
// then the link from zone to plant, which carries the services.
class RiferimentoImpianti : public Riferimento {
protected:
    void SetUp() override
    {
        Riferimento::SetUp();
        RegistraGeneratoriProva();
        // Replaces the engine a second time. All three pointers must move together, and building
        // and unit are made again further down, because those of the base fixture belong to the
        // engine left behind.
        motore = std::make_shared<TEngineRiferimento>();
        conteggio = motore;
        engine = motore;
        engine->SetZonaClimatica('E');
        engine->SetDataApplicazione(k20160101);
        const double te[] = {2, 4, 8, 12, 17, 21, 24, 23, 19, 13, 7, 3};
        for (int m = 1; m <= 12; ++m) engine->GetTe()->SetValue(m, te[m - 1]);
        // Expected primary energies below are built on these factors: 1 kWh of electricity counts
        // as 1.95 non-renewable and 0.47 renewable, 1 kWh of gas as 1.05 non-renewable.
        engine->GetEnergiaElettrica()->Setfpnren(1.95);
        engine->GetEnergiaElettrica()->Setfpren(0.47);
        metano = engine->GetCombustibili()->Add();
        metano->SetID(1);
        // The fuel's state picks the reference efficiency of a boiler: a gas gives 0.95 for
        // heating and 0.85 for hot water, a solid or a liquid fuel less.
        metano->SetStato(TUNICombustibileStato::uecsGas);
        metano->Setfpnren(1.05);
        edificio = engine->GetEdifici()->Add();
        subalterno = edificio->GetSubalterni()->Add();
    }

    // A dwelling of 100 m2 with one external wall.
    std::shared_ptr<TUNIZonaTermica> Abitazione(TUNIClasse classe = TUNIClasse::uecE11)
    {
        auto z = Zona(true, true);
        z->SetClasse(classe);
        z->SetRicambi(0.5);
        z->Setfvet(1);
        IUNILocalePtr l = Locale(z);
        l->SetArea(100);
        l->SetVolume(300);
        l->SetPill(800);  // installed lighting power
        // The wall's 0.5 is a starting value: preparing the reference building replaces it by the
        // zone's figure, 0.30 in zone E.
        Elemento(l, uetsPareteEsterna, 0.5, 100);
        return z;
    }

    IUNICentraleTermicaPtr Centrale(int32_t id)
    {
        IUNICentraleTermicaPtr c = engine->GetCentraliTermiche()->Add();
        c->SetID(id);
        return c;
    }

    // Creates the generator by its registered class name. A fuel of 0 is used for the kinds that
    // need none, and 99 in one test for a fuel the engine does not hold.
    IUNIGeneratorePtr Generatore(const IUNICentraleTermicaPtr &c, const std::string &nome, TUNIServizi servizi,
                                 int32_t combustibile)
    {
        auto g = AsIntf<IUNIGeneratore>(c->GetGeneratori()->AddByName(nome));
        g->SetServizi(servizi);
        g->SetIDCombustibile(combustibile);
        return g;
    }

    // The services by their letters; members, so that such short names stay
    // out of the other tests built together with these.
    static constexpr TUNIServizio H = TUNIServizio::ueServizioRiscaldamento;
    static constexpr TUNIServizio W = TUNIServizio::ueServizioAcquaCalda;
    static constexpr TUNIServizio C = TUNIServizio::ueServizioRaffrescamento;
    static constexpr TUNIServizio V = TUNIServizio::ueServizioVentilazione;
    static constexpr TUNIServizio L = TUNIServizio::ueServizioIlluminazione;

    std::shared_ptr<TEngineRiferimento> motore;
    IUNICombustibilePtr metano;
};

const TUNIServizi kH{TUNIServizio::ueServizioRiscaldamento};
const TUNIServizi kW{TUNIServizio::ueServizioAcquaCalda};
const TUNIServizi kC{TUNIServizio::ueServizioRaffrescamento};
const TUNIServizi kHW{TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda};

double Valore(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio s, int m) { return S->GetServizio(s)->GetValue(m); }

// ---------------------------------------------------------------------------
// The reference envelope

TEST(TrasmittanzeRiferimento, ByClimaticZoneBeforeAndFromTheNearlyZeroEnergyObligation)
{
    // Each pair holds the value before the obligation and the one from it on, picked by n. Zones A
    // and B share their figures, and the values fall towards F.
    const struct {
        char zona;
        double pareti[2], coperture[2], pavimenti[2], serramenti[2];
    } casi[] = {
        {'A', {0.45, 0.43}, {0.38, 0.35}, {0.46, 0.44}, {3.2, 3.0}},
        {'B', {0.45, 0.43}, {0.38, 0.35}, {0.46, 0.44}, {3.2, 3.0}},
        {'C', {0.38, 0.34}, {0.36, 0.33}, {0.40, 0.38}, {2.4, 2.2}},
        {'D', {0.34, 0.29}, {0.30, 0.26}, {0.32, 0.29}, {2.0, 1.8}},
        {'E', {0.30, 0.26}, {0.25, 0.22}, {0.30, 0.26}, {1.8, 1.4}},
        {'F', {0.28, 0.24}, {0.23, 0.20}, {0.28, 0.24}, {1.5, 1.1}},
    };
    for (const auto &c : casi)
        for (int n = 0; n < 2; ++n) {
            const bool nzeb = n == 1;
            // The structure kind picks the column: an internal wall takes the walls' figure, while
            // an internal ceiling takes the floors' and not the roofs'. With the last argument
            // true the windows' figure applies, even for a ceiling.
            EXPECT_DOUBLE_EQ(TUNIEngine::GetTrasmittanzaRiferimento(c.zona, nzeb, uetsPareteInterna, false),
                             c.pareti[n]) << c.zona << n;
            EXPECT_DOUBLE_EQ(TUNIEngine::GetTrasmittanzaRiferimento(c.zona, nzeb, uetsSoffittoEsterno, false),
                             c.coperture[n]) << c.zona << n;
            EXPECT_DOUBLE_EQ(TUNIEngine::GetTrasmittanzaRiferimento(c.zona, nzeb, uetsSoffittoInterno, false),
                             c.pavimenti[n]) << c.zona << n;
            EXPECT_DOUBLE_EQ(TUNIEngine::GetTrasmittanzaRiferimento(c.zona, nzeb, uetsSoffittoEsterno, true),
                             c.serramenti[n]) << c.zona << n;
        }
    // A zone that is not set, or a letter past F, must raise an exception. A silent default would
    // size a whole reference building on the wrong climate.
    EXPECT_THROW(TUNIEngine::GetTrasmittanzaRiferimento(0, false, uetsPareteEsterna, false), EUNIException);
    EXPECT_THROW(TUNIEngine::GetTrasmittanzaRiferimento('G', false, uetsPareteEsterna, false), EUNIException);
}

TEST_F(RiferimentoImpianti, ZoneECatalogueTakesTheReferenceTransmittances)
{
    // Zone E again: the external ceiling takes 0.25 and every other kind 0.30, the internal
    // ceiling included; from the obligation on the figures are 0.22 and 0.26.
    const struct {
        TUNITipoStruttura tipo;
        double U, Unzeb;
    } casi[] = {
        {uetsPareteEsterna, 0.30, 0.26},   {uetsPareteInterna, 0.30, 0.26},  {uetsSoffittoEsterno, 0.25, 0.22},
        {uetsPavimentoEsterno, 0.30, 0.26}, {uetsPavimentoInterno, 0.30, 0.26}, {uetsSolaio, 0.30, 0.26},
        {uetsSoffittoInterno, 0.30, 0.26},
    };
    for (int n = 0; n < 2; ++n) {
        // The nearly-zero-energy reference engine carries the obligation's date.
        engine->SetDataApplicazione(n == 0 ? k20160101 : engine->GetDataObbligoNZEB());
        // Emptied before the second round, so the figures checked there cannot be those the first
        // round wrote.
        engine->GetStrutture()->Clear();
        engine->GetFinestre()->Clear();
        engine->GetPorte()->Clear();
        std::vector<IUNIStrutturaPtr> strutture;
        for (const auto &c : casi) {
            IUNIStrutturaPtr s = engine->GetStrutture()->Add();
            s->SetTipo(c.tipo);
            strutture.push_back(s);
        }
        IUNIFinestraPtr finestra = TipoFinestra(1, uetsPareteEsterna, 2.8, nullptr);
        IUNIPortaPtr porta = TipoPorta(1, uetsPareteEsterna, 3.0);
        // No zone exists at this point, which shows that the catalogues are rewritten as such and
        // not by way of the surfaces that use them.
        engine->PreparaServiziRiferimento();
        for (size_t i = 0; i < std::size(casi); ++i) {
            EXPECT_DOUBLE_EQ(strutture[i]->GetU(), n == 0 ? casi[i].U : casi[i].Unzeb) << i << " " << n;
            EXPECT_TRUE(strutture[i]->GetUnota());
        }
        EXPECT_DOUBLE_EQ(finestra->GetSerramento1()->GetU(), n == 0 ? 1.8 : 1.4);
        EXPECT_TRUE(finestra->GetSerramento1()->GetUnota());
        // Doors take the windows' figure, 1.8 or 1.4, and not the walls'.
        EXPECT_DOUBLE_EQ(porta->GetU(), n == 0 ? 1.8 : 1.4);
    }
}

TEST_F(RiferimentoImpianti, WithoutAClimaticZoneNothingChanges)
{
    engine->SetZonaClimatica(0);
    IUNIStrutturaPtr s = engine->GetStrutture()->Add();
    s->SetU(0.9);
    // The zone has to be checked before the first value is written. If the exception came halfway,
    // the engine would be left partly project and partly reference.
    EXPECT_THROW(engine->PreparaServiziRiferimento(), EUNIException);
    EXPECT_DOUBLE_EQ(s->GetU(), 0.9);
}

TEST_F(RiferimentoImpianti, WindowsBecomeSingleCasementsWithoutBridgesAndShadeAtAnAbsoluteFactor)
{
    auto z = Abitazione();
    // The surface step computes the windows' solar factors too: it needs the
    // two monthly tables the program does not ship.
    const TUNITabellaCoefficienti tabelle[] = {TUNITabellaCoefficienti::uetcOrientamento,
                                               TUNITabellaCoefficienti::uetcSchermature};
    for (auto t : tabelle) ImpostaTabellaCoefficienti(t, std::vector<double>(DimensioneTabellaCoefficienti(t), 0.5));
    // A guard whose destructor restores both tables when the test ends. The ASSERT below returns
    // early on failure, and a plain call at the end would then be skipped, leaving the 0.5 values
    // to later tests.
    struct TRipristino {
        ~TRipristino()
        {
            RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcOrientamento);
            RipristinaTabellaCoefficienti(TUNITabellaCoefficienti::uetcSchermature);
        }
    } ripristino;
    IUNILocaleStrutturaPtr parete = z->GetLocali()->GetItem(0)->GetStrutture()->GetItem(0);
    Ponte(parete, 0.2, 10);
    ASSERT_EQ(engine->GetPontiTermici()->GetCount(), 1);
    IUNIFinestraPtr tipo = TipoFinestra(1, uetsPareteEsterna, 2.8, Vetrata(1, uetsPareteEsterna, 1.1));
    // The window is given everything the reference must remove: a second casement, a bridge and an
    // uninsulated box with its own kind.
    tipo->SetDoppioSerramento(true);
    tipo->GetSerramento2()->SetU(2.0);
    tipo->SetIDPonteTermico(engine->GetPontiTermici()->GetItem(0)->GetID());
    tipo->GetCassonetto()->SetTipo(TUNITipoCassonetto::uetcNonIsolato);
    tipo->GetSerramento1()->SetA(2);
    IUNIStrutturaFinestraPtr finestra = parete->GetFinestre()->Add();
    finestra->SetFinestra(tipo);

    engine->PreparaServiziRiferimento();
    EXPECT_FALSE(tipo->GetDoppioSerramento());
    EXPECT_DOUBLE_EQ(tipo->GetSerramento1()->GetU(), 1.8);
    EXPECT_DOUBLE_EQ(tipo->GetU(), 1.8);
    // The window's reference goes back to 0 together with the bridge it named; otherwise it would
    // point at an entry no longer in the catalogue.
    EXPECT_EQ(tipo->GetIDPonteTermico(), 0);
    EXPECT_DOUBLE_EQ(tipo->GetCassonetto()->GetU(), 1.8);
    // The kind has to become custom along with the U of 1.8, so that the value stands as given and
    // is not tied to the uninsulated kind.
    EXPECT_EQ(tipo->GetCassonetto()->GetTipo(), TUNITipoCassonetto::uetcCustom);
    EXPECT_EQ(engine->GetPontiTermici()->GetCount(), 0);
    EXPECT_EQ(parete->GetPontiTermici()->GetCount(), 0);
    EXPECT_TRUE(finestra->GetFattoreRiduzioneAssoluto());
    // With the absolute flag set, 0.35 is the factor itself and not a multiplier on the window's
    // own shading.
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(finestra->GetFattoreRiduzione()->GetValue(m), 0.35) << m;
}

TEST_F(RiferimentoImpianti, PartitionsTowardsOtherUnitsAndUnheatedZones)
{
    auto z = Abitazione();
    IUNILocalePtr l = z->GetLocali()->GetItem(0);
    IUNILocalePtr stessaUnita = Locale(Zona(true, true));
    // A zone of a second unit in the same building. It is added through that unit's collection
    // because the helper always uses the fixture's unit, so the calculated flag is set by hand.
    auto altraUnitaZona = std::dynamic_pointer_cast<TUNIZonaTermica>(
        edificio->GetSubalterni()->Add()->GetZoneTermiche()->Add());
    altraUnitaZona->SetCalcolata(true);
    IUNILocalePtr altraUnita = Locale(altraUnitaZona);
    auto sottotetto = Zona(false, false);
    // The two unheated zones differ in this coefficient alone: 0.6 is to be divided by, 0 is not.
    sottotetto->Setbtrdes(0.6);
    IUNILocalePtr nonRiscaldato = Locale(sottotetto);
    auto cantina = Zona(false, false);
    cantina->Setbtrdes(0);
    IUNILocalePtr nonRiscaldatoSenzaBtr = Locale(cantina);

    IUNILocaleStrutturaPtr a = Elemento(l, uetsPareteInterna, 1, 10, stessaUnita);
    IUNILocaleStrutturaPtr b = Elemento(l, uetsPareteInterna, 1, 10, altraUnita);
    IUNILocaleStrutturaPtr c = Elemento(l, uetsPareteInterna, 1, 10, nonRiscaldato);
    IUNILocaleStrutturaPtr d = Elemento(l, uetsPareteInterna, 1, 10, nonRiscaldatoSenzaBtr);
    engine->PreparaServiziRiferimento();
    // Same unit: the catalogue's 0.3 stays. Another unit: 0.8. Unheated with 0.6: 0.3 / 0.6 = 0.5.
    // Unheated with 0: the division is left out and 0.3 stays, where it would otherwise give
    // infinity.
    EXPECT_DOUBLE_EQ(a->GetU(), 0.3);
    EXPECT_DOUBLE_EQ(b->GetU(), 0.8);
    EXPECT_NEAR(c->GetU(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(d->GetU(), 0.3);
}

// ---------------------------------------------------------------------------
// Reference utilisation and generation efficiencies

TEST_F(RiferimentoImpianti, GenerationOutputsAreTheNeedsOverTheUtilisationEfficiencies)
{
    using enum TUNIFluidoTermovettore;
    using enum TUNIPompaDiCaloreTipo;
    const TUNIFluidiTermovettori acqua{ueFluidoTermovettoreAcqua}, aria{ueFluidoTermovettoreAria};
    // One fluid throughout decides the best values: 0.81 with water everywhere, 0.83 with air
    // everywhere and an air-to-air heat pump. Any mix gives 0.82, be it in the zone's systems,
    // between zone and plant, or between an air network and a water boiler.
    const struct {
        TUNIFluidiTermovettori sistemi;  // the networks of the zone's heating and cooling systems
        TUNIFluidiTermovettori centrale;  // the plant's own networks
        bool pompaAriaAria;              // the plant's heat pump heats and cools air, else a water boiler
        double eta;
    } casi[] = {
        {acqua, acqua, false, 0.81},
        {aria, aria, true, 0.83},
        {aria, acqua, true, 0.82},
        {aria, aria, false, 0.82},
        {acqua + aria, aria, true, 0.82},
    };
    for (const auto &c : casi) {
        // Plant and zone are rebuilt for each case, so no network or link of the last one remains;
        // the new plant also takes identifier 1 again.
        engine->GetCentraliTermiche()->Clear();
        subalterno->GetZoneTermiche()->Clear();
        auto z = Abitazione();
        IUNICentraleTermicaPtr centrale = Centrale(1);
        Generatore(centrale, c.pompaAriaAria ? "PompaDiCaloreProva" : "GeneratoreCombustione",
                   TUNIServizi{H, W, C}, c.pompaAriaAria ? 0 : 1);
        centrale->GetDistribuzioneRiscaldamento()->SetFluidoTermovettore(c.centrale);
        centrale->GetDistribuzioneRaffrescamento()->SetFluidoTermovettore(c.centrale);
        z->GetCentraliTermiche()->Add(centrale, TUNIServizi{H, W, C});
        z->GetSistemiRiscaldamento()->Add()->GetDistribuzione()->SetFluidoTermovettore(c.sistemi);
        z->GetSistemiRaffrescamento()->Add()->GetDistribuzione()->SetFluidoTermovettore(c.sistemi);
        engine->PreparaServiziRiferimento();
        double qh = 0;
        for (int m = 1; m <= 12; ++m) {
            // The output of generation is the need divided by the efficiency: a need of 81 at 0.81
            // asks for 100. Hot water goes by a fixed 0.7 in all the cases, so 70 asks for 100.
            EXPECT_NEAR(z->GetQgnouth()->GetValue(m), z->GetQHnd()->GetValue(m) / c.eta, 1e-9) << c.eta << " " << m;
            EXPECT_NEAR(z->GetQgnoutc()->GetValue(m), z->GetQCnd()->GetValue(m) / c.eta, 1e-9) << c.eta << " " << m;
            EXPECT_NEAR(z->GetQgnoutw()->GetValue(m), z->GetQWnd()->GetValue(m) / 0.7, 1e-9) << m;
            qh += z->GetQHnd()->GetValue(m);
        }
        // Without a need both sides of the checks above would be 0 and would agree for any
        // efficiency.
        EXPECT_GT(qh, 0) << "the dwelling needs heating";
        EXPECT_GT(z->GetQWnd()->GetValue(1), 0);
    }
}

TEST_F(RiferimentoImpianti, GenerationEfficienciesByKindAndFuel)
{
    using enum TUNICombustibileStato;
    using enum TUNIPompaDiCaloreTipoMacchina;
    // Adds a solid and a liquid fuel as 2 and 3; the gas of the set-up is 1. The table below
    // refers to them by these numbers.
    IUNICombustibilePtr solido = engine->GetCombustibili()->Add();
    solido->SetID(2);
    solido->SetStato(uecsSolido);
    IUNICombustibilePtr liquido = engine->GetCombustibili()->Add();
    liquido->SetID(3);
    liquido->SetStato(uecsLiquido);
    IUNICentraleTermicaPtr centrale = Centrale(1);
    struct TCaso {
        std::string nome;
        int32_t combustibile;
        double h, w, c;
        TUNIPompaDiCaloreTipoMacchina macchina = uePompaDiCaloreCompressioneElettrico;
    };
    // The fuel's state matters for boilers, and the machine for heat pumps. Hot water and cooling
    // share a value in most rows; the absorption and endothermic machines are the exceptions, with
    // 1.1 against 0.6 and 1.05 against 1.1.
    const TCaso casi[] = {
        {"BiomasseProva", 2, 0.72, 0.65, 0.65},
        {"BiomasseProva", 3, 0.82, 0.75, 0.75},
        {"GeneratoreCombustione", 2, 0.72, 0.70, 0.70},
        {"GeneratoreCombustione", 3, 0.82, 0.80, 0.80},
        {"GeneratoreCombustione", 1, 0.95, 0.85, 0.85},
        {"PompaDiCaloreProva", 0, 3.0, 2.5, 2.5, uePompaDiCaloreCompressioneElettrico},
        {"PompaDiCaloreProva", 1, 1.2, 1.1, 0.6, uePompaDiCaloreAssorbimento},
        {"PompaDiCaloreProva", 1, 1.15, 1.05, 1.1, uePompaDiCaloreCompressioneEndotermico},
        {"CogeneratoreProva", 1, 0.6, 0.6, 0.6},
        {"TeleriscaldamentoProva", 0, 0.97, 0.97, 0.97},
        {"SolareProva", 0, 0.3, 0.3, 0.3},
        {"GeneratoreElettrico", 0, 1.0, 1.0, 1.0},
        // A combustion generator whose fuel the engine does not hold is counted as any other.
        {"GeneratoreCombustione", 99, 1.0, 1.0, 1.0},
    };
    for (const TCaso &c : casi) {
        IUNIGeneratorePtr g = Generatore(centrale, c.nome, TUNIServizi{H, W, C}, c.combustibile);
        // Supports gives a null pointer for a generator that is no heat pump, so the machine is
        // set on heat pumps alone.
        if (auto p = Supports<IUNIPompaDiCalore>(g)) p->SetTipoMacchina(c.macchina);
        EXPECT_DOUBLE_EQ(engine->GetRendimentoGenerazioneRiferimento(g, H), c.h) << c.nome << c.combustibile;
        EXPECT_DOUBLE_EQ(engine->GetRendimentoGenerazioneRiferimento(g, W), c.w) << c.nome << c.combustibile;
        EXPECT_DOUBLE_EQ(engine->GetRendimentoGenerazioneRiferimento(g, C), c.c) << c.nome << c.combustibile;
        // Lighting has no generation efficiency. NaN makes a misuse visible in any sum, where a 0
        // or a 1 would pass unnoticed.
        EXPECT_TRUE(std::isnan(engine->GetRendimentoGenerazioneRiferimento(g, L)));
    }
}

// ---------------------------------------------------------------------------
// The reference plants

TEST_F(RiferimentoImpianti, GeneratorsShareTheReferenceNeedAsTheySharedTheProjectOutput)
{
    auto z = Abitazione();
    IUNICentraleTermicaPtr centrale = Centrale(1);
    IUNIGeneratorePtr g1 = Generatore(centrale, "GeneratoreCombustione", kHW, 1);
    IUNIGeneratorePtr g2 = Generatore(centrale, "GeneratoreCombustione", kH, 1);
    z->GetCentraliTermiche()->Add(centrale, kHW);
    // The project's outputs: 300 and 100 kWh in January, nothing in February.
    Imposta(g1->GetQgnout(), H, 1, 300);
    Imposta(g2->GetQgnout(), H, 1, 100);
    Imposta(g1->GetQgnout(), W, 1, 40);
    Imposta(g1->GetQgnin(), H, 3, 55);  // a stale input goes
    z->GetQgnouth()->SetValue(1, 800);
    z->GetQgnouth()->SetValue(2, 950);
    z->GetQgnoutw()->SetValue(1, 85);
    // A leftover of the project. The reference plant burns gas only, so this 12 has to be cleared
    // and not kept.
    Imposta(centrale->GetQelin(), H, 1, 12);

    motore->RipartisciImpiantoRiferimento(centrale);
    EXPECT_DOUBLE_EQ(Valore(centrale->GetQgnout(), H, 1), 800);
    EXPECT_DOUBLE_EQ(Valore(g1->GetQgnout(), H, 1), 600);
    EXPECT_DOUBLE_EQ(Valore(g2->GetQgnout(), H, 1), 200);
    // February: the project's outputs summed to 0, so the first takes the whole need.
    EXPECT_DOUBLE_EQ(Valore(g1->GetQgnout(), H, 2), 950);
    EXPECT_DOUBLE_EQ(Valore(g2->GetQgnout(), H, 2), 0);
    // A gas boiler: 950 kWh out need 1000 in; its hot water 85 needs 100.
    EXPECT_NEAR(Valore(g1->GetQgnin(), H, 2), 1000, 1e-9);
    EXPECT_NEAR(Valore(g1->GetQgnin(), W, 1), 100, 1e-9);
    // March has no need, so its input is written as 0 over the old 55.
    EXPECT_DOUBLE_EQ(Valore(g1->GetQgnin(), H, 3), 0);
    // Shares by need of the only zone.
    EXPECT_DOUBLE_EQ(z->GetCentraliTermiche()->GetItem(0)->GetFattore(H, 1), 1);
    EXPECT_DOUBLE_EQ(z->GetCentraliTermiche()->GetItem(0)->GetFattore(W, 1), 1);
    // A gas-fired plant takes no electricity.
    EXPECT_DOUBLE_EQ(Valore(centrale->GetQelin(), H, 1), 0);
}

TEST_F(RiferimentoImpianti, ElectricHeatPumpsAndCogeneratorsOfTheReferencePlant)
{
    auto z = Abitazione();
    IUNICentraleTermicaPtr centrale = Centrale(1);
    IUNIGeneratorePtr pdc = Generatore(centrale, "PompaDiCaloreProva", kH, 0);
    IUNIGeneratorePtr cg = Generatore(centrale, "CogeneratoreProva", kH, 1);
    z->GetCentraliTermiche()->Add(centrale, kH);
    // Equal outputs of 1 and 1: only their ratio counts, so the 600 kWh are halved.
    Imposta(pdc->GetQgnout(), H, 1, 1);
    Imposta(cg->GetQgnout(), H, 1, 1);
    z->GetQgnouth()->SetValue(1, 600);

    motore->RipartisciImpiantoRiferimento(centrale);
    EXPECT_DOUBLE_EQ(Valore(pdc->GetQgnout(), H, 1), 300);
    // At an efficiency of 3 the heat pump takes 300 / 3 = 100 kWh, and at 0.6 the cogenerator
    // takes 300 / 0.6 = 500.
    EXPECT_NEAR(Valore(pdc->GetQgnin(), H, 1), 100, 1e-9);
    EXPECT_DOUBLE_EQ(Valore(cg->GetQgnout(), H, 1), 300);
    EXPECT_NEAR(Valore(cg->GetQgnin(), H, 1), 500, 1e-9);
    // Of the cogenerator's 500 kWh, 300 leave as heat and 100 as electricity. That electricity is
    // recorded here as output and is not set against the heat pump's intake below.
    EXPECT_NEAR(Valore(cg->GetQelout(), H, 1), 100, 1e-9);
    // The heat pump runs on the engine's electricity: the plant takes it in, usable too.
    EXPECT_NEAR(Valore(centrale->GetQelin(), H, 1), 100, 1e-9);
    EXPECT_NEAR(Valore(centrale->GetQelinusable(), H, 1), 100, 1e-9);
}

TEST_F(RiferimentoImpianti, ZoneSharesBySharingMode)
{
    using enum TUNIRipartizioneTipo;
    auto z1 = Abitazione();
    auto z2 = Abitazione();
    // Factors, flows and needs are all chosen unequal and different from one another, so the share
    // found tells which rule was used.
    z1->SetFattoreRipartizioneH(0.7);
    z2->SetFattoreRipartizioneH(0.3);
    z1->Setqve0(30);
    z2->Setqve0(70);
    IUNICentraleTermicaPtr centrale = Centrale(1);
    Generatore(centrale, "GeneratoreCombustione", kH, 1);
    centrale->SetHasUTA(true);
    centrale->Setqve(100);
    auto l1 = z1->GetCentraliTermiche()->Add(centrale, kH);
    auto l2 = z2->GetCentraliTermiche()->Add(centrale, kH);
    // Useful areas of 100 m2 each.
    z1->Prepara();
    z2->Prepara();
    ASSERT_DOUBLE_EQ(z1->GetSuperficieUtile(), 100);
    z1->GetQgnouth()->SetValue(1, 300);
    z2->GetQgnouth()->SetValue(1, 100);

    // By need 300 / 400 = 0.75, with the fans shared by flow, 30 / 100 = 0.3. By area 100 / 400 =
    // 0.25 for both zones, so the shares do not have to add up to 1. By factor 0.7 and 0.3 as set.
    // The plant's output stays 400 in every mode.
    const struct {
        TUNIRipartizioneTipo modo;
        double Sh;
        double fh1, fh2, fv1, fv2, need;
    } casi[] = {
        {ueRipartizioneFabbisogno, 0, 0.75, 0.25, 0.3, 0.7, 400},
        {ueRipartizioneSuperficieUtile, 400, 0.25, 0.25, 0.25, 0.25, 400},
        {ueRipartizioneFattore, 0, 0.7, 0.3, 0.7, 0.3, 400},
        // No area to share by: by need.
        {ueRipartizioneSuperficieUtile, 0, 0.75, 0.25, 0.3, 0.7, 400},
    };
    for (const auto &c : casi) {
        centrale->SetRipartizioneRiscaldamento(c.modo);
        centrale->SetSh(c.Sh);
        motore->RipartisciImpiantoRiferimento(centrale);
        EXPECT_DOUBLE_EQ(Valore(centrale->GetQgnout(), H, 1), c.need) << int(c.modo);
        EXPECT_NEAR(l1->GetFattore(H, 1), c.fh1, 1e-12) << int(c.modo) << " " << c.Sh;
        EXPECT_NEAR(l2->GetFattore(H, 1), c.fh2, 1e-12) << int(c.modo) << " " << c.Sh;
        EXPECT_NEAR(l1->GetFattore(V, 1), c.fv1, 1e-12) << int(c.modo) << " " << c.Sh;
        EXPECT_NEAR(l2->GetFattore(V, 1), c.fv2, 1e-12) << int(c.modo) << " " << c.Sh;
    }
    // A month without need keeps the heating shares it had; the fans' shares are written anyway.
    l1->SetFattore(H, 2, 0.42);
    centrale->SetRipartizioneRiscaldamento(ueRipartizioneFabbisogno);
    motore->RipartisciImpiantoRiferimento(centrale);
    EXPECT_DOUBLE_EQ(l1->GetFattore(H, 2), 0.42);
    EXPECT_DOUBLE_EQ(l1->GetFattore(V, 2), 0.3);
}

// A horizontal field of flat glazed collectors on a site whose daily
// irradiation the test sets month by month (beam, diffuse, MJ/m2).
class RiferimentoSolare : public RiferimentoImpianti {
protected:
    static constexpr double kArea = 4;  // m2

    // Adds a collector field to the plant and sets the site's irradiation. The arrays must have
    // exactly twelve entries, which the reference types enforce when the code is compiled, and
    // they count from 0 while the engine's months count from 1.
    IUNIGeneratorePtr Solare(const IUNICentraleTermicaPtr &c, TUNIServizi servizi, const double (&Hb)[12],
                             const double (&Hd)[12])
    {
        engine->SetPhi(45);
        TUNIMonthValues hb, hd;
        for (int m = 1; m <= 12; ++m) {
            hb[m] = Hb[m - 1];
            hd[m] = Hd[m - 1];
            engine->GetTcw()->SetValue(m, 12);
        }
        engine->SetIrradiazioni(hb, hd);
        IUNIGeneratorePtr g = Generatore(c, "SolareTermico", servizi, 0);
        auto st = Supports<IUNIGeneratoreST>(g);
        st->SetSuperficieCaptazione(kArea);
        st->SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettorePianoVetrato);
        st->SetWPn(40);
        // A project whose collectors' output came from another program: the
        // reference building still takes the collectors' own model.
        st->SetCalcoloEsterno(true);
        return g;
    }
};

TEST_F(RiferimentoSolare, TheCollectorsYieldThreeTenthsOfWhatTheyTakeInAndTheBoilerCoversTheRest)
{
    // Months chosen so that the field (4 m2, horizontal) takes in round figures:
    // January 3.6 MJ/m2 a day over 31 days is 31 kWh/m2, 124 kWh on the field.
    const double Hb[12] = {2.0, 3, 3, 3.0, 3, 3, 12.0, 3, 3, 4.2, 3, 3};
    const double Hd[12] = {1.6, 3, 3, 3.0, 3, 3, 6.0, 3, 3, 3.0, 3, 3};
    auto z = Abitazione();
    IUNICentraleTermicaPtr centrale = Centrale(1);
    IUNIGeneratorePtr solare = Solare(centrale, kW, Hb, Hd);
    IUNIGeneratorePtr caldaia = Generatore(centrale, "GeneratoreCombustione", kW, 1);
    z->GetCentraliTermiche()->Add(centrale, kW);
    // The boiler has the same output in every month, so the split finds a project share for it and
    // hands it whatever the collectors leave.
    for (int m = 1; m <= 12; ++m) Imposta(caldaia->GetQgnout(), W, m, 10);  // the project's output

    // Per square metre April takes in 6 * 30 / 3.6 = 50 kWh, July 18 * 31 / 3.6 = 155 and October
    // 7.2 * 31 / 3.6 = 62; times 4 m2 that is 200, 620 and 248. In January 500 - 37.2 = 462.8 is
    // left for the boiler, which takes 462.8 / 0.85 = 544.5 in.
    const struct {
        int mese;
        double fabbisogno;        // the zone's Qgnoutw, kWh
        double captata;           // the collectors' Qgnin
        double resa;              // the reference output, 0.3 of it
        double residuo;           // the plant's need left to the boiler
        double ingressoCaldaia;   // the boiler's input at 0.85
    } casi[] = {
        {1, 500, 124, 37.2, 462.8, 462.8 / 0.85},
        {4, 50, 200, 60, 0, 0},       // more sun than need: nothing left, never negative
        {7, 100, 620, 186, 0, 0},
        {10, 300, 248, 74.4, 225.6, 225.6 / 0.85},
    };
    for (const auto &c : casi) z->GetQgnoutw()->SetValue(c.mese, c.fabbisogno);

    // The full route is needed: the collectors' intake comes from their own model, which the short
    // route leaves out.
    motore->PreparaCentrali = true;
    motore->ApplicaImpiantoRiferimento(centrale);
    // The flag has to be cleared, or the output brought in from elsewhere would stay in place of
    // the three tenths.
    EXPECT_FALSE(Supports<IUNIGeneratoreST>(solare)->GetCalcoloEsterno());
    for (const auto &c : casi) {
        SCOPED_TRACE(c.mese);
        EXPECT_NEAR(Valore(solare->GetQgnin(), W, c.mese), c.captata, 1e-9);
        EXPECT_NEAR(Valore(solare->GetQgnout(), W, c.mese), c.resa, 1e-9);
        // The plant's output means what remains after the collectors, not the zone's whole need.
        // In April 60 of yield exceed the 50 needed, and the remainder stops at 0.
        EXPECT_NEAR(Valore(centrale->GetQgnout(), W, c.mese), c.residuo, 1e-9);
        EXPECT_GE(Valore(centrale->GetQgnout(), W, c.mese), 0);
        EXPECT_NEAR(Valore(caldaia->GetQgnout(), W, c.mese), c.residuo, 1e-9);
        EXPECT_NEAR(Valore(caldaia->GetQgnin(), W, c.mese), c.ingressoCaldaia, 1e-9);
        // The zone's share was taken on the whole need, before the collectors.
        EXPECT_DOUBLE_EQ(z->GetCentraliTermiche()->GetItem(0)->GetFattore(W, c.mese), 1);
    }
    // The collectors serve hot water only.
    for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(Valore(solare->GetQgnout(), H, m), 0) << m;
    // A gas-fired plant with solar collectors takes no electricity in.
    EXPECT_DOUBLE_EQ(Valore(centrale->GetQelin(), W, 1), 0);
}

TEST_F(RiferimentoSolare, CollectorsForHeatingAndHotWaterCountAsRenewableInTheZonesPrimaryEnergy)
{
    const double Hb[12] = {2, 3, 5, 7, 9, 11, 12, 10, 7, 4, 2, 1.5};
    const double Hd[12] = {2, 3, 4, 5, 6, 7, 7, 6, 5, 3, 2, 1.5};
    auto z = Abitazione();
    IUNICentraleTermicaPtr centrale = Centrale(1);
    IUNIGeneratorePtr solare = Solare(centrale, kHW, Hb, Hd);
    IUNIGeneratorePtr caldaia = Generatore(centrale, "GeneratoreCombustione", kHW, 1);
    // Both services hang on both generators, so the field has to be divided between them, unlike
    // in the test above.
    z->GetCentraliTermiche()->Add(centrale, kHW);
    for (int m = 1; m <= 12; ++m) {
        Imposta(caldaia->GetQgnout(), H, m, 10);
        Imposta(caldaia->GetQgnout(), W, m, 10);
    }

    motore->PreparaCentrali = true;
    // The zones' needs come out of this call, so the loop below works its expected figures out
    // from the zone's own results and not from fixed numbers.
    EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
    double rinnovabileH = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // The field is shared between the services by their needs; heating
        // runs on the zone's heating days, hot water on every day.
        const double D = GiorniMese[m];
        const double Lh = z->GetQgnouth()->GetValue(m), Lw = z->GetQgnoutw()->GetValue(m);
        // Also guards the division below: with some hot water need, Lh + Lw cannot be 0, even in
        // months without heating.
        ASSERT_GT(Lw, 0);
        const double ph = Lh / (Lh + Lw), pw = Lw / (Lh + Lw);
        const double nh = z->GetPeriodoRiscaldamento()->GetGiorniMese(m);
        // January: 4 MJ a day over 31 days is 34.4 kWh/m2, 137.8 kWh on 4 m2 and 41.3 at three
        // tenths. The two services divide this by need, and the heating part shrinks further if
        // the season covers just some of the month's days.
        const double esol = (Hb[m - 1] + Hd[m - 1]) * D / 3.6;  // kWh/m2 in the month
        const double resaH = 0.3 * esol * kArea * nh * ph / D;
        const double resaW = 0.3 * esol * kArea * pw;
        // The boiler's rest is cut off at 0 for each service on its own: a surplus of heat for hot
        // water does not lower the heating rest.
        const double restoH = std::max(0.0, Lh - resaH), restoW = std::max(0.0, Lw - resaW);
        EXPECT_NEAR(Valore(solare->GetQgnout(), H, m), resaH, 1e-9);
        EXPECT_NEAR(Valore(solare->GetQgnout(), W, m), resaW, 1e-9);
        // The collectors' output is renewable; the boiler's gas counts at 1.05, none of it renewable.
        EXPECT_NEAR(Valore(z->GetQPren(), H, m), resaH, 1e-9);
        EXPECT_NEAR(Valore(z->GetQPren(), W, m), resaW, 1e-9);
        // The rest is turned into gas by the boiler's efficiency and then weighted: 95 kWh of heat
        // take 100 of gas and count as 105.
        EXPECT_NEAR(Valore(z->GetQPnren(), H, m), 1.05 * restoH / 0.95, 1e-9);
        EXPECT_NEAR(Valore(z->GetQPnren(), W, m), 1.05 * restoW / 0.85, 1e-9);
        rinnovabileH += resaH;
    }
    // Without this check the heating equations could hold as 0 = 0 all year.
    EXPECT_GT(rinnovabileH, 0) << "the collectors must heat in some month";
    // No heating days in July, so the strongest sun of the year yields nothing for heating and
    // goes to hot water by need.
    EXPECT_DOUBLE_EQ(Valore(solare->GetQgnout(), H, 7), 0) << "July lies outside the heating season";
}

// ---------------------------------------------------------------------------
// The whole reference building

TEST_F(RiferimentoImpianti, PrimaryEnergyOfAZoneHeatedByAnElectricHeatPump)
{
    auto z = Abitazione();
    IUNICentraleTermicaPtr centrale = Centrale(1);
    // One generator for each service and no project output set: each takes the whole need of its
    // service.
    Generatore(centrale, "PompaDiCaloreProva", kH, 0);
    Generatore(centrale, "GeneratoreCombustione", kW, 1);
    z->GetCentraliTermiche()->Add(centrale, kHW);
    // Nothing in this plant cools, so the 77 can only disappear if old results are cleared, not by
    // being overwritten with a new cooling sum.
    Imposta(z->GetQPnren(), C, 1, 77);  // stale results go

    EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 0) << "no full calculation";
    for (int m = 1; m <= 12; ++m) {
        // Heating: out X, in X / 3 of electricity.
        const double X = z->GetQgnouth()->GetValue(m);
        EXPECT_NEAR(Valore(z->GetQPnren(), H, m), 1.95 * X / 3, 1e-9) << m;
        // Two renewable parts: the grid's share of the electricity, 0.47 * X / 3, and the heat
        // drawn from the surroundings, X - X / 3.
        EXPECT_NEAR(Valore(z->GetQPren(), H, m), 0.47 * X / 3 + (X - X / 3), 1e-9) << m;
        // Hot water from gas at 0.85.
        const double Y = z->GetQgnoutw()->GetValue(m);
        EXPECT_NEAR(Valore(z->GetQPnren(), W, m), 1.05 * Y / 0.85, 1e-9) << m;
        EXPECT_DOUBLE_EQ(Valore(z->GetQPnren(), C, m), 0) << m;
    }
    // January's need of 300 kWh of heat: 195 non-renewable, 47 + 200 renewable.
    const double X = z->GetQgnouth()->GetValue(1);
    // The need depends on the zone, so the results are scaled to 300 kWh to compare them with
    // round figures; it must not be 0 for that.
    ASSERT_GT(X, 0);
    EXPECT_NEAR(Valore(z->GetQPnren(), H, 1) * 300 / X, 195, 1e-9);
    EXPECT_NEAR(Valore(z->GetQPren(), H, 1) * 300 / X, 247, 1e-9);
}

// The reference's emissions and renewable heat come from its own generation,
// never from the project's results it was copied from.
TEST_F(RiferimentoImpianti, EmissionsAndRenewableHeatOfTheReferencesOwnGeneration)
{
    auto z = Abitazione();
    // Emission factors of the two carriers: with 300 kWh of heat the pump takes 100 of electricity
    // and emits 46, and with 85 kWh of hot water the boiler takes 100 of gas and emits 20.
    engine->GetEnergiaElettrica()->Setfem(0.46);
    metano->Setfem(0.2);
    IUNICentraleTermicaPtr centrale = Centrale(1);
    Generatore(centrale, "PompaDiCaloreProva", kH, 0);
    Generatore(centrale, "GeneratoreCombustione", kW, 1);
    z->GetCentraliTermiche()->Add(centrale, kHW);
    // The project's results the copy carries.
    z->GetCO2()->SetValue(H, 999);
    z->GetCO2()->SetValue(L, 77);
    // The same for the monthly series, heating, renewable heat and photovoltaic alike: one January
    // value in each is enough to spoil both the months and the yearly sums.
    for (const auto &s : {z->GetQh1(), z->GetQdinh(), z->GetQprenterh(), z->GetQprenterw(), z->GetQprenele(),
                          z->GetQpreneleused(), z->GetQpreneleh()})
        s->SetValue(1, 5555);

    EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
    const double X = z->GetQgnouth()->Sum(), Y = z->GetQgnoutw()->Sum();
    ASSERT_GT(X, 0);
    ASSERT_GT(Y, 0);
    EXPECT_NEAR(z->GetCO2()->GetValue(H), 0.46 * X / 3, 1e-9) << "the heat pump's electricity";
    EXPECT_NEAR(z->GetCO2()->GetValue(W), 0.2 * Y / 0.85, 1e-9) << "the boiler's gas";
    EXPECT_DOUBLE_EQ(z->GetCO2()->GetValue(L), 0) << "no lamps counted in a dwelling";
    // What a heat pump gives beyond its electricity is renewable heat: 200 of 300 kWh. The boiler
    // adds none, so the total over the services equals the heating part.
    EXPECT_NEAR(z->GetQprenterh()->Sum(), X - X / 3, 1e-9) << "the heat pump's ambient heat";
    EXPECT_DOUBLE_EQ(z->GetQprenterw()->Sum(), 0);
    EXPECT_NEAR(z->GetQprenter()->Sum(), X - X / 3, 1e-9);
    for (int m = 1; m <= 12; ++m) {
        // The steps between need and generation are closed up: the need after recoveries equals
        // the zone's need, and what enters distribution equals what leaves generation.
        EXPECT_DOUBLE_EQ(z->GetQh1()->GetValue(m), z->GetQHnd()->GetValue(m)) << m;
        EXPECT_DOUBLE_EQ(z->GetQdinh()->GetValue(m), z->GetQgnouth()->GetValue(m)) << m;
        EXPECT_DOUBLE_EQ(z->GetQdinw()->GetValue(m), z->GetQgnoutw()->GetValue(m)) << m;
    }
    for (const auto &s : {z->GetQprenele(), z->GetQpreneleused(), z->GetQpreneleh()})
        EXPECT_DOUBLE_EQ(s->Sum(), 0) << "no photovoltaic plant";
}

TEST_F(RiferimentoImpianti, ReferenceFansOfAMechanicalVentilationWithAnAirHandlingUnit)
{
    // An office, because lighting is checked too and a dwelling's does not count.
    auto z = Abitazione(TUNIClasse::uecE2);
    z->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
    z->SetTipoFlusso(TUNITipoFlusso::ueVentilazioneBilanciata);
    z->SetRecuperatore(true);
    z->Setqve0(100);
    IUNICentraleTermicaPtr centrale = Centrale(1);
    Generatore(centrale, "GeneratoreCombustione", kH, 1);
    centrale->SetHasUTA(true);
    z->GetCentraliTermiche()->Add(centrale, kH);

    EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
    // The zone derives this flow from the one set above. Flow and days are confirmed first, as the
    // 37.2 below rests on both.
    ASSERT_DOUBLE_EQ(z->Getqvemn(), 100);
    ASSERT_EQ(z->GetPeriodoRiscaldamento()->GetGiorniMese(1), 31);
    // 100 m3/h over 31 * 24 = 744 hours is 74400 m3; at 0.5 W per m3/h that makes 37.2 kWh. It is
    // all electricity, so both factors of the grid apply to it.
    EXPECT_NEAR(Valore(z->GetQaux(), V, 1), 37.2, 1e-9);
    EXPECT_NEAR(Valore(z->GetQPnren(), V, 1), 1.95 * 37.2, 1e-9);
    EXPECT_NEAR(Valore(z->GetQPren(), V, 1), 0.47 * 37.2, 1e-9);
    for (int m = 1; m <= 12; ++m) {
        // The fans run with the plant, so a month with neither heating nor cooling days must stay
        // at 0.
        const int d = std::max(z->GetPeriodoRiscaldamento()->GetGiorniMese(m),
                               z->GetPeriodoRaffrescamento()->GetGiorniMese(m));
        if (d == 0) {
            EXPECT_DOUBLE_EQ(Valore(z->GetQaux(), V, m), 0) << m;
        }
    }
    // A non-residential zone's rooms get automatic lighting controls.
    IUNILocalePtr l = z->GetLocali()->GetItem(0);
    EXPECT_EQ(l->GetControlloOttimizzazione(), TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico);
    EXPECT_EQ(l->GetControlloPresenza(), TUNIControlloPresenza::ueControlloAutoONVariatore);
    for (int m = 1; m <= 12; ++m) {
        // The zone's lighting is the sum of both parts of its room, and is weighted as grid
        // electricity.
        const double luce = l->GetQa()->GetValue(m) + l->GetQp()->GetValue(m);
        EXPECT_NEAR(Valore(z->GetQaux(), L, m), luce, 1e-9) << m;
        EXPECT_NEAR(Valore(z->GetQPnren(), L, m), 1.95 * luce, 1e-9) << m;
    }
}

TEST_F(RiferimentoImpianti, LightingControlsByCategoryWhereLightingCounts)
{
    using enum TUNIControlloOttimizzazione;
    using enum TUNIControlloPresenza;
    const struct {
        TUNIClasse classe;
        TDateTime data;
        bool illuminazione;
        TUNIControlloOttimizzazione ottimizzazione;
        TUNIControlloPresenza presenza;
    } casi[] = {
        // A dwelling's lighting does not count: its rooms keep their controls.
        {TUNIClasse::uecE11, k20160101, false, ueControlloOttimizzazioneAutomatico, ueControlloManuale},
        {TUNIClasse::uecE2, k20160101, true, ueControlloOttimizzazioneAutomatico, ueControlloAutoONVariatore},
        // Before the 2015 rules E.1(3) is residential, and its lighting counts.
        {TUNIClasse::uecE13, 42000, true, ueControlloOttimizzazioneManuale, ueControlloManualeSpegnimento},
    };
    // The zones are cleared and the date set before the new zone is made, so each category is
    // judged under the rules of its own case.
    for (const auto &c : casi) {
        subalterno->GetZoneTermiche()->Clear();
        engine->SetDataApplicazione(c.data);
        auto z = Abitazione(c.classe);
        IUNILocalePtr l = z->GetLocali()->GetItem(0);
        // Set to automatic so that every outcome can be told apart: the dwelling keeps it, the
        // office is given the same, and the older residential case is turned back to manual.
        l->SetControlloOttimizzazione(ueControlloOttimizzazioneAutomatico);
        // An old lighting value: it must be replaced where lighting counts and cleared to 0 where
        // it does not.
        Imposta(z->GetQaux(), L, 1, 99);
        EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
        EXPECT_EQ(l->GetControlloOttimizzazione(), c.ottimizzazione) << int(c.classe);
        EXPECT_EQ(l->GetControlloPresenza(), c.presenza) << int(c.classe);
        const double luce = c.illuminazione ? l->GetQa()->GetValue(1) + l->GetQp()->GetValue(1) : 0;
        if (c.illuminazione) {
            EXPECT_GT(luce, 0) << int(c.classe);
        }
        EXPECT_NEAR(Valore(z->GetQaux(), L, 1), luce, 1e-9) << int(c.classe);
    }
}

TEST_F(RiferimentoImpianti, PhotovoltaicGeneratorsAreSizedByTheirAreaBeforeTheirPlantCalculates)
{
    IUNICentraleElettricaPtr elettrica = engine->GetCentraliElettriche()->Add();
    IUNIGeneratoreFVPtr fv = elettrica->GetGeneratori()->Add();
    // The generator starts with an output from elsewhere and a peak power of 7. The reference
    // drops both and sizes it by area: 0.1 * 20 = 2.0.
    fv->SetCalcoloEsterno(true);
    fv->SetPotenzaPicco(20, 7);
    // The plant then calculates with its generators so sized.
    EXPECT_TRUE(engine->ApplicaImpiantiRiferimento());
    // Plant and generator agree month by month, so the plant summed its generators after they were
    // resized and not before.
    EXPECT_EQ(elettrica->GetQelprod()->GetValues(), fv->GetQelout()->GetValues());
    EXPECT_FALSE(fv->GetCalcoloEsterno());
    EXPECT_EQ(fv->GetTipoCalcolo(), TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaFattorePotenzaPicco);
    EXPECT_DOUBLE_EQ(fv->GetFattorePotenzaPicco(), 0.1);
    EXPECT_DOUBLE_EQ(fv->GetPotenzaPicco(), 2.0);
}

// ---------------------------------------------------------------------------
// The certificate's class-scale building

TEST_F(RiferimentoImpianti, ClassScalePrimaryEnergyWithFixedEfficienciesThenNoPlants)
{
    // Two zones of one unit that differ in what they are served with: the dwelling has hot water
    // and no cooling, the office cooling, fans and no hot water. The same needs are then written
    // into both, so any difference in the results comes from the services.
    auto residenziale = Abitazione(TUNIClasse::uecE11);
    auto ufficio = Abitazione(TUNIClasse::uecE2);
    ufficio->SetProduzioneACS(false);
    ufficio->SetTipoVentilazione(TUNITipoVentilazione::ueVentilazioneMeccanica);
    ufficio->SetTipoFlusso(TUNITipoFlusso::ueVentilazioneBilanciata);
    ufficio->SetRecuperatore(true);
    ufficio->Setqve0(100);
    // The zones' own calculation gives the periods and flows.
    for (auto z : {residenziale, ufficio}) {
        z->Prepara();
        z->CalcolaCoefficienti();
        z->CalcolaApportiSolari();
        z->CalcolaBilancio();
    }
    IUNICentraleTermicaPtr centrale = Centrale(1);
    Generatore(centrale, "GeneratoreCombustione", TUNIServizi{H, W, C}, 1);
    centrale->SetHasUTA(true);
    // The link lists no cooling here, which is why the dwelling's cooling need must end without
    // energy, although the plant itself can cool.
    residenziale->GetCentraliTermiche()->Add(centrale, TUNIServizi{H, W});
    ufficio->GetCentraliTermiche()->Add(centrale, TUNIServizi{H, W, C});
    ufficio->GetSistemiRiscaldamento()->Add();
    IUNICentraleElettricaPtr elettrica = engine->GetCentraliElettriche()->Add();
    elettrica->SetID(4);
    ufficio->GetCentraleElettrica()->SetCentraleElettrica(elettrica);
    Imposta(ufficio->GetCentraleElettrica()->GetQelused(), L, 1, 5);
    engine->GetEnergiaElettrica()->Setfem(0.46);
    // The first three are old values the operation must drop. The needs are chosen for round
    // inputs: 950 / 0.95 = 1000 for heating, 85 / 0.85 = 100 for hot water, 250 / 2.5 = 100 for
    // cooling.
    for (auto z : {residenziale, ufficio}) {
        z->GetCO2()->SetValue(H, 999);  // the nearly-zero-energy reference's own
        z->GetQprenterh()->SetValue(1, 44);
        z->GetQpreneleused()->SetValue(1, 44);
        z->GetQgnouth()->SetValue(1, 950);
        z->GetQgnoutw()->SetValue(1, 85);
        z->GetQgnoutc()->SetValue(7, 250);
        Imposta(z->GetQaux(), L, 1, 10);
        // Renewable energy and used electricity belong to the earlier building as well, and have
        // to end at 0.
        Imposta(z->GetQPren(), H, 1, 33);
        Imposta(z->GetQelused(), H, 1, 8);
    }

    // The certificate of the unit.
    subalterno->SetID(11);
    // Linked by identifier as before, so the unit's 11 is set first. The certificate is there to
    // show that its totals follow the rewritten zones.
    IUNICertificazionePtr certificato = engine->GetCertificazioni()->Add();
    certificato->GetSubalterni()->Add()->SetIDSubalterno(11);

    EXPECT_TRUE(engine->ApplicaFabbisogniRiferimento());
    EXPECT_EQ(conteggio->Calcoli, 0);
    for (auto z : {residenziale, ufficio}) {
        // 1000 kWh of gas at 1.05 give 1050, and 10 kWh of lighting at 1.95 give 19.5.
        EXPECT_NEAR(Valore(z->GetQPnren(), H, 1), 1050, 1e-9);
        EXPECT_NEAR(Valore(z->GetQPnren(), L, 1), 19.5, 1e-9);
        EXPECT_DOUBLE_EQ(Valore(z->GetQPren(), H, 1), 0);
        EXPECT_DOUBLE_EQ(Valore(z->GetQelused(), H, 1), 0);
    }
    EXPECT_NEAR(Valore(residenziale->GetQPnren(), W, 1), 105, 1e-9);
    EXPECT_DOUBLE_EQ(Valore(ufficio->GetQPnren(), W, 1), 0) << "no hot water produced in a non-residential zone";
    EXPECT_DOUBLE_EQ(Valore(residenziale->GetQPnren(), C, 7), 0) << "not cooled";
    // 100 kWh of electricity at 1.95. The dwelling was given the same 250 of output in July and
    // still counts 0.
    EXPECT_NEAR(Valore(ufficio->GetQPnren(), C, 7), 195, 1e-9);
    // Fans at 0.25 W per m3/h whatever the flow's kind.
    ASSERT_EQ(ufficio->GetPeriodoRiscaldamento()->GetGiorniMese(1), 31);
    // 74400 m3 in January at 0.25 W per m3/h are 18.6 kWh, half of what the reference plant's fans
    // take for the same flow.
    EXPECT_NEAR(Valore(ufficio->GetQaux(), V, 1), 18.6, 1e-9);
    EXPECT_NEAR(Valore(ufficio->GetQPnren(), V, 1), 1.95 * 18.6, 1e-9);
    EXPECT_DOUBLE_EQ(Valore(residenziale->GetQaux(), V, 1), 0) << "natural ventilation";
    // Emissions of the same carriers: natural gas for heat and hot water, the grid for the rest.
    for (auto z : {residenziale, ufficio}) {
        EXPECT_NEAR(z->GetCO2()->GetValue(H), 1000 * 0.1969, 1e-9);
        EXPECT_NEAR(z->GetCO2()->GetValue(L), 10 * 0.46, 1e-9);
        EXPECT_DOUBLE_EQ(z->GetQprenterh()->Sum(), 0);
        EXPECT_DOUBLE_EQ(z->GetQpreneleused()->Sum(), 0);
    }
    EXPECT_NEAR(residenziale->GetCO2()->GetValue(W), 100 * 0.1969, 1e-9);
    EXPECT_DOUBLE_EQ(ufficio->GetCO2()->GetValue(W), 0);
    EXPECT_NEAR(ufficio->GetCO2()->GetValue(C), 100 * 0.46, 1e-9);
    EXPECT_NEAR(ufficio->GetCO2()->GetValue(V), ufficio->GetQaux()->GetServizio(V)->Sum() * 0.46, 1e-9);
    EXPECT_GT(ufficio->GetCO2()->GetValue(V), 0);
    // The certificate's total must be renewed too, and not remain at what it held before its zones
    // changed.
    EXPECT_NEAR(certificato->GetCO2()->GetTotale(),
                residenziale->GetCO2()->GetTotale() + ufficio->GetCO2()->GetTotale(), 1e-9);

    // No plants are left, nor links or systems.
    EXPECT_EQ(engine->GetCentraliTermiche()->GetCount(), 0);
    EXPECT_EQ(engine->GetCentraliElettriche()->GetCount(), 0);
    for (auto z : {residenziale, ufficio}) {
        EXPECT_EQ(z->GetCentraliTermiche()->GetCount(), 0);
        EXPECT_EQ(z->GetCentraleElettrica()->GetIDCentraleElettrica(), 0);
        EXPECT_EQ(z->GetSistemiRiscaldamento()->GetCount(), 0);
        EXPECT_EQ(z->GetSistemiAcquaCalda()->GetCount(), 0);
        EXPECT_EQ(z->GetSistemiRaffrescamento()->GetCount(), 0);
    }
    // The zone's own record of the photovoltaic electricity it used is cleared along with the
    // link, here the 5 written for lighting.
    EXPECT_DOUBLE_EQ(Valore(ufficio->GetCentraleElettrica()->GetQelused(), L, 1), 0);

    // Without its plants the reference still serves what it gave energy to:
    // the residential zone's hot water and the office's cooling.
    const double QWnd = residenziale->GetQWnd()->Sum(), QCnd = ufficio->GetQCnd()->Sum();
    ASSERT_GT(QWnd, 0);
    ASSERT_GT(QCnd, 0);
    // The dwelling does have a cooling need. The sum below equals the office's alone because the
    // zone is left out, not because there was nothing to add.
    EXPECT_GT(residenziale->GetQCnd()->Sum(), 0);
    EXPECT_DOUBLE_EQ(certificato->SommaQWndZoneACS(), QWnd);
    EXPECT_DOUBLE_EQ(certificato->SommaQCndZoneRaffrescate(), QCnd);
    // The efficiencies are needs over primary energy. Hot water counts just the dwelling's 105 of
    // January, and cooling just the office's 195 of July, since no other month was given an
    // output.
    EXPECT_DOUBLE_EQ(certificato->GetEtaW(), QWnd / 105);
    EXPECT_DOUBLE_EQ(certificato->GetEtaC(), QCnd / 195);
}

} // namespace
