#pragma once
// The structures archive: walls, floors or doors (one kind per window) of
// the base archive, the user archive or the current document, each on the
// structure page; optionally restricted to some kinds (Tipologia).

#include "framework/ui/frmArchiveBase.h"

#include <functional>
#include <memory>

namespace kelvo::archives::ui {

class TArchiveStruttureForm;

class TArchiveStruttureForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    // Kind 1 walls, 2 floors, 3 doors; mask: bit n allows Tipologia n (0 all).
    TArchiveStruttureForm(QWidget *owner, int kind, uint8_t mask = 0, framework::TDocumentBase *document = nullptr,
                          bool scenario = false);
    ~TArchiveStruttureForm() override;

    int Kind() const { return kind_; }
    std::string GetTableName() override { return "Strutture"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    db::TDataSet *GetStratiDataSet(int source);
    db::TDataSet *GetFinestreDataSet(int source);
    db::TDataSet *GetMaterialiDataSet(int source);
    std::string GetArchiveTitle() override;
    std::string GetItemWord() override;
    std::string GetNewItemName() override;
    int GetNameMaxLength() override { return 128; }
    int GetPageWidth() override { return 840; }
    bool CanImportNode(framework::TDBVirtualNode *node) override;
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &input, bool isNew) override;
    bool ConfirmDelete() override;
    void AfterCopyRecord(db::TDataSet &source, db::TDataSet &target) override;
    void SetupTree() override;
    // The index and sheets of the structures of this kind.
    const framework::TArchivePrintClass *GetPrintClass() override;

    int TreeGetImageIndex(const framework::TDBVirtualNode *node) const;

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    void ApplyTipologiaFilter(db::TDataSet &ds);
    int kind_;
    uint8_t mask_;
    bool scenario_;
    std::unique_ptr<db::TQXQuery> documento_;
    bool pageRegistered_ = false;
};

} // namespace kelvo::archives::ui
