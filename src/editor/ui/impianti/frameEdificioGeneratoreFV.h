#pragma once
// The photovoltaic page of the building editor (the archive-side page with
// the monthly albedo, the mounting type and the diagnosis information), and
// the host page of an electric generator node, which shows the page that
// fits the generator's kind.

#include "editor/ui/impianti/frameGeneratoreEnergiaElettrica.h"

#include <array>

namespace kelvo::framework::ui {
class TMultiPage;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioGeneratoreFVFrame : public TGeneratoreFVFrame {
    Q_OBJECT
public:
    explicit TEdificioGeneratoreFVFrame(QWidget *owner = nullptr);

    bool ActivatePage(bool newlyCreated) override;
    void SetAlbedo(const std::array<double, 12> &values);
    std::array<double, 12> GetAlbedo() const;
    void btnImpostaAlbedoClick();
    void btnInfoClick();
    // Production data left on the clipboard by the energy program.
    void btnPasteClick();

    QTableWidget *GridAlbedo = nullptr;
    framework::ui::TqxCurrencyEdit *ceAlbedoMedio = nullptr;
    QPushButton *btnImpostaAlbedo = nullptr, *btnInfo = nullptr, *btnPaste = nullptr;
    QComboBox *cbTipoSupporto = nullptr;
    QWidget *pnlSupporto = nullptr;

protected:
    void CampoCambiato(const std::string &field) override;
    void Scrivi() override;
    void RecordMostrato() override;

private:
    void LoadAlbedo();
    void AggiornaMedia();
    document::TDocument *documento_ = nullptr;
};

class TGeneratoreEnergiaElettricaFrameBase : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TGeneratoreEnergiaElettricaFrameBase(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    // Keeps whether the page serves the building editor, then binds.
    void BindDataSets(const std::vector<db::TDataSet *> &dataSets, bool inEditor, bool editable);
    bool ActivatePage(bool newlyCreated) override;
    static const framework::ui::TFramedPageClass *GetPageClass(const Variant &Tipologia, bool inEditor);
    framework::ui::TMultiPage *MultiPage = nullptr;

private:
    std::vector<db::TDataSet *> sets_;
    bool editable_ = true, inEditor_ = false;
};

// Registers the electric generator page for the generator nodes of the
// building editor; call once at start-up.
void RegistraPagineGeneratoriElettrici();

} // namespace kelvo::editor::ui
