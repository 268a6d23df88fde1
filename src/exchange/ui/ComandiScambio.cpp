#include "exchange/ui/ComandiScambio.h"

#include "exchange/ClipboardInpExp.h"
#include "exchange/ui/frmSelezioneZone.h"
#include "framework/ui/Dialogs.h"

namespace kelvo::exchange::ui {

void EsportaFabbisogno(document::TDocument &Document, QWidget *Parent)
{
    const bool copiato = ExportEnergyNeedsToClipboard(Document, [&]() -> std::optional<std::vector<int>> {
        TSelezioneZoneForm scelta(Parent);
        if (!scelta.Execute(Document, kCaptionEsportazioneFabbisogno, true)) return std::nullopt;
        return scelta.GetCheckedZones();
    });
    if (copiato)
        framework::ui::MessageDlg(QString::fromUtf8(kMsgCopiaEseguita), framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, Parent);
}

} // namespace kelvo::exchange::ui
