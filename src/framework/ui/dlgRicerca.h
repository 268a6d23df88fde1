#pragma once
// The "Trova" dialog: runs the caller's query, shows its rows, filters them
// while the user types (once, 800 ms after the last key) and answers the key
// of the row chosen. The grid shows rows read once per filter, so painting
// never queries the database.

#include "lib/db/QXDatasets.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace kelvo::framework::ui {

class TRicercaForm : public QDialog {
    Q_OBJECT
public:
    explicit TRicercaForm(QWidget *parent = nullptr);
    ~TRicercaForm() override;

    QLineEdit *Edit1;
    QTableView *Grid;
    QPushButton *btnOk, *btnAnnulla;
    QTimer Timer1;
    db::TQXQuery Query;

    bool Execute(db::TADOConnection *connection, const std::string &sql, const std::vector<std::string> &searchFields,
                 const std::vector<std::string> &columnFields, const std::vector<std::string> &captions,
                 const std::vector<int> &widths, const std::string &keyField);
    void Setup(const std::string &keyField, const std::vector<std::string> &searchFields,
               const std::vector<std::string> &columnFields, const std::vector<std::string> &captions,
               const std::vector<int> &widths);
    // Runs the query (the Execute step before the dialog shows).
    void RunQuery(db::TADOConnection &connection, const std::string &sql);
    // The key of the grid's current row; 0 when there is none.
    int GetSelectedID() const;
    virtual std::string ApplyFilter(const std::string &text);
    // The timer's tick (or Enter): applies the filter of the typed text.
    void FilterNow();
    int RowCount() const;

    // Only the dialog's position is kept, in the program's window-placement
    // storage, under the dialog's class name; a dialog with none stored
    // opens in the middle of the screen.
    void RestorePlacement();
    void SavePlacement() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Fill(const Variant &keepKey);
    std::string keyField_;
    std::vector<std::string> searchFields_, columnFields_;
    QStandardItemModel *model_;
};

} // namespace kelvo::framework::ui
