#pragma once
// The read-only pages of what the accounting engine computed: the dwelling
// units' thousandths ("Millesimi") and the forecast or final charges and
// consumptions ("Ripartizione spese"). Both read the document's calculated
// engine through accounting/CONTEngineRisultati.h and write nothing.

#include "framework/ui/framePageBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;

namespace kelvo::framework::ui {
struct TFramedPageClass;
class TTreeForm;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneMillesimiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneMillesimiFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RefreshPage() override { RefreshMillesimi(); }
    void RefreshMillesimi();

    QLabel *lblNonCalcolato;
    QWidget *pnlDati;
    QTableView *grdDati;

private:
    QStandardItemModel *memDati_;
};

class TContabilizzazioneCalcoloFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneCalcoloFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RefreshPage() override { RefreshResults(); }
    // The forecast and the final results share this page: shown again for
    // the other node, it reads its mode and the results anew.
    bool ActivatePage(bool newlyCreated) override;
    // Also after every calculation, so that an open page shows the new values.
    void RefreshResults();
    // The season under the cursor of the seasons grid.
    void dsStagioniDataChange();
    bool Consuntivo() const { return consuntivo_; }

    QLabel *lblNonCalcolato;
    QGroupBox *gbStagioni, *gbInvolontari;
    QTableView *grdStagioni, *grdRipartizione, *grdServizi, *grdSpesa, *grdVettori, *grdGeneratori, *grdEnergia;
    QTabWidget *Tabs;
    QLineEdit *edQinvcli, *edQinvacs;

private:
    void MostraRisultati(int IDStagione);
    QStandardItemModel *memStagioni_, *memDati_, *memServizi_, *memSpesa_, *memVettori_, *memGeneratori_,
        *memEnergia_;
    bool consuntivo_ = false;
    bool filling_ = false;
};

// The result pages on their node kinds (228, 229, 230).
void RegistraPagineRisultatiContabilizzazione(framework::ui::TTreeForm &Tree);

} // namespace kelvo::accounting::ui
