#pragma once
// The descriptive data of the energy audit report as its options dialog
// edits them: the audit's texts, the client and the designer, the large
// company's data of the general data, and the cadastral rows and company
// sites of the chosen certification. Nothing reaches the document before
// Applica; the detail rows are kept here until then, so that closing
// without storing leaves the document as it was.

#include "certificates/nazionale/AttestatoPrestazionePre2015.h"
#include "document/dmDocument.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Variant.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::audit::ui {

class TOpzioniRelazioneDiagnosi {
public:
    // Works on copies of the document's general data and of the
    // certification CertificationId (the document's current one when Null).
    TOpzioniRelazioneDiagnosi(document::TDocument &Document, const Variant &CertificationId);
    ~TOpzioniRelazioneDiagnosi();
    TOpzioniRelazioneDiagnosi(const TOpzioniRelazioneDiagnosi &) = delete;
    TOpzioniRelazioneDiagnosi &operator=(const TOpzioniRelazioneDiagnosi &) = delete;

    // A column of the general data: its value, its text (empty for Null).
    Variant Valore(const std::string &Colonna) const;
    std::string Testo(const std::string &Colonna) const;
    // An edit of the general data; ignored while the dialog is being filled.
    void SetValore(const std::string &Colonna, const Variant &Valore);

    // The cadastral rows (Sezione, Foglio, Mappale, Subalterno) and the
    // company sites (Sito); every change marks the certification as edited.
    certificates::TRigheDettaglio DatiCatastali, SitiAzienda;
    static const std::vector<std::string> &ColonneCatastali();
    static constexpr int kLunghezzaDettaglio = 50;
    void SetDettaglio(certificates::TRigheDettaglio &Righe, int Riga, const std::string &Colonna,
                      const std::string &Testo);
    int AggiungiDettaglio(certificates::TRigheDettaglio &Righe);
    void EliminaDettaglio(certificates::TRigheDettaglio &Righe, int Riga);

    bool Modified() const;
    // Stores every edit, then the document's datasets show the stored values.
    void Apply();
    void CancelEdits();
    // EWarning "Calcolo non ancora effettuato" without the main engine.
    void CheckStampa() const;
    // The subject's text of the column (client or designer) into the user's
    // subjects archive; answers the name stored. EWarning
    // "Nominativo del soggetto non specificato.\rImpossibile effettuare
    // l'esportazione." for an empty one.
    std::string EsportaSoggetto(db::TDataSet &Soggetti, const std::string &Colonna);

    bool Preparing = false;
    document::TDocument &Document;
    const Variant CertificationId;
    db::TQXDataSet DatiGenerali, Certificazioni;

private:
    std::unique_ptr<db::TQXQuery> catastaliQuery_, sitiQuery_;
    bool certificazioneModificata_ = false;
    void ApriDettagli();
    void MarcaCertificazione();
};

} // namespace kelvo::audit::ui
