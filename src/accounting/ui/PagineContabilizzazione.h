#pragma once
// The pages of the accounting window's general nodes (general information,
// subjects, accounting system, calculation method) and of its buildings,
// dwelling units and rooms of collective use. What they show follows the
// general options through the rules of accounting/ContabilizzazioneFinestra.h.

#include "framework/ui/framePageBase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TTreeForm;
class TqxCurrencyEdit;
} // namespace kelvo::framework::ui

namespace kelvo::archives::ui {
class TScreenTipHolder;
}

namespace kelvo::accounting::ui {

// Registers the pages of their kinds in the window's tree.
void RegistraPagineContabilizzazione(framework::ui::TTreeForm &tree);

// A choice of fixed values shown as radio buttons, bound to a field.
class TGruppoScelta;

// The pages bound to DatiGenerali first and Contabilizzazione_DatiGenerali second.
class TPaginaDatiGenerali : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TPaginaDatiGenerali(QWidget *owner = nullptr);
    db::TDataSource DataSourceContabilizzazione;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

protected:
    document::TDocument *Document() const;
    // The accounting options edit on their own: the general record follows.
    void KeepTogether();
};

class TContabilizzazioneInfGeneraliFrame : public TPaginaDatiGenerali {
    Q_OBJECT
public:
    explicit TContabilizzazioneInfGeneraliFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QPlainTextEdit *MemoDescrizione;
    QLineEdit *edIndirizzo, *edCivico, *edCAP, *edDenominazione, *edCodiceFiscale, *edComune, *edProvincia;
    // The regions of the fixed-data archive, by ID.
    QComboBox *edRegione;
    QLabel *ImImmagine;
    QPushButton *btnLoadImage, *btnDeleteImage;
    QToolButton *sbComune, *sbBlocca;
    void btnLoadImageClick();
    void btnDeleteImageClick();
    void sbComuneClick();
    void sbBloccaClick();
    // The municipality focused in the archive window into the general record.
    void ComuneSelected(db::TDataSet &comune);
    void ShowImage();
    void edRegionePropertiesEditValueChanged();

private:
    void FillRegioni();
};

class TContabilizzazioneSoggettiFrame : public TPaginaDatiGenerali {
    Q_OBJECT
public:
    explicit TContabilizzazioneSoggettiFrame(QWidget *owner = nullptr);
    QPlainTextEdit *CommittenteMemo;
    QLineEdit *AmministratoreCognomeEdit, *AmministratoreNomeEdit, *AmministratoreIndirizzoEdit,
        *AmministratoreComuneEdit, *AmministratoreProvEdit, *AmministratoreCAPEdit, *AmministratoreCivicoEdit;
    QLineEdit *ResponsabileCognomeEdit, *ResponsabileNomeEdit, *ResponsabileIndirizzoEdit, *ResponsabileComuneEdit,
        *ResponsabileProvEdit, *ResponsabileCAPEdit, *ResponsabileCivicoEdit;
    QPushButton *btnImportCommittente, *btnImportAmministratore, *btnImportResponsabile;
    QPushButton *btnExportCommittente, *btnExportAmministratore, *btnExportResponsabile;
    // Tag 0 client, 1 administrator, 2 plant responsible.
    void btnExportCommittenteClick(int Tag);
    void btnImportCommittenteClick(int Tag);
    // The key control of a group: the client memo or a surname box.
    QWidget *GetGroupControl(int Tag) const;
    // The import handler of the persons archive window.
    void SubjectSelected();
    // The subject focused in the open persons archive into the group of the key control.
    void FillSubject(QWidget *key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The key control under a drag (the memo's viewport stands for the memo), or none.
    QWidget *KeyControlOf(QObject *watched) const;
    static bool SubjectReady();
    QPointer<QWidget> lastKey_;
};

class TContabilizzazioneSistemaFrame : public TPaginaDatiGenerali {
    Q_OBJECT
public:
    explicit TContabilizzazioneSistemaFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QGroupBox *gbInvernale, *gbACS;
    QComboBox *cbContabilizzazioneInvernale, *cbContabilizzazioneACS;
    QCheckBox *cbRipartitori, *cbContatori, *cbContatoriCalore, *cbContatoriVolumetrici;
};

class TContabilizzazioneMetodoCalcoloFrame : public TPaginaDatiGenerali {
    Q_OBJECT
public:
    explicit TContabilizzazioneMetodoCalcoloFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QCheckBox *cbClimatizzazioneInvernale, *cbACS, *cbAltriUsi, *cbTermoregolazione, *cbImpiantoRadiatori,
        *cbPrevisionale, *cbConsuntivo, *cbLocali;
    QComboBox *cbSistemaDistribuzione;
    QLabel *btnHelpTermoregolazione;
    void cbTermoregolazioneClick();
};

class TContabilizzazioneEdificioFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneEdificioFrame(QWidget *owner = nullptr);
    QPlainTextEdit *MemoDescrizione;
    QLineEdit *edIndirizzo, *edCivico, *edDenominazione;
    QPushButton *btnInfo;
    // "Copia indirizzo da dati generali": address and number only.
    void btnInfoClick();
};

class TContabilizzazioneSubalternoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneSubalternoFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QTabWidget *pcDati;
    QCheckBox *cbContatoreCombinato, *cbMontante, *cbInserimentoManuale, *cbNoti, *cbProprietario;
    TGruppoScelta *rgRiscaldamento, *rgACS;
    QGroupBox *gbCombinato, *gbDatiPotenze, *gbConsumi, *gbOccupante;
    QWidget *pnlPerdite, *pnlPotenzaRiscaldamento, *pnlQuicli, *pnlQuiacs, *pnlkcli, *pnlkacs, *pnlMillesimi;
    framework::ui::TqxCurrencyEdit *edPerditaMontante, *edPotenzaRiscaldamento, *edQuicli, *edQuiacs, *edkcli,
        *edkacs, *edMillesimi;
    QLineEdit *edComune, *edProvincia;
    QToolButton *sbBlocca;
    // The tips of the needs and of the coefficients.
    archives::ui::TScreenTipHolder *btnHelpQgn, *btnHelpk;
    // Applies the options and the row's meters.
    void ApplicaVista();
    void edQuicliPropertiesChange();

private:
    bool reading_ = false;
};

class TContabilizzazioneLocaleFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneLocaleFrame(QWidget *owner = nullptr);
    bool ActivatePage(bool newlyCreated) override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QCheckBox *cbServiziClimatizzazioneInvernale, *cbServiziACS, *cbContatoreCombinato, *cbMontante, *cbNoti;
    TGruppoScelta *rgRiscaldamento, *rgACS;
    QGroupBox *gbTipologia, *gbCombinato, *gbConsumi;
    QWidget *pnlPerdite, *pnlConsumoInvernale, *pnlConsumoACS, *pnlkcli, *pnlkacs;
    framework::ui::TqxCurrencyEdit *edTipologiaPerdite, *edConsumoClimatizzazione, *edConsumoACS, *edkcli, *edkacs;
    // The tips of the consumptions and of the coefficients.
    archives::ui::TScreenTipHolder *btnHelpQgn, *btnHelpk;
    void ApplicaVista();
    void edConsumoClimatizzazionePropertiesChange();

private:
    bool reading_ = false;
};

} // namespace kelvo::accounting::ui
