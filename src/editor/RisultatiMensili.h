#pragma once
// The month-by-month tables of the calculation page for one certificate:
// heating, cooling, hot water, ventilation, lighting and produced
// electricity, summed over the zones of the certificate's dwelling units,
// with a total per column and the help text of each table.

#include "document/dmDocument.h"

#include <string>
#include <vector>

namespace kelvo::editor {

struct TTabellaMensile {
    std::string Scheda;  // the tab's caption
    std::string Titolo;  // the title over the table
    std::vector<std::string> Campi, Didascalie;
    std::vector<int> Mesi;                    // the months listed (1 to 12)
    std::vector<std::vector<double>> Valori;  // [month listed][column], kWh
    std::vector<double> Totali;               // each column's sum; a NaN month counts nothing
    std::string AiutoTitolo, AiutoTesto;      // the help tip (lines CR LF, symbol and meaning by tabs)
};

// The month's name with its first letter upper-cased ("Gennaio").
std::string NomeMese(int Mese);

// The six tables of the certificate of that ID (none when the engine has no
// such certificate). Heating lists the months of the zones' heating periods,
// cooling those of their cooling periods, the others all twelve. The
// engine's audit flag is cleared while the values are read and restored
// afterwards, whatever happens.
std::vector<TTabellaMensile> TabelleMensili(const engine::IUNIEnginePtr &Engine, int CertificazioneID);

} // namespace kelvo::editor
