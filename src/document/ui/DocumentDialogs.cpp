#include "document/ui/DocumentDialogs.h"

#include "document/dmDocument.h"
#include "framework/ui/Dialogs.h"

#include <QString>

namespace kelvo::document::ui {

void InstallDocumentMessageBoxes()
{
    using framework::ui::TMsgDlgType;
    SetDocumentMessageHandler([](TDocumentMessageKind kind, const std::string &text) {
        framework::ui::MessageDlg(QString::fromStdString(text),
                                  kind == TDocumentMessageKind::Warning ? TMsgDlgType::Warning
                                                                        : TMsgDlgType::Information,
                                  QMessageBox::Ok);
    });
}

} // namespace kelvo::document::ui
