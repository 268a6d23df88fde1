/*
 * Drives a scanner through SANE functions looked up by name at run time, from the choice of a
 * device to finished QImage frames. One shared session holds the library handle, the initialised
 * flag and the open device, and its calls build on each other: load, initialise, open, then
 * options and acquisition, with unloading in reverse. The acquisition window copies its two boxes
 * into the session at each press, asks it for a frame and passes the picture to the caller's
 * callback. The frame is read on a worker thread while a local event loop runs, so both the
 * session and the window have to cope with events arriving in the middle of a scan.
 */
#include "wordprocessor/ui/WPScanner.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

namespace kelvo::wp {

namespace {

QString WpScanTr(const char *text) { return QCoreApplication::translate("TWPScanner", text); }

// The name lives in a function-local static, so it exists from the first call, whichever of
// SetLibraryName and Load comes first.
std::string &WpScanLibraryName()
{
    static std::string name = "libsane.so.1";
    return name;
}

// EAbort leaves through the caller, so whatever has to be released must be released before this
// call or by a destructor.
[[noreturn]] void WpScanWarnAndAbort(QWidget *owner, const char *text)
{
    framework::ui::MessageDlg(WpScanTr(text), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, owner);
    throw EAbort();
}

// A frame of SANE data to a picture: grey or colour, 1, 8 or 16 bits.
QImage WpScanToImage(const SANE_Parameters &p, const std::vector<uint8_t> &data, int lines)
{
    const int w = p.pixels_per_line, bpl = p.bytes_per_line;
    // A zero or negative size gives a null image, which Acquire turns into a read error.
    if (w <= 0 || lines <= 0 || bpl <= 0) return {};
    QImage img(w, lines, QImage::Format_RGB32);
    for (int y = 0; y < lines; ++y) {
        // Rows are stepped by bytes_per_line and not by the pixel width, because a row can be
        // padded: 10 pixels at 1 bit take 2 bytes, not 10 bits.
        const uint8_t *row = data.data() + size_t(y) * size_t(bpl);
        auto *out = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (p.format == SANE_FRAME_GRAY) {
                int v = 0;
                // The leftmost pixel is the highest bit of its byte. For x = 10 the test reads
                // row[1] with mask 0x80 >> 2 = 0x20.
                if (p.depth == 1) v = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;  // 1 is black
                else if (p.depth == 8) v = row[x];
                else v = reinterpret_cast<const uint16_t *>(row)[x] >> 8;
                out[x] = qRgb(v, v, v);
            } else {
                if (p.depth == 8) out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
                else {
                    const auto *r16 = reinterpret_cast<const uint16_t *>(row);
                    // 16-bit samples are read in the machine's own byte order, as SANE delivers
                    // them, and keep only their high byte: 0xABCD becomes 0xAB.
                    out[x] = qRgb(r16[3 * x] >> 8, r16[3 * x + 1] >> 8, r16[3 * x + 2] >> 8);
                }
            }
        }
    }
    return img;
}

} // namespace

TSaneSession &TSaneSession::Instance()
{
    static TSaneSession session;
    return session;
}

// Takes effect at the next Load that really opens a library; while one is loaded, Load returns
// before looking at the name.
void TSaneSession::SetLibraryName(const std::string &name) { WpScanLibraryName() = name; }

// Gives null both without a library and for a missing name. After a successful Load the names
// checked there resolve, which is why several methods below call their pointers without testing
// them.
void *TSaneSession::Symbol(const char *name) { return lib_ ? dlsym(lib_, name) : nullptr; }

// All or nothing: on success lib_ is set, on failure it is null again, so a caller has nothing to
// unload after a false.
bool TSaneSession::Load()
{
    if (lib_) return true;
    lib_ = dlopen(WpScanLibraryName().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return false;
    // Every entry point used must be there, or the library is not usable.
    for (const char *name : {"sane_init", "sane_exit", "sane_get_devices", "sane_open", "sane_close",
                             "sane_get_option_descriptor", "sane_control_option", "sane_get_parameters",
                             "sane_start", "sane_read", "sane_cancel"})
        if (!Symbol(name)) {
            dlclose(lib_);
            lib_ = nullptr;
            return false;
        }
    return true;
}

// Needs Load first, since without a library the symbol is null and the result is false. A repeated
// call does not initialise SANE again; a failed one leaves the flag false, so Unload skips
// sane_exit.
bool TSaneSession::Init()
{
    if (initialised_) return true;
    auto init = reinterpret_cast<SANE_Status (*)(SANE_Int *, SANE_Auth_Callback)>(Symbol("sane_init"));
    if (!init) return false;
    SANE_Int version = 0;
    initialised_ = init(&version, nullptr) == SANE_STATUS_GOOD;
    return initialised_;
}

QStringList TSaneSession::Devices()
{
    QStringList out;
    auto list = reinterpret_cast<SANE_Status (*)(const SANE_Device ***, SANE_Bool)>(Symbol("sane_get_devices"));
    const SANE_Device **devices = nullptr;
    // SANE_FALSE asks for network devices too, not just local ones. The array belongs to SANE and
    // ends with a null pointer, so the names are copied into the result.
    if (!initialised_ || !list || list(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices) return out;
    for (int i = 0; devices[i]; ++i) out << QString::fromUtf8(devices[i]->name);
    return out;
}

// The previous device is closed before the new one is tried, so after a failure no device is open,
// not even the old one.
bool TSaneSession::Open(const QString &device)
{
    CloseDevice();
    auto open = reinterpret_cast<SANE_Status (*)(SANE_String_Const, SANE_Handle *)>(Symbol("sane_open"));
    if (!initialised_ || !open) return false;
    SANE_Handle h = nullptr;
    const QByteArray name = device.toUtf8();
    if (open(name.constData(), &h) != SANE_STATUS_GOOD || !h) return false;
    handle_ = h;
    return true;
}

// Returns the option's index, or -1 when no device is open or the name is not found. An index of 0
// or more therefore also proves that handle_ and the descriptor function are valid, and the option
// methods rely on that.
int TSaneSession::FindOption(const char *name)
{
    auto describe =
        reinterpret_cast<const SANE_Option_Descriptor *(*)(SANE_Handle, SANE_Int)>(Symbol("sane_get_option_descriptor"));
    if (!handle_ || !describe) return -1;
    // Option 0 holds the number of options, so the search starts at 1 and ends at the first null
    // descriptor. An option may have no name, hence the test before strcmp.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor *d = describe(handle_, i);
        if (!d) return -1;
        if (d->name && std::strcmp(d->name, name) == 0) return i;
    }
}

QStringList TSaneSession::Modes()
{
    QStringList out;
    const int o = FindOption(SANE_NAME_SCAN_MODE);
    auto describe =
        reinterpret_cast<const SANE_Option_Descriptor *(*)(SANE_Handle, SANE_Int)>(Symbol("sane_get_option_descriptor"));
    if (o < 0) return out;
    const SANE_Option_Descriptor *d = describe(handle_, o);
    // The string list is the valid member of the constraint union only for this constraint type;
    // other types give an empty list, and the window then disables its mode box.
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (int i = 0; d->constraint.string_list[i]; ++i) out << QString::fromUtf8(d->constraint.string_list[i]);
    return out;
}

QString TSaneSession::Mode()
{
    const int o = FindOption(SANE_NAME_SCAN_MODE);
    auto control = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Int, SANE_Action, void *, SANE_Int *)>(
        Symbol("sane_control_option"));
    auto describe =
        reinterpret_cast<const SANE_Option_Descriptor *(*)(SANE_Handle, SANE_Int)>(Symbol("sane_get_option_descriptor"));
    if (o < 0) return {};
    // The descriptor gives the size in bytes; one more zeroed byte keeps the text terminated even
    // if the device fills the whole size.
    std::vector<char> value(size_t(std::max(1, describe(handle_, o)->size)) + 1, '\0');
    if (control(handle_, o, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD) return {};
    return QString::fromUtf8(value.data());
}

void TSaneSession::SetMode(const QString &mode)
{
    const int o = FindOption(SANE_NAME_SCAN_MODE);
    auto control = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Int, SANE_Action, void *, SANE_Int *)>(
        Symbol("sane_control_option"));
    if (o < 0 || mode.isEmpty()) return;
    // SANE takes the value through a non-const pointer, so it gets a private copy of the text.
    QByteArray value = mode.toUtf8();
    control(handle_, o, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

int TSaneSession::Resolution()
{
    const int o = FindOption(SANE_NAME_SCAN_RESOLUTION);
    auto control = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Int, SANE_Action, void *, SANE_Int *)>(
        Symbol("sane_control_option"));
    auto describe =
        reinterpret_cast<const SANE_Option_Descriptor *(*)(SANE_Handle, SANE_Int)>(Symbol("sane_get_option_descriptor"));
    if (o < 0) return 0;
    SANE_Word v = 0;
    if (control(handle_, o, SANE_ACTION_GET_VALUE, &v, nullptr) != SANE_STATUS_GOOD) return 0;
    // A fixed-point option stores the value times 65536: 300 dpi arrives as 19660800 and
    // SANE_UNFIX brings it back to 300. Any fraction is cut off.
    return describe(handle_, o)->type == SANE_TYPE_FIXED ? int(SANE_UNFIX(v)) : int(v);
}

void TSaneSession::SetResolution(int dpi)
{
    const int o = FindOption(SANE_NAME_SCAN_RESOLUTION);
    auto control = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Int, SANE_Action, void *, SANE_Int *)>(
        Symbol("sane_control_option"));
    auto describe =
        reinterpret_cast<const SANE_Option_Descriptor *(*)(SANE_Handle, SANE_Int)>(Symbol("sane_get_option_descriptor"));
    if (o < 0 || dpi <= 0) return;
    // The value must be in the option's own type, the reverse of Resolution: 300 is sent as
    // 19660800 to a fixed-point option and as 300 to an integer one.
    SANE_Word v = describe(handle_, o)->type == SANE_TYPE_FIXED ? SANE_FIX(dpi) : SANE_Word(dpi);
    control(handle_, o, SANE_ACTION_SET_VALUE, &v, nullptr);
}

// There are three ways out: a picture; a null image with startFailed set and error empty; or a
// null image with a message in error. The window closes on the second and stays open on the third.
QImage TSaneSession::Acquire(QString &error, bool &startFailed)
{
    error.clear();
    startFailed = false;
    auto start = reinterpret_cast<SANE_Status (*)(SANE_Handle)>(Symbol("sane_start"));
    auto params = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Parameters *)>(Symbol("sane_get_parameters"));
    auto read = reinterpret_cast<SANE_Status (*)(SANE_Handle, SANE_Byte *, SANE_Int, SANE_Int *)>(Symbol("sane_read"));
    auto cancel = reinterpret_cast<void (*)(SANE_Handle)>(Symbol("sane_cancel"));
    if (!handle_) {
        startFailed = true;
        return {};
    }
    SANE_Parameters p {};
    std::vector<uint8_t> data;
    std::atomic<int> outcome {0};  // 0 running, 1 done, 2 start failed, 3 read failed, 4 unsupported
    QEventLoop loop;
    // The queued call below can run after this function has returned, when the worker finished
    // before the loop was entered. The guard is null by then and the call does nothing.
    QPointer<QEventLoop> guard(&loop);
    // The device is read on a worker thread; the window stays responsive.
    std::thread worker([&] {
        int result = 1;
        // The parameters are asked for after the start because SANE guarantees them only from then
        // on; before it they are an estimate.
        if (start(handle_) != SANE_STATUS_GOOD || params(handle_, &p) != SANE_STATUS_GOOD) {
            result = 2;
        } else if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) {
            result = 4;
        } else if (p.format == SANE_FRAME_RGB && p.depth == 1) {
            // One-bit colour is refused here because the conversion treats colour of any depth
            // other than 8 as 16-bit samples.
            result = 4;
        } else {
            std::vector<SANE_Byte> buffer(65536);
            for (;;) {
                SANE_Int n = 0;
                const SANE_Status s = read(handle_, buffer.data(), SANE_Int(buffer.size()), &n);
                if (s == SANE_STATUS_EOF) break;
                if (s != SANE_STATUS_GOOD) {
                    result = 3;
                    break;
                }
                // A read may return fewer bytes than the buffer holds, so only the n received are
                // appended.
                data.insert(data.end(), buffer.begin(), buffer.begin() + n);
            }
        }
        // Reached on every path, failures included: SANE wants the cancel to end a scan before the
        // next one starts on the same handle.
        cancel(handle_);
        // The result is stored before the quit is queued, so a loop that has been left always
        // finds it set.
        outcome = result;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard] {
            if (guard) guard->quit();
        }, Qt::QueuedConnection);
    });
    // The quit is delivered by the event loop itself, so one queued between this test and exec is
    // still handled inside exec and is not lost.
    if (outcome == 0) loop.exec();
    // After the join the worker no longer touches p, data or the device, so they can be used below
    // without a lock.
    worker.join();
    if (outcome == 2) {
        startFailed = true;
        return {};
    }
    if (outcome == 4) {
        error = WpScanTr("Formato dell'immagine non supportato.");
        return {};
    }
    if (outcome == 3 || p.bytes_per_line <= 0) {
        error = WpScanTr("Impossibile leggere l'immagine dallo scanner.");
        return {};
    }
    // The height comes from the bytes received, since a device may not know its line count in
    // advance. An incomplete last row is dropped: 10050 bytes at 100 per line give 100 lines.
    const int lines = int(data.size() / size_t(p.bytes_per_line));
    QImage img = WpScanToImage(p, data, lines);
    // Read back from the device instead of taken from the window, so the picture carries the
    // resolution the device reports.
    const int res = Resolution();
    if (!img.isNull() && res > 0) {
        // Dots per inch become dots per metre, rounded: 300 / 0.0254 = 11811.02, stored as 11811.
        img.setDotsPerMeterX(int(res / 0.0254 + 0.5));
        img.setDotsPerMeterY(int(res / 0.0254 + 0.5));
    }
    if (img.isNull()) error = WpScanTr("Impossibile leggere l'immagine dallo scanner.");
    return img;
}

void TSaneSession::CloseDevice()
{
    if (!handle_) return;
    if (auto close = reinterpret_cast<void (*)(SANE_Handle)>(Symbol("sane_close"))) close(handle_);
    handle_ = nullptr;
}

// The order matters: the device and sane_exit need the library's code, so dlclose comes last. Each
// stage checks its own state, so a second call does nothing.
void TSaneSession::Unload()
{
    CloseDevice();
    if (initialised_)
        if (auto exit = reinterpret_cast<void (*)()>(Symbol("sane_exit"))) exit();
    initialised_ = false;
    if (lib_) dlclose(lib_);
    lib_ = nullptr;
}

// --- window ------------------------------------------------------------------------------

TWPScanWindow::TWPScanWindow(QWidget *owner, TSaneSession &session, std::function<void(const QImage &)> onFrame)
    : QDialog(owner), session_(session), onFrame_(std::move(onFrame))
{
    setObjectName("WPScanWindow");
    setWindowTitle(WpScanTr("Scanner"));
    auto *box = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbResolution = new QComboBox(this);
    cbResolution->setEditable(true);
    for (int dpi : {75, 100, 150, 200, 300, 600}) cbResolution->addItem(QString::number(dpi));
    const int res = session_.Resolution();
    cbResolution->setEditText(res > 0 ? QString::number(res) : QString());
    // Without a readable resolution the box is empty and disabled; the empty text then fails the
    // number conversion in Acquire and nothing is sent to the device.
    cbResolution->setEnabled(res > 0);
    cbMode = new QComboBox(this);
    cbMode->addItems(session_.Modes());
    cbMode->setCurrentText(session_.Mode());
    cbMode->setEnabled(cbMode->count() > 0);
    form->addRow(WpScanTr("Risoluzione (dpi):"), cbResolution);
    form->addRow(WpScanTr("Modalità:"), cbMode);
    box->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAcquire = new QPushButton(WpScanTr("Acquisisci"), this);
    btnAcquire->setDefault(true);
    btnClose = new QPushButton(WpScanTr("Chiudi"), this);
    buttons->addWidget(btnAcquire);
    buttons->addWidget(btnClose);
    box->addLayout(buttons);
    connect(btnAcquire, &QPushButton::clicked, this, [this] { Acquire(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool TWPScanWindow::Acquire()
{
    bool ok = false;
    const int dpi = cbResolution->currentText().toInt(&ok);
    if (ok) session_.SetResolution(dpi);
    if (cbMode->count() > 0) session_.SetMode(cbMode->currentText());
    QString error;
    bool startFailed = false;
    // The session runs an event loop during the scan, so a second click would be delivered and
    // start another scan on the same device; the button stays disabled until the call returns.
    btnAcquire->setEnabled(false);
    const QImage frame = session_.Acquire(error, startFailed);
    btnAcquire->setEnabled(true);
    if (startFailed) {
        framework::ui::MessageDlg(WpScanTr(kScanStartFailed), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok,
                                  this);
        done(QDialog::Rejected);
        return false;
    }
    if (frame.isNull()) {
        framework::ui::MessageDlg(error, framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, this);
        // A frame that could not be read keeps the window open, so the user can try again; only a
        // failed start ends it.
        return true;
    }
    // The callback runs inside a button's click handler, and exceptions must not pass through Qt's
    // event loop, so they are shown here and the window stays usable.
    try {
        if (onFrame_) onFrame_(frame);
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), this);
    }
    return true;
}

// --- steps -------------------------------------------------------------------------------

QString TWPScanner::ChooseDevice(QWidget *owner, const QStringList &devices)
{
    QDialog dialog(owner);
    dialog.setObjectName("WPScanSourceDialog");
    dialog.setWindowTitle(WpScanTr("Seleziona scanner"));
    auto *box = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setObjectName("Devices");
    list->addItems(devices);
    if (!devices.isEmpty()) list->setCurrentRow(0);
    box->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(WpScanTr("Seleziona"));
    buttons->button(QDialogButtonBox::Cancel)->setText(WpScanTr("Annulla"));
    // With no devices the dialog still opens, but it can only be cancelled, which Run treats as no
    // choice.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!devices.isEmpty());
    box->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return {};
    return list->currentItem()->text();
}

void TWPScanner::Run(QWidget *owner, const std::function<void(const QImage &)> &onFrame)
{
    TSaneSession &s = TSaneSession::Instance();
    if (!s.Load()) WpScanWarnAndAbort(owner, kScanLibraryMissing);
    if (!s.Init()) {
        // Unloading comes before the warning, because the warning ends by throwing. After a failed
        // Load this is not needed, as Load has already cleaned up.
        s.Unload();
        WpScanWarnAndAbort(owner, kScanInitFailed);
    }
    // No choice: nothing more; the library stays loaded for the next time.
    const QString device = ChooseDevice(owner, s.Devices());
    if (device.isEmpty()) return;
    if (!s.Open(device)) {
        s.Unload();
        WpScanWarnAndAbort(owner, kScanOpenFailed);
    }
    // Declared before the window, so it is destroyed after it: the window, which holds a reference
    // to the session, is gone before the library is unloaded. It also runs when an exception
    // leaves this function.
    struct Unload {
        TSaneSession &s;
        ~Unload() { s.Unload(); }
    } unload{s};
    TWPScanWindow window(owner, s, onFrame);
    window.exec();
}

} // namespace kelvo::wp
