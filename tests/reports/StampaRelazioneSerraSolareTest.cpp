// The solar-greenhouse report on the small test building with an attached
// greenhouse: navigation, the balance with and without the greenhouse, the
// comparison and its chart, the performance and class scale, the template
// against the module, and the whole report printed to PDF.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "framework/AppConf.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/PdfProva.h"
#include "reports/ReportsTestSupport.h"
#include "reports/dmStampaDettaglioCalcoli.h"
#include "reports/dmStampaRelazioneSerraSolare.h"
#include "reports/template/TemplateEngine.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

namespace kelvo::editor {
namespace {

using reports::TStampaRelazioneSerraSolare;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;
using namespace kelvo::engine;
using Tabella = std::vector<std::vector<std::string>>;

// ---------------------------------------------------------------------------
// Rules without a document

TEST(RelazioneSerraSolareRegole, ImprovementOfGainsLossesAndNeed)
{
    // The sign depends on the index. For 0 and 2, which are gains, more with the greenhouse is
    // positive: (1200 / 1000 - 1) * 100 = 20 and (150 / 200 - 1) * 100 = -25. For 3 and 5, a loss
    // and the need, less is positive: (1 - 2500 / 4000) * 100 = 37.5. A zero in the Senza column
    // must give 0 and not a division by zero.
    const struct {
        int Indice;
        double Con, Senza, Atteso;
    } casi[] = {
        {0, 1200, 1000, 20},      // internal gains up by a fifth
        {2, 150, 200, -25},       // opaque solar gains lost to the greenhouse's shade
        {3, 800, 1000, 20},       // transmission down by a fifth
        {5, 2500, 4000, 37.5},    // need
        {4, 700, 0, 0},           // nothing without: no percentage
        {1, 0, 0, 0},
    };
    for (const auto &c : casi)
        EXPECT_NEAR(reports::Miglioramento(c.Indice, c.Con, c.Senza), c.Atteso, 1e-12) << c.Indice << " " << c.Con;
}

TEST(RelazioneSerraSolareRegole, AValueOnALimitTakesThatClassOnlyOnThe2015Scale)
{
    // Two finite limits and an open last class, so that a value above 20 still finds a row. The
    // flag decides whether a value equal to a limit stays in the class or moves to the next one.
    auto scala = [](bool incluso) {
        auto s = std::make_shared<TUNIClassificazioni>();
        s->SetLimiteIncluso(incluso);
        AddClassificazione(s, "A", 0, 10);
        AddClassificazione(s, "B", 0, 20);
        AddClassificazione(s, "C", 0, INFINITY);
        return s;
    };
    // The same value differs by scale exactly on the limits: 10 gives index 0 with the limit
    // included and 1 without, 20 gives 1 and 2. NAN compares false with any limit, and both scales
    // are expected to put it in the last class, index 2.
    const struct {
        bool Incluso;
        double V;
        int Atteso;
    } casi[] = {
        {true, 9.99, 0}, {true, 10, 0}, {true, 10.01, 1}, {true, 20, 1}, {true, 1e9, 2}, {true, NAN, 2},
        {false, 9.99, 0}, {false, 10, 1}, {false, 20, 2}, {false, 19.99, 1}, {false, NAN, 2},
    };
    for (const auto &c : casi)
        EXPECT_EQ(reports::IndiceClasse(*scala(c.Incluso), c.V), c.Atteso) << c.Incluso << " " << c.V;
}

// The rows down to Fino where a column of the picture holds that colour.
std::pair<int, int> Estensione(const QImage &img, int x, int Fino, QRgb colore)
{
    // Both ends are inclusive, so a height is last - first + 1. A column without the colour
    // returns {-1, -1}. The span runs from the first match to the last, whatever lies between
    // them. The mask drops the alpha byte of QRgb from the comparison.
    int primo = -1, ultimo = -1;
    for (int y = 0; y <= Fino; ++y)
        if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) {
            if (primo < 0) primo = y;
            ultimo = y;
        }
    return {primo, ultimo};
}

// The bars of one colour along a row: the centres of the runs of that colour.
std::vector<int> Barre(const QImage &img, int y, QRgb colore)
{
    // The x loop goes one step past the last column so that a run touching the right edge is
    // closed as well. The width test has to stand before the pixel call, because at that extra
    // step there is no pixel to read.
    std::vector<int> centri;
    int inizio = -1;
    for (int x = 0; x <= img.width(); ++x) {
        const bool dentro = x < img.width() && (img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF);
        if (dentro && inizio < 0) inizio = x;
        if (!dentro && inizio >= 0) {
            // Runs of 10 pixels or fewer are dropped, so thin marks of the same colour do not
            // count as bars. A run from 100 up to but not including 160 is 60 wide and gives the
            // centre 130.
            if (x - inizio > 10) centri.push_back((inizio + x) / 2);
            inizio = -1;
        }
    }
    return centri;
}

TEST(RelazioneSerraSolareRegole, TheChartHasTwelveBarsInTheRatioOfItsValues)
{
    // The pairs cover a bar that stays equal (1000, 1500), one that grows (400 to 600) and several
    // that shrink. The largest value, 3300, is the last one without the greenhouse and becomes the
    // reference for the heights below.
    const double senza[6] = {1000, 400, 200, 3000, 1500, 3300};
    const double con[6] = {1000, 600, 150, 2400, 1500, 2000};
    const QImage img = reports::GraficoMiglioramento(senza, con);
    ASSERT_EQ(img.width(), 1280);
    ASSERT_EQ(img.height(), 600);
    const QRgb rosso = qRgb(255, 0, 0), giallo = qRgb(255, 255, 0);
    // A row just above the base line crosses every bar.
    int base = -1;
    // The search climbs from the bottom and stops at the first row holding six runs of both
    // colours. It leaves base at -1 when there is none, which the assertion after it reports. That
    // match also keeps the indices 0 to 5 used on r and g within bounds.
    for (int y = img.height() - 1; y >= 0 && base < 0; --y)
        if (Barre(img, y, rosso).size() == 6 && Barre(img, y, giallo).size() == 6) base = y;
    ASSERT_GT(base, 0) << "no row crosses six red and six yellow bars";
    const std::vector<int> r = Barre(img, base, rosso), g = Barre(img, base, giallo);
    double altezze[2][6];
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(r[size_t(i)], g[size_t(i)]) << "the bar without the greenhouse comes first";
        // Each bar is measured in the column at its own centre and no lower than the base row, so
        // colour below the base line does not add to the height.
        const auto [r0, r1] = Estensione(img, r[size_t(i)], base, rosso);
        const auto [g0, g1] = Estensione(img, g[size_t(i)], base, giallo);
        altezze[0][i] = r1 - r0 + 1;
        altezze[1][i] = g1 - g0 + 1;
    }
    // Heights in proportion to the values (the tallest bar 3300), within two pixels.
    const double scala = altezze[0][5] / 3300;
    // The factor is pixels per unit, taken from the red bar of 3300. If that bar were 330 pixels
    // high the factor would be 0.1, and the yellow 2000 should then measure 200, give or take 2.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(altezze[0][i], senza[i] * scala, 2) << "red " << i;
        EXPECT_NEAR(altezze[1][i], con[i] * scala, 2) << "yellow " << i;
    }
    // The proportions would also hold on a chart a few pixels high, so the absolute height needs
    // its own check.
    EXPECT_GT(altezze[0][5], 300) << "the tallest bar uses the height of the chart";
}

TEST(RelazioneSerraSolareRegole, ClassArrowsGrowFromTheFirstToTheLastClass)
{
    // The width grows linearly from 240 for the first class to 400 for the last, whatever their
    // number. Class 3 of 8 gives 240 + 160 * 3 / 7 = 308.6, rounded to 309.
    const struct {
        int I, N, Larghezza;
    } casi[] = {{0, 10, 240}, {9, 10, 400}, {0, 8, 240}, {7, 8, 400}, {3, 8, 309}};
    // The colour goes in with blue in the high byte, while QRgb holds red there. Green sits in the
    // middle byte in both orders, so 0x99 comes back as 153 in qRgb(0, 153, 0).
    const int32_t verde = 0x00009900;  // 0x00BBGGRR
    for (const auto &c : casi) {
        SCOPED_TRACE(c.I);
        const QImage img = reports::FrecciaClasse(c.I, c.N, "A1", verde);
        ASSERT_EQ(img.width(), 850);
        ASSERT_EQ(img.height(), 100);
        const QRgb colore = qRgb(0, 153, 0);
        // Near the top edge the bar ends at w; at mid height the tip reaches w + 25.
        auto fine = [&](int y) {
            // Returns the last column of the row that has the bar's colour, or -1 when the row has
            // none.
            int ultimo = -1;
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) ultimo = x;
            return ultimo;
        };
        // The picture is drawn at two pixels per unit of width. For a width of 240 the bar ends
        // near pixel 479 and the tip near 529. For 400 the tip reaches 849, the last column of the
        // 850.
        EXPECT_NEAR(fine(1), 2 * c.Larghezza - 1, 2);
        EXPECT_NEAR(fine(50), 2 * (c.Larghezza + 25) - 1, 3);
        EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, colore & 0xFFFFFF);
        // The class name in white inside the bar.
        bool bianco = false;
        // The region searched lies well inside the narrowest bar, which is 480 pixels wide, so a
        // white pixel there belongs to the text and not to the background.
        for (int x = 20; x < 120 && !bianco; ++x)
            for (int y = 10; y < 90 && !bianco; ++y) bianco = (img.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
        EXPECT_TRUE(bianco);
    }
}

// ---------------------------------------------------------------------------
// The test building with a solar greenhouse on its south side

class RelazioneSerraSolare : public testing::EdificioProva {
public:
    // Owned by the fixture, while the framework gets a raw pointer to it in SetUp. It has to
    // outlive everything that reads the configuration during a test.
    std::unique_ptr<framework::TAppConf> conf;
    framework::testing::ScopedEnv tmp;
    // Tree identifiers set by AggiungiSerra: the greenhouse zone, its room, and the wall seen from
    // the living room. The tests use the first and the last to find the same objects in the engine
    // and in its copy.
    int serra = 0, localeSerra = 0, partizione = 0;

    void SetUp() override
    {
        // The base comes first because the directories and the document used by the following
        // lines are its members.
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        // The report reads the template from the application directory of the test. Working on a
        // copy lets one of the tests delete it without touching the source tree.
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/RelazioneSerraSolare.rtf",
                                   app + "/Template/RelazioneSerraSolare.rtf");
        std::filesystem::create_directories(dir + "/tmp");
        // Temporary files go under the directory of the test, which has to exist before the
        // variable points to it.
        tmp.Set("TMPDIR", dir + "/tmp");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        // The greenhouse is written to the project's tables before a test calls Calcola, so that
        // the calculation includes it.
        AggiungiSerra();
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object behind it is destroyed. In the opposite
        // order it would dangle between the two lines.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }

    // An unheated greenhouse zone outside the unit with one glazed room; the
    // living room has a partition of U 1.0 toward it, with a French window.
    void AggiungiSerra()
    {
        // The partition has an element of its own with U fixed at 1.0. The first test of the
        // fixture depends on that value when it checks the U of the wall after the greenhouse is
        // removed.
        const int pareti = NodoDiTipo(document::tree::kPareti);
        const int interna = Oggetto(doc->Strutture, "Parete verso serra", pareti, 50, 3,
                                    {{"Tipologia", 1}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 1.0}});
        // The other elements are taken from the base building by name, so renaming them there
        // breaks this setup.
        const int parete = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete esterna'").AsInteger();
        const int tetto = Valore("SELECT ID FROM Tree WHERE Nome = 'Copertura' AND Tipo = 50").AsInteger();
        const int finestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();
        // AddTreeNode returns the identifier of the new node, and the row inserted next uses it as
        // its own ID. Node and row belong together through that shared number, here and for the
        // room, the surfaces and the windows below.
        serra = doc->AddTreeNode("Serra solare", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                 document::tree::kZonaNonCalcolata, 1);
        // The NULL parent keeps the zone out of the unit, and Riscaldata 0 makes it unheated.
        Esegui("INSERT INTO [Zone] (ID, ParentID, Riscaldata, Tipo, Ricambi, Volume, Superficie) "
               "VALUES (?, NULL, 0, 3, 0.5, 30, 12)",
               serra);
        localeSerra = doc->AddTreeNode("Vano serra", serra, document::tree::kStanzaNonRiscaldata, 1);
        // The room has the same area and volume as its zone, 12 and 30, since it is the whole of
        // it.
        Esegui("INSERT INTO Stanze (ID, ParentID, Area, Volume) VALUES (?, ?, 12, 30)",
               Variant::Array({localeSerra, serra}));
        // Adds a surface to a room and returns its node, which a window can then take as parent.
        // The argument verso is the room on the other side, or null for a surface toward the
        // outside. Gross and net area receive the same number.
        auto superficie = [&](const std::string &nome, int stanza, int struttura, const Variant &verso, int esp,
                              double area, int pos) {
            const int id = doc->AddTreeNode(nome, stanza, document::tree::kStanzaStruttura, pos);
            Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, RoomID, StructID, Esposizione, AreaLorda, Area, Colore) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, 2)",
                   Variant::Array({id, stanza, verso, struttura, esp, area, area}));
            return id;
        };
        // The parameter superficie is the node of the surface that holds the window and hides the
        // lambda of that name. All windows use the base building's window element and an area of
        // 2.25.
        auto vetro = [&](const std::string &nome, int superficie, int pos) {
            const int id = doc->AddTreeNode(nome, superficie, document::tree::kFinestra, pos);
            Esegui("INSERT INTO Stanze_Strutture_Serramenti (ID, ParentID, StructID, Area) VALUES (?, ?, ?, 2.25)",
                   Variant::Array({id, superficie, finestra}));
        };
        // Four panes of 2.25 make 9 of the 15 of this wall glazed, which lets the sun into the
        // greenhouse.
        const int vetrata = superficie("Vetrata serra", localeSerra, parete, Variant::Null(), 1, 15, 1);
        for (int i = 1; i <= 4; ++i) vetro("Vetro serra " + std::to_string(i), vetrata, i);
        superficie("Copertura serra", localeSerra, tetto, Variant::Null(), 0, 12, 2);
        // The partition is entered twice with the same area of 20, once from each room, and each
        // entry names the other room as its far side. Keep the two in step when changing one.
        superficie("Muro verso soggiorno", localeSerra, interna, Variant(locale), 5, 20, 3);
        // The living room's side is the one whose identifier is kept, since it stays in the
        // building after the greenhouse is removed. The French window is attached to this side.
        partizione = superficie("Parete verso serra", locale, interna, Variant(localeSerra), 1, 20, 10);
        vetro("Porta finestra", partizione, 1);
    }

    // A fatal assertion returns from the function it stands in, so if the calculation throws, the
    // failure is recorded but the calling test goes on to its next line.
    void Calcola() { ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false)); }
    // Puts the document's certificate table on the test certificate before building the report, so
    // that this is the current record when the report picks its certificate. The order of the two
    // steps matters for that reason.
    std::unique_ptr<TStampaRelazioneSerraSolare> Stampa()
    {
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        doc->Certificazioni.Locate("ID", certificazione);
        return framework::TPrintBase::Create<TStampaRelazioneSerraSolare>(*doc);
    }
    // Null and empty variables both come back as an empty string, so a test comparing with ""
    // accepts either.
    static std::string Var(TStampaRelazioneSerraSolare &r, const std::string &nome)
    {
        const Variant v = r.EkRTF1.GetVariable(nome);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // The rows of a band as texts of the fields named, every row (filter off).
    static Tabella Righe(framework::TMemData &t, std::vector<std::string> campi)
    {
        // Filter and scroll handler are set aside so that the walk sees all records and moves no
        // dependent band. The handler goes first and comes back last, which keeps it silent while
        // the filter is switched too. The position of the cursor is not restored, so callers move
        // it themselves afterwards.
        const bool filtrata = t.Filtered();
        auto scroll = std::move(t.AfterScroll);
        // A moved-from function object is left in an unspecified state, so it is cleared
        // explicitly.
        t.AfterScroll = nullptr;
        if (filtrata) t.SetFiltered(false);
        Tabella r;
        for (t.First(); !t.Eof(); t.Next()) {
            std::vector<std::string> riga;
            for (const auto &c : campi) {
                const Variant v = t.FieldByName(c).Value();
                riga.push_back(v.IsNullOrEmpty() ? std::string() : v.AsString());
            }
            r.push_back(riga);
        }
        // The filter is switched on again only if it was on at the start, so a band that was not
        // filtered stays so.
        if (filtrata) t.SetFiltered(true);
        t.AfterScroll = std::move(scroll);
        return r;
    }
    static double Numero(framework::TMemData &t, const char *campo)
    {
        // A null field becomes NAN, which fails the equality and nearness checks. A value that is
        // missing therefore cannot pass for a 0.
        const db::TField &f = t.FieldByName(campo);
        return f.IsNull() ? NAN : f.AsFloat();
    }
    // The certificate's zones summed, each zone's series over its months.
    static double SommaZone(const IUNICertificazionePtr &c, IUNIDoubleCollectionPtr (TUNIZonaTermica::*serie)() const)
    {
        // The series is chosen by a pointer to a member of the concrete class, hence the cast from
        // the interface. Being a cast to a reference, it throws if a zone is of another type. The
        // tests compare this independent sum with the records of the report.
        double s = 0;
        const IUNISubalterniItemsPtr items = c->GetSubalterni();
        for (int i = 0; i < items->GetCount(); ++i) {
            const IUNIZoneTermichePtr zone = items->GetItem(i)->GetSubalterno()->GetZoneTermiche();
            for (int j = 0; j < zone->GetCount(); ++j)
                s += (dynamic_cast<TUNIZonaTermica &>(*zone->GetItem(j)).*serie)()->Sum();
        }
        return s;
    }
    IUNIEnginePtr CopiaSenzaSerre()
    {
        // Copies the current engine through its persistent form and removes the greenhouses from
        // the copy. A test has to call Calcola first, as the copy starts from what the document's
        // engine holds at that moment.
        IUNIEnginePtr e = doc->NewEngine();
        AsIntf<IXMLPersistent>(e)->Assign(doc->GetEngine());
        // An EXPECT, because the fatal assertions cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(e->RimuoviSerre());
        return e;
    }
};

TEST_F(RelazioneSerraSolare, TheGreenhouseIsCalculatedAndItsCopyLosesIt)
{
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    // Zones are looked up by their tree identifier, which is the same in the database, the engine
    // and its copies.
    const IUNIZonaTermicaPtr zs = e->FindZonaTermica(serra);
    ASSERT_TRUE(zs);
    EXPECT_TRUE(zs->IsSerraSolare());
    const auto &z = dynamic_cast<TUNIZonaTermica &>(*e->FindZonaTermica(zona));
    EXPECT_GT(z.GetQHsi()->Sum(), 0) << "the greenhouse gives the zone indirect solar gains";

    // The saved XML serves as a picture of the whole engine, so a change made through the copy to
    // anything that is saved would show up in the comparison after it.
    const std::string prima = e->GetXML();
    const IUNIEnginePtr copia = CopiaSenzaSerre();
    EXPECT_EQ(e->GetXML(), prima) << "the document's engine is left as it was";
    EXPECT_EQ(copia->FindZonaTermica(serra), nullptr);
    // The partition toward the greenhouse is now an external wall of U 1/(1 - 0.13 + 0.04).
    const IUNILocalePtr l = copia->FindLocale(locale);
    // Records that the wall was met. Without it the checks inside the loop would pass silently if
    // the partition had disappeared from the room.
    bool trovata = false;
    for (int i = 0; i < l->GetStrutture()->GetCount(); ++i) {
        const IUNILocaleStrutturaPtr s = l->GetStrutture()->GetItem(i);
        if (s->GetID() != partizione) continue;
        trovata = true;
        EXPECT_EQ(s->GetStruttura()->GetTipo(), TUNITipoStruttura::uetsPareteEsterna);
        // The original resistance is 1 / 1.0 = 1. Taking off an internal surface resistance of
        // 0.13 and adding the external 0.04 leaves 0.91, so U rises to about 1.099.
        EXPECT_NEAR(s->GetStruttura()->GetU(), 1 / 0.91, 1e-9);
        // Fatal, because the next line reads item 0.
        ASSERT_EQ(s->GetFinestre()->GetCount(), 1);
        // The window has a type of its own, which has to follow the wall from internal to
        // external.
        EXPECT_EQ(s->GetFinestre()->GetItem(0)->GetFinestra()->GetTipo(), TUNITipoStruttura::uetsPareteEsterna);
    }
    EXPECT_TRUE(trovata);
    const auto &zc = dynamic_cast<TUNIZonaTermica &>(*copia->FindZonaTermica(zona));
    EXPECT_NEAR(zc.GetQHsi()->Sum(), 0, 1e-9);
    EXPECT_GT(zc.GetQHnd()->Sum(), z.GetQHnd()->Sum()) << "without the greenhouse the zone needs more heat";

    // A copy without greenhouses answers False and saves as it was.
    const std::string senza = copia->GetXML();
    // The second copy is made from the first, which has no greenhouse left, to test the case where
    // there is nothing to remove.
    IUNIEnginePtr seconda = doc->NewEngine();
    AsIntf<IXMLPersistent>(seconda)->Assign(copia);
    EXPECT_FALSE(seconda->RimuoviSerre());
    EXPECT_EQ(seconda->GetXML(), senza);
}

TEST_F(RelazioneSerraSolare, WithoutACalculationTheReportStops)
{
    // Calcola is left out on purpose. The report can still be created in this state, and the error
    // is expected from CreateReport.
    auto r = Stampa();
    try {
        r->CreateReport();
        FAIL() << "no error";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Calcolo non ancora effettuato");
    }
}

TEST_F(RelazioneSerraSolare, NavigationOfACertificateWithOneZone)
{
    Calcola();
    auto r = Stampa();
    // The certificate is already resolved when the report is created, before anything is filled.
    ASSERT_TRUE(r->Certificazione);
    r->FillReport();
    EXPECT_EQ(Var(*r, "ZoneCount"), "1");
    // With a single zone the band has no extra row for the whole certificate. The test with two
    // zones covers that row.
    EXPECT_EQ(Righe(r->ZoneCalcoli, {"ID", "Descrizione"}), (Tabella{{std::to_string(zona), "Zona termica"}}));
    EXPECT_EQ(Righe(r->EdificiZone, {"ID"}).size(), 1u);
    EXPECT_EQ(Righe(r->SubalterniZone, {"ID"}), (Tabella{{std::to_string(subalterno)}}));
    // Righe walked ZoneCalcoli with its handler detached, so this is still the zone chosen by
    // FillReport.
    ASSERT_TRUE(r->Zona);
    EXPECT_EQ(r->Zona->GetID(), zona);
    EXPECT_EQ(Righe(r->Periodi, {"Descrizione", "Esteso"}), (Tabella{{"Periodo riscaldamento", "False"}}));
    EXPECT_EQ(Righe(r->seasonHa, {"tipo", "title", "titleLong"}), (Tabella{{"0", "H", "Riscaldamento"}}));
    // The zone's envelope came through the detail module's fills.
    EXPECT_FALSE(Righe(r->Dettaglio().StruttureHT, {"Descrizione"}).empty());
    EXPECT_FALSE(Var(*r, "TotHtH").empty());
    // The report and its detail module have separate template engines. The total has to reach the
    // report's own one with the same text.
    EXPECT_EQ(Var(*r, "TotHtH"), r->Dettaglio().EkRTF1.GetVariable("TotHtH").AsString());
    EXPECT_FALSE(Righe(r->Dettaglio().MesiQT, {"Mese"}).empty());
    EXPECT_EQ(Righe(r->Dettaglio().ZoneSerre, {"ID", "Descrizione"}),
              (Tabella{{std::to_string(serra), "Serra solare"}}));
    // No whole-certificate records in the monthly bands.
    for (auto *b : {&r->CalcoliConSerra, &r->CalcoliSenzaSerra})
        for (const auto &riga : Righe(*b, {"IDZona"})) EXPECT_EQ(riga[0], std::to_string(zona));
    // General data.
    EXPECT_EQ(Var(*r, "Comune"), "Milano");
    EXPECT_EQ(Var(*r, "DataConcessione"), "");
    EXPECT_EQ(Var(*r, "S_C"), Var(*r, "S"));
    EXPECT_EQ(Var(*r, "GradiGiorno"), "2404");
    // The ratio is compared as a number and to 1e-12, so the variable must hold the unrounded
    // quotient and leave rounding to the template.
    EXPECT_NEAR(r->EkRTF1.GetVariable("SV").AsFloat(),
                r->Certificazione->GetSuperficieDisperdente() / r->Certificazione->GetVolumeLordo(), 1e-12);
    EXPECT_EQ(Var(*r, "TMM1"), reports::FormatFloatVariant(Variant(testing::kTe[0]), 1));
}

TEST_F(RelazioneSerraSolare, GeneralDataOfTheSite)
{
    // The spaces around the street name check the trimming: the address has to come out as "Via
    // Roma 12, 20100". The general data are written before Calcola so that the calculation reads
    // them.
    Generali({{"Indirizzo", "  Via Roma  "}, {"Civico", "12"}, {"CAP", "20100"}, {"DataConcessione", 45000.0},
              {"NumConcessione", "77/B"}, {"Pubblico", true}});
    Calcola();
    auto r = Stampa();
    r->FillReport();
    EXPECT_EQ(Var(*r, "Ubicazione"), "Via Roma 12, 20100");
    // The date is stored as a count of days from 30/12/1899, so 45000 is 15 March 2023.
    EXPECT_EQ(Var(*r, "DataConcessione"), "15/03/2023");
    EXPECT_EQ(Var(*r, "NumConcessione"), "77/B");
    // The two flags are separate: a public building is not thereby one of public use.
    EXPECT_TRUE(r->EkRTF1.GetVariable("EdificioPubblico").AsBoolean());
    EXPECT_FALSE(r->EkRTF1.GetVariable("EdificioUsoPubblico").AsBoolean());
}

// The design temperatures and indoor humidities the project lacks print as
// missing, never as 0; those it has print as they are, a 0 as well.
TEST_F(RelazioneSerraSolare, MissingSiteDataPrintAsMissing)
{
    // The summer temperature of 0.0 is the telling value, as it must print as "0,0" while a null
    // prints as a dash. Temperatures have one decimal and humidities none.
    const struct {
        const char *Nome;
        Variant Inverno, Estate, UR, UREstiva;
        const char *Attese[4];
    } casi[] = {
        {"missing", Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
         {"\u2014", "\u2014", "\u2014", "\u2014"}},
        {"given", Variant(-5.0), Variant(0.0), Variant(50.0), Variant(60.0), {"-5,0", "0,0", "50", "60"}},
    };
    const char *const didascalie[] = {"Temperatura esterna di progetto invernale [\u00b0C]",
                                      "Temperatura esterna di progetto estiva [\u00b0C]",
                                      "Umidit\u00e0 relativa interna invernale [%]",
                                      "Umidit\u00e0 relativa interna estiva [%]"};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        Generali({{"TempEsterna", c.Inverno},
                  {"TempEsternaEstiva", c.Estate},
                  {"URInterna", c.UR},
                  {"UREstivaInterna", c.UREstiva}});
        Calcola();
        auto r = Stampa();
        ASSERT_NO_THROW(r->CreateReport());
        const std::string pdf = dir + "/sito.pdf";
        ScriviPdf(r->GetOutputFileName(), pdf);
        // The report and the PDF are produced before this point. Without the tool the skip leaves
        // the whole test, so the second case is not run.
        if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
        const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
        for (int i = 0; i < 4; ++i) {
            const size_t p = testo.find(didascalie[i]);
            ASSERT_NE(p, std::string::npos) << didascalie[i];
            // The value is what follows the caption on the same line. Caption length and positions
            // are both counted in bytes, so the accented letters do not shift the cut.
            const size_t inizio = p + std::string(didascalie[i]).size();
            std::string riga = testo.substr(inizio, testo.find('\n', p) - inizio);
            riga.erase(0, riga.find_first_not_of(' '));
            // On a line with no value the search returns npos, and npos + 1 wraps to 0, so the
            // erase leaves an empty string and the comparison fails with a clear message.
            riga.erase(riga.find_last_not_of(' ') + 1);
            EXPECT_EQ(riga, c.Attese[i]) << didascalie[i];
        }
    }
}

TEST_F(RelazioneSerraSolare, MonthlyBandsWithAndWithoutTheGreenhouse)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    const auto &z = dynamic_cast<TUNIZonaTermica &>(*doc->GetEngine()->FindZonaTermica(zona));
    const IUNIPeriodoPtr p = z.GetPeriodoRiscaldamento();
    int mesi = 0;
    // Counts the months with at least one heating day, adding each comparison as 0 or 1.
    for (int m = 1; m <= 12; ++m) mesi += p->GetGiorniMese(m) > 0;
    ASSERT_GT(mesi, 0);
    const Tabella con = Righe(r->CalcoliConSerra, {"Mese", "GG", "Totale"});
    // One record per heating month plus the total. A season that touches seven months gives eight
    // records.
    ASSERT_EQ(con.size(), size_t(mesi + 1));
    EXPECT_EQ(con.front()[0], "Gen");
    // The total has no month name and carries the days of the whole period.
    EXPECT_EQ(con.back(), (std::vector<std::string>{"", std::to_string(p->GetNumeroGiorni()), "True"}));
    // January with the greenhouse, as the zone holds it.
    r->CalcoliConSerra.SetFiltered(false);
    // The months run in calendar order, so with the filter off the first record is January, month
    // 1 in the series of the zone.
    r->CalcoliConSerra.First();
    EXPECT_DOUBLE_EQ(Numero(r->CalcoliConSerra, "Qsi"), z.GetQHsi()->GetValue(1));
    EXPECT_DOUBLE_EQ(Numero(r->CalcoliConSerra, "QHnd"), z.GetQHnd()->GetValue(1));
    EXPECT_DOUBLE_EQ(Numero(r->CalcoliConSerra, "etaH"), z.GetetaHgn()->GetValue(1));
    r->CalcoliConSerra.Last();
    EXPECT_DOUBLE_EQ(Numero(r->CalcoliConSerra, "QHnd"), z.GetQHnd()->Sum());
    // An outdoor temperature has no meaningful sum, so the total leaves it null, which Numero
    // turns into NAN.
    EXPECT_TRUE(std::isnan(Numero(r->CalcoliConSerra, "Te")));
    // Without: the copy's zone, and no greenhouse columns.
    EXPECT_EQ(r->CalcoliSenzaSerra.FindField("Qsi"), nullptr);
    const IUNIEnginePtr copia = CopiaSenzaSerre();
    const auto &zc = dynamic_cast<TUNIZonaTermica &>(*copia->FindZonaTermica(zona));
    r->CalcoliSenzaSerra.SetFiltered(false);
    r->CalcoliSenzaSerra.Last();
    // A tolerance is used here because this copy is a different one from the copy the report made
    // for itself.
    EXPECT_NEAR(Numero(r->CalcoliSenzaSerra, "QHnd"), zc.GetQHnd()->Sum(), 1e-6);
    EXPECT_GT(Numero(r->CalcoliSenzaSerra, "QHnd"), z.GetQHnd()->Sum());

    // A zone without heating days gives only its total record, of 0 days.
    const_cast<TUNIZonaTermica &>(z).GetPeriodoRiscaldamento()->Clear();
    // The heating period was emptied in the document's engine itself, and this call fills the band
    // again from it. The monthly records of the first fill must be gone, leaving the total alone.
    r->FillCalcoliMensili(r->CalcoliConSerra, r->Certificazione);
    EXPECT_EQ(Righe(r->CalcoliConSerra, {"IDZona", "GG", "Totale"}),
              (Tabella{{std::to_string(zona), "0", "True"}}));
}

TEST_F(RelazioneSerraSolare, TwoZonesAddTheWholeCertificateRows)
{
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    // A second zone of the unit, a copy of the first under another identifier.
    const IUNIZoneTermichePtr zone = e->FindSubalterno(subalterno)->GetZoneTermiche();
    // The zone is added after the calculation and takes over the results of the first, so no
    // second calculation is run.
    const IUNIZonaTermicaPtr seconda = zone->Add();
    std::dynamic_pointer_cast<IXMLPersistent>(seconda)->Assign(zone->GetItem(0));
    // The new identifier is set after the assignment, so that it is the one that remains. The
    // monthly bands are filtered by zone identifier, and two equal ones would mix their rows.
    seconda->SetID(9001);
    auto r = Stampa();
    r->FillReport();
    EXPECT_EQ(Var(*r, "ZoneCount"), "2");
    const Tabella zc = Righe(r->ZoneCalcoli, {"ID", "Descrizione"});
    // Two zones and the row of the whole certificate, which uses the identifier 0.
    ASSERT_EQ(zc.size(), 3u);
    EXPECT_EQ(zc[2], (std::vector<std::string>{"0", "Certificazione"}));
    // The whole-certificate total is the sum of the two zones' totals.
    const auto &z = dynamic_cast<TUNIZonaTermica &>(*e->FindZonaTermica(zona));
    // With the filter on, the band would show the records of one zone, and the last record would
    // not be the total of the certificate.
    r->CalcoliConSerra.SetFiltered(false);
    r->CalcoliConSerra.Last();
    EXPECT_EQ(r->CalcoliConSerra.FieldByName("IDZona").AsInteger(), 0);
    EXPECT_TRUE(r->CalcoliConSerra.FieldByName("Totale").AsBoolean());
    // Each zone adds its months of heating.
    double atteso = 0;
    for (const IUNIZonaTermicaPtr &zz : {e->FindZonaTermica(zona), seconda}) {
        const auto &t = dynamic_cast<TUNIZonaTermica &>(*zz);
        // Sums month by month because the certificate total takes from each zone the months in
        // which that zone is heated. The series of a zone could also hold values outside its
        // period.
        for (int m = 1; m <= 12; ++m)
            if (t.GetPeriodoRiscaldamento() && t.GetPeriodoRiscaldamento()->GetGiorniMese(m) > 0)
                atteso += t.GetQHnd()->GetValue(m);
    }
    // Shows that the second zone really entered the expected value, so a band that forgot it could
    // not pass.
    EXPECT_GT(atteso, z.GetQHnd()->Sum());
    EXPECT_NEAR(Numero(r->CalcoliConSerra, "QHnd"), atteso, 1e-6);
    EXPECT_TRUE(r->CalcoliConSerra.FieldByName("Te").IsNull());
    // Scrolling ZoneCalcoli narrows both bands to its zone.
    r->CalcoliConSerra.SetFiltered(true);
    // The move to the last row fires the scroll handler of ZoneCalcoli. That row has the
    // identifier 0, so both bands must now show the certificate's records.
    r->ZoneCalcoli.Last();
    for (auto *b : {&r->CalcoliConSerra, &r->CalcoliSenzaSerra}) {
        // An empty band would pass the loop below without a single check.
        ASSERT_FALSE(b->IsEmpty());
        for (b->First(); !b->Eof(); b->Next()) EXPECT_EQ(b->FieldByName("IDZona").AsInteger(), 0);
    }
}

TEST_F(RelazioneSerraSolare, ComparisonOfTheSums)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    // The order of the three records matters, since the rest of the test reaches them with First
    // and Next.
    const Tabella righe = Righe(r->Calcoli, {"Descrizione"});
    ASSERT_EQ(righe, (Tabella{{"In assenza di serra solare [kWh]"}, {"In presenza di serra solare [kWh]"},
                             {"Miglioramento [%]"}}));
    const IUNIEnginePtr copia = CopiaSenzaSerre();
    // The copy keeps the identifiers, so the same certificate is found in it by ID.
    const IUNICertificazionePtr senza = copia->GetCertificazioni()->FindByID(certificazione);
    r->Calcoli.First();
    EXPECT_NEAR(Numero(r->Calcoli, "QHnd"), SommaZone(senza, &TUNIZonaTermica::GetQHnd), 1e-6);
    EXPECT_NEAR(Numero(r->Calcoli, "QHtr"), SommaZone(senza, &TUNIZonaTermica::GetQHtr), 1e-6);
    // Both values are kept before the cursor moves, because the third record is checked against
    // the first two.
    const double qhndSenza = Numero(r->Calcoli, "QHnd"), qhtrSenza = Numero(r->Calcoli, "QHtr");
    r->Calcoli.Next();
    EXPECT_NEAR(Numero(r->Calcoli, "QHnd"), SommaZone(r->Certificazione, &TUNIZonaTermica::GetQHnd), 1e-6);
    const double qhndCon = Numero(r->Calcoli, "QHnd"), qhtrCon = Numero(r->Calcoli, "QHtr");
    r->Calcoli.Next();
    // Need and transmission are better when they fall, so the percentage is 1 - with / without. A
    // need going from 4000 to 2500 would give 37.5.
    EXPECT_NEAR(Numero(r->Calcoli, "QHnd"), (1 - qhndCon / qhndSenza) * 100, 1e-9);
    EXPECT_NEAR(Numero(r->Calcoli, "QHtr"), (1 - qhtrCon / qhtrSenza) * 100, 1e-9);
    EXPECT_GT(Numero(r->Calcoli, "QHnd"), 0) << "the greenhouse lowers the need";

    // The chart of the two records.
    const Bytes png = r->GetGraficoMiglioramento();
    QImage img;
    // Loading with an explicit PNG format checks the encoding of the bytes as well as the picture.
    ASSERT_TRUE(img.loadFromData(png.data(), int(png.size()), "PNG"));
    EXPECT_EQ(img.size(), QSize(1280, 600));
    // Placed 170 mm wide, its height in proportion.
    reports::tmpl::TImageFormatInfo info;
    // ImageFormat receives the pixel size and sets the printed size. Index 0 is the chart and
    // index 1 a class arrow.
    info.PixelWidth = 1280;
    info.PixelHeight = 600;
    r->ImageFormat(0, info);
    EXPECT_DOUBLE_EQ(info.Width, 170);
    // The expected height is 79.6875, the width of 170 times the ratio of the pixel sides.
    EXPECT_DOUBLE_EQ(info.Height, 170 * 600 / 1280.0);
    reports::tmpl::TImageFormatInfo freccia;
    freccia.PixelWidth = 850;
    freccia.PixelHeight = 100;
    r->ImageFormat(1, freccia);
    // The arrow goes from 850 by 100 pixels to 85 by 10, so its proportions are kept as well.
    EXPECT_DOUBLE_EQ(freccia.Width, 85);
    EXPECT_DOUBLE_EQ(freccia.Height, 10);
}

TEST_F(RelazioneSerraSolare, PerformanceAndClassScaleUnderThe2015Rules)
{
    Calcola();
    auto r = Stampa();
    r->FillReport();
    const Tabella p = Righe(r->Prestazioni, {"Parametro", "Udm", "ClasseSerraSi", "ClasseSerraNo"});
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0][0], "Indice di prestazione energetica globale (EPgl)");
    EXPECT_EQ(p[0][1], "kWh/m² anno");
    // The second row holds the energy class, which has no unit, and its result is in the two class
    // columns.
    EXPECT_EQ(p[1][1], "-");
    EXPECT_EQ(p[2][1], "kWh/anno");
    EXPECT_FALSE(p[1][2].empty());
    EXPECT_FALSE(p[1][3].empty());
    r->Prestazioni.First();
    EXPECT_DOUBLE_EQ(Numero(r->Prestazioni, "SerraSi"), r->Certificazione->GetEPglnren());
    // Two steps lead from the first row, the global index, past the class row to the yearly need.
    r->Prestazioni.Next();
    r->Prestazioni.Next();
    const double qhndSi = Numero(r->Prestazioni, "SerraSi"), qhndNo = Numero(r->Prestazioni, "SerraNo");
    EXPECT_NEAR(qhndSi, r->Certificazione->GetQHnd()->Sum(), 1e-6);
    EXPECT_GT(qhndNo, qhndSi);
    EXPECT_NEAR(Numero(r->Prestazioni, "Guadagno"), (1 - qhndSi / qhndNo) * 100, 1e-9);
    r->Prestazioni.Next();
    // The fourth row is the same need divided by the useful floor area of the certificate.
    EXPECT_NEAR(Numero(r->Prestazioni, "SerraNo"), qhndNo / r->Certificazione->GetSuperficieUtile(), 1e-9);

    // The 2015 scale: ten classes, the last carrying the limits of the one before it.
    const Tabella c = Righe(r->ClassiEnergetiche, {"EPlimSerraNo", "EPSerraSi", "EPSerraNo", "LastRecord"});
    ASSERT_EQ(c.size(), 10u);
    for (size_t i = 0; i + 1 < c.size(); ++i) EXPECT_EQ(c[i][3], "False") << i;
    EXPECT_EQ(c[9][3], "True");
    EXPECT_EQ(c[9][0], c[8][0]);
    // The limits print with two decimals, as the column beside them.
    for (const auto &riga : c) {
        // Accepts a comma or a point as the decimal separator. In "12,50" the separator is at 2
        // and the length is 5, so 5 - 2 - 1 = 2 decimals.
        const size_t virgola = riga[0].find_first_of(",.");
        EXPECT_TRUE(virgola != std::string::npos && riga[0].size() - virgola - 1 == 2) << riga[0];
    }
    // The index is printed beside the class it falls in, so on each side exactly one row of the
    // scale is filled.
    int si = 0, no = 0;
    for (const auto &riga : c) {
        si += !riga[1].empty();
        no += !riga[2].empty();
    }
    EXPECT_EQ(si, 1);
    EXPECT_EQ(no, 1);
    // The class of record 2 is the class of the row holding the index.
    const IUNIEnginePtr e = doc->GetEngine();
    // The class is worked out again on the document's engine, and its index must point to the
    // filled row of the scale and to the name shown in the second row of Prestazioni.
    const reports::TClasseCalcolata k = reports::CalcolaClasse(e, r->Certificazione, doc->Connection);
    EXPECT_FALSE(c[size_t(k.Indice)][1].empty());
    EXPECT_EQ(p[1][2], k.Scala->GetItem(k.Indice)->GetClasse());
    for (auto *b : {&r->ClassiEnergetiche}) {
        b->First();
        QImage img;
        const Bytes png = b->FieldByName("Immagine").AsBytes();
        ASSERT_TRUE(img.loadFromData(png.data(), int(png.size()), "PNG"));
        EXPECT_EQ(img.size(), QSize(850, 100));
    }
}

TEST_F(RelazioneSerraSolare, BeforeThe2015RulesANonResidentialCertificateIsClassedOnItsServices)
{
    // An application date before the 2015 rules, set before the calculation so that the engine
    // works under the older ones. The assertion on IsDM2015 confirms it.
    Generali({{"DataApplicazione", testing::kData2014}});
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    ASSERT_FALSE(e->IsDM2015());
    const IUNICertificazionePtr c = e->GetCertificazioni()->FindByID(certificazione);
    ASSERT_TRUE(c);
    // Classed on the engine's own category rules: the certificate's category made non-residential.
    c->SetClasse(TUNIClasse::uecE2);
    // A precondition of the test: with a residential category the cases below would not exercise
    // the rule for the other buildings.
    ASSERT_FALSE(e->IsClasseResidenziale(c->GetClasse()));
    const double risc = c->GetEPnrenServizio(TUNIServizio::ueServizioRiscaldamento);
    const double acs = c->GetEPnrenServizio(TUNIServizio::ueServizioAcquaCalda);
    // Without hot water production the certificate is classed on heating alone. With it, the index
    // is the sum of the two services. The last column is the argument that selects the matching
    // scale.
    const struct {
        int ProduzioneACS;
        double Valore;
        int Servizi;
    } casi[] = {{0, risc, 1}, {1, risc + acs, 3}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.ProduzioneACS);
        // The change is made in the database and nothing is calculated again, so CalcolaClasse has
        // to read the setting through the connection it is given.
        Esegui("UPDATE [Zone] SET ProduzioneACS = ? WHERE ID = ?", Variant::Array({caso.ProduzioneACS, zona}));
        const reports::TClasseCalcolata k = reports::CalcolaClasse(e, c, doc->Connection);
        EXPECT_DOUBLE_EQ(k.Valore, caso.Valore);
        const IUNIClassificazioniPtr atteso = e->GetClassificazione(c, caso.Servizi);
        ASSERT_EQ(k.Scala->GetCount(), atteso->GetCount());
        // The limits are compared one by one, since a scale for other services could have the same
        // number of classes.
        for (int i = 0; i < atteso->GetCount(); ++i)
            EXPECT_DOUBLE_EQ(k.Scala->GetItem(i)->GetLimite(), atteso->GetItem(i)->GetLimite()) << i;
        EXPECT_EQ(k.Indice, reports::IndiceClasse(*atteso, caso.Valore));
    }
}

TEST_F(RelazioneSerraSolare, TheReportLeavesTheDocumentsEngineAsItWasAlsoOnFailure)
{
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    const std::string prima = e->GetXML();
    {
        // The inner block destroys the first report before the second one is made, so the two do
        // not overlap on the same engine.
        auto r = Stampa();
        ASSERT_NO_THROW(r->CreateReport());
        EXPECT_FALSE(e->GetModoCertificazione());
        EXPECT_EQ(e->GetXML(), prima);
    }
    // The template gone: the run fails after the bands are filled.
    std::filesystem::remove(app + "/Template/RelazioneSerraSolare.rtf");
    // The second report is created normally, because the missing template is noticed only when
    // CreateReport needs it.
    auto r = Stampa();
    bool modoDurante = false;
    // This handler is a probe that notes the engine's mode while the records of the band are being
    // moved through. The flag must be seen true, otherwise finding it false after the failure
    // would prove nothing.
    r->Calcoli.AfterScroll = [&](db::TDataSet &) { modoDurante = e->GetModoCertificazione(); };
    EXPECT_THROW(r->CreateReport(), std::exception);
    EXPECT_TRUE(modoDurante) << "the engine is in certificate mode while the report fills";
    EXPECT_FALSE(e->GetModoCertificazione());
    EXPECT_EQ(e->GetXML(), prima);
}

TEST_F(RelazioneSerraSolare, TheTemplateUsesWhatTheModuleDeclaresAndAllOfIt)
{
    Calcola();
    auto r = Stampa();
    EXPECT_TRUE(r->EkRTF1.HasFunction("GetGraficoMiglioramento"));
    const std::vector<db::TDataSet *> bande = r->Bands();
    EXPECT_EQ(bande.size(), 26u) << "the 27 bands with the base's general data";
    // Finds a band without regard to case. DatiGen is not in the list returned by Bands, so it is
    // handled apart, and the result is null for an unknown name.
    auto banda = [&](const std::string &n) -> db::TDataSet * {
        for (db::TDataSet *b : bande)
            if (SameText(b->Name(), n)) return b;
        return SameText(n, "DatiGen") ? &r->DatiGen : nullptr;
    };
    const rtf::Document modello =
        rtf::ReadRtf(reports::testing::ReadFile(std::string(KELVO_SOURCE_DIR) + "/data/Template/RelazioneSerraSolare.rtf"));
    // Names are gathered in lower case, as the template may write them with different capitals.
    // The set is filled in the loop below and used for the opposite check at the end.
    std::set<std::string> usati;
    // First direction: what the template names must exist in the module as a band, a function, a
    // variable or a field.
    for (const reports::tmpl::TTemplateName &n : reports::tmpl::TemplateNames(modello, "RelazioneSerraSolare.rtf")) {
        usati.insert(Utf8Lower(n.Name));
        switch (n.Kind) {
        case reports::tmpl::TTemplateName::Band: EXPECT_TRUE(banda(n.Name)) << n.Name; break;
        case reports::tmpl::TTemplateName::Function: EXPECT_TRUE(r->EkRTF1.HasFunction(n.Name)) << n.Name; break;
        default: {
            // A name with a dot is split into band and field. A name without one is a plain
            // variable.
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
    // Second direction: what the module offers must appear in the template, so a field added to a
    // band without being printed makes the test fail.
    std::vector<std::string> richiesti{"PersonalFooter", "FooterCopyright", "GetGraficoMiglioramento"};
    for (const auto &[nome, iniziale] : TStampaRelazioneSerraSolare::VariabiliDichiarate()) richiesti.push_back(nome);
    // The keys the filters and handlers read.
    const std::set<std::string> interni{"id", "idedificio", "idsubalterno", "idzona", "idlocale", "idesplocale",
                                        "idesp", "periodi.esteso", "seasonha.tipo"};
    for (db::TDataSet *b : bande) {
        richiesti.push_back(b->Name());
        for (const auto &f : b->Fields()) {
            const std::string nome = b->Name() + "." + f->FieldName();
            // Keys are excluded in two ways, by field name in whatever band they occur, such as
            // IDZona, or for one band alone, such as Periodi.Esteso. A field named Esteso in
            // another band would still be required.
            if (!interni.count(Utf8Lower(f->FieldName())) && !interni.count(Utf8Lower(nome))) richiesti.push_back(nome);
        }
    }
    for (const std::string &n : richiesti)
        EXPECT_TRUE(usati.count(Utf8Lower(n))) << "RelazioneSerraSolare.rtf lacks " << n;
}

TEST_F(RelazioneSerraSolare, TheWholeReportPrints)
{
    Calcola();
    auto r = Stampa();
    ASSERT_NO_THROW(r->CreateReport());
    // The environment variable names a file to write the PDF to, for looking at it after the run.
    // Otherwise it goes to the directory of the test.
    const std::string pdf =
        std::getenv("KELVO_KEEP_PDF") ? std::string(std::getenv("KELVO_KEEP_PDF")) : dir + "/serra.pdf";
    ScriviPdf(r->GetOutputFileName(), pdf);
    // Checked after the PDF is written, so that without the tools the test still covers filling,
    // template and printing.
    if (!HaProgramma("pdftotext") || !HaProgramma("pdfimages")) GTEST_SKIP() << "poppler-utils not installed";
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *atteso : {"RELAZIONE TECNICA SULLA SERRA SOLARE", "Milano", "Zona termica", "Serra solare",
                               "In presenza di serra solare", "In assenza di serra solare", "Miglioramento [%]",
                               "Parete verso serra", "Fabbisogno energia primaria", "Gen"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    // The classes are in the second record of Prestazioni, whose texts are then searched in the
    // printed pages.
    r->Prestazioni.First();
    r->Prestazioni.Next();
    for (const char *campo : {"ClasseSerraSi", "ClasseSerraNo"})
        EXPECT_NE(testo.find(r->Prestazioni.FieldByName(campo).AsString()), std::string::npos) << campo;
    // The need of January with the greenhouse, as the zone holds it.
    const auto &z = dynamic_cast<TUNIZonaTermica &>(*doc->GetEngine()->FindZonaTermica(zona));
    // The number is formatted with thousands separators and two decimals before the search, since
    // the PDF holds text and not the value.
    const std::string gen = reports::FormatFloatPattern("#,##0.00", z.GetQHnd()->GetValue(1));
    EXPECT_NE(testo.find(gen), std::string::npos) << gen;
    // The chart and one arrow per class.
    const std::string immagini = Uscita("pdfimages -list '" + pdf + "'");
    int grafico = 0, frecce = 0;
    // Starts after the first newline, which skips the heading of the list, and then takes one line
    // at a time.
    for (size_t p = immagini.find('\n'); p != std::string::npos; p = immagini.find('\n', p + 1)) {
        const std::string riga = immagini.substr(p + 1, immagini.find('\n', p + 1) - p - 1);
        // The spaces around the numbers keep 600 from matching inside a longer number such as
        // 1600. Width and height must be on the same line to count as one picture.
        grafico += riga.find(" 1280 ") != std::string::npos && riga.find(" 600 ") != std::string::npos;
        frecce += riga.find(" 850 ") != std::string::npos && riga.find(" 100 ") != std::string::npos;
    }
    EXPECT_EQ(grafico, 1) << immagini;
    // Ten arrows for the ten classes of the 2015 scale.
    EXPECT_EQ(frecce, 10) << immagini;
    // The extracted text is long, so it is written out, and cut at 20000 bytes, only when a check
    // has failed.
    if (::testing::Test::HasFailure()) std::cout << testo.substr(0, 20000);
}

} // namespace
} // namespace kelvo::editor
