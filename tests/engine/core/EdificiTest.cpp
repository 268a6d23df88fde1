// Buildings, dwelling units, rooms and energy bills: the design heat load of
// a room, the ground-floor dimension of a building, what a room saves.

#include "TestEngine.h"
#include "TestXml.h"

#include "engine/core/Edifici.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// Stand-ins of the envelope's zone and room surface, with what this unit reads of them.
class TZonaProva : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TZonaProva, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TZonaProva(IXMLPersistent *ACollection = nullptr) : TUNIResults(ACollection)
    {
        Locali = std::make_shared<TUNILocali>(this);
    }
    bool GetCalcolata() const override { return Calcolata; }
    bool GetRiscaldata() const override { return Riscaldata; }
    double Getfrh() const override { return frh; }
    IUNILocaliPtr GetLocali() const override { return Locali; }

    bool Calcolata = true, Riscaldata = true;
    double frh = 0;
    std::shared_ptr<TUNILocali> Locali;
};

KELVO_PROPERTIES(TZonaProva) { P.Add("Locali", &TZonaProva::Locali); }

class TSuperficieProva : public TUNICollectionItem,
                         public virtual IUNILocaleStruttura,
                         public virtual IUNILocaleStrutturaTerreno {
    KELVO_PERSISTENT(TSuperficieProva, TUNICollectionItem)
public:
    explicit TSuperficieProva(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    IUNILocalePtr GetLocale() const override
    {
        IXMLPersistentPtr c = GetOwner();
        return Supports<IUNILocale>(c ? c->GetOwner() : nullptr);
    }
    bool GetTipoStruttura(TUNITipoStruttura &T) const override
    {
        if (!HasTipo) return false;
        T = Tipo;
        return true;
    }
    IUNILocaleStrutturaTerrenoPtr GetTerreno() const override
    {
        return const_cast<TSuperficieProva *>(this)->SharedSelf<IUNILocaleStrutturaTerreno>();
    }
    double GetAreaLorda() const override { return AreaLorda; }
    double GetArea() const override { return Area; }
    double GetUm() const override { return Um; }
    TUNIEsposizione GetEsposizione() const override { return Esposizione; }
    IUNILocalePtr GetLocaleAdiacente() const override { return Adiacente.lock(); }
    double GetHPontiAperture() const override { return HAperture; }
    TUNITipoScambioTerreno GetTipoTerreno() const override { return TipoTerreno; }
    double GetPerimetro() const override { return Perimetro; }

    bool HasTipo = true;
    TUNITipoStruttura Tipo = TUNITipoStruttura::uetsPareteEsterna;
    double AreaLorda = 0, Area = 0, Um = 0, HAperture = 0, Perimetro = 0;
    TUNIEsposizione Esposizione = TUNIEsposizione::ueSud;
    TUNITipoScambioTerreno TipoTerreno = TUNITipoScambioTerreno::ueTerrenoNessuno;
    std::weak_ptr<IUNILocale> Adiacente;
};

KELVO_PROPERTIES(TSuperficieProva) { P.Add("Area", &TSuperficieProva::Area); }

class EdificiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermicaClass(ClassOf<TZonaProva>());
        RegisterLocaleStrutturaClass(ClassOf<TSuperficieProva>());
        engine = std::make_shared<TTestEngine>();
        engine->Tprogh = -5;
        edifici = std::make_shared<TUNIEdifici>(engine.get());
        edificio = edifici->Add();
        subalterno = edificio->GetSubalterni()->Add();
        zona = std::dynamic_pointer_cast<TZonaProva>(subalterno->GetZoneTermiche()->Add());
        locale = NuovoLocale(*zona);
    }

    static IUNILocalePtr NuovoLocale(TZonaProva &z, double Ti = 20)
    {
        IUNILocalePtr l = z.GetLocali()->Add();
        l->SetTi(Ti);
        return l;
    }
    static std::shared_ptr<TSuperficieProva> Superficie(const IUNILocalePtr &l, double area, double um,
                                                        TUNIEsposizione esp)
    {
        auto s = std::dynamic_pointer_cast<TSuperficieProva>(l->GetStrutture()->Add());
        s->Area = area;
        s->Um = um;
        s->Esposizione = esp;
        return s;
    }

    std::shared_ptr<TTestEngine> engine;
    std::shared_ptr<TUNIEdifici> edifici;
    IUNIEdificioPtr edificio;
    IUNISubalternoPtr subalterno;
    std::shared_ptr<TZonaProva> zona;
    IUNILocalePtr locale;
};

TEST_F(EdificiTest, OwnersAreFoundTwoLevelsUp)
{
    EXPECT_TRUE(SameObject(subalterno->GetEdificio(), edificio));
    EXPECT_TRUE(SameObject(locale->GetZona(), zona));
    auto s = Superficie(locale, 1, 1, TUNIEsposizione::ueSud);
    EXPECT_TRUE(SameObject(s->GetLocale(), locale));
    EXPECT_TRUE(locale->GetCalcolata());
    zona->Calcolata = false;
    zona->Riscaldata = false;
    EXPECT_FALSE(locale->GetCalcolata());
    EXPECT_FALSE(locale->GetRiscaldata());

    auto solo = std::make_shared<TUNILocale>();
    EXPECT_EQ(solo->GetZona(), nullptr);
    EXPECT_FALSE(solo->GetCalcolata());
    EXPECT_EQ(std::make_shared<TUNISubalterno>()->GetEdificio(), nullptr);
    EXPECT_EQ(solo->GetFC(), 1);
}

TEST_F(EdificiTest, WallTowardsTheOutsideAndTowardsAnotherRoom)
{
    Superficie(locale, 10, 0.5, TUNIEsposizione::ueNord);
    locale->CalcolaPotenza();
    EXPECT_DOUBLE_EQ(locale->GetPt(), 10 * 0.5 * 25 * 1.2);
    EXPECT_DOUBLE_EQ(locale->GetPt(), 150);

    IUNILocalePtr vicino = NuovoLocale(*zona, 15);
    locale->GetStrutture()->Clear();
    auto s = Superficie(locale, 10, 0.5, TUNIEsposizione::ueNord);
    s->Adiacente = vicino;
    locale->CalcolaPotenza();
    // Against a room the orientation does not count.
    EXPECT_DOUBLE_EQ(locale->GetPt(), 25);
}

TEST_F(EdificiTest, OrientationFactors)
{
    using enum TUNIEsposizione;
    const std::pair<TUNIEsposizione, double> cases[] = {
        {ueOrizzontale, 1.0}, {ueSud, 1.0},       {ueSudOvest, 1.05}, {ueOvest, 1.1},  {ueSudEst, 1.1},
        {ueNordOvest, 1.15},  {ueEst, 1.15},      {ueNord, 1.2},      {ueNordEst, 1.2},
    };
    for (auto [esp, f] : cases) {
        EXPECT_EQ(FattoreEsposizione(esp), f);
        locale->GetStrutture()->Clear();
        Superficie(locale, 4, 1, esp);
        locale->CalcolaPotenza();
        EXPECT_DOUBLE_EQ(locale->GetPt(), 4 * 25 * f) << int(esp);
    }
}

TEST_F(EdificiTest, DesignLoadSumsSurfacesOpeningsVentilationAndReheat)
{
    auto parete = Superficie(locale, 12, 0.4, TUNIEsposizione::ueSud);
    parete->HAperture = 6.5;  // windows, doors and bridges of the wall
    Superficie(locale, 8, 0.3, TUNIEsposizione::ueEst);
    locale->SetArea(20);
    locale->SetVolume(60);
    locale->SetRicambi(0.5);
    zona->frh = 10;
    locale->CalcolaPotenza();
    EXPECT_DOUBLE_EQ(locale->GetPt(), (12 * 0.4 + 6.5) * 25 + 8 * 0.3 * 25 * 1.15);
    EXPECT_DOUBLE_EQ(locale->GetPv(), 250);
    EXPECT_DOUBLE_EQ(locale->GetPrh(), 200);
    EXPECT_DOUBLE_EQ(locale->GetPn(), locale->GetPt() + 250 + 200);

    // Another calculation starts again from nothing.
    locale->GetStrutture()->Clear();
    locale->CalcolaPotenza();
    EXPECT_EQ(locale->GetPt(), 0);

    auto solo = std::make_shared<TUNILocale>();
    try {
        solo->CalcolaPotenza();
        FAIL() << "a room without an engine has no design temperature";
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("motore di calcolo"), std::string::npos);
    }
}

TEST_F(EdificiTest, GroundFloorDimension)
{
    edificio->CalcolaB();
    EXPECT_EQ(edificio->GetB(), 0);

    auto pavimento = Superficie(locale, 95, 0.3, TUNIEsposizione::ueOrizzontale);
    pavimento->Tipo = TUNITipoStruttura::uetsPavimentoEsterno;
    pavimento->AreaLorda = 100;
    pavimento->Perimetro = 40;
    pavimento->TipoTerreno = TUNITipoScambioTerreno::ueTerrenoAppoggiato;
    edificio->CalcolaB();
    EXPECT_DOUBLE_EQ(edificio->GetB(), 5);

    // Not counted: a floor not on the ground, a wall against the ground, a surface without structure.
    auto sospeso = Superficie(locale, 50, 0.3, TUNIEsposizione::ueOrizzontale);
    sospeso->Tipo = TUNITipoStruttura::uetsPavimentoEsterno;
    sospeso->AreaLorda = 50;
    sospeso->Perimetro = 30;
    auto interrata = Superficie(locale, 30, 0.3, TUNIEsposizione::ueNord);
    interrata->AreaLorda = 30;
    interrata->Perimetro = 10;
    interrata->TipoTerreno = TUNITipoScambioTerreno::ueTerrenoInterrato;
    auto ignota = Superficie(locale, 30, 0.3, TUNIEsposizione::ueNord);
    ignota->HasTipo = false;
    ignota->AreaLorda = 30;
    ignota->Perimetro = 10;
    ignota->TipoTerreno = TUNITipoScambioTerreno::ueTerrenoSospeso;
    edificio->CalcolaB();
    EXPECT_DOUBLE_EQ(edificio->GetB(), 5);

    // Every unit, zone and room of the building adds.
    IUNISubalternoPtr altro = edificio->GetSubalterni()->Add();
    auto zona2 = std::dynamic_pointer_cast<TZonaProva>(altro->GetZoneTermiche()->Add());
    auto p2 = Superficie(NuovoLocale(*zona2), 60, 0.3, TUNIEsposizione::ueOrizzontale);
    p2->Tipo = TUNITipoStruttura::uetsPavimentoEsterno;
    p2->AreaLorda = 60;
    p2->Perimetro = 24;
    p2->TipoTerreno = TUNITipoScambioTerreno::ueTerrenoSospeso;
    edificio->CalcolaB();
    EXPECT_DOUBLE_EQ(edificio->GetB(), 160 / (0.5 * 64));

    pavimento->Perimetro = 0;
    p2->Perimetro = 0;
    edificio->CalcolaB();
    EXPECT_EQ(edificio->GetB(), 0);
}

TEST_F(EdificiTest, ARoomOfAZoneNotCalculatedSavesOnlyItsGeometry)
{
    locale->SetArea(20);
    locale->SetVolume(54.5);
    locale->SetRicambi(0.5);
    zona->Calcolata = false;
    auto doc = NewDoc("Locale");
    AsIntf<IXMLPersistent>(locale)->SaveToXML(doc->EnsureRoot());
    EXPECT_EQ(BodyXml(*doc), "<Locale><Area>20</Area><Volume>54.5</Volume></Locale>");

    zona->Calcolata = true;
    auto doc2 = NewDoc("Locale");
    AsIntf<IXMLPersistent>(locale)->SaveToXML(doc2->EnsureRoot());
    std::string names;
    IXMLNodePtr root = doc2->EnsureRoot();
    for (int i = 0; i < XMLChildCount(root); ++i) names += XMLNodeName(XMLChild(root, i)) + " ";
    EXPECT_EQ(names, "Area Volume Perimetro ClasseVapore Ti Ricambi Pt Pv Prh IlluminamentoMantenuto "
                     "AltezzaPianoLavoro Pill FA ControlloMantenimento ControlloOttimizzazione ControlloPresenza FC "
                     "FOC FO IO Ac Ad IT IDE D Penetrazione FDS FDC FD tD tN cds Qa Qp ");

    auto back = std::dynamic_pointer_cast<TUNILocale>(zona->GetLocali()->Add());
    back->LoadFromXML(doc2->EnsureRoot());
    EXPECT_EQ(back->GetRicambi(), 0.5);
    EXPECT_EQ(back->GetTi(), 20);
    EXPECT_EQ(back->GetFC(), 1);
}

TEST_F(EdificiTest, BuildingTreeInTheEngineXml)
{
    zona->Calcolata = false;
    edificio->SetID(3);
    edificio->SetSuperficiePianta(120);
    subalterno->SetID(7);
    locale->SetArea(10);
    auto doc = NewDoc("Edifici");
    edifici->SaveToXML(doc->EnsureRoot());
    std::string xml = BodyXml(*doc);
    EXPECT_EQ(xml.substr(0, 53), "<Edifici><Edificio id=\"3\"><Subalterni><Subalterno id=");
    EXPECT_NE(xml.find("<ZonaTermica><Classe>0</Classe>"), std::string::npos);
    EXPECT_NE(xml.find("<Locali><Locale><Area>10</Area><Volume>0</Volume></Locale></Locali>"), std::string::npos);
    // A unit without bills has no bills element.
    EXPECT_EQ(xml.find("<Fatture"), std::string::npos);
    EXPECT_NE(xml.find("</Subalterni><B>0</B><SuperficiePianta>120</SuperficiePianta></Edificio>"),
              std::string::npos);

    auto copia = std::make_shared<TUNIEdifici>(engine.get());
    copia->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(copia->GetCount(), 1);
    IUNISubalternoPtr u = copia->GetItem(0)->GetSubalterni()->FindByID(7);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->GetZoneTermiche()->GetCount(), 1);
    EXPECT_EQ(u->GetZoneTermiche()->GetItem(0)->GetLocali()->GetItem(0)->GetArea(), 10);
}

TEST_F(EdificiTest, BillsOfAUnitInOrder)
{
    IUNIFatturaItemPtr gas = subalterno->GetFatture()->Add();
    gas->SetID(11);
    gas->SetDataInizio(45292);  // 2024-01-01
    gas->SetDataFine(45382);
    gas->SetCosto(812.4);
    gas->SetConsumo(950);
    gas->SetPrezzo(0.855);
    gas->SetIDCombustibile(4);
    IUNIFatturaItemPtr luce = subalterno->GetFatture()->Add();
    luce->SetID(12);
    luce->SetDataInizio(45292);
    luce->SetDataFine(45351);
    luce->SetCosto(120);
    luce->SetConsumo(480);
    luce->SetPrezzo(0.25);
    luce->SetElettrico(true);

    auto doc = NewDoc("Subalterno");
    AsIntf<IXMLPersistent>(subalterno)->SaveToXML(doc->EnsureRoot());
    std::string xml = BodyXml(*doc);
    size_t at = xml.find("<Fatture>");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(xml.substr(at),
              "<Fatture><item id=\"11\"><DataInizio>45292</DataInizio><DataFine>45382</DataFine><Costo>812.4</Costo>"
              "<Consumo>950</Consumo><Prezzo>0.855</Prezzo><IDCombustibile>4</IDCombustibile>"
              "<Elettrico>0</Elettrico></item><item id=\"12\"><DataInizio>45292</DataInizio>"
              "<DataFine>45351</DataFine><Costo>120</Costo><Consumo>480</Consumo><Prezzo>0.25</Prezzo>"
              "<IDCombustibile>0</IDCombustibile><Elettrico>1</Elettrico></item></Fatture></Subalterno>");

    auto back = std::make_shared<TUNISubalterno>();
    back->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(back->GetFatture()->GetCount(), 2);
    IUNIFatturaItemPtr f0 = back->GetFatture()->GetItem(0), f1 = back->GetFatture()->GetItem(1);
    EXPECT_EQ(f0->GetID(), 11);
    EXPECT_EQ(f0->GetIDCombustibile(), 4);
    EXPECT_FALSE(f0->GetElettrico());
    EXPECT_EQ(f0->GetCosto(), 812.4);
    EXPECT_EQ(f0->GetDataFine(), 45382);
    EXPECT_EQ(f1->GetID(), 12);
    EXPECT_TRUE(f1->GetElettrico());
    EXPECT_EQ(f1->GetIDCombustibile(), 0);
    EXPECT_EQ(f1->GetPrezzo(), 0.25);
    EXPECT_EQ(f1->GetDataInizio(), 45292);
}

} // namespace
