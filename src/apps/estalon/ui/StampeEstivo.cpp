/*
 * Builds the window that collects the choices for the summer report, has the report written and
 * opens it. The dwelling checkbox fills the dwelling list, the room checkbox and the chosen
 * dwelling together fill the room list, and printing packs the state of the widgets into one
 * options record. The checkbox handlers hang on clicked, which Qt emits for the user's clicks but
 * not for setChecked, so code that ticks a box must also do the handler's work. The file name
 * lives in nomeFile_, which follows the edit through textChanged.
 */
#include "apps/estalon/ui/StampeEstivo.h"

#include "apps/estalon/Messaggi.h"
#include "apps/estalon/RelazioneEstiva.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/ui/EstalonUiLocali.h"
#include "apps/estalon/ui/GraficoCarichi.h"
#include "apps/estalon/ui/Risultati.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelvo::estalon::ui {

TfrmStampe::TfrmStampe(TfrmRisultati &risultati)
    : QDialog(&risultati, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), risultati_(risultati)
{
    setWindowTitle("Maschera per la stampa della relazione");
    auto *layout = new QVBoxLayout(this);
    auto *titolo = new QLabel("Stampe Relazioni del Calcolo Estivo");
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titolo->setFont(f);
    layout->addWidget(titolo);
    layout->addWidget(new QLabel(QString("Definizione dei dati generali e scelta delle informazioni ") +
                                 "\nda visualizzare nella relazione tecnica"));

    auto *progetto = new QGroupBox("Informazioni di progetto");
    auto *modulo = new QFormLayout(progetto);
    auto testo = [&](const char *etichetta) {
        auto *e = new QLineEdit;
        modulo->addRow(etichetta, e);
        return e;
    };
    eCommittente = testo("Committente");
    eUbicazione = testo("Ubicazione Edificio");
    eCodiceProgetto = testo("Codice Progetto");
    eProgettazioneTecnica = testo("Progettazione tecnica");
    eProgettazioneEdile = testo("Progettazione Edile");
    eInstallazione = testo("Installazione");
    layout->addWidget(progetto);

    auto *parti = new QGroupBox("Relazioni di Calcolo Estivo");
    auto *griglia = new QFormLayout(parti);
    cbEdificio = new QCheckBox("Dati Generali Edificio");
    griglia->addRow(cbEdificio);
    cbAlloggio = new QCheckBox("Dati Generali Alloggio");
    ComboAlloggio = new QComboBox;
    ComboAlloggio->setEnabled(false);
    griglia->addRow(cbAlloggio, ComboAlloggio);
    cbAmbienti = new QCheckBox("Dati Generali Ambienti");
    cbAmbienti->setEnabled(false);
    ComboAmbiente = new QComboBox;
    ComboAmbiente->setEnabled(false);
    griglia->addRow(cbAmbienti, ComboAmbiente);
    cbDiagrammi = new QCheckBox("Inserisci diagrammi");
    cbDiagrammi->setChecked(true);
    griglia->addRow(cbDiagrammi);
    layout->addWidget(parti);

    auto *nome = new QGroupBox("Scelta nome file relazione");
    auto *riga = new QHBoxLayout(nome);
    riga->addWidget(new QLabel("Nome file"));
    btnSelDir = new QLineEdit;
    QAction *cartella = btnSelDir->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    riga->addWidget(btnSelDir, 1);
    layout->addWidget(nome);

    auto *bottoni = new QHBoxLayout;
    btnSelezionaTutto = new QPushButton("Seleziona tutto");
    btnStampa = new QPushButton("   Stampa");
    btnChiudi = new QPushButton("  Chiudi");
    bottoni->addWidget(btnSelezionaTutto);
    bottoni->addStretch();
    bottoni->addWidget(btnStampa);
    bottoni->addWidget(btnChiudi);
    layout->addLayout(bottoni);

    // Both places get the name before textChanged is connected; from then on only the edit is
    // written and nomeFile_ follows.
    nomeFile_ = Q(NomeFileRelazioneIniziale());
    btnSelDir->setText(nomeFile_);
    connect(btnSelDir, &QLineEdit::textChanged, this, [this](const QString &t) { nomeFile_ = t; });
    connect(cartella, &QAction::triggered, this, [this] {
        const QString scelta = QFileDialog::getExistingDirectory(this, "Cartella della relazione",
                                                                 Q(DatiEdificio.CartellaDocumenti));
        // Cancelling gives an empty string and keeps the name. A chosen folder replaces the whole
        // name: /tmp/estivo gives /tmp/estivo/relazione.rtf, whatever file name was typed before.
        if (scelta.isEmpty()) return;
        btnSelDir->setText(QDir(scelta).filePath("relazione.rtf"));
    });
    connect(cbAlloggio, &QCheckBox::clicked, this, [this] { cbAlloggioClick(); });
    connect(cbAmbienti, &QCheckBox::clicked, this, [this] { cbAmbientiClick(); });
    connect(ComboAlloggio, &QComboBox::currentIndexChanged, this, [this] { ComboAlloggioPropertiesChange(); });
    connect(btnSelezionaTutto, &QPushButton::clicked, this, [this] { btnSelezionaTuttoClick(); });
    connect(btnStampa, &QPushButton::clicked, this, [this] { btnStampaClick(); });
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    // QCheckBox has no signal for gaining the focus, so the dialog watches its events.
    cbAmbienti->installEventFilter(this);

    // The opener's process is parented to the results window, so it does not end with this dialog.
    ApriDocumento = [this](const QString &path) { return ApriConIlSistema(path, &risultati_); };
}

// Does not wait for the opener to end: true means only that it started, and a later failure is
// told by the finished handler.
bool ApriConIlSistema(const QString &path, QObject *proprietario)
{
    // The system's opener tells only by its exit code (and on the console)
    // that no program opens the file: the user is told in a window.
    auto *apri = new QProcess(proprietario);
    // Holds its own copy of the path, because it can run after the function has returned.
    const auto nonAperto = [path] {
        MostraMessaggio(TTipoMessaggio::Avviso, "La relazione è stata salvata in " + path.toStdString() +
                                                    ", ma non è stato possibile aprirla: nessun programma del "
                                                    "sistema apre i documenti di questo tipo.");
    };
    QObject::connect(apri, &QProcess::finished, apri, [apri, nonAperto](int codice, QProcess::ExitStatus stato) {
        if (stato != QProcess::NormalExit || codice != 0) nonAperto();
        // Deletion is deferred, since this handler runs inside a signal of the process itself.
        apri->deleteLater();
    });
    apri->start("xdg-open", {path});
    if (apri->waitForStarted()) return true;
    // A process that never started emits no finished signal, so the handler above would not free
    // it; the false result leaves the telling to the caller.
    delete apri;
    return false;
}

bool TfrmStampe::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == cbAmbienti && evento->type() == QEvent::FocusIn) cbAmbientiEnter();
    return QDialog::eventFilter(oggetto, evento);
}

// Refills the dwelling list with nothing selected, so a dwelling must be picked afresh after each
// click. Unticking also drops the room choice, which depends on a dwelling.
void TfrmStampe::cbAlloggioClick()
{
    const bool scelto = cbAlloggio->isChecked();
    ComboAlloggio->setEnabled(scelto);
    // Blocked signals keep ComboAlloggioPropertiesChange from running for passing selections, such
    // as the first item, which Qt selects when it is added to an empty list.
    ComboAlloggio->blockSignals(true);
    ComboAlloggio->clear();
    if (scelto) {
        ComboAmbiente->setCurrentIndex(-1);
        cbAmbienti->setEnabled(true);
        // The list must keep the order of VociAlloggi: the chosen position goes to VociAmbienti
        // and into the report options as the dwelling's index.
        for (const std::string &voce : VociAlloggi()) ComboAlloggio->addItem(Q(voce));
        ComboAlloggio->setCurrentIndex(-1);
    } else {
        cbAmbienti->setEnabled(false);
        cbAmbienti->setChecked(false);
        // Unticking by setChecked does not run cbAmbientiClick, so the room list is disabled and
        // emptied here.
        ComboAmbiente->setEnabled(false);
        ComboAmbiente->clear();
    }
    ComboAlloggio->blockSignals(false);
}

// The list stays empty unless the room box is ticked and a dwelling is selected. With the third
// dwelling chosen the index is 2, and VociAmbienti(2) supplies the items.
void TfrmStampe::RiempiAmbienti()
{
    ComboAmbiente->clear();
    if (cbAmbienti->isChecked() && ComboAlloggio->currentIndex() >= 0)
        for (const std::string &voce : VociAmbienti(ComboAlloggio->currentIndex())) ComboAmbiente->addItem(Q(voce));
    // Adding the first item selected it; -1 takes that back, so a room counts as chosen only when
    // the user picks one.
    ComboAmbiente->setCurrentIndex(-1);
}

void TfrmStampe::cbAmbientiClick()
{
    ComboAmbiente->setEnabled(cbAmbienti->isChecked());
    RiempiAmbienti();
}

void TfrmStampe::cbAmbientiEnter()
{
    // A list at index -1 has an empty current text, so this catches a dwelling box ticked without
    // a dwelling picked.
    if (ComboAlloggio->currentText().isEmpty()) {
        MostraMessaggio(TTipoMessaggio::Informazione, "Selezionare un Alloggio valido!");
        cbAmbienti->setChecked(false);
        ComboAmbiente->setEnabled(false);
    }
}

void TfrmStampe::ComboAlloggioPropertiesChange() { RiempiAmbienti(); }

// Ticks the boxes and runs their handlers by hand. A dwelling box already ticked is left alone,
// since cbAlloggioClick would clear the dwelling chosen in it.
void TfrmStampe::btnSelezionaTuttoClick()
{
    cbEdificio->setChecked(true);
    if (!cbAlloggio->isChecked()) {
        cbAlloggio->setChecked(true);
        cbAlloggioClick();
    }
    // Comes after the dwelling step because cbAlloggioClick is what enables the room box.
    if (cbAmbienti->isEnabled() && !cbAmbienti->isChecked()) {
        cbAmbienti->setChecked(true);
        cbAmbientiClick();
    }
}

TOpzioniStampa TfrmStampe::Opzioni() const
{
    TOpzioniStampa o;
    o.Committente = eCommittente->text().toStdString();
    o.UbicazioneEdificio = eUbicazione->text().toStdString();
    o.CodiceProgetto = eCodiceProgetto->text().toStdString();
    o.ProgettazioneTecnica = eProgettazioneTecnica->text().toStdString();
    o.ProgettazioneEdile = eProgettazioneEdile->text().toStdString();
    o.Installazione = eInstallazione->text().toStdString();
    o.DatiEdificio = cbEdificio->isChecked();
    o.DatiAlloggio = cbAlloggio->isChecked();
    o.DatiAmbienti = cbAmbienti->isChecked();
    o.InserisciDiagrammi = cbDiagrammi->isChecked();
    // Both indexes are -1 when nothing is selected, so they need a test before use as positions.
    o.Alloggio = ComboAlloggio->currentIndex();
    o.Ambiente = ComboAmbiente->currentIndex();
    o.NomeFile = nomeFile_.toStdString();
    return o;
}

void TfrmStampe::btnStampaClick()
{
    // Must come before Opzioni, which reads nomeFile_: setText updates it through textChanged. A
    // name that does not change emits no signal and needs none.
    btnSelDir->setText(Q(NomeFileRelazione(nomeFile_.toStdString())));
    const TOpzioniStampa opzioni = Opzioni();
    // The results window shows the dwelling the report describes.
    if (opzioni.DatiAlloggio && opzioni.Alloggio >= 0) risultati_.SelezionaNodo(ComboAlloggio->currentText().toStdString());
    TGraficoCarichi *grafico = risultati_.GraficoStampa;
    // The callback draws the given points on the hidden chart and saves that one as a bitmap, so
    // the charts on view keep their contents.
    const bool fatta = StampaRelazione(opzioni, CartelleStampaPredefinite(),
                                       [grafico](const std::vector<double> &punti, const std::string &path) {
                                           grafico->Mostra(punti);
                                           grafico->SalvaBitmap(path);
                                       });
    // The opener is tried only once the report is made. An empty ApriDocumento is tested first,
    // because calling it would throw; an empty or failing one leads to the message with the path.
    if (fatta && !(ApriDocumento && ApriDocumento(nomeFile_)))
        MostraMessaggio(TTipoMessaggio::Informazione, "La relazione è stata salvata in " + nomeFile_.toStdString());
}

} // namespace kelvo::estalon::ui
