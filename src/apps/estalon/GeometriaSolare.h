#pragma once
// The month and hour weather of the calculation: the months' names, the
// outdoor design temperature corrected for the annual range, the hourly
// outdoor temperature and its difference from the indoor one while the plant
// runs, the sun's azimuth and altitude, and the maximum irradiation of each
// external wall. Month index 0 is the first calculation month; with no
// month in the range (last before first) nothing is computed.

#include <string>

namespace kelvo::estalon {

class TTabelleMetodo;

void CostruisciNomiMesi(int primo, int ultimo);
void CalcolaCorrezioneEscursione(TTabelleMetodo &tabelle, double escursione);
void CalcolaTempMaxMese();
void CalcolaFattoreIrraggiamento();
void CalcolaIrrMaxPareti(TTabelleMetodo &tabelle);
void CalcolaTempOrarie();
void CalcolaDeltaT();
void CalcolaPosizioneSole(TTabelleMetodo &tabelle, double latitudine);

// The value at x on the line through (x1, y1) and (x2, y2).
double InterpolaLineare(double x, double x2, double x1, double y2, double y1);

} // namespace kelvo::estalon
