#pragma once
// The window page of the building editor: the archive's window page plus the
// legal limit of the window transmittance, the exclusion from checks, the
// kind lock while rooms use the window, the changed areas carried to the
// walls that hold it, and "Stampa scheda" (rules: archives/EdificioFinestraRegole.h).

#include "archives/ui/frameFinestra.h"

#include <functional>

namespace kelvo::archives::ui {

// The window data sheet print, set by the report library at start-up
// (document, window ID); "Stampa scheda" is hidden while none is registered.
using TStampaSchedaFinestra = std::function<void(document::TDocument &document, int windowID)>;
void RegisterStampaSchedaFinestra(TStampaSchedaFinestra print);

class TEdificioFinestraFrame : public TFinestraFrame {
    Q_OBJECT
public:
    explicit TEdificioFinestraFrame(QWidget *owner = nullptr);
    ~TEdificioFinestraFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RicalcolaTrasmittanza() override;
    virtual void AggiornaPannelliVerifica();
    void AggiornaBloccoTipologia();
    void AggiornaColoreU();
    void btnStampaSchedaClick();
    // In a document the item gets its own tree node (or reuses one of its name).
    void CollegaElemento(db::TDataSet &item, int tipo, db::TDataSet &lookup) override;

    QWidget *pnlLimite, *pnlEscludi;
    QLabel *ceLimite;
    QCheckBox *cbEscludi;
    QPushButton *btnStampaScheda;
    bool UwsFuoriLimite() const { return fuoriLimite_; }

protected:
    void DataChange(db::TField *field) override;

private:
    Variant limite_ = Variant::Null();
    bool fuoriLimite_ = false;
};

} // namespace kelvo::archives::ui
