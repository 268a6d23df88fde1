// Step 1 of the loader (site, climate, produced electricity, seasons, heat
// capacity) and the document settings applied to an existing engine.

#include "EngineLoaderDatiGeneraliProva.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/TreeKinds.h"
#include "engine/core/Utils.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"

#include <cmath>
#include <functional>
#include <limits>

namespace kelvo::engine::testing {
namespace {

using EngineLoaderDatiGeneraliTest = DatiGeneraliProva;

constexpr double kGiorno2015 = 42005; // 2015-01-01, before the 2015 rules
constexpr double kGiorno2016 = 42370; // 2016-01-01, under them

std::string Messaggio(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "";
}

// --- site and climate

TEST_F(EngineLoaderDatiGeneraliTest, IlSitoVieneDaiDatiGeneraliEDallaProvincia)
{
    Generali({{"DataApplicazione", kGiorno2016 + 0.75},
              {"GradiGiorno", 2404},
              {"TempEsternaEstiva", 31.5},
              {"LambdaTerreno", 1.5},
              {"VelVento", 3.3},
              {"Schermatura", 2},
              {"CalcoloTerreno", true}});
    auto loader = LoaderNazionale();
    loader->LoadDatiGenerali();
    const IUNIEngine &e = *loader->GetEngine();

    EXPECT_EQ(e.GetDataApplicazione(), kGiorno2016) << "whole days";
    EXPECT_TRUE(e.GetCalcoloAnaliticoTerreno());
    EXPECT_DOUBLE_EQ(e.GetPhi(), 44);
    EXPECT_EQ(e.GetGG(), 2404);
    EXPECT_EQ(e.GetZonaClimatica(), 'E');
    EXPECT_TRUE(e.GetZonaA()) << "province AA lies in zone A";
    EXPECT_DOUBLE_EQ(e.GetTprogh(), -5);
    EXPECT_DOUBLE_EQ(e.GetTprogc(), 31.5);
    EXPECT_DOUBLE_EQ(e.GetAltitude(), 100);
    EXPECT_EQ(e.GetTipoTerreno(), TUNITipoTerreno::ueTerrenoCustom);
    EXPECT_DOUBLE_EQ(e.GetLambdaTerreno(), 1.5);
    EXPECT_DOUBLE_EQ(e.GetVelocitaVento(), 3.3);
    EXPECT_EQ(e.GetEsposizioneVento(), TUNIEsposizioneVento::uevMediamenteEsposto);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_DOUBLE_EQ(e.GetDT()->GetValue(m), m) << m;
        EXPECT_DOUBLE_EQ(e.GetTe()->GetValue(m), 2.0 + m) << m;
        EXPECT_DOUBLE_EQ(e.GetHb()->GetValue(m), 10) << m;
        EXPECT_DOUBLE_EQ(e.GetHd()->GetValue(m), 2) << m;
        // The station's pressures, which the document keeps beside its humidities.
        EXPECT_GT(e.GetPve()->GetValue(m), 0) << m;
        EXPECT_NEAR(e.GetPve()->GetValue(m), doc->PressioniVaporeMensili()[m], 1e-6) << m;
    }
    EXPECT_FALSE(e.GetDefinisciStagione()) << "the season is the audit's only";
}

TEST_F(EngineLoaderDatiGeneraliTest, LaProvinciaDiRiferimentoCorreggeLeTemperatureAllAltitudine)
{
    // 200 m above the province, one degree per 200 m colder.
    Generali({{"Altitudine", 300.0}});
    auto loader = LoaderNazionale();
    loader->LoadDatiGenerali();
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(loader->GetEngine()->GetTe()->GetValue(m), 1.0 + m, 1e-9) << m;
}

TEST_F(EngineLoaderDatiGeneraliTest, UnaZonaVuotaLasciaLaZonaClimaticaPredefinita)
{
    const char predefinita = doc->CreateEngine(document::TEngineClass::UNIEngine)->GetZonaClimatica();
    for (const Variant &zona : {Variant(""), Variant::Null()}) {
        Generali({{"Zona", zona}});
        auto loader = LoaderNazionale();
        loader->LoadDatiGenerali();
        EXPECT_EQ(loader->GetEngine()->GetZonaClimatica(), predefinita);
    }
    Generali({{"Zona", "F+"}});
    auto loader = LoaderNazionale();
    loader->LoadDatiGenerali();
    EXPECT_EQ(loader->GetEngine()->GetZonaClimatica(), 'F') << "its first character";
}

TEST_F(EngineLoaderDatiGeneraliTest, LaDiagnosiPrendeIlClimaMisuratoEIgnoraLaProvincia)
{
    std::string temperature, pressioni, irradiazione;
    for (int m = 1; m <= 12; ++m) {
        char t[8], p[8], hb[8], hd[8];
        std::snprintf(t, sizeof t, "%5.1f", -1.0 + m);
        std::snprintf(p, sizeof p, "%4d", 500 + m);
        std::snprintf(hb, sizeof hb, "%5.1f", 20.0 + m);
        std::snprintf(hd, sizeof hd, "%5.1f", 0.5 * m);
        temperature += t;
        pressioni += p;
        irradiazione += std::string(hb) + hd;
    }
    Generali({{"Temperature", temperature},
              {"Pressioni", pressioni},
              {"Irradiazione", irradiazione},
              {"DefinisciStagione", true},
              {"GiornoIRisc", 15},
              {"MeseIRisc", 10},
              {"GiornoFRisc", 15},
              {"MeseFRisc", 4},
              {"PeriodoEstivo", true},
              {"GiornoIRaffr", 1},
              {"MeseIRaffr", 6},
              {"GiornoFRaffr", 31},
              {"MeseFRaffr", 8}});
    auto loader = LoaderNazionale(true);
    loader->LoadDatiGenerali();
    const IUNIEngine &e = *loader->GetEngine();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_DOUBLE_EQ(e.GetTe()->GetValue(m), -1.0 + m) << m;
        EXPECT_DOUBLE_EQ(e.GetPve()->GetValue(m), 500 + m) << m;
        EXPECT_DOUBLE_EQ(e.GetHb()->GetValue(m), 20.0 + m) << m;
        EXPECT_DOUBLE_EQ(e.GetHd()->GetValue(m), 0.5 * m) << m;
    }
    EXPECT_TRUE(e.GetDefinisciStagione());
    EXPECT_EQ(e.GetGiornoIRisc(), 15);
    EXPECT_EQ(e.GetMeseIRisc(), 10);
    EXPECT_EQ(e.GetGiornoFRisc(), 15);
    EXPECT_EQ(e.GetMeseFRisc(), 4);
    EXPECT_TRUE(e.GetPeriodoEstivo());
    EXPECT_EQ(e.GetGiornoIRaffr(), 1);
    EXPECT_EQ(e.GetMeseIRaffr(), 6);
    EXPECT_EQ(e.GetGiornoFRaffr(), 31);
    EXPECT_EQ(e.GetMeseFRaffr(), 8);
    EXPECT_DOUBLE_EQ(e.GetDT()->GetValue(3), 3) << "the province's DT still applies";
}

TEST_F(EngineLoaderDatiGeneraliTest, LaDiagnosiSenzaDatiMisuratiHaSerieNulle)
{
    auto loader = LoaderNazionale(true);
    loader->LoadDatiGenerali();
    const IUNIEngine &e = *loader->GetEngine();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(e.GetTe()->GetValue(m), 0) << m;
        EXPECT_EQ(e.GetPve()->GetValue(m), 0) << m;
        EXPECT_EQ(e.GetHb()->GetValue(m), 0) << m;
        EXPECT_EQ(e.GetHd()->GetValue(m), 0) << m;
    }
}

// --- produced electricity and the electricity carrier

struct CasoElettricita {
    const char *nome;
    int metodo;
    double giorno;
    bool detrai;
    // Expected
    bool er;
    TUNIEnergiaElettricaProdotta prodotta;
    uint32_t servizi;
    double fpelused, fpCGexp;
    bool annuale;
    TUNIEnergiaElettricaEsportata esportata;
};

TEST_F(EngineLoaderDatiGeneraliTest, EnergiaElettricaProdottaSecondoMetodoEData)
{
    using P = TUNIEnergiaElettricaProdotta;
    using X = TUNIEnergiaElettricaEsportata;
    const double fpel = 2.5;
    const CasoElettricita casi[] = {
        {"Emilia-Romagna prima del 2015", 3, kGiorno2015, true, true, P::ueEnergiaElettricaProdottaAuxPdc, 0x3, fpel,
         fpel, true, X::ueEnergiaElettricaEsportataNulla},
        {"Emilia-Romagna dal 2015", 3, kGiorno2016, true, true, P::ueEnergiaElettricaProdottaAuxPdc, 0x1F, 1, 0, false,
         X::ueEnergiaElettricaEsportataNulla},
        {"nazionale, cogenerazione non detratta", 0, kGiorno2015, false, false, P::ueEnergiaElettricaProdottaTutta,
         0x1F, 1, 0, false, X::ueEnergiaElettricaEsportataRiconsegnata},
        {"nazionale, cogenerazione detratta", 0, kGiorno2015, true, false, P::ueEnergiaElettricaProdottaTutta, 0x1F, 1,
         fpel, false, X::ueEnergiaElettricaEsportataRiconsegnata},
        {"nazionale dal 2015", 0, kGiorno2016, true, false, P::ueEnergiaElettricaProdottaAuxPdc, 0x1F, 1, 0, false,
         X::ueEnergiaElettricaEsportataNulla},
    };
    for (const CasoElettricita &c : casi) {
        SCOPED_TRACE(c.nome);
        Generali({{"MetodoCalcolo", c.metodo},
                  {"DataApplicazione", c.giorno},
                  {"DetraiCogenerazione", c.detrai},
                  {"fpel", fpel},
                  {"fpelren", 0.3},
                  {"etapdc", 0.42},
                  {"EnergiaElettricaProdotta", 2},
                  {"EnergiaElettricaEsportata", 1}});
        auto loader = LoaderNazionale();
        loader->LoadDatiGenerali();
        const IUNIEngine &e = *loader->GetEngine();
        EXPECT_DOUBLE_EQ(e.Getetael(), c.er ? 1 / fpel : 0.42);
        EXPECT_EQ(e.GetCorrezioneEres(), c.er);
        EXPECT_EQ(e.GetEnergiaElettricaProdotta(), c.prodotta);
        EXPECT_EQ(e.GetEnergiaElettricaProdottaServizi().Bits(), c.servizi);
        EXPECT_DOUBLE_EQ(e.Getfpelused(), c.fpelused);
        EXPECT_DOUBLE_EQ(e.Getfpelrdel(), c.fpelused);
        EXPECT_DOUBLE_EQ(e.Getfpelexp(), c.fpelused);
        EXPECT_DOUBLE_EQ(e.GetfpCGexp(), c.fpCGexp);
        EXPECT_EQ(e.GetEnergiaElettricaProdottaRipartizioneAnnuale(), c.annuale);
        EXPECT_EQ(e.GetEnergiaElettricaEsportata(), c.esportata);
        const IUNICombustibilePtr elettrica = e.GetEnergiaElettrica();
        EXPECT_DOUBLE_EQ(elettrica->Getfpnren(), fpel);
        EXPECT_DOUBLE_EQ(elettrica->Getfpren(), 0.3);
        EXPECT_DOUBLE_EQ(elettrica->Getfem(), 0.4332);
    }
}

// --- heat capacity

TEST_F(EngineLoaderDatiGeneraliTest, CapacitaTermicaTabellataOCalcolataDalMotore)
{
    struct Caso {
        const char *nome;
        int metodo, intervento, piani;
        double attesa;
        bool analitica;
    } casi[] = {
        {"tabellata, due piani", 1, 0, 2, 210, false},
        {"tabellata, oltre tre piani", 1, 0, 5, 310, false},
        {"tabellata senza piani: nessun valore", 1, 0, 0, 0, false},
        {"calcolata dal motore", 0, 0, 2, 77, true},
        {"nuova costruzione: sempre calcolata", 1, 1, 2, 77, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Generali({{"MetodoCalcoloCapTermica", c.metodo},
                  {"TipoIntervento", c.intervento},
                  {"CT_Intonaci", 1},
                  {"CT_Isolamento", 2},
                  {"CT_Pareti", 3},
                  {"CT_Pavimenti", 1},
                  {"CT_Piani", c.piani}});
        auto loader = LoaderNazionale();
        loader->GetEngine()->SetCapacitaTermica(77);
        loader->LoadDatiGenerali();
        EXPECT_EQ(loader->GetEngine()->GetCalcoloAnaliticoCapacitaTermica(), c.analitica);
        EXPECT_DOUBLE_EQ(loader->GetEngine()->GetCapacitaTermica(), c.attesa);
    }
}

TEST_F(EngineLoaderDatiGeneraliTest, CapacitaTermicaSenzaRigaDellaTabellaFermaIlCaricamento)
{
    // The table is a licensed one: a capacity of 0 would pass for a result.
    Generali({{"MetodoCalcoloCapTermica", 1}, {"CT_Intonaci", 9}, {"CT_Piani", 1}});
    auto loader = LoaderNazionale();
    const std::string messaggio = framework::testing::WarningOf([&] { loader->LoadDatiGenerali(); });
    EXPECT_EQ(messaggio.rfind("Dati mancanti nella tabella CapacitaTermica dell'archivio dei dati tecnici "
                              "(CT_Intonaci 9, ",
                              0),
              0u)
        << messaggio;
    EXPECT_NE(messaggio.find("CT_Piani 1)"), std::string::npos) << messaggio;
}

// --- failures

TEST_F(EngineLoaderDatiGeneraliTest, ValoriCheIlMotoreNonAmmetteFermanoIlCaricamento)
{
    struct Caso {
        const char *nome;
        Riga valori;
        std::string messaggio;
    } casi[] = {
        {"esposizione al vento", {{"Schermatura", 4}}, "Dati generali: valore 4 non valido per Schermatura"},
        {"esposizione negativa", {{"Schermatura", -1}}, "Dati generali: valore -1 non valido per Schermatura"},
        {"energia prodotta",
         {{"DataApplicazione", kGiorno2015}, {"EnergiaElettricaProdotta", 3}},
         "Dati generali: valore 3 non valido per EnergiaElettricaProdotta"},
        {"energia esportata",
         {{"DataApplicazione", kGiorno2015}, {"EnergiaElettricaEsportata", 7}},
         "Dati generali: valore 7 non valido per EnergiaElettricaEsportata"},
        {"Emilia-Romagna senza fpel",
         {{"MetodoCalcolo", 3}, {"fpel", Variant::Null()}},
         "Dati generali: il fattore di energia primaria dell'energia elettrica (fpel) deve essere maggiore di 0 "
         "per il metodo dell'Emilia-Romagna"},
        {"Emilia-Romagna con fpel 0",
         {{"MetodoCalcolo", 3}, {"fpel", 0.0}},
         "Dati generali: il fattore di energia primaria dell'energia elettrica (fpel) deve essere maggiore di 0 "
         "per il metodo dell'Emilia-Romagna"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Generali({{"Schermatura", 0},
                  {"EnergiaElettricaProdotta", 0},
                  {"EnergiaElettricaEsportata", 0},
                  {"MetodoCalcolo", 0},
                  {"fpel", 2.0}});
        Generali(c.valori);
        auto loader = LoaderNazionale();
        const std::string m = Messaggio([&] { loader->LoadDatiGenerali(); });
        EXPECT_EQ(m, c.messaggio);
    }
}

// A document edited outside the program may hold text in a number column,
// or an altitude no site has: the load stops with a message that names them.
TEST_F(EngineLoaderDatiGeneraliTest, TestoOAltitudineImpossibileFermanoIlCaricamentoConUnMessaggio)
{
    const struct {
        const char *campo;
        Variant valore;
        std::string messaggio;
    } casi[] = {
        {"DataApplicazione", Variant("abc"), "Tabella DatiGenerali, riga 1: valore \"abc\" non valido per DataApplicazione"},
        {"Altitudine", Variant("duecento"), "Tabella DatiGenerali, riga 1: valore \"duecento\" non valido per Altitudine"},
        {"Latitudine", Variant("NaN"), "Tabella DatiGenerali, riga 1: valore \"NaN\" non valido per Latitudine"},
        {"GradiGiorno", Variant("x"), "Tabella DatiGenerali, riga 1: valore \"x\" non valido per GradiGiorno"},
        {"Altitudine", Variant(-2147483648.0),
         "Dati generali: valore -2147483648 non valido per Altitudine (da -500 a 9999 m)"},
        {"Altitudine", Variant(10000.0), "Dati generali: valore 10000 non valido per Altitudine (da -500 a 9999 m)"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.campo + std::string(" = ") + c.valore.AsString());
        Generali({{"DataApplicazione", kGiorno2016}, {"Altitudine", 100.0}, {"Latitudine", 44.0}, {"GradiGiorno", 2404}});
        Generali({{c.campo, c.valore}});
        auto loader = LoaderNazionale();
        EXPECT_EQ(Messaggio([&] { loader->LoadDatiGenerali(); }), c.messaggio);
    }
    // The engine a calculation starts from reads the date the same way.
    Generali({{"DataApplicazione", "abc"}});
    EXPECT_EQ(Messaggio([&] { doc->NewEngine(); }),
              "Tabella DatiGenerali, riga 1: valore \"abc\" non valido per DataApplicazione");
}

// The integer codes that choose the method and the checks are read with the
// same message as the numbers.
TEST_F(EngineLoaderDatiGeneraliTest, TestoNeiCodiciInteriFermaConIlMessaggioDegliAltriCampi)
{
    const struct {
        const char *campo;
        std::function<void()> leggi;
    } casi[] = {
        {"MetodoCalcolo", [&] { (void)doc->IsMetodoNazionale(); }},
        {"MetodoCalcolo", [&] { (void)doc->ControlMetodoCalcolo().GetMetodoCalcolo(); }},
        {"TipoVerifica", [&] { (void)doc->GetTipoVerifica(); }},
        {"TipoIntervento", [&] { (void)doc->ControlMetodoCalcolo().GetTipoIntervento(); }},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.campo);
        Generali({{"MetodoCalcolo", 0}, {"TipoVerifica", 1}, {"TipoIntervento", 1}});
        EXPECT_EQ(Messaggio(c.leggi), "");
        Generali({{c.campo, "abc"}});
        EXPECT_EQ(Messaggio(c.leggi), std::string("Tabella DatiGenerali, riga 1: valore \"abc\" non valido per ") + c.campo);
    }
}

TEST_F(EngineLoaderDatiGeneraliTest, UnaSerieMisurataIllegibileFermaIlCaricamento)
{
    Generali({{"Temperature", "  1.0  abc"}});
    auto loader = LoaderNazionale(true);
    EXPECT_THROW(loader->LoadDatiGenerali(), EConvertError);
}

// The program's own documents, without a technical archive.
using EngineLoaderSenzaArchivioTest = LoaderProva;

TEST_F(EngineLoaderSenzaArchivioTest, SenzaArchivioTecnicoIlCaricamentoLoDice)
{
    auto loader = NuovoLoader();
    try {
        loader->LoadDatiGenerali();
        FAIL() << "the province data are a table of the archive";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), document::kNoTechnicalArchive);
    }
}

// --- document settings

TEST_F(EngineLoaderDatiGeneraliTest, ImpostazioniDelDocumentoSulMotore)
{
    struct Caso {
        const char *nome;
        int verifica;
        bool pubblico, usoPubblico;
        int32_t riqualificazione;
        bool edificioPubblico;
    } casi[] = {
        {"verifiche di legge soltanto", 1, false, false, 0, false},
        {"detrazioni", 2, true, false, 12, true},
        {"tutte e due", 3, false, true, 12, true},
        {"nessuna verifica", 0, false, false, 0, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Generali({{"MetodoCalcolo", 2},
                  {"TipoIntervento", 6},
                  {"TipoInterventoImpianto", 2},
                  {"TipoVerifica", c.verifica},
                  {"TipoRiqualificazione", 12},
                  {"CentroStorico", true},
                  {"URInterna", 65.0},
                  {"RistrutturazioneTotale", true},
                  {"DemolizioneRicostruzione", false},
                  {"IsolamentoInterno", true},
                  {"Pubblico", c.pubblico},
                  {"UsoPubblico", c.usoPubblico},
                  {"DataApplicazione", kGiorno2016 + 0.5}});
        IUNIEnginePtr e = doc->CreateEngine(document::TEngineClass::UNIEngine);
        e->SetDemolizioneRicostruzione(true);
        ApplyDocumentSettings(*doc, e);
        EXPECT_EQ(e->GetModo(), TUNIModo::ueModoLombardia);
        EXPECT_EQ(e->GetTipoIntervento(), TUNITipoIntervento::ueInterventoRistrutturazione);
        EXPECT_EQ(e->GetTipoInterventoImpianto(), TUNITipoInterventoImpianto::ueInterventoSostituzione);
        EXPECT_EQ(e->GetTipoRiqualificazione(), c.riqualificazione);
        EXPECT_TRUE(e->GetCentroStorico());
        EXPECT_DOUBLE_EQ(e->GetURi(), 0.65);
        EXPECT_TRUE(e->GetRistrutturazioneTotale());
        EXPECT_FALSE(e->GetDemolizioneRicostruzione());
        EXPECT_TRUE(e->GetIsolamentoInterno());
        EXPECT_EQ(e->GetEdificioPubblico(), c.edificioPubblico);
        EXPECT_EQ(e->GetDataApplicazione(), kGiorno2016);
    }
}

TEST_F(EngineLoaderDatiGeneraliTest, ImpostazioniFuoriDallEnumerazioneSonoRifiutate)
{
    for (const auto &[colonna, valore] :
         std::vector<std::pair<std::string, int>>{{"MetodoCalcolo", 11}, {"TipoIntervento", 9}, {"TipoInterventoImpianto", 3}}) {
        SCOPED_TRACE(colonna);
        Generali({{"MetodoCalcolo", 0}, {"TipoIntervento", 0}, {"TipoInterventoImpianto", 0}});
        Generali({{colonna, valore}});
        IUNIEnginePtr e = doc->CreateEngine(document::TEngineClass::UNIEngine);
        EXPECT_EQ(Messaggio([&] { ApplyDocumentSettings(*doc, e); }),
                  "Dati generali: valore " + std::to_string(valore) + " non valido per " + colonna);
    }
}

// A small engine: one building, unit, zone and room with two walls, one
// with a window; catalogue structures, a door, a window and a glazing; the
// rows of the same IDs in the document.
struct ImpostazioniElementiTest : DatiGeneraliProva {
    IUNIEnginePtr e;
    int edificio = 0, struttura = 0, porta = 0, finestra = 0, vetrata = 0;
    int parete1 = 0, parete2 = 0, serramento = 0;
    IUNIEdificioPtr engEdificio;
    IUNIStrutturaPtr engStruttura;
    IUNIPortaPtr engPorta;
    IUNIFinestraPtr engFinestra;
    IUNIVetrataPtr engVetrata;
    IUNILocaleStrutturaPtr engParete1, engParete2;
    IUNIStrutturaFinestraPtr engSerramento;

    void SetUp() override
    {
        DatiGeneraliProva::SetUp();
        edificio = Nodo("Edificio", Variant::Null(), document::tree::kEdificio);
        struttura = Nodo("Parete", Variant::Null(), 50);
        porta = Nodo("Porta", Variant::Null(), 51);
        vetrata = Nodo("Vetro", Variant::Null(), 52);
        finestra = Nodo("Finestra", Variant::Null(), 53);
        parete1 = Nodo("Parete 1", edificio, document::tree::kStanzaStruttura);
        parete2 = Nodo("Parete 2", edificio, document::tree::kStanzaStruttura);
        serramento = Nodo("Finestra 1", parete1, document::tree::kFinestra);
        Inserisci("Edifici", {{"ID", edificio}, {"SuperficiePianta", 120.5}});
        Inserisci("Strutture", {{"ID", struttura}, {"Escludi", true}});
        Inserisci("Strutture", {{"ID", porta}, {"Escludi", true}});
        Inserisci("Vetrate", {{"ID", vetrata}, {"Escludi", true}});
        Inserisci("Finestre", {{"ID", finestra}, {"Escludi", true}});
        Inserisci("Stanze_Strutture", {{"ID", parete1}, {"Facciata", "  Fronte sud "}});
        Inserisci("Stanze_Strutture", {{"ID", parete2}, {"Facciata", "   "}});
        Inserisci("Stanze_Strutture_Serramenti", {{"ID", serramento}, {"ParentID", parete1}, {"FronteStrada", true}});
        Riapri();

        e = doc->CreateEngine(document::TEngineClass::UNIEngine);
        engEdificio = e->GetEdifici()->Add();
        engEdificio->SetID(edificio);
        IUNISubalternoPtr subalterno = engEdificio->GetSubalterni()->Add();
        IUNIZonaTermicaPtr zona = subalterno->GetZoneTermiche()->Add();
        IUNILocalePtr locale = zona->GetLocali()->Add();
        engParete1 = locale->GetStrutture()->Add();
        engParete1->SetID(parete1);
        engParete2 = locale->GetStrutture()->Add();
        engParete2->SetID(parete2);
        engSerramento = engParete1->GetFinestre()->Add();
        engSerramento->SetID(serramento);
        engStruttura = e->GetStrutture()->Add();
        engStruttura->SetID(struttura);
        engPorta = e->GetPorte()->Add();
        engPorta->SetID(porta);
        engFinestra = e->GetFinestre()->Add();
        engFinestra->SetID(finestra);
        engVetrata = e->GetVetrate()->Add();
        engVetrata->SetID(vetrata);
    }
    void TearDown() override
    {
        e.reset();
        engEdificio.reset();
        engStruttura.reset();
        engPorta.reset();
        engFinestra.reset();
        engVetrata.reset();
        engParete1.reset();
        engParete2.reset();
        engSerramento.reset();
        DatiGeneraliProva::TearDown();
    }
    // The document's open datasets read the rows written behind them.
    void Riapri()
    {
        for (db::TQXDataSet *d : {&doc->Edifici, &doc->Strutture, &doc->Vetrate, &doc->Finestre, &doc->Stanze_Strutture,
                                  &doc->Stanze_Strutture_Serramenti})
            d->Requery();
    }
};

TEST_F(ImpostazioniElementiTest, GliElementiPrendonoIValoriDelleLoroRighe)
{
    ApplyDocumentSettings(*doc, e);
    EXPECT_DOUBLE_EQ(engEdificio->GetSuperficiePianta(), 120.5);
    EXPECT_TRUE(engStruttura->GetEscludi());
    EXPECT_TRUE(engPorta->GetEscludi());
    EXPECT_TRUE(engFinestra->GetEscludi());
    EXPECT_TRUE(engVetrata->GetEscludi());
    EXPECT_EQ(engParete1->GetFacciata(), "Fronte sud") << "trimmed";
    EXPECT_EQ(engParete2->GetFacciata(), "{ID=" + std::to_string(parete2) + "}") << "a blank facade";
    EXPECT_TRUE(engSerramento->GetFronteStrada());
}

TEST_F(ImpostazioniElementiTest, ValoriNulliEToltiSiRiapplicano)
{
    ApplyDocumentSettings(*doc, e);
    Esegui("UPDATE Edifici SET SuperficiePianta = NULL");
    Esegui("UPDATE Strutture SET Escludi = NULL");
    Esegui("UPDATE Vetrate SET Escludi = False");
    Esegui("UPDATE Finestre SET Escludi = False");
    Esegui("UPDATE Stanze_Strutture SET Facciata = NULL");
    Esegui("UPDATE Stanze_Strutture_Serramenti SET FronteStrada = NULL");
    Riapri();
    ApplyDocumentSettings(*doc, e);
    EXPECT_EQ(engEdificio->GetSuperficiePianta(), 0);
    EXPECT_FALSE(engStruttura->GetEscludi());
    EXPECT_FALSE(engPorta->GetEscludi());
    EXPECT_FALSE(engFinestra->GetEscludi());
    EXPECT_FALSE(engVetrata->GetEscludi());
    EXPECT_EQ(engParete1->GetFacciata(), "{ID=" + std::to_string(parete1) + "}") << "not the old facade";
    EXPECT_FALSE(engSerramento->GetFronteStrada());
}

// A partial renovation checks the kinds of element its works touch, as
// the certifier says on the works' page; other works check every element,
// and what the certifier excludes by hand stays excluded.
TEST_F(ImpostazioniElementiTest, ILavoriParzialiVerificanoGliElementiCheToccano)
{
    using document::TControlMetodoCalcolo;
    Esegui("UPDATE Strutture SET Escludi = False");
    Esegui("UPDATE Vetrate SET Escludi = False");
    Esegui("UPDATE Finestre SET Escludi = False");
    Esegui("UPDATE Strutture SET Tipologia = 0");
    Riapri();
    engStruttura->SetTipo(TUNITipoStruttura::uetsPareteEsterna);
    struct Caso {
        int TipoIntervento;
        Variant Lavori;
        bool Parete, Chiusure;
    };
    const Caso casi[] = {
        {6, int(TControlMetodoCalcolo::kLavoriChiusureTrasparenti), true, false},
        {4, int(TControlMetodoCalcolo::kLavoriChiusureTrasparenti), true, false},
        {7, int(TControlMetodoCalcolo::kLavoriPareti | TControlMetodoCalcolo::kLavoriCopertura), false, true},
        {6, Variant::Null(), false, false},  // never said: every kind, as before
        {1, int(TControlMetodoCalcolo::kLavoriChiusureTrasparenti), false, false},  // a new building: all
        {3, int(TControlMetodoCalcolo::kLavoriCopertura), false, false},  // first level: the whole envelope
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.TipoIntervento) + (c.Lavori.IsNull() ? " Null" : " " + std::to_string(c.Lavori.AsInteger())));
        Generali({{"TipoIntervento", c.TipoIntervento}, {"InterventiInvolucro", c.Lavori}});
        ApplyDocumentSettings(*doc, e);
        EXPECT_EQ(engStruttura->GetEscludi(), c.Parete);
        EXPECT_EQ(engPorta->GetEscludi(), c.Chiusure);
        EXPECT_EQ(engFinestra->GetEscludi(), c.Chiusure);
        EXPECT_EQ(engVetrata->GetEscludi(), c.Chiusure);
    }
    // The roof untouched by works on the windows; the hand's exclusion stays.
    Generali({{"TipoIntervento", 6}, {"InterventiInvolucro", int(TControlMetodoCalcolo::kLavoriTutti)}});
    Esegui("UPDATE Finestre SET Escludi = True");
    Riapri();
    ApplyDocumentSettings(*doc, e);
    EXPECT_FALSE(engStruttura->GetEscludi());
    EXPECT_TRUE(engFinestra->GetEscludi());
    Generali({{"InterventiInvolucro", int(TControlMetodoCalcolo::kLavoriChiusureTrasparenti)}});
    engStruttura->SetTipo(TUNITipoStruttura::uetsSoffittoEsterno);
    ApplyDocumentSettings(*doc, e);
    EXPECT_TRUE(engStruttura->GetEscludi());
    EXPECT_TRUE(engFinestra->GetEscludi());
}

// The rows are read once for all the elements, without moving the document's
// cursor; a table that shows only some of its rows still answers with those.
TEST_F(ImpostazioniElementiTest, IlCursoreNonSiMuoveEUnaTabellaFiltrataRispondeConLeSueRighe)
{
    ASSERT_TRUE(doc->Stanze_Strutture.Locate("ID", Variant(parete2)));
    doc->Strutture.SetFilter("ID = " + std::to_string(porta));
    doc->Strutture.SetFiltered(true);
    ApplyDocumentSettings(*doc, e);
    EXPECT_EQ(doc->Stanze_Strutture.FieldByName("ID").Value().AsInt64(), parete2);
    EXPECT_FALSE(engStruttura->GetEscludi()) << "its row is filtered out";
    EXPECT_TRUE(engPorta->GetEscludi());
    EXPECT_EQ(engParete1->GetFacciata(), "Fronte sud");
    EXPECT_TRUE(engSerramento->GetFronteStrada());
    doc->Strutture.SetFiltered(false);
}

TEST_F(ImpostazioniElementiTest, UnElementoSenzaRigaNelDocumentoPrendeIValoriNulli)
{
    engStruttura->SetEscludi(true);
    engStruttura->SetID(999999);
    engParete2->SetID(999998);
    ApplyDocumentSettings(*doc, e);
    EXPECT_FALSE(engStruttura->GetEscludi());
    EXPECT_EQ(engParete2->GetFacciata(), "{ID=999998}");
}

TEST_F(ImpostazioniElementiTest, UnaFacciataGiaDataNonCambia)
{
    engParete1->SetFacciata("Nord");
    TEngineLoader::EnsureFacciata(*engParete1);
    EXPECT_EQ(engParete1->GetFacciata(), "Nord");
    engParete1->SetFacciata("");
    TEngineLoader::EnsureFacciata(*engParete1);
    EXPECT_EQ(engParete1->GetFacciata(), "{ID=" + std::to_string(parete1) + "}");
}

TEST_F(ImpostazioniElementiTest, IlPrincipaleELaDiagnosiSiAggiornanoCiascunoDalProprioRichiamo)
{
    ApplyDocumentSettingsToEngine(*doc); // no engine yet: nothing to do
    ApplyDocumentSettingsToEngineDiagnosi(*doc);
    IUNIEnginePtr diagnosi = doc->CreateEngine(document::TEngineClass::UNIEngine);
    doc->SetEngine(document::TEngineSlot::Main, e);
    doc->SetEngine(document::TEngineSlot::Diagnosi, diagnosi);
    Generali({{"TipoIntervento", 4}});

    ApplyDocumentSettingsToEngine(*doc);
    EXPECT_EQ(e->GetTipoIntervento(), TUNITipoIntervento::ueInterventoRistrutturazione1000);
    EXPECT_EQ(engParete2->GetFacciata(), "{ID=" + std::to_string(parete2) + "}");
    EXPECT_EQ(diagnosi->GetTipoIntervento(), TUNITipoIntervento::ueInterventoNessuno);

    ApplyDocumentSettingsToEngineDiagnosi(*doc);
    EXPECT_EQ(diagnosi->GetTipoIntervento(), TUNITipoIntervento::ueInterventoRistrutturazione1000);
}

} // namespace
} // namespace kelvo::engine::testing
