// The Emilia-Romagna qualification certificate printed from the calculated
// test building with a fixture look-up archive, read back from the PDF as a
// certifier reads it: the permit reference by kind, the numbers' text, the
// class of the global index and the shares that cannot be computed.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "ArchivioEmiliaRomagna2015Prova.h"

#include "certificates/emiliaromagna/AttestatoQualificazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/dmStampaAttestatoQualificazioneEmiliaRomagna.h"
#include "editor/EdificioCalcolo.h"
#include "framework/AppConf.h"
#include "lib/util/DateTime.h"
#include "reports/PdfProva.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>

namespace kelvo::certificates {
namespace {

using editor::testing::EdificioProva;
using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;

TEST(FFloatTemplateER, ArgomentiDelModello)
{
    const struct {
        Variant Valore, Decimali;
        const char *Atteso;
    } casi[] = {
        {Variant(3.14159), Variant::Null(), "3,14"},
        {Variant(3.14159), Variant(0), "3"},
        {Variant(2.5), Variant(3), "2,500"},
        {Variant(std::numeric_limits<double>::infinity()), Variant::Null(), "---"},
        {Variant(-std::numeric_limits<double>::infinity()), Variant(1), "---"},
        {Variant(std::numeric_limits<double>::quiet_NaN()), Variant::Null(), "---"},
        {Variant(std::string("inf")), Variant::Null(), "---"},
        {Variant(std::string("NaN")), Variant(2), "---"},
        {Variant(std::string("-Inf")), Variant::Null(), "---"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(FFloatArgomentoER(c.Valore, c.Decimali), c.Atteso) << c.Atteso;
}

// Fixture that prepares a calculated building, the 2015 archive file and the template in the
// application folder, so that the module finds its inputs there. Stampa creates a module on the
// certificate, Testo runs it through to the PDF's text, and Riga cuts one labelled line out of
// that text. Tests change the certificate's fields between calls to Testo without calculating
// again.
class StampaAQEER : public EdificioProva {
public:
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The archive class is registered and its file created before a module is made, since the
        // module's texts for permit and method come from that archive.
        emiliaromagna::RegistraArchivioEmiliaRomagna2015();
        prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/AQE_EmiliaRomagna.rtf",
                                   app + "/Template/AQE_EmiliaRomagna.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        // The e-mail address is set here because ClasseQuoteEDescrizioni looks for it in the
        // printed text.
        Generali({{"MetodoCalcolo", 3}, {"EmailSoggettoCertificatore", "anna@example.it"}});
        doc->Certificazioni.Locate("ID", certificazione);
        // Links the unit to the certificate if no link exists yet; the count avoids a second row
        // when the base fixture has already made one.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
        // Runs after the link and the method are stored, as it works on them. A fatal failure in
        // SetUp keeps the test body from running, so no test prints a building that was not
        // calculated.
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // Gives a new module at each call, with the certificate as the current record, so that nothing
    // is carried over from an earlier print.
    std::unique_ptr<TStampaAttestatoQualificazioneEmiliaRomagna> Stampa()
    {
        doc->Certificazioni.Locate("ID", certificazione);
        return framework::TPrintBase::Create<TStampaAttestatoQualificazioneEmiliaRomagna>(*doc);
    }
    // Prints the certificate and returns the PDF's text with runs of blanks reduced to one. It
    // does not check for pdftotext, so a test must do that first; nome keeps the PDF files of one
    // test apart.
    std::string Testo(const std::string &nome)
    {
        auto r = Stampa();
        EXPECT_NO_THROW(r->CreateReport());
        const std::string pdf = dir + "/" + nome + ".pdf";
        EXPECT_GE(ScriviPdf(r->GetOutputFileName(), pdf), 1);
        return std::regex_replace(Uscita("pdftotext -layout '" + pdf + "' -"), std::regex("[ \\t]+"), " ");
    }
    // Returns the text from the first occurrence of the label to the end of its line, or an empty
    // text if the label is missing. On the last line, without a line break, the length passed to
    // substr is larger than what is left and substr stops at the end.
    static std::string Riga(const std::string &testo, const std::string &label)
    {
        const size_t at = testo.find(label);
        if (at == std::string::npos) return {};
        return testo.substr(at, testo.find('\n', at) - at);
    }
};

TEST_F(StampaAQEER, RiferimentoDelTitoloAbilitativo)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const Variant data = Variant::FromDateTime(EncodeDate(2016, 1, 20));
    const struct {
        Variant Tipo, Data;
        const char *Atteso;
    } casi[] = {
        {Variant(1), data, "Titolo abilitativo Permesso di costruire (prova) n. 12/2016 del 20/01/2016"},
        {Variant(3), data, "Titolo abilitativo Senza titolo (prova)"},
        // An empty date prints nothing for it, never a day of 1899.
        {Variant(1), Variant::Null(), "Titolo abilitativo Permesso di costruire (prova) n. 12/2016 del"},
        // No kind chosen: the number and date after an empty title.
        {Variant::Null(), data, "Titolo abilitativo n. 12/2016 del 20/01/2016"},
    };
    // Numbers the PDF files, so that one case cannot read the text of another.
    int n = 0;
    for (const auto &c : casi) {
        // The number is "12/2016" in all four cases. When kind 3 prints neither number nor date,
        // it is therefore the kind that suppresses them and not missing data.
        Modifica(doc->Certificazioni, certificazione,
                 {{"ERTitoloAbilitativo", c.Tipo}, {"ERTitoloAbilitativoNumero", "12/2016"},
                  {"ERTitoloAbilitativoData", c.Data}});
        const std::string testo = Testo("titolo" + std::to_string(n++));
        EXPECT_EQ(Riga(testo, "Titolo abilitativo"), c.Atteso);
        EXPECT_EQ(testo.find("1899"), std::string::npos);
    }
}

TEST_F(StampaAQEER, ClasseQuoteEDescrizioni)
{
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    // Surname and first name are separate fields; the print must join them as "Verdi Luca",
    // surname first.
    Modifica(doc->Certificazioni, certificazione, {{"ERMetodoCalcolo", 3}, {"ABProgettistaImpiantiCognome", "Verdi"},
                                                   {"ABProgettistaImpiantiNome", "Luca"}});
    const std::string testo = Testo("aqe");
    // The class the engine's 2015 scale gives the printed global index.
    const engine::IUNIEnginePtr e = doc->GetEngine();
    const auto c = e->GetCertificazioni()->FindByID(certificazione);
    // The expected class is worked out from the engine's scale and global index and not written as
    // a fixed letter, so the test still holds if the building's figures change.
    const std::string classe =
        emiliaromagna::ClasseCertificazioneER(emiliaromagna::ScalaClassiER(*e->GetClassificazione(c, 0)), e->GetEPglnren(c));
    // If the index fell in no class, both sides could be "---" and the comparison below would
    // prove nothing.
    ASSERT_NE(classe, "---");
    EXPECT_EQ(Riga(testo, "Classe energetica"), "Classe energetica " + classe);
    EXPECT_EQ(Riga(testo, "Progettista impianti"), "Progettista impianti Verdi Luca");
    EXPECT_EQ(Riga(testo, "Procedura di calcolo"),
              "Procedura di calcolo Procedura e metodo di calcolo di progetto o di calcolo standardizzato");
    // The certifier's e-mail starts on a line of its own.
    EXPECT_EQ(Riga(testo, "Soggetto certificatore").find("anna@example.it"), std::string::npos);
    // Together with the check above: the address is printed, but not on the certifier's line.
    EXPECT_NE(testo.find("anna@example.it"), std::string::npos);
    // No figure prints as the machine's text of a value that is not a number.
    EXPECT_FALSE(Riga(testo, "Copertura rinnovabile acqua calda sanitaria (%)").empty());
    // These searches cover the whole text and match lower case inside words too, so a fixed text
    // such as "informazioni" added to the template would make them fail.
    EXPECT_EQ(testo.find("nan"), std::string::npos);
    EXPECT_EQ(testo.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::certificates
