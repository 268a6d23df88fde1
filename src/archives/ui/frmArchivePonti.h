#pragma once
// The thermal-bridges archive: the bridges of the user archive or of the
// current document, optionally restricted to some bridge types.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::archives::ui {

class TArchivePontiForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    // Bit n of the mask shows type n (0 all).
    explicit TArchivePontiForm(QWidget *owner = nullptr, uint16_t mask = 0);
    ~TArchivePontiForm() override;

    std::string GetTableName() override { return "PontiTermici"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "ponte termico"; }
    std::string GetArchiveTitle() override { return "ponti termici"; }
    int GetPageWidth() override { return 700; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &input, bool isNew) override;
    bool ConfirmDelete() override;
    void SetupTree() override;

private:
    uint16_t mask_;
    std::unique_ptr<db::TQXQuery> documento_;
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
