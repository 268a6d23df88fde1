/*
 * Ties the property names of the energy carriers and fuels to the private fields that hold their
 * values.
 */
#include "engine/core/Main.h"

namespace kelvo::engine {

// fptot is computed at every read and never saved.
KELVO_PROPERTIES(TUNIVettoreEnergetico)
{
    P.Add("fpnren", &TUNIVettoreEnergetico::Ffpnren);
    P.Add("fpren", &TUNIVettoreEnergetico::Ffpren);
}

KELVO_PROPERTIES(TUNICombustibile)
{
    using T = TUNICombustibile;
    P.Add("Tipo", &T::FTipo);
    P.Add("Stato", &T::FStato);
    P.Add("fem", &T::Ffem);
    P.Add("PCI", &T::FPCI);
    P.Add("PCS", &T::FPCS);
    P.Add("Vairst", &T::FVairst);
    P.Add("Vflstdry", &T::FVflstdry);
    P.Add("MH2Ost", &T::FMH2Ost);
    P.Add("RefH", &T::FRefH);
    P.Add("RefE", &T::FRefE);
}

// The list adds no property of its own; its items, of class TUNICombustibile, carry the data.
KELVO_PROPERTIES(TUNICombustibili) {}

} // namespace kelvo::engine
