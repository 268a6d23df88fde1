#pragma once
// The Piemonte certificate of one certification of a document calculated with
// the regional method before the 2015 rules: the few registry data its dialog
// edits beyond the project (cadastral row, co-certifier, reason, plants), the
// defaults it proposes, the checks of the export, and the regional registry's
// XML ("certificato" 2.0.1, the "Formato SICEE" file) that is also the data
// source of the print. The window only shows it.

#include "engine/core/Main.h"
#include "engine/core/Types.h"
#include "engine/envelope/ZoneTermicheRendimenti.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/MainPiemonte.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TArchiveSoggetti;
}

namespace kelvo::certificates {

// ---------------------------------------------------------------------------
// Code lists shared by the dialog and the print

struct TVoceCodicePiemonte {
    int ID;
    const char *Descrizione;
};
using TListaCodiciPiemonte = std::vector<TVoceCodicePiemonte>;

// Release reasons, in the order the list shows them.
const TListaCodiciPiemonte &MotivazioniPiemonte();
const TListaCodiciPiemonte &DatiRedazionePiemonte();
const TListaCodiciPiemonte &ClassiEfficienzaPiemonte();
// Heating fuels; the hot-water list adds "Volume di acs non richiesto" and
// "Impianti misti".
const TListaCodiciPiemonte &CombustibiliRiscaldamentoPiemonte();
const TListaCodiciPiemonte &CombustibiliACSPiemonte();
// The description of the code; empty when the list has none.
std::string DescrizioneCodicePiemonte(const TListaCodiciPiemonte &Lista, int ID);

// ---------------------------------------------------------------------------
// Defaults of the dialog

// The release reason the dialog proposes: 3 for a tax-deduction check (flag
// 2 of TipoVerifica), else 1 for a new building, 2 for other works, 8 without works.
int MotivazioneProposta(int TipoVerifica, const Variant &TipoIntervento);
// The value the buffer gets: reasons 1, 2, 3 replace the stored one, 8 only
// fills an empty (null or 0) one.
Variant MotivazioneIniziale(int TipoVerifica, const Variant &TipoIntervento, const Variant &Stored);
// Drafting data: 1 for a new building always, else 2 only for an empty stored value.
Variant DatiRedazioneIniziale(const Variant &TipoIntervento, const Variant &Stored);

// ---------------------------------------------------------------------------
// Helpers of the XML, each over plain values

std::string YesNoCode(bool Value);
// 0 for a category the registry has no code for.
int GetDestinazioneUsoCode(engine::TUNIClasse Classe);
// The 1-based index of the first class (stopping before the last) whose
// upper limit is greater than the value; the last class when none is; 0
// without a scale.
int GetClasseEnergeticaCode(const engine::IUNIClassificazioniPtr &Scala, double Valore);
// "A+" 1, A 2 ... G 8; 0 for a class outside the national scale (empty, "NC").
int GetClasseNazionaleCode(const std::string &ClasseIT);
// 1 below 10, 2 from 10, ... 5 from 40.
int GetQualitaEstivaCode(double ETeIT);
// 0 for an infinite or not-a-number value, else rounded half away from zero.
double RoundFinite(int Decimals, double Value);

struct TSuperficieFinestra {
    double A = 0, U0 = 0;
    // The roller-shutter box and the under-window panel; an U of 0 means none.
    double ACassonetto = 0, UCassonetto = 0, ASottofinestra = 0, USottofinestra = 0;
};
struct TSuperficieLocale {
    engine::TUNITipoStruttura Tipo = engine::TUNITipoStruttura::uetsPareteEsterna;
    double Area = 0, U = 0;
    std::vector<TSuperficieFinestra> Finestre;
};
struct TTrasmittanzeMedie {
    double Opache = 0, Trasparenti = 0;
};
// External walls count with their windows, boxes and panels; roofs with
// their windows only; anything else not at all. 0 without area.
TTrasmittanzeMedie ComputeAverageTransmittances(const std::vector<TSuperficieLocale> &Superfici);

struct TPompaCalorePiemonte {
    engine::TUNIPompaDiCaloreTipo Tipo = engine::TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAcqua;
    bool Elettrica = true;
    double COP = 0;
};
// 3.2 for electric air-source pumps and water-air pumps, 4.0 for the other
// electric ones, 1.3 for a pump on a fuel.
double LimitePompaCalore(const TPompaCalorePiemonte &Pompa);
struct TPompaLimitante {
    double COP = std::numeric_limits<double>::infinity();
    double Limite = -std::numeric_limits<double>::infinity();
};
// The pump with the lowest ratio of COP to its limit; a pump whose COP is 0,
// infinite or not a number does not compete, but gives its limit while no
// other has. Ties keep the earlier pump.
TPompaLimitante FindLimitingHeatPump(const std::vector<TPompaCalorePiemonte> &Pompe);

// For each heating plant in first-met order, the dwelling units of the zones
// it heats: 3 without plants, 2 when one plant heats more than one unit, else 1.
int GetCodiceTipoImpianto(const std::vector<std::vector<int>> &UnitaPerCentrale);
// The distinct names, in first-met order, joined by ", " and cut to 100 characters.
std::string GetTerminaliErogazione(const std::vector<engine::TUNIEmissioneTerminali> &Terminali);
std::string GetTipiRegolazione(const std::vector<engine::TUNIRegolazioneTipo> &Tipi);
struct TTecnologieRinnovabili {
    bool SolareTermico = false, Fotovoltaico = false, Biomassa = false, PompaDiCalore = false;
};
std::string GetTecnologieRinnovabili(const TTecnologieRinnovabili &T);

// The renewable share of the primary energy of heating and hot water, per
// cent to 2 decimals, at most 100; 0 when there is no primary energy.
double QuotaFontiRinnovabili(double QPRinnovabile, double QPTotale);
// The share of the produced energy used by the certified units, at most 1;
// NaN (an empty element) when nothing is produced.
double AutoconsumoTermico(double Generato, double Prodotto);
double AutoconsumoElettrico(double Usato, double Prodotto);

// What the writer reads of the engine's certification and plants.
struct TDatiImpiantiPiemonte {
    std::vector<TSuperficieLocale> Superfici;
    std::vector<TPompaCalorePiemonte> Pompe;
    std::vector<std::vector<int>> UnitaPerCentrale;
    int UnitaServite = 0;
    bool RipartizioneFabbisogno = false;
    bool ZonaRiscaldata = false;  // some certified zone has a link serving heating
    std::vector<engine::TUNIEmissioneTerminali> Terminali;
    std::vector<engine::TUNIRegolazioneTipo> Regolazioni;
    TTecnologieRinnovabili Rinnovabili;
};
TDatiImpiantiPiemonte RaccogliDatiImpianti(const engine::IUNICertificazionePtr &Certificazione);

// ---------------------------------------------------------------------------
// The certificate

class TAttestatoCertificazionePiemonte {
public:
    // Works on the document's current certificate; the defaults go into the
    // edit buffer, stored with the other edits.
    explicit TAttestatoCertificazionePiemonte(document::TDocument &Document);
    ~TAttestatoCertificazionePiemonte();

    document::TDocument &Document() const { return FDocument; }
    int CertificationID() const { return FCertificationID; }

    // Clones of the document's datasets on its current rows, and the
    // certificate's cadastral rows: the dialog's edit buffer until SaveData.
    db::TQXDataSet DatiGenerali, Certificazioni;
    std::unique_ptr<db::TQXQuery> DatiCatastali;
    // The four cadastral texts as typed (the unbound edits).
    std::string Sezione, Foglio, Particella, Subalterno;

    void LoadCadastralData();
    // Sets a column of the buffer (Certificazioni "C", DatiGenerali "G");
    // a change of the general data puts the certificate into edit too.
    void SetCert(const std::string &Campo, const Variant &Valore);
    void SetGen(const std::string &Campo, const Variant &Valore);
    void SetCatasto(const std::string &Sez, const std::string &Fog, const std::string &Par, const std::string &Sub);
    bool Modified() const;
    void SaveData();
    void CancelEdits();
    // EWarning at the first missing datum of the export.
    void CheckData();

    // "kWh/m²" or "kWh/m³" after the achievable index.
    std::string UnitLabel() const;

    // The co-certifier from the subjects archive's current record, in the buffer.
    void ImportCoCertifier(const db::TDataSet &Soggetto);
    // Appends the co-certifier to "Elementi esportati" of the user's subjects
    // archive under a name unique there; answers the name.
    std::string EsportaCoCertificatore(framework::TArchiveSoggetti &Archivio);
    // The achievable index from a scenario's result element: its own "EP".
    // No measure raises EWarning "Non sono stati aggiunti interventi migliorativi".
    void ImportaScenario(const IXMLNodePtr &Scenario);

    // A new document holding the certificate; EWarning "Calcolo non ancora
    // effettuato" without the engine's certification, EWarning naming the
    // element when a figure cannot be computed.
    std::unique_ptr<TXMLDocument> BuildXML();
    void WriteCertificato(const IXMLNodePtr &Root);
    // Writes the certificate to the file through a temporary file that
    // replaces it: a failure leaves the previous file as it was.
    void EsportaXML(const std::string &FileName);

    engine::IUNICertificazionePiemontePtr CertificazioneMotore() const;

private:
    document::TDocument &FDocument;
    int FCertificationID = 0;
    bool FCatastoModificato = false;
};

} // namespace kelvo::certificates
