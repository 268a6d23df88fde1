#pragma once
// The update manager's pictures, drawn by the program: the windows' outlines
// (masks), backgrounds, and the clickable images with their hover forms.

#include <QBitmap>
#include <QPixmap>
#include <QString>
#include <QToolButton>

namespace kelvo::upgrade::ui {

// A picture by name ("upgr_exit", "upgr_exit_hot", "tray_bgrn", ...).
QPixmap UpgradePicture(const QString &name, const QSize &size);
// The flag of a culture's country ("it-IT", "de-CH", "es-ES_tradnl"), drawn
// in simplified form; a plain grey field for a country without one here.
QPixmap UpgradeFlag(const QString &culture, const QSize &size);
// A window's outline: a rounded rectangle of the size.
QBitmap UpgradeMask(const QSize &size, int radius);

// A clickable image: its picture, the "_hot" form under the mouse, the
// "_dis" form (when it has one) while disabled.
class TImageButton : public QToolButton {
    Q_OBJECT
public:
    TImageButton(const QString &picture, const QString &hint, QWidget *parent);
    void SetPicture(const QString &picture);
    const QString &Picture() const { return picture_; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refresh();
    QString picture_;
    bool hot_ = false;
};

} // namespace kelvo::upgrade::ui
