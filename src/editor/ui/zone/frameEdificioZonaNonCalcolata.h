#pragma once
// The page of an unheated space kept as a zone: how its heat-exchange
// reduction factor is found (by the kind of room, analytically, or as a
// solar greenhouse), the kind of room, the air changes and, for Lombardia,
// its category.

#include "framework/ui/framePageBase.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TEdificioZonaNonCalcolataFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioZonaNonCalcolataFrame(QWidget *owner = nullptr);
    ~TEdificioZonaNonCalcolataFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;

    // The chosen method (0..2).
    int Metodo() const;
    void SceltaMetodo(int indice);
    void btnRicambiClick();

    QButtonGroup *rgTipo;
    QRadioButton *rbTipo[3];
    QComboBox *cbTipoLocale, *cbClassificazione;
    QWidget *pnlTipoLocale, *pnlRicambi, *pnlClassificazione;
    framework::ui::TqxCurrencyEdit *ceRicambi;
    QPushButton *btnRicambi;

private:
    void RiempiTipiLocale();
    document::TDocument *document_ = nullptr;
    bool dm2015_ = false;
    bool guardia_ = false;
};

} // namespace kelvo::editor::ui
