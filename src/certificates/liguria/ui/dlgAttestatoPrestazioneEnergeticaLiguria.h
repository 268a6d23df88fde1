#pragma once
// The certificate dialog of documents calculated with the Liguria method:
// the pre-2015 dialog narrowed to the data of the Liguria regional export,
// three recommended measures with their Liguria values and the one marked
// for use. It prints nothing.

#include "certificates/liguria/AttestatoPrestazioneLiguria.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaLiguriaForm : public TAttestatoPrestazioneEnergeticaForm {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaLiguriaForm(QWidget *parent = nullptr);

    TAttestatoPrestazioneLiguria *ModelloLiguria() const;
    void Fill() override;

    // The measures: name, the five Liguria values, "EPgl", "Classe",
    // "Tempo di ritorno (anni)", "Utilizza"; the achievable performance
    // below with the same value columns.
    QTableWidget *GridInterventiLiguria = nullptr, *GridPERLiguria = nullptr;
    QComboBox *cbTipologiaCostruttiva = nullptr, *cbTipologiaEdilizia = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE) override;
    void BuildPages() override;
    void Mostra() override;

private:
    void CreaRaccomandazioni();
    void CreaTipologie();
    void NascondiLiguria();
    void FillRaccomandazioni();
    void LeggiCella(QTableWidget *Grid, int Row, int Column);
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaLiguriaForm".
void RegistraAttestatoLiguria();

} // namespace kelvo::certificates::ui
