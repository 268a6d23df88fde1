#pragma once
// The national 2015 certificate of one certification of a document: what its
// dialog edits (the certificate record, the general data, the recommended
// measures, the photo), the rules it applies while editing (allowed request
// reasons and certificate objects, validity date), the missing-data checks
// run before a print or an export, and the standard national certificate XML
// ("ape2015") that the registers accept. The window only shows it.

#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <QImage>

#include <array>
#include <functional>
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
// Fixed lists

struct TMotivazioneRichiesta {
    int ID;
    const char *Descrizione;
    int Codice;
};
// The request reasons sorted by code; APERichiesta holds the ID, the XML the code.
const std::array<TMotivazioneRichiesta, 6> &MotivazioniRichiesta();
// The code of the reason with that ID; -1 when none.
int CodiceMotivazione(const Variant &ID);
inline constexpr int kCodiceMotivazioneAltro = 5;
// Whether the reason code suits the kind of works (TipoIntervento, Null for none).
bool IsMotivazioneAllowed(const Variant &TipoIntervento, int Codice);
// The reasons allowed for the kind of works, in code order.
std::vector<TMotivazioneRichiesta> MotivazioniAmmesse(const Variant &TipoIntervento);

// How the certificate's input data were gathered: 1 from the energy
// project, 2 from a survey of the building. The certifier's choice where it
// is stored (DatiIngresso); otherwise works designed by a project (a new
// building, a demolition, an extension, a renovation) have one, and a
// building certified as it stands is surveyed.
inline constexpr int kDatiIngressoProgetto = 1, kDatiIngressoRilievo = 2;
int DatiIngressoAPE(const Variant &Scelta, engine::TUNITipoIntervento Intervento);

// Certificate objects: 0 whole building, 1 dwelling unit, 2 group of units.
// UnitaCertificate: units of the certificate; UnitaDocumento: units of the document.
bool IsOggettoAllowed(int Oggetto, int UnitaCertificate, int UnitaDocumento);
// The object shown for the stored one: the stored one when allowed, else the
// unit when allowed, else the group.
int OggettoProposto(const Variant &APEOggetto, int UnitaCertificate, int UnitaDocumento);

// Lighting types 22..25 and their descriptions.
const std::string &DescrizioneIlluminazione(int ID);

// The building types (ERTipologiaEdilizia, codes 0..8) and construction
// types (ERCaratteristicheCostruttive, codes 0..6) the certifier chooses,
// in code order.
const std::array<const char *, 9> &TipologieEdilizie();
const std::array<const char *, 7> &CaratteristicheCostruttive();
// The description of a stored code; empty for Null or a code not listed.
std::string DescrizioneTipologiaEdilizia(const Variant &Codice);
std::string DescrizioneCaratteristicheCostruttive(const Variant &Codice);

// Ten years of validity: the day before the same date ten years on, and
// 28 February for an issue on 29 February. Null (or 0) gives Null.
Variant DataScadenzaAttestato(const Variant &DataRilascio);

// A text of exactly five digits.
bool IsValidCAP(const std::string &CAP);
// "A4", "A3", "A2", "A1", "B" ... "G", exactly.
bool IsEnergyClass(const std::string &Classe);

// ---------------------------------------------------------------------------
// Recommended measures

struct TRigaIntervento {
    std::string Nome;           // measure text (empty for the achievable row)
    bool Ristrutturazione = false;
    Variant TempoRitorno = Variant::Null();  // years
    Variant Classe = Variant::Null();        // class after the measure
    Variant Prestazione = Variant::Null();   // EPgl,nren after the measure, kWh/m2 year
};

inline constexpr int kRigheInterventi = 6;

struct TRaccomandazioni {
    std::array<TRigaIntervento, kRigheInterventi> Righe;
    TRigaIntervento PER;  // the achievable performance

    // Every value cell Null (a false major-renovation flag reads as empty).
    static bool IsGridRowEmpty(const TRigaIntervento &Riga);
    // Moves the rows below up by one and empties the last.
    void Elimina(int Riga);
    bool PERVuota() const;
};

// The memo text kept in Certificazioni.Interventi ("Document" root,
// Interventi/Intervento rows, then PER).
std::string SaveRaccomandazioniXML(const TRaccomandazioni &R);
// Reads the memo; an empty text gives empty rows. Values missing from a row
// (older memos had no Ris) stay empty. A text that is not XML raises EXMLError.
TRaccomandazioni LoadRaccomandazioniXML(const std::string &Testo);
// A payback time converted to a whole number of years (halves to even);
// empty text Null, a text that is no number 0.
Variant TempoRitornoIntero(const Variant &Valore);

// Fills the rows from a scenario's result element: its interventi/intervento
// children in order (NomeIntervento gives the measure text of a measure ID),
// the rest emptied, the achievable row from the single measure or from the
// scenario. No measure raises EWarning "Non sono stati aggiunti interventi
// migliorativi" and leaves the rows unchanged.
void ImportaInterventiScenario(TRaccomandazioni &R, const IXMLNodePtr &Scenario,
                               const std::function<std::string(int)> &NomeIntervento);

struct TVerificaRaccomandazioni {
    bool Valide = false, AlmenoUna = false, PERValida = false;
};
TVerificaRaccomandazioni CheckRaccomandazioni(const TRaccomandazioni &R, bool IncludeUncoded);
// The value columns of a measure or achievable row that are missing or not
// valid, joined with ", " ("tempo di ritorno, classe"); empty for a complete row.
std::string ColonneMancantiRiga(const TRigaIntervento &R);
// The class a measure reaches: that of its EPgl,nren on the certificate's
// scale; the class as typed where the row has no performance or there is no scale.
std::string ClasseIntervento(const TRigaIntervento &R, const engine::IUNIClassificazioniPtr &Scala);
// The cadastral data the building holds for a certificate's dwelling units:
// the parcels of their buildings (TipoCatasto, Sezione, Foglio, Particella)
// with each unit's Subalterno, ordered by parcel. Every certificate reads them
// from here.
std::unique_ptr<db::TQXQuery> QueryCatastoCertificazione(db::TADOConnection &Connection, int CertificationID);
// The floor the certificate's dwelling units are on, as their rooms hold
// it: the one floor of every room that has one; Null without any or when
// the rooms lie on several.
Variant PianoCertificazione(db::TADOConnection &Connection, int CertificationID);

// The check's lines for the measures (and the achievable row) whose typed
// class is not that of their performance on the scale, and for those whose
// performance is above the present EPgl,nren (Unita: "kWh/m²" or "kWh/m³").
void CheckClassiInterventi(const TRaccomandazioni &R, const engine::IUNIClassificazioniPtr &Scala,
                           double EPglnren, const std::string &Unita, std::vector<std::string> &List);

// ---------------------------------------------------------------------------
// Building photo

inline constexpr int kFotoLatoMassimo = 512;
inline constexpr int kFotoByteMassimi = 256000;
// The picture reduced (Lanczos) so that its longer side is at most 512 px and
// stored as JPEG, lowering the quality from 90 by 10 down to 20 until it fits
// 256000 bytes. EWarning for an empty picture or one that does not fit.
Bytes PreparaFotoEdificio(const QImage &Immagine);

// ---------------------------------------------------------------------------
// Values of the standard XML

// Years outside [1000, 2100] are brought to the nearer bound.
int ClampAnno(const Variant &Anno);
// The unit numbers of one parcel written as at most 4 ranges (subalterni,
// subDA/subA) and 20 singles (altriSubalterni); answers the numbers left out.
std::vector<int> WriteSubalterni(const IXMLNodePtr &DatiCatastali, std::vector<int> Numeri);
// Envelope quality indices (-1 when they cannot be computed).
int GetQualitaInvernale(double EPHnd, double EPHndRiferimento);
int GetQualitaEstiva(double fAsolest, double YIE);
// The class of x on the scale; empty when the scale or its limits are not numbers.
std::string GetClasseEnergetica(const engine::IUNIClassificazioniPtr &Scala, double x);

// One energy carrier of the consumption table.
struct TConsumoVettore {
    bool Presente = false;
    double Totale = 0;
    int UM = 3;
};
inline constexpr int kVettoriEnergetici = 14;
const char *NomeElementoVettore(int Indice);
void AddConsumo(TConsumoVettore &V, int UM, double x);
void SubtractConsumo(TConsumoVettore &V, double x);

// Grid electricity of the certified zones: each zone's drawn electricity
// (auxiliaries and electric generators) and the electricity it used from its
// own production. The drawn amounts are summed and the used ones subtracted
// once, so that the result does not depend on the order of the zones.
struct TElettricitaZona {
    double Prelevata = 0, Autoconsumata = 0;
};
TConsumoVettore ConsumoElettricoRete(const std::vector<TElettricitaZona> &Zone);

// A thermal generator of a plant serving the certified units, with the
// services its plant links give it (Servizi = links' union AND TipoSistema).
struct TGeneratoreCertificato {
    int ID = 0;
    std::string Nome;
    int Tipologia = 0, TipoSistema = 0, Servizi = 0, Combustibile = 0;
    int TipoCombustione = 0, pdcTipoMacchina = 0, TipoPompa = 0;
    Variant AnnoInstallazione = Variant::Null();
    std::string CodiceCatasto, VeNetTipo;
    Variant Potenza = Variant::Null();  // the record's, kW
};
// The type code of the standard XML and its description.
int GetTipoImpianto(const TGeneratoreCertificato &G, std::string &Descrizione);
const std::string &DescrizioneTipoImpianto(int Codice);

// The plant types of the Veneto method ("rv01" to "rv18"), in their order.
struct TTipoImpiantoVeneto {
    const char *ID;
    const char *Descrizione;
};
const std::vector<TTipoImpiantoVeneto> &TipiImpiantoVeneto();
// Empty for a code outside the list.
std::string DescrizioneTipoImpiantoVeneto(const std::string &ID);

// ---------------------------------------------------------------------------
// The certificate

class TAttestatoPrestazioneEnergetica2015 {
public:
    // Mode 1 APE, 0 AQE. Works on the document's current certificate.
    TAttestatoPrestazioneEnergetica2015(document::TDocument &Document, int Mode);
    virtual ~TAttestatoPrestazioneEnergetica2015();

    document::TDocument &Document() const { return FDocument; }
    int Mode() const { return FMode; }
    bool IsAPE() const { return FMode == 1; }
    int CertificationID() const { return FCertificationID; }

    // Clones of the document's datasets on its current rows: the dialog's
    // edit buffer until SaveData.
    db::TQXDataSet DatiGenerali, Certificazioni;
    TRaccomandazioni Raccomandazioni;
    // Set whenever a recommendation cell changes (marks the record modified).
    void RaccomandazioniModificate();
    // A change kept outside the certificate record (the buildings' cadastral
    // data) marks the record modified, so that "Applica" and the close question see it.
    void MarkModified() { EditCertificazioni(); }

    // The plants the certificate lists.
    std::vector<TGeneratoreCertificato> GeneratoriTermici;
    // Documents made before the Veneto plant types keep no column for them.
    bool ColonnaTipoVeneto = false;
    int GeneratoriElettriciCount() const { return int(FElettrici.size()); }
    int VentilazioneCount() const { return int(FVentilazione.size()); }
    struct TElettrico {
        int ID;
        Variant AnnoInstallazione;
        double Potenza;
        std::string Nome;
    };
    struct TVentilazione {
        int ID;
        Variant Anno;
        bool BatteriaRisc;
        double EfficienzaNomRecuperatore, Potenza;
        std::string Nome;
    };
    const std::vector<TElettrico> &GeneratoriElettrici() const { return FElettrici; }
    const std::vector<TVentilazione> &Ventilazione() const { return FVentilazione; }
    // Whether the project keeps an installation year for these rows.
    bool HasAnnoElettrici() const { return FAnnoElettrici; }
    bool HasAnnoVentilazione() const { return FAnnoVentilazione; }
    // Stores the installation years typed for the electric generators and the
    // air-handling units (Null clears); a row the certificate does not list is ignored.
    void SetAnnoElettrico(int ID, const Variant &Anno);
    void SetAnnoVentilazione(int ID, const Variant &Anno);
    Variant PotenzaIlluminazione = Variant::Null();
    // Frame and glass areas (m2) of the windows in the rooms of the certified
    // zones; Null when the project is drawn in CAD and not calculated.
    Variant SupTelaio = Variant::Null(), SupVetro = Variant::Null();
    bool IlluminazioneVisibile = false;
    int UnitaCertificate = 0, UnitaDocumento = 0;

    // --- the operations the regional dialogs replace, in their order
    virtual void LoadData();
    virtual void SaveData();
    virtual bool ApplyOggettoAttestato(int Oggetto);
    // The site's coordinates into a certificate that has none (buffer only).
    void ProponiCoordinateSito();
    virtual std::vector<std::string> GetThermalGeneratorRequiredFields() const;
    virtual std::vector<std::string> GetElectricGeneratorRequiredFields() const;
    virtual bool HasCadastralData();
    virtual std::string GetThermalGeneratorKey(const TGeneratoreCertificato &G) const;
    virtual void CheckData(std::vector<std::string> &List, bool Extended);
    virtual bool IncludeUncodedInterventions() const { return false; }
    virtual void MergeStandardXML(TXMLDocument &Complete);
    virtual bool CanExportStandardXML() const;
    virtual bool CanExportCompleteXML() const;
    virtual std::string GetXMLNamespace() const;

    bool IsVeneto() const;
    bool IsRegion18Schema() const;
    bool IsStandardSchema() const;
    bool IsPiemonte() const;

    // Editing rules.
    bool Modified() const;
    // The issue date set in the buffer, the expiry following it.
    void SetDataRilascio(const Variant &Data);
    // The survey date set in the buffer; the expiry follows the issue date again.
    void SetDataSopralluogo(const Variant &Data);
    const std::vector<TMotivazioneRichiesta> &MotivazioniFiltrate() const { return FMotivazioni; }
    bool MotivazioneModificabile() const { return FMotivazioni.size() > 1; }
    bool OggettoAbilitato(int Oggetto) const { return IsOggettoAllowed(Oggetto, UnitaCertificate, UnitaDocumento); }
    int OggettoCorrente() const { return FOggetto; }
    // The photo stored in the buffer; an empty picture or one too large raises EWarning.
    void CaricaFoto(const QImage &Immagine);
    // The certifier's columns from the current record of a subjects archive
    // (CognomeSoggetto, NomeSoggetto, Indirizzo, ... TipoCertificatore), in the buffer.
    void ImportSubjectFromArchive(const db::TDataSet &Soggetto);
    // Appends the certifier (as the buffer holds it) to the folder "Elementi
    // esportati" of the user's subjects archive, under a name unique there;
    // answers the name. An empty name raises EWarning.
    std::string EsportaCertificatore(framework::TArchiveSoggetti &Archivio);
    // Puts every buffer back to the stored data.
    virtual void CancelEdits();

    // --- print and export
    // The lines CheckData gives, plus "Calcolo non ancora effettuato" (which
    // forbids going on) when the document has no calculated certificate.
    std::vector<std::string> MissingData(bool Extended, bool &CanContinue);
    // The message of the missing data (empty when none).
    static std::string MissingDataMessage(const std::vector<std::string> &List);
    TXMLDocument &GetStandardXML();
    void BuildStandardXML();
    // The building's construction as the print names it: the national
    // list's text of the buffer's code; empty when none is chosen.
    virtual std::string CaratteristicheCostruttiveStampate() const;
    void DropStandardXML() { FStandardXML.reset(); }
    // What the last standard XML left out (unit numbers, further parcels).
    const std::vector<std::string> &OmessiXML() const { return FOmessi; }
    // Validates the standard variant against the shipped schema; the first
    // schema messages, empty when valid or when the variant has no schema.
    std::vector<std::string> ValidaXML(const std::string &SchemaFile);
    // Writes the XML to the file (temporary file replaced); the standard
    // variant is refused (EWarning) when it does not satisfy its schema.
    void EsportaXML(const std::string &FileName, const std::string &SchemaFile);

    // The plant grid's "Vettore energetico utilizzato" and "Potenza Nominale
    // kW" of a thermal generator (Null where the grid shows nothing).
    std::string VettoreUtilizzato(const TGeneratoreCertificato &G) const;
    Variant PotenzaNominale(const TGeneratoreCertificato &G) const;

protected:
    engine::IUNIEnginePtr Engine() const;
    engine::IUNICertificazionePtr CertificazioneMotore() const;
    // The class scale of the calculated certificate (none before the calculation).
    engine::IUNIClassificazioniPtr ScalaClassi() const;
    // The certificate object shown; the regional rules of the object set it too.
    int FOggetto = 1;

private:
    document::TDocument &FDocument;
    int FMode;
    int FCertificationID = 0;
    bool FLoading = false;
    bool FRaccModificate = false;
    std::vector<TMotivazioneRichiesta> FMotivazioni;
    std::vector<TElettrico> FElettrici;
    // Whether the project keeps the installation years the checks ask for.
    bool FAnnoElettrici = false, FAnnoVentilazione = false;
    std::vector<TVentilazione> FVentilazione;
    std::unique_ptr<TXMLDocument> FStandardXML;
    std::vector<std::string> FOmessi;
    std::array<TConsumoVettore, kVettoriEnergetici> FVettori;
    std::string FNomeCombustibile;

    void ApriImpianti();
    // Missing-data lines of the site (municipality codes, region, climate) and of the certifier.
    void CheckDatiLocalita(std::vector<std::string> &List);
    void CheckSoggettoCertificatore(std::vector<std::string> &List);
    void EditCertificazioni();
    std::string ZoneCertificateSQL() const;
    int GetVettoreRecord(const TGeneratoreCertificato &G);
    int GetVettoreGeneratore(const engine::IUNIGeneratorePtr &G);
    engine::IUNIGeneratorePtr FindGenerator(int ID) const;
    void WriteCatasto(const IXMLNodePtr &Parent);
    void WritePrestazioneImpianti(const IXMLNodePtr &Parent);
    void WriteRaccomandazioni(const IXMLNodePtr &Parent);
    bool WriteServizio(const std::string &Nome, const IXMLNodePtr &Parent, int Servizio, bool Always);
    void WriteFontiRinnovabili(const IXMLNodePtr &Parent);
    bool WriteVentilazione(const IXMLNodePtr &Parent);
    bool WriteIlluminazione(const IXMLNodePtr &Parent);
    bool HasServizio(engine::TUNIServizio S) const;
    bool HasVentilazioneMeccanica() const;
};

} // namespace kelvo::certificates
