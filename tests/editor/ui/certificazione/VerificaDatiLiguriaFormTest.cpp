// The Liguria data-check window, offscreen: the framework gives it to
// documents of the Liguria method, its rows are essential, a second run
// lists the same rows, and the rows land on the controls they name.

#include "../DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/PagineProgetto.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "editor/ui/certificazione/frmVerificaDatiLiguria.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "lib/db/GenUtilsData.h"

#include <QTabWidget>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Checks which data-check window the framework picks for a document, which essential rows the
// Liguria window gathers, and whether the control named in a row can be reached on the page of its
// item. Each test opens its own Programma and Documento and sets the data wrong on purpose before
// it asks for rows. The window registration is shared, so init and cleanup set it and undo it
// around each test.
class VerificaDatiLiguriaFormTest : public QObject {
    Q_OBJECT

    static void Metodo(document::TDocument &doc, int metodo)
    {
        // Edit, SetValue and Post go in this order: a field takes a value only while its record is
        // being edited, and Post stores it for the checks that read the method afterwards.
        doc.DatiGenerali.Edit();
        doc.DatiGenerali.FieldByName("MetodoCalcolo").SetValue(Variant(metodo));
        doc.DatiGenerali.Post();
    }

private slots:
    // Qt Test calls init before each test function and cleanup after it. The lookups below depend
    // on this registration, and cleanup overwrites it with null entries so that nothing carries
    // over to the next test.
    void init() { RegistraVerificaDati(); }
    void cleanup() { framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {}); }

    void theLiguriaMethodGetsTheLiguriaWindow()
    {
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        // Asked before any method is set, so it shows what a fresh document gets. The answer
        // depends on MetodoCalcolo at the moment of the call, which is why the pointer is fetched
        // again after the change to 5.
        const framework::ui::TVerificaDatiFormClass *c = framework::ui::GetVerificaDatiFormClass(*f.doc);
        QVERIFY(c);
        QCOMPARE(std::string(c->ClassName), std::string("TVerificaDatiForm"));
        Metodo(*f.doc, 5);
        c = framework::ui::GetVerificaDatiFormClass(*f.doc);
        QVERIFY(c);
        QCOMPARE(std::string(c->ClassName), std::string("TVerificaDatiLiguriaForm"));
        // The caller owns the created widget. Being declared after f, it is destroyed before the
        // document it was built on. The cast then proves the real type, which the ClassName text
        // alone would not.
        std::unique_ptr<QWidget> w(c->Create(*f.doc, nullptr));
        QVERIFY(qobject_cast<TVerificaDatiLiguriaForm *>(w.get()));
    }

    void theRowsAreEssentialAndASecondRunListsTheSame()
    {
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        Metodo(*f.doc, 5);
        f.doc->DatiGenerali.Edit();
        // Zero is not an accepted choice for this field, so it guarantees at least one known
        // essential row, the "scelta non valida" one looked for below.
        f.doc->DatiGenerali.FieldByName("EnergiaElettricaProdotta").SetValue(Variant(0));
        f.doc->DatiGenerali.Post();
        TVerificaDatiLiguriaForm window(*f.doc);
        window.Prepare(f.doc, nullptr, nullptr);
        // Joins text and target control in one string per row, so a single comparison covers both.
        // It reads the window when called, so the same lambda serves after each Prepare.
        auto righe = [&] {
            std::vector<std::string> r;
            for (const auto &row : window.Essenziali.Rows()) r.push_back(row.Descrizione + "|" + row.Controllo);
            return r;
        };
        const auto prima = righe();
        const std::string scelta =
            "Calcolo fabbisogno energia elettrica prodotta da fonti non rinnovabili: scelta non valida|cbEnergiaElettrica";
        QVERIFY(std::find(prima.begin(), prima.end(), scelta) != prima.end());
        QCOMPARE(window.Outcome, 1);  // essential rows: no calculation
        // Runs again on the same window. If Prepare added to the old rows instead of replacing
        // them, righe() would come back twice as long as prima and the comparison would fail.
        window.Prepare(f.doc, nullptr, nullptr);
        QCOMPARE(righe(), prima);
        // The grid must show as many rows as the list holds, also after the second run.
        QCOMPARE(window.gridEssenziali->model()->rowCount(), int(prima.size()));
    }

    void generalDataZoneAndPlantRowsLandOnTheirControls()
    {
        Programma program;
        // The real pages are needed further down, where Focus opens nodes 104 and 125 and the
        // controls are searched on them.
        RegistraPagineProgetto();
        Documento f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        // Left out, p is a null Variant, which suits the statements without a "?". Several
        // parameters travel together as one array Variant.
        auto esegui = [&](const std::string &sql, const Variant &p = Variant()) { db::ExecSQLParams(doc.Connection, sql, p); };
        // MIN(ID) settles on one zone if there are several. The page opened later for node 125
        // must belong to this same zone, because rows are matched by ID.
        const int zona = db::LookupValue(doc.Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 125").AsInteger();
        // Both choices of the electricity wrong; the zone's systems without
        // power, terminals or control; hot water on method 1 in the zone only.
        doc.DatiGenerali.Edit();
        doc.DatiGenerali.FieldByName("EnergiaElettricaProdotta").SetValue(Variant(0));
        doc.DatiGenerali.FieldByName("EnergiaElettricaEsportata").SetValue(Variant(2));
        doc.DatiGenerali.Post();
        esegui("UPDATE Zone_Sistemi SET P = 0, NumTerm = 0, Regolazione = NULL WHERE ParentID = ? AND Servizio = 0", zona);
        esegui("UPDATE [Zone] SET ACSAssente = 0 WHERE ID = ?", zona);
        // The zone's own distribution is reached through its systems, while the plant's is picked
        // by a filled IDCentrale. Here the zone side gets fluid 1 and the plant side fluid 2, so
        // the two disagree on hot water.
        esegui("UPDATE Distribuzione SET Fluido = 1, MetodoCalcoloDistribuzione = 1 WHERE IDSistema IN (SELECT ID FROM "
               "Zone_Sistemi WHERE ParentID = ? AND Servizio = 1)",
               zona);
        esegui("UPDATE Distribuzione SET Fluido = 2 WHERE Servizio = 1 AND IDCentrale IS NOT NULL");
        esegui("UPDATE CentraliTermiche SET TipoSistema = 3, ID_FV = NULL");
        // Air heating on both sides, a temperature method the region refuses,
        // an electric plant of the zone's own.
        esegui("UPDATE Distribuzione SET Fluido = 2 WHERE Servizio = 0 AND IDCentrale IS NOT NULL");
        esegui("UPDATE Distribuzione SET Fluido = 2, MetodoCalcoloTemperatura = 3 WHERE IDSistema IN (SELECT ID FROM "
               "Zone_Sistemi WHERE ParentID = ? AND Servizio = 0)",
               zona);
        // The zone gets an ID_FV while the CentraliTermiche rows have theirs set to null, so only
        // the zone side names an electric plant.
        esegui("UPDATE [Zone] SET ID_FV = 999999 WHERE ID = ?", zona);
        const int centrale = db::LookupValue(doc.Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = 117").AsInteger();
        // Adds the link between zone and plant only when the zone has none, so an existing link is
        // not doubled.
        if (!db::SQLHasRecords("SELECT ID FROM Zone_Centrali WHERE IDZona = ?", doc.Connection, zona))
            esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 3, 1)",
                   Variant::Array({Variant(zona), Variant(centrale)}));
        // The updates went straight through the connection, past the open dataset. Without this
        // the checks could still read the zone's old values from doc.Zone.
        doc.Zone.Requery();
        framework::TVerificaDatiTable righe;
        {
            // The window lives only in this block. Its rows are copied into righe, which outlives
            // it, so they can still be walked once the pages are open.
            TVerificaDatiLiguriaForm window(doc);
            window.Prepare(&doc, nullptr, nullptr);
            for (const auto &r : window.Essenziali.Rows()) righe.Add(r, false);
        }
        // Compared as whole strings, with the frame name before the dot and the "|0" ending, so a
        // changed path counts as absent even if the control still exists.
        const std::string attesi[] = {"cbEnergiaElettrica", "cbEnergiaElettricaEsportata", "ceP", "ceNumTerm",
                                      "cbRegolazione", "FrameDistrACS.cbFluido|0", "FrameDistrRisc.cbFluido|0",
                                      "FrameDistrRisc.cbMetodoCalcoloTemperatura|0", "edCentraleElettrica"};
        QStringList mancati, assenti;
        int provate = 0;
        // Collects the absent controls instead of stopping at the first, so a failure names them
        // all at once.
        for (const std::string &a : attesi) {
            bool trovato = false;
            for (const auto &r : righe.Rows()) trovato = trovato || r.Controllo == a;
            if (!trovato) assenti << QString::fromStdString(a);
        }
        QVERIFY2(assenti.isEmpty(), qPrintable(assenti.join("; ")));
        for (const int nodo : {104, 125}) {
            // The pages are made anew after the data changed underneath them.
            QVERIFY(f.Focus(101));
            QVERIFY(f.Focus(nodo));
            const int id = f.Nodo(nodo)->Key.AsInteger();
            QWidget *page = f.form->TreeForm()->MultiPage->CurrentPage();
            QVERIFY(page);
            for (const auto &r : righe.Rows()) {
                // A row belongs to the open page only if its ID is the key of the focused node.
                // Rows without a control have nowhere to land.
                if (r.ID != id || r.Controllo.empty()) continue;
                if (std::find(std::begin(attesi), std::end(attesi), r.Controllo) == std::end(attesi)) continue;
                ++provate;
                // Puts the tabs back to the first one, so each row is reached from the same start
                // and not from the tab the previous row left open.
                for (QTabWidget *t : page->findChildren<QTabWidget *>()) t->setCurrentIndex(0);
                QWidget *w = VaiAlControllo(page, r.Controllo);
                if (!w)
                    mancati << QString::fromStdString(r.Descrizione + " -> " + r.Controllo + " on ") +
                                   page->metaObject()->className();
            }
        }
        QVERIFY2(mancati.isEmpty(), qPrintable(mancati.join("; ")));
        // Guards against an empty success: a row whose ID matched neither page would be skipped
        // without a word. Nine controls are expected, so nine rows must have been tried, and a
        // doubled row would break the count too.
        QCOMPARE(provate, int(std::size(attesi)));
    }
};

KELVO_UI_TEST(VerificaDatiLiguriaFormTest);
#include "VerificaDatiLiguriaFormTest.moc"
