#include "engine/plants/PompaDiCalore.h"

#include "engine/core/Errors.h"

namespace kelvo::engine {

double TUNIPompaDiCalore::GetEERCarico(double) const
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.GetEERCarico");
}

void TUNIPompaDiCalore::CalcolaCorrezioniRaffrescamento(int, double)
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.CalcolaCorrezioniRaffrescamento");
}

void TUNIPompaDiCalore::CalcolaRaffrescamento()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIPompaDiCalore.CalcolaRaffrescamento");
}

} // namespace kelvo::engine
