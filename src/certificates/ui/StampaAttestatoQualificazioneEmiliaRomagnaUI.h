#pragma once
// The building window's qualification-certificate target of the
// Emilia-Romagna method under the 2015 rules: the regional print of the
// chosen certification in the document window's preview.

namespace kelvo::certificates::ui {

// Registers the output target "TAttestatoQualificazioneEmiliaRomagna".
void RegistraAttestatoQualificazioneEmiliaRomagna();

}  // namespace kelvo::certificates::ui
