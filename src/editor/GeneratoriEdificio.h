#pragma once
// What only a project's generator has, without windows: the zones a heat
// pump may draw its air from.

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor::generatori {

struct TZonaPrelievo {
    int ID = 0; // 0 the plant room
    std::string Nome;
};

// PDC cold sources (pdcTipoSorgenteFredda): 0 outdoor air, 1 indoor air at
// constant temperature, 2 indoor air at variable temperature.
//
// Indoor air at constant temperature comes from a heated zone, unless the
// generator heats: then only the plant room is left. Otherwise the air comes
// from an unheated zone. The plant room ("<Centrale termica>", ID 0) is
// always offered.
std::string SQLZonePrelievoAria(int Sorgente, int Servizi);
std::vector<TZonaPrelievo> ZonePrelievoAria(db::TADOConnection &Connessione, int Sorgente, int Servizi);
// Only the plant room can be chosen (the zone is set to 0, no new zone).
bool SoloCentraleTermica(int Sorgente, int Servizi);
// The zone panel shows for indoor air.
bool ZonaPrelievoVisibile(int Sorgente);

} // namespace kelvo::editor::generatori
