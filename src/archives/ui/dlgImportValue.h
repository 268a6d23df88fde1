#pragma once
// The value picker's window: a modal read-only list of the rows of one
// reference table, the first column the rows' Descrizione, then the
// requested values; "OK" and "Annulla". The request and its checks live in
// archives/ImportValue.h.

#include "archives/ImportValue.h"
#include "archives/dmArchiveData.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace kelvo::archives::ui {

class TImportValueForm : public QDialog {
    Q_OBJECT
public:
    // Over the technical archive's connection.
    explicit TImportValueForm(db::TADOConnection &archive, QWidget *parent = nullptr);

    bool Execute(const std::string &caption, const std::string &table, const std::string &filter,
                 const std::string &nameCaption, int decimals, const std::string &valueCaption,
                 const std::string &valueField);
    bool Execute(const std::string &caption, const std::string &table, const std::string &filter,
                 const std::string &nameCaption, int decimals, const std::vector<std::string> &valueCaptions,
                 const std::vector<std::string> &valueFields);
    double GetValue() const { return value_.GetValue(); }
    double GetValue(int index) const { return value_.GetValue(index); }

    QTableWidget *Grid() const { return grid_; }

private:
    // Fills the grid from the request's rows and runs the dialog.
    bool Show(TImportValue &value);

    TImportValue value_;
    QTableWidget *grid_;
    QPushButton *ok_;
};

// The system colours of ScaleColor as the desktop's palette gives them.
void InstallSystemColorResolver();

} // namespace kelvo::archives::ui
