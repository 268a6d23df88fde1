#pragma once
// The certificate of a document calculated with the method of the
// autonomous province of Trento as its dialog edits it: the pre-2015
// certificate with the owners' tax code, one certifier, the fax numbers of
// the subjects and the heating and hot-water plants only; no recommended
// measures and no national indexes. Nothing reaches the database before
// SaveData.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"

#include <string>

namespace kelvo::certificates {

class TAttestatoPrestazioneTrento : public TAttestatoPrestazioneEnergetica {
public:
    // Works on the document's current certification; EWarning "Calcolo non
    // ancora effettuato" when the calculated engine lacks it. Without a
    // calculation there is no engine.
    explicit TAttestatoPrestazioneTrento(document::TDocument &Document);

    // The address, the municipality and, with a calculation, the fuels and
    // the nominal power of heating and hot water (Combustibili, Potenze and
    // GruppoVisibile 0 and 1; the cooling group stays hidden).
    void LoadData() override;
    // The general data, the certificate, the cadastral rows and the owners.
    void SaveData() override;
    // The contacts of the certificate's subjects include the fax.
    void ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome, const std::string &Nome,
                                      const db::TDataSet &Soggetto) override;
    // The certifier's columns from the archive subject; any other subject as
    // the base does, with the general data in edit.
    void ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto) override;
    // A new owner with name, surname and tax code.
    void ImportOwner(const db::TDataSet &Soggetto) override;
    // The release date alone: the Trento certificate keeps no expiry.
    void SetDataRilascio(const Variant &Data) override;

    std::string Comune;

protected:
    // The owner's tax code and the subjects' fax go to the archive too.
    TSoggettoEsportato DatiEsportazione(const std::string &Colonna) const override;
};

} // namespace kelvo::certificates
