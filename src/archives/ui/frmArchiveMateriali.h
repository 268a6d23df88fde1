#pragma once
// The materials archive: the base archive's and the user archive's
// materials, or those of the current document, each on the material page.
// It also serves as the import window from which the structure page takes
// its layers.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::archives::ui {

inline constexpr int kTipoMateriale = 49;

class TArchiveMaterialiForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveMaterialiForm(QWidget *owner = nullptr);
    ~TArchiveMaterialiForm() override;

    std::string GetTableName() override { return "Materiali"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "materiale"; }
    std::string GetArchiveTitle() override { return "materiali"; }
    int GetNameMaxLength() override { return 128; }
    int GetPageWidth() override { return 720; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &input, bool isNew) override;
    bool ConfirmDelete() override;
    void UpdateCommands() override;
    void AfterCopyRecord(db::TDataSet &source, db::TDataSet &target) override;
    void SetupTree() override;

    static int TreeGetImageIndex(const framework::TDBVirtualNode *node);

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    std::unique_ptr<db::TQXQuery> documento_;
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
