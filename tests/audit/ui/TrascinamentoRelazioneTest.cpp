// The audit report's options dialog takes a subject dragged from the open
// subjects archive window (client, plant designer) and a text dragged from
// the open texts archive window (its four memos); any other drag is refused.

#include "DiagnosiProva.h"
#include "UiTestMain.h"

#include "audit/ui/dlgRelazioneDiagnosi.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kelvo;
using namespace kelvo::audit::ui;
using namespace kelvo::audit::ui::testing;
namespace test = kelvo::framework::ui::test;

namespace {

// Over the target: whether the drag is taken; with Rilascia it is dropped.
bool Trascina(QWidget *Bersaglio, QMimeData &Dati, bool Rilascia)
{
    // A scroll area receives its drag events on the viewport, so the event goes there for the
    // memos. A plain line edit is addressed directly.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(Bersaglio)) Bersaglio = area->viewport();
    QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &Dati, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Bersaglio, &entra);
    // A target that refuses the drag on entry gets no drop, as with a real mouse drag. Without
    // Rilascia the answer is the one given on entry and the target's text is not touched.
    if (!entra.isAccepted() || !Rilascia) return entra.isAccepted();
    QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, &Dati, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Bersaglio, &lascia);
    return lascia.isAccepted();
}

// The item focused in the open archive window, as its tree drags it.
std::unique_ptr<framework::ui::TDBVirtualTreeMimeData> Elemento(const Variant &ID)
{
    // Works on whichever archive window is current, so the right one must be open before the call.
    // The path down to ID is loaded first because the node may not be in the tree yet. Null means
    // no window, no such node or no focus, and callers check for it.
    framework::ui::TArchiveFormBase *archivio = framework::ui::CurrentArchiveForm();
    if (!archivio) return nullptr;
    framework::TDBVirtualNode *n = archivio->Tree->Data().LoadPathTo(ID);
    if (!n || !archivio->Tree->UserFocus(n)) return nullptr;
    return std::make_unique<framework::ui::TDBVirtualTreeMimeData>(archivio->Tree, ID);
}

// Finds a button by its visible caption, so a changed caption gives null and fails the check at
// the caller.
QPushButton *Bottone(QWidget &Dialogo, const char *Testo)
{
    for (QPushButton *b : Dialogo.findChildren<QPushButton *>())
        if (b->text() == QString::fromUtf8(Testo)) return b;
    return nullptr;
}

} // namespace

// The dialog is driven with hand-made drag events, while the data dragged comes from real archive
// windows opened by the dialog's own buttons.
class TrascinamentoRelazioneTest : public QObject {
    Q_OBJECT
private slots:
    void subjectsAndTextsFromTheirOpenArchiveWindows()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        framework::TDocsManager &manager = framework::ui::GetDocsManager();
        auto *archivioSoggetti = dynamic_cast<framework::TArchiveSoggetti *>(manager.GetArchiveSoggetti());
        QVERIFY(archivioSoggetti);
        db::TADOConnection &soggetti = archivioSoggetti->Connection;
        const Variant radiceSoggetti = db::LookupValue(soggetti, "SELECT ID FROM Soggetti WHERE Tipo = 1");
        db::ExecSQLParams(soggetti,
                          "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome) VALUES (?, 90, 8, 'Verdi Carla')",
                          radiceSoggetti);
        // The highest ID is the row just inserted, as nothing else adds subjects in between.
        const Variant verdi = db::LookupValue(soggetti, "SELECT Max(ID) FROM Soggetti");
        db::TADOConnection &edificio = manager.GetUserArchiveKelvo()->Connection;
        const Variant radiceTesti = db::LookupValue(edificio, "SELECT ID FROM Testi WHERE Tipo = 1");
        db::ExecSQLParams(edificio,
                          "INSERT INTO Testi (ParentID, Posizione, Tipo, Nome, Testo) VALUES (?, 90, 58, "
                          "'Premessa tipo', 'La diagnosi segue la UNI CEI EN 16247.')",
                          radiceTesti);
        const Variant premessa = db::LookupValue(edificio, "SELECT Max(ID) FROM Testi");
        // Rows inserted with SQL are not seen by a dataset that is already open, so open ones are
        // refreshed. A closed one reads them when it opens. The casts give the two tables the one
        // type the list needs.
        for (db::TDataSet *t : {static_cast<db::TDataSet *>(&archivioSoggetti->tblSoggetti),
                                static_cast<db::TDataSet *>(&manager.GetUserArchiveKelvo()->Testi)})
            if (t->Active()) db::RefreshDataSet(*t, "ID");

        TRelazioneDiagnosiForm dialogo(d.f.window);
        dialogo.Prepare(*d.f.doc, Variant(d.subalterno));
        dialogo.show();

        QPushButton *committente = Bottone(dialogo, "Importa committente da archivio utente");
        QVERIFY(committente);
        committente->click();
        test::TestProgram::Settle();
        // One piece of drag data serves all the subject drops below, accepted and refused alike.
        auto soggetto = Elemento(verdi);
        QVERIFY(soggetto);
        QVERIFY(Trascina(dialogo.mmCommittente, *soggetto, true));
        QCOMPARE(dialogo.mmCommittente->toPlainText(), QString("Verdi Carla"));
        QVERIFY(Trascina(dialogo.edProgettista, *soggetto, true));
        QCOMPARE(dialogo.edProgettista->text(), QString("Verdi Carla"));
        // A memo for texts refuses a subject. Only the entry is sent, so nothing could be dropped
        // by mistake.
        QVERIFY(!Trascina(dialogo.mmDescrizione, *soggetto, false));
        // The archive's root is no subject.
        auto radice = Elemento(radiceSoggetti);
        QVERIFY(radice);
        QVERIFY(!Trascina(dialogo.mmCommittente, *radice, false));
        // The subjects window is released before the texts one is opened, since Elemento goes by
        // the current window.
        framework::ui::CurrentArchiveForm()->ReleaseArchive();
        test::TestProgram::Settle();

        QPushButton *testi = Bottone(dialogo, "Importa premessa da archivio utente");
        QVERIFY(testi);
        testi->click();
        test::TestProgram::Settle();
        QVERIFY(framework::ui::CurrentArchiveForm());
        // The text was inserted in the user archive, so the window is switched to that one before
        // the node is looked for.
        framework::ui::CurrentArchiveForm()->SelectClick(framework::asUser);
        auto testo = Elemento(premessa);
        QVERIFY(testo);
        for (wp::TcxSpellRichEdit *m : {dialogo.mmDescrizione, dialogo.mmPremessa, dialogo.mmObiettivi, dialogo.mmFattibilita}) {
            QVERIFY(Trascina(m, *testo, true));
            // An exact comparison: the memo must hold the archive text and nothing around it.
            QCOMPARE(m->toPlainText(), QString("La diagnosi segue la UNI CEI EN 16247."));
        }
        // The reverse of the earlier refusal: the two subject fields do not take a text.
        QVERIFY(!Trascina(dialogo.mmCommittente, *testo, false));
        QVERIFY(!Trascina(dialogo.edProgettista, *testo, false));
        framework::ui::CurrentArchiveForm()->ReleaseArchive();
        test::TestProgram::Settle();
        // With its window gone, the node's drag is nobody's.
        QVERIFY(!Trascina(dialogo.mmPremessa, *testo, false));

        // Plain text from elsewhere is refused.
        QMimeData semplice;
        semplice.setText("testo qualsiasi");
        QVERIFY(!Trascina(dialogo.mmObiettivi, semplice, false));
        QVERIFY(dialogo.btnApplica->isEnabled());
        // The drops count as edits, which is why Apply is enabled. They are cancelled here so that
        // the dialog is destroyed with none pending.
        dialogo.Model()->CancelEdits();
    }
};

KELVO_UI_TEST(TrascinamentoRelazioneTest);
#include "TrascinamentoRelazioneTest.moc"
