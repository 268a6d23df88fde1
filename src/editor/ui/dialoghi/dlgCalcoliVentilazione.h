#pragma once
// The two calculators of the ventilation frame: the zone's design
// (reference) ventilation flow from the category, the kind of room and the
// crowding, or a fixed air-change rate; and the control efficiency factor
// FCve of demand-controlled mechanical ventilation. The rules are in
// editor/Ventilazione.h.

#include "editor/Ventilazione.h"
#include "editor/ui/dialoghi/dlgCalcoliGeneratore.h"
#include "lib/util/Variant.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QStackedWidget;
class QWidget;

namespace kelvo::db {
class TADOConnection;
class TDataSet;
}

namespace kelvo::editor::ui {

class TCalcolaPortataVentilazione : public TCalcoloDialog {
    Q_OBJECT
public:
    // Archivio: the technical archive (categories and room kinds), or none.
    explicit TCalcolaPortataVentilazione(db::TADOConnection *Archivio, QWidget *parent = nullptr);
    bool Execute(const Variant &Classe, const Variant &PortataMinVentNaturale, const Variant &TipoLocaleVentilazione,
                 const Variant &Ricambi, const Variant &Qos, const Variant &Affollamento, const Variant &Qop,
                 const Variant &CoeffCorrettivo, const Variant &Efficienza, int TipoCalcolo, int Altitudine,
                 double Volume, double Area);
    // Fills the dialog without showing it.
    void Prepara(const Variant &Classe, const Variant &PortataMinVentNaturale, const Variant &TipoLocaleVentilazione,
                 const Variant &Ricambi, const Variant &Qos, const Variant &Affollamento, const Variant &Qop,
                 const Variant &CoeffCorrettivo, const Variant &Efficienza, int TipoCalcolo, int Altitudine,
                 double Volume, double Area);

    int GetTipoLocale() const;
    bool IsRicambiFissi() const;
    double GetPortata() const;
    double GetEfficienza() const;
    double GetCoeffCorrettivo() const;
    Variant GetClasse() const;
    int GetTipoCalcolo() const;
    double GetQop() const;
    double GetAffollamento() const;
    double GetQos() const;
    double GetRicambi() const;

    void Ricalcola();
    void cbClasseChange();
    void cbTipoLocaleChange();
    void cbRicambioFissoClick();
    void cbTipoCalcoloChange();

    QComboBox *cbClasse = nullptr, *cbTipoLocale = nullptr, *cbTipoCalcolo = nullptr;
    QCheckBox *cbRicambioFisso = nullptr, *cbLocalePubblico = nullptr;
    framework::ui::TqxCurrencyEdit *ceArea = nullptr, *ceVolume = nullptr, *ceQop = nullptr, *ceQos = nullptr,
                                   *cens = nullptr, *ceQope = nullptr, *ceEfficienza = nullptr,
                                   *ceCoefficiente = nullptr, *ceQve0 = nullptr, *cen = nullptr;
    QWidget *pnlLocale = nullptr, *pnlAffollamento = nullptr, *pnlCoefficienti = nullptr;
    QStackedWidget *pcTipo = nullptr;

private:
    struct TLocale {
        int ID = 0, Classe = 0;
        std::string Descrizione;
        impianti::TLocalePortata Valori;
    };
    void AggiornaN();
    std::vector<TLocale> locali_;
    bool loading_ = false, classeBloccata_ = false;
    int altitudine_ = 0;
};

class TCalcolaFCveForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaFCveForm(QWidget *parent = nullptr);
    // The category ordinal; the stored choices come from the ventilation row.
    bool Execute(int Classe, db::TDataSet &Ventilazione);
    void Prepara(int Classe, db::TDataSet &Ventilazione);

    double GetFCve() const;
    Variant GetTipoLocale() const;
    Variant GetTipoSensore() const;
    // Null when the device panel is hidden.
    Variant GetImpianto() const;

    void cbSensoreChange();
    void Ricalcola();

    QComboBox *cbClasse = nullptr, *cbTipoLocale = nullptr, *cbSensore = nullptr, *cbImpianto = nullptr;
    QWidget *pnlTipoLocale = nullptr, *pnlImpianto = nullptr;
    framework::ui::TqxCurrencyEdit *ceFCve = nullptr;

private:
    int classe_ = 0;
    bool loading_ = false;
};

} // namespace kelvo::editor::ui
