#include "engine/plants/TabelleGeneratori.h"

#include "engine/core/Errors.h"
#include "engine/core/Types.h"

#include <array>
#include <mutex>
#include <string>

namespace kelvo::engine {

namespace {

struct TTabelle {
    std::mutex Lock;
    std::array<std::vector<double>, 5> Valori;
};

TTabelle &Tabelle()
{
    static TTabelle t;
    return t;
}

} // namespace

size_t DimensioneTabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    return Tabella == TUNITabellaGeneratori::uetgCogenerazioneANcg3 ? 8 : 25;
}

std::vector<double> TabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    std::lock_guard lock(Tabelle().Lock);
    return Tabelle().Valori[size_t(Tabella)];
}

int32_t CodiceErroreTabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    return Tabella == TUNITabellaGeneratori::uetgCogenerazioneANcg3 ? kErroreTabellaCogenerazioneMancante
                                                                     : kErroreTabellaEta1Mancante;
}

void ImpostaTabellaGeneratori(TUNITabellaGeneratori Tabella, std::span<const double> Valori)
{
    if (Valori.size() != DimensioneTabellaGeneratori(Tabella))
        throw EUNIException("Numero di valori non valido per la tabella: " + std::to_string(Valori.size()));
    std::lock_guard lock(Tabelle().Lock);
    Tabelle().Valori[size_t(Tabella)].assign(Valori.begin(), Valori.end());
}

void RileggiTabelleGeneratori()
{
    std::lock_guard lock(Tabelle().Lock);
    for (auto &v : Tabelle().Valori) v.clear();
}

} // namespace kelvo::engine
