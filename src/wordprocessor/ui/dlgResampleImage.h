#pragma once
// "Scala immagine": the size and the resampling filter of a picture before
// it enters a text, with a live preview. The dialog owns one resampling
// engine that holds the picture as loaded; every preview and the result are
// new resampled copies of it. The rules live in ResampleImageRules.

#include "wordprocessor/ResampleImage.h"
#include "wordprocessor/ResampleImageRules.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QByteArray;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
class TqxSpinEdit;
} // namespace kelvo::framework::ui

namespace kelvo::wordprocessor::ui {

class TResampleImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TResampleImageForm(QWidget *Owner = nullptr);
    ~TResampleImageForm() override;

    // The recommended maximum size in cm; a value not above 0 sets none.
    void SetMaxSize(double WidthCm, double HeightCm);
    // A BMP, JPEG or PNG file's bytes; an empty one changes nothing. A
    // picture that cannot be read raises EWarning.
    void LoadFromStream(const QByteArray &Stream);
    void LoadGraphic(const QImage &Graphic);
    bool ExceedsLimits() const { return FRules.ExceedsLimits(); }
    void CalculateOptimum(bool SelectFilter);
    // Shows the dialog modally with the cm in Decimals places; Optimize
    // starts from the optimum size. True when closed with "Ok".
    bool Execute(int Decimals, bool Optimize);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(int Decimals, bool Optimize);
    // The picture at the requested size with the chosen filter; nullptr for
    // a zero size or no picture. The caller owns it.
    std::unique_ptr<TResampleEngine::TBitmapEx> GetResult() const;

    uint8_t GetFilterKind() const;
    TSize GetPixelSize() const { return FRules.GetPixelSize(); }
    const TResampleImageRules &Rules() const { return FRules; }
    // The picture the preview shows (null when cleared).
    const QImage &PreviewImage() const { return FPreview; }

    void btnOKClick();
    void btnPreviewClick();
    void btnOptimizeClick();

    framework::ui::TqxCurrencyEdit *edSrcWidthMM, *edSrcHeightMM, *edSrcWidth, *edSrcHeight, *edSrcMem, *edMem;
    QCheckBox *cbFixRatio, *cbPreviewAuto;
    framework::ui::TqxSpinEdit *edWidthMM, *edHeightMM, *edWidth, *edHeight;
    QComboBox *cbUM, *cbFilterType;
    QToolButton *btnOptimize, *btnPreview, *btnZoom;
    QLabel *imPreview;
    QPushButton *btnOK, *btnCancel;
    QTimer *PreviewTimer;

protected:
    void resizeEvent(QResizeEvent *Event) override;

private:
    void ShowSourceInfo();
    void UpdateSizeControls();
    void SelectFilter(uint8_t Kind);
    void RestartPreviewTimer();
    void SizeEdited(TResampleImageRules::TSizeEdit Which);
    void cbFixRatioChanged();
    void cbUMChanged();
    void cbPreviewAutoClick();
    void btnZoomClick();
    void ShowPreview();

    std::unique_ptr<TResampleEngine> FEngine;
    TResampleImageRules FRules;
    int FUpdateCount = 0;
    QImage FPreview;
};

} // namespace kelvo::wordprocessor::ui
