#pragma once
// The consumption rows of the audit results: per energy carrier of the audit
// certification, the theoretical figures beside the billed ones, and what the
// detail window needs to break a row down by use.

#include "audit/ConsumiPerUso.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::db {
class SqliteDatabase;
}

namespace kelvo::audit {

// A fuel of the document's Combustibili table.
struct TDatiCombustibile {
    std::string Nome;
    int Stato = 0;  // 0 gaseous
    std::optional<double> PCI;
};

struct TRigaConsumo {
    std::string Combustibile;  // "Elettrico" for electricity
    int32_t IDCombustibile = 0;
    double ConsumoTeorico = 0, ConsumoEffettivo = 0, CostoTeorico = 0, CostoEffettivo = 0, Prezzo = 0;
    std::optional<double> Scostamento;  // empty when nothing was billed
    std::string UnitaConsumoTeorico, UnitaConsumoEffettivo;
};

// One row per consumption item of the certification, in order.
std::vector<TRigaConsumo> RigheConsumi(const engine::IUNICertificazione &Certificazione,
                                       const std::function<TDatiCombustibile(int32_t ID)> &Combustibile);

// What the detail window shows a fuel row with: its unit, the name in lower
// case, the row's price and the fuel.
struct TDettaglioCombustibile {
    std::string Unita, Nome;
    double Prezzo = 0;
    int32_t ID = 0;
};
TDettaglioCombustibile DettaglioCombustibile(const TRigaConsumo &Riga, int Stato);

// The document's side of a fuel and of an additional thermal load.
TDatiCombustibile DatiCombustibile(db::SqliteDatabase &Documento, int32_t ID);
int32_t CombustibileCarico(db::SqliteDatabase &Documento, int32_t IDCarico);

// The split of one carrier of the audit certification, with the document's
// fuel data and load fuels: the one computation the detail window and the
// audit report share.
TConsumiPerUso ConsumiPerUso(db::SqliteDatabase &Documento, const engine::IUNICertificazione &Certificazione,
                             int32_t IDCombustibile, double Prezzo);

} // namespace kelvo::audit
