// The zone-creation dialog over a new document, and the storage-congruity
// values of a cogeneration unit read from a result file.

#include "../FinestraEdificioProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/dmDocument.h"
#include "editor/ui/dialoghi/dlgCongruita.h"
#include "editor/ui/dialoghi/dlgCreaZona.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::ProgrammaDocumento;

namespace {

// Returns null if no window opens or its document is of another type. The base window type is
// enough here, since only the document is used.
document::TDocument *NuovoDocumentoBase()
{
    TDocumentFormBase *w = TDocumentFormBase::NewDocument();
    test::TestProgram::Settle();
    return w ? dynamic_cast<document::TDocument *>(w->Document()) : nullptr;
}

// Reads one value from the document's own database, so the tests check what a dialog really wrote
// and not what its widgets show.
Variant ValoreDocumento(document::TDocument &d, const std::string &sql, const Variant &p = Variant())
{
    return db::LookupValue(d.Connection, sql, p);
}

} // namespace

// Drives the zone dialog by typing and clicking, then follows the new zone up the Tree table to
// see what was created. The congruity test needs no document: it writes a small result file, reads
// it back for one generator and shows the values in a grid.
class DialoghiImpiantiTest : public QObject {
    Q_OBJECT
private slots:
    void aNewBuildingUnitAndZoneInOneGo()
    {
        ProgrammaDocumento program;
        document::TDocument *d = NuovoDocumentoBase();
        QVERIFY(d);
        TCreaZonaForm f;
        // The second argument is the mode: 0 offers the choice of a building, 2 hides it.
        f.Prepara(*d, 0);
        QVERIFY(f.pnlEdificio->isVisibleTo(&f));
        // The buildings, then the zones left out of the calculation.
        QCOMPARE(f.cbEdificio->itemText(f.cbEdificio->count() - 1), QString("<Zone termiche non calcolate>"));

        // Nothing typed: each name is asked for in turn.
        QStringList messaggi;
        // Takes the place of the real message boxes, which would wait for a user. The lambda
        // writes to the local list, so the previous handler must be put back before the test ends.
        TMessageHandler previous = SetMessageHandler([&](const TMessageRequest &r) {
            messaggi << r.Text;
            return QMessageBox::Ok;
        });
        f.cbEdificio->setEditText("Palazzina B");
        f.cbSubalterno->setEditText("Sub 3");
        f.Button1->click();
        // Building and unit are typed but the zone is not, so one click raises exactly one
        // question and the dialog is not accepted.
        QCOMPARE(messaggi.size(), 1);
        QVERIFY(messaggi[0].startsWith("Zona termica non definita"));
        QVERIFY(f.result() != QDialog::Accepted);

        // Another building keeps the unit typed for the new one.
        f.cbEdificio->setCurrentIndex(0);
        // Goes to a listed building and back to the new name. The unit's text has to survive both
        // changes.
        f.cbEdificio->setEditText("Palazzina B");
        QCOMPARE(f.cbSubalterno->currentText(), QString("Sub 3"));
        f.cbZona->setText("Zona giorno");
        f.Button1->click();
        SetMessageHandler(previous);
        // Still the one message from the first click: the second, with all three names given,
        // asked nothing.
        QCOMPARE(messaggi.size(), 1);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(f.ZonaID > 0);
        QCOMPARE(ValoreDocumento(*d, "SELECT Tipo FROM Tree WHERE ID = ?", f.ZonaID).AsInteger(), 125);
        // Climbs from zone to unit to building through ParentID. Neither parent existed before, so
        // this proves that the whole chain was made in one go and linked in the right order.
        const Variant sub = ValoreDocumento(*d, "SELECT ParentID FROM Tree WHERE ID = ?", f.ZonaID);
        QCOMPARE(ValoreDocumento(*d, "SELECT Nome FROM Tree WHERE ID = ?", sub).AsString(), std::string("Sub 3"));
        const Variant edificio = ValoreDocumento(*d, "SELECT ParentID FROM Tree WHERE ID = ?", sub);
        QCOMPARE(ValoreDocumento(*d, "SELECT Nome FROM Tree WHERE ID = ?", edificio).AsString(), std::string("Palazzina B"));
        QCOMPARE(ValoreDocumento(*d, "SELECT Tipo FROM Tree WHERE ID = ?", edificio).AsInteger(), 120);
    }

    void theZonesLeftOutOfTheCalculationHaveNoUnit()
    {
        ProgrammaDocumento program;
        document::TDocument *d = NuovoDocumentoBase();
        QVERIFY(d);
        TCreaZonaForm f;
        f.Prepara(*d, 0);
        // Looked up by its text, because its index depends on how many buildings come before it.
        f.cbEdificio->setCurrentIndex(f.cbEdificio->findText("<Zone termiche non calcolate>"));
        QVERIFY(!f.cbSubalterno->isVisibleTo(&f));
        f.cbZona->setText("Cantina");
        f.Button1->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Such a zone is type 122 under a folder of type 121, where a calculated one is type 125
        // under a unit.
        QCOMPARE(ValoreDocumento(*d, "SELECT Tipo FROM Tree WHERE ID = ?", f.ZonaID).AsInteger(), 122);
        const Variant cartella = ValoreDocumento(*d, "SELECT ParentID FROM Tree WHERE ID = ?", f.ZonaID);
        QCOMPARE(ValoreDocumento(*d, "SELECT Tipo FROM Tree WHERE ID = ?", cartella).AsInteger(), 121);

        // Mode 2: no building to choose, the same kind of zone.
        TCreaZonaForm g;
        g.Prepara(*d, 2);
        QVERIFY(!g.pnlEdificio->isVisibleTo(&g));
        g.cbZona->setText("Cantina");
        g.Button1->click();
        QCOMPARE(ValoreDocumento(*d, "SELECT Tipo FROM Tree WHERE ID = ?", g.ZonaID).AsInteger(), 122);
        // The first dialog already made a "Cantina", so the second gets a numbered name instead of
        // a duplicate.
        QCOMPARE(ValoreDocumento(*d, "SELECT Nome FROM Tree WHERE ID = ?", g.ZonaID).AsString(), std::string("Cantina [1]"));
    }

    void theCongruityOfAUnitIsReadFromTheResults()
    {
        QTemporaryDir dir;
        const std::string file = dir.filePath("calcolo.xml").toStdString();
        {
            // The stream lives in its own block, so the file is closed and fully written before
            // LeggiCongruita opens it.
            std::ofstream out(file);
            out << "<uniEngine><Impianti><Cogeneratore id=\"7\"><Qcgsdes>";
            // Twelve monthly values: month 1 is 10.5 and month 12 is 120.5, so a shift by one
            // month would show at either end.
            for (int m = 1; m <= 12; ++m) out << "<v>" << m * 10 << ".5</v>";
            out << "</Qcgsdes><Qcgs>320.25</Qcgs><Alfa>";
            // Month 3 holds text instead of a number, to see how an unreadable value is read.
            for (int m = 1; m <= 12; ++m) out << "<v>" << (m == 3 ? "n.d." : "0.75") << "</v>";
            out << "</Alfa></Cogeneratore></Impianti></uniEngine>";
        }
        const TCongruitaCogeneratore v = LeggiCongruita(file, 7);
        QCOMPARE(v.QcgsDesign[0], 10.5);
        QCOMPARE(v.QcgsDesign[11], 120.5);
        // The file gives Qcgs as one figure without months, and it must turn up in the monthly
        // array too, here at month 6.
        QCOMPARE(v.Qcgs[5], 320.25);
        QCOMPARE(v.Alfa[0], 0.75);
        // Text that is no number reads as 0 and does not stop the reading.
        QCOMPARE(v.Alfa[2], 0.0);
        TfrmCongruita f;
        f.Mostra(v);
        // Column m holds month m. The comma is replaced because the decimal sign may follow the
        // locale. The grid shows Qcgs with one decimal, so 320.25 becomes 320.3.
        QCOMPARE(f.GridCogenView->item(2, 1)->text().replace(',', '.'), QString("0.75"));
        QCOMPARE(f.GridCogenView->item(1, 12)->text().replace(',', '.'), QString("320.3"));
        // Two ways to find nothing: a good file without generator 8, and a file that does not
        // exist. Both must end in the same warning.
        for (auto [nome, id] : {std::pair {file, 8}, std::pair {dir.filePath("manca.xml").toStdString(), 7}}) {
            try {
                LeggiCongruita(nome, id);
                QFAIL("no warning");
            } catch (const EWarning &e) {
                QCOMPARE(QString::fromUtf8(e.what()), QString("Impossibile trovare il generatore"));
            }
        }
    }
};

KELVO_UI_TEST(DialoghiImpiantiTest);

#include "DialoghiImpiantiTest.moc"
