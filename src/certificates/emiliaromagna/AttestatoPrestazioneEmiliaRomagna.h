#pragma once
// The Emilia-Romagna certificate of the rules before 2015 as its dialog
// edits it: the certification and general records, the cadastral and
// improvement rows, the presets the calculation gives for the plant and
// envelope fields, the completeness check, the improvement import and the
// register file. Presets and edits stay in the edit buffer until
// ApplyChanges: cancelling leaves every table as it was. The window only
// shows it.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna.h"
#include "lib/db/QXDatasets.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TArchiveSoggetti;
}

namespace kelvo::certificates::emiliaromagna {

class TArchiveEmiliaRomagna;

// Plant summaries over the zones of the certification's units (services
// 0 heating, 1 hot water, 2 cooling).
int GetSistemaGenerazione(const std::shared_ptr<engine::IUNICertificazione> &C, engine::TUNIServizio Servizio);
double GetPotenzaServizio(const std::shared_ptr<engine::IUNICertificazione> &C, engine::TUNIServizio Servizio);
int GetSistemaEmissione(const std::shared_ptr<engine::IUNICertificazione> &C, engine::TUNIServizio Servizio);
bool IsServizioPresente(const std::shared_ptr<engine::IUNICertificazione> &C, engine::TUNIServizio Servizio);
bool IsServizioPresenteInUnaZona(const std::shared_ptr<engine::IUNICertificazione> &C, engine::TUNIServizio Servizio);

class TAttestatoPrestazioneEmiliaRomagna {
public:
    // Works on the document's current certification. EWarning naming
    // "DataER.mdb" without the archive.
    TAttestatoPrestazioneEmiliaRomagna(document::TDocument &Document, TArchiveEmiliaRomagna *Archivio);
    ~TAttestatoPrestazioneEmiliaRomagna();
    TAttestatoPrestazioneEmiliaRomagna(const TAttestatoPrestazioneEmiliaRomagna &) = delete;
    TAttestatoPrestazioneEmiliaRomagna &operator=(const TAttestatoPrestazioneEmiliaRomagna &) = delete;

    // The dialog's opening: release type, defaults and, with a calculated
    // engine, the presets, stored at once: what the user then types is what
    // "Applica" stores or closing without it drops.
    void Prepara();
    // Prepara, the window, then whatever is still pending cancelled.
    void Execute(const std::function<void()> &ShowModal);

    document::TDocument &Document;
    TArchiveEmiliaRomagna *Archivio;
    db::TQXDataSet DatiGenerali, Certificazioni;
    std::unique_ptr<db::TQXQuery> DatiCatastali, Interventi;
    TRigheDettaglio RigheCatastali, RigheInterventi;
    std::shared_ptr<engine::IUNIEngine> Engine;  // nullptr without calculation
    bool HasEngine() const { return Engine && Riepilogo.Certificazione; }
    TRiepilogoCertificatoER Riepilogo;
    TBoxImpiantiER Box;
    double CO2 = 0;
    bool EsportaDatiAggiuntivi = false;

    // What the window enables and how it filters its lists.
    bool RilascioAbilitato = true, InterventoAbilitato = true;
    bool DotazioneAbilitata[3] = {true, true, true};
    bool TipologiaACSAbilitata = true, TipologiaACSConCombinata = true;
    bool GenerazioneAbilitata = true, EmissioneAbilitata = true;
    bool GenerazioneRaffAbilitata = true, EmissioneRaffAbilitata = true;
    bool GenerazioneACSAbilitata = true;
    bool CoperturaAbilitata = true, FiltroCopertura = false, BasamentoAbilitato = true, FiltroBasamento = false;
    int CodiceCatastaleID = 0;
    std::vector<std::pair<std::string, std::string>> Sezioni;  // code, text
    bool SezioniVisibili() const { return !Sezioni.empty(); }

    // The edit buffer.
    Variant Valore(const std::string &Colonna) const;
    Variant ValoreGenerale(const std::string &Colonna) const;
    // A column set by the user, with the dialog's handlers (release type
    // 1 forces intervention 6, another type clears a 6).
    void SetCertificazione(const std::string &Colonna, const Variant &Valore);
    void SetDatiGenerali(const std::string &Colonna, const Variant &Valore);
    bool Modificato() const;
    void ApplyChanges();
    void Annulla();

    // What the window shows, from the buffer.
    bool PannelloInterventoVisibile() const;
    bool PannelloTitoloVisibile() const;
    bool PaginaVisibile(int Bit) const;  // 0 heating, 1 cooling, 2 hot water
    bool PannelloACSVisibile() const;
    bool SottoMetodoVisibile() const;

    // The missing items in the check's order; CheckDatiSACE raises them.
    std::vector<std::string> DatiMancanti() const;
    void CheckDatiSACE() const;

    // Replaces the improvement rows with the measures of a scenario result:
    // Scelto is the chosen element (its "interventi" child holds the
    // measures, its grandparent the baseline "CO2" and "EP").
    void ImportaInterventi(const IXMLNodePtr &Scelto);

    // The register document from the buffer; the namespace is the setting's.
    TDatiSaceER DatiSace(const std::string &NamespaceURI) const;
    // "Esporta XML ...": applies, checks, builds and writes the file.
    void EsportaXML(const std::string &FileName, const std::string &NamespaceURI);
    // "Stampa": applies and builds the register document the print reads,
    // without the additional data; EWarning without a calculation.
    std::unique_ptr<TXMLDocument> DocumentoStampa(const std::string &NamespaceURI);
    bool RiscaldamentoPresente() const;

    // A person picked in the subjects archive into a name column: its
    // "Nome"; the owner's text gains it on a new line when it holds one.
    void ImportaSoggetto(const std::string &Colonna, const std::string &Nome);
    // The name column's person appended to "Elementi esportati" of the
    // user's subjects archive (surname before the first blank, name after)
    // under a name unique there; answers that name. EWarning for an empty one.
    std::string EsportaSoggetto(framework::TArchiveSoggetti &Archivio, const std::string &Colonna);

    // The name of a tree node of the document.
    std::string NomeNodo(int ID) const;
    int IDCertificazione() const { return FID; }

private:
    bool InEdit(const db::TDataSet &D) const;
    void EditCertificazioni();
    void Imposta(const std::string &Colonna, const Variant &Valore);
    int Intero(const std::string &Colonna) const;
    int CalcolaCodiceCatastaleID();
    void SalvaPreimpostazioni();
    int FID = 0;
    bool FPreparazione = false;
};

}  // namespace kelvo::certificates::emiliaromagna
