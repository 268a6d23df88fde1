// The certification page: the units it lists, the report tabs the rules
// show, the reflectance memo, and which unit edits make the results stale.

#include "EdificioProva.h"

#include "editor/Certificazioni.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/dialoghi/dlgSelezioneCertificazione.h"
#include "editor/ui/certificazione/frameCertificazione.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;
namespace fs = std::filesystem;
using ui::TEdificioCertificazioneFrame;

namespace {

// Drives the real page over the sample document. Message boxes are replaced by a handler that
// records the text and answers Yes, so no test waits for a user.
class PaginaCertificazione : public EdificioProva {
protected:
    std::unique_ptr<TEdificioCertificazioneFrame> pagina;
    std::vector<std::string> messaggi;
    int copertura = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // Saves an edit left open by the base set-up, so that a test finding the dataset in dsEdit
        // later knows its own steps caused it.
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        // Finds the room element built on the structure of type 6; its row carries the slope and
        // reflectance fields the tests change.
        copertura = Valore("SELECT ID FROM Stanze_Strutture WHERE StructID = "
                           "(SELECT ID FROM Strutture WHERE Tipologia = 6)")
                        .AsInteger();
        framework::ui::SetMessageHandler([this](const framework::ui::TMessageRequest &r) {
            messaggi.push_back(r.Text.toStdString());
            return QMessageBox::Yes;
        });
    }
    // The page goes first, while the document it was built on is still there. The handler captures
    // this fixture, so it must be removed before the fixture ends.
    void TearDown() override
    {
        pagina.reset();
        framework::ui::SetMessageHandler(nullptr);
        EdificioProva::TearDown();
    }
    // Can be called again within a test to get a fresh page. A failed assertion only leaves this
    // method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Apri()
    {
        pagina = std::make_unique<TEdificioCertificazioneFrame>(*doc);
        if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
        // The dataset has to stand on the sample certification before binding, since the page
        // shows the current row.
        ASSERT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
        pagina->BindData({&doc->Certificazioni, &doc->Certificazioni_Subalterni}, true);
        pagina->ActivatePage(true);
    }
    // Reads the names from the first column of the grid's model, in display order, so it checks
    // what the user sees and not the table.
    std::vector<std::string> Elenco() const
    {
        std::vector<std::string> r;
        auto *m = pagina->GridView->model();
        for (int i = 0; i < m->rowCount(); ++i) r.push_back(m->index(i, 0).data().toString().toStdString());
        return r;
    }
    // Leaves a results file on disk. The tests on stale results need it there first, or its later
    // absence would prove nothing.
    void Calcola()
    {
        try {
            EseguiCalcolo(*doc, nullptr, false);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        ASSERT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo)));
    }
    // Adds a unit under the building node and returns its ID. It is not listed in any
    // certification until a test links it.
    int Subalterno(const std::string &nome, int posizione)
    {
        return Oggetto(doc->Subalterni, nome, NodoDiTipo(document::tree::kEdificio), document::tree::kSubalterno,
                       posizione, {});
    }
};

// The minimum depends on the slope: a flat roof at 0.6 brings up the memo, while a pitched one at
// 0.3 does not. At 0.7 the flat roof no longer needs it.
TEST_F(PaginaCertificazione, TheReflectanceMemoShowsOnlyForARoofBelowItsMinimum)
{
    const struct {
        const char *Caso;
        bool Piana;
        double Riflettanza;
        bool Memo;
    } casi[] = {{"flat 0.6", true, 0.6, true}, {"pitched 0.3", false, 0.3, false}, {"flat 0.7", true, 0.7, false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        Esegui("UPDATE Stanze_Strutture SET CoperturaPiana = ?, Riflettanza = ? WHERE ID = ?",
               Variant::Array({c.Piana, c.Riflettanza, copertura}));
        // The values were written straight to the table by SQL, so the page is opened again to
        // read them.
        ASSERT_NO_FATAL_FAILURE(Apri());
        EXPECT_EQ(!pagina->PanelRiflettanza->isHidden(), c.Memo);
    }
    // Removing the roof's tree node covers the case where there is no reflectance to judge at all.
    Esegui("DELETE FROM Tree WHERE ID = ?", copertura);
    ASSERT_NO_FATAL_FAILURE(Apri());
    EXPECT_TRUE(pagina->PanelRiflettanza->isHidden()) << "no roof";
}

TEST_F(PaginaCertificazione, ThePageFollowsTheCertificationRowWithoutBeingBoundAgain)
{
    Esegui("UPDATE Stanze_Strutture SET CoperturaPiana = 1, Riflettanza = 0.6 WHERE ID = ?", copertura);
    // This unit gets no rooms, hence no roof, so the memo must change when the page moves to its
    // certification.
    const int altro = Subalterno("Senza tetto", 2);
    const Variant cartella = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione);
    const int seconda = Oggetto(doc->Certificazioni, "Seconda", cartella.AsInteger(), 149, 100, {});
    if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
    Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
           Variant::Array({seconda, altro}));
    ASSERT_NO_FATAL_FAILURE(Apri());
    EXPECT_FALSE(pagina->PanelRiflettanza->isHidden());
    // Only the dataset cursor moves here. The memo and the unit list must both follow it, and the
    // way back is checked too so that nothing stays from the second row.
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", seconda));
    EXPECT_TRUE(pagina->PanelRiflettanza->isHidden());
    EXPECT_EQ(Elenco(), std::vector<std::string> {"Senza tetto"});
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
    EXPECT_FALSE(pagina->PanelRiflettanza->isHidden());
    EXPECT_EQ(Elenco(), std::vector<std::string> {"Subalterno"});
}

TEST_F(PaginaCertificazione, TheReportTabsFollowTheRules)
{
    // Hidden tabs stay in the tab widget, so count() alone would not tell what the user can see.
    auto visibili = [this] {
        std::vector<std::string> r;
        for (int i = 0; i < pagina->Schede->count(); ++i)
            if (pagina->Schede->isTabVisible(i)) r.push_back(pagina->Schede->tabText(i).toStdString());
        return r;
    };
    Generali({{"TipoVerifica", 1}});
    ASSERT_NO_FATAL_FAILURE(Apri());
    EXPECT_EQ(visibili().size(), 10u);
    EXPECT_EQ(pagina->Schede->currentIndex(), 0);
    // Only the application date changes; TipoVerifica stays at 1 from the step above, so the date
    // alone cuts ten tabs down to two.
    Generali({{"DataApplicazione", kData2014}});
    ASSERT_NO_FATAL_FAILURE(Apri());
    EXPECT_EQ(visibili(), (std::vector<std::string> {"Subalterni", "Fonti rinnovabili"}));
    EXPECT_TRUE(pagina->PanelN50->isHidden()) << "the blower-door value is Trento's";
}

TEST_F(PaginaCertificazione, DependentInputsFollowTheirBoxes)
{
    Generali({{"TipoVerifica", 1}});
    ASSERT_NO_FATAL_FAILURE(Apri());
    // The cast gives null if the control is missing or is not a check box, and the assertion below
    // stops the test before any click.
    auto *regolazione = qobject_cast<QCheckBox *>(pagina->Controllo("RegolazioneAutomatica"));
    auto *compensazione = qobject_cast<QCheckBox *>(pagina->Controllo("CompensazioneClimatica"));
    ASSERT_TRUE(regolazione && compensazione);
    EXPECT_TRUE(pagina->Riga("CompensazioneClimatica")->isHidden());
    EXPECT_FALSE(pagina->Riga("DescrizioneRegolazione")->isHidden());
    // Both boxes start clear. The first tick reveals the compensation row, and the description
    // stays until the second box is ticked as well.
    regolazione->click();
    EXPECT_FALSE(pagina->Riga("CompensazioneClimatica")->isHidden());
    compensazione->click();
    EXPECT_TRUE(pagina->Riga("DescrizioneRegolazione")->isHidden()) << "both ticked: nothing to justify";
    // The boxes write the report row.
    doc->Certificazioni_Legge10.Post();
    // Reading back with SQL shows that the value reached the table and not just the dataset's
    // buffer.
    EXPECT_TRUE(Valore("SELECT RegolazioneAutomatica FROM Certificazioni_Legge10 WHERE ID = ?", certificazione)
                    .AsBoolean());
}

// Adding or deleting a unit sets SubalterniModificati, and posting the certification then discards
// the results file and clears the flag. Reordering never sets it, so the same post keeps the file.
TEST_F(PaginaCertificazione, AddingAUnitAndPostingMarksTheResultsStaleMovingDoesNot)
{
    const int secondo = Subalterno("Secondo", 2);
    const int terzo = Subalterno("Terzo", 3);
    ASSERT_NO_FATAL_FAILURE(Apri());
    EXPECT_FALSE(pagina->btnSpostaSuSub->isEnabled()) << "the first unit cannot go up";
    EXPECT_FALSE(pagina->btnSpostaGiuSub->isEnabled()) << "nor down, alone";

    // A unit listed already: refused with the message, nothing changes.
    pagina->AddSubalterno(subalterno);
    EXPECT_EQ(messaggi, std::vector<std::string> {kSubalternoGiaPresente});
    EXPECT_EQ(Elenco().size(), 1u);
    EXPECT_FALSE(pagina->SubalterniModificati());

    // The results must exist before units are added, so that the check after the post can see them
    // go.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    pagina->AddSubalterno(secondo);
    pagina->AddSubalterno(terzo);
    EXPECT_EQ(Elenco(), (std::vector<std::string> {"Subalterno", "Secondo", "Terzo"}));
    EXPECT_TRUE(pagina->SubalterniModificati());
    // Adding units leaves the certification row in edit. The results are dropped by the post
    // below, not by the adding.
    ASSERT_EQ(doc->Certificazioni.State(), db::dsEdit);
    doc->Certificazioni.Post();
    EXPECT_FALSE(fs::exists(doc->GetCalcFileName(document::rfCalcolo))) << "posting made the results stale";
    EXPECT_FALSE(pagina->SubalterniModificati());

    // The post removed the results, so they are calculated again before the move is tried.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    ASSERT_NO_FATAL_FAILURE(Apri());
    // The buttons act on the current row. With three units the first one can go down, unlike the
    // lone unit at the start.
    pagina->GridView->setCurrentIndex(pagina->GridView->model()->index(0, 0));
    EXPECT_TRUE(pagina->btnSpostaGiuSub->isEnabled());
    QTest::mouseClick(pagina->btnSpostaGiuSub, Qt::LeftButton);
    EXPECT_EQ(Elenco(), (std::vector<std::string> {"Secondo", "Subalterno", "Terzo"}));
    EXPECT_EQ(pagina->GridView->currentIndex().row(), 1) << "the moved unit stays current";
    EXPECT_FALSE(pagina->SubalterniModificati());
    // A move may or may not leave the row in edit, and posting is only valid if it did.
    if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
    EXPECT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo))) << "moving keeps the results";

    // Deleting asks, and counts as a change of the units.
    messaggi.clear();
    // The handler answers Yes, so the deletion goes through and the list falls from three units to
    // two.
    QTest::mouseClick(pagina->btnEliminaSub, Qt::LeftButton);
    EXPECT_EQ(messaggi, std::vector<std::string> {kEliminareSubalterno});
    EXPECT_EQ(Elenco().size(), 2u);
    EXPECT_TRUE(pagina->SubalterniModificati());
}

TEST_F(PaginaCertificazione, ADwellingUnitDroppedFromTheTreeJoinsTheList)
{
    const int secondo = Subalterno("Secondo", 2);
    ASSERT_NO_FATAL_FAILURE(Apri());
    // Item views receive drag and drop events on their viewport, so the events are sent there and
    // not to the grid itself.
    QWidget *lista = pagina->GridView->viewport();
    // Plays a whole drag: the drop is sent only if the enter event was accepted, as Qt itself
    // does. The return value tells whether the list took the node. sendEvent delivers at once, so
    // the mime data can live on the stack.
    auto lascia = [&](int nodo) {
        framework::ui::TDBVirtualTreeMimeData dati(nullptr, Variant(nodo));
        const QPointF punto(10, 10);
        QDragEnterEvent entra(punto.toPoint(), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista, &entra);
        if (!entra.isAccepted()) return false;
        QDropEvent lascia(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lista, &lascia);
        return true;
    };
    // The refused zone must leave the list untouched, which the exact list checked after the
    // second drop also proves.
    EXPECT_FALSE(lascia(zona)) << "only dwelling units";
    EXPECT_TRUE(lascia(secondo));
    EXPECT_EQ(Elenco(), (std::vector<std::string> {"Subalterno", "Secondo"}));
    EXPECT_TRUE(pagina->SubalterniModificati());
}

TEST(SceltaCertificazione, OKNeedsACertificationUnlessTheWholeDocumentMayBeChosen)
{
    const std::vector<TCertificazioneElenco> elenco = {{7, "Appartamento 1"}, {9, "Appartamento 2"}};
    for (bool intero : {false, true}) {
        // The third value decides whether the whole document may be chosen, and is the only thing
        // that varies between the two passes.
        TSceltaComando scelta {"Legge 10", false, intero, true};
        ui::TSelezioneCertificazioneForm d(scelta, elenco);
        EXPECT_TRUE(d.btnOK->isEnabled()) << "the first certification is proposed";
        EXPECT_EQ(d.Scelta().AsInteger(), 7);
        // The top-level item stands for the whole document: Scelta is then null, and OK stays
        // enabled only if that choice is allowed.
        d.Albero->setCurrentItem(d.Albero->topLevelItem(0));
        EXPECT_EQ(d.btnOK->isEnabled(), intero);
        EXPECT_TRUE(d.Scelta().IsNull());
        EXPECT_TRUE(d.cbDettaglioStagioni->isHidden());
    }
}

// The chooser says what it asks, keeps its list open and shows the building
// window's pictures of a folder and of a certification.
TEST(SceltaCertificazione, TheListIsLabelledOpenAndShowsTheTreePictures)
{
    const std::vector<TCertificazioneElenco> elenco = {{7, "Appartamento 1"}, {9, "Appartamento 2"}};
    ui::TSelezioneCertificazioneForm d(TSceltaComando {"Legge 10", false, false, true}, elenco);
    QStringList etichette;
    for (const QLabel *l : d.findChildren<QLabel *>()) etichette << l->text();
    EXPECT_TRUE(etichette.contains("Selezione certificazione")) << etichette.join("|").toStdString();
    EXPECT_FALSE(d.Albero->itemsExpandable());
    EXPECT_FALSE(d.Albero->rootIsDecorated());
    QTreeWidgetItem *radice = d.Albero->topLevelItem(0);
    d.Albero->setCurrentItem(radice);
    // Tries to close the root both by keyboard and by a direct call, since blocking only the
    // user's input would still let code collapse it.
    QTest::keyClick(d.Albero, Qt::Key_Left);
    d.Albero->collapseItem(radice);
    EXPECT_TRUE(radice->isExpanded()) << "the nodes cannot be collapsed";
    // QIcon offers no comparison of its content, so both icons are drawn at 16 by 16 and their
    // pixels compared.
    const auto stessa = [](const QIcon &a, const QIcon &b) {
        return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
    };
    EXPECT_TRUE(stessa(radice->icon(0), ui::TEdificioForm::IconOf(3)));
    for (int i = 0; i < radice->childCount(); ++i)
        EXPECT_TRUE(stessa(radice->child(i)->icon(0), ui::TEdificioForm::IconOf(28))) << i;
    // Makes sure the two pictures differ; if both were blank, the comparisons above would pass
    // without proving anything.
    EXPECT_FALSE(stessa(ui::TEdificioForm::IconOf(3), ui::TEdificioForm::IconOf(28)));
}

} // namespace
