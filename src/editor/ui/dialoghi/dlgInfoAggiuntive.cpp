#include "dlgInfoAggiuntive.h"

#include "editor/ui/EditorUiLocali.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;

void CaricaImmagine(QWidget *parent, db::TDataSet &ds, const std::string &field, const QString &filter)
{
    TFileDialogRequest r;
    r.Caption = QStringLiteral("Carica immagine da file");
    r.Filter = filter;
    const QString file = FileDialog(r, parent);
    if (file.isEmpty()) return;
    QFile f(file);
    if (!f.exists()) throw EWarning("Il file \"" + file.toStdString() + "\" non esiste.");
    WarnIfImageTooLarge(file, parent);
    if (!f.open(QIODevice::ReadOnly)) throw EWarning("Impossibile leggere il file \"" + file.toStdString() + "\".");
    const QByteArray data = f.readAll();
    detail::InModifica(ds);
    ds.FieldByName(field).SetAsBytes(Bytes(data.begin(), data.end()));
    ds.Post();
}

void EliminaImmagine(QWidget *parent, db::TDataSet &ds, const std::string &field)
{
    db::TField &f = ds.FieldByName(field);
    if (f.IsNull() || f.AsBytes().empty()) return;
    if (MessageDlg(QStringLiteral("Si conferma l'eliminazione dell'immagine?"), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, parent) != QMessageBox::Yes)
        return;
    detail::InModifica(ds);
    ds.FieldByName(field).SetValue(Variant::Null());
    ds.Post();
}

void MostraImmagine(QLabel *label, db::TDataSet *ds, const std::string &field)
{
    db::TField *f = ds && ds->Active() && !ds->IsEmpty() ? ds->FindField(field) : nullptr;
    const QImage image = f && !f->IsNull() ? framework::LoadGraphicFromBlob(f->AsBytes()) : QImage();
    if (image.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(QStringLiteral("Nessuna immagine"));
        return;
    }
    label->setPixmap(QPixmap::fromImage(image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The picture follows the record.
void TfrmInfoAggiuntive::MostraFigura()
{
    db::TDataSet *ds = link_->DataSet();
    MostraImmagine(imImmagine, ds, imageField_);
    db::TField *f = ds && ds->Active() ? ds->FindField(imageField_) : nullptr;
    btnDeleteImage->setEnabled(f && !f->IsNull());
}

TfrmInfoAggiuntive::TfrmInfoAggiuntive(QWidget *parent)
    : QDialog(parent), link_(std::make_unique<db::TRecordLink>([this] { MostraFigura(); }, [this](db::TField &f) {
          if (f.FieldName() == imageField_) MostraFigura();
      }))
{
    setWindowTitle(QStringLiteral("Info aggiuntive diagnosi"));
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Descrizione")));
    edDescrizione = new QPlainTextEdit;
    edDescrizione->setObjectName(QStringLiteral("edDescrizione"));
    edDescrizione->setMinimumSize(520, 180);
    top->addWidget(edDescrizione);
    auto *riga = new QHBoxLayout;
    imImmagine = new QLabel;
    imImmagine->setObjectName(QStringLiteral("imImmagine"));
    imImmagine->setFixedSize(320, 220);
    imImmagine->setAlignment(Qt::AlignCenter);
    imImmagine->setFrameShape(QFrame::StyledPanel);
    riga->addWidget(imImmagine);
    auto *comandi = new QVBoxLayout;
    btnLoadImage = new QPushButton(QStringLiteral("Carica immagine..."));
    btnLoadImage->setObjectName(QStringLiteral("btnLoadImage"));
    btnLoadImage->setToolTip(QStringLiteral("Carica immagine da file"));
    btnDeleteImage = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString());
    btnDeleteImage->setObjectName(QStringLiteral("btnDeleteImage"));
    btnDeleteImage->setToolTip(QStringLiteral("Elimina immagine"));
    comandi->addWidget(btnLoadImage);
    comandi->addWidget(btnDeleteImage);
    comandi->addStretch();
    riga->addLayout(comandi);
    riga->addStretch();
    top->addLayout(riga);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    top->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (descrizione_) descrizione_->Commit();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnLoadImage, &QPushButton::clicked, this, [this] { GuardAction([this] { btnLoadImageClick(); }, this); });
    connect(btnDeleteImage, &QPushButton::clicked, this, [this] { GuardAction([this] { btnDeleteImageClick(); }, this); });
}

TfrmInfoAggiuntive::~TfrmInfoAggiuntive()
{
    descrizione_.reset();
    link_->SetDataSource(nullptr);
    DataSource.SetDataSet(nullptr);
}

void TfrmInfoAggiuntive::Prepara(db::TDataSet &ds, const std::string &memoField, const std::string &imageField)
{
    imageField_ = imageField;
    DataSource.SetDataSet(&ds);
    descrizione_ = BindPlainTextEdit(DataSource, edDescrizione, memoField);
    link_->SetDataSource(&DataSource);
}

bool TfrmInfoAggiuntive::Execute(db::TDataSet &ds, const std::string &memoField, const std::string &imageField)
{
    Prepara(ds, memoField, imageField);
    return exec() == QDialog::Accepted;
}

void TfrmInfoAggiuntive::btnLoadImageClick()
{
    if (db::TDataSet *ds = DataSource.DataSet()) CaricaImmagine(this, *ds, imageField_, {});
}

void TfrmInfoAggiuntive::btnDeleteImageClick()
{
    if (db::TDataSet *ds = DataSource.DataSet()) EliminaImmagine(this, *ds, imageField_);
}

} // namespace kelvo::editor::ui
