#pragma once
// The energy performance certificate of the autonomous province of Trento:
// the Trento engine's class values of the document's current certification,
// rated on the provincial ten-class scale, written into one of two
// templates (residential or not) with a picture of the class. The fuel and
// power summary of the plants is shared with the Trento dialog.

#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "engine/rules/MainTrento.h"
#include "lib/db/QXDatasets.h"
#include "reports/APEUtils.h"
#include "reports/dmStampaBase.h"

#include <QImage>

#include <array>
#include <memory>
#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates {

// The fuels (each generator's, in collection order: a fuel burnt by two
// generators is listed twice) and the nominal power in kW (Pnh for heating
// and hot water, Pnc for cooling) of the user's plants serving the service
// (0 heating, 1 hot water, 2 cooling) in the certification's zones.
struct TCombustibiliServizio {
    std::vector<std::string> Combustibili;
    double Potenza = 0;
};
TCombustibiliServizio CollectPlantFuels(document::TDocument &Document, const engine::IUNICertificazionePtr &Risultati,
                                        int Servizio);
// The names joined with ",", blank ones left out.
std::string JoinFuelNames(const std::vector<std::string> &Nomi);

// "epeinvol": the summer envelope index in tens, rounded up, within 1..5;
// 0 (the default) for a NaN.
int EpeInvolTrento(double EPeinvolclasse);
// The first class whose limit is greater than the value; the number of
// classes when none is (a NaN value included).
int IndiceClasseTrento(const engine::IUNIClassificazioniPtr &Scala, double EPclasse);
// The class picture, 1000 x 780 pixels: a house for a residential building,
// a building with a sloping bar otherwise, in the class colour (0x00BBGGRR)
// with the class name.
QImage DisegnaClasseTrento(bool Residenziale, const std::string &Classe, int32_t Colore);

class TStampaAttestatoPrestazioneTrento : public reports::TStampaBase {
public:
    // EWarning "Calcolo non ancora effettuato" without results for the
    // current certification; EWarning when the document is not calculated
    // with the Trento rules.
    explicit TStampaAttestatoPrestazioneTrento(document::TDocument &Document);
    ~TStampaAttestatoPrestazioneTrento() override;

    std::string GetTemplateName() override;
    void RegisterFunctions() override;
    void CreateReport() override;
    void FillVariables();

    std::shared_ptr<engine::IUNICertificazioneTrento> Risultati;
    bool Residenziale = true;
    engine::IUNIClassificazioniPtr Scala;
    double EPclasse = 0, CO2classe = 0, EPiclasse = 0, EPacsclasse = 0, EPeinvolclasse = 0, QPreneleclasse = 0,
           QPrenterclasse = 0, Epgl = 0;
    int IndiceClasse = 0;
    std::unique_ptr<db::TQXQuery> DatiCatastali;
    // The picture "DrawClassificazione" gives; empty past the last class.
    QImage Classificazione;

private:
    document::TDocument &documento_;
    int FCertificationID = 0;
};

} // namespace kelvo::certificates
