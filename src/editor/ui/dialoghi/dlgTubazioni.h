#pragma once
// The pipes of a distribution circuit, edited in a grid over a working copy
// (editor/ReteTubazioni.h) and written back only on OK.

#include "editor/ReteTubazioni.h"

#include <QDialog>
#include <QMimeData>
#include <QPointer>

#include <memory>

class QPushButton;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TArchiveTubazioniForm;

class TTubazioniForm : public QDialog {
    Q_OBJECT
public:
    explicit TTubazioniForm(QWidget *parent = nullptr);
    ~TTubazioniForm() override;

    // Fluido 0 water, 1 air; Servizio 0 heating, 1 hot water, 2 cooling.
    bool Execute(document::TDocument &Documento, const Variant &IDDistribuzione, bool ModoDiametro, int Fluido,
                 int Servizio);
    // Fills the dialog without showing it.
    void Prepara(document::TDocument &Documento, const Variant &IDDistribuzione, bool ModoDiametro, int Fluido,
                 int Servizio);

    void sbInsertClick();
    void sbDeleteClick();
    void btnOkClick();
    // The focused pipe of the pipes archive (import window) as a new row.
    void ImportaDallArchivio();
    // A node dragged from the pipes archive window while it is the current
    // archive window; its drop adds the pipe as the import button does.
    bool AccettaTubazione(const QMimeData *Dati) const;
    bool DropTubazioneDrop(const QMimeData *Dati);
    // The recoverability calculator for a row.
    void CalcolaKrh(int Riga);
    // The grid from the working copy.
    void Carica();

    impianti::TReteTubazioni *Rete() { return rete_.get(); }
    QTableWidget *Grid = nullptr;
    QPushButton *sbInsert = nullptr, *sbDelete = nullptr, *btnOk = nullptr, *btnCancel = nullptr;

    // Grid columns, in order.
    enum Colonna { cDescrizione, cDiametro, cU, cl, cZona, cDirezione, ckrh, cZonaRecupero, cV, cColonne };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RigaGriglia(int r);
    void Aggiorna();
    std::unique_ptr<impianti::TReteTubazioni> rete_;
    QPointer<TArchiveTubazioniForm> archivio_;
    bool loading_ = false;
};

} // namespace kelvo::editor::ui
