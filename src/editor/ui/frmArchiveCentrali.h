#pragma once
// The pickers over the current document's plants: its electric plants
// outside the scenarios, all hung under one root, from which the thermal
// plant page takes the plant that covers its electricity.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::editor::ui {

class TArchiveCentraliElettricheForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveCentraliElettricheForm(QWidget *owner = nullptr);
    ~TArchiveCentraliElettricheForm() override;

    std::string GetTableName() override { return "CentraliElettriche"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "centrale elettrica"; }
    std::string GetArchiveTitle() override { return "centrali elettriche"; }
    std::string GetSQLWhere() override;
    // The ID of the plant focused in the tree; 0 for none (or the root).
    int IDSelezionato();

private:
    std::unique_ptr<db::TQXQuery> centrali_;
};

} // namespace kelvo::editor::ui
