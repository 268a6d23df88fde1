// The calculation-detail report on the small test building: navigation,
// envelope, monthly, solar, balance, plant and certification bands, the
// template against the module, and the whole report printed to PDF.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "reports/ReportFormat.h"
#include "reports/PdfProva.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaDettaglioCalcoli.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/template/TemplateEngine.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace kelvo::editor {
namespace {

using reports::TStampaDettaglioCalcoli;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;
using testing::EdificioProva;
using testing::kData2016;
using namespace kelvo::engine;

class DettaglioCalcoli : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/dettaglio_calcoli.rtf",
                                   app + "/Template/dettaglio_calcoli.rtf");
        std::filesystem::create_directories(dir + "/tmp");
        tmp.Set("TMPDIR", dir + "/tmp");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    std::unique_ptr<TStampaDettaglioCalcoli> Stampa()
    {
        return framework::TPrintBase::Create<TStampaDettaglioCalcoli>(*doc);
    }
    static std::string Var(TStampaDettaglioCalcoli &r, const std::string &nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // The rows of a band as texts of the fields named, all rows (filter off).
    static std::vector<std::vector<std::string>> Righe(framework::TMemData &t, std::vector<std::string> campi,
                                                       bool tutte = true)
    {
        const bool filtrata = t.Filtered();
        auto scroll = std::move(t.AfterScroll);
        t.AfterScroll = nullptr;
        if (tutte && filtrata) t.SetFiltered(false);
        std::vector<std::vector<std::string>> r;
        for (t.First(); !t.Eof(); t.Next()) {
            std::vector<std::string> riga;
            for (const auto &c : campi) {
                const Variant v = t.FieldByName(c).Value();
                riga.push_back(v.IsNullOrEmpty() ? std::string() : v.AsString());
            }
            r.push_back(riga);
        }
        if (tutte && filtrata) t.SetFiltered(true);
        t.AfterScroll = std::move(scroll);
        return r;
    }
    TUNIZonaTermica &Zona()
    {
        auto *z = dynamic_cast<TUNIZonaTermica *>(doc->GetEngine()->FindZonaTermica(zona).get());
        EXPECT_NE(z, nullptr);
        return *z;
    }
};


using Tabella = std::vector<std::vector<std::string>>;

std::vector<std::string> Colonna(const Tabella &t, size_t i = 0)
{
    std::vector<std::string> r;
    for (const auto &riga : t) r.push_back(riga.at(i));
    return r;
}

// No table's caption ends a page without its table: each caption right
// before a table's first row keeps with it.
TEST(DettaglioCalcoliModello, EveryTableCaptionKeepsWithItsTable)
{
    std::ifstream in(std::string(KELVO_SOURCE_DIR) + "/data/Template/dettaglio_calcoli.rtf");
    ASSERT_TRUE(in);
    std::string riga, precedente;
    int didascalie = 0;
    for (int n = 1; std::getline(in, riga); ++n) {
        // A paragraph of text (not a spacer of 2 or 4 points) just before a table is its caption.
        if (riga.rfind("\\trowd", 0) == 0 && precedente.rfind("\\pard", 0) == 0 &&
            precedente.find("\\intbl") == std::string::npos && precedente.find("\\fs4 ") == std::string::npos &&
            precedente.find("\\fs8 ") == std::string::npos) {
            ++didascalie;
            EXPECT_NE(precedente.find("\\keepn"), std::string::npos) << "line " << n - 1 << ": " << precedente.substr(0, 80);
        }
        precedente = riga;
    }
    EXPECT_GT(didascalie, 0);
}

TEST_F(DettaglioCalcoli, WithoutACalculationTheReportStops)
{
    auto r = Stampa();
    try {
        r->FillReport();
        FAIL() << "no error";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(DettaglioCalcoli, BuildingsAndUnitsFollowTheChosenCertification)
{
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    const int edificio = e->FindSubalterno(subalterno)->GetEdificio()->GetID();
    // A building 0 with a unit of its own, and a second building whose first unit is 0.
    const IUNIEdificioPtr zero = e->GetEdifici()->Add();
    zero->SetID(0);
    zero->GetSubalterni()->Add()->SetID(901);
    const IUNIEdificioPtr secondo = e->GetEdifici()->Add();
    secondo->SetID(900);
    secondo->GetSubalterni()->Add()->SetID(0);
    const IUNISubalternoPtr altro = secondo->GetSubalterni()->Add();
    altro->SetID(902);

    struct Caso {
        const char *Nome;
        bool Scelta;
        std::vector<std::string> Edifici;
        Tabella Subalterni;  // ID, IDEdificio
    };
    const std::string E1 = std::to_string(edificio), S1 = std::to_string(subalterno);
    const Caso casi[] = {
        {"every building but 0, every unit of each (unit 0 included)", false, {E1, "900"},
         {{S1, E1}, {"0", "900"}, {"902", "900"}}},
        {"the chosen certification: the first unit's building heads all its units", true, {E1},
         {{S1, E1}, {"902", E1}}},
    };
    // The certification also covers the second building's unit 902.
    const IUNICertificazionePtr c = e->GetCertificazioni()->FindByID(certificazione);
    c->GetSubalterni()->Add()->SetSubalterno(altro);
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Nome);
        auto r = Stampa();
        if (caso.Scelta) r->IDCertificazione = Variant(certificazione);
        r->FillReport();
        // Under the first building only its units are visible.
        Tabella visibili;
        for (const auto &riga : caso.Subalterni)
            if (riga[1] == E1) visibili.push_back(riga);
        for (auto *t : {&r->Subalterni, &r->SubalterniZone})
            EXPECT_EQ(Righe(*t, {"ID", "IDEdificio"}, false), visibili);
        for (auto *t : {&r->Edifici, &r->EdificiZone}) EXPECT_EQ(Colonna(Righe(*t, {"ID"})), caso.Edifici);
        for (auto *t : {&r->Subalterni, &r->SubalterniZone})
            EXPECT_EQ(Righe(*t, {"ID", "IDEdificio"}), caso.Subalterni);
    }
}

TEST_F(DettaglioCalcoli, ZoneBandsFollowTheFirstZoneAndThePeriodRows)
{
    Calcola();
    for (bool esteso : {false, true}) {
        SCOPED_TRACE(esteso ? "extended" : "periods");
        auto r = Stampa();
        r->PeriodoEsteso = esteso;
        r->FillReport();
        ASSERT_NE(r->Zona, nullptr);
        EXPECT_EQ(r->Zona->GetID(), zona);
        // Entering the zone again, as each section of the template does, gives the same bands.
        const Tabella ht = Righe(r->StruttureHT, {"Descrizione", "A", "H"});
        const Tabella qh = Righe(r->MesiQhH, {"Mese", "Qh"});
        const Tabella energia = Righe(r->energia, {"Descrizione", "tot"});
        r->Zone.First();
        EXPECT_EQ(Righe(r->StruttureHT, {"Descrizione", "A", "H"}), ht);
        EXPECT_EQ(Righe(r->MesiQhH, {"Mese", "Qh"}), qh);
        EXPECT_EQ(Righe(r->energia, {"Descrizione", "tot"}), energia);
        EXPECT_FALSE(ht.empty());
        const Tabella periodi = Righe(r->Periodi, {"Descrizione", "Esteso"});
        if (esteso)
            EXPECT_EQ(periodi, (Tabella{{"Periodo esteso", "True"}, {"Periodo riscaldamento/raffrescamento", "False"}}));
        else
            EXPECT_EQ(periodi, (Tabella{{"Periodo riscaldamento/raffrescamento", "False"}}));
        // The period row entered first decides the months of the ventilation band.
        const Tabella qv = Righe(r->MesiQvH, {"Mese", "gg"});
        if (esteso) {
            ASSERT_EQ(qv.size(), 12u);
            EXPECT_EQ(qv[1], (std::vector<std::string>{"Febbraio", "28"}));
        } else {
            const IUNIPeriodoPtr P = Zona().GetPeriodoRiscaldamento();
            size_t mesi = 0;
            for (int m = 1; m <= 12; ++m) mesi += P->GetGiorniMese(m) > 0;
            EXPECT_EQ(qv.size(), mesi);
            EXPECT_EQ(qv.front()[0], "Gennaio");
        }
    }
}

TEST_F(DettaglioCalcoli, RoomsAndGeneralData)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    const IUNILocalePtr l = Zona().GetLocali()->GetItem(0);
    const Tabella locali = Righe(r->Locali, {"Descrizione", "Pt", "P"});
    ASSERT_EQ(locali.size(), 1u);
    EXPECT_EQ(locali[0][0], "Soggiorno");
    // Two decimals without thousands separators: a load above 1000 W shows no ".".
    EXPECT_GT(l->GetPt(), 1000);
    EXPECT_EQ(locali[0][1], reports::FormatFloatPattern("0.00", l->GetPt()));
    EXPECT_EQ(locali[0][1].find('.'), std::string::npos);
    EXPECT_EQ(Var(*r, "DATIGENERALI_comune"), "Milano");
    EXPECT_EQ(Var(*r, "TMM1"), "1,7");
    EXPECT_EQ(Righe(r->IrrMedie, {"nome"}).size(), 6u);
    // Declared but never set: empty; declared "0": "0" while nothing set them.
    EXPECT_EQ(Var(*r, "NomeLocaleHu"), "");
    EXPECT_EQ(TStampaDettaglioCalcoli::VariabiliDichiarate().size(), 163u);
}

// The site data the archive may lack print as missing, never as 0; those
// the project has print as they are.
TEST_F(DettaglioCalcoli, MissingSiteDataPrintAsMissing)
{
    const struct {
        const char *Nome;
        Variant Altitudine, ZonaVento, VelVento;
        const char *AttesaAltitudine, *AttesaZona, *AttesaVelocita;
    } casi[] = {
        {"missing", Variant::Null(), Variant::Null(), Variant::Null(), "\u2014", "\u2014", "\u2014"},
        {"wind zone outside 1..4", Variant(122.0), Variant(0), Variant(2.3), "122", "\u2014", "2,3"},
        {"given", Variant(0.0), Variant(2), Variant(0.0), "0", "2", "0,0"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        Generali({{"Altitudine", c.Altitudine}, {"ZonaVento", c.ZonaVento}, {"VelVento", c.VelVento}});
        Calcola();
        auto r = Stampa();
        ASSERT_NO_THROW(r->CreateReport());
        const std::string pdf = dir + "/sito.pdf";
        ScriviPdf(r->GetOutputFileName(), pdf);
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        // The value printed on the line of the caption.
        auto valore = [&](const std::string &didascalia) {
            const size_t p = testo.find(didascalia);
            if (p == std::string::npos) return std::string("(no line)");
            const size_t fine = testo.find('\n', p);
            std::string riga = testo.substr(p + didascalia.size(), fine - p - didascalia.size());
            riga.erase(0, riga.find_first_not_of(' '));
            riga.erase(riga.find_last_not_of(' ') + 1);
            return riga;
        };
        EXPECT_EQ(valore("Altitudine [m s.l.m.]"), c.AttesaAltitudine);
        EXPECT_EQ(valore("Zona di vento"), c.AttesaZona);
        EXPECT_EQ(valore("Velocit\u00e0 del vento [m/s]"), c.AttesaVelocita);
    }
}

TEST_F(DettaglioCalcoli, OutsideAndGroundElements)
{
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    // The east wall against the ground (a heated basement wall).
    IUNILocaleStrutturaPtr est;
    const auto ss = Zona().GetLocali()->GetItem(0)->GetStrutture();
    for (int i = 0; i < ss->GetCount(); ++i)
        if (ss->GetItem(i)->GetEsposizione() == TUNIEsposizione::ueEst) est = ss->GetItem(i);
    ASSERT_NE(est, nullptr);
    est->GetTerreno()->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoInterrato);

    struct Caso {
        const char *Nome;
        std::function<void()> Prepara;
        bool Terreno;
    };
    const Caso casi[] = {
        {"simplified mode", [&] { e->SetModo(TUNIModo::ueModoSemplificato); }, false},
        {"new construction", [&] {
             e->SetModo(TUNIModo::ueModoNazionale);
             e->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
         }, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        c.Prepara();
        auto r = Stampa();
        r->FillReport();
        EXPECT_EQ(r->EkRTF1.GetVariable("EdificioCalcoloTerreno").AsBoolean(), c.Terreno);
        const Tabella ht = Righe(r->StruttureHT, {"Descrizione", "Esposizione"});
        for (const auto &riga : ht) EXPECT_NE(riga[1], "Est") << riga[0];
        // No sub-window panel of no area is listed.
        for (const auto &riga : ht) EXPECT_NE(riga[0].rfind("Sottofinestra ", 0), 0u) << riga[0];
        const Tabella hg = Righe(r->StruttureHg, {"Descrizione", "A"});
        ASSERT_EQ(hg.size(), 1u);
        EXPECT_EQ(hg[0], (std::vector<std::string>{"Parete esterna", "27,000"}));
        EXPECT_EQ(Var(*r, "TotHgA"), "27,000");
    }
}

// Rooms of other zones next to the living room, added to the calculated engine.
class DettaglioCalcoliAdiacenti : public DettaglioCalcoli {
public:
    IUNIEnginePtr e;
    TUNIZonaTermica *altra = nullptr;
    IUNILocalePtr vicino;
    IUNIStrutturaPtr tramezzo;
    void Prepara(bool riscaldata, bool serra)
    {
        Calcola();
        e = doc->GetEngine();
        const IUNIZonaTermicaPtr z = e->FindSubalterno(subalterno)->GetZoneTermiche()->Add();
        z->SetID(800);
        altra = dynamic_cast<TUNIZonaTermica *>(z.get());
        ASSERT_NE(altra, nullptr);
        altra->SetRiscaldata(riscaldata);
        altra->SetIsSerraSolare(serra);
        altra->GetbtrMensile()->SetValue(1, 0.8);
        altra->SetTiH(15);
        altra->SetTiC(26);
        vicino = z->GetLocali()->Add();
        vicino->SetID(801);
        tramezzo = e->GetStrutture()->Add();
        tramezzo->SetID(802);
        tramezzo->SetTipo(TUNITipoStruttura::uetsPareteInterna);
        tramezzo->SetU(1.0);
    }
    // A wall of the room toward the neighbouring room.
    void Divisorio(const IUNILocalePtr &stanza, double area)
    {
        const IUNILocaleStrutturaPtr s = stanza->GetStrutture()->Add();
        s->SetStruttura(tramezzo);
        s->SetLocaleAdiacente(vicino);
        s->SetEsposizione(TUNIEsposizione::ueNord);
        s->SetAreaLorda(area);
        dynamic_cast<IUNILocaleStrutturaBase &>(*s).Calcola();
        ASSERT_DOUBLE_EQ(s->GetArea(), area);
        ASSERT_DOUBLE_EQ(s->GetU(), 1.0);
    }
    IUNILocalePtr Soggiorno() { return Zona().GetLocali()->GetItem(0); }
};

TEST_F(DettaglioCalcoliAdiacenti, UnheatedRoomsFoldTheirPartitions)
{
    Prepara(false, false);
    Divisorio(Soggiorno(), 10);
    // A second room of the zone toward the same unheated room.
    const IUNILocalePtr altro = Zona().GetLocali()->Add();
    altro->SetID(803);
    Divisorio(altro, 5);
    auto r = Stampa();
    r->FillReport();
    r->EkRTF1.SetVariable("TotHuHu", Variant(std::string("precedente")));
    r->FillLocaliHu(0);
    EXPECT_EQ(Righe(r->LocaliHu, {"ID", "TotA", "TotHt", "btr", "TotH", "HU"}),
              (Tabella{{"801", "15,000", "15,000", "0,800", "15,000", "12,000"}}));
    EXPECT_EQ(Righe(r->StruttureHu, {"ID", "A", "U", "H", "idLocale"}),
              (Tabella{{"802", "15,000", "1,000", "15,000", "801"}}));
    EXPECT_NE(Var(*r, "TotHuHu"), "precedente");
    // Not toward a heated zone.
    r->FillLocaliHa(0);
    EXPECT_TRUE(Righe(r->LocaliHa, {"ID"}).empty());
}

TEST_F(DettaglioCalcoliAdiacenti, InSummerAPartitionTowardAGreenhouseTakesTheOutsideResistance)
{
    Prepara(false, true);
    Divisorio(Soggiorno(), 10);
    const double rse = tramezzo->GetRse();
    auto r = Stampa();
    r->FillReport();
    const struct {
        int Stagione;
        double U;
    } casi[] = {{0, 1.0}, {1, 1 / (1 / 1.0 - rse + 0.04)}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Stagione);
        r->FillLocaliHu(c.Stagione);
        const Tabella righe = Righe(r->StruttureHu, {"U", "H"});
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0][0], reports::FormatFloatVariant(Variant(c.U), 3));
        EXPECT_EQ(righe[0][1], reports::FormatFloatVariant(Variant(10 * c.U), 3));
    }
    // An internal wall has Rse 0.13: U 1.0 becomes 1.099.
    ASSERT_NEAR(rse, 0.13, 1e-9);
    r->FillLocaliHu(1);
    EXPECT_EQ(Righe(r->StruttureHu, {"U"})[0][0], "1,099");
}

TEST_F(DettaglioCalcoliAdiacenti, HeatedRoomsAtAnotherTemperatureGetMonthlyFactors)
{
    Prepara(true, false);
    Divisorio(Soggiorno(), 10);
    TUNIZonaTermica &z = Zona();
    const IUNIPeriodoPtr P = z.GetPeriodoRiscaldamento();
    // January: the zone at the site's mean temperature, so that b has no value.
    z.SetTiH(e->GetTe()->GetValue(1));
    auto r = Stampa();
    r->FillReport();
    r->FillLocaliHa(0);
    EXPECT_EQ(Righe(r->LocaliHa, {"IdEsp", "ID", "TotA", "TotH"}), (Tabella{{"801", "801", "10,000", "10,000"}}));
    const Tabella mesi = Righe(r->MesiHa, {"Nome", "b", "Hu", "ID"});
    size_t attesi = 0;
    for (int m = 1; m <= 12; ++m) attesi += P->GetGiorniMese(m) > 0;
    ASSERT_EQ(mesi.size(), attesi);  // months without days give no row
    EXPECT_EQ(mesi[0], (std::vector<std::string>{"Gennaio", "---", "---", "801"}));
    // The same temperature on both sides: nothing listed.
    altra->SetTiH(z.GetTiH());
    r->FillLocaliHa(0);
    EXPECT_TRUE(Righe(r->LocaliHa, {"ID"}).empty());
    EXPECT_TRUE(Righe(r->MesiHa, {"ID"}).empty());
}

// A project saved with its results and opened again prints the same envelope.
TEST_F(DettaglioCalcoli, AReopenedProjectPrintsTheEnvelopeOfItsSavedResults)
{
    Calcola();
    auto prima = Stampa();
    prima->FillReport();
    const Tabella atteso = Righe(prima->StruttureHT, {"Descrizione", "Esposizione", "A", "U", "H"});
    prima.reset();
    const std::string file = dir + "/Progetto.kvdoc";
    manager->SaveDocument(*doc, file);
    doc.reset();
    framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef());
    framework::TDocumentBase *aperto = manager->OpenDocument(file);
    framework::RegisterProgramDocumentClass(nullptr);
    auto *riaperto = dynamic_cast<document::TDocument *>(aperto);
    ASSERT_NE(riaperto, nullptr);
    {
        auto r = framework::TPrintBase::Create<TStampaDettaglioCalcoli>(*riaperto);
        r->FillReport();
        EXPECT_EQ(Righe(r->StruttureHT, {"Descrizione", "Esposizione", "A", "U", "H"}), atteso);
    }
    manager->CloseDocument(aperto);
}

TEST_F(DettaglioCalcoli, MonthlyTransmissionAndVentilation)
{
    Calcola();
    TUNIZonaTermica &z = Zona();
    // One heating and one cooling month carry the whole ventilation total.
    const IUNIPeriodoPtr PH = z.GetPeriodoRiscaldamento(), PC = z.GetPeriodoRaffrescamento();
    for (int m = 1; m <= 12; ++m) {
        z.GetQHve()->SetValue(m, 0);
        z.GetQCve()->SetValue(m, 0);
    }
    z.GetQHve()->SetValue(1, 1234.56);
    z.GetQCve()->SetValue(7, 1234.56);
    ASSERT_GT(PH->GetGiorniMese(1), 0);
    ASSERT_GT(PC->GetGiorniMese(7), 0);
    auto r = Stampa();
    r->FillReport();
    EXPECT_EQ(Var(*r, "TotQvH"), "1.234,6");
    EXPECT_EQ(Var(*r, "TotQvC"), "1.234,560");

    // The transmission band of a season follows the season's period.
    r->FillMesiQT(0);
    double atteso = 0;
    for (int m = 1; m <= 12; ++m)
        if (PH->GetGiorniMese(m) > 0) atteso += z.GetQHtr()->GetValue(m);
    EXPECT_EQ(Var(*r, "TotQi"), reports::FormatFloatVariant(Variant(atteso), 3));
    EXPECT_FALSE(Righe(r->MesiQT, {"Mese"}).empty());
    // A season without days: no rows and a total of 0; the cooling ventilation
    // total keeps its value.
    PC->Clear();
    r->FillMesiQT(1);
    EXPECT_TRUE(Righe(r->MesiQT, {"Mese"}).empty());
    EXPECT_EQ(Var(*r, "TotQi"), "0,000");
    r->FillMesiQvC();
    EXPECT_TRUE(Righe(r->MesiQvC, {"Mese"}).empty());
    EXPECT_EQ(Var(*r, "TotQvC"), "1.234,560");
    // The extended mode: twelve months of a 365-day year.
    r->FillMesiQTEsteso(0);
    const Tabella qt = Righe(r->MesiQT, {"Mese", "gg"});
    ASSERT_EQ(qt.size(), 12u);
    EXPECT_EQ(qt[1], (std::vector<std::string>{"Febbraio", "28"}));
}

TEST_F(DettaglioCalcoli, SolarGains)
{
    Calcola();
    TUNIZonaTermica &z = Zona();
    const IUNIPeriodoPtr PH = z.GetPeriodoRiscaldamento();
    {
        auto r = Stampa();
        r->FillReport();
        EXPECT_TRUE(r->EkRTF1.GetVariable("ApportiTrasparenti").AsBoolean());
        // Period mode: only the heating months, for each of the two windows.
        size_t mesi = 0;
        for (int m = 1; m <= 12; ++m) mesi += PH->GetGiorniMese(m) > 0;
        EXPECT_EQ(Righe(r->MesiQsiH, {"Mese"}).size(), 2 * mesi);
        EXPECT_EQ(Righe(r->QsiRiepilogoH, {"Mese"}).size(), mesi);
        for (const auto &riga : Righe(r->MesiQsiH, {"Mese"})) EXPECT_NE(riga[0], "Luglio");
        // Opaque lines numbered in creation order, the same in both seasons.
        const std::vector<std::string> ids = Colonna(Righe(r->QseH, {"ID"}));
        ASSERT_GE(ids.size(), 3u);
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], std::to_string(i));
        EXPECT_EQ(Colonna(Righe(r->QseC, {"ID"})), ids);
        // The extended mode: twelve rows per window, February of 28 days.
        r->FillFinestreQsiH(nullptr);
        const Tabella estesi = Righe(r->MesiQsiH, {"Mese", "gg"});
        ASSERT_EQ(estesi.size(), 24u);
        EXPECT_EQ(estesi[1], (std::vector<std::string>{"Febbraio", "28"}));
    }
    // Without windows: no window rows, but the summary of every counted month with Qi 0.
    const auto ss = z.GetLocali()->GetItem(0)->GetStrutture();
    for (int i = 0; i < ss->GetCount(); ++i)
        if (ss->GetItem(i)->GetFinestre()) ss->GetItem(i)->GetFinestre()->Clear();
    auto r = Stampa();
    r->FillReport();
    EXPECT_FALSE(r->EkRTF1.GetVariable("ApportiTrasparenti").AsBoolean());
    const Tabella riepilogo = Righe(r->QsiRiepilogoH, {"Qi"});
    EXPECT_FALSE(riepilogo.empty());
    for (const auto &riga : riepilogo) EXPECT_EQ(riga[0], "0,000");
    EXPECT_EQ(Var(*r, "TotQsiHQ"), "0,000");
}

TEST_F(DettaglioCalcoli, ActivationPeriodsAndMonthlyBalance)
{
    Calcola();
    TUNIZonaTermica &z = Zona();
    int luglio = 7;
    ASSERT_GT(z.GetPeriodoRaffrescamento()->GetGiorniMese(luglio), 0);
    z.GetgammaC()->SetValue(luglio, 2);
    auto r = Stampa();
    r->FillReport();
    for (auto *t : {&r->PeriodiAttivazione, &r->PeriodiAttivazione2H, &r->PeriodiAttivazione2C,
                    &r->PeriodiAttivazione3H, &r->PeriodiAttivazione3C}) {
        const Tabella righe = Righe(*t, {"Descrizione"});
        ASSERT_EQ(righe.size(), 12u) << t->Name();
        EXPECT_EQ(righe[0][0], "gennaio");
    }
    // fHgg uses the calendar month.
    const Tabella f = Righe(r->PeriodiAttivazione2H, {"gg", "fH", "fHgg"});
    EXPECT_EQ(f[1][0], "28");
    bool trovato = false;
    for (const auto &riga : Righe(r->MesiQhC, {"Mese", "gamma"}))
        if (riga[0] == "Luglio") {
            trovato = true;
            EXPECT_EQ(riga[1], "0,500");
        }
    EXPECT_TRUE(trovato);
    EXPECT_EQ(Var(*r, "MesiQhHSum"), reports::FormatFloatVariant(Variant(z.GetQHnd()->Sum()), 1));
    // A zone without plant links: no rows, the heating variables keep their values.
    EXPECT_FALSE(Righe(r->MesiQhFabbRisc, {"Mese"}).empty());
    z.GetCentraliTermiche()->Clear();
    r->EkRTF1.SetVariable("QhRisc_Qh", Variant(std::string("precedente")));
    r->FillMesiQhFabb();
    EXPECT_TRUE(Righe(r->MesiQhFabbRisc, {"Mese"}).empty());
    EXPECT_EQ(Var(*r, "QhRisc_Qh"), "precedente");
}

TEST_F(DettaglioCalcoli, TheSeasonRowsAddUpToTheYearWhenTheEffectiveSeasonIsLonger)
{
    // Mechanical ventilation can cool a month of the effective season that
    // the design season does not have: its row must be printed.
    Calcola();
    TUNIZonaTermica &z = Zona();
    int extra = 0;
    for (int m = 12; m >= 1 && !extra; --m)
        if (z.GetPeriodoRaffrescamento()->GetGiorniMese(m) == 0)
            extra = m;
    ASSERT_GT(extra, 0);
    z.GetPeriodoRaffrescamentoeff()->AddPeriodo(extra, 1, extra, GiorniMese[extra]);
    z.GetQCeff()->SetValue(extra, 12.5);
    z.GetQPnren()->GetServizio(TUNIServizio::ueServizioRaffrescamento)->SetValue(extra, 7.25);
    auto r = Stampa();
    r->FillReport();
    auto somma = [](const Tabella &t, size_t i) {
        double s = 0;
        for (const auto &riga : t) s += std::stod(kelvo::ReplaceAll(kelvo::ReplaceAll(riga.at(i), ".", ""), ",", "."));
        return s;
    };
    const std::string mese = reports::MonthName(extra);
    const Tabella zona = Righe(r->MesiQhFabbRaff, {"Mese", "Qc", "Qp"});
    const std::vector<std::string> mesiZona = Colonna(zona);
    EXPECT_NE(std::find(mesiZona.begin(), mesiZona.end(), mese), mesiZona.end());
    EXPECT_NEAR(somma(zona, 1), z.GetQCeff()->Sum(), 0.05 * zona.size());
    EXPECT_NEAR(somma(zona, 2), z.GetQPnren()->GetServizio(TUNIServizio::ueServizioRaffrescamento)->Sum(),
                0.05 * zona.size());
    const Tabella certificato = Righe(r->MesiQpFabbRaff, {"Mese", "Qp"});
    const std::vector<std::string> mesiCertificato = Colonna(certificato);
    EXPECT_NE(std::find(mesiCertificato.begin(), mesiCertificato.end(), mese), mesiCertificato.end());
    EXPECT_EQ(Var(*r, "QpRaff_qp"),
              reports::FormatFloatVariant(
                  Variant(z.GetQPnren()->GetServizio(TUNIServizio::ueServizioRaffrescamento)->Sum()), 1));
}

TEST_F(DettaglioCalcoli, PlantRowsOfABoilerAndOfAHeatPump)
{
    struct Caso {
        const char *Nome;
        bool Pompa, SoloRiscaldamento;
        std::vector<std::string> Energia;
    };
    const Caso casi[] = {
        {"gas boiler for heating only: no total rows", false, true,
         {"Energia termica fornita riscaldamento", "Fabbisogno energia riscaldamento",
          "Fabbisogno energia elettrica ausiliari riscaldamento", "Fabbisogno energia elettrica circuito riscaldamento"}},
        {"gas boiler for heating and hot water", false, false,
         {"Energia termica fornita riscaldamento", "Energia termica fornita acqua calda", "Energia termica fornita",
          "Fabbisogno energia riscaldamento", "Fabbisogno energia acqua calda", "Fabbisogno energia",
          "Fabbisogno energia elettrica ausiliari riscaldamento", "Fabbisogno energia elettrica ausiliari acqua calda",
          "Fabbisogno energia elettrica ausiliari", "Fabbisogno energia elettrica circuito riscaldamento",
          "Fabbisogno energia elettrica circuito acqua calda", "Fabbisogno energia elettrica circuito"}},
        {"electric heat pump for heating and hot water", true, false,
         {"Energia termica fornita riscaldamento", "Energia termica fornita acqua calda", "Energia termica fornita",
          "Fabbisogno energia riscaldamento", "Fabbisogno energia acqua calda", "Fabbisogno energia", "COP",
          "Energia rinnovabile riscaldamento", "Energia rinnovabile acqua calda", "Energia rinnovabile",
          "Fabbisogno energia elettrica ausiliari riscaldamento", "Fabbisogno energia elettrica ausiliari acqua calda",
          "Fabbisogno energia elettrica ausiliari", "Fabbisogno energia elettrica circuito riscaldamento",
          "Fabbisogno energia elettrica circuito acqua calda", "Fabbisogno energia elettrica circuito"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        // The boiler's and the zone link's services: heating (1) or heating and hot water (3).
        Esegui("UPDATE Zone_Centrali SET Servizi = ?", c.SoloRiscaldamento ? 1 : 3);
        Esegui("UPDATE GeneratoriTermici SET TipoSistema = ?", c.SoloRiscaldamento ? 1 : 3);
        if (c.Pompa) PompaDiCaloreAriaAcqua();
        Calcola();
        auto r = Stampa();
        r->FillReport();
        EXPECT_EQ(Righe(r->CentraliTermiche, {"ID"}), (Tabella{{std::to_string(centrale)}}));
        EXPECT_EQ(Colonna(Righe(r->energia, {"Descrizione"})), c.Energia);
        const Tabella primaria = Righe(r->energiaPrimaria, {"Descrizione"});
        EXPECT_EQ(primaria.front()[0], "Fabbisogno energia primaria riscaldamento");
        if (c.Pompa) {
            // A month without input shows "---" in the ratio row.
            for (const auto &riga : Righe(r->energia, {"Descrizione", "gen", "tot"})) {
                if (riga[0] == "COP") {
                    EXPECT_NE(riga[2], "---");
                }
            }
        }
    }
}

// The ratio row of a heat pump: its label by the machine, "---" in a month
// without input while the energy rows show 0.
TEST_F(DettaglioCalcoli, HeatPumpRatioRows)
{
    const int id = PompaDiCaloreAriaAcqua();
    Calcola();
    const auto G = std::dynamic_pointer_cast<IUNIPompaDiCalore>(
        doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale)->GetGeneratori()->FindByID(id));
    ASSERT_NE(G, nullptr);
    for (TUNIServizio s : {TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda}) {
        G->GetQgnin()->GetServizio(s)->SetValue(7, 0);
        G->GetQgnout()->GetServizio(s)->SetValue(7, 0);
    }
    struct Caso {
        TUNIPompaDiCaloreTipoMacchina Macchina;
        const char *Etichetta;
    };
    const Caso casi[] = {
        {TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico, "COP"},
        {TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento, "GUE"},
        {TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneEndotermico, "GUE"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Etichetta);
        G->SetTipoMacchina(c.Macchina);
        auto r = Stampa();
        r->FillReport();
        std::map<std::string, std::vector<std::string>> righe;
        for (const auto &riga : Righe(r->energia, {"Descrizione", "gen", "lug", "tot"}))
            righe[riga[0]] = {riga[1], riga[2], riga[3]};
        ASSERT_TRUE(righe.count(c.Etichetta));
        EXPECT_EQ(righe.count(std::string(c.Etichetta) == "COP" ? "GUE" : "COP"), 0u);
        EXPECT_EQ(righe[c.Etichetta][1], "---");
        EXPECT_NE(righe[c.Etichetta][0], "---");
        EXPECT_NE(righe[c.Etichetta][2], "---");
        EXPECT_EQ(righe["Fabbisogno energia"][1], "0");
    }
}

TEST_F(DettaglioCalcoli, CertificationSummaries)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    // No renewable energy: each service's share "---", the month's "0 %";
    // the cooling service without energy prints 0 in the three tables.
    for (auto *t : {&r->RiepilogoEPRinn, &r->RiepilogoEP, &r->RiepilogoEPTot}) {
        const Tabella righe = Righe(*t, {"Servizio", "GEN", "Totale"});
        ASSERT_EQ(Colonna(righe), (std::vector<std::string>{"H", "C", "W", "V", "L"}));
        EXPECT_EQ(righe[1][1], "0");
    }
    for (const auto &riga : Righe(r->RiepilogoEPQR, {"GEN", "LUG", "Totale"}))
        for (const auto &v : riga) EXPECT_EQ(v, "---");
    EXPECT_EQ(Var(*r, "TOTEpQRGEN"), "0 %");
    EXPECT_EQ(Var(*r, "QpQrinnterven"), "0");
    EXPECT_TRUE(r->EkRTF1.GetVariable("RiepilogoRinnovabili").AsBoolean());
    // The non-renewable total of January is the zone's heating and hot water.
    const TUNIZonaTermica &z = Zona();
    const double gen = z.GetQPnren()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->GetValue(1) +
                       z.GetQPnren()->GetServizio(TUNIServizio::ueServizioAcquaCalda)->GetValue(1);
    EXPECT_EQ(Var(*r, "TOTEpGEN"), reports::FormatFloatVariant(Variant(gen), 0));
}

TEST_F(DettaglioCalcoli, GreenhouseZonesBorderingTheCertifiedUnits)
{
    Calcola();
    const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna'").AsInteger();
    const int radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", zona).AsInteger();
    // A greenhouse zone outside any unit, with one room; the living room has a wall toward it.
    auto serra = [&](const std::string &nome, bool riscaldata, const Variant &unita = Variant::Null()) {
        const int z = doc->AddTreeNode(nome, radice, 200, 90);
        Esegui("INSERT INTO [Zone] (ID, ParentID, Riscaldata, Tipo) VALUES (?, ?, ?, 3)",
               Variant::Array({z, unita, riscaldata ? 1 : 0}));
        const int stanza = doc->AddTreeNode(nome + " vano", z, 201, 1);
        Esegui("INSERT INTO Stanze (ID, ParentID) VALUES (?, ?)", Variant::Array({stanza, z}));
        const int verso = doc->AddTreeNode("Verso " + nome, locale, 202, 50);
        Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, RoomID, StructID, Area, Esposizione) "
               "VALUES (?, ?, ?, ?, 10, 1)",
               Variant::Array({verso, locale, stanza, parete}));
        // Its envelope: a wall toward the outside, one toward the living room, one too small.
        const std::tuple<const char *, Variant, double, int> pareti[] = {
            {"Vetrata serra", Variant::Null(), 12.0, 1},
            {"Muro verso soggiorno", Variant(locale), 10.0, 5},
            {"Spalletta", Variant::Null(), 0.5, 7},
        };
        for (const auto &[n, room, area, esp] : pareti) {
            const int id = doc->AddTreeNode(n, stanza, 202, 1);
            Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, RoomID, StructID, Area, Esposizione) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   Variant::Array({id, stanza, room, parete, area, esp}));
        }
        return z;
    };
    const int fredda = serra("Serra", false);
    serra("Serra riscaldata", true);
    serra("Serra della unita", false, Variant(subalterno));
    auto r = Stampa();
    r->FillReport();
    EXPECT_EQ(Righe(r->ZoneSerre, {"ID", "Descrizione"}), (Tabella{{std::to_string(fredda), "Serra"}}));
    r->FillStruttureSerre(fredda);
    Tabella s = Righe(r->StruttureSerre, {"Descrizione", "Esposizione", "ZonaConfinante", "Area"});
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (Tabella{{"Muro verso soggiorno", "Nord", "Zona termica", "10"}, {"Vetrata serra", "Sud", "Esterno", "12"}}));
    // The chosen certification narrows the units, and its identifier is bound.
    auto c = Stampa();
    c->IDCertificazione = Variant(certificazione);
    c->FillReport();
    EXPECT_EQ(Righe(c->ZoneSerre, {"ID"}).size(), 1u);
}

TEST_F(DettaglioCalcoli, TheTemplateUsesWhatTheModuleDeclaresAndAllOfIt)
{
    Calcola();
    auto r = Stampa();
    EXPECT_TRUE(r->EkRTF1.HasFunction("MoveFirst"));
    const std::vector<db::TDataSet *> bande = r->Bands();
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return nullptr;
    };
    const rtf::Document modello =
        rtf::ReadRtf(reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/dettaglio_calcoli.rtf"));
    std::set<std::string> usati;
    for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, "dettaglio_calcoli.rtf")) {
        usati.insert(Utf8Lower(n.Name));
        switch (n.Kind) {
        case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << n.Name; break;
        case reports::tmpl::TTemplateName::Function: EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << n.Name; break;
        default: {
            const size_t punto = n.Name.find('.');
            if (punto == std::string::npos) {
                EXPECT_TRUE(r->EkRTF1.HasVariable(n.Name)) << n.Name;
            } else {
                db::TDataSet *b = banda(n.Name.substr(0, punto));
                EXPECT_TRUE(b && b->FindField(n.Name.substr(punto + 1))) << n.Name;
            }
        }
        }
    }
    std::vector<std::string> richiesti{"PersonalFooter", "FooterCopyright"};
    for (const auto &[nome, iniziale] : TStampaDettaglioCalcoli::VariabiliDichiarate()) richiesti.push_back(nome);
    // The keys the filters and handlers read, and the zone's Ti that nothing writes.
    const std::set<std::string> interni{"id", "idedificio", "idcentrale", "idgeneratore", "idlocale", "idesplocale",
                                        "idesp", "idfinestra", "idstruttura", "zone.ti", "periodi.esteso",
                                        "seasonha.tipo", "seasonha.title"};
    for (db::TDataSet *b : bande) {
        richiesti.push_back(b->Name());
        for (const auto &f : b->Fields()) {
            const std::string nome = b->Name() + "." + f->FieldName();
            if (!interni.count(Utf8Lower(f->FieldName())) && !interni.count(Utf8Lower(nome))) richiesti.push_back(nome);
        }
    }
    for (const std::string &n : richiesti) EXPECT_TRUE(usati.count(Utf8Lower(n))) << "dettaglio_calcoli.rtf lacks " << n;
    EXPECT_EQ(bande.size(), 65u);
}

TEST_F(DettaglioCalcoli, TheWholeReportPrintsInPortraitAndLandscapeSections)
{
    Esegui("UPDATE Tree SET Nome = ? WHERE ID = ?", Variant::Array({Variant("Zona giorno"), Variant(zona)}));
    Calcola();
    auto r = Stampa();
    r->PeriodoEsteso = true;
    ASSERT_NO_THROW(r->CreateReport());
    const std::string pdf =
        std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/dettaglio.pdf";
    ScriviPdf(r->GetOutputFileName(), pdf);
    if (!HaProgramma("pdftotext") || !HaProgramma("pdfinfo")) GTEST_SKIP() << "poppler-utils not installed";
    // Both orientations: A4 portrait pages and A4 landscape pages.
    const std::string info = Uscita("pdfinfo -f 1 -l 999 '" + pdf + "'");
    EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    // Texts without ligatures ("ti", "fi", "ff" do not read back from the PDF).
    for (const char *atteso : {"DETTAGLIO DEI CALCOLI", "Milano", "Zona giorno", "Soggiorno", "Periodo esteso",
                               "Caldaia", "Parete esterna", "Stagione di Riscaldamento", "Centrale termica"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // Each heating table says which need its Q and Q' are: the zone's table
    // the effective one, the certification's the ideal one.
    for (const char *legenda : {"Riscaldamento (Q = QH,e", "Riscaldamento (Q = QH,nd, Q' = QH,e"})
        EXPECT_NE(testo.find(legenda), std::string::npos) << legenda;
    // Their global efficiency is on the non-renewable primary energy, which
    // the technical report's seasonal efficiency is not: each table says so.
    size_t definizioni = 0;
    for (size_t p = 0; (p = testo.find("\u03b7g = QH,nd / QP,nren)", p)) != std::string::npos; ++p) ++definizioni;
    EXPECT_EQ(definizioni, 2u);
    // The monthly heating need as the engine holds it.
    const TUNIZonaTermica &z = Zona();
    for (int m : {1, 2, 12}) {
        const std::string qh = reports::FormatFloatVariant(Variant(z.GetQHnd()->GetValue(m)), 1);
        EXPECT_NE(testo.find(qh), std::string::npos) << "QH,nd " << m << " " << qh;
    }
    if (::testing::Test::HasFailure()) std::cout << testo.substr(0, 20000);
}

} // namespace
} // namespace kelvo::editor
