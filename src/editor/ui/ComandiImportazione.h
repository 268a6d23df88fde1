#pragma once
// The imports of the document window's archives tab: registered at start-up.

namespace kelvo::editor::ui {

// "Importa sopralluogo": the survey app's exports into new projects;
// "Importa archivi": the previous version's archives and subjects.
void RegistraComandiImportazione();

} // namespace kelvo::editor::ui
