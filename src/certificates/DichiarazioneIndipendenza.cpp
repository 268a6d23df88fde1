/*
 * Builds the certifier's declaration as a fixed header with the name filled in, followed by one of
 * four clauses. Every route to a clause goes through ClampTipoDichiarazione, so any stored number
 * gives a text. FormatDichiarazioneIndipendenza takes the name from the document's general data,
 * and DichiarazioneCertificatoreStampata decides whether a stored text is printed as it stands or
 * replaced by the text of a case.
 */
#include "certificates/DichiarazioneIndipendenza.h"

#include "document/dmDocument.h"

namespace kelvo::certificates {

namespace {

// Intestazione needs both "%s" marks here, first name before surname: if one were missing, its
// replace would throw. The blank at the end separates the header from the clause.
const char *const kIntestazione =
    "Il sottoscritto certificatore %s %s, consapevole delle responsabilità assunte ai sensi degli artt.359 e 481 "
    "del Codice Penale ed ai sensi dell'art.3 del DPR 16 aprile 2013, n. 75, al fine di poter svolgere con "
    "indipendenza ed imparzialità di giudizio l'attività di Soggetto Certificatore per il sistema edificio/impianto "
    "DICHIARA ";

// The position is the case number, so the order must match kTipologie below and the numbers
// already stored in certificates.
const std::array<std::string, kTipologieDichiarazione> kClausole = {
    "l'assenza di conflitto di interessi, tra l'altro espressa attraverso il non coinvolgimento diretto o indiretto "
    "nel processo di progettazione e realizzazione dell'edificio da certificare o con i produttori dei materiali e "
    "dei componenti in esso incorporati nonché rispetto ai vantaggi che possano derivarne al richiedente, e di non "
    "essere né coniuge, né parente fino al quarto grado del proprietario ai sensi del comma a), art. 3 del DPR 16 "
    "aprile 2013, n. 75.",
    "l'assenza di conflitto di interessi, tra l'altro espressa attraverso il non coinvolgimento diretto o indiretto "
    "con i produttori dei materiali e dei componenti in esso incorporati, nonchè rispetto ai vantaggi che possano "
    "derivarne al richiedente, e di non essere né coniuge, né parente fino al quarto grado del proprietario, ai "
    "sensi del comma b), art. 3 del DPR 16 aprile 2013, n. 75.",
    "di essere nel caso previsto al comma 1, all'art.6 del DPR 16 aprile 2013, n. 75, ovvero di operare in qualità "
    "di tecnico abilitato, la cui disciplina dei requisiti è riportata al comma 2, lettera b), dell'articolo 2, "
    "dell'impresa di costruzione ovvero installatrice incaricata dei predetti adeguamenti.",
    "di operare in qualità di dipendente di ente pubblico ovvero di organismo di diritto pubblico, operante nel "
    "settore dell'energia e pertanto dichiara che il requisito di indipendenza di cui all'articolo 3, il comma 1 "
    "del D.P.R. 16 aprile 2013, n. 75, si intende superato dalle finalità istituzionali di perseguimento di "
    "obiettivi di interesse pubblico proprie di tali enti e organismi.",
};

const std::array<std::string, kTipologieDichiarazione> kTipologie = {
    "Edifici di nuova costruzione",
    "Edifici esistenti",
    "Aggiornamento della certificazione energetica di edifici sottoposti ad adeguamenti impiantistici",
    // The trailing blank is part of the stored description.
    "Certificazione eseguita da dipendente e che operi per conto di ente pubblico ",
};

// "%s %s" of the header filled in order; the names are taken as they are
// (a "%" in a name is not a format).
std::string Intestazione(const std::string &nome, const std::string &cognome)
{
    std::string text(kIntestazione);
    const size_t first = text.find("%s");
    text.replace(first, 2, nome);
    // The search starts after the inserted first name, so a "%s" inside that name is not taken for
    // the surname's place.
    const size_t second = text.find("%s", first + nome.size());
    text.replace(second, 2, cognome);
    return text;
}

std::string FieldText(const db::TField &field) { return field.IsNull() ? std::string() : field.AsString(); }

} // namespace

// The result is within 0..3 for every int, which makes it a valid index into the clauses: -1 gives
// 0, 2 stays 2 and 7 gives 3.
int ClampTipoDichiarazione(int tipo)
{
    if (tipo <= 0) return 0;
    if (tipo > 2) return 3;
    return tipo;
}

const std::array<std::string, kTipologieDichiarazione> &TipologieDichiarazione() { return kTipologie; }

// The reference is to a constant of this module, so it stays valid while the program runs.
const std::string &ClausolaDichiarazione(int tipo) { return kClausole[size_t(ClampTipoDichiarazione(tipo))]; }

std::string TestoDichiarazioneIndipendenza(const std::string &nome, const std::string &cognome, int tipo)
{
    return Intestazione(nome, cognome) + ClausolaDichiarazione(tipo);
}

std::string FormatDichiarazioneIndipendenza(document::TDocument &document, int tipo)
{
    // Reads the current values of the document's own general data; a Null name becomes an empty
    // string and the rest of the text is unchanged.
    return TestoDichiarazioneIndipendenza(FieldText(document.DatiGenerali.FieldByName("NomeSoggettoCertificatore")),
                                          FieldText(document.DatiGenerali.FieldByName("CognomeSoggettoCertificatore")),
                                          tipo);
}

std::string DichiarazioneCertificatoreStampata(document::TDocument &document, const std::string &testo,
                                               const Variant &tipo)
{
    const size_t a = testo.find_first_not_of(" \t\r\n");
    const size_t b = testo.find_last_not_of(" \t\r\n");
    // The trimmed copy serves only to recognise a case number or an empty text; a real text is
    // returned below with its blanks.
    const std::string nudo = a == std::string::npos ? std::string() : testo.substr(a, b - a + 1);
    // Only a single digit from 0 to 3 is a case number: " 2 " gives the text of case 2, while "4"
    // and "12" are printed as they are. A digit found here wins over tipo.
    if (nudo.size() == 1 && nudo[0] >= '0' && nudo[0] < char('0' + kTipologieDichiarazione))
        return FormatDichiarazioneIndipendenza(document, nudo[0] - '0');
    // A number out of range in tipo is clamped like any other. With no text and no chosen case,
    // the stored text is returned, so no case is assumed.
    if (nudo.empty() && !tipo.IsNullOrEmpty()) return FormatDichiarazioneIndipendenza(document, tipo.AsInteger());
    return testo;
}

} // namespace kelvo::certificates
