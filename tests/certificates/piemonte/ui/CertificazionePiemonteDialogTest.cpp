// The Piemonte certificate dialog on the small test building calculated with
// the regional method before 2015, driven as a user drives it: the building
// window's command opens it, the export stops at a missing datum before
// anything is stored, and with the data in place it writes a file that
// validates and prints the class of that file.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/piemonte/dmStampaAttestatoPrestazionePiemonte.h"
#include "certificates/piemonte/ui/dlgAttestatoPrestazioneEnergeticaPiemonte.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/AppConf.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "lib/db/GenUtilsData.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "reports/PdfProva.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

// A document window that runs the report its preview gets and keeps its output.
class FinestraAnteprimaPiemonte : public framework::ui::TDocumentFormBase {
public:
    QString titolo;
    std::string modello, uscita;
    bool ShowPreview(const QString &title, const framework::ui::TExcelExportHandler &, bool, int,
                     std::unique_ptr<framework::TPrintBase> report) override
    {
        titolo = title;
        if (auto *r = dynamic_cast<TStampaAttestatoPrestazionePiemonte *>(report.get())) {
            modello = r->GetTemplateName();
            r->CreateReport();
            uscita = r->GetOutputFileName();
        }
        return true;
    }
};

class CertificazionePiemonteDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    framework::ui::TMessageHandler previous;
    std::unique_ptr<framework::TAppConf> conf;
    void SetUp() override
    {
        EdificioProva::SetUp();
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return QMessageBox::Ok;
        });
        std::filesystem::create_directories(app + "/Template");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/APE Piemonte.rtf",
                                   app + "/Template/APE Piemonte.rtf");
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        Generali({{"MetodoCalcolo", 4}, {"DataApplicazione", editor::testing::kData2014}, {"AnnoCostruzione", 1968}});
        doc->Certificazioni.Locate("ID", certificazione);
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        framework::SetAppConf(nullptr);
        conf.reset();
        EdificioProva::TearDown();
    }
    static void Scegli(QComboBox *c, const QString &testo)
    {
        const int i = c->findText(testo);
        ASSERT_GE(i, 0) << testo.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    std::string Certificato()
    {
        const Variant r = Valore("SELECT ERTipologiaEdiliziaAltro, MotivazioneRilascio, DatiRedazione, "
                                 "VeNetCombustibileRiscaldamento FROM Certificazioni WHERE ID = ?",
                                 certificazione);
        std::string s;
        for (int i = 0; i < 4; ++i) s += (r[i].IsNullOrEmpty() ? std::string("null") : r[i].AsString()) + "|";
        return s;
    }
};

TEST_F(CertificazionePiemonteDialog, APiemonteDocumentOpensThisDialogFromTheBuildingWindow)
{
    EXPECT_EQ(editor::DestinazioneComando(editor::TComandoUscita::StampaAPE, *doc), "TdlgAttCertificazionePiemonte");
    editor::AzzeraDestinazioniUscita();
    EXPECT_FALSE(editor::ComandoDisponibile(editor::TComandoUscita::StampaAPE, *doc));
    RegistraAttestatoPiemonte();
    EXPECT_TRUE(editor::ComandoDisponibile(editor::TComandoUscita::StampaAPE, *doc));

    TdlgAttCertificazionePiemonte d;
    d.Prepare(*doc);
    EXPECT_EQ(d.windowTitle(), "Attestato di Certificazione Energetica");
    ASSERT_EQ(d.Pages->count(), 3);
    EXPECT_EQ(d.Pages->tabText(0), "Informazioni generali");
    EXPECT_EQ(d.Pages->tabText(2), "Impianti");
    EXPECT_EQ(d.lbUnita->text(), "kWh/m\u00b2");
    // No works: the proposed reason is "Altro" and the drafting data "Rilievo su edificio", not yet stored.
    EXPECT_EQ(d.cbMotivazione->currentText(), "Altro");
    EXPECT_EQ(d.cbDatiRedazione->currentText(), "Rilievo su edificio");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    EXPECT_EQ(d.cbCombustibileACS->findText("Volume di acs non richiesto"), d.cbCombustibileACS->count() - 2);
    editor::AzzeraDestinazioniUscita();
}

// "Annulla" drops the edits without asking; closing the window asks, and
// "No" drops them too, "Si" stores them.
TEST_F(CertificazionePiemonteDialog, ClosingAsksOnlyWhenTheWindowIsClosedWithEdits)
{
    const struct {
        bool Annulla;
        QMessageBox::StandardButton Risposta;
        bool Domanda;
        const char *Scala;
    } casi[] = {{true, QMessageBox::Yes, false, "null"}, {false, QMessageBox::No, true, "null"},
                {false, QMessageBox::Yes, true, "C"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.Annulla ? "Annulla" : "close") + " " + std::to_string(int(c.Risposta)));
        Modifica(doc->Certificazioni, certificazione, {{"Scala", Variant::Null()}});
        messages.clear();
        framework::ui::SetMessageHandler([&](const TMessageRequest &r) {
            messages.push_back(r);
            return c.Risposta;
        });
        {
            TdlgAttCertificazionePiemonte d;
            d.Prepare(*doc);
            d.show();
            QTest::keyClicks(d.edScala, "C");
            if (c.Annulla)
                QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
            else
                d.close();
            EXPECT_EQ(!messages.empty() && messages.back().Text == "Si conferma la modifica dei dati ?", c.Domanda);
            EXPECT_FALSE(d.isVisible());
            d.Model()->CancelEdits();
        }
        const Variant scala = Valore("SELECT Scala FROM Certificazioni WHERE ID = ?", certificazione);
        EXPECT_EQ(scala.IsNullOrEmpty() ? std::string("null") : scala.AsString(), c.Scala);
    }
}

TEST_F(CertificazionePiemonteDialog, ASubjectDroppedOnTheCoCertifierFillsItsNameAndSurname)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    db::TADOConnection &c = archivio->Connection;
    db::ExecSQLParams(c, "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome, RagioneSociale, CognomeSoggetto, "
                         "NomeSoggetto, PersonaFisica) VALUES (NULL, 9, 8, 'Neri Ugo', 'Neri Ugo', 'Neri', 'Ugo', 1)");
    const int id = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti").AsInteger();
    auto riga = db::NewSQLQuery(c, "SELECT * FROM Soggetti WHERE ID = ?", Variant(id));
    riga->Open();
    TdlgAttCertificazionePiemonte d;
    d.Prepare(*doc);
    framework::ui::TDBVirtualTreeView albero;
    d.SoggettoTrascinato = [&](const QMimeData &m) -> db::TDataSet * {
        const auto *n = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&m);
        return n && n->Source == &albero && n->Key == Variant(id) ? riga.get() : nullptr;
    };
    framework::ui::TDBVirtualTreeMimeData soggetto(&albero, Variant(id));
    QMimeData altro;
    altro.setData("application/x-kelvo-other", "1");
    const auto accettato = [&](QWidget *target, const QMimeData &m) {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
        e.ignore();
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(accettato(d.edCognomeCo, soggetto));
    EXPECT_FALSE(accettato(d.edCognomeCo, altro));
    EXPECT_FALSE(accettato(d.edMatricolaCo, soggetto));
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &soggetto, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.edNomeCo, &drop);
    EXPECT_EQ(d.edNomeCo->text(), "Ugo");
    EXPECT_EQ(d.edCognomeCo->text(), "Neri");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    d.Model()->CancelEdits();
}

TEST_F(CertificazionePiemonteDialog, AMissingBuildingTypeStopsTheExportBeforeAnythingIsStored)
{
    const std::string prima = Certificato();
    TdlgAttCertificazionePiemonte d;
    d.Prepare(*doc);
    d.ExportFileName = QString::fromStdString(dir + "/non.xml");
    QTest::keyClicks(d.edScala, "B");
    QTest::mouseClick(d.btnEsporta, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, "Inserire la tipologia dell'edificio");
    EXPECT_EQ(Certificato(), prima);
    EXPECT_TRUE(Valore("SELECT Scala FROM Certificazioni WHERE ID = ?", certificazione).IsNullOrEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir + "/non.xml"));
}

// An export refused with every datum already stored writes nothing: the
// document has nothing to save afterwards, and closing asks nothing.
TEST_F(CertificazionePiemonteDialog, ARefusedExportOfUnchangedDataLeavesTheDocumentUnmodified)
{
    Modifica(doc->Certificazioni, certificazione,
             {{"ERTipologiaEdiliziaAltro", "Edificio in linea"}, {"MotivazioneRilascio", 8}, {"DatiRedazione", 2},
              {"VeNetCombustibileRiscaldamento", 3}, {"VeNetCombustibileACS", 3}});
    doc->SetModified(false);
    {
        TdlgAttCertificazionePiemonte d;
        d.Prepare(*doc);
        d.ExportFileName = QString::fromStdString(dir + "/non.xml");
        EXPECT_FALSE(d.btnApplica->isEnabled());
        d.show();
        QTest::mouseClick(d.btnEsporta, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text.toStdString(), editor::kCalcoloNonEffettuato);
        const size_t asked = messages.size();
        d.close();
        EXPECT_EQ(messages.size(), asked);
    }
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsInteger(),
              0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/non.xml"));
}

TEST_F(CertificazionePiemonteDialog, TheExportWritesAValidFileAndThePrintShowsItsClass)
{
    if (std::system("xmllint --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint not installed";
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    FinestraAnteprimaPiemonte finestra;
    TdlgAttCertificazionePiemonte d(&finestra);
    d.Prepare(*doc);
    d.memoTipologia->setPlainText("Edificio a schiera");
    Scegli(d.cbMotivazione, "Passaggio di propriet\u00e0");
    Scegli(d.cbCombustibileRisc, "Gas naturale");
    Scegli(d.cbCombustibileACS, "Impianti misti");
    QTest::keyClicks(d.edParticella, "1234567890");
    // The distribution kind is text and the total of floors a number the project keeps.
    EXPECT_TRUE(d.edPianiTotali->isEnabled());
    QTest::keyClicks(d.edTipoDistribuzione, "Colonne montanti");
    QTest::keyClicks(d.edPianiTotali, "5");
    const std::string file = dir + "/sicee.xml";
    d.ExportFileName = QString::fromStdString(file);
    // The test data lack the licensed tables: the result is not valid, and
    // the export asks first, as the prints do; "Sì" goes on.
    const std::string domanda = editor::DomandaRisultatoNonValido(*doc);
    ASSERT_FALSE(domanda.empty());
    framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
        messages.push_back(r);
        return r.Buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    messages.clear();
    QTest::mouseClick(d.btnEsporta, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Text.toStdString(), domanda);
    EXPECT_EQ(messages.back().Text, "Esportazione avvenuta correttamente.");
    EXPECT_TRUE(d.isVisible() || !d.result()) << "the dialog stays open";
    const std::string schema = std::string(KELVO_SOURCE_DIR) + "/data/xsd/piemonte-certificato-2.0.1.xsd";
    EXPECT_EQ(std::system(("xmllint --noout --schema '" + schema + "' '" + file + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(Valore("SELECT Mappale FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsString(),
              "123456789");
    EXPECT_EQ(Valore("SELECT VeNetCombustibileACS FROM Certificazioni WHERE ID = ?", certificazione).AsInteger(), 12);

    EXPECT_EQ(Valore("SELECT TipoDistribuzione FROM Certificazioni WHERE ID = ?", certificazione).AsString(),
              "Colonne montanti");
    EXPECT_EQ(Valore("SELECT PianiTotali FROM DatiGenerali").AsInteger(), 5);

    TXMLDocument xml;
    xml.LoadFromBytes(reports::testing::ReadFile(file), file);
    EXPECT_EQ(xml.EnsureRoot()->FindChild("pianiTotali")->GetText(), "5");
    EXPECT_EQ(xml.EnsureRoot()->FindChild("tipoDistribuzione")->GetText(), "Colonne montanti");
    const int codice = xml.EnsureRoot()->FindChild("codiceClasseEnergica")->GetAsInteger();
    ASSERT_GE(codice, 1);
    ASSERT_LE(codice, 9);
    const char *classi[] = {"A+", "A", "B", "C", "D", "E", "F", "G", "NC"};

    QTest::mouseClick(d.btnStampa, Qt::LeftButton);
    EXPECT_EQ(finestra.titolo.toStdString(), "Certificazione energetica nazionale");
    EXPECT_EQ(finestra.modello, "APE Piemonte.rtf");
    ASSERT_FALSE(finestra.uscita.empty());
    if (!reports::testing::HaProgramma("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
    const std::string pdf = dir + "/stampa.pdf";
    ASSERT_GE(reports::testing::ScriviPdf(finestra.uscita, pdf), 1);
    const std::string testo = std::regex_replace(reports::testing::Uscita("pdftotext -layout '" + pdf + "' -"),
                                                 std::regex("[ \\t]+"), " ");
    EXPECT_NE(testo.find(std::string("Classe energetica regionale: ") + classi[codice - 1] + " (codice " +
                         std::to_string(codice) + ")"),
              std::string::npos)
        << testo;
    EXPECT_NE(testo.find("Combustibile per l'acqua calda sanitaria: Impianti misti"), std::string::npos);
}

} // namespace
} // namespace kelvo::certificates::ui
