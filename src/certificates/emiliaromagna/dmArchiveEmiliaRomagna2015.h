#pragma once
// The look-up archives of the Emilia-Romagna register: code lists in a file
// of the program's data folder. A code-list archive is named by its file and
// the tables it must hold; it is only read. The codes are the register's
// data: the program ships the structure, never the rows.

#include "framework/dmArchiveBase.h"
#include "lib/util/Variant.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::certificates::emiliaromagna {

class TArchiveCodiciBase;

// The class of a code-list archive: its file, its display name and tables.
class TArchiveCodiciClass : public framework::TArchiveClass {
public:
    TArchiveCodiciClass(std::string FileName, std::string DisplayName, std::vector<std::string> Tabelle)
        : FFileName(std::move(FileName)), FDisplayName(std::move(DisplayName)), FTabelle(std::move(Tabelle))
    {
    }
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return FFileName; }
    std::string GetDisplayName() const override { return FDisplayName; }
    const std::vector<std::string> &Tabelle() const { return FTabelle; }

private:
    std::string FFileName, FDisplayName;
    std::vector<std::string> FTabelle;
};

class TArchiveCodiciBase : public framework::TArchiveBase {
public:
    TArchiveCodiciBase(const TArchiveCodiciClass &Classe, bool isBase) : TArchiveBase(isBase), FClasse(Classe) {}
    const framework::TArchiveClass &GetClass() const override { return FClasse; }

    // Opens the file; EWarning naming the file or the first table it lacks.
    void Open(const std::string &fileName) override;
    // The value of a column of the first row whose key columns hold the
    // values; Null when there is none. Table and column names are the
    // archive's own, never outside input: one not listed is refused.
    Variant Lookup(const std::string &Tabella, const std::vector<std::string> &Chiavi, const std::vector<Variant> &Valori,
                   const std::string &Risultato);
    // The rows of a table (two columns), in key order.
    std::vector<std::pair<Variant, std::string>> Elenco(const std::string &Tabella, const std::string &Chiave,
                                                        const std::string &Testo);
    // EWarning naming the file and the table when the table has no row.
    void RichiediRighe(const std::string &Tabella);

private:
    void VerificaNome(const std::string &Nome) const;
    bool TabellaNota(const std::string &Tabella) const;
    const TArchiveCodiciClass &FClasse;
};

// "DataER_2015.mdb": the register's code lists under the 2015 rules.
class TArchiveEmiliaRomagna2015 : public TArchiveCodiciBase {
public:
    explicit TArchiveEmiliaRomagna2015(bool isBase) : TArchiveCodiciBase(ClassRef(), isBase) {}
    static const TArchiveCodiciClass &ClassRef();

    // The ClasseEnergetica ID of a class text, Null when not found.
    Variant LookupClasseEnergeticaID(const std::string &Classe);
    // The IDSezione of a municipality's section code, Null when not found.
    Variant LookupSezioneID(const Variant &IDCodiceCatastale, const std::string &CodiceSezione);
    // The CodiciCatastali ID of a municipality's register code, Null when not found.
    Variant LookupCodiceCatastaleID(const std::string &Codice);
    // The municipality has sections in the register.
    bool HaSezioni(const Variant &IDCodiceCatastale);

    // The register's professional titles (kept by the program, not the file).
    struct TTitolo {
        int ID;
        const char *Descrizione;
    };
    static const std::vector<TTitolo> &Titoli();
};

// Keys of the lists that carry behaviour.
inline constexpr int kCodiceAltroER = 1;            // construction, closures, data origin: free text
inline constexpr int kMetodoConSottoMetodoER = 4;   // TipoMetodologiaCalcolo with sub-methods
inline constexpr int kCoperturaAssenteER = 6;       // ChiusureCoperturaOpache: no roof
inline constexpr int kBasamentoAssenteER = 4;       // ChiusureBasamento: no floor
inline constexpr int kTitoloSenzaNumeroER = 3;      // TitoloAbilitativo without number and date

// Registers the archive with the document manager (program start).
void RegistraArchivioEmiliaRomagna2015();

}  // namespace kelvo::certificates::emiliaromagna
