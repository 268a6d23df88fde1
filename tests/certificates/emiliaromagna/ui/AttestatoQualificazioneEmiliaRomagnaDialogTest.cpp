// The Emilia-Romagna qualification-certificate dialog on the calculated test
// building with a fixture look-up archive: the permit's number and date by
// kind, the descriptions kept in the Legge 10 record, cancelling without a
// trace, and the subjects' separate names.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/emiliaromagna/ArchivioEmiliaRomagna2015Prova.h"

#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoQualificazioneEmiliaRomagna.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/MemData.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

// Drives the qualification-certificate dialog on a calculated building and checks what it shows,
// what it writes to the database and what it leaves alone. SetUp installs a message handler,
// prepares the look-up archive, links the certificate to a unit and runs the calculation, in that
// order, and the tests then open the dialog on the shared document. The handler records each
// request in messages and returns answer, so a test decides beforehand how a question is settled.
// Tabelle turns three tables into text for comparing their contents before and after. The last
// test needs no building and checks registration by name.
class DialogoAQEER : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The handler captures this fixture and reads answer when the message arrives, so a value
        // assigned just before a click takes effect. The handler it replaces is kept for TearDown,
        // because the setting would outlast a single test.
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        emiliaromagna::RegistraArchivioEmiliaRomagna2015();
        prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
        Generali({{"MetodoCalcolo", 3}});
        doc->Certificazioni.Locate("ID", certificazione);
        // The link row is inserted only when the certificate has no unit, so a building that
        // already carries one does not get a second.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        // The old handler goes back first, since the installed one points at this object and must
        // not be called once it is gone.
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Certificazioni_Legge10"}) {
            // Sorting by ID makes two snapshots comparable, because row order is otherwise
            // undefined in SQL.
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                // Null is written as a word, so a field that changes from null to an empty string
                // still alters the text.
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
                out += "\n";
            }
        }
        return out;
    }
};

TEST_F(DialogoAQEER, TitoloAbilitativoEDescrizioniImpianti)
{
    Modifica(doc->Certificazioni, certificazione, {{"ERTitoloAbilitativo", 3}});
    // Taken after the permit kind is stored, so that change is not counted as the dialog's.
    const std::string prima = Tabelle();
    {
        TAttestatoQualificazioneEmiliaRomagna d;
        d.Prepare(*doc);
        d.show();
        EXPECT_EQ(d.windowTitle(), "Attestato di qualificazione energetica");
        EXPECT_EQ(d.Pages->tabText(d.Pages->count() - 1), "Impianti");
        // Only the active permit kinds are offered; the stored kind 3 has no number and date.
        EXPECT_GE(d.cbTitoloAbilitativo->findData(1), 0);
        EXPECT_LT(d.cbTitoloAbilitativo->findData(5), 0);
        EXPECT_EQ(d.cbTitoloAbilitativo->currentData().toInt(), 3);
        EXPECT_TRUE(d.pnlTitoloAbilitativo->isHidden());
        d.cbTitoloAbilitativo->setCurrentIndex(d.cbTitoloAbilitativo->findData(1));
        EXPECT_FALSE(d.pnlTitoloAbilitativo->isHidden());
        d.edVentilazione->setPlainText("Recuperatore di calore");
        EXPECT_TRUE(d.btnApplica->isEnabled());
        // Must be set before the click, as the question is expected while the click is handled;
        // the default answer is Yes.
        answer = QMessageBox::No;
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    EXPECT_EQ(Tabelle(), prima);

    // answer is still No from the cancelled dialog, so the texts below must reach the record
    // without depending on a Yes.
    TAttestatoQualificazioneEmiliaRomagna d;
    d.Prepare(*doc);
    d.show();
    d.edVentilazione->setPlainText("Recuperatore di calore");
    d.edDescrizioneBACS->setPlainText("Classe B");
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_EQ(Valore("SELECT VentilazioneDescrizione FROM Certificazioni_Legge10 WHERE ID = ?", certificazione).AsString(),
              "Recuperatore di calore");
    EXPECT_EQ(Valore("SELECT DescrizioneBACS FROM Certificazioni_Legge10 WHERE ID = ?", certificazione).AsString(),
              "Classe B");
}

TEST_F(DialogoAQEER, SoggettoConCognomeENomeSeparati)
{
    framework::TMemData soggetto;
    for (const char *f : {"CognomeSoggetto", "NomeSoggetto", "Indirizzo", "Civico", "Comune", "Provincia", "Telefono",
                          "Mail", "Fax"})
        soggetto.CreateField(f, db::FieldType::String, 255);
    soggetto.Open();
    // Values follow the order of the field list above, so Fax is last.
    soggetto.AppendRecord({std::string("Verdi"), std::string("Luca"), std::string("Via Emilia"), std::string("5"),
                           std::string("Modena"), std::string("MO"), std::string("059 1"),
                           std::string("luca@esempio.it"), std::string("059 2")});
    soggetto.First();
    TAttestatoQualificazioneEmiliaRomagna d;
    d.Prepare(*doc);
    auto *m = d.ModelloER();
    m->ImportSubjectFromArchive("ABProgettistaImpiantiCognome", soggetto);
    const auto cert = [&](const char *c) {
        const Variant v = m->Certificazioni.FieldByName(c).Value();
        // Null and empty text give the same word, so the checks for untouched columns accept
        // either.
        return v.IsNullOrEmpty() ? std::string("<null>") : v.AsString();
    };
    EXPECT_EQ(cert("ABProgettistaImpiantiCognome"), "Verdi");
    EXPECT_EQ(cert("ABProgettistaImpiantiNome"), "Luca");
    EXPECT_EQ(cert("IndirizzoProgettistaImpianti"), "Via Emilia 5, Modena (MO)");
    EXPECT_EQ(cert("TelefonoProgettistaImpianti"), "059 1");
    EXPECT_EQ(cert("EmailProgettistaImpianti"), "luca@esempio.it");
    // Nothing else: no single-name column, no fax.
    EXPECT_EQ(cert("ProgettistaImpianti"), "<null>");
    EXPECT_EQ(cert("FAXProgettistaImpianti"), "<null>");
    // The single-name prefix is refused with an assertion here, even with surname and name passed
    // separately.
    EXPECT_THROW(m->ImportSubjectIntoCertificate("ProgettistaImpianti", "Verdi", "Luca", soggetto), EAssertionFailed);
}

TEST(DestinazioneAQEER, RegistrataPerNome)
{
    RegistraAttestatoQualificazioneEmiliaRomagna();
    EXPECT_TRUE(editor::DestinazioneRegistrata("TAttestatoQualificazioneEmiliaRomagna"));
}

}  // namespace
}  // namespace kelvo::certificates::ui
