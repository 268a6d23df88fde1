// A certificate of an engine: the sums over the calculated zones of its
// dwelling units, its category, the summer envelope indices, the indices and
// efficiencies, and what it reaches through the buildings and plant links.

#include "RootTestLocali.h"

#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/root/Main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;

constexpr int kGiorniMese[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// A zone whose results the test writes directly, as the calculation would.
class TZonaRisultati : public TUNIZonaTermica {
    KELVO_PERSISTENT(TZonaRisultati, TUNIZonaTermica)
public:
    explicit TZonaRisultati(IXMLPersistent *ACollection = nullptr) : TUNIZonaTermica(ACollection) {}
    void Imposta(double Su, double Sd, double V, double Aw)
    {
        FSuperficieUtile = Su;
        FSuperficieDisperdente = Sd;
        FVolumeLordo = V;
        FAw = Aw;
    }
};
KELVO_PROPERTIES_INLINE(TZonaRisultati) {}

class CertificazioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterZonaTermicaClass(ClassOf<TZonaRisultati>());
        RegisterGeneratori();
        engine = std::make_shared<TUNIEngine>();
        engine->SetDataApplicazione(k20151001);
        edificio = engine->GetEdifici()->Add();
        edificio->SetID(1);
        certificazione = engine->GetCertificazioni()->Add();
        certificazione->SetID(30);
    }
    void TearDown() override { RegisterZonaTermica(); }

    // The certificate's operations that its interface does not carry.
    TUNICertificazione &Classe() { return *std::dynamic_pointer_cast<TUNICertificazione>(certificazione); }

    // A dwelling unit of the building, listed in the certificate when Certificata.
    IUNISubalternoPtr Subalterno(int32_t ID, bool Certificata = true,
                                 const IUNIEdificioPtr &Edificio = nullptr)
    {
        IUNISubalternoPtr s = (Edificio ? Edificio : edificio)->GetSubalterni()->Add();
        s->SetID(ID);
        if (Certificata) certificazione->GetSubalterni()->Add()->SetIDSubalterno(ID);
        return s;
    }

    std::shared_ptr<TZonaRisultati> Zona(const IUNISubalternoPtr &S, bool Calcolata, TUNIClasse Classe, double Su,
                                         double V)
    {
        auto z = std::dynamic_pointer_cast<TZonaRisultati>(S->GetZoneTermiche()->Add());
        z->SetID(++ultimaZona);
        z->SetCalcolata(Calcolata);
        z->SetClasse(Classe);
        z->Imposta(Su, 2 * Su, V, Su / 10);
        return z;
    }

    // A heating plant whose one generator offers the services.
    IUNICentraleTermicaPtr Centrale(int32_t ID, TUNIServizi Servizi)
    {
        IUNICentraleTermicaPtr c = engine->GetCentraliTermiche()->Add();
        c->SetID(ID);
        AsIntf<IUNIGeneratore>(c->GetGeneratori()->AddByName("GeneratoreElettrico"))->SetServizi(Servizi);
        return c;
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNIEdificioPtr edificio;
    IUNICertificazionePtr certificazione;
    int32_t ultimaZona = 0;
};

TEST_F(CertificazioneTest, SumsTheCalculatedZonesAndTakesTheCategoryOfTheLargestVolume)
{
    IUNISubalternoPtr s1 = Subalterno(11), s2 = Subalterno(12);
    auto residenza = Zona(s1, true, TUNIClasse::uecE11, 300, 1000);
    auto uffici = Zona(s2, true, TUNIClasse::uecE2, 400, 1500);
    Mensile(residenza->GetQHnd(), 10);
    Mensile(uffici->GetQHnd(), 5);
    Mensile(residenza->GetQgnoutw(), 2);
    Mensile(uffici->GetQgnoutw(), 3);
    Mensile(residenza->GetQPnren()->GetServizio(ueServizioIlluminazione), 1);
    Mensile(uffici->GetQPnren()->GetServizio(ueServizioIlluminazione), 4);
    Mensile(residenza->GetQPren()->GetServizio(ueServizioAcquaCalda), 0.5);
    Mensile(residenza->GetQelin()->GetServizio(ueServizioRaffrescamento), 7);
    Mensile(uffici->GetQelin()->GetServizio(ueServizioRaffrescamento), 1);
    Mensile(residenza->GetQaux()->GetServizio(ueServizioVentilazione), 6);
    Mensile(uffici->GetQPcgelrenexp()->GetServizio(ueServizioRiscaldamento), 9);
    Mensile(uffici->GetQelusedApp(), 8);
    Mensile(residenza->GetQprenelel(), 3);
    residenza->GetCO2()->SetValue(ueServizioRiscaldamento, 100);
    uffici->GetCO2()->SetValue(ueServizioRiscaldamento, 50);
    uffici->GetCO2()->SetValue(ueServizioIlluminazione, 20);
    // A zone of a unit outside the certificate takes no part.
    Mensile(Zona(Subalterno(13, false), true, TUNIClasse::uecE2, 1000, 5000)->GetQHnd(), 1000);

    certificazione->Calcola();

    EXPECT_EQ(certificazione->GetClasse(), TUNIClasse::uecE2);
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieUtile(), 700);
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieDisperdente(), 1400);
    EXPECT_DOUBLE_EQ(certificazione->GetVolumeLordo(), 2500);
    EXPECT_DOUBLE_EQ(certificazione->GetAw(), 70);
    struct Caso {
        const char *Nome;
        IUNIDoubleCollectionPtr Serie;
        double Mese;
    };
    const Caso casi[] = {
        {"QHnd", certificazione->GetQHnd(), 15},
        {"Qgnoutw", certificazione->GetQgnoutw(), 5},
        {"QPnren l", certificazione->GetQPnren()->GetServizio(ueServizioIlluminazione), 5},
        {"QPren w", certificazione->GetQPren()->GetServizio(ueServizioAcquaCalda), 0.5},
        {"Qelin c", certificazione->GetQelin()->GetServizio(ueServizioRaffrescamento), 8},
        {"Qaux v", certificazione->GetQaux()->GetServizio(ueServizioVentilazione), 6},
        {"QPcgelrenexp h", certificazione->GetQPcgelrenexp()->GetServizio(ueServizioRiscaldamento), 9},
        {"QelusedApp", certificazione->GetQelusedApp(), 8},
        {"Qprenelel", certificazione->GetQprenelel(), 3},
        {"QCnd", certificazione->GetQCnd(), 0},
    };
    for (const Caso &c : casi)
        for (int m : {1, 7, 12}) EXPECT_DOUBLE_EQ(c.Serie->GetValue(m), c.Mese) << c.Nome << " " << m;
    EXPECT_DOUBLE_EQ(certificazione->GetCO2()->GetValue(ueServizioRiscaldamento), 150);
    EXPECT_DOUBLE_EQ(certificazione->GetCO2()->GetValue(ueServizioIlluminazione), 20);

    // A second run starts from zero rather than adding to the first.
    certificazione->Calcola();
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieUtile(), 700);
    EXPECT_DOUBLE_EQ(certificazione->GetQHnd()->GetValue(3), 15);
    EXPECT_DOUBLE_EQ(certificazione->GetCO2()->GetValue(ueServizioRiscaldamento), 150);
}

TEST_F(CertificazioneTest, TheCategoryVolumesAreSummedAndATieKeepsTheFirstMet)
{
    IUNISubalternoPtr s = Subalterno(11);
    struct Caso {
        std::vector<std::pair<TUNIClasse, double>> Zone;
        TUNIClasse Attesa;
    };
    const Caso casi[] = {
        // Two smaller residential zones outweigh one office zone.
        {{{TUNIClasse::uecE2, 1500}, {TUNIClasse::uecE11, 1000}, {TUNIClasse::uecE11, 600}}, TUNIClasse::uecE11},
        // Equal sums: the category met first stays.
        {{{TUNIClasse::uecE2, 1000}, {TUNIClasse::uecE11, 600}, {TUNIClasse::uecE11, 400}}, TUNIClasse::uecE2},
        {{{TUNIClasse::uecE11, 600}, {TUNIClasse::uecE2, 1000}, {TUNIClasse::uecE11, 400}}, TUNIClasse::uecE11},
    };
    for (const Caso &caso : casi) {
        s->GetZoneTermiche()->Clear();
        for (const auto &[classe, volume] : caso.Zone) Zona(s, true, classe, 100, volume);
        certificazione->SetClasse(TUNIClasse::uecE8);
        certificazione->Calcola();
        EXPECT_EQ(certificazione->GetClasse(), caso.Attesa) << caso.Zone.front().second;
    }
}

TEST_F(CertificazioneTest, ZonesNotCalculatedAndUnknownUnitsGiveNothing)
{
    IUNISubalternoPtr s = Subalterno(11);
    // A unit that the engine does not have is passed over.
    certificazione->GetSubalterni()->Add()->SetIDSubalterno(99);
    auto calcolata = Zona(s, true, TUNIClasse::uecE11, 100, 300);
    auto esclusa = Zona(s, false, TUNIClasse::uecE2, 900, 3000);
    Mensile(calcolata->GetQHnd(), 4);
    Mensile(esclusa->GetQHnd(), 40);
    Mensile(esclusa->GetQPnren()->GetServizio(ueServizioRiscaldamento), 50);
    certificazione->Calcola();
    EXPECT_EQ(certificazione->GetClasse(), TUNIClasse::uecE11);
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieUtile(), 100);
    EXPECT_DOUBLE_EQ(certificazione->GetVolumeLordo(), 300);
    EXPECT_DOUBLE_EQ(certificazione->GetQHnd()->Sum(), 48);
    EXPECT_DOUBLE_EQ(certificazione->GetQPnren()->GetServizio(ueServizioRiscaldamento)->Sum(), 0);

    // Nothing calculated: areas and series back to zero, the category as it was.
    calcolata->SetCalcolata(false);
    certificazione->SetClasse(TUNIClasse::uecE41);
    certificazione->Calcola();
    EXPECT_EQ(certificazione->GetClasse(), TUNIClasse::uecE41);
    EXPECT_EQ(certificazione->GetSuperficieUtile(), 0);
    EXPECT_EQ(certificazione->GetSuperficieDisperdente(), 0);
    EXPECT_EQ(certificazione->GetVolumeLordo(), 0);
    EXPECT_EQ(certificazione->GetAw(), 0);
    EXPECT_EQ(certificazione->GetQHnd()->Sum(), 0);
    EXPECT_EQ(certificazione->GetCO2()->GetTotale(), 0);
}

TEST_F(CertificazioneTest, OnlyCooledZonesMakeTheCooledAreaAndVolume)
{
    IUNISubalternoPtr s = Subalterno(11);
    IUNICentraleTermicaPtr freddo = Centrale(1, {ueServizioRiscaldamento, ueServizioRaffrescamento});
    IUNICentraleTermicaPtr caldo = Centrale(2, {ueServizioRiscaldamento});
    auto raffrescata = Zona(s, true, TUNIClasse::uecE11, 120, 360);
    auto nonRaffrescata = Zona(s, true, TUNIClasse::uecE11, 80, 240);
    raffrescata->GetCentraliTermiche()->Add(freddo, {ueServizioRaffrescamento});
    nonRaffrescata->GetCentraliTermiche()->Add(caldo, {ueServizioRiscaldamento});
    // A link meant for cooling to a plant that cannot cool does not cool.
    nonRaffrescata->GetCentraliTermiche()->Add(caldo, {ueServizioRaffrescamento});
    certificazione->Calcola();
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieUtile(), 200);
    EXPECT_DOUBLE_EQ(certificazione->GetSuperficieUtileRaffrescata(), 120);
    EXPECT_DOUBLE_EQ(certificazione->GetVolumeLordoRaffrescato(), 360);

    // The plants reached through links serving a service, each once, in the order met.
    auto nomi = [&](TUNIServizi servizi) {
        std::vector<int32_t> id;
        IUNICentraliTermicheListPtr lista = Classe().GetCentraliTermiche(servizi);
        for (int i = 0; i < lista->GetCount(); ++i) id.push_back(lista->GetItem(i)->GetID());
        return id;
    };
    EXPECT_EQ(nomi({ueServizioRaffrescamento}), std::vector<int32_t>{1});
    EXPECT_EQ(nomi({ueServizioRiscaldamento}), std::vector<int32_t>{2});
    EXPECT_EQ(nomi({ueServizioRiscaldamento, ueServizioRaffrescamento}), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(nomi({ueServizioAcquaCalda}), std::vector<int32_t>{});
}

TEST_F(CertificazioneTest, IndicesPerAreaOrPerVolumeAndTheirUnits)
{
    IUNISubalternoPtr s = Subalterno(11);
    auto z = Zona(s, true, TUNIClasse::uecE2, 200, 800);
    Mensile(z->GetQHnd(), 100);
    Mensile(z->GetQWnd(), 10);
    Mensile(z->GetQCnd(), 20);
    z->GetQHnd()->SetValue(2, std::nan(""));  // a month without data is skipped
    Mensile(z->GetQPnren()->GetServizio(ueServizioRiscaldamento), 50);
    Mensile(z->GetQPnren()->GetServizio(ueServizioAcquaCalda), 5);
    Mensile(z->GetQPren()->GetServizio(ueServizioRiscaldamento), 10);
    certificazione->Calcola();

    struct Caso {
        TDateTime Data;
        TUNIClasse Classe;
        double Fabbisogni;  // m2 or m3 of the needs
        double EP;          // of EPi
        const char *UnitaFabbisogno;
        const char *UnitaEP;
    };
    const Caso casi[] = {
        // Offices before the 2015 rules: everything per m3.
        {k20150930, TUNIClasse::uecE2, 800, 800, "kWh/m³", "kWh/m³"},
        // Residential before them: per m2.
        {k20150930, TUNIClasse::uecE11, 200, 200, "kWh/m²", "kWh/m²"},
        // Under them the needs are per m2 for every category, EPi stays by category.
        {k20151001, TUNIClasse::uecE2, 200, 800, "kWh/m²", "kWh/m³"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(int(c.Classe));
        engine->SetDataApplicazione(c.Data);
        certificazione->SetClasse(c.Classe);
        EXPECT_DOUBLE_EQ(certificazione->GetEPHnd(), 1100 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPWnd(), 120 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPCnd(), 240 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPi(), 600 / c.EP);
        EXPECT_EQ(certificazione->GetUnitaFabbisogno(), c.UnitaFabbisogno);
        EXPECT_EQ(certificazione->GetUnitaEP(), c.UnitaEP);
        EXPECT_DOUBLE_EQ(certificazione->GetEPHnren(), 600 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPWnren(), 60 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPglnren(), 660 / c.Fabbisogni);
        EXPECT_DOUBLE_EQ(certificazione->GetEPglren(), 120 / c.Fabbisogni);
    }
    // The total index: non-renewable plus renewable under the 2015 rules,
    // heating plus hot water non-renewable before them.
    engine->SetDataApplicazione(k20151001);
    EXPECT_DOUBLE_EQ(certificazione->GetEPgltot(), 780.0 / 200);
    engine->SetDataApplicazione(k20150930);
    certificazione->SetClasse(TUNIClasse::uecE11);
    EXPECT_DOUBLE_EQ(certificazione->GetEPgltot(), 660.0 / 200);
}

TEST_F(CertificazioneTest, GlobalEfficienciesOverTheServedZones)
{
    IUNISubalternoPtr s = Subalterno(11);
    IUNICentraleTermicaPtr acs = Centrale(1, {ueServizioAcquaCalda, ueServizioRaffrescamento});
    auto servita = Zona(s, true, TUNIClasse::uecE11, 100, 300);
    auto nonServita = Zona(s, true, TUNIClasse::uecE11, 100, 300);
    servita->GetCentraliTermiche()->Add(acs, {ueServizioAcquaCalda});
    // Every calculated zone is linked for heating at least (to a default plant when it has none).
    nonServita->GetCentraliTermiche()->Add(Centrale(2, {ueServizioRiscaldamento}), {ueServizioRiscaldamento});
    for (const auto &z : {servita, nonServita}) {
        Mensile(z->GetQHnd(), 100);
        Mensile(z->GetQWnd(), 10);
        Mensile(z->GetQCnd(), 30);
        Mensile(z->GetQPnren()->GetServizio(ueServizioRiscaldamento), 80);
        Mensile(z->GetQPren()->GetServizio(ueServizioRiscaldamento), 20);
        Mensile(z->GetQPnren()->GetServizio(ueServizioAcquaCalda), 5);
        Mensile(z->GetQPren()->GetServizio(ueServizioAcquaCalda), 5);
    }
    certificazione->Calcola();
    EXPECT_DOUBLE_EQ(certificazione->GetEtaH(), 2400.0 / 2400);
    // Only the zone a plant serves for hot water counts its need.
    EXPECT_DOUBLE_EQ(certificazione->GetEtaW(), 120.0 / 240);
    // No cooling link and no cooling energy: 0/0 is no limit, not a zero efficiency.
    EXPECT_EQ(certificazione->GetEtaC(), kInf);

    for (const auto &z : {servita, nonServita}) {
        z->GetQHnd()->Clear();
        z->GetQPnren()->GetServizio(ueServizioRiscaldamento)->Clear();
        z->GetQPren()->GetServizio(ueServizioRiscaldamento)->Clear();
    }
    certificazione->Calcola();
    EXPECT_EQ(certificazione->GetEtaH(), kInf);
}

TEST_F(CertificazioneTest, FloorAreaAndPeakPowerOfTheCertificatesBuildings)
{
    edificio->SetSuperficiePianta(150);
    IUNIEdificioPtr altro = engine->GetEdifici()->Add();
    altro->SetID(2);
    altro->SetSuperficiePianta(90);
    IUNIEdificioPtr fuori = engine->GetEdifici()->Add();
    fuori->SetID(3);
    fuori->SetSuperficiePianta(1000);

    IUNISubalternoPtr s1 = Subalterno(11), s2 = Subalterno(12), s3 = Subalterno(13, true, altro);
    // A unit of the first building outside the certificate still shares its plants.
    IUNISubalternoPtr vicino = Subalterno(14, false);
    Subalterno(15, false, fuori);
    EXPECT_DOUBLE_EQ(Classe().GetSuperficiePianta(), 240);

    auto elettrica = [&](int32_t id, std::vector<double> picchi) {
        IUNICentraleElettricaPtr c = engine->GetCentraliElettriche()->Add();
        c->SetID(id);
        for (double p : picchi) c->GetGeneratori()->Add()->SetPotenzaPicco(10, p);
        return c;
    };
    IUNICentraleElettricaPtr e1 = elettrica(1, {3, 1.5}), e2 = elettrica(2, {4}), e3 = elettrica(3, {100});
    IUNICentraleTermicaPtr termica = Centrale(7, {ueServizioRiscaldamento});
    termica->GetCentraleElettrica()->SetCentraleElettrica(e2);

    Zona(s1, true, TUNIClasse::uecE11, 100, 300)->GetCentraleElettrica()->SetCentraleElettrica(e1);
    // The same plant reached twice counts once.
    Zona(s2, false, TUNIClasse::uecE11, 100, 300)->GetCentraleElettrica()->SetCentraleElettrica(e1);
    Zona(vicino, true, TUNIClasse::uecE11, 100, 300)->GetCentraliTermiche()->Add(termica, {ueServizioRiscaldamento});
    Zona(s3, true, TUNIClasse::uecE11, 100, 300);
    // The plant of a building outside the certificate does not.
    Zona(engine->FindSubalterno(15), true, TUNIClasse::uecE11, 100, 300)
        ->GetCentraleElettrica()
        ->SetCentraleElettrica(e3);
    EXPECT_DOUBLE_EQ(certificazione->GetPotenzaFV(), 8.5);
}

// ---------------------------------------------------------------------------
// Summer envelope indices

// The climate data file of a test, in its own folder.
class DatiClimaticiProva {
public:
    // With Roma: a site "RM" of Hb 8.64 and Hd 4.32 MJ/m2 in every month (150 W/m2).
    explicit DatiClimaticiProva(bool Roma)
    {
        FCartella = std::filesystem::temp_directory_path() /
                    ("kelvo-cert-" + std::to_string(::getpid()) + (Roma ? "-rm" : "-al"));
        std::filesystem::create_directories(FCartella);
        std::string mesi8, mesi4;
        for (const char *m : {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"}) {
            mesi8 += std::string("<") + m + ">8.64</" + m + ">";
            mesi4 += std::string("<") + m + ">4.32</" + m + ">";
        }
        std::ofstream f(FCartella / kDatiClimaticiFile);
        f << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici><item id=\"1\"><Sigla>"
          << (Roma ? "RM" : "AL") << "</Sigla><Nome>Prova</Nome><Irradiazioni><Hb>" << mesi8 << "</Hb><Hd>" << mesi4
          << "</Hd></Irradiazioni></item></datiClimatici>";
        f.close();
        SetDataFolder(FCartella.string());
    }
    ~DatiClimaticiProva()
    {
        SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(FCartella, ec);
    }

private:
    std::filesystem::path FCartella;
};

class IndiciEstivi : public CertificazioneTest {
protected:
    void SetUp() override
    {
        CertificazioneTest::SetUp();
        zona = Zona(Subalterno(11), true, TUNIClasse::uecE11, 100, 300);
        locale = zona->GetLocali()->Add();
        locale->SetID(1);
        // July irradiance by exposure: horizontal 300, south 200, north 50, east/west 150.
        engine->GetIsolH()->SetValue(7, 300);
        engine->GetIsolS()->SetValue(7, 200);
        engine->GetIsolN()->SetValue(7, 50);
        engine->GetIsolEO()->SetValue(7, 150);
    }

    // A surface of a structure of one layer (its periodic transmittance from the layer).
    IUNILocaleStrutturaPtr Superficie(TUNITipoStruttura Tipo, TUNIEsposizione Esposizione, double Area,
                                      double Spessore)
    {
        IUNIStrutturaPtr s = engine->GetStrutture()->Add();
        s->SetID(++ultimaStruttura);
        s->SetTipo(Tipo);
        IUNIStratoPtr strato = s->GetStrati()->Add();
        strato->SetSpessore(Spessore);
        strato->SetConduttivita(0.8);
        strato->SetDensita(1800);
        strato->SetCaloreSpecifico(1000);
        s->Calcola();
        IUNILocaleStrutturaPtr e = locale->GetStrutture()->Add();
        e->SetStruttura(s);
        e->SetEsposizione(Esposizione);
        e->SetAreaLorda(Area);
        std::dynamic_pointer_cast<TUNILocaleStruttura>(e)->Calcola();
        return e;
    }

    // A window of area A with g 0.6, reduction factor 0.5, no frame and no obstruction in July.
    void Finestra(const IUNILocaleStrutturaPtr &Superficie, double A)
    {
        IUNIFinestraPtr f = engine->GetFinestre()->Add();
        f->SetID(100 + ++ultimaFinestra);
        f->GetSerramento1()->SetA(A);
        f->Calcola();
        IUNIStrutturaFinestraPtr w = Superficie->GetFinestre()->Add();
        w->SetFinestra(f);
        w->Getggl()->SetValue(7, 0.6);
        w->SetFattoreRiduzione(0.5);
        w->GetFshob()->SetValue(7, 1);
    }

    std::shared_ptr<TZonaRisultati> zona;
    IUNILocalePtr locale;
    int32_t ultimaStruttura = 0, ultimaFinestra = 0;
};

TEST_F(IndiciEstivi, WithoutExternalOpaqueSurfacesTheDefaultTransmittance)
{
    Superficie(TUNITipoStruttura::uetsPareteInterna, TUNIEsposizione::ueSud, 20, 0.2);
    Superficie(TUNITipoStruttura::uetsPavimentoEsterno, TUNIEsposizione::ueOrizzontale, 100, 0.3);
    certificazione->Calcola();
    EXPECT_DOUBLE_EQ(certificazione->GetYIE(), 0.14);
    EXPECT_EQ(certificazione->GetfAsolest(), 0);
    // A north wall alone is not averaged either.
    Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueNord, 30, 0.2);
    certificazione->Calcola();
    EXPECT_DOUBLE_EQ(certificazione->GetYIE(), 0.14);
}

TEST_F(IndiciEstivi, MeanPeriodicTransmittanceOfWallsAndRoofsNorthWallsAside)
{
    IUNILocaleStrutturaPtr sud = Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueSud, 20, 0.2);
    IUNILocaleStrutturaPtr tetto =
        Superficie(TUNITipoStruttura::uetsSoffittoEsterno, TUNIEsposizione::ueOrizzontale, 60, 0.35);
    Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueNord, 30, 0.1);
    // Surfaces of a zone that is not calculated count too.
    auto magazzino = Zona(engine->FindSubalterno(11), false, TUNIClasse::uecE8, 50, 150);
    IUNILocalePtr l = magazzino->GetLocali()->Add();
    l->SetID(2);
    std::swap(locale, l);
    IUNILocaleStrutturaPtr est = Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueEst, 10, 0.15);
    std::swap(locale, l);

    const double Ysud = sud->GetStruttura()->GetY(), Ytetto = tetto->GetStruttura()->GetY(),
                 Yest = est->GetStruttura()->GetY();
    ASSERT_GT(Ysud, 0);
    ASSERT_NE(Ysud, Ytetto);
    certificazione->Calcola();
    EXPECT_NEAR(certificazione->GetYIE(), (Ysud * 20 + Ytetto * 60 + Yest * 10) / 90, 1e-12);
}

TEST_F(IndiciEstivi, EquivalentSolarAreaAgainstTheReferenceIrradiance)
{
    IUNILocaleStrutturaPtr sud = Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueSud, 20, 0.2);
    IUNILocaleStrutturaPtr nord = Superficie(TUNITipoStruttura::uetsPareteEsterna, TUNIEsposizione::ueNord, 20, 0.2);
    IUNILocaleStrutturaPtr tetto =
        Superficie(TUNITipoStruttura::uetsSoffittoEsterno, TUNIEsposizione::ueOrizzontale, 60, 0.3);
    IUNILocaleStrutturaPtr interna =
        Superficie(TUNITipoStruttura::uetsPareteInterna, TUNIEsposizione::ueSud, 10, 0.1);
    Finestra(sud, 2);
    Finestra(nord, 1);
    Finestra(tetto, 1.5);
    // A window of an internal wall takes no sun.
    Finestra(interna, 4);

    // The windows' July share over the year's mean reference irradiance.
    auto atteso = [](double riferimentoMedio) {
        return 0.3 * (2 * 200 + 1 * 50 + 1.5 * 300) / riferimentoMedio / 100;
    };
    {
        // The reference site of the climate data: 150 W/m2 all year.
        DatiClimaticiProva dati(true);
        certificazione->Calcola();
        EXPECT_NEAR(certificazione->GetfAsolest(), atteso(150), 1e-12);
    }
    {
        // Without it, the site's own horizontal irradiance.
        DatiClimaticiProva dati(false);
        double annua = 0;
        for (int m = 1; m <= 12; ++m) {
            engine->GetIsolH()->SetValue(m, m == 7 ? 300 : 100 + m);
            annua += engine->GetIsolH()->GetValue(m) * kGiorniMese[m];
        }
        certificazione->Calcola();
        EXPECT_NEAR(certificazione->GetfAsolest(), atteso(annua / 365), 1e-12);
        EXPECT_DOUBLE_EQ(Classe().GetIrradianzaMassima(), 300);
    }
}

} // namespace

namespace {

// ---------------------------------------------------------------------------
// Check items in the engine document

TEST_F(CertificazioneTest, CheckItemsKeepTheirElementsThroughTheEngineXml)
{
    IUNIStrutturaPtr parete = engine->GetStrutture()->Add();
    parete->SetID(40);
    IUNIPortaPtr porta = engine->GetPorte()->Add();
    porta->SetID(51);
    IUNIVetrataPtr vetrata = engine->GetVetrate()->Add();
    vetrata->SetID(52);
    IUNIFinestraPtr finestra = engine->GetFinestre()->Add();
    finestra->SetID(53);

    IUNICertificazioneStrutturaPtr s = certificazione->GetStrutture()->Add();
    s->SetID(40);
    s->SetStruttura(parete);
    s->SetDivisorio(TUNIDivisorio::ueNonDivisorio);
    s->GetFacciate()->Add("Sud")->SetAm(14);
    // Under the 2015 rules no condensate is tolerated.
    EXPECT_FALSE(s->GetCanEvaporate());
    IUNICertificazionePortaPtr p = certificazione->GetPorte()->Add();
    p->SetID(51);
    p->SetPorta(porta);
    IUNICertificazioneVetrataPtr v = certificazione->GetVetrate()->Add();
    v->SetID(52);
    v->SetVetrata(vetrata);
    IUNICertificazioneFinestraPtr f = certificazione->GetFinestre()->Add();
    f->SetID(53);
    f->SetFinestra(finestra);
    f->SetDivisorio(TUNIDivisorio::ueDivisorio);
    // A window that the engine no longer has.
    IUNICertificazioneFinestraPtr persa = certificazione->GetFinestre()->Add();
    persa->SetID(54);
    persa->SetIDFinestra(54);
    EXPECT_EQ(persa->GetFinestra(), nullptr);
    EXPECT_EQ(f->GetIDFinestra(), 53);
    certificazione->Setn50BDT(2.5);
    certificazione->SetEPglLim(77);

    auto copia = std::make_shared<TUNIEngine>();
    copia->LoadXML(engine->GetXML());
    IUNICertificazionePtr c = copia->GetCertificazioni()->FindByID(30);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetEPglLim(), 77);
    EXPECT_EQ(c->Getn50BDT(), 0);

    IUNICertificazioneStrutturaPtr cs = c->GetStrutture()->Trova(40, TUNIDivisorio::ueNonDivisorio);
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->GetStruttura(), copia->GetStrutture()->FindByID(40));
    EXPECT_FALSE(cs->GetCanEvaporate());
    ASSERT_NE(cs->GetFacciate()->FindByName("Sud"), nullptr);
    EXPECT_EQ(cs->GetFacciate()->FindByName("Sud")->GetAm(), 14);
    IUNICertificazionePortaPtr cp = c->GetPorte()->Trova(51, TUNIDivisorio::ueDivisorioIndefinito);
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->GetPorta(), copia->GetPorte()->FindByID(51));
    EXPECT_NE(cp->GetPorta(), nullptr);
    IUNICertificazioneVetrataPtr cv = c->GetVetrate()->Trova(52, TUNIDivisorio::ueDivisorioIndefinito);
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->GetIDVetrata(), 52);
    EXPECT_EQ(cv->GetVetrata(), copia->GetVetrate()->FindByID(52));
    IUNICertificazioneFinestraPtr cf = c->GetFinestre()->Trova(53, TUNIDivisorio::ueDivisorio);
    ASSERT_NE(cf, nullptr);
    EXPECT_EQ(cf->GetFinestra(), copia->GetFinestre()->FindByID(53));
    IUNICertificazioneFinestraPtr cpersa = c->GetFinestre()->FindByID(54);
    ASSERT_NE(cpersa, nullptr);
    EXPECT_EQ(cpersa->GetFinestra(), nullptr);
    EXPECT_EQ(cpersa->GetIDFinestra(), 0);

    // Before the 2015 rules condensate that evaporates within the year is accepted.
    engine->SetDataApplicazione(k20150930);
    EXPECT_TRUE(certificazione->GetStrutture()->Add()->GetCanEvaporate());
}

} // namespace
