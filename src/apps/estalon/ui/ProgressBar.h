#pragma once
// The small frameless window the calculation runs behind: the overall
// progress above, the preparation's below. The calculation runs without a
// message loop, so each change repaints the bar at once.

#include "apps/estalon/Preparazione.h"

#include <QWidget>

class QProgressBar;

namespace kelvo::estalon::ui {

class TfrmProgressBar : public QWidget, public TProgresso {
public:
    TfrmProgressBar();
    ~TfrmProgressBar() override;

    // The one window shown, or nullptr.
    static TfrmProgressBar *Instance();

    void Preparazione(int valore) override;
    void Globale(int valore) override;
    // Shows the window centred on the screen and paints it.
    void Mostra();

    QProgressBar *ProgressBarGlobal = nullptr;
    QProgressBar *ProgressBar = nullptr;
};

} // namespace kelvo::estalon::ui
