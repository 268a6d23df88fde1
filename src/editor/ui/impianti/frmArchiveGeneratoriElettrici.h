#pragma once
// The electric generators archive: the photovoltaic, wind and hydro
// generators of the base and user program archives, shown on the electric
// generator page and created by kind.

#include "framework/ui/frmArchiveBase.h"

#include <vector>

class QMenu;

namespace kelvo::editor::ui {

class TArchiveGeneratoriElettriciForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    explicit TArchiveGeneratoriElettriciForm(QWidget *owner = nullptr);
    ~TArchiveGeneratoriElettriciForm() override;

    std::string GetTableName() override { return "GeneratoriElettrici"; }
    db::TDataSet *GetSourceDataSet(int source) override;
    std::string GetItemWord() override { return "generatore elettrico"; }
    std::string GetArchiveTitle() override { return "generatori elettrici"; }
    std::string GetNewItemName() override;
    bool KeepsNameAsIs(db::TDataSet &) override { return false; }
    void AfterInputRecord(framework::TDBVirtualNode *parent, framework::ui::TInputFormBase &, bool isNew) override;
    void UpdateCommands() override;

    // "Nuovo": on the root a category, elsewhere the kinds' menu.
    void NuovoClick();
    // A new generator of the kind: 1 photovoltaic, 2 wind, 3 hydro.
    void NuovoGeneratore(int Tipologia);
    QMenu *NewMenu = nullptr;
    std::vector<QAction *> NewKinds;

protected:
    void MultiPageCreatePage(framework::ui::TFramedPage &page) override;

private:
    int kind_ = 0;
};

} // namespace kelvo::editor::ui
