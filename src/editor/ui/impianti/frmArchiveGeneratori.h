#pragma once
// The thermal generators archive: the generators of the base and user
// program archives, shown on the generator page, created by kind; it may be
// limited to or cleared of solar-thermal generators, lists a document's
// heat-accounting generators, and brings a copied generator's fuel into the
// user archive.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

class QMenu;

namespace kelvo::editor::ui {

class TArchiveGeneratoriForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    // Mode 0 every generator, 1 no solar thermal, 2 solar thermal only.
    explicit TArchiveGeneratoriForm(QWidget *owner = nullptr, framework::TDocumentBase *document = nullptr,
                                    int mode = 0);
    ~TArchiveGeneratoriForm() override;

    std::string GetTableName() override { return "GeneratoriTermici"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "generatore"; }
    std::string GetArchiveTitle() override { return "generatori"; }
    std::string GetNewItemName() override;
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    void UpdateCommands() override;
    void AfterCopyRecord(db::TDataSet &source, db::TDataSet &target) override;

    // The fuels of a source: base (0), user (1), the window's document (2).
    db::TDataSet *GetCombustibiliDataSet(int source);
    db::TDataSet *GetDetailDataSet() { return GetCombustibiliDataSet(GetArchiveSource()); }

    // "Nuovo": the kinds' menu in its drop-down style, else a new row.
    void NuovoClick();
    // A new generator of the kind (1 to 7).
    void NuovoGeneratore(int Tipologia);
    int Mode() const { return mode_; }
    QMenu *NewMenu = nullptr;
    QAction *pmNuovaCategoria = nullptr;
    std::vector<QAction *> NewKinds;

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    int mode_;
    int kind_ = 0;
    std::unique_ptr<db::TQXQuery> contabilizzazione_;
};

} // namespace kelvo::editor::ui
