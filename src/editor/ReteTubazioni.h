#pragma once
// The working copy of a distribution circuit's pipes (or air ducts) that the
// pipe network dialog edits: loaded from the document, edited row by row
// with the rules of where a pipe lies, and written back only when the user
// confirms, in one transaction of the document's connection.

#include "lib/util/Variant.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::db {
class TDataSet;
class TQXQuery;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::impianti {

inline constexpr const char *kMsgCompletareDati = "Completare i dati mancanti";
inline constexpr const char *kMsgCancellaTubazione = "Si conferma la cancellazione della tubazione selezionata?";

// One grid row. U, Tipo and Interna are those of the pipe type (U,
// TipoTubazione, Interna): the stored row keeps only the type's ID, and the
// loader reads the transmittance from the type.
struct TRigaTubazione {
    Variant ID = Variant::Null();
    Variant TuboID = Variant::Null(), D = Variant::Null(), U = Variant::Null(), l = Variant::Null();
    Variant ID_Zona = Variant::Null();
    Variant Tipo = Variant::Null(), Interna = Variant::Null();
    Variant DirezioneFlusso = Variant::Null();
    Variant krh = Variant::Null(), Ubicazione = Variant::Null(), Rint = Variant::Null(), Rest = Variant::Null();
    Variant ID_Zona_Recuperi = Variant::Null();
    Variant V = Variant::Null();
};

// Which grid columns the circuit shows.
struct TColonneTubazioni {
    bool DirezioneFlusso, Diametro, Descrizione, U, Zona, krh, ZonaRecupero, V;
};

// A zone of the look-up lists: the plant room and "no zone" are rows of their own.
struct TZonaTubazione {
    Variant ID;
    std::string Nome;
    Variant ParentID;  // Null for a zone outside the calculation, the plant room
};

class TReteTubazioni {
public:
    // Fluido 0 water, 1 air; Servizio 0 heating, 1 hot water, 2 cooling.
    TReteTubazioni(document::TDocument &Documento, const Variant &IDDistribuzione, bool ModoDiametro, int Fluido,
                   int Servizio);
    ~TReteTubazioni();

    // The stored table of the circuit's pipes (scenario mode or project).
    std::string Tabella() const;
    const TColonneTubazioni &Colonne() const { return colonne_; }
    // "<Centrale termica>" (ID 0) and every zone; "<Nessuna>" (Null) and the calculated zones.
    const std::vector<TZonaTubazione> &Zone() const { return zone_; }
    const std::vector<TZonaTubazione> &ZoneRecupero() const { return zoneRecupero_; }
    // The pipe types of the fluid (the document's Tubazioni), read again after a copy.
    db::TQXQuery &TipiTubazione() { return *tipi_; }

    // Fills the rows from the document.
    void Carica();
    std::vector<TRigaTubazione> Righe;

    void Normalizza(TRigaTubazione &Riga) const;
    // A pipe type chosen for the row (Null or a missing type clears the type's values).
    void ScegliTipo(TRigaTubazione &Riga, const Variant &TuboID);
    // An archive pipe (the current record of Archivio) added as a new row,
    // its type copied into the document when no type of that name exists
    // there. Answers the new row's index.
    int AggiungiDaArchivio(db::TDataSet &Archivio);
    // An empty row (diameter mode).
    int AggiungiVuota();

    bool ZonaEditabile(const TRigaTubazione &Riga) const;
    bool ZonaRecuperoEditabile(const TRigaTubazione &Riga) const;
    bool KrhEditabile(const TRigaTubazione &Riga) const;

    // The first incomplete row, or nothing.
    std::optional<size_t> PrimaRigaIncompleta() const;
    // Checks (EWarning kMsgCompletareDati, nothing written), then deletes,
    // writes and appends in one transaction, rolled back whole on a failure;
    // the document's results are marked stale only when something changed.
    // Answers whether something changed.
    bool Conferma();

private:
    document::TDocument &doc_;
    Variant idDistribuzione_;
    bool modoDiametro_;
    int fluido_, servizio_;
    bool scenario_;
    TColonneTubazioni colonne_{};
    std::vector<TZonaTubazione> zone_, zoneRecupero_;
    std::unique_ptr<db::TQXQuery> tipi_;

    bool Acqua() const { return fluido_ == 0; }
    void CaricaZone();
    bool ZonaCalcolata(const Variant &IDZona) const;
    bool CopiaTipo(TRigaTubazione &Riga, const Variant &TuboID);
};

} // namespace kelvo::editor::impianti
