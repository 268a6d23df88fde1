#pragma once
// The fuels archive window: the fuels of the base and user program
// archives and of the current document, each shown on the fuel page. It is
// the archive of the program's commands, the picker of the generator pages
// (which may offer electricity as a fuel of ID 0) and, for the document's
// data checks, a modal window on one fuel of the document with one of its
// fields focused.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::archives::ui {

class TArchiveCombustibiliForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    // With OffriElettricita the picker lists "Energia elettrica" (ID 0).
    explicit TArchiveCombustibiliForm(QWidget *owner = nullptr, bool OffriElettricita = false);
    ~TArchiveCombustibiliForm() override;

    // Modal on the document: with a fuel ID (not 0) only the document's
    // fuels, on that fuel, with the control of the path (names joined by
    // ".") focused; with 0 the archive as the commands open it. Afterwards
    // the document's fuels are read again.
    bool Execute(framework::TDocumentBase *document, int IDCombustibile, const std::string &Percorso = {});
    using TArchiveFormBase::Execute;

    std::string GetTableName() override { return "Combustibili"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "combustibile"; }
    std::string GetArchiveTitle() override { return "combustibili"; }
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void SetupTree() override;
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    void btnFindClick() override;


protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    // The page edits, and typing starts an edit, on the user archive and the document.
    bool Modificabile() const;
    bool electricity_;
    bool pageRegistered_ = false;
    bool documentOnly_ = false;
    int focusID_ = 0;
    QString focusPath_;
    std::unique_ptr<db::TQXQuery> conElettricita_[2];
    std::unique_ptr<db::TQXQuery> documento_;
};

} // namespace kelvo::archives::ui
