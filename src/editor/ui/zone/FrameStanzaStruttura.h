#pragma once
// The page of a wall, floor or ceiling of a room: the structure it is made
// of, its gross area (a formula) and the net area left by its openings, the
// adjacent room, exposure and colour, the ground exchange data and the
// shading factors, each shown for the kinds of structure it applies to.

#include "editor/ElementiEdificio.h"
#include "framework/ui/framePageBase.h"

#include <map>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TStanzaStruttura : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TStanzaStruttura(QWidget *owner = nullptr);
    ~TStanzaStruttura() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    // The rows shown for the record's structure and ground exchange.
    void AggiornaVisibilita();

    QLabel *lblTipo;
    QLineEdit *edStruttura, *edU, *edAreaFormula, *edRiflettanzaLimite;
    QComboBox *cbRoomID, *cbEsposizione, *cbColore, *cbTipoTetto, *cbTipoTerreno, *cbTipoIsolamento;
    QLabel *lblProfondita;
    // The row of each named part, to show or hide it.
    std::map<std::string, QWidget *> Righe;

private:
    void DataChange(db::TField *field);
    void RiempiLocali();
    void LeggiStruttura();
    QWidget *Riga(QFormLayout *form, const std::string &nome, const QString &testo, QWidget *campo);
    document::TDocument *document_ = nullptr;
    int tipologia_ = 0;
    int tipoZona_ = 0;
    bool guardia_ = false;
};

} // namespace kelvo::editor::ui
