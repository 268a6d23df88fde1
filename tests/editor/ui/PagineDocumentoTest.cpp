// The document's general pages as a new user meets them: each opens from its
// tree node with Italian captions, and what the user types or chooses there
// survives saving and reopening the document.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "editor/DatiClimaticiRegole.h"
#include "editor/MetodoCalcoloRegole.h"
#include "archives/ui/ScreenTipController.h"
#include "archives/ui/frameComune.h"
#include "editor/DatiEdificioDialoghi.h"
#include "editor/ui/dialoghi/dlgCalcoliMetodo.h"
#include "editor/ui/dialoghi/dlgDatiEdificio.h"
#include "editor/ui/dialoghi/dlgSceltaComune.h"
#include "editor/ui/certificazione/frameEdificioCalcolo.h"
#include "editor/ui/generali/frameEdificioDatiClimatici.h"
#include "editor/ui/generali/frameEdificioInfGenerali.h"
#include "editor/ui/generali/frameEdificioMetodoCalcolo.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"
#include "wordprocessor/ui/frameTesto.h"
#include "framework/ui/frmMain.h"
#include "editor/EdificioNodi.h"
#include "document/TreeKinds.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <filesystem>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::DigitaInvio;
using kelvo::editor::ui::testing::Riapri;

namespace {

// Each test declares this before its window, so it is destroyed after it: a message the document
// sends while the window closes still lands in a live list.
struct ProgrammaConAvvisi : kelvo::editor::ui::testing::ProgrammaEdificio {
    // What the document told the user.
    QStringList Avvisi;
    ProgrammaConAvvisi()
    {
        WithShippedData();
        // The handler keeps a raw pointer to this object, so the object must stay where it was
        // built until its destructor has removed the handler.
        document::SetDocumentMessageHandler(
            [this](document::TDocumentMessageKind, const std::string &t) { Avvisi << QString::fromStdString(t); });
    }
    // Setting the handler back to null matters because it holds this object's address, and the
    // next test builds a program of its own.
    ~ProgrammaConAvvisi() { document::SetDocumentMessageHandler(nullptr); }
};
using Finestra = kelvo::editor::ui::testing::FinestraEdificio;

// Chooses the item of that data as the user does.
void ScegliValore(QComboBox *c, const QVariant &valore)
{
    // findData gives -1 when no item holds the value. The box would then be left with nothing
    // chosen, so a wrong value shows up in the checks that follow rather than here.
    const int i = c->findData(valore);
    c->setCurrentIndex(i);
    // Qt emits activated only when the user picks an item, not on setCurrentIndex. Emitting it by
    // hand runs the handlers that hang on a real choice.
    emit c->activated(i);
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own program and window,
// or bare dialogs, so no test relies on what another left behind. A page pointer is valid for one
// opening of the document, which is why the tests ask for the page again after Riapri.
class PagineDocumentoTest : public QObject {
    Q_OBJECT
private slots:
    void theClimatePageTakesTheMunicipalityFromTheArchiveAndKeepsItsValues()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(102));
        auto *p = f.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        QVERIFY(p);
        QCOMPARE(p->Pagine->tabText(0), QString("Dati località"));
        auto *comune = p->findChild<QLineEdit *>("edComune");
        auto *altitudine = p->findChild<TqxCurrencyEdit *>("ceAltitudine");
        QVERIFY(comune && altitudine);
        QVERIFY2(!comune->isEnabled(), "the municipality's fields are locked");

        // The picker lists what the user types.
        {
            // The picker is tried alone in its own scope, so it is gone before the page is used.
            // The page itself never opens it in this test, because ChiediComune answers in its
            // place.
            TSceltaComuneForm scelta(*f.doc);
            QTest::keyClicks(scelta.edCerca, "Torin");
            QVERIFY(scelta.Elenco->count() >= 1);
            QVERIFY(scelta.Elenco->item(0)->text().startsWith("Torino"));
        }
        // ChiediComune stands in for the picker's dialog and returns the chosen municipality, or
        // nothing when the user gives up. The search can return other names that match the text,
        // so the loop accepts only the exact one.
        p->ChiediComune = [&]() -> std::optional<editor::TComuneArchivio> {
            for (const editor::TComuneArchivio &c : editor::CercaComuni(*f.doc, "Torino"))
                if (c.Nome == "Torino") return c;
            return std::nullopt;
        };
        QTest::mouseClick(p->sbComune, Qt::LeftButton);
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(comune->text(), QString("Torino"));
        QCOMPARE(p->findChild<QLineEdit *>("edZona")->text(), QString("E"));
        QCOMPARE(p->findChild<TqxCurrencyEdit *>("ceGradiGiorno")->EditValue().AsInteger(), 2617);
        QCOMPARE(altitudine->EditValue().AsFloat(), 239.0);
        // Avvisi holds all messages since the test began. Joining them lets one search prove that
        // none mentioned the altitude.
        QVERIFY2(!programma.Avvisi.join(" ").contains("altitudine"), "the list gives the altitude");

        // Unlocked, the altitude is the user's to type.
        QTest::mouseClick(p->sbBlocca, Qt::LeftButton);
        QVERIFY(altitudine->isEnabled());
        DigitaInvio(altitudine, "245");
        // The season group sits on the second tab. Qt hides the pages of a tab widget that are not
        // current, so without this switch isVisibleTo would be false whatever the check box says.
        p->Pagine->setCurrentIndex(1);
        QVERIFY(!p->grpStagione->isVisibleTo(p));
        p->chkDefinisciStagione->click();
        QVERIFY(p->grpStagione->isVisibleTo(p));
        // Edits still pending in the page's fields go to the record first, and then the record is
        // posted. In the other order the post could miss the last value typed.
        p->FlushEdits();
        f.doc->DatiGenerali.Post();
        QCOMPARE(f.doc->DatiGenerali.FieldByName("Altitudine").AsFloat(), 245.0);

        QVERIFY(Riapri(programma, f, "Clima.kvdoc3"));
        // Both values are read through f.doc again, not through anything kept from before the
        // reopening. The municipality came from the archive and 245 was typed over its 239, so the
        // typed altitude must be the one that was saved.
        QCOMPARE(QString::fromStdString(f.doc->DatiGenerali.FieldByName("Comune").AsString()), QString("Torino"));
        QCOMPARE(f.doc->DatiGenerali.FieldByName("Altitudine").AsFloat(), 245.0);
        QCOMPARE(f.doc->DatiGenerali.FieldByName("MeseIRisc").AsInteger(), 10);
        QVERIFY(f.Focus(102));
        p = f.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        QVERIFY(p);
        QCOMPARE(p->findChild<TqxCurrencyEdit *>("ceAltitudine")->EditValue().AsFloat(), 245.0);
        p->Pagine->setCurrentIndex(1);
        // The check box was clicked only before saving. Finding the group visible on the fresh
        // page shows that the choice was stored with the document.
        QVERIFY(p->grpStagione->isVisibleTo(p));
    }

    // A municipality taken from the archive shows its monthly climate at
    // once, before the record is confirmed; the fields it fills stay locked
    // and look it.
    void anImportedMunicipalityShowsItsClimateAtOnceInLockedFields()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(102));
        auto *p = f.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        QVERIFY(p);
        p->ChiediComune = [&]() -> std::optional<editor::TComuneArchivio> {
            for (const editor::TComuneArchivio &c : editor::CercaComuni(*f.doc, "Alessandria"))
                if (c.Nome == "Alessandria") return c;
            return std::nullopt;
        };
        QTest::mouseClick(p->sbComune, Qt::LeftButton);
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->edNome->text(), QString("Alessandria"));
        // The record is still in edit, so the climate checked below is worked out from values that
        // have not been posted yet.
        QCOMPARE(f.doc->DatiGenerali.State(), db::dsEdit);
        // The monthly values are indexed from 1 and the grid's columns from 0: July is mesi[7] but
        // column 6. The loop below shifts by one for this reason.
        const engine::TUNIMonthValues &mesi = f.doc->TempEsterneMensili();
        // A warm July rules out a table of zeros, which would match a grid of zeros in the loop
        // and prove nothing.
        QVERIFY(mesi[7] > 10.0);  // July
        for (int m = 0; m < 12; ++m)
            QCOMPARE(p->GridTemp->item(0, m)->text(), framework::ui::FormatFixed(mesi[m + 1], 1));
        // A locked field, empty or not, does not look like one to type in.
        auto *catastale = p->findChild<QLineEdit *>("edCodiceCatastale");
        // The field must be disabled for the colour check to mean anything, since the Disabled
        // palette group applies only then.
        QVERIFY(catastale && !catastale->isEnabled());
        QLineEdit aperto;
        QVERIFY(catastale->palette().color(QPalette::Disabled, QPalette::Base) !=
                aperto.palette().color(QPalette::Active, QPalette::Base));
        // The palette states only the intended colour. Grabbing the widget checks what the style
        // really painted, at the centre of the field.
        const QImage vista = catastale->grab().toImage();
        QVERIFY(vista.pixelColor(vista.width() / 2, vista.height() / 2) !=
                aperto.palette().color(QPalette::Active, QPalette::Base));
        // The import was never confirmed. Cancelling leaves no record in edit when the window is
        // destroyed.
        f.doc->DatiGenerali.Cancel();
    }

    // A new project's site taken from a municipality the list gives without
    // some of its data: those stay missing through the page, the post, the
    // saved file and the calculation, never 0; a 0 the user types is kept.
    void aMunicipalitysMissingSiteDataStayMissing()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.form);
        // The site's node in sight, as the user reaches it.
        f.form->TreeForm()->DBTree.FullExpand();
        // DBTree.FullExpand opens the branches in the tree's data, and ApplyState carries that
        // over to the view. Both are called before the node is focused.
        f.form->TreeForm()->Tree->ApplyState();
        QVERIFY(f.Focus(102));
        auto *p = f.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        QVERIFY(p);
        // The municipalities archive opens as the import window; the one
        // focused there is imported. The law's table gives this one no
        // altitude; the list has no design temperatures, wind zone or wind
        // direction for any municipality.
        QTest::mouseClick(p->sbComune, Qt::LeftButton);
        framework::ui::test::TestProgram::Settle();
        TArchiveFormBase *archivio = CurrentArchiveForm();
        QVERIFY(archivio);
        // The import window finds a node by its key, so the key is looked up by name first. The
        // null check that follows stops the test here if the archive lacks this municipality.
        const Variant id = db::LookupValue(GetDocsManager().GetBaseArchiveDatiClimatici()->Connection,
                                           "SELECT ID FROM Comuni WHERE Nome = ? AND Tipo = 25",
                                           Variant("Campospinoso Albaredo"));
        QVERIFY(!id.IsNullOrEmpty());
        // UserFocus moves the focus as a user would, and the import below takes whichever node has
        // it. The archive's window therefore has to settle between the two steps.
        QVERIFY(archivio->Tree->UserFocus(archivio->Tree->Data().FindNodeByKey(id)));
        framework::ui::test::TestProgram::Settle();
        archivio->btnImport->trigger();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->edNome->text(), QString("Campospinoso Albaredo"));

        const char *const mancanti[] = {"Altitudine", "TempEsterna", "ZonaVento", "DirezVento"};
        // Called after each stage with that stage's name for the failure text. It reads f.doc anew
        // on each call, because reopening replaces the document. A QVERIFY that fails in here
        // returns from the lambda only: the test is marked as failed but goes on.
        auto mancano = [&](const char *dove) {
            const db::TDataSet &g = f.doc->DatiGenerali;
            for (const char *c : mancanti)
                QVERIFY2(g.FieldByName(c).IsNull(),
                         qPrintable(QString("%1 after %2: %3")
                                        .arg(c, dove, QString::fromStdString(g.FieldByName(c).AsString()))));
            // The counterpart of the missing fields: a typed 0 must be stored as a value. Both
            // conditions are needed, since a null field also reads as 0 and AsFloat alone could
            // not tell the two apart.
            QVERIFY2(!g.FieldByName("TempEsternaEstiva").IsNull() && g.FieldByName("TempEsternaEstiva").AsFloat() == 0,
                     dove);
        };
        QVERIFY(p->ceAltitudine->text().isEmpty());
        QVERIFY(p->ceTempEsterna->text().isEmpty());
        // An index of -1 means that no entry is chosen. A box resting on its first entry would
        // show a wind zone nobody gave.
        QCOMPARE(p->cbZonaVento->currentIndex(), -1);
        // Unlocked: the reference provinces whose climate ships, and a summer
        // design temperature of 0 typed.
        QTest::mouseClick(p->sbBlocca, Qt::LeftButton);
        ScegliValore(p->cbProv1, QString("AL"));
        ScegliValore(p->cbProv2, QString("AL"));
        DigitaInvio(p->ceTempEsternaEstiva, "0");
        // Leaving the page confirms the record.
        QVERIFY(f.Focus(101));
        QCOMPARE(f.doc->DatiGenerali.State(), db::dsBrowse);
        mancano("the post");
        QCOMPARE(QString::fromStdString(f.doc->DatiGenerali.FieldByName("CodiceCatastale").AsString()),
                 QString("B567"));
        QCOMPARE(QString::fromStdString(f.doc->DatiGenerali.FieldByName("Prov1").AsString()), QString("AL"));
        QVERIFY(Riapri(programma, f, "Campospinoso.kvdoc3"));
        mancano("reopening");

        // A building with one unit, zone and room, calculated.
        QVERIFY(f.Focus(119));
        // Each item is created inside the one before it: building, unit, zone, then room. The
        // calls must keep this order.
        f.Menu("btnNuovoEdificio", "Palazzina B");
        f.Menu("btnNuovoSubalterno", "Interno 1");
        f.Menu("btnNuovaZona", "Zona giorno");
        f.Menu("btnNuovoLocaleRisc", "Soggiorno");
        f.window->btnCalcola->trigger();
        // The calculation does not have to be finished when trigger returns. The loop polls every
        // 100 ms, stops as soon as there is an engine and gives up after 50 rounds, about 5
        // seconds.
        for (int i = 0; i < 50 && !f.doc->HasEngine(); ++i) QTest::qWait(100);
        framework::ui::test::TestProgram::Settle();
        // On failure the text lists what the program asked the user, which is the likeliest reason
        // for a calculation that never produced an engine.
        QVERIFY2(f.doc->HasEngine(), qPrintable(programma.TakeAsked().join(" | ")));
        mancano("the calculation");
    }

    void theClimatePageIsTheMunicipalityPageOverTheProjectsSite()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.form);
        // This reference is used to the end of the test. That works because the document is never
        // reopened here; after a Riapri it would have to be taken again from f.doc.
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        const std::pair<const char *, Variant> sito[] = {
            {"Comune", Variant("Alessandria")}, {"Provincia", Variant("AL")}, {"Prov1", Variant("AL")},
            {"Prov2", Variant("AL")}, {"Altitudine", Variant(95.0)}, {"Latitudine", Variant(44.91)},
            {"Zona", Variant("E")}, {"GradiGiorno", Variant(2559)}, {"TempEsterna", Variant(-8.0)},
        };
        for (const auto &[campo, valore] : sito) g.FieldByName(campo).SetValue(valore);
        g.Post();
        // The page as the user reaches it afresh, its branch open.
        auto apri = [&f] {
            f.form->TreeForm()->DBTree.FullExpand();
            f.form->TreeForm()->Tree->ApplyState();
            f.Focus(101);
            f.Focus(102);
            return f.PaginaCorrente<TEdificioDatiClimaticiFrame>();
        };
        auto *p = apri();
        // If another page is open, the failure text names its class, or says "none" when there is
        // no page at all.
        QVERIFY2(p, f.PaginaCorrente<QWidget>() ? f.PaginaCorrente<QWidget>()->metaObject()->className() : "none");
        // The cast succeeds only if the climate page derives from the archive's municipality
        // frame, so both share the same fields and rules.
        QVERIFY(qobject_cast<archives::ui::TComuneFrame *>(p));
        QCOMPARE(p->edNome->text(), QString("Alessandria"));
        // The angle in degrees, minutes, seconds and hundredths.
        QCOMPARE(p->edLatitudine->text(), QString::fromUtf8("44°54´36\".00"));
        // The standard months are the project's own climate of the site.
        const engine::TUNIMonthValues &t = f.doc->TempEsterneMensili();
        const engine::TUNIMonthValues &pv = f.doc->PressioniVaporeMensili();
        for (int m = 0; m < 12; ++m) {
            QCOMPARE(p->GridTemp->item(0, m)->text(), framework::ui::FormatFixed(t[m + 1], 1));
            QCOMPARE(p->GridVapore->item(0, m)->text(), framework::ui::FormatFixed(pv[m + 1], 0));
        }
        // January colder than July shows that the series is a real climate. The comparison above
        // would also pass if grid and document both held twelve equal values.
        QVERIFY(t[1] < t[7]);
        // The audit grids only with an energy audit.
        QVERIFY(!p->Pagine->isTabVisible(p->Pagine->indexOf(p->tabDiagnosi)));

        // Unlocked, the degree days set the climate zone as on the archive page.
        QTest::mouseClick(p->sbBlocca, Qt::LeftButton);
        QVERIFY(p->ceGradiGiorno->isEnabled());
        // 3001 is just past 3000 degree days, where Italian climate zone E ends and F begins. The
        // record started at 2559 in zone E, so the letter has to change.
        DigitaInvio(p->ceGradiGiorno, "3001");
        p->FlushEdits();
        // The zone is read from the record while it is still in edit: it is derived as the degree
        // days arrive, not on post.
        QCOMPARE(QString::fromStdString(g.FieldByName("Zona").AsString()), QString("F"));
        // This drops the 3001 and the F, so the audit half of the test starts from the posted site
        // again.
        g.Cancel();

        // With an energy audit the measured months take the standard values and are stored in their fixed widths.
        g.Edit();
        g.FieldByName("TipoCalcolo").SetValue(Variant(1));
        g.Post();
        // The page is reached again after the change of calculation type, and the old pointer is
        // replaced by the one for the page now showing.
        p = apri();
        QVERIFY(p);
        QVERIFY(p->Pagine->isTabVisible(p->Pagine->indexOf(p->tabDiagnosi)));
        // From browse state, as the user clicks it: every month, February too.
        QCOMPARE(g.State(), db::dsBrowse);
        QTest::mouseClick(p->btnRiportaTemp, Qt::LeftButton);
        framework::ui::test::TestProgram::Settle();
        // The button itself put the record into edit, since nothing else touched it after the
        // browse state checked above.
        QCOMPARE(g.State(), db::dsEdit);
        for (int m = 0; m < 12; ++m) QCOMPARE(p->GridTempDiagnosi->item(0, m)->text(), p->GridTemp->item(0, m)->text());
        g.Post();
        const std::string temperature = g.FieldByName("Temperature").AsString();
        // Twelve months at five characters each make 60. The months are found by position alone,
        // so one value of another width would shift all those after it.
        QCOMPARE(int(temperature.size()), 60);
        for (int m = 0; m < 12; ++m)
            QCOMPARE(std::stod(temperature.substr(size_t(m) * 5, 5)), std::round(t[m + 1] * 10) / 10);
        // The pressures were not copied: twelve zeros, four characters each.
        std::string zeri;
        // Each zero is right-aligned in four characters, so the whole field is 48 long. The
        // comparison checks the padding as well as the values.
        for (int m = 0; m < 12; ++m) zeri += "   0";
        QCOMPARE(g.FieldByName("Pressioni").AsString(), zeri);
    }

    void theGeneralPageKeepsThePermitsDate()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(101));
        auto *p = f.PaginaCorrente<TEdificioInfGeneraliFrame>();
        QVERIFY(p && p->edDataConcessione);
        DigitaInvio(p->edDataConcessione, "15/03/2024");
        // Typing the date must by itself put the record into edit; otherwise the Post that follows
        // would have nothing to store.
        QVERIFY(f.doc->DatiGenerali.State() != db::dsBrowse);
        f.doc->DatiGenerali.Post();
        QVERIFY(Riapri(programma, f, "Data.kvdoc3"));
        QVERIFY(f.Focus(101));
        p = f.PaginaCorrente<TEdificioInfGeneraliFrame>();
        QVERIFY(p);
        QCOMPARE(p->edDataConcessione->text(), QString("15/03/2024"));
    }

    void theMethodPageAsksBeforeTheEntryModeChangesAndRaisesAnEarlyDate()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(103));
        auto *p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        QVERIFY(p->cbTipoIntervento->count() > 0);
        // The caption is compared by its beginning only, so the rest of the entry's text can
        // change without breaking the test.
        QVERIFY(p->cbMetodoCalcolo->currentText().startsWith("Nazionale"));
        // A new document sets neither the intervention nor the summer method: both read as 0,
        // and their lists show that entry, writing nothing.
        QVERIFY(f.doc->DatiGenerali.FieldByName("TipoIntervento").IsNull());
        QVERIFY(f.doc->DatiGenerali.FieldByName("MetodoCalcoloEstivo").IsNull());
        QVERIFY(p->cbTipoIntervento->currentIndex() >= 0);
        QCOMPARE(p->cbTipoIntervento->currentData().toInt(), 0);
        QVERIFY(p->cbEstivo->currentIndex() >= 0);
        QCOMPARE(p->cbEstivo->currentText(), QString("Nessuno"));
        // Showing entry 0 for an empty field must not write that 0 to the record. A record in edit
        // here would mean that opening the page had changed the document.
        QVERIFY(f.doc->DatiGenerali.State() == db::dsBrowse);
        // The first choice on the page, with the field still empty, is the one stored.
        ScegliValore(p->cbEstivo, 1);
        QCOMPARE(p->cbEstivo->currentData().toInt(), 1);
        f.doc->DatiGenerali.Post();
        QCOMPARE(f.doc->DatiGenerali.FieldByName("MetodoCalcoloEstivo").AsInteger(), 1);
        std::vector<std::string> domande;
        bool risposta = false;
        // Chiedi stands in for the question box: it records the text and returns the current
        // risposta. The variable is captured by reference, so setting it to true later changes the
        // answer without replacing the function.
        p->Chiedi = [&](const std::string &d) {
            domande.push_back(d);
            return risposta;
        };
        // Floor-plan entry asked for and refused: the post is cancelled silently.
        ScegliValore(p->cbCAD, true);
        QVERIFY(f.doc->DatiGenerali.State() == db::dsEdit);
        try {
            // Refusing makes Post throw EAbort, the exception that ends an operation without a
            // message. If Post returns normally, QFAIL ends the test at once.
            f.doc->DatiGenerali.Post();
            QFAIL("the post goes on after No");
        } catch (const EAbort &) {
        }
        QCOMPARE(domande.size(), size_t(1));
        QCOMPARE(QString::fromStdString(domande[0]), QString::fromUtf8(editor::kDomandaTabelleACAD));
        // A refused post keeps the record in edit with the user's values still in it. Only the
        // explicit Cancel below brings the box back to its old entry.
        QVERIFY(f.doc->DatiGenerali.State() == db::dsEdit);
        // The question went through Chiedi, and no other message followed it. This is what makes
        // the cancelled post a silent one.
        QCOMPARE(programma.TakeAsked().size(), 0);
        f.doc->DatiGenerali.Cancel();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->cbCAD->currentData().toBool(), false);

        // A national date before the earliest is raised to it on post, once the user is told and agrees.
        DigitaInvio(p->edDataApplicazione, "01/01/2014");
        ScegliValore(p->cbEstivo, 1);
        domande.clear();
        risposta = true;
        f.doc->DatiGenerali.Post();
        QCOMPARE(domande.size(), size_t(1));
        QCOMPARE(QString::fromStdString(domande[0]),
                 QString::fromStdString(editor::DomandaDataApplicazione(41640, 41914)));
        QCOMPARE(p->edDataApplicazione->text(), QString("02/10/2014"));
        QVERIFY(Riapri(programma, f, "Metodo.kvdoc3"));
        QCOMPARE(f.doc->DatiGenerali.FieldByName("MetodoCalcoloEstivo").AsInteger(), 1);
        QVERIFY(f.Focus(103));
        // The reopened document has its own page, on which no Chiedi was set. The test only reads
        // from it, so no question can arise.
        p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        QCOMPARE(p->edDataApplicazione->text(), QString("02/10/2014"));
        QCOMPARE(p->cbEstivo->currentData().toInt(), 1);
        // The electricity factors of the rules before 2015.
        QCOMPARE(f.doc->DatiGenerali.FieldByName("FPEL").AsFloat(), 2.174);
    }

    // A new building gets the new-building choice for its plants, said, not
    // silently; the user's own choice comes back with an intervention that
    // admits it, and another rule set shows the plant intervention it keeps.
    void thePlantInterventionTheRulesSetIsSaidAndTheChoiceComesBack()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(103));
        auto *p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        ScegliValore(p->cbMetodoCalcolo, 2);
        framework::ui::test::TestProgram::Settle();
        // The field had never been set, and choosing this rule set gave it a value. It is the
        // rules' value, not yet one of the user's.
        QCOMPARE(p->cbTipoInterventoImpianto->currentText(), QString("Nessun intervento sugli impianti"));
        // The building intervention goes first because it decides which plant interventions are
        // admitted. Entry 6 admits plant choice 2, which then becomes the user's own choice.
        ScegliValore(p->cbTipoIntervento, 6);
        ScegliValore(p->cbTipoInterventoImpianto, 2);
        f.doc->DatiGenerali.Post();
        framework::ui::test::TestProgram::Settle();
        // Messages collected so far are thrown away, so the single one counted below can only come
        // from the change to a new building.
        programma.TakeAsked();
        ScegliValore(p->cbTipoIntervento, 1);
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(p->cbTipoInterventoImpianto->currentText(), QString::fromUtf8(editor::kNuovaInstallazioneNuovoEdificio));
        // With a new building the plant intervention is dictated by the rules, so its box is
        // disabled as well as changed.
        QVERIFY(!p->cbTipoInterventoImpianto->isEnabled());
        const QStringList detti = programma.TakeAsked();
        QCOMPARE(detti.size(), 1);
        // The message quotes the choice that was dropped. This caption belongs to the plant entry
        // 2 chosen above.
        QVERIFY2(detti[0].contains("\"Sostituzione di generatore di calore\""), qPrintable(detti[0]));
        ScegliValore(p->cbTipoIntervento, 6);
        framework::ui::test::TestProgram::Settle();
        // The user's choice comes back as soon as the building intervention admits it again. The
        // check that follows shows that this happens without a message.
        QCOMPARE(p->cbTipoInterventoImpianto->currentData().toInt(), 2);
        QCOMPARE(programma.TakeAsked().size(), 0);
        f.doc->DatiGenerali.Post();
        QCOMPARE(f.doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 2);
    }

    // A plant intervention the rules set, not the user, is told without the
    // promise that it comes back (it does not), by the caption its box
    // showed.
    void aPlantInterventionTheRulesSetIsToldAsShownWithoutPromisingItsReturn()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(103));
        auto *p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        ScegliValore(p->cbMetodoCalcolo, 2);
        framework::ui::test::TestProgram::Settle();
        // Setting the method may already have produced messages. They are cleared so that the
        // first row of the table starts from an empty list.
        programma.TakeAsked();
        // Each row gives the building intervention to choose, the plant caption the message must
        // name as dropped, and the caption expected afterwards. A null in the middle means that no
        // message may appear. The rows form a chain: each starts from what the previous one left,
        // so they cannot be reordered or run alone.
        const struct {
            int Edificio;
            const char *Lasciato, *Impostato;
        } passi[] = {
            // The empty field took "none" without a word; a new building admits only its own.
            {6, nullptr, "Nessun intervento sugli impianti"},
            {1, "Nessun intervento sugli impianti", editor::kNuovaInstallazioneNuovoEdificio},
            // "None" does not come back: the rules' value stays while admitted.
            {6, nullptr, "Nuova installazione o ristrutturazione di impianti termici in edifici esistenti"},
            {1, nullptr, editor::kNuovaInstallazioneNuovoEdificio},
            {0, editor::kNuovaInstallazioneNuovoEdificio, "Nessun intervento sugli impianti"},
        };
        for (const auto &passo : passi) {
            ScegliValore(p->cbTipoIntervento, passo.Edificio);
            framework::ui::test::TestProgram::Settle();
            QCOMPARE(p->cbTipoInterventoImpianto->currentText(), QString::fromUtf8(passo.Impostato));
            const QStringList detti = programma.TakeAsked();
            // TakeAsked is called once per row and empties the list, so this counts the current
            // step's messages alone.
            QCOMPARE(detti.size(), passo.Lasciato ? 1 : 0);
            if (!passo.Lasciato) continue;
            QVERIFY2(detti[0].contains(QString("l'intervento sugli impianti \"%1\": \u00e8 stato impostato \"%2\".")
                                           .arg(QString::fromUtf8(passo.Lasciato), QString::fromUtf8(passo.Impostato))),
                     qPrintable(detti[0]));
            // The word "torna" would be part of a promise that the choice comes back, which holds
            // only for a choice the user made.
            QVERIFY2(!detti[0].contains("torna"), qPrintable(detti[0]));
        }
    }

    // A field never set reads as 0: its box shows that entry however the
    // record is being edited, also while the page asks before posting.
    void theMethodPagesBoxesShowWhatTheyHoldWhileTheRecordIsEdited()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(103));
        auto *p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        // The test is about fields that were never set. If a new document began to fill one of
        // them, it would stop here instead of passing for the wrong reason.
        for (const char *campo : {"TipoIntervento", "TipoInterventoImpianto", "MetodoCalcoloEstivo"})
            QVERIFY2(f.doc->DatiGenerali.FieldByName(campo).IsNull(), campo);
        // The captions are read from the boxes at each call, so the same lambda serves before,
        // during and after an edit.
        const auto mostrano = [p] {
            return QStringList {p->cbTipoIntervento->currentText(), p->cbTipoInterventoImpianto->currentText(),
                                p->cbEstivo->currentText()};
        };
        const QStringList attesi {"Nessun intervento sull'edificio", "Nessun intervento sugli impianti", "Nessuno"};
        QCOMPARE(mostrano(), attesi);
        QStringList domandando;
        // This runs inside Post, while the record waits for the answer. The captions seen at that
        // moment are kept and compared after the post has been refused.
        p->Chiedi = [&](const std::string &) {
            domandando = mostrano();
            return false;
        };
        ScegliValore(p->cbCAD, true);
        QVERIFY(f.doc->DatiGenerali.State() == db::dsEdit);
        QCOMPARE(mostrano(), attesi);
        try {
            f.doc->DatiGenerali.Post();
            QFAIL("the post goes on after No");
        } catch (const EAbort &) {
        }
        QCOMPARE(domandando, attesi);
        f.doc->DatiGenerali.Cancel();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(mostrano(), attesi);
        DigitaInvio(p->edDataApplicazione, "01/03/2016");
        QVERIFY(f.doc->DatiGenerali.State() == db::dsEdit);
        QCOMPARE(mostrano(), attesi);
        // Chiedi still answers No, which would make this Post throw. Going through therefore also
        // shows that a date of 01/03/2016 raises no question.
        f.doc->DatiGenerali.Post();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(mostrano(), attesi);
        QVERIFY2(f.doc->DatiGenerali.FieldByName("MetodoCalcoloEstivo").IsNull(), "showing writes nothing");
    }

    void thePiemonteRulesSayWhichCertificateTheirDateLeadsTo()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.Focus(103));
        auto *p = f.PaginaCorrente<TEdificioMetodoCalcoloFrame>();
        QVERIFY(p);
        // The entry is found by its data, 4, not by position. The index is kept because the
        // tooltip is read from that entry below.
        const int piemonte = p->cbMetodoCalcolo->findData(4);
        QVERIFY(piemonte >= 0);
        // One date on each side of the change: from 01/03/2016 the entry leads to the national
        // certificate, while 01/03/2014 is moved to 02/10/2014 and does not.
        const struct {
            const char *Data;
            bool Nazionale;
        } casi[] = {{"01/03/2016", true}, {"01/03/2014", false}};
        for (const auto &c : casi) {
            ScegliValore(p->cbMetodoCalcolo, 4);
            DigitaInvio(p->edDataApplicazione, c.Data);
            // 01/03/2014 comes before the regional rules: moved to their first day only after saying so.
            programma.TakeAsked();
            // The Yes has to be queued before Post, since the question is asked and answered
            // inside that call. The later date asks nothing, so queuing an answer for it would
            // leave one unused.
            if (!c.Nazionale) programma.Answers.push_back(QMessageBox::Yes);
            f.doc->DatiGenerali.Post();
            framework::ui::test::TestProgram::Settle();
            const QStringList chiesto = programma.TakeAsked();
            QCOMPARE(chiesto.size(), c.Nazionale ? 0 : 1);
            if (!c.Nazionale) {
                QVERIFY(chiesto[0].contains("01/03/2014"));
                QVERIFY(chiesto[0].contains("02/10/2014"));
            }
            const QString hint = p->cbMetodoCalcolo->itemData(piemonte, Qt::ToolTipRole).toString();
            // Both parts of the hint are compared with the flag, so in the second case they must
            // be absent. A hint left over from the first case would fail here.
            QCOMPARE(hint.contains("apre l'APE nazionale"), c.Nazionale);
            QCOMPARE(hint.contains("\"Data di applicazione verifiche\" precedente"), c.Nazionale);
            QCOMPARE(p->cbMetodoCalcolo->currentData().toInt(), 4);
            // The closed box has to show the same hint as its entry in the list, so the two must
            // be updated together.
            QCOMPARE(p->cbMetodoCalcolo->toolTip(), hint);
        }
    }

    void theCalculatorsOfTheMethod()
    {
        TfrmCalcolafpel fpel;
        fpel.Imposta(2.174);
        fpel.edRendimento->SetEditValue(Variant(40.0));
        // The test emits the change itself, so the dialog works out its other fields as it does
        // after a user's edit. At an efficiency of 40 % the factor is 100 / 40 = 2.5.
        emit fpel.edRendimento->EditValueChanged();
        QCOMPARE(fpel.GetFpel(), 2.5);
        // One MWh is 0.086 tonnes of oil equivalent, so 2.5 x 0.086 = 0.215. It is shown with the
        // Italian decimal comma.
        QCOMPARE(fpel.edTEP->text(), QString("0,215"));
        QVERIFY(fpel.Pulsanti->button(QDialogButtonBox::Ok)->isEnabled());
        fpel.edTEP->SetEditValue(Variant(0.0));
        emit fpel.edTEP->EditValueChanged();
        // The same field works in the other direction too: typing it changes the factor, and a
        // zero there must disable OK.
        QVERIFY2(!fpel.Pulsanti->button(QDialogButtonBox::Ok)->isEnabled(), "no zero factor");

        TCalcolafRHForm frh;
        frh.Prepara(false);
        QCOMPARE(frh.edCaduta->minimum(), 2);
        QCOMPARE(frh.cbMassa->count(), 3);
        frh.edCaduta->setValue(3);
        frh.edRipresa->setValue(2);
        // findText returns -1 if the caption is missing, which would leave no class chosen. The
        // value checked next depends on all three inputs: a drop of 3, a recovery of 2 and the
        // medium mass.
        frh.cbMassa->setCurrentIndex(frh.cbMassa->findText("media"));
        QCOMPARE(frh.GetfRH(), 20.0);
        QCOMPARE(frh.edfRH->text(), QString("20"));
        // The same dialog is prepared again for the other case. A count of 1 shows that Prepara
        // replaces the list instead of adding to the three entries already there.
        frh.Prepara(true);
        QCOMPARE(frh.cbMassa->count(), 1);
        QVERIFY(!frh.cbMassa->isEnabled());
    }

    void theResultsPageShowsEachServiceMonthByMonthWithItsTotals()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.CalcolaProgettoMinimo());
        QVERIFY(f.Focus(134));
        auto *p = f.PaginaCorrente<TEdificioCalcoloFrame>();
        QVERIFY(p);
        QCOMPARE(p->Servizi->count(), 6);
        QCOMPARE(p->Servizi->tabText(0), QString("Riscaldamento"));
        QCOMPARE(p->Servizi->tabText(5), QString("Energia elettrica prodotta"));
        // GridServizi, TitoliServizi and AiutiServizi are read with the same index as the tabs, so
        // 0 is heating and 2 is hot water in each of them.
        QTableWidget *riscaldamento = p->GridServizi[0];
        // A room without envelope needs no heating: no heating day, so only
        // the footer; hot water, ventilation, lighting and electricity list
        // the twelve months and their footer.
        QCOMPARE(riscaldamento->rowCount(), 1);
        QCOMPARE(riscaldamento->item(0, 0)->text(), QString("Totale"));
        QCOMPARE(riscaldamento->horizontalHeaderItem(9)->text(), QString("QH,nd"));
        for (int i : {2, 3, 4, 5}) QCOMPARE(p->GridServizi[size_t(i)]->rowCount(), 13);
        QTableWidget *acs = p->GridServizi[2];
        QCOMPARE(acs->item(0, 0)->text(), QString("Gennaio"));
        QCOMPARE(acs->item(12, 0)->text(), QString("Totale"));
        // The sum is taken from the texts in the cells, as a reader would add them up, and not
        // from the calculation's own figures.
        double somma = 0, totale = 0;
        for (int r = 0; r < 12; ++r) {
            double v = 0;
            QVERIFY(framework::ui::ParseTypedNumber(acs->item(r, 1)->text(), v));
            somma += v;
        }
        QVERIFY(framework::ui::ParseTypedNumber(acs->item(12, 1)->text(), totale));
        // A positive total is required first: with an empty service the comparison below would
        // hold as 0 = 0.
        QVERIFY(totale > 0);
        // Each month shown may be off by up to 0.05 from rounding, which over twelve months allows
        // a difference of 0.6. The tiny extra term absorbs floating-point noise.
        QVERIFY2(std::fabs(somma - totale) <= 0.05 * 12 + 1e-9, "the footer sums the months shown");
        QCOMPARE(p->TitoliServizi[2]->text(), QString("Fabbisogno acqua calda sanitaria della certificazione [kWh]"));
        auto *aiuto = static_cast<archives::ui::TScreenTipHolder *>(p->AiutiServizi[0]);
        QCOMPARE(aiuto->Title(), QString("Servizio di riscaldamento"));
        QVERIFY(aiuto->Text().contains("QHtr"));
    }

    void theGalleryStartsEachNewDocumentFromItsTemplate()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.window);
        const auto &voci = f.window->NewGalleryItems();
        // The order of the items is a contract with the galleries: 0 to 8 are certificates, 9 to
        // 18 technical reports and 19 the remaining one. The scegli lambda below relies on these
        // limits.
        QCOMPARE(int(voci.size()), 20);
        QCOMPARE(voci[0].Group, QString("Attestato di prestazione energetica"));
        QCOMPARE(voci[18].Caption, QString("Valle d'Aosta"));
        QCOMPARE(voci[18].Group, QString("Relazione tecnica Legge 10"));
        QCOMPARE(voci[19].Caption, QString("Contabilizzazione"));
        // One gallery a group: 9 certificates, 10 technical reports, 1 other.
        auto *attestati = f.window->findChild<QListWidget *>("gcNuovo");
        auto *legge10 = f.window->findChild<QListWidget *>("gcNuovo2");
        auto *altri = f.window->findChild<QListWidget *>("gcNuovo3");
        QVERIFY(attestati && legge10 && altri);
        QCOMPARE(attestati->count(), 9);
        QCOMPARE(legge10->count(), 10);
        QCOMPARE(altri->count(), 1);
        QCOMPARE(legge10->item(0)->toolTip(), QString("Relazione tecnica Legge 10: Nazionale"));
        // The Piemonte certificate of a new document (today's date) is the national one: its entry says so.
        const QList<QListWidgetItem *> piemonte = attestati->findItems("Piemonte", Qt::MatchExactly);
        QCOMPARE(piemonte.size(), 1);
        QVERIFY(piemonte[0]->toolTip().startsWith("Attestato di prestazione energetica: Piemonte\n"));
        QVERIFY(piemonte[0]->toolTip().contains("apre l'APE nazionale"));
        QVERIFY(!legge10->findItems("Piemonte", Qt::MatchExactly)[0]->toolTip().contains("APE nazionale"));

        // Turns an index in the whole list into a gallery and a row: 18 becomes row 9 of the
        // technical reports, and 19 becomes row 0 of the last gallery. The window stays the same
        // but its document changes, so Attach has to refresh f.doc and f.form before they are
        // used.
        auto scegli = [&](int i) {
            QListWidget *galleria = i < 9 ? attestati : i < 19 ? legge10 : altri;
            const int riga = i < 9 ? i : i < 19 ? i - 9 : 0;
            emit galleria->itemActivated(galleria->item(riga));
            framework::ui::test::TestProgram::Settle();
            f.Attach(f.window);
        };
        scegli(18);
        QVERIFY(f.doc);
        // These values come from the chosen template, since the test sets nothing in the new
        // document.
        QCOMPARE(f.doc->DatiGenerali.FieldByName("MetodoCalcolo").AsInteger(), 10);
        QCOMPARE(f.doc->DatiGenerali.FieldByName("TipoVerifica").AsInteger(), 1);
        QVERIFY2(f.form, "the building window");
        programma.TakeAsked();
        // Starting another document asks about the unsaved one within scegli, so the answer must
        // already be waiting.
        programma.Answers.push_back(QMessageBox::No);  // the Aosta project is not kept
        scegli(19);
        QCOMPARE(f.doc->DatiGenerali.FieldByName("ID").AsInteger(), 3);
        QVERIFY2(!f.form, "no heat-cost accounting window yet: no building window either");
        const QString file = QString::fromStdString(programma.Doc("Contabilizzazione.kvdoc3"));
        // This document is saved, closed and opened step by step, then attached through the window
        // that OpenDocument returns. The record's ID must still be the template's 3.
        f.window->SaveAs(file);
        f.window->CloseDocument();
        framework::ui::test::TestProgram::Settle();
        f.Attach(TDocumentFormBase::OpenDocument(file));
        QVERIFY(f.doc);
        QCOMPARE(f.doc->DatiGenerali.FieldByName("ID").AsInteger(), 3);
    }

    void theBuildingsDataDialogsStoreWhatIsTyped()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.doc);
        {
            TfrmOstruzioniEdificio o(*f.doc);
            QCOMPARE(o.Griglia->item(2, 0)->text(), QString("Sud"));
            QVERIFY(o.Griglia->isColumnHidden(1));
            QVERIFY2(o.Griglia->isColumnHidden(5), "no summer method: no a, b");
            o.Griglia->item(2, 3)->setText("12,5");
            o.Conferma();
            f.doc->DatiGenerali.Post();
        }
        // Row 2 is the same in grid and array, but grid column 3 is value 2: the values start one
        // column further left than in the grid.
        QCOMPARE(editor::LeggiOstruzioni(f.doc->DatiGenerali)[2][2].AsFloat(), 12.5);
        {
            TfrmOstruzioniEdificio o(*f.doc);
            // A new dialog reads the stored value back and shows it with three decimals, so the
            // 12,5 typed before appears as 12,500.
            QCOMPARE(o.Griglia->item(2, 3)->text(), QString("12,500"));
            o.Griglia->item(1, 3)->setText("dodici");
            // Text that is not a number makes Conferma throw a warning, and the test posts nothing
            // after it.
            QVERIFY_THROWS_EXCEPTION(EWarning, o.Conferma());
        }
        {
            TfrmDatiEstivoEdificio e(f.doc->DatiGenerali);
            e.Ore[9]->setChecked(true);
            e.Conferma();
            f.doc->DatiGenerali.Post();
        }
        // The 24 hours are stored as one number with a bit for each: hour 9 alone is 1 << 9, that
        // is 512.
        QCOMPARE(f.doc->DatiGenerali.FieldByName("ProfiloImpiantoRaff").AsInteger(), 1 << 9);

        // The cooling plant's hours from a profile of the user's archive; a category brings none.
        db::TDataSet &profili = GetDocsManager().GetUserArchiveKelvo()->Profili;
        if (!profili.Active()) profili.Open();
        db::TADOConnection &utente = GetDocsManager().GetUserArchiveKelvo()->Connection;
        const Variant radice = db::LookupValue(utente, "SELECT ID FROM Profili WHERE Tipo = 1");
        db::ExecSQLParams(utente, "INSERT INTO Profili (ParentID, Posizione, Tipo, Nome) VALUES (?, 1, 2, 'Estate')", radice);
        // The highest ID is taken as the key of the row just inserted, so it has to be read before
        // the next insert. The same is done for the profile below.
        const Variant cartella = db::LookupValue(utente, "SELECT Max(ID) FROM Profili");
        db::ExecSQLParams(utente, "INSERT INTO Profili (ParentID, Posizione, Tipo, Nome, Profilo) VALUES (?, 1, 60, 'Sera', ?)",
                          Variant::Array({cartella, Variant(0xFC0000)}));
        const Variant sera = db::LookupValue(utente, "SELECT Max(ID) FROM Profili");
        // The rows were added with SQL on the connection, past the open data set. Without a
        // refresh it would not have them when the archive window opens.
        db::RefreshDataSet(profili, "ID");
        {
            TfrmDatiEstivoEdificio e(f.doc->DatiGenerali);
            e.btnImportaProfilo->click();
            test::TestProgram::Settle();
            TArchiveFormBase *w = CurrentArchiveForm();
            // The window's class is checked by its name through the meta-object.
            QVERIFY(w && w->inherits("kelvo::editor::ui::TArchiveProfiliForm"));
            QCOMPARE(w->parentWidget(), &e);
            // Focuses a node and triggers the import, as a user would. The archive window stays
            // open between imports, so the same pointer serves for both the category and the
            // profile.
            const auto scegli = [w](const Variant &id) {
                QVERIFY(w->GetTree()->UserFocus(w->GetTree()->Data().FindNodeByKey(id)));
                test::TestProgram::Settle();
                w->btnImport->trigger();
                test::TestProgram::Settle();
            };
            scegli(cartella);
            // Hour 9 was stored by the earlier dialog. It is still set after the category's
            // import, which shows that the category cleared nothing.
            QVERIFY(e.Ore[9]->isChecked());
            scegli(sera);
            // The profile replaces the hours and is not merged with them: 18 to 23 become checked
            // and hour 9 goes off.
            for (int h = 0; h < 24; ++h) QCOMPARE(e.Ore[size_t(h)]->isChecked(), h >= 18);
            e.Conferma();
            f.doc->DatiGenerali.Post();
        }
        // The dialog was the archive window's parent, so leaving its scope must also have taken
        // the archive window away.
        QVERIFY(!CurrentArchiveForm());
        QCOMPARE(f.doc->DatiGenerali.FieldByName("ProfiloImpiantoRaff").AsInteger(), 0xFC0000);
    }

    // The "Documentazione" folders are never shown, but what they file is:
    // the document registry and the template's sworn statement hang from the
    // project root. Clicking the statement opens its text in the word
    // processor; typing puts the statement into edit, "Conferma modifiche"
    // stores the rich text, and the text survives saving and reopening.
    void theSwornStatementIsReachedFromTheTreeAndEditedInTheWordProcessor()
    {
        ProgrammaConAvvisi programma;
        Finestra f;
        QVERIFY(f.form);
        // The window has to be really shown here: the test clicks at a position in the tree and
        // checks isVisible, which is false for anything inside a hidden window.
        f.window->show();
        framework::ui::test::TestProgram::Settle();
        framework::ui::TDBVirtualTreeView *view = f.form->Tree();
        framework::TDBVirtualNode *folder = f.NodeOfKind(document::tree::kDocumentazione);
        framework::TDBVirtualNode *statement = f.NodeOfKind(document::tree::kAgevolazioneFiscale);
        framework::TDBVirtualNode *registry = f.NodeOfKind(document::tree::kAnagraficaDocumenti);
        QVERIFY(folder && statement && registry);
        // The folder exists in the tree's data, but the view's model has no index for it. Its
        // children must then appear under another parent, as the loop checks.
        QVERIFY(!view->Model().IndexOf(folder).isValid());
        for (framework::TDBVirtualNode *n : {statement, registry}) {
            const QModelIndex i = view->Model().IndexOf(n);
            QVERIFY2(i.isValid(), n->Text.c_str());
            // The parent is read from the view's model, not from the data, because only there do
            // the nodes hang from the root.
            QCOMPARE(view->Model().NodeOf(i.parent())->NodeType, 1);
            QVERIFY(!f.form->IsNodeHidden(n));
        }

        // The key is copied so that the later queries do not depend on the node, which a refresh
        // of the tree could replace.
        const Variant id = statement->Key;
        // visualRect is empty for a row outside the visible area, so the view scrolls there first.
        // The click goes to the viewport, the widget that receives a scroll area's mouse events.
        view->scrollTo(view->Model().IndexOf(statement));
        const QRect r = view->visualRect(view->Model().IndexOf(statement));
        QVERIFY(!r.isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(f.form->FocusedKind(), document::tree::kAgevolazioneFiscale);
        auto *p = f.PaginaCorrente<TTestoFrame>();
        QVERIFY(p && p->Editor());
        QVERIFY(p->isVisible());
        QCOMPARE(p->FieldName(), std::string("RTF"));
        QCOMPARE(p->LoadedRecord(), id.AsInt64());
        QVERIFY(p->IsEmpty());

        p->Editor()->Editor()->setFocus();
        QTest::keyClicks(p->Editor()->Editor(), "Il sottoscritto assevera");
        // Checked before anything settles: the keystrokes alone have put the record into edit.
        QCOMPARE(f.doc->Asseverazioni.State(), db::dsEdit);
        framework::ui::test::TestProgram::Settle();
        QVERIFY(f.window->btnConfirm->isVisible() && f.window->btnConfirm->isEnabled());
        f.window->btnConfirm->trigger();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(f.doc->Asseverazioni.State(), db::dsBrowse);
        // Read with a query on the connection, not through the data set, so it proves that the
        // text reached the database.
        const std::string stored =
            db::LookupValue(f.doc->Connection, "SELECT RTF FROM Asseverazioni WHERE ID = ?", id).AsString();
        // The search from position 0 tests whether the text begins with the RTF header. The
        // sentence must also be found in one piece, with no codes between its words.
        QVERIFY2(stored.rfind("{\\rtf", 0) == 0 && stored.find("Il sottoscritto assevera") != std::string::npos,
                 stored.c_str());
        // Still one record: the text went into the statement that came with the template, and no
        // second one was added.
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Asseverazioni").AsInteger(), 1);

        QVERIFY(Riapri(programma, f, "asseverazione.kelvo"));
        f.window->show();
        QVERIFY(f.Focus(document::tree::kAgevolazioneFiscale));
        p = f.PaginaCorrente<TTestoFrame>();
        QVERIFY(p && p->Editor());
        QCOMPARE(p->Editor()->PlainText(), QString("Il sottoscritto assevera"));
        f.window->close();
    }

    // A text node filed under a statement (documents of earlier builds) opens
    // the same page on the statement's text.
    void aTextNodeUnderAStatementEditsTheStatementsText()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        Finestra f;
        QVERIFY(f.form);
        framework::TDBVirtualNode *statement = f.NodeOfKind(document::tree::kAgevolazioneFiscale);
        QVERIFY(statement);
        const Variant id = statement->Key;
        // The text is written straight to the table, so the page must load it from there. No
        // editor has touched the statement before.
        db::ExecSQLParams(f.doc->Connection, "UPDATE Asseverazioni SET RTF = ? WHERE ID = ?",
                          Variant::Array({Variant("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Il sottoscritto "
                                                  "dichiara\\par}"),
                                          id}));
        // Closing the data set drops the rows it may have read before the update, so the next
        // opening sees the new text.
        f.doc->Asseverazioni.Close();
        f.doc->AddTreeNode("Testo dell'asseverazione", id, 148, 1);
        // The node was added to the document, so the tree has to be refreshed before it can be
        // found and focused.
        f.form->TreeForm()->DBTree.RefreshTree();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(!f.form->IsNodeHidden(f.NodeOfKind(148)));
        QVERIFY(f.Focus(148));
        auto *p = f.PaginaCorrente<TTestoFrame>();
        QVERIFY(p);
        QCOMPARE(p->Editor()->PlainText(), QString("Il sottoscritto dichiara"));
        // The page has loaded the statement's record, not one belonging to the text node. What is
        // typed there would go to the statement.
        QCOMPARE(p->LoadedRecord(), id.AsInt64());
        f.window->close();
    }
};

KELVO_UI_TEST(PagineDocumentoTest);

#include "PagineDocumentoTest.moc"
