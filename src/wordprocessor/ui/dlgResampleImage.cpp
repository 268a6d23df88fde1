/*
 * Runs the modal dialog that picks a picture's new size and resampling filter and previews the
 * result. A loader hands the picture to the engine and its dimensions to FRules; Prepare then
 * fills the fields and renders the first preview. A user's edit goes from the field into FRules,
 * which recomputes the sizes, and all size fields are written back from there. FUpdateCount marks
 * such program writes, so the change handlers ignore them. A timer gathers quick edits into one
 * preview, while GetResult resamples again from the loaded picture.
 */
#include "wordprocessor/ui/dlgResampleImage.h"

#include "framework/GraphicClass.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "wordprocessor/ResampleImageQt.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <sstream>
#include <string>

namespace kelvo::wordprocessor::ui {

using framework::ui::TqxCurrencyEdit;
using framework::ui::TqxSpinEdit;
using framework::TcxSpinEditValueType;
using TSizeEdit = TResampleImageRules::TSizeEdit;

namespace {

// Holds the update lock (BeginUpdate, EndUpdate) for a scope.
struct TUpdateLock {
    // A reference to the form's counter, so locks nest: LoadGraphic raises it from 0 to 1,
    // ShowSourceInfo inside it to 2, and leaving both brings it back to 0. Handlers act only at 0,
    // so an inner scope that ends does not release the outer one.
    int &Count;
    explicit TUpdateLock(int &ACount) : Count(ACount) { ++Count; }
    ~TUpdateLock()
    {
        if (Count > 0) --Count;
    }
};

// Tied to a scope so that the cursor is popped on every way out, including the early return after
// a failed resampling.
struct THourglass {
    THourglass() { PushHourglassCursor(); }
    ~THourglass() { PopCursor(); }
};

// Builds a display-only number: the field stays disabled and is filled by code alone. The Qt
// parent owns it.
TqxCurrencyEdit *ShownNumber(QWidget *Parent, const char *Name, int Decimals, const QString &Format)
{
    auto *e = new TqxCurrencyEdit(Parent);
    e->setObjectName(Name);
    e->SetDecimalPlaces(Decimals);
    e->SetDisplayFormat(Format);
    e->setEnabled(false);
    return e;
}

// Float fields take centimetres in steps of 0.1; the integer ones take points or a percentage,
// depending on cbUM. Zero can be entered in both and is turned down later, by btnOKClick.
TqxSpinEdit *SizeSpin(QWidget *Parent, const char *Name, bool Float)
{
    auto *e = new TqxSpinEdit(Parent);
    e->setObjectName(Name);
    e->SetValueType(Float ? TcxSpinEditValueType::vtFloat : TcxSpinEditValueType::vtInt);
    e->SetMinValue(0);
    e->SetMaxValue(Float ? 10000 : 1000000);
    if (Float) {
        e->SetIncrement(0.1);
        e->SetDecimalPlaces(2);
    }
    return e;
}

// Falls back to 96 when there is no primary screen or it reports no positive density, so the rules
// never get a zero to convert with.
double ScreenDpi()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 0;
    return dpi > 0 ? dpi : 96;
}

} // namespace

TResampleImageForm::TResampleImageForm(QWidget *Owner) : QDialog(Owner), FEngine(std::make_unique<TResampleEngine>())
{
    setObjectName("ResampleImageForm");
    setWindowTitle(tr("Scala immagine"));
    setModal(true);

    auto *src = new QGroupBox(tr("Dimensioni immagine originale"), this);
    edSrcWidthMM = ShownNumber(src, "edSrcWidthMM", 2, ",0.00");
    edSrcHeightMM = ShownNumber(src, "edSrcHeightMM", 2, ",0.00");
    edSrcWidth = ShownNumber(src, "edSrcWidth", 0, ",0");
    edSrcHeight = ShownNumber(src, "edSrcHeight", 0, ",0");
    edSrcMem = ShownNumber(src, "edSrcMem", 0, ",0");
    auto *srcGrid = new QGridLayout(src);
    srcGrid->addWidget(new QLabel(tr("Larghezza:"), src), 0, 0);
    srcGrid->addWidget(edSrcWidthMM, 0, 1);
    srcGrid->addWidget(new QLabel("cm", src), 0, 2);
    srcGrid->addWidget(edSrcWidth, 0, 3);
    srcGrid->addWidget(new QLabel(tr("Punti"), src), 0, 4);
    srcGrid->addWidget(new QLabel(tr("Altezza:"), src), 1, 0);
    srcGrid->addWidget(edSrcHeightMM, 1, 1);
    srcGrid->addWidget(new QLabel("cm", src), 1, 2);
    srcGrid->addWidget(edSrcHeight, 1, 3);
    srcGrid->addWidget(new QLabel(tr("Punti"), src), 1, 4);
    srcGrid->addWidget(new QLabel(tr("Memoria utilizzata:"), src), 2, 0);
    srcGrid->addWidget(edSrcMem, 2, 1);
    srcGrid->addWidget(new QLabel("kB", src), 2, 2);

    auto *dst = new QGroupBox(tr("Dimensioni immagine scalata"), this);
    cbFixRatio = new QCheckBox(tr("Mantieni proporzioni"), dst);
    cbFixRatio->setObjectName("cbFixRatio");
    cbFixRatio->setChecked(true);
    edWidthMM = SizeSpin(dst, "edWidthMM", true);
    edHeightMM = SizeSpin(dst, "edHeightMM", true);
    edWidth = SizeSpin(dst, "edWidth", false);
    edHeight = SizeSpin(dst, "edHeight", false);
    cbUM = new QComboBox(dst);
    cbUM->setObjectName("cbUM");
    // The order matters: cbUMChanged takes index 1 as percent and index 0 as points.
    cbUM->addItems({tr("Punti"), "%"});
    // edMem shows what edSrcMem shows.
    edMem = ShownNumber(dst, "edMem", edSrcMem->DecimalPlaces(), edSrcMem->DisplayFormat());
    btnOptimize = new QToolButton(dst);
    btnOptimize->setObjectName("btnOptimize");
    btnOptimize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    btnOptimize->setToolTip(tr("Calcola dimensioni ottimali"));
    auto *dstGrid = new QGridLayout(dst);
    dstGrid->addWidget(cbFixRatio, 0, 0, 1, 3);
    dstGrid->addWidget(btnOptimize, 0, 4);
    dstGrid->addWidget(new QLabel(tr("Larghezza:"), dst), 1, 0);
    dstGrid->addWidget(edWidthMM, 1, 1);
    dstGrid->addWidget(new QLabel("cm", dst), 1, 2);
    dstGrid->addWidget(edWidth, 1, 3);
    dstGrid->addWidget(cbUM, 1, 4, 2, 1);
    dstGrid->addWidget(new QLabel(tr("Altezza:"), dst), 2, 0);
    dstGrid->addWidget(edHeightMM, 2, 1);
    dstGrid->addWidget(new QLabel("cm", dst), 2, 2);
    dstGrid->addWidget(edHeight, 2, 3);
    // The point fields as wide as the centimetre ones: a size in points needs four digits.
    dstGrid->setColumnStretch(1, 1);
    dstGrid->setColumnStretch(3, 1);
    dstGrid->addWidget(new QLabel(tr("Memoria utilizzata:"), dst), 3, 0);
    dstGrid->addWidget(edMem, 3, 1);
    dstGrid->addWidget(new QLabel("kB", dst), 3, 2);

    auto *quality = new QGroupBox(tr("Qualità"), this);
    cbFilterType = new QComboBox(quality);
    cbFilterType->setObjectName("cbFilterType");
    auto *qualityRow = new QHBoxLayout(quality);
    qualityRow->addWidget(new QLabel(tr("Algoritmo di ricampionamento:"), quality));
    qualityRow->addWidget(cbFilterType, 1);

    auto *preview = new QGroupBox(tr("Anteprima"), this);
    imPreview = new QLabel(preview);
    imPreview->setObjectName("imPreview");
    imPreview->setMinimumSize(240, 180);
    imPreview->setAlignment(Qt::AlignCenter);
    imPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    cbPreviewAuto = new QCheckBox(tr("Aggiornamento automatico"), preview);
    cbPreviewAuto->setObjectName("cbPreviewAuto");
    cbPreviewAuto->setChecked(true);
    btnPreview = new QToolButton(preview);
    btnPreview->setObjectName("btnPreview");
    btnPreview->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnPreview->setToolTip(tr("Aggiorna anteprima"));
    btnZoom = new QToolButton(preview);
    btnZoom->setObjectName("btnZoom");
    btnZoom->setCheckable(true);
    btnZoom->setChecked(true);
    btnZoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnZoom->setToolTip(tr("Adatta immagine alla finestra"));
    auto *previewBox = new QVBoxLayout(preview);
    previewBox->addWidget(imPreview, 1);
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(cbPreviewAuto);
    previewRow->addStretch();
    previewRow->addWidget(btnPreview);
    previewRow->addWidget(btnZoom);
    previewBox->addLayout(previewRow);

    btnOK = new QPushButton(tr("Ok"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Annulla"), this);
    btnCancel->setObjectName("btnCancel");
    PreviewTimer = new QTimer(this);
    // Counted from the last change, since RestartPreviewTimer starts a running timer afresh: edits
    // at 0, 200 and 400 ms give one preview at about 900 ms.
    PreviewTimer->setInterval(500);

    auto *left = new QVBoxLayout;
    left->addWidget(src);
    left->addWidget(dst);
    left->addWidget(quality);
    left->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(preview, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(edWidth, &TqxSpinEdit::EditValueChanged, this, [this] { SizeEdited(TSizeEdit::Width); });
    connect(edHeight, &TqxSpinEdit::EditValueChanged, this, [this] { SizeEdited(TSizeEdit::Height); });
    connect(edWidthMM, &TqxSpinEdit::EditValueChanged, this, [this] { SizeEdited(TSizeEdit::WidthCm); });
    connect(edHeightMM, &TqxSpinEdit::EditValueChanged, this, [this] { SizeEdited(TSizeEdit::HeightCm); });
    connect(cbFixRatio, &QCheckBox::toggled, this, [this] { cbFixRatioChanged(); });
    connect(cbUM, &QComboBox::currentIndexChanged, this, [this] { cbUMChanged(); });
    // The explicit stop matters when RestartPreviewTimer declines to start, for example under an
    // update lock: a preview still pending is then dropped.
    connect(cbFilterType, &QComboBox::currentIndexChanged, this, [this] {
        PreviewTimer->stop();
        RestartPreviewTimer();
    });
    // Uses clicked, not toggled, so setChecked from code does not run the handler; Prepare calls
    // it directly instead.
    connect(cbPreviewAuto, &QCheckBox::clicked, this, [this] { cbPreviewAutoClick(); });
    connect(btnPreview, &QToolButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnZoom, &QToolButton::toggled, this, [this] { btnZoomClick(); });
    connect(btnOptimize, &QToolButton::clicked, this, [this] { btnOptimizeClick(); });
    // The timer repeats by default, so it is stopped here to fire once per start.
    connect(PreviewTimer, &QTimer::timeout, this, [this] {
        PreviewTimer->stop();
        btnPreviewClick();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    {
        // The signals are already connected at this point, so the lock keeps the initial unit
        // setting from being handled as a user's choice.
        TUpdateLock lock(FUpdateCount);
        FRules.Percent = false;
        cbUM->setCurrentIndex(0);
        btnZoomClick();
    }
    FRules.DpiX = FRules.DpiY = ScreenDpi();
    FRules.SetMaxSize(0, 0);
    // A placeholder until a picture is loaded. It carries no item data, which is fine because
    // GetFilterKind answers rfNone for index 0 without looking at the data.
    cbFilterType->addItem(tr("<Nessuno>"));
    cbFilterType->setEnabled(false);
}

TResampleImageForm::~TResampleImageForm() = default;

// Call it before Prepare, which reads the limits to decide whether btnOptimize is shown and which
// optimum size applies.
void TResampleImageForm::SetMaxSize(double WidthCm, double HeightCm) { FRules.SetMaxSize(WidthCm, HeightCm); }

void TResampleImageForm::LoadFromStream(const QByteArray &Stream)
{
    if (Stream.isEmpty()) return;
    TUpdateLock lock(FUpdateCount);
    const framework::TGraphicClass kind = framework::GraphicClassFromStream(Stream);
    // Bitmap bytes go straight to the engine's own reader; the other recognised formats are
    // decoded by Qt first and take the LoadGraphic path.
    if (kind == framework::TGraphicClass::Bitmap) {
        std::istringstream in(std::string(Stream.constData(), size_t(Stream.size())));
        FEngine->LoadFromStream(in);
        ShowSourceInfo();
        return;
    }
    // Both failures are raised before the engine or FRules is touched, so the picture loaded
    // earlier stays in place, and the lock is released as the exception leaves.
    if (kind == framework::TGraphicClass::None) throw EWarning("Formato dell'immagine non riconosciuto.");
    const QImage image = QImage::fromData(Stream);
    if (image.isNull()) throw EWarning("Impossibile leggere l'immagine.");
    LoadGraphic(image);
}

// Replaces the engine's source and refreshes what describes it. The target size fields and the
// preview are not redrawn here; Prepare does that.
void TResampleImageForm::LoadGraphic(const QImage &Graphic)
{
    TUpdateLock lock(FUpdateCount);
    FEngine->LoadGraphic(BitmapFromQImage(Graphic));
    ShowSourceInfo();
}

void TResampleImageForm::ShowSourceInfo()
{
    TUpdateLock lock(FUpdateCount);
    const TResampleEngine::TBitmapEx &s = FEngine->Source();
    FRules.SetSource(s.Width(), s.Height(), s.BitsPerPixel);
    edSrcWidth->SetEditValue(Variant(double(s.Width())));
    edSrcHeight->SetEditValue(Variant(double(s.Height())));
    edSrcWidthMM->SetEditValue(Variant(FRules.PixelsToCmX(s.Width())));
    edSrcHeightMM->SetEditValue(Variant(FRules.PixelsToCmY(s.Height())));
    edSrcMem->SetEditValue(Variant(double(TResampleImageRules::MemorySizeKB(s.Width(), s.Height(), s.BitsPerPixel))));
    // The filter list depends on the picture, as one-bit pictures ask for a different set.
    // Clearing and refilling also moves the current index, but under the lock this starts no
    // preview.
    cbFilterType->clear();
    // The text shown may be translated, so the original name is kept as item data; GetFilterKind
    // and SelectFilter look up the filter by that name.
    for (const std::string &e : ResampleFilterEntries(s.PixelFormat() == pf1bit))
        cbFilterType->addItem(e == "<Nessuno>" ? tr("<Nessuno>") : QString::fromStdString(e),
                              QString::fromStdString(e));
    cbFilterType->setCurrentIndex(0);
    // A single entry leaves nothing to choose. CalculateOptimum also reads this enabled state when
    // it picks a filter.
    cbFilterType->setEnabled(cbFilterType->count() > 1);
}

// Writes FRules back into the target fields. Width and Height are in the unit chosen in cbUM,
// while centimetres and memory are worked out from the pixel size, so they stay meaningful in
// percent mode. Without the lock, each write could come back through SizeEdited as a new edit.
void TResampleImageForm::UpdateSizeControls()
{
    TUpdateLock lock(FUpdateCount);
    edWidth->SetEditValue(Variant(double(FRules.Width)));
    edHeight->SetEditValue(Variant(double(FRules.Height)));
    const TSize px = FRules.GetPixelSize();
    edWidthMM->SetEditValue(Variant(FRules.PixelsToCmX(px.cx)));
    edHeightMM->SetEditValue(Variant(FRules.PixelsToCmY(px.cy)));
    edMem->SetEditValue(Variant(double(TResampleImageRules::MemorySizeKB(px.cx, px.cy, FRules.SourceBits))));
}

uint8_t TResampleImageForm::GetFilterKind() const
{
    // Index -1 (empty list) and 0 (first entry) both mean no filter, as does a dialog without a
    // picture.
    if (!FRules.HasPicture() || cbFilterType->currentIndex() <= 0) return rfNone;
    return ResampleFilterKindOf(cbFilterType->currentData().toString().toStdString());
}

void TResampleImageForm::SelectFilter(uint8_t Kind)
{
    if (GetFilterKind() == Kind) return;
    {
        // Keeps the two index changes below from starting the timer. The inner scope ends before
        // RestartPreviewTimer, which would otherwise refuse; when CalculateOptimum calls, its own
        // lock is still held and no timer starts.
        TUpdateLock lock(FUpdateCount);
        // Index 0 remains selected if no entry matches Kind.
        cbFilterType->setCurrentIndex(0);
        for (int i = 0; i < cbFilterType->count(); ++i)
            if (ResampleFilterKindOf(cbFilterType->itemData(i).toString().toStdString()) == Kind) {
                cbFilterType->setCurrentIndex(i);
                break;
            }
    }
    RestartPreviewTimer();
}

// Changes FRules and, on request, the filter, but not the size fields: the caller follows with
// UpdateSizeControls, as btnOptimizeClick does, or with Prepare.
void TResampleImageForm::CalculateOptimum(bool ChooseFilter)
{
    PreviewTimer->stop();
    FRules.FixRatio = cbFixRatio->isChecked();
    double x, y;
    FRules.OptimumScales(x, y);
    // Scales of 1 in both directions mean the size is already the optimum, so the size and the
    // filter are both left alone.
    if (x == 1 && y == 1) return;
    TUpdateLock lock(FUpdateCount);
    if (ChooseFilter) SelectFilter(cbFilterType->isEnabled() ? rfLanczos3 : rfMonoBlackOnWhite);
    FRules.ApplyOptimum();
}

// Starts a delayed preview only for a visible dialog with a picture, automatic update on and no
// lock held. Code that wants a preview under a lock, such as Prepare, calls btnPreviewClick
// itself.
void TResampleImageForm::RestartPreviewTimer()
{
    if (isVisible() && FUpdateCount == 0 && FRules.HasPicture() && cbPreviewAuto->isChecked()) PreviewTimer->start();
}

// Takes one edited field into FRules, then rewrites all four, since the edit can change the other
// dimension and always concerns both units.
void TResampleImageForm::SizeEdited(TSizeEdit Which)
{
    if (FUpdateCount > 0 || !FRules.HasPicture()) return;
    PreviewTimer->stop();
    TqxSpinEdit *edit = Which == TSizeEdit::Width      ? edWidth
                        : Which == TSizeEdit::Height   ? edHeight
                        : Which == TSizeEdit::WidthCm  ? edWidthMM
                                                       : edHeightMM;
    FRules.FixRatio = cbFixRatio->isChecked();
    FRules.EditSize(Which, edit->Value());
    UpdateSizeControls();
    RestartPreviewTimer();
}

void TResampleImageForm::cbFixRatioChanged()
{
    if (FUpdateCount > 0 || !FRules.HasPicture()) return;
    FRules.SetFixRatio(cbFixRatio->isChecked());
    UpdateSizeControls();
}

void TResampleImageForm::cbUMChanged()
{
    if (FUpdateCount > 0 || !FRules.HasPicture()) return;
    FRules.SetPercent(cbUM->currentIndex() == 1);
    UpdateSizeControls();
}

// The manual refresh button is usable only while automatic update is off. Switching automatic on
// renders at once, to catch up with edits made meanwhile.
void TResampleImageForm::cbPreviewAutoClick()
{
    PreviewTimer->stop();
    btnPreview->setEnabled(!cbPreviewAuto->isChecked());
    if (FUpdateCount == 0 && FRules.HasPicture() && cbPreviewAuto->isChecked()) btnPreviewClick();
}

void TResampleImageForm::btnPreviewClick()
{
    PreviewTimer->stop();
    THourglass hourglass;
    const TSize px = FRules.GetPixelSize();
    // Cleared first, so a zero size or a failed resampling leaves an empty preview and not the
    // previous picture.
    FPreview = QImage();
    if (px.cx != 0 && px.cy != 0) {
        // A size too large for the memory is shown as an error here: the
        // preview runs from a timer, where nothing else would catch it.
        try {
            if (const auto r = FEngine->Resample(px, GetFilterKind())) FPreview = QImageFromBitmap(*r);
        } catch (const std::exception &) {
            ShowPreview();
            framework::ui::ShowApplicationException(std::current_exception(), this);
            return;
        }
    }
    ShowPreview();
}

void TResampleImageForm::btnZoomClick() { ShowPreview(); }

// Draws from FPreview, which keeps its full size, so zooming or resizing the window needs no new
// resampling. In a 240 by 180 label, a 300 by 100 preview is fitted to 240 by 80 and a 100 by 50
// one is enlarged to 240 by 120; one of 240 by 100 already touches an edge and stays as it is.
void TResampleImageForm::ShowPreview()
{
    if (FPreview.isNull()) {
        imPreview->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(FPreview);
    // Fitted to the box and centred, or at its own size.
    if (btnZoom->isChecked() && (pixmap.width() > imPreview->width() || pixmap.height() > imPreview->height() ||
                                 (pixmap.width() < imPreview->width() && pixmap.height() < imPreview->height())))
        pixmap = pixmap.scaled(imPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imPreview->setPixmap(pixmap);
}

void TResampleImageForm::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    // Only the fitted view depends on the label's size.
    if (btnZoom->isChecked()) ShowPreview();
}

void TResampleImageForm::btnOptimizeClick()
{
    CalculateOptimum(false);
    UpdateSizeControls();
    RestartPreviewTimer();
}

void TResampleImageForm::Prepare(int Decimals, bool Optimize)
{
    // Two decimals give ",0.00". A count of zero or less uses ",0" below, without a trailing
    // point.
    const QString format = ",0." + QString(std::max(Decimals, 0), '0');
    for (TqxCurrencyEdit *e : {edSrcWidthMM, edSrcHeightMM}) {
        e->SetDecimalPlaces(Decimals);
        e->SetDisplayFormat(Decimals > 0 ? format : ",0");
    }
    edWidthMM->SetDecimalPlaces(Decimals);
    edHeightMM->SetDecimalPlaces(Decimals);
    TUpdateLock lock(FUpdateCount);
    UpdateSizeControls();
    // The optimum is applied without changing the filter. Otherwise the button is offered only
    // when both a maximum width and a maximum height are set.
    if (Optimize)
        btnOptimizeClick();
    else
        btnOptimize->setVisible(FRules.MaxWidthCm > 0 && FRules.MaxHeightCm > 0);
    // Under the lock this only sets the refresh button's state; the single first preview comes
    // from the next call, whether or not automatic update is on.
    cbPreviewAutoClick();
    btnPreviewClick();
}

bool TResampleImageForm::Execute(int Decimals, bool Optimize)
{
    Prepare(Decimals, Optimize);
    return exec() == QDialog::Accepted;
}

void TResampleImageForm::btnOKClick()
{
    // A number still being typed counts.
    for (TqxSpinEdit *e : {edWidth, edHeight, edWidthMM, edHeightMM})
        if (e->hasFocus()) e->ValidateEdit();
    // Read after the focused field has been validated, so that a number just typed is part of the
    // size tested. A zero in either direction keeps the dialog open with a warning.
    const TSize px = FRules.GetPixelSize();
    if (px.cx != 0 && px.cy != 0) {
        accept();
        return;
    }
    framework::ui::MessageDlg(tr("Dimensioni non valide."), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, this);
}

// Resamples anew instead of returning FPreview, which may lag behind the latest edits. Unlike in
// the preview, an exception from the engine reaches the caller.
std::unique_ptr<TResampleEngine::TBitmapEx> TResampleImageForm::GetResult() const
{
    const TSize px = FRules.GetPixelSize();
    if (px.cx == 0 || px.cy == 0 || FEngine->Source().Empty()) return nullptr;
    return FEngine->Resample(px, GetFilterKind());
}

} // namespace kelvo::wordprocessor::ui
