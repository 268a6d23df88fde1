// The Veneto certificate dialog on the small test building calculated with
// the Veneto method: it opens on "Export Ve.Net." with the registry's codes,
// "Annulla" with "No" leaves the document as it was, and "Esporta XML ..."
// writes a file that its schema accepts.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/ValidazioneSchema.h"
#include "certificates/veneto/ui/dlgAttestatoPrestazioneVeneto.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "engine/core/Errors.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <sstream>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TFileDialogRequest;
using framework::ui::TMessageRequest;

class AttestatoVenetoDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    std::vector<TFileDialogRequest> richieste;
    QString file;
    QMessageBox::StandardButton answer = QMessageBox::No;
    framework::ui::TMessageHandler previous;
    framework::ui::TFileDialogHandler previousFile;
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 8}, {"DataApplicazione", editor::testing::kData2014}});
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        previousFile = framework::ui::SetFileDialogHandler([this](const TFileDialogRequest &r) {
            richieste.push_back(r);
            return file;
        });
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        framework::ui::SetFileDialogHandler(previousFile);
        EdificioProva::TearDown();
    }
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Proprietari", "Certificazioni_DatiCatastali"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
                out += "\n";
            }
        }
        return out;
    }
};

TEST_F(AttestatoVenetoDialog, ItOpensOnTheRegistryPageAndNoLeavesTheDocumentAsItWas)
{
    EXPECT_EQ(editor::DestinazioneComando(editor::TComandoUscita::StampaAPE, *doc),
              "TAttestatoPrestazioneEnergeticaVenetoForm");
    editor::AzzeraDestinazioniUscita();
    EXPECT_FALSE(editor::ComandoDisponibile(editor::TComandoUscita::StampaAPE, *doc));
    RegistraAttestatoVeneto();
    EXPECT_TRUE(editor::ComandoDisponibile(editor::TComandoUscita::StampaAPE, *doc)) << "\"Stampa APE\" is offered";

    const std::string prima = Tabelle();
    TAttestatoPrestazioneEnergeticaVenetoForm d;
    d.Prepare(*doc, true);
    d.show();
    EXPECT_EQ(d.Pages->tabText(d.Pages->currentIndex()), "Export Ve.Net.");
    EXPECT_TRUE(d.cbTipoRichiesta->isEnabled());
    QStringList offerte;
    for (int i = 0; i < d.cbTipoRichiesta->count(); ++i) offerte << d.cbTipoRichiesta->itemText(i);
    EXPECT_EQ(offerte, (QStringList{"Passaggio di propriet\u00e0", "Riqualificazione energetica", "Locazione",
                                    "Diagnosi energetica volontaria"}));
    EXPECT_EQ(d.cbTipoRichiesta->currentText(), "Passaggio di propriet\u00e0");
    EXPECT_EQ(d.cbTipo[0]->currentText(), "Autonomo cds (camera stagna condensazione)") << "the boiler's proposal";
    EXPECT_TRUE(d.btnApplica->isEnabled()) << "the proposals wait for \"Applica\"";
    EXPECT_FALSE(d.rbServizi[2]->isEnabled());
    EXPECT_TRUE(d.cbRichiesta->isHidden());
    answer = QMessageBox::No;
    QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Si conferma la modifica dei dati ?");
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(AttestatoVenetoDialog, TheExportListsWhatIsMissingThenWritesAValidFile)
{
    Esegui("UPDATE DatiGenerali SET Indirizzo = 'Via Roma', Civico = '5', AnnoCostruzione = 1990, "
           "TipoSoggettoCertificatore = 2, CodiceISTAT = '028060', TipoIntervento = 0");
    Esegui("UPDATE Certificazioni SET NumeroAppartamenti = 1, AnnoInstallazioneRiscaldamento = 2000, "
           "AnnoInstallazioneACS = 2000, VeNetCombustibileRiscaldamento = 1, VeNetTipoACS = 1, "
           "VeNetCombustibileACS = 1, DataRilascio = ? WHERE ID = ?",
           Variant::Array({Variant::FromDateTime(Date()), Variant(certificazione)}));
    Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale) VALUES (?, '12', '345')", certificazione);
    db::RequeryDataSet(doc->DatiGenerali);
    db::RequeryDataSet(doc->Certificazioni);
    TAttestatoPrestazioneEnergeticaVenetoForm d;
    d.Prepare(*doc, true);
    d.show();
    file = QString::fromStdString(dir + "/venet.xml");
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    // One message for all of it, one datum a line (a CR LF is one line end).
    EXPECT_EQ(messages[0].Text.toStdString(),
              "Alcuni dati sono mancanti o incompleti:\n\nProvenienza dati di ingresso\nSpecificare la tipologia "
              "edilizia\nSpecificare la tipologia costruttiva\n");
    EXPECT_TRUE(richieste.empty()) << "no file is asked for before the data are complete";

    // The choices made on the dialog's lists.
    d.cbProvenienza->setCurrentIndex(1);
    emit d.cbProvenienza->activated(1);
    const int ufficio = d.cbTipologiaEdilizia->findData(19);
    EXPECT_EQ(ufficio, 19) << "after the heading of class A";
    EXPECT_EQ(d.cbTipologiaEdilizia->itemText(0), "A");
    d.cbTipologiaEdilizia->setCurrentIndex(ufficio);
    emit d.cbTipologiaEdilizia->activated(ufficio);
    d.cbTipologiaCostruttiva->setCurrentIndex(2);
    emit d.cbTipologiaCostruttiva->activated(2);
    // A result the engine marked not valid: the prints' question, naming what
    // is missing, before a file is asked for; "No" writes nothing.
    engine::AddUNIError(doc->GetEngine(), engine::TUNIErrorLevel::ueErrorLevelCritical,
                        engine::kErroreTabellaSchermatureMancante, 0, 0, 0);
    const std::string domanda = editor::DomandaRisultatoNonValido(*doc);
    ASSERT_FALSE(domanda.empty());
    messages.clear();
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text.toStdString(), domanda);
    EXPECT_TRUE(richieste.empty());
    messages.clear();
    answer = QMessageBox::Yes;
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].Caption, "Esportazione XML");
    EXPECT_EQ(richieste[0].Filter, "Formato Ve.Net.|*.xml");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Text.toStdString(), domanda);
    EXPECT_EQ(messages[1].Text, "Esportazione eseguita con successo!");
    std::ifstream in(dir + "/venet.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(ErroriSchema(s.str(), std::string(KELVO_SOURCE_DIR) + "/data/xsd/venet-certificato.xsd"),
              std::vector<std::string>{});
    EXPECT_NE(s.str().find("<provenienza>PROGETTO</provenienza>"), std::string::npos);
    EXPECT_NE(s.str().find("<tipologia_costruttiva>LEGNO</tipologia_costruttiva>"), std::string::npos);
    // The export stored the choices, and the national columns the print reads.
    EXPECT_EQ(Valore("SELECT TipologiaEdilizia FROM DatiGenerali").AsString(), "10.Uffici e/o studi privati - E.2");
    EXPECT_EQ(Valore("SELECT Provenienza FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "PROGETTO");

}

} // namespace
} // namespace kelvo::certificates::ui
