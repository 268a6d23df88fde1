#pragma once
// The pages of the heat-accounting component archives: an energy audit's
// hourly temperature profile, a metering component, a radiator and a valve
// with its positions. The component, radiator and valve pages share the
// general data of a catalogue item (maker, model, technical sheet, picture,
// notes and certifications). The heat-accounting pages of a document build
// on them.

#include "framework/ui/framePageBase.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelvo::db {
class TADOConnection;
}
namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::editor::ui {

class TProfiloDiagnosiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TProfiloDiagnosiFrame(QWidget *owner = nullptr);
    ~TProfiloDiagnosiFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    // Profilo into the 24 cells (browse state).
    void CaricaProfilo();
    QTableWidget *GridProfilo = nullptr;
    QPlainTextEdit *dbreNote = nullptr;

private:
    // The profile is loaded once the dataset browses (not halfway through an edit).
    void CaricaSeInLettura();
    std::unique_ptr<db::TRecordLink> link_;
    bool guard_ = false;
};

// The general data of a catalogue item, on the first tab.
class TElementoContabilizzazioneFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TElementoContabilizzazioneFrame(QWidget *owner = nullptr);
    ~TElementoContabilizzazioneFrame() override;
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QList<QWidget *> GetReadOnlyExceptions() override;

    QLabel *PanelTop = nullptr;
    QTabWidget *pcMain = nullptr;
    QLineEdit *edMarca = nullptr, *edModello = nullptr, *edSchedaTecnica = nullptr;
    QPushButton *btnSchedaTecnica = nullptr, *btnLoadImage = nullptr, *btnDeleteImage = nullptr;
    QLabel *imImmagine = nullptr;
    QPlainTextEdit *dbreNote = nullptr, *dbreCertificazioni = nullptr;
    // The technical data's tab, which the pages fill.
    QWidget *tabDatiTecnici = nullptr;

protected:
    // A number of the field with that many decimals.
    framework::ui::TqxDBCurrencyEdit *Numero(const char *Nome, const std::string &Campo, int Decimali);
    // The whole record changed (another row, or back to browse).
    virtual void RecordChanged() {}
    virtual void FieldChanged(db::TField &) {}

private:
    void RecordMostrato();
    std::unique_ptr<db::TRecordLink> link_;
    void MostraFigura();
};

class TComponenteFrame : public TElementoContabilizzazioneFrame {
    Q_OBJECT
public:
    explicit TComponenteFrame(QWidget *owner = nullptr);
    QGroupBox *gbRipartitore = nullptr, *gbComponente = nullptr;
    QComboBox *cbSensori = nullptr, *cbLettura = nullptr;

protected:
    void RecordChanged() override;
    void FieldChanged(db::TField &field) override;
};

class TCorpoScaldanteFrame : public TElementoContabilizzazioneFrame {
    Q_OBJECT
public:
    explicit TCorpoScaldanteFrame(QWidget *owner = nullptr);
    QCheckBox *cbBloccoUnico = nullptr;
    QGroupBox *gbGeometria = nullptr;

protected:
    void RecordChanged() override;
    void FieldChanged(db::TField &field) override;
};

class TValvolaFrame : public TElementoContabilizzazioneFrame {
    Q_OBJECT
public:
    explicit TValvolaFrame(QWidget *owner = nullptr);
    ~TValvolaFrame() override;
    // The valve's dataset, then its positions' table.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QComboBox *cbTipoValvola = nullptr, *cbMateriale = nullptr;
    QLineEdit *edDN = nullptr;
    QWidget *pnlPosizioni = nullptr;
    QPushButton *sbInsert = nullptr, *sbDelete = nullptr;
    QTableWidget *GridPosizioni = nullptr;

    // "Inserisci posizione", "Cancella posizione" (asks first).
    void sbInsertClick();
    void sbDeleteClick();
    // The stored positions into the grid, the last one focused.
    void CaricaPosizioni();

protected:
    void RecordChanged() override;
    void FieldChanged(db::TField &field) override;

private:
    void AggiornaComandi();
    void ScriviPosizioni();
    db::TADOConnection *ConnessionePosizioni() const;
    db::TDataSet *posizioni_ = nullptr;
    bool loading_ = false;
};

} // namespace kelvo::editor::ui
