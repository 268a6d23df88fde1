// The structures archive as a new user meets it: a wall in the user archive,
// three layers from the materials archive, its U and mass on the page, the
// condensation check; a material page with the air-gap calculator.

#include "AnswerDialog.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "archives/StruttureRegole.h"
#include "archives/ui/dlgDatiIntercapedine.h"
#include "archives/ui/dlgGlaser.h"
#include "archives/ui/frameMateriale.h"
#include "archives/ui/frameStruttura.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "archives/ui/dlgCalcoloFinestra.h"
#include "archives/ui/frameFinestra.h"
#include "archives/ui/frmArchiveFinestre.h"
#include "archives/PontiTermiciRegole.h"
#include "archives/dmArchiveData.h"
#include "archives/RetiniMateriali.h"
#include "archives/ui/dlgInputRetino.h"
#include "archives/ui/dlgTrasmittanzePonti.h"
#include "archives/ui/framePonte.h"
#include "framework/DocsTestSupport.h"
#include "archives/ui/frmArchivePonti.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmRetini.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <filesystem>
#include "engine/core/Utils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using namespace kelvo::archives;
using namespace kelvo::archives::ui;
using kelvo::framework::ui::test::AnswerDialog;

// Outside the anonymous namespace: the test classes' lambdas hold its windows.
template <class W>
struct Finestra : W {
    using W::W;
    bool Focus(int id) { return this->Tree->UserFocus(this->Tree->Data().FindNodeByKey(id)); }
};

namespace {

void AnswerName(const QString &name)
{
    AnswerDialog([name](QWidget *modal) {
        const QList<QLineEdit *> edits = modal->findChildren<QLineEdit *>();
        QVERIFY(!edits.isEmpty());
        edits.front()->setText(name);
        for (QPushButton *b : modal->findChildren<QPushButton *>())
            if (b->text() == "OK") {
                b->click();
                return;
            }
    });
}

int NuovoElemento(TArchiveFormBase &w, db::TADOConnection &c, const char *table, int parent, const QString &name)
{
    auto focus = [&](int id) { return w.GetTree()->UserFocus(w.GetTree()->Data().FindNodeByKey(id)); };
    if (!focus(parent)) return -1;
    AnswerName(name);
    w.btnNew->trigger();
    test::TestProgram::Settle();
    return db::LookupValue(c, std::string("SELECT Max(ID) FROM ") + table).AsInteger();
}

} // namespace

class StruttureArchivioTest : public QObject {
    Q_OBJECT

private slots:
    void unaParetiDiTreStrati()
    {
        test::TestProgram program;
        program.Start();
        TArchiveKelvo &user = *GetDocsManager().GetUserArchiveKelvo();
        db::TADOConnection &c = user.Connection;

        // Three materials in the user archive.
        int l1 = 0, l2 = 0, l3 = 0;
        {
            Finestra<TArchiveMaterialiForm> m(nullptr);
            m.PrepareExecute(nullptr);
            m.SelectClick(asUser);
            m.show();
            test::TestProgram::Settle();
            const int root = db::LookupValue(c, "SELECT ID FROM Materiali WHERE Tipo = 1").AsInteger();
            const int cat = NuovoElemento(m, c, "Materiali", root, "Murature");
            QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM Materiali WHERE ID = ?", cat).AsInteger(), 2);
            l1 = NuovoElemento(m, c, "Materiali", cat, "Intonaco");
            l2 = NuovoElemento(m, c, "Materiali", cat, "Laterizio");
            l3 = NuovoElemento(m, c, "Materiali", cat, "Intercapedine");
            QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM Materiali WHERE ID = ?", l3).AsInteger(), kTipoMateriale);
            // The air gap: category, then the calculator.
            QVERIFY(m.Focus(l3));
            test::TestProgram::Settle();
            auto *page = qobject_cast<TMaterialeFrame *>(m.MultiPage->CurrentPage());
            QVERIFY(page);
            const int i = page->cbCategoria->findData(kCategoriaIntercapedini);
            page->cbCategoria->setCurrentIndex(i);
            emit page->cbCategoria->activated(i);
            QVERIFY(page->pnlVentilazione->isVisibleTo(page));
            QVERIFY(page->rbConduttanza->isChecked());
            AnswerDialog([](QWidget *modal) {
                auto *d = qobject_cast<TDatiIntercapedine *>(modal);
                QVERIFY(d);
                d->edSpessore->SetEditValue(3.0);
                d->cbFlusso->setCurrentIndex(fiOrizzontale);
                d->Ricalcola();
                QCOMPARE(d->lblConduttanza->text(), QString("5,423"));
                QCOMPARE(d->lblResistenza->text(), QString("0,184"));
                d->btnOk->click();
            });
            page->btnIntercapedineClick();
            m.btnConfirm->trigger();
            test::TestProgram::Settle();
            QCOMPARE(db::LookupValue(c, "SELECT Conduttanza FROM Materiali WHERE ID = ?", l3).AsFloat(), 5.423);
            QVERIFY(db::LookupValue(c, "SELECT Lambda FROM Materiali WHERE ID = ?", l3).IsNull());
        }
        db::ExecSQLParams(c, "UPDATE Materiali SET Lambda = 0.7, Densita = 1400, Mu = 10, CaloreSpecifico = 1000, "
                             "Categoria = 7 WHERE ID = ?", l1);
        db::ExecSQLParams(c, "UPDATE Materiali SET Lambda = 0.25, Densita = 800, Mu = 7, CaloreSpecifico = 840, "
                             "Categoria = 13 WHERE ID = ?", l2);
        db::RefreshDataSet(user.Materiali, "ID");

        Finestra<TArchiveStruttureForm> w(nullptr, 1);
        w.PrepareExecute(nullptr);
        w.SelectClick(asUser);
        w.show();
        test::TestProgram::Settle();
        QCOMPARE(w.windowTitle(), QString("Archivio pareti"));
        const int root = db::LookupValue(c, "SELECT ID FROM Strutture WHERE Tipo = 1 AND TipoArchivio = 1").AsInteger();
        const int cartella = NuovoElemento(w, c, "Strutture", root, "Esterne");
        QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM Strutture WHERE ID = ?", cartella).AsInteger(), 2);
        const int parete = NuovoElemento(w, c, "Strutture", cartella, "Muro");
        const Variant riga = db::LookupValue(c, "SELECT Tipo, Tipologia, Rsi, Rse FROM Strutture WHERE ID = ?", parete);
        QCOMPARE(riga[0].AsInteger(), kTipoStruttura);
        QCOMPARE(riga[1].AsInteger(), 0);
        QCOMPARE(riga[2].AsFloat(), 0.13);
        QCOMPARE(riga[3].AsFloat(), 0.04);

        for (auto [mat, s] : {std::pair{l1, 1.5}, std::pair{l2, 25.0}, std::pair{l3, 3.0}})
            db::ExecSQLParams(c, "INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
                                 "VALUES (?, (SELECT Count(*) + 1 FROM Strutture_Strati WHERE ID_Struttura = ?), ?, ?)",
                              Variant::Array({parete, parete, mat, s}));
        QVERIFY(w.Focus(cartella));
        QVERIFY(w.Focus(parete));
        test::TestProgram::Settle();
        auto *page = qobject_cast<TStrutturaFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        QCOMPARE(page->GridStrati->rowCount(), 5);
        QCOMPARE(page->GridStrati->item(0, 0)->text(), QString(kResistenzaInterna));
        QCOMPARE(page->GridStrati->item(2, 0)->text(), QString("Laterizio"));
        // Only a layer's thickness is edited; the rest is darker, the surfaces from their own colour.
        const QColor base = page->GridStrati->palette().color(QPalette::Base);
        QCOMPARE(page->GridStrati->item(2, 2)->background().color(), base);
        QCOMPARE(page->GridStrati->item(2, 0)->background().color(),
                 QColor(qRound(base.red() * 0.93), qRound(base.green() * 0.93), qRound(base.blue() * 0.93)));
        QCOMPARE(page->GridStrati->item(0, 1)->background().color(), QColor(223, 237, 237));
        const double R = 0.13 + 0.015 / 0.7 + 0.25 / 0.25 + 1 / 5.423 + 0.04;
        QCOMPARE(page->ceUCalcolata->text(), FormatFloat(TDisplayFormat{true, 3, 3}, 1 / R));
        QCOMPARE(page->ceMassa->text(), FormatFloat(TDisplayFormat{true, 2, 2}, 200.0));
        QVERIFY(page->pnlMassa->isVisibleTo(page));
        QCOMPARE(page->lblVerificaMassa->text(), QString(kVerificaEstivaNegativa));
        // 200 kg/m² below 230: the reference limits of decrement and shift, unknown to the archive.
        QVERIFY(page->pnlRiferimento->isVisibleTo(page));
        QCOMPARE(page->ceSmorzamento2->text(), QString("---"));
        QCOMPARE(page->ceSfasamento2->text(), QString("---"));
        // Browsing wrote nothing.
        QVERIFY(db::LookupValue(c, "SELECT U FROM Strutture WHERE ID = ?", parete).IsNull());

        // A window of the archive whose glazing link happens to hold the wall's ID.
        db::ExecSQLParams(c, "INSERT INTO Finestre (Tipo, Nome, ID_Vetrata, Ug) VALUES (53, 'Altra', ?, 9)", parete);

        // "Parete interna": resistances and U written at once.
        page->cbTipologia->setCurrentIndex(1);
        emit page->cbTipologia->activated(1);
        w.btnConfirm->trigger();
        test::TestProgram::Settle();
        const Variant dopo = db::LookupValue(c, "SELECT Rsi, Rse, U, Spessore FROM Strutture WHERE ID = ?", parete);
        QCOMPARE(dopo[0].AsFloat(), 0.13);
        QCOMPARE(dopo[1].AsFloat(), 0.13);
        QVERIFY(std::abs(dopo[2].AsFloat() - 1 / (R + 0.09)) < 1e-9);
        QVERIFY(std::abs(dopo[3].AsFloat() - 29.5) < 1e-9);
        // IDs of different tables may meet in an archive: the wall's U never reaches a window.
        QCOMPARE(db::LookupValue(c, "SELECT Ug FROM Finestre WHERE Nome = 'Altra'").AsFloat(), 9.0);

        // "Inserisci strato": the materials archive as import window; "Importa" adds the focused material last.
        page = qobject_cast<TStrutturaFrame *>(w.MultiPage->CurrentPage());
        page->GridStrati->setCurrentCell(-1, -1);
        page->InsertLayerFromArchive();
        test::TestProgram::Settle();
        auto *importa = qobject_cast<TArchiveMaterialiForm *>(CurrentArchiveForm());
        QVERIFY(importa);
        importa->SelectClick(asUser);
        test::TestProgram::Settle();
        QVERIFY(importa->GetTree()->UserFocus(importa->GetTree()->Data().FindNodeByKey(l2)));
        importa->btnImport->trigger();
        test::TestProgram::Settle();
        QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsInteger(), 4);
        QVERIFY(db::SQLHasRecords("SELECT ID FROM Strutture_Strati WHERE ID_Struttura = ? AND Posizione = 4 AND "
                                  "ID_Materiale = ?", c, Variant::Array({parete, l2})));
        QCOMPARE(page->GridStrati->rowCount(), 6);
        // A material dragged from the import window: refused over the outer surface row, accepted and
        // highlighted over a layer, dropped there as a new layer at that row.
        {
            QVERIFY(importa->GetTree()->UserFocus(importa->GetTree()->Data().FindNodeByKey(l1)));
            framework::ui::TDBVirtualTreeMimeData dati(nullptr, Variant(l1));
            QTableWidget *g = page->GridStrati;
            auto punto = [g](int row) { return g->visualItemRect(g->item(row, 0)).center(); };
            QVERIFY(!page->DropStratoDragOver(&dati, punto(5)));
            QCOMPARE(page->DragRow(), -1);
            QMimeData altro;
            QVERIFY(!page->DropStratoDragOver(&altro, punto(2)));
            QVERIFY(page->DropStratoDragOver(&dati, punto(2)));
            QCOMPARE(g->item(2, 0)->background().color(), g->palette().color(QPalette::Highlight));
            page->DropStratoLeave();
            QVERIFY(g->item(2, 0)->background().color() != g->palette().color(QPalette::Highlight));
            QVERIFY(page->DropStratoDrop(&dati, punto(2)));
            test::TestProgram::Settle();
            QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsInteger(), 5);
            QCOMPARE(page->GridStrati->rowCount(), 7);
            QCOMPARE(page->DragRow(), -1);
            // The dropped layer follows the hovered one and is focused; it goes again for the checks below.
            QCOMPARE(g->currentRow(), 3);
            QVERIFY(db::SQLHasRecords("SELECT ID FROM Strutture_Strati WHERE ID_Struttura = ? AND Posizione = 3 AND "
                                      "ID_Materiale = ?", c, Variant::Array({parete, l1})));
            const TMessageHandler prima = SetMessageHandler([](const TMessageRequest &) { return QMessageBox::Yes; });
            page->DeleteLayer();
            QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsInteger(), 4);
            // The same through the grid's own drag and drop events, as a drag from the import window brings them.
            QWidget *vp = g->viewport();
            QDragEnterEvent entra(punto(2), Qt::CopyAction | Qt::MoveAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &entra);
            QVERIFY(entra.isAccepted());
            QCOMPARE(entra.dropAction(), Qt::CopyAction);
            QDragMoveEvent fuori(punto(5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &fuori);
            QVERIFY(!fuori.isAccepted());
            QDragMoveEvent sopra(punto(2), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &sopra);
            QVERIFY(sopra.isAccepted());
            QCOMPARE(g->item(2, 0)->background().color(), g->palette().color(QPalette::Highlight));
            QDropEvent lascia(QPointF(punto(2)), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &lascia);
            QVERIFY(lascia.isAccepted());
            test::TestProgram::Settle();
            QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsInteger(), 5);
            QCOMPARE(g->currentRow(), 3);
            QCOMPARE(g->item(3, 0)->text(), QString::fromStdString(
                db::LookupValue(c, "SELECT Nome FROM Materiali WHERE ID = ?", l1).AsString()));
            QCOMPARE(page->DragRow(), -1);
            // Another kind of data is refused on entering.
            QMimeData testo;
            testo.setText("Laterizio");
            QDragEnterEvent estraneo(punto(2), Qt::CopyAction, &testo, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &estraneo);
            QVERIFY(!estraneo.isAccepted());
            page->DeleteLayer();
            SetMessageHandler(prima);
            QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsInteger(), 4);
        }
        importa->ReleaseArchive();
        w.btnConfirm->trigger();
        test::TestProgram::Settle();

        // The condensation check with the fixed climate.
        QString verdetto;
        AnswerDialog([&verdetto](QWidget *modal) {
            auto *g = qobject_cast<TGlaserForm *>(modal);
            QVERIFY(g);
            verdetto = g->lblVerificata->text();
            QCOMPARE(g->cbInterfaccia->count(), 4);
            QCOMPARE(g->Griglia->rowCount(), 12);
        });
        page = qobject_cast<TStrutturaFrame *>(w.MultiPage->CurrentPage());
        page->btnGlaserClick();
        QVERIFY(verdetto.startsWith("La struttura"));
    }
};

KELVO_UI_TEST(StruttureArchivioTest);

// The windows archive: the catalogue's window types in the base archive, a
// window type made with the geometry calculator, its frame area and
// transmittances following the formulas.
class FinestreArchivioTest : public QObject {
    Q_OBJECT

private slots:
    void leFinestreDelCatalogoSiSfoglianoNellArchivioBase()
    {
        test::TestProgram program;
        program.Start();
        TArchiveKelvo &base = *GetDocsManager().GetBaseArchiveKelvo();
        Finestra<TArchiveFinestreForm> w(nullptr);
        w.PrepareExecute(nullptr);
        w.show();
        test::TestProgram::Settle();
        QVERIFY(w.btnSelectBase->isVisible());
        w.SelectClick(asBase);
        test::TestProgram::Settle();
        QCOMPARE(w.GetArchiveSource(), int(asBase));
        w.Tree->Data().FullExpand();
        std::vector<std::string> nomi;
        for (TDBVirtualNode *n : w.DBTree.AllNodes())
            if (n->NodeType == kTipoFinestra) nomi.push_back(n->Text);
        QCOMPARE(int(nomi.size()), 6);
        QVERIFY(std::find(nomi.begin(), nomi.end(), "PVC con vetrocamera basso emissivo") != nomi.end());

        // The page names the base archive's glazing and edits nothing there.
        const int id = db::LookupValue(base.Connection, "SELECT ID FROM Finestre WHERE Nome = ?",
                                       Variant("PVC con vetrocamera basso emissivo"))
                           .AsInteger();
        QVERIFY(w.Focus(id));
        test::TestProgram::Settle();
        auto *page = qobject_cast<TFinestraFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        QVERIFY(!page->Editable());
        QCOMPARE(page->Serramenti[0].NomeVetrata->text(), QString("Vetrocamera 4-16-4 basso emissivo argon"));
        // U of its glazing, frame and spacer by EN ISO 10077-1, to the thousandth.
        QCOMPARE(w.TreeDataSet()->FieldByName("U0").AsFloat(), 1.312);
    }

    void unaFinestraConIlCalcolatoreGeometrico()
    {
        test::TestProgram program;
        program.Start();
        TArchiveKelvo &user = *GetDocsManager().GetUserArchiveKelvo();
        db::TADOConnection &c = user.Connection;
        Finestra<TArchiveFinestreForm> w(nullptr);
        w.PrepareExecute(nullptr);
        w.SelectClick(asUser);
        w.show();
        test::TestProgram::Settle();
        if (!db::SQLHasRecords("SELECT ID FROM Finestre WHERE Tipo = 1", c))
            db::ExecSQLParams(c, "INSERT INTO Finestre (Nome, Tipo, Posizione) VALUES ('Finestre', 1, 1)");
        db::RefreshDataSet(user.Finestre, "ID");
        w.ReloadTree();
        test::TestProgram::Settle();
        const int root = db::LookupValue(c, "SELECT ID FROM Finestre WHERE Tipo = 1").AsInteger();
        const int cat = NuovoElemento(w, c, "Finestre", root, "Legno");
        const int id = NuovoElemento(w, c, "Finestre", cat, "Finestra 120x150");
        QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM Finestre WHERE ID = ?", id).AsInteger(), kTipoFinestra);
        QVERIFY(w.Focus(id));
        test::TestProgram::Settle();
        auto *page = qobject_cast<TFinestraFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);

        // The calculator gives the formulas; the rules give the values.
        AnswerDialog([](QWidget *modal) {
            auto *d = qobject_cast<TCalcoloFinestraForm *>(modal);
            QVERIFY(d);
            d->edLarghezza->SetEditValue(1.2);
            d->edAltezza->SetEditValue(1.5);
            d->edLat->SetEditValue(0.08);
            d->edSup->SetEditValue(0.08);
            d->edInf->SetEditValue(0.08);
            d->DataChanged();
            QCOMPARE(d->ceAreaTelaio->text(), QString("0,406"));
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->objectName() == "btnOk") b->click();
        });
        page->btnCarattGeomClick(0);
        db::TDataSet &f = *page->DataSource.DataSet();
        QCOMPARE(f.FieldByName("AreaTotale").AsFloat(), 1.8);
        QCOMPARE(f.FieldByName("Ag").AsFloat(), 1.394);
        QCOMPARE(f.FieldByName("Af").AsFloat(), 0.406);
        f.FieldByName("Ug").SetAsFloat(1.1);
        f.FieldByName("Uf").SetAsFloat(1.4);
        const double u0 = engine::RoundToDigits(3, (1.394 * 1.1 + 0.406 * 1.4) / 1.8);
        QCOMPARE(f.FieldByName("U0").AsFloat(), u0);
        QCOMPARE(page->ceUws->text(), FormatFloat(TDisplayFormat{true, 3, 3}, u0));
        // A bad formula keeps the value.
        page->edAreaFinestraFormula->setText("1,2*(1,5");
        emit page->edAreaFinestraFormula->textEdited(page->edAreaFinestraFormula->text());
        emit page->edAreaFinestraFormula->editingFinished();
        QCOMPARE(f.FieldByName("AreaTotale").AsFloat(), 1.8);
        page->edAreaFinestraFormula->setText("1,2*1,5");
        emit page->edAreaFinestraFormula->textEdited(page->edAreaFinestraFormula->text());
        emit page->edAreaFinestraFormula->editingFinished();
        w.btnConfirm->trigger();
        test::TestProgram::Settle();
        QCOMPARE(db::LookupValue(c, "SELECT U0 FROM Finestre WHERE ID = ?", id).AsFloat(), u0);
        QCOMPARE(db::LookupValue(c, "SELECT AreaVetrataFormula FROM Finestre WHERE ID = ?", id).AsString(),
                 std::string("(1,2-2*0,08-2*0*(1-1))*(1,5-0,08-0,08-0*(1-1))"));
        // "Importa vetrata": the glazing archive of the window's kind as import window.
        if (!db::SQLHasRecords("SELECT ID FROM Vetrate WHERE Tipo = 1", c))
            db::ExecSQLParams(c, "INSERT INTO Vetrate (Nome, Tipo, Posizione) VALUES ('Vetrate', 1, 1)");
        const int rv = db::LookupValue(c, "SELECT ID FROM Vetrate WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(c, "INSERT INTO Vetrate (ParentID, Posizione, Tipo, Nome, Tipologia, U) VALUES (?, 1, 52, "
                             "'Doppio', 0, 1.3)", rv);
        const int vetro = db::LookupValue(c, "SELECT Max(ID) FROM Vetrate").AsInteger();
        db::RefreshDataSet(user.Vetrate, "ID");
        page = qobject_cast<TFinestraFrame *>(w.MultiPage->CurrentPage());
        page->ImportaVetrata(0);
        test::TestProgram::Settle();
        auto *importa = CurrentArchiveForm();
        QVERIFY(importa);
        importa->SelectClick(asUser);
        test::TestProgram::Settle();
        QVERIFY(importa->GetTree()->UserFocus(importa->GetTree()->Data().FindNodeByKey(vetro)));
        importa->btnImport->trigger();
        test::TestProgram::Settle();
        QCOMPARE(f.FieldByName("ID_Vetrata").AsInteger(), vetro);
        QCOMPARE(f.FieldByName("Ug").AsFloat(), 1.3);
        QCOMPARE(page->Serramenti[0].NomeVetrata->text(), QString("Doppio"));
        importa->ReleaseArchive();
        w.btnConfirm->trigger();
        test::TestProgram::Settle();
        QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Vetrate").AsInteger(), 2);

        // Browsing the records writes nothing.
        const std::string snapshot = db::LookupValue(c, "SELECT Count(*) FROM Finestre WHERE Af IS NOT NULL").AsString();
        QVERIFY(w.Focus(cat));
        QVERIFY(w.Focus(id));
        test::TestProgram::Settle();
        QCOMPARE(user.Finestre.State(), db::dsBrowse);
        QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Finestre WHERE Af IS NOT NULL").AsString(), snapshot);
    }
};

KELVO_UI_TEST(FinestreArchivioTest);

// The thermal-bridge archive: a bridge, the calculators its type offers, and
// the licensed atlas that the shipped technical archive does not hold.
class PontiArchivioTest : public QObject {
    Q_OBJECT

private slots:
    void unPonteTermico()
    {
        test::TestProgram program;
        program.Start();
        const auto data = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() / "data";
        std::filesystem::copy_file(data / "Data.mdb", program.dir + "/app/Data.mdb");
        kelvo::archives::RegisterArchiveData();
        TArchiveKelvo &user = *GetDocsManager().GetUserArchiveKelvo();
        db::TADOConnection &c = user.Connection;
        if (!db::SQLHasRecords("SELECT ID FROM PontiTermici WHERE Tipo = 1", c))
            db::ExecSQLParams(c, "INSERT INTO PontiTermici (Nome, Tipo, Posizione) VALUES ('Ponti termici', 1, 1)");
        db::RefreshDataSet(user.PontiTermici, "ID");
        {
            Finestra<TArchivePontiForm> w(nullptr);
            w.PrepareExecute(nullptr);
            w.SelectClick(asUser);
            w.show();
            w.ReloadTree();
            test::TestProgram::Settle();
            const int root = db::LookupValue(c, "SELECT ID FROM PontiTermici WHERE Tipo = 1").AsInteger();
            const int cat = NuovoElemento(w, c, "PontiTermici", root, "Nodi");
            const int id = NuovoElemento(w, c, "PontiTermici", cat, "Angolo");
            QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM PontiTermici WHERE ID = ?", id).AsInteger(), kTipoPonte);
            QVERIFY(w.Focus(id));
            test::TestProgram::Settle();
            auto *page = qobject_cast<TPonteFrame *>(w.MultiPage->CurrentPage());
            QVERIFY(page);
            // "Pavimenti su terreno": the atlas alone, which is licensed data not shipped.
            const int i = page->cbTipo->findData(8);
            page->cbTipo->setCurrentIndex(i);
            emit page->cbTipo->activated(i);
            QVERIFY(page->btnTrasmittanza->isVisibleTo(page));
            bool detto = false;
            try {
                page->btnTrasmittanzaClick();
            } catch (const EWarning &e) {
                detto = std::string(e.what()).find("LambdaAtlantePontiTermici") != std::string::npos;
            }
            QVERIFY(detto);
            w.btnConfirm->trigger();
            test::TestProgram::Settle();
            QCOMPARE(db::LookupValue(c, "SELECT TipoPonte FROM PontiTermici WHERE ID = ?", id).AsInteger(), 8);
        }
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
    }
};

KELVO_UI_TEST(PontiArchivioTest);

// Hatch patterns on the material page of the user archive: a new pattern
// from a picture, shared by two materials, emptied, and the unused ones
// deleted.
class RetiniMaterialiTest : public QObject {
    Q_OBJECT

private slots:
    void unRetinoDaUnImmagine()
    {
        test::TestProgram program;
        program.Start();
        TArchiveKelvo &user = *GetDocsManager().GetUserArchiveKelvo();
        db::TADOConnection &c = user.Connection;
        QTemporaryDir dir;
        const QString file = dir.path() + "/mattoni.png";
        QImage picture(8, 4, QImage::Format_ARGB32);
        picture.fill(Qt::darkRed);
        picture.setPixelColor(0, 0, Qt::white);
        QVERIFY(picture.save(file));
        const TFileDialogHandler before = SetFileDialogHandler([file](const TFileDialogRequest &) { return file; });
        QString detto;
        const TMessageHandler beforeMessages = SetMessageHandler([&detto](const TMessageRequest &r) {
            detto = r.Text;
            return QMessageBox::Ok;
        });
        db::ExecSQLParams(c, "DELETE FROM Materiali_Retini");
        user.Retini->Refresh();
        auto righe = [&c] { return db::LookupValue(c, "SELECT Count(*) FROM Materiali_Retini").AsInteger(); };
        auto retino = [&c](int id) { return db::LookupValue(c, "SELECT ID_Retino FROM Materiali WHERE ID = ?", id); };
        {
            Finestra<TArchiveMaterialiForm> m(nullptr);
            m.PrepareExecute(nullptr);
            m.SelectClick(asUser);
            m.show();
            m.ReloadTree();
            test::TestProgram::Settle();
            const int root = db::LookupValue(c, "SELECT ID FROM Materiali WHERE Tipo = 1").AsInteger();
            const int cat = NuovoElemento(m, c, "Materiali", root, "Murature");
            const int a = NuovoElemento(m, c, "Materiali", cat, "Mattone pieno");
            const int b = NuovoElemento(m, c, "Materiali", cat, "Mattone forato");
            // A material is written only with the conductivity it is calculated with.
            db::ExecSQLParams(c, "UPDATE Materiali SET Lambda = 0.72 WHERE ID IN (?, ?)", Variant::Array({a, b}));
            db::RefreshDataSet(user.Materiali, "ID");
            auto pagina = [&m](int id) {
                m.Focus(id);
                test::TestProgram::Settle();
                return qobject_cast<TMaterialeFrame *>(m.MultiPage->CurrentPage());
            };
            TMaterialeFrame *page = pagina(a);
            QVERIFY(page);
            QCOMPARE(page->btnAddRetino->text(), QString("Nuovo retino"));
            QVERIFY(!page->btnEmptyRetino->isEnabled());
            QVERIFY(!page->btnSvuotaNonUtilizzati->isVisibleTo(page));
            // The picture from the file, filled "Adatta".
            AnswerDialog([](QWidget *modal) {
                auto *d = qobject_cast<TInputFormRetino *>(modal);
                QVERIFY(d);
                QVERIFY(d->btnOk->isEnabled());
                d->cbTipo->setCurrentIndex(d->cbTipo->findData(trAdatta));
                QCOMPARE(d->GetAnteprima().size(), QSize(64, 64));
                d->btnOk->click();
            });
            page->btnAddRetinoClick();
            m.btnConfirm->trigger();
            test::TestProgram::Settle();
            QCOMPARE(righe(), 1);
            const Variant id = retino(a);
            QVERIFY(!id.IsNull());
            QCOMPARE(db::LookupValue(c, "SELECT Tipo FROM Materiali_Retini WHERE ID = ?", id).AsInteger(), int(trAdatta));
            QCOMPARE(page->btnAddRetino->text(), QString("Modifica il retino"));
            QVERIFY(page->btnEmptyRetino->isEnabled());

            // The same picture for the second material: one stored pattern for both.
            page = pagina(b);
            QVERIFY(page && page->cbRetino->currentIndex() < 0);
            AnswerDialog([](QWidget *modal) { qobject_cast<TInputFormRetino *>(modal)->btnOk->click(); });
            page->btnAddRetinoClick();
            m.btnConfirm->trigger();
            test::TestProgram::Settle();
            QCOMPARE(righe(), 1);
            QCOMPARE(retino(b), id);

            // Both emptied: the pattern is no longer used and can go.
            for (int x : {a, b}) {
                page = pagina(x);
                QVERIFY(page->cbRetino->currentIndex() >= 0);
                page->btnEmptyRetinoClick();
                m.btnConfirm->trigger();
                test::TestProgram::Settle();
                QVERIFY(retino(x).IsNull());
            }
            page = pagina(a);
            QVERIFY(page->btnSvuotaNonUtilizzati->isVisibleTo(page));
            page->btnSvuotaNonUtilizzatiClick();
            QCOMPARE(righe(), 0);
            QCOMPARE(detto, QString("Eliminazione avvenuta con successo"));
            QVERIFY(!page->btnSvuotaNonUtilizzati->isVisibleTo(page));
            QCOMPARE(page->cbRetino->count(), 0);
        }
        SetFileDialogHandler(before);
        SetMessageHandler(beforeMessages);
    }
};

KELVO_UI_TEST(RetiniMaterialiTest);

// The abacus dialog over a small made-up family of formulas.
class AbacoDialogTest : public QObject {
    Q_OBJECT

private slots:
    void formulaFuoriCampo()
    {
        QTemporaryDir dir;
        const std::string file = dir.path().toStdString() + "/Data.mdb";
        framework::testing::MakeDatabase(
            file,
            "CREATE TABLE AbacoPontiTermici (Codice TEXT(50) PRIMARY KEY, Descrizione TEXT(255), Immagine BLOB,"
            " PsiInt TEXT, PsiExt TEXT);"
            "CREATE TABLE AbacoPontiTermiciFormule (Codice TEXT(50), Indici TEXT(255), Nome TEXT(50), Formula TEXT,"
            " Modificabile INTEGER, LimInf DOUBLE, LimSup DOUBLE, Posizione INTEGER, Descrizione TEXT(255));"
            "CREATE TABLE AbacoPontiTermiciVariabili (Nome TEXT(50) PRIMARY KEY, Descrizione TEXT(255), UM TEXT(20),"
            " Decimali INTEGER, LimInf DOUBLE, LimSup DOUBLE, Posizione INTEGER);"
            "INSERT INTO AbacoPontiTermici VALUES ('A.1', 'Angolo', NULL, '{B}*2', '{A}+{B}');"
            "INSERT INTO AbacoPontiTermiciFormule VALUES ('A', '001;', 'A', '', 0, 0, 10, 10, ''),"
            " ('A', '001;', 'B', '{A}*3', 0, 0, 20, 20, '');"
            "INSERT INTO AbacoPontiTermiciVariabili VALUES ('A', 'Spessore', 'cm', 1, 0, 10, 10),"
            " ('B', 'Intermedio', '', 3, NULL, NULL, 20);");
        db::TQXConnection c;
        c.SetConnectionString(db::JetConnectionString(file, ""));
        c.Open();
        QString avviso;
        bool okFuoriCampo = true, okDentro = false;
        AnswerDialog([&](QWidget *modal) {
            auto *d = qobject_cast<TTrasmittanzePontiCENED *>(modal);
            QVERIFY(d);
            auto *e = d->Gruppi[1]->findChild<TqxCurrencyEdit *>();
            QVERIFY(e);
            e->SetEditValue(8.0);
            d->TimerTimer();
            avviso = d->lblAvviso->text();
            okFuoriCampo = d->btnOk->isEnabled();
            e->SetEditValue(2.0);
            d->TimerTimer();
            okDentro = d->btnOk->isEnabled();
            d->btnOk->click();
        });
        TTrasmittanzePontiCENED dialog(c);
        QVERIFY(dialog.Execute(Variant::Null(), "A", true));
        QCOMPARE(avviso, QString("Intermedio: campo di validità [0 - 20]"));
        QVERIFY(!okFuoriCampo);
        QVERIFY(okDentro);
        QCOMPARE(dialog.GetPsiExt().AsFloat(), 8.0);
        QCOMPARE(dialog.GetPsiInt().AsFloat(), 12.0);
        c.Close();
    }
};

KELVO_UI_TEST(AbacoDialogTest);
#include "StruttureArchivioTest.moc"
