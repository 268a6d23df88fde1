#pragma once
// The dwelling units of the project in an archive-style window: every tree
// node of kind 124 under one root "Subalterni", so that the certification
// page can pick them with the import mechanism of the archive windows.

#include "framework/ui/frmArchiveBase.h"

#include <memory>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

inline constexpr const char *kSQLSubalterni =
    "SELECT ID, 1 AS ParentID, Nome, Tipo, Posizione FROM Tree WHERE Tipo = 124 "
    "UNION SELECT 1, Null, 'Subalterni', 1, Null FROM Tree";

class TArchiveSubalterniForm : public framework::ui::TArchiveFormBase {
    Q_OBJECT
public:
    TArchiveSubalterniForm(document::TDocument &Document, QWidget *owner = nullptr);
    ~TArchiveSubalterniForm() override;

    std::string GetArchiveTitle() override { return "Subalterni"; }
    std::string GetItemWord() override { return "subalterno"; }
    std::string GetSQLWhere() override;
    db::TDataSet *GetSourceDataSet(int source) override;
    db::TADOConnection *GetArchiveConnection() override;
    bool HasCategories() override { return false; }
    // The units are the document's tree: shown, never edited here.
    void SetupTree() override;
    // 0 the root, 1 a building folder, 2 a dwelling unit, none otherwise.
    static int ImmagineNodo(int Tipo);

private:
    document::TDocument &document_;
    std::unique_ptr<db::TQXQuery> subalterni_;
};

} // namespace kelvo::editor::ui
