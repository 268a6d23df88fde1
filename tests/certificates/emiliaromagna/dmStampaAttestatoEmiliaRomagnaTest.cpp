// The Emilia-Romagna certificate of the rules before 2015 printed through its
// module on the small test building calculated with the regional method, the
// register document built by the dialog's model on a fixture "DataER.mdb":
// the gauge image (size, no target arrow, crossed gauges without heating),
// the class picture of a per-volume scale, and the text read from the PDF.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "ArchivioERProva.h"
#include "certificates/emiliaromagna/AttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmStampaAttestatoPrestazioneEmiliaRomagna.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "reports/PdfProva.h"

#include <filesystem>
#include <regex>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

// Fixture that takes the test building through the whole chain before a test starts: general data,
// calculation, owner's name, look-up archive. Modulo then builds the register document through the
// dialog's model and hands its "Certificato" node to a new print module. The tests call
// CreateReport and read the result in three ways: the template variables in EkRTF1, sampled points
// of ImmagineER, and the text that Pdf extracts. The settings object and the register document are
// members because other objects refer to them while a test runs.
class StampaAttestatoER : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    prova::ArchivioERProva fixture;
    emiliaromagna::TArchiveEmiliaRomagna archivio {true};
    // Kept in the fixture because the module works on a node of this document, which must live as
    // long as the module. A second call to Modulo replaces the document, so a module from an
    // earlier call must not be used after it.
    std::unique_ptr<TXMLDocument> sace;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        // The template goes to the application folder of the test. copy_file throws if the source
        // is missing, so the setup fails here and not later in the report.
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/APE Emilia Romagna.rtf",
                                   app + "/Template/APE Emilia Romagna.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        // The general data go in before EseguiCalcolo, because the method and the date of
        // application decide how the building is calculated.
        Generali({{"MetodoCalcolo", 3}, {"DataApplicazione", kData2014}});
        EXPECT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        Modifica(doc->Certificazioni, certificazione, {{"ERProprietario", "Verdi Anna"}});
        // Makes this certificate the current record again after the calculation and the edit.
        doc->Certificazioni.Locate("ID", certificazione);
        archivio.Open(fixture.file);
    }
    void TearDown() override
    {
        // The global pointer is cleared before the object it points to is destroyed; in the
        // opposite order it would dangle while the base class tears down.
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // The module with the dialog's register document (or none).
    std::unique_ptr<TStampaAttestatoPrestazioneEmiliaRomagna> Modulo(bool Riscaldamento, bool ConCertificato = true)
    {
        doc->Certificazioni.Locate("ID", certificazione);
        emiliaromagna::TAttestatoPrestazioneEmiliaRomagna a(*doc, &archivio);
        a.Prepara();
        // The register data are taken between Prepara and Annulla, so the document is complete
        // before the model's edit is given up.
        sace = emiliaromagna::BuildSaceXML(a.DatiSace("http://example.test/sace"));
        a.Annulla();
        auto r = framework::TPrintBase::Create<TStampaAttestatoPrestazioneEmiliaRomagna>(*doc);
        // Without a certificate the member keeps its initial value, which is the situation tested
        // in SenzaCertificatoSoloProprietarioEBase.
        if (ConCertificato) r->Certificato = sace->EnsureRoot()->FindChild("Certificato");
        // The scale flag comes from the model's summary, so module and register document agree on
        // it; the heating flag is the test's own choice.
        r->IndiceSuSuperficie = a.Riepilogo.IndiceSuSuperficie;
        r->RiscaldamentoPresente = Riscaldamento;
        return r;
    }
    // Converts the report to PDF and returns its text, or an empty text when pdftotext is not
    // installed, which callers turn into a skip. Runs of blanks and tabs shrink to one blank
    // because -layout pads columns with them; line breaks stay.
    std::string Pdf(TStampaAttestatoPrestazioneEmiliaRomagna &r, const std::string &nome)
    {
        if (!HaProgramma("pdftotext")) return {};
        const std::string pdf = dir + "/" + nome + ".pdf";
        EXPECT_GE(ScriviPdf(r.GetOutputFileName(), pdf), 1);
        return std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    }
    // Tells whether the point at the given millimetres is dark, taking the picture as 600 dots per
    // inch. For example, 106 mm becomes 106 * 600 / 25.4 = 2503.9, so pixel 2503. Dark means that
    // the three channels add up to less than 200 out of 765. The point must lie inside the
    // picture.
    static bool Scuro(const QImage &I, double XMM, double YMM)
    {
        const QColor c = I.pixelColor(int(XMM * 600 / 25.4), int(YMM * 600 / 25.4));
        return c.red() + c.green() + c.blue() < 200;
    }
    // Looks for pure yellow, with the alpha byte masked off, at every second pixel both ways. A 2
    // by 2 block cannot slip through, while a single pixel at an odd coordinate can.
    static bool Giallo(const QImage &I)
    {
        for (int y = 0; y < I.height(); y += 2)
            for (int x = 0; x < I.width(); x += 2)
                if ((I.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) return true;
        return false;
    }
};

TEST_F(StampaAttestatoER, ConRiscaldamento)
{
    auto r = Modulo(true);
    ASSERT_NO_THROW(r->CreateReport());
    // At 600 dots per inch this is 180 by 55 mm: 180 * 600 / 25.4 = 4251.97 and 55 * 600 / 25.4 =
    // 1299.2.
    EXPECT_EQ(r->ImmagineER.width(), 4252);
    EXPECT_EQ(r->ImmagineER.height(), 1299);
    // The total gauge's caption and value are inside the picture, not cut off.
    const auto scrittoIn = [&](double x0, double y0, double x1, double y1) {
        // Scans the rectangle in steps of 0.1 mm, a little over two pixels, and stops at the first
        // dark point. The test on the height keeps the scan inside the picture if it comes out
        // shorter than expected.
        for (double y = y0; y < y1 && int(y * 600 / 25.4) < r->ImmagineER.height(); y += 0.1)
            for (double x = x0; x < x1; x += 0.1)
                if (Scuro(r->ImmagineER, x, y)) return true;
        return false;
    };
    // Two strips just above the lower edge at 55 mm, the first for the caption and the second for
    // the value; a picture cut short would leave them empty.
    EXPECT_TRUE(scrittoIn(30, 48.2, 62, 50.8));
    EXPECT_TRUE(scrittoIn(30, 51.2, 62, 53.8));
    EXPECT_FALSE(Giallo(r->ImmagineER));
    // The cooling and lighting gauges are crossed out, the heating one is not.
    // Points on the first stroke of each cross.
    EXPECT_TRUE(Scuro(r->ImmagineER, 106, 41));
    EXPECT_TRUE(Scuro(r->ImmagineER, 140, 41));
    // Same horizontal position as the first crossed point but in the upper row; without heating
    // this very point must be dark.
    EXPECT_FALSE(Scuro(r->ImmagineER, 106, 16));
    EXPECT_EQ(r->EkRTF1.GetVariable("Proprietario").AsString(), "Verdi Anna");
    EXPECT_NE(r->EkRTF1.GetVariable("EPTot").AsString(), "Non determinabile");
    EXPECT_TRUE(r->EkRTF1.GetVariable("EPDeterminabile").AsBoolean());
    EXPECT_EQ(r->EkRTF1.GetVariable("Metodologia").AsString(), "");
    const std::string testo = Pdf(*r, "er-risc");
    // The skip comes after the checks on picture and variables, so these run even where the PDF
    // text cannot be read.
    if (testo.empty()) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    for (const char *t : {"ATTESTATO DI CERTIFICAZIONE ENERGETICA", "Verdi Anna", "Emissioni di CO2"})
        EXPECT_NE(testo.find(t), std::string::npos) << t << "\n" << testo;
    EXPECT_EQ(testo.find("Non determinabile"), std::string::npos);
}

TEST_F(StampaAttestatoER, SenzaRiscaldamentoNonDeterminabile)
{
    auto r = Modulo(false);
    ASSERT_NO_THROW(r->CreateReport());
    // The first three points belong to crosses that appear because there is no heating; the last,
    // 106 by 41, is crossed with heating too.
    for (const auto &[x, y] : {std::pair{46.0, 27.5}, {106.0, 16.0}, {140.0, 16.0}, {106.0, 41.0}})
        EXPECT_TRUE(Scuro(r->ImmagineER, x, y)) << x;
    EXPECT_FALSE(Giallo(r->ImmagineER));
    // The printed text and the flag must change together: here "Non determinabile" with false, in
    // ConRiscaldamento another text with true.
    EXPECT_EQ(r->EkRTF1.GetVariable("EPTot").AsString(), "Non determinabile");
    EXPECT_FALSE(r->EkRTF1.GetVariable("EPDeterminabile").AsBoolean());
    const std::string testo = Pdf(*r, "er-senza");
    if (testo.empty()) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    EXPECT_NE(testo.find("Non determinabile"), std::string::npos) << testo;
    EXPECT_NE(testo.find("privo di impianto di riscaldamento"), std::string::npos) << testo;
}

TEST_F(StampaAttestatoER, SenzaCertificatoSoloProprietarioEBase)
{
    auto r = Modulo(true, false);
    ASSERT_NO_THROW(r->CreateReport());
    // The owner is still printed, so it does not depend on the register document. The figures and
    // the class do: without it they are zero and empty, and CreateReport must not throw.
    EXPECT_EQ(r->EkRTF1.GetVariable("Proprietario").AsString(), "Verdi Anna");
    EXPECT_EQ(r->EkRTF1.GetVariable("EPTotEff").AsFloat(), 0);
    EXPECT_EQ(r->EkRTF1.GetVariable("ClasseInv").AsString(), "");
    EXPECT_EQ(r->EkRTF1.GetVariable("Uinvol").AsFloat(), 0);
}

TEST_F(StampaAttestatoER, ImmaginiDiClasse)
{
    auto r = Modulo(true);
    // Set by hand after Modulo, because NumeroImmagineClasse reads this member to choose between
    // the two scales.
    r->IndiceSuSuperficie = false;
    // The per-volume scale has no A+: class 0 is the second picture.
    EXPECT_EQ(r->NumeroImmagineClasse(0), 1);
    // The shift by one holds to the end: class 6 is picture 7, the last one, and class 7 would
    // need a picture 8, so it gives -1.
    EXPECT_EQ(r->NumeroImmagineClasse(6), 7);
    EXPECT_EQ(r->NumeroImmagineClasse(7), -1);
    r->IndiceSuSuperficie = true;
    // On the per-surface scale class and picture have the same number, and 8 is again the first
    // value outside.
    EXPECT_EQ(r->NumeroImmagineClasse(0), 0);
    EXPECT_EQ(r->NumeroImmagineClasse(8), -1);
    const QImage a = TStampaAttestatoPrestazioneEmiliaRomagna::ImmagineClasse(0);
    EXPECT_EQ(a.width(), 101);
    EXPECT_EQ(a.height(), 100);
    // Past the last picture the result is a null image, not an exception.
    EXPECT_TRUE(TStampaAttestatoPrestazioneEmiliaRomagna::ImmagineClasse(8).isNull());
}

}  // namespace
}  // namespace kelvo::certificates
