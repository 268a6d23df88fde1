// The editor's floors and background commands in the building window, and
// the background dialog driven as a user drives it: loading drawings and
// pictures, the scale and its limits, the measured scale, the origin, the
// opacity, the alignment with the floor below. The dialog holds a plan
// view, so this runs on a virtual display like the editor's own tests.

#include "AnswerDialog.h"
#include "FinestraEdificioProva.h"
#include "LayoutEditorProva.h"
#include "TestPaths.h"
#include "UiTestMain.h"

#include "cad/CADDocument.h"
#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/SelectLayoutShapes.h"
#include "layout/ui/dlgEdificioLayers.h"
#include "layout/KelvoBackgroundImport.h"
#include "layout/ui/dlgLayoutBackground.h"
#include "layout/ui/dlgLayoutSelectLength.h"
#include "layout/ui/frmEdificioLayout.h"

#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::ui::testing;
using kelvo::editor::ui::TEdificioLayoutFrame;
using kelvo::framework::ui::test::AnswerDialog;

namespace {

struct DocumentoSfondo : kelvo::editor::ui::testing::FinestraEdificio {
    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        auto *p = PaginaCorrente<TEdificioLayoutFrame>();
        return p ? p->Editor() : nullptr;
    }
};

std::string Python()
{
    for (const char *p : {"/usr/bin/python3", "/usr/local/bin/python3"})
        if (std::filesystem::exists(p))
            return p;
    return "python3";
}

// Test files: DXF drawings written by ezdxf, pictures by Qt, raw bytes.
struct Files {
    QTemporaryDir dir;
    // The DWG reader of the checkout (scripts/install-deps puts LibreDWG there).
    Files() { qputenv("KELVO_DWG_DIR", QByteArray::fromStdString(std::string(KELVO_SOURCE_DIR) + "/data/dwg")); }
    static QString Fixture(const char *name)
    {
        return QString::fromStdString(std::string(KELVO_SOURCE_DIR) + "/tests/layout/data/backgrounds/") + name;
    }
    QString Dxf(const QString &name, const std::string &body) const
    {
        const std::string script = dir.filePath(name + ".py").toStdString(), out = dir.filePath(name).toStdString();
        std::ofstream(script) << "import ezdxf\ndoc = ezdxf.new('R2010')\nmsp = doc.modelspace()\n"
                              << body << "\ndoc.saveas(r'" << out << "')\n";
        if (std::system((Python() + " " + script + " >/dev/null 2>&1").c_str()) != 0)
            qWarning("ezdxf could not write %s", qPrintable(name));
        return dir.filePath(name);
    }
    QString Picture(const QString &name, int w, int h) const
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(dir.filePath(name));
        return dir.filePath(name);
    }
    QString Bytes(const QString &name, const std::string &bytes) const
    {
        std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << bytes;
        return dir.filePath(name);
    }
};

double Value(framework::ui::TqxCurrencyEdit *e) { return e->EditValue().IsNullOrEmpty() ? 0 : e->EditValue().AsFloat(); }

class LayoutBackgroundTest : public QObject {
    Q_OBJECT
private slots:
    void theFloorsCommandAddsAFloorAndTheEditorStaysModified()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        QVERIFY(e->btnLayers->isEnabled());
        const int before = e->Model().GetFloorCount();
        bool shown = false;
        AnswerDialog([&](QWidget *w) {
            auto *form = qobject_cast<TEdificioLayersForm *>(w);
            if (!form)
                return;
            shown = true;
            form->btnNewClick();
            const int r = form->FocusedRow();
            form->Grid->item(r, 0)->setText("Sottotetto");
            form->Grid->item(r, 1)->setText("9");
            form->btnOkClick();
        });
        programma.Answers = {QMessageBox::No};  // the slab question
        e->btnLayers->trigger();
        Settle();
        QVERIFY(shown);
        QCOMPARE(e->Model().GetFloorCount(), before + 1);
        QCOMPARE(e->cbPiani()->count(), before + 1);
        QCOMPARE(e->cbPiani()->itemText(before), QString("Sottotetto"));
        QVERIFY(e->Modified());
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        QVERIFY(programma.TakeAsked().contains("Si vogliono riassegnare le tipologie di solaio di tutti i locali?"));
        e->ShowFloor(before);
        QCOMPARE(e->CurrentOutline()->Floor, e->Model().GetFloor(before));
    }

    void aDrawingIsLoadedScaledAndPlacedInsideTheLimits()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Files files;
        TLayoutBackground dialog(e);
        dialog.Prepare(e->Model(), e->CurrentBackground());
        dialog.show();
        Settle();
        QVERIFY2(dialog.btnCalcOrigin->isHidden(), "floor 0 has no floor below");
        QVERIFY(!dialog.btnClear->isEnabled());
        QVERIFY(!dialog.btnApply->isEnabled());

        // Extents from (100, 50), 1000 × 500 units.
        QVERIFY(dialog.LoadFile(files.Dxf("pianta.dxf", "msp.add_lwpolyline([(100, 50), (1100, 50), (1100, 550), "
                                                        "(100, 550)], close=True)\nmsp.add_circle((600, 300), 20)")));
        QCOMPARE(dialog.Background().Lines.size(), size_t(4));
        QCOMPARE(dialog.Background().ExtentX, 100.0);
        QCOMPARE(dialog.OriginPosition().X, 100.0);
        QCOMPARE(dialog.OriginPosition().Y, 50.0);
        QCOMPARE(Value(dialog.edRealDimX), 1000.0);
        QCOMPARE(Value(dialog.edOriginY), 50.0);
        QCOMPARE(dialog.lblUMRealDim->text(), QString("unità"));
        QCOMPARE(dialog.gbScala->title(), QString("Scala disegno di sfondo"));
        QVERIFY(dialog.edFileName->text().endsWith("pianta.dxf"));
        QVERIFY(dialog.btnApply->isEnabled());
        dialog.edScale->SetEditValue(Variant(0.01));
        QCOMPARE(dialog.edDimX->DisplayText(), QString("10,000"));
        QCOMPARE(dialog.edDimY->DisplayText(), QString("5,000"));

        // Refused files leave the drawing as it was.
        for (auto [file, message] :
             {std::pair{files.Bytes("pianta.dwg", "AC1027" + std::string(64, '\1')),
                        QString("Formato del file non valido.")},
              {files.Bytes("corto.png", "abc"), QString("Formato del file non valido.")}}) {
            programma.TakeAsked();
            QVERIFY(!dialog.LoadFile(file));
            // The message names the file.
            QVERIFY(programma.TakeAsked().contains(
                QString::fromStdString(model::BackgroundFileMessage(file.toStdString(), message.toStdString()))));
            QCOMPARE(dialog.Background().Lines.size(), size_t(4));
            QVERIFY(dialog.edFileName->text().endsWith("pianta.dxf"));
        }

        // A drawing with a damaged entity loads without it, and says so naming the file.
        {
            const QString guasto = QString::fromStdString(std::string(KELVO_SOURCE_DIR) +
                                                          "/tests/layout/data/faults-5/dxf-one-line-dropped-2-of-13-lines.dxf");
            programma.TakeAsked();
            QVERIFY(dialog.LoadFile(guasto));
            QCOMPARE(dialog.Background().Lines.size(), size_t(12));
            QVERIFY(programma.TakeAsked().contains(
                QString::fromStdString(model::UnreadEntitiesMessage(guasto.toStdString(), {10, 1}))));
        }

        // A drawing too wide for the layout at this scale gets the largest scale that fits.
        dialog.edScale->SetEditValue(Variant(1.0));
        QVERIFY(dialog.LoadFile(files.Dxf("largo.dxf", "msp.add_line((0, 0), (200000, 10))")));
        QCOMPARE(Value(dialog.edScale), 0.536);
        // One too wide even at the smallest scale is dropped.
        programma.TakeAsked();
        const QString enorme = files.Dxf("enorme.dxf", "msp.add_line((0, 0), (2000000000, 10))");
        dialog.LoadFile(enorme);
        QVERIFY(programma.TakeAsked().contains(QString::fromStdString(
            model::BackgroundFileMessage(QFileInfo(enorme).absoluteFilePath().toStdString(),
                                         "Non è possibile usare questo disegno poiché è troppo esteso."))));
        QVERIFY(dialog.Background().IsEmpty());
        QVERIFY(!dialog.btnClear->isEnabled());

        // A metafile is a picture: its size in pixels, the labels in pixels.
        for (const char *name : {"pianta.wmf", "pianta.emf"}) {
            QVERIFY2(dialog.LoadFile(Files::Fixture(name)), name);
            QCOMPARE(dialog.Background().GetKind(), 1);
            QCOMPARE(Value(dialog.edRealDimX), 480.0);
            QCOMPARE(Value(dialog.edRealDimY), 360.0);
            QCOMPARE(dialog.lblUMRealDim->text(), QString("pixel"));
            QVERIFY(dialog.edFileName->text().endsWith(name));
        }

        // A picture: stored at 1024 pixels at most, the labels in pixels.
        QVERIFY(dialog.LoadFile(files.Picture("foto.png", 2000, 500)));
        QCOMPARE(dialog.Background().Width, 1024.0);
        QCOMPARE(dialog.Background().Height, 256.0);
        QCOMPARE(dialog.lblUMRealDim->text(), QString("pixel"));
        QCOMPARE(dialog.lblUMOrigin->text(), QString("pixel"));
        QCOMPARE(dialog.lblScala->text(), QString("1 pixel dell'immagine equivale a"));
        QCOMPARE(dialog.gbScala->title(), QString("Scala immagine di sfondo"));

        dialog.btnClearClick();
        QVERIFY(dialog.Background().IsEmpty());
        QVERIFY(dialog.edFileName->text().isEmpty());
    }

    void appliedTheFloorKeepsTheBackgroundAndTheDialogShowsItAgain()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Files files;
        model::TKelvoFloor *floor = e->CurrentBackground()->Floor;
        {
            TLayoutBackground dialog(e);
            dialog.Prepare(e->Model(), e->CurrentBackground());
            dialog.show();
            QVERIFY(dialog.LoadFile(files.Dxf("p.dxf", "msp.add_line((100, 50), (300, 150))")));
            dialog.edScale->SetEditValue(Variant(0.02));
            dialog.edAlpha->setValue(50);
            dialog.MoveOrigin({150, 60, 0});
            QCOMPARE(Value(dialog.edOriginX), 150.0);
            QCOMPARE(Value(dialog.edOriginY), 60.0);
            dialog.btnApplyClick();
            QVERIFY(!dialog.btnApply->isEnabled());
        }
        QCOMPARE(floor->Background.Alpha, uint8_t(127));
        QCOMPARE(floor->Background.Scale, 0.02);
        QCOMPARE(floor->Background.Left, 150.0);
        QCOMPARE(floor->Background.ExtentY, 50.0);
        // The editor's shape lies where the drawing's corner falls: (E - O) × s.
        QCOMPARE(e->CurrentBackground()->DocOrigin().X, (100 - 150) * 0.02);

        TLayoutBackground again(e);
        again.Prepare(e->Model(), e->CurrentBackground());
        QCOMPARE(again.edAlpha->value(), 50);
        QCOMPARE(Value(again.edScale), 0.02);
        QCOMPARE(again.edFileName->text(), QString("<Disegno caricato>"));
        QCOMPARE(again.OriginPosition().X, 150.0);
        QVERIFY(!again.btnApply->isEnabled());
    }

    void theBackgroundCommandMarksTheEditorModified()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Files files;
        const QString file = files.Dxf("p.dxf", "msp.add_line((0, 0), (400, 300))");
        bool shown = false;
        AnswerDialog([&](QWidget *w) {
            auto *dialog = qobject_cast<TLayoutBackground *>(w);
            if (!dialog)
                return;
            shown = true;
            dialog->LoadFile(file);
            dialog->btnOKClick();
        });
        e->btnBackground->trigger();
        Settle();
        QVERIFY(shown);
        QVERIFY(!e->CurrentBackground()->Floor->Background.IsEmpty());
        QVERIFY(e->Modified());
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
    }

    void aMeasuredSegmentSetsTheScale()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Files files;
        TLayoutBackground dialog(e);
        dialog.Prepare(e->Model(), e->CurrentBackground());
        dialog.show();
        QVERIFY(dialog.LoadFile(files.Dxf("p.dxf", "msp.add_line((0, 0), (1000, 500))")));
        TCADDocument &doc = dialog.CADDocument();
        dialog.btnSelectScaleClick();
        QVERIFY(dynamic_cast<TScaleLineShape *>(doc.InsertingShape()));
        doc.SetState(stIdle);

        auto measure = [&](double length, std::function<void(TLayoutSelectLengthForm *)> answer) {
            auto *line = new TScaleLineShape(&doc);
            doc.AddShape(line);
            line->SetLine({0, 0, 0}, {length, 0, 0}, false);
            bool asked = false;
            AnswerDialog([&](QWidget *w) {
                if (auto *f = qobject_cast<TLayoutSelectLengthForm *>(w)) {
                    asked = true;
                    QCOMPARE(f->lblUM->text(), QString("unità"));
                    answer(f);
                }
            });
            doc.OnShapeInsertClosed(&doc, line);
            Settle();
            return asked;
        };
        QVERIFY(measure(250, [](TLayoutSelectLengthForm *f) {
            f->edLength->setText("5");
            f->btnOKClick();
        }));
        QCOMPARE(Value(dialog.edScale), 0.02);
        QVERIFY(measure(250, [](TLayoutSelectLengthForm *f) { f->reject(); }));
        QCOMPARE(Value(dialog.edScale), 0.02);  // Annulla keeps the scale
        // A segment of no length asks nothing and changes nothing.
        QTest::qWait(50);
        QVERIFY(!measure(0, [](TLayoutSelectLengthForm *f) { f->reject(); }));
        QTest::qWait(2200);  // the unanswered poll gives up
        QCOMPARE(Value(dialog.edScale), 0.02);
    }

    void twoPointsAlignTheBackgroundWithTheFloorBelowAndEscapeEndsIt()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Files files;
        // A second floor, and on the ground floor a drawing at 0.02 m a unit.
        model::TKelvoManager &m = e->Model();
        m.BeginUpdate();
        model::TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
        f1->Descrizione = "Primo";
        f1->SetQuota(3);
        m.EndUpdate();
        model::TBackground &b0 = m.GetFloor(0)->Background;
        b0.AddLine(0, 0, 0, 500, 0);
        b0.Width = 500, b0.Height = 1, b0.Scale = 0.02, b0.Alpha = 127;
        e->RefreshLayout();
        e->ShowFloor(1);
        QCOMPARE(e->CurrentBackground()->Floor, f1);

        TLayoutBackground dialog(e);
        dialog.Prepare(m, e->CurrentBackground());
        dialog.show();
        Settle();
        QVERIFY(dialog.PrevShape());
        QCOMPARE(dialog.PrevScale(), 0.02);
        QVERIFY(dialog.LoadFile(files.Dxf("primo.dxf", "msp.add_line((1000, 1000), (1500, 1000))")));
        dialog.edScale->SetEditValue(Variant(0.02));
        QVERIFY(!dialog.btnCalcOrigin->isHidden());
        QVERIFY(dialog.btnCalcOrigin->isEnabled());

        TCADDocument &doc = dialog.CADDocument();
        auto pick = [&](const TVector3 &p) {
            TCADShape *s = doc.InsertingShape();
            QVERIFY(dynamic_cast<TPointShape *>(s));
            QCOMPARE(int(doc.State()), int(stInsert));
            // The point as a click leaves it.
            std::unique_ptr<TCADShape> point(new TPointShape(&doc));
            auto *raw = static_cast<TPointShape *>(point.release());
            doc.AddShape(raw);
            raw->SetDocBounds(p, ZeroVector);
            doc.OnShapeInsertClosed(&doc, raw);
            Settle();
        };

        programma.TakeAsked();
        dialog.btnCalcOriginClick();
        QVERIFY(programma.TakeAsked().first().startsWith("Questa funzione permette di allineare"));
        QCOMPARE(dialog.AlignStep(), 1);
        QVERIFY(dialog.pnlDati->isHidden());
        QVERIFY(dialog.pnlBottom->isHidden());
        QVERIFY(!dialog.pnlHeader->isHidden());
        QVERIFY(dialog.pnlHeader->text().contains("primo punto sul layout del piano inferiore"));
        QVERIFY(!dialog.FloorLayer()->On());
        QVERIFY(dialog.PrevLayer()->On());
        QVERIFY(!dialog.Origin()->Visible());

        pick({100, 0, 0});  // on the drawing below: 2 m into the layout
        QCOMPARE(dialog.AlignStep(), 2);
        QCOMPARE(dialog.PrevPoint().X, 2.0);
        QVERIFY(dialog.pnlHeader->text().contains("secondo punto sul layout del piano corrente"));
        QVERIFY(dialog.FloorLayer()->On());
        pick({1250, 1000, 0});
        QCOMPARE(dialog.AlignStep(), 0);
        QVERIFY(programma.TakeAsked().first().startsWith("Allineamento completato"));
        // (Q × s − P) / s
        QCOMPARE(Value(dialog.edOriginX), (1250 * 0.02 - 2) / 0.02);
        QCOMPARE(Value(dialog.edOriginY), 1000.0);
        QVERIFY(!dialog.pnlDati->isHidden());
        QVERIFY(!dialog.pnlBottom->isHidden());
        QVERIFY(dialog.pnlHeader->isHidden());
        QVERIFY(dialog.Origin()->Visible());

        // Escape while the first point is awaited ends the procedure.
        dialog.btnCalcOriginClick();
        QCOMPARE(dialog.AlignStep(), 1);
        dialog.CADCanvas->setFocus();
        QTest::keyClick(dialog.CADCanvas, Qt::Key_Escape);
        Settle();
        QCOMPARE(dialog.AlignStep(), 0);
        QVERIFY(!dialog.pnlDati->isHidden());
        QVERIFY(dialog.FloorLayer()->On());
        QVERIFY(!dialog.PrevLayer()->On());
    }

    void aFloorBelowWithoutBackgroundShowsItsWallsInMetres()
    {
        Programma programma;
        DocumentoSfondo d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        model::TKelvoManager &m = e->Model();
        m.BeginUpdate();
        model::TKelvoFloor *f0 = m.GetFloor(0);
        for (auto [x1, y1, x2, y2] : {std::array<double, 4>{2, 1, 8, 1}, {8, 1, 8, 5}})
            f0->AddWall(model::TKelvoWall::MakeOutline({model::MetersToGrid(x1), model::MetersToGrid(y1)},
                                                      {model::MetersToGrid(x2), model::MetersToGrid(y2)}, false, 0.3),
                        nullptr, 0, 0);
        model::TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
        f1->SetQuota(3);
        m.EndUpdate();
        e->RefreshLayout();
        e->ShowFloor(1);
        TLayoutBackground dialog(e);
        dialog.Prepare(m, e->CurrentBackground());
        QVERIFY(dialog.PrevShape());
        QCOMPARE(dialog.PrevScale(), 1.0);
        // The outline's box: the walls' outer edges, in metres.
        QVERIFY(std::fabs(dialog.PrevShape()->DocOrigin().X - 1.7) < 0.31);
        QVERIFY(std::fabs(dialog.PrevShape()->DocOrigin().Y - 1.0) < 0.31);
        QVERIFY(std::fabs(dialog.PrevShape()->DocSize().X - 6.3) < 0.61);
        QVERIFY(!dialog.PrevShape()->IsInExtents());
        QVERIFY(!dialog.btnCalcOrigin->isHidden());
        QVERIFY2(!dialog.btnCalcOrigin->isEnabled(), "nothing to align before a background is loaded");
    }
};

KELVO_UI_TEST(LayoutBackgroundTest);

} // namespace

#include "LayoutBackgroundTest.moc"
