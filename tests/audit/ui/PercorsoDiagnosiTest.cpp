// The audit as a new user walks it: a small project calculated with the
// energy audit, a gas bill and an electricity bill entered on the unit's
// bills page, the calculation again, then the results page with both
// carriers and their coloured deviations and the heating breakdown beside it.

#include "DiagnosiProva.h"
#include "UiTestMain.h"

#include "audit/Diagnosi.h"
#include "audit/ui/DiagnosiUILocali.h"
#include "audit/ui/frameEdificioDiagnosi.h"
#include "audit/ui/frameEdificioFatture.h"
#include "audit/ui/frmDettaglioCalcoliDiagnosi.h"
#include "document/dmDocument.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::audit;
using namespace kelvo::audit::ui;
using namespace kelvo::audit::ui::testing;

// Unlike a test with hand-built engines, this one runs the real calculation. It is a single long
// slot because every step works on the state left by the one before.
class PercorsoDiagnosiTest : public QObject {
    Q_OBJECT
private slots:
    void billsThenResultsOfACalculatedAudit()
    {
        Diagnosi d(true);
        QVERIFY(d.f.form);
        db::TDataSet &g = d.f.doc->DatiGenerali;
        // The dataset has to be in edit state before a field is set, and Post stores the value.
        // TipoCalcolo must be 1 before the calculation starts, as the check further down expects
        // an audit engine.
        g.Edit();
        g.FieldByName("TipoCalcolo").SetValue(Variant(1));
        g.Post();
        QVERIFY(d.f.CalcolaProgettoMinimo());
        // If the engine is missing, the messages the program showed in the meantime become the
        // failure text.
        QVERIFY2(d.f.doc->GetEngineDiagnosi(), qPrintable(d.programma.TakeAsked().join(" / ")));
        // Prepara is not called here, so the unit's id is looked up and stored by hand.
        d.subalterno = d.Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ?", document::tree::kSubalterno).AsInteger();
        // The tree is brought up to date and fully expanded before the first Focus, so that the
        // bills node can be reached.
        d.f.form->RefreshVisibility();
        d.f.form->TreeForm()->DBTree.FullExpand();
        d.f.form->TreeForm()->Tree->ApplyState();

        // The bills: a gas one from the fuel archive, an electricity one.
        QVERIFY(d.f.Focus(document::tree::kFatture));
        auto *fatture = d.f.PaginaCorrente<TEdificioFattureFrame>();
        QVERIFY(fatture);
        // A small archive of its own, made in the test's directory: a root row and one fuel below
        // it, with a PCI of 9.45 that the expected gas volume depends on.
        db::SqliteDatabase archivio;
        archivio.Open(d.programma.dir + "/archivio.db");
        archivio.ExecuteNative(
            "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID LONG, Nome TEXT(255), "
            "PCI DOUBLE, Stato LONG, Tipo LONG, fp DOUBLE);"
            "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo) VALUES (1, NULL, 'Combustibili', 1);"
            "INSERT INTO Combustibili (ID, ParentID, Nome, PCI, Stato, Tipo, fp) VALUES (2, 1, 'Metano', 9.45, 0, 2, 1.05);");
        // Takes fuel 2 from the archive for a new gas bill. The fuel is later found by name in the
        // project's own Combustibili table, so the archive can be closed straight after.
        fatture->AggiungiFatturaDaArchivio(archivio, 2);
        archivio.Close();
        using C = TModelloFatture::TColonna;
        // Writes a cell through the model, as an edit in the grid would. ColonnaDella turns the
        // logical column into its position in that model, and row 0 is enough because each model
        // holds a single bill. A refused value makes setData return false and the QVERIFY around
        // it fail.
        auto scrivi = [](TModelloFatture *m, C c, const char *v) { return m->setData(m->index(0, m->ColonnaDella(c)), v); };
        // Both bills run over a whole year, and the results grid is expected to show their 1000
        // and 2000 unchanged.
        QVERIFY(scrivi(fatture->ModelloFattura, C::Dal, "01/01/2025"));
        QVERIFY(scrivi(fatture->ModelloFattura, C::Al, "31/12/2025"));
        QVERIFY(scrivi(fatture->ModelloFattura, C::Costo, "800"));
        QVERIFY(scrivi(fatture->ModelloFattura, C::Consumo, "1000"));
        fatture->btnNuovoElettrico->click();
        QVERIFY(scrivi(fatture->ModelloElettrico, C::Dal, "01/01/2025"));
        QVERIFY(scrivi(fatture->ModelloElettrico, C::Al, "31/12/2025"));
        QVERIFY(scrivi(fatture->ModelloElettrico, C::Costo, "440"));
        QVERIFY(scrivi(fatture->ModelloElettrico, C::Consumo, "2000"));
        // Posts the unit's record before the bill tables are queried directly with SQL.
        d.f.doc->Subalterni.Post();
        // Gas cooks the meals of the zone: 1890 kWh a year, 200 Nm³.
        const int zona = d.Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ?", document::tree::kZonaTermica).AsInteger();
        const int metano = d.Valore("SELECT ID FROM Combustibili WHERE Nome = 'Metano'").AsInteger();
        // With the PCI of 9.45 the load becomes 1890 / 9.45 = 200 Nm³ of gas. This is the only
        // calculated gas amount the checks expect, against the 1000 Nm³ of the bill.
        d.Sql("INSERT INTO Zone_CarichiTermici (Combustibile, Descrizione, EnergiaAnnuale, FattoreRecupero, IDZona) "
              "VALUES (?, 'Cottura cibi', 1890, 0, ?)",
              Variant::Array({metano, zona}));
        QCOMPARE(d.Conta("Subalterni_Fatture"), 1);
        QCOMPARE(d.Conta("Subalterni_Elettrico"), 1);
        // New bills make the results stale.
        QVERIFY(!d.f.doc->HasEngine());

        d.f.window->btnCalcola->trigger();
        // The engine may not be there yet when trigger returns. The loop waits up to 50 times 100
        // ms, about 5 seconds, and qWait keeps the event loop running meanwhile, which a plain
        // sleep would not.
        for (int i = 0; i < 50 && !d.f.doc->HasEngine(); ++i) QTest::qWait(100);
        framework::ui::test::TestProgram::Settle();
        QVERIFY2(d.f.doc->HasEngine(), qPrintable(d.programma.TakeAsked().join(" / ")));

        QVERIFY(d.f.Focus(document::tree::kDiagnosiEnergetica));
        auto *p = d.f.PaginaCorrente<TEdificioDiagnosiFrame>();
        QVERIFY(p);
        QVERIFY(p->pnlRisultati->isVisibleTo(p));
        QVERIFY(p->GridCertificazioni->rowCount() >= 1);
        QTableWidget *consumi = p->GridConsumi;
        QStringList vettori;
        // The order of the carriers is not taken for granted: their names are collected here and
        // the rows are found by name afterwards.
        for (int r = 0; r < consumi->rowCount(); ++r) {
            vettori << consumi->item(r, 0)->text();
            // Every deviation cell carries one of the three colours.
            const QColor base = consumi->palette().color(QPalette::Base);
            const QColor c = consumi->item(r, 7)->background().color();
            QVERIFY(c == ColoreCella(TSegnale::Verde, base) || c == ColoreCella(TSegnale::Giallo, base) ||
                    c == ColoreCella(TSegnale::Rosso, base));
        }
        // Checked before the rows are used, because indexOf gives -1 for a missing name and item
        // would then return null.
        QVERIFY2(vettori.contains("Metano") && vettori.contains("Elettrico"), qPrintable(vettori.join(", ")));
        const int e = int(vettori.indexOf("Elettrico")), gas = int(vettori.indexOf("Metano"));
        QCOMPARE(consumi->item(e, 3)->text(), QString("2000,00"));
        QCOMPARE(consumi->item(gas, 1)->text(), QString("200,00"));
        QCOMPARE(consumi->item(gas, 3)->text(), QString("1000,00"));
        // (200 - 1000) / 1000 = -80%, far enough off to be red.
        QCOMPARE(consumi->item(gas, 7)->text(), QString("-80,00"));
        QCOMPARE(consumi->item(gas, 7)->background().color(),
                 ColoreCella(TSegnale::Rosso, consumi->palette().color(QPalette::Base)));

        // The gas row broken down by use: the cooking is its other thermal use.
        p->Pagine->setCurrentIndex(4);
        consumi->setCurrentCell(gas, 0);
        p->btnDettaglioConsumi->click();
        QCOMPARE(p->Dettaglio()->windowTitle(), QString("Dettaglio consumi metano"));
        QCOMPARE(p->Dettaglio()->Grid->item(3, 0)->text(), QString("Altri usi termici"));
        QCOMPARE(p->Dettaglio()->Grid->item(3, 1)->text(), QString("200,0"));
        // The second value is the cost: the bill's 800 for 1000 Nm³ makes 0.80 each, and 200 ×
        // 0.80 = 160.
        QCOMPARE(p->Dettaglio()->Grid->item(3, 2)->text(), QString("160,0"));

        // The audit scenarios on the audit engine: written beside the document
        // as an attachment, then the chooser (cancelled here: the grid stays).
        Diagnosi::Scrivi(d.f.doc->GetCalcFileName(document::rfScenari), "<calcoli/>");
        // The flag is cleared so that the IsModified check below can only be satisfied by what the
        // button does.
        d.f.doc->Connection.SetModified(false);
        int certificazione = -1;
        // Returns a null node, which stands for a cancelled choice, and keeps the id it was given
        // to compare it with the page's certification.
        p->ScegliScenario = [&](document::TDocument &, int id, TXMLDocument &) {
            certificazione = id;
            return IXMLNodePtr();
        };
        p->Pagine->setCurrentIndex(3);
        p->btnScegliScenario->click();
        const std::string diagnosi = d.f.doc->GetCalcFileName(document::rfScenariDiagnosi);
        // The audit file must exist although the choice was cancelled, since it is written before
        // the chooser is called.
        QVERIFY2(std::filesystem::exists(diagnosi), qPrintable(d.programma.TakeAsked().join(" / ")));
        QCOMPARE(certificazione, p->IDCertificazione());
        QVERIFY(d.f.doc->IsModified());
        QCOMPARE(p->GridInterventi->rowCount(), 0);
        TXMLDocument scritto;
        // Reading the file back shows that it is well-formed XML with the expected root, not just
        // that it exists.
        scritto.LoadFromVariant(Variant(diagnosi));
        QCOMPARE(QString::fromStdString(scritto.EnsureRoot()->GetName()), QString("calcoli"));

        p->Pagine->setCurrentIndex(0);
        p->btnDettaglioRiscaldamento->click();
        QVERIFY(p->Dettaglio()->isVisible());
        QCOMPARE(p->Dettaglio()->windowTitle(), QString("Dettaglio fabbisogni di riscaldamento"));
        QCOMPARE(p->Dettaglio()->Grid->item(5, 0)->text(), QString("QH,nd"));
        // The figure comes from the real calculation, so the test only asks for a value and does
        // not fix one.
        QVERIFY(!p->Dettaglio()->Grid->item(5, 2)->text().isEmpty());
    }
};

KELVO_UI_TEST(PercorsoDiagnosiTest);
#include "PercorsoDiagnosiTest.moc"
