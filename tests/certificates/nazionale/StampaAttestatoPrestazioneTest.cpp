// The printed certificate's rules: classes, envelope quality, carriers, plants
// and cadastral data of the standard XML, and the texts made from fields.
#include "certificates/nazionale/StampaAttestatoPrestazione.h"
#include "certificates/CertificatesTestLocali.h"

#include <gtest/gtest.h>

#include <QImageReader>

#include <cmath>


using namespace kelvo;
using namespace kelvo::certificates;
using kelvo::engine::AddClassificazione;
using kelvo::engine::IUNIClassificazioniPtr;
using kelvo::engine::TUNIClassificazioni;
using F = kelvo::certificates::TTipoFonteEnergetica;

namespace {

using kelvo::certificates::prova::kInf;
using kelvo::certificates::prova::kNaN;

// Builds a scale from upper limits given in rising order and names the classes from A on. There
// are seven names, so no more than seven limits may be passed. A last limit of kInf leaves the
// worst class open. LimitIncluded decides whether a value equal to a limit still belongs to that
// class.
IUNIClassificazioniPtr Scala(const std::vector<double> &Limits, bool LimitIncluded)
{
    auto scale = std::make_shared<TUNIClassificazioni>();
    scale->SetLimiteIncluso(LimitIncluded);
    IUNIClassificazioniPtr s = scale;
    const char *names[] = {"A", "B", "C", "D", "E", "F", "G"};
    for (size_t i = 0; i < Limits.size(); ++i) AddClassificazione(s, names[i], 0xFF, Limits[i]);
    return s;
}

// Parses XML held in memory and hands the document to the caller, so a test needs no file on disk.
// Each test keeps the document in a local for as long as it reads the nodes.
std::unique_ptr<TXMLDocument> LoadXml(const std::string &Text)
{
    auto doc = std::make_unique<TXMLDocument>();
    doc->LoadFromBytes(Text, "");
    return doc;
}

} // namespace

// Two steps are tested as one: ClassificationValue picks or sums the services, then GetClassIndex
// finds the first class whose limit lies above the result. With excluded limits 60 + 20 = 80 is
// below neither 40 nor 80, so it lands in the third class, index 2.
TEST(StampaAttestatoTest, ClassIndexOfTheEarlierScale)
{
    const IUNIClassificazioniPtr scale = Scala({40, 80, 120, kInf}, false);
    struct Case {
        int Selection;
        double Heating, DHW;
        int Index;
    } cases[] = {
        {0, 60, 20, 2},   // 80 is not strictly above 80
        {1, 60, 20, 1},   // heating alone
        {2, 60, 20, 0},   // hot water alone
        {0, 0, 0, 0},     {0, 39.9, 0, 0}, {0, 100, 100, 3},
        {0, std::nan(""), 0, 3},  // nothing calculated: never the best class
    };
    // NaN compares below no limit, not even the infinite one, so index 3 for the NaN row is a
    // fallback to the last class and not an ordinary match.
    for (const Case &c : cases)
        EXPECT_EQ(GetClassIndex(scale, ClassificationValue(c.Selection, c.Heating, c.DHW)), c.Index)
            << c.Selection << " " << c.Heating << " " << c.DHW;
    // The mask has one bit for each service, 1 for heating and 2 for hot water, so selection 0,
    // which sums both, gives 3. A selection outside 0 to 2 gives -1.
    EXPECT_EQ(ClassificationServiceMask(0), 3);
    EXPECT_EQ(ClassificationServiceMask(1), 1);
    EXPECT_EQ(ClassificationServiceMask(2), 2);
    EXPECT_EQ(ClassificationServiceMask(3), -1);
}

// Here the limits are included, the opposite of the previous test: 40 is still A and 80 still B,
// while 80.01 moves on to C. A value that cannot be classified prints dashes, never a letter.
TEST(StampaAttestatoTest, BuildingClassOf2015FollowsTheScalesRule)
{
    const IUNIClassificazioniPtr scale = Scala({40, 80, 120, kInf}, true);
    EXPECT_EQ(ClasseEdificio2015(scale, 40), "A");
    EXPECT_EQ(ClasseEdificio2015(scale, 80), "B");
    EXPECT_EQ(ClasseEdificio2015(scale, 80.01), "C");
    EXPECT_EQ(ClasseEdificio2015(scale, 1000), "D");
    EXPECT_EQ(ClasseEdificio2015(scale, kNaN), "---");
    // A valid value is not enough: when the limits themselves are NaN there is no class to name,
    // so 50 gives dashes too.
    EXPECT_EQ(ClasseEdificio2015(Scala({kNaN, kNaN, kNaN, kNaN}, true), 50), "---");
}

// Quality is 0 for the best, 1 for the middle, 2 for the worst and -1 when it cannot be judged. In
// winter the second value is measured against the first: up to 50 is best, up to 1.7 times it (85)
// is middle, and anything above is worst. A limit that is NaN or infinite gives -1.
TEST(StampaAttestatoTest, EnvelopeQuality)
{
    EXPECT_EQ(WinterEnvelopeQuality(50, 50), 0);
    EXPECT_EQ(WinterEnvelopeQuality(50, 85), 1);
    EXPECT_EQ(WinterEnvelopeQuality(50, 85.001), 2);
    EXPECT_EQ(WinterEnvelopeQuality(kNaN, 10), -1);
    EXPECT_EQ(WinterEnvelopeQuality(kInf, 10), -1);

    // In summer each of the two values has its own threshold and the result follows how many are
    // exceeded: none gives 0, one gives 1, both give 2. It does not matter which one fails, as the
    // first and fourth rows show.
    EXPECT_EQ(SummerEnvelopeQuality(0.15, 0.03), 1);
    EXPECT_EQ(SummerEnvelopeQuality(0.10, 0.02), 0);
    EXPECT_EQ(SummerEnvelopeQuality(0.20, 0.05), 2);
    EXPECT_EQ(SummerEnvelopeQuality(0.10, 0.05), 1);
    EXPECT_EQ(SummerEnvelopeQuality(kNaN, 0.01), -1);
}

TEST(StampaAttestatoTest, QualityPictureFramesTheChosenThird)
{
    // The picture is three faces side by side, each 97 pixels wide, which makes the 291. The
    // sample points below are offsets from third * 97, so a picture of another size would need new
    // ones.
    const QImage smile = SmilePicture();
    EXPECT_EQ(smile.size(), QSize(291, 101));
    EXPECT_TRUE(QualityPicture(-1).isEmpty());
    for (int p = 0; p < 3; ++p) {
        const QByteArray jpeg = QualityPicture(p);
        ASSERT_FALSE(jpeg.isEmpty());
        // FF D8 are the bytes that open a JPEG stream, so this checks the encoding itself before
        // Qt decodes it.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
        QImage img;
        // These are ASSERTs because the pixel reads below need a decoded image of the full size;
        // going on without one would read outside it.
        ASSERT_TRUE(img.loadFromData(jpeg, "JPEG"));
        ASSERT_EQ(img.size(), QSize(291, 101));
        // The chosen third is framed (its left edge dark), nothing crosses it
        // (a point of its diagonal off the face stays white), and the other
        // faces fade (their colour lighter than the chosen one's face).
        for (int third = 0; third < 3; ++third) {
            // For the last third the samples fall at x = 197 for the edge, 208 for the diagonal
            // and 242 for the face. JPEG is lossy, so grey levels are held to wide thresholds and
            // not to exact colours.
            const int edge = qGray(img.pixel(third * 97 + 3, 50));
            const int diagonal = qGray(img.pixel(third * 97 + 14, 15));
            EXPECT_GT(diagonal, 200) << p << " " << third;
            if (third == p)
                EXPECT_LT(edge, 110) << p << " " << third;
            else
                EXPECT_GT(edge, 200) << p << " " << third;
            const QColor face = img.pixelColor(third * 97 + 48, 20), original = smile.pixelColor(third * 97 + 48, 20);
            if (third == p)
                EXPECT_LT(std::abs(face.lightness() - original.lightness()), 20) << p << " " << third;
            else
                EXPECT_GT(face.lightness(), original.lightness() + 40) << p << " " << third;
        }
    }
}

// Photovoltaic energy is set against grid electricity on the building's totals: 100 + 500 - 300 =
// 300 in either order. Netting zone by zone with a floor at zero would give 0 + 500 = 500 instead.
TEST(StampaAttestatoTest, CarriersDoNotDependOnTheZonesOrder)
{
    // Zone 1 uses more photovoltaic energy than its own grid need; zone 2 none.
    struct Zone {
        double Grid, PV;
    };
    const Zone z1{100, 300}, z2{500, 0};
    auto collect = [](const std::vector<Zone> &zones) {
        TFontiEnergetiche f;
        for (const Zone &z : zones) {
            f.AddToSource(F::feEnergiaElettrica, "kWh", z.Grid);
            f.AddSelfUsedPV(z.PV);
        }
        // Finish comes after the last zone, because the net grid quantity is known only when both
        // totals are complete.
        f.Finish();
        return f;
    };
    const TFontiEnergetiche a = collect({z1, z2}), b = collect({z2, z1});
    EXPECT_DOUBLE_EQ(a[F::feEnergiaElettrica].Quantity, 300);
    EXPECT_DOUBLE_EQ(b[F::feEnergiaElettrica].Quantity, 300);
    EXPECT_TRUE(a[F::feEnergiaElettrica].Used);
    // The photovoltaic row keeps its whole 300, and has a unit although AddSelfUsedPV is given
    // none.
    EXPECT_DOUBLE_EQ(a[F::feFotovoltaico].Quantity, 300);
    EXPECT_EQ(a[F::feFotovoltaico].UnitOfMeasure, "kWh");

    // More photovoltaic energy than grid electricity overall: not used at all.
    const TFontiEnergetiche c = collect({{100, 300}});
    // 100 - 300 would be negative; the quantity stops at 0 and the carrier is marked unused, so no
    // -200 can be printed.
    EXPECT_FALSE(c[F::feEnergiaElettrica].Used);
    EXPECT_EQ(c[F::feEnergiaElettrica].Quantity, 0);

    // A trace such as 1e-9 must not list a fuel as used. This object is read without a call to
    // Finish.
    TFontiEnergetiche d;
    d.AddToSource(F::feMetano, "Nm\u00B3", 1e-9);
    EXPECT_FALSE(d[F::feMetano].Used);
    // Template names need not follow the enumerator, as Biomasse3 shows, so they cannot be derived
    // from it.
    EXPECT_EQ(FonteTemplateName(F::feBiomasseGassose), "Biomasse3");
    EXPECT_EQ(FonteTemplateName(F::feAltro), "Altro");
}

// The description is updated in place. An empty one takes the fuel's name, a repeated name changes
// nothing, and a second, different name replaces the text with "Vari" instead of growing a list.
TEST(StampaAttestatoTest, OtherFuelsDescription)
{
    std::string d;
    MergeFuelDescription(d, "Olio di colza");
    EXPECT_EQ(d, "Olio di colza");
    MergeFuelDescription(d, "Olio di colza");
    EXPECT_EQ(d, "Olio di colza");
    MergeFuelDescription(d, "Sansa");
    EXPECT_EQ(d, "Vari");
}

// Longitude is passed first but latitude is printed first, with three decimals and a comma. Zero
// gets no hemisphere letter, which leaves the space before the semicolon, and a negative value
// keeps its minus sign beside S or W.
TEST(StampaAttestatoTest, Coordinates)
{
    EXPECT_EQ(FormatCoordinates(13.5123, 43.6171), "43,617 N; 13,512 E");
    EXPECT_EQ(FormatCoordinates(13.5123, 0), "0,000 ; 13,512 E");
    EXPECT_EQ(FormatCoordinates(-3.25, -12.5), "-12,500 S; -3,250 W");
}

TEST(StampaAttestatoTest, ReasonForTheCertificate)
{
    // Reason 3 marks both LOX and PPX and supplies its own caption. Reading a map with [] also
    // creates the key, so the empty NCX here does not show whether the function set it.
    auto v = RequestVariables(3, false, "");
    EXPECT_EQ(v["LOX"], "X");
    EXPECT_EQ(v["PPX"], "X");
    EXPECT_EQ(v["NCX"], "");
    EXPECT_EQ(v["CaptionAltro"], "Locazione");

    v = RequestVariables(0, false, "");
    EXPECT_EQ(v["NCX"], "X");
    EXPECT_EQ(v["PPX"], "");
    // count is used because it does not add the key, so it proves that no caption was set. It must
    // come before any read of that key with [].
    EXPECT_EQ(v.count("CaptionAltro"), 0u);

    // With the flag set, the typed text is printed for reason 4 alone; reason 1 and a missing
    // reason get the blank line of underscores. With neither reason nor flag the map is empty.
    v = RequestVariables(4, true, "Vendita all'asta");
    EXPECT_EQ(v["ALX"], "X");
    EXPECT_EQ(v["CaptionAltro"], "Vendita all'asta");
    EXPECT_EQ(RequestVariables(1, true, "x")["CaptionAltro"], "___________");
    EXPECT_EQ(RequestVariables(std::nullopt, true, "")["CaptionAltro"], "___________");
    EXPECT_TRUE(RequestVariables(std::nullopt, false, "").empty());
}

// Both parts are trimmed, and the line break appears only when both are present, so a lone phone
// or address leaves no empty line.
TEST(StampaAttestatoTest, PhoneAndMail)
{
    EXPECT_EQ(PhoneAndMail("", "a@b.it"), "a@b.it");
    EXPECT_EQ(PhoneAndMail(" 071 123 ", ""), "071 123");
    EXPECT_EQ(PhoneAndMail("071", "a@b.it"), "071\na@b.it");
}

TEST(StampaAttestatoTest, PlantsFromTheStandardXml)
{
    const auto doc = LoadXml(R"(<?xml version="1.0"?>
<ape2015><datiImpianti>
  <climatizzazioneInvernale>
    <impianto><tipoImpianto>Caldaia</tipoImpianto><annoInstallazione>2010</annoInstallazione>
      <codiceCatastoRegionaleImpiantiTermici>ABC123</codiceCatastoRegionaleImpiantiTermici>
      <vettoriEnergeticiUtilizzati><vettore>1</vettore><vettore>8</vettore></vettoriEnergeticiUtilizzati>
      <potenzaNominale>24.5</potenzaNominale></impianto>
    <impiantoSimulato>Generatore simulato</impiantoSimulato>
    <impianto><descrizioneImpianto>Pompa di calore</descrizioneImpianto><tipoImpianto>PdC</tipoImpianto>
      <annoInstallazione>1000</annoInstallazione>
      <vettoriEnergeticiUtilizzati><vettore>0</vettore><vettore>27</vettore></vettoriEnergeticiUtilizzati>
      <potenzaNominale>0</potenzaNominale></impianto>
    <nota>ignorata</nota>
  </climatizzazioneInvernale>
  <climatizzazioneEstiva><impiantoSimulato>Simulato</impiantoSimulato></climatizzazioneEstiva>
</datiImpianti></ape2015>)");
    const IXMLNodePtr impianti = doc->EnsureRoot()->FindChild("datiImpianti");
    const std::vector<TPlantRecord> h = FillPlantBand(impianti, "climatizzazioneInvernale");
    // Real and simulated plants become records in document order, and the nota element is skipped,
    // which leaves three. The size is an ASSERT because the records are indexed below.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].Descrizione, "Caldaia");
    EXPECT_EQ(h[0].Anno.AsInteger(), 2010);
    EXPECT_EQ(h[0].CodiceCatasto, "ABC123");
    // Carrier codes are turned into names and joined with commas. In the third plant code 27 has
    // no name and is dropped without leaving a stray comma.
    EXPECT_EQ(h[0].Vettore, "Gas naturale, Solare fotovoltaico");
    EXPECT_DOUBLE_EQ(h[0].Potenza.AsFloat(), 24.5);
    EXPECT_EQ(h[1].Descrizione, "Generatore simulato");
    EXPECT_TRUE(h[1].Potenza.IsNull());
    EXPECT_EQ(h[2].Descrizione, "Pompa di calore");
    EXPECT_EQ(h[2].Vettore, "Energia elettrica da rete");
    // A power of 0 is treated like a missing one: the field stays null, so no zero is printed as
    // if it were a rating.
    EXPECT_TRUE(h[2].Potenza.IsNull());
    // The file's 1000 is a year not given.
    EXPECT_TRUE(h[2].Anno.IsNull());
    EXPECT_EQ(FillPlantBand(impianti, "climatizzazioneEstiva").size(), 1u);
    EXPECT_TRUE(FillPlantBand(impianti, "illuminazione").empty());
    // A null parent or an absent service gives an empty list, so callers need no check of their
    // own. Carrier names exist for codes 0 to 13.
    EXPECT_TRUE(FillPlantBand(nullptr, "climatizzazioneInvernale").empty());
    EXPECT_EQ(CarrierName(13), "Altro");
    EXPECT_EQ(CarrierName(14), "");
    EXPECT_EQ(CarrierName(-1), "");
}

TEST(StampaAttestatoTest, CadastralDataFromTheStandardXml)
{
    std::string others;
    // Twenty-five units, 100 to 124, are more than the boxes left for them, so the cut at the end
    // of the form is exercised.
    for (int i = 0; i < 25; ++i) others += "<altriSubalterni>" + std::to_string(100 + i) + "</altriSubalterni>";
    const auto doc = LoadXml(R"(<ape2015><datiGenerali><datiIdentificativi><catasto><datiCatastali>
<sezione>A</sezione><foglio>12</foglio><particella>345</particella>
<subalterni><da>1</da><a>4</a><da>7</da><a>9</a><da>6</da><a>6</a></subalterni>)" + others +
                             R"(</datiCatastali></catasto></datiIdentificativi></datiGenerali></ape2015>)");
    auto v = CadastralVariables(doc->EnsureRoot());
    EXPECT_EQ(v["Sezione"], "A");
    EXPECT_EQ(v["Foglio"], "12");
    EXPECT_EQ(v["Particella"], "345");
    // Each da/a pair takes two boxes, start then end, so 1-4, 7-9 and 6-6 fill boxes 1 to 6.
    EXPECT_EQ(v["Sub1"], "1");
    EXPECT_EQ(v["Sub2"], "4");
    EXPECT_EQ(v["Sub3"], "7");
    EXPECT_EQ(v["Sub4"], "9");
    // A run of one unit is printed once.
    EXPECT_EQ(v["Sub5"], "6");
    EXPECT_EQ(v["Sub6"], "");
    // Single units start at box 9 even though only three pairs were given. Boxes 9 to 28 hold
    // twenty of them, 100 to 119, and 120 to 124 are dropped.
    EXPECT_EQ(v["Sub9"], "100");
    // The form has 28 boxes: the further sub-units are left out, not an error.
    EXPECT_EQ(v["Sub28"], "119");
    EXPECT_EQ(v.count("Sub29"), 0u);

    // Without the "catasto" level the data sit directly under the identification.
    const auto flat = LoadXml(R"(<ape2015><datiGenerali><datiIdentificativi><datiCatastali>
<foglio>3</foglio></datiCatastali></datiIdentificativi></datiGenerali></ape2015>)");
    EXPECT_EQ(CadastralVariables(flat->EnsureRoot())["Foglio"], "3");
    const auto none = LoadXml("<ape2015/>");
    EXPECT_TRUE(CadastralVariables(none->EnsureRoot()).empty());
}

TEST(StampaAttestatoTest, ImprovementsOfTheList)
{
    const std::string generatore = "sostituzione generatore di calore";
    std::string xml = "<Root><Interventi>";
    xml += "<I><Nome>" + generatore + "</Nome><Ris>1</Ris><Q>55.25</Q><Classe>B</Classe><TR>8</TR></I>";
    xml += "<I><Nome>Tinteggiatura</Nome><Ris>0</Ris><Q>70</Q></I>";
    xml += "<I><Nome>Installazione impianto solare termico</Nome><Ris>0</Ris></I>";
    xml += "<I><Nome></Nome><Q>1</Q></I>";
    // Rows 5 to 8 carry their own position as performance, so a row printed in the wrong place
    // would show the wrong number.
    for (int i = 5; i <= 8; ++i) xml += "<I><Nome>Coibentazione della copertura</Nome><Q>" + std::to_string(i) + "</Q></I>";
    xml += "</Interventi><PER><Q></Q><Classe>A1</Classe></PER></Root>";

    auto v = ImprovementVariables(xml, true, "kWh/m\u00B2");
    EXPECT_EQ(v["interventi1_cod"], "Ren3");
    EXPECT_EQ(v["interventi1_descr"], generatore);
    EXPECT_EQ(v["interventi1_ris"], "S\u00EC");
    // 55.25 is exact in binary, so this fixes the rounding of a half upwards; rounding to even
    // would print 55,2. The unit is not added on this form.
    EXPECT_EQ(v["interventi1_prestazione"], "55,3");
    EXPECT_EQ(v["interventi1_classe"], "B");
    EXPECT_EQ(v["interventi1_tempo"], "8");
    // Not one of the thirteen: skipped, and the next keeps its own position.
    EXPECT_EQ(v.count("interventi2_descr"), 0u);
    EXPECT_EQ(v["interventi3_cod"], "Ren6");
    EXPECT_EQ(v["interventi3_ris"], "No");
    // A missing performance leaves the variable out altogether, whereas a real zero would be a
    // value to print.
    EXPECT_EQ(v.count("interventi3_prestazione"), 0u);
    EXPECT_EQ(v.count("interventi4_descr"), 0u);
    EXPECT_EQ(v["interventi6_prestazione"], "6,0");
    // The form has six rows: the seventh and eighth are not printed.
    EXPECT_EQ(v.count("interventi7_descr"), 0u);
    EXPECT_EQ(v.count("interventi8_descr"), 0u);
    // The empty Q under PER counts as not given: no sum is set and TargetPerformance returns -1,
    // yet the class beside it is still passed on.
    EXPECT_EQ(v.count("interventiSum"), 0u);
    EXPECT_EQ(v["interventiClasse"], "A1");
    EXPECT_EQ(TargetPerformance(xml), -1);

    // The earlier model keeps every description and writes the unit.
    v = ImprovementVariables("<Root><Interventi><I><Nome>Tinteggiatura</Nome><Q>70</Q></I></Interventi>"
                             "<PER><Q>42.5</Q></PER></Root>",
                             false, "kWh/m\u00B2");
    EXPECT_EQ(v["interventi1_descr"], "Tinteggiatura");
    EXPECT_EQ(v.count("interventi1_cod"), 0u);
    EXPECT_EQ(v["interventi1_prestazione"], "70,0 kWh/m\u00B2");
    EXPECT_EQ(v["interventiSum"], "42,5 kWh/m\u00B2");
    EXPECT_DOUBLE_EQ(TargetPerformance("<Root><PER><Q>42.5</Q></PER></Root>"), 42.5);
    // Empty text is accepted as no improvements and gives an empty map and -1, not a parsing
    // error.
    EXPECT_TRUE(ImprovementVariables("", true, "").empty());
    EXPECT_EQ(TargetPerformance(""), -1);

    // On the certifying scale a performance names its own class, whatever
    // class was typed on another scale; a row without a performance keeps its own.
    v = ImprovementVariables("<Root><Interventi><I><Nome>Cappotto</Nome><Q>80</Q><Classe>A1</Classe></I>"
                             "<I><Nome>Caldaia</Nome><Classe>C</Classe></I></Interventi>"
                             "<PER><Q>30</Q><Classe>A+</Classe></PER></Root>",
                             false, "kWh/m\u00B2", Scala({40, 80, 120, kInf}, false));
    EXPECT_EQ(v["interventi1_prestazione"], "80,0 kWh/m\u00B2");
    EXPECT_EQ(v["interventi1_classe"], "C") << "80 is not below B's limit of 80";
    EXPECT_EQ(v["interventi2_classe"], "C");
    // The target follows the same rule as the rows: 30 is below 40, so A replaces the typed A+.
    EXPECT_EQ(v["interventiClasse"], "A");
}

TEST(StampaAttestatoTest, ImageFormatsOf2015)
{
    // Format 5 fits the longer side to 32 and keeps the proportions: 400 x 300 gives 32 x 24,
    // since 300 / 400 * 32 = 24. Formats 0 and 7 are outside the known range and leave the size
    // untouched.
    struct Case {
        int Format;
        double PixelW, PixelH, Width, Height;
    } cases[] = {
        {1, 10, 10, 16.5, 16.5}, {2, 291, 101, 25, 9}, {3, 2150, 1937, 90, 81.1}, {4, 709, 331, 30, 14},
        {5, 400, 300, 32, 24},   {5, 300, 400, 24, 32}, {5, 300, 300, 32, 32},    {6, 10, 10, 20, 7.2},
        {0, 10, 10, 7, 8},       {7, 10, 10, 7, 8},
    };
    for (const Case &c : cases) {
        reports::tmpl::TImageFormatInfo f;
        f.PixelWidth = c.PixelW;
        f.PixelHeight = c.PixelH;
        // 7 x 8 matches none of the sizes the formats set, so finding it afterwards proves that
        // the function changed nothing.
        f.Width = 7;
        f.Height = 8;
        ImageFormat2015(c.Format, f);
        EXPECT_DOUBLE_EQ(f.Width, c.Width) << c.Format;
        EXPECT_DOUBLE_EQ(f.Height, c.Height) << c.Format;
    }
}
