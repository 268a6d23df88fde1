#pragma once
// Standard tables of the generator models that the program does not carry
// (licensed data): the cooling correction eta1 of water-cooled heat pumps
// delivering air (UNI/TS 11300-3), one table per load level, and the column
// for three units of the cogeneration table for 0.6 <= Beta <= 1 with a
// small storage (UNI/TS 11300-4). They come from the file
// "TabelleGeneratori.xml" of the data folder (GetDataFolder):
//
//   <TabelleGeneratori>
//     <Eta1AcquaAria Carico="100">25 values</Eta1AcquaAria>   (also 75, 50, 25)
//     <CogenerazioneTabellaA Ncg="3">8 values</CogenerazioneTabellaA>
//   </TabelleGeneratori>
//
// The eta1 values run row after row: indoor wet bulb 16, 18, 19, 20, 22 degC
// by condenser water 18, 22, 26, 30, 32 degC. The cogeneration values follow
// the Beta classes up to 0.625, 0.65, 0.7, 0.75, 0.8, 0.9, 0.95 and above.
// Values are blank-separated, '.' as decimal separator.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvo::engine {

enum class TUNITabellaGeneratori : uint8_t {
    uetgEta1AcquaAria100 = 0,
    uetgEta1AcquaAria75,
    uetgEta1AcquaAria50,
    uetgEta1AcquaAria25,
    uetgCogenerazioneANcg3,
};

inline constexpr const char *kTabelleGeneratoriFile = "TabelleGeneratori.xml";

// The number of values of a table (25 or 8).
size_t DimensioneTabellaGeneratori(TUNITabellaGeneratori Tabella);
// The values of the table, or an empty list when nobody supplied it. The
// file is read at the first use; one that cannot be read, or a table with
// the wrong count of values, raises EUNIException naming the file, at every
// use until it is mended.
std::vector<double> TabellaGeneratori(TUNITabellaGeneratori Tabella);
// The engine error a calculation records when the table is missing
// (kErroreTabellaEta1Mancante, kErroreTabellaCogenerazioneMancante).
int32_t CodiceErroreTabellaGeneratori(TUNITabellaGeneratori Tabella);
// Installs a table in place of the file's (EUNIException when the count is
// wrong), and forgets every installed or read table so that the next use
// reads the file again.
void ImpostaTabellaGeneratori(TUNITabellaGeneratori Tabella, std::span<const double> Valori);
void RileggiTabelleGeneratori();

} // namespace kelvo::engine
