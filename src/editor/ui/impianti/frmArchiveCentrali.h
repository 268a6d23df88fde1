#pragma once
// The pickers over the current document's plants, all hung under one root:
// its thermal plants, shown read-only on the plant page, from which a zone
// takes the plant that serves it; and its electric plants outside the
// scenarios, from which the thermal plant page takes the plant that covers
// its electricity.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::editor::ui {

class TArchiveCentraliTermicheForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveCentraliTermicheForm(QWidget *owner = nullptr);
    ~TArchiveCentraliTermicheForm() override;

    std::string GetTableName() override { return "CentraliTermiche"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "centrale termica"; }
    std::string GetArchiveTitle() override { return "centrali termiche"; }
    std::string GetSQLWhere() override;
    int IDSelezionato();

protected:
    void TreeFocusChanged(framework::TDBVirtualNode *node) override;
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    std::unique_ptr<db::TQXQuery> centrali_;
};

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
