// The GIS map dialog against a map service on 127.0.0.1, with that service
// stopped, and without a key.

#include "certificates/MapCoordinates.h"
#include "certificates/MapServices.h"
#include "certificates/ui/MapControl.h"
#include "certificates/ui/MapNetwork.h"
#include "certificates/ui/dlgMap.h"
#include "framework/AppConf.h"
#include "framework/KelvoUtils.h"

#include "MapTestServer.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>

using namespace kelvo;
using namespace kelvo::certificates;
using kelvo::certificates::test::TMapTestServer;
using kelvo::certificates::ui::TMapForm;

namespace {

const std::string kKey = "Kv9_zQ3mTt1xR8pLa2Wc+u";
// Both boxes are given as south, west, north, east in degrees, the order in which Place takes them
// too.
const TGeoBox kItaliaAnswer {35.5, 6.0, 47.5, 19.0};
const TGeoBox kAnconaAnswer {43.55, 13.40, 43.65, 13.60};
// The colour of the grid seen where no tile is drawn. The offline tests count its pixels to tell a
// drawn background from an empty one.
const QColor kGraticule(0x9A, 0xA8, 0xB8);

// Polls until done() holds or ms have passed. qWait runs the event loop, which the dialog and the
// server share on this thread; a plain sleep would stop both and no answer could come. The
// condition is tested before the clock, so one that turns true during the last wait still counts.
bool WaitUntil(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// A Qt message handler is a plain function pointer and cannot hold the fixture, so the messages go
// to this variable outside it.
std::vector<std::string> captured;
void Capture(QtMsgType, const QMessageLogContext &, const QString &text) { captured.push_back(text.toStdString()); }

// The location where a box is shown, as the map centres it.
TGeoLocation BoxCentre(const TGeoBox &box, int zoom)
{
    // The middle is taken in pixels, not in degrees, because the projection stretches latitudes
    // towards the pole. In the Mercator pixels that quadkey tiles use, the Italia box centres near
    // 41.8 north, while the mean of 35.5 and 47.5 is 41.5.
    const TWorldPixel nw = LocationToPixel({box.North, box.West}, zoom);
    const TWorldPixel se = LocationToPixel({box.South, box.East}, zoom);
    return PixelToLocation({(nw.X + se.X) / 2, (nw.Y + se.Y) / 2}, zoom);
}

int CountPixels(const QImage &image, const QColor &colour)
{
    // Counts exact matches only, so a pixel blended with the background is left out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
}

// No keyring: the key comes from the settings the test writes.
struct NoKeyring : framework::IServiceKeyStore {
    // Besides reporting itself unavailable, it refuses to store and finds nothing, so the outcome
    // is the same if a caller skips this question. The keyring of the user running the tests is
    // not touched.
    bool Available() override { return false; }
    bool Store(const std::string &, const std::string &) override { return false; }
    std::optional<std::string> Lookup(const std::string &) override { return std::nullopt; }
    bool Forget(const std::string &) override { return false; }
};

// Fixture that runs the dialog against a server in the same process, with its settings in a
// temporary file. SetUp changes state shared by the whole process: key store, settings object,
// permission for plain loopback HTTP, C locale and message handler. TearDown undoes these, so that
// one test does not affect the next.
struct MapDialog : ::testing::Test {
    TMapTestServer server;
    std::string iniPath;
    std::unique_ptr<framework::TAppConf> conf;
    QtMessageHandler previousHandler = nullptr;
    std::string previousLocale;

    void SetUp() override
    {
        framework::SetServiceKeyStore(std::make_unique<NoKeyring>());
        // Must come before Configure: the system picks a free port here, and the addresses written
        // into the settings contain it.
        ASSERT_TRUE(server.Start());
        certificates::testing::AllowLoopbackHttp(true);
        // The process id keeps test processes running at the same time apart. Tests of one process
        // share the name, so the file is removed both before and after.
        iniPath = (std::filesystem::temp_directory_path() /
                   ("kelvo_map_dialog_" + std::to_string(::getpid()) + ".ini"))
                      .string();
        std::filesystem::remove(iniPath);
        conf = std::make_unique<framework::TAppConf>(iniPath);
        // Only a raw pointer is handed over; the fixture keeps ownership and TearDown clears it
        // before conf is destroyed.
        framework::SetAppConf(conf.get());
        Configure(kKey);
        server.Answers["Italia"] = TMapTestServer::Place(41.9, 12.5, kItaliaAnswer.South, kItaliaAnswer.West,
                                                         kItaliaAnswer.North, kItaliaAnswer.East);
        server.Answers["Ancona"] = TMapTestServer::Place(43.6171, 13.5123, kAnconaAnswer.South, kAnconaAnswer.West,
                                                         kAnconaAnswer.North, kAnconaAnswer.East);
        // The server matches the query text exactly, so this answer is found only if the dialog
        // asks with five decimals, points and a semicolon. The box is just 0.0002 degrees high and
        // wide.
        server.Answers["43.61710;13.51230"] = TMapTestServer::Place(43.6171, 13.5123, 43.6170, 13.5122, 43.6172, 13.5124);
        // The program's Italian number format, and the C library's too.
        framework::KelvoFormatSettings().DecimalSeparator = ',';
        // Copied into a string because a later setlocale call may overwrite the text behind the
        // returned pointer.
        previousLocale = std::setlocale(LC_NUMERIC, nullptr);
        // Where this locale is not installed the call returns null and changes nothing; the
        // program's own separator set above still applies.
        std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
        captured.clear();
        previousHandler = qInstallMessageHandler(Capture);
    }
    void TearDown() override
    {
        // Put back first, so that captured no longer grows when its lines are checked below.
        qInstallMessageHandler(previousHandler);
        std::setlocale(LC_NUMERIC, previousLocale.c_str());
        framework::SetAppConf(nullptr);
        framework::SetServiceKeyStore(nullptr);
        certificates::testing::AllowLoopbackHttp(false);
        std::filesystem::remove(iniPath);
        // Nothing said anywhere carries the key.
        for (const std::string &line : captured) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }

    // The key as written into the settings by hand; without the addresses
    // the map has no service to ask.
    void Configure(const std::string &key, bool addresses = true)
    {
        // A second call replaces what SetUp wrote, but it has to come before the form is opened.
        // Empty addresses stand for a service that is not configured.
        conf->GetIniFile().WriteString(kMapSection, kMapKey, key);
        conf->GetIniFile().WriteString(kMapSection, kMapTileAddress,
                                       addresses ? server.TileTemplate().toStdString() : "");
        conf->GetIniFile().WriteString(kMapSection, kMapLocationAddress,
                                       addresses ? server.LocationTemplate().toStdString() : "");
    }

    // Longitude comes first here and in Start, the reverse of TGeoLocation: Start(13.5123,
    // 43.6171) gives the location {43.6171, 13.5123}.
    std::unique_ptr<TMapForm> Open(const Variant &longitude, const Variant &latitude)
    {
        auto form = std::make_unique<TMapForm>();
        form->Start(longitude, latitude);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // Also true before a search has left, so after typing it has to be combined with a count of
    // the requests or preceded by a wait for one.
    static bool Answered(TMapForm &form) { return form.Network()->PendingSearch() == 0; }
    static std::string Info(TMapForm &form) { return form.lbInfo->text().toStdString(); }
    static void ExpectNear(const TGeoLocation &a, const TGeoLocation &b, double tolerance = 1e-6)
    {
        EXPECT_NEAR(a.Latitude, b.Latitude, tolerance);
        EXPECT_NEAR(a.Longitude, b.Longitude, tolerance);
    }
};

TEST_F(MapDialog, WithoutCoordinatesItSearchesItalyOnceAndZoomsToTheAnswersBox)
{
    // Only the longitude is missing, yet the pair counts as no position: a latitude alone places
    // no pin.
    auto form = Open(Variant::Null(), Variant(13.5));
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    ASSERT_EQ(server.Searches().size(), 1u);
    EXPECT_EQ(server.Searches()[0].Query, "Italia");
    EXPECT_EQ(server.Searches()[0].Key.toStdString(), kKey);
    EXPECT_FALSE(form->MapControl->Pushpin());
    EXPECT_FALSE(form->btnOk->isEnabled());
    EXPECT_EQ(Info(*form), kMapHint);
    // Computed from the real size of the control, so the expected zoom does not depend on how
    // large the window came out.
    const int zoom = ZoomForBox(kItaliaAnswer, form->MapControl->width(), form->MapControl->height());
    EXPECT_EQ(form->MapControl->ZoomLevel(), zoom);
    ExpectNear(form->MapControl->Center(), BoxCentre(kItaliaAnswer, zoom));
    EXPECT_EQ(form->windowTitle(), "Gestione coordinate GIS");
    EXPECT_EQ(form->cbView->currentText(), "Mista");
}

TEST_F(MapDialog, TheCallersCoordinatesPlaceThePinAtOnceAndAreSentWithAPoint)
{
    TMapForm form;
    // The form is not shown and the event loop has not run, so everything checked before show()
    // comes from Start itself.
    form.Start(Variant(13.5123), Variant(43.6171));
    // Before any answer could come.
    ASSERT_TRUE(form.MapControl->Pushpin());
    ExpectNear(*form.MapControl->Pushpin(), {43.6171, 13.5123});
    EXPECT_EQ(form.MapControl->ZoomLevel(), 18);
    EXPECT_TRUE(form.btnOk->isEnabled());
    EXPECT_EQ(Info(form), "43,61710 13,51230");
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return Answered(form); }));
    ASSERT_EQ(server.Searches().size(), 1u);
    // Points in the request although the label above uses commas and both number formats are
    // Italian.
    EXPECT_EQ(server.Searches()[0].Query, "43.61710;13.51230");
    ExpectNear(form.GetLocation(), {43.6171, 13.5123});
    // The answer's tiny box is not zoomed to: a position given by the caller keeps level 18.
    EXPECT_EQ(form.MapControl->ZoomLevel(), 18);
}

TEST_F(MapDialog, TilesOfTheViewAreFetchedWithTheKeyAndDrawn)
{
    auto form = Open(Variant::Null(), Variant::Null());
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    ASSERT_TRUE(WaitUntil([&] { return form->MapControl->TileCount() >= 4; }));
    for (const auto &tile : server.Tiles()) {
        EXPECT_TRUE(tile.Path.startsWith("/tiles/h")) << tile.Path.toStdString();  // "Mista"
        EXPECT_EQ(tile.Key.toStdString(), kKey);
    }
    // Each point of the view shows the tile that holds it (the tiles come in any order).
    const auto expectedAt = [&](const QPoint &p) {
        // Goes from the screen point to its location, its world pixel and then the tile that holds
        // it. The half pixel aims at the pixel's centre, away from its edges. The server's colour
        // names the tile: x 548, y 380 at zoom 10 give red 36, green 124 and blue 0x6A, so a tile
        // drawn in the wrong place shows.
        const int zoom = form->MapControl->ZoomLevel();
        const TWorldPixel w = LocationToPixel(form->MapControl->LocationAt(QPointF(p) + QPointF(0.5, 0.5)), zoom);
        return certificates::test::TileColour(TileIndex(w.X), TileIndex(w.Y), zoom);
    };
    const QSize size = form->MapControl->size();
    const std::vector<QPoint> points = {{size.width() / 2, size.height() / 2}, {3, 3},
                                        {size.width() - 3, size.height() - 3}, {size.width() / 3, size.height() - 40}};
    EXPECT_TRUE(WaitUntil([&] {
        // Grabbed again on each try, since four tiles may be in while those under these points are
        // still on their way.
        const QImage shot = form->MapControl->grab().toImage();
        for (const QPoint &p : points)
            if (shot.pixelColor(p) != expectedAt(p)) return false;
        return true;
    })) << "zoom " << form->MapControl->ZoomLevel();

    const auto roads = [&] {
        int n = 0;
        for (const auto &tile : server.Tiles()) n += tile.Path.startsWith("/tiles/r");
        return n;
    };
    // Zero before the switch, so the requests counted below come from the change of view and not
    // from opening.
    EXPECT_EQ(roads(), 0);
    form->cbView->setCurrentIndex(0);  // "Strade"
    EXPECT_TRUE(WaitUntil([&] { return roads() >= 4; }));
}

TEST_F(MapDialog, TypingSearchesOnceAPauseAfterTheLastKeyAndOnlyMovesTheMap)
{
    auto form = Open(Variant::Null(), Variant::Null());
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    // Forgets the opening search for Italia, so that the counts below start from the typing.
    server.Requests.clear();
    form->edSearch->setFocus();
    QElapsedTimer sinceLastKey;
    // Restarted at each change of the text, so it measures from the last key and not from the
    // first.
    QObject::connect(form->edSearch, &QLineEdit::textChanged, form.get(), [&] { sinceLastKey.start(); });
    // Six keys 50 ms apart, far closer than the pause, so each one must put the search off again.
    QTest::keyClicks(form->edSearch, "Ancona", Qt::NoModifier, 50);
    QTest::qWait(700);
    EXPECT_TRUE(server.Searches().empty());
    ASSERT_TRUE(WaitUntil([&] { return !server.Searches().empty(); }, 3000));
    // The pause is about a second; 990 leaves a little room for the timers' precision.
    EXPECT_GE(sinceLastKey.elapsed(), 990);
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    // Time for a second search to show itself, if one were wrongly sent.
    QTest::qWait(300);
    ASSERT_EQ(server.Searches().size(), 1u);
    EXPECT_EQ(server.Searches()[0].Query, "Ancona");
    const int zoom = ZoomForBox(kAnconaAnswer, form->MapControl->width(), form->MapControl->height());
    EXPECT_EQ(form->MapControl->ZoomLevel(), zoom);
    ExpectNear(form->MapControl->Center(), BoxCentre(kAnconaAnswer, zoom));
    // A search never places the pin.
    EXPECT_FALSE(form->MapControl->Pushpin());
    EXPECT_FALSE(form->btnOk->isEnabled());
}

TEST_F(MapDialog, AnAnswerWithoutPlacesChangesNothing)
{
    auto form = Open(Variant::Null(), Variant::Null());
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    const TGeoLocation centre = form->MapControl->Center();
    const int zoom = form->MapControl->ZoomLevel();
    form->edSearch->setText("Nessun luogo");
    // Two searches are the opening one and this one. Answered alone would hold at once, during the
    // pause before the request leaves.
    ASSERT_TRUE(WaitUntil([&] { return server.Searches().size() == 2 && Answered(*form); }, 4000));
    ExpectNear(form->MapControl->Center(), centre);
    EXPECT_EQ(form->MapControl->ZoomLevel(), zoom);
    EXPECT_EQ(Info(*form), kMapHint);
}

TEST_F(MapDialog, ADoubleClickPlacesThePinShowsItAndOkGivesIt)
{
    auto form = Open(Variant::Null(), Variant::Null());
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    const QPoint at(200, 150);
    // Taken before the click, so the expected value does not depend on anything the click does to
    // the map.
    const TGeoLocation expected = form->MapControl->LocationAt(at);
    QTest::mouseDClick(form->MapControl, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(form->MapControl->Pushpin());
    ExpectNear(*form->MapControl->Pushpin(), expected);
    EXPECT_EQ(Info(*form), FormatLocationLabel(expected, ","));
    EXPECT_NE(Info(*form).find(','), std::string::npos);
    ASSERT_TRUE(form->btnOk->isEnabled());
    form->btnOk->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ExpectNear(form->GetLocation(), expected);
}

TEST_F(MapDialog, ALateAnswerAboutTheCallersPositionLeavesThePinTheUserPlaced)
{
    TMapForm form;
    form.Start(Variant(13.5123), Variant(43.6171));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Clicked without waiting for the search that Start began; the wait below then lets it finish,
    // and the pin must still be where the user put it.
    QTest::mouseDClick(form.MapControl, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    const TGeoLocation placed = form.GetLocation();
    ASSERT_TRUE(WaitUntil([&] { return Answered(form); }));
    ExpectNear(form.GetLocation(), placed);
}

TEST_F(MapDialog, OfflineTheDialogOpensAtOnceAndWorksForCoordinates)
{
    // Must precede Stop, because a closed server reports port 0.
    server.RememberPort();
    server.Stop();
    QElapsedTimer opening;
    opening.start();
    auto form = Open(Variant(13.5123), Variant(43.6171));
    // Includes showing the window, so opening may not wait for the network to fail.
    EXPECT_LT(opening.elapsed(), 1000);
    // The caller's pin is there without any service.
    ASSERT_TRUE(form->MapControl->Pushpin());
    ExpectNear(*form->MapControl->Pushpin(), {43.6171, 13.5123});
    ASSERT_TRUE(WaitUntil([&] { return form->ServiceState() == TMapServiceState::Unreachable; }));
    EXPECT_EQ(Info(*form), "43,61710 13,51230 (servizio cartografico non raggiungibile)");
    // The failed request changed nothing.
    ExpectNear(form->GetLocation(), {43.6171, 13.5123});
    EXPECT_EQ(form->MapControl->ZoomLevel(), 18);
    // No tiles: the graticule shows.
    EXPECT_EQ(form->MapControl->TileCount(), 0);
    EXPECT_GT(CountPixels(form->MapControl->grab().toImage(), kGraticule), 500);

    // A coordinate pair in the search box moves and zooms there, no pin.
    form->edSearch->setText("43,5;13,4");
    ASSERT_TRUE(WaitUntil([&] { return std::abs(form->MapControl->Center().Latitude - 43.5) < 1e-6; }, 3000));
    ExpectNear(form->MapControl->Center(), {43.5, 13.4});
    EXPECT_EQ(form->MapControl->ZoomLevel(), 18);
    ExpectNear(*form->MapControl->Pushpin(), {43.6171, 13.5123});

    const QPoint at(300, 200);
    const TGeoLocation expected = form->MapControl->LocationAt(at);
    QTest::mouseDClick(form->MapControl, Qt::LeftButton, Qt::NoModifier, at);
    // At level 18 a few hundred pixels are well under 0.01 degrees, so the click lands near the
    // searched point and not near the caller's 43.6171.
    EXPECT_NEAR(expected.Latitude, 43.5, 0.01);
    form->btnOk->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ExpectNear(form->GetLocation(), expected);
}

TEST_F(MapDialog, WithoutTheAddressesNothingIsRequestedAndCoordinatesStillWork)
{
    Configure(kKey, false);
    auto form = Open(Variant::Null(), Variant::Null());
    EXPECT_EQ(form->ServiceState(), TMapServiceState::NotConfigured);
    EXPECT_EQ(Info(*form), std::string(kMapHint) + " (servizio cartografico non configurato)");
    form->edSearch->setText("Ancona");
    // Longer than the typing pause, so a search for the name would have left by now; the empty
    // request list below shows that none did.
    QTest::qWait(1500);
    // A space separates the pair here, where the offline test uses a semicolon; both are read as
    // coordinates.
    form->edSearch->setText("43,5 13,4");
    ASSERT_TRUE(WaitUntil([&] { return std::abs(form->MapControl->Center().Longitude - 13.4) < 1e-6; }, 3000));
    EXPECT_FALSE(form->MapControl->Pushpin());
    QTest::mouseDClick(form->MapControl, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_TRUE(form->btnOk->isEnabled());
    EXPECT_TRUE(server.Requests.empty());
    EXPECT_GT(CountPixels(form->MapControl->grab().toImage(), kGraticule), 500);

    // With a position from the caller the dialog would normally ask about it at once; without
    // addresses that request is not made either.
    TMapForm located;
    located.Start(Variant(13.5123), Variant(43.6171));
    EXPECT_TRUE(located.btnOk->isEnabled());
    QTest::qWait(300);
    EXPECT_TRUE(server.Requests.empty());
}

TEST_F(MapDialog, TheKeyShowsNowhereEvenWhenRequestsFail)
{
    auto form = Open(Variant::Null(), Variant::Null());
    ASSERT_TRUE(WaitUntil([&] { return Answered(*form); }));
    // Stopped only after a good opening, so the failure happens on a request whose address
    // contains the key, when an error text could easily repeat it.
    server.Stop();
    form->edSearch->setText("Ancona");
    ASSERT_TRUE(WaitUntil([&] { return form->ServiceState() == TMapServiceState::Unreachable; }, 4000));
    // findChildren goes through all levels of the form. The messages logged meanwhile are checked
    // by TearDown.
    for (const QWidget *w : form->findChildren<QWidget *>()) {
        EXPECT_FALSE(w->toolTip().contains(QString::fromStdString(kKey)));
        if (auto *label = qobject_cast<const QLabel *>(w)) {
            EXPECT_FALSE(label->text().contains(QString::fromStdString(kKey)));
        }
    }
    EXPECT_FALSE(form->windowTitle().contains(QString::fromStdString(kKey)));
}

} // namespace
