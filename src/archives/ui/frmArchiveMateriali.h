#pragma once
// The materials archive: the base archive's and the user archive's
// materials, or those of the current document, each on the material page.
// It also serves as the import window from which the structure page takes
// its layers.

#include "framework/ui/frmArchiveBase.h"

#include <QString>

#include <memory>

namespace kelvo::archives::ui {

inline constexpr int kTipoMateriale = 49;

class TArchiveMaterialiForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveMaterialiForm(QWidget *owner = nullptr);
    ~TArchiveMaterialiForm() override;

    // Modal on the document: with a material ID other than -1 only the
    // document's materials, on that material, with the control of the path
    // (names joined by ".") focused; with -1 the archive as the commands open
    // it. Afterwards the document's materials are read again.
    bool Execute(framework::TDocumentBase *document, int IDMateriale, const std::string &Percorso = {});
    using TArchiveFormBase::Execute;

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
    // The base archive's "Norme UNI" folders are never reproduced in the user archive.
    bool SkipsFolderInCopy(db::TDataSet &source) override;
    void SetupTree() override;

    static int TreeGetImageIndex(const framework::TDBVirtualNode *node);

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    std::unique_ptr<db::TQXQuery> documento_;
    bool pageRegistered_ = false;
    bool documentOnly_ = false;
    int focusID_ = 0;
    QString focusPath_;
};

} // namespace kelvo::archives::ui
