#pragma once
// The about box: what the program is and what it runs on. The texts of its
// labels are made by the functions below, which need no window.

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

namespace kelvo::framework::ui {

// "Versione <major>.<minor><.third> <Beta> (Build <fourth>)   [dd-mmm-yy]": the
// third part with its "." only when it is there and not "0"; "Beta" for a
// pre-release build, else nothing; the date of the program file.
QString AboutVersionText(const QString &fileVersion, bool preRelease, const QDate &fileDate);
// The free space of a volume in MB (-1 when unreadable): from 1024 MB on in
// GB with two decimals, else in MB, Italian separators.
QString AboutDiskText(const QString &volume, double freeMegabytes);
// Below 20 MB free the disk line is red.
bool AboutDiskIsLow(double freeMegabytes);
// A drive root such as "C:\" shows as its letter; any other volume (a mount
// point here) as it is, since its case matters.
QString AboutVolumeName(const QString &rootPath);
// "Memoria disponibile: ###.### MB" of the available memory in bytes.
QString AboutMemoryText(uint64_t bytes);
// "Processore: <name>", or "Processore: non rilevato" without one.
QString AboutProcessorText(const QString &name);
// "Versione documento: <high>.<low>" of a document version.
QString AboutDocumentVersionText(uint16_t version);

// The memory available for programs in bytes ("MemAvailable" of the text of
// /proc/meminfo), 0 when the text has none.
uint64_t AvailableMemoryOf(const QByteArray &meminfo);
// The processor's name from the text of /proc/cpuinfo ("model name", else
// "Model" or "Processor"); empty when the text names none.
QString ProcessorNameOf(const QByteArray &cpuinfo);

// What the system tells: the available memory (0 when unreadable), the
// processor's name (empty when unreadable), the free space for the user of
// the volume of a folder in MB (-1 when unreadable) and that volume's root.
uint64_t SystemAvailableMemory();
QString SystemProcessorName();
double FreeDiskMegabytes(const QString &folder, QString *rootPath = nullptr);

namespace AboutFormTexts {
inline constexpr const char *SiteFailed = "Impossibile collegarsi al sito %1.";
inline constexpr const char *MailFailed = "Impossibile inviare una mail al sito %1.";
} // namespace AboutFormTexts

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Fills the labels; the development text goes below them.
    void Prepare(const QString &developmentText);

    QLabel *ImgSopra, *ImgLaterale;
    QLabel *LabVersion, *LabName, *LabCopyryght, *LabWinVer, *LabMem, *LabDisk, *LabProc;
    QLabel *LabVersioneArchivi, *LabVersioneDocumento, *LabSviluppo, *LabWWW, *LabEmail;
    QPushButton *BitBtnClose, *btnCredits;

    void OpenSite();
    void SendMail();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kelvo::framework::ui
