// The report base: general data, footer variables, the template functions,
// the sizing of pictures by image formats, and the program's PNG resources.

#include "reports/dmStampaBase.h"

#include "framework/GraphicClass.h"
#include "framework/dmDocumentBase.h"
#include "lib/util/DateTime.h"
#include "reports/template/TemplatePictures.h"
#include "ReportsTestSupport.h"
#include "TestPaths.h"

#include <QImage>

#include <cstdint>
#include <fstream>
#include <iterator>

using namespace kelvo;
using namespace kelvo::reports;
using namespace kelvo::reports::testing;
using db::FieldType;

namespace {

struct Immagini : framework::TMemData {
    Immagini()
    {
        SetName("Immagini");
        CreateField("Img", FieldType::Blob);
        CreateField("Scala", FieldType::Integer);
        CreateField("Valore", FieldType::Float);
        CreateField("Data", FieldType::DateTime);
        CreateField("Flag", FieldType::Boolean);
        CreateField("Testo", FieldType::String, 20);
        Open();
    }
};

// A report on a template of the test, with a band of its own.
class TStampaProva : public TStampaBase {
public:
    TStampaProva(framework::TDocumentBase *document, std::string folder, std::string body, db::TDataSet *general = nullptr)
        : TStampaBase(document), folder_(std::move(folder)), body_(std::move(body)), general_(general)
    {
    }
    std::string GetTemplateName() override { return "prova.rtf"; }
    db::TDataSet *GetGeneralDataSet() override { return general_ ? general_ : TStampaBase::GetGeneralDataSet(); }
    void CreateReport() override
    {
        WriteFile(folder_ + "/prova.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + body_ + "}");
        EkRTF1.InputFile = folder_ + "/prova.rtf";
        RunTemplate({&Band});
    }
    rtf::Document Output() { return rtf::ReadRtf(ReadFile(GetOutputFileName())); }
    Immagini Band;

private:
    std::string folder_, body_;
    db::TDataSet *general_;
};

struct StampaBase : ReportFolder {
    std::unique_ptr<TStampaProva> Report(const std::string &body, framework::TDocumentBase *doc = nullptr,
                                         db::TDataSet *general = nullptr)
    {
        return framework::TPrintBase::Create<TStampaProva>(doc, dir, body, general);
    }
    // The width and height in mm of the pictures of the filled body.
    std::vector<std::pair<double, double>> Sizes(TStampaProva &r)
    {
        r.CreateReport();
        std::vector<std::pair<double, double>> out;
        for (const rtf::Picture &p : Pictures(r.Output().sections[0].blocks))
            out.emplace_back(p.goalW * 25.4 / 1440, p.goalH * 25.4 / 1440);
        return out;
    }
};

TEST_F(StampaBase, PicturesAreSizedByTheirFormatNeverAboveTheirNaturalSize)
{
    struct Case {
        const char *name;
        std::string calls;
        int w, h;
        double mmW, mmH;
    };
    const std::vector<Case> cases{
        {"no format", "", 400, 300, 105.833, 79.375},
        {"no format, large", "", 2000, 1000, 210, 105},
        {"width only", F("CALL SetImageFormat(3; 50)"), 400, 300, 50, 37.5},
        {"fixed size", F("CALL SetImageFormat(3; 50; 40; True)"), 400, 300, 50, 40},
        {"wide format fits the height", F("CALL SetImageFormat(3; 100; 20)"), 400, 300, 26.667, 20},
        {"format updated", F("CALL SetImageFormat(3; 50)") + F("CALL SetImageFormat(3; 30)"), 400, 300, 30, 22.5},
    };
    for (const Case &c : cases) {
        auto r = Report(P(c.calls + F("CALL GetImage(Immagini.Img) \\\\img 3")));
        r->Band.Append();
        r->Band.FieldByName("Img").SetAsBytes(Png(c.w, c.h));
        r->Band.Post();
        const auto sizes = Sizes(*r);
        ASSERT_EQ(sizes.size(), 1u) << c.name;
        EXPECT_NEAR(sizes[0].first, c.mmW, 0.01) << c.name;
        EXPECT_NEAR(sizes[0].second, c.mmH, 0.01) << c.name;
    }
}

TEST_F(StampaBase, AScaleFieldChangesTheNextPictureOnly)
{
    for (const auto &[scale, first] : std::vector<std::pair<int, double>>{{50, 52.917}, {0, 105.833}, {100, 105.833}}) {
        auto r = Report(P(F("CALL GetImage(Immagini.Img; Immagini.Scala)") + F("Immagini.Img")));
        r->Band.Append();
        r->Band.FieldByName("Img").SetAsBytes(Png(400, 300));
        r->Band.FieldByName("Scala").SetAsInteger(scale);
        r->Band.Post();
        const auto sizes = Sizes(*r);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_NEAR(sizes[0].first, first, 0.01) << scale;
        EXPECT_NEAR(sizes[1].first, 105.833, 0.01) << scale;
    }
}

TEST_F(StampaBase, FormatZeroIsRefused)
{
    auto r = Report(P(F("CALL SetImageFormat(0; 50)")));
    EXPECT_THROW(r->CreateReport(), EWarning);
}

TEST_F(StampaBase, EmptyFieldsAndEmptyBands)
{
    Immagini band;
    band.Append();
    band.FieldByName("Valore").SetAsFloat(0);
    band.FieldByName("Flag").SetAsBoolean(false);
    band.FieldByName("Scala").SetAsInteger(3);
    band.FieldByName("Testo").SetAsString("x");
    band.Post();
    const auto arg = [&](const char *name) { return tmpl::TFunctionArg{&band.FieldByName(name), Variant()}; };
    EXPECT_TRUE(IsEmptyField(arg("Valore")));
    EXPECT_TRUE(IsEmptyField(arg("Data")));
    EXPECT_TRUE(IsEmptyField(arg("Img")));
    EXPECT_FALSE(IsEmptyField(arg("Flag")));
    EXPECT_FALSE(IsEmptyField(arg("Scala")));
    EXPECT_FALSE(IsEmptyField(arg("Testo")));
    EXPECT_FALSE(IsEmptyField(tmpl::TFunctionArg{nullptr, Variant(0)}));
    EXPECT_FALSE(IsEmptyDataSet(arg("Valore")));
    Immagini empty;
    EXPECT_TRUE(IsEmptyDataSet(tmpl::TFunctionArg{&empty.FieldByName("Valore"), Variant()}));
    EXPECT_FALSE(IsEmptyDataSet(tmpl::TFunctionArg{nullptr, Variant()}));
    // Through the template.
    auto r = Report(P(F("IF CALL IsEmptyDataSet(Immagini.Img)") + "vuota" + F("ELSE") + "piena" + F("ENDIF")));
    r->CreateReport();
    EXPECT_EQ(Lines(r->Output()), std::vector<std::string>{"vuota"});
}

TEST_F(StampaBase, PicturesAreToldByTheirFirstBytes)
{
    using framework::TGraphicClass;
    EXPECT_EQ(framework::GraphicClassFromStream(Bytes{'B'}), TGraphicClass::None);
    EXPECT_EQ(framework::GraphicClassFromStream(Bytes{'B', 'M'}), TGraphicClass::Bitmap);
    EXPECT_FALSE(tmpl::LoadGraphicFromStream(Bytes{'B'}).has_value());
    Immagini band;
    band.Append();
    band.FieldByName("Img").SetAsBytes(Png(3, 2));
    band.FieldByName("Testo").SetAsString("\x89PNG");
    band.Post();
    EXPECT_EQ(tmpl::LoadGraphicFromBlobField(band.FieldByName("Img"))->PixelWidth, 3);
    EXPECT_FALSE(tmpl::LoadGraphicFromBlobField(band.FieldByName("Testo")).has_value());
    try {
        tmpl::LoadGraphicFromStream(Bytes{0xFF, 0xD8, 'x', 'y', 'z'});
        ADD_FAILURE() << "a broken JPEG was read";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "L'immagine non può essere caricata poiché è di un formato sconosciuto");
    }
    // A bitmap goes in as PNG; a placeable metafile as it is, sized from its header.
    QImage img(10, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bmp;
    {
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "BMP");
    }
    const auto p = tmpl::LoadGraphicFromStream(Bytes(bmp.begin(), bmp.end()));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Kind, rtf::PictureKind::Png);
    EXPECT_EQ(p->PixelWidth, 10);
    Bytes wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0xF4, 0x01, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 1, 0, 9, 0};
    const auto m = tmpl::LoadGraphicFromStream(wmf);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Kind, rtf::PictureKind::Wmf);
    EXPECT_EQ(m->MetaWidth, 2540);  // 1000 units of 1/1000 inch
    EXPECT_EQ(m->MetaHeight, 1270);
    EXPECT_EQ(m->Data.size(), 4u);
}

TEST_F(StampaBase, AnEnhancedMetafileIsSizedByItsFrameAndAFrameBeyond32BitsIsRefused)
{
    // A damaged frame found by outside checks: left at the smallest 32-bit value.
    std::ifstream in(std::string(KELVO_SOURCE_DIR) + "/tests/reports/data/faults/min-P1-emf-frame-overflow.emf",
                     std::ios::binary);
    const Bytes damaged{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(damaged.size(), 88u);
    auto framed = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Bytes d = damaged;
        for (const auto &[at, v] : {std::pair{24, left}, {28, top}, {32, right}, {36, bottom}})
            for (int i = 0; i < 4; ++i)
                d[size_t(at + i)] = uint8_t(uint32_t(v) >> (8 * i));
        return d;
    };
    const struct Case {
        const char *what;
        Bytes data;
        int width, height;  // 0: refused
    } cases[] = {
        {"the damaged file", damaged, 0, 0},
        {"10 x 5 cm", framed(100, 200, 10100, 5200), 10000, 5000},
        {"widest frame that fits", framed(-1, 0, INT32_MAX - 1, 1000), INT32_MAX, 1000},
        {"one past it", framed(-2, 0, INT32_MAX, 1000), 0, 0},
        {"turned over, wrapping to positive in 32 bits", framed(1, 0, INT32_MIN, 1000), 0, 0},
        {"height turned over", framed(0, INT32_MAX, 1000, INT32_MIN), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.width == 0) {
            try {
                tmpl::LoadGraphicFromStream(c.data);
                ADD_FAILURE() << "accepted";
            } catch (const EWarning &e) {
                EXPECT_STREQ(e.what(), "L'immagine non può essere caricata poiché è di un formato sconosciuto");
            }
            continue;
        }
        const auto p = tmpl::LoadGraphicFromStream(c.data);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->Kind, rtf::PictureKind::Emf);
        EXPECT_EQ(p->MetaWidth, c.width);
        EXPECT_EQ(p->MetaHeight, c.height);
    }
}

TEST_F(StampaBase, GeneralDataAndFooterVariablesComeFromTheDocumentAndTheSettings)
{
    conf->SetFooter("Studio Rossi - Pavia");
    Immagini general;
    general.SetName("Origine");
    general.Append();
    general.FieldByName("Testo").SetAsString("Casa Bianchi");
    general.FieldByName("Valore").SetAsFloat(20.5);
    general.Post();
    framework::TDocumentBase document;
    auto r = Report(P(F("DatiGen.Testo") + " " + F("DatiGen.Valore")) + P(F("PersonalFooter")) + P(F("FooterCopyright")),
                    &document, &general);
    // A snapshot: later changes do not reach the report.
    general.Edit();
    general.FieldByName("Testo").SetAsString("cambiato");
    general.Post();
    r->CreateReport();
    EXPECT_EQ(Lines(r->Output()),
              (std::vector<std::string>{"Casa Bianchi 20.5", "Studio Rossi - Pavia", "Elaborato con Tessaril Kelvo"}));
    // Without a document there is no DatiGen band.
    auto archive = Report(P(F("DatiGen.Testo")));
    EXPECT_THROW(archive->CreateReport(), EWarning);
}

TEST_F(StampaBase, NormalizeLineBreaksTurnsEveryBreakIntoALineOfTheParagraph)
{
    auto r = Report(P(F("Note")));
    r->EkRTF1.SetVariable("Note", "a\r\nb\rc\nd");
    r->EkRTF1.SetVariable("Numero", 3);
    r->NormalizeLineBreaks();
    EXPECT_EQ(r->EkRTF1.GetVariable("Note").AsString(), "a\vb\vc\vd");
    EXPECT_EQ(r->EkRTF1.GetVariable("Numero").Type(), VarType::Integer);
    r->CreateReport();
    EXPECT_EQ(Lines(r->Output()), std::vector<std::string>{"a\nb\nc\nd"});
}

// The test program's resources: "PROVA_ROSSO", a red PNG of 3 by 2 pixels,
// and "PROVA_TESTO", a text.
TEST(PNGResources, APictureIsLoadedByItsNameInAnyLetterCaseAndAssignedToAGraphic)
{
    for (const char *name : {"PROVA_ROSSO", "prova_rosso"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QImage> picture = LoadPNGResource(name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size(), QSize(3, 2));
        EXPECT_EQ(picture->pixelColor(2, 1), QColor(Qt::red));
    }
    QImage graphic(5, 4, QImage::Format_RGB32);
    graphic.fill(Qt::blue);
    AssignPNGResource(graphic, "PROVA_ROSSO");
    EXPECT_EQ(graphic.size(), QSize(3, 2));
    EXPECT_EQ(graphic.pixelColor(0, 0), QColor(Qt::red));
}

TEST(PNGResources, AMissingResourceOrOneWithoutAPngRaisesAndTheGraphicStaysAsItWas)
{
    const struct {
        const char *name, *message;
        bool warning;
    } cases[] = {
        {"NON_ESISTE", "Risorsa \"NON_ESISTE\" non trovata", false},
        {"", "Risorsa \"\" non trovata", false},
        {"PROVA_TESTO", tmpl::SImageUnknownFormat, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LoadPNGResource(c.name);
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(dynamic_cast<const EWarning *>(&e) != nullptr, c.warning);
        }
        QImage graphic(5, 4, QImage::Format_RGB32);
        graphic.fill(Qt::blue);
        EXPECT_THROW(AssignPNGResource(graphic, c.name), Exception);
        EXPECT_EQ(graphic.size(), QSize(5, 4));
        EXPECT_EQ(graphic.pixelColor(0, 0), QColor(Qt::blue));
    }
}

} // namespace
