#pragma once
// The document window's imports, registered at start-up: "Importa archivi"
// in its archives tab, "Importa sopralluogo" in its FILE backstage.

namespace kelvo::editor::ui {

// "Importa sopralluogo": the survey app's exports into new projects;
// "Importa archivi": the previous version's archives and subjects.
void RegistraComandiImportazione();

} // namespace kelvo::editor::ui
