#pragma once
// Writing the bills of a dwelling unit back to their table, from the rows of
// the bills grid.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::audit {

struct TRigaFattura {
    std::optional<int32_t> ID;  // the stored bill; empty or 0: not stored yet
    std::optional<double> DataInizio, DataFine;  // TDateTime
    std::optional<double> Costo, Consumo, Prezzo;
    int32_t Combustibile = 0;  // fuel bills only
    std::string NomeCombustibile, Unita;  // shown only

    // A row with nothing entered is not stored.
    bool Vuota() const { return !DataInizio && !DataFine && !Costo && !Consumo && !Prezzo; }
};

// The bill table of one unit as the save sees it.
class IArchivioFatture {
public:
    virtual ~IArchivioFatture() = default;
    virtual std::vector<int32_t> IDSubalterno(int32_t IDSubalterno) = 0;
    // Writes the row's values into the stored bill ID; false when there is none.
    virtual bool Aggiorna(int32_t ID, const TRigaFattura &Riga) = 0;
    // Appends a bill of the unit and returns its new ID.
    virtual int32_t Aggiungi(int32_t IDSubalterno, const TRigaFattura &Riga) = 0;
    virtual void Elimina(int32_t ID) = 0;
};

// Stores every row that is not empty (writing the new IDs back into the rows),
// then deletes the unit's bills no row holds any longer. Empty rows keep no ID.
void SalvaFatture(IArchivioFatture &Archivio, int32_t IDSubalterno, std::vector<TRigaFattura> &Righe);

} // namespace kelvo::audit
