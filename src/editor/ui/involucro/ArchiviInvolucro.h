#pragma once
// Start-up registrations of the envelope archives in the building editor:
// their commands in the document window's "ARCHIVI DI BASE" tab (with the
// municipalities'), and their pages of the building editor with the
// editor's dialog that those pages open.

namespace kelvo::editor::ui {

void RegistraArchiviInvolucro();
// The envelope pages of the building editor (window types), and the
// "Info aggiuntive diagnosi" dialog of the window page.
void RegistraPagineInvolucro();

} // namespace kelvo::editor::ui
