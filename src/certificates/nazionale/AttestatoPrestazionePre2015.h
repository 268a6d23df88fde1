#pragma once
// The certificate of a document calculated under the rules before the 2015
// decree (APE or AQE) as its dialog edits it: the certificate record, the
// owners, the cadastral rows, the subjects and one or two certifiers, the
// plant summary the calculation gives, the recommended measures kept as XML
// in the record, and the class index of the chosen services. The regional
// dialogs derive from it and replace its virtual operations, which keep
// their order; an override that adds to one calls it first. The window only
// shows it. Nothing reaches the database before SaveData.

#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TArchiveSoggetti;
}

namespace kelvo::certificates {

// The reasons "APE relativo a" offers (ID and text).
struct TMotivoPre2015 {
    int ID;
    const char *Descrizione;
};
const std::array<TMotivoPre2015, 6> &MotiviPre2015();

// One row of the recommended measures: the measure, the performance after
// it (one decimal), its class and its payback in years. Empty cells are Null.
struct TRigaPre2015 {
    std::string Nome;
    Variant Prestazione = Variant::Null();
    Variant Classe = Variant::Null();
    Variant TempoRitorno = Variant::Null();
    bool Vuota() const;
};
inline constexpr int kRighePre2015 = 5;
struct TRaccomandazioniPre2015 {
    std::array<TRigaPre2015, kRighePre2015> Righe;
    TRigaPre2015 PER;  // the achievable performance
};

// The improvement group of a measure index: 0 none, 1 envelope (1..6),
// 2 plant (7..11), 3 renewables (12, 13).
int GruppoIntervento(int Indice);

// The services a classification selection rates (0 heating and hot water,
// 1 heating, 2 hot water) as the engine's service mask; -1 for another.
int ServiziClassificazionePre2015(int Selezione);
// The class a value falls in on the scales before 2015: the first class,
// below the last, whose limit is greater than the value (a value equal to a
// limit is in the next class); the last class otherwise, NaN included.
int IndiceClassePre2015(const engine::IUNIClassificazioniPtr &Scala, double Valore);

// The rows of a detail table (owners, cadastral rows) as the dialog edits
// them: kept here until Salva writes them, so that closing without saving
// leaves the table as it was.
struct TRigaDettaglio {
    Variant ID = Variant::Null();  // Null for a row not stored yet
    std::map<std::string, Variant> Campi;
    bool Modificata = false;
};
class TRigheDettaglio {
public:
    std::vector<TRigaDettaglio> Righe;
    void Carica(db::TDataSet &D);
    int Count() const { return int(Righe.size()); }
    Variant Valore(int Riga, const std::string &Colonna) const;
    void SetValore(int Riga, const std::string &Colonna, const Variant &V);
    // Appends a row with these values; answers its index.
    int Aggiungi(const std::map<std::string, Variant> &Campi);
    void Elimina(int Riga);
    bool Modificate() const { return FModificate; }
    // Deletes, updates and appends on the dataset (its "ID" the key), then reloads.
    void Salva(db::TDataSet &D);

private:
    std::vector<Variant> FEliminate;
    bool FModificate = false;
};

// The generators serving the service in the user's plants (identifier above
// 0) linked, for that service, to the zones of the certified units, each
// once, in the order first met.
std::vector<engine::IUNIGeneratorePtr> GetServiceGenerators(const engine::IUNICertificazionePtr &Certificazione,
                                                            engine::TUNIServizio Servizio);
// The installation year of the generators serving the service (0 heating,
// 1 hot water, 2 cooling) in the certified units' plants, as the document's
// generators hold it (solar collectors aside): the year they share; Null when
// none has one or their years differ.
Variant AnnoInstallazioneGeneratori(document::TDocument &Document, const engine::IUNICertificazionePtr &Certificazione,
                                    int Service);

class TAttestatoPrestazioneEnergetica {
public:
    // Works on the document's current certification. With a calculated
    // engine that lacks this certification (added after the last
    // calculation) EWarning "Calcolo non ancora effettuato".
    TAttestatoPrestazioneEnergetica(document::TDocument &Document, bool IsAPE);
    // Turns the engine's certificate mode off again.
    virtual ~TAttestatoPrestazioneEnergetica();
    TAttestatoPrestazioneEnergetica(const TAttestatoPrestazioneEnergetica &) = delete;
    TAttestatoPrestazioneEnergetica &operator=(const TAttestatoPrestazioneEnergetica &) = delete;

    // --- the operations the regional dialogs replace, in their order
    // Fills what the window shows from the datasets, the engine and the stored measures.
    virtual void LoadData();
    // Stores the edits; a failing store of the declaration option is
    // reported (EWarning) after the rest was stored.
    virtual void SaveData();
    // Surname, a blank and name into the certificate column, the subject's
    // address, phone and e-mail into that subject's columns.
    virtual void ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome,
                                              const std::string &Nome, const db::TDataSet &Soggetto);
    virtual bool UsesSeparateSubjectNames() const;
    virtual void AppendOwner();
    virtual void LoadInterventoFromScenario(const IXMLNodePtr &Node, int Row);
    virtual void LoadPERFromScenario(const IXMLNodePtr &Node);
    virtual void LoadInterventi(const IXMLNodePtr &Node);
    virtual void LoadPER(const IXMLNodePtr &Node);
    virtual void SaveInterventi(const IXMLNodePtr &Node);
    virtual void SavePER(const IXMLNodePtr &Node);
    // The rows of measures the dialog shows (a scenario import fills no more).
    virtual int RigheInterventi() const { return kRighePre2015; }
    // LoadData, then the window (ShowModal), then the pending edits of the
    // general data, the certificate and the cadastral rows cancelled and the
    // certificate mode off, also when the window ended with an error.
    virtual void Execute(const std::function<void()> &ShowModal);

    // --- state the window and the regional dialogs read
    document::TDocument &Document;
    bool IsAPE;
    int TipoVerifica = 0;
    engine::IUNIEnginePtr Engine;          // calculated, or a new unloaded one
    engine::IUNICertificazionePtr Risultati;  // nullptr without calculation
    bool Residenziale = true, IndiceSuSuperficie = true;
    std::string UnitaIndice = "kWh/m\u00b2";
    double EPgl = 0, EPglClasse = 0, EPi = 0, EPacs = 0, EPe = 0, EPill = 0, EPiInvol = 0, EPeInvol = 0;
    double EPiLimite = 0, EPeInvolLimite = 0;
    engine::IUNIClassificazioniPtr Classificazione;
    int IndiceClasse = 0;
    bool Loading = false;

    db::TQXDataSet DatiGenerali, Certificazioni;
    // The stored rows; the window edits RigheCatastali and RigheProprietari.
    std::unique_ptr<db::TQXQuery> DatiCatastali, Proprietari;
    TRigheDettaglio RigheCatastali, RigheProprietari;
    // The owner shown in "Propriet\u00e0 edificio"; -1 for none.
    int ProprietarioCorrente = -1;
    TRaccomandazioniPre2015 Raccomandazioni;

    // What LoadData prepared for the window.
    std::string IndirizzoEdificio;
    // The selected classification item (-1 none) and which items may be chosen.
    int ServiziClassificazione = -1;
    std::array<bool, 3> ServizioAbilitato{true, true, true};
    // Heating, hot water, cooling: fuels joined with ",", power in kW,
    // whether the group shows.
    std::array<std::string, 3> Combustibili;
    std::array<Variant, 3> Potenze{Variant::Null(), Variant::Null(), Variant::Null()};
    std::array<bool, 3> GruppoVisibile{true, true, true};
    bool IlluminazioneVisibile = false;
    // "Stampa" closes the dialog (a calculated engine).
    bool StampaChiude = false;
    // "Includi dichiarazione sostitutiva di atto notorio".
    bool AttoNotorio = true;

    bool HasCalculation() const { return Risultati != nullptr; }
    int CertificationID() const { return FCertificationID; }
    bool Modified() const;
    void SetAttoNotorio(bool Value);
    void SetServiziClassificazione(int Selezione);
    // A column of the certificate or the general data set in the edit buffer.
    void SetCertificazione(const std::string &Colonna, const Variant &Valore);
    void SetDatiGenerali(const std::string &Colonna, const Variant &Valore);
    void SetDatiIngresso(int Valore);
    // A text typed into the column's edit, taken as the column's type holds
    // it: empty is Null; a whole-number column takes a whole number, a
    // decimal one a number with ',' or '.', a text column at most its size.
    // EWarning otherwise, and the column is unchanged.
    void SetTestoCertificazione(const std::string &Colonna, const std::string &Testo);
    void SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo);
    static Variant ValoreDaTesto(const db::TField &Campo, const std::string &Testo);
    // The release date; the expiry follows it (ten years less a day), an empty date clears both.
    virtual void SetDataRilascio(const Variant &Data);
    // A recommendation cell changed by the user.
    void RaccomandazioniModificate();
    // The cadastral rows (Sezione, Foglio, Mappale, Subalterno, Identificativo:
    // at most 50 characters each).
    int AggiungiDatoCatastale();
    void SetDatoCatastale(int Riga, const std::string &Colonna, const std::string &Valore);
    void EliminaDatoCatastale(int Riga);
    // A column of the current owner.
    void SetProprietario(const std::string &Colonna, const Variant &Valore);

    // --- certifiers
    int NumSoggettiCertificatori() const;
    bool SecondoCertificatore() const { return FSecondo; }
    void SelezionaCertificatore(bool Secondo) { FSecondo = Secondo; }
    // The column of the shown certifier: the first's name, or with "2".
    std::string ColonnaCertificatore(const std::string &Base) const;
    // "Aggiungi" / "Elimina soggetto certificatore".
    void ToggleCertificatori();
    bool ToggleVisibile() const { return IsAPE; }
    std::string ToggleCaption() const;
    bool CoppiaVisibile() const { return IsAPE && NumSoggettiCertificatori() != 1; }
    // The shown certifier's type, 1..4, 0 for none.
    int TipoCertificatore() const;
    void SetTipoCertificatore(int Tipo);

    // --- subjects, owners, municipalities, texts
    // The subject at the archive's current row into the column: a
    // designer's, the builder's, the works director's, or the certifier's
    // surname or name (any certifier column selects its columns).
    virtual void ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto);
    virtual void ImportOwner(const db::TDataSet &Soggetto);
    void EliminaProprietario();
    // Municipality name and province into the owner ("Comune") or the shown certifier.
    void ImportComune(bool Proprietario, const std::string &Nome, const std::string &Provincia);
    void ImportDichiarazione(const std::string &Testo);
    // Appends the subject of the column (a designer, builder, works
    // director or certifier column, or "" for the current owner) under
    // "Elementi esportati" of the user's subjects archive; answers its name.
    virtual std::string EsportaSoggetto(framework::TArchiveSoggetti &Archivio, const std::string &Colonna);

    // --- other commands
    // The lighting power of the certified rooms, kW; EWarning when none.
    void CalcolaPotenzaIlluminazione();
    // Fills the rows from a scenario's result element (at most five measures).
    void ImportaInterventi(const IXMLNodePtr &Scenario, const std::function<std::string(int)> &NomeIntervento);
    // The class of the selected services on the engine's scale.
    void ComputeClassIndex();
    // EWarning "Calcolo non ancora effettuato" without a calculated certification.
    void CheckStampa() const;
    // Puts every buffer back to the stored data.
    void CancelEdits();

    // The stored measures as they would be written now, and read back from a text.
    std::string RaccomandazioniXML();
    void CaricaRaccomandazioni(const std::string &Testo);

protected:
    // For a regional certificate of its own method: without a calculation no
    // engine is made, and the national indexes are left out.
    TAttestatoPrestazioneEnergetica(document::TDocument &Document, bool IsAPE, bool IndiciNazionali);
    bool InEdit(const db::TDataSet &D) const;
    void EditCertificazioni();
    // What EsportaSoggetto writes for the subject of the column (see there):
    // surname, name and the archive's contact fields with their values.
    struct TSoggettoEsportato {
        std::string Cognome, Nome;
        std::vector<std::pair<std::string, Variant>> Contatti;
    };
    virtual TSoggettoEsportato DatiEsportazione(const std::string &Colonna) const;

private:
    int FCertificationID = 0;
    bool FSecondo = false;
    bool FRaccModificate = false;
    bool FOpzioneModificata = false;
    bool FModoCertificato = false;
    void ModoCertificato(bool On);
    std::string ZoneCertificateSQL() const;
    void CaricaImpianti();
    void SalvaOpzione();
};

} // namespace kelvo::certificates
