#pragma once
// The glazing page of the building editor: the archive's glazing page plus
// the legal limit of the glazing transmittance, the exclusion from the
// checks, and the kind lock while a window type uses the glazing (rules:
// archives/EdificioVetrataRegole.h).

#include "archives/ui/frameVetrata.h"
#include "lib/util/Variant.h"

class QLabel;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::archives::ui {

class TEdificioVetrataFrame : public TVetrataFrame {
    Q_OBJECT
public:
    explicit TEdificioVetrataFrame(QWidget *owner = nullptr);

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    void AggiornaPannelliVerifica();
    void AggiornaBloccoTipologia();

    QWidget *pnlLimite, *pnlEscludi;
    QLabel *ceLimite;
    QCheckBox *cbEscludi;

protected:
    void DataChange(db::TField *field) override;

private:
    document::TDocument *documento_ = nullptr;
};

} // namespace kelvo::archives::ui
