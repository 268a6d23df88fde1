#pragma once
// The pages of the project data (building characteristics, typological
// drawings, subjects, conformity, report texts) and of the checks, for their
// tree kinds; and the energy-needs report's command.

namespace kelvo::editor::ui {

void RegistraPagineProgetto();

} // namespace kelvo::editor::ui
