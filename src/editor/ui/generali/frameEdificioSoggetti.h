#pragma once
// The subjects page (tree kind 106) of the project: client, designers,
// directors and the certificate's technician, each taken from or stored
// into the subjects archive; and the declaration of conformity page (143)
// with the designers' registration.

#include "document/dmDocument.h"
#include "framework/ui/framePageBase.h"

#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvo::framework::ui {
class TArchiveFormBase;
}

namespace kelvo::editor::ui {

// The subjects archive window, made by the archive's own code for an owner;
// without it the import buttons are hidden.
using TCreaArchivioSoggetti = std::function<framework::ui::TArchiveFormBase *(QWidget *owner)>;
void RegistraArchivioSoggetti(TCreaArchivioSoggetti Crea);

class TEdificioSoggettiFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioSoggettiFrame(QWidget *owner = nullptr);
    TEdificioSoggettiFrame(document::TDocument &Document, QWidget *owner = nullptr);
    ~TEdificioSoggettiFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    struct TRigaSoggetto {
        int Tag;
        std::string Campo;
        QLabel *Didascalia;
        QWidget *Editor;
        QPushButton *Importa, *Esporta;
    };
    const std::vector<TRigaSoggetto> &Soggetti() const { return soggetti_; }
    QWidget *pnlNumeroTecnicoAPE = nullptr;

    // The buttons' work (tag of the subject).
    void btnImportCommittenteClick(int Tag);
    void btnExportCommittenteClick(int Tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Costruisci();
    // The subject's field takes the archive record's name.
    void ScriviDaArchivio(const std::string &Campo);
    static bool ArchivioPronto();

    document::TDocument *document_ = nullptr;
    std::vector<TRigaSoggetto> soggetti_;
};

class TEdificioRispondenzaFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioRispondenzaFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    QGroupBox *grpProgettista = nullptr, *grpIsolamento = nullptr;
    QLineEdit *edProgettista = nullptr, *edFirmatario = nullptr, *edProgettistaIsolamento = nullptr;

private:
    document::TDocument *document_ = nullptr;
};

} // namespace kelvo::editor::ui
