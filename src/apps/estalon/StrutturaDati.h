#pragma once
// Estalon's calculation data: one building with its dwellings, rooms, walls
// and opening references, the opening data and neighbouring buildings read
// from the interchange file, the month and hour weather tables and the result
// matrices. One calculation per process: the data are process-wide, emptied
// at start and filled step by step by the reader, the preparation, the load
// steps and the totals.

#include <array>
#include <string>
#include <vector>

namespace kelvo::estalon {

using TOre = std::array<int, 24>;
using TOreD = std::array<double, 24>;

using TMatrice1D = std::vector<double>;
using TMatrice2D = std::vector<TMatrice1D>;
using TMatrice3D = std::vector<TMatrice2D>;
using TMatrice4D = std::vector<TMatrice3D>;
using TMatrice5D = std::vector<TMatrice4D>;
using TMatriceInt1D = std::vector<int>;
using TMatriceInt2D = std::vector<TMatriceInt1D>;
using TMatriceInt3D = std::vector<TMatriceInt2D>;

struct PortaFinestra {
    std::string Codice;  // names a DatiPortaFinestra with the same code
};

struct Parete {
    double Trasmittanza = 0, MassaSuperficiale = 0, AreaNetta = 0, AreaLorda = 0, Lunghezza = 0;
    std::string Colore, Orientamento, Tipologia;
    double Inclinazione = 0;
    std::string EsternaInterna, TipoTetto;
    double AggOrizzontale = 0, AggVerticale = 0, DistAggOrizzontale = 0, DistAggVerticale = 0;
    double ValoreAggiuntivo = 0;
    std::vector<PortaFinestra> PorteFinestre;
};

struct Ambiente {
    std::string Nome;
    int NumPorte = 0, NumFinestre = 0, NumOccupanti = 0, NumApparecchiature = 0, Piano = 0;
    TOre ProfiloPersone{}, ProfiloIlluminazione{}, ProfiloApparecchiature{};
    double Massa = 0, SupVetrata = 0, Ricambi = 0;
    int TipoApparecchioIll = 1;
    std::string TipoLampada;
    int NumLampade = 0;
    double PotenzaLampada = 0;
    TOreD CaricoSensPersone{}, CaricoLatPersone{}, CaricoSensApparecchi{}, CaricoLatApparecchi{}, CaricoMotori{},
        CaricoIlluminazione{};
    double QuotaPiano = 0, AltezzaPiano = 0;
    double SimultaneitaPersone = 1, SimultaneitaIll = 1, SimultaneitaApparecchiature = 1;
    double AriaVentilazione = 0, VolNetto = 0, SupUtile = 0;
    std::vector<Parete> Pareti;
};

struct Alloggio {
    std::string Nome;
    int NumLocali = 0, NumPiani = 0;
    double AriaNonTrattata = 0, AriaTrattata = 0, SupUtile = 0;
    int NumOccupanti = 0;
    double VolNetto = 0;
    std::vector<Ambiente> Ambienti;
};

struct Edificio {
    std::string CartellaInterscambio, CartellaDocumenti;
    std::string DescrizioneProgetto, TipoEdificio, Regione, Provincia, Localita, Comune, ZonaGradiGiorno;
    double Longitudine = 0, MeridianoRiferimento = 0;
    std::string LocalitaRiferimento, OrientamentoEdificio;
    std::vector<Alloggio> Alloggi;
    double TempEsternaEstiva = 0, TempInternaEstiva = 0, TempInternaInvernale = 0, TempEsternaInvernale = 0;
    double NonUsato1 = 0, NonUsato2 = 0;
    int NumDatiPorteFinestre = 0, NumEdificiVicini = 0, NumAlloggi = 0;
    double URInternaEstiva = 0, UREsternaEstiva = 0, URInternaInvernale = 0, UREsternaInvernale = 0;
    double USEsternaEstiva = 0, USInternaEstiva = 0, USEsternaInvernale = 0, USInternaInvernale = 0;
    bool OpzioneUta = true;
    double TempEsternaUta = 13.0, URUta = 50.0, FattoreUta = 1.0;  // handed on, not used here
    double TempEsternaBulboUmido = 0, TempInternaBulboUmido = 0;
    double EscursioneAnnuale = 0, EscursioneGiornaliera = 0, Latitudine = 0, FattoreF = 0, TempRugiada = 0;
    int VariazioneTempInterna = 0;
    double Altitudine = 0;
    int PrimoMese = 0, UltimoMese = 0;
    double NonUsato3 = 0, NonUsato4 = 0, NonUsato5 = 0;
    std::string TipoVariazioneCalore;
    double VelocitaVento = 0;
    std::string DirezioneVento;
    TOre ProfiloImpianto{};
    double VolumeNettoTotale = 0, AreaNettaTotale = 0;
};

struct DatiPortaFinestra {
    double Area = 0, Trasmittanza = 0, Base = 0, Altezza = 0, Schermatura = 1;
    std::string TipoSerramento, Codice;
    bool DoppioVetro = false, TelaioMetallico = false;
    double AggOrizzontale = 0, DistAggOrizzontale = 0, AggVerticale = 0, DistAggVerticale = 0;
    std::string CollocazioneSchermo, Colore;
    double Infiltrazioni = 0;
};

struct EdificioVicino {
    double AltezzaAdiacente = 0, LarghezzaAdiacente = 0, DistanzaAdiacente = 0, ParametroA = 0, ParametroB = 0;
    std::string OrientamentoAdiacente;
    double InclinazioneFalda = 0, ValoreCalcolato = 0;
};

extern Edificio DatiEdificio;
extern std::vector<DatiPortaFinestra> ElencoDatiPorteFinestre;
extern std::vector<EdificioVicino> ElencoEdificiVicini;
extern int NumParetiEsterne;

// Weather and sun, one entry per calculation month.
extern std::vector<std::string> NomiMesi;
extern TMatrice1D CorrezioneEscursioneMese, TempEsternaMaxMese;
extern TMatrice2D TempEsternaOraria, DeltaTOrario, AzimutSolare, AltezzaSolare;
extern TMatrice4D IrrMaxParete;
extern double FattoreCorrezioneIrr;
extern double PressioneAtmosferica;

// Results, indexed month, dwelling, room, wall, hour.
extern TMatrice3D CoeffAccumuloAmbiente, QAccumuloAmbiente;
extern TMatrice5D QTrasmOpacaParete, QTrasmVetriParete, QSolareParete, QSolareOmbraParete;
extern TMatrice4D QTrasmOpache, QTrasmVetri, QIrraggiamento, QSensInterni, QSensPersone, QIlluminazione,
    QSensApparecchi, QVentilazione, QInfiltrazioni, QAriaEsterna, QLatPersone, QLatApparecchi, QLatVentilazione,
    QLatenteOrario, QTotale, QSensibile, QLatente, QTrasmissione;
extern TMatrice3D QMaxAmbiente, QSensMaxAmbiente, QLatMaxAmbiente, QTrasmMaxAmbiente, QIrrMaxAmbiente,
    QVentMaxAmbiente, QInfMaxAmbiente, QPersMaxAmbiente, QIllMaxAmbiente, QAppMaxAmbiente;
extern TMatriceInt3D OraMaxAmbiente, OraSensMaxAmbiente, OraLatMaxAmbiente, OraVentMaxAmbiente, OraTrasmMaxAmbiente,
    OraIrrMaxAmbiente, OraInfMaxAmbiente;
extern TMatrice3D QTotaleAlloggio, QSensAlloggio, QLatAlloggio;
extern TMatrice2D QMaxAlloggio, QSensMaxAlloggio, QLatMaxAlloggio;
extern TMatriceInt2D OraMaxAlloggio;
extern TMatrice1D QMaxAlloggioAnno, QSensMaxAlloggioAnno, QLatMaxAlloggioAnno;
extern TMatriceInt1D MeseMaxAlloggio, NumPianiAlloggio, NumAmbientiAlloggio;
extern TMatriceInt2D MeseMaxAmbiente, PianoAmbiente, NumPersoneAmbiente, NumLampadeAmbiente, NumMotoriAmbiente,
    NumPorteAmbiente, NumFinestreAmbiente;
extern TMatrice2D RicambiAmbiente;
extern double QMaxEdificio, QSensEdificio, QLatEdificio;
extern int MeseMaxEdificio, OraMaxEdificio;
extern TOreD QOrarioEdificio;

// Empties the building (texts empty, numbers 0, no dwellings) with its
// starting values.
void ResetEdificio();
// Empties everything of the calculation: the building, the opening and
// neighbour data, the weather tables and the results.
void ResetCalcolo();

// Each appends to the last element of the enclosing list; without one the
// new element has nowhere to go and the call answers nullptr.
Alloggio &AggiungiAlloggio();
Ambiente *AggiungiAmbiente();
Parete *AggiungiParete();
PortaFinestra *AggiungiPortaFinestra();

// Hours of a 24-hour profile that are not 0.
int ContaOreAttive(const TOre &profilo);

// Sizes every result matrix, all 0. The room dimension is the rooms of the
// dwelling's list: the load steps walk the lists and index by position.
void AllocaRisultati();

} // namespace kelvo::estalon
