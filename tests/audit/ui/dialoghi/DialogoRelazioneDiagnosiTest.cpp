// The audit report's options dialog on the small test building: what it
// shows of the stored data, the close question, the cadastral rows, the
// export of the client to the user's subjects archive, and "Stampa" refused
// without a calculation.

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "archives/ui/ScreenTipController.h"
#include "audit/ui/dlgRelazioneDiagnosi.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"
#include "lib/spell/LiveSpell.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>

namespace kelvo::audit::ui {
namespace {

using framework::ui::TMessageRequest;

class DialogoRelazioneDiagnosi : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::No;
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        // Opening the general data adds the audit's columns to an older document.
        doc->DatiGenerali.Close();
        doc->DatiGenerali.Open();
        for (const char *r : {"'1', '10', '100', 'A'", "'2', '20', '200', 'B'"})
            Esegui(std::string("INSERT INTO Certificazioni_DatiCatastali (Sezione, Foglio, Mappale, Subalterno, "
                               "ParentID) VALUES (") + r + ", ?)",
                   certificazione);
        Generali({{"DescrizioneDiagnosi", "Diagnosi della palazzina"}, {"Committente", "Bianchi Anna"},
                  {"GrandeImpresa", true}});
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
    std::string Stored(const char *Colonna)
    {
        const Variant v = Valore(std::string("SELECT ") + Colonna + " FROM DatiGenerali");
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    int Catastali() { return Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ?", certificazione).AsInteger(); }
    template <class Edit> static void Scrivi(Edit *m, const QString &t)
    {
        m->setFocus();
        m->selectAll();
        QTest::keyClicks(m, t);
    }
};

TEST_F(DialogoRelazioneDiagnosi, ShowsTheStoredDataAndTheCompanyGroupsOfALargeCompany)
{
    TRelazioneDiagnosiForm d;
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    EXPECT_EQ(d.windowTitle(), "Relazione diagnosi energetica");
    ASSERT_EQ(d.Pages->count(), 4);
    EXPECT_EQ(d.Pages->tabText(2), "Soggetti");
    EXPECT_EQ(d.mmDescrizione->toPlainText(), "Diagnosi della palazzina");
    EXPECT_EQ(d.mmCommittente->toPlainText(), "Bianchi Anna");
    ASSERT_EQ(d.GridDatiCatastali->rowCount(), 2);
    EXPECT_EQ(d.GridDatiCatastali->item(1, 2)->text(), "200");
    // Every heading of the cadastral grid reads whole.
    QCoreApplication::processEvents();
    const QFontMetrics fm = d.GridDatiCatastali->horizontalHeader()->fontMetrics();
    for (int c = 0; c < d.GridDatiCatastali->columnCount(); ++c)
        EXPECT_LE(fm.horizontalAdvance(d.GridDatiCatastali->horizontalHeaderItem(c)->text()),
                  d.GridDatiCatastali->columnWidth(c) - 6)
            << d.GridDatiCatastali->horizontalHeaderItem(c)->text().toStdString();
    // Already set when the dialog opens: both groups show.
    d.Pages->setCurrentIndex(2);
    EXPECT_TRUE(d.cbGrandeImpresa->isChecked());
    EXPECT_TRUE(d.gbGrandeImpresa->isVisible());
    EXPECT_TRUE(d.gbSitiAzienda->isVisible());
    EXPECT_EQ(d.SuggerimentoGrandeImpresa->Title(), "Grande impresa");
    // Nothing edited yet: nothing to apply, and the check box hides the groups.
    EXPECT_FALSE(d.btnApplica->isEnabled());
    EXPECT_EQ(d.BtnAnnulla->text(), "Annulla");
    d.cbGrandeImpresa->setChecked(false);
    EXPECT_FALSE(d.gbGrandeImpresa->isVisible());
    EXPECT_TRUE(d.btnApplica->isEnabled());
    EXPECT_EQ(d.BtnAnnulla->text(), "Chiudi");
}

TEST_F(DialogoRelazioneDiagnosi, ClosingAfterAnEditAsksAndNoLeavesTheDocumentUnchanged)
{
    TRelazioneDiagnosiForm d;
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    Scrivi(d.mmPremessa, "Premessa nuova");
    EXPECT_TRUE(d.btnApplica->isEnabled());

    answer = QMessageBox::Cancel;
    d.BtnAnnulla->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Si conferma la modifica dei dati ?");
    EXPECT_TRUE(d.isVisible());

    answer = QMessageBox::No;
    d.BtnAnnulla->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Stored("PremessaDiagnosi"), "");
    d.Model()->CancelEdits();
    doc->DatiGenerali.Resync();
    EXPECT_TRUE(doc->DatiGenerali.FieldByName("PremessaDiagnosi").IsNull());
}

TEST_F(DialogoRelazioneDiagnosi, CadastralRowsAreStoredOnlyWhenApplied)
{
    TRelazioneDiagnosiForm d;
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    d.GridDatiCatastali->setCurrentCell(0, 0);
    d.btnEliminaCatastale->click();
    EXPECT_TRUE(d.btnApplica->isEnabled());
    EXPECT_EQ(d.GridDatiCatastali->rowCount(), 1);
    EXPECT_EQ(Catastali(), 2);

    d.btnAggiungiCatastale->click();
    ASSERT_EQ(d.GridDatiCatastali->rowCount(), 2);
    d.GridDatiCatastali->item(1, 1)->setText("33");
    // Longer than the column: refused with a message, the row as it was.
    d.GridDatiCatastali->item(1, 0)->setText(QString(51, 'x'));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(d.GridDatiCatastali->item(1, 0)->text().isEmpty());

    d.btnApplica->click();
    EXPECT_EQ(Catastali(), 2);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE ParentID = ? AND Foglio = '33'",
                     certificazione)
                  .AsInteger(),
              1);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Certificazioni_DatiCatastali WHERE Foglio = '10'").AsInteger(), 0);
    EXPECT_FALSE(d.btnApplica->isEnabled());
}

TEST_F(DialogoRelazioneDiagnosi, TheClientIsExportedUnderItsOwnUniqueName)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    TRelazioneDiagnosiForm d;
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    Scrivi(d.mmCommittente, "Rossi Mario Luigi");
    d.Esporta(1);
    d.Esporta(1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, "Esportazione nell'archivio utente avvenuta con successo.");
    auto q = db::NewSQLQuery(archivio->Connection,
                             "SELECT Nome, CognomeSoggetto, NomeSoggetto FROM Soggetti WHERE CognomeSoggetto = 'Rossi' "
                             "ORDER BY ID");
    q->Open();
    std::vector<std::string> nomi;
    for (q->First(); !q->Eof(); q->Next()) {
        nomi.push_back(q->FieldByName("Nome").AsString());
        EXPECT_EQ(q->FieldByName("NomeSoggetto").AsString(), "Mario Luigi");
    }
    ASSERT_EQ(nomi.size(), 2u);
    EXPECT_NE(nomi[0], nomi[1]);

    // An empty client is not exported.
    Scrivi(d.mmCommittente, "");
    d.mmCommittente->clear();
    messages.clear();
    d.Esporta(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Nominativo del soggetto non specificato.\nImpossibile effettuare l'esportazione.");
    d.Model()->CancelEdits();
}

TEST_F(DialogoRelazioneDiagnosi, PrintWithoutACalculationWarnsAndStaysOpenWithTheEditsStored)
{
    ASSERT_FALSE(doc->HasEngine());
    TRelazioneDiagnosiForm d;
    int anteprime = 0;
    d.OnStampa = [&](const Variant &) { ++anteprime; };
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    Scrivi(d.mmObiettivi, "Ridurre i consumi");
    d.BtnOk->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Calcolo non ancora effettuato");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(anteprime, 0);
    EXPECT_EQ(Stored("ObiettiviDiagnosi"), "Ridurre i consumi");
    EXPECT_FALSE(d.btnApplica->isEnabled());
    d.Model()->CancelEdits();
}

// The four descriptive texts are plain texts checked while typed: a
// misspelt word is marked, what is stored is the plain text as typed.
TEST_F(DialogoRelazioneDiagnosi, TheDescriptiveTextsAreSpellCheckedPlainTexts)
{
    struct Parole : wp::ISpellChecker {
        bool IsWordCorrect(const std::string &w) const override { return w != "impinato"; }
        std::vector<std::string> Suggestions(const std::string &) const override { return {"impianto"}; }
        void IgnoreAll(const std::string &) override {}
        bool AddWord(const std::string &) override { return false; }
        bool LiveSpelling() const override { return true; }
        int AddConfigurationListener(std::function<void()>) override { return 1; }
        void RemoveConfigurationListener(int) override {}
    } parole;
    TRelazioneDiagnosiForm d;
    d.Prepare(*doc, Variant(certificazione));
    d.show();
    const std::pair<wp::TcxSpellRichEdit *, const char *> memo[] = {{d.mmDescrizione, "DescrizioneDiagnosi"},
                                                                    {d.mmPremessa, "PremessaDiagnosi"},
                                                                    {d.mmObiettivi, "ObiettiviDiagnosi"},
                                                                    {d.mmFattibilita, "FattibilitaDiagnosi"}};
    for (const auto &[m, colonna] : memo) {
        SCOPED_TRACE(colonna);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->MemoMode());
        m->SetSpell(&parole);
        for (int i = 0; i < d.Pages->count(); ++i)
            if (d.Pages->widget(i)->isAncestorOf(m)) d.Pages->setCurrentIndex(i);
        Scrivi(m, QStringLiteral("Il nuovo impinato"));
        EXPECT_TRUE(wp::TTESpellHighlighter::IsMarked(m->document()->firstBlock(), 9));
        EXPECT_FALSE(wp::TTESpellHighlighter::IsMarked(m->document()->firstBlock(), 3));
    }
    d.btnApplica->click();
    for (const auto &[m, colonna] : memo) EXPECT_EQ(Stored(colonna), "Il nuovo impinato") << colonna;
    for (const auto &[m, colonna] : memo) m->SetSpell(nullptr);
}

} // namespace
} // namespace kelvo::audit::ui
