// The project-data pages, the checks page and the energy-needs report as a
// new user meets them: each page opens from its tree node, a typed value
// survives saving and reopening, the checks page shows only "Calcolo non
// effettuato" before a calculation and its Glaser window follows its tab and
// button, the report prints to PDF.

#include "TestPaths.h"
#include "DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/generali/frameEdificioCarattEdificio.h"
#include "editor/ui/generali/frameEdificioMetodoCalcolo.h"
#include "editor/ui/zone/frmArchiveSubalterni.h"
#include "editor/ui/generali/frameEdificioSoggetti.h"
#include "editor/ui/certificazione/frameEdificioTesti.h"
#include "editor/ui/certificazione/frameEdificioVerifiche.h"
#include "framework/ui/cxSpellRichEdit.h"
#include "editor/ui/certificazione/frmGlaserDetail.h"
#include "editor/ui/certificazione/frmStampaFabbisogni.h"
#include "editor/dmStampaFabbisogni.h"
#include "editor/EdificioRisultati.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <fstream>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Each test builds its own Programma and then a Documento, in that order, so the document is
// destroyed first. The usual path is to set general fields with Generali, open a node with Focus,
// fetch its page with Pagina, type as a user would and write with Conferma. Page pointers are
// fetched again after a new Focus or after SalvaERiapri, since the old page may be gone.
class PagineProgettoTest : public QObject {
    Q_OBJECT
private slots:
    void theCharacteristicsPageTakesAFormulaAndKeepsItAcrossSaveAndReopen()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(104));
        auto *p = d.Pagina<TEdificioCarattEdificioFrame>();
        QVERIFY(p);
        QVERIFY(p->grpConversione->isVisibleTo(p));
        p->cefpel->setFocus();
        p->cefpel->selectAll();
        QTest::keyClicks(p->cefpel, "10*12");
        // Return makes the field work out the expression: "10*12" becomes 120, and both the record
        // and the editor must hold that number rather than the text.
        QTest::keyClick(p->cefpel, Qt::Key_Return);
        QCOMPARE(d.doc->DatiGenerali.FieldByName("fpel").AsFloat(), 120.0);
        QCOMPARE(p->cefpel->EditValue().AsFloat(), 120.0);

        // A value typed and written without leaving the field: ticking the
        // public building writes the record at once.
        p->cefpelren->setFocus();
        // Selecting the old content lets the typed keys replace it instead of being added to it.
        p->cefpelren->selectAll();
        QTest::keyClicks(p->cefpelren, "0,5");
        QVERIFY(p->chkUsoPubblico->isVisibleTo(p));
        // click() on a button does not move the keyboard focus, so "0,5" is still pending in its
        // editor at this point. Posting the record for the tick must take that text along, or
        // fpelren would keep its former value.
        p->chkPubblico->click();
        QVERIFY2(!p->chkUsoPubblico->isVisibleTo(p), "a public building hides the public-use box at once");
        // Checked before Conferma is called: the browse state shows that the tick itself posted
        // the record.
        QVERIFY(d.doc->DatiGenerali.State() == db::dsBrowse);
        QVERIFY(d.doc->DatiGenerali.FieldByName("Pubblico").AsBoolean());
        QCOMPARE(d.doc->DatiGenerali.FieldByName("fpelren").AsFloat(), 0.5);
        d.Conferma();

        QVERIFY(d.SalvaERiapri(programma, "Caratteristiche.kvdoc3"));
        QCOMPARE(d.doc->DatiGenerali.FieldByName("fpel").AsFloat(), 120.0);
        QVERIFY(d.doc->DatiGenerali.FieldByName("Pubblico").AsBoolean());
        QCOMPARE(d.doc->DatiGenerali.FieldByName("fpelren").AsFloat(), 0.5);
        QVERIFY(d.Focus(104));
        p = d.Pagina<TEdificioCarattEdificioFrame>();
        QVERIFY(p);
        // The number comes back in the field's own format, with a decimal comma and three places:
        // 120 is shown as "120,000".
        QCOMPARE(p->cefpel->text(), QString("120,000"));
    }

    void theHistoricCentreIsNamedByTheRomeRuleSet()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        // The rule set is written before the node is opened, so the page finds it in place when it
        // sets the caption of the box.
        d.Generali({{"MetodoCalcolo", Variant(7)}});
        QVERIFY(d.Focus(104));
        auto *p = d.Pagina<TEdificioCarattEdificioFrame>();
        QVERIFY(p);
        QVERIFY(p->chkCentroStorico->text().contains("Unesco"));
    }

    void theConformityPageDrawsTheDesignersNamesAsReadOnly()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        // Before the 2015 rules both designers' groups show, their names from the subjects page.
        d.Generali({{"TipoVerifica", Variant(1)}, {"DataApplicazione", Variant(41914.0)}});
        QVERIFY(d.Focus(143));
        auto *p = d.Pagina<TEdificioRispondenzaFrame>();
        QVERIFY(p);
        const QColor sola = QApplication::palette().color(QPalette::Button);
        const QColor scrivibile = QApplication::palette().color(QPalette::Base);
        // The two colours must differ in the palette in use, or the comparisons below could not
        // tell a read-only field from a writable one.
        QVERIFY(sola != scrivibile);
        for (QLineEdit *nome : {p->edProgettista, p->edProgettistaIsolamento}) {
            QVERIFY(nome->isVisibleTo(p));
            QVERIFY(nome->isReadOnly());
            QCOMPARE(nome->palette().color(QPalette::Base), sola);
        }
        auto *iscrizione = p->findChild<QLineEdit *>("edRisp_Iscrizione");
        // The null test comes first and stops the expression there, so a field that is not found
        // fails the check instead of being dereferenced.
        QVERIFY(iscrizione && !iscrizione->isReadOnly());
        QCOMPARE(iscrizione->palette().color(QPalette::Base), scrivibile);
        // Under them the signatory is typed here: editable, and drawn so.
        d.Generali({{"DataApplicazione", Variant(45292.0)}});
        // The page is left and entered again so that it is set up for the new date. Node 106 is
        // tried only when 142 cannot be opened; either will do, as long as it is not 143.
        QVERIFY(d.Focus(142) || d.Focus(106));
        QVERIFY(d.Focus(143));
        p = d.Pagina<TEdificioRispondenzaFrame>();
        QVERIFY(p && p->edFirmatario->isVisibleTo(p));
        QVERIFY(!p->edFirmatario->isReadOnly());
        QCOMPARE(p->edFirmatario->palette().color(QPalette::Base), scrivibile);
    }

    void aSubjectIsExportedTwiceWithANumberTheSecondTime()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        d.Generali({{"TipoVerifica", Variant(1)}});
        QVERIFY(d.Focus(106));
        auto *p = d.Pagina<TEdificioSoggettiFrame>();
        QVERIFY(p);
        // The exact count also covers the fixed positions used below: 1 for the plant designer and
        // 3 for a subject left empty.
        QCOMPARE(int(p->Soggetti().size()), 6);
        auto *progettista = qobject_cast<QLineEdit *>(p->Soggetti()[1].Editor);
        QVERIFY(progettista);
        QCOMPARE(p->Soggetti()[1].Didascalia->text(), QString("Progettista impianti termici"));
        progettista->setFocus();
        QTest::keyClicks(progettista, "Rossi Mario Luigi");
        // The name is exported straight after typing, with no Tab and no Conferma between. The
        // first click stores it as typed; the second finds that name taken and must store "Rossi
        // Mario Luigi [1]" beside it.
        p->Soggetti()[1].Esporta->click();
        p->Soggetti()[1].Esporta->click();
        // Collected once after both clicks, so the success message must appear exactly twice. A
        // question about the duplicate or a silent second export would show up in the failure
        // text.
        const QStringList asked = programma.TakeAsked();
        QVERIFY2(asked.count("Esportazione nell'archivio utente avvenuta con successo.") == 2, qPrintable(asked.join(" / ")));
        // The user archive is reached through the document's owner, so the lookups below run on
        // the archive's connection and not on the document's.
        auto *manager = dynamic_cast<framework::TDocsManager *>(d.doc->Owner());
        auto &archivio = manager->GetUserArchiveSoggetti()->Connection;
        QCOMPARE(QString::fromStdString(db::LookupValue(archivio,
                     "SELECT CognomeSoggetto FROM Soggetti WHERE Nome = ?", Variant("Rossi Mario Luigi")).AsString()),
                 QString("Rossi"));
        // The number belongs to the full name only. The parts are still split at the first space,
        // giving the surname "Rossi" and the name "Mario Luigi" without "[1]".
        QCOMPARE(QString::fromStdString(db::LookupValue(archivio,
                     "SELECT NomeSoggetto FROM Soggetti WHERE Nome = ?", Variant("Rossi Mario Luigi [1]")).AsString()),
                 QString("Mario Luigi"));

        // An empty subject is refused with the warning.
        p->Soggetti()[3].Esporta->click();
        QVERIFY(programma.TakeAsked().join(" ").contains("Nominativo del soggetto non specificato"));
        // The exports did not need the document's record to be written; this confirms that the
        // same typed name also reaches the Progettista field.
        d.Conferma();
        QCOMPARE(QString::fromStdString(d.doc->DatiGenerali.FieldByName("Progettista").AsString()),
                 QString("Rossi Mario Luigi"));
    }

    void aReportTextCreatesTheMemoRecordAndSurvivesSaveAndReopen()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        d.Generali({{"TipoVerifica", Variant(1)}, {"DataApplicazione", Variant(41640.0)}});
        QVERIFY(d.Focus(140));
        auto *p = d.Pagina<TEdificioFontiFrame>();
        QVERIFY(p);
        QTextEdit *fonti = p->Testo("Fonti");
        QVERIFY(fonti);
        fonti->setFocus();
        QTest::keyClicks(fonti, "Predisposti i fori per i pannelli");
        d.Conferma();
        // The record has to be back in browse state here: Conferma must post the Memo record as
        // well as the general data.
        QVERIFY(d.doc->Memo.State() == db::dsBrowse);
        // Only part of the sentence is looked for, so any formatting stored around the words does
        // not matter.
        QVERIFY(QString::fromStdString(d.doc->Memo.FieldByName("Fonti").AsString()).contains("fori per i pannelli"));

        QVERIFY(d.Focus(141));
        auto *deroghe = d.Pagina<TEdificioDerogheFrame>();
        QVERIFY(deroghe);
        QTextEdit *temp = deroghe->Testo("DerogaTemp");
        temp->setFocus();
        QTest::keyClicks(temp, "Nessuna deroga");
        d.Conferma();
        // The two texts come from two pages but belong to one Memo record. If the second page
        // inserted its own instead of editing the one made by the first, the count would be 2.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT Count(*) FROM Memo").AsInteger(), 1);

        QVERIFY(d.SalvaERiapri(programma, "Testi.kvdoc3"));
        QVERIFY(d.Focus(140));
        p = d.Pagina<TEdificioFontiFrame>();
        QVERIFY(p);
        QVERIFY(p->Testo("Fonti")->toPlainText().contains("fori per i pannelli"));
    }

    // The descriptive data are rich texts checked for spelling, kept as RTF;
    // a text stored as HTML by an earlier build is shown as its text.
    void theDescriptiveDataAreSpellCheckedRichTextsKeptAsRtf()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        // The HTML value is written before the page is opened, so the page has to convert it while
        // loading and not after an edit.
        d.Generali({{"TipoVerifica", Variant(1)}, {"DataApplicazione", Variant(41640.0)},
                    {"AttenuazionePonti", Variant("<html><body><p>Ponti <b>corretti</b></p></body></html>")}});
        QVERIFY(d.Focus(139));
        auto *p = d.Pagina<TEdificioDatiDescrittiviFrame>();
        QVERIFY(p);
        auto *classe = qobject_cast<wp::TcxSpellRichEdit *>(p->Testo("ClasseSerramenti"));
        QVERIFY2(classe, "a spelling rich edit");
        QVERIFY(!classe->MemoMode());
        // The tags must be read as markup: "Ponti <b>corretti</b>" is shown as "Ponti corretti",
        // with neither tags nor bold marks left in the plain text.
        QCOMPARE(p->Testo("AttenuazionePonti")->toPlainText(), QString("Ponti corretti"));
        classe->setFocus();
        QTest::keyClicks(classe, "Serramenti in classe 3");
        d.Conferma();
        const std::string stored = d.doc->DatiGenerali.FieldByName("ClasseSerramenti").AsString();
        // rfind with position 0 can match only at the very start, so this is a prefix test for
        // RTF. The typed words must also stand in one piece in the stored text, not broken up by
        // control words.
        QVERIFY2(stored.rfind("{\\rtf", 0) == 0 && stored.find("Serramenti in classe 3") != std::string::npos,
                 stored.c_str());

        QVERIFY(d.SalvaERiapri(programma, "Descrittivi.kvdoc3"));
        QVERIFY(d.Focus(139));
        p = d.Pagina<TEdificioDatiDescrittiviFrame>();
        QVERIFY(p);
        QCOMPARE(p->Testo("ClasseSerramenti")->toPlainText(), QString("Serramenti in classe 3"));
    }

    void theChecksPageShowsOnlyTheMissingCalculationThenTheVerdicts()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        // An intervention is set here because the verdicts depend on it: with both intervention
        // kinds at 0, as set at the end of this test, no check is required.
        d.Generali({{"TipoVerifica", Variant(1)}, {"TipoIntervento", Variant(1)}});
        QVERIFY(d.Focus(135));
        auto *p = d.Pagina<TEdificioVerificheFrame>();
        QVERIFY(p);
        QVERIFY(p->lblNonCalcolato->isVisibleTo(p));
        QCOMPARE(p->lblNonCalcolato->text(), QString("Calcolo non effettuato"));
        QVERIFY(!p->pnlRisultati->isVisibleTo(p));

        QVERIFY(d.Calcola());
        QVERIFY(d.Focus(135));
        p = d.Pagina<TEdificioVerificheFrame>();
        QVERIFY(p);
        QVERIFY(!p->lblNonCalcolato->isVisibleTo(p));
        QVERIFY(p->pnlRisultati->isVisibleTo(p));
        // Guards the reads of row 0 below, where item() would return null on an empty grid.
        QVERIFY(p->grdCalcolo->rowCount() >= 1);
        const QString verdetti = p->lblVerifiche->text();
        QVERIFY2(verdetti.startsWith("<ul>") || verdetti == "Nessuna verifica richiesta", qPrintable(verdetti));
        // The verdict cell mixes its colour into the grid's.
        const int colonna = int(editor::TColonnaVerifiche::Verifica);
        const QColor fondo = p->grdCalcolo->item(0, colonna)->background().color();
        QVERIFY(fondo != p->grdCalcolo->palette().color(QPalette::Base));
        // At least one of the two columns must be shown. If EPgl is visible the first half settles
        // it; if it is hidden, the second half asks for true == !hidden(EPH), so EPH must be
        // visible. Both shown passes, both hidden fails.
        QVERIFY(!p->grdCalcolo->isColumnHidden(int(editor::TColonnaVerifiche::EPgl)) ||
                p->grdCalcolo->isColumnHidden(int(editor::TColonnaVerifiche::EPgl)) ==
                    !p->grdCalcolo->isColumnHidden(int(editor::TColonnaVerifiche::EPH)));

        // The Glaser window: only beside its tab while its button is down.
        TGlaserDetail *g = p->GlaserDetail();
        QVERIFY(g);
        // The tab is made visible by hand so that the steps below do not depend on whether this
        // document's results would show it.
        p->pgcVerifiche->setTabVisible(TEdificioVerificheFrame::tabGlaser, true);
        p->pgcVerifiche->setCurrentIndex(TEdificioVerificheFrame::tabGlaser);
        // The tab alone is not enough: the button is still up, so the window stays hidden until it
        // is pressed.
        QVERIFY(!g->isVisible());
        p->btnGlaser->setChecked(true);
        QVERIFY(g->isVisible());
        QCOMPARE(g->windowTitle(), QString("Verifica termoigrometrica"));
        QCOMPARE(g->Griglia->horizontalHeaderItem(1)->text(), QString("Ti [°C]"));
        QCOMPARE(g->Griglia->horizontalHeaderItem(8)->text(), QString("Ma [kg/m²]"));
        // The button stays down while the tab changes. The window must go, then come back with the
        // Glaser tab without another press.
        p->pgcVerifiche->setCurrentIndex(TEdificioVerificheFrame::tabTrasmittanze);
        QVERIFY(!g->isVisible());
        p->pgcVerifiche->setCurrentIndex(TEdificioVerificheFrame::tabGlaser);
        QVERIFY(g->isVisible());
        // The argument is the window that has just been activated. The page tells its own detail
        // window, which must stay up, from any other, which must hide it without releasing the
        // button.
        p->HideGlaserDetail(g);
        QVERIFY2(g->isVisible(), "activating the window itself keeps it");
        p->HideGlaserDetail(d.window);
        QVERIFY2(!g->isVisible(), "another window activated hides it");
        // The state is worked out again from the tab and the button; both still ask for the
        // window, so it returns.
        p->ApplicaDettaglio();
        QVERIFY2(g->isVisible(), "the building window active again shows it again");
        // Closing differs from hiding: it also releases the button, so a later change of tab does
        // not bring back a window the user dismissed.
        g->close();
        QVERIFY2(!p->btnGlaser->isChecked(), "closing the window lets the button up");
        QVERIFY(!g->isVisible());
        // Pressed again so that the window is up before the page is left; otherwise the check
        // after Focus would pass without proving anything.
        p->btnGlaser->setChecked(true);
        // The page may be freed with its window when another node is shown.
        QPointer<TGlaserDetail> dettaglio(g);
        QVERIFY(d.Focus(134));
        // QPointer turns null when its object is deleted, so both outcomes are accepted: window
        // destroyed with its page, or still alive but hidden. The plain pointers g and p must not
        // be used from here on.
        QVERIFY2(!dettaglio || !dettaglio->isVisible(), "leaving the page hides the window");
        // With no works no check runs: the verdict says so, on grey.
        d.Generali({{"TipoIntervento", Variant(0)}, {"TipoInterventoImpianto", Variant(0)}});
        // The verdicts belong to a calculation, so it is run again after the fields change and the
        // page is then fetched anew.
        QVERIFY(d.Calcola());
        QVERIFY(d.Focus(135));
        p = d.Pagina<TEdificioVerificheFrame>();
        QVERIFY(p);
        QCOMPARE(p->lblVerifiche->text(), QString("Nessuna verifica richiesta"));
        QCOMPARE(p->grdCalcolo->item(0, colonna)->text(), QString("Non richiesta"));
        // QColor::rgb() carries an alpha byte on top: opaque white is 0xFFFFFFFF, and the mask
        // leaves 0x00FFFFFF. Both sides of the comparison are reduced to the same 24 bits.
        const uint32_t base = p->grdCalcolo->palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        QCOMPARE(p->grdCalcolo->item(0, colonna)->background().color().rgb() & 0xFFFFFF,
                 editor::MescolaColore(editor::kColoreNonApplicabile, base));
    }

    void theInterventionKindChosenOnTheMethodPageIsConfirmedKeptAndChecked()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        d.Generali({{"TipoVerifica", Variant(1)}});
        // Every kind the national rules admit, by keys or from the open list; the
        // first choice starts from the new document's empty field.
        enum TModo { Tasti, Mouse };
        const struct {
            int Tipo;
            TModo Modo;
        } casi[] = {{1, Mouse}, {6, Tasti}, {3, Mouse}, {2, Tasti}, {4, Mouse}, {5, Tasti}, {0, Tasti}, {6, Mouse}};
        int giro = 0;
        // Neighbouring cases differ, so each round makes a real change from the value kept by the
        // one before. Kinds 0 to 6 are all covered, with 6 chosen once by keys and once by mouse.
        // The list must end with 6, because the check after the plant's choice relies on it.
        for (const auto &c : casi) {
            const QByteArray caso = QByteArray::number(c.Tipo) + (c.Modo == Tasti ? " by keys" : " by mouse");
            QVERIFY2(d.Focus(103), caso);
            auto *p = d.Pagina<TEdificioMetodoCalcoloFrame>();
            QVERIFY2(p, caso);
            QComboBox *cb = p->cbTipoIntervento;
            // The row is looked up by the data it carries, since the position in the list need not
            // equal the kind's number.
            const int voce = cb->findData(c.Tipo);
            QVERIFY2(voce >= 0, caso);
            if (c.Modo == Tasti) {
                cb->setFocus();
                // Each key moves one row towards the target: from row 1 to row 4 takes three
                // Downs. An empty field has index -1, so it starts with Down. The limit of count()
                // steps ends the loop even if the keys move nothing, and the check after the
                // choice then fails.
                for (int n = 0; n < cb->count() && cb->currentIndex() != voce; ++n)
                    QTest::keyClick(cb, voce > cb->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
            } else {
                QTest::mouseClick(cb, Qt::LeftButton);
                QAbstractItemView *elenco = cb->view();
                QTRY_VERIFY2(elenco->isVisible(), caso);
                // The list ignores the release of the click that opened it.
                QTest::qWait(QApplication::doubleClickInterval() + 100);
                // visualRect gives the row's place in viewport coordinates, so the click goes to
                // the viewport and not to the list widget itself.
                QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                                  elenco->visualRect(elenco->model()->index(voce, 0)).center());
            }
            framework::ui::test::TestProgram::Settle();
            QVERIFY2(cb->currentData().toInt() == c.Tipo, caso + " shown after the choice: " + cb->currentText().toUtf8());
            // The button must be enabled before Conferma is called: this shows that the choice was
            // noticed as an edit, which the combo's own text would not prove.
            QVERIFY2(d.window->btnConfirm->isEnabled(), caso);
            d.Conferma();
            QVERIFY2(d.doc->DatiGenerali.State() == db::dsBrowse, caso);
            QVERIFY2(d.doc->DatiGenerali.FieldByName("TipoIntervento").AsInteger() == c.Tipo, caso);
            // The counter gives each round its own file, from Intervento1 to Intervento8, so no
            // round can read back what an earlier one saved.
            const std::string nome = "Intervento" + std::to_string(++giro) + ".kvdoc3";
            QVERIFY2(d.SalvaERiapri(programma, nome.c_str()), caso);
            QVERIFY2(d.doc->DatiGenerali.FieldByName("TipoIntervento").AsInteger() == c.Tipo, caso);
            QVERIFY2(d.Focus(103), caso);
            p = d.Pagina<TEdificioMetodoCalcoloFrame>();
            QVERIFY2(p && p->cbTipoIntervento->currentData().toInt() == c.Tipo, caso);
        }

        // The plant's intervention is picked the same way.
        {
            // No Focus is needed: the last round left this page open on the reopened document.
            auto *p = d.Pagina<TEdificioMetodoCalcoloFrame>();
            QComboBox *impianto = p->cbTipoInterventoImpianto;
            QVERIFY(impianto->isEnabled());
            impianto->setFocus();
            // End picks the last entry, whose data must be 2. The box is checked to be enabled
            // first, as a disabled one would not react to the key.
            QTest::keyClick(impianto, Qt::Key_End);
            framework::ui::test::TestProgram::Settle();
            QCOMPARE(impianto->currentData().toInt(), 2);
            d.Conferma();
            QCOMPARE(d.doc->DatiGenerali.FieldByName("TipoInterventoImpianto").AsInteger(), 2);
            // Writing the plant's kind must leave the building's alone: it is still the 6 of the
            // last round.
            QCOMPARE(d.doc->DatiGenerali.FieldByName("TipoIntervento").AsInteger(), 6);
        }

        // With an intervention the legal requirements are checked.
        QVERIFY(d.Calcola());
        QVERIFY(d.Focus(135));
        auto *verifiche = d.Pagina<TEdificioVerificheFrame>();
        QVERIFY(verifiche);
        QVERIFY2(verifiche->lblVerifiche->text().startsWith("<ul>"), qPrintable(verifiche->lblVerifiche->text()));
    }

    void theEnergyNeedsReportListsTheZonesAndPrintsToPdf()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        // The command must throw before it opens a window. If it returns, QFAIL ends the test; an
        // exception of another type is not caught here.
        try {
            btnStampaFabbisogniClick(*d.doc, d.form);
            QFAIL("no calculation, no report");
        } catch (const EWarning &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString("Calcolo non ancora effettuato"));
        }
        QVERIFY(d.Calcola());
        // The page view shows the report filled on the template the program ships.
        std::filesystem::create_directories(programma.dir + "/app/Template");
        // The template has to be in place before the report is made. copy_file without options
        // throws if the target exists, so this relies on the program's directory not yet holding
        // one.
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/fabbisogni.rtf",
                                   programma.dir + "/app/Template/fabbisogni.rtf");
        const editor::TDatiFabbisogni dati = editor::CaricaFabbisogni(*d.doc);
        QVERIFY(!dati.Zone.empty());
        bool mostrata = false;
        int pagine = 0;
        QString testo;
        // Queued before the command because the command blocks in a modal window. The timer fires
        // inside that window's event loop, reads the page count and the text, then rejects the
        // window so that the command can return. If another window or none is active, mostrata
        // stays false.
        QTimer::singleShot(0, [&] {
            if (auto *w = qobject_cast<TStampaFabbisogniForm *>(QApplication::activeModalWidget())) {
                mostrata = true;
                pagine = w->NumeroPagine();
                testo = w->Testo();
                w->reject();
            }
        });
        btnStampaFabbisogniClick(*d.doc, d.form);
        QVERIFY2(mostrata, "the command shows the page view");
        QVERIFY(pagine >= 1);
        // The heat total is formatted from the data loaded above, so the expected text follows the
        // calculation and does not have to be updated when the figures change.
        for (const QString &atteso : {QString("RELAZIONE FABBISOGNI DI ENERGIA UTILE"), QString("Edificio: Palazzina B"),
                                      QString("Subalterno: Interno 1"), QString("Zona giorno"), QString("Alessandria"),
                                      QString::fromStdString(editor::FormattaNumero(dati.TotQh, 1))})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + " in\n" + testo));
        // A second report is built directly so that its window can be held without a modal loop
        // and its button clicked from here. CreateReport must come before the output file name is
        // handed to the form.
        std::unique_ptr<editor::TStampaFabbisogni> report =
            framework::TPrintBase::Create<editor::TStampaFabbisogni>(d.doc);
        report->CreateReport();
        TStampaFabbisogniForm form(report->GetOutputFileName(), d.form);
        const QString pdf = QString::fromStdString(programma.Doc("fabbisogni.pdf"));
        // Set before the click, because the file request is answered from it while the click is
        // being handled.
        programma.NextFile = pdf;
        form.findChild<QPushButton *>("btnPDF")->click();
        std::ifstream f(pdf.toStdString(), std::ios::binary);
        // Starts as four zero bytes: if the file is missing or cannot be read they do not become
        // "%PDF" and the comparison fails.
        std::string testa(4, '\0');
        f.read(testa.data(), 4);
        QCOMPARE(QString::fromStdString(testa), QString("%PDF"));
        // A leftover .tmp beside the PDF would mean that the export did not finish its clean-up.
        QVERIFY(!std::filesystem::exists(pdf.toStdString() + ".tmp"));
    }

    void theDwellingUnitsWindowListsOnlyTheUnitsUnderOneRoot()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(119));
        // A building and a unit are added, so that the tree holds a node of another type which the
        // window must leave out.
        d.Menu("btnNuovoEdificio", "Palazzina B");
        d.Menu("btnNuovoSubalterno", "Interno 1");
        auto *w = new TArchiveSubalterniForm(*d.doc, d.window);
        QObject *scelto = nullptr;
        w->ShowImport(d.doc, [&](QObject *sender) { scelto = sender; });
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(framework::ui::CurrentArchiveForm(), w);
        QCOMPARE(w->windowTitle(), QString("Importazione Subalterni"));
        QCOMPARE(w->GetSQLWhere(), std::string("(Tipo = 124)"));
        QStringList nomi;
        int radici = 0;
        for (framework::TDBVirtualNode *n : w->DBTree.AllNodes()) {
            // The root is the one node allowed to have a different type. It is counted and
            // skipped; all nodes below it must be of type 124, so "Palazzina B" would fail here.
            if (n->Level() == 0) {
                ++radici;
                QCOMPARE(n->NodeType, 1);
                continue;
            }
            QCOMPARE(n->NodeType, 124);
            nomi << QString::fromStdString(n->Text);
        }
        QCOMPARE(radici, 1);
        // Sorted so that the comparison does not depend on the order in which the tree hands out
        // its nodes.
        nomi.sort();
        QCOMPARE(nomi, QStringList({"Interno 1", "Subalterno"}));
        QCOMPARE(TArchiveSubalterniForm::ImmagineNodo(124), 2);
        QCOMPARE(TArchiveSubalterniForm::ImmagineNodo(3), 1);
        // A type without a picture of its own gives -1, not the index of some default image.
        QCOMPARE(TArchiveSubalterniForm::ImmagineNodo(50), -1);
        // The window is released explicitly and the pending events are run before the document it
        // lists goes out of scope.
        w->ReleaseArchive();
        framework::ui::test::TestProgram::Settle();
        Q_UNUSED(scelto);
    }
};

KELVO_UI_TEST(PagineProgettoTest);

#include "PagineProgettoTest.moc"
