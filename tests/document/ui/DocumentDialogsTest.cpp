// The document's messages reach the program's message boxes.

#include "document/dmDocument.h"
#include "document/ui/DocumentDialogs.h"
#include "framework/ui/Dialogs.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo::document;
using kelvo::framework::ui::TMessageRequest;
using kelvo::framework::ui::TMsgDlgType;

TEST(DocumentDialogsTest, MessagesAreShownAsBoxesOfTheirKind)
{
    std::vector<TMessageRequest> shown;
    auto previousBoxes = kelvo::framework::ui::SetMessageHandler([&](const TMessageRequest &r) {
        shown.push_back(r);
        return QMessageBox::Ok;
    });
    TDocumentMessageHandler previous = SetDocumentMessageHandler(nullptr);
    ui::InstallDocumentMessageBoxes();
    ShowDocumentMessage(TDocumentMessageKind::Information, kRecalcNotice);
    ShowDocumentMessage(TDocumentMessageKind::Warning, "File illeggibile");
    SetDocumentMessageHandler(previous);
    kelvo::framework::ui::SetMessageHandler(previousBoxes);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Text.toStdString(), "La modifica effettuata rende necessario il ricalcolo.");
    EXPECT_EQ(shown[0].Type, TMsgDlgType::Information);
    EXPECT_EQ(shown[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(shown[1].Type, TMsgDlgType::Warning);
}
