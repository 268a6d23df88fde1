#pragma once
// The glazing archive: the glazings of the base and user archives, or of the
// current document, optionally restricted to some kinds.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::archives::ui {

class TArchiveVetrateForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveVetrateForm(QWidget *owner = nullptr, uint8_t mask = 0);
    ~TArchiveVetrateForm() override;

    std::string GetTableName() override { return "Vetrate"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "vetrata"; }
    std::string GetArchiveTitle() override { return "vetrate"; }
    int GetPageWidth() override { return 720; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &input, bool isNew) override;
    bool ConfirmDelete() override;
    void SetupTree() override;

private:
    uint8_t mask_;
    std::unique_ptr<db::TQXQuery> documento_;
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
