// The CAD settings dialogs.

#include "cad/ui/CADSetupForm.h"

#include "cad/CADDevice.h"
#include "cad/CADObjects.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo::cad {

namespace {

constexpr const char *kSetupUnit = "Lib\\CADDocuments\\CADSetupForm";

// Makes a number field without parent; the layout it is added to hands it to the dialog. Values
// are rounded to the given decimals, so what is read back may differ slightly from what was set.
QDoubleSpinBox *Edit(int decimals, double min = -1e9)
{
    auto *e = new QDoubleSpinBox;
    // The Italian locale makes the field show and read a decimal comma.
    e->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    // Decimals come before the range, since the spin box rounds its limits to the decimals in
    // force.
    e->setDecimals(decimals);
    e->setRange(min, 1e9);
    e->setButtonSymbols(QAbstractSpinBox::NoButtons);
    e->setMinimumWidth(90);
    return e;
}

// Red is in the lowest byte and blue in the third, so 0x0000FF is red. The top byte is dropped and
// the result is opaque.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The marker of an object-snap kind about (x, y), half size h, on the square from (x - h, y - h) to
// (x + h + 1, y + h + 1).
void PaintOSnapMarker(QPainter &p, int kind, int x, int y, int h)
{
    // With x = y = 9 and h = 5 the square runs from 4 to 15, and its middle is 19 / 2 = 9 in
    // integer division, the given centre again.
    const int l = x - h, t = y - h, r = x + h + 1, b = y + h + 1, mx = (l + r) / 2, my = (t + b) / 2;
    switch (kind) {
    case ohtEnd:
        p.drawPolygon(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b)}));
        break;
    case ohtMid:
        p.drawPolygon(QPolygon({QPoint(l, b), QPoint(r, b), QPoint(mx, t)}));
        break;
    case ohtCen:
        p.drawEllipse(QRect(QPoint(l, t), QPoint(r, b)));
        break;
    case ohtQuad:
        p.drawPolygon(QPolygon({QPoint(mx, t), QPoint(r, my), QPoint(mx, b), QPoint(l, my)}));
        break;
    case ohtPerp:
        // Two strokes form the right-angle sign: a large L and a smaller corner tucked into its
        // inner angle.
        p.drawPolyline(QPolygon({QPoint(l, t), QPoint(l, b), QPoint(r, b)}));
        p.drawPolyline(QPolygon({QPoint(l, my), QPoint(mx, my), QPoint(mx, b)}));
        break;
    case ohtNear:
        // The crossing point order draws an hourglass: top edge, diagonal, bottom edge and
        // diagonal back to the start.
        p.drawPolyline(QPolygon({QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b), QPoint(l, t)}));
        break;
    default:
        break;
    }
}

} // namespace

// A box the dialog paints a preview into.
class TCADPreviewBox : public QWidget {
public:
    using TPaint = std::function<void(QPainter &, const QRect &)>;
    // Keeps the callback for the life of the box. It runs at paint time, so it picks up the
    // current control values, but a changed value shows only after update() is called on the box.
    TCADPreviewBox(int width, int height, TPaint paint) : FPaint(std::move(paint)) { setFixedSize(width, height); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        FPaint(p, rect());
    }

private:
    TPaint FPaint;
};

// A colour list whose items carry the TColor as user data; the text is only a label. Loading and
// saving go through SetColor and Color, so neither depends on the order of the items.
class TCADColorBox : public QComboBox {
public:
    TCADColorBox()
    {
        // Windows colours (blue in the high byte).
        static const std::pair<TColor, const char *> colours[] = {
            {0x000000, "Nero"},   {0x808080, "Grigio"},  {0xC0C0C0, "Argento"}, {0xFFFFFF, "Bianco"},
            {0x0000FF, "Rosso"},  {0x000080, "Marrone"}, {0x00FF00, "Verde"},   {0x008000, "Verde scuro"},
            {0xFF0000, "Blu"},    {0x800000, "Blu scuro"}, {0x00FFFF, "Giallo"}, {0x808000, "Verde acqua"},
            {0xFFFF00, "Azzurro"}, {0xFF00FF, "Fucsia"},  {0x800080, "Viola"},   {0x008080, "Oliva"}};
        for (const auto &[c, name] : colours)
            Add(c, QString::fromUtf8(name));
    }
    void Add(TColor c, const QString &text)
    {
        QPixmap pm(16, 12);
        pm.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        // Stored as uint, the same type SetColor searches for, so that findData can match it.
        addItem(QIcon(pm), text, QVariant::fromValue<uint>(c));
    }
    // Selects a colour, appending it when the list lacks it, so an unusual document colour
    // survives a load and save. With the sixteen standard entries, 0x123456 is not found and
    // becomes item 16; asking for it again finds that item instead of adding another.
    void SetColor(TColor c)
    {
        int i = findData(QVariant::fromValue<uint>(c));
        if (i < 0) {
            Add(c, "Colore non valido");
            i = count() - 1;
        }
        Assert(i >= 0, kSetupUnit, "Colore nella lista");
        setCurrentIndex(i);
    }
    TColor Color() const { return currentData().toUInt(); }
};

// ---------------------------------------------------------------- base

TCADSetupFormBase::TCADSetupFormBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Impostazioni del disegno");
    auto *v = new QVBoxLayout(this);
    FBody = new QWidget(this);
    v->addWidget(FBody);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    FOk = new QPushButton("OK");
    FOk->setDefault(true);
    FCancel = new QPushButton("Annulla");
    FApply = new QPushButton("Applica");
    // The enabled state of this button is also the record of unsaved edits: ChangeValue sets it,
    // ApplyChanges and ApplyValues test it, and ClickApply clears it.
    FApply->setEnabled(false);
    bottom->addWidget(FOk);
    bottom->addWidget(FCancel);
    bottom->addWidget(FApply);
    v->addLayout(bottom);
    connect(FOk, &QPushButton::clicked, this, [this] { ClickOk(); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FApply, &QPushButton::clicked, this, [this] { ClickApply(); });
}

// Refreshes the labels only when the text differs, so a derived form has to fill its labels once
// itself.
void TCADSetupFormBase::SetLabelUM(const QString &text)
{
    if (text == FLabelUM)
        return;
    FLabelUM = text;
    UpdateUnitLabels();
}

// Binds the form to a document and loads it. Document and plane must be set before Setup, because
// LoadValues reads both.
void TCADSetupFormBase::Prepare(TCADDocument *document, int pageIndex, const TCADPlane *plane,
                                TCADShowElements elements)
{
    Assert(document != nullptr, "Lib\\CADDocuments\\CADSetupFormBase", "Documento assegnato");
    FDocument = document;
    // The plane is copied, so the caller's object need not outlive the dialog; a null plane means
    // editing in three coordinates.
    FPlane.reset(plane ? new TCADPlane(*plane) : nullptr);
    Setup(pageIndex, elements);
    // Cleared here so that the result of Execute reflects this run alone.
    FApplied = false;
}

// Tells whether changes were applied, not how the dialog was closed: Applica followed by Annulla
// returns true, while OK with nothing edited returns false.
bool TCADSetupFormBase::Execute(TCADDocument *document, int pageIndex, const TCADPlane *plane,
                                TCADShowElements elements)
{
    Prepare(document, pageIndex, plane, elements);
    exec();
    return FApplied;
}

// Control signals end up here, also those raised while values are loaded. The FLoading counter
// keeps the latter from passing as user edits.
void TCADSetupFormBase::ChangeValue()
{
    if (FLoading == 0)
        FApply->setEnabled(true);
}

// Returns false only during loading, which keeps OK from closing the dialog. With nothing to save
// it still returns true, so OK closes without touching the document.
bool TCADSetupFormBase::ApplyChanges()
{
    if (FLoading > 0)
        return false;
    if (FApply->isEnabled()) {
        // The document must hold the new values before ApplyValues runs, because OnApply and the
        // document's listeners are told there.
        SaveValues();
        ApplyValues();
        FApplied = true;
    }
    return true;
}

// OnApply depends on pending edits, whereas the listeners are notified whenever a document is set.
void TCADSetupFormBase::ApplyValues()
{
    if (FApply->isEnabled() && OnApply)
        OnApply(this);
    if (FDocument)
        FDocument->NotifyListeners(3);
}

void TCADSetupFormBase::Setup(int, TCADShowElements)
{
    // A counter rather than a flag, so that loads may nest. It is lowered on the exception path
    // too; otherwise edits would no longer enable Applica and OK would no longer close the form.
    ++FLoading;
    try {
        LoadValues();
    } catch (...) {
        --FLoading;
        throw;
    }
    --FLoading;
}

void TCADSetupFormBase::ClickOk()
{
    if (ApplyChanges())
        accept();
}

void TCADSetupFormBase::ClickApply()
{
    if (ApplyChanges()) {
        // Reads the values back so the controls show what the document now holds. The raised
        // counter keeps this reload from counting as a new edit.
        ++FLoading;
        LoadValues();
        --FLoading;
    }
    // Comes after ApplyChanges, which treats a disabled button as nothing to save.
    FApply->setEnabled(false);
}

// ---------------------------------------------------------------- "Impostazioni del disegno"

TCADSetupForm::TCADSetupForm(QWidget *parent) : TCADSetupFormBase(parent)
{
    auto *v = new QVBoxLayout(Body());
    v->setContentsMargins(0, 0, 0, 0);
    FPages = new QTabWidget;
    v->addWidget(FPages);
    // Shared by the controls that need no repaint; those feeding a preview have their own
    // handlers, which also call update().
    auto changed = [this] { ChangeValue(); };

    // Limits.
    auto *limits = new QWidget;
    auto *lg = new QGroupBox("Limiti del disegno");
    auto *grid = new QGridLayout(lg);
    grid->addWidget(new QLabel("Origine degli assi:"), 1, 0);
    grid->addWidget(new QLabel("Dimensioni:"), 2, 0);
    const char *axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        // The labels are kept because Setup renames the first two and hides the third when a plane
        // is edited.
        FAxisLabels[size_t(i)] = new QLabel(axes[i]);
        FAxisLabels[size_t(i)]->setAlignment(Qt::AlignCenter);
        grid->addWidget(FAxisLabels[size_t(i)], 0, i + 1);
        FOrigin[size_t(i)] = Edit(2);
        // A size has a lower limit of 0, while an origin may be negative.
        FSize[size_t(i)] = Edit(2, 0);
        grid->addWidget(FOrigin[size_t(i)], 1, i + 1);
        grid->addWidget(FSize[size_t(i)], 2, i + 1);
        connect(FOrigin[size_t(i)], &QDoubleSpinBox::valueChanged, this, changed);
        connect(FSize[size_t(i)], &QDoubleSpinBox::valueChanged, this, changed);
    }
    FUMOrigin = new QLabel;
    FUMSize = new QLabel;
    grid->addWidget(FUMOrigin, 1, 4);
    grid->addWidget(FUMSize, 2, 4);
    (new QVBoxLayout(limits))->addWidget(lg);
    static_cast<QVBoxLayout *>(limits->layout())->addStretch();
    // The order of the addTab calls fixes the page numbers 0 to 3, which Setup uses for visibility
    // and callers pass as the start page.
    FPages->addTab(limits, "Limiti");

    // Snap and grid.
    auto *sg = new QWidget;
    auto *sgl = new QVBoxLayout(sg);
    FSnapCheck = new QCheckBox("Snap");
    FSnapGroup = new QGroupBox;
    auto *sf = new QHBoxLayout(FSnapGroup);
    sf->addWidget(new QLabel("Intervallo:"));
    FSnapEdit = Edit(1, 0);
    sf->addWidget(FSnapEdit);
    FUMSnap = new QLabel;
    sf->addWidget(FUMSnap);
    sf->addStretch();
    FGridCheck = new QCheckBox("Griglia");
    FGridGroup = new QGroupBox;
    auto *gf = new QFormLayout(FGridGroup);
    auto *gsRow = new QHBoxLayout;
    FGridEdit = Edit(1, 0);
    FUMGrid = new QLabel;
    gsRow->addWidget(FGridEdit);
    gsRow->addWidget(FUMGrid);
    gf->addRow("Spaziatura:", gsRow);
    FGridType = new QComboBox;
    // The item order matters: LoadValues and SaveValues take index 1 as gtLine and index 0 as
    // gtDot.
    FGridType->addItems({"Puntini", "Griglia"});
    gf->addRow("Tipo:", FGridType);
    FGridColor = new TCADColorBox;
    gf->addRow("Colore:", FGridColor);
    for (QWidget *w : {static_cast<QWidget *>(FSnapCheck), static_cast<QWidget *>(FSnapGroup),
                       static_cast<QWidget *>(FGridCheck), static_cast<QWidget *>(FGridGroup)})
        sgl->addWidget(w);
    sgl->addStretch();
    FPages->addTab(sg, "Snap e Griglia");
    connect(FSnapCheck, &QCheckBox::toggled, this, changed);
    connect(FGridCheck, &QCheckBox::toggled, this, changed);
    connect(FSnapEdit, &QDoubleSpinBox::valueChanged, this, changed);
    connect(FGridEdit, &QDoubleSpinBox::valueChanged, this, changed);
    connect(FGridType, &QComboBox::currentIndexChanged, this, changed);
    connect(FGridColor, &QComboBox::currentIndexChanged, this, changed);

    // Object snap.
    auto *os = new QWidget;
    auto *osl = new QVBoxLayout(os);
    FOSnapCheck = new QCheckBox("Snap ad oggetto");
    osl->addWidget(FOSnapCheck);
    auto *kinds = new QGroupBox("Modalità di snap ad oggetto");
    auto *kg = new QGridLayout(kinds);
    // Must follow the order of the snap kinds counted up from ohtEnd, since the marker, LoadValues
    // and SaveValues find a kind as ohtEnd + i.
    const char *names[] = {"Fine", "Medio", "Centro", "Quadrante", "Perpendicolare", "Vicino"};
    for (int i = 0; i < 6; ++i) {
        FKinds[size_t(i)] = new QCheckBox(QString::fromUtf8(names[i]));
        // Each kind's marker, red on black, on the left of its check box.
        const int kind = ohtEnd + i;
        // The kind is captured by value, because the callback runs long after the loop has ended.
        FMarkers[size_t(i)] = new TCADPreviewBox(20, 20, [kind](QPainter &p, const QRect &r) {
            p.fillRect(r, Qt::black);
            p.setPen(QPen(Qt::red, 2));
            PaintOSnapMarker(p, kind, 9, 9, 5);
        });
        // Fills three rows, then a second pair of columns: i = 4 gives row 1, with the marker in
        // column 2 and the check box in column 3.
        kg->addWidget(FMarkers[size_t(i)], i % 3, (i / 3) * 2);
        kg->addWidget(FKinds[size_t(i)], i % 3, (i / 3) * 2 + 1);
        connect(FKinds[size_t(i)], &QCheckBox::toggled, this, changed);
    }
    osl->addWidget(kinds);
    auto *ap = new QGroupBox("Dimensione apertura di snap ad oggetto");
    FTolerance = new QSlider(Qt::Horizontal);
    // The slider clamps what it is given, so a stored tolerance of 30 would load as 24. The
    // largest square just fits the preview: around centre 26 it spans 2 to 50 of 54 pixels.
    FTolerance->setRange(4, 24);
    FAperturePreview = new TCADPreviewBox(54, 54, [this](QPainter &p, const QRect &r) {
        p.fillRect(r, Qt::white);
        const QPoint c = r.center();
        p.setPen(QPen(ToQColor(8421504), 1));
        p.drawLine(r.left(), c.y(), r.right(), c.y());
        p.drawLine(c.x(), r.top(), c.x(), r.bottom());
        const int h = FTolerance->value();
        p.setPen(QPen(Qt::black, 2));
        p.drawPolygon(QPolygon({c + QPoint(-h, -h), c + QPoint(h, -h), c + QPoint(h, h), c + QPoint(-h, h)}));
    });
    auto *apl = new QHBoxLayout(ap);
    apl->addWidget(FTolerance);
    apl->addWidget(FAperturePreview);
    osl->addWidget(ap);
    auto *par = new QGroupBox("Impostazioni parametri snap ad oggetto");
    auto *pf = new QFormLayout(par);
    pf->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FOSnapColor = new TCADColorBox;
    FRectSize = new QSlider(Qt::Horizontal);
    // At 20 the square spans 2 to 42 around centre 22 of the 46 pixel preview.
    FRectSize->setRange(2, 20);
    FMarkerSizePreview = new TCADPreviewBox(46, 46, [this](QPainter &p, const QRect &r) {
        // FPageColor is created further down with the options page. That works because this
        // callback runs at paint time, after the constructor has finished.
        p.fillRect(r, ToQColor(FPageColor->Color()));
        const QPoint c = r.center();
        const int h = FRectSize->value();
        p.setPen(QPen(ToQColor(FOSnapColor->Color()), 2));
        p.drawPolygon(QPolygon({c + QPoint(-h, -h), c + QPoint(h, -h), c + QPoint(h, h), c + QPoint(-h, h)}));
    });
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(FRectSize);
    sizeRow->addWidget(FMarkerSizePreview);
    FOSnapControlColor = new TCADColorBox;
    pf->addRow("Colore contrassegno:", FOSnapColor);
    pf->addRow("Dimensioni contrassegno:", sizeRow);
    pf->addRow("Colore contrassegno punti di controllo:", FOSnapControlColor);
    osl->addWidget(par);
    osl->addStretch();
    FPages->addTab(os, "Snap ad oggetto");
    connect(FOSnapCheck, &QCheckBox::toggled, this, changed);
    connect(FTolerance, &QSlider::valueChanged, this, [this] {
        ChangeValue();
        FAperturePreview->update();
    });
    connect(FRectSize, &QSlider::valueChanged, this, [this] {
        ChangeValue();
        FMarkerSizePreview->update();
    });
    connect(FOSnapColor, &QComboBox::currentIndexChanged, this, [this] {
        ChangeValue();
        FMarkerSizePreview->update();
    });
    connect(FOSnapControlColor, &QComboBox::currentIndexChanged, this, changed);

    // Options.
    auto *op = new QWidget;
    auto *og = new QGroupBox("Altri parametri");
    auto *of = new QFormLayout(og);
    auto *stepRow = new QHBoxLayout;
    FStepAngle = new QSpinBox;
    // Whole degrees only; 0 stands for switched off, as the label beside the field says.
    FStepAngle->setRange(0, 360);
    stepRow->addWidget(FStepAngle);
    stepRow->addWidget(new QLabel("[°]   (0 = non attivo)"));
    of->addRow("Intervallo snap angolare:", stepRow);
    FPageColor = new TCADColorBox;
    of->addRow("Colore sfondo pagina:", FPageColor);
    (new QVBoxLayout(op))->addWidget(og);
    static_cast<QVBoxLayout *>(op->layout())->addStretch();
    FPages->addTab(op, "Opzioni");
    connect(FStepAngle, &QSpinBox::valueChanged, this, changed);
    // The page colour is the background of the marker size preview on another page, so that box
    // has to be repainted as well.
    connect(FPageColor, &QComboBox::currentIndexChanged, this, [this] {
        ChangeValue();
        FMarkerSizePreview->update();
    });
    // Runs last because it writes to labels on several pages, which must exist by then.
    UpdateUnitLabels();
}

QWidget *TCADSetupForm::MarkerPreview(int i) const { return FMarkers[size_t(i)]; }
QWidget *TCADSetupForm::AperturePreview() const { return FAperturePreview; }
QWidget *TCADSetupForm::MarkerSizePreview() const { return FMarkerSizePreview; }

int TCADSetupForm::VisiblePageCount() const
{
    int n = 0;
    // isTabVisible yields a bool, which adds 1 for a visible page and 0 for a hidden one.
    for (int i = 0; i < FPages->count(); ++i)
        n += FPages->isTabVisible(i);
    return n;
}

void TCADSetupForm::UpdateUnitLabels()
{
    // An empty unit clears the labels instead of showing bare brackets; "mm" becomes "[mm]".
    const QString t = LabelUM().isEmpty() ? QString() : "[" + LabelUM() + "]";
    for (QLabel *l : {FUMOrigin, FUMSize, FUMSnap, FUMGrid})
        l->setText(t);
}

// Lets the base load the values first, then hides whatever the caller did not ask for. Hiding a
// page does not keep SaveValues from writing its controls back, so hidden ones must be loaded too.
void TCADSetupForm::Setup(int pageIndex, TCADShowElements e)
{
    TCADSetupFormBase::Setup(pageIndex, e);
    FPages->setTabVisible(0, e & ShowBit(vePageSetup));
    // Snap and grid share this page, so it stays while either is wanted; the halves are hidden
    // separately below.
    FPages->setTabVisible(1, (e & ShowBit(veSnap)) || (e & ShowBit(veGrid)));
    FPages->setTabVisible(2, e & ShowBit(veOSnap));
    FPages->setTabVisible(3, e & ShowBit(veOptions));
    const bool grid = e & ShowBit(veGrid), snap = e & ShowBit(veSnap);
    FGridCheck->setVisible(grid);
    FGridGroup->setVisible(grid);
    FSnapCheck->setVisible(snap);
    FSnapGroup->setVisible(snap);
    // A page number that is out of range or belongs to a hidden page leaves the current page as it
    // is.
    if (pageIndex >= 0 && pageIndex < FPages->count() && FPages->isTabVisible(pageIndex))
        FPages->setCurrentIndex(pageIndex);
    // Two coordinates in a plane: the Z edits go, the labels name the plane's axes.
    const bool planar = FPlane != nullptr;
    FAxisLabels[2]->setVisible(!planar);
    FOrigin[2]->setVisible(!planar);
    FSize[2]->setVisible(!planar);
    if (planar) {
        const auto t = FPlane->PlaneType();
        // YZ gives Y and Z, XY gives X and Y, and other plane types give X and Z.
        FAxisLabels[0]->setText(t == TCADPlaneType::planeYZ ? "Y" : "X");
        FAxisLabels[1]->setText(t == TCADPlaneType::planeXY ? "Y" : "Z");
    } else {
        // Puts the names back in case the form was last prepared with a plane.
        FAxisLabels[0]->setText("X");
        FAxisLabels[1]->setText("Y");
    }
}

// Fills the controls from the document. The setters raise change signals, so callers must have
// raised FLoading, as Setup and ClickApply do.
void TCADSetupForm::LoadValues()
{
    const TBox r = FDocument->Range();
    const TVector3 size = VectorSub(r.Max, r.Min);
    if (FPlane) {
        const TVector2 o = FPlane->WorldToPlane(r.Min);
        // The size is projected on the plane's axes: a range of 100 x 50 x 20 seen in a plane with
        // axes X and Z shows 100 and 20.
        const TVector2 s{VectorDot(size, FPlane->Axis1()), VectorDot(size, FPlane->Axis2())};
        FOrigin[0]->setValue(o.X), FOrigin[1]->setValue(o.Y);
        FSize[0]->setValue(s.X), FSize[1]->setValue(s.Y);
    } else
        for (int i = 0; i < 3; ++i) {
            FOrigin[size_t(i)]->setValue(i == 0 ? r.Min.X : i == 1 ? r.Min.Y : r.Min.Z);
            FSize[size_t(i)]->setValue(i == 0 ? size.X : i == 1 ? size.Y : size.Z);
        }
    // Background and grid belong to a device, not the document, so without an active device these
    // controls keep their state.
    if (TCADDevice *d = FDocument->ActiveDevice()) {
        FPageColor->SetColor(d->BackgroundColor());
        FGridCheck->setChecked(d->Grid().Visible());
        FGridColor->SetColor(d->Grid().Color().Color);
        FGridEdit->setValue(d->Grid().Size());
        FGridType->setCurrentIndex(d->Grid().GridType() == gtLine ? 1 : 0);
    }
    FStepAngle->setValue(int(FDocument->StepAngle));
    FSnapCheck->setChecked(FDocument->SnapToGrid());
    FSnapEdit->setValue(FDocument->SnapSize);
    const TCADOSnapParams &p = FDocument->OSnapParams();
    FOSnapCheck->setChecked(p.Enabled());
    for (int i = 0; i < 6; ++i)
        FKinds[size_t(i)]->setChecked(p.AllowOSnap() & OSnapBit(static_cast<TOSnapHitTest>(ohtEnd + i)));
    FOSnapColor->SetColor(p.Color());
    FOSnapControlColor->SetColor(p.ControlColor());
    FRectSize->setValue(p.RectSize());
    FTolerance->setValue(p.Tollerance());
}

// Writes the controls back to the document and its devices. The range goes first, since the zoom
// check below works on the new range.
void TCADSetupForm::SaveValues()
{
    // Turns text still being typed in the focused number field into its value, so that a
    // half-finished entry is not missed.
    if (QWidget *f = focusWidget())
        if (auto *e = qobject_cast<QAbstractSpinBox *>(f))
            e->interpretText();
    TVector3 origin, size;
    if (FPlane) {
        origin = FPlane->PlaneToWorld({FOrigin[0]->value(), FOrigin[1]->value()});
        size = VectorAdd(VectorScale(FPlane->Axis1(), FSize[0]->value()), VectorScale(FPlane->Axis2(), FSize[1]->value()));
        // Points taken back at elevation 0; the range keeps its depth across the plane.
        const TBox r = FDocument->Range();
        const TVector3 n = FPlane->Normal();
        // Puts back the part of the old range along the normal, which the two fields cannot show.
        // With normal Z and a range from Z = 5 to 25, origin gains 5 and size gains 20. This
        // relies on a normal of unit length.
        origin = VectorAdd(origin, VectorScale(n, VectorDot(r.Min, n)));
        size = VectorAdd(size, VectorScale(n, VectorDot(VectorSub(r.Max, r.Min), n)));
    } else {
        origin = {FOrigin[0]->value(), FOrigin[1]->value(), FOrigin[2]->value()};
        size = {FSize[0]->value(), FSize[1]->value(), FSize[2]->value()};
    }
    FDocument->SetRange(TBox{origin, VectorAdd(origin, size)});
    // With scroll limits on, the view is zoomed anew when a corner of the range lies inside the
    // window, at least 2 pixels from its edges. In an 800 x 600 client area that means X from 2 to
    // 798 and Y from 2 to 598.
    if ((FDocument->InputLimitTypes & ltScroll) && FDocument->ActiveDevice()) {
        TCADDevice *d = FDocument->ActiveDevice();
        auto inside = [d](const TVector3 &p) {
            const TPoint c = d->WorldToClient(p);
            return c.X >= 2 && c.Y >= 2 && c.X <= d->ClientWidth() - 2 && c.Y <= d->ClientHeight() - 2;
        };
        if (inside(FDocument->Range().Min) || inside(FDocument->Range().Max))
            d->ExecuteZoom(d->DefaultZoomType);
    }
    // Writes the background and grid settings to one device; GridChanged comes last so that it
    // follows all the grid setters.
    auto canvas = [this](TCADDevice *d) {
        d->SetBackgroundColor(FPageColor->Color());
        d->Grid().SetGridType(FGridType->currentIndex() == 1 ? gtLine : gtDot);
        // The colour list holds no alpha, so the grid colour is written as opaque.
        d->Grid().SetColor(TCADColor{FGridColor->Color(), 255});
        d->Grid().SetSize(FGridEdit->value());
        d->Grid().SetVisible(FGridCheck->isChecked());
        d->GridChanged();
    };
    // Editing in a plane changes the active device alone; otherwise the settings go to every
    // device of the document.
    if (FPlane) {
        if (FDocument->ActiveDevice())
            canvas(FDocument->ActiveDevice());
    } else
        for (int i = 0; i < FDocument->GetDeviceCount(); ++i)
            canvas(FDocument->GetDevice(i));
    FDocument->StepAngle = FStepAngle->value();
    FDocument->SetSnapToGrid(FSnapCheck->isChecked());
    FDocument->SnapSize = FSnapEdit->value();
    TCADOSnapParams p;
    // Starts from the document's current parameters, because the setters below cover only what the
    // dialog shows.
    p.Assign(FDocument->OSnapParams());
    p.SetEnabled(FOSnapCheck->isChecked());
    TOSnapHitTests allow = 0;  // only the six kinds shown here: custom kinds are not kept
    for (int i = 0; i < 6; ++i)
        if (FKinds[size_t(i)]->isChecked())
            allow |= OSnapBit(static_cast<TOSnapHitTest>(ohtEnd + i));
    // Replaces the whole mask, so clearing the six boxes stores 0 even if FOSnapCheck is on.
    p.SetAllowOSnap(allow);
    p.SetColor(FOSnapColor->Color());
    p.SetControlColor(FOSnapControlColor->Color());
    p.SetRectSize(FRectSize->value());
    p.SetTollerance(FTolerance->value());
    // Handed over in one call once complete, so the document does not see a half-changed set.
    FDocument->SetOSnapParams(p);
}

// Returns a callable that builds a new form for each call, so no control state carries over
// between runs. The parent is captured as a plain pointer and must outlive the callable. The
// result is that of Execute: true once changes were applied.
TCADSetupFormRunner CADSetupFormRunner(QWidget *parent)
{
    return [parent](TCADDocument *doc, int page, const TCADPlane *plane, TCADShowElements e, const QString &um) {
        TCADSetupForm form(parent);
        // Set before Execute, which blocks until the dialog is closed.
        form.SetLabelUM(um);
        return form.Execute(doc, page, plane, e);
    };
}

} // namespace kelvo::cad
