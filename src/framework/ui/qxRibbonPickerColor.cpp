/*
 * Fills a colour drop-down menu from a TqxColorPickerModel and hands the user's choices back to
 * it. Menu entries, swatches and the colour dialog call the model's Choose methods, and the model
 * answers through three callbacks that rebuild the swatches, set and click the linked button, or
 * refresh the check marks. Rebuild creates the swatch buttons and ends in ShowState, which copies
 * the model's selection onto the widgets. The helpers at the top turn a TColor into the images
 * used for entries, swatches and the glyph.
 */
#include "framework/ui/qxRibbonPickerColor.h"

#include "framework/ui/qxBarButtonColor.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <cmath>

namespace kelvo::framework::ui {

QColor ToQColor(TColor c)
{
    // The two named values are caught before the split into channels: clNone becomes fully
    // transparent, and clWindowText is plain black whatever the palette says.
    if (c == clNone) return QColor(Qt::transparent);
    if (c == clWindowText) return QColor(Qt::black);
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

QImage SwatchImage(TColor color, int size, const TSwatchBorders &borders)
{
    QImage img(size, size, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the fill is needed for clNone too.
    img.fill(color == clNone ? QColor(Qt::transparent) : ToQColor(color));
    QPainter p(&img);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    // Last pixel row and column: a 16-pixel swatch has its right and bottom borders at 15.
    const int m = size - 1;
    if (borders.Left) p.drawLine(0, 0, 0, m);
    if (borders.Top) p.drawLine(0, 0, m, 0);
    if (borders.Right) p.drawLine(m, 0, m, m);
    if (borders.Bottom) p.drawLine(0, m, m, m);
    return img;
}

namespace {

int ScaledGlyphSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // 16 pixels at 96 dpi, so 20 at 120 dpi and 24 at 144; with no screen 96 is assumed.
    return int(std::lround(16 * dpi / 96.0));
}

} // namespace

TqxRibbonColorPickerPopup::TqxRibbonColorPickerPopup(QWidget *parent) : QMenu(parent)
{
    autoAction_ = addAction(QIcon(QPixmap::fromImage(SwatchImage(clBlack, 16))), QStringLiteral("Automatico"));
    autoAction_->setCheckable(true);
    gallery_ = new QWidget(this);
    galleryAction_ = new QWidgetAction(this);
    galleryAction_->setDefaultWidget(gallery_);
    addAction(galleryAction_);
    noColorAction_ = addAction(QIcon(QPixmap::fromImage(SwatchImage(clNone, 16))), QStringLiteral("Nessun colore"));
    noColorAction_->setCheckable(true);
    moreSeparator_ = addSeparator();
    moreAction_ = addAction(QStringLiteral("Altri colori..."));
    auto *layout = new QVBoxLayout(gallery_);
    layout->setContentsMargins(4, 4, 4, 4);
    for (int g = 0; g < 4; ++g) {
        headers_[g] = new QLabel(QString::fromUtf8(TqxColorPickerModel::GroupHeader(TColorGroup(g))), gallery_);
        headers_[g]->setStyleSheet(QStringLiteral("font-weight: bold"));
        groupWidgets_[g] = new QWidget(gallery_);
        auto *grid = new QGridLayout(groupWidgets_[g]);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        layout->addWidget(headers_[g]);
        layout->addWidget(groupWidgets_[g]);
    }

    // These listen to triggered, not toggled, so the setChecked calls in ShowState never come back
    // as a choice.
    connect(autoAction_, &QAction::triggered, this, [this] { model_.ChooseAuto(); });
    connect(noColorAction_, &QAction::triggered, this, [this] { model_.ChooseNoColor(); });
    connect(moreAction_, &QAction::triggered, this, [this] { ShowMoreColors(); });
    model_.OnGroupsChanged = [this] { Rebuild(); };
    model_.OnApplyToButton = [this](TColor c) {
        glyph_ = SwatchImage(c, ScaledGlyphSize());
        if (linked_) {
            // The colour must be set before the click, so that whatever the click starts finds the
            // new one. With no linked button only the glyph changes.
            linked_->SetSelectColor(c);
            linked_->click();
        }
    };
    model_.OnColorChanged = [this] {
        // The marks are refreshed first, so an outside listener already sees the new state.
        ShowState();
        if (OnColorChanged) OnColorChanged();
    };
    Rebuild();
}

TqxRibbonColorPickerPopup::~TqxRibbonColorPickerPopup()
{
    // The callbacks capture this and use members declared after model_, which are destroyed before
    // it; clearing them keeps the model from calling into those.
    model_.OnGroupsChanged = nullptr;
    model_.OnApplyToButton = nullptr;
    model_.OnColorChanged = nullptr;
}

void TqxRibbonColorPickerPopup::LinkButton(TqxRibbonColorButton *button) { linked_ = button; }

void TqxRibbonColorPickerPopup::SelectColor(TColor color, bool forced)
{
    model_.SelectColor(color, forced);
    // Refreshed here as well, so the marks are right even if the model reports no change.
    ShowState();
}

void TqxRibbonColorPickerPopup::Rebuild()
{
    const int size = model_.SwatchSize(fontMetrics().height());
    auto *layout = static_cast<QVBoxLayout *>(gallery_->layout());
    layout->setSpacing(model_.GroupSpacing());
    for (int g = 0; g < 4; ++g) {
        // A rebuild may start from a swatch's own clicked signal, through ChooseSwatch, so the old
        // buttons are deleted later rather than under their running handler.
        for (QToolButton *b : swatches_[g]) b->deleteLater();
        swatches_[g].clear();
        auto *grid = static_cast<QGridLayout *>(groupWidgets_[g]->layout());
        const auto &items = model_.Group(TColorGroup(g));
        for (size_t i = 0; i < items.size(); ++i) {
            auto *b = new QToolButton(groupWidgets_[g]);
            b->setCheckable(true);
            b->setAutoRaise(true);
            const TSwatchBorders borders = g == int(TColorGroup::Shades) ? ShadeBorders(int(i)) : TSwatchBorders{};
            b->setIcon(QIcon(QPixmap::fromImage(SwatchImage(items[i].Color, size, borders))));
            b->setIconSize(QSize(size, size));
            b->setToolTip(QString::fromStdString(items[i].Caption));
            b->setAccessibleName(b->toolTip());
            const int index = int(i);
            // The position is captured by value, not the item, because the group's list may
            // change. A click inside an embedded widget does not close the menu by itself, hence
            // close().
            connect(b, &QToolButton::clicked, this, [this, g, index] {
                model_.ChooseSwatch(TColorGroup(g), index);
                close();
            });
            // Row by row: with 10 columns, index 23 goes to row 2, column 3.
            grid->addWidget(b, index / model_.Columns(), index % model_.Columns());
            swatches_[g].push_back(b);
        }
        // An empty group disappears together with its header, even when the model calls it
        // visible.
        const bool visible = model_.GroupVisible(TColorGroup(g)) && !items.empty();
        groupWidgets_[g]->setVisible(visible);
        headers_[g]->setVisible(visible && model_.GroupHeaderVisible(TColorGroup(g)) &&
                                !headers_[g]->text().isEmpty());
    }
    autoAction_->setVisible(model_.ShowAutoColor());
    noColorAction_->setVisible(model_.ShowNoColor());
    moreAction_->setVisible(model_.ShowMoreColor());
    moreSeparator_->setVisible(model_.ShowMoreColor() && model_.MoreColorBeginsGroup());
    ShowState();
}

void TqxRibbonColorPickerPopup::ShowState()
{
    // Copies the model's state without choosing anything. A selection that matches no swatch
    // clears them all.
    autoAction_->setChecked(model_.AutoPressed());
    noColorAction_->setChecked(model_.NoColorPressed());
    const TColorSelection &sel = model_.Selected();
    for (int g = 0; g < 4; ++g)
        for (size_t i = 0; i < swatches_[g].size(); ++i)
            swatches_[g][i]->setChecked(sel.Group == g && sel.Index == int(i));
}

void TqxRibbonColorPickerPopup::ShowMoreColors()
{
    TColor chosen = model_.CurrentColor();
    bool ok = false;
    if (OnShowColorDialog) {
        ok = OnShowColorDialog(model_.CurrentColor(), chosen);
    } else {
        // A cancelled QColorDialog returns an invalid colour.
        const QColor c = QColorDialog::getColor(ToQColor(model_.CurrentColor()), this);
        ok = c.isValid();
        // Packed with red highest: 0x12, 0x34 and 0x56 give 0x123456. Alpha is dropped.
        if (ok) chosen = TColor((c.red() << 16) | (c.green() << 8) | c.blue());
    }
    // A cancelled dialog changes nothing.
    if (ok) model_.ChooseFromDialog(chosen);
}

} // namespace kelvo::framework::ui
