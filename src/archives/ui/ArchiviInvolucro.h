#pragma once
// Start-up registrations of the envelope archives: their commands in the
// document window's "ARCHIVI DI BASE" tab.

namespace kelvo::archives::ui {

void RegistraArchiviInvolucro();

} // namespace kelvo::archives::ui
