#pragma once
// The rules of the generator pages of the shared plant: the title of each
// kind, what the page shows for a generator under the accounting options,
// the unit of the fuel's calorific value, the heat pump's fuel after a change
// of its machine type, and the fuel chosen in the fuels archive taken into
// the document's energy carriers.

#include "lib/util/Variant.h"

#include <array>
#include <string>

namespace kelvo::db {
class TDataSet;
}

namespace kelvo::accounting {

// The generator kinds that have a page of their own.
enum TTipologiaGeneratore {
    GeneratoreCombustione = 1,
    GeneratorePompaCalore = 2,
    GeneratoreCogeneratore = 3,
    GeneratoreTeleriscaldamento = 4,
    GeneratoreSolareTermico = 7,
};

// "Generatore a combustione", "Pompa di calore", ...; empty for another kind.
std::string TitoloGeneratore(int Tipologia);
// Whether the kind has a page (1, 2, 3, 4, 7).
bool TipologiaConPagina(int Tipologia);

// The general accounting data a generator page follows.
struct TOpzioniGeneratore {
    bool ClimatizzazioneInvernale = false, ACS = false, AltriUsi = false;
    bool Previsionale = false, Consuntivo = false;
    int ContabilizzazioneInvernale = 0; // 2: a meter for each generator
};
// From the current record of Contabilizzazione_DatiGenerali (all off when it
// has none; Null reads as off or 0).
TOpzioniGeneratore LeggiOpzioniGeneratore(db::TDataSet &DatiGenerali);

// What a generator page shows for its record.
struct TVistaGeneratore {
    std::array<bool, 3> Servizi {};  // the service boxes: heating, hot water, other uses
    bool TipoContabilizzazione = false; // the accounting-type list and its label
    bool Fabbisogni = false;         // the need boxes enabled
    std::array<bool, 3> Pannelli {}; // each service's need and coefficient panels
    bool Ripartizione = false;       // needs, "K noti", coefficients and their help shown
};
// Flag: the generator's Climatizzazione, ACS, AltriUsi; Tipologia
// Contabilizzazione its meter kind (Null reads as 0).
TVistaGeneratore VistaGeneratore(const TOpzioniGeneratore &O, std::array<bool, 3> Flag,
                                 int TipologiaContabilizzazione);

// The meter kinds on the generation side, by value 0..3.
inline constexpr const char *kTipiContabilizzazione[] = {"Nessun contatore", "Contatore di calore",
                                                         "Contatore di combustibile",
                                                         "Contatore di energia elettrica"};
// The efficiency panel for a fuel or electricity meter (2, 3).
bool EfficienzaVisibile(int TipologiaContabilizzazione);
// "COP" for a heat pump, "Rendimento" otherwise; the "(h)" and "%" labels go
// with "Rendimento" only.
std::string DidascaliaEfficienza(int Tipologia);
// The solar page's "Eccedenza": with the accounting-type list shown and a heat meter chosen.
bool EccedenzaVisibile(bool ListaVisibile, int TipologiaContabilizzazione);

// The unit of a fuel's calorific value: none without a value, "kWh/kg" for
// a non-gaseous fuel (Stato not 0), "kWh/Nm³" for a gas.
std::string UnitaPCI(const Variant &PCI, const Variant &Stato);
// The fuel box's text: empty for Null, "Energia elettrica" for 0, else the carrier's name.
std::string TestoCombustibile(const Variant &Combustibile, const std::string &Nome);

// The heat pump's fuel after its machine type changed: electricity (0) for
// an electric machine; for another, the last fuel shown (Null when none)
// in place of electricity; any other fuel stays.
Variant CombustibileDopoTipoMacchina(int TipoMacchina, const Variant &Attuale, const Variant &Ultimo);

// The carrier "Energia elettrica" (Elettrico True) appended to the carriers
// when none is electric; an append that fails is cancelled and the error
// goes on. True when one was added.
bool AssicuraEnergiaElettrica(db::TDataSet &Combustibili);
// The archive's current fuel into the carriers: the carrier of the same
// name (not the electric one) is updated, otherwise one is appended; every
// same-named field but ID and ParentID is copied. Its ID.
int CopyFuelToDocument(db::TDataSet &Sorgente, db::TDataSet &Combustibili);
// The fuel chosen in the archive (IDArchivio; 0 is electricity, for which
// Sorgente is not read) as the generator's Combustibile.
Variant CombustibileImportato(int IDArchivio, db::TDataSet *Sorgente, db::TDataSet &Combustibili);

} // namespace kelvo::accounting
