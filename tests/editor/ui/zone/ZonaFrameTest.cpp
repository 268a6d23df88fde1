// The thermal zone page as a new user meets it in the building window:
// formulas typed in the envelope, the classification's rules, the design
// temperature carried to the rooms, the plants grid and the subsystem tabs;
// and the zone's calculator dialogs.

#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/dialoghi/dlgCalcoliZona.h"
#include "editor/ui/dialoghi/dlgInfoAggiuntive.h"
#include "lib/db/SqliteDatabase.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "editor/ui/generali/frameEdificioDatiClimatici.h"
#include "framework/ArchiveRules.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/dlgParseError.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::ProgrammaConDati;

namespace {

// The answers to the message boxes, and what they said.
struct RisposteZona {
    QStringList Testi;
    // The button the handler presses. It is read when a box appears, so a test can change it
    // between one question and the next.
    QMessageBox::StandardButton Risposta = QMessageBox::Yes;
    TMessageHandler precedente;
    RisposteZona()
    {
        precedente = SetMessageHandler([this](const TMessageRequest &r) {
            Testi << r.Text;
            // The chosen answer is given only if the box offers that button; a plain notice, which
            // has just OK, gets OK. One object can thus serve questions and warnings in the same
            // test.
            return r.Buttons.testFlag(Risposta) ? Risposta : QMessageBox::Ok;
        });
    }
    // Puts back the handler found at construction. The installed one refers to this object, so it
    // must not stay in place after it.
    ~RisposteZona() { SetMessageHandler(precedente); }
};

// Types a text as a user does, with key events, so that the editor's own handling of keys runs;
// setText would skip it. The old text is selected first and so is replaced, and Return confirms
// the new one. Numbers are written as on the page, with a decimal comma where needed.
void DigitaZona(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    // keyClicks with an empty text sends no key at all and would leave the selected text in place,
    // so emptying the editor takes a Delete.
    if (testo.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Return);
    test::TestProgram::Settle();
}

// Chooses the entry whose data is id, not the entry at that position. The lists are filtered by
// other choices, so positions change while the codes stay. If the code is missing, QVERIFY records
// the failure and leaves this helper; the calling test goes on to its next check.
void ScegliZona(QComboBox *c, int id)
{
    const int i = c->findData(id);
    QVERIFY(i >= 0);
    c->setCurrentIndex(i);
    // setCurrentIndex emits currentIndexChanged but not activated, which Qt keeps for a choice
    // made by the user. The signal is emitted by hand so that the code waiting for a user's choice
    // runs too.
    emit c->activated(i);
    test::TestProgram::Settle();
}

// The button opens its import window; the record is picked there (in the
// archive source given, -1 for the one shown) and imported, then the window closed.
bool ImportaDallaFinestra(QPushButton *pulsante, int sorgente, int id, const char *classe)
{
    pulsante->click();
    test::TestProgram::Settle();
    TArchiveFormBase *w = CurrentArchiveForm();
    // The class is checked by its full name, namespaces included, as the meta-object knows it: a
    // window of another archive left open must not be taken for the one expected.
    if (!w || !w->inherits(classe)) return false;
    // The source is changed before the node is looked up, since the tree shows the records of one
    // source at a time; Settle lets it load them.
    if (sorgente >= 0) w->SelectClick(sorgente);
    test::TestProgram::Settle();
    kelvo::framework::TDBVirtualNode *n = w->GetTree()->Data().FindNodeByKey(Variant(id));
    if (!n || !w->GetTree()->UserFocus(n)) return false;
    // The import action works on the record focused in the window's tree, so the focus has to come
    // first.
    w->btnImport->trigger();
    test::TestProgram::Settle();
    w->close();
    test::TestProgram::Settle();
    return true;
}

// Drags the data over the grid's row and drops them there, as a user does;
// whether the grid took them while dragging and on the drop.
std::pair<bool, bool> Trascina(QTableWidget *grid, int riga, const QMimeData *dati)
{
    // A negative row means the empty space under the rows: the point is taken 2 pixels above the
    // bottom of the viewport. For a real row it lies 2 pixels below the row's upper edge, inside
    // the first column.
    const QPoint punto(5, riga < 0 ? grid->viewport()->height() - 2 : grid->rowViewportPosition(riga) + 2);
    // The events go to the viewport, the widget that receives drops in a scroll area. sendEvent
    // delivers them at once, so data living on the caller's stack last long enough and no mouse is
    // needed.
    QDragEnterEvent entra(punto, Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &entra);
    // The drop is sent even when the enter was refused, so that the two answers are checked apart:
    // a grid that refuses the drag must refuse the drop as well.
    QDropEvent lascia(QPointF(punto), Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &lascia);
    test::TestProgram::Settle();
    return {entra.isAccepted(), lascia.isAccepted()};
}

// The same over a widget without rows (a page), at the point given.
std::pair<bool, bool> TrascinaSu(QWidget *destinazione, const QPoint &punto, const QMimeData *dati)
{
    // The point is in the coordinates of destinazione, and the events are sent to that widget
    // whatever child lies under the point.
    QDragEnterEvent entra(punto, Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destinazione, &entra);
    QDropEvent lascia(QPointF(punto), Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(destinazione, &lascia);
    test::TestProgram::Settle();
    return {entra.isAccepted(), lascia.isAccepted()};
}

// The hours checked in a profile grid, as a mask.
int OreGriglia(const QTableWidget *g)
{
    // Bit h stands for hour h, from 0 to 23. With hours 8 and 23 checked the mask is 256 + 8388608
    // = 8388864, the number the zone's profile fields store. The grid must already have its 24
    // items in row 0.
    int m = 0;
    for (int h = 0; h < 24; ++h)
        if (g->item(0, h)->checkState() == Qt::Checked) m |= 1 << h;
    return m;
}

// A row of the user's usage-profiles archive under its root: a category (Tipo 2) or a profile (60).
int ProfiloUtente(const char *nome, int tipo, const Variant &ore, int genitore = 0)
{
    // The dataset is opened here if no one has yet, because the refresh at the end needs it open.
    db::TDataSet &profili = GetDocsManager().GetUserArchiveKelvo()->Profili;
    if (!profili.Active()) profili.Open();
    db::TADOConnection &c = GetDocsManager().GetUserArchiveKelvo()->Connection;
    // With no parent given the row goes under the archive's root, the record of Tipo 1. Passing a
    // category's ID puts the profile inside that category.
    if (!genitore) genitore = db::LookupValue(c, "SELECT ID FROM Profili WHERE Tipo = 1").AsInteger();
    db::ExecSQLParams(c, "INSERT INTO Profili (ParentID, Posizione, Tipo, Nome, Profilo) VALUES (?, 1, ?, ?, ?)",
                      Variant::Array({Variant(genitore), Variant(tipo), Variant(nome), ore}));
    // The row just written has the highest ID, since no other insert comes in between; that ID is
    // the key by which the window's tree is searched later.
    const int id = db::LookupValue(c, "SELECT Max(ID) FROM Profili").AsInteger();
    // The INSERT went behind the dataset, so the dataset is refreshed for the new row to be found
    // in the window.
    db::RefreshDataSet(profili, "ID");
    return id;
}

// The import window the button opens, with the record focused there (in the archive source given, -1 for the one shown).
TArchiveFormBase *ApriFinestra(QPushButton *pulsante, int sorgente, int id, const char *classe)
{
    // Goes the same way as ImportaDallaFinestra up to the focus, but imports nothing and leaves
    // the window open, so that the test can drag from it. Closing it is up to the caller. A wrong
    // window, a missing key or a refused focus gives nullptr.
    pulsante->click();
    test::TestProgram::Settle();
    TArchiveFormBase *w = CurrentArchiveForm();
    if (!w || !w->inherits(classe)) return nullptr;
    if (sorgente >= 0) w->SelectClick(sorgente);
    test::TestProgram::Settle();
    kelvo::framework::TDBVirtualNode *n = w->GetTree()->Data().FindNodeByKey(Variant(id));
    if (!n || !w->GetTree()->UserFocus(n)) return nullptr;
    test::TestProgram::Settle();
    return w;
}

// The stored value of one column of the zone, read from the database. An edit still open in the
// Zone dataset is not seen, which is why the tests post or confirm before they call it. The column
// name becomes part of the SQL, so it must be a literal.
Variant Campo(document::TDocument &doc, int zona, const char *campo)
{
    return db::LookupValue(doc.Connection, std::string("SELECT ") + campo + " FROM [Zone] WHERE ID = ?", zona);
}

// The document window, whose btnConfirm and btnCancel close the edits as the user's own commands
// do.
kelvo::editor::ui::TDocumentForm *window(const kelvo::editor::ui::testing::FinestraEdificio &d) { return d.window; }

// The zone page on its audit tab, shown again when the write left another page.
TEdificioZonaFrame *Ripresenta(kelvo::editor::ui::testing::FinestraEdificio &d)
{
    // The two focus steps are taken only if another page is in view; with the zone page still
    // shown, it just returns to the audit tab. Use the pointer returned, not one kept from before
    // the write: the page may have been built anew. It can be null, so the callers check it.
    if (!d.PaginaCorrente<TEdificioZonaFrame>()) {
        d.Focus(document::tree::kCentraleTermica);
        d.Focus(document::tree::kZonaTermica);
    }
    TEdificioZonaFrame *p = d.PaginaCorrente<TEdificioZonaFrame>();
    if (p) p->PageControl1->setCurrentWidget(p->tabDiagnosi);
    return p;
}

} // namespace

// Each slot builds its own program and window, so no slot depends on the data left by another.
// ProgrammaConDati is declared before FinestraEdificio in each of them: the data must be there
// before the window opens and go away after it. The two private methods are not slots, so Qt Test
// does not run them by itself; the slots of the same subject call them.
class ZonaFrameTest : public QObject {
    Q_OBJECT
private slots:
    void theEnvelopeTakesFormulasAndTheClassificationItsRules()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        QCOMPARE(p->pcZona->currentWidget(), p->tabZonaCalcolata);
        const int zona = d.form->FocusedID();
        std::string errore;
        // The hook collects the parser's message in a local string instead of leaving it to a
        // dialog that would wait for an answer. It refers to that local, so it is removed further
        // on, before the string goes away.
        formula::SetParseErrorHook([&errore](const std::string &t) { errore = t; });

        // The editor keeps the formula, the field gets its value, and the label beside it shows
        // the value with three decimals: 10*12, 120, "120,000".
        DigitaZona(p->edVolume, "10*12");
        QCOMPARE(d.doc->Zone.FieldByName("Volume").AsFloat(), 120.0);
        QCOMPARE(p->edVolumeValore->text(), QString("120,000"));
        // Typed with a comma, the formula is stored with a point, "2.5*40", so the stored text
        // does not depend on how the page writes decimals.
        DigitaZona(p->edArea, "2,5*40");
        QCOMPARE(d.doc->Zone.FieldByName("Superficie").AsFloat(), 100.0);
        QCOMPARE(d.doc->Zone.FieldByName("SuperficieFormula").AsString(), std::string("2.5*40"));
        // Surface over volume: 100 / 120 = 0.8333, shown as "0,833".
        QCOMPARE(p->edSV->text(), QString("0,833"));
        // A formula that cannot be evaluated shows the error and changes nothing.
        DigitaZona(p->edVolume, "10*");
        QVERIFY(!errore.empty());
        QCOMPARE(d.doc->Zone.FieldByName("Volume").AsFloat(), 120.0);
        // The editor goes back to the last formula that could be evaluated, so text and value
        // still agree.
        QCOMPARE(p->edVolume->text(), QString("10*12"));
        // Empty stores Null; a zero volume gives no S/V.
        DigitaZona(p->edVolume, "");
        QVERIFY(d.doc->Zone.FieldByName("Volume").IsNull());
        QVERIFY(p->edSV->text().isEmpty());
        // Zero is a value and is stored as 0, unlike the empty text, which gives Null. Both leave
        // S/V blank: one has no divisor, the other would divide by zero.
        DigitaZona(p->edVolume, "0");
        QCOMPARE(d.doc->Zone.FieldByName("Volume").AsFloat(), 0.0);
        QVERIFY(p->edSV->text().isEmpty());
        // The volume is left at a usable value and posted, to see that the field reaches the
        // database as well as the dataset.
        DigitaZona(p->edVolume, "300");
        d.doc->Zone.Post();
        QCOMPARE(Campo(*d.doc, zona, "Volume").AsFloat(), 300.0);
        // From here on no formula error is expected, and errore is about to go out of use: the
        // hook that refers to it is taken away.
        formula::SetParseErrorHook({});

        // Schools, "Altre scuole": the days instead of the beds.
        RisposteZona risposte;
        // Changing the class can raise a question; No makes sure that this test changes only the
        // zone.
        risposte.Risposta = QMessageBox::No;
        ScegliZona(p->cbClassificazione, 13);
        // Read from the database with no Post in the test: choosing the class writes the zone by
        // itself. The parameter chosen next does not, and is posted by hand.
        QCOMPARE(Campo(*d.doc, zona, "Classificazione").AsInteger(), 13);
        QCOMPARE(p->lblEPacsNum->text(), QString("Numero bambini:"));
        // Parameter 12 swaps two editors that share the same place: the number is hidden and the
        // days appear.
        ScegliZona(p->cbEPacsParam, 12);
        d.doc->Zone.Post();
        test::TestProgram::Settle();
        QCOMPARE(Campo(*d.doc, zona, "EPacsParam").AsInteger(), 12);
        QVERIFY(p->edEPacsNum->isHidden());
        QVERIFY(!p->edEPacsGiorni->isHidden());
        // A residential class checks "Produzione acqua calda sanitaria" and greys it.
        d.doc->Zone.Edit();
        d.doc->Zone.FieldByName("ProduzioneACS").SetValue(Variant(false));
        d.doc->Zone.Post();
        ScegliZona(p->cbClassificazione, 0);
        QVERIFY(p->cbProduzioneACS->isChecked());
        // Checked and disabled go together: the user cannot remove what the class imposes, and the
        // stored field agrees with the box.
        QVERIFY(!p->cbProduzioneACS->isEnabled());
        QVERIFY(Campo(*d.doc, zona, "ProduzioneACS").AsBoolean());
    }

    // "Conferma" posts the page's record and leaves the page in view (the node's parents are open, as a user's are).
    void confirmingKeepsThePageShown()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.form);
        framework::TDBVirtualNode *zona = d.NodeOfKind(document::tree::kZonaTermica);
        // Opens the parents from the nearest one up to the hidden root, which is not a node the
        // user sees and ends the loop. The zone is then in sight in the tree, as the confirmation
        // expects.
        for (framework::TDBVirtualNode *n = zona->Parent(); n && !n->IsHiddenRoot(); n = n->Parent()) d.form->Tree()->UserExpand(n);
        QVERIFY(d.Focus(zona));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        DigitaZona(p->edVolume, "300");
        // Typing alone has put the record in edit, and that is what enables the command.
        QVERIFY(window(d)->btnConfirm->isEnabled());
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        QVERIFY(d.PaginaCorrente<TEdificioZonaFrame>());

        // The same check on a second page, that of the climate data, whose node has kind 102:
        // keeping the page in view must not be something only the zone page does.
        framework::TDBVirtualNode *clima = d.NodeOfKind(102);
        for (framework::TDBVirtualNode *n = clima->Parent(); n && !n->IsHiddenRoot(); n = n->Parent()) d.form->Tree()->UserExpand(n);
        QVERIFY(d.Focus(clima));
        auto *c = d.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        QVERIFY(c);
        // One click on the box is enough to open an edit on that page's record, so the
        // confirmation has something to write.
        c->chkDefinisciStagione->click();
        test::TestProgram::Settle();
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        QVERIFY(d.PaginaCorrente<TEdificioDatiClimaticiFrame>());
    }

    // Values typed and confirmed at once, with no Return or Tab in between,
    // are written, not dropped.
    void typedEnvelopeValuesAreKeptWhenConfirmedAtOnce()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int zona = d.form->FocusedID();
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        // Two editors, for two different cases. The volume loses the focus when the area takes it;
        // the area still has the focus, with its text not yet confirmed, when the command comes.
        for (const auto &[editor, testo] : {std::pair{p->edVolume, "440"}, std::pair{p->edArea, "357"}}) {
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, testo);
        }
        test::TestProgram::Settle();
        QVERIFY(window(d)->btnConfirm->isEnabled());
        // trigger() runs the action without moving the focus, so no focus-out arrives to save the
        // last editor: the typed text has to be collected by the confirmation itself.
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        QCOMPARE(Campo(*d.doc, zona, "Volume").AsFloat(), 440.0);
        QCOMPARE(Campo(*d.doc, zona, "Superficie").AsFloat(), 357.0);
        // The formula is stored along with its value, even when it is a plain number.
        QCOMPARE(Campo(*d.doc, zona, "VolumeFormula").AsString(), std::string("440"));
        // The zone's page shows them when it is shown again.
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        // p is taken again: after the write the page may be another object.
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        QCOMPARE(p->edVolumeValore->text(), QString("440,000"));
        QCOMPARE(p->edAreaValore->text(), QString("357,000"));
    }

    void theSummerProfilesAreStoredAsHourMasks()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int zona = d.form->FocusedID();
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        // The three grids are, in order, those of ProfiloPersone, ProfiloApparecchiature and
        // ProfiloIlluminazione, as the fields read below show. The first and the last hour are
        // tried, 0 and 23, to catch a mask shifted by one.
        p->grdProfilo[0]->item(0, 8)->setCheckState(Qt::Checked);
        p->grdProfilo[0]->item(0, 23)->setCheckState(Qt::Checked);
        p->grdProfilo[2]->item(0, 0)->setCheckState(Qt::Checked);
        // A box checked in a grid is enough to put the zone in edit; no other field was touched.
        QVERIFY(d.doc->Zone.State() == db::dsEdit);
        d.doc->Zone.Post();
        // Bits 8 and 23: 256 + 8388608 = 8388864.
        QCOMPARE(Campo(*d.doc, zona, "ProfiloPersone").AsInteger(), (1 << 8) | (1 << 23));
        QCOMPARE(Campo(*d.doc, zona, "ProfiloIlluminazione").AsInteger(), 1);
        // The grid nobody touched stays Null; it does not become 0, which would mean a profile
        // with no hours.
        QVERIFY(Campo(*d.doc, zona, "ProfiloApparecchiature").IsNull());
        // The lighting type offers its descriptions; a description of another type gives way.
        d.doc->Zone.Edit();
        // The description is set to 3 through the field, without passing through the list.
        // Choosing type 1 then fills the list with that type's three descriptions, and the field
        // moves to 1.
        d.doc->Zone.FieldByName("DescrApparecchiatureIll").SetValue(Variant(3));
        ScegliZona(p->cbTipoApparecchiature, 1);
        QCOMPARE(p->cbDescrApparecchiature->count(), 3);
        QCOMPARE(d.doc->Zone.FieldByName("DescrApparecchiatureIll").AsInteger(), 1);
        d.doc->Zone.Post();
        // Density from a zone without classification: its message.
        db::ExecSQLParams(d.doc->Connection, "UPDATE [Zone] SET Classificazione = NULL WHERE ID = ?", zona);
        // The class was emptied by SQL, so the dataset is refreshed for the page to see it. The
        // edit was posted before, so none is open at this point.
        db::RefreshDataSet(d.doc->Zone, "ID");
        RisposteZona risposte;
        // With no class there is nothing to look the density up by: the message is all that
        // happens, and the handler closes it.
        p->btnCalcolaDensita->click();
        QVERIFY(risposte.Testi.contains(QString::fromUtf8(editor::kClassificazioneNonDefinita)));
    }

    void theDesignTemperatureReachesTheRoomsOnYesOnly()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int zona = d.form->FocusedID();
        // Menu gives back the ID of the node it created, which is also the room's ID in Stanze.
        // The zone is focused again before the second room, because the command works on the node
        // in focus.
        const int a = d.Menu("btnNuovoLocaleRisc", "Soggiorno");
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int b = d.Menu("btnNuovoLocaleRisc", "Camera");
        QVERIFY(a && b && a != b);
        // One room at 20 °C, the design temperature of class 0, and one at 22 °C, a value of its
        // own. Only the first may follow the zone.
        db::ExecSQLParams(d.doc->Connection, "UPDATE Stanze SET Ti = 20 WHERE ID = ?", a);
        db::ExecSQLParams(d.doc->Connection, "UPDATE Stanze SET Ti = 22 WHERE ID = ?", b);
        db::ExecSQLParams(d.doc->Connection, "UPDATE [Zone] SET Classificazione = 0 WHERE ID = ?", zona);
        db::RefreshDataSet(d.doc->Zone, "ID");
        QVERIFY(d.Focus(d.NodeOfKind(document::tree::kZonaTermica)));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        // Reads a room's temperature from the database, so the checks see what was written and not
        // what a page shows.
        auto ti = [&d](int id) { return db::LookupValue(d.doc->Connection, "SELECT Ti FROM Stanze WHERE ID = ?", id); };

        RisposteZona risposte;
        // First with No: the question is asked, the class changes, and the rooms stay as they are.
        risposte.Risposta = QMessageBox::No;
        ScegliZona(p->cbClassificazione, 14);  // industrial: 18 °C
        QVERIFY(risposte.Testi.contains(QString::fromUtf8(editor::kDomandaTemperatureLocali)));
        QCOMPARE(ti(a).AsFloat(), 20.0);
        risposte.Risposta = QMessageBox::Yes;
        // The rooms that follow are those still at the zone's old temperature. Going from 18 to 20
        // °C finds none at 18. Going back from 20 to 18 °C finds the first room at 20 and takes it
        // to 18, while the one at 22 never matched and stays.
        ScegliZona(p->cbClassificazione, 4);  // offices, 20 °C: no room was at 18 °C
        ScegliZona(p->cbClassificazione, 14);
        // The choice has posted the zone by itself: no edit is left open that a Cancel could undo
        // while the rooms are already changed.
        QCOMPARE(d.doc->Zone.State(), db::dsBrowse);
        QCOMPARE(ti(a).AsFloat(), 18.0);
        QCOMPARE(ti(b).AsFloat(), 22.0);
    }

    void thePlantsGridAndTheSubsystemTabs()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        const int zona = d.form->FocusedID();
        const int centrale =
            db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraleTermica)
                .AsInteger();
        QVERIFY(centrale > 0);
        // TipoSistema 1 is a plant that gives heating alone, so the cells of the other services
        // can be checked as unavailable. The links already there are deleted to start from an
        // empty grid.
        db::ExecSQLParams(d.doc->Connection, "UPDATE CentraliTermiche SET TipoSistema = 1 WHERE ID = ?", centrale);
        db::ExecSQLParams(d.doc->Connection, "DELETE FROM Zone_Centrali WHERE IDZona = ?", zona);
        // The zone's page is left, so that when the zone is focused again it loads the plants as
        // the SQL left them.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        // The zone as the user reaches it, in the expanded tree (a focused node
        // out of sight hands the focus to the root when the import window opens).
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        p->PageControl1->setCurrentWidget(p->tabCentraleTermica);
        QCOMPARE(p->GridViewCentrale->rowCount(), 0);
        RisposteZona risposte;
        // A plant that gives only heating, from the document's plants window:
        // its other cells are grey and unchecked.
        QPointer<TEdificioZonaFrame> pagina(p);
        QVERIFY(ImportaDallaFinestra(p->btnImportCentraleTermica, -1, centrale, "kelvo::editor::ui::TArchiveCentraliTermicheForm"));
        QVERIFY2(pagina, d.PaginaCorrente<QWidget>() ? d.PaginaCorrente<QWidget>()->metaObject()->className() : "none");
        QCOMPARE(p->GridViewCentrale->rowCount(), 1);
        // Column 0 holds the plant's name, column 1 is heating, columns 2 and 3 the services this
        // plant does not give.
        QCOMPARE(p->GridViewCentrale->item(0, 1)->checkState(), Qt::Checked);
        QCOMPARE(p->GridViewCentrale->item(0, 2)->checkState(), Qt::Unchecked);
        QVERIFY(!(p->GridViewCentrale->item(0, 2)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!(p->GridViewCentrale->item(0, 3)->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(p->GridViewCentrale->item(0, 1)->flags() & Qt::ItemIsUserCheckable);
        d.doc->Zone.Post();
        // Servizi is a mask with one bit for each service; heating is the lowest, so heating alone
        // gives 1.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Servizi FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 1);
        // The same plant a second time: the import window works as before, but the grid answers
        // with the message and keeps its single row.
        QVERIFY(ImportaDallaFinestra(p->btnImportCentraleTermica, -1, centrale, "kelvo::editor::ui::TArchiveCentraliTermicheForm"));
        QVERIFY(risposte.Testi.contains("Centrale termica già presente."));
        QCOMPARE(p->GridViewCentrale->rowCount(), 1);
        // Heating absent clears the bit when the zone is written.
        p->cbRiscaldamentoAssente->click();
        d.doc->Zone.Post();
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Servizi FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 0);
        // A second click takes the absence back, and the zone is posted again, so that the
        // deletion below starts from a zone at rest.
        p->cbRiscaldamentoAssente->click();
        d.doc->Zone.Post();
        // Deleting the row and writing the zone deletes the link.
        p->GridViewCentrale->setCurrentCell(0, 0);
        p->btnDeleteCentraleTermica->click();
        QCOMPARE(p->GridViewCentrale->rowCount(), 0);
        // The row leaves the grid at once, but the link in the database goes with the zone's Post.
        // The edit state is what makes the change one that can be confirmed or cancelled.
        QVERIFY(d.doc->Zone.State() == db::dsEdit);
        d.doc->Zone.Post();
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Count(*) FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 0);

        // The electric plant: none in the document yet.
        p->PageControl1->setCurrentWidget(p->tabCentraleElettrica);
        // Forgets the messages collected so far, so that the next check can be satisfied only by
        // what this button says.
        risposte.Testi.clear();
        p->btnImportaCentraleElettrica->click();
        QVERIFY(risposte.Testi.contains("Nessuna centrale elettrica definita."));
        QVERIFY(!p->btnClearCentraleElettrica->isEnabled());
        // A plant is two records with the same ID: the node in Tree, of kind 115, and its row in
        // CentraliElettriche. AddTreeNode creates the first here, the INSERT adds the second.
        const int elettrica = d.doc->AddTreeNode("Fotovoltaico tetto", Variant(db::LookupValue(d.doc->Connection,
                                                 "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraliElettriche)),
                                                 115, 1);
        db::ExecSQLParams(d.doc->Connection, "INSERT INTO CentraliElettriche (ID) VALUES (?)", elettrica);
        // The tree shows the new node: the page is shown again.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraleElettrica);
        // Makes the choice in code, from pairs of ID and name. It takes the plant only if exactly
        // one is offered, otherwise it returns 0, so a list holding anything more makes the name
        // check below fail.
        p->ScegliCentraleElettrica = [](const std::vector<std::pair<int, std::string>> &c) {
            return c.size() == 1 ? c[0].first : 0;
        };
        p->btnImportaCentraleElettrica->click();
        QCOMPARE(p->edCentraleElettrica->text(), QString("Fotovoltaico tetto"));
        QVERIFY(p->btnClearCentraleElettrica->isEnabled());
        d.doc->Zone.Post();
        // The zone keeps the plant's ID and the page shows its name. Clearing the name must bring
        // the field back to Null, not to 0.
        QCOMPARE(Campo(*d.doc, zona, "ID_FV").AsInteger(), elettrica);
        p->btnClearCentraleElettrica->click();
        QVERIFY(p->edCentraleElettrica->text().isEmpty());
        d.doc->Zone.Post();
        QVERIFY(Campo(*d.doc, zona, "ID_FV").IsNull());

        // One heating subsystem: "Sistema 1" and "Aggiungi", nothing to close.
        QCOMPARE(p->PanelSistemi[0]->count(), 2);
        p->PageControl1->setCurrentWidget(p->CentraleTermica);
        test::TestProgram::Settle();
        QTabBar *t = p->PanelSistemi[0];
        QCOMPARE(t->count(), 2);
        QCOMPARE(t->tabText(0), QString("Sistema 1"));
        QCOMPARE(t->tabText(1), QString("Aggiungi"));
        QVERIFY(!t->tabsClosable());
        QVERIFY(p->cbP->isEnabled());
        // Going to "Aggiungi" is how a subsystem is added: the new tab takes that place and the
        // command moves one to the right.
        t->setCurrentIndex(1);
        test::TestProgram::Settle();
        QCOMPARE(t->count(), 3);
        QCOMPARE(t->tabText(1), QString("Sistema 2"));
        QVERIFY(t->tabsClosable());
        // cbP can be changed only while there is a single subsystem; with two it is locked, and
        // the tabs get their closing button.
        QVERIFY(!p->cbP->isEnabled());
        // The new subsystem is already a row in the database, with no Post in the test. Servizio 0
        // is heating.
        QCOMPARE(db::LookupValue(d.doc->Connection,
                                 "SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0", zona)
                     .AsInteger(),
                 2);
        // A terminal chosen from the list stays chosen and brings its efficiency.
        t->setCurrentIndex(0);
        test::TestProgram::Settle();
        ScegliZona(p->cbTerminali, 1);
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("TerminaliIndex").AsInteger(), 1);
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("RegolazioneImpianto").AsInteger(), 1);
        // The emission efficiency comes from the terminal, so its editor is locked, but it must
        // hold a value.
        QVERIFY(!p->edREmiss->isEnabled());
        QVERIFY(!p->edREmiss->EditValue().IsNull());
        QVERIFY(!p->cbPareteRiflettente->isHidden());
        // Closing a tab touches the same dataset, so the pending choice is written first.
        d.doc->Zone_Sistemi.Post();
        // The arguments are the service and the tab. The second subsystem can be closed; with one
        // left the method returns false and changes nothing, since a service keeps at least one.
        QVERIFY(p->ChiudiSistema(0, 1));
        QCOMPARE(t->count(), 2);
        QVERIFY(!p->ChiudiSistema(0, 0));

        // Centralised cooling regulation admits only on-off or modulating.
        db::ExecSQLParams(d.doc->Connection,
                          "UPDATE Zone_Sistemi SET Regolazione = 2, RegolazioneCaratteristiche = 2 WHERE ParentID = ? AND "
                          "Servizio = 2",
                          zona);
        // The values came by SQL, so the dataset reads them again before the cooling tab shows
        // them.
        db::RefreshDataSet(d.doc->Zone_Sistemi, "ID");
        p->PageControl1->setCurrentWidget(p->Raffrescamento);
        test::TestProgram::Settle();
        // Heating and cooling share the Zone_Sistemi dataset; moving to the cooling tab must also
        // move it to the record of Servizio 2, or the choice below would write on the heating one.
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("Servizio").AsInteger(), 2);
        ScegliZona(p->cbRegolazioneRaff, 1);
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("RegolazioneCaratteristiche").AsInteger(), 1);
        QCOMPARE(p->cbCaratteristicheRaff->count(), 2);
        QVERIFY(!p->lblCaratteristicheRaff->isHidden());
        d.doc->Zone_Sistemi.Post();
        QCOMPARE(db::LookupValue(d.doc->Connection,
                                 "SELECT RegolazioneCaratteristiche FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 2",
                                 zona)
                     .AsInteger(),
                 1);
    }

    void aPlantOrAFuelDroppedFromItsWindowJoinsTheGrid()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        auto &c = d.doc->Connection;
        const int prima =
            db::LookupValue(c, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraleTermica).AsInteger();
        QVERIFY(prima > 0);
        const int cartella =
            db::LookupValue(c, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraliTermiche).AsInteger();
        // Three plants: the one the building already has, and two created here as "Centrale 2" and
        // "Centrale 3". Their names tell the order of the rows later on.
        int centrali[3] = {prima, 0, 0};
        for (int i = 1; i < 3; ++i) {
            centrali[i] = d.doc->AddTreeNode("Centrale " + std::to_string(i + 1), cartella, document::tree::kCentraleTermica, 1);
            db::ExecSQLParams(c, "INSERT INTO CentraliTermiche (ID, TipoSistema) VALUES (?, 1)", centrali[i]);
        }
        // The same system type for all three, and no links left: what differs between the drops is
        // just the plant and the place.
        db::ExecSQLParams(c, "UPDATE CentraliTermiche SET TipoSistema = 1");
        db::ExecSQLParams(c, "DELETE FROM Zone_Centrali");
        // Nodes were added and the Tree dataset is read again, before the visible tree is rebuilt
        // from the document.
        db::RequeryDataSet(d.doc->Tree);
        // Energy audit on, for the loads grid.
        d.doc->DatiGenerali.Edit();
        d.doc->DatiGenerali.FieldByName("TipoCalcolo").SetValue(Variant(1));
        d.doc->DatiGenerali.Post();
        // The refresh comes before the expansion, so the two new plants are already in the tree
        // when its nodes are opened.
        d.form->TreeForm()->DBTree.RefreshTree();
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraleTermica);
        test::TestProgram::Settle();
        QCOMPARE(p->GridViewCentrale->rowCount(), 0);
        RisposteZona risposte;

        // Text from elsewhere and a node of the project's own tree are refused, before and after the window opens.
        QMimeData testo;
        testo.setText("Centrale 2");
        // The same kind of data and the same key as a plant that will be accepted further on; what
        // differs is the tree it comes from. The refusal must look at the source and not only at
        // the ID.
        kelvo::framework::ui::TDBVirtualTreeMimeData progetto(d.form->Tree(), Variant(centrali[1]));
        QCOMPARE(Trascina(p->GridViewCentrale, -1, &testo), std::make_pair(false, false));
        QCOMPARE(Trascina(p->GridViewCentrale, -1, &progetto), std::make_pair(false, false));
        QCOMPARE(p->GridViewCentrale->rowCount(), 0);

        // The plants window open, two plants dropped one after the other: they follow in order.
        const char *classeCentrali = "kelvo::editor::ui::TArchiveCentraliTermicheForm";
        // A QPointer, because the window can be destroyed while the test still holds it; the
        // pointer then becomes null and can be tested.
        QPointer<TArchiveFormBase> w = ApriFinestra(p->btnImportCentraleTermica, -1, centrali[0], classeCentrali);
        QVERIFY(w);
        // Focuses the plant in the window, as the press that starts a drag would do, then drops it
        // on the row given. The data live on the stack and end with the call.
        auto trascinaCentrale = [&](int i, int riga) {
            w->GetTree()->UserFocus(w->GetTree()->Data().FindNodeByKey(Variant(centrali[i])));
            test::TestProgram::Settle();
            kelvo::framework::ui::TDBVirtualTreeMimeData nodo(w->GetTree(), Variant(centrali[i]));
            return Trascina(p->GridViewCentrale, riga, &nodo);
        };
        // The same two refusals with the window open: an open window must not make the grid accept
        // what does not come from it.
        QCOMPARE(Trascina(p->GridViewCentrale, -1, &testo), std::make_pair(false, false));
        QCOMPARE(Trascina(p->GridViewCentrale, -1, &progetto), std::make_pair(false, false));
        // Row -1 is the space below the rows, where a dropped plant goes to the end: the first,
        // then "Centrale 2".
        QCOMPARE(trascinaCentrale(0, -1), std::make_pair(true, true));
        QCOMPARE(trascinaCentrale(1, -1), std::make_pair(true, true));
        QCOMPARE(p->GridViewCentrale->rowCount(), 2);
        // The third dropped on the first row comes right after it, whatever row was current.
        p->GridViewCentrale->setCurrentCell(1, 0);
        QCOMPARE(trascinaCentrale(2, 0), std::make_pair(true, true));
        QStringList nomi;
        for (int r = 0; r < p->GridViewCentrale->rowCount(); ++r) nomi << p->GridViewCentrale->item(r, 0)->text();
        // "Centrale 3", dropped on row 0, takes row 1 and pushes "Centrale 2" to row 2. The new
        // row becomes the current one.
        QCOMPARE(nomi, (QStringList{QString::fromStdString(d.doc->GetTreeNodeName(prima)), "Centrale 3", "Centrale 2"}));
        QCOMPARE(p->GridViewCentrale->currentRow(), 1);
        QVERIFY(risposte.Testi.isEmpty());
        // A plant already there: the warning, no new row.
        trascinaCentrale(1, 0);
        QVERIFY(risposte.Testi.contains("Centrale termica già presente."));
        QCOMPARE(p->GridViewCentrale->rowCount(), 3);
        // The dropped plants are stored with the zone, in their order.
        QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        const int zona = d.doc->Zone.FieldByName("ID").AsInteger();
        QCOMPARE(db::LookupValue(c, "SELECT COUNT(*) FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 3);
        // The confirmation may have taken the window away; the QPointer tells whether there is
        // still something to close.
        if (w) w->close();
        test::TestProgram::Settle();

        // A fuel of the user's archive dropped on the loads grid: a new load burning it, the fuel copied once.
        p = Ripresenta(d);
        QVERIFY(p);
        db::TADOConnection &utente = GetDocsManager().GetUserArchiveKelvo()->Connection;
        const int radice = db::LookupValue(utente, "SELECT ID FROM Combustibili WHERE Tipo = 1").AsInteger();
        // A fuel under the root of the user's archive, written by SQL; the refresh that follows
        // lets the archive window find it.
        db::ExecSQLParams(utente, "INSERT INTO Combustibili (ParentID, Posizione, Tipo, Nome, Tipologia, PCI) "
                                  "VALUES (?, 1, 61, 'Metano', 1, 9.45)", radice);
        const int metano = db::LookupValue(utente, "SELECT Max(ID) FROM Combustibili").AsInteger();
        db::RefreshDataSet(GetDocsManager().GetUserArchiveKelvo()->Combustibili, "ID");
        QCOMPARE(p->GridCarico->rowCount(), 0);
        // The source asUser is asked for because the fuel is in the user's archive and not in the
        // one the window may open on.
        w = ApriFinestra(p->btnNuovoCarico, kelvo::framework::asUser, metano, "kelvo::archives::ui::TArchiveCombustibiliForm");
        QVERIFY(w);
        kelvo::framework::ui::TDBVirtualTreeMimeData combustibile(w->GetTree(), Variant(metano));
        // Not on the plants grid.
        QCOMPARE(Trascina(p->GridViewCentrale, -1, &combustibile), std::make_pair(false, false));
        QCOMPARE(Trascina(p->GridCarico, -1, &testo), std::make_pair(false, false));
        // Two drops give two loads, one below the other, both burning the same fuel. The document
        // must hold one copy of it, which the count by name shows.
        QCOMPARE(Trascina(p->GridCarico, -1, &combustibile), std::make_pair(true, true));
        QCOMPARE(Trascina(p->GridCarico, 0, &combustibile), std::make_pair(true, true));
        QCOMPARE(p->GridCarico->rowCount(), 2);
        QCOMPARE(p->GridCarico->item(1, 1)->text(), QString("Metano"));
        QCOMPARE(db::LookupValue(c, "SELECT COUNT(*) FROM Combustibili WHERE Nome = 'Metano'").AsInteger(), 1);
        w->close();
        test::TestProgram::Settle();
        // The window closed, its nodes are refused.
        QCOMPARE(Trascina(p->GridCarico, -1, &combustibile), std::make_pair(false, false));
        QCOMPARE(p->GridCarico->rowCount(), 2);
    }

    // Each "Importa profilo ... da archivio di base" makes its own grid the one
    // that takes a profile: picked in the profiles window or dragged from it,
    // the profile's hours replace that grid's and reach the zone with its save.
    void theProfilesComeFromTheProfilesWindowIntoTheGridTheirButtonChose()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int zona = d.form->FocusedID();
        // Three different masks, 1, 2 and 4, so that a profile written to the wrong grid, or a
        // grid emptied by mistake, cannot go unnoticed.
        db::ExecSQLParams(d.doc->Connection,
                          "UPDATE [Zone] SET ProfiloPersone = 1, ProfiloApparecchiature = 2, ProfiloIlluminazione = 4 "
                          "WHERE ID = ?",
                          zona);
        db::RefreshDataSet(d.doc->Zone, "ID");
        // The zone as the user reaches it, in the expanded tree.
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        // Leaving the zone and coming back loads the page with the masks just written.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        // A QPointer, so that the loop can check after each import that the page is still the same
        // living object.
        QPointer<TEdificioZonaFrame> p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabEstivo);
        test::TestProgram::Settle();
        const int cartella = ProfiloUtente("Terziario", 2, Variant::Null());
        // Hours 8 to 17 are bits 8 to 17: 262144 - 256 = 261888.
        const int ufficio = ProfiloUtente("Ufficio", 60, Variant(261888), cartella);       // 8 to 17
        // Hours 18 to 23 are bits 18 to 23: 16777216 - 262144 = 16515072, which is 0xFC0000.
        const int sera = ProfiloUtente("Sera", 60, Variant(0xFC0000), cartella);           // 18 to 23
        const int vuoto = ProfiloUtente("Da definire", 60, Variant::Null(), cartella);     // no hours
        const char *classe = "kelvo::editor::ui::TArchiveProfiliForm";
        // No grid takes a profile until one of the three buttons is pressed.
        QCOMPARE(p->DestinazioneProfilo(), -1);

        // The import action of the window, one grid after the other.
        const struct {
            int Griglia, Profilo, Ore;
        } casi[] = {{0, ufficio, 261888}, {1, sera, 0xFC0000}, {2, vuoto, 0}, {2, ufficio, 261888}};
        // What each grid should show, starting from the stored masks. A case updates the entry of
        // its own grid, and then all three are compared, to see that the other two have not moved.
        int attese[3] = {1, 2, 4};
        for (const auto &c : casi) {
            QVERIFY(ImportaDallaFinestra(p->btnImportaProfilo[c.Griglia], -1, c.Profilo, classe));
            QVERIFY(p);
            attese[c.Griglia] = c.Ore;
            QCOMPARE(p->DestinazioneProfilo(), c.Griglia);
            for (int i = 0; i < 3; ++i) QCOMPARE(OreGriglia(p->grdProfilo[i]), attese[i]);
            // The imports stay in the zone's open edit, one on top of the other; the single Post
            // after the loop writes them together.
            QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        }
        d.doc->Zone.Post();
        QCOMPARE(Campo(*d.doc, zona, "ProfiloPersone").AsInteger(), 261888);
        QCOMPARE(Campo(*d.doc, zona, "ProfiloApparecchiature").AsInteger(), 0xFC0000);
        QCOMPARE(Campo(*d.doc, zona, "ProfiloIlluminazione").AsInteger(), 261888);

        // Dragged: only the grid whose button opened the window takes it, and only a profile.
        QPointer<TArchiveFormBase> w = ApriFinestra(p->btnImportaProfilo[1], -1, sera, classe);
        QVERIFY(w);
        // Drops a record of the window's tree on the grid given, focusing it first as a user's
        // drag would. The pair says whether the enter and the drop were accepted.
        auto trascina = [&](int id, int griglia) {
            w->GetTree()->UserFocus(w->GetTree()->Data().FindNodeByKey(Variant(id)));
            test::TestProgram::Settle();
            kelvo::framework::ui::TDBVirtualTreeMimeData nodo(w->GetTree(), Variant(id));
            return Trascina(p->grdProfilo[griglia], 0, &nodo);
        };
        QMimeData testo;
        testo.setText("Ufficio");
        // A node of the project's tree, with the zone's own key: neither its origin nor its kind
        // is that of a profile.
        kelvo::framework::ui::TDBVirtualTreeMimeData progetto(d.form->Tree(), Variant(zona));
        const struct {
            const char *Cosa;
            int Profilo, Griglia;
            bool Preso;
        } trascinati[] = {{"onto a grid whose import was not asked", ufficio, 0, false},
                          {"a category", cartella, 1, false},
                          {"onto the grid that asked", ufficio, 1, true}};
        // One expected value serves for both answers, and the text in Cosa tells which case
        // failed.
        for (const auto &t : trascinati)
            QVERIFY2(trascina(t.Profilo, t.Griglia) == std::make_pair(t.Preso, t.Preso), t.Cosa);
        QCOMPARE(Trascina(p->grdProfilo[1], 0, &testo), std::make_pair(false, false));
        QCOMPARE(Trascina(p->grdProfilo[1], 0, &progetto), std::make_pair(false, false));
        // Grid 0 keeps the hours it had from the import; grid 1 has gone from the evening to the
        // office hours, 261888, with the last of the three drops.
        QCOMPARE(OreGriglia(p->grdProfilo[0]), 261888);
        QCOMPARE(OreGriglia(p->grdProfilo[1]), 261888);
        QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        // Cancelling the zone's edit shows its stored hours again.
        d.doc->Zone.Cancel();
        test::TestProgram::Settle();
        QCOMPARE(OreGriglia(p->grdProfilo[1]), 0xFC0000);
        // Made while the window still exists, because it needs its tree; it is dropped after the
        // window is closed.
        kelvo::framework::ui::TDBVirtualTreeMimeData chiuso(w->GetTree(), Variant(ufficio));
        w->close();
        test::TestProgram::Settle();
        // The window closed, its nodes are refused.
        QCOMPARE(Trascina(p->grdProfilo[1], 0, &chiuso), std::make_pair(false, false));
        QCOMPARE(d.doc->Zone.State(), db::dsBrowse);

        // A page that is only shown takes nothing from the window.
        w = ApriFinestra(p->btnImportaProfilo[0], -1, sera, classe);
        QVERIFY(w);
        // With false the page shows the record without letting it be changed. The disabled buttons
        // are not enough, since the open window could still import: the drop and the import action
        // are both tried, and neither may change the hours or open an edit.
        p->BindData({&d.doc->Zone}, false);
        for (QPushButton *b : p->btnImportaProfilo) QVERIFY(!b->isEnabled());
        QVERIFY(!p->btnImportaCentraleElettrica->isEnabled());
        QCOMPARE(trascina(sera, 0), std::make_pair(false, false));
        w->btnImport->trigger();
        test::TestProgram::Settle();
        QCOMPARE(OreGriglia(p->grdProfilo[0]), 261888);
        QCOMPARE(d.doc->Zone.State(), db::dsBrowse);
        w->close();
        test::TestProgram::Settle();
    }

    // The zone's electric plant comes from the document's electric plants
    // window, picked there or dragged onto the tab; the scenarios' plants are
    // not the building's.
    void theElectricPlantComesFromItsWindowOrIsDroppedOnTheTab()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        auto &c = d.doc->Connection;
        const int cartella =
            db::LookupValue(c, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraliElettriche).AsInteger();
        // A plant complete in both its tables and in the right folder, but marked as belonging to
        // a scenario: that mark alone must keep it out of the building's choice.
        const int scenario = d.doc->AddTreeNode("Fotovoltaico di progetto", Variant(cartella), 115, 1);
        db::ExecSQLParams(c, "INSERT INTO CentraliElettriche (ID) VALUES (?)", scenario);
        db::ExecSQLParams(c, "UPDATE Tree SET Scenario = True WHERE ID = ?", scenario);
        d.form->TreeForm()->DBTree.RefreshTree();
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        const int zona = d.form->FocusedID();
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraleElettrica);
        test::TestProgram::Settle();
        RisposteZona risposte;
        // Only a scenario's plant: none for the building, no window.
        p->btnImportaCentraleElettrica->click();
        test::TestProgram::Settle();
        QVERIFY(risposte.Testi.contains("Nessuna centrale elettrica definita."));
        QVERIFY(!CurrentArchiveForm());

        int elettriche[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            // Two plants without the scenario mark, one to pick in the window and one to drag.
            elettriche[i] = d.doc->AddTreeNode(i ? "Fotovoltaico garage" : "Fotovoltaico tetto", Variant(cartella), 115, 1);
            db::ExecSQLParams(c, "INSERT INTO CentraliElettriche (ID) VALUES (?)", elettriche[i]);
        }
        d.form->TreeForm()->DBTree.RefreshTree();
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        // The page is taken again after leaving the zone and coming back, and the tab has to be
        // chosen anew.
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraleElettrica);
        test::TestProgram::Settle();
        risposte.Testi.clear();

        // Picked in the window: the building's plants only.
        const char *classe = "kelvo::editor::ui::TArchiveCentraliElettricheForm";
        QPointer<TArchiveFormBase> w = ApriFinestra(p->btnImportaCentraleElettrica, -1, elettriche[0], classe);
        QVERIFY(w);
        // The window opens now that there are plants to show, but the scenario's one is not among
        // its nodes.
        QVERIFY(!w->GetTree()->Data().FindNodeByKey(Variant(scenario)));
        // The import is triggered without closing the window, which stays open for the drags
        // below.
        w->btnImport->trigger();
        test::TestProgram::Settle();
        QCOMPARE(p->edCentraleElettrica->text(), QString("Fotovoltaico tetto"));
        QVERIFY(p->btnClearCentraleElettrica->isEnabled());
        // Until the Post the plant is just an edit of the zone; the name on the page already shows
        // it.
        QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        d.doc->Zone.Post();
        QCOMPARE(Campo(*d.doc, zona, "ID_FV").AsInteger(), elettriche[0]);

        // Dragged onto the tab, over its name too; text, the project's nodes and the window's root are refused.
        QWidget *scheda = p->tabCentraleElettrica;
        // A point 4 pixels inside the name's editor, translated to the tab's coordinates, because
        // the tab is the widget that receives the events.
        const QPoint sulNome = p->edCentraleElettrica->mapTo(scheda, QPoint(4, 4));
        // Takes the key as a Variant, so the window's root can be tried as well as a plant.
        auto trascina = [&](const Variant &id, const QPoint &punto) {
            w->GetTree()->UserFocus(w->GetTree()->Data().FindNodeByKey(id));
            test::TestProgram::Settle();
            kelvo::framework::ui::TDBVirtualTreeMimeData nodo(w->GetTree(), id);
            return TrascinaSu(scheda, punto, &nodo);
        };
        QMimeData testo;
        testo.setText("Fotovoltaico garage");
        // The key of the plant that will be accepted below, but from the project's tree: the
        // origin makes the difference.
        kelvo::framework::ui::TDBVirtualTreeMimeData progetto(d.form->Tree(), Variant(elettriche[1]));
        QCOMPARE(TrascinaSu(scheda, QPoint(5, 5), &testo), std::make_pair(false, false));
        QCOMPARE(TrascinaSu(scheda, QPoint(5, 5), &progetto), std::make_pair(false, false));
        QCOMPARE(trascina(Variant(1), QPoint(5, 5)), std::make_pair(false, false));
        // In real use Qt gives a drop to the child under the mouse if that child accepts drops.
        // The name's editor must not, or it would keep for itself what is meant for the tab.
        QVERIFY(!p->edCentraleElettrica->acceptDrops());
        QCOMPARE(trascina(Variant(elettriche[1]), sulNome), std::make_pair(true, true));
        QCOMPARE(p->edCentraleElettrica->text(), QString("Fotovoltaico garage"));
        // Stored this time with the window's command and not with Post, so that the whole way of
        // the user is tried.
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        QCOMPARE(Campo(*d.doc, zona, "ID_FV").AsInteger(), elettriche[1]);
        // None of the refusals above raised a message: a drop that is not taken is simply ignored.
        QVERIFY(risposte.Testi.isEmpty());
        w->close();
        test::TestProgram::Settle();

        // A thermal plant dragged from its own window is not an electric plant.
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->tabCentraleTermica);
        const int termica = db::LookupValue(c, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kCentraleTermica).AsInteger();
        w = ApriFinestra(p->btnImportCentraleTermica, -1, termica, "kelvo::editor::ui::TArchiveCentraliTermicheForm");
        QVERIFY(w);
        // The thermal plants window remains open while the tab changes, so the data come from a
        // window opened by this very page. The electric tab must still refuse them, because of the
        // window's kind.
        p->PageControl1->setCurrentWidget(p->tabCentraleElettrica);
        kelvo::framework::ui::TDBVirtualTreeMimeData centrale(w->GetTree(), Variant(termica));
        QCOMPARE(TrascinaSu(p->tabCentraleElettrica, QPoint(5, 5), &centrale), std::make_pair(false, false));
        QCOMPARE(Campo(*d.doc, zona, "ID_FV").AsInteger(), elettriche[1]);
        w->close();
        test::TestProgram::Settle();
    }

    void theSubsystemCalculatorsWriteTheirResults()
    {
        // An exception leaving a test slot would stop the run without saying much; caught here, it
        // becomes a failure of this slot with its own text.
        try {
            CalcolatoriSottosistemi();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void theAuditTabKeepsItsRecordGridsAndRows()
    {
        // As for the calculators: the work is done in a private method, and what it throws is
        // reported as a failure with its message.
        try {
            SchedaDiagnosi();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // The subsystems' "Info aggiuntive diagnosi": only for an energy audit,
    // each on the description of its own part of the plant.
    void theAuditInfoButtonsOpenTheirSubsystemsDescription()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.form);
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        const int zona = d.form->FocusedID();
        // The count is checked as well, since a button missing from the list would escape the two
        // loops over it.
        QCOMPARE(int(p->btnInfoDiagnosi.size()), 8);
        // objectName goes into the failure's message, to tell which of the eight buttons is wrong.
        for (QPushButton *b : p->btnInfoDiagnosi) QVERIFY2(b->isHidden(), qPrintable(b->objectName()));

        // The two descriptions are in different tables: emission on the subsystem's own record,
        // distribution on the record of Distribuzione tied to it by IDSistema. Different texts
        // show whether a button opens the wrong one.
        db::ExecSQLParams(d.doc->Connection, "UPDATE Zone_Sistemi SET DescrizioneEmissioneRisc = 'Radiatori in ghisa' "
                                             "WHERE ParentID = ? AND Servizio = 0", zona);
        db::ExecSQLParams(d.doc->Connection, "UPDATE Distribuzione SET DescrizioneRisc = 'Montanti sotto traccia' WHERE "
                                             "IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0)",
                          zona);
        db::RefreshDataSet(d.doc->Zone_Sistemi, "ID");
        d.doc->DatiGenerali.Edit();
        d.doc->DatiGenerali.FieldByName("TipoCalcolo").SetValue(Variant(1));
        d.doc->DatiGenerali.Post();
        // The page decides about the buttons as it is shown, so after changing the type of
        // calculation the zone is left and reached again.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        for (QPushButton *b : p->btnInfoDiagnosi) QVERIFY2(!b->isHidden(), qPrintable(b->objectName()));
        p->PageControl1->setCurrentWidget(p->tabCentraleTermica);
        // Each button by its object name and the text its dialog should show. Nothing was written
        // for the regulation, so its dialog opens empty.
        const struct {
            const char *Pulsante, *Testo;
        } casi[] = {{"btnInfoEmissioneRiscaldamento", "Radiatori in ghisa"},
                    {"btnInfoDistribuzioneRiscaldamento", "Montanti sotto traccia"},
                    {"btnInfoRegolazioneRiscaldamento", ""}};
        for (const auto &c : casi) {
            auto *b = p->findChild<QPushButton *>(c.Pulsante);
            QVERIFY2(b, c.Pulsante);
            // Starts with a text no description has: an empty result then means that the dialog
            // opened empty, and not that it never opened.
            QString mostrato = "no dialog";
            // click() waits in the dialog's own event loop, so the reading is queued before it and
            // runs once that loop starts. reject() closes the dialog and lets the click return.
            QTimer::singleShot(0, [&mostrato] {
                if (auto *dlg = qobject_cast<TfrmInfoAggiuntive *>(QApplication::activeModalWidget())) {
                    mostrato = dlg->edDescrizione->toPlainText();
                    dlg->reject();
                }
            });
            b->click();
            test::TestProgram::Settle();
            QCOMPARE(mostrato, QString(c.Testo));
        }
    }

    void theCalculatorDialogs()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        db::TDataSet &z = d.doc->Zone;
        // The zone is edited just to feed the dialog with values: the edit is cancelled afterwards
        // and nothing reaches the database.
        z.Edit();
        z.FieldByName("Classificazione").SetValue(Variant(0));
        TCalcolaVolumeAcquaForm acqua;
        // Residential: the dialog does not open.
        QVERIFY(!acqua.Prepara(z, false));
        z.FieldByName("Classificazione").SetValue(Variant(3));
        z.FieldByName("NumeroUnita").SetValue(Variant(10));
        z.FieldByName("TipologiaAttivita").SetValue(Variant(1));
        QVERIFY(acqua.Prepara(z, false));
        QCOMPARE(acqua.lblUnita->text(), QString("Numero di letti:"));
        // 600 for 10 beds, that is 60 for each with activity 1.
        QCOMPARE(acqua.GetVolume(), 600.0);
        // Entry 3 has no quantity of its own, so the volume is 0 whatever the number of beds.
        acqua.cbAttivita->setCurrentIndex(3);  // "Altro"
        QCOMPARE(acqua.cbAttivita->currentText(), QString("Altro"));
        QCOMPARE(acqua.GetVolume(), 0.0);
        z.Cancel();

        TfrmCalcolaFattoreRiduzione riduzione;
        // With the two values equal there is no reduction: the factor is 1, shown with three
        // decimals.
        riduzione.Prepara(Variant(24), Variant(24));
        QCOMPARE(riduzione.GetFattore(), 1.0);
        QCOMPARE(riduzione.edFattore->text(), QString("1,000"));

        TfrmDatiDiagnosiTemperatura setPoint;
        setPoint.Prepara(std::string(), Variant(20.7));
        double lo = 0, hi = 0;
        QVERIFY(setPoint.Limiti(lo, hi));
        // The limits are whole numbers, 3 degrees either side of the set point without its
        // decimals: 20.7 counts as 20, so 17 and 23. Rounding it would give 18 and 24.
        QCOMPARE(lo, 17.0);
        QCOMPARE(hi, 23.0);
        // A value outside the limits is brought to the nearer one as soon as it is written: 30
        // becomes 23 and 12,5 becomes 17, shown with one decimal.
        setPoint.Griglia->item(0, 3)->setText("30");
        setPoint.Griglia->item(0, 4)->setText("12,5");
        QCOMPARE(setPoint.Griglia->item(0, 3)->text(), QString("23,0"));
        QCOMPARE(setPoint.Griglia->item(0, 4)->text(), QString("17,0"));

        // The summer power: nothing calculated yet, then two rooms.
        const int zona = d.form->FocusedID();
        if (!d.doc->Zone_Sistemi.Active()) d.doc->Zone_Sistemi.Open();
        // The dialog works on the current record of the dataset, so it is first moved to the
        // cooling subsystem, Servizio 2.
        QVERIFY(d.doc->Zone_Sistemi.Locate("Servizio", Variant(2)));
        TCalcolaPotenzaEstiva potenza;
        // With no summer power calculated for the zone Prepara throws the warning, instead of
        // opening on a power of zero.
        QVERIFY_THROWS_EXCEPTION(EWarning, potenza.Prepara(d.doc->Zone_Sistemi, d.doc->Connection));
        const int a = d.Menu("btnNuovoLocaleRisc", "Soggiorno");
        QVERIFY(a);
        db::ExecSQLParams(d.doc->Connection, "UPDATE Stanze SET PotenzaEstiva = 2400 WHERE ParentID = ?", zona);
        potenza.Prepara(d.doc->Zone_Sistemi, d.doc->Connection);
        potenza.edNumero->setText("0");
        // With no units to share the power among the result is 0, not a division by zero.
        QCOMPARE(potenza.GetP(), 0.0);
        potenza.edNumero->setText("3");
        // The rooms' 2400 shared among 3 units: 2400 / 3 = 800.
        QCOMPARE(potenza.GetP(), 800.0);
    }

private:
    void CalcolatoriSottosistemi()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        const int zona = d.form->FocusedID();
        {
            // A fan coil's auxiliary power in the technical archive (the program opens it read-only).
            db::SqliteDatabase archivio;
            // A connection of its own, closed at the end of the block, before the page asks the
            // archive for the values.
            archivio.Open(programma.dir + "/app/Data.mdb");
            // Two different values, 30 for heating and 25 for cooling: the results further on show
            // which column each calculator has read.
            archivio.Execute("INSERT INTO PotenzaAusiliari (ID, Descrizione, Valore, ValoreRaff) VALUES "
                             "(1, 'Portata fino a 200 m³/h', 30, 25)");
        }
        p->PageControl1->setCurrentWidget(p->CentraleTermica);
        test::TestProgram::Settle();
        // Zone_Sistemi must be on the heating record before a terminal is chosen, because the
        // choice writes on the current record.
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("Servizio").AsInteger(), 0);
        ScegliZona(p->cbTerminali, 3);  // fan coils
        // The auxiliary power of one fan coil.
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TCalcolaPotenzaAusiliari *>(QApplication::activeModalWidget());
            QVERIFY(f);
            QCOMPARE(f->cbTipo->currentIndex(), 2);
            QCOMPARE(f->seNumero->value(), 1);
            f->OKButton->click();
        });
        p->BtnPotAusiliari->click();
        test::TestProgram::Settle();
        // One fan coil at the heating value: 1 × 30 = 30.
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("Pe").AsFloat(), 30.0);
        // Cancelled, nothing changes.
        QTimer::singleShot(0, [] {
            if (auto *f = qobject_cast<TCalcolaPotenzaAusiliari *>(QApplication::activeModalWidget())) {
                // Four units would give 120, so an unchanged 30 shows that the cancelled dialog
                // wrote nothing.
                f->seNumero->setValue(4);
                f->CancelButton->click();
            }
        });
        p->BtnPotAusiliari->click();
        test::TestProgram::Settle();
        QCOMPARE(d.doc->Zone_Sistemi.FieldByName("Pe").AsFloat(), 30.0);

        // Panels in the floor: the emission correction with the two resistances.
        ScegliZona(p->cbTerminali, 11);
        // The correction belongs to some terminals: terminal 11 makes its panel appear, and with
        // it the button pressed below.
        QVERIFY(!p->pnlCorrezione->isHidden());
        // A QVariant, so that a dialog that never gave its result is told apart from a factor of
        // 0: it stays invalid.
        QVariant femb;
        QTimer::singleShot(0, [&femb] {
            auto *f = qobject_cast<TCalcolaCorrezioneEtaEForm *>(QApplication::activeModalWidget());
            QVERIFY(f);
            f->cbCorrezione->setChecked(true);
            f->ceRi->SetEditValue(Variant(0.1));
            f->ceRe->SetEditValue(Variant(2.4));
            // Unchecked and checked again after typing: the two resistances must come through it,
            // and the factor is read only after this.
            f->cbCorrezione->setChecked(false);
            f->cbCorrezione->setChecked(true);
            femb = f->GetFemb().AsFloat();
            f->OKButton->click();
        });
        p->btnCalcolaCorrezioneEtaE->click();
        test::TestProgram::Settle();
        db::TDataSet &s = d.doc->Zone_Sistemi;
        QVERIFY(femb.isValid());
        QVERIFY(s.FieldByName("CorrezioneEtaE").AsBoolean());
        QCOMPARE(s.FieldByName("Rint").AsFloat(), 0.1);
        QCOMPARE(s.FieldByName("Rest").AsFloat(), 2.4);
        // The factor stored is the one the dialog showed, not a rounded copy; the rounding to
        // three decimals belongs to the page's editor.
        QCOMPARE(s.FieldByName("femb").AsFloat(), femb.toDouble());
        QVERIFY(femb.toDouble() > 0 && femb.toDouble() < 1);
        QCOMPARE(p->edfemb->text(), QString::number(femb.toDouble(), 'f', 3).replace('.', ','));
        // Writes the heating record before the tab changes, since moving to cooling moves this
        // same dataset to another record.
        s.Post();
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Rest FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0",
                                 zona).AsFloat(), 2.4);

        // Cooling: the count typed in the dialog comes back with the power.
        p->PageControl1->setCurrentWidget(p->Raffrescamento);
        test::TestProgram::Settle();
        QCOMPARE(s.FieldByName("Servizio").AsInteger(), 2);
        ScegliZona(p->cbTerminaliRaff, 1);
        QTimer::singleShot(0, [] {
            auto *f = qobject_cast<TCalcolaPotenzaAusiliari *>(QApplication::activeModalWidget());
            QVERIFY(f);
            f->seNumero->setValue(3);
            f->OKButton->click();
        });
        p->btnPotAusiliariRaff->click();
        test::TestProgram::Settle();
        QCOMPARE(s.FieldByName("NumTerm").AsInteger(), 3);
        // Three units at the cooling value: 3 × 25 = 75. With the heating column it would be 90.
        // The count goes back to the record too, so the dialog's choice is not lost.
        QCOMPARE(s.FieldByName("Pe").AsFloat(), 75.0);
        s.Post();
    }

    void SchedaDiagnosi()
    {
        ProgrammaConDati programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        QVERIFY(d.form);
        // The zone as the user reaches it, in the expanded tree.
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        // Without an energy audit the tab is not there.
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        // The tab exists but is not visible: it is looked up by its widget, so the check does not
        // depend on its position.
        QVERIFY(!p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabDiagnosi)));
        d.doc->DatiGenerali.Edit();
        d.doc->DatiGenerali.FieldByName("TipoCalcolo").SetValue(Variant(1));
        // Twelve monthly temperatures in one text, five characters each. Their mean is what the
        // cold water takes below.
        d.doc->DatiGenerali.FieldByName("Temperature").SetValue(Variant(std::string(
            "  2.0  4.0  8.0 12.0 16.0 20.0 24.0 22.0 18.0 12.0  6.0  2.0")));
        d.doc->DatiGenerali.Post();
        // The page reads the type of calculation when it is shown, so the zone is left and reached
        // again for the tab to appear.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        const int zona = d.form->FocusedID();
        QVERIFY(p->PageControl1->isTabVisible(p->PageControl1->indexOf(p->tabDiagnosi)));
        p->PageControl1->setCurrentWidget(p->tabDiagnosi);
        test::TestProgram::Settle();
        // A zone without audit data: closures 0,6, water at 40 °C and at the site's mean.
        QCOMPARE(p->GridFattoreChiusure->item(5, 3)->text(), QString("0,60"));
        QCOMPARE(p->GridTemperaturaAcqua->item(0, 0)->text(), QString("40,0"));
        // The sum of the twelve temperatures is 146, and 146 / 12 = 12.17, shown as "12,2". The
        // same value goes for the months, so one cell is enough.
        QCOMPARE(p->GridTemperaturaAcqua->item(1, 7)->text(), QString("12,2"));

        // With setback below 3K a set point gives its mean.
        ScegliZona(p->cbFunzionamento, 1);
        QVERIFY(!p->grpMedie->isHidden());
        QVERIFY(p->grpFrazioni->isHidden());
        DigitaZona(p->edTempSetPointInvernale, "21");
        // The mean follows the set point as it is typed, with no separate command.
        QCOMPARE(d.doc->Zone_Diagnosi.FieldByName("TempMediaInvernale").AsFloat(), 21.0);
        // The audit has its own record, but the change also puts the zone in edit: this is how the
        // window's single confirmation covers both.
        QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        // A closure factor typed in its grid, a lamp and an appliance.
        p->GridFattoreChiusure->item(0, 0)->setText("1");
        // Method 1 lists the appliances one by one, so their grid takes the place of the reduction
        // group.
        ScegliZona(p->cbMetodo, 1);
        QVERIFY(!p->grpApparecchiature->isHidden());
        QVERIFY(p->grpRiduzione->isHidden());
        p->btnNuovaApparecchiatura->click();
        QCOMPARE(p->GridApparecchiatura->rowCount(), 1);
        p->GridApparecchiatura->item(0, 0)->setText("Frigorifero");
        p->GridApparecchiatura->item(0, 2)->setText("150");
        p->btnNuovaApparecchiatura->click();  // left empty: not stored
        p->cbEsisteIlluminazione->click();
        QVERIFY(!p->grpDatiIlluminazione->isHidden());
        p->btnNuovaLampada->click();
        // The cells are filled as text, with a decimal comma; the lamp's power in the third column
        // must arrive in the database as the number 11.5.
        p->GridLampada->item(0, 0)->setText("2");
        p->GridLampada->item(0, 1)->setText("6");
        p->GridLampada->item(0, 2)->setText("11,5");
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        p = Ripresenta(d);
        QVERIFY(p);
        // One confirmation closes both edits, the zone's and its audit record's.
        QCOMPARE(d.doc->Zone.State(), db::dsBrowse);
        QCOMPARE(d.doc->Zone_Diagnosi.State(), db::dsBrowse);
        auto diagnosi = [&](const char *c) {
            return db::LookupValue(d.doc->Connection, std::string("SELECT ") + c + " FROM Zone_Diagnosi WHERE IDZona = ?", zona);
        };
        QCOMPARE(diagnosi("Funzionamento").AsInteger(), 1);
        QCOMPARE(diagnosi("TempSetPointInvernale").AsFloat(), 21.0);
        QVERIFY(diagnosi("ImpiantoIlluminazione").AsBoolean());
        // The factors are kept in a single text, three characters each, with a point: the first
        // cell typed as 1 gives "1.0" and the next, not touched, its initial "0.6". So the
        // defaults are stored as well.
        QCOMPARE(QString::fromStdString(diagnosi("RiduzioneChiusure").AsString()).left(6), QString("1.00.6"));
        QCOMPARE(QString::fromStdString(diagnosi("TemperaturaAcqua").AsString()).left(4), QString("40.0"));
        // Two rows were added to the grid and one is stored: the one left empty is dropped when
        // writing.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT COUNT(*) FROM Zone_Apparecchiature WHERE IDZona = ?", zona)
                     .AsInteger(),
                 1);
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Potenza FROM Zone_Apparecchiature WHERE IDZona = ?", zona)
                     .AsFloat(),
                 150.0);
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT PotenzaNominale FROM Zone_Illuminazione WHERE IDZona = ?",
                                 zona).AsFloat(),
                 11.5);
        QCOMPARE(p->GridApparecchiatura->rowCount(), 1);

        // Deleting the appliance and cancelling keeps it; confirming removes it.
        RisposteZona risposte;
        // From here the handler answers Yes, its initial answer, so the question on deleting goes
        // ahead.
        p->GridApparecchiatura->setCurrentCell(0, 0);
        p->btnEliminaApparecchiatura->click();
        test::TestProgram::Settle();
        QVERIFY(risposte.Testi.contains("Eliminare l'apparecchiatura selezionata?"));
        QCOMPARE(p->GridApparecchiatura->rowCount(), 0);
        QCOMPARE(d.doc->Zone.State(), db::dsEdit);
        QVERIFY(window(d)->btnCancel->isEnabled());
        window(d)->btnCancel->trigger();
        test::TestProgram::Settle();
        p = Ripresenta(d);
        QVERIFY(p);
        QCOMPARE(d.doc->Zone.State(), db::dsBrowse);
        // The cancellation must restore both the rows kept in memory and the grid that shows them;
        // looking at the grid alone could miss rows still marked as deleted.
        QCOMPARE(p->Apparecchiature().Righe().size(), size_t(1));
        QCOMPARE(p->GridApparecchiatura->rowCount(), 1);
        p->GridApparecchiatura->setCurrentCell(0, 0);
        p->btnEliminaApparecchiatura->click();
        test::TestProgram::Settle();
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        // The page may be built anew after the write.
        if (!d.PaginaCorrente<TEdificioZonaFrame>()) {
            QVERIFY(d.Focus(document::tree::kCentraleTermica));
            QVERIFY(d.Focus(document::tree::kZonaTermica));
            d.PaginaCorrente<TEdificioZonaFrame>()->PageControl1->setCurrentWidget(d.PaginaCorrente<TEdificioZonaFrame>()->tabDiagnosi);
        }
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        // The second deletion was confirmed, and now the record is gone from the table and not
        // just from the grid.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT COUNT(*) FROM Zone_Apparecchiature WHERE IDZona = ?", zona)
                     .AsInteger(),
                 0);

        // A load burning gas from the user's fuels archive: the fuel comes into
        // the document once, a second load of it reuses the document's.
        db::TADOConnection &utente = GetDocsManager().GetUserArchiveKelvo()->Connection;
        const int radice = db::LookupValue(utente, "SELECT ID FROM Combustibili WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(utente, "INSERT INTO Combustibili (ParentID, Posizione, Tipo, Nome, Tipologia, PCI) "
                                  "VALUES (?, 1, 61, 'Metano', 1, 9.45)", radice);
        // The fuel's ID in the user's archive. The copy in the document is a record of its own, so
        // it is searched for there by name.
        const int metano = db::LookupValue(utente, "SELECT Max(ID) FROM Combustibili").AsInteger();
        db::RefreshDataSet(GetDocsManager().GetUserArchiveKelvo()->Combustibili, "ID");
        const auto metaniNelDocumento = [&d] {
            return db::LookupValue(d.doc->Connection, "SELECT COUNT(*) FROM Combustibili WHERE Nome = 'Metano'").AsInteger();
        };
        // The document starts without this fuel, so the counts below speak only of what the
        // imports bring.
        QCOMPARE(metaniNelDocumento(), 0);
        QVERIFY(ImportaDallaFinestra(p->btnNuovoCarico, framework::asUser, metano, "kelvo::archives::ui::TArchiveCombustibiliForm"));
        QCOMPARE(p->GridCarico->rowCount(), 1);
        QCOMPARE(p->GridCarico->item(0, 1)->text(), QString("Metano"));
        QCOMPARE(metaniNelDocumento(), 1);
        // The fuel's data come along with its name: 9.45 is the value given to it in the user's
        // archive.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT PCI FROM Combustibili WHERE Nome = 'Metano'").AsFloat(), 9.45);
        QVERIFY(ImportaDallaFinestra(p->btnNuovoCarico, framework::asUser, metano, "kelvo::archives::ui::TArchiveCombustibiliForm"));
        QCOMPARE(p->GridCarico->rowCount(), 2);
        QCOMPARE(metaniNelDocumento(), 1);
        // The second load is deleted while the first stays and goes on using the fuel they shared.
        p->GridCarico->setCurrentCell(1, 0);
        risposte.Risposta = QMessageBox::Yes;
        p->btnEliminaCarico->click();
        QCOMPARE(p->GridCarico->rowCount(), 1);
        p->GridCarico->item(0, 0)->setText("Cucina");
        // The third column is the yearly energy, checked in the database after the confirmation.
        p->GridCarico->item(0, 2)->setText("900");
        test::TestProgram::Settle();
        window(d)->btnConfirm->trigger();
        test::TestProgram::Settle();
        // The page may be built anew after the write.
        if (!d.PaginaCorrente<TEdificioZonaFrame>()) {
            QVERIFY(d.Focus(document::tree::kCentraleTermica));
            QVERIFY(d.Focus(document::tree::kZonaTermica));
            d.PaginaCorrente<TEdificioZonaFrame>()->PageControl1->setCurrentWidget(d.PaginaCorrente<TEdificioZonaFrame>()->tabDiagnosi);
        }
        p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT EnergiaAnnuale FROM Zone_CarichiTermici WHERE IDZona = ?",
                                 zona).AsFloat(),
                 900.0);
    }

};

KELVO_UI_TEST(ZonaFrameTest);

#include "ZonaFrameTest.moc"
