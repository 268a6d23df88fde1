#pragma once
// The dialog in which the user chooses what of an archive to print: the
// selection or the whole archive, complete sheets or the index.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelvo::reports::ui {

class TInputPrintArchiveBase : public QDialog {
    Q_OBJECT
public:
    explicit TInputPrintArchiveBase(QWidget *parent = nullptr);

    // Caption "Stampa <item word in lower case>"; the selection shows
    // "Tutto l'archivio" when WholeArchive, whose range then cannot change;
    // the print type can change only when the archive has sheets (without
    // them the index is chosen). True when closed with OK.
    bool Execute(const QString &ItemWord, const QString &SelectionText, bool DetailAvailable, bool WholeArchive);
    // What Execute does before the dialog shows.
    void Prepare(const QString &ItemWord, const QString &SelectionText, bool DetailAvailable, bool WholeArchive);
    // "Tutto l'archivio" chosen.
    bool GetWholeArchive() const;
    // "Completa" chosen: one sheet per item.
    bool GetPrintTypeFlag() const;

    QLabel *cxLabel1;
    QLineEdit *edSelElem;
    QGroupBox *rgIntervalloStampa, *rgTipoStampa;
    QRadioButton *rbSelezioneCorrente, *rbTuttoArchivio, *rbCompleta, *rbIndice;
    QPushButton *btnOk, *btnAnnulla;
};

// Makes the archive windows' "Stampa" ask through this dialog (start-up).
void RegisterReportDialogs();

} // namespace kelvo::reports::ui
