#pragma once
// The energy-audit data of a thermal zone, without windows: the month and
// slot series of its audit record as the page's grids show them (with the
// defaults a zone without audit data starts from) and back in the record's
// text formats, and the appliances, non-free thermal loads and lamps of the
// zone as working copies written back with the zone.

#include "document/dmDocument.h"

#include <array>
#include <string>
#include <vector>

namespace kelvo::editor {

// The closure factor of a zone without audit data, every month and slot.
inline constexpr double kChiusuraPredefinita = 0.6;
// The hot water's delivery temperature of a zone without audit data [°C].
inline constexpr double kErogazionePredefinita = 40;
// Days of each month (the inoccupation grids allow no more).
inline constexpr int kGiorniMese[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The series of the audit record, month 0 January.
struct TSerieDiagnosi {
    std::array<int, 12> InoccupazioneImpianto{}, Inoccupazione{};
    std::array<double, 12> Schermature{};
    std::array<std::array<double, 6>, 12> Chiusure{};
    std::array<double, 12> Erogazione{}, Immissione{};
    std::array<double, 12> OreAccensione{};
};
// The series of the record's text fields; empty closures are all 0.6; an
// empty water line is 40 °C delivered and, at the inlet, the mean of the
// site's twelve monthly outdoor temperatures (DatiGenerali.Temperature).
TSerieDiagnosi CaricaSerieDiagnosi(document::TDocument &Document, db::TDataSet &Diagnosi);
// Writes the six text fields back (the record in edit or insert).
void ScriviSerieDiagnosi(const TSerieDiagnosi &Serie, db::TDataSet &Diagnosi);
// The mean outdoor temperature of the site [°C].
double TemperaturaMediaSito(document::TDocument &Document);

// The plant schedule's groups by Funzionamento: 0 the set points; 1 also the
// mean set points; 2 also the weekly hour fractions.
struct TGruppiFunzionamento {
    bool Medie = false, Frazioni = false;
};
TGruppiFunzionamento GruppiFunzionamento(const Variant &Funzionamento);
// A set point typed with Funzionamento 1: the season's mean and its 24
// hourly values follow it (24 zeros when it is cleared).
void ApplicaSetPoint(db::TDataSet &Diagnosi, bool Invernale, const Variant &SetPoint);

// --- the detail grids ---------------------------------------------------------

// Which table a detail grid edits.
enum class TDettaglio { Apparecchiature, Carichi, Lampade };

inline constexpr const char *kDomandaEliminaApparecchiatura = "Eliminare l'apparecchiatura selezionata?";
inline constexpr const char *kDomandaEliminaCarico = "Eliminare il carico termico selezionato?";
inline constexpr const char *kDomandaEliminaLampada = "Eliminare la lampada selezionata?";

// A row of a detail grid: its stored ID (0 for a row not stored yet) and
// the values of the grid's columns.
struct TRigaDettaglio {
    int ID = 0;
    std::vector<Variant> Valori;
    std::string NomeCombustibile;  // loads only: the fuel's name shown
};

// The columns of a table's grid, in order.
const std::vector<std::string> &CampiDettaglio(TDettaglio Tipo);

class TDettaglioZona {
public:
    explicit TDettaglioZona(TDettaglio Tipo) : tipo_(Tipo) {}
    TDettaglio Tipo() const { return tipo_; }
    // The zone's rows of the dataset, in dataset order.
    void Carica(document::TDocument &Document, db::TDataSet &Dati, int ZonaID);
    std::vector<TRigaDettaglio> &Righe() { return righe_; }
    const std::vector<TRigaDettaglio> &Righe() const { return righe_; }
    // An empty row (ID 0) appended, or inserted after the row given.
    int Nuova(int DopoRiga = -1);
    // A load burning the document's fuel, after the row given (-1 appends).
    int NuovoCarico(document::TDocument &Document, int IDCombustibile, int DopoRiga = -1);
    void Elimina(int Riga);
    // Writes the rows back: appliance and lamp rows whose values are all
    // empty are skipped; a row is found by its ID, or appended for the zone;
    // the stored ID goes back into the row; the zone's rows in no grid row
    // are deleted; a row appended or deleted resets the results. One
    // transaction. Answers whether rows were appended or deleted.
    bool Salva(document::TDocument &Document, db::TDataSet &Dati, int ZonaID);

private:
    TDettaglio tipo_;
    std::vector<TRigaDettaglio> righe_;
};

} // namespace kelvo::editor
