// The audit results page on a project whose engines are built by hand: the
// message without the audit engine, the needs and their deviation, the
// consumption colours and the detail of a carrier, the measures of the
// chosen scenario with their payback colours and the plan window following
// the focused measure, the import without standard scenario results.

#include "DiagnosiProva.h"
#include "UiTestMain.h"

#include "audit/Diagnosi.h"
#include "audit/ScenariDiagnosi.h"
#include "audit/ui/DiagnosiUILocali.h"
#include "audit/ui/frameEdificioDiagnosi.h"
#include "audit/ui/frmDettaglioCalcoliDiagnosi.h"
#include "audit/ui/frmPianoEconomicoDiagnosi.h"
#include "document/dmDocument.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <sstream>

using namespace kelvo;
using namespace kelvo::audit;
using namespace kelvo::audit::ui;
using namespace kelvo::audit::ui::testing;
namespace test = kelvo::framework::ui::test;

namespace {

// A plan of Anni years; every TIR "NAN" when Nan, else Anno / 10.
std::string Piano(int Anni, bool Nan)
{
    // The stream keeps each number and its decimals apart: the whole part is computed, then a
    // literal ".5" or ".25" follows. Year 19 therefore has a flusso of -1000 + 1900 = 900, written
    // "900.5", and a TIR of "19.25".
    std::ostringstream s;
    s << "<pianoEconomico>";
    // Years count from 0, so Piano(31, ...) fills years 0 to 30 and Piano(20, ...) stops at year
    // 19. The checks on the plan window rely on both lengths.
    for (int q = 0; q < Anni; ++q)
        s << "<anno><risparmio>" << 100 + q << "</risparmio><detrazione>50</detrazione><flusso>" << -1000 + 100 * q
          << ".5</flusso><flussoAttualizzato>" << -900 + q << "</flussoAttualizzato><VAN>" << 10 * q << "</VAN><TIR>"
          << (Nan ? std::string("NAN") : std::to_string(q) + ".25") << "</TIR></anno>";
    s << "</pianoEconomico>";
    return s.str();
}

// One measure as the scenario results file holds it. EPh, EPw and EPc are fixed at 10.5, 2 and 1,
// which is where the 13,50 expected in the EPgl column comes from. Tempo is text and not a number,
// so that a caller can pass "" and get an empty tempoRitorno element, the case of a measure that
// never pays back.
std::string Intervento(int ID, const char *Tempo, const std::string &PianoXML)
{
    return "<intervento><id>" + std::to_string(ID) +
           "</id><EPh>10.5</EPh><EPw>2</EPw><EPc>1</EPc><CO2>3</CO2><CO2Risparmiata>1.5</CO2Risparmiata>"
           "<tempoRitorno>" + Tempo + "</tempoRitorno>" + PianoXML + "</intervento>";
}

} // namespace

// Each slot builds its own project and its own engines, so no slot depends on what another has
// left behind. The order inside a slot matters: Prepara, then the values on the engines, then
// Motori, and only then the page.
class PaginaRisultatiDiagnosiTest : public QObject {
    Q_OBJECT

    TEdificioDiagnosiFrame *Pagina(Diagnosi &d)
    {
        // Gives null when the audit node cannot take the focus, so callers check the pointer
        // before they touch a widget. It is called after Motori in every slot, since the page must
        // find the engines when it opens.
        if (!d.f.Focus(document::tree::kDiagnosiEnergetica)) return nullptr;
        return d.f.PaginaCorrente<TEdificioDiagnosiFrame>();
    }

private slots:
    void withoutTheAuditEngineTheResultsAreNotShown()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        Motore standard(d.subalterno);
        // Only the standard engine is handed over. A finished standard calculation alone must not
        // be enough to show the results panel.
        d.Motori(&standard, nullptr);
        TEdificioDiagnosiFrame *p = Pagina(d);
        QVERIFY(p);
        // isVisibleTo asks whether the label would show if the page did, so the check does not
        // depend on the window really being on screen.
        QVERIFY(p->lblNonCalcolato->isVisibleTo(p));
        QCOMPARE(p->lblNonCalcolato->text(), QString("Calcolo non effettuato"));
        QVERIFY(!p->pnlRisultati->isVisibleTo(p));
    }

    void needsDaysAndDeviations()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        Motore standard(d.subalterno), diagnosi(d.subalterno);
        using enum TUNIServizio;
        // Index 1 is January. The standard need sits in one zone, while the audit need is split as
        // 50 + 30 over two, so the page has to add up the zones to reach 80. The deviation is then
        // (80 - 100) / 100 = -20%.
        standard.zone[0]->GetQPnren()->GetServizio(ueServizioRiscaldamento)->SetValue(1, 100);
        diagnosi.zone[0]->GetQPnren()->GetServizio(ueServizioRiscaldamento)->SetValue(1, 50);
        diagnosi.zone[1]->GetQPnren()->GetServizio(ueServizioRiscaldamento)->SetValue(1, 30);
        // The plants are off 5 and 8 days in January: the audit row loses 5.
        diagnosi.zone[0]->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 5);
        diagnosi.zone[1]->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 8);
        // These 9 days must leave no trace: the standard row is expected to keep all 31 days of
        // January. The audit row shows 31 - 5 = 26, so neither the 8 days of the second zone nor
        // the sum of 13 is taken off.
        standard.zone[0]->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 9);
        d.Motori(&standard, &diagnosi);
        TEdificioDiagnosiFrame *p = Pagina(d);
        QVERIFY(p);
        QVERIFY(!p->lblNonCalcolato->isVisibleTo(p));
        QVERIFY(p->pnlRisultati->isVisibleTo(p));
        QCOMPARE(p->GridCertificazioni->rowCount(), 1);
        // The expected name is read from the Tree table, so the check holds whatever name the
        // prepared project gives the unit.
        QCOMPARE(p->GridCertificazioni->item(0, 0)->text(),
                 QString::fromStdString(d.Valore("SELECT Nome FROM Tree WHERE ID = ?", d.subalterno).AsString()));
        QCOMPARE(p->Pagine->currentIndex(), 0);

        QCOMPARE(p->GridRiscaldamento->rowCount(), 2);
        QCOMPARE(p->GridRiscaldamento->item(0, 0)->text(), QString("Valutazione standard"));
        QCOMPARE(p->GridRiscaldamento->item(1, 0)->text(), QString("Diagnosi"));
        QCOMPARE(p->GridRiscaldamento->item(0, 1)->text(), QString("31"));
        QCOMPARE(p->GridRiscaldamento->item(1, 1)->text(), QString("26"));
        QCOMPARE(p->GridRiscaldamento->item(0, 2)->text(), QString("100,0"));
        QCOMPARE(p->GridRiscaldamento->item(1, 2)->text(), QString("80,0"));
        QCOMPARE(p->edScostamento->text(), QString("-20,00"));
        // No cooling in either evaluation: no ratio.
        QCOMPARE(p->edScostamentoRaffrescamento->text(), QString("--"));
        QCOMPARE(p->GridACS->horizontalHeaderItem(2)->text(), QString("Qp,nren,W"));

        // The heating breakdown beside the page, released when the window closes.
        p->btnDettaglioRiscaldamento->click();
        QVERIFY(p->Dettaglio()->isVisible());
        QCOMPARE(p->Dettaglio()->windowTitle(), QString("Dettaglio fabbisogni di riscaldamento"));
        QCOMPARE(p->Dettaglio()->Grid->rowCount(), 6);
        // Closing the window by itself, not through the button, must also release the button.
        // Otherwise the next click would try to close a window that is already gone.
        p->Dettaglio()->close();
        QVERIFY(!p->btnDettaglioRiscaldamento->isChecked());
    }

    void consumptionColoursAndTheDetailOfEachCarrier()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        Motore standard(d.subalterno), diagnosi(d.subalterno);
        // One consumption row: the calculated and the actual amount, then the colour and the text
        // expected in the deviation cell.
        struct Caso {
            double teorico, effettivo;
            TSegnale segnale;
            const char *testo;
        };
        // The deviation is (teorico - effettivo) / effettivo in percent, so 105.4 against 100
        // gives 5,40. The cases sit close to the limits: 5.4 is still green and 5.5 is yellow,
        // while 9.5 is already red. The sign does not matter for the colour, as -7 is yellow like
        // 6. With an actual amount of 0 there is no ratio: the text is empty and the cell red.
        const Caso casi[] = {
            {105.4, 100, TSegnale::Verde, "5,40"},  {105.5, 100, TSegnale::Giallo, "5,50"},
            {106, 100, TSegnale::Giallo, "6,00"},   {109.5, 100, TSegnale::Rosso, "9,50"},
            {93, 100, TSegnale::Giallo, "-7,00"},   {50, 0, TSegnale::Rosso, ""},
        };
        // All six cases use the same carrier and must stay separate rows in the order they were
        // added, because the loop below matches row r with casi[r].
        for (const Caso &c : casi) diagnosi.Consumo(d.metano, c.teorico, c.effettivo, 0.85);
        // Carrier 0 is electricity. It is added last and so lands in row 6, after the six gas
        // rows.
        diagnosi.Consumo(0, 1000, 990, 0.22);
        d.Motori(&standard, &diagnosi);
        TEdificioDiagnosiFrame *p = Pagina(d);
        QVERIFY(p);
        QTableWidget *g = p->GridConsumi;
        QCOMPARE(g->rowCount(), int(std::size(casi)) + 1);
        // ColoreCella works from the grid's base colour. The expected colours are asked for with
        // the same base instead of being written as fixed values, so the test also holds under a
        // dark palette.
        const QColor base = g->palette().color(QPalette::Base);
        for (int r = 0; r < int(std::size(casi)); ++r) {
            QTableWidgetItem *s = g->item(r, 7);
            QCOMPARE(s->text(), QString(casi[r].testo));
            QCOMPARE(s->background().color(), ColoreCella(casi[r].segnale, base));
        }
        // The first row is selected on filling; its deviation still shows its colour.
        p->Pagine->setCurrentIndex(4);
        test::TestProgram::Settle();
        QCOMPARE(g->currentRow(), 0);
        QVERIFY(g->item(0, 0)->isSelected());
        // The program's style paints a selected row whole.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        // The factory returns null for a style it does not know. The unique_ptr keeps ownership,
        // because setStyle on a widget does not take it over.
        QVERIFY(fusion);
        // Paints one cell of row 0 with the grid's own delegate into a small image and reads a
        // pixel near the corner, where background is expected and not text. The image starts out
        // black, so a cell that the delegate left unpainted would not pass for a coloured one.
        auto colore = [&](int colonna) {
            QImage quadro(60, 24, QImage::Format_ARGB32);
            quadro.fill(Qt::black);
            QPainter pittore(&quadro);
            QStyleOptionViewItem o;
            o.initFrom(g->viewport());
            o.rect = quadro.rect();
            o.widget = g;
            o.showDecorationSelected = true;  // as a table view paints its cells
            // The state is forced to selected and active, so the result does not depend on whether
            // the test window has the focus. This is also why the comparison below uses the Active
            // group of the palette.
            o.state |= QStyle::State_Selected | QStyle::State_Enabled | QStyle::State_Active;
            g->itemDelegate()->paint(&pittore, o, g->model()->index(0, colonna));
            pittore.end();
            return quadro.pixelColor(3, 3);
        };
        QStyle *prima = g->style();
        g->setStyle(fusion.get());
        const QColor deviazione = colore(7), vettore = colore(0);
        // The former style goes back before fusion is destroyed at the end of the slot; the grid
        // would otherwise be left with a dangling style pointer.
        g->setStyle(prima);
        // In the same selected row the deviation cell keeps its signal colour while the carrier
        // cell takes the highlight. Without the first, selecting a row would hide its colour.
        QCOMPARE(deviazione, ColoreCella(casi[0].segnale, base));
        QCOMPARE(vettore, g->palette().color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(g->item(0, 0)->text(), QString("Metano Rete"));
        QCOMPARE(g->item(0, 2)->text(), QString("Nm³"));
        QCOMPARE(g->item(6, 0)->text(), QString("Elettrico"));
        QCOMPARE(g->item(6, 4)->text(), QString("kWh"));
        QCOMPARE(g->item(6, 1)->text(), QString("1000,00"));

        // The button acts on the current row and works as a switch: the first click opens the
        // breakdown of electricity, the second hides it.
        g->setCurrentCell(6, 0);
        p->btnDettaglioConsumi->click();
        QVERIFY(p->Dettaglio()->isVisible());
        QCOMPARE(p->Dettaglio()->windowTitle(), QString("Dettaglio consumi elettrico"));
        QCOMPARE(p->Dettaglio()->Grid->rowCount(), 5);
        p->btnDettaglioConsumi->click();
        QVERIFY(!p->Dettaglio()->isVisible());

        // Row 2 is one of the gas rows. Opening again must refill the window, with the title and
        // the column heading following the new carrier and its unit.
        g->setCurrentCell(2, 0);
        p->btnDettaglioConsumi->click();
        QCOMPARE(p->Dettaglio()->windowTitle(), QString("Dettaglio consumi metano rete"));
        QCOMPARE(p->Dettaglio()->Grid->horizontalHeaderItem(1)->text(), QString("Consumo metano rete [Nm³]"));
        QVERIFY(!p->Dettaglio()->gbLegenda->isVisibleTo(p->Dettaglio()));
    }

    void measuresOfTheChosenScenarioAndThePlanWindow()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        Motore standard(d.subalterno), diagnosi(d.subalterno);
        d.Motori(&standard, &diagnosi);
        // The ids tie the file to the project: the certificazione carries the unit's id, and the
        // measures carry ids of Tree nodes, from which their names come. Scenario 77 has two
        // measures and a nota element that must not become a row; scenario 78 has none.
        const std::string xml =
            "<calcoli><certificazione><id>" + std::to_string(d.subalterno) +
            "</id><scenari><scenario><id>77</id><interventi>" + Intervento(d.zona, "7", Piano(31, true)) +
            Intervento(d.subalterno, "", Piano(31, false)) +
            "<nota>non un intervento</nota></interventi><EPh>20</EPh><EPw>4</EPw><EPc>2</EPc><CO2>6</CO2>"
            "<CO2Risparmiata>3</CO2Risparmiata><tempoRitorno>0</tempoRitorno>" + Piano(20, false) +
            "</scenario><scenario><id>78</id><interventi/><EPh>1</EPh></scenario></scenari></certificazione></calcoli>";
        // The results file and the chosen scenario are both in place before the page is opened.
        Diagnosi::Scrivi(d.f.doc->GetCalcFileName(document::rfScenariDiagnosi), xml);
        d.Sql("UPDATE DatiGenerali SET ScenarioScelto = 77");

        TEdificioDiagnosiFrame *p = Pagina(d);
        QVERIFY(p);
        QTableWidget *g = p->GridInterventi;
        // Two measures plus the total row, with the nota left out.
        QCOMPARE(g->rowCount(), 3);
        auto nome = [&](int id) {
            return QString::fromStdString(d.Valore("SELECT Nome FROM Tree WHERE ID = ?", id).AsString());
        };
        QCOMPARE(g->item(0, 0)->text(), nome(d.zona));
        QCOMPARE(g->item(1, 0)->text(), nome(d.subalterno));
        QCOMPARE(g->item(2, 0)->text(), QString("Totale interventi"));
        QCOMPARE(g->item(0, 7)->text(), QString("13,50"));  // EPgl = EPh + EPw + EPc
        QCOMPARE(g->item(0, 2)->text(), QString("kWh/m²"));
        QCOMPARE(g->item(0, 10)->text(), QString("kg/m²"));
        const QColor base = g->palette().color(QPalette::Base);
        // Three payback cases: 7 years is green, an empty value shows "---" in red, and 0 is a
        // real value, shown as "0" in yellow and not mistaken for a missing one.
        QCOMPARE(g->item(0, 13)->text(), QString("7"));
        QCOMPARE(g->item(0, 13)->background().color(), ColoreCella(TSegnale::Verde, base));
        QCOMPARE(g->item(1, 13)->text(), QString("---"));
        QCOMPARE(g->item(1, 13)->background().color(), ColoreCella(TSegnale::Rosso, base));
        QCOMPARE(g->item(2, 13)->text(), QString("0"));
        QCOMPARE(g->item(2, 13)->background().color(), ColoreCella(TSegnale::Giallo, base));
        // The total row has the focus after filling, so the first click on the plan button opens
        // the plan of the whole scenario.
        QCOMPARE(g->currentRow(), 2);
        QVERIFY(p->btnPianoEconomico->isEnabled());
        // isHidden looks at the button's own flag, so the answer does not depend on which page of
        // Pagine is in front.
        QVERIFY(!p->btnPianoEconomico->isHidden());

        // The whole scenario's plan: 20 years, the rest of the table empty.
        p->btnPianoEconomico->click();
        TPianoEconomicoDiagnosiForm *piano = p->Piano();
        QVERIFY(piano->isVisible());
        QCOMPARE(piano->AnnoRitorno(), 0);
        QCOMPARE(piano->windowTitle(), "Piano economico - " + g->item(2, 0)->text());
        // Row q of the table is year q, so row 19 is the last one of the 20-year plan: 900,50 and
        // 19,25 as built by Piano.
        QCOMPARE(piano->Grid->item(19, 3)->text(), QString("900,50"));
        QCOMPARE(piano->Grid->item(19, 6)->text(), QString("19,25"));
        for (int q = 20; q <= 30; ++q) QVERIFY(piano->Grid->item(q, 3)->text().isEmpty());

        // The plan follows the focused measure: every TIR "NAN", after valid ones.
        g->setCurrentCell(0, 0);
        // No second click is needed: moving the current cell refills the open window. The payback
        // year 7 is marked on row 7 and row 6 stays without a brush.
        QCOMPARE(piano->AnnoRitorno(), 7);
        QCOMPARE(piano->windowTitle(), "Piano economico - " + g->item(0, 0)->text());
        QCOMPARE(piano->Grid->item(7, 0)->background().color(), QColor(192, 220, 192));
        QCOMPARE(piano->Grid->item(6, 0)->background().style(), Qt::NoBrush);
        // All 31 rows are checked because the first 20 held valid TIR values a moment ago, and
        // none of them may survive the refill.
        for (int q = 0; q <= 30; ++q) QCOMPARE(piano->Grid->item(q, 6)->text(), QString("---"));
        // Year 30 gives -1000 + 3000 = 2000, shown with a thousands separator.
        QCOMPARE(piano->Grid->item(30, 3)->text(), QString("2.000,50"));
        g->setCurrentCell(1, 0);
        // An empty payback becomes -1, which keeps it distinct from the 0 of the total row.
        QCOMPARE(piano->AnnoRitorno(), -1);
        piano->close();
        QVERIFY(!p->btnPianoEconomico->isChecked());

        // A scenario without measures: an empty grid, no total row, no plan.
        d.Sql("UPDATE DatiGenerali SET ScenarioScelto = 78");
        // The choice was changed directly in the database, so the page is told to read it again.
        p->ShowResults();
        QCOMPARE(g->rowCount(), 0);
        QVERIFY(p->btnPianoEconomico->isHidden());
    }

    void importWithoutStandardScenarioResultsWarns()
    {
        Diagnosi d;
        QVERIFY(d.Prepara());
        Motore standard(d.subalterno), diagnosi(d.subalterno);
        d.Motori(&standard, &diagnosi);
        TEdificioDiagnosiFrame *p = Pagina(d);
        QVERIFY(p);
        // Empties the list of messages collected so far, so that the check after the click sees
        // only what the click itself caused.
        d.programma.TakeAsked();
        bool scelto = false;
        // Stands in for the chooser and records whether it was called. It captures a local by
        // reference, which is enough as the page is only used within this slot.
        p->ScegliScenario = [&](document::TDocument &, int, TXMLDocument &) {
            scelto = true;
            return IXMLNodePtr();
        };
        // Before any measure the empty grid shows its headings whole.
        QTableWidget *g = p->GridInterventi;
        QCOMPARE(g->rowCount(), 0);
        const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
        // A heading may span several lines, so each line is measured by itself against the width
        // of its column.
        for (int c = 0; c < g->columnCount(); ++c)
            for (const QString &riga : g->horizontalHeaderItem(c)->text().split('\n'))
                QVERIFY2(g->columnWidth(c) >= fm.horizontalAdvance(riga), qPrintable(riga));
        QVERIFY(g->columnWidth(2) < g->columnWidth(1));  // a unit's column is no wider than its value's
        p->btnScegliScenario->click();
        // Exactly one message, then nothing more: the chooser is not opened and no audit scenario
        // file is written.
        QCOMPARE(d.programma.TakeAsked(), QStringList{QString(kScenariNonCalcolati)});
        QVERIFY(!scelto);
        QVERIFY(!QFileInfo::exists(QString::fromStdString(d.f.doc->GetCalcFileName(document::rfScenariDiagnosi))));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header; its meta-object code has to be compiled here.
KELVO_UI_TEST(PaginaRisultatiDiagnosiTest);
#include "PaginaRisultatiDiagnosiTest.moc"
