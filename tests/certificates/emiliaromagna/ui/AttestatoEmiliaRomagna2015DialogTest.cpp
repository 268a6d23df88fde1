// The Emilia-Romagna 2015 certificate dialog on the small test building with
// a fixture look-up archive: what it shows by the data, cancelling without a
// trace, and the main path from opening to the register file on disk.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/emiliaromagna/ArchivioEmiliaRomagna2015Prova.h"
#include "certificates/DatiCertificatoProva.h"

#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/ValidazioneSchema.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/AppConf.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

// Fixture for driving the dialog with mouse and keyboard and no user present. A handler takes the
// place of the message boxes: it records each request in messages and returns answer, so a test
// sets answer before an action and reads messages after it. The helpers write the settings,
// calculate, and turn the stored tables into text; the tests change the database, call Prepare on
// a dialog, work its widgets, and compare the messages, the tables or the exported file.
class DialogoER2015 : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    framework::ui::TMessageHandler previous;
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is gone.
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        emiliaromagna::RegistraArchivioEmiliaRomagna2015();
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        db::ExecSQLParams(archivio, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
        db::ExecSQLParams(archivio, "CREATE TABLE Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                                    "GiornoFine INTEGER, MeseFine INTEGER)");
        doc->Certificazioni.Locate("ID", certificazione);
        // The certificate needs a unit linked to it; the row is added only if the count shows
        // none.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
        Generali({{"MetodoCalcolo", 3}});
    }
    // Undoes the setup in reverse: first the handler that refers to this object, then the
    // settings, with the global pointer cleared before the object is deleted, and the base fixture
    // last.
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    // Replaces the settings with a file holding just the register's namespace. Must be called
    // before the dialog that is to use it.
    void Impostazioni(const std::string &ns)
    {
        framework::SetAppConf(nullptr);
        conf.reset();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk when TAppConf reads it on the next line.
        std::ofstream(dir + "/settings.ini") << "[SACE]\nNamespace=" << ns << "\n";
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
    }
    // An ASSERT inside a helper leaves the helper and not the test, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // Every table of the document as text, to compare before and after.
    std::string Tabelle()
    {
        std::string out;
        // The comparison covers these four tables, so a table has to be listed here for a change
        // in it to be noticed.
        for (const char *t : {"DatiGenerali", "Certificazioni", "Edifici", "Subalterni_DatiCatastali"}) {
            // Sorted by ID because SQL promises no order without it, and two equal states could
            // then give different texts.
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                // A null is written differently from an empty text, so a dialog that turned one
                // into the other would show up in the comparison.
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
                out += "\n";
            }
        }
        return out;
    }
    // Chooses an entry by its code, not its position, and fails if the list does not offer it.
    // setCurrentIndex emits currentIndexChanged but not activated, so it works the dialog through
    // the first signal only.
    static void Scegli(QComboBox *c, int id)
    {
        const int i = c->findData(id);
        ASSERT_GE(i, 0) << id;
        c->setCurrentIndex(i);
    }
    // Types the text as key presses after selecting the old content, which it replaces. Unlike
    // setText, this goes through the field's validator and emits textEdited, as typing by a user
    // does.
    static void Scrivi(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
    }
};

TEST_F(DialogoER2015, SenzaArchivioSiApreERifiutaLEsportazione)
{
    Impostazioni("http://example.test/SaCe");
    // Completes the certificate's data, so that the refusal below can be put down to the archive,
    // which this test does not create.
    prova::DatiCertificatoCompleti(*this);
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const std::string file = dir + "/sace.xml";
    TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
    d.ExportFileName = QString::fromStdString(file);
    d.Prepare(*doc);
    // isHidden is used because the dialog has not been shown: isVisible would be false for both
    // buttons.
    EXPECT_TRUE(d.btnEsportaXML->isHidden());
    EXPECT_FALSE(d.btnEsportaXMLEsteso->isHidden());
    // No code the archive did not give: the lists are empty.
    EXPECT_EQ(d.cbMetodoCalcolo->count(), 1);
    // The handler agrees to whatever is asked, so a question cannot be what stops the export.
    answer = QMessageBox::Yes;
    QTest::mouseClick(d.btnEsportaXMLEsteso, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    // The last message must name the missing archive, and the export must have stopped before
    // creating its file.
    EXPECT_TRUE(messages.back().Text.contains("DataER_2015.mdb")) << messages.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(DialogoER2015, CosaMostraSecondoIDati)
{
    prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
    Generali({{"TipoIntervento", 3}, {"RistrutturazioneTotale", false}, {"CodiceCatastale", "H223"}});
    Modifica(doc->Certificazioni, certificazione, {{"ERTitoloAbilitativo", 3}, {"ERMetodoCalcolo", 4}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    // Taken after the edits and the calculation, so that a difference found later can come only
    // from the dialog.
    const std::string prima = Tabelle();
    {
        // The inner block destroys this dialog before the tables are compared and the document is
        // changed for the second one.
        TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
        d.Prepare(*doc);
        d.show();
        EXPECT_TRUE(d.Pages->isTabVisible(d.Pages->indexOf(d.tabSoggetti)));
        EXPECT_FALSE(d.pnlInterventoEdilizio->isHidden());
        // The building's TipoIntervento 3 with RistrutturazioneTotale false becomes code 11 in the
        // dialog. The list is locked, as the value follows from the building's data.
        EXPECT_EQ(d.cbTipoIntervento->currentData().toInt(), 11);
        EXPECT_FALSE(d.cbTipoIntervento->isEnabled());
        // The permit without number and date hides them; another kind shows them.
        EXPECT_TRUE(d.pnlTitoloAbilitativo->isHidden());
        Scegli(d.cbTitoloAbilitativo, 1);
        EXPECT_FALSE(d.pnlTitoloAbilitativo->isHidden());
        // Method 4 was stored above; it is the one with a sub-method, so the second list must be
        // offered.
        EXPECT_FALSE(d.cbSottoMetodoCalcolo->isHidden());
        // The free text for the origin of the data stays hidden until code 1 is chosen in the
        // list.
        EXPECT_TRUE(d.edOrigineDati->isHidden());
        Scegli(d.cbOrigineDati, 1);
        EXPECT_FALSE(d.edOrigineDati->isHidden());
        // A municipality without sections: no section column.
        EXPECT_TRUE(d.GridEdifici->isColumnHidden(1));
        // The single unit fixes the count.
        d.rbOggetto2->setEnabled(true);
        QTest::mouseClick(d.rbOggetto2, Qt::LeftButton);
        EXPECT_EQ(d.edNumeroAppartamenti->text(), "1");
        EXPECT_FALSE(d.edNumeroAppartamenti->isEnabled());
        // Cancelling, and not confirming, leaves every table as it was.
        answer = QMessageBox::No;
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    EXPECT_EQ(Tabelle(), prima);

    // The opposite data: TipoIntervento 0 must hide the tabSoggetti page and the intervention
    // panel, and F205 is a municipality with sections, so their column appears.
    Generali({{"TipoIntervento", 0}, {"CodiceCatastale", "F205"}});
    TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
    d.Prepare(*doc);
    EXPECT_FALSE(d.Pages->isTabVisible(d.Pages->indexOf(d.tabSoggetti)));
    EXPECT_TRUE(d.pnlInterventoEdilizio->isHidden());
    EXPECT_FALSE(d.GridEdifici->isColumnHidden(1));
    // The municipality's sections are offered; the one chosen is stored on "Applica".
    auto *sezione = qobject_cast<QComboBox *>(d.GridEdifici->cellWidget(0, 1));
    // The cast gives a null pointer if the cell holds no combo box, so this has to stop the test
    // before the pointer is used.
    ASSERT_NE(sezione, nullptr);
    EXPECT_EQ(sezione->count(), 3);
    // The entry carries the section's letter as its data, and that letter is what "Applica" writes
    // to Edifici.
    sezione->setCurrentIndex(sezione->findData(QString("B")));
    // Choosing a section must count as an edit, otherwise the button would stay disabled and the
    // click below would do nothing.
    EXPECT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_EQ(Valore("SELECT Sezione FROM Edifici").AsString(), "B");
}

// The plant grid, with the register's description column beside the
// national ones, shows every heading whole at the dialog's size.
TEST_F(DialogoER2015, LeIntestazioniDegliImpiantiSiLeggonoIntere)
{
    prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
    ASSERT_NO_FATAL_FAILURE(Calcola());
    TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
    d.Prepare(*doc);
    // The widths are real only once the dialog is laid out: it is shown, the page with the grid is
    // brought to the front and the pending events are processed before anything is measured.
    d.show();
    d.Pages->setCurrentWidget(d.GridImpianti->parentWidget());
    QCoreApplication::processEvents();
    // Measured with the header's own font, which may differ from that of the cells.
    const QFontMetrics fm = d.GridImpianti->horizontalHeader()->fontMetrics();
    // A heading may span several lines, so each line is measured by itself and must fit the column
    // width less 6 pixels of margin.
    for (int c = 0; c < d.GridImpianti->columnCount(); ++c)
        for (const QString &riga : d.GridImpianti->horizontalHeaderItem(c)->text().split('\n'))
            EXPECT_LE(fm.horizontalAdvance(riga), d.GridImpianti->columnWidth(c) - 6) << riga.toStdString();
}

// Escape asks, as "Annulla" does, before an edit is dropped: the register's
// texts and codes, the national fields, a typed generator description.
TEST_F(DialogoER2015, EscChiedePrimaDiPerdereLeModifiche)
{
    prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
    Generali({{"TipoIntervento", 3}, {"RistrutturazioneTotale", false}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const std::string prima = Tabelle();
    // Each case makes a single edit of a different kind on a new dialog, so each kind must be
    // enough by itself to bring up the question. The name goes into the failure message through
    // SCOPED_TRACE.
    const std::vector<std::pair<const char *, std::function<void(TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form &)>>>
        casi = {
            {"progettista", [](auto &d) { Scrivi(d.edProgettistaArchitettonico, "Rossi Mario"); }},
            {"costruzione", [](auto &d) { Scegli(d.cbCaratteristicheCostruttiveER, 2); }},
            {"interno", [](auto &d) { Scrivi(d.edInterno, "4"); }},
            {"data di rilascio", [](auto &d) { Scrivi(d.edDataRilascio, "15/03/2026"); }},
            {"descrizione impianto",
             [](auto &d) {
                 // An ASSERT in the lambda leaves just the lambda; the wrapper around modifica(d)
                 // below stops the test.
                 ASSERT_GE(d.GridImpianti->rowCount(), 1);
                 // Column 5 is "Descrizione impianto", as the main path test checks by its
                 // heading.
                 d.GridImpianti->item(0, 5)->setText("Caldaia a gas");
             }},
        };
    for (const auto &[nome, modifica] : casi) {
        SCOPED_TRACE(nome);
        TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
        d.Prepare(*doc);
        d.show();
        ASSERT_NO_FATAL_FAILURE(modifica(d));
        // Drops what opening or editing may have raised, so that the count below concerns Escape
        // alone.
        messages.clear();
        // First answer Cancel: the question is asked once and the dialog stays open. Then, with
        // No, the same key closes it and the edit is dropped.
        answer = QMessageBox::Cancel;
        // The key goes to the widget with the focus, as from a real keyboard, so it must also get
        // through from an edit field to the dialog. Without a focused widget, the dialog itself
        // receives it.
        QWidget *fuoco = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
        QTest::keyClick(fuoco, Qt::Key_Escape);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
        EXPECT_TRUE(d.isVisible());
        answer = QMessageBox::No;
        QTest::keyClick(fuoco, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Tabelle(), prima);
    }
}

// The main path: open, fill the register's data, export; the file is the
// register's, in the configured namespace, and satisfies its schema.
TEST_F(DialogoER2015, DallAperturaAlFileSACE)
{
    // A namespace made for this test, so that finding it in the file proves it was read from the
    // settings.
    const std::string ns = "urn:prova:SaCe";
    Impostazioni(ns);
    prova::CreaArchivioER2015Prova(app + "/DataER_2015.mdb");
    prova::DatiCertificatoCompleti(*this);
    Generali({{"TipoIntervento", 1}});
    Esegui("INSERT INTO Subalterni_DatiCatastali (ParentID, Subalterno) VALUES (?, '7')", subalterno);
    Esegui("UPDATE Edifici SET Sezione = 'A'");
    // Every structure of one real layer, and a zone heated only, as its plant is.
    Esegui("INSERT INTO Materiali (Nome, Categoria, Lambda, Conduttanza, Spessore, CaloreSpecifico, Densita, "
           "Scenario) VALUES ('Laterizio', 1, 0.4, 0, 10, 1000, 2000, 0)");
    // Adds to each row of Strutture one layer at position 1. The thickness of 25 belongs to the
    // layer; the 10 above is the material's own value.
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
           "SELECT ID, 1, (SELECT Max(ID) FROM Materiali), 25 FROM Strutture");
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    // Comes after the last change to the building, since the results it leaves must match the
    // structures and zones that are exported.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    const std::string file = dir + "/sace.xml";
    TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form d;
    d.ExportFileName = QString::fromStdString(file);
    // The schema shipped with the program, given by path because the test does not run from an
    // installed folder.
    d.SchemaSACE = std::string(KELVO_SOURCE_DIR) + "/data/xsd/sace-cert2016.xsd";
    d.Prepare(*doc);
    d.show();
    // Nothing filled yet: the export names what is missing and writes nothing.
    QTest::mouseClick(d.btnEsportaXMLEsteso, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    // The refusal must name the field as the user sees it, here the calculation method, which has
    // not been chosen yet.
    EXPECT_TRUE(messages.back().Text.contains("Metodologia di calcolo")) << messages.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));

    // Pairs each list with the code to choose. A code that a list does not offer stops the test at
    // that list and not later in the export.
    for (auto [c, id] : {std::pair{d.cbTitoloProgettistaArchitettonico, 1}, std::pair{d.cbTitoloProgettistaImpianti, 12},
                         std::pair{d.cbTitoloDirettoreLavori, 10}, std::pair{d.cbTitoloAbilitativo, 1},
                         std::pair{d.cbMetodoCalcolo, 3}, std::pair{d.cbOrigineDati, 2},
                         std::pair{d.cbCaratteristicheCostruttiveER, 2}, std::pair{d.cbChiusureVerticali, 2},
                         std::pair{d.cbChiusureCopertura, 2}, std::pair{d.cbChiusureBasamento, 2},
                         std::pair{d.cbChiusureTrasparenti, 2}})
        ASSERT_NO_FATAL_FAILURE(Scegli(c, id));
    ASSERT_GE(d.GridImpianti->rowCount(), 1);
    EXPECT_EQ(d.GridImpianti->horizontalHeaderItem(5)->text(), "Descrizione impianto");
    // Fills the description on all rows, however many plants the building gives, so that none is
    // left blank for the export.
    for (int r = 0; r < d.GridImpianti->rowCount(); ++r) d.GridImpianti->item(r, 5)->setText("Caldaia a gas");
    Scrivi(d.edProgettistaArchitettonico, "Rossi Mario");
    Scrivi(d.edProgettistaImpianti, "Verdi Luca");
    Scrivi(d.edDirettoreLavori, "Neri Anna");
    Scrivi(d.edCostruttore, "Edile srl");
    Scrivi(d.edTitoloAbilitativoNumero, "12/2016");
    // The date is given as a value and not typed, so this step does not depend on the field's
    // input format.
    d.edTitoloAbilitativoData->SetEditValue(Variant::FromDateTime(EncodeDate(2016, 1, 20)));
    EXPECT_TRUE(d.btnApplica->isEnabled());
    // Clears the earlier refusal, so that the last message can come only from the second export.
    messages.clear();
    QTest::mouseClick(d.btnEsportaXMLEsteso, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text.toStdString(), "Esportazione XML effettuata con successo.");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string testo = s.str();
    // Checks that the namespace is the default one on the root, without a prefix, and that
    // Certificato follows at once with no blanks between.
    EXPECT_NE(testo.find("<Cert2016 xmlns=\"" + ns + "\"><Certificato>"), std::string::npos) << testo.substr(0, 200);
    EXPECT_NE(testo.find("<NumeroTitoloAbilitativo>12/2016</NumeroTitoloAbilitativo>"), std::string::npos);
    // The schema is prepared for the namespace set above, because validation matches elements by
    // namespace as well as by name.
    const emiliaromagna::TSchemaSACEER schema(d.SchemaSACE, ns);
    // Compared with an empty list, and not just tested for being empty, so that a failure prints
    // the schema errors.
    EXPECT_EQ(ErroriSchema(testo, schema.File()), std::vector<std::string>{});
    EXPECT_NE(testo.find("Caldaia a gas"), std::string::npos);
    // The data were stored by the export.
    EXPECT_EQ(Valore("SELECT ProgettistaImpianti FROM Certificazioni WHERE ID = ?", certificazione).AsString(),
              "Verdi Luca");
}

TEST(DestinazioneER2015, RegistrataPerNome)
{
    // The form is looked up by its class name as text, so the registration has to run first and
    // use exactly this name.
    RegistraAttestatoEmiliaRomagna2015();
    EXPECT_TRUE(editor::DestinazioneRegistrata("TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form"));
}

}  // namespace
}  // namespace kelvo::certificates::ui
