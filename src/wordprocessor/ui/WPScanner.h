#pragma once
// Pictures from a scanner through SANE. The library is loaded at run time,
// so that the program starts without it. The steps: the library, its
// initialisation, the choice of a device, the device opened, then a small
// window with the device's resolution and mode where every "Acquisisci"
// hands one frame to the caller; closing it unloads everything. A step that
// fails shows its warning, unloads what was loaded and aborts silently.

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QComboBox;
class QPushButton;

namespace kelvo::wp {

inline constexpr const char *kScanLibraryMissing = "Libreria di scansione non installata";
inline constexpr const char *kScanInitFailed = "Impossibile caricare il source manager dello scanner";
inline constexpr const char *kScanOpenFailed = "Impossibile caricare il driver dello scanner selezionato";
inline constexpr const char *kScanStartFailed = "Interfaccia dello scanner selezionato non disponibile";

// The SANE library and the device in use (one at a time in the program).
class TSaneSession {
public:
    static TSaneSession &Instance();
    // The file loaded (test switch: another name, e.g. one that is missing).
    static void SetLibraryName(const std::string &name);

    bool Load();
    bool IsLoaded() const { return lib_ != nullptr; }
    bool Init();
    bool IsInitialised() const { return initialised_; }
    QStringList Devices();
    bool Open(const QString &device);
    bool IsOpen() const { return handle_ != nullptr; }
    // The device's options offered by the window; empty when it has none.
    QStringList Modes();
    QString Mode();
    void SetMode(const QString &mode);
    int Resolution();
    void SetResolution(int dpi);
    // One frame; a null image (and the error) when the scan cannot start or
    // its data cannot be read. Read on a worker thread.
    QImage Acquire(QString &error, bool &startFailed);
    // Closes the device, then the library's session, then the library.
    void CloseDevice();
    void Unload();

private:
    TSaneSession() = default;
    void *Symbol(const char *name);
    int FindOption(const char *name);

    void *lib_ = nullptr;
    bool initialised_ = false;
    void *handle_ = nullptr;
};

// The acquisition window: resolution, mode, "Acquisisci" and "Chiudi".
class TWPScanWindow : public QDialog {
    Q_OBJECT
public:
    TWPScanWindow(QWidget *owner, TSaneSession &session, std::function<void(const QImage &)> onFrame);
    // One frame acquired and handed over; false (after closing the window)
    // when the acquisition cannot start.
    bool Acquire();

    QComboBox *cbResolution, *cbMode;
    QPushButton *btnAcquire, *btnClose;

private:
    TSaneSession &session_;
    std::function<void(const QImage &)> onFrame_;
};

class TWPScanner {
public:
    // The steps above; each acquired frame goes to onFrame.
    static void Run(QWidget *owner, const std::function<void(const QImage &)> &onFrame);
    // The device chosen among the SANE devices; empty when cancelled.
    static QString ChooseDevice(QWidget *owner, const QStringList &devices);
};

} // namespace kelvo::wp
