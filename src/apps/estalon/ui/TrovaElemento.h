#pragma once
// The find dialog of the results window: the nodes of the result tree in a
// grid and a text box that finds them; the row found becomes the tree's
// current node.

#include <QDialog>

#include <memory>

class QLineEdit;
class QTableWidget;

namespace kelvo::db {
class TDataSource;
class TRecordLink;
} // namespace kelvo::db
namespace kelvo::framework {
class TMemData;
}

namespace kelvo::estalon::ui {

class TfrmTrova : public QDialog {
public:
    explicit TfrmTrova(framework::TMemData &tavola, QWidget *parent = nullptr);
    ~TfrmTrova() override;

    QLineEdit *eTrova = nullptr;
    QTableWidget *Grid = nullptr;

private:
    void eTrovaChange();
    void MostraRigaCorrente();

    framework::TMemData &tavola_;
    std::unique_ptr<db::TDataSource> sorgente_;
    std::unique_ptr<db::TRecordLink> link_;
    bool aggiornando_ = false;
};

} // namespace kelvo::estalon::ui
