/*
 * Lets the user choose a position on a map, with a pushpin as the result and OK enabled once a pin
 * exists. Start either pins the caller's coordinates or, without them, only searches for a region
 * to show. Typed text goes through a delay timer and then moves the map, either directly as
 * coordinates or through the network search. Answers arrive later in GeoCodingResponse, where
 * searching_ decides whether they just move the map or also place the pin.
 */
#include "certificates/ui/dlgMap.h"

#include "certificates/ui/MapControl.h"
#include "certificates/ui/MapNetwork.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsDB.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

namespace {

// Zoom level for a single known point; search answers that carry a box are fitted to that box
// instead.
constexpr int kLocatedZoom = 18;
// Where the map opens before any answer: Italy.
const TGeoBox kItalia {36.6, 6.6, 47.1, 18.5};

std::string DecimalSeparator() { return std::string(1, framework::KelvoFormatSettings().DecimalSeparator); }

} // namespace

TMapForm::TMapForm(QWidget *parent) : TMapForm(ReadMapSettings(framework::GetAppConf().GetIniFile()), parent) {}

// The network object exists before the widgets because the initial service state and the map
// control both depend on it. If either tiles or search is unavailable, the state starts as
// NotConfigured.
TMapForm::TMapForm(const TMapSettings &settings, QWidget *parent)
    : QDialog(parent), network_(new TMapNetwork(settings, this))
{
    setWindowTitle(QStringLiteral("Gestione coordinate GIS"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (!network_->TilesAvailable() || !network_->SearchAvailable()) state_ = TMapServiceState::NotConfigured;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTop = new QFrame(this);
    pnlTop->setFixedHeight(49);
    auto *top = new QGridLayout(pnlTop);
    top->setContentsMargins(8, 4, 8, 2);
    top->setVerticalSpacing(2);
    lbSearch = new QLabel(QStringLiteral("Ricerca"), pnlTop);
    edSearch = new QLineEdit(pnlTop);
    edSearch->setPlaceholderText(QStringLiteral("Indirizzo, località o coordinate (es. 43,6171;13,5123)"));
    edSearch->setClearButtonEnabled(true);
    lbSearch->setBuddy(edSearch);
    lbView = new QLabel(QStringLiteral("Vista"), pnlTop);
    cbView = new QComboBox(pnlTop);
    cbView->addItems({QStringLiteral("Strade"), QStringLiteral("Satellite"), QStringLiteral("Mista")});
    // The entries must stay in the order of the TMapView values, since the index is converted to
    // and from that enum.
    cbView->setCurrentIndex(int(TMapView::Mista));
    lbView->setBuddy(cbView);
    lbInfo = new QLabel(pnlTop);
    lbInfo->setAlignment(Qt::AlignCenter);
    top->addWidget(lbSearch, 0, 0);
    top->addWidget(edSearch, 0, 1);
    top->addWidget(lbView, 0, 2);
    top->addWidget(cbView, 0, 3);
    top->addWidget(lbInfo, 1, 0, 1, 4);
    top->setColumnStretch(1, 1);
    layout->addWidget(pnlTop);

    MapControl = new TMapControl(this);
    MapControl->SetNetwork(network_);
    layout->addWidget(MapControl, 1);

    pnlBottom = new QFrame(this);
    pnlBottom->setFixedHeight(38);
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(8, 4, 8, 4);
    bottom->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), pnlBottom);
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Annulla"), pnlBottom);
    // Enter in the search box is no confirmation of a position.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addWidget(pnlBottom);

    Timer = new QTimer(this);
    // One shot per start: the search runs after a full second without further typing.
    Timer->setSingleShot(true);
    Timer->setInterval(1000);
    Timer->setTimerType(Qt::PreciseTimer);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edSearch, &QLineEdit::textChanged, this, &TMapForm::edSearchChange);
    connect(Timer, &QTimer::timeout, this, &TMapForm::TimerTimer);
    connect(cbView, &QComboBox::currentIndexChanged, this, &TMapForm::cbViewPropertiesEditValueChanged);
    connect(MapControl, &TMapControl::LocationDoubleClicked, this, &TMapForm::MapControlDblClick);
    connect(MapControl, &TMapControl::TileFailed, this, [this](bool unreachable) {
        if (unreachable) ServiceUnreachable();
    });
    connect(network_, &TMapNetwork::SearchAnswered, this, &TMapForm::GeoCodingResponse);

    // Set explicitly because the combo box got its index before its signal was connected.
    MapControl->SetView(TMapView::Mista);
    MapControl->ZoomToBox(kItalia);
    resize(807, 661);
    ShowInfo();
}

TMapForm::~TMapForm() = default;

// One missing coordinate counts as no position at all: the map then just moves to the answer for
// "Italia", without a pin. Note the order: the parameters start with longitude, TGeoLocation with
// latitude.
void TMapForm::Start(const Variant &longitude, const Variant &latitude)
{
    if (longitude.IsNullOrEmpty() || latitude.IsNullOrEmpty()) {
        searching_ = true;
        network_->Search(QStringLiteral("Italia"));
        return;
    }
    const TGeoLocation location {db::VarToFloatZero(latitude), db::VarToFloatZero(longitude)};
    // The caller's position needs no service: the pin goes there at once,
    // and the geocoder's answer to "lat;lon", which is that same point, follows.
    searching_ = false;
    MapControl->SetCenter(location);
    MapControl->SetZoomLevel(kLocatedZoom);
    SetLocation(location);
    network_->Search(QString::fromStdString(FormatGeocodeQuery(location)));
}

// OK stays disabled until SetLocation has run, so a True result means that GetLocation holds a
// pinned position.
bool TMapForm::Execute(const Variant &longitude, const Variant &latitude)
{
    Start(longitude, latitude);
    return exec() == QDialog::Accepted;
}

// The pin, the stored position, the OK button and the info line change together here, whether the
// position comes from the caller, the geocoder or a double click.
void TMapForm::SetLocation(const TGeoLocation &location)
{
    location_ = location;
    hasLocation_ = true;
    MapControl->SetPushpin(location);
    btnOk->setEnabled(true);
    ShowInfo();
}

void TMapForm::ShowInfo()
{
    // A null pointer tells MapInfoText that no position is set yet, so the default location_ is
    // not shown as a real one.
    lbInfo->setText(QString::fromStdString(MapInfoText(hasLocation_ ? &location_ : nullptr, DecimalSeparator(), state_)));
}

// Only Available can turn into Unreachable. NotConfigured is kept, and repeated tile failures
// after the first change nothing.
void TMapForm::ServiceUnreachable()
{
    if (state_ != TMapServiceState::Available) return;
    state_ = TMapServiceState::Unreachable;
    ShowInfo();
}

void TMapForm::MapControlDblClick(const TGeoLocation &location)
{
    // Set before the pin moves and not cleared afterwards, so a pending answer about the caller's
    // position cannot override the user's choice.
    placedByUser_ = true;
    SetLocation(location);
}

// Each edit restarts the wait: changes at 0, 400 and 900 ms lead to one search at about 1900 ms.
void TMapForm::edSearchChange()
{
    Timer->stop();
    Timer->start();
}

void TMapForm::TimerTimer()
{
    Timer->stop();
    // The earlier request is dropped even when the box is now empty, since its answer would belong
    // to text no longer there.
    network_->CancelSearch();
    const QString text = edSearch->text().trimmed();
    if (text.isEmpty()) return;
    TGeoLocation location;
    // Text such as "43,6171;13,5123" is tried as coordinates first; only text that does not parse
    // goes to the geocoder.
    if (TryParseCoordinatePair(text.toStdString(), location)) {
        // A coordinate pair needs no service; like any search it only moves the map.
        MapControl->SetCenter(location);
        MapControl->SetZoomLevel(kLocatedZoom);
        searching_ = false;
        return;
    }
    searching_ = true;
    network_->Search(text);
}

// Handles answers to both kinds of request: typed or regional searches, and the lookup of the
// caller's own position.
void TMapForm::GeoCodingResponse(quint64, bool ok, bool, const QString &body)
{
    // The flag is read and cleared before any early return, so a failed or empty answer does not
    // leave a search marked as pending.
    const bool searching = searching_;
    searching_ = false;
    if (!ok) {
        // A failed request (no connection, or a refusal) changes nothing on
        // the map; the line tells that the service is not reachable.
        ServiceUnreachable();
        return;
    }
    const TGeocodeAnswer answer = ParseGeocodeAnswer(body.toStdString());
    // An answer without results leaves the map and the pin as they are, and does not count as a
    // service failure.
    if (!answer.Succeeded || answer.Locations.empty()) return;
    const TGeocodeLocation &first = answer.Locations.front();
    // Only the first result is used. Its box, when present, sets the zoom to suit the size of the
    // place; otherwise the current zoom stays. The pin is not touched.
    if (searching) {
        MapControl->SetCenter(first.Point);
        if (first.HasBox) MapControl->ZoomToBox(first.Box);
        return;
    }
    if (placedByUser_) return;
    MapControl->SetCenter(first.Point);
    MapControl->SetZoomLevel(kLocatedZoom);
    SetLocation(first.Point);
}

void TMapForm::cbViewPropertiesEditValueChanged()
{
    MapControl->SetView(TMapView(cbView->currentIndex()));
    // Takes the keyboard focus off the combo box, where arrow keys would go on switching the view.
    MapControl->setFocus();
}

} // namespace kelvo::certificates::ui
