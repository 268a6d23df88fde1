// The energy audit report on the small test document with audit and main
// engines built by hand: the shared rules, the general data and climate, the
// unheated zones, the buildings with their units, the zones' audit data, the
// charts, and a second run giving the same content.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "audit/ConsumiDiagnosi.h"
#include "audit/dmStampaRelazioneDiagnosi.h"
#include "document/TreeKinds.h"
#include "engine/core/Errors.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/core/PontiTermici.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/root/Main.h"
#include "engine/rules/Certificazioni.h"
#include "framework/AppConf.h"
#include "lib/util/Exceptions.h"
#include "reports/PdfProva.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QImage>

#include <cmath>
#include <map>

namespace kelvo::audit {
namespace {

using namespace kelvo::engine;

// Both percentages are reckoned on the first argument, with opposite signs. From 80 to 100 the
// deviation is (100 - 80) / 80 = 25 and the saving -25, so a rise in consumption shows as a
// negative saving. A first argument of 0 has to give 0 for both: a plain division would print an
// infinite figure in the report.
TEST(RelazioneDiagnosiRegole, DeviationsSavingsAndTep)
{
    const struct {
        double a, b, deviazione, risparmio;
    } casi[] = {
        {0, 50, 0, 0},        // nothing to compare with
        {100, 80, -20, 20},   // a fifth less
        {80, 100, 25, -25},
        {200, 200, 0, 0},
    };
    for (const auto &c : casi) {
        // The inputs are streamed into the message because the loop shares one assertion line:
        // without them a failure would not say which pair broke.
        EXPECT_NEAR(PercentDeviation(c.a, c.b), c.deviazione, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(PercentSaving(c.a, c.b), c.risparmio, 1e-12) << c.a << " " << c.b;
    }
    // Electricity has a fixed factor, 0.187 tep for 1000 kWh, while TepCombustibile also takes the
    // heating value of the fuel. The same 0,1870 is looked for again in the printed report.
    EXPECT_NEAR(TepElettricita(1000), 0.187, 1e-12);
    // 1 tep = 11.630 kWh: 1.000 Sm³ of natural gas at the national 9,7228 kWh/Sm³
    // (8.360 kcal) are the national 0,836 tep.
    EXPECT_NEAR(TepCombustibile(1000, 8360 * 4.1868 / 3600), 0.836, 5e-5);
    // 1000 units at 9.45 kWh each are 9450 kWh, and 9450 / 11630 = 0.81255. The tolerance of 5e-5
    // is what lets the four printed decimals, 0.8126, stand as the expected value.
    EXPECT_NEAR(TepCombustibile(1000, 9.45), 0.8126, 5e-5);
    EXPECT_NEAR(TepCombustibile(1, 11630), 1, 1e-12);
    // Not-a-number and infinity both fall to 0, while a finite value passes through unchanged, its
    // sign included: -2.5 must not be clipped to 0.
    EXPECT_EQ(FiniteOrZero(NAN), 0.0);
    EXPECT_EQ(FiniteOrZero(INFINITY), 0.0);
    EXPECT_EQ(FiniteOrZero(-2.5), -2.5);
}

// The text follows a fixed order of services, not the order in which the set was written: hot
// water and heating come out as "Riscaldamento + acqua calda sanitaria". One service alone takes
// the word "Solo", with several only the first part has a capital, and an empty set gives an empty
// text.
TEST(RelazioneDiagnosiRegole, ServiceTexts)
{
    using enum TUNIServizio;
    const struct {
        TUNIServizi servizi;
        const char *testo;
    } casi[] = {
        {{}, ""},
        {{ueServizioRiscaldamento}, "Solo riscaldamento"},
        {{ueServizioAcquaCalda}, "Solo acqua calda sanitaria"},
        {{ueServizioAcquaCalda, ueServizioRiscaldamento}, "Riscaldamento + acqua calda sanitaria"},
        {{ueServizioRaffrescamento, ueServizioAcquaCalda, ueServizioIlluminazione},
         "Acqua calda sanitaria + raffrescamento + illuminazione"},
    };
    for (const auto &c : casi) EXPECT_EQ(ServicesText(c.servizi), c.testo) << c.testo;
}

TEST(RelazioneDiagnosiRegole, ChartsAreJpegsOfTheirSize)
{
    // Three labels go with three values per series. The label list is shared by the four charts,
    // so only the series change from one case to the next.
    const std::vector<std::string> mesi{"gen", "feb", "mar"};
    // The four cases cover what the report can hand over: two full lines, a line with a NAN in the
    // middle and no second series, bars of one series, and bars of two. Each must still come out
    // as a picture that Qt can decode as JPEG. Only the format and the size are checked, so a
    // chart drawn wrongly but of the right size would pass here.
    for (const Bytes &b : {LineChartJpeg({1, 2, 3}, {3, 2, 1}, mesi), LineChartJpeg({1, NAN, 3}, {}, mesi),
                           BarChartJpeg({5, 6, 7}, "Teorico", {}, "", mesi),
                           BarChartJpeg({5, 6, 7}, "Teorico", {4, 5, 9}, "Effettivo", mesi)}) {
        QImage img;
        ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG"));
        // The other tests expect 544 x 422 from the climate, bill and consumption charts too. Only
        // the economic plan has its own size, 600 x 500, so a change of the chart size has to be
        // carried through all these checks.
        EXPECT_EQ(img.width(), 544);
        EXPECT_EQ(img.height(), 422);
    }
}

// The economic plan's six series keep their names: the legend too wide for
// one line goes on a second, so the last one (TIR, no bar of its own on
// this scale) still shows its colour.
TEST(RelazioneDiagnosiRegole, TheEconomicPlanChartNamesEverySeries)
{
    // Six series of 31 values, one for each year from 0 to 30, which is the length of the plan
    // elsewhere in these tests. Series left at zero draw nothing of note, so the colour searched
    // for below can come only from the legend.
    std::vector<std::vector<double>> serie(6, std::vector<double>(31, 0.0));
    for (int n = 0; n < 31; ++n) {
        serie[0][size_t(n)] = 500;
        // The fifth series starts at -20000 and gains 800 a year: it reaches 0 in year 25 and 4000
        // in year 30. That wide range sets the scale of the chart, against which the zero series
        // stay invisible.
        serie[4][size_t(n)] = -20000 + 800 * n;
    }
    const Bytes b = EconomicPlanChartJpeg(serie);
    QImage img;
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG"));
    EXPECT_EQ(img.size(), QSize(600, 500));
    int tir = 0;
    // The picture is scanned pixel by pixel because the legend's place is not fixed: it may wrap
    // onto a second line. Counting the colour anywhere keeps the check independent of the layout.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // JPEG is lossy and shifts colours slightly, so each channel may differ by up to 19
            // from 43, 64, 107. An exact comparison could find no pixel at all.
            if (std::abs(c.red() - 43) < 20 && std::abs(c.green() - 64) < 20 && std::abs(c.blue() - 107) < 20) ++tir;
        }
    // More than 60 matching pixels are asked for, so that a few stray ones along an edge do not
    // count as a legend mark.
    EXPECT_GT(tir, 60);
}

// ---------------------------------------------------------------------------

class RelazioneDiagnosi : public editor::testing::EdificioProva {
public:
    // The fixture keeps its own pointers to the two engines that SetUp hands to the document. A
    // test goes on adding zones, plants or bills through them after SetUp, and the report reads
    // the same objects when it is prepared.
    std::shared_ptr<TUNIEngine> diagnosi = std::make_shared<TUNIEngine>();
    std::shared_ptr<TUNIEngine> standard = std::make_shared<TUNIEngine>();
    // Tree identifiers, 0 until SetUp creates the nodes. The engine objects receive the same
    // numbers, which is how the report joins a calculated zone or unit to the name the user gave
    // it.
    int edificioA = 0, edificioB = 0, sub1 = 0, sub2 = 0, sub3 = 0, zonaGiorno = 0, cantina = 0, sottotetto = 0;
    // The identifier of the certification inside the engines and in the results files. It is not
    // the document's own certification row, whose number is the base fixture's certificazione and
    // to which SetUp attaches the cadastral rows.
    static constexpr int kCert = 9001;

    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;

    void TearDown() override
    {
        // The global pointer is cleared before the object behind it is destroyed: in the opposite
        // order the application settings would point at freed memory until the next SetUp. The
        // base class goes last, as it went first in SetUp.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void SetUp() override
    {
        // The base fixture must come first: app, dir, doc and certificazione, used all through the
        // rest of SetUp, belong to it.
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        // The real template is copied from the source tree, so the tests that print check it as
        // well as the code. copy_file without options throws if the target is already there, so
        // app must be a fresh folder for each test.
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/Relazione_Diagnosi.rtf",
                                   app + "/Template/Relazione_Diagnosi.rtf");
        std::filesystem::create_directories(dir + "/tmp");
        // Temporary files are sent under the test's own folder. The folder is created on the line
        // before, so that TMPDIR never names a missing directory.
        tmp.Set("TMPDIR", dir + "/tmp");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        RegisterZonaTermica();
        const int radice = NodoDiTipo(document::tree::kEdifici);
        // Building A gets units 1 and 3 and building B gets unit 2. The interleaving is on
        // purpose: a report that took the units in the order of the certification without looking
        // at their building would show unit 2 under the wrong heading.
        edificioA = doc->AddTreeNode("Palazzina A", radice, document::tree::kEdificio, 10);
        edificioB = doc->AddTreeNode("Palazzina B", radice, document::tree::kEdificio, 11);
        sub1 = doc->AddTreeNode("Interno 1", edificioA, document::tree::kSubalterno, 1);
        sub2 = doc->AddTreeNode("Interno 2", edificioB, document::tree::kSubalterno, 1);
        sub3 = doc->AddTreeNode("Interno 3", edificioA, document::tree::kSubalterno, 2);
        zonaGiorno = doc->AddTreeNode("Zona giorno audit", sub1, document::tree::kZonaTermica, 1);
        // These two zones hang from the buildings' root, not from a unit. Their engine
        // counterparts sit in the unit of identifier 0, which has no node of its own.
        cantina = doc->AddTreeNode("Cantina", radice, document::tree::kZonaTermica, 20);
        sottotetto = doc->AddTreeNode("Vano scala", radice, document::tree::kZonaTermica, 21);

        // Audit engine: units 1 and 3 in building A, unit 2 in building B, the
        // certification listing them 1, 2, 3; a unit 0 with one heated and one
        // unheated zone.
        IUNIEdificioPtr a = diagnosi->GetEdifici()->Add(), b = diagnosi->GetEdifici()->Add();
        a->SetID(edificioA);
        b->SetID(edificioB);
        // Adds a unit to an engine building and gives it its tree identifier. The identifier 0
        // used below is the case of zones outside the units: the certification does not list it,
        // so the report counts three units and not four.
        auto unita = [](const IUNIEdificioPtr &e, int id) {
            IUNISubalternoPtr s = e->GetSubalterni()->Add();
            s->SetID(id);
            return s;
        };
        IUNISubalternoPtr s1 = unita(a, sub1);
        unita(b, sub2);
        unita(a, sub3);
        IUNISubalternoPtr s0 = unita(a, 0);
        // The collection hands out an interface, while the setters used here are those of the
        // concrete zone, hence the cast. The result is not checked: a different class would give a
        // null pointer and crash on the next line.
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(s1->GetZoneTermiche()->Add());
        z->SetID(zonaGiorno);
        // Month comes before day: from 15 October to 15 April, a period that runs over the end of
        // the year. The last test on the standard engine uses the same season and counts its days.
        z->GetPeriodoRiscaldamento()->AddPeriodo(10, 15, 4, 15);
        z->GetDiagnosi()->SetClasseBACS(TUNIBACSClasse::ueClasseB);
        z->GetDiagnosi()->SetTempSetPointInvernale(19.5);
        // The engine numbers the hours from 1 to 24, the report's fields from I0 to I23. Hours 1
        // to 6 hold 16 and the others 20, so I0 must show 16 and I23 must show 20; an offset by
        // one at the end would have no hour to read.
        for (int h = 1; h <= 24; ++h) z->GetDiagnosi()->GetTempInvernale24Ore()->SetValue(h, h < 7 ? 16 : 20);
        auto riscaldata = std::dynamic_pointer_cast<TUNIZonaTermica>(s0->GetZoneTermiche()->Add());
        riscaldata->SetID(sottotetto);
        // The counterpart of the cellar: it sits in the same unit 0 but stays heated, so it must
        // not appear among the unheated zones. It also serves as the heated neighbour of the
        // partition in the envelope tests.
        riscaldata->SetCalcolata(true);
        auto fredda = std::dynamic_pointer_cast<TUNIZonaTermica>(s0->GetZoneTermiche()->Add());
        fredda->SetID(cantina);
        fredda->SetRiscaldata(false);
        // A different value for each month, 6 in January to 17 in December, so a column shifted by
        // one month would be noticed in the printed row.
        for (int m = 1; m <= 12; ++m) fredda->GetTi()->SetValue(m, 5 + m);
        IUNICertificazionePtr c = diagnosi->GetCertificazioni()->Add();
        c->SetID(kCert);
        // Only the three real units are listed, in the order 1, 2, 3. The charts per unit follow
        // this order, while the units' band follows the buildings.
        for (int id : {sub1, sub2, sub3}) c->GetSubalterni()->Add()->SetIDSubalterno(id);
        for (int m = 1; m <= 12; ++m) {
            diagnosi->GetPve()->SetValue(m, 9999);  // not the standard pressure
            // The values 501 to 512 tell the main engine's pressure apart from the 9999 given to
            // the audit engine: reading the wrong engine, or the wrong month, gives a figure that
            // no check expects.
            standard->GetPve()->SetValue(m, 500 + m);
        }
        doc->SetEngine(document::TEngineSlot::Main, standard);
        doc->SetEngine(document::TEngineSlot::Diagnosi, diagnosi);

        // The table is opened only if nobody did so before, then set on the fixture's
        // certification, so that the report finds a current row to read from.
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        doc->Certificazioni.Locate("ID", certificazione);
        // Two rows for the same certification. The report joins each column over the rows with a
        // comma: Sezione gives "1, 2" and Foglio "10, 20". The third column, Mappale, is the one
        // printed as Particella.
        for (const char *r : {"'1', '10', '100', 'A'", "'2', '20', '200', 'B'"})
            Esegui(std::string("INSERT INTO Certificazioni_DatiCatastali (Sezione, Foglio, Mappale, Subalterno, ParentID) "
                               "VALUES (") + r + ", ?)",
                   certificazione);
        // As the climate-data page writes them: fixed widths, every month.
        std::vector<double> irr(24, 0.0), pp(12, 0.0);
        // Twenty-four values, two for each month, stored month by month. The first four are 1 to
        // 4, so January holds 1 and 2 and February 3 and 4. The report splits the pairs: the first
        // of each goes to IrrDia1 to IrrDia12 and the second to IrrDia13 to IrrDia24.
        for (int i = 0; i < 24; ++i) irr[i] = i < 4 ? i + 1 : 0;
        // From 610 in the first month to 720 in the twelfth, in steps of 10, so every month can be
        // recognised in PDM1 to PDM12.
        for (int m = 0; m < 12; ++m) pp[m] = 610 + 10 * m;
        // The temperatures are left empty, which the report must read as twelve values of "0,0",
        // not as an error. The other two texts are written with fixed widths, so the separator and
        // the number of decimals are part of what is being tested.
        Generali({{"Temperature", ""},
                  {"Irradiazione", FloatArrayToStr(irr, 23, 5, 1)},
                  {"Pressioni", FloatArrayToStr(pp, 11, 4, 0)}});
    }

    std::unique_ptr<TStampaRelazioneDiagnosi> Stampa(const Variant &Cert = Variant(kCert))
    {
        // Each call makes a new report on the same document, owned by the caller. The
        // certification is only stored here: a wrong one is refused later, by PrepareReportData.
        auto r = framework::TPrintBase::Create<TStampaRelazioneDiagnosi>(*doc);
        r->CertificationId = Cert;
        return r;
    }
    static std::string Var(TStampaRelazioneDiagnosi &r, const std::string &nome)
    {
        // A variable that is null and one that holds an empty text both come back as an empty
        // string, so a check against "" cannot tell a variable never set from one set to nothing.
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // Every row of the band as the texts of its fields (filter off).
    static std::vector<std::vector<std::string>> Righe(framework::TMemData &t)
    {
        std::vector<std::vector<std::string>> r;
        const bool f = t.Filtered();
        // Scrolling a master band refills its detail bands. The handler is taken off during the
        // walk, otherwise reading the rows would move the whole report to another building, unit
        // or zone and spoil the checks that follow.
        auto h = std::move(t.AfterScroll);
        // A moved-from std::function is valid but of unspecified content, so it is emptied
        // explicitly before the band is scrolled.
        t.AfterScroll = nullptr;
        // With the filter on, a detail band shows only the rows of the current parent. Off, the
        // walk returns the rows of every parent that are held in memory.
        t.SetFiltered(false);
        for (t.First(); !t.Eof(); t.Next()) {
            std::vector<std::string> riga;
            for (int i = 0; i < t.Fields().Count(); ++i) {
                const db::TField &c = t.Fields()[i];
                // A null becomes "<null>", which keeps it apart from an empty text, and a picture
                // becomes its number of bytes: the four-byte test picture reads "4". Two different
                // pictures of the same length therefore compare equal here.
                riga.push_back(c.IsNull() ? "<null>" : c.DataType() == db::FieldType::Blob ? std::to_string(c.Value().AsBytes().size()) : c.AsString());
            }
            r.push_back(riga);
        }
        // The filter goes back first and the handler after it, so that refiltering does not fire
        // the handler. Nothing here returns the cursor to the row it was on: a caller that goes on
        // to read single fields calls First again, unless the band has just one row.
        t.SetFiltered(f);
        t.AfterScroll = std::move(h);
        return r;
    }
};

TEST_F(RelazioneDiagnosi, ANullOrUnknownCertificationIsRefused)
{
    // A null identifier and one that no certification has, 9002, must end in the same warning. The
    // text is compared, so a bare EXPECT_THROW would not be enough.
    for (const Variant &id : {Variant::Null(), Variant(kCert + 1)}) {
        auto r = Stampa(id);
        try {
            r->PrepareReportData();
            // ADD_FAILURE records the failure and lets the loop go on, so the second identifier is
            // tried even if the first one was accepted.
            ADD_FAILURE() << "no report without its certification";
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), kCertificazioneDiagnosiMancante);
        }
    }
    // The certification asked for below is the valid one, but the audit engine is gone. The
    // message must then speak of the missing calculation and not of the certification.
    doc->SetEngine(document::TEngineSlot::Diagnosi, nullptr);
    auto r = Stampa();
    try {
        r->PrepareReportData();
        FAIL() << "no audit calculation";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(RelazioneDiagnosi, GeneralDataAndClimate)
{
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    // Not a large firm: the declared defaults stand.
    EXPECT_EQ(Var(*r, "DATIGENERALI_Numerodipendenti"), "True");
    EXPECT_EQ(Var(*r, "DATIGENERALI_fatturatoannuo"), "0");
    EXPECT_EQ(Var(*r, "DATIGENERALI_Bilancioannuo"), "0");
    EXPECT_EQ(Var(*r, "DATIGENERALI_siti"), "");
    EXPECT_EQ(Var(*r, "DATIGENERALI_comune"), "Milano");
    EXPECT_EQ(Var(*r, "Sezione"), "1, 2");
    EXPECT_EQ(Var(*r, "Foglio"), "10, 20");
    EXPECT_EQ(Var(*r, "Particella"), "100, 200");
    EXPECT_EQ(Var(*r, "Subalterno"), "A, B");
    // The units listed by the certification are three. The unit of identifier 0, which holds the
    // cellar and the stairwell, is not a dwelling and stays out of the count.
    EXPECT_EQ(Var(*r, "UnitaAbitative"), "3");
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Var(*r, "TDM" + std::to_string(m)), "0,0") << m;
    // The four checks follow the pairs written by SetUp: 1 and 2 are January, 3 and 4 February.
    // IrrDia13 is therefore the second value of January and not the thirteenth stored value, which
    // is 0.
    EXPECT_EQ(Var(*r, "IrrDia1"), "1,0");
    EXPECT_EQ(Var(*r, "IrrDia13"), "2,0");
    EXPECT_EQ(Var(*r, "IrrDia2"), "3,0");
    EXPECT_EQ(Var(*r, "IrrDia14"), "4,0");
    EXPECT_EQ(Var(*r, "IrrDia3"), "0,0");
    EXPECT_EQ(Var(*r, "PDM1"), "610");
    EXPECT_EQ(Var(*r, "PDM2"), "620");
    EXPECT_EQ(Var(*r, "PDM12"), "720");
    // The standard pressure is the main engine's, not the audit's.
    EXPECT_EQ(Var(*r, "PPM1"), "501");
    EXPECT_EQ(Var(*r, "PPM12"), "512");
    EXPECT_EQ(Var(*r, "TMM1"), "1,7");
    // Both flags are false because SetUp chooses no scenario and gives the certification no
    // consumptions. They are the conditions under which the template shows those chapters; the
    // tests on bills and on scenarios add the data.
    EXPECT_EQ(Var(*r, "InterventiMiglioramento"), "False");
    EXPECT_EQ(Var(*r, "Consumi"), "False");

    // Six rows, from the horizontal plane to north: the checks on the first and the last fix both
    // the number and the order of the rows.
    const auto irr = Righe(r->IrrMedie);
    ASSERT_EQ(irr.size(), 6u);
    EXPECT_EQ(irr[0][0], "Orizz.");
    EXPECT_EQ(irr[5][0], "N");

    // Only the unheated zone of the zones outside the units.
    const auto nonRisc = Righe(r->ZoneNonRisc);
    ASSERT_EQ(nonRisc.size(), 1u);
    EXPECT_EQ(nonRisc[0][0], "Cantina");
    EXPECT_EQ(nonRisc[0][1], "6,0");
    EXPECT_EQ(nonRisc[0][12], "17,0");

    // The picture row with both climate charts.
    ASSERT_EQ(r->Grafici.RecordCount(), 1);
    for (const char *g : {"GraficoTemp", "GraficoPp"}) {
        const Bytes b = r->Grafici.FieldByName(g).Value().AsBytes();
        QImage img;
        ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG")) << g;
        EXPECT_EQ(img.size(), QSize(544, 422)) << g;
    }
}

// The cadastral rows hold no address: the location is the site's, its
// empty parts leaving no separator.
TEST_F(RelazioneDiagnosi, TheLocationIsTheSitesWithoutEmptyParts)
{
    const struct {
        const char *Provincia, *Indirizzo, *Civico, *CAP, *Ubicazione;
    } casi[] = {{"MI", "Via Roma", "5", "20121", "Milano (MI) Via Roma 5 20121"},
                {"", "Via Roma", "", "20121", "Milano Via Roma 20121"},
                {"", "", "", "", "Milano"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Ubicazione);
        // Every field is written in each round, the empty ones too: leaving one out would let the
        // value of the previous case survive in the document. The brackets belong to the province
        // and disappear with it, so "Milano (MI)" becomes plain "Milano".
        Generali({{"Comune", "Milano"}, {"Provincia", c.Provincia}, {"Indirizzo", c.Indirizzo}, {"Civico", c.Civico},
                  {"CAP", c.CAP}});
        auto r = Stampa();
        ASSERT_NO_THROW(r->PrepareReportData());
        EXPECT_EQ(Var(*r, "Ubicazione"), c.Ubicazione);
    }
}

TEST_F(RelazioneDiagnosi, EachUnitUnderItsOwnBuilding)
{
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    const auto edifici = Righe(r->Edifici);
    ASSERT_EQ(edifici.size(), 2u);
    EXPECT_EQ(edifici[0][1], "Palazzina A");
    EXPECT_EQ(edifici[1][1], "Palazzina B");
    // The second buildings band, under which the zones are printed, must hold the same rows in the
    // same order as the first.
    EXPECT_EQ(Righe(r->EdificiZone), edifici);

    // The template walks the buildings: each sees its own units.
    std::map<std::string, std::vector<std::string>> visti;
    // Moving the buildings' band is what refills or filters the units' band, so the inner loop has
    // to start again from First for each building. Righe would not do here: it switches off both
    // the handler and the filter.
    for (r->Edifici.First(); !r->Edifici.Eof(); r->Edifici.Next())
        for (r->Subalterni.First(); !r->Subalterni.Eof(); r->Subalterni.Next())
            visti[r->Edifici.FieldByName("Nome").AsString()].push_back(r->Subalterni.FieldByName("Nome").AsString());
    EXPECT_EQ(visti["Palazzina A"], (std::vector<std::string>{"Interno 1", "Interno 3"}));
    EXPECT_EQ(visti["Palazzina B"], (std::vector<std::string>{"Interno 2"}));
    // One row of charts for each unit, in the order of the certification: the second is unit 2,
    // although unit 3 comes before it when the units are walked by building. The rows are found by
    // identifier, so each unit must have its own even without bills.
    const auto grafici = Righe(r->GraficiSubalterno);
    ASSERT_EQ(grafici.size(), 3u);
    EXPECT_EQ(grafici[1][0], std::to_string(sub2));
}

TEST_F(RelazioneDiagnosi, ZonesOfTheCurrentUnit)
{
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    // The two First calls are needed in this order: the building selects its units and the unit
    // selects its zones. The bands below are read only after both.
    r->Edifici.First();
    r->Subalterni.First();
    // An assertion that stops the test: if the current unit were another one, all the checks on
    // the zone would fail without saying why.
    ASSERT_EQ(r->Subalterni.FieldByName("ID").AsInteger(), sub1);
    ASSERT_EQ(r->ZonaTermica.RecordCount(), 1);
    db::TDataSet &z = r->ZonaTermica;
    EXPECT_EQ(z.FieldByName("Descrizione").AsString(), "Zona giorno audit");
    // The class is given twice, as a letter and as one flag per class for the template's tick
    // boxes. Exactly the flag of the letter may be true.
    EXPECT_EQ(z.FieldByName("Classe").AsString(), "B");
    EXPECT_FALSE(z.FieldByName("ClasseA").AsBoolean());
    EXPECT_TRUE(z.FieldByName("ClasseB").AsBoolean());
    EXPECT_FALSE(z.FieldByName("ClasseC").AsBoolean());
    EXPECT_TRUE(z.FieldByName("EsisteRiscaldamento").AsBoolean());
    EXPECT_DOUBLE_EQ(z.FieldByName("TempSetPointInvernale").AsFloat(), 19.5);
    // I0 is the engine's hour 1 and I23 its hour 24, so the night value of 16 and the day value of
    // 20 show that the 24 hours are neither shifted nor wrapped.
    EXPECT_DOUBLE_EQ(z.FieldByName("I0").AsFloat(), 16);
    EXPECT_DOUBLE_EQ(z.FieldByName("I23").AsFloat(), 20);
    EXPECT_GT(z.FieldByName("GraficoOrarioTempInvernale").Value().AsBytes().size(), 0u);
    // CurrentZone is the engine zone behind the current row. The bands of plants, rooms and
    // envelope are those of this zone, so the other tests check it before reading them.
    EXPECT_EQ(r->CurrentZone->GetID(), zonaGiorno);
    EXPECT_EQ(r->Periodi.RecordCount(), 1);
    // A unit of no zones empties the band.
    r->Subalterni.Next();
    EXPECT_EQ(r->Subalterni.FieldByName("ID").AsInteger(), sub3);
    EXPECT_EQ(r->ZonaTermica.RecordCount(), 0);
}

// The plants of the audit zone: two heating systems, a boiler, a heat pump
// and a solar collector in one plant, two tanks, a photovoltaic array, an
// appliance, another load and a lamp group; each with its own texts.
struct ImpiantiProva {
    // Set by Impianti and used again by ImpiantiAcsRaffrescamento, which adds to the same zone. It
    // is null until then, so the two helpers cannot be called in the opposite order.
    std::shared_ptr<TUNIZonaTermica> zona;
    int caldaia = 0, pompa = 0, solare = 0, fv = 0, gasolio = 0;
    // Identifiers given both to the engine's system and to its row in Zone_Sistemi. The shared
    // number is the only link between the calculated system and the texts the user wrote for it.
    static constexpr int kRisc1 = 7001, kRisc2 = 7002, kAcs = 7003, kRaff = 7004;
};

// Builds the plants twice over, as engine objects and as database rows under the same identifiers,
// because the report draws on both: types and powers of the heating systems come from the engine,
// descriptions and pictures from the tables.
void Impianti(RelazioneDiagnosi &t, ImpiantiProva &p)
{
    using enum TUNIServizio;
    p.zona = std::dynamic_pointer_cast<TUNIZonaTermica>(t.diagnosi->FindZonaTermica(t.zonaGiorno));
    // Four arbitrary bytes stand in for a picture. They are never decoded in the checks on the
    // bands, where only their length, 4, is compared.
    const Bytes foto{1, 2, 3, 4};
    auto s1 = p.zona->GetSistemiRiscaldamento()->Add();
    s1->SetID(p.kRisc1);
    // Type 3 is printed as "Ventilconvettori". The row inserted below for the same system carries
    // TerminaliIndex 5, so the check also proves that the type comes from the engine and not from
    // the table.
    s1->SetEmissioneTerminali(TUNIEmissioneTerminali(3));
    s1->SetRegolazioneTipo(TUNIRegolazioneTipo(4));
    s1->SetPedes(3500);
    // The second system has nothing but its identifier. It must still be listed, with the texts
    // for a type defined by the user, a power of 0 and no description borrowed from the first.
    p.zona->GetSistemiRiscaldamento()->Add()->SetID(p.kRisc2);
    // The first system's row also carries hot-water and cooling texts:
    // they are not the zone's hot water nor its cooling.
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID, DescrizioneEmissioneRisc, ImmagineEmissioneRisc, "
             "DescrizioneRegolazioneRisc, DescrizioneErogazione, DescrizioneEmissioneRaffr, TerminaliIndex) "
             "VALUES (?, ?, 'Radiatori in ghisa', ?, 'Valvole termostatiche', 'Erogazione altrui', "
             "'Emissione altrui', 5)",
             Variant::Array({Variant(p.kRisc1), Variant(t.zonaGiorno), Variant(foto)}));
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID) VALUES (?, ?)",
             Variant::Array({Variant(p.kRisc2), Variant(t.zonaGiorno)}));
    t.Esegui("INSERT INTO Distribuzione (IDSistema, DescrizioneRisc, DescrizioneACS, DescrizioneRaffr) "
             "VALUES (?, 'Colonne montanti', 'Ricircolo altrui', 'Canali altrui')",
             Variant(p.kRisc1));
    // A distribution row without text or picture. It must give no line in the report, so the
    // distribution band has one row while the emission band has two.
    t.Esegui("INSERT INTO Distribuzione (IDSistema) VALUES (?)", Variant(p.kRisc2));

    const int radice = t.NodoDiTipo(document::tree::kEdifici);
    const int centrale = t.doc->AddTreeNode("Centrale", radice, document::tree::kCentraleTermica, 30);
    IUNICentraleTermicaPtr c = t.diagnosi->GetCentraliTermiche()->Add();
    c->SetID(centrale);
    // Creates a generator both as a node under the plant and as an engine object of the class
    // asked for by name, with the same identifier. The report prints the node's name, and the
    // services decide under which headings the generator appears.
    auto generatore = [&](const char *classe, const char *nome, TUNIServizi servizi, double pnh) {
        const int id = t.doc->AddTreeNode(nome, centrale, document::tree::kGeneratoreTermico, 1);
        auto g = AsIntf<IUNIGeneratore>(c->GetGeneratori()->AddByName(classe));
        g->SetID(id);
        g->SetServizi(servizi);
        g->SetPnh(pnh);
        return id;
    };
    p.caldaia = generatore("GeneratoreCombustione", "Caldaia", {ueServizioRiscaldamento, ueServizioAcquaCalda}, 24.5);
    p.pompa = generatore("PompaDiCalore", "Pompa", {ueServizioRiscaldamento, ueServizioRaffrescamento}, 8);
    p.solare = generatore("SolareTermico", "Collettori", {ueServizioAcquaCalda}, 0);
    // Only the boiler gets a description and a picture, and the heat pump has no row in the table
    // at all. The report must then leave its description empty and its picture null, and still
    // print its name and its 8,00.
    t.Esegui("INSERT INTO GeneratoriTermici (ID, Descrizione, Immagine) VALUES (?, 'Caldaia murale', ?)",
             Variant::Array({Variant(p.caldaia), Variant(foto)}));
    t.Esegui("INSERT INTO GeneratoriTermici (ID, Descrizione, AreaCaptante, TipoCollettore, solInclinazione, "
             "solOrientamento) VALUES (?, 'Sul tetto', 4.2, 1, 30, -15)",
             Variant(p.solare));
    // Two tanks without an identifier or a name: what tells them apart in the report is the text
    // of their services, "Solo riscaldamento" for the first and heating with hot water for the
    // second.
    c->GetAccumuli()->Add()->SetServizi({ueServizioRiscaldamento});
    c->GetAccumuli()->Add()->SetServizi({ueServizioRiscaldamento, ueServizioAcquaCalda});
    // The plant is tied to the zone for all three services, cooling included. The zone itself has
    // only heating systems so far, which is the case the flags of the next test are about.
    p.zona->GetCentraliTermiche()->Add(c, {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});

    IUNICentraleElettricaPtr e = t.diagnosi->GetCentraliElettriche()->Add();
    e->SetID(t.doc->AddTreeNode("Impianto FV", radice, document::tree::kCentraleTermica, 31));
    p.fv = t.doc->AddTreeNode("Campo FV", radice, document::tree::kGeneratoreTermico, 32);
    IUNIGeneratoreFVPtr g = e->GetGeneratori()->Add();
    g->SetID(p.fv);
    // The two numbers come back in the report as a surface of 18 and a power of 3; they differ so
    // that an exchange of the two would be noticed.
    g->SetPotenzaPicco(18, 3);
    t.Esegui("INSERT INTO GeneratoriElettrici (ID, TipoCelle, Descrizione) VALUES (?, 1, 'Falda sud')", Variant(p.fv));
    p.zona->GetCentraleElettrica()->SetCentraleElettrica(e);

    auto a = p.zona->GetApparecchiature()->Add();
    a->SetID(1);
    a->SetApparecchiatura("Frigorifero");
    a->SetOreMedie(24);
    a->SetPotenza(150);
    t.Esegui("INSERT INTO Combustibili (Nome, Stato, PCI, FP, FPrinn, Tipo) VALUES ('Gasolio prova', 0, 11.87, 1.07, 0, 3)");
    // The highest identifier is that of the row just inserted, as long as nothing else is added to
    // the table in between. The same way of finding a new row is used for the loads and the other
    // test fuels.
    p.gasolio = t.Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    t.Esegui("INSERT INTO Zone_CarichiTermici (Combustibile, Descrizione, EnergiaAnnuale, FattoreRecupero, IDZona) "
             "VALUES (?, 'Forno', 1200, 0.3, ?)",
             Variant::Array({Variant(p.gasolio), Variant(t.zonaGiorno)}));
    // The load exists in the table and in the engine with the same figures. The engine object
    // takes its identifier from the row, which must therefore be inserted first: through it the
    // report finds the name of the fuel.
    auto carico = p.zona->GetCarichiTermici()->Add();
    carico->SetID(t.Valore("SELECT Max(ID) FROM Zone_CarichiTermici").AsInteger());
    carico->SetDescrizione("Forno");
    carico->SetEnergiaAnnuale(1200);
    carico->SetFattoreRecupero(0.3);
    auto l = p.zona->GetIlluminazione()->Add();
    l->SetID(1);
    l->SetTipoLampada("LED");
    l->SetNumero(12);
    l->SetPotenzaNominale(9);
    // The lamp group alone is not all that the fixture sets: the audit data of the zone also
    // declare that there is a lighting system.
    p.zona->GetDiagnosi()->SetImpiantoIlluminazione(true);
}

// The hot-water and cooling systems of the zone, with texts of their own.
void ImpiantiAcsRaffrescamento(RelazioneDiagnosi &t, ImpiantiProva &p)
{
    p.zona->GetSistemiAcquaCalda()->Add()->SetID(p.kAcs);
    p.zona->GetSistemiRaffrescamento()->Add()->SetID(p.kRaff);
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID, DescrizioneErogazione) VALUES (?, ?, 'Miscelatori')",
             Variant::Array({Variant(p.kAcs), Variant(t.zonaGiorno)}));
    // These engine systems carry no figures, so what the report prints for cooling comes from this
    // row. Four terminals of 500 make the 2.000,00 expected later, and index 3 reads as split
    // units here, while the same number among the heating types means fan coils.
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID, TerminaliIndex, NumTerm, P, Regolazione, "
             "DescrizioneRegolazioneRaffr) VALUES (?, ?, 3, 4, 500, 2, 'Termostati')",
             Variant::Array({Variant(p.kRaff), Variant(t.zonaGiorno)}));
    // The hot-water system's row also holds a cooling text. The report must not pick it up: the
    // cooling distribution expected is "Canali isolati", from the cooling system's own row. The
    // doubled apostrophe is the SQL way to write one inside a text.
    t.Esegui("INSERT INTO Distribuzione (IDSistema, DescrizioneACS, DescrizioneRaffr) "
             "VALUES (?, 'Anello di ricircolo', 'Canali dell''acqua calda')",
             Variant(p.kAcs));
    t.Esegui("INSERT INTO Distribuzione (IDSistema, DescrizioneRaffr) VALUES (?, 'Canali isolati')", Variant(p.kRaff));
}

TEST_F(RelazioneDiagnosi, PlantsOfTheZone)
{
    ImpiantiProva p;
    Impianti(*this, p);
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    r->Edifici.First();
    r->Subalterni.First();
    ASSERT_EQ(r->CurrentZone->GetID(), zonaGiorno);
    db::TDataSet &z = r->ZonaTermica;
    for (const char *f : {"EsisteAccumulo", "EsisteST", "EsisteFV", "Apparecchiatura", "CarichiTermici",
                          "SistemiEmissioneRisc", "SistemiGenerazioneRisc"})
        EXPECT_TRUE(z.FieldByName(f).AsBoolean()) << f;
    // These flags depend on the zone having a system of that service, not on what its plant could
    // deliver. The boiler makes hot water and the heat pump cools, and the generation bands below
    // list them, yet both generation flags stay false until the zone has such systems of its own.
    for (const char *f : {"EsisteRaffrescamento", "SistemaGenerazioneACS", "SistemaGenerazioneRaffr",
                          "SistemaErogazioneACS", "SistemaDistribuzioneACS", "SistemaEmissioneRaffr",
                          "SistemaRegolazioneRaffr", "SistemaDistribuzioneRaffr"})
        EXPECT_FALSE(z.FieldByName(f).AsBoolean()) << f;
    // Without hot-water and cooling systems their fields stay empty, though
    // another system's row holds such texts.
    for (const char *f : {"ErogazioneACSDescrizione", "ErogazioneACSDistribuzione", "EmissioneRaffrescamentoTerminale",
                          "EmissioneRaffrescamentoDescrizione", "DistribuzioneRaffrescamentoDescrizione"})
        EXPECT_EQ(z.FieldByName(f).AsString(), "") << f;

    using Righe_t = std::vector<std::vector<std::string>>;
    // Righe gives pictures as their length, so the four bytes of the test picture read "4".
    const std::string foto = "4";
    // ID, IDTipo, Testo, Potenza, Tipo, Immagine: the second system shows no
    // text of the first.
    EXPECT_EQ(Righe(r->ZonaSistemiEmissione),
              (Righe_t{{"7001", "3", "Radiatori in ghisa", "3500", "Ventilconvettori", foto},
                       {"7002", "0", "", "0", "<Definito dall'utente>", "<null>"}}));
    EXPECT_EQ(Righe(r->ZonaSistemiRegolazione),
              (Righe_t{{"7001", "4", "Valvole termostatiche", "Zona + climatica", "<null>"},
                       {"7002", "0", "", "<Definita dall'utente>", "<null>"}}));
    // A distribution with neither text nor picture gives no row.
    EXPECT_EQ(Righe(r->ZonaSistemiDistribuzione), (Righe_t{{"7001", "Colonne montanti", "<null>"}}));
    // The heat pump under heating and cooling, the solar collector only
    // under its own section; each generator under the name the user gave it.
    const std::string c = std::to_string(p.caldaia), hp = std::to_string(p.pompa);
    // The collectors serve hot water but are missing from the hot-water generators, as they have
    // their own band. The boiler appears in two bands with the same texts, and the pump in the
    // other pair.
    EXPECT_EQ(Righe(r->ZonaSistemiGenerazione),
              (Righe_t{{c, "Caldaia murale", "Caldaia", "24,50", foto}, {hp, "", "Pompa", "8,00", "<null>"}}));
    EXPECT_EQ(Righe(r->ZonaSistemiGenerazioneACS), (Righe_t{{c, "Caldaia murale", "Caldaia", "24,50", foto}}));
    EXPECT_EQ(Righe(r->ZonaSistemiGenerazioneRaffrescamento), (Righe_t{{hp, "", "Pompa", "8,00", "<null>"}}));
    const auto st = Righe(r->ZonaSistemiST);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0][0], std::to_string(p.solare));
    EXPECT_EQ(st[0][1], "Sul tetto");
    EXPECT_DOUBLE_EQ(r->ZonaSistemiST.FieldByName("Superfice").AsFloat(), 4.2);
    EXPECT_EQ(r->ZonaSistemiST.FieldByName("Collettore").AsString(), "Piano vetrato");
    EXPECT_DOUBLE_EQ(r->ZonaSistemiST.FieldByName("Inclinazione").AsFloat(), 30);
    EXPECT_DOUBLE_EQ(r->ZonaSistemiST.FieldByName("Orientamento").AsFloat(), -15);
    const auto acc = Righe(r->ZonaSistemiAccumulo);
    ASSERT_EQ(acc.size(), 2u);
    EXPECT_EQ(acc[0][1], "Solo riscaldamento");
    EXPECT_EQ(acc[1][1], "Riscaldamento + acqua calda sanitaria");
    ASSERT_EQ(r->ZonaSistemiFV.RecordCount(), 1);
    EXPECT_EQ(r->ZonaSistemiFV.FieldByName("ID").AsInteger(), p.fv);
    EXPECT_EQ(r->ZonaSistemiFV.FieldByName("Pannello").AsString(), "Silicio policristallino");
    EXPECT_EQ(r->ZonaSistemiFV.FieldByName("Descrizione").AsString(), "Falda sud");
    EXPECT_DOUBLE_EQ(r->ZonaSistemiFV.FieldByName("Superfice").AsFloat(), 18);
    EXPECT_DOUBLE_EQ(r->ZonaSistemiFV.FieldByName("Potenza").AsFloat(), 3);
    EXPECT_EQ(Righe(r->Apparecchiature), (Righe_t{{"1", "Frigorifero", "24", "150"}}));
    ASSERT_EQ(r->Combustibili.RecordCount(), 1);
    EXPECT_EQ(r->Combustibili.FieldByName("Combustibile").AsString(), "Gasolio prova");
    EXPECT_EQ(r->Combustibili.FieldByName("Descrizione").AsString(), "Forno");
    EXPECT_DOUBLE_EQ(r->Combustibili.FieldByName("Energia").AsFloat(), 1200);
    EXPECT_DOUBLE_EQ(r->Combustibili.FieldByName("Fattore").AsFloat(), 0.3);
    EXPECT_EQ(Righe(r->Illuminazione), (Righe_t{{"1", "LED", "12", "9"}}));

    // A unit without zones leaves no plant rows of the previous zone.
    r->Subalterni.Next();
    ASSERT_EQ(r->Subalterni.FieldByName("ID").AsInteger(), sub3);
    EXPECT_EQ(r->ZonaTermica.RecordCount(), 0);
}

TEST_F(RelazioneDiagnosi, HotWaterAndCoolingFromTheirOwnSystems)
{
    ImpiantiProva p;
    Impianti(*this, p);
    ImpiantiAcsRaffrescamento(*this, p);
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    r->Edifici.First();
    r->Subalterni.First();
    db::TDataSet &z = r->ZonaTermica;
    // The fields are compared as texts, so flags read "True" and the power is written with its
    // separators. The description of the cooling emission is empty on purpose: the cooling row has
    // none, and the first heating system's "Emissione altrui" must not fill the gap.
    const std::map<std::string, std::string> attesi{
        {"ErogazioneACSDescrizione", "Miscelatori"},
        {"ErogazioneACSDistribuzione", "Anello di ricircolo"},
        {"EmissioneRaffrescamentoTerminale", "Unit\u00e0 interne sistemi split"},
        {"EmissioneRaffrescamentoDescrizione", ""},
        {"EmissioneRaffrescamentoPotenza", "2.000,00"},
        {"RegolazioneRaffrescamentoRegolazione", "Controllore di zona"},
        {"RegolazioneRaffrescamentoDescrizione", "Termostati"},
        {"DistribuzioneRaffrescamentoDescrizione", "Canali isolati"},
        {"EsisteRaffrescamento", "True"},
        {"SistemaErogazioneACS", "True"},
        {"SistemaDistribuzioneACS", "True"},
        {"SistemaEmissioneRaffr", "True"},
        {"SistemaRegolazioneRaffr", "True"},
        {"SistemaDistribuzioneRaffr", "True"},
        {"SistemaGenerazioneACS", "True"},
        {"SistemaGenerazioneRaffr", "True"}};
    for (const auto &[campo, valore] : attesi) EXPECT_EQ(z.FieldByName(campo).AsString(), valore) << campo;
    EXPECT_TRUE(z.FieldByName("ErogazioneACSImmagine").IsNull());
}

// Two rooms of the audit zone. The outer wall type is used at U 0.5 in both
// rooms and once more at a corrected U 0.8; a partition toward a heated
// room and one toward the unheated cellar; a second wall with a window
// (panel, box and perimeter bridge), a door and a corner bridge.
struct InvolucroProva {
    // The wall with the window and the window itself are kept because their net areas and
    // transmittances are worked out by the engine. The test reads the expected figures from these
    // objects instead of repeating the calculation.
    std::shared_ptr<TUNILocaleStruttura> finestrata;
    std::shared_ptr<TUNIStrutturaFinestra> finestra;
    int muro = 0, tramezzo = 0, parete = 0, tipoFinestra = 0, porta = 0, angolo = 0, pontePosa = 0;
};

void Involucro(RelazioneDiagnosi &t, InvolucroProva &p)
{
    auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(t.diagnosi->FindZonaTermica(t.zonaGiorno));
    const int radice = t.NodoDiTipo(document::tree::kEdifici);
    auto nodo = [&](const char *nome, int posizione) { return t.doc->AddTreeNode(nome, radice, 1, posizione); };
    // Positions order the rows within each group.
    p.parete = nodo("Parete finestrata", 1);
    p.muro = nodo("Muro esterno", 2);
    p.tramezzo = nodo("Tramezzo", 3);
    p.tipoFinestra = nodo("Finestra tipo", 4);
    p.porta = nodo("Portoncino", 5);
    p.angolo = nodo("Angolo", 6);
    p.pontePosa = nodo("Posa serramento", 7);
    t.Esegui("INSERT INTO Strutture (ID, Descrizione) VALUES (?, 'Mattoni pieni')", Variant(p.muro));
    t.Esegui("INSERT INTO Finestre (ID, Descrizione, DescrizioneCassonetto) VALUES (?, 'Legno e vetrocamera', "
             "'Cassonetto non isolato')",
             Variant(p.tipoFinestra));
    // Adds a structure to the engine under the identifier of its tree node. The same object is
    // then shared by several room surfaces, which is what allows the report to add up their areas.
    auto struttura = [&](int id, TUNITipoStruttura tipo, double U) {
        IUNIStrutturaPtr s = t.diagnosi->GetStrutture()->Add();
        s->SetID(id);
        s->SetTipo(tipo);
        s->SetU(U);
        return s;
    };
    IUNIStrutturaPtr muro = struttura(p.muro, TUNITipoStruttura::uetsPareteEsterna, 0.5);
    IUNIStrutturaPtr tramezzo = struttura(p.tramezzo, TUNITipoStruttura::uetsPareteInterna, 1.2);
    IUNIStrutturaPtr parete = struttura(p.parete, TUNITipoStruttura::uetsPareteEsterna, 0.4);
    auto locale = [&](const std::shared_ptr<TUNIZonaTermica> &zona, const char *nome, double ti) {
        IUNILocalePtr l = zona->GetLocali()->Add();
        l->SetID(t.doc->AddTreeNode(nome, radice, 1, 50));
        l->SetTi(ti);
        return l;
    };
    // The rooms belong to three zones: two are in the audited zone, one in the heated stairwell
    // and one in the unheated cellar. The last two exist only as neighbours of the partitions.
    IUNILocalePtr soggiorno = locale(z, "Soggiorno", 20), camera = locale(z, "Camera", 18);
    IUNILocalePtr scala = locale(std::dynamic_pointer_cast<TUNIZonaTermica>(t.diagnosi->FindZonaTermica(t.sottotetto)),
                                 "Scala", 18);
    IUNILocalePtr deposito =
        locale(std::dynamic_pointer_cast<TUNIZonaTermica>(t.diagnosi->FindZonaTermica(t.cantina)), "Deposito", 8);
    auto superficie = [&](const IUNILocalePtr &l, const IUNIStrutturaPtr &s, double area,
                          const IUNILocalePtr &adiacente = nullptr) {
        // Adds a surface to a room and returns it without calculating it. The caller runs Calcola
        // when the surface is complete: at once for a plain wall, but only after the openings for
        // the one with the window.
        auto ls = std::dynamic_pointer_cast<TUNILocaleStruttura>(l->GetStrutture()->Add());
        ls->SetStruttura(s);
        ls->SetAreaLorda(area);
        if (adiacente) ls->SetLocaleAdiacente(adiacente);
        return ls;
    };
    superficie(soggiorno, muro, 10)->Calcola();
    superficie(camera, muro, 6)->Calcola();
    // The order of these lines matters. The two surfaces above were calculated at 0.5 and keep
    // that value; only the one below sees 0.8. That gives one row of 10 + 6 = 16 at 0,500 and
    // another of 4 at 0,800 for the same structure. Changing the value earlier would merge them
    // into one.
    muro->SetU(0.8);
    superficie(camera, muro, 4)->Calcola();
    // Two surfaces of the same partition, 8 toward the heated stairwell and 5 toward the cellar.
    // Only the 5 disperse heat and are printed; the 8 must be missing from the rows and from the
    // total.
    superficie(soggiorno, tramezzo, 8, scala)->Calcola();
    superficie(soggiorno, tramezzo, 5, deposito)->Calcola();

    IUNIVetrataPtr v = t.diagnosi->GetVetrate()->Add();
    // The glazing has no tree node, so its number is set well away from those of the nodes.
    v->SetID(p.tipoFinestra + 1000);
    v->SetU(1.1);
    v->SetEmissivita(0.84);
    IUNIFinestraPtr f = t.diagnosi->GetFinestre()->Add();
    f->SetID(p.tipoFinestra);
    f->GetSerramento1()->SetVetrata(v);
    f->GetSerramento1()->SetA(2);
    f->GetSerramento1()->SetAf(0.5);
    f->GetSerramento1()->SetU(1.4);
    f->Setggln(0.6);
    f->GetSottofinestra()->SetA(0.4);
    f->GetSottofinestra()->SetU(0.8);
    // The panel under the window is tied to the outer wall type. Its row in the report therefore
    // has the wall's identifier and the wall's description, with a name made from that of the
    // window.
    f->GetSottofinestra()->SetIDStruttura(p.muro);
    f->GetCassonetto()->SetA(0.3);
    f->GetCassonetto()->SetU(1.0);
    IUNIPonteTermicoPtr posa = t.diagnosi->GetPontiTermici()->Add();
    posa->SetID(p.pontePosa);
    posa->SetPsi(0.05);
    f->SetPonteTermico(posa);
    f->Setl(6);
    // The window is calculated once its frame, panel, box and perimeter bridge are all in place.
    // It has to be ready before a room surface uses it.
    f->Calcola();
    IUNIPonteTermicoPtr angolo = t.diagnosi->GetPontiTermici()->Add();
    angolo->SetID(p.angolo);
    angolo->SetPsi(0.1);
    IUNIPortaPtr porta = t.diagnosi->GetPorte()->Add();
    porta->SetID(p.porta);
    porta->SetU(2);

    // Unlike the other surfaces, this one is not calculated here: the window, the door and the
    // bridge are still to be added, and its net area depends on them.
    p.finestrata = superficie(camera, parete, 12);
    p.finestra = std::dynamic_pointer_cast<TUNIStrutturaFinestra>(p.finestrata->GetFinestre()->Add());
    p.finestra->SetFinestra(f);
    auto pp = p.finestrata->GetPorte()->Add();
    pp->SetPorta(porta);
    pp->SetArea(1.8);
    IUNIStrutturaPonteTermicoPtr b = p.finestrata->GetPontiTermici()->Add();
    // Two metres of the corner bridge at 0.1 make the 0,200 of the report. The window's own bridge
    // comes in through the window, 6 at 0.05, and makes 0,300.
    b->SetPonteTermico(angolo);
    b->SetLunghezza(2);
    p.finestrata->Calcola();
}

TEST_F(RelazioneDiagnosi, EnvelopeOfTheZone)
{
    InvolucroProva p;
    Involucro(*this, p);
    // A second zone of the unit, without rooms.
    const int notte = doc->AddTreeNode("Zona notte", sub1, document::tree::kZonaTermica, 2);
    // The second zone has an identifier and a node but no rooms. Moving to it from a full zone
    // shows whether rows and totals of the previous one are cleared.
    diagnosi->FindSubalterno(sub1)->GetZoneTermiche()->Add()->SetID(notte);
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    r->Edifici.First();
    r->Subalterni.First();
    ASSERT_EQ(r->CurrentZone->GetID(), zonaGiorno);

    // The areas worked out by the engine are turned into text with the report's own formatter,
    // three decimals, so the comparison does not depend on a rounding written by hand.
    auto n3 = [](double v) { return reports::FormatFloatVariant(Variant(v), 3); };
    const auto *sotto = p.finestra->GetSottofinestra().get();
    const auto *cass = p.finestra->GetCassonetto().get();
    using Righe_t = std::vector<std::vector<std::string>>;
    // ID, Descrizione, A, U, DescrizioneDiagnosi, Immagine. The same wall at
    // the same U in two rooms is one row; the partition toward a heated
    // room is left out; the panel and box go with the wall they sit in.
    const Righe_t strutture{
        {std::to_string(p.parete), "Parete finestrata", n3(p.finestrata->GetArea()), "0,400", "", "<null>"},
        {std::to_string(p.muro), "Muro esterno", "16,000", "0,500", "Mattoni pieni", "<null>"},
        {std::to_string(p.muro), "Muro esterno", "4,000", "0,800", "Mattoni pieni", "<null>"},
        {std::to_string(p.muro), "Sottofinestra Finestra tipo", n3(sotto->GetArea()), n3(sotto->GetU()),
         "Mattoni pieni", "<null>"},
        {std::to_string(p.tramezzo), "Tramezzo", "5,000", "1,200", "", "<null>"},
        {std::to_string(p.tipoFinestra), "Cassonetto Finestra tipo", n3(cass->GetArea()), n3(cass->GetU()),
         "Cassonetto non isolato", "<null>"},
        {std::to_string(p.porta), "Portoncino", "1,800", "2,000", "", "<null>"},
        {std::to_string(p.tipoFinestra), "Finestra tipo", n3(p.finestra->GetArea()), n3(p.finestra->GetU()),
         "Legno e vetrocamera", "<null>"}};
    // The order is part of the check. Opaque parts come first, by the position of their nodes,
    // with the panel after the wall it is tied to and the box in the window's place; the door
    // follows, and the windows close the list although their node comes before the door's.
    EXPECT_EQ(Righe(r->StruttureHT), strutture);
    // Psi holds length x psi: 2 m at 0.1 W/mK gives 0.2 W/K.
    EXPECT_EQ(Righe(r->PontiTermiciHt),
              (Righe_t{{std::to_string(p.angolo), "Angolo", "2,000", "0,200", "", "<null>"},
                       {std::to_string(p.pontePosa), "Posa serramento", "6,000", "0,300", "", "<null>"}}));
    // The total is rebuilt from its parts: the two walls, the panel, the partition toward the
    // cellar, the box, the door and the window. The partition of 8 toward the heated room is left
    // out here as well.
    const double area = p.finestrata->GetArea() + 16 + 4 + sotto->GetArea() + 5 + cass->GetArea() + 1.8 +
                        p.finestra->GetArea();
    EXPECT_EQ(Var(*r, "TotHtA"), n3(area));

    // The zone without rooms has nothing and no dispersing area: not the
    // previous zone's total.
    r->ZonaTermica.Next();
    ASSERT_EQ(r->CurrentZone->GetID(), notte);
    EXPECT_EQ(r->StruttureHT.RecordCount(), 0);
    EXPECT_EQ(r->PontiTermiciHt.RecordCount(), 0);
    EXPECT_EQ(Var(*r, "TotHtA"), "0,000");
    r->ZonaTermica.First();

    // The rooms of the unit's zone with their design temperatures.
    ASSERT_EQ(r->ZoneDispersioni.RecordCount(), 2);
    r->ZoneDispersioni.First();
    EXPECT_EQ(r->ZoneDispersioni.FieldByName("Descrizione").AsString(), "Zona giorno audit");
    const auto locali = Righe(r->Locali);
    ASSERT_EQ(locali.size(), 2u);
    EXPECT_EQ(locali[0][0], "Soggiorno");
    EXPECT_EQ(locali[0][1], "20,00");
    EXPECT_EQ(locali[1][0], "Camera");
    EXPECT_EQ(locali[1][1], "18,00");
    EXPECT_EQ(locali[1][5], "0,00");

    // A unit without zones: nothing of the previous zone is left.
    r->Subalterni.Next();
    EXPECT_EQ(r->ZoneDispersioni.RecordCount(), 0);
    EXPECT_EQ(r->Locali.RecordCount(), 0);
}

// A floor on the ground is printed with the equivalent U of its exchange
// with the ground, and its note says so ahead of the structure's own text:
// by the simplified factor, 0,45 x 0,5 = 0,225 W/m2K.
TEST_F(RelazioneDiagnosi, AFloorOnTheGroundSaysWhichUItPrints)
{
    InvolucroProva p;
    Involucro(*this, p);
    const int id = doc->AddTreeNode("Pavimento su terreno", NodoDiTipo(document::tree::kEdifici), 1, 8);
    Esegui("INSERT INTO Strutture (ID, Descrizione) VALUES (?, 'U calcolata dagli strati')", Variant(id));
    IUNIStrutturaPtr s = diagnosi->GetStrutture()->Add();
    s->SetID(id);
    s->SetTipo(TUNITipoStruttura::uetsPavimentoEsterno);
    s->SetU(0.5);
    auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(diagnosi->FindZonaTermica(zonaGiorno));
    // The first room of the zone is the one called "Soggiorno", created first by Involucro, which
    // must therefore have run before this line.
    auto ls = std::dynamic_pointer_cast<TUNILocaleStruttura>(z->GetLocali()->GetItem(0)->GetStrutture()->Add());
    ls->SetStruttura(s);
    ls->SetAreaLorda(20);
    ls->GetTerreno()->SetTipoTerreno(TUNITipoScambioTerreno::ueTerrenoAppoggiato);
    ls->Calcola();
    // The factor of 0,45 belongs to the simplified method. If the analytic calculation were on,
    // the expected 0,225 would not apply, so the test stops here instead of failing on the report.
    ASSERT_FALSE(diagnosi->GetCalcoloAnaliticoTerreno());
    ASSERT_NEAR(ls->GetU(), 0.225, 1e-12);

    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    r->Edifici.First();
    r->Subalterni.First();
    // The band is searched among the rows of the current zone, which is why the building and the
    // unit were selected first.
    ASSERT_TRUE(r->StruttureHT.Locate("ID", Variant(id)));
    EXPECT_EQ(r->StruttureHT.FieldByName("U").AsString(), "0,225");
    EXPECT_EQ(r->StruttureHT.FieldByName("DescrizioneDiagnosi").AsString(),
              "U: trasmittanza equivalente dello scambio con il terreno (metodo semplificato), non quella degli "
              "strati. U calcolata dagli strati");
    // A wall keeps its own note alone.
    ASSERT_TRUE(r->StruttureHT.Locate("ID", Variant(p.muro)));
    EXPECT_EQ(r->StruttureHT.FieldByName("DescrizioneDiagnosi").AsString(), "Mattoni pieni");
}

TEST_F(RelazioneDiagnosi, ASecondRunGivesTheSameContent)
{
    auto r = Stampa();
    // Takes the whole content of the report: the rows of each band with the filter off and the
    // value of each declared variable. Pictures enter only with their length, so the comparison
    // says nothing about two different charts of equal size.
    auto istantanea = [&] {
        std::vector<std::vector<std::vector<std::string>>> bande;
        for (framework::TMemData *b : r->Bands()) bande.push_back(Righe(*b));
        std::vector<std::string> variabili;
        for (const auto &[nome, def] : TStampaRelazioneDiagnosi::DeclaredVariables()) variabili.push_back(Var(*r, nome));
        return std::pair(bande, variabili);
    };
    ASSERT_NO_THROW(r->PrepareReportData());
    const auto prima = istantanea();
    // The same report object is prepared again, not a new one. Bands that were filled without
    // being emptied first would now hold their rows twice.
    ASSERT_NO_THROW(r->PrepareReportData());
    EXPECT_EQ(istantanea(), prima);
    // The number of bands is fixed here so that a band left out of Bands, and so out of the
    // comparison above, does not go unnoticed. Adding one to the report means changing this
    // figure.
    EXPECT_EQ(r->Bands().size(), 43u);
}

void BolletteEConsumi(RelazioneDiagnosi &t, int &gas)
{
    t.Esegui("INSERT INTO Combustibili (Nome, Stato, PCI, FP, FPrinn, Tipo) VALUES ('Gas prova', 0, 9.45, 1.05, 0, 2)");
    gas = t.Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    const IUNISubalternoPtr s2 = t.diagnosi->FindSubalterno(t.sub2);
    // Two bills with different quantities and prices, costing 80 and 300. The inequality is what
    // separates a mean of the prices, 0.90, from the price really paid, 380 / 400 = 0.95.
    for (const auto &[q, p] : {std::pair{100.0, 0.80}, std::pair{300.0, 1.00}}) {
        auto f = s2->GetFatture()->Add();
        f->SetIDCombustibile(gas);
        f->SetConsumo(q);
        f->SetPrezzo(p);
        f->SetCosto(q * p);
    }
    IUNICertificazionePtr c = t.diagnosi->GetCertificazioni()->FindByID(RelazioneDiagnosi::kCert);
    auto consumo = [&](int id, double teorico, double effettivo) {
        auto item = c->GetConsumiDiagnosi()->Add();
        item->SetIDCombustibile(id);
        item->SetConsumoTeorico(teorico);
        item->SetConsumoEffettivo(effettivo);
    };
    // Identifier 0 stands for electricity, which has no row among the fuels. Its actual
    // consumption is 0, the case in which no deviation can be worked out; the gas, with 1000
    // against 800, has one.
    consumo(0, 1000, 0);
    consumo(gas, 1000, 800);
}

TEST_F(RelazioneDiagnosi, BillsAndConsumptions)
{
    int gas = 0;
    BolletteEConsumi(*this, gas);
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    EXPECT_EQ(Var(*r, "Consumi"), "True");
    const auto consumi = Righe(r->Consumi);
    ASSERT_EQ(consumi.size(), 2u);
    db::TDataSet &t = r->Consumi;
    t.First();
    EXPECT_EQ(t.FieldByName("Vettore").AsString(), "Elettrico");
    EXPECT_EQ(t.FieldByName("UnitaConsumo").AsString(), "kWhel");
    EXPECT_NEAR(t.FieldByName("ConsumoTeoricoTep").AsFloat(), 0.187, 1e-12);
    // No actual consumption: no deviation, printed empty.
    EXPECT_TRUE(t.FieldByName("Scostamento").IsNull());
    t.Next();
    EXPECT_EQ(t.FieldByName("Vettore").AsString(), "Gas prova");
    EXPECT_EQ(t.FieldByName("UnitaConsumo").AsString(), "Nm\u00b3");
    EXPECT_NEAR(t.FieldByName("ConsumoTeoricoTep").AsFloat(), 0.8126, 5e-5);
    // The deviation is measured on the actual consumption: (1000 - 800) / 800 = 25%. Measured on
    // the theoretical one it would be 20.
    EXPECT_NEAR(t.FieldByName("Scostamento").AsFloat(), 25, 1e-9);

    // The bills of unit 2 (building B): one average row for the gas.
    r->Edifici.First();
    // The bills belong to unit 2, which is in the second building: the band has to be moved there
    // before its units are read.
    r->Edifici.Next();
    r->Subalterni.First();
    ASSERT_EQ(r->Subalterni.FieldByName("ID").AsInteger(), sub2);
    EXPECT_EQ(r->Fatture.RecordCount(), 2);
    ASSERT_EQ(r->FattureValoriMedi.RecordCount(), 1);
    db::TDataSet &m = r->FattureValoriMedi;
    EXPECT_EQ(m.FieldByName("NumElementi").AsInteger(), 2);
    // Quantities are printed with their unit, so this field is a text while the others are
    // numbers. The mean is (100 + 300) / 2 = 200.
    EXPECT_EQ(m.FieldByName("ConsumoMedio").AsString(), "200,00 [Nm\u00b3]");
    EXPECT_NEAR(m.FieldByName("PrezzoMedio").AsFloat(), 0.90, 1e-12);
    // Despite its name this field holds the sum of the two quantities, 400, not their mean. The
    // primary energy on the next line is instead that of the mean quantity, 200 x 9.45 x 1.05 =
    // 1984.5.
    EXPECT_NEAR(m.FieldByName("ValoreConsumoMedio").AsFloat(), 400, 1e-12);
    EXPECT_NEAR(m.FieldByName("ConsumoPrimario").AsFloat(), 200 * 9.45 * 1.05, 1e-9);
    r->Fatture.First();
    EXPECT_EQ(r->Fatture.FieldByName("Consumo").AsString(), "100,00 [Nm\u00b3]");
    // Its dates were never entered: none, not the engine's zero day.
    EXPECT_TRUE(r->Fatture.FieldByName("Dal").IsNull());
    EXPECT_TRUE(r->Fatture.FieldByName("Al").IsNull());

    // The charts sit in unit 2's own row, not the first unit's.
    ASSERT_TRUE(r->GraficiSubalterno.Locate("ID", Variant(sub2)));
    for (const char *g : {"ConsumoCombustibile", "CostoCombustibile", "prezzoUnitarioCombustibile"}) {
        const Bytes b = r->GraficiSubalterno.FieldByName(g).Value().AsBytes();
        QImage img;
        ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG")) << g;
        EXPECT_EQ(img.size(), QSize(544, 422));
    }
    // The primary energy of the bills' whole period beside what they cost: 100 Nm3 at 0,80 euro
    // and 300 at 1,00 are 380 euro, not the mean price 0,90 times 400 (360).
    EXPECT_EQ(r->GraficiSubalterno.FieldByName("ConsumoCombustibile").Value().AsBytes(),
              BarChartJpeg({double(std::lround(400 * 9.45 * 1.05))}, "Consumo", {}, "", {"Gas prova"}));
    // The picture is compared byte by byte with one drawn by the same function from the expected
    // figure. This shows which value went into the chart, which its size alone could not.
    EXPECT_EQ(r->GraficiSubalterno.FieldByName("CostoCombustibile").Value().AsBytes(),
              BarChartJpeg({380}, "Costo", {}, "", {"Gas prova"}));
    // Unit 1 has no bills: its row still holds a chart, drawn without any bar. Here only the
    // length is compared with that of an empty chart.
    ASSERT_TRUE(r->GraficiSubalterno.Locate("ID", Variant(sub1)));
    EXPECT_EQ(r->GraficiSubalterno.FieldByName("ConsumoCombustibile").Value().AsBytes().size(),
              BarChartJpeg({}, "Consumo", {}, "", {}).size());
}

// The boiler of the zone's plant burns the test gas: 945 kWh a month for
// heating at PCI 9.45 are 100 Nm3 a month; the other load of 1200 kWh on
// that gas counts among its other thermal uses.
TEST_F(RelazioneDiagnosi, ConsumptionSplitByUse)
{
    int gas = 0;
    BolletteEConsumi(*this, gas);
    ImpiantiProva p;
    Impianti(*this, p);
    Esegui("INSERT INTO Combustibili (Nome, Stato, Tipo) VALUES ('Senza PCI', 1, 3)");
    // This fuel has no heating value and a different Stato, so its unit is kg and not Nm³. Its
    // uses cannot be derived from energy, which is the last case checked.
    const int senzaPci = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    IUNICertificazionePtr cert = diagnosi->GetCertificazioni()->FindByID(kCert);
    // The first consumption is electricity at 0.25, the second the gas at 0.90. The fuel without
    // heating value is added after the loop and keeps no price.
    for (int i = 0; i < cert->GetConsumiDiagnosi()->GetCount(); ++i)
        cert->GetConsumiDiagnosi()->GetItem(i)->SetPrezzo(i == 0 ? 0.25 : 0.90);
    cert->GetConsumiDiagnosi()->Add()->SetIDCombustibile(senzaPci);
    // The engine's own fuel, and the other load burning it.
    IUNICombustibilePtr fuel = diagnosi->GetCombustibili()->Add();
    // The engine needs a fuel of its own with the same identifier as the database row: the boiler
    // below refers to it by number.
    fuel->SetID(gas);
    fuel->SetPCI(9.45);
    // Impianti gave the load to the test oil. Moving it to the gas puts its 1200 kWh in the row
    // being checked, under the other uses.
    Esegui("UPDATE Zone_CarichiTermici SET Combustibile = ?", Variant(gas));
    auto link = p.zona->GetCentraliTermiche()->GetItem(0);
    // With a factor of 1 in each month the zone bears the whole heating consumption of the plant,
    // so the figures below need no further share.
    for (int m = 1; m <= 12; ++m) link->SetFattore(TUNIServizio::ueServizioRiscaldamento, m, 1);
    for (auto g = link->GetCentraleTermica()->GetGeneratori(); int i : {0}) {
        auto caldaia = g->GetItem(i);
        // The helper adds the boiler before the pump and the collectors. The check on the
        // identifier stops the test if that order changes, before the gas is given to the wrong
        // generator.
        ASSERT_EQ(caldaia->GetID(), p.caldaia);
        caldaia->SetIDCombustibile(gas);
        for (int m = 1; m <= 12; ++m)
            caldaia->GetQgnin()->GetServizio(TUNIServizio::ueServizioRiscaldamento)->SetValue(m, 945);
    }

    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    const auto righe = Righe(r->DettaglioConsumi);
    ASSERT_EQ(righe.size(), 3u);
    framework::TMemData &d = r->DettaglioConsumi;
    d.First();
    EXPECT_EQ(d.FieldByName("Vettore").AsString(), "Elettrico");
    EXPECT_TRUE(d.FieldByName("Elettrico").AsBoolean());
    EXPECT_GT(d.FieldByName("GraficoConsumiElettrici").Value().AsBytes().size(), 0u);
    EXPECT_TRUE(d.FieldByName("GraficoConsumi").IsNull());
    // The same split as the audit results' detail window.
    const TConsumiPerUso el = ConsumiPerUso(doc->Connection.Database(), *cert, 0, 0.25);
    // The split comes from the same function that the detail window uses, and is compared with the
    // printed fields. The values are dereferenced without a check, so the test relies on
    // electricity having a figure for lighting and for the other uses.
    EXPECT_DOUBLE_EQ(d.FieldByName("ConsumoIlluminazione").AsFloat(), *el.Illuminazione);
    EXPECT_DOUBLE_EQ(d.FieldByName("CostoAltriUsi").AsFloat(), *el.CostoAltriUsi);

    d.Next();
    EXPECT_EQ(d.FieldByName("Vettore").AsString(), "Gas prova");
    EXPECT_FALSE(d.FieldByName("Elettrico").AsBoolean());
    EXPECT_EQ(d.FieldByName("Unita").AsString(), "Nm\u00b3");
    // 945 kWh a month at 9.45 are 100 units, so 1200 in a year, and at 0.90 they cost 1080.
    EXPECT_NEAR(d.FieldByName("ConsumoRiscaldamento").AsFloat(), 1200, 1e-9);
    EXPECT_NEAR(d.FieldByName("CostoRiscaldamento").AsFloat(), 1080, 1e-9);
    EXPECT_NEAR(d.FieldByName("ConsumoACS").AsFloat(), 0, 1e-12);
    // The load enters with its full annual energy, 1200 / 9.45 = about 127 units. Its recovery
    // factor of 0.3 does not reduce what it consumes.
    EXPECT_NEAR(d.FieldByName("ConsumoAltriUsi").AsFloat(), 1200 / 9.45, 1e-9);
    // A fuel has no lighting: either an empty field or a zero is accepted here. How it is printed
    // is checked on the page, where the cell must read "--".
    EXPECT_TRUE(d.FieldByName("ConsumoIlluminazione").IsNull() || d.FieldByName("ConsumoIlluminazione").AsFloat() == 0);
    const Bytes b = d.FieldByName("GraficoConsumi").Value().AsBytes();
    QImage img;
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG"));
    EXPECT_EQ(img.size(), QSize(544, 422));

    // Without its heating value a fuel's uses cannot be worked out: empty,
    // not a figure.
    d.Next();
    EXPECT_EQ(d.FieldByName("Vettore").AsString(), "Senza PCI");
    EXPECT_EQ(d.FieldByName("Unita").AsString(), "kg");
    EXPECT_TRUE(d.FieldByName("ConsumoRiscaldamento").IsNull());
    EXPECT_TRUE(d.FieldByName("ConsumoAltriUsi").IsNull());
}

// A results file of the chosen scenario with two measures; the indices are
// scaled by Scala so the audit and standard files differ.
std::string FileScenari(int Cert, int Scenario, int M1, int M2, double Scala, int Ritorno)
{
    // A plan of 31 years, from 0 to 30, with values that reveal their year: the saving is 10 times
    // the year and the flow the year less 5. For year 7 that makes 70 and 2. The TIR is written as
    // the text NAN, which must reach the report as an empty field.
    auto piano = [&] {
        std::string x = "<pianoEconomico>";
        for (int n = 0; n <= 30; ++n)
            x += "<anno><risparmio>" + std::to_string(10 * n) + "</risparmio><detrazione>1</detrazione><flusso>" +
                 std::to_string(n - 5) + "</flusso><flussoAttualizzato>0</flussoAttualizzato><VAN>2</VAN><TIR>NAN</TIR></anno>";
        return x + "</pianoEconomico>";
    };
    // The three energy indices and the CO2 are multiplied by the scale, the CO2 saved is not. With
    // 1 for the audit file and 2 for the standard one, each index of the report tells which file
    // it came from.
    auto indici = [&](double h, double w, double c) {
        return "<EPh>" + std::to_string(h * Scala) + "</EPh><EPw>" + std::to_string(w * Scala) + "</EPw><EPc>" +
               std::to_string(c * Scala) + "</EPc><CO2>" + std::to_string(5 * Scala) + "</CO2><CO2Risparmiata>1</CO2Risparmiata>";
    };
    // The two measures differ in identifier, kind and heating index; the other two indices are 20
    // and 4 for both. The scenario has its own, 60, 18 and 3, whose sum of 81 is the audit total.
    auto intervento = [&](int id, int tipo, double h) {
        return "<intervento><id>" + std::to_string(id) + "</id><tipo>" + std::to_string(tipo) +
               "</tipo><costo>1500.5</costo><detrazione>65</detrazione><detrazioneAnni>10</detrazioneAnni>" +
               indici(h, 20, 4) + "<tempoRitorno>" + std::to_string(Ritorno) + "</tempoRitorno>" + piano() +
               "</intervento>";
    };
    return "<?xml version=\"1.0\"?><calcoli><certificazione><id>" + std::to_string(Cert) +
           "</id><scenari><scenario><id>" + std::to_string(Scenario) + "</id>" + indici(60, 18, 3) +
           "<tempoRitorno>9</tempoRitorno>" + piano() + "<interventi>" + intervento(M1, 1, 80) +
           intervento(M2, 8, 70) + "</interventi></scenario></scenari></certificazione></calcoli>";
}

TEST_F(RelazioneDiagnosi, ChosenScenarioAndItsEconomicPlan)
{
    const int radice = NodoDiTipo(document::tree::kEdifici);
    const int scenario = doc->AddTreeNode("Scenario audit", radice, document::tree::kScenario, 40);
    const int cappotto = doc->AddTreeNode("Cappotto", scenario, 1, 1);
    const int caldaia = doc->AddTreeNode("Nuova caldaia", scenario, 1, 2);
    auto scrivi = [&](int indice, double scala, int seconda) {
        // The folder of the results may not exist yet in a new document, so it is created before
        // the file is opened; a stream on a missing folder would write nothing and raise no error.
        const std::string file = doc->GetCalcFileName(indice);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The stream is a temporary, closed and flushed at the end of the statement, so the report
        // prepared afterwards finds the file complete.
        std::ofstream(file) << FileScenari(kCert, scenario, cappotto, seconda, scala, 7);
    };
    // No scenario chosen: nothing, though the file is there.
    scrivi(document::rfScenariDiagnosi, 1, caldaia);
    {
        auto r = Stampa();
        ASSERT_NO_THROW(r->PrepareReportData());
        EXPECT_EQ(r->Interventi.RecordCount(), 0);
        EXPECT_EQ(r->InterventiCertificazione.RecordCount(), 0);
    }
    // Only the chosen scenario enters the report, and the choice is stored with the general data.
    // The report object is made again after it, as the earlier one was prepared without.
    Generali({{"ScenarioScelto", scenario}});
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    const auto interventi = Righe(r->Interventi);
    ASSERT_EQ(interventi.size(), 2u);
    r->Interventi.First();
    EXPECT_EQ(r->Interventi.FieldByName("NomeIntervento").AsString(), "Cappotto");
    EXPECT_EQ(r->Interventi.FieldByName("TipoIntervento").AsString(),
              "Coibentazione delle strutture opache verticali rivolte verso l'esterno");
    EXPECT_TRUE(r->Interventi.FieldByName("CoibentazioneStruttureOpVerticaliVersoEsterno").AsBoolean());
    EXPECT_DOUBLE_EQ(r->Interventi.FieldByName("CostoIntervento").AsFloat(), 1500.5);
    r->Interventi.Next();
    EXPECT_TRUE(r->Interventi.FieldByName("SostituzioneGeneratore").AsBoolean());
    EXPECT_FALSE(r->Interventi.FieldByName("CoibentazioneStruttureOpVerticaliVersoEsterno").AsBoolean());

    // Two measures and their total; without the standard file its columns stay empty.
    db::TDataSet &ic = r->InterventiCertificazione;
    // Two measures and a closing row of identifier 0. That row takes the indices of the scenario,
    // 60 + 18 + 3 = 81, and not the sum of the measures.
    ASSERT_EQ(ic.RecordCount(), 3);
    ic.Last();
    EXPECT_EQ(ic.FieldByName("ID").AsInteger(), 0);
    EXPECT_EQ(ic.FieldByName("Intervento").AsString(), "Totale interventi");
    EXPECT_DOUBLE_EQ(ic.FieldByName("EpDiagnosi").AsFloat(), 81);
    // Without the second file the standard columns must be null and not 0, which would read as a
    // building that consumes nothing and would make the deviation meaningless.
    EXPECT_TRUE(ic.FieldByName("EpCStandard").IsNull());
    EXPECT_TRUE(ic.FieldByName("ScartoEp").IsNull());
    ic.First();
    EXPECT_EQ(ic.FieldByName("Intervento").AsString(), "Cappotto");
    EXPECT_DOUBLE_EQ(ic.FieldByName("EpHDiagnosi").AsFloat(), 80);
    EXPECT_EQ(ic.FieldByName("TempoDiagnosi").AsInteger(), 7);
    const Bytes b = ic.FieldByName("GraficoPianoEconomico").Value().AsBytes();
    QImage img;
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG"));
    EXPECT_EQ(img.size(), QSize(600, 500));
    // The plan of the current measure: 31 years, the pay-back year marked.
    const auto piano = Righe(r->PianoEconomico);
    ASSERT_EQ(piano.size(), 31u);
    int evidenziate = 0;
    // The pay-back time of 7 years marks exactly one row, the one of year 7. Its values, 70 and 2,
    // come from the formulas of the results file and confirm that the mark is on the right year.
    for (r->PianoEconomico.First(); !r->PianoEconomico.Eof(); r->PianoEconomico.Next())
        if (r->PianoEconomico.FieldByName("RigaEvidenziata").AsBoolean()) {
            ++evidenziate;
            EXPECT_EQ(r->PianoEconomico.FieldByName("Anno").AsInteger(), 7);
            EXPECT_DOUBLE_EQ(r->PianoEconomico.FieldByName("Risparmio").AsFloat(), 70);
            EXPECT_DOUBLE_EQ(r->PianoEconomico.FieldByName("Flusso").AsFloat(), 2);
            EXPECT_TRUE(r->PianoEconomico.FieldByName("TIR").IsNull());
        }
    EXPECT_EQ(evidenziate, 1);

    // With the standard file: its own cooling index, and the deviations. Its
    // second measure is not in the audit file: skipped, no other row takes
    // its figures.
    scrivi(document::rfScenari, 2, caldaia + 1000);
    // The assignment destroys the previous report and its bands with it. The reference ic is no
    // longer usable from here on, which is why a new one, ic2, is taken.
    r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    db::TDataSet &ic2 = r->InterventiCertificazione;
    ASSERT_EQ(ic2.RecordCount(), 3);
    ic2.First();
    EXPECT_DOUBLE_EQ(ic2.FieldByName("EpCStandard").AsFloat(), 8);
    // The sum of the doubled indices, (80 + 20 + 4) x 2 = 208. The heating deviation compares 80
    // with 160 and gives -50.
    EXPECT_DOUBLE_EQ(ic2.FieldByName("EpStandard").AsFloat(), 208);
    EXPECT_DOUBLE_EQ(ic2.FieldByName("ScartoEpH").AsFloat(), -50);
    EXPECT_EQ(ic2.FieldByName("TempoStandard").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(ic2.FieldByName("EpHStandard").AsFloat(), 160);
    ic2.Next();
    EXPECT_EQ(ic2.FieldByName("Intervento").AsString(), "Nuova caldaia");
    EXPECT_TRUE(ic2.FieldByName("EpHStandard").IsNull());
    ic2.Last();
    // The total row takes the cooling index of the scenario, 3 x 2 = 6, though one of the measures
    // has no standard counterpart.
    EXPECT_DOUBLE_EQ(ic2.FieldByName("EpCStandard").AsFloat(), 6);
}

// One measure of every kind the detail shows, each with its scenario nodes:
// the new elements under the measure, RifID naming what they replace.
struct MisureProva {
    // Identifiers filled by Misure. The first group are the measures, the second the present
    // elements of the building beside the new ones that replace them.
    int scenario = 0, cappotto = 0, vuota = 0, infissi = 0, ventilazione = 0, caldaia = 0, tubi = 0, emissione = 0,
        solare = 0, fv = 0;
    int zona = 0, altraZona = 0, muro = 0, muroNuovo = 0, finestra = 0, finestraNuova = 0, centrale = 0,
        caldaiaVecchia = 0, caldaiaNuova = 0;
};

std::string FileMisure(int Cert, const MisureProva &m)
{
    std::string x = "<?xml version=\"1.0\"?><calcoli><certificazione><id>" + std::to_string(Cert) +
                    "</id><scenari><scenario><id>" + std::to_string(m.scenario) + "</id><interventi>";
    // Each measure with the number of its kind, which decides which detail band the report fills.
    // The results file holds no figures: the details are read from the scenario's nodes and
    // tables, so identifier and kind are enough.
    const std::pair<int, int> misure[] = {{m.cappotto, 1}, {m.vuota, 5},   {m.infissi, 6},   {m.ventilazione, 7},
                                          {m.caldaia, 8},  {m.tubi, 10},   {m.emissione, 11}, {m.solare, 12},
                                          {m.fv, 13}};
    for (const auto &[id, tipo] : misure)
        x += "<intervento><id>" + std::to_string(id) + "</id><tipo>" + std::to_string(tipo) + "</tipo></intervento>";
    return x + "</interventi></scenario></scenari></certificazione></calcoli>";
}

void Misure(RelazioneDiagnosi &t, MisureProva &m)
{
    const int radice = t.NodoDiTipo(document::tree::kEdifici);
    auto nodo = [&](const char *nome, int padre, int posizione, int rif = 0) {
        const int id = t.doc->AddTreeNode(nome, padre, 1, posizione);
        // The reference is written only when one is given. It leads from a new element to the one
        // it replaces, and through it the report finds the values before the measure.
        if (rif) t.Esegui("UPDATE Tree SET RifID = ? WHERE ID = ?", Variant::Array({Variant(rif), Variant(id)}));
        return id;
    };
    m.scenario = t.doc->AddTreeNode("Scenario audit", radice, document::tree::kScenario, 40);
    int pos = 1;
    // All the measures have the same name, so the checks can tell them apart only by identifier.
    // The positions grow from 1 in the order of the list.
    for (int *id : {&m.cappotto, &m.vuota, &m.infissi, &m.ventilazione, &m.caldaia, &m.tubi, &m.emissione, &m.solare,
                    &m.fv})
        *id = nodo("Misura", m.scenario, pos++);

    // The present building: a zone with one room, whose wall appears twice
    // (10 and 5 m2) and holds one window.
    m.zona = nodo("Zona nord", radice, 60);
    m.altraZona = nodo("Zona sud", radice, 61);
    const int stanza = nodo("Camera", m.zona, 1);
    t.Esegui("INSERT INTO [Zone] (ID, AltezzaLocali) VALUES (?, 1)", Variant(m.zona));
    t.Esegui("INSERT INTO [Zone] (ID, AltezzaLocali) VALUES (?, 1)", Variant(m.altraZona));
    t.Esegui("INSERT INTO Stanze (ID, ParentID) VALUES (?, ?)", Variant::Array({Variant(stanza), Variant(m.zona)}));
    m.muro = nodo("Muro in tufo", radice, 62);
    t.Esegui("INSERT INTO Strutture (ID, U) VALUES (?, 1.2)", Variant(m.muro));
    int parete = 0;
    // Net measures: the net area is Area; AreaNetta is kept with gross measures only.
    for (double area : {10.0, 5.0}) {
        // Two surfaces of the same wall. The gross area is 2 more than the net one in each, so the
        // expected 15 is the net sum and a report adding the gross areas would show 19.
        parete = nodo("Parete", stanza, 1);
        t.Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, StructID, AreaLorda, Area) VALUES (?, ?, ?, ?, ?)",
                 Variant::Array({Variant(parete), Variant(stanza), Variant(m.muro), Variant(area + 2), Variant(area)}));
    }
    m.finestra = nodo("Finestra in legno", radice, 64);
    const int vetro = nodo("Vetro singolo", radice, 66), vetroNuovo = nodo("Triplo vetro", radice, 67);
    t.Esegui("INSERT INTO Finestre (ID, Ug, Uf, U, AreaTotale, ID_Vetrata) VALUES (?, 5.7, 2.2, 4.9, 1.8, ?)",
             Variant::Array({Variant(m.finestra), Variant(vetro)}));
    const int serramento = nodo("Serramento", parete, 1);
    // After the loop, parete is the second surface, the one of 5: the window is placed there and
    // is the only one in the building.
    t.Esegui("INSERT INTO Stanze_Strutture_Serramenti (ID, ParentID, StructID) VALUES (?, ?, ?)",
             Variant::Array({Variant(serramento), Variant(parete), Variant(m.finestra)}));

    // Walls and windows replaced; a roof measure with nothing under it.
    m.muroNuovo = nodo("Muro con cappotto", m.cappotto, 1, m.muro);
    t.Esegui("INSERT INTO Strutture (ID, U) VALUES (?, 0.28)", Variant(m.muroNuovo));
    m.finestraNuova = nodo("Finestra in PVC", m.infissi, 1, m.finestra);
    t.Esegui("INSERT INTO Finestre (ID, Ug, Uf, U, AreaTotale, ID_Vetrata) VALUES (?, 0.6, 1.0, 0.9, 1.8, ?)",
             Variant::Array({Variant(m.finestraNuova), Variant(vetroNuovo)}));

    // Mechanical ventilation.
    const int vmc = nodo("VMC", m.ventilazione, 1, m.zona);
    t.Esegui("INSERT INTO ScenariVentilazione (ID, TipoVentilazione, EfficienzaReg_FCve, Preriscaldamento, "
             "TempImmissioneAriaInvernale, qvenight) VALUES (?, 1, 0.8, 1, 18, 120)",
             Variant(vmc));

    // The boiler of the present plant and its new one.
    m.centrale = nodo("Centrale", radice, 68);
    m.caldaiaVecchia = nodo("Caldaia vecchia", m.centrale, 1);
    t.Esegui("INSERT INTO GeneratoriTermici (ID, Tipologia, TipoSistema, Combustibile, Potenza, RTU100) "
             "VALUES (?, 1, 3, -1, 30, 85)",
             Variant(m.caldaiaVecchia));
    // The reference is between the two plants, not the two boilers. The old boiler is found as the
    // generator of the plant that the new one refers to.
    const int centraleNuova = nodo("Centrale", m.caldaia, 1, m.centrale);
    m.caldaiaNuova = nodo("Caldaia a condensazione", centraleNuova, 1);
    t.Esegui("INSERT INTO GeneratoriTermici (ID, Tipologia, TipoSistema, Combustibile, Potenza, RTU100) "
             "VALUES (?, 1, 1, -1, 24, 98)",
             Variant(m.caldaiaNuova));
    auto c = t.diagnosi->GetCentraliTermiche()->Add();
    c->SetID(m.centrale);
    // The present boiler has to exist in the audit engine too, in a plant with the same identifier
    // as its node.
    AsIntf<IUNIGeneratore>(c->GetGeneratori()->AddByName("GeneratoreCombustione"))->SetID(m.caldaiaVecchia);

    // The zone's present heating system (radiators on inner walls, zone
    // control, water at 70 C), then another zone's fan coils, stored last.
    const int sistema = 8101, altro = 8102;
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID, Servizio, TerminaliIndex, Regolazione, RegolazioneImpianto) "
             "VALUES (?, ?, 0, 2, 2, 1)",
             Variant::Array({Variant(sistema), Variant(m.zona)}));
    t.Esegui("INSERT INTO Distribuzione (IDSistema, Fluido, Tf) VALUES (?, 1, 70)", Variant(sistema));
    // This system belongs to the other zone and is stored after the first. A report that took the
    // last heating system found, without looking at the zone, would print its fan coils as the
    // north zone's present terminals.
    t.Esegui("INSERT INTO Zone_Sistemi (ID, ParentID, Servizio, TerminaliIndex, Regolazione) VALUES (?, ?, 0, 3, 3)",
             Variant::Array({Variant(altro), Variant(m.altraZona)}));
    // New pipes of the zone's system.
    t.Esegui("INSERT INTO Tubazioni (ID, Nome, U) VALUES (9101, 'Rame isolato', 0.35)");
    // The new pipes are tied to the system of the north zone, and the same number 9201 is used as
    // parent of the pipe row. The zone's name printed beside them is reached through this system.
    t.Esegui("INSERT INTO ScenariDistribuzione (ID, IDSistema) VALUES (9201, ?)", Variant(sistema));
    // The pipes' table keys its rows to a distribution row of the same identifier.
    t.Esegui("INSERT INTO Distribuzione (ID) VALUES (9201)");
    t.Esegui("INSERT INTO Distribuzione_Tubazioni (ParentID, TuboID, l, krh) VALUES (9201, 9101, 12.5, 0.4)");
    nodo("Zona nord", m.tubi, 1, m.zona);
    // Floor panels in the zone with radiators; a new system of the other
    // zone, which has no present heating system of its own order beyond it.
    const int nuovaEmissione = nodo("Zona nord", m.emissione, 1, m.zona);
    const int emissioneSud = nodo("Zona sud", m.emissione, 2, m.altraZona);
    t.Esegui("INSERT INTO Zone_Sistemi (ParentIDScenario, Servizio, TerminaliIndex, Regolazione, RegolazioneImpianto) "
             "VALUES (?, 0, 11, 3, 1)",
             Variant(nuovaEmissione));
    t.Esegui("INSERT INTO Zone_Sistemi (ParentIDScenario, Servizio, TerminaliIndex) VALUES (?, 0, 11)",
             Variant(emissioneSud));
    // The second new system of the south zone has no present one to be compared with: the zone has
    // a single heating system, already paired with the first. Its columns before the measure must
    // stay empty.
    t.Esegui("INSERT INTO Zone_Sistemi (ParentIDScenario, Servizio, TerminaliIndex) VALUES (?, 0, 12)",
             Variant(emissioneSud));

    // Solar collectors and a photovoltaic array.
    const int st = nodo("Centrale solare", m.solare, 1);
    t.Esegui("INSERT INTO GeneratoriTermici (ID, TipoCollettore, eta0, a1, a2, solInclinazione, solOrientamento, "
             "AreaCaptante) VALUES (?, 1, 0.78, 3.5, 0.015, 35, -10, 6)",
             Variant(nodo("Collettori", st, 1)));
    const int pv = nodo("Centrale elettrica", m.fv, 1);
    t.Esegui("INSERT INTO GeneratoriElettrici (ID, solInclinazione, solOrientamento, AreaCaptante, Potenza) "
             "VALUES (?, 20, 5, 18, 3)",
             Variant(nodo("Pannelli", pv, 1)));

    // The results file is written last because it lists the identifiers of the measures, which
    // exist only after the nodes have been created.
    const std::string file = t.doc->GetCalcFileName(document::rfScenariDiagnosi);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file) << FileMisure(RelazioneDiagnosi::kCert, m);
    t.Generali({{"ScenarioScelto", m.scenario}});
}

// Moves the measures' band to a measure, as the template does.
void VaiAMisura(TStampaRelazioneDiagnosi &r, int ID)
{
    // The search stops with the cursor on the measure wanted. It walks with First and Next, which
    // run the scroll handler, so the detail bands already belong to that measure when the function
    // returns.
    for (r.Interventi.First(); !r.Interventi.Eof(); r.Interventi.Next())
        if (r.Interventi.FieldByName("ID").AsInteger() == ID) return;
    // FAIL leaves this function only: the calling test records the failure and goes on with its
    // next checks.
    FAIL() << "measure " << ID << " not listed";
}

TEST_F(RelazioneDiagnosi, EachMeasureWithItsDetail)
{
    MisureProva m;
    Misure(*this, m);
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    ASSERT_EQ(r->Interventi.RecordCount(), 9);
    // The detail bands that are looked at for each measure. The one for the primary circuit is in
    // the list although no measure here is of its kind, and it must stay empty throughout.
    framework::TMemData *dettagli[] = {&r->StruttureIntervento, &r->InfissiIntervento, &r->VentilazioneIntervento,
                                       &r->GeneratoreIntervento, &r->SostituzionePrimariaIntervento,
                                       &r->SostituzioneUtenzaIntervento, &r->EmissioneIntervento,
                                       &r->InstallazioneSTIntervento, &r->InstallazioneFVIntervento};
    // Only the band of the current measure's kind has rows.
    const struct {
        int misura;
        framework::TMemData *banda;
        int righe;
    } casi[] = {{m.cappotto, &r->StruttureIntervento, 1},   {m.vuota, nullptr, 0},
                {m.infissi, &r->InfissiIntervento, 1},     {m.ventilazione, &r->VentilazioneIntervento, 1},
                {m.caldaia, &r->GeneratoreIntervento, 1},  {m.tubi, &r->SostituzioneUtenzaIntervento, 1},
                {m.emissione, &r->EmissioneIntervento, 3}, {m.solare, &r->InstallazioneSTIntervento, 1},
                {m.fv, &r->InstallazioneFVIntervento, 1}};
    for (const auto &c : casi) {
        VaiAMisura(*r, c.misura);
        // The bands are compared by address: the one expected must have its rows and the others
        // none. For the roof measure without elements the expected band is null, so every band
        // must be empty.
        for (framework::TMemData *b : dettagli)
            EXPECT_EQ(b->RecordCount(), b == c.banda ? c.righe : 0) << c.misura << " " << b->Name();
    }

    // The wall: its two room surfaces summed once, U before and after.
    VaiAMisura(*r, m.cappotto);
    db::TDataSet &s = r->StruttureIntervento;
    EXPECT_EQ(s.FieldByName("Descrizione").AsString(), "Muro in tufo");
    EXPECT_DOUBLE_EQ(s.FieldByName("Atot").AsFloat(), 15);
    EXPECT_DOUBLE_EQ(s.FieldByName("Uante").AsFloat(), 1.2);
    EXPECT_DOUBLE_EQ(s.FieldByName("Upost").AsFloat(), 0.28);

    VaiAMisura(*r, m.infissi);
    db::TDataSet &f = r->InfissiIntervento;
    EXPECT_EQ(f.FieldByName("Descrizione").AsString(), "Finestra in legno");
    // The names before and after are those of the glazing, reached through the window's
    // ID_Vetrata, and not the names of the two windows.
    EXPECT_EQ(f.FieldByName("StrutturaAnte").AsString(), "Vetro singolo");
    EXPECT_EQ(f.FieldByName("StrutturaPost").AsString(), "Triplo vetro");
    EXPECT_DOUBLE_EQ(f.FieldByName("TrasmittanzaVetroAnte").AsFloat(), 5.7);
    EXPECT_DOUBLE_EQ(f.FieldByName("TrasmittanzaFinestraPost").AsFloat(), 0.9);
    EXPECT_DOUBLE_EQ(f.FieldByName("AreaPost").AsFloat(), 1.8);

    VaiAMisura(*r, m.ventilazione);
    db::TDataSet &v = r->VentilazioneIntervento;
    EXPECT_EQ(v.FieldByName("TipoVentilazione").AsString(), "Meccanica");
    EXPECT_TRUE(v.FieldByName("VentilazioneNonNaturale").AsBoolean());
    EXPECT_TRUE(v.FieldByName("Preriscaldamento").AsBoolean());
    EXPECT_FALSE(v.FieldByName("Freecooling").AsBoolean());
    EXPECT_DOUBLE_EQ(v.FieldByName("FCVE").AsFloat(), 0.8);
    EXPECT_DOUBLE_EQ(v.FieldByName("PortataAria").AsFloat(), 120);

    VaiAMisura(*r, m.caldaia);
    db::TDataSet &g = r->GeneratoreIntervento;
    // The boiler's new row says heating only, the old one heating and hot water. The fuel is
    // stored as -1 in both and must be printed as "Gas naturale".
    EXPECT_EQ(g.FieldByName("TipoGeneratorePost").AsString(), "generatore a combustione");
    EXPECT_EQ(g.FieldByName("TipoGeneratoreAnte").AsString(), "generatore a combustione");
    EXPECT_EQ(g.FieldByName("VettorePost").AsString(), "Gas naturale");
    EXPECT_EQ(g.FieldByName("ServizioPost").AsString(), "Solo riscaldamento");
    EXPECT_EQ(g.FieldByName("ServizioAnte").AsString(), "Riscaldamento + acqua calda sanitaria");
    EXPECT_DOUBLE_EQ(g.FieldByName("PotNomInvernaleAnte").AsFloat(), 30);
    EXPECT_DOUBLE_EQ(g.FieldByName("RendInvernalePost").AsFloat(), 98);
    // Neither boiler cools, so the summer figures are a dash. These fields are texts for that
    // reason, while the winter ones are numbers.
    EXPECT_EQ(g.FieldByName("PotNomEstivoPost").AsString(), "-");
    EXPECT_EQ(g.FieldByName("RendEstivoAnte").AsString(), "-");

    VaiAMisura(*r, m.tubi);
    db::TDataSet &t = r->SostituzioneUtenzaIntervento;
    EXPECT_EQ(t.FieldByName("Descrizione").AsString(), "Rame isolato");
    EXPECT_EQ(t.FieldByName("Zona").AsString(), "Zona nord");
    EXPECT_DOUBLE_EQ(t.FieldByName("Trasmittanza").AsFloat(), 0.35);
    EXPECT_DOUBLE_EQ(t.FieldByName("Lunghezza").AsFloat(), 12.5);
    EXPECT_DOUBLE_EQ(t.FieldByName("Fattore").AsFloat(), 0.4);

    // The present emission of each new system is its own zone's: radiators
    // for the north zone, fan coils for the south one, and nothing for the
    // south zone's second new system, which replaces none.
    VaiAMisura(*r, m.emissione);
    db::TDataSet &e = r->EmissioneIntervento;
    e.First();
    EXPECT_EQ(e.FieldByName("TipoTerminalePost").AsString(), "Pannelli annegati a pavimento");
    EXPECT_EQ(e.FieldByName("TipoTerminaleAnte").AsString(), "Radiatori su parete interna");
    EXPECT_EQ(e.FieldByName("RegolazioneAnte").AsString(), "Solo di zona");
    EXPECT_EQ(e.FieldByName("RegolazionePost").AsString(), "Solo per singolo ambiente");
    // The efficiencies come from calculation tables, so only their order is checked: control by
    // room must do better than control by zone.
    EXPECT_GT(e.FieldByName("RendimentoEmissioneAnte").AsFloat(), 80);
    EXPECT_GT(e.FieldByName("RendimentoRegolazionePost").AsFloat(), e.FieldByName("RendimentoRegolazioneAnte").AsFloat());
    e.Next();
    EXPECT_EQ(e.FieldByName("TipoTerminaleAnte").AsString(), "Ventilconvettori");
    e.Next();
    EXPECT_EQ(e.FieldByName("TipoTerminalePost").AsString(), "Pannelli annegati a pavimento (isolati)");
    EXPECT_TRUE(e.FieldByName("TipoTerminaleAnte").IsNull());
    EXPECT_TRUE(e.FieldByName("RendimentoEmissioneAnte").IsNull());

    VaiAMisura(*r, m.solare);
    db::TDataSet &st = r->InstallazioneSTIntervento;
    EXPECT_EQ(st.FieldByName("ID").AsInteger(), m.solare);
    EXPECT_EQ(st.FieldByName("TipoCollettore").AsString(), "Piano vetrato");
    EXPECT_DOUBLE_EQ(st.FieldByName("etaCollettore").AsFloat(), 0.78);
    EXPECT_DOUBLE_EQ(st.FieldByName("SuperficeCollettore").AsFloat(), 6);
    VaiAMisura(*r, m.fv);
    db::TDataSet &pv = r->InstallazioneFVIntervento;
    EXPECT_EQ(pv.FieldByName("ID").AsInteger(), m.fv);
    EXPECT_DOUBLE_EQ(pv.FieldByName("PotenzaFV").AsFloat(), 3);
    EXPECT_DOUBLE_EQ(pv.FieldByName("OrientamentoFV").AsFloat(), 5);
}

TEST_F(RelazioneDiagnosi, ANewHeatPumpShowsItsSummerRatingWithTwoDecimals)
{
    MisureProva m;
    Misure(*this, m);
    // The new generator a heat pump for heating and cooling, without its
    // performance values.
    Esegui("UPDATE GeneratoriTermici SET Tipologia = 2, TipoSistema = 5, pdcPnc = 7.456, EER = 3.1, Combustibile = NULL "
           "WHERE ID = ?",
           Variant(m.caldaiaNuova));
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    VaiAMisura(*r, m.caldaia);
    db::TDataSet &g = r->GeneratoreIntervento;
    // The measure must still give its row: missing performance data leave the winter fields empty
    // and must not stop the report.
    ASSERT_EQ(g.RecordCount(), 1);
    EXPECT_EQ(g.FieldByName("TipoGeneratorePost").AsString(), "pompa di calore");
    // Without a fuel named it runs on electricity, as the engine reckons it.
    EXPECT_EQ(g.FieldByName("VettorePost").AsString(), "Energia elettrica");
    EXPECT_EQ(g.FieldByName("ServizioPost").AsString(), "Riscaldamento + raffrescamento");
    // 7.456 is rounded to two decimals and written with the comma, as is 3.1, which becomes 3,10.
    // The fields hold text, so the number of decimals is fixed by the report and not by the
    // template.
    EXPECT_EQ(g.FieldByName("PotNomEstivoPost").AsString(), "7,46");
    EXPECT_EQ(g.FieldByName("RendEstivoPost").AsString(), "3,10");
    // Without its performance values the engine cannot rate it: no winter
    // figures, and the report goes on.
    EXPECT_TRUE(g.FieldByName("PotNomInvernalePost").IsNull());
    // The boiler it replaces keeps its own figures.
    EXPECT_EQ(g.FieldByName("TipoGeneratoreAnte").AsString(), "generatore a combustione");
    EXPECT_EQ(g.FieldByName("PotNomEstivoAnte").AsString(), "-");
}

TEST_F(RelazioneDiagnosi, MeasuresDetailPrinted)
{
    MisureProva m;
    Misure(*this, m);
    auto r = Stampa();
    // CreateReport prepares the data and also writes the document, so here the template is
    // involved and not the bands alone.
    ASSERT_NO_THROW(r->CreateReport());
    const std::string pdf = dir + "/misure.pdf";
    EXPECT_GT(reports::testing::ScriviPdf(r->GetOutputFileName(), pdf), 1);
    // Reading the text needs an outside program. Where it is missing the test is skipped from this
    // point on, but the creation of the report and of the PDF has already been checked.
    if (!reports::testing::HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    const std::string testo = reports::testing::Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *atteso : {"Muro in tufo", "15,00", "1,200", "0,280", "Finestra in legno", "Triplo vetro",
                               "Meccanica", "120,00", "Gas naturale", "Solo riscaldamento", "98,00", "Rame isolato",
                               "12,50", "Radiatori su parete interna", "Pannelli annegati a pavimento",
                               "Ventilconvettori", "Piano vetrato", "0,780", "18,00"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // The guillemet opens the template's placeholders, so finding one in the text means that a
    // field was not filled.
    EXPECT_EQ(testo.find("\u00ab"), std::string::npos);
}

TEST_F(RelazioneDiagnosi, StandardAgainstDiagnosi)
{
    // The standard engine lists another certification first: the match is by ID.
    standard->GetCertificazioni()->Add()->SetID(kCert + 5);
    // The standard engine gets its own certification, building, unit and zone, under the same
    // identifiers as in the audit engine. The two calculations share no objects and are matched by
    // these numbers.
    IUNICertificazionePtr cs = standard->GetCertificazioni()->Add();
    cs->SetID(kCert);
    IUNIEdificioPtr e = standard->GetEdifici()->Add();
    e->SetID(edificioA);
    IUNISubalternoPtr s = e->GetSubalterni()->Add();
    s->SetID(sub1);
    cs->GetSubalterni()->Add()->SetIDSubalterno(sub1);
    auto zs = std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add());
    zs->SetID(zonaGiorno);
    zs->GetPeriodoRiscaldamento()->AddPeriodo(10, 15, 4, 15);
    auto zd = std::dynamic_pointer_cast<TUNIZonaTermica>(diagnosi->FindZonaTermica(zonaGiorno));
    ASSERT_TRUE(zd);
    // A sub-period of the heating season: the union keeps the season's days.
    zd->GetPeriodoRiscaldamentoeff()->AddPeriodo(11, 1, 11, 30);
    for (int m = 1; m <= 12; ++m) {
        // Four months of 100 against four of 80 give 400 and 320 in the year, and (320 - 400) /
        // 400 = -20%. The deviation is measured on the standard value.
        zs->GetQHtr()->SetValue(m, m <= 4 ? 100 : 0);  // 400 in the year
        zd->GetQHtr()->SetValue(m, m <= 4 ? 80 : 0);   // 320
    }
    auto r = Stampa();
    ASSERT_NO_THROW(r->PrepareReportData());
    ASSERT_EQ(r->Certificazioni.RecordCount(), 1);
    db::TDataSet &c = r->Certificazioni;
    EXPECT_DOUBLE_EQ(c.FieldByName("QHtrStandard").AsFloat(), 400);
    EXPECT_DOUBLE_EQ(c.FieldByName("QHtrDiagnosi").AsFloat(), 320);
    EXPECT_DOUBLE_EQ(c.FieldByName("QHtrScarto").AsFloat(), -20);
    // A Standard value of 0 gives no deviation.
    EXPECT_DOUBLE_EQ(c.FieldByName("QHveScarto").AsFloat(), 0);
    // The expected days are asked of the engine's own period. The season is required to be longer
    // than 30 days because the sub-period of November has exactly that many: otherwise the check
    // could not tell the whole season from the part.
    const int stagione = zs->GetPeriodoRiscaldamento()->GetNumeroGiorni();
    EXPECT_GT(stagione, 30);
    EXPECT_EQ(c.FieldByName("GiorniRiscaldamentoStandard").AsInteger(), stagione);
    EXPECT_EQ(c.FieldByName("GiorniRiscaldamentoDiagnosi").AsInteger(), stagione);
    EXPECT_TRUE(c.FieldByName("EsisteRiscaldamento").AsBoolean());
    EXPECT_FALSE(c.FieldByName("EsisteRaffrescamento").AsBoolean());
    const Bytes b = c.FieldByName("GraficoFabbInvInv").Value().AsBytes();
    QImage img;
    ASSERT_TRUE(img.loadFromData(b.data(), int(b.size()), "JPG"));
    EXPECT_EQ(img.size(), QSize(544, 422));
}

// The standard column, the theoretical consumption and the tep come from the
// calculation the prints use: a result the engine marked not valid carries
// the prints' notice on every page.
TEST_F(RelazioneDiagnosi, AResultNotValidCarriesThePrintsNotice)
{
    // The error is critical and goes to the standard engine, the one in the main slot, while the
    // audit engine stays as it was: the notice must appear on the audit report all the same.
    engine::AddUNIError(standard, engine::TUNIErrorLevel::ueErrorLevelCritical, engine::kErroreTabellaSchermatureMancante, 0, 0, 0);
    const std::string avviso = engine::InvalidResultNotice(doc->MissingForValidResult());
    // An empty notice would make the search below meaningless, as a blank header line could match
    // it.
    ASSERT_FALSE(avviso.empty());
    auto r = Stampa();
    ASSERT_NO_THROW(r->CreateReport());
    // The document is read back and its headers and footers are searched, since the notice has to
    // be repeated on the pages and not printed once in the text.
    const std::vector<std::string> righe =
        reports::testing::HeaderFooterLines(rtf::ReadRtf(reports::testing::ReadFile(r->GetOutputFileName())));
    EXPECT_NE(std::find(righe.begin(), righe.end(), avviso), righe.end());
}

TEST_F(RelazioneDiagnosi, PrintedToPdf)
{
    int gas = 0;
    BolletteEConsumi(*this, gas);
    ImpiantiProva impianti;
    Impianti(*this, impianti);
    // Must follow Impianti, which sets the zone that this helper adds to.
    ImpiantiAcsRaffrescamento(*this, impianti);
    InvolucroProva involucro;
    Involucro(*this, involucro);
    const int scenario = doc->AddTreeNode("Scenario audit", NodoDiTipo(document::tree::kEdifici),
                                          document::tree::kScenario, 40);
    const int cappotto = doc->AddTreeNode("Cappotto", scenario, 1, 1), caldaia = doc->AddTreeNode("Caldaia nuova", scenario, 1, 2);
    const std::string file = doc->GetCalcFileName(document::rfScenariDiagnosi);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The results are on file for the audit only. The plans printed are therefore three: one for
    // each of the two measures and one for the total.
    std::ofstream(file) << FileScenari(kCert, scenario, cappotto, caldaia, 1, 7);
    Generali({{"ScenarioScelto", scenario}});
    auto r = Stampa();
    ASSERT_NO_THROW(r->CreateReport());
    const std::string pdf = dir + "/relazione.pdf";
    EXPECT_GT(reports::testing::ScriviPdf(r->GetOutputFileName(), pdf), 1);
    // Both programs are asked for at once, because the text and the pictures are checked in the
    // same test.
    if (!reports::testing::HaProgramma("pdftotext") || !reports::testing::HaProgramma("pdfimages"))
        GTEST_SKIP() << "poppler-utils not installed";
    const std::string testo = reports::testing::Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *atteso : {"RELAZIONE DI DIAGNOSI ENERGETICA", "Milano", "Palazzina A", "Palazzina B", "Interno 2",
                               "Zona giorno audit", "Cantina", "Orizz.", "1, 2", "0,1870", "0,8126", "Gas prova",
                               "200,00 [Nm\u00b3]", "Confronto Standard",
                               // the zone's plants
                               "Radiatori in ghisa", "Zona + climatica", "Colonne montanti", "Caldaia murale",
                               "24,50", "Miscelatori", "Controllore di zona", "Canali isolati",
                               "Riscaldamento + acqua calda sanitaria", "Silicio policristallino", "Piano vetrato",
                               "Frigorifero", "Gasolio prova", "LED",
                               // the envelope
                               "Muro esterno", "Mattoni pieni", "Sottofinestra Finestra tipo", "Angolo", "0,200",
                               "Soggiorno", "20,00",
                               // consumptions by use
                               "Consumi teorici per uso", "Altri usi",
                               // the scenario
                               "Interventi di miglioramento", "Cappotto", "Sostituzione generatore di calore",
                               "Totale interventi", "Piano economico"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // Every field of the template is filled: none prints its placeholder.
    EXPECT_EQ(testo.find("\u00ab"), std::string::npos) << testo.substr(testo.find("\u00ab") == std::string::npos ? 0 : testo.find("\u00ab"), 80);
    // The deduction of a measure is an amount, headed as one.
    const size_t intestazione = testo.find("Detrazione      Anni");
    ASSERT_NE(intestazione, std::string::npos);
    // The units are printed on the line under the headings. That line is cut out and searched
    // alone, as the euro and the percent signs appear elsewhere in the report.
    const size_t riga = testo.find('\n', intestazione) + 1;
    const std::string unita = testo.substr(riga, testo.find('\n', riga) - riga);
    EXPECT_NE(unita.find("[\u20ac]"), std::string::npos) << unita;
    EXPECT_EQ(unita.find("[%]"), std::string::npos) << unita;
    // A fuel has no lighting: its cell says so with "--", not "( €)" nor a
    // value fewer than the columns; a bill without its dates shows none, not
    // the engine's zero day.
    EXPECT_EQ(testo.find("( \u20ac)"), std::string::npos);
    const size_t perUso = testo.find("Consumi teorici per uso");
    ASSERT_NE(perUso, std::string::npos);
    // The search starts from the heading of the chapter: the fuel's name has already appeared
    // earlier, among the bills and the consumptions.
    const size_t rigaFuel = testo.find("Gas prova", perUso);
    ASSERT_NE(rigaFuel, std::string::npos);
    const std::string rigaGas = testo.substr(rigaFuel, testo.find('\n', rigaFuel) - rigaFuel);
    // The last two characters of the row, trailing blanks apart, must be the two dashes of the
    // lighting column. It is the last cell, so a missing value would let the previous figure end
    // the row.
    EXPECT_EQ(rigaGas.substr(rigaGas.find_last_not_of(' ') - 1, 2), "--") << rigaGas;
    EXPECT_EQ(testo.find("30/12/1899"), std::string::npos);
    // Two header lines, then the climate charts (2), the Standard/Diagnosi
    // comparison (3), the consumptions by use (2), the three bill charts of
    // each of the three units (9) and the three economic plans.
    const std::string immagini = reports::testing::Uscita("pdfimages -list '" + pdf + "'");
    // pdfimages prints one line for each picture after its two header lines, so the lines are 2 +
    // 19 = 21. Units without bills count too, as their charts are drawn empty. A chart added to
    // the report changes this sum.
    EXPECT_EQ(std::count(immagini.begin(), immagini.end(), '\n'), 2 + 2 + 3 + 2 + 9 + 3) << immagini;
}

} // namespace
} // namespace kelvo::audit
