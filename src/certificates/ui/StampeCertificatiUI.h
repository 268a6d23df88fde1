#pragma once
// The certificate prints that the building editor's output commands open,
// shown in the preview of the document window that asked for them.

namespace kelvo::certificates::ui {

// Registers the energy label ("TStampaTargaEnergetica") as an output target.
void RegistraStampeCertificati();

} // namespace kelvo::certificates::ui
