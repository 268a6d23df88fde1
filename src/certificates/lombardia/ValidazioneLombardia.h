#pragma once
// What a Lombardy document must carry before it is sent to the support for
// import into the regional system: the certifier, the building's address,
// and for every certification its buildings and its dwelling units with
// their owners, past improvements, existing certificate, construction year
// and third party responsible. One message for each missing or malformed
// datum, in the order found; nothing is written.
//
// The walk reads the tables with queries of its own, so the dialog's
// datasets keep their records (and their pending edits are the caller's to
// post first).

#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates::lombardia {

using TMessaggi = std::vector<std::string>;

// The text with its first character upper-cased, the rest as it is.
std::string CapitalizeMessage(const std::string &Text);

// Italian fiscal code of a person: empty is valid; otherwise 16 characters,
// the first 15 letters or digits (lower case reads as upper case), the last
// the check letter of the first 15.
bool IsCodiceFiscaleValido(const std::string &Text);
// The check letter of the first 15 characters of a fiscal code (letters and
// digits, upper case); '\0' when they are not 15 such characters.
char CodiceFiscaleCheckChar(const std::string &First15);
// Italian VAT number: empty is valid; otherwise 11 digits whose checksum is a
// multiple of 10.
bool IsPartitaIVAValida(const std::string &Text);

// The record's values, by column name (Null for a column it lacks).
class IRecordSoggetto {
public:
    virtual ~IRecordSoggetto() = default;
    virtual Variant Valore(const std::string &Colonna) const = 0;
};
// The current record of a dataset.
class TRecordDataSet : public IRecordSoggetto {
public:
    explicit TRecordDataSet(db::TDataSet &Dati) : dati_(Dati) {}
    Variant Valore(const std::string &Colonna) const override;

private:
    db::TDataSet &dati_;
};

// The columns a subject must fill: the full form (kind, name, address,
// country) or the short one (kind, name); then the first name and fiscal
// code of a person or the VAT number of a company; then the extra columns
// with their own suffixes; the suffix follows every name.
struct TColonnaExtra {
    std::string Nome, Suffisso;
};
std::vector<std::string> SubjectRequiredFields(bool Persona, bool Breve, const std::vector<TColonnaExtra> &Extra,
                                               const std::string &Suffisso);

// The first of the columns whose value, as trimmed text, is empty adds the
// message (capitalised); at most one message.
void CheckRequiredFields(const IRecordSoggetto &Record, const std::vector<std::string> &Colonne,
                         const std::string &Messaggio, TMessaggi &Messaggi);
// A person's fiscal code ("CodiceFiscale" + Suffisso) or a company's VAT
// number ("PartitaIVA" + Suffisso): the subject's own column.
void CheckCodiceFiscalePartitaIVA(const IRecordSoggetto &Record, bool Persona, const std::string &Suffisso,
                                  const std::string &Prefisso, const std::string &Chi, TMessaggi &Messaggi);
// Anything but the digits 0-9 is refused; empty passes.
void CheckTelefono(const std::string &Telefono, const std::string &Prefisso, const std::string &Chi,
                   TMessaggi &Messaggi);

// The subject kinds that mean a person: owners, administrators and third
// parties 1, the certifier 2 (an empty certifier kind shows as 2).
bool IsPersonaSoggetto(const Variant &Tipo);
bool IsPersonaCertificatore(const Variant &Tipo);

// The whole walk over the certifications given (their IDs, in the dialog's
// order): the messages found.
TMessaggi ValidateData(document::TDocument &Document, const std::vector<int> &Certificazioni);
// The warning's text: the heading, two line breaks, a message a line.
std::string TestoAvvisoValidazione(const TMessaggi &Messaggi);

} // namespace kelvo::certificates::lombardia
