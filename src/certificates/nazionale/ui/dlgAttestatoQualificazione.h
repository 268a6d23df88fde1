#pragma once
// The energy-qualification certificate dialog (annex A): the four pages over
// the certificate model (certificates/nazionale/AttestatoQualificazione.h), with its
// print to the document window's preview.

#include "certificates/nazionale/AttestatoQualificazione.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}

namespace kelvo::certificates::ui {

class TAttestatoQualificazioneForm : public QDialog {
    Q_OBJECT
public:
    explicit TAttestatoQualificazioneForm(QWidget *parent = nullptr);
    ~TAttestatoQualificazioneForm() override;

    // Runs the dialog for the document's current certification.
    void Execute(document::TDocument &Document);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document);
    certificates::TAttestatoQualificazioneForm *Model() const { return FModel.get(); }

    // SalvaModifiche; a failure is shown. False when it failed.
    bool Salva();
    // "Stampa": stores the edits, then the print in the preview (a warning
    // without a calculation); the dialog closes either way.
    void Stampa();
    // The model's values into the controls.
    void Fill();
    // The subject's name at the archive window's current row into the owner text.
    void ImportaProprietario(const db::TDataSet &Soggetto);

    QTabWidget *Pages = nullptr;
    QLineEdit *UbicazioneEdit = nullptr, *AnnoCostruzione = nullptr, *DescrizioneEdit = nullptr;
    QLineEdit *ceVolume = nullptr, *ceArea = nullptr, *ceSV = nullptr, *SuperficieUtileEdit = nullptr;
    QLineEdit *AnnoInstallazioneEdit = nullptr, *cbdbTipoImpianto = nullptr, *edPotenza = nullptr, *ceRendimento = nullptr;
    QLineEdit *edZona = nullptr, *edGradiGiorno = nullptr, *TEEdit = nullptr, *GGEdit = nullptr, *edRifMetodoVal = nullptr;
    QLineEdit *Qedit = nullptr, *FepEdit = nullptr, *FepLimEdit = nullptr, *edLuogoData = nullptr;
    QPlainTextEdit *dbmProprietario = nullptr, *TipologiaEdiliziaEdit = nullptr, *TipologiaCostruttivaEdit = nullptr;
    QPlainTextEdit *InterventiManutenzioneEdit = nullptr, *InterventiManutenzioneImp = nullptr;
    QPlainTextEdit *edDistribuzione = nullptr, *edRegolazione = nullptr, *cbTipoGeneratore = nullptr,
                   *cCombustibileEdit = nullptr;
    QPlainTextEdit *dbedSolariTermici = nullptr, *dbedFotovoltaici = nullptr, *edRifNormeTec = nullptr,
                   *edDescrizioneEdificio = nullptr;
    QPlainTextEdit *edListaRaccomandazioni = nullptr, *edDatiCompilatore = nullptr;
    QComboBox *cbdbTipoTerminali = nullptr;
    QLabel *Label22 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *lbRendimento = nullptr, *lbRendimentoUM = nullptr;
    QPushButton *BtnOk = nullptr, *BtnAnnulla = nullptr, *btnApplica = nullptr, *cxButton2 = nullptr;
    // The nine screen tips, in the order of the pages.
    std::vector<archives::ui::TScreenTipHolder *> Suggerimenti;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct TLegame {
        QWidget *Widget;
        bool Generali;  // DatiGenerali, else Certificazioni
        std::string Colonna;
    };
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<certificates::TAttestatoQualificazioneForm> FModel;
    std::vector<TLegame> FLegami;
    bool FFilling = false;

    void Crea(document::TDocument &Document);
    void BuildPages();
    QLineEdit *Calcolato();
    QPlainTextEdit *Memo(bool Calcolato);
    void Lega(QWidget *Widget, bool Generali, const std::string &Colonna);
    void Scrivi(const TLegame &L, const QString &Testo);
    archives::ui::TScreenTipHolder *Suggerimento(QGridLayout *Grid, int Row, int Col, QWidget *Control,
                                                 const char *Titolo, const char *Testo);
    void UpdateState();
    void Warn(const QString &Text);
    bool Guarded(const std::function<void()> &Action);
    bool AskSave();
};

// Registers the dialog as the output target "TAttestatoQualificazioneForm".
void RegistraAttestatoQualificazione();

} // namespace kelvo::certificates::ui
