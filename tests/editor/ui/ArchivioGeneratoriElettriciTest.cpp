// The electric generators archive over the work area's program archives:
// "Nuovo" by the focused node, a photovoltaic field and a wind generator
// created by kind, each shown on its archive page.

#include "AnswerDialog.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/frameEdificioGeneratoreFV.h"
#include "editor/ui/frameGeneratoreEnergiaElettrica.h"
#include "editor/ui/frmArchiveGeneratoriElettrici.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/dlgInput.h"
#include "lib/db/GenUtilsData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;

namespace {

void Nome(QString *caption, const QString &text)
{
    framework::ui::test::AnswerDialog([caption, text](QWidget *modal) {
        auto *form = qobject_cast<TInputForm *>(modal);
        if (!form) return;
        *caption = form->windowTitle();
        form->edValue->setText(text);
        form->btnOk->click();
    });
}

} // namespace

class ArchivioGeneratoriElettriciTest : public QObject {
    Q_OBJECT
private slots:
    void generatorsAreCreatedByKindAndShownOnTheirPage()
    {
        test::TestProgram program;
        program.Start();
        TArchiveGeneratoriElettriciForm w;
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio generatori elettrici"));
        w.SelectClick(asUser);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
        QVERIFY(w.btnNew->isEnabled());
        QVERIFY(!w.btnNew->menu());
        for (QAction *a : w.NewKinds) QVERIFY(!a->isEnabled());

        db::TDataSet *ds = w.TreeDataSet();
        QString caption;
        Nome(&caption, "Fotovoltaico");
        w.NuovoClick();
        test::TestProgram::Settle();
        QVERIFY(ds->Locate("Nome", Variant("Fotovoltaico")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        QVERIFY(w.btnNew->menu() == w.NewMenu);
        for (QAction *a : w.NewKinds) QVERIFY(a->isEnabled());

        Nome(&caption, "Tetto sud");
        w.NuovoGeneratore(1);
        test::TestProgram::Settle();
        QCOMPARE(w.GetNewItemName(), std::string("nuovo generatore elettrico"));
        QVERIFY(ds->Locate("Nome", Variant("Tetto sud")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 57);
        QCOMPARE(ds->FieldByName("Tipologia").AsInteger(), 1);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        test::TestProgram::Settle();
        auto *host = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(w.MultiPage->CurrentPage());
        QVERIFY(host);
        // Outside the building editor the archive's photovoltaic page, not the building's.
        QVERIFY(qobject_cast<TGeneratoreFVFrame *>(host->MultiPage->CurrentPage()));
        QVERIFY(!qobject_cast<TEdificioGeneratoreFVFrame *>(host->MultiPage->CurrentPage()));

        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(
            db::LookupValue(GetDocsManager().GetUserArchiveKelvo()->Connection,
                            "SELECT ID FROM GeneratoriElettrici WHERE Nome = 'Fotovoltaico'"))));
        Nome(&caption, "Pala");
        w.NuovoGeneratore(2);
        test::TestProgram::Settle();
        QCOMPARE(w.GetNewItemName(), std::string("nuovo generatore eolico"));
        QVERIFY(ds->Locate("Nome", Variant("Pala")));
        QCOMPARE(ds->FieldByName("Tipologia").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        test::TestProgram::Settle();
        host = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(w.MultiPage->CurrentPage());
        QVERIFY(host);
        QVERIFY(qobject_cast<TGeneratoreEnergiaElettricaFrame *>(host->MultiPage->CurrentPage()));
    }
};

KELVO_UI_TEST(ArchivioGeneratoriElettriciTest);
#include "ArchivioGeneratoriElettriciTest.moc"
