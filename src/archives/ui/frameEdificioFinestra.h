#pragma once
// The window page of the building editor: the archive's window page plus the
// legal limit of the window transmittance, the exclusion from checks, the
// kind lock while rooms use the window, the changed areas carried to the
// walls that hold it, the summer data, the energy audit's information, the
// window class, and "Stampa scheda" (rules: archives/EdificioFinestraRegole.h).
// The scenario window's page is the same page with its dimensions locked and
// without the checks' panels.

#include "archives/ui/frameFinestra.h"

#include <functional>

class QSpinBox;

namespace kelvo::framework::ui {
class TqxDBSpinEdit;
}

namespace kelvo::archives::ui {

class TScreenTipHolder;

// The window data sheet print, set by the report library at start-up
// (document, window ID); "Stampa scheda" is hidden while none is registered.
using TStampaSchedaFinestra = std::function<void(document::TDocument &document, int windowID)>;
void RegisterStampaSchedaFinestra(TStampaSchedaFinestra print);
// Registers the window sheet ("Stampa scheda finestra") shown in the preview
// of the document's window.
void InstallStampaSchedaFinestra();

// "Info aggiuntive diagnosi" on the current row (its description field and
// its picture field): the building editor's dialog, which the editor
// registers with its pages; the buttons do nothing while none is registered.
using TInfoAggiuntive = std::function<void(QWidget *parent, db::TDataSet &dataSet, const std::string &memoField,
                                           const std::string &imageField)>;
void RegistraInfoAggiuntive(TInfoAggiuntive dialog);

class TEdificioFinestraFrame : public TFinestraFrame {
    Q_OBJECT
public:
    explicit TEdificioFinestraFrame(QWidget *owner = nullptr, document::TDocument *document = nullptr);
    ~TEdificioFinestraFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void RicalcolaTrasmittanza() override;
    virtual void AggiornaPannelliVerifica();
    void AggiornaBloccoTipologia();
    void AggiornaColoreU();
    void btnStampaSchedaClick();
    // "Info aggiuntive diagnosi" of the window and of its shutter box.
    void btnInfoClick();
    void btnInfoCassonettoClick();
    // In a document the item gets its own tree node (or reuses one of its name).
    void CollegaElemento(db::TDataSet &item, int tipo, db::TDataSet &lookup) override;

    QWidget *pnlLimite, *pnlEscludi;
    QLabel *ceLimite;
    QCheckBox *cbEscludi;
    QPushButton *btnStampaScheda, *btnInfo, *btnInfoCassonetto;
    TScreenTipHolder *tipInfo, *tipInfoCassonetto;
    QWidget *pnlClasse;
    framework::ui::TqxDBSpinEdit *seClasse;
    bool UwsFuoriLimite() const { return fuoriLimite_; }

protected:
    void DataChange(db::TField *field) override;

    void ApplicaPannelliDocumento();

private:
    Variant limite_ = Variant::Null();
    bool fuoriLimite_ = false;
};

// The window page of the improvement scenarios: bound at once to the
// document's windows, structures, thermal bridges and glazings, editable;
// no summer data, no exclusion from the checks, and the dimensions locked in
// the geometry calculator.
class TScenarioFinestraFrame : public TEdificioFinestraFrame {
    Q_OBJECT
public:
    TScenarioFinestraFrame(QWidget *owner, document::TDocument &document);
    bool DimensioniBloccate() override { return true; }
    // The checks' panels keep their designed state.
    void AggiornaPannelliVerifica() override {}
};

} // namespace kelvo::archives::ui
