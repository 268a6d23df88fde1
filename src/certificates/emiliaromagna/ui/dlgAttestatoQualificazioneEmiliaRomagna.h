#pragma once
// The qualification-certificate dialog of the Emilia-Romagna method under the
// 2015 rules: the earlier certificate dialog in qualification mode with the
// permit reference, the calculation procedure, the subjects' separate names,
// the envelope and plant descriptions, and the regional print.

#include "certificates/emiliaromagna/AttestatoQualificazioneEmiliaRomagnaDati.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"

namespace kelvo::certificates::ui {

class TAttestatoQualificazioneEmiliaRomagna : public TAttestatoPrestazioneEnergeticaForm {
    Q_OBJECT
public:
    explicit TAttestatoQualificazioneEmiliaRomagna(QWidget *parent = nullptr);
    ~TAttestatoQualificazioneEmiliaRomagna() override;

    // Always a qualification certificate.
    void Execute(document::TDocument &Document);
    void Prepare(document::TDocument &Document);
    emiliaromagna::TAttestatoQualificazioneEmiliaRomagnaDati *ModelloER() const;
    void Fill() override;

    QGroupBox *pnlInterventoEdilizio = nullptr;
    QComboBox *cbTitoloAbilitativo = nullptr, *cbMetodoCalcolo = nullptr;
    QWidget *pnlTitoloAbilitativo = nullptr;
    framework::ui::TqxDateEdit *edTitoloAbilitativoData = nullptr;
    QWidget *tsImpianti = nullptr;
    QPlainTextEdit *edVentilazione = nullptr, *edIlluminazione = nullptr, *edImpiantiFER = nullptr,
                   *edDescrizioneBACS = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE) override;
    void BuildPages() override;
    void ApriAnteprima(framework::ui::TDocumentFormBase *Finestra) override;

private:
    std::vector<std::pair<QPlainTextEdit *, std::string>> FMemoLegge10;
};

// Registers the dialog as the output target "TAttestatoQualificazioneEmiliaRomagna".
void RegistraAttestatoQualificazioneEmiliaRomagna();

} // namespace kelvo::certificates::ui
