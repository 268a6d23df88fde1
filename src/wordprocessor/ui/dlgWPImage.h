#pragma once
// "Layout immagine" (wrapping, distance from the text, position and size of
// a picture) and "Ritaglia immagine" (its cropping). The picture model
// collects the changes while the dialog is open and writes them when it
// closes with OK; "Annulla" drops them and leaves the picture as it was.

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxSpinEdit;
}

namespace kelvo::wp {

class TTEImage;

class TWPImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TWPImageForm(QWidget *owner = nullptr);

    bool ExecuteLayout(TTEImage *image);
    bool ExecuteCrop(TTEImage *image);

    // What the Execute operations do around the modal loop: Open shows the
    // picture's values (its update bracket then open), Close ends it (OK
    // keeps the changes, otherwise they are dropped).
    void OpenLayout(TTEImage *image);
    void OpenCrop(TTEImage *image);
    bool Close(bool ok);

    // The wrap kind a box stands for (0 in line, 1 in front, 2 behind,
    // 3 top and bottom, 4 square) and the one shown as chosen.
    QToolButton *WrapBox(int code) const { return wrapBoxes_[size_t(code)]; }
    int ShownWrap() const { return shownWrap_; }
    void ChooseWrap(int code);

    QTabWidget *pageControl;
    QWidget *tsDisposizione, *tsDimensione, *tsRitaglia;
    framework::ui::TqxSpinEdit *edDistanza, *edLeft, *edTop, *edHeight, *edWidth, *edCropLeft, *edCropRight,
        *edCropTop, *edCropBottom;
    QCheckBox *cbRatio;
    QPushButton *btnOk, *btnCancel;

private:
    void Open(TTEImage *image, const QString &caption);
    void ShowSize();
    void ShowWrapButtons();
    void FieldChanged(framework::ui::TqxSpinEdit *field);

    TTEImage *image_ = nullptr;
    std::array<QToolButton *, 5> wrapBoxes_ {};
    int shownWrap_ = 0;
    int updateCount_ = 0;
    bool open_ = false;
};

} // namespace kelvo::wp
