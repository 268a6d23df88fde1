#pragma once
// The certificate of a document calculated with the method of the
// autonomous province of Trento as its dialog edits it: the certificate
// record, the cadastral rows, the owners of the certification with their tax
// code, the subjects and the certifier, and the plant summary the
// calculation gives. Nothing reaches the database before SaveData.

#include "certificates/AttestatoPrestazionePre2015.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace kelvo::certificates {

class TAttestatoPrestazioneTrento {
public:
    // Works on the document's current certification; EWarning "Calcolo non
    // ancora effettuato" when the calculated engine lacks it.
    explicit TAttestatoPrestazioneTrento(document::TDocument &Document);
    ~TAttestatoPrestazioneTrento();
    TAttestatoPrestazioneTrento(const TAttestatoPrestazioneTrento &) = delete;
    TAttestatoPrestazioneTrento &operator=(const TAttestatoPrestazioneTrento &) = delete;

    void LoadData();
    void SaveData();
    // LoadData, the window, then the pending edits cancelled and the
    // certificate mode off, also after an error.
    void Execute(const std::function<void()> &ShowModal);

    document::TDocument &Document;
    engine::IUNIEnginePtr Engine;
    engine::IUNICertificazionePtr Risultati;
    bool Loading = false;
    db::TQXDataSet DatiGenerali, Certificazioni;
    std::unique_ptr<db::TQXQuery> DatiCatastali, Proprietari;
    TRigheDettaglio RigheCatastali, RigheProprietari;
    int ProprietarioCorrente = -1;

    // What LoadData prepared for the window: heating and hot water.
    std::string IndirizzoEdificio, Comune;
    std::array<std::string, 2> Combustibili;
    std::array<Variant, 2> Potenze{Variant::Null(), Variant::Null()};
    std::array<bool, 2> GruppoVisibile{true, true};
    bool StampaChiude = false;

    int CertificationID() const { return FCertificationID; }
    bool HasCalculation() const { return Risultati != nullptr; }
    bool Modified() const;
    void SetTestoCertificazione(const std::string &Colonna, const std::string &Testo);
    void SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo);
    void SetCertificazione(const std::string &Colonna, const Variant &Valore);
    void SetDatiIngresso(int Valore);
    void SetDataRilascio(const Variant &Data);
    int AggiungiDatoCatastale();
    void SetDatoCatastale(int Riga, const std::string &Colonna, const std::string &Valore);
    void EliminaDatoCatastale(int Riga);
    void AppendOwner();
    void SetProprietario(const std::string &Colonna, const Variant &Valore);
    void EliminaProprietario();
    // The archive subject into a designer's, the builder's, the works
    // director's column, or (any certifier column) into the certifier's.
    void ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto);
    void ImportOwner(const db::TDataSet &Soggetto);
    void CheckStampa() const;
    void CancelEdits();

private:
    int FCertificationID = 0;
    bool FModoCertificato = false;
    bool InEdit(const db::TDataSet &D) const;
    void EditCertificazioni();
};

} // namespace kelvo::certificates
