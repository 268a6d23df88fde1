/*
 * Lets the user pick one row of a reference table in a modal list. Both forms of Execute pass the
 * request to value_, whose ShowDialog hook leads back to Show in this window. Show fills the grid
 * from the request's query, runs the dialog and moves the query to the chosen row. The window and
 * value_ thus share one query, and its current record carries the choice.
 */
#include "archives/ui/dlgImportValue.h"
#include "framework/ui/qxEdit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

TImportValueForm::TImportValueForm(db::TADOConnection &archive, QWidget *parent)
    : QDialog(parent), value_(archive), grid_(new QTableWidget(this))
{
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    // Enter confirms the selected row, like a double click.
    ok_->setDefault(true);
    buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (grid_->rowCount() > 0) accept();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(520, 360);
    // The hook captures this, which holds because value_ is a member and a QDialog cannot be
    // copied.
    value_.ShowDialog = [this](TImportValue &value) { return Show(value); };
}

bool TImportValueForm::Execute(const std::string &caption, const std::string &table, const std::string &filter,
                               const std::string &nameCaption, int decimals, const std::string &valueCaption,
                               const std::string &valueField)
{
    return value_.Execute(caption, table, filter, nameCaption, decimals, valueCaption, valueField);
}

bool TImportValueForm::Execute(const std::string &caption, const std::string &table, const std::string &filter,
                               const std::string &nameCaption, int decimals,
                               const std::vector<std::string> &valueCaptions, const std::vector<std::string> &valueFields)
{
    return value_.Execute(caption, table, filter, nameCaption, decimals, valueCaptions, valueFields);
}

// Returns true only on OK. Grid rows follow the query's order, and this is what lets a row number
// be turned back into a record number at the end.
bool TImportValueForm::Show(TImportValue &value)
{
    const TImportValueRequest &r = value.Request();
    setWindowTitle(QString::fromStdString(r.Caption));
    QStringList headers{QString::fromStdString(r.NameCaption)};
    for (const std::string &c : r.ValueCaptions) headers << QString::fromStdString(c);
    grid_->clear();
    // The columns must exist before their labels and widths are set, because labels beyond the
    // column count are dropped. Clearing the grid does not change its size, which may remain from
    // an earlier request.
    grid_->setColumnCount(int(headers.size()));
    grid_->setHorizontalHeaderLabels(headers);
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < int(headers.size()); ++c) grid_->setColumnWidth(c, 110);

    db::TQXQuery &q = value.Query();
    grid_->setRowCount(q.RecordCount());
    int row = 0;
    for (q.First(); !q.Eof(); q.Next(), ++row) {
        auto *name = new QTableWidgetItem(QString::fromStdString(q.FieldByName("Descrizione").AsString()));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(row, 0, name);
        for (size_t i = 0; i < r.ValueFields.size(); ++i) {
            const db::TField &f = q.FieldByName(r.ValueFields[i]);
            // A null field gives an empty cell, so it cannot be mistaken for a stored 0.
            auto *item = new QTableWidgetItem(f.IsNull() ? QString() : framework::ui::FormatFixed(f.AsFloat(), r.Decimals));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The value columns are neither edited nor focused.
            item->setFlags(Qt::ItemIsEnabled);
            // Column 0 holds the description, so value field i goes to column i + 1 and must match
            // caption i in the request.
            grid_->setItem(row, int(i) + 1, item);
        }
    }
    // The first row is selected in advance, so OK without a click chooses it.
    if (row > 0) grid_->selectRow(0);
    if (exec() != QDialog::Accepted) return false;
    // The chosen row becomes the query's current one; none when the list is empty.
    const int chosen = grid_->currentRow();
    // Record numbers start at 1: grid row 2 is record 3. The fill loop left the query past its
    // last row, so this step is needed to point it at a record.
    if (chosen >= 0 && chosen < q.RecordCount()) q.SetRecNo(chosen + 1);
    return true;
}

// The palette is read at each call, not at installation, so a changed desktop theme is followed.
// The low byte selects the colour, and numbers not listed get the window colour.
void InstallSystemColorResolver()
{
    SetSystemColorResolver([](TColor system) {
        const QPalette palette = QApplication::palette();
        QColor c;
        switch (system & 0xFF) {
        case 5: c = palette.color(QPalette::Base); break;          // window background
        case 8: c = palette.color(QPalette::Text); break;          // window text
        case 15: c = palette.color(QPalette::Button); break;       // button face
        case 13: c = palette.color(QPalette::Highlight); break;    // selection
        case 14: c = palette.color(QPalette::HighlightedText); break;
        default: c = palette.color(QPalette::Window); break;
        }
        // Red goes in the lowest byte: red 0x11, green 0x22 and blue 0x33 give 0x332211.
        return TColor(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
    });
}

} // namespace kelvo::archives::ui
