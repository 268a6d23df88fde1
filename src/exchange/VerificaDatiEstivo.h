#pragma once
// The summer data checks: before the project goes to Estalon, every datum
// the cooling-load calculation needs (site and summer data, neighbouring
// buildings, the cooling plant's hours, buildings, units, zones with their
// loads and hourly schedules, rooms, structures and, in a project drawn in
// the floor plan, its walls and slabs). Every finding is essential: the
// hand-off does not start while one exists.

#include "framework/VerificaDatiBase.h"

#include <cstdint>
#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange {

class TControlliEstivo {
public:
    TControlliEstivo(framework::TVerificaDatiRules &Liste, document::TDocument &Document);

    // Every group, in order, into the essential list.
    void Esegui();
    // The walls and slabs of the floor plan.
    void CheckLayoutStructures();

    // The control text of a row about a layout object: the reference, then
    // "|" and the control when there is one, then "|" and the index when not 0.
    static std::string FormatControllo(intptr_t Riferimento, const std::string &Controllo = {}, int Indice = 0);

private:
    void CheckGeneralData();
    void CheckNeighbours();
    void CheckBuildings();
    void CheckRoomsAndStructures();
    void CheckZones();
    void CheckStructureMass();
    bool ZoneDataInUse(int ZoneID);
    int Nodo(int Tipo);
    void Aggiungi(int ID, const std::string &Controllo, const std::string &Descrizione);

    framework::TVerificaDatiRules &liste_;
    document::TDocument &document_;
};

} // namespace kelvo::exchange
