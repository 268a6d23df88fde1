#pragma once
// The certificate dialog of documents calculated with the Abruzzo method:
// the pre-2015 dialog over the Abruzzo certificate model
// (certificates/abruzzo/AttestatoPrestazioneAbruzzo.h) with the subjects' separate
// names and municipalities, the page of the registry's codes, the Abruzzo
// print and the registry's CSV file.

#include "certificates/abruzzo/AttestatoPrestazioneAbruzzo.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"

#include <functional>

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaAbruzzoForm : public TAttestatoPrestazioneEnergeticaForm {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaAbruzzoForm(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaAbruzzoForm() override;

    void Execute(document::TDocument &Document);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document);
    TAttestatoPrestazioneAbruzzo *Model() const { return static_cast<TAttestatoPrestazioneAbruzzo *>(FModel.get()); }
    void Fill() override;

    // "Esporta CSV ...": stores the data, checks them, asks for the file and writes it.
    void EsportaCSV();

    // The municipality record a drag onto a subject's "Comune" carries
    // (nullptr: none); by default the current item of the open
    // municipalities archive window when the drag started from it.
    std::function<db::TDataSet *(const QMimeData &)> ComuneTrascinato;

    QComboBox *cbTipoRichiesta = nullptr, *cbRinnElettrica = nullptr, *cbRinnTermica = nullptr;
    QComboBox *cbTipo[2] = {}, *cbCombustibile[2] = {};
    QWidget *rigaImpianto[2] = {};
    QPushButton *btnEsportaCSV = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE) override;
    void BuildPages() override;
    void Mostra() override;
    void ApriAnteprima(framework::ui::TDocumentFormBase *Finestra) override;

private:
    QComboBox *ComboCodici(const TListaAbruzzo &Lista, const char *Colonna);
    void ImportaComuneSoggetto(const std::string &ColonnaComune);
    std::vector<std::pair<QComboBox *, std::string>> FCombo;
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaAbruzzoForm".
void RegistraAttestatoAbruzzo();

} // namespace kelvo::certificates::ui
