/*
 * Runs a modal dialog that edits the slabs of one room in two grids, one towards the floor above
 * and one towards the floor below. Prepare reads the pick lists from the database, copies the
 * slabs into row vectors and builds the cells from them. Each combo box writes its choice back
 * into its row, found by side and row number, and a new structure also rebuilds the row's other
 * editors. The edited rows are handed to ApplySlabRows only when OK is pressed.
 */
#include "layout/ui/dlgLayoutDatiSolai.h"

#include "document/dmDocument.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

namespace {

// Ends in an open AND, so the caller must append a condition. The first parameter is Tree.Tipo and
// those of the appended condition follow it.
constexpr const char *kStructures =
    "SELECT Strutture.ID, Tree.Nome FROM Strutture INNER JOIN Tree ON Tree.ID = Strutture.ID WHERE (Tree.Tipo = ?) AND ";
// Lists zones without a parent, leaving out two values of Tipo. A zone whose Tipo is null is left
// out as well, because a comparison with null is not true in SQL.
constexpr const char *kZones =
    "SELECT [Zone].ID, [Zone].Riscaldata, Tree.Nome FROM [Zone] INNER JOIN Tree ON Tree.ID = [Zone].ID "
    "WHERE ([Zone].ParentID IS NULL) AND ([Zone].Tipo <> ?) AND ([Zone].Tipo <> ?) ORDER BY Tree.Nome";
// The order matters: a row stores the position plus one, so "Medio", at position 1, is stored as
// 2.
const char *const kColours[] = {"Chiaro", "Medio", "Scuro"};

// Builds an empty grid; structureCaption is the one heading that differs between the two sides.
QTableWidget *MakeGrid(QWidget *parent, const char *name, const char *structureCaption)
{
    auto *g = new QTableWidget(0, TLayoutDatiSolaiForm::colCount, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({"Locale adiacente", "Area [m²]", QString::fromUtf8(structureCaption), "Colore",
                                  "Zona adiacente"});
    // The lists share the room the fixed columns leave, so that structure and zone names read in full.
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(TLayoutDatiSolaiForm::colStruttura, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(TLayoutDatiSolaiForm::colZona, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionsMovable(false);
    g->horizontalHeader()->setSectionsClickable(false);
    g->verticalHeader()->setVisible(false);
    // The grid row number is also the index into the row vector. Sorting the view would make a
    // combo box write into another slab's row.
    g->setSortingEnabled(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setMinimumHeight(110);
    return g;
}

// The item can be selected but not edited in place. The caller passes it to setItem, which takes
// ownership of it.
QTableWidgetItem *ReadOnlyItem(const QString &text, bool shaded)
{
    auto *it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (shaded)
        it->setBackground(QApplication::palette().color(QPalette::Button));
    return it;
}

// Null and empty read as 0. In the combo lookups an id that matches no entry gives index -1, which
// shows a blank box.
int IntOf(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }

} // namespace

// Creates the grids with headings but no rows, so Prepare must run before the dialog has anything
// to show.
TLayoutDatiSolaiForm::TLayoutDatiSolaiForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("LayoutDatiSolaiForm");
    setWindowTitle("Solai");
    auto *root = new QVBoxLayout(this);
    auto *g1 = new QGroupBox("Solai verso il piano superiore", this);
    auto *l1 = new QVBoxLayout(g1);
    View1 = MakeGrid(g1, "View1", "Soffitto");
    l1->addWidget(View1);
    root->addWidget(g1);
    auto *g2 = new QGroupBox("Solai verso il piano inferiore", this);
    auto *l2 = new QVBoxLayout(g2);
    View2 = MakeGrid(g2, "View2", "Pavimento");
    l2->addWidget(View2);
    root->addWidget(g2);
    auto *buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    btnCancel = buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    btnCancel->setObjectName("btnCancel");
    root->addWidget(buttons);
    // Both sides are applied before the dialog closes. Annulla skips this, and the edited rows are
    // then replaced by the next Prepare.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        ApplySlabRows(FRows1);
        ApplySlabRows(FRows2);
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 420);
}

// The order counts: LoadLists needs FStorage and FRoom, and FillGrid needs both the lists and the
// rows. The room must not be null, and storage, room and slab are kept as plain pointers, so they
// must outlive the use of the dialog.
void TLayoutDatiSolaiForm::Prepare(TLayoutStorage &storage, model::TKelvoRoom *room, const std::string &focusColumn,
                                   model::TSolaio *focusSlab)
{
    FStorage = &storage;
    FRoom = room;
    FFocusColumn = focusColumn;
    FFocusSlab = focusSlab;
    setWindowTitle(QString("Solai del locale %1").arg(QString::fromStdString(room->Nome())));
    LoadLists();
    const model::TKelvoManager &m = storage.Model();
    FRows1 = LoadSlabRows(m, *room, TSlabSide::Above);
    FRows2 = LoadSlabRows(m, *room, TSlabSide::Below);
    FillGrid(TSlabSide::Above);
    FillGrid(TSlabSide::Below);
}

bool TLayoutDatiSolaiForm::Execute(TLayoutStorage &storage, model::TKelvoRoom *room, const std::string &focusColumn,
                                   model::TSolaio *focusSlab)
{
    Prepare(storage, room, focusColumn, focusSlab);
    return exec() == QDialog::Accepted;
}

void TLayoutDatiSolaiForm::LoadLists()
{
    document::TDocument &doc = FStorage->GetDocument();
    // Only the zone query selects Riscaldata, so structures take a constant false instead of
    // asking for a field their query lacks. A null flag counts as not heated.
    auto load = [&](const std::string &sql, const std::vector<Variant> &params, bool zones) {
        std::vector<TItem> items;
        auto q = db::NewSQLQuery(doc.Connection, sql, Variant::Array(params));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const Variant r = zones ? q->FieldByName("Riscaldata").Value() : Variant(false);
            items.push_back({q->FieldByName("ID").AsInteger(), QString::fromStdString(q->FieldByName("Nome").AsString()),
                             !r.IsNullOrEmpty() && r.AsBoolean()});
        }
        return items;
    };
    // The alternatives are joined with OR inside one pair of brackets, since AND binds tighter and
    // the Tree.Tipo test would otherwise cover just the first. The number of placeholders must
    // match the parameters: one for Tipo plus four gives the five values of the first list, one
    // plus three the four of the second.
    const std::string typology = "(Strutture.Tipologia = ?)";
    FPavimenti = load(std::string(kStructures) + "(" + typology + " OR " + typology + " OR " + typology + " OR " +
                          typology + ") ORDER BY Tree.Nome",
                      {Variant(50), Variant(3), Variant(2), Variant(4), Variant(5)}, false);
    FSolaiInterni = load(std::string(kStructures) + "(" + typology + " OR " + typology + " OR " + typology +
                             ") ORDER BY Tree.Nome",
                         {Variant(50), Variant(3), Variant(4), Variant(5)}, false);
    FZone = load(kZones, {Variant(2), Variant(3)}, true);

    // The list opens with a null room and an empty name, so a missing floor still yields one
    // entry.
    auto rooms = [](model::TKelvoFloor *floor) {
        std::vector<std::pair<const model::TKelvoRoom *, std::string>> list{{nullptr, std::string()}};
        if (floor)
            for (int i = 0; i < floor->GetRoomCount(); ++i)
                list.emplace_back(floor->GetRoom(i), floor->GetRoom(i)->Nome());
        return list;
    };
    MemDataLocali1 = rooms(FRoom->Floor() ? FRoom->Floor()->FloorBelow() : nullptr);
    MemDataLocali2 = rooms(FRoom->Floor() ? FRoom->Floor()->FloorAbove() : nullptr);
}

// Makes the area cell and the structure combo box once per row; ShowRow adds the cells that depend
// on the chosen structure.
void TLayoutDatiSolaiForm::FillGrid(TSlabSide side)
{
    QTableWidget *g = Grid(side);
    std::vector<TSlabRow> &rows = RowsOf(side);
    g->clearContents();
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        g->setItem(r, colArea, ReadOnlyItem(framework::ui::FormatFloat(framework::ui::TDisplayFormat::Parse(",0.000"),
                                                                       rows[size_t(r)].Area),
                                            false));
        g->item(r, colArea)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *structure = new QComboBox(g);
        structure->setObjectName(QString("Struttura%1").arg(r));
        const std::vector<TItem> &list = SlabOffersFloors(rows[size_t(r)], side) ? FPavimenti : FSolaiInterni;
        for (const TItem &it : list)
            structure->addItem(it.Nome, it.ID);
        // A structure missing from the offered list leaves the box blank, but the row keeps its
        // stored id until the user picks another.
        structure->setCurrentIndex(structure->findData(IntOf(rows[size_t(r)].Struttura)));
        g->setCellWidget(r, colStruttura, structure);
        // The handler keeps side and row number rather than a reference, because Prepare replaces
        // the row vectors. The activated signal comes from user choices only, so setting the index
        // in code does not trigger it.
        connect(structure, &QComboBox::activated, this, [this, side, r, structure] {
            ChooseStructure(side, r, structure->currentIndex() < 0 ? Variant::Null() : Variant(structure->currentData().toInt()));
        });
        ShowRow(side, r);
    }
}

// Runs at filling and again after each change of structure. It leaves the structure combo box
// alone, since that box may be the one whose signal is being handled.
void TLayoutDatiSolaiForm::ShowRow(TSlabSide side, int r)
{
    QTableWidget *g = Grid(side);
    TSlabRow &row = RowsOf(side)[size_t(r)];
    g->setItem(r, colLocale,
               ReadOnlyItem(QString::fromStdString(SlabAdjacentText(row, side, *FRoom, FStorage->Model())), false));

    // The old editor goes first; otherwise a row that stops being editable would keep its combo
    // box over the "---", and CellText would still return the box's text.
    g->removeCellWidget(r, colColore);
    if (SlabColourEditable(row)) {
        // The blank item replaces a "---" left from an earlier pass, which would otherwise remain
        // beneath the combo box.
        g->setItem(r, colColore, ReadOnlyItem(QString(), false));
        auto *colour = new QComboBox(g);
        colour->setObjectName(QString("Colore%1").arg(r));
        for (int i = 0; i < 3; ++i)
            colour->addItem(kColours[i], i + 1);
        colour->setCurrentIndex(colour->findData(IntOf(row.Colore)));
        g->setCellWidget(r, colColore, colour);
        connect(colour, &QComboBox::activated, this, [this, side, r, colour] {
            RowsOf(side)[size_t(r)].Colore = Variant(colour->currentData().toInt());
        });
    } else {
        g->setItem(r, colColore, ReadOnlyItem("---", true));
    }

    g->removeCellWidget(r, colZona);
    if (SlabZoneEditable(row)) {
        g->setItem(r, colZona, ReadOnlyItem(QString(), false));
        auto *zone = new QComboBox(g);
        zone->setObjectName(QString("Zona%1").arg(r));
        for (const TItem &it : FZone)
            zone->addItem(it.Nome, it.ID);
        zone->setCurrentIndex(zone->findData(IntOf(row.ZonaAdiacente)));
        g->setCellWidget(r, colZona, zone);
        connect(zone, &QComboBox::activated, this, [this, side, r, zone] {
            ChooseZone(side, r, zone->currentIndex() < 0 ? Variant::Null() : Variant(zone->currentData().toInt()));
        });
    } else {
        g->setItem(r, colZona, ReadOnlyItem("---", true));
    }
}

// Stores the structure with its typology and thickness. A null typology is passed as 0, while a
// null or unknown id passes no typology and a thickness of 0. Locate moves the current record of
// the document's own Strutture dataset.
void TLayoutDatiSolaiForm::ChooseStructure(TSlabSide side, int r, const Variant &id)
{
    TSlabRow &row = RowsOf(side)[size_t(r)];
    db::TDataSet &strutture = FStorage->GetDocument().Strutture;
    if (!id.IsNullOrEmpty() && strutture.Locate("ID", id)) {
        const Variant t = strutture.FieldByName("Tipologia").Value();
        SetSlabRowStructure(row, id, t.IsNullOrEmpty() ? 0 : t.AsInteger(), FStorage->GetStructureThickness(id.AsInteger()));
    } else {
        SetSlabRowStructure(row, id, std::nullopt, 0);
    }
    // After a user's choice the box already shows this id and nothing happens; the step serves
    // calls made from code. A null id becomes 0 and, with no such entry, blanks the box.
    if (auto *c = CellCombo(side, r, colStruttura); c && c->currentData() != QVariant(IntOf(id)))
        c->setCurrentIndex(c->findData(IntOf(id)));
    ShowRow(side, r);
}

// The heated flag comes from the loaded zone list, and a null or unlisted id counts as not heated.
// The row is not redrawn here, because ShowRow would remove the zone combo box that may be sending
// the signal.
void TLayoutDatiSolaiForm::ChooseZone(TSlabSide side, int r, const Variant &id)
{
    bool heated = false;
    for (const TItem &it : FZone)
        if (!id.IsNullOrEmpty() && it.ID == id.AsInteger())
            heated = it.Riscaldata;
    SetSlabRowZone(RowsOf(side)[size_t(r)], id, heated);
    if (auto *c = CellCombo(side, r, colZona); c && c->currentData() != QVariant(IntOf(id)))
        c->setCurrentIndex(c->findData(IntOf(id)));
}

// Gives null where the cell has no combo box, as in the area column or a "---" cell.
QComboBox *TLayoutDatiSolaiForm::CellCombo(TSlabSide side, int row, int column) const
{
    return qobject_cast<QComboBox *>(Grid(side)->cellWidget(row, column));
}

QString TLayoutDatiSolaiForm::CellText(TSlabSide side, int row, int column) const
{
    if (QComboBox *c = CellCombo(side, row, column))
        return c->currentText();
    QTableWidgetItem *it = Grid(side)->item(row, column);
    return it ? it->text() : QString();
}

// Puts the cursor on the slab the dialog was opened for; without one, or when neither grid holds
// it, the focus is left as it was.
void TLayoutDatiSolaiForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FFocusSlab)
        return;
    // Any value other than "b", the empty string included, leads to the zone column.
    const int column = FFocusColumn == "b" ? colStruttura : colZona;
    for (TSlabSide side : {TSlabSide::Above, TSlabSide::Below}) {
        const std::vector<TSlabRow> &rows = Rows(side);
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].Slab == FFocusSlab) {
                QTableWidget *g = Grid(side);
                g->setCurrentCell(r, column);
                g->setFocus();
                // The combo box takes the focus from the grid so that the keyboard acts on it at
                // once; a "---" cell has none and the grid keeps the focus.
                if (QWidget *w = g->cellWidget(r, column))
                    w->setFocus();
                return;
            }
    }
}

} // namespace kelvo::layout::ui
