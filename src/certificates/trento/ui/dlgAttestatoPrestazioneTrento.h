#pragma once
// The certificate dialog of documents calculated with the Trento method: the
// pre-2015 dialog's pieces laid out over the Trento certificate model
// (certificates/trento/AttestatoPrestazioneTrento.h), with the Trento print.

#include "certificates/trento/AttestatoPrestazioneTrento.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"

namespace kelvo::certificates::ui {

class TdlgAttCertificazioneTrento : public TAttestatoPrestazioneEnergeticaForm {
    Q_OBJECT
public:
    explicit TdlgAttCertificazioneTrento(QWidget *parent = nullptr);
    ~TdlgAttCertificazioneTrento() override;

    void Execute(document::TDocument &Document);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document);
    TAttestatoPrestazioneTrento *Model() const { return static_cast<TAttestatoPrestazioneTrento *>(FModel.get()); }
    void Fill() override;

    QLineEdit *edComune = nullptr;
    QPushButton *btnEsportaCertificatore = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE) override;
    void BuildPages() override;
    void Mostra() override;
    void ApriAnteprima(framework::ui::TDocumentFormBase *Finestra) override;
};

// Registers the dialog as the output target "TdlgAttCertificazioneTrento".
void RegistraAttestatoTrento();

} // namespace kelvo::certificates::ui
