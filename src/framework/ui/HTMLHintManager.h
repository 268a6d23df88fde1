#pragma once
// Tooltips drawn with the HTML label: the program's hints may carry the
// label's small HTML (bold words, line breaks). InstallHTMLHints makes every
// tooltip of the application one of these.

#include <QPointer>
#include <QString>
#include <QWidget>

class QApplication;

namespace kelvo::framework::ui {

class THTMLLabel;

class THTMLHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit THTMLHintWindow(QWidget *parent = nullptr);

    // The label laid out with the hint at the width and shrunk to its text;
    // answers its size plus 6 px across and 2 px down.
    QSize CalcHintRect(const QString &hint, int maxWidth);
    // Shows the hint with its top left corner at the point (screen coordinates).
    void ActivateHint(const QPoint &at, const QString &hint, int maxWidth);

    THTMLLabel *Label() const { return label_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    THTMLLabel *label_;
};

// Where a hint of that size shows for the mouse at the cursor: below and to
// the right of it, moved left and above the cursor where the screen's
// available area would cut it.
QPoint HintPosition(const QPoint &cursor, const QSize &size, const QRect &available);

// Replaces the application's tooltips with THTMLHintWindow (once).
void InstallHTMLHints(QApplication &application);
// The window showing the current hint, when one is up.
THTMLHintWindow *CurrentHTMLHint();

} // namespace kelvo::framework::ui
