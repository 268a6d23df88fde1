#pragma once
// The document's messages (the recalculation notice, results that cannot be
// read) shown as the program's message boxes.

namespace kelvo::document::ui {

// Installs the handler; the program calls it once at start-up.
void InstallDocumentMessageBoxes();

} // namespace kelvo::document::ui
