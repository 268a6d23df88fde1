#pragma once
// Rules of the Emilia-Romagna energy-qualification certificate's print that
// stand without the report: the numbers' text, the class of the global
// index and the building-permit reference.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::engine {
class IUNIClassificazioni;
}

namespace kelvo::certificates::emiliaromagna {

// The template's "ffloat": the number with the given decimals and ","
// separator; "---" for a value that is not finite.
std::string FFloatER(double Valore, int Decimali = 2);

// The class of a value on a scale (limits ascending, the last class unbounded):
// a value equal to a limit is in that limit's class; "---" for a value that is
// not a number, which has no class.
std::string ClasseCertificazioneER(const std::vector<std::pair<double, std::string>> &Scala, double Valore);
std::vector<std::pair<double, std::string>> ScalaClassiER(const engine::IUNIClassificazioni &Classi);

// The permit kind without number and date.
inline constexpr int kTitoloAbilitativoSenzaNumeroER = 3;
// "Rif_titolo_abilitativo": the permit's title, then " n. " number and " del "
// date (dd/mm/yyyy) but for the kind without them; an empty date prints nothing.
std::string RiferimentoTitoloAbilitativoER(int Tipo, const std::string &Titolo, const std::string &Numero,
                                           double Data, bool DataVuota);

}  // namespace kelvo::certificates::emiliaromagna
