#pragma once
// The pages of an electric generator (a row of GeneratoriElettrici): the
// generic page of wind and hydro generators, with the notes, the peak power
// and the monthly production typed into a one-row grid, and the
// photovoltaic page derived from it, with the inputs of the UNI/TS 11300-4
// calculation. The rules live in editor/GeneratoriElettrici.h.

#include "framework/ui/framePageBase.h"

#include <array>

class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

// One row of twelve monthly cells ("Gen" .. "Dic"), whole numbers in a range.
QTableWidget *NuovaGrigliaMensile(QWidget *parent, const char *name, double Massimo, int Decimali);
void ScriviGrigliaMensile(QTableWidget *grid, const std::array<double, 12> &values);
std::array<double, 12> LeggiGrigliaMensile(QTableWidget *grid);
// A cell still being typed goes into the grid.
void ConfermaGrigliaMensile(QTableWidget *grid);

class TGeneratoreEnergiaElettricaFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TGeneratoreEnergiaElettricaFrame(QWidget *owner = nullptr);
    ~TGeneratoreEnergiaElettricaFrame() override;

    bool ActivatePage(bool newlyCreated) override;
    virtual void SetPageTitle(const QString &word);
    // The stored Epv into the grid.
    void LoadEpv();

    QLabel *PanelTop = nullptr, *lblGriglia = nullptr;
    QPlainTextEdit *dbreNote = nullptr;
    framework::ui::TqxCurrencyEdit *cePotenza = nullptr;
    QTableWidget *GridView = nullptr;
    QWidget *pnlEpv = nullptr;  // the grid with its caption

protected:
    QVBoxLayout *Corpo = nullptr;
    QFormLayout *FormDati = nullptr;  // notes and peak power
    // The row's value of a field (Null without a row) and a write that puts it into edit.
    // A field of the row changed while it is edited.
    virtual void CampoCambiato(const std::string &) {}
    // Before the row is written; the base writes Epv.
    virtual void Scrivi();
    // The row shown anew or back to browse state.
    virtual void RecordMostrato();
    bool guard_ = false;

private:
    class TLink;
    std::unique_ptr<TLink> link_;
};

class TGeneratoreFVFrame : public TGeneratoreEnergiaElettricaFrame {
    Q_OBJECT
public:
    explicit TGeneratoreFVFrame(QWidget *owner = nullptr);

    bool ActivatePage(bool newlyCreated) override;
    void btnOrientamentoClick();
    void AggiornaMetodo();
    void AggiornaModalita();
    void AggiornaIntegrazione(bool scrivi);

    QComboBox *cbMetodoCalcolo = nullptr, *cbTipoCalcoloPotenza = nullptr, *cbTipoCelle = nullptr,
              *cbIntegrazione = nullptr;
    framework::ui::TqxCurrencyEdit *edFattorePotenza = nullptr, *ceAreaCaptante = nullptr,
                                   *ceEfficienzaSistema = nullptr, *ceInclinazione = nullptr,
                                   *ceOrientamento = nullptr;
    QLabel *lblFattorePotenza = nullptr;
    QPushButton *btnOrientamento = nullptr;
    QStackedWidget *pcMetodo = nullptr;
    QWidget *tabUNI = nullptr;

protected:
    void CampoCambiato(const std::string &field) override;
    void RecordMostrato() override;
    QVBoxLayout *CorpoUNI = nullptr;
};

} // namespace kelvo::editor::ui
