#pragma once
// The small calculators of the thermal zone page. Each Execute answers True
// on OK; the page reads the results and stores them. The rules are in
// editor/CalcoliZona.h.

#include "editor/CalcoliZona.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kelvo::db {
class TDataSet;
class TADOConnection;
}

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

// "Volume richiesto acqua calda sanitaria".
class TCalcolaVolumeAcquaForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaVolumeAcquaForm(QWidget *parent = nullptr);
    // Reads Classificazione, TipologiaAttivita and NumeroUnita of the zone
    // row; a classification without activities answers False at once.
    // FabbisognoModificabile: opened from the audit tab.
    bool Execute(db::TDataSet &Zona, bool FabbisognoModificabile = false);
    // Fills the dialog as Execute does, without showing it.
    bool Prepara(db::TDataSet &Zona, bool FabbisognoModificabile);
    double GetVolume() const { return volume_; }
    int GetTipologiaAttivita() const;
    int GetNumeroUnita() const;

    QComboBox *cbAttivita = nullptr;
    framework::ui::TqxCurrencyEdit *edFabbisogno = nullptr, *edUnita = nullptr;
    QLineEdit *edVolume = nullptr;
    QLabel *lblUnita = nullptr, *lblSuggerimento = nullptr;
    QDialogButtonBox *Pulsanti = nullptr;

private:
    void Ricalcola();
    std::vector<TAttivitaACS> attivita_;
    double volume_ = 0;
};

// "Calcola potenza estiva": the cooling terminals' unit power.
class TCalcolaPotenzaEstiva : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaPotenzaEstiva(QWidget *parent = nullptr);
    // Reads ParentID and NumTerm of the subsystem row; EWarning when the
    // rooms' summer power is 0 (the dialog is not shown).
    bool Execute(db::TDataSet &Sistema, db::TADOConnection &Connection);
    void Prepara(db::TDataSet &Sistema, db::TADOConnection &Connection);
    int GetNumTerm() const;
    double GetP() const { return p_; }

    QLineEdit *edTotale = nullptr, *edP = nullptr;
    framework::ui::TqxCurrencyEdit *edNumero = nullptr;
    QDialogButtonBox *Pulsanti = nullptr;

private:
    void Ricalcola();
    double totale_ = 0, p_ = 0;
};

// "Calcola portata massica di vapore d'acqua".
class TCalcolaGwvForm : public QDialog {
    Q_OBJECT
public:
    TCalcolaGwvForm(db::TADOConnection *Archivio, QWidget *parent = nullptr);
    bool Execute(db::TDataSet &Zona);
    void Prepara(db::TDataSet &Zona);
    // Null when no use is chosen.
    Variant GetGwv() const;

    QLineEdit *edClassificazione = nullptr, *edGwv = nullptr;
    QComboBox *cbDestinazione = nullptr;

private:
    db::TADOConnection *archivio_;
};

// "Dati calcolo temperatura media di set-point": 24 hourly set points.
class TfrmDatiDiagnosiTemperatura : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDatiDiagnosiTemperatura(QWidget *parent = nullptr);
    bool Execute(const std::string &Ore, const Variant &SetPoint);
    void Prepara(const std::string &Ore, const Variant &SetPoint);
    // Reads the 24 cells (as OK does).
    void Leggi();
    const std::string &GetOre() const { return ore_; }
    double GetMedia() const { return media_; }
    // The bounds applied to a cell (none when the set point is 0).
    bool Limiti(double &Minimo, double &Massimo) const;

    QTableWidget *Griglia = nullptr;

private:
    bool limiti_ = false;
    double min_ = 0, max_ = 0, media_ = 0;
    std::string ore_;
};

// "Calcola frazione di ore settimanali".
class TfrmCalcolaFrazioneOreFunzionamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaFrazioneOreFunzionamento(QWidget *parent = nullptr);
    bool Execute();
    double GetFrazione() const { return frazione_; }

    framework::ui::TqxCurrencyEdit *edGiorni = nullptr, *edOre = nullptr;
    QLineEdit *edFrazione = nullptr;
    QLabel *lblFrazione = nullptr;

private:
    void Ricalcola();
    double frazione_ = 0;
};

// "Fattore di riduzione schermature".
class TfrmFattoreSchermature : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFattoreSchermature(QWidget *parent = nullptr);
    bool Execute();
    double GetFattore() const;

    framework::ui::TqxCurrencyEdit *edFattore = nullptr;
};

// "Calcolo fattore di riduzione".
class TfrmCalcolaFattoreRiduzione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaFattoreRiduzione(QWidget *parent = nullptr);
    bool Execute(const Variant &OreOccupanti, const Variant &OreApparecchiature);
    void Prepara(const Variant &OreOccupanti, const Variant &OreApparecchiature);
    double GetFattore() const { return fattore_; }
    int GetOreOccupanti() const;
    int GetOreApparecchiature() const;

    framework::ui::TqxCurrencyEdit *edOreOccupanti = nullptr, *edOreApparecchiature = nullptr;
    QLineEdit *edFattore = nullptr;

private:
    void Ricalcola();
    double fattore_ = 0;
};

// "Ore medie di accensione giornaliere".
class TfrmOreMedieIlluminazione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOreMedieIlluminazione(QWidget *parent = nullptr);
    bool Execute();
    int GetOre() const;

    framework::ui::TqxCurrencyEdit *edOre = nullptr;
};

} // namespace kelvo::editor::ui
