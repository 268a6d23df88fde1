#pragma once
// The building editor's audit-report command: the report of the chosen
// certification in the document window's preview.

namespace kelvo::audit::ui {

// Registers the output target "TRelazioneDiagnosiForm"; called at start-up.
void RegistraRelazioneDiagnosi();

} // namespace kelvo::audit::ui
