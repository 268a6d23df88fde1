#pragma once
// The calculation-method page (tree kind 103) of the project's general data:
// the rule set and its date, the intervention on building and plant, the
// renovation and extension choices, the calculation methods and the way the
// building is entered. Switching between table and floor-plan entry asks
// first; the conversion to tables runs once the record is posted.

#include "document/dmDocument.h"
#include "editor/MetodoCalcoloRegole.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QWidget;

namespace kelvo::framework::ui {
class TqxDBDateEdit;
}

namespace kelvo::editor::ui {

class TEdificioMetodoCalcoloFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioMetodoCalcoloFrame(QWidget *owner = nullptr);
    TEdificioMetodoCalcoloFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioMetodoCalcoloFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    // Asks a question (a warning with Yes and No); a box unless replaced.
    std::function<bool(const std::string &)> Chiedi;

    QComboBox *cbMetodoCalcolo = nullptr, *cbTipoIntervento = nullptr, *cbTipoInterventoImpianto = nullptr,
              *cbTerreno = nullptr, *cbCapacita = nullptr, *cbCAD = nullptr, *cbMisure = nullptr,
              *cbEstivo = nullptr, *cbTipoAmpliamento = nullptr, *cbConnesso = nullptr, *cbEstensione = nullptr,
              *cbRiqualificazione = nullptr;
    framework::ui::TqxDBDateEdit *edDataApplicazione = nullptr;
    QCheckBox *chkRistrutturazioneTotale = nullptr, *chkDemolizione = nullptr, *chkIsolamentoInterno = nullptr,
              *chkAmpliamento = nullptr, *chkPotenza100 = nullptr, *chkLivelloTerreno = nullptr;
    QGroupBox *grpTipoRiqualificazione = nullptr, *grpTipoAmpliamento = nullptr, *grpInterventiInvolucro = nullptr;
    QWidget *panRiqualificazione = nullptr, *aiutoMisure = nullptr;

private:
    void Costruisci();
    engine::IUNIEnginePtr Sonda();
    void Aggiorna(bool Interventi, bool SoloImpianto, bool Metodi, bool Ristrutturazione, bool Fattori,
                  bool Ampliamento);
    void RiempiNormative();
    void MostraSuggerimentoNormativa();
    void RiempiInterventi();
    void RiempiImpianti();
    void RiempiScelta(QComboBox *c, framework::ui::TFieldBinding &b, const TVoci &voci, const char *campo);
    void AggiornaMetodi();
    void AggiornaRistrutturazione();
    void AggiornaAmpliamento();
    void SceltaNonLegata(QComboBox *Combo, const char *Campo, bool Invertito);
    void DopoScrittura();
    void MostraTipoRiqualificazione();
    // A group of check boxes, one per bit of an integer field; a Null field
    // shows the bits of SeNullo.
    QGroupBox *GruppoDiBit(const char *Titolo, const char *Campo, std::initializer_list<const char *> Voci,
                           int SeNullo);
    int Intero(const char *Campo) const;

    document::TDocument *document_ = nullptr;
    TSondaMetodoCalcolo sonda_;
    int aggiornando_ = 0;
    bool conversione_ = false;
    framework::ui::TFieldBinding *bindIntervento_ = nullptr, *bindImpianto_ = nullptr;
    // The plant intervention the user chose (or the record held when read):
    // the rules may set another for a while, it comes back once admitted.
    std::optional<int> sceltaImpianto_;
};

} // namespace kelvo::editor::ui
