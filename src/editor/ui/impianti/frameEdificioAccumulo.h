#pragma once
// The page of a storage tank of a heating plant: the storage fields, the
// services it serves (among its plant's), where it stands, and whether it is
// a solar tank. A tank not under a plant cannot be edited: the page says so.

#include "editor/ui/impianti/frameAccumulo.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioAccumuloFrame : public TAccumuloFrame {
    Q_OBJECT
public:
    explicit TEdificioAccumuloFrame(QWidget *owner = nullptr);
    ~TEdificioAccumuloFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    void cbTipoSistemaChange();
    void btnCreaZonaClick();

    QComboBox *cbTipoSistema, *cbIDZona;
    QPushButton *btnCreaZona;
    // The reason the tank cannot be edited; hidden otherwise.
    QLabel *lblErrore;

private:
    void RiempiZone();
    document::TDocument *document_ = nullptr;
    int servizi_ = 0;
};

} // namespace kelvo::editor::ui
