#pragma once
// The storage tanks archive: the user program archive's tanks, shown on the
// storage page (the base archive ships none to choose from).

#include "framework/ui/frmArchiveBase.h"

namespace kelvo::editor::ui {

class TArchiveAccumuliForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveAccumuliForm(QWidget *owner = nullptr);
    ~TArchiveAccumuliForm() override;

    std::string GetTableName() override { return "Accumuli"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "accumulo"; }
    std::string GetArchiveTitle() override { return "accumuli"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
};

} // namespace kelvo::editor::ui
