// Shows one of the certificate's side dialogs on the display, for a look by
// eye, and prints what it answered:
//   try_certificate_dialogs map-offline [LAT LON]   key set, service down (127.0.0.1:9)
//   try_certificate_dialogs map-nokey [LAT LON]     no key set
//   try_certificate_dialogs dichiarazione [CASE]
//   try_certificate_dialogs scenario               the chooser's window with three names

#include "certificates/MapServices.h"
#include "certificates/ui/dlgDichiarazioneIndipendenza.h"
#include "certificates/ui/dlgMap.h"
#include "certificates/ui/dlgSelezioneScenario.h"

#include <QComboBox>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

using namespace kelvo;
using namespace kelvo::certificates;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "map-offline" || what == "map-nokey") {
        TMapSettings settings;
        if (what == "map-offline") {
            certificates::testing::AllowLoopbackHttp(true);
            settings = {"chiave-di-prova", "http://127.0.0.1:9/tiles/{view}{quadkey}.png?key={key}",
                        "http://127.0.0.1:9/locations?query={query}&key={key}"};
        }
        ui::TMapForm form(settings, nullptr);
        const Variant lat = argc > 3 ? Variant(std::atof(argv[2])) : Variant::Null();
        const Variant lon = argc > 3 ? Variant(std::atof(argv[3])) : Variant::Null();
        const bool ok = form.Execute(lon, lat);
        if (ok) std::printf("OK %.6f %.6f\n", form.GetLocation().Latitude, form.GetLocation().Longitude);
        else std::printf("Annulla\n");
        return 0;
    }
    if (what == "dichiarazione") {
        ui::TDichiarazioneIndipendenzaForm form;
        const bool ok = form.Execute("Mario", "Rossi", argc > 2 ? std::atoi(argv[2]) : 0);
        std::printf(ok ? "OK %d\n" : "Annulla\n", form.GetTipologia());
        return 0;
    }
    if (what == "scenario") {
        ui::TSelezioneScenarioForm form;
        for (const char *name : {"Cappotto e copertura", "Sostituzione infissi", "Caldaia a condensazione"})
            form.cbScenari->addItem(name);
        const bool ok = form.exec() == QDialog::Accepted;
        std::printf(ok ? "OK %s\n" : "Annulla\n", qPrintable(form.cbScenari->currentText()));
        return 0;
    }
    std::fprintf(stderr, "usage: %s map-offline|map-nokey [LAT LON] | dichiarazione [CASE] | scenario\n", argv[0]);
    return 2;
}
