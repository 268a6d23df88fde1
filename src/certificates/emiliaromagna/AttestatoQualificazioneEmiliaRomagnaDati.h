#pragma once
// The Emilia-Romagna energy-qualification certificate (2015 rules) as its
// dialog edits it: the qualification certificate of the earlier dialog with
// the permit reference, the calculation procedure, the subjects' separate
// surname and name, and the descriptions of the envelope and the plants
// (some kept in the certification's Legge 10 record).

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::certificates::emiliaromagna {

class TArchiveEmiliaRomagna2015;

class TAttestatoQualificazioneEmiliaRomagnaDati : public TAttestatoPrestazioneEnergetica {
public:
    // Archivio: the register's code lists (permit kinds, procedures); nullptr: empty lists.
    TAttestatoQualificazioneEmiliaRomagnaDati(document::TDocument &Document, TArchiveEmiliaRomagna2015 *Archivio);

    void SaveData() override;
    bool UsesSeparateSubjectNames() const override { return true; }
    // Into the surname column "AB" + subject + "Cognome" and its "Nome"
    // sibling, with the subject's address (municipality and province, no
    // postcode), telephone and e-mail; EAssertionFailed for another column.
    void ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome, const std::string &Nome,
                                      const db::TDataSet &Soggetto) override;

    // The memos of the certification's Legge 10 record ("VentilazioneDescrizione",
    // "ImpiantiIlluminazione", "DescrizioneFERHWC", "DescrizioneBACS"): typed
    // values are kept until SaveData stores them.
    std::string Legge10(const std::string &Colonna) const;
    void SetLegge10(const std::string &Colonna, const std::string &Testo);

    // The permit kinds (active rows) and the calculation procedures of the archive.
    std::vector<std::pair<int, std::string>> TitoliAbilitativi() const;
    std::vector<std::pair<int, std::string>> MetodiCalcolo() const;
    // The permit number and date apply but for the kind without them.
    bool NumeroTitoloVisibile() const;

private:
    TArchiveEmiliaRomagna2015 *FArchivio;
    std::map<std::string, std::string> FLegge10;
};

}  // namespace kelvo::certificates::emiliaromagna
