// The structure sheet and the 2015 technical report print the same wall of
// the calculated test building alike: the same balance of condensation, the
// same January conditions and one transmittance with its resistance.

#include "TestPaths.h"
#include "reports/Legge10_2015Prova.h"
#include "reports/PdfProva.h"

#include "editor/StampaStruttura.h"
#include "engine/core/Utils.h"
#include "reports/ReportFormat.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace kelvo::editor {
namespace {

using reports::testing::HaProgramma;
using reports::testing::ScriviPdf;
using reports::testing::Uscita;
using testing::Legge10_2015;

class SchedaELegge10 : public Legge10_2015 {
public:
    int parete = 0;
    void SetUp() override
    {
        Legge10_2015::SetUp();
        parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
        // Brick and insulation whose layers give R 1.37, beside the
        // manufacturer's U 0.300 that the calculation takes.
        Esegui("INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES "
               "(9301, 'Laterizio', 0.5, 1000, 10, 1000, 0)");
        Esegui("INSERT INTO Materiali (ID, Nome, Lambda, Densita, Mu, CaloreSpecifico, Scenario) VALUES "
               "(9302, 'Isolante', 0.04, 30, 30, 1400, 0)");
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, 9301, 1, 30)",
               parete);
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, 9302, 2, 2.4)",
               parete);
        Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04 WHERE ID = ?", parete);
        Generali({{"URInterna", 65.0}});
        // The heating season of zone E, October to April.
        db::ExecSQLParams(doc->TechnicalArchive(),
                          "CREATE TABLE Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                          "GiornoFine INTEGER, MeseFine INTEGER)");
        db::ExecSQLParams(doc->TechnicalArchive(), "INSERT INTO Periodi VALUES ('E', 15, 10, 15, 4)");
        std::filesystem::create_directories(app + "/Template");
        for (const char *f : {"Legge10_2015.rtf", "SchedaStruttura.rtf"})
            std::filesystem::copy_file((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + f,
                                       app + "/Template/" + f, std::filesystem::copy_options::overwrite_existing);
    }
    std::string Pdf(framework::TPrintBase &r, const std::string &nome)
    {
        EXPECT_NO_THROW(r.CreateReport());
        const std::string pdf = std::getenv("KELVO_KEEP_PDF")
                                    ? std::string(std::getenv("KELVO_KEEP_PDF")) + "-" + nome
                                    : dir + "/" + nome;
        ScriviPdf(r.GetOutputFileName(), pdf);
        return Uscita("pdftotext -layout '" + pdf + "' -");
    }
    // The words of the printed line that starts with the month's name.
    static std::vector<std::string> Mese(const std::string &testo, const std::string &mese)
    {
        std::istringstream righe(testo);
        for (std::string l; std::getline(righe, l);) {
            std::istringstream parole(l);
            std::vector<std::string> v;
            for (std::string w; parole >> w;) v.push_back(w);
            if (!v.empty() && v[0] == mese) return v;
        }
        return {};
    }
    engine::IUNICertificazioneStrutturaPtr Verifica(reports::TStampaLegge10_2015 &r)
    {
        auto strutture = r.Certificazione->GetStrutture();
        for (int i = 0; i < strutture->GetCount(); ++i)
            if (strutture->GetItem(i)->GetStruttura()->GetID() == parete) return strutture->GetItem(i);
        return nullptr;
    }
};

TEST_F(SchedaELegge10, TheSheetPrintsTheBalanceOfTheCalculationAsTheTechnicalReportDoes)
{
    Calcola();
    if (!HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    // The sheet first, as a user prints it from the structure's page.
    auto stampaScheda = framework::TPrintBase::Create<TStampaStruttura>(*doc, false, parete);
    TStampaStruttura &scheda = *stampaScheda;
    const std::string testoScheda = Pdf(scheda, "scheda.pdf");
    auto legge10 = Stampa();
    const std::string testoLegge10 = Pdf(*legge10, "legge10.pdf");
    const engine::IUNICertificazioneStrutturaPtr v = Verifica(*legge10);
    ASSERT_TRUE(v);
    ASSERT_NEAR(v->GetStruttura()->GetU(), 0.3, 1e-12);

    // One transmittance and its resistance, those of the calculation.
    ASSERT_TRUE(scheda.Strutture.Locate("ID", Variant(parete)));
    EXPECT_EQ(scheda.Strutture.FieldByName("trasmTermica").AsString(), "0,300");
    EXPECT_EQ(scheda.Strutture.FieldByName("resTerTot").AsString(), reports::FormatFloatPattern("0.000", 1 / 0.3));
    EXPECT_EQ(scheda.Strutture.FieldByName("fRsi").AsString(), reports::FormatFloatPattern("0.000", v->GetfRsi()));

    // The same verdicts, word for word.
    int mese = 1;
    const std::string superficiale = v->GetfRsi() >= v->GetMaxfRsimin(mese)
                                         ? "La struttura non è soggetta a fenomeni di condensa superficiale."
                                         : "La struttura è soggetta a fenomeni di condensa superficiale.";
    EXPECT_EQ(scheda.Strutture.FieldByName("CondSup").AsString(), superficiale);
    // A sentence may wrap: the texts are read with their spaces and line ends made one space.
    auto unito = [](const std::string &t) {
        std::string r;
        for (char c : t)
            if (!std::isspace(static_cast<unsigned char>(c))) r += c;
            else if (r.empty() || r.back() != ' ') r += ' ';
        return r;
    };
    const std::string schedaUnita = unito(testoScheda), legge10Unita = unito(testoLegge10);
    for (const std::string &verdetto : {superficiale, scheda.Strutture.FieldByName("CondInt").AsString(),
                                        "fRsi: " + reports::FormatFloatPattern("0.000", v->GetfRsi())}) {
        EXPECT_NE(schedaUnita.find(verdetto), std::string::npos) << verdetto;
        EXPECT_NE(legge10Unita.find(verdetto), std::string::npos) << verdetto;
    }
    // January's row: the same conditions and the same figures in both.
    const std::vector<std::string> gennaioScheda = Mese(testoScheda, "Gennaio"),
                                   gennaioLegge10 = Mese(testoLegge10, "Gennaio");
    ASSERT_GE(gennaioScheda.size(), 5u) << testoScheda;
    EXPECT_EQ(gennaioScheda, gennaioLegge10);
    // The outdoor side is Milan's January air.
    EXPECT_EQ(gennaioScheda[3], reports::FormatFloatPattern("0.0", v->GetTe()->GetValue(1)));
    EXPECT_EQ(gennaioScheda[3], "1,7");
    if (::testing::Test::HasFailure()) std::cout << testoScheda;
}

// Before the calculation the sheet runs its own balance under the project's
// climate: a wall whose rooms never chose a ground exchange faces the outside
// air, and the manufacturer's U is the one it takes.
TEST_F(SchedaELegge10, BeforeTheCalculationTheSheetUsesTheProjectsClimate)
{
    ASSERT_EQ(Valore("SELECT COUNT(*) FROM Stanze_Strutture WHERE StructID = ? AND TipoTerreno IS NOT NULL", parete)
                  .AsInteger(),
              0);
    TStampaStruttura scheda(*doc, false, parete);
    scheda.CaricaStrutture();
    ASSERT_EQ(scheda.Strutture.RecordCount(), 1);
    EXPECT_EQ(scheda.Strutture.FieldByName("trasmTermica").AsString(), "0,300");
    EXPECT_EQ(scheda.Strutture.FieldByName("resTerTot").AsString(), reports::FormatFloatPattern("0.000", 1 / 0.3));
    ASSERT_EQ(scheda.MesiGlaser.RecordCount(), 12);
    bool gennaio = false;
    for (scheda.MesiGlaser.First(); !scheda.MesiGlaser.Eof(); scheda.MesiGlaser.Next()) {
        if (scheda.MesiGlaser.FieldByName("Descrizione").AsString() != "Gennaio") continue;
        gennaio = true;
        EXPECT_EQ(scheda.MesiGlaser.FieldByName("Te").AsString(), "1,7");
        const double pe = doc->UmiditaRelativeMensili()[1] * engine::PressioneSaturazione(1.7);
        EXPECT_EQ(scheda.MesiGlaser.FieldByName("Pe").AsString(), reports::FormatFloatPattern("0", pe));
    }
    EXPECT_TRUE(gennaio);
}

} // namespace
} // namespace kelvo::editor
