#pragma once
// The accounting window's commands that work on the whole model: the data
// check ("Controllo"), the thermoregulation and the cost-allocation runs, and
// the way a check row takes the user to the control that holds the datum.
// The checks and the runs themselves are in accounting/ (no display).

#include "accounting/CONTEngineCalcolo.h"
#include "framework/ui/frmVerificaDatiBase.h"

#include <cstdint>
#include <string>

namespace kelvo::accounting::ui {

class TContabilizzazioneForm;

// "Verifica dati contabilizzazione": the base check window over the
// accounting checks of the chosen scope.
class TVerificaDatiContabilizzazioneForm : public framework::ui::TVerificaDatiBase {
public:
    explicit TVerificaDatiContabilizzazioneForm(QWidget *parent = nullptr);

    // 0 before the thermoregulation, 1 before the cost allocation, 2 all.
    uint8_t CheckScope = 2;

    void Prepare(framework::TDocumentBase *document, const framework::TDBVirtualTree *tree,
                 framework::IWaitCallback *callback) override;
    void RunChecks(framework::TDocumentBase *document) override;

private:
    const framework::TDBVirtualTree *tree_ = nullptr;
    framework::IWaitCallback *callback_ = nullptr;
};

// "Controllo": every check, the window always shown.
void VerificaDatiContabilizzazione(TContabilizzazioneForm &Form);
// "Calcolo termoregolazione" and "Calcolo ripartizione": the checks of the
// run first (an essential finding stops it and shows the window), then the
// run's steps; the tree ends on the results node. A failure comes out with
// "Errore durante il calcolo:" and a line break before its message.
void CalcolaContabilizzazione(TContabilizzazioneForm &Form, TCalcoloContabilizzazione Calcolo);

// Queued after the current event: the node, then its page's control named
// by the path ("grid|n" picks row n on the carriers and season pages).
void PostVaiAlCampo(TContabilizzazioneForm &Form, int NodeID, const std::string &Path);
// The same at once. Answers the control reached, or nullptr.
QWidget *VaiAlCampo(TContabilizzazioneForm &Form, int NodeID, const std::string &Path);

} // namespace kelvo::accounting::ui
