/*
 * Builds a fill pattern from a picture and a fill type, with a live preview. The picture comes
 * from Prepara or from the "Apri..." button and is kept in immagine_, while the type lives in the
 * combo. A change to either one leads to AggiornaAnteprima, which redraws both images and decides
 * whether OK is available.
 */
#include "archives/ui/dlgInputRetino.h"

#include "archives/RetiniMateriali.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

// There are three outcomes: a null image when no file was chosen, an EWarning when the file cannot
// be read as an image, and otherwise the picture. Callers must test for null.
QImage ScegliImmagineRetino(QWidget *parent)
{
    framework::ui::TFileDialogRequest r;
    r.Caption = QStringLiteral("Apri immagine");
    r.Filter = QStringLiteral("Immagini|*.png;*.bmp;*.jpg;*.jpeg;*.gif");
    const QString file = framework::ui::FileDialog(r, parent);
    if (file.isEmpty()) return {};
    QImage image(file);
    if (image.isNull()) throw EWarning("Impossibile leggere l'immagine \"" + file.toStdString() + "\".");
    return image;
}

TInputFormRetino::TInputFormRetino(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Nuovo retino");
    auto *outer = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    imImmagine = new QLabel(this);
    imImmagine->setObjectName("imImmagine");
    imImmagine->setFixedSize(160, 160);
    imImmagine->setFrameShape(QFrame::StyledPanel);
    imImmagine->setAlignment(Qt::AlignCenter);
    btnApri = new QPushButton("Apri...", this);
    btnApri->setObjectName("btnApri");
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName("cbTipo");
    cbTipo->addItem("Affianca", trAffianca);
    cbTipo->addItem("Adatta", trAdatta);
    cbTipo->addItem("Solaio", trSolaio);
    imAnteprima = new QLabel(this);
    imAnteprima->setObjectName("imAnteprima");
    imAnteprima->setFixedSize(66, 66);
    imAnteprima->setFrameShape(QFrame::StyledPanel);
    g->addWidget(new QLabel("Immagine:", this), 0, 0, Qt::AlignTop);
    g->addWidget(imImmagine, 0, 1);
    g->addWidget(btnApri, 0, 2, Qt::AlignTop);
    g->addWidget(new QLabel("Tipo riempimento:", this), 1, 0);
    g->addWidget(cbTipo, 1, 1);
    g->addWidget(new QLabel("Anteprima:", this), 2, 0, Qt::AlignTop);
    g->addWidget(imAnteprima, 2, 1);
    outer->addLayout(g);
    auto *b = new QDialogButtonBox(this);
    btnOk = b->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    b->addButton("Annulla", QDialogButtonBox::RejectRole);
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(b);
    // An exception must not leave a slot and pass through Qt's event loop, so an unreadable file
    // is reported here and the dialog stays open.
    connect(btnApri, &QPushButton::clicked, this, [this] {
        try {
            btnApriClick();
        } catch (...) {
            framework::ui::ShowApplicationException(std::current_exception(), this);
        }
    });
    connect(cbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TInputFormRetino::AggiornaAnteprima);
    AggiornaAnteprima();
}

void TInputFormRetino::Prepara(const QImage &picture, int tipo)
{
    // The picture is stored before the combo changes, because that change can already trigger a
    // preview.
    immagine_ = picture;
    const int i = cbTipo->findData(tipo);
    // findData gives -1 for an unknown type, and the first entry is then used.
    cbTipo->setCurrentIndex(i < 0 ? 0 : i);
    // Needed because an unchanged combo index emits no signal, even though the picture may be new.
    AggiornaAnteprima();
}

bool TInputFormRetino::Execute(const QImage &picture, int tipo)
{
    Prepara(picture, tipo);
    return exec() == QDialog::Accepted;
}

int TInputFormRetino::GetTipo() const { return cbTipo->currentData().toInt(); }

void TInputFormRetino::btnApriClick()
{
    const QImage image = ScegliImmagineRetino(this);
    // A cancelled choice keeps the present picture.
    if (image.isNull()) return;
    immagine_ = image;
    AggiornaAnteprima();
}

// Without a picture, the stored preview is emptied together with both labels, so nothing from an
// earlier picture remains.
void TInputFormRetino::AggiornaAnteprima()
{
    // No pattern without a picture.
    btnOk->setEnabled(!immagine_.isNull());
    if (immagine_.isNull()) {
        anteprima_ = QImage();
        imImmagine->clear();
        imAnteprima->clear();
        return;
    }
    anteprima_ = AnteprimaRetino(immagine_, GetTipo());
    // Scaled to fit 156 by 156 inside the 160-pixel label with its proportions kept: a 400 by 200
    // picture becomes 156 by 78.
    imImmagine->setPixmap(QPixmap::fromImage(immagine_.scaled(imImmagine->size() - QSize(4, 4), Qt::KeepAspectRatio)));
    imAnteprima->setPixmap(QPixmap::fromImage(anteprima_));
}

} // namespace kelvo::archives::ui
