#pragma once
// From the load components to what the results show and Kelvo receives:
// room and dwelling hourly totals, daily maxima with their hours, the
// storage reduction of the room maxima when the indoor temperature may
// swing, seasonal and building maxima.

#include <string>

namespace kelvo::estalon {

class TTabelleMetodo;

// The storage coefficient of a room (mass in kg/m², percentage of glazing),
// interpolated on the table's rows; values beyond the rows read the nearest.
double CoeffAccumulo(TTabelleMetodo &tabelle, const std::string &tipo, int ore, int variazione, double massa,
                     double percentuale);
void CalcolaCoeffAccumuloAmbienti(TTabelleMetodo &tabelle);
// The reduction of each room: swing × useful floor area × coefficient.
void CalcolaQAccumuloAmbienti();

void SommaCarichi();
void CalcolaMassimi(TTabelleMetodo &tabelle);

} // namespace kelvo::estalon
