// The Lombardy data-check window before a send, offscreen: with an essential
// finding it shows, and the row the user double-clicks names its item and
// control for the building window to go to.

#include "../DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/certificazione/frmVerificaDatiLombardia.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Runs the Lombardy check as the sending command would, with one zone made incomplete on purpose.
// The call blocks in a modal window, so a timer queued beforehand plays the user: it finds the
// row, double-clicks it and lets the call return. The results come back through the return value
// and the two reference arguments.
class VerificaDatiLombardiaFormTest : public QObject {
    Q_OBJECT

private slots:
    void anEssentialFindingShowsTheWindowAndADoubleClickNamesTheField()
    {
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        doc.DatiGenerali.Edit();
        doc.DatiGenerali.FieldByName("MetodoCalcolo").SetValue(Variant(2));
        doc.DatiGenerali.Post();
        const int zona = db::LookupValue(doc.Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 125").AsInteger();
        // The one defect the test looks for: without a subclassification the zone must yield the
        // essential row matched by its text below.
        db::ExecSQLParams(doc.Connection, "UPDATE [Zone] SET SubClassificazione = NULL WHERE ID = ?", zona);
        // The sending command makes the certifications before the checks.
        const int unita = db::LookupValue(doc.Connection, "SELECT ParentID FROM [Zone] WHERE ID = ?", zona).AsInteger();
        // The new node's ID is also the key of the Certificazioni row and of its link to the
        // zone's unit, so the node has to come first.
        const int certificazione = doc.AddTreeNode("Certificazione", Variant::Null(), 149, 90);
        db::ExecSQLParams(doc.Connection, "INSERT INTO Certificazioni (ID) VALUES (?)", certificazione);
        db::ExecSQLParams(doc.Connection,
                          "INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES "
                          "(?, ?, 1)",
                          Variant::Array({Variant(certificazione), Variant(unita)}));
        bool mostrata = false;
        std::string localizzazione;
        // Must be queued before the call below, which does not return while its window is open.
        // The shot then fires inside the window's own event loop. If another window is active,
        // mostrata stays false and the test fails.
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<TVerificaDatiLombardiaForm *>(QApplication::activeModalWidget());
            if (!w) return;
            mostrata = true;
            const auto &righe = w->Essenziali.Rows();
            for (size_t i = 0; i < righe.size(); ++i)
                if (righe[i].Descrizione == "Specificare la subclassificazione per la zona termica") {
                    // With the window's tree each row says where its item is.
                    localizzazione = righe[i].Localizzazione;
                    // The row's place in the list serves as the grid row. The text is copied first
                    // because righe refers to data inside the window, and the return keeps the
                    // reject below from following the double-click.
                    w->GridDoubleClick(w->gridEssenziali, int(i));
                    return;
                }
            // Without the expected row the window is still closed, otherwise its event loop would
            // hang the test.
            w->reject();
        });
        int id = 0;
        std::string percorso;
        const int esito = VerificaDatiLombardia(doc, f.window, &f.form->TreeForm()->DBTree, id, percorso);
        QVERIFY(mostrata);
        QVERIFY2(localizzazione.find("Zona") != std::string::npos, localizzazione.c_str());
        QCOMPARE(esito, 1);
        // The double-clicked row must name the very zone that was altered, not just some zone.
        QCOMPARE(id, zona);
        QCOMPARE(percorso, std::string("cbSubClassificazione"));
    }
};

KELVO_UI_TEST(VerificaDatiLombardiaFormTest);
#include "VerificaDatiLombardiaFormTest.moc"
