#pragma once
// The page of a subject of the subjects archive: the person or company of
// the base page, with its role ("Qualifica") and the fields the role needs:
// a certifier's register, role, notes, declaration and kind; a designer's
// birth and title.

#include "framework/ui/frameSoggettoBase.h"

#include <memory>

class QButtonGroup;
class QGroupBox;

namespace kelvo::framework::ui {
class TqxRichEdit;
}

namespace kelvo::editor::ui {

class TSoggettoFrame : public framework::ui::TSoggettoFrameBase {
    Q_OBJECT
public:
    explicit TSoggettoFrame(QWidget *owner = nullptr);
    ~TSoggettoFrame() override;

    // The role list: "Committente", "Progettista", "Impresa", "Certificatore".
    virtual void FillQualifiche();
    virtual bool IsCertificatore(const db::TDataSet *dataSet);
    virtual bool IsCommittente(const db::TDataSet *dataSet);
    virtual bool IsImpresa(const db::TDataSet *dataSet);
    // The record or its role changed: each panel shown as the role asks.
    void DataSourceDataChange();

    void FlushEdits() override;

    QComboBox *dbcbQualifica = nullptr;
    QGroupBox *pnlCertificatore = nullptr, *pnlProgettista = nullptr;
    QLineEdit *dbedOrdine = nullptr, *dbedRuolo = nullptr, *dbedLuogoNascita = nullptr, *dbedDataNascita = nullptr,
              *dbedTitolo = nullptr;
    framework::ui::TqxRichEdit *dbreInformazioni = nullptr, *dbreDichiarazione = nullptr;
    QButtonGroup *rgTipoCertificatore = nullptr;

private:
    std::unique_ptr<db::TRecordLink> link_;
    framework::ui::TFieldBinding *qualifica_ = nullptr;
    std::vector<framework::ui::TFieldBinding *> testi_;
};

} // namespace kelvo::editor::ui
