#pragma once
// The rules of the calculation-method page that do not need a window: the
// probe engine that answers for the current rule set, the intervention kind
// a rule set admits, the earliest date of application, and the switch from
// floor-plan input to tables.

#include "document/dmDocument.h"

#include <functional>

namespace kelvo::editor {

// An engine of the document's current rule set, made again whenever the
// rule set (MetodoCalcolo) changes, so that the intervention lists and the
// 2015 test answer for the region now chosen.
class TSondaMetodoCalcolo {
public:
    engine::IUNIEnginePtr Engine(document::TDocument &Document);

private:
    engine::IUNIEnginePtr engine_;
    int metodo_ = -1;
};

// The intervention kind kept when Attuale is not admitted: the highest
// admitted kind below it, 0 when none is.
int TipoInterventoAmmesso(int Attuale, const std::function<bool(int)> &Ammesso);

// The date of application raised to the earliest the rule set accepts.
double DataApplicazioneValida(double Data, double Minima);

// Rebuilds the rooms from the layout and clears the layout to one ground
// floor. The results of a calculation are reset first, so that the rooms are
// always rebuilt before the layout goes; without a layout to read nothing is
// cleared.
void ConvertiDaCADATabelle(document::TDocument &Document);

} // namespace kelvo::editor
