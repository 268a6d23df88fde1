#pragma once
// The page of one generator of the shared plant, shared by the five kinds:
// its general data (make, model, technical sheet, image, notes, services
// covered), its meter on the generation side with the efficiency, the needs
// applied to it with the allocation coefficients they give, and the fuel it
// burns, one of the document's energy carriers. Each kind's page adds its
// technical data (frameContabilizzazioneGeneratoreTipi.h).

#include "framework/ui/framePageBase.h"

#include <QPointer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelvo::archives::ui {
class TScreenTipHolder;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TArchiveFormBase;
class TqxCurrencyEdit;
} // namespace kelvo::framework::ui

namespace kelvo::accounting::ui {

class TContabilizzazioneGeneratoreFrameBase : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TContabilizzazioneGeneratoreFrameBase(QWidget *owner = nullptr);
    ~TContabilizzazioneGeneratoreFrameBase() override;

    // The generator first, the document's energy carriers second.
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
    QList<QWidget *> GetReadOnlyExceptions() override;

    // The fuel box's text for a Combustibile value.
    virtual void ShowCombustibile(const Variant &value);
    // What the fuels archive is opened with: 1 offers electricity.
    virtual int GetFuelArchiveMode() { return 0; }
    virtual void ShowPageTitle(const QString &text);

    db::TDataSource DataSourceCombustibili;

    QLabel *PanelTop;
    QTabWidget *pcMain;
    QWidget *tabDatiGenerali, *tabDatiTecnici;
    QLineEdit *edMarca, *edModello, *edSchedaTecnica;
    QPushButton *btnSchedaTecnica, *btnLoadImage, *btnDeleteImage;
    QLabel *imImmagine;
    QPlainTextEdit *dbreNote;
    QGroupBox *gbServizi;
    QCheckBox *cbClimatizzazioneInvernale, *cbACS, *cbAltriUsi;
    QLabel *lblTipoContabilizzazione;
    QComboBox *cbTipoContabilizzazione;
    QWidget *pnlEta;
    QLabel *lblEta, *lblEtaSimbolo, *lblEtaUnita;
    framework::ui::TqxCurrencyEdit *edEta;
    QGroupBox *gbFabbisogno, *gbCoefficienti;
    QWidget *pnlConsumoInvernale, *pnlConsumoACS, *pnlConsumoAltriUsi, *pnlkcli, *pnlkacs, *pnlkau;
    framework::ui::TqxCurrencyEdit *edConsumoInvernale, *edConsumoACS, *edConsumoAltriUsi, *edkcli, *edkacs, *edkau;
    QCheckBox *cbNoti;
    archives::ui::TScreenTipHolder *btnHelpFabbisogno, *btnHelpCoefficienti;
    QWidget *pnlCombustibile, *pnlPCI;
    QLineEdit *edCombustibile, *edPCI;
    QPushButton *btnImportCombustibile;
    QLabel *lblUnitaPCI;
    // The kind's technical data, above the fuel.
    QFormLayout *DatiTecnici;

    void btnImportCombustibileClick();
    // The fuel focused in the open fuels archive into the generator.
    void ImportCombustibile();
    // The archive's fuel IDArchivio (0 electricity; its record Sorgente)
    // into the carriers and the generator's Combustibile.
    void ImportaCombustibile(int IDArchivio, db::TDataSet *Sorgente);
    virtual void cbTipoContabilizzazionePropertiesEditValueChanged();
    // Any of the three need boxes: the coefficients from the shown needs.
    void edConsumoInvernalePropertiesChange();
    void cbNotiPropertiesEditValueChanged();
    // Field nullptr: the whole record changed.
    virtual void DataSourceDataChange(db::TField *field);
    void btnLoadImageClick();
    void btnDeleteImageClick();
    // Raises the warning when the box is empty or names no file or web address.
    void edSchedaTecnicaPropertiesButtonClick();
    void RefreshCombustibile();
    void UpdateDeleteImageButton();

protected:
    document::TDocument *Documento() const;
    // A numeric editor of a field, in the format, with its bounds.
    framework::ui::TqxCurrencyEdit *Numero(const char *name, const std::string &field, const QString &format,
                                           std::optional<double> min = std::nullopt,
                                           std::optional<double> max = std::nullopt);
    // A choice list of the field, its items the values 0, 1, ...
    QComboBox *Lista(const char *name, const std::string &field, std::initializer_list<const char *> items);
    // A row of the technical data: caption, editor, unit.
    QWidget *Riga(QFormLayout *form, const QString &caption, QWidget *editor, const QString &unit = {});

private:
    void Esegui(const std::function<void()> &action);
    QPointer<framework::ui::TArchiveFormBase> archivio_;
};

} // namespace kelvo::accounting::ui
