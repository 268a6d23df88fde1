#include "archives/ui/ScreenTipController.h"

#include <QApplication>
#include <QStyle>

namespace kelvo::archives::ui {

QString ScreenTipHtml(const QString &Title, const QString &Text, const QString &Picture)
{
    // Line breaks only: the program's hints are drawn by the HTML label, which
    // knows bold words and breaks but no paragraphs.
    QString html = QStringLiteral("<qt><b>") + Title.toHtmlEscaped() + QStringLiteral("</b>");
    if (!Text.isEmpty()) {
        QString t = Text.toHtmlEscaped();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QChar('\n'), QStringLiteral("<br>"));
        html += QStringLiteral("<br>") + t;
    }
    if (!Picture.isEmpty()) html += QStringLiteral("<br><img src=\"") + Picture.toHtmlEscaped() + QStringLiteral("\">");
    return html + QStringLiteral("</qt>");
}

TScreenTipHolder::TScreenTipHolder(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ScreenTipHolder"));
    ApplyIcon();
}

void TScreenTipHolder::SetControl(QWidget *control)
{
    if (control_ && control_ != control) control_->setToolTip(QString());
    control_ = control;
    ApplyPlacement();
    ApplyTip();
}

void TScreenTipHolder::SetPosition(TScreenTipHolderPosition position)
{
    position_ = position;
    ApplyPlacement();
}

void TScreenTipHolder::SetPopupType(TScreenTipPopupType type)
{
    popupType_ = type == TScreenTipPopupType::ptCustom && glyph_.isNull() ? TScreenTipPopupType::ptInfo : type;
    ApplyIcon();
}

void TScreenTipHolder::SetGlyph(const QPixmap &glyph)
{
    glyph_ = glyph;
    popupType_ = glyph_.isNull() ? TScreenTipPopupType::ptInfo : TScreenTipPopupType::ptCustom;
    ApplyIcon();
}

void TScreenTipHolder::SetScreenTip(const QString &title, const QString &text, const QString &picture)
{
    title_ = title;
    text_ = text;
    picture_ = picture;
    ApplyTip();
}

void TScreenTipHolder::ApplyIcon()
{
    QPixmap p = glyph_;
    if (popupType_ != TScreenTipPopupType::ptCustom || p.isNull()) {
        const QStyle::StandardPixmap sp = popupType_ == TScreenTipPopupType::ptHelp
                                              ? QStyle::SP_MessageBoxQuestion
                                              : QStyle::SP_MessageBoxInformation;
        p = QApplication::style()->standardIcon(sp).pixmap(12, 12);
    }
    setPixmap(p);
    setFixedSize(p.isNull() ? QSize(12, 12) : p.size());
    ApplyPlacement();
}

void TScreenTipHolder::ApplyPlacement()
{
    if (position_ != TScreenTipHolderPosition::spRight || !control_ || control_->parentWidget() != parentWidget()) return;
    const QRect c = control_->geometry();
    move(c.x() + c.width() + 4, c.y() + (c.height() - height()) / 2);
}

void TScreenTipHolder::ApplyTip()
{
    const QString html = title_.isEmpty() && text_.isEmpty() ? QString() : ScreenTipHtml(title_, text_, picture_);
    setToolTip(html);
    if (control_) control_->setToolTip(html);
}

void SetScreenTip(TScreenTipHolder *Holder, const QString &Title, const QString &Text)
{
    if (Holder) Holder->SetScreenTip(Title, Text);
}

} // namespace kelvo::archives::ui
