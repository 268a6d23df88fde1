#pragma once
// The floating window of the monthly condensation data ("Verifica
// termoigrometrica") of the structure chosen on the checks page: inside and
// outside temperatures and vapour pressures, the lowest surface temperature
// and temperature factor, the condensation and accumulated moisture of each
// month. The checks page owns it and shows it beside its Glaser tab.

#include "editor/VerificheEdificio.h"

#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

namespace kelvo::editor::ui {

class TGlaserDetail : public QWidget {
    Q_OBJECT
public:
    // Parent: the window of the owning checks page.
    explicit TGlaserDetail(QWidget *parent);

    // The structure shown; nullptr for none.
    void SetStruttura(const TStrutturaGlaser *Struttura);

    QLabel *lblStruttura = nullptr;
    QTableWidget *Griglia = nullptr;

signals:
    // The user closed the window.
    void Chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace kelvo::editor::ui
