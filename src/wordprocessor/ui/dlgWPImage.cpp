#include "wordprocessor/ui/dlgWPImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cassert>
#include <cmath>

#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/TEUtils.h"

namespace kelvo::wp {

using framework::ui::TqxSpinEdit;

namespace {

QString WpImgTr(const char *text) { return QCoreApplication::translate("TWPImageForm", text); }

constexpr int kWpImgIconSize = 32;

TqxSpinEdit *WpImgCmEdit(QWidget *parent)
{
    auto *e = new TqxSpinEdit(parent);
    e->SetValueType(framework::TcxSpinEditValueType::vtFloat);
    e->SetDecimalPlaces(1);
    e->SetMinValue(0);
    e->SetMaxValue(55.8);
    e->SetIncrement(0.1);
    e->SetNullable(true);
    return e;
}

// cm of a field to twips, halves to even; empty counts as 0.
int WpImgTwips(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    return int(std::nearbyint((v.IsNullOrEmpty() ? 0.0 : v.AsFloat()) * 566.92913385826771655));
}

// The icon of a wrap kind: a grey picture among lines of text.
QPixmap WpImgWrapIcon(int code)
{
    QPixmap pm(kWpImgIconSize, kWpImgIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    const QRect pict(10, 9, 12, 12);
    const QColor text(60, 60, 60), picture(51, 153, 255);
    auto lines = [&](bool skipPicture, bool besidePicture) {
        for (int y = 3; y < 30; y += 4) {
            const bool atPicture = y >= pict.top() - 1 && y <= pict.bottom() + 1;
            if (atPicture && skipPicture) continue;
            if (atPicture && besidePicture) {
                p.fillRect(QRect(2, y, pict.left() - 4, 2), text);
                p.fillRect(QRect(pict.right() + 3, y, 30 - pict.right() - 3, 2), text);
            } else {
                p.fillRect(QRect(2, y, 28, 2), text);
            }
        }
    };
    switch (code) {
    case 0:  // in line: the picture sits on a line of text
        p.fillRect(QRect(2, 24, 28, 2), text);
        p.fillRect(QRect(8, 10, 12, 12), picture);
        p.fillRect(QRect(2, 6, 28, 2), text);
        break;
    case 1:  // in front of the text
        lines(false, false);
        p.fillRect(pict, picture);
        break;
    case 2:  // behind the text
        p.fillRect(pict, picture.lighter(150));
        lines(false, false);
        break;
    case 3: lines(true, false); p.fillRect(pict, picture); break;
    default: lines(false, true); p.fillRect(pict, picture); break;
    }
    return pm;
}

struct WpImgLock {
    int &count;
    explicit WpImgLock(int &c) : count(c) { ++count; }
    ~WpImgLock() { --count; }
};

} // namespace

TWPImageForm::TWPImageForm(QWidget *owner) : QDialog(owner)
{
    setObjectName("WPImageForm");
    auto *box = new QVBoxLayout(this);
    pageControl = new QTabWidget(this);
    box->addWidget(pageControl, 1);

    tsDisposizione = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsDisposizione);
        auto *g = new QGridLayout;
        static const char *const labels[] = {"In linea con il testo", "Davanti al testo", "Dietro al testo",
                                             "Sopra e sotto", "Incorniciato"};
        // Shown in the order of the ribbon's menu: in line, square, top and bottom, behind, in front.
        static const int order[] = {0, 4, 3, 2, 1};
        for (int i = 0; i < 5; ++i) {
            const int code = order[i];
            auto *b = new QToolButton(tsDisposizione);
            b->setObjectName(QStringLiteral("imWrap%1").arg(code));
            b->setAutoRaise(true);
            b->setIconSize(QSize(kWpImgIconSize + 8, kWpImgIconSize + 8));
            b->setToolTip(WpImgTr(labels[code]));
            connect(b, &QToolButton::clicked, this, [this, code] { ChooseWrap(code); });
            wrapBoxes_[size_t(code)] = b;
            g->addWidget(b, 0, i, Qt::AlignHCenter);
            auto *l = new QLabel(WpImgTr(labels[code]), tsDisposizione);
            l->setAlignment(Qt::AlignHCenter);
            l->setWordWrap(true);
            g->addWidget(l, 1, i);
        }
        v->addLayout(g);
        auto *d = new QHBoxLayout;
        edDistanza = WpImgCmEdit(tsDisposizione);
        d->addWidget(new QLabel(WpImgTr("Distanza dal testo:"), tsDisposizione));
        d->addWidget(edDistanza);
        d->addWidget(new QLabel("cm", tsDisposizione));
        d->addStretch(1);
        v->addLayout(d);
        v->addStretch(1);
    }
    pageControl->addTab(tsDisposizione, WpImgTr("Disposizione testo"));

    tsDimensione = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsDimensione);
        auto *pos = new QGroupBox(WpImgTr("Posizione assoluta rispetto alla pagina"), tsDimensione);
        auto *g = new QGridLayout(pos);
        edLeft = WpImgCmEdit(pos);
        edTop = WpImgCmEdit(pos);
        g->addWidget(new QLabel(WpImgTr("Orizzontale:"), pos), 0, 0);
        g->addWidget(edLeft, 0, 1);
        g->addWidget(new QLabel("cm", pos), 0, 2);
        g->addWidget(new QLabel(WpImgTr("Verticale:"), pos), 1, 0);
        g->addWidget(edTop, 1, 1);
        g->addWidget(new QLabel("cm", pos), 1, 2);
        v->addWidget(pos);
        auto *size = new QGroupBox(WpImgTr("Dimensione"), tsDimensione);
        auto *s = new QGridLayout(size);
        edHeight = WpImgCmEdit(size);
        edWidth = WpImgCmEdit(size);
        cbRatio = new QCheckBox(WpImgTr("Blocca proporzioni"), size);
        s->addWidget(new QLabel(WpImgTr("Altezza:"), size), 0, 0);
        s->addWidget(edHeight, 0, 1);
        s->addWidget(new QLabel("cm", size), 0, 2);
        s->addWidget(new QLabel(WpImgTr("Larghezza:"), size), 1, 0);
        s->addWidget(edWidth, 1, 1);
        s->addWidget(new QLabel("cm", size), 1, 2);
        s->addWidget(cbRatio, 2, 0, 1, 3);
        v->addWidget(size);
        v->addStretch(1);
    }
    pageControl->addTab(tsDimensione, WpImgTr("Posizione e dimensione"));

    tsRitaglia = new QWidget(pageControl);
    {
        auto *g = new QGridLayout(tsRitaglia);
        edCropLeft = WpImgCmEdit(tsRitaglia);
        edCropRight = WpImgCmEdit(tsRitaglia);
        edCropTop = WpImgCmEdit(tsRitaglia);
        edCropBottom = WpImgCmEdit(tsRitaglia);
        g->addWidget(new QLabel(WpImgTr("A sinistra:"), tsRitaglia), 0, 0);
        g->addWidget(edCropLeft, 0, 1);
        g->addWidget(new QLabel(WpImgTr("In alto:"), tsRitaglia), 0, 2);
        g->addWidget(edCropTop, 0, 3);
        g->addWidget(new QLabel(WpImgTr("A destra:"), tsRitaglia), 1, 0);
        g->addWidget(edCropRight, 1, 1);
        g->addWidget(new QLabel(WpImgTr("In basso:"), tsRitaglia), 1, 2);
        g->addWidget(edCropBottom, 1, 3);
        g->setRowStretch(2, 1);
    }
    pageControl->addTab(tsRitaglia, WpImgTr("Ritaglio"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(WpImgTr("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(WpImgTr("Annulla"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (TqxSpinEdit *e : {edDistanza, edLeft, edTop, edHeight, edWidth, edCropLeft, edCropRight, edCropTop, edCropBottom})
        connect(e, &TqxSpinEdit::EditValueChanged, this, [this, e] { FieldChanged(e); });
    connect(cbRatio, &QCheckBox::toggled, this, [this](bool on) {
        if (updateCount_ > 0 || !image_) return;
        image_->SetKeepAspect(on);
    });
}

void TWPImageForm::OpenLayout(TTEImage *image)
{
    pageControl->setTabVisible(pageControl->indexOf(tsDisposizione), true);
    pageControl->setTabVisible(pageControl->indexOf(tsDimensione), true);
    pageControl->setTabVisible(pageControl->indexOf(tsRitaglia), false);
    pageControl->tabBar()->show();
    pageControl->setCurrentWidget(tsDisposizione);
    resize(width(), 318);
    Open(image, WpImgTr("Layout immagine"));
}

void TWPImageForm::OpenCrop(TTEImage *image)
{
    pageControl->setTabVisible(pageControl->indexOf(tsDisposizione), false);
    pageControl->setTabVisible(pageControl->indexOf(tsDimensione), false);
    pageControl->setTabVisible(pageControl->indexOf(tsRitaglia), true);
    pageControl->tabBar()->hide();
    pageControl->setCurrentWidget(tsRitaglia);
    resize(width(), 200);
    Open(image, WpImgTr("Ritaglia immagine"));
}

void TWPImageForm::Open(TTEImage *image, const QString &caption)
{
    assert(image && "the dialog needs a picture");
    pageControl->setDocumentMode(!pageControl->tabBar()->isVisibleTo(pageControl));
    setWindowTitle(caption);
    image_ = image;
    image_->BeginUpdate();
    open_ = true;
    WpImgLock lock(updateCount_);
    image_->PlaceFrame(true, false, 0, 0);
    auto cm = [](TqxSpinEdit *e, int twips) { e->SetValue(TwipsToCm(twips, 2)); };
    cm(edDistanza, image_->TextDistance());
    cm(edLeft, image_->Left());
    cm(edTop, image_->Top());
    cm(edCropLeft, image_->Crop(0));
    cm(edCropTop, image_->Crop(1));
    cm(edCropRight, image_->Crop(2));
    cm(edCropBottom, image_->Crop(3));
    cbRatio->setChecked(image_->KeepAspect());
    ShowSize();
    ShowWrapButtons();
}

bool TWPImageForm::Close(bool ok)
{
    if (!open_ || !image_) return false;
    open_ = false;
    // Whatever happens while the changes are dropped or written, the bracket closes.
    struct End {
        TTEImage *image;
        ~End() { image->EndUpdate(); }
    } end{image_};
    if (!ok) image_->Reload();
    return ok;
}

bool TWPImageForm::ExecuteLayout(TTEImage *image)
{
    OpenLayout(image);
    bool ok = false;
    try {
        ok = exec() == QDialog::Accepted;
    } catch (...) {
        Close(false);
        throw;
    }
    return Close(ok);
}

bool TWPImageForm::ExecuteCrop(TTEImage *image)
{
    OpenCrop(image);
    bool ok = false;
    try {
        ok = exec() == QDialog::Accepted;
    } catch (...) {
        Close(false);
        throw;
    }
    return Close(ok);
}

void TWPImageForm::ShowSize()
{
    WpImgLock lock(updateCount_);
    edWidth->SetValue(TwipsToCm(image_->Width(), 2));
    edHeight->SetValue(TwipsToCm(image_->Height(), 2));
}

void TWPImageForm::ShowWrapButtons()
{
    shownWrap_ = image_ ? image_->Wrap() : 0;
    const QColor window = palette().color(QPalette::Base);
    const int side = kWpImgIconSize + 8;
    for (int code = 0; code < 5; ++code) {
        QPixmap pm(side, side);
        if (code == shownWrap_) {
            // A blue frame two pixels wide around the chosen kind.
            pm.fill(QColor(51, 153, 255));
            QPainter p(&pm);
            p.fillRect(QRect(2, 2, side - 4, side - 4), window);
        } else {
            pm.fill(window);
        }
        {
            QPainter p(&pm);
            p.drawPixmap(4, 4, WpImgWrapIcon(code));
        }
        wrapBoxes_[size_t(code)]->setIcon(QIcon(pm));
    }
    edDistanza->setEnabled(shownWrap_ == 3 || shownWrap_ == 4);
    edLeft->setEnabled(shownWrap_ != 0);
    edTop->setEnabled(shownWrap_ != 0);
}

void TWPImageForm::ChooseWrap(int code)
{
    if (updateCount_ > 0 || !image_ || code < 0 || code > 4) return;
    image_->SetWrap(uint8_t(code));
    ShowWrapButtons();
}

void TWPImageForm::FieldChanged(TqxSpinEdit *field)
{
    if (updateCount_ > 0 || !image_) return;
    const int t = WpImgTwips(field);
    if (field == edDistanza) {
        image_->SetTextDistance(t);
    } else if (field == edLeft) {
        image_->SetLeft(t);
    } else if (field == edTop) {
        image_->SetTop(t);
    } else if (field == edWidth || field == edHeight) {
        if (field == edWidth) image_->SetWidth(t);
        else image_->SetHeight(t);
        // The other side follows the locked ratio at once.
        if (image_->KeepAspect()) ShowSize();
    } else {
        image_->SetCrop(WpImgTwips(edCropLeft), WpImgTwips(edCropTop), WpImgTwips(edCropRight), WpImgTwips(edCropBottom));
    }
}

} // namespace kelvo::wp
