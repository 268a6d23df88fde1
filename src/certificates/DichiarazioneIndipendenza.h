#pragma once
// The certifier's declaration of independence (DPR 75/2013): the four cases
// and the one text that the declaration dialog, the certificate print and
// the national XML write, so that all three always say the same.

#include "lib/util/Variant.h"

#include <array>
#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates {

inline constexpr int kTipologieDichiarazione = 4;

// What a certificate without a chosen case shows in place of the text.
inline constexpr const char *kDichiarazioneDaScegliere =
    "Nessuna dichiarazione scelta: sceglierne la tipologia con il pulsante accanto.";

// The case a stored value stands for: 0 or less is case 0, above 2 is case 3.
int ClampTipoDichiarazione(int tipo);

// The cases as the dialog lists them, case 0 first.
const std::array<std::string, kTipologieDichiarazione> &TipologieDichiarazione();

// The clause the certifier declares in a case (the case clamped first).
const std::string &ClausolaDichiarazione(int tipo);

// The whole declaration: the header with first name and surname, then the
// clause of the case (clamped first).
std::string TestoDichiarazioneIndipendenza(const std::string &nome, const std::string &cognome, int tipo);

// The declaration of the document's certifier (NomeSoggettoCertificatore and
// CognomeSoggettoCertificatore of the general data; empty when Null).
std::string FormatDichiarazioneIndipendenza(document::TDocument &document, int tipo);

// The declaration a certificate of the rules before 2015 prints for its
// certifier: the stored text (DichiarazioneSoggettoCertificatore); a stored
// case number ("0" to "3") stands for that case's text, and an empty text
// for the case chosen in the certificate (APEDichiarazioneIndipendenza),
// when one is.
std::string DichiarazioneCertificatoreStampata(document::TDocument &document, const std::string &testo,
                                               const Variant &tipo);

} // namespace kelvo::certificates
