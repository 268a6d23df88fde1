// The energy-qualification certificate dialog (annex A) on the small test
// building: what it shows of the calculation, its screen tips, the owner
// import, the close question and the print refused without a calculation.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "archives/ui/ScreenTipController.h"
#include "certificates/nazionale/ui/dlgAttestatoQualificazione.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

class AttestatoQualificazioneDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::No;
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"DataApplicazione", editor::testing::kData2014}});
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        doc->Certificazioni.Locate("ID", certificazione);
    }
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
                out += "\n";
            }
        }
        return out;
    }
    static void Scrivi(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
};

TEST_F(AttestatoQualificazioneDialog, TheCalculationFillsTheDisabledFieldsAndNineTipsExplainTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    TAttestatoQualificazioneForm d;
    d.Prepare(*doc);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Attestato di Qualificazione Energetica");
    EXPECT_EQ(d.Pages->count(), 4);
    EXPECT_EQ(d.Pages->tabText(0), "Dati generali - Impianto");
    // The boiler is counted at its furnace power.
    EXPECT_EQ(d.Label22->text(), "Potenza nominale al focolare");
    EXPECT_EQ(d.edPotenza->text().toStdString(), d.Model()->Potenza);
    EXPECT_FALSE(d.edPotenza->text().isEmpty());
    EXPECT_EQ(d.cCombustibileEdit->toPlainText(), "Gas naturale");
    EXPECT_EQ(d.Qedit->text().toStdString(), d.Model()->Fabbisogno);
    EXPECT_EQ(d.Label34->text().toStdString(), d.Model()->Unita + " anno");
    EXPECT_FALSE(d.ceSV->text().isEmpty());
    for (QWidget *w : std::initializer_list<QWidget *>{d.UbicazioneEdit, d.ceVolume, d.edPotenza, d.Qedit, d.FepEdit,
                                                       d.edDistribuzione, d.dbedSolariTermici})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d.AnnoCostruzione->isEnabled());
    EXPECT_EQ(d.edRifMetodoVal->text(), "UNI/TS 11300");
    EXPECT_EQ(d.edRifNormeTec->toPlainText().count('\n'), 9);
    EXPECT_EQ(d.cbdbTipoTerminali->count(), 14);
    EXPECT_EQ(d.cbdbTipoTerminali->itemText(13), "Pannelli radianti a parete");

    ASSERT_EQ(d.Suggerimenti.size(), 9u);
    EXPECT_EQ(d.Suggerimenti[0]->Title(), " Anno di costruzione dell'edificio");
    EXPECT_EQ(d.Suggerimenti[0]->Control(), d.AnnoCostruzione);
    EXPECT_TRUE(d.Suggerimenti[1]->Text().contains("- villino isolato\r\n- bifamiliare"));
    EXPECT_EQ(d.Suggerimenti[4]->Title(), "Anno d'installazione del generatore di calore");
    EXPECT_EQ(d.Suggerimenti[8]->Title(), "Dati relativi al compilatore");
    EXPECT_FALSE(d.btnApplica->isEnabled());
    d.Model()->CancelEdits();
}

TEST_F(AttestatoQualificazioneDialog, ItFitsALaptopScreenAndTheComputedTextsShowTheirBeginning)
{
    ASSERT_NO_FATAL_FAILURE(Calcola());
    TAttestatoQualificazioneForm d;
    d.Prepare(*doc);
    d.show();
    // A 1366 x 768 screen less its panel: the buttons must stay reachable.
    EXPECT_LE(d.minimumSizeHint().height(), 700);
    EXPECT_LE(d.height(), 700);
    // The use category is longer than its box: the box shows how it starts.
    ASSERT_GT(d.DescrizioneEdit->text().size(), 40);
    EXPECT_EQ(d.DescrizioneEdit->cursorPosition(), 0);
    EXPECT_EQ(d.UbicazioneEdit->cursorPosition(), 0);
    d.Model()->CancelEdits();
}

TEST_F(AttestatoQualificazioneDialog, OwnersImportOnLinesOfTheirOwnAndNoOnClosingKeepsTheDocument)
{
    Esegui("UPDATE Tree SET Nome = 'Rossi Maria' WHERE ID = ?", certificazione);
    const std::string prima = Tabelle();
    TAttestatoQualificazioneForm d;
    d.Prepare(*doc);
    d.show();
    auto soggetto = db::NewSQLQuery(doc->Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(certificazione));
    soggetto->Open();
    d.ImportaProprietario(*soggetto);
    d.ImportaProprietario(*soggetto);
    EXPECT_EQ(d.dbmProprietario->toPlainText(), "Rossi Maria\nRossi Maria");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    // A year out of range is refused and the field shows what is stored.
    Scrivi(d.AnnoCostruzione, "999");
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text.toStdString(), "L'anno di costruzione deve essere compreso tra 1000 e 9999.");
    EXPECT_NE(d.AnnoCostruzione->text(), "999");
    Scrivi(d.AnnoCostruzione, "1968");
    EXPECT_EQ(d.Model()->DatiGenerali.FieldByName("AnnoCostruzione").AsInteger(), 1968);

    messages.clear();
    answer = QMessageBox::No;
    QTest::mouseClick(d.BtnAnnulla, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Si conferma la modifica dei dati ?");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Tabelle(), prima);

    // Yes stores what was typed.
    TAttestatoQualificazioneForm e;
    e.Prepare(*doc);
    e.show();
    e.ImportaProprietario(*soggetto);
    answer = QMessageBox::Yes;
    e.close();
    EXPECT_EQ(Valore("SELECT ERProprietario FROM Certificazioni WHERE ID = ?", certificazione).AsString(), "Rossi Maria");
}

TEST_F(AttestatoQualificazioneDialog, WithoutACalculationThePrintStoresTheEditsWarnsAndCloses)
{
    TAttestatoQualificazioneForm d;
    d.Prepare(*doc);
    d.show();
    EXPECT_TRUE(d.edPotenza->text().isEmpty());
    EXPECT_EQ(d.Label22->text(), "Potenza utile nominale");
    d.edLuogoData->setFocus();
    QTest::keyClicks(d.edLuogoData, "Trento, 3/4/2014");
    QTest::keyClick(d.edLuogoData, Qt::Key_Return);
    QTest::mouseClick(d.BtnOk, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, "Calcolo non ancora effettuato");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Valore("SELECT LuogoDataAttestatoQualificazione FROM DatiGenerali").AsString(), "Trento, 3/4/2014");
}

TEST_F(AttestatoQualificazioneDialog, TheAnnexIsAnOutputTargetOnceRegistered)
{
    editor::RegistraDestinazioneUscita("TAttestatoQualificazioneForm", {});
    EXPECT_FALSE(editor::DestinazioneRegistrata("TAttestatoQualificazioneForm"));
    RegistraAttestatoQualificazione();
    EXPECT_TRUE(editor::DestinazioneRegistrata("TAttestatoQualificazioneForm"));
    editor::RegistraDestinazioneUscita("TAttestatoQualificazioneForm", {});
}

} // namespace
} // namespace kelvo::certificates::ui
