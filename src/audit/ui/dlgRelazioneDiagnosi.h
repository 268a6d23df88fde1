#pragma once
// "Relazione diagnosi energetica": the dialog shown before the energy audit
// report is printed, over the report's descriptive data
// (audit/ui/RelazioneDiagnosiOpzioni.h). "Stampa" stores the edits and opens
// the report's preview for the certification the caller chose.

#include "audit/ui/RelazioneDiagnosiOpzioni.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}
namespace kelvo::wp {
class TcxSpellRichEdit;
}

namespace kelvo::audit::ui {

class TRelazioneDiagnosiForm : public QDialog {
    Q_OBJECT
public:
    explicit TRelazioneDiagnosiForm(QWidget *parent = nullptr);
    ~TRelazioneDiagnosiForm() override;

    // What "Stampa" opens once the edits are stored and the document has its
    // calculation: the report's preview (the caller sets it).
    std::function<void(const Variant &CertificationId)> OnStampa;
    // The subject and the text a drag carries from the open subjects or texts
    // archive window (the window's current item); nullptr for any other drag.
    std::function<db::TDataSet *(const QMimeData &)> SoggettoTrascinato, TestoTrascinato;

    // Prepares the dialog on the document and the chosen certification, runs
    // it, and cancels whatever is still unstored.
    void Execute(document::TDocument &Document, const Variant &CertificationId);
    // What Execute does before the dialog shows (tests).
    void Prepare(document::TDocument &Document, const Variant &CertificationId);
    TOpzioniRelazioneDiagnosi *Model() const { return FModel.get(); }

    // Apply, with a failure shown; false when it failed.
    bool Applica();
    // "Stampa": stores the edits; without a calculation a warning, and the
    // dialog stays open; otherwise the preview, and the dialog closes.
    void Stampa();
    // The model's values into the controls.
    void Fill();
    // The archive row's Nome (subjects) or Testo (texts) into the control of the tag.
    void Importa(int Tag, const db::TDataSet &Sorgente);
    void Esporta(int Tag);

    QTabWidget *Pages = nullptr;
    // The descriptive texts are plain texts with live spelling.
    wp::TcxSpellRichEdit *mmDescrizione = nullptr, *mmPremessa = nullptr, *mmObiettivi = nullptr,
                         *mmFattibilita = nullptr;
    QPlainTextEdit *mmCommittente = nullptr;
    QLineEdit *edProgettista = nullptr, *edDenominazione = nullptr, *edPartitaIVA = nullptr, *edUbicazioneSede = nullptr;
    QSpinBox *edNumeroDipendenti = nullptr;
    QDoubleSpinBox *edFatturato = nullptr, *edBilancio = nullptr;
    QCheckBox *cbGrandeImpresa = nullptr;
    QGroupBox *gbGrandeImpresa = nullptr, *gbSitiAzienda = nullptr;
    QTableWidget *GridDatiCatastali = nullptr, *GridSitiAzienda = nullptr;
    QPushButton *btnAggiungiCatastale = nullptr, *btnEliminaCatastale = nullptr, *btnAggiungiSito = nullptr,
                *btnEliminaSito = nullptr;
    QLabel *imImmagine = nullptr;
    QPushButton *btnLoadImage = nullptr, *btnDeleteImage = nullptr;
    QPushButton *BtnOk = nullptr, *btnApplica = nullptr, *BtnAnnulla = nullptr;
    archives::ui::TScreenTipHolder *SuggerimentoGrandeImpresa = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    document::TDocument *FDocument = nullptr;
    std::unique_ptr<TOpzioniRelazioneDiagnosi> FModel;
    bool FFilling = false, FChiudi = false;

    void BuildPages();
    QPlainTextEdit *Memo(const char *Colonna);
    wp::TcxSpellRichEdit *MemoOrtografia(const char *Colonna);
    QLineEdit *Testo(const char *Colonna);
    QWidget *Bottoni(QWidget *Controllo, int Tag, bool Soggetto);
    void FillDettaglio(QTableWidget *Grid, const certificates::TRigheDettaglio &Righe,
                       const std::vector<std::string> &Colonne);
    void LegaDettaglio(QTableWidget *Grid, certificates::TRigheDettaglio &Righe, std::vector<std::string> Colonne,
                       QPushButton *Aggiungi, QPushButton *Elimina);
    void MostraGruppi();
    void MostraImmagine();
    void CaricaImmagine();
    void EliminaImmagine();
    void UpdateState();
    void Warn(const QString &Text);
    bool Guarded(const std::function<void()> &Action);
    bool AskSave();
    std::string Colonna(int Tag) const;
};

} // namespace kelvo::audit::ui
