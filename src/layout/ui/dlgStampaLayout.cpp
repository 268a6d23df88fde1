// The dialog of the floor plans' print and DXF export.

#include "layout/ui/dlgStampaLayout.h"

#include "cad/CADDocument.h"
#include "cad/CADExportDXF.h"
#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "framework/PathUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "layout/dmStampaLayout.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TMsgDlgType;

namespace {

constexpr const char *DialogUnit = "Projects\\Kelvo\\dlgStampaLayout";

// The power of a room: its record in the project tree under its zone, and
// that room's dispersed heating power in the loaded calculation.
TRoomPowerLookup DocumentRoomPower(document::TDocument &doc)
{
    return [&doc](int zoneID, const std::string &name) -> std::optional<double> {
        const Variant parent = db::LookupValue(doc.Connection, "SELECT ParentID FROM [Zone] WHERE ID = ?", zoneID);
        if (parent.IsNullOrEmpty())
            return std::nullopt;
        const Variant id = db::LookupValue(doc.Connection, "SELECT ID FROM Tree WHERE ParentID = ? AND Nome = ?",
                                           Variant::Array({zoneID, name}));
        if (id.IsNullOrEmpty())
            return std::nullopt;
        engine::IUNIEnginePtr engine = doc.GetEngine();
        if (!engine)
            return std::nullopt;
        engine::IUNILocalePtr room = engine->FindLocale(id.AsInteger());
        if (!room)
            return std::nullopt;
        return room->GetPn();
    };
}

} // namespace

TStampaLayoutForm::TStampaLayoutForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Stampa del layout"));
    auto *layout = new QVBoxLayout(this);
    gbOpzioni = new QGroupBox(QStringLiteral("Includere..."), this);
    auto *grid = new QGridLayout(gbOpzioni);
    ckSfondo = new QCheckBox(QStringLiteral("Sfondo"), gbOpzioni);
    ckPianiVuoti = new QCheckBox(QStringLiteral("Piani vuoti"), gbOpzioni);
    ckFillObjects = new QCheckBox(QStringLiteral("Riempimento degli oggetti"), gbOpzioni);
    ckPotenzaDispersa = new QCheckBox(QStringLiteral("Potenza dispersa dei locali"), gbOpzioni);
    auto *rbPiani = new QGroupBox(QStringLiteral("Piani"), gbOpzioni);
    auto *piani = new QHBoxLayout(rbPiani);
    rbCorrente = new QRadioButton(QStringLiteral("Corrente"), rbPiani);
    rbTutti = new QRadioButton(QStringLiteral("Tutti"), rbPiani);
    rbCorrente->setChecked(true);
    piani->addWidget(rbCorrente);
    piani->addWidget(rbTutti);
    ckSfondo->setChecked(true);
    ckFillObjects->setChecked(true);
    grid->addWidget(ckSfondo, 0, 0);
    grid->addWidget(ckPianiVuoti, 1, 0);
    grid->addWidget(rbPiani, 2, 0);
    grid->addWidget(ckFillObjects, 3, 0);
    grid->addWidget(ckPotenzaDispersa, 4, 0);
    layout->addWidget(gbOpzioni);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOk = new QPushButton(QStringLiteral("Stampa"), this);
    BtnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    BtnAnnulla->setToolTip(QStringLiteral("Annulla le modifiche"));
    BtnOk->setDefault(true);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnAnnulla);
    layout->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        try {
            BtnOkClick();
            accept();
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
        }
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

TStampaLayoutForm::~TStampaLayoutForm() = default;

void TStampaLayoutForm::Prepare(document::TDocument *Document, cad::TCADDocument *CADDocument, bool ExportDXF)
{
    Assert(CADDocument != nullptr, DialogUnit, "Execute: CAD document");
    FDocument = Document;
    FCADDocument = CADDocument;
    FExportDXF = ExportDXF;
    if (ExportDXF) {
        setWindowTitle(QStringLiteral("Esportazione in DXF"));
        BtnOk->setText(QStringLiteral("Esporta"));
    }
    ckPotenzaDispersa->setEnabled(Document && Document->HasEngine());
    if (!ckPotenzaDispersa->isEnabled())
        ckPotenzaDispersa->setChecked(false);
    if (!RoomPower && Document)
        RoomPower = DocumentRoomPower(*Document);
}

bool TStampaLayoutForm::Execute(document::TDocument *Document, cad::TCADDocument *CADDocument, bool ExportDXF)
{
    Prepare(Document, CADDocument, ExportDXF);
    return exec() == QDialog::Accepted;
}

TLayoutPrintOptions TStampaLayoutForm::Options() const
{
    TLayoutPrintOptions o;
    o.Sfondo = ckSfondo->isChecked();
    o.PianiVuoti = ckPianiVuoti->isChecked();
    o.Tutti = rbTutti->isChecked();
    o.FillObjects = ckFillObjects->isChecked();
    o.PotenzaDispersa = ckPotenzaDispersa->isChecked();
    return o;
}

void TStampaLayoutForm::BtnOkClick()
{
    const TLayoutPrintOptions o = Options();
    Assert(!o.PotenzaDispersa || ckPotenzaDispersa->isEnabled(), DialogUnit, "BtnOkClick: engine");
    try {
        PrepareLayoutShapes(*FCADDocument, o, RoomPower);
        if (FExportDXF) {
            framework::ui::TFileDialogRequest request;
            request.Save = true;
            request.Caption = QStringLiteral("Esportazione in DXF");
            request.Filter = QStringLiteral("File DXF|*.dxf");
            request.DefaultSuffix = QStringLiteral("dxf");
            request.Folder = FDocument && !FDocument->FileName().empty()
                                 ? QFileInfo(QString::fromStdString(FDocument->FileName())).absolutePath()
                                 : QString::fromStdString(framework::TPathUtils::UserDocumentsFolder());
            const QString fileName = framework::ui::FileDialog(request, this);
            if (!fileName.isEmpty()) {
                cad::TCADExportDXF exporter;
                exporter.Version = cad::dxf_R2004;
                exporter.Document = FCADDocument;
                exporter.FileName = fileName.toStdString();
                exporter.AllLayers = o.Tutti;
                exporter.EmptyLayers = o.PianiVuoti;
                QApplication::setOverrideCursor(Qt::WaitCursor);
                try {
                    exporter.Export(true, true, 1.0, 1.0, true);
                } catch (...) {
                    QApplication::restoreOverrideCursor();
                    throw;
                }
                QApplication::restoreOverrideCursor();
                framework::ui::MessageDlg(QStringLiteral("Layout esportato con successo"), TMsgDlgType::Information,
                                          QMessageBox::Ok, this);
            }
        } else {
            auto report = framework::TPrintBase::Create<TStampaLayout>(FDocument, o.Tutti, o.PianiVuoti, o.Sfondo,
                                                                       FCADDocument);
            if (ShowReport)
                ShowReport(std::move(report));
            else {
                framework::ui::TDocumentFormBase *form = framework::ui::DocumentFormOfDocument(FDocument);
                Assert(form != nullptr, DialogUnit, "BtnOkClick: document window");
                form->ShowPreview(QStringLiteral("Inserimento dati edificio tramite CAD"), QStringLiteral("Stampa Layout"), {},
                                  true, 1, std::move(report));
            }
        }
    } catch (...) {
        RestoreLayoutShapes(*FCADDocument);
        throw;
    }
    RestoreLayoutShapes(*FCADDocument);
}

bool ExecuteStampaLayout(QWidget *parent, document::TDocument &document, cad::TCADDocument &cadDocument,
                         bool exportDXF)
{
    TStampaLayoutForm form(parent);
    return form.Execute(&document, &cadDocument, exportDXF);
}

} // namespace kelvo::layout::ui
