#pragma once
// The certificate dialog of the Emilia-Romagna method under the 2015 rules:
// the national 2015 dialog with the register's pages (envelope, subjects),
// the building work and permit, the calculation procedure and data origin
// over the register's code lists, and the register file in place of the
// national exports.

#include "certificates/emiliaromagna/AttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazioneEnergetica2015.h"

#include <string>
#include <vector>

class QGroupBox;

namespace kelvo::certificates::ui {

class TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form : public TAttestatoPrestazioneEnergetica2015Form {
    Q_OBJECT
public:
    explicit TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form(QWidget *parent = nullptr);
    ~TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form() override;

    // Always a performance certificate.
    void Execute(document::TDocument &Document);
    void Prepare(document::TDocument &Document);
    emiliaromagna::TAttestatoPrestazioneEnergeticaEmiliaRomagna2015 *ModelloER() const;

    // The register's schema; empty: the copy beside the program.
    std::string SchemaSACE;

    QWidget *tabInvolucro = nullptr, *tabSoggetti = nullptr;
    QComboBox *cbCaratteristicheCostruttiveER = nullptr, *cbChiusureVerticali = nullptr, *cbChiusureCopertura = nullptr,
              *cbChiusureBasamento = nullptr, *cbChiusureTrasparenti = nullptr;
    QLineEdit *edCaratteristicheCostruttive = nullptr, *edChiusureVerticali = nullptr, *edChiusureCopertura = nullptr,
              *edChiusureBasamento = nullptr, *edChiusureTrasparenti = nullptr;
    QLineEdit *edChiusureVerticaliU = nullptr, *edChiusureVerticaliUmedia = nullptr, *edChiusureCoperturaU = nullptr,
              *edChiusureCoperturaUmedia = nullptr, *edChiusureBasamentoU = nullptr, *edChiusureBasamentoUmedia = nullptr,
              *edChiusureTrasparentiU = nullptr, *edChiusureTrasparentiUmedia = nullptr;
    QWidget *pnlChiusureCoperturaOpache = nullptr, *pnlChiusureBasamento = nullptr;
    QComboBox *cbTitoloProgettistaArchitettonico = nullptr, *cbTitoloProgettistaImpiantiElettrici = nullptr,
              *cbTitoloProgettistaImpianti = nullptr, *cbTitoloDirettoreLavori = nullptr;
    QLineEdit *edProgettistaArchitettonico = nullptr, *edProgettistaImpiantiElettrici = nullptr,
              *edProgettistaImpianti = nullptr, *edDirettoreLavori = nullptr, *edCostruttore = nullptr;
    QLineEdit *edAziendaProgettistaArchitettonico = nullptr, *edAziendaProgettistaImpiantiElettrici = nullptr,
              *edAziendaProgettistaImpianti = nullptr;
    QGroupBox *pnlInterventoEdilizio = nullptr;
    QComboBox *cbTipoIntervento = nullptr, *cbTitoloAbilitativo = nullptr, *cbMetodoCalcolo = nullptr,
              *cbSottoMetodoCalcolo = nullptr, *cbOrigineDati = nullptr;
    QWidget *pnlTitoloAbilitativo = nullptr;
    QLineEdit *edTitoloAbilitativoNumero = nullptr, *edOrigineDati = nullptr;
    framework::ui::TqxDateEdit *edTitoloAbilitativoData = nullptr;

protected:
    std::unique_ptr<TAttestatoPrestazioneEnergetica2015> NuovoModello(document::TDocument &Document, int Mode) override;
    void Fill() override;
    void EsportaXMLEsteso() override;

private:
    void CreaPagine();
    QComboBox *ComboCodici(const char *Campo);
    QLineEdit *EditTesto(const char *Campo, int Lunghezza = 255);
    void RiempiCodici();
    void AggiornaVisibili();
    void EsportaSoggetto(const std::string &Colonna);
    std::vector<std::pair<QComboBox *, std::string>> FCombo;
    std::vector<std::pair<QLineEdit *, std::string>> FEdit;
};

// Registers the dialog as the output target "TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form".
void RegistraAttestatoEmiliaRomagna2015();

}  // namespace kelvo::certificates::ui
