#include "engine/plants/GeneratoriBiomasse.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;
using enum TUNIGeneratoreBiomasseTipo;

bool StessoOggetto(const IUNIGeneratorePtr &G, const void *Self) { return ObjectIdentity(G) == Self; }

} // namespace

KELVO_PROPERTIES(TUNIGeneratoreBiomasse) { P.Add("BiomasseTipo", &TUNIGeneratoreBiomasse::FBiomasseTipo); }

int TUNIGeneratoreBiomasse::GetFineGruppo() const
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!centrale) return 0;
    IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
    const int n = generatori->GetCount();
    const void *self = dynamic_cast<const void *>(this);
    int i = 0;
    while (i < n && !StessoOggetto(generatori->GetItem(i), self)) ++i;
    if (i == n) return n;
    // Uniform sharing chains the next combustion generator into the group.
    while (i + 1 < n &&
           generatori->GetItem(i)->GetRipartizioneCarico() ==
               TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme &&
           Supports<IUNIGeneratoreCombustione>(generatori->GetItem(i + 1)))
        ++i;
    return i + 1;
}

bool TUNIGeneratoreBiomasse::IsUltimoPerServizio(int A, TUNIServizio Servizio) const
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!centrale) return true;
    IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
    for (int i = std::max(A, 0); i < generatori->GetCount(); ++i)
        if (generatori->GetItem(i)->GetServizi().Contains(Servizio)) return false;
    return true;
}

bool TUNIGeneratoreBiomasse::HasAccumulo() const
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!centrale) return false;
    IUNIAccumuliPtr accumuli = centrale->GetAccumuli();
    for (int i = 0; i < accumuli->GetCount(); ++i) {
        IUNIAccumuloPtr a = accumuli->GetItem(i);
        if (!(a->GetServizi() * GetServizi()).Empty() && a->GetVbu() > kUNITolerance) return true;
    }
    return false;
}

double TUNIGeneratoreBiomasse::GetQuotaCopertura() const
{
    // Columns: manual loading and control, manual loading with automatic
    // control, automatic loading.
    static constexpr double kAria[3] = {0.3, 0.3, 0.5};
    static constexpr double kRiscaldamentoConAccumulo[3] = {0.55, 0.75, 0.9};
    static constexpr double kRiscaldamentoSenzaAccumulo[3] = {0.4, 0.65, 0.9};
    static constexpr double kSoloAcquaCalda[3] = {0.5, 0.5, 0.9};
    const size_t k = size_t(FBiomasseTipo);
    // A value no loading kind has (from a damaged file) has no share.
    if (k >= 3) throw EUNIException("Valore " + std::to_string(k) + " non valido");
    if (GetFluidoTermovettore() == TUNIFluidoTermovettore::ueFluidoTermovettoreAria) return kAria[k];
    if (IsRiscaldamento()) return HasAccumulo() ? kRiscaldamentoConAccumulo[k] : kRiscaldamentoSenzaAccumulo[k];
    return kSoloAcquaCalda[k];
}

void TUNIGeneratoreBiomasse::CorreggiCarichi()
{
    const int a = GetFineGruppo();
    const bool altriH = !IsUltimoPerServizio(a, ueServizioRiscaldamento);
    const bool altriW = !IsUltimoPerServizio(a, ueServizioAcquaCalda);
    const bool riduciH = altriH && IsRiscaldamento();
    const bool riduciW = altriW && IsAcquaCalda();
    // The last generator of a service (or of the last group serving it)
    // takes all the load it is given.
    if (!riduciH && !riduciW) return;
    const double f = GetQuotaCopertura();
    for (const auto &[riduci, servizio] : {std::pair{riduciH, ueServizioRiscaldamento}, std::pair{riduciW, ueServizioAcquaCalda}}) {
        if (!riduci) continue;
        IUNIDoubleCollectionPtr q = GetQgnout()->GetServizio(servizio);
        for (int m = 1; m <= 12; ++m) q->SetValue(m, q->GetValue(m) * f);
    }
}

} // namespace kelvo::engine
