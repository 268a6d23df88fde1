#pragma once
// The pages of the document as a whole (calculation results and the
// document's general pages) and the calculation anomalies window, registered
// for their tree kinds with the building window.

namespace kelvo::editor::ui {

void RegistraPagineGenerali();

} // namespace kelvo::editor::ui
