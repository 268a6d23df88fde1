// The subjects archive with the subject page: the role decides which of the
// certifier's and designer's fields show, and what is typed there is stored
// in the work area's subjects archive.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/generali/frameSoggetto.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/qxEditEx.h"
#include "lib/db/GenUtilsData.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;

namespace {

// Seeds subjects with plain SQL, then drives the archive form over them and checks both the
// widgets and the stored row. A TestProgram must be started first, because Archivio() goes through
// the documents manager; Soggetto() then inserts the rows and rereads the dataset, and only after
// that is a FinestraSoggetti prepared, shown and focused on the new ID. One test runs a table of
// roles against the visible panels, the other edits a single subject twice and compares the
// database after each confirm.
TArchiveSoggetti &Archivio() { return dynamic_cast<TArchiveSoggetti &>(*GetDocsManager().GetArchiveSoggetti()); }

// A category with one subject whose role is Qualifica (Null for none); answers the subject's ID.
int Soggetto(const Variant &Qualifica)
{
    db::TADOConnection &c = Archivio().Connection;
    // The root is looked up by its Tipo, not assumed to have a fixed ID; the category hangs under
    // it and the subject under the category.
    const int radice = db::LookupValue(c, "SELECT ID FROM Soggetti WHERE Tipo = 1").AsInteger();
    db::ExecSQLParams(c, "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome, RagioneSociale) "
                         "VALUES (?, 1, 2, 'Tecnici', 'Tecnici')", radice);
    // The row just inserted is taken to be the one with the highest ID, so no other insert into
    // Soggetti may come between the two statements.
    const int cartella = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti").AsInteger();
    db::ExecSQLParams(c, "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome, RagioneSociale, CognomeSoggetto, "
                         "NomeSoggetto, PersonaFisica, Qualifica) VALUES (?, 1, 8, 'Verdi Carla', 'Verdi Carla', "
                         "'Verdi', 'Carla', 1, ?)", Variant::Array({cartella, Qualifica}));
    const int id = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti").AsInteger();
    // The rows went in by SQL, past tblSoggetti, so the dataset is reread here before a form is
    // built on it.
    db::RequeryDataSet(Archivio().tblSoggetti);
    return id;
}

class FinestraSoggetti : public TArchiveSoggettiForm {
public:
    // The hook gives a fixed false, so moving from node to node never depends on an answer the
    // test would have to supply.
    FinestraSoggetti() { AskSaveForNode = [] { return false; }; }
    // The subject sits two levels down, root then category, so the whole tree is expanded before
    // its node is looked up. The result tells whether the focus was taken; callers check it before
    // asking for the page.
    bool Focus(int id)
    {
        Tree->Data().FullExpand();
        return Tree->UserFocus(Tree->Data().FindNodeByKey(id));
    }
    // Null when the current page is not a subject page, hence the check after each first use.
    // Fetch it again after a change of focus.
    TSoggettoFrame *Pagina() { return qobject_cast<TSoggettoFrame *>(MultiPage->CurrentPage()); }
};

} // namespace

class ArchivioSoggettiTest : public QObject {
    Q_OBJECT
private slots:
    // The rule under test: the certifier's panel shows for "Certificatore" alone, the designer's
    // for every role except "Committente" and "Impresa". Case is ignored but spaces are not: "
    // Impresa" with its leading space matches neither exception, so it is treated like a free role
    // and keeps the designer's panel. A Null role does the same.
    void theRoleChoosesThePanels()
    {
        struct Caso {
            Variant qualifica;
            bool certificatore, progettista;
        };
        const Caso casi[] = {
            {Variant("Certificatore"), true, true},   {Variant("CERTIFICATORE"), true, true},
            {Variant("Committente"), false, false},   {Variant("committente"), false, false},
            {Variant("Impresa"), false, false},       {Variant("Progettista"), false, true},
            {Variant("Direttore lavori"), false, true}, {Variant::Null(), false, true},
            {Variant(" Impresa"), false, true},
        };
        for (const Caso &c : casi) {
            // A new program for each case keeps the subjects of one role away from the next. It is
            // declared before the window, so the window is destroyed first.
            test::TestProgram program;
            program.Start();
            const int id = Soggetto(c.qualifica);
            FinestraSoggetti w;
            w.PrepareExecute(nullptr);
            w.show();
            QVERIFY(w.Focus(id));
            TSoggettoFrame *p = w.Pagina();
            QVERIFY(p);
            const QString q = c.qualifica.IsNull() ? "<null>" : QString::fromStdString(c.qualifica.AsString());
            // isVisibleTo(p) answers for the panel relative to the page, whatever the state of the
            // widgets above the page.
            QVERIFY2(p->pnlCertificatore->isVisibleTo(p) == c.certificatore, qPrintable(q));
            QVERIFY2(p->pnlProgettista->isVisibleTo(p) == c.progettista, qPrintable(q));
            // The combo shows the role exactly as stored, with its own case and spaces, even where
            // the panel rule ignores case.
            QCOMPARE(p->dbcbQualifica->currentText(), c.qualifica.IsNull() ? QString() : q);
        }
    }

    void aCertifierTypedOnThePageIsStored()
    {
        test::TestProgram program;
        program.Start();
        const int id = Soggetto(Variant("Committente"));
        FinestraSoggetti w;
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio soggetti"));
        QVERIFY(w.Focus(id));
        TSoggettoFrame *p = w.Pagina();
        QVERIFY(p);
        QVERIFY(p->pnlCertificatore->isHidden());
        QVERIFY(p->pnlProgettista->isHidden());

        // The role list, in its order.
        QStringList ruoli;
        for (int i = 0; i < p->dbcbQualifica->count(); ++i) ruoli << p->dbcbQualifica->itemText(i);
        QCOMPARE(ruoli, (QStringList {"Committente", "Progettista", "Impresa", "Certificatore"}));

        // Choosing "Certificatore" from the list shows both panels at once.
        p->dbcbQualifica->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        emit p->dbcbQualifica->activated(3);
        QVERIFY(!p->pnlCertificatore->isHidden());
        QVERIFY(!p->pnlProgettista->isHidden());
        // The choice alone has already put the record into edit, before a key is typed.
        QCOMPARE(Archivio().tblSoggetti.State(), db::dsEdit);

        // The kinds in two columns, filled downwards: 1 and 3, then 2 and 4.
        auto *grid = qobject_cast<QGridLayout *>(p->findChild<QGroupBox *>("rgTipoCertificatore")->layout());
        QVERIFY(grid);
        auto codice = [&](int r, int c) {
            return p->rgTipoCertificatore->id(qobject_cast<QAbstractButton *>(grid->itemAtPosition(r, c)->widget()));
        };
        // The cells are read column by column, so 1, 3, 2, 4 means that the top row holds 1 and 2
        // and the second row 3 and 4.
        QCOMPARE((QList<int> {codice(0, 0), codice(1, 0), codice(0, 1), codice(1, 1)}), (QList<int> {1, 3, 2, 4}));
        QCOMPARE(p->rgTipoCertificatore->button(2)->text(), QString("Tecnico abilitato"));

        QTest::keyClicks(p->dbedOrdine, "Ingegneri TO 1234");
        QTest::keyClicks(p->dbedTitolo, "Ing.");
        QTest::keyClicks(p->dbedLuogoNascita, "Asti");
        QTest::keyClicks(p->dbedMail, "carla@example.it");
        QTest::keyClicks(p->dbedCellulare, "333 1234567");
        p->rgTipoCertificatore->button(2)->click();
        p->dbreInformazioni->setPlainText("Nessun conflitto");
        w.btnConfirm->Click();
        test::TestProgram::Settle();
        // Confirming must post without asking the user anything, and leave the dataset out of
        // edit.
        QVERIFY(program.TakeAsked().isEmpty());
        QCOMPARE(Archivio().tblSoggetti.State(), db::dsBrowse);

        db::TADOConnection &c = Archivio().Connection;
        const Variant r = db::LookupValue(
            c, "SELECT Qualifica, [Ordine/Iscrizione], Titolo, LuogoNascita, Mail, Cellulare, TipoCertificatore, "
               "InformazioniAggiuntive, DichiarazioneIndipendenza FROM Soggetti WHERE ID = ?", id);
        // r is indexed in the order of the SELECT list: r[6] is TipoCertificatore, and its 2 is
        // the id of the button clicked above.
        QCOMPARE(r[0].AsString(), std::string("Certificatore"));
        QCOMPARE(r[1].AsString(), std::string("Ingegneri TO 1234"));
        QCOMPARE(r[2].AsString(), std::string("Ing."));
        QCOMPARE(r[3].AsString(), std::string("Asti"));
        QCOMPARE(r[4].AsString(), std::string("carla@example.it"));
        QCOMPARE(r[5].AsString(), std::string("333 1234567"));
        QCOMPARE(r[6].AsInteger(), 2);
        QVERIFY(QString::fromStdString(r[7].AsString()).contains("Nessun conflitto"));
        // Nothing typed stays Null, not an empty formatted text.
        QVERIFY(r[8].IsNull());

        // A role typed, not chosen, counts once the typing ends.
        QVERIFY(w.Focus(id));
        p = w.Pagina();
        QCOMPARE(p->rgTipoCertificatore->checkedId(), 2);
        QVERIFY(p->dbreInformazioni->toPlainText().contains("Nessun conflitto"));
        // Selecting everything first makes the typed text replace "Certificatore" instead of being
        // added to it.
        p->dbcbQualifica->lineEdit()->selectAll();
        QTest::keyClicks(p->dbcbQualifica->lineEdit(), "Impresa");
        // Key clicks alone do not end the editing; a line edit emits this on Return or on losing
        // focus, so the test emits it.
        emit p->dbcbQualifica->lineEdit()->editingFinished();
        QVERIFY(p->pnlCertificatore->isHidden());
        QVERIFY(p->pnlProgettista->isHidden());
        w.btnConfirm->Click();
        test::TestProgram::Settle();
        QCOMPARE(db::LookupValue(c, "SELECT Qualifica FROM Soggetti WHERE ID = ?", id).AsString(), std::string("Impresa"));
    }
};

KELVO_UI_TEST(ArchivioSoggettiTest);

#include "ArchivioSoggettiTest.moc"
