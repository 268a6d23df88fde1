#pragma once
// The data checks of a document calculated with the Liguria method: the
// building's checks, then the choices the regional method does not accept
// and the data that must agree between a thermal plant and the zones it
// serves. Every finding is essential: any one stops the calculation.

#include "editor/VerificaDati.h"

namespace kelvo::editor {

class TControlliLiguria : public TControlliEdificio {
public:
    using TControlliEdificio::TControlliEdificio;

    void CheckGeneralData() override;
    void CheckElectricGenerators() override;
    void CheckThermalPlants() override;
    void CheckThermalGenerators() override;
    void CheckZones() override;

protected:
    // The overhang depths, on the floor plan or on the room structures.
    void CheckOverhangsLayout();
    void CheckOverhangsTabular();
};

} // namespace kelvo::editor
