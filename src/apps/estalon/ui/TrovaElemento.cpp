/*
 * Lists the records of the result table by description and keeps the list and the table on the
 * same row. The constructor reads the table once into the grid, storing each record's ID in its
 * row. Afterwards the record link marks the grid row when the table moves, and choosing a grid row
 * moves the table; aggiornando_ keeps the first from setting off the second.
 */
#include "apps/estalon/ui/TrovaElemento.h"

#include "apps/estalon/RisultatiViste.h"
#include "framework/MemData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::estalon::ui {

TfrmTrova::TfrmTrova(framework::TMemData &tavola, QWidget *parent)
    : QDialog(parent, Qt::Tool), tavola_(tavola), sorgente_(std::make_unique<db::TDataSource>())
{
    setWindowTitle("Trova elemento");
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    auto *riga = new QHBoxLayout;
    riga->addWidget(new QLabel("Testo:"));
    eTrova = new QLineEdit;
    riga->addWidget(eTrova, 1);
    layout->addLayout(riga);
    Grid = new QTableWidget(0, 1);
    Grid->setHorizontalHeaderLabels({"DESCRIZIONE"});
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->hide();
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(Grid, 1);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    for (const char *testo : {"Ok", "Annulla"}) {
        auto *b = new QPushButton(testo);
        // Both buttons just close the window, as picking a row has already moved the table.
        connect(b, &QPushButton::clicked, this, &QDialog::close);
        bottoni->addWidget(b);
    }
    layout->addLayout(bottoni);
    resize(360, 420);

    // Every node of the tree, in its order; the grid follows the current row.
    if (tavola_.Active()) {
        // The scan moves the table's own cursor, so the bookmark restores the row before the
        // controls are enabled again.
        const db::TBookmark segno = tavola_.GetBookmark();
        tavola_.DisableControls();
        tavola_.First();
        while (!tavola_.Eof()) {
            const int r = Grid->rowCount();
            Grid->insertRow(r);
            auto *item = new QTableWidgetItem(QString::fromStdString(tavola_.FieldByName("DESCRIZIONE").AsString()));
            item->setData(Qt::UserRole, tavola_.FieldByName("ID").AsInteger());
            Grid->setItem(r, 0, item);
            tavola_.Next();
        }
        tavola_.GotoBookmark(segno);
        tavola_.EnableControls();
    }
    link_ = std::make_unique<db::TRecordLink>([this] { MostraRigaCorrente(); });
    sorgente_->SetDataSet(&tavola_);
    link_->SetDataSource(sorgente_.get());
    // Marks the starting row before currentCellChanged is connected, so opening the window does
    // not call Locate.
    MostraRigaCorrente();
    connect(eTrova, &QLineEdit::textChanged, this, [this] { eTrovaChange(); });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int riga) {
        // Qt reports row -1 when no cell is current, and the grid has no item there to read.
        if (aggiornando_ || riga < 0) return;
        tavola_.Locate("ID", Variant(Grid->item(riga, 0)->data(Qt::UserRole).toInt()));
    });
}

TfrmTrova::~TfrmTrova()
{
    // The link is detached first, so it no longer listens when the source lets go of the table.
    link_->SetDataSource(nullptr);
    sorgente_->SetDataSet(nullptr);
}

void TfrmTrova::eTrovaChange()
{
    // Only the result 2 sends the keyboard to the grid; otherwise the focus stays put and typing
    // can go on.
    if (CercaNodo(tavola_, eTrova->text().toStdString()) == 2) Grid->setFocus();
}

// Matches by ID, not by position: with IDs 10, 11 and 12 in the grid, record 11 makes row 1
// current. An ID that is not in the grid leaves the selection as it was.
void TfrmTrova::MostraRigaCorrente()
{
    if (!tavola_.Active() || tavola_.IsEmpty()) return;
    const int id = tavola_.FieldByName("ID").AsInteger();
    aggiornando_ = true;
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (Grid->item(r, 0)->data(Qt::UserRole).toInt() == id) Grid->setCurrentCell(r, 0);
    aggiornando_ = false;
}

} // namespace kelvo::estalon::ui
