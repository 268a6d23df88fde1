#pragma once
// The certificate dialog of documents calculated with the Veneto method: the
// pre-2015 dialog with the page "Export Ve.Net." of the regional registry's
// codes, the registry's typology lists, the Veneto print and the registry's
// XML file, over the Veneto certificate model
// (certificates/veneto/AttestatoPrestazioneVeneto.h).

#include "certificates/veneto/AttestatoPrestazioneVeneto.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"

#include <QString>

#include <array>
#include <functional>

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaVenetoForm : public TAttestatoPrestazioneEnergeticaForm {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaVenetoForm(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaVenetoForm() override;

    TAttestatoPrestazioneVeneto *Model() const { return static_cast<TAttestatoPrestazioneVeneto *>(FModel.get()); }
    void Fill() override;
    // "Esporta XML ...": the store, the checks and the registry's file.
    void EsportaXML();

    QWidget *PaginaVeNet = nullptr;
    QComboBox *cbTipoRichiesta = nullptr, *cbProvenienza = nullptr, *cbTipoIlluminazione = nullptr;
    std::array<QComboBox *, 3> cbTipo{}, cbCombustibile{};
    std::array<QWidget *, 3> RigheTipologia{};
    QComboBox *cbRinnElettrica = nullptr, *cbRinnTermica = nullptr;
    QComboBox *cbTipologiaEdilizia = nullptr, *cbTipologiaCostruttiva = nullptr;
    QPushButton *btnEsportaXML = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica> NuovoModello(document::TDocument &Document, bool IsAPE) override;
    void BuildPages() override;
    void Mostra() override;
    void ApriAnteprima(framework::ui::TDocumentFormBase *Finestra) override;

private:
    void CreaPaginaVeNet();
    void AdattaPagineBase();
    QComboBox *ComboCodici(const TListaVeneto &Lista, const char *Colonna, bool DatiGenerali = false);
    void MostraCodice(QComboBox *Combo, const Variant &Valore);
    // The unbound widget and its caption hidden.
    static void Nascondi(QWidget *Widget);
    QWidget *WidgetDi(const std::string &Colonna) const;
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaVenetoForm".
void RegistraAttestatoVeneto();

} // namespace kelvo::certificates::ui
