#pragma once
// The report window: the project information, the parts of the technical
// report (building, a dwelling, a room or all its rooms), the diagrams and
// the report file's name; "Stampa" composes the RTF report and opens it.

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kelvo::estalon {
struct TOpzioniStampa;
}

namespace kelvo::estalon::ui {

class TfrmRisultati;

// Opens a saved file with the system's opener ("xdg-open"); false when it
// cannot start. When the opener ends in failure the user is told in a
// window. The opener's process belongs to proprietario.
bool ApriConIlSistema(const QString &path, QObject *proprietario);

class TfrmStampe : public QDialog {
public:
    explicit TfrmStampe(TfrmRisultati &risultati);

    QLineEdit *eCommittente = nullptr, *eUbicazione = nullptr, *eCodiceProgetto = nullptr,
              *eProgettazioneTecnica = nullptr, *eProgettazioneEdile = nullptr, *eInstallazione = nullptr;
    QCheckBox *cbEdificio = nullptr, *cbAlloggio = nullptr, *cbAmbienti = nullptr, *cbDiagrammi = nullptr;
    QComboBox *ComboAlloggio = nullptr, *ComboAmbiente = nullptr;
    QLineEdit *btnSelDir = nullptr;  // the report file's name
    QPushButton *btnSelezionaTutto = nullptr, *btnStampa = nullptr, *btnChiudi = nullptr;

    // Opens the finished report (ApriConIlSistema); false when it could not
    // be started. A test gives its own.
    std::function<bool(const QString &)> ApriDocumento;
    // The report file's name as "Stampa" uses it.
    const QString &NomeFile() const { return nomeFile_; }

    void cbAlloggioClick();
    void cbAmbientiClick();
    void cbAmbientiEnter();
    void ComboAlloggioPropertiesChange();
    void btnSelezionaTuttoClick();
    void btnStampaClick();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void RiempiAmbienti();
    TOpzioniStampa Opzioni() const;

    TfrmRisultati &risultati_;
    QString nomeFile_;
};

} // namespace kelvo::estalon::ui
