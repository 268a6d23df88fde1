#pragma once
// The windows archive: the window types of the user archive or of the
// current document, each on the window page.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::archives::ui {

class TArchiveFinestreForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveFinestreForm(QWidget *owner = nullptr, uint8_t mask = 0);
    ~TArchiveFinestreForm() override;

    std::string GetTableName() override { return "Finestre"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "finestra"; }
    std::string GetArchiveTitle() override { return "finestre"; }
    std::string GetNewItemName() override { return "nuova finestra"; }
    int GetPageWidth() override { return 760; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &input, bool isNew) override;
    void SetupTree() override;
    // The index and sheets of the windows.
    const framework::TArchivePrintClass *GetPrintClass() override;

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    db::TDataSet *Lookup(const char *table, std::unique_ptr<db::TQXQuery> &query);
    uint8_t mask_;
    std::unique_ptr<db::TQXQuery> documento_, strutture_, ponti_, vetrate_;
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
