// The earlier-model certificate (before the 2015 decree) printed through its
// module on the small test building, then read back from the PDF as a
// certifier reads it: validity, owners, reason, carriers and the gauges.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/nazionale/dmStampaAttestatoPrestazione.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "reports/PdfProva.h"

#include <QImage>

#include <filesystem>
#include <regex>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using editor::testing::kData2014;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

// 15/03/2024 and its expiry ten years on, less a day.
constexpr double kRilascio = 45366, kScadenza = 49017;

class StampaAttestatoPre2015 : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        std::filesystem::create_directories(app + "/Template");
        for (const char *t : {"APE.rtf", "AQE.rtf"})
            std::filesystem::copy_file((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + t,
                                       app + "/Template/" + t);
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        Generali({{"DataApplicazione", kData2014}, {"TipoVerifica", 1}});
        Modifica(doc->Certificazioni, certificazione,
                 {{"CodiceCertificato", std::string("0060030000123")},
                  {"DataRilascio", kRilascio},
                  {"DataScadenza", kScadenza}});
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    void Proprietario(const std::string &cognome, const std::string &nome, const std::string &telefono)
    {
        Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Comune, Indirizzo, Civico, CAP, Telefono) "
               "VALUES (?, ?, ?, 'Alessandria', 'Via Roma', '3', '15121', ?)",
               Variant::Array({Variant(certificazione), Variant(cognome), Variant(nome), Variant(telefono)}));
    }
    // The certificate printed to PDF as the program prints it, read back flat.
    template <class T = TStampaAttestatoPrestazione>
    std::string Testo(const char *nome)
    {
        EXPECT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
        auto r = framework::TPrintBase::Create<T>(*doc);
        EXPECT_FALSE(r->IsModel2015());
        EXPECT_NO_THROW(r->CreateReport());
        pdf = dir + "/" + nome + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        gauges = r->GaugesPicture;
        return std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    }
    // The line of the page text that starts with Label.
    static std::string Riga(const std::string &testo, const std::string &label)
    {
        const size_t at = testo.find(label);
        if (at == std::string::npos) return {};
        return testo.substr(at, testo.find('\n', at) - at);
    }
    static size_t Volte(const std::string &testo, const std::string &parola)
    {
        size_t n = 0;
        for (size_t at = testo.find(parola); at != std::string::npos; at = testo.find(parola, at + 1)) ++n;
        return n;
    }
    std::string pdf;
    QImage gauges;
};

// What the user typed reaches the page: the expiry date beside "Valido fino
// al:", each owner with address and phone; both certificates of the model.
TEST_F(StampaAttestatoPre2015, ValidityAndOwnersArePrinted)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    Proprietario("Bianchi", "Anna", "0131 123456");
    Proprietario("Verdi", "Luca", "");
    for (const auto &testo : {Testo("APE"), Testo<TStampaAttestatoQualificazione>("AQE")}) {
        EXPECT_NE(testo.find("Valido fino al: 14/03/2034"), std::string::npos) << testo;
        EXPECT_NE(testo.find("Bianchi Anna, Via Roma 3, 15121, Alessandria - tel. 0131 123456"), std::string::npos)
            << testo;
        EXPECT_NE(testo.find("Verdi Luca, Via Roma 3, 15121, Alessandria"), std::string::npos) << testo;
        EXPECT_EQ(testo.find("Verdi Luca, Via Roma 3, 15121, Alessandria - tel."), std::string::npos) << testo;
        EXPECT_EQ(Volte(testo, "Proprietario"), 2u) << "one row each";
    }
}

// Without owners the row stays, empty, for the certifier to see.
TEST_F(StampaAttestatoPre2015, NoOwnerLeavesTheRowEmpty)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string testo = Testo("APE");
    EXPECT_EQ(Volte(testo, "Proprietario"), 1u) << testo;
}

// Each reason is named once, marked beside its own caption.
TEST_F(StampaAttestatoPre2015, TheReasonIsNamedOnceAndMarked)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const struct {
        int Codice;
        const char *Riga;
    } casi[] = {
        {0, "Nuova costruzione X Riqualificazione energetica Passaggio di propriet\u00E0\n"},
        {1, "Nuova costruzione Riqualificazione energetica Passaggio di propriet\u00E0 X\n"},
        {2, "Nuova costruzione Riqualificazione energetica X Passaggio di propriet\u00E0\n"},
        {3, "Nuova costruzione Riqualificazione energetica Locazione X\n"},
        {5, "Nuova costruzione Riqualificazione energetica Ristrutturazione importante X\n"},
    };
    for (const auto &c : casi) {
        Generali({{"APERichiesta", c.Codice}});
        const std::string testo = Testo("APE");
        EXPECT_NE(testo.find(std::string("Motivazione ") + c.Riga), std::string::npos) << c.Codice << "\n" << testo;
        EXPECT_EQ(testo.find("Altro"), std::string::npos) << c.Codice;
        EXPECT_EQ(Volte(testo, "Passaggio di propriet\u00E0"), c.Codice == 3 || c.Codice == 5 ? 0u : 1u) << c.Codice;
    }
}

// Only the carriers the building uses are listed, each with its quantity and
// unit: the test building burns natural gas and nothing else.
TEST_F(StampaAttestatoPre2015, OnlyTheUsedCarriersAreListed)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string testo = Testo("APE");
    const size_t at = testo.find("Fonti energetiche utilizzate");
    ASSERT_NE(at, std::string::npos) << testo;
    const std::string sezione = testo.substr(at, testo.find("6. RACCOMANDAZIONI") - at);
    EXPECT_TRUE(std::regex_search(sezione, std::regex("\\n Gas naturale [0-9.]+ Nm\u00B3\n"))) << sezione;
    for (const char *assente : {"Energia elettrica", "GPL", "Gasolio", "Carbone", "Biomasse", "Teleriscaldamento",
                                "Altro", "Eolico", "Fonti energetiche:"})
        EXPECT_EQ(sezione.find(assente), std::string::npos) << assente << "\n" << sezione;
}

// The quality table's last column holds the envelope index and the
// renewable index of each service, and its heading says so: a heading
// naming an efficiency made the renewable 0,0 read as a plant efficiency.
TEST_F(StampaAttestatoPre2015, TheQualityTableNamesTheRenewableIndex)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    for (const auto &testo : {Testo("APE"), Testo<TStampaAttestatoQualificazione>("AQE")}) {
        EXPECT_NE(testo.find("Indice Valore Limite di legge Involucro / EPren\n"), std::string::npos) << testo;
    }
}

// Every caption and value of the gauges fits its box: no glyph is cut at
// the edges of the box it is centred in.
TEST_F(StampaAttestatoPre2015, TheGaugeLabelsFitTheirBoxes)
{
    Testo("APE");
    ASSERT_FALSE(gauges.isNull());
    const double perMM = gauges.width() / 180.0;
    // The dashboard's text boxes (millimetres): captions, values, CO2.
    const struct {
        double L, T, R, B;
    } boxes[] = {{57, 43, 94, 47},     {57, 47, 94, 51},       {57, 51, 94, 55},       {16, 95, 43, 98.5},
                 {16, 98.5, 43, 102},  {16, 102, 43, 106},     {62, 84, 89, 87.5},     {62, 87.5, 89, 91},
                 {62, 91, 89, 95},     {108, 95, 135, 98.5},   {108, 98.5, 135, 102},  {108, 102, 135, 106},
                 {7, 3, 35, 8.5},      {7, 8.5, 35, 13}};
    for (const auto &b : boxes) {
        const int l = int(std::lround(b.L * perMM)), r = int(std::lround(b.R * perMM)) - 1;
        const int t = int(std::lround(b.T * perMM)), bt = int(std::lround(b.B * perMM)) - 1;
        int dark = 0;
        for (int y = t + 1; y < bt; ++y)
            for (int x : {l, l + 1, r - 1, r})
                if (qGray(gauges.pixel(x, y)) < 128) ++dark;
        EXPECT_EQ(dark, 0) << "box at " << b.L << ", " << b.T;
    }
}

} // namespace
} // namespace kelvo::certificates
