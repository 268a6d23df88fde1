// The floor-plan editor's main path as a user walks it with the mouse: four
// walls of one structure drawn corner to corner, an inner wall, two rooms,
// a window, the rooms' zones, and the building in 3D.

#include "FinestraEdificioProva.h"
#include "LayoutEditorProva.h"
#include "UiTestMain.h"

#include "archives/ui/frmArchiveFinestre.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmRibbon.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoRoofs.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/FrameLayoutLocale.h"
#include "layout/ui/dlgLayoutDatiSolai.h"
#include "layout/KelvoShapes3D.h"
#include "layout/ui/frmEdificio3D.h"
#include "layout/ui/frmEdificioLayout.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QTest>

#include <cmath>
#include <map>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::ui::testing;
using kelvo::editor::ui::TEdificioLayoutFrame;
namespace test = kelvo::framework::ui::test;

namespace {

// A project with an outer wall, an inner wall, a window and two zones.
struct PercorsoDocumento : kelvo::editor::ui::testing::FinestraEdificio {
    int muro = 0, tramezzo = 0, solaio = 0, tetto = 0, finestra = 0, giorno = 0, notte = 0;

    PercorsoDocumento()
    {
        if (!form)
            return;
        // The rooms are described in the floor plan.
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName("CAD").SetValue(Variant(true));
        doc->DatiGenerali.Post();
        muro = Elemento(document::tree::kPareti, 50, "Muro esterno", "Strutture",
                        {{"Tipologia", Variant(0)}, {"Spessore", Variant(30.0)}, {"U", Variant(0.3)}});
        tramezzo = Elemento(document::tree::kPareti, 50, "Tramezzo", "Strutture",
                            {{"Tipologia", Variant(1)}, {"Spessore", Variant(10.0)}, {"U", Variant(1.1)}});
        solaio = Elemento(document::tree::kSolai, 50, "Solaio in laterocemento", "Strutture",
                          {{"Tipologia", Variant(4)}, {"Spessore", Variant(25.0)}, {"U", Variant(0.8)}});
        tetto = Elemento(document::tree::kSolai, 50, "Tetto in legno", "Strutture",
                         {{"Tipologia", Variant(6)}, {"Spessore", Variant(30.0)}, {"U", Variant(0.25)}});
        finestra = Elemento(document::tree::kFinestre, 53, "Finestra 120", "Finestre",
                            {{"Tipologia", Variant(0)}, {"Larghezza", Variant(1.2)}, {"AreaTotale", Variant(1.8)},
                             {"Uws", Variant(1.4)}});
        Focus(document::tree::kEdifici);
        Menu("btnNuovoEdificio", "Palazzina A");
        Menu("btnNuovoSubalterno", "Interno 1");
        giorno = Menu("btnNuovaZona", "Zona giorno");
        Focus(NodeOfKind(document::tree::kSubalterno));
        notte = Menu("btnNuovaZona", "Zona notte");
        form->TreeForm()->DBTree.RefreshTree();
        test::TestProgram::Settle();
    }

    // A project item behind a tree node, written past the tree's dataset.
    int Elemento(int folderKind, int kind, const char *name, const std::string &table,
                 const std::vector<std::pair<std::string, Variant>> &fields)
    {
        const Variant folder = db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", folderKind);
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, 100, ?, ?)",
                          Variant::Array({folder, Variant(kind), Variant(name)}));
        const int id = db::LookupValue(doc->Connection, "SELECT MAX(ID) FROM Tree").AsInteger();
        std::string columns = "ID", marks = "?";
        std::vector<Variant> values{Variant(id)};
        for (const auto &[field, value] : fields) {
            columns += ", " + field;
            marks += ", ?";
            values.push_back(value);
        }
        db::ExecSQLParams(doc->Connection, "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")",
                          Variant::Array(values));
        for (db::TDataSet *ds : {&doc->Finestre, &doc->Strutture, &doc->PontiTermici, &doc->Zone})
            db::RequeryDataSet(*ds);
        return id;
    }

    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        auto *p = PaginaCorrente<TEdificioLayoutFrame>();
        return p ? p->Editor() : nullptr;
    }
};

// The mouse on the plan, at a point of the drawing.
struct Mouse {
    TEdificioLayoutForm *e;
    TCADGLCanvas *canvas() const { return e->CADCanvas(); }
    QPoint At(double x, double y) const
    {
        const TPoint p = canvas()->WorldToClient({x, y, 0});
        return {p.X, p.Y};
    }
    // Sent at once: the test's moves through the window system would arrive after the clicks.
    void Move(double x, double y) const
    {
        const QPointF p = At(x, y);
        QMouseEvent move(QEvent::MouseMove, p, canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        Settle();
    }
    void Click(double x, double y, Qt::MouseButton button = Qt::LeftButton) const
    {
        // A move first, as a hand brings the pointer there: the object snap follows the moves.
        Move(x, y);
        QTest::mouseClick(canvas(), button, Qt::NoModifier, At(x, y));
        Settle();
    }
    void Key(Qt::Key key) const
    {
        QTest::keyClick(canvas(), key);
        Settle();
    }
};

// Picks an item of the archive window that the command opened, as the user does.
template <class Archive>
bool Importa(int id)
{
    auto *archive = dynamic_cast<Archive *>(framework::ui::CurrentArchiveForm());
    if (!archive || !archive->Tree->UserFocus(archive->Tree->Data().FindNodeByKey(id)))
        return false;
    archive->btnImport->Click();
    Settle();
    return true;
}

template <class Shape>
std::vector<Shape *> ShapesOf(TCADDocument &doc)
{
    std::vector<Shape *> out;
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        if (auto *s = dynamic_cast<Shape *>(doc.GetShape(i)))
            out.push_back(s);
    return out;
}

// With KELVO_WALK_SHOTS set to a folder, the screen at each step as a picture there, to look at.
void Shot(const char *name)
{
    const QString folder = qEnvironmentVariable("KELVO_WALK_SHOTS");
    if (folder.isEmpty())
        return;
    Settle();
    if (QWindow *w = QGuiApplication::focusWindow())
        w->screen()->grabWindow(0).save(folder + "/" + name + ".png");
}

bool SamePoint(const TVector3 &a, const TVector3 &b) { return std::abs(a.X - b.X) < 1e-6 && std::abs(a.Y - b.Y) < 1e-6; }

// The plan's window at full size, off its backstage (a new document's window
// opens on it), showing box and snapping to the 10 cm grid, which puts the
// clicks on round points.
void ApriPianta(PercorsoDocumento &d, TEdificioLayoutForm &e, const TBox &box)
{
    QWidget *top = d.window->window();
    top->resize(1400, 900);
    top->move(0, 0);
    top->raise();
    top->activateWindow();
    Settle();
    if (d.window->BackstageView->IsShown())
        d.window->BackstageView->Hide();
    Settle();
    e.CADDocument().SetSnapToGrid(true);
    e.CADDocument().SnapSize = 0.1;
    e.CADCanvas()->ZoomToBox(box, true);
    Settle();
}

class LayoutWalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void fourWallsAnInnerWallTwoRoomsAWindowTheirZonesAndThe3DView()
    {
        Programma programma;
        PercorsoDocumento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        // The plan shows 0..10 m.
        ApriPianta(d, *e, TBox{{-1, -1, 0}, {11, 9, 0}});
        Mouse mouse{e};

        // "Nuova parete": the structure once, then the outline corner to corner.
        e->btnAddWall->Click();
        Settle();
        Shot("archive");
        QVERIFY(Importa<archives::ui::TArchiveStruttureForm>(d.muro));
        Shot("imported");
        QVERIFY(!framework::ui::CurrentArchiveForm());
        const std::vector<TVector3> corners{{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {0, 6, 0}};
        mouse.Click(0, 0);
        for (int i = 1; i <= 4; ++i)
            mouse.Click(corners[size_t(i % 4)].X, corners[size_t(i % 4)].Y);
        Shot("walls");
        mouse.Key(Qt::Key_Escape);
        // No chooser came back in between, and each wall starts where the one before ends.
        QVERIFY(!framework::ui::CurrentArchiveForm());
        std::vector<TCADWall *> walls = ShapesOf<TCADWall>(doc);
        QCOMPARE(int(walls.size()), 4);
        for (size_t i = 0; i < 4; ++i) {
            QVERIFY2(SamePoint(walls[i]->GetCorner(0), corners[i]), qPrintable(QString("wall %1 start").arg(i)));
            QVERIFY2(SamePoint(walls[i]->GetCorner(1), corners[(i + 1) % 4]), qPrintable(QString("wall %1 end").arg(i)));
            QCOMPARE(walls[i]->Model ? walls[i]->Model->ID_Struttura() : -1, d.muro);
        }
        QCOMPARE(doc.State(), stIdle);
        QVERIFY(e->btnSelect->isChecked());

        // An inner wall splits the outline into two rooms.
        e->btnAddWall->Click();
        Settle();
        QVERIFY(Importa<archives::ui::TArchiveStruttureForm>(d.tramezzo));
        mouse.Click(4, 0);
        mouse.Click(4, 6);
        mouse.Key(Qt::Key_Escape);
        QCOMPARE(int(ShapesOf<TCADWall>(doc).size()), 5);

        // Two rooms, one click each.
        e->btnAddRoom->Click();
        Settle();
        mouse.Click(2, 3);
        mouse.Click(6, 3);
        mouse.Key(Qt::Key_Escape);
        Shot("rooms");
        std::vector<TCADRoom *> rooms = ShapesOf<TCADRoom>(doc);
        QCOMPARE(int(rooms.size()), 2);
        for (TCADRoom *r : rooms) {
            QVERIFY(r->Model && r->Model->NetRegion());
            QVERIFY(r->GetArea() > 10);
        }

        // A window on the south wall.
        e->btnAddWindow->Click();
        Settle();
        QVERIFY(Importa<archives::ui::TArchiveFinestreForm>(d.finestra));
        mouse.Click(2, 0.15);
        Shot("window");
        mouse.Key(Qt::Key_Escape);
        std::vector<TCADWindow *> windows = ShapesOf<TCADWindow>(doc);
        QCOMPARE(int(windows.size()), 1);
        QCOMPARE(windows[0]->MagnetHost(), static_cast<TCADShape *>(walls[0]));

        // Each room is selected by a click inside it, and takes its zone on its page.
        const int zones[] = {d.giorno, d.notte};
        const QPointF seeds[] = {{1.5, 4.5}, {6.5, 4.5}};
        for (int i = 0; i < 2; ++i) {
            mouse.Click(seeds[i].x(), seeds[i].y());
            QCOMPARE(doc.GetSelectedCount(), 1);
            auto *room = dynamic_cast<TCADRoom *>(doc.GetSelectedShape(0));
            QVERIFY2(room, qPrintable(QString("room %1 not selected").arg(i)));
            auto *page = qobject_cast<TDatiLayoutLocale *>(e->MultiPage()->CurrentPage());
            QVERIFY(page);
            page->cbZona->setCurrentIndex(page->cbZona->findData(zones[i]));
            Settle();
            QCOMPARE(room->Model->ID_Zona, zones[i]);
            Shot(i ? "zone2" : "zone1");
        }

        // The second room's slabs: its ceiling takes the slab structure, as the user picks it in the grid.
        auto *page = qobject_cast<TDatiLayoutLocale *>(e->MultiPage()->CurrentPage());
        QVERIFY(page && page->btnSolai->isEnabled());
        auto *room = dynamic_cast<TCADRoom *>(doc.GetSelectedShape(0));
        QVERIFY(room);
        bool chosen = false;
        QString slabsTitle;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TLayoutDatiSolaiForm *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            Settle();
            slabsTitle = dialog->windowTitle();
            Shot("slabs");
            // Every column's caption reads in full.
            for (QTableWidget *grid : {dialog->View1, dialog->View2})
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QString caption = grid->horizontalHeaderItem(c)->text();
                    if (grid->horizontalHeader()->sectionSize(c) < grid->fontMetrics().horizontalAdvance(caption))
                        slabsTitle += " [" + caption + " cut]";
                }
            if (dialog->View1->rowCount() == 1) {
                QComboBox *structure = dialog->CellCombo(TSlabSide::Above, 0, TLayoutDatiSolaiForm::colStruttura);
                if (structure) {
                    const int i = structure->findData(d.solaio);
                    structure->setCurrentIndex(i);
                    emit structure->activated(i);
                    Settle();
                    Shot("slabs-chosen");
                    chosen = i >= 0;
                    if (structure->width() < structure->sizeHint().width())
                        slabsTitle += " [" + structure->currentText() + " cut]";
                }
            }
            dialog->btnOk->click();
        });
        page->btnSolai->click();
        Settle();
        QCOMPARE(slabsTitle, QString("Solai del locale %1").arg(QString::fromStdString(room->Model->Nome())));
        QVERIFY(chosen);
        model::TKelvoManager &layout = e->Storage()->Model();
        int ceilings = 0;
        for (int i = 0; i < layout.GetSolaioCount(); ++i) {
            const model::TSolaio &s = layout.GetSolaio(i);
            if (s.Locale1 == room->Model) {
                ++ceilings;
                QCOMPARE(s.ID_Struttura, d.solaio);
                QCOMPARE(s.Spessore, 0.25);
            }
        }
        QCOMPARE(ceilings, 1);

        // A roof over the outline, closed on its first corner as the walls were:
        // it takes its structure's thickness at once, so the rooms under it
        // have the volumes the calculation reads, the same once the layout is
        // read again.
        e->btnAddRoof->Click();
        Settle();
        QVERIFY(Importa<archives::ui::TArchiveStruttureForm>(d.tetto));
        for (const TVector3 &c : corners)
            mouse.Click(c.X, c.Y);
        mouse.Click(corners[0].X, corners[0].Y);
        Shot("roof");
        // Inserted; the tool waits for the next roof.
        std::vector<TCADRoof *> roofs = ShapesOf<TCADRoof>(doc);
        mouse.Key(Qt::Key_Escape);
        QCOMPARE(doc.State(), stIdle);
        QCOMPARE(int(roofs.size()), 1);
        QVERIFY(roofs[0]->Model);
        QCOMPARE(roofs[0]->Model->Thickness(), 0.3);
        std::map<std::string, double> volumes;
        for (TCADRoom *r : ShapesOf<TCADRoom>(doc)) {
            QVERIFY(r->Model->GetVolume() > 0);
            volumes[r->Model->Nome()] = r->Model->GetVolume();
        }
        e->RefreshLayout();
        Settle();
        QCOMPARE(int(ShapesOf<TCADRoom>(doc).size()), 2);
        for (TCADRoom *r : ShapesOf<TCADRoom>(doc))
            QVERIFY2(std::abs(r->Model->GetVolume() - volumes[r->Model->Nome()]) < 1e-9,
                     qPrintable(QString("%1: %2 drawn, %3 read again")
                                    .arg(QString::fromStdString(r->Model->Nome()))
                                    .arg(volumes[r->Model->Nome()])
                                    .arg(r->Model->GetVolume())));

        // The building in 3D: the view opens on the drawing and closes.
        QPointer<TEdificio3DForm> view;
        int faces = 0;
        QTimer::singleShot(0, [&] {
            view = dynamic_cast<TEdificio3DForm *>(QApplication::activeModalWidget());
            if (!view)
                return;
            Settle();
            Shot("3d");
            for (int i = 0; i < view->CADDocument().GetShapeCount(); ++i)
                if (auto *s = dynamic_cast<model::TKelvoShape3D *>(view->CADDocument().GetShape(i)))
                    faces += s->FaceCount();
            view->close();
        });
        e->btnVista3D->Click();
        Settle();
        QVERIFY(view.isNull() || !view->isVisible());
        QVERIFY(faces > 0);
        // Back on the plan, its ribbon tab is there.
        framework::ui::TRibbonTab *tab = e->FindMergedTab("PROGETTAZIONE");
        QVERIFY(tab && tab->Context());
        QVERIFY(tab->Context()->Visible());
    }

    // The outline drawn on the rooms' side, the bodies outside, as one chain
    // that ends on its first corner: every corner is joined and each room has
    // its area, the one at the first corner too.
    void aChainOnTheInnerOutlineClosedOnItsFirstCornerGivesEveryRoomItsArea()
    {
        Programma programma;
        PercorsoDocumento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        TCADDocument &doc = e->CADDocument();
        ApriPianta(d, *e, TBox{{-2, -2, 0}, {12, 12, 0}});
        Mouse mouse{e};
        e->btnAddWall->Click();
        Settle();
        QVERIFY(Importa<archives::ui::TArchiveStruttureForm>(d.muro));
        // The first wall's pointer taken out of the outline by more than a
        // grid step gives its body that side, and the chain follows it; the
        // later corners reached from a hair inside (snapped onto them) change
        // nothing.
        struct Passo {
            QPointF along, corner;
        };
        const Passo passi[] = {{{5, -0.5}, {10, -0.03}}, {{10, 5}, {9.97, 10}}, {{5, 10}, {0, 9.97}}, {{0, 5}, {0.03, 0}}};
        mouse.Click(0, 0);
        for (const Passo &p : passi) {
            mouse.Move(p.along.x(), p.along.y());
            mouse.Click(p.corner.x(), p.corner.y());
        }
        mouse.Key(Qt::Key_Escape);
        std::vector<TCADWall *> walls = ShapesOf<TCADWall>(doc);
        QCOMPARE(int(walls.size()), 4);
        for (TCADWall *w : walls)
            QCOMPARE(int(w->Side), 1);
        // An inner wall makes two rooms of it.
        e->btnAddWall->Click();
        Settle();
        QVERIFY(Importa<archives::ui::TArchiveStruttureForm>(d.tramezzo));
        mouse.Click(4, 0);
        mouse.Click(4, 10);
        mouse.Key(Qt::Key_Escape);
        e->btnAddRoom->Click();
        Settle();
        mouse.Click(1, 1);
        mouse.Click(8, 8);
        mouse.Key(Qt::Key_Escape);
        Shot("inner-outline");
        std::vector<TCADRoom *> rooms = ShapesOf<TCADRoom>(doc);
        QCOMPARE(int(rooms.size()), 2);
        double total = 0;
        for (TCADRoom *r : rooms) {
            QVERIFY2(r->GetArea() > 35, qPrintable(QString("room area %1").arg(r->GetArea())));
            total += r->GetArea();
        }
        // 10 x 10 less the inner wall's 0.1 x 10.
        QVERIFY2(std::abs(total - 99) < 1e-6, qPrintable(QString::number(total)));

        // "Elimina" on the west wall: the plan shows it gone at once, without
        // another click, and the room it closed says why it has no area.
        auto wallShown = [&] {
            Settle();
            const QImage frame = e->CADCanvas()->grabFramebuffer();
            const QPoint p = mouse.At(-0.2, 5);
            const QColor c = frame.pixelColor(p * frame.devicePixelRatio());
            return c.green() > c.red() + 40;
        };
        QVERIFY(wallShown());
        TCADWall *west = nullptr;
        for (TCADWall *w : ShapesOf<TCADWall>(doc))
            if (std::abs(w->GetCorner(0).X) < 1e-6 && std::abs(w->GetCorner(1).X) < 1e-6)
                west = w;
        QVERIFY(west);
        doc.ClearSelection();
        doc.ToggleSelection(west);
        Settle();
        e->btnDelete->Click();
        QCOMPARE(int(ShapesOf<TCADWall>(doc).size()), 4);
        QVERIFY(!wallShown());
        TCADRoom *open = nullptr;
        for (TCADRoom *r : ShapesOf<TCADRoom>(doc))
            if (r->GetArea() == 0)
                open = r;
        QVERIFY(open);
        doc.ClearSelection();
        doc.ToggleSelection(open);
        Settle();
        auto *page = qobject_cast<TDatiLayoutLocale *>(e->MultiPage()->CurrentPage());
        QVERIFY(page);
        QVERIFY(page->lblSenzaContorno->isVisible());
    }

    // A project without doors or thermal bridges: their tools say that they
    // must be brought into the project first, instead of a list with one
    // unnamed row. The property panel opens wide enough to read, and keeps
    // the width the user gives it.
    void emptyListsSaySoAndThePanelKeepsItsWidth()
    {
        Programma programma;
        PercorsoDocumento d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        QStringList told;
        const framework::ui::TMessageHandler previous =
            framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &r) {
                told << r.Text;
                return QMessageBox::Ok;
            });
        e->btnAddDoor->Click();
        Settle();
        QVERIFY(!framework::ui::CurrentArchiveForm());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].startsWith("Il progetto non contiene ancora porte"), qPrintable(told[0]));
        QVERIFY(e->btnSelect->isChecked());
        // The walls are there: their list opens.
        e->btnAddWall->Click();
        Settle();
        QVERIFY(framework::ui::CurrentArchiveForm());
        QCOMPARE(told.size(), 1);
        framework::ui::CurrentArchiveForm()->close();
        Settle();
        framework::ui::SetMessageHandler(previous);

        auto *splitter = e->findChild<QSplitter *>();
        QVERIFY(splitter);
        QVERIFY2(splitter->sizes().value(1) >= 420, qPrintable(QString::number(splitter->sizes().value(1))));
        splitter->setSizes({700, 520});
        emit splitter->splitterMoved(700, 1);
        TEdificioLayoutForm other(nullptr, e->Storage());
        other.resize(1300, 800);
        other.show();
        Settle();
        auto *kept = other.findChild<QSplitter *>();
        QVERIFY(kept);
        QCOMPARE(kept->sizes().value(1), 520);
    }
};

KELVO_UI_TEST(LayoutWalkthroughTest);

} // namespace

#include "LayoutWalkthroughTest.moc"
