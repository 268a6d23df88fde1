#pragma once
// The pages that edit the people and firms named on a Lombardy certificate:
// an owner, the building's administrator or the third party responsible
// (TSoggettoAPEFrame), and the certifier (TSoggettoCertificatoreFrame). A
// page edits the columns of one record of the dialog's copy, named by a
// suffix; it imports a subject from the user's subjects archive and exports
// its own into it.

#include "certificates/lombardia/AttestatoPrestazioneLombardia.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::framework {
class TDocsManager;
}

namespace kelvo::certificates::ui {

class TSoggettoAPEFrame : public QWidget {
    Q_OBJECT
public:
    explicit TSoggettoAPEFrame(QWidget *parent = nullptr);

    // The record edited and the suffix of its columns; nullptr: nothing.
    void Bind(lombardia::TAttestatoPrestazioneLombardia *Model, lombardia::TRigaLombardia *Riga,
              const std::string &Suffisso);
    // Shows the record's values again.
    virtual void Refresh();
    // The kind of the record under the page means a person.
    virtual bool IsPersonaFisica() const;
    // Fills the page's fields from a record of the subjects archive (the
    // kind, the country and the certifier's codes are not imported).
    virtual void ImportFromArchive(const db::TDataSet &Archivio);
    // Appends the page's subject to the user's archive; answers its name.
    virtual std::string ExportToArchive(framework::TArchiveSoggetti &Archivio);

    QComboBox *dbcbTipo;
    QLineEdit *dbedCognome, *dbedNome, *dbedCodFiscale, *dbedPartitaIVA, *dbedIndirizzo, *dbedCivico, *dbedCAP,
        *dbedCitta, *dbedProvincia, *dbedStato, *dbedTelefono;
    QLabel *lblCognome, *lblNome, *lblCodFiscale, *lblPartitaIVA;
    QLabel *reqCognome, *reqCodFiscale, *reqPartitaIVA;
    QList<QLabel *> reqIndirizzo;
    QPushButton *btnImportSoggetto, *btnExportSoggetto;
    // Where "Esporta" finds the user's subjects archive.
    framework::TDocsManager *Manager = nullptr;

    // Shown when the user changes the kind (and after Refresh).
    void dbcbTipoPropertiesEditValueChanged();

protected:
    // The kinds of the combo, (ID, text).
    virtual const std::vector<lombardia::TVoceLombardia> &SubjectKinds() const;
    // The kind shown for the record (the certifier's empty kind shows as 2).
    virtual Variant KindShown() const;
    void FillSubjectKinds();
    std::string Colonna(const std::string &Nome) const { return Nome + suffisso_; }
    Variant Valore(const std::string &Colonna) const;
    void Imposta(const std::string &Colonna, const Variant &Valore);
    void Lega(QLineEdit *Edit, const std::string &Nome);
    void btnImportSoggettoClick();
    void btnExportSoggettoClick();

    QGridLayout *grid_;
    lombardia::TAttestatoPrestazioneLombardia *model_ = nullptr;
    lombardia::TRigaLombardia *riga_ = nullptr;
    std::string suffisso_;
    bool filling_ = false;
    std::vector<std::pair<QLineEdit *, std::string>> legami_;
};

class TSoggettoCertificatoreFrame : public TSoggettoAPEFrame {
    Q_OBJECT
public:
    explicit TSoggettoCertificatoreFrame(QWidget *parent = nullptr);

    void Refresh() override;
    bool IsPersonaFisica() const override;
    void ImportFromArchive(const db::TDataSet &Archivio) override;
    std::string ExportToArchive(framework::TArchiveSoggetti &Archivio) override;

    QLineEdit *dbedCodice, *dbedNumero, *dbedMail;
    QComboBox *dbedTitolo, *dbedAlbo;
    QPlainTextEdit *dbedInfo;

protected:
    const std::vector<lombardia::TVoceLombardia> &SubjectKinds() const override;
    Variant KindShown() const override;
};

} // namespace kelvo::certificates::ui
