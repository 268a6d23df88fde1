#pragma once
// The dialog of the floor plans' print and DXF export: what to include, then
// the report in the document window's preview or the DXF file; the shapes
// are restored in every case.

#include "layout/KelvoPrintLayout.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelvo::cad {
class TCADDocument;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::layout {
class TStampaLayout;
}

namespace kelvo::layout::ui {

class TStampaLayoutForm : public QDialog {
public:
    explicit TStampaLayoutForm(QWidget *parent = nullptr);
    ~TStampaLayoutForm() override;

    // Fills the dialog and shows it modally; true when it closed with the
    // print or the export done.
    bool Execute(document::TDocument *Document, cad::TCADDocument *CADDocument, bool ExportDXF);
    // Execute up to the modal loop.
    void Prepare(document::TDocument *Document, cad::TCADDocument *CADDocument, bool ExportDXF);
    // The print or the export; the dialog closes with OK when it returns.
    void BtnOkClick();
    TLayoutPrintOptions Options() const;

    QGroupBox *gbOpzioni = nullptr;
    QCheckBox *ckSfondo = nullptr, *ckPianiVuoti = nullptr, *ckFillObjects = nullptr, *ckPotenzaDispersa = nullptr;
    QRadioButton *rbCorrente = nullptr, *rbTutti = nullptr;
    QPushButton *BtnOk = nullptr, *BtnAnnulla = nullptr;

    // Where the report goes: the document window's preview unless replaced.
    std::function<void(std::unique_ptr<TStampaLayout>)> ShowReport;
    // The rooms' dispersed power: the document's calculation unless replaced.
    TRoomPowerLookup RoomPower;

private:
    document::TDocument *FDocument = nullptr;
    cad::TCADDocument *FCADDocument = nullptr;
    bool FExportDXF = false;
};

// The layout editor's "Stampa" and "Esporta in DXF" commands.
bool ExecuteStampaLayout(QWidget *parent, document::TDocument &document, cad::TCADDocument &cadDocument,
                         bool exportDXF);

} // namespace kelvo::layout::ui
