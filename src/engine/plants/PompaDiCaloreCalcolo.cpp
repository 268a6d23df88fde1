#include "engine/plants/PompaDiCalore.h"

#include "engine/core/Errors.h"

namespace kelvo::engine {

void TUNIPompaDiCalore::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.CalcolaGeneratore");
}

void TUNIPompaDiCalore::CreaBins()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.CreaBins");
}

double TUNIPompaDiCalore::GetCOPCarico(double, double) const
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.GetCOPCarico");
}

double TUNIPompaDiCalore::GetFattoreCaricoTabellato(double, double) const
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.GetFattoreCaricoTabellato");
}

} // namespace kelvo::engine
