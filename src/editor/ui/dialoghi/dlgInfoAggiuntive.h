#pragma once
// "Info aggiuntive diagnosi": the long description and the picture of an
// element for the energy-audit report, edited straight in the caller's row;
// and the picture box with its load and delete commands that the element
// pages share.

#include "lib/db/DataSet.h"

#include <QDialog>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::framework::ui {
class TFieldBinding;
}

namespace kelvo::editor::ui {

// Loads a picture file into the blob field (in edit, then posted); a file
// over 3 MB only warns. Filter as "Descrizione|*.a;*.b" (empty for any file).
void CaricaImmagine(QWidget *parent, db::TDataSet &ds, const std::string &field, const QString &filter);
// Asks "Si conferma l'eliminazione dell'immagine?"; on Yes clears the blob
// and posts. An empty picture asks nothing.
void EliminaImmagine(QWidget *parent, db::TDataSet &ds, const std::string &field);
// Shows the blob's picture scaled into the label (nothing for none).
void MostraImmagine(QLabel *label, db::TDataSet *ds, const std::string &field);

class TfrmInfoAggiuntive : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfoAggiuntive(QWidget *parent = nullptr);
    ~TfrmInfoAggiuntive() override;
    bool Execute(db::TDataSet &ds, const std::string &memoField, const std::string &imageField);
    // Binds the controls (what Execute does before it shows).
    void Prepara(db::TDataSet &ds, const std::string &memoField, const std::string &imageField);
    void btnLoadImageClick();
    void btnDeleteImageClick();

    QPlainTextEdit *edDescrizione = nullptr;
    QLabel *imImmagine = nullptr;
    QPushButton *btnLoadImage = nullptr, *btnDeleteImage = nullptr;
    db::TDataSource DataSource;

private:
    std::unique_ptr<framework::ui::TFieldBinding> descrizione_;
    void MostraFigura();
    std::unique_ptr<db::TRecordLink> link_;
    std::string imageField_;
};

} // namespace kelvo::editor::ui
