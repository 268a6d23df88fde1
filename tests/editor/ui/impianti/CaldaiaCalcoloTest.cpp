// From the page to the results: a boiler typed on the generator page of a
// new project, with a site and one heated room, takes part in the
// calculation with what was typed.

#include "../DocumentoProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "engine/plants/CentraliTermiche.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Follows a boiler from the keyboard to the monthly results of the engine. The boiler is typed and
// confirmed on its page, and a first calculation runs on the building. The zone is then linked to
// the plant and given a floor area, and a second calculation must find the boiler by its record
// key and show hot water produced by it. Messages are collected along the way, so that a failing
// check can print what the program said.
class CaldaiaCalcoloTest : public QObject {
    Q_OBJECT
private slots:
    void aBoilerTypedOnThePageIsCalculated()
    {
        // The path runs in a function of its own so that an exception from the document or the
        // engine becomes a test failure with its text.
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void Percorso()
    {
        Programma programma;
        RegistraPagineGeneratori();
        Documento d;
        QVERIFY(d.form);
        QStringList messaggi;
        // Messages are answered without a window: Yes to confirmations, Ok to the rest. Otherwise
        // a modal box would stop the test waiting for a user.
        const framework::ui::TMessageHandler prima = framework::ui::SetMessageHandler(
            [&messaggi](const framework::ui::TMessageRequest &r) {
                messaggi << r.Text;
                return r.Type == framework::ui::TMsgDlgType::Confirmation ? QMessageBox::Yes : QMessageBox::Ok;
            });
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        d.Menu("btnNuovaCaldaia", "Caldaia murale");
        auto *host = d.Pagina<TGeneratoreFrame>();
        QVERIFY2(host, d.form->TreeForm()->MultiPage->CurrentPage()
                           ? d.form->TreeForm()->MultiPage->CurrentPage()->metaObject()->className()
                           : "no page");
        auto *p = qobject_cast<TGeneratoreStandardFrame *>(host->MultiPage->CurrentPage());
        QVERIFY(p);
        auto *potenza = p->findChild<QLineEdit *>("cePN");
        // The digits go through key events, as a user would type them; editingFinished is raised
        // by hand because neither Enter nor a change of focus follows.
        potenza->setFocus();
        QTest::keyClicks(potenza, "24");
        QMetaObject::invokeMethod(potenza, "editingFinished");
        // These buttons calculate fields from the data on the page, so they are pressed after the
        // power has been entered.
        for (const char *b : {"btnCalcolaRTU100", "btnCalcolaRTU30", "btnPl0", "btnWPn"})
            p->findChild<QPushButton *>(b)->click();
        d.Conferma();
        db::TDataSet &g = d.doc->GeneratoriTermici;
        // Browse state shows that the confirmation posted the record. Its key is read now, since
        // both the SQL below and the search in the engine use it.
        QCOMPARE(g.State(), db::dsBrowse);
        const int id = g.FieldByName("ID").AsInteger();
        QCOMPARE(g.FieldByName("Potenza").AsFloat(), 24.0);
        QVERIFY(!g.FieldByName("RTU100").IsNull());

        // The site, a building with one heated room, a first calculation.
        QVERIFY2(d.Calcola(), qPrintable(messaggi.join("|")));
        // The zone served by the plant, as the zone's plant choice stores it; then again.
        const int centrale = d.Nodo(document::tree::kCentraleTermica)->Key.AsInteger();
        const int zona = db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = 125 AND Nome = 'Zona giorno'").AsInteger();
        QVERIFY(zona > 0);
        db::TDataSet &zc = d.doc->Zone_Centrali;
        if (!zc.Active()) zc.Open();
        // This row is the link between zone and plant; both keys must be those of the tree nodes.
        zc.Append();
        zc.FieldByName("IDCentrale").SetValue(centrale);
        zc.FieldByName("IDZona").SetValue(zona);
        zc.FieldByName("Posizione").SetValue(1);
        zc.FieldByName("Servizi").SetValue(3);
        zc.Post();
        // The room's floor, which sets the zone's hot-water need (it has no envelope yet).
        db::ExecSQLParams(d.doc->Connection, "UPDATE Stanze SET Area = 80, Volume = 240");
        // The system type is written straight to the table, for the boiler just typed and no
        // other.
        db::ExecSQLParams(d.doc->Connection, "UPDATE GeneratoriTermici SET TipoSistema = 3 WHERE ID = ?", id);
        d.window->btnCalcola->trigger();
        // Waits in steps of 100 ms, 50 at the most, so about 5 seconds, while events keep running;
        // it ends as soon as the engine is there.
        for (int i = 0; i < 50 && !d.doc->HasEngine(); ++i) QTest::qWait(100);
        framework::ui::test::TestProgram::Settle();
        const engine::IUNIEnginePtr motore = d.doc->GetEngine();
        QVERIFY(motore);
        engine::IUNIGeneratorePtr caldaia;
        // The plant's position in the engine is not assumed: the plants are searched in turn until
        // one has a generator with the record's key.
        for (int i = 0; i < motore->GetCentraliTermiche()->GetCount() && !caldaia; ++i)
            caldaia = engine::Supports<engine::IUNIGeneratore>(
                motore->GetCentraliTermiche()->GetItem(i)->GetGeneratori()->FindByID(id));
        // The list of plants and generator keys serves the failure text alone, to show what the
        // engine did contain.
        QString elenco;
        for (int i = 0; i < motore->GetCentraliTermiche()->GetCount(); ++i) {
            auto gg = motore->GetCentraliTermiche()->GetItem(i)->GetGeneratori();
            elenco += QString("C%1:").arg(motore->GetCentraliTermiche()->GetItem(i)->GetID());
            for (int j = 0; j < gg->GetCount(); ++j) elenco += QString(" %1").arg(gg->GetItem(j)->GetID());
        }
        QVERIFY2(caldaia, qPrintable(QString("id %1, %2 | %3").arg(id).arg(elenco).arg(messaggi.join("|"))));
        // Months are counted from 1 to 12. One month with production is enough to make the sum
        // positive, so the check does not depend on exact results.
        double prodotta = 0;
        for (int m = 1; m <= 12; ++m)
            prodotta += caldaia->GetQgnout()->GetServizio(engine::TUNIServizio::ueServizioAcquaCalda)->GetValue(m);
        double fabbisogno = 0;
        const auto z = motore->FindZonaTermica(zona);
        // The zone's need is gathered for the failure text; if the engine does not know the zone,
        // the loop is skipped and the need stays 0.
        for (int m = 1; m <= 12 && z; ++m) fabbisogno += z->GetQWnd()->GetValue(m);
        QVERIFY2(prodotta > 0, qPrintable(QString("QWnd %1 | %2").arg(fabbisogno).arg(messaggi.join("|"))));
        framework::ui::SetMessageHandler(prima);
    }
};

KELVO_UI_TEST(CaldaiaCalcoloTest);

#include "CaldaiaCalcoloTest.moc"
