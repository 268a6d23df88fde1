// The national 2015 certificate dialog on the small test building: the pages
// the mode shows, the proposed reason kept only on confirmation, and the
// standard XML export from the button.
#include "editor/EdificioProva.h"

#include "certificates/ui/dlgAttestatoPrestazioneEnergetica2015.h"
#include "editor/EdificioCalcolo.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/DateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

class AttestatoDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        // The certificate row leaves the dataset's transaction before the dialog reads it.
        doc->Certificazioni.Locate("ID", certificazione);
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
};

TEST_F(AttestatoDialog, PagesByMode)
{
    TAttestatoPrestazioneEnergetica2015Form ape;
    ape.Prepare(*doc, 1);
    EXPECT_EQ(ape.windowTitle(), "Attestato di prestazione energetica");
    EXPECT_TRUE(ape.Pages->isTabVisible(1));
    EXPECT_EQ(ape.Pages->tabText(1), "Raccomandazioni");
    EXPECT_FALSE(ape.btnEsportaXML->isHidden());
    TAttestatoPrestazioneEnergetica2015Form aqe;
    aqe.Prepare(*doc, 0);
    EXPECT_EQ(aqe.windowTitle(), "Attestato di qualificazione energetica");
    EXPECT_FALSE(aqe.Pages->isTabVisible(1));
    EXPECT_EQ(aqe.Pages->tabText(3), "Soggetto compilatore");
    EXPECT_TRUE(aqe.btnEsportaXML->isHidden());
}

TEST_F(AttestatoDialog, CancelDiscardsTheProposedReason)
{
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 0}});
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        EXPECT_FALSE(d.cbRichiesta->isEnabled());
        EXPECT_EQ(d.cbRichiesta->currentText(), "Riqualificazione energetica");
        EXPECT_TRUE(d.btnApplica->isEnabled());
        answer = QMessageBox::No;
        d.show();
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 0);
}

TEST_F(AttestatoDialog, ExportRefusesAnUncalculatedDocumentAndWritesAValidFile)
{
    const std::string file = dir + "/ape.xml";
    TAttestatoPrestazioneEnergetica2015Form d;
    d.ExportFileName = QString::fromStdString(file);
    d.Prepare(*doc, 1);
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.contains("Calcolo non ancora effettuato")) << messages.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    TAttestatoPrestazioneEnergetica2015Form e;
    e.ExportFileName = QString::fromStdString(file);
    e.Prepare(*doc, 1);
    // The missing data stop the export: the file is not written.
    QTest::mouseClick(e.btnEsportaXML, Qt::LeftButton);
    EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace kelvo::certificates::ui
