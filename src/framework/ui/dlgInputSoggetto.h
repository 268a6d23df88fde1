#pragma once
// The input dialog of a subject: surname and name of a natural person, or
// the one name of a company or of a category.

#include "framework/ui/dlgInputBase.h"

class QCheckBox;
class QLineEdit;

namespace kelvo::framework::ui {

class TInputFormSoggetto : public TInputFormBase {
    Q_OBJECT
public:
    explicit TInputFormSoggetto(QWidget *parent = nullptr);
    QCheckBox *cbPersonaFisica;
    QLineEdit *edCognome;
    QWidget *pnlNome;
    QLabel *lblNome;
    QLineEdit *edNome;

    using TInputFormBase::Prepare;
    // The name box and the check box only for an item (kind above 1).
    void Prepare(const QString &caption, const QString &prompt, int kind, const std::vector<Variant> &values,
                 TEditCharCase charCase, int width, int maxLength) override;
    // Surname and name with the name box shown, else the surname box.
    QString GetValue() override;
    QString GetCognome() const;
    QString GetNome() const;
    bool IsPersonaFisica() const;
    bool NameVisible() const { return nameVisible_; }

protected:
    void btnOkClick() override;

private:
    void UpdateName();
    bool itemKind_ = true;
    bool nameVisible_ = true;
};

} // namespace kelvo::framework::ui
