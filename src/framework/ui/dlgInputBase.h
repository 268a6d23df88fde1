#pragma once
// The small modal dialogs that ask for the name of a new or renamed tree
// item: the frame (caption, prompt, OK and Annulla), the one-line dialog and
// the subject dialog (surname and name, or one name for a company or category).

#include "lib/util/Variant.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kelvo::framework::ui {

enum class TEditCharCase { Normal, Upper, Lower };

class TInputFormBase : public QDialog {
    Q_OBJECT
public:
    explicit TInputFormBase(QWidget *parent = nullptr);

    QPushButton *btnOk;
    QPushButton *btnAnnulla;
    QWidget *pnlDescrizione;
    QLabel *Label1;

    bool Execute() { return exec() == QDialog::Accepted; }
    virtual QString GetValue() = 0;
    // Kind is the tree level of the item; Width 0 keeps the dialog's width.
    virtual void Prepare(const QString &caption, const QString &prompt, int kind, const std::vector<Variant> &values,
                         TEditCharCase charCase, int width, int maxLength);
    void Prepare(const QString &caption, const QString &prompt, int kind, TEditCharCase charCase, int width,
                 const QString &value, int maxLength);
    // The warning OK gave last (empty when it closed the dialog).
    const QString &LastWarning() const { return lastWarning_; }

protected:
    virtual void btnOkClick();
    // Shows the warning; the dialog stays open.
    void Warn(const QString &text);
    QVBoxLayout *Body;

private:
    QString lastWarning_;
};

} // namespace kelvo::framework::ui
