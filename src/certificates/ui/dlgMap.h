#pragma once
// The dialog in which the user finds the building on the map and sets its
// position with a double click. It works without the map services too (no
// key set, no network): the caller's coordinates, a search text that is a
// coordinate pair and a double click on the graticule all give positions.

#include "certificates/MapCoordinates.h"
#include "certificates/MapServices.h"
#include "lib/util/Variant.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kelvo::certificates::ui {

class TMapControl;
class TMapNetwork;

class TMapForm : public QDialog {
    Q_OBJECT
public:
    // The services as the program settings give them.
    explicit TMapForm(QWidget *parent = nullptr);
    TMapForm(const TMapSettings &settings, QWidget *parent);
    ~TMapForm() override;

    // Shows the dialog on the caller's position (Null: none); True when the
    // user confirmed a position with OK.
    bool Execute(const Variant &longitude, const Variant &latitude);
    // What Execute does before the dialog shows.
    void Start(const Variant &longitude, const Variant &latitude);
    // The pushpin's position, after Execute answered True.
    TGeoLocation GetLocation() const { return location_; }
    void SetLocation(const TGeoLocation &location);

    TMapServiceState ServiceState() const { return state_; }
    TMapNetwork *Network() const { return network_; }

    QFrame *pnlTop;
    QLabel *lbSearch;
    QLineEdit *edSearch;
    QLabel *lbView;
    QComboBox *cbView;
    QLabel *lbInfo;
    TMapControl *MapControl;
    QFrame *pnlBottom;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QTimer *Timer;

private:
    void MapControlDblClick(const TGeoLocation &location);
    void edSearchChange();
    void TimerTimer();
    void GeoCodingResponse(quint64 request, bool ok, bool unreachable, const QString &body);
    void cbViewPropertiesEditValueChanged();
    void ServiceUnreachable();
    void ShowInfo();

    TMapNetwork *network_;
    TMapServiceState state_ = TMapServiceState::Available;
    // True while a search's answer is awaited (it only moves the map), False
    // while the caller's position is being located (its answer places the pin).
    bool searching_ = false;
    // The user placed the pin: a late answer about the caller's position leaves it.
    bool placedByUser_ = false;
    bool hasLocation_ = false;
    TGeoLocation location_;
};

} // namespace kelvo::certificates::ui
