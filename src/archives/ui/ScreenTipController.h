#pragma once
// Screen tips: a small information icon beside a field; hovering it, or the
// field it belongs to, shows a two-part tip (bold title, descriptive text,
// optionally a picture) as a rich Qt tooltip. Pages drop a holder beside a
// field and set the texts when they are bound.

#include <QLabel>
#include <QPointer>
#include <QString>

namespace kelvo::archives::ui {

enum class TScreenTipHolderPosition { spNone, spRight };
enum class TScreenTipPopupType { ptCustom, ptHelp, ptInfo };

// The tooltip text of a tip: the title in bold, the text below with its line
// breaks kept, the picture (a resource or file path) after it when given.
// Title and text are plain text: markup in them is shown, never run.
QString ScreenTipHtml(const QString &Title, const QString &Text, const QString &Picture = QString());

class TScreenTipHolder : public QLabel {
    Q_OBJECT
public:
    explicit TScreenTipHolder(QWidget *parent = nullptr);

    QWidget *Control() const { return control_; }
    // The field the tip belongs to: it shows the same tip.
    void SetControl(QWidget *control);
    TScreenTipHolderPosition Position() const { return position_; }
    // spRight places the holder beside its control: 4 pixels to the right,
    // centred vertically (truncating).
    void SetPosition(TScreenTipHolderPosition position);
    TScreenTipPopupType PopupType() const { return popupType_; }
    // ptCustom without a glyph gives ptInfo.
    void SetPopupType(TScreenTipPopupType type);
    void SetGlyph(const QPixmap &glyph);

    QString Title() const { return title_; }
    QString Text() const { return text_; }
    void SetScreenTip(const QString &title, const QString &text, const QString &picture = QString());

private:
    void ApplyIcon();
    void ApplyPlacement();
    void ApplyTip();
    QPointer<QWidget> control_;
    TScreenTipHolderPosition position_ = TScreenTipHolderPosition::spNone;
    TScreenTipPopupType popupType_ = TScreenTipPopupType::ptInfo;
    QPixmap glyph_;
    QString title_, text_, picture_;
};

// SetScreenTip on the holder (nothing for none).
void SetScreenTip(TScreenTipHolder *Holder, const QString &Title, const QString &Text);

} // namespace kelvo::archives::ui
