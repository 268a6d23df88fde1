#pragma once
// The energy audit's pages of the building editor, registered at start-up.

namespace kelvo::audit::ui {

// The results page for the audit node (kind 150) and the bills page of a
// dwelling unit (kind 152).
void RegistraPagineDiagnosi();

} // namespace kelvo::audit::ui
