#pragma once
// The document window's commands that open the plant archives: thermal
// generators, storage tanks and fuels, each as a modal archive window, and
// the subjects archive.

namespace kelvo::framework::ui {
class TDocumentFormBase;
}

namespace kelvo::editor::ui {

// Adds the group of plant archives to the window's archives tab.
void AggiungiComandiArchiviImpianti(framework::ui::TDocumentFormBase &window);

} // namespace kelvo::editor::ui
