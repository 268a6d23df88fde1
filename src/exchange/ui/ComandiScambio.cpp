/*
 * Connects the user's exchange commands to the functions that do the copying and pasting, and adds
 * the dialogs around them. Each command does its work first and shows its message afterwards, so
 * an exception from the work leaves the function before any success is announced. Nothing is kept
 * between calls.
 */
#include "exchange/ui/ComandiScambio.h"

#include "document/dmDocument.h"
#include "exchange/ClipboardInpExp.h"
#include "exchange/ui/frmSelezioneZone.h"
#include "framework/ui/Dialogs.h"

namespace kelvo::exchange::ui {

void EsportaFabbisogno(document::TDocument &Document, QWidget *Parent)
{
    // The chooser is passed as a callback, so the export decides when to open it. Cancelling
    // returns nullopt, which differs from an empty list of zones.
    const bool copiato = ExportEnergyNeedsToClipboard(Document, [&]() -> std::optional<std::vector<int>> {
        TSelezioneZoneForm scelta(Parent);
        if (!scelta.Execute(Document, kCaptionEsportazioneFabbisogno, true)) return std::nullopt;
        return scelta.GetCheckedZones();
    });
    // The message depends on the result, so a copy that did not take place is not confirmed.
    if (copiato)
        framework::ui::MessageDlg(QString::fromUtf8(kMsgCopiaEseguita), framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, Parent);
}

void EsportaLayout(document::TDocument &Document, QWidget *Parent)
{
    ExportLayoutToClipboard(Document, Document.IsCAD());
    framework::ui::MessageDlg(QString::fromUtf8(kMsgCopiaEseguita), framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, Parent);
}

void EsportaImpianti(document::TDocument &Document, QWidget *Parent)
{
    TPlantExchangeExport esportazione(Document);
    // Shown as a warning rather than as information, and only when the export returns true.
    if (esportazione.ExportPlantsToClipboard())
        framework::ui::MessageDlg(QString::fromUtf8(kMsgImpiantiCopiati), framework::ui::TMsgDlgType::Warning,
                                  QMessageBox::Ok, Parent);
}

void EsportaDatiAmbientali(document::TDocument &Document, QWidget *Parent)
{
    ExportEnvironmentalDataToClipboard(Document);
    framework::ui::MessageDlg(QString::fromUtf8(kMsgCopiaEseguita), framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, Parent);
}

int IncollaSolareTermico(document::TDocument &Document, int ParentID, QWidget *Parent)
{
    // The new ID is kept while the message is open and returned to the caller once it is closed.
    const int id = PasteSolarThermalGenerator(Document, ParentID);
    framework::ui::MessageDlg(QString::fromUtf8(kMsgSolareTermicoIncollato), framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, Parent);
    return id;
}

int IncollaFotovoltaico(document::TDocument &Document, int ParentID, QWidget *Parent)
{
    // Same order as for the solar thermal paste: the generator is already in the document when the
    // message appears.
    const int id = PastePVGenerator(Document, ParentID);
    framework::ui::MessageDlg(QString::fromUtf8(kMsgFotovoltaicoIncollato), framework::ui::TMsgDlgType::Information,
                              QMessageBox::Ok, Parent);
    return id;
}

} // namespace kelvo::exchange::ui
