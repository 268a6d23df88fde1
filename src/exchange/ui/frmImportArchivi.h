#pragma once
// The choice of the previous version's archives to import, and the progress
// of the copy row by row (a turning mark on the kind being copied, a tick on
// those done); then the import command of the document window.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class QTableWidget;
class QTimer;

namespace kelvo::framework {
class TDocsManager;
}

namespace kelvo::exchange::ui {

class TSelezioneArchiviForm : public QDialog {
    Q_OBJECT
public:
    enum TStato { Inattivo, InCorso, Fatto };
    struct TArchivio {
        std::string Testo;
        bool Scelto = true;
        int Chiave = 0;
        TStato Stato = Inattivo;
    };

    explicit TSelezioneArchiviForm(QWidget *parent = nullptr);

    // Adds a row, ticked.
    TArchivio &AddArchive(const std::string &testo, int chiave);
    bool IsSelected(int chiave) const;
    // The job runs in a worker thread once OK is pressed; it calls Avanza
    // after each ticked kind. True when the job ran to its end; what it
    // raised passes on after the window has closed.
    bool Execute(const std::string &caption, const std::function<void()> &job);
    // The running row is done, the next ticked one runs (from any thread).
    void Avanza();

    const std::vector<TArchivio> &Archivi() const { return archivi_; }
    QTableWidget *Grid() const { return grid_; }
    QPushButton *OkButton() const { return ok_; }
    QPushButton *SelectAllButton() const { return tutti_; }
    QPushButton *SelectNoneButton() const { return nessuno_; }
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Riempi();
    void AggiornaControlli();
    void Seleziona(bool scelto);
    void AvanzaQui();
    void Termina();
    void Disegna(int riga);
    void Ok();

    std::vector<TArchivio> archivi_;
    QTableWidget *grid_;
    QPushButton *ok_, *annulla_, *tutti_, *nessuno_;
    QWidget *barra_;
    QTimer *timer_;
    std::function<void()> job_;
    std::exception_ptr errore_;
    bool running_ = false, completato_ = false;
    int corrente_ = -1, fotogramma_ = 0;
};

// The command: finds the previous version, lets the user choose, copies and
// confirms; the messages of a missing version or archive.
void ImportaArchiviPrecedenti(framework::TDocsManager &manager, QWidget *parent);

} // namespace kelvo::exchange::ui
