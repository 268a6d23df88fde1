#pragma once
// The page of a generator node of the shared plant: it shows, inside, the
// page of the generator's kind, bound to the generator and to the
// document's energy carriers. A kind without a page of its own shows none.

#include "framework/ui/framePageBase.h"

namespace kelvo::framework::ui {
class TTreeForm;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneGeneratoreFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreFrame(QWidget *owner = nullptr);
    // The generators first, the energy carriers second.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    void FlushEdits() override;
    // The page class of a generator kind; none for a kind without one.
    static const framework::ui::TFramedPageClass *GetPageClass(int Tipologia);
    framework::ui::TMultiPage *MultiPage;

private:
    std::vector<db::TDataSet *> sets_;
    bool editable_ = true;
};

// Registers the generator page for the generator nodes of the accounting tree.
void RegistraPagineGeneratori(framework::ui::TTreeForm &tree);

} // namespace kelvo::accounting::ui
