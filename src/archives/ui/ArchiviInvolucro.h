#pragma once
// Start-up registrations of the envelope archives: their commands in the
// document window's "ARCHIVI DI BASE" tab (with the municipalities'), and
// their building-editor pages.

namespace kelvo::archives::ui {

void RegistraArchiviInvolucro();
// The envelope pages of the building editor (window types).
void RegistraPagineInvolucro();

} // namespace kelvo::archives::ui
