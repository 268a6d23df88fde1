#pragma once
// The energy-qualification certificate (annex A) as its dialog edits it: the
// descriptive columns of the general data and of the certification, and what
// the calculation gives for the envelope, the heating plant, the renewable
// sources and the heating index. Nothing reaches the database before
// SalvaModifiche.

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::certificates {

class TAttestatoQualificazioneForm {
public:
    // Works on the document's current certification; EWarning "Calcolo non
    // ancora effettuato" when the calculated engine lacks it.
    explicit TAttestatoQualificazioneForm(document::TDocument &Document);
    ~TAttestatoQualificazioneForm();
    TAttestatoQualificazioneForm(const TAttestatoQualificazioneForm &) = delete;
    TAttestatoQualificazioneForm &operator=(const TAttestatoQualificazioneForm &) = delete;

    // Prepares the computed fields, runs the window, then cancels whatever
    // is still unposted, also after an error.
    void Execute(const std::function<void()> &ShowModal);
    void Prepara();
    void SalvaModifiche();
    bool Modified() const;
    void CancelEdits();
    // EWarning "Calcolo non ancora effettuato" without a calculated engine.
    void CheckStampa() const;

    // Edits: a column of DatiGenerali or of Certificazioni from the text typed.
    void SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo);
    void SetTestoCertificazione(const std::string &Colonna, const std::string &Testo);
    // The archive subject's name into the owner text, on a line of its own.
    void ImportaProprietario(const std::string &Nome);

    // The template variables, from the fields as the dialog shows them.
    std::vector<std::pair<std::string, Variant>> Variabili() const;

    static const std::vector<std::string> &TipiTerminali();
    static const char *const RiferimentoNormeTecniche;
    static const char *const MetodoValutazione;

    document::TDocument &Document;
    engine::IUNIEnginePtr Engine;
    engine::IUNICertificazionePtr Risultati;
    db::TQXDataSet DatiGenerali, Certificazioni;

    // Computed for the window, as shown.
    bool PerSuperficie = true, AlFocolare = false, Condensazione = false;
    std::string Unita = "kWh/m\u00b2";
    std::string Ubicazione, DestinazioneUso;
    std::string Volume, Area, SV, SuperficieUtile;
    int TipoImpianto = -1;
    std::string TestoTipoImpianto, Distribuzione, Regolazione, TipoGeneratore, Combustibile;
    std::string Potenza, Rendimento, EtichettaPotenza = "Potenza utile nominale";
    std::string SolariTermici, Fotovoltaici;
    std::string Fabbisogno, Indice, Limite;

    int CertificationID() const { return FCertificationID; }
    std::string Testo(const db::TDataSet &D, const std::string &Colonna) const;

private:
    int FCertificationID = 0;
    bool FLoading = false;
    bool InEdit(const db::TDataSet &D) const;
    void EditDatiGenerali();
    void Impianti();
    void Rinnovabili();
};

} // namespace kelvo::certificates
