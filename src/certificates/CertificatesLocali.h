#pragma once
// Helpers shared by the .cpp files of the certificates folder; not for other folders.

#include "lib/util/Variant.h"

#include <array>
#include <string>
#include <utility>

namespace kelvo::certificates {

inline std::string Text(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// Without the blanks, tabs and line ends at either end.
inline std::string Trimmed(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// The certifier's columns of the general data and the subjects archive's
// fields an import fills them from (the second certifier's columns end in "2").
inline constexpr std::array<std::pair<const char *, const char *>, 12> kCampiCertificatore = {{
    {"CognomeSoggettoCertificatore", "CognomeSoggetto"},
    {"NomeSoggettoCertificatore", "NomeSoggetto"},
    {"IndirizzoSoggettoCertificatore", "Indirizzo"},
    {"TelefonoSoggettoCertificatore", "Telefono"},
    {"EmailSoggettoCertificatore", "Mail"},
    {"CivicoSoggettoCertificatore", "Civico"},
    {"ComuneSoggettoCertificatore", "Comune"},
    {"TitoloSoggettoCertificatore", "Titolo"},
    {"OrdineSoggettoCertificatore", "Ordine/Iscrizione"},
    {"DichiarazioneSoggettoCertificatore", "DichiarazioneIndipendenza"},
    {"InformazioniSoggettoCertificatore", "InformazioniAggiuntive"},
    {"TipoSoggettoCertificatore", "TipoCertificatore"},
}};

} // namespace kelvo::certificates
