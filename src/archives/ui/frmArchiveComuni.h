#pragma once
// The municipalities archive window: the municipalities of the base and user
// climatic-data archives, each shown on the municipality page. The project's
// climate page and the certificate dialogs open it to pick a municipality.

#include "framework/ui/frmArchiveBase.h"

namespace kelvo::archives::ui {

class TArchiveComuniForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveComuniForm(QWidget *owner = nullptr);
    ~TArchiveComuniForm() override;

    std::string GetTableName() override { return "Comuni"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "comune"; }
    std::string GetArchiveTitle() override { return "comuni"; }
    std::string GetSearchFields() override { return "Nome;Provincia"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void SetupTree() override;
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
