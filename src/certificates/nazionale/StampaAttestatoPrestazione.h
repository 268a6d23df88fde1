#pragma once
// The rules of the printed energy certificate that do not need the document:
// the class of the building, the envelope quality and its picture, the energy
// carriers, the plants read from the standard certificate XML, the cadastral
// sub-units and the texts made from the certification's fields.

#include "engine/rules/Classificazioni.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"
#include "reports/template/TemplateEngine.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::certificates {

enum class TTipoFonteEnergetica {
    feEnergiaElettrica,
    feMetano,
    feGPL,
    feCarbone,
    feGasolio,
    feBiomasseSolide,
    feBiomasseLiquide,
    feBiomasseGassose,
    feFotovoltaico,
    feSolareTermico,
    feEolico,
    feTeleriscaldamento,
    feTeleRaffrescamento,
    feAltro,
};
constexpr int kFontiEnergeticheCount = 14;

// The name a carrier has in the template's variables ("Elettrico", "Metano", ...).
std::string FonteTemplateName(TTipoFonteEnergetica Fonte);

struct TFonteEnergetica {
    bool Used = false;
    double Quantity = 0;
    std::string UnitOfMeasure;
};

// The quantities of the carriers the certified units use. The photovoltaic
// energy used on site is taken off the grid electricity once, after every
// zone has been added, so the result does not depend on the zones' order.
class TFontiEnergetiche {
public:
    void Clear();
    // Only a value above 1e-8 counts.
    void AddToSource(TTipoFonteEnergetica Source, const std::string &Unit, double Value);
    // Takes Value off the source; at 1e-8 or less the source is no more used.
    void SubtractFromSource(TTipoFonteEnergetica Source, double Value);
    // A zone's photovoltaic energy used on site: counted as photovoltaic now,
    // taken off the grid electricity by Finish.
    void AddSelfUsedPV(double Value);
    void Finish();
    const TFonteEnergetica &operator[](TTipoFonteEnergetica Source) const { return FFonti[size_t(Source)]; }

private:
    std::array<TFonteEnergetica, kFontiEnergeticheCount> FFonti{};
    double FSelfUsedPV = 0;
};

// The description of the "other" fuels: the first name, "Vari" once two differ.
void MergeFuelDescription(std::string &Description, const std::string &Name);

// The standard XML's carrier names by code (0 to 13); empty for any other code.
std::string CarrierName(int Code);

// "%.3f %s; %.3f %s" with Y and its letter (N/S), then X and its letter (E/W),
// in the program's number format; no letter for 0.
std::string FormatCoordinates(double X, double Y);

// Service mask of a classification selection: 0 heating and hot water (3),
// 1 heating (1), 2 hot water (2); -1 for any other selection.
int ClassificationServiceMask(int Selection);
// The index the classification rates: heating for selection 1, hot water for
// 2, their sum otherwise.
double ClassificationValue(int Selection, double EPHeating, double EPDHW);
// The earlier scales' class: the first class whose limit is strictly above the
// value, or the last one.
int GetClassIndex(const engine::IUNIClassificazioniPtr &Scale, double Value);
// The class the 2015 certificate prints: the one of EPgl,nren by the 2015
// scale's rule (a value equal to a limit stays in that class); "---" when the
// value or the limits are not numbers.
std::string ClasseEdificio2015(const engine::IUNIClassificazioniPtr &Scale, double EPglnren);

// Envelope quality: 0 good, 1 medium, 2 poor, -1 not computable.
int WinterEnvelopeQuality(double EPHndReference, double EPHnd);
int SummerEnvelopeQuality(double YIE, double fAsolest);

// The three envelope-quality faces side by side (good, medium, poor), 291 x 101 pixels.
QImage SmilePicture();
// The faces with the chosen third crossed out, as a JPEG of quality 90; empty for -1.
QByteArray QualityPicture(int Position);

// One row of a plant band.
struct TPlantRecord {
    std::string Descrizione;
    Variant Anno;
    std::string CodiceCatasto;
    std::string Vettore;
    Variant Potenza;
};
// The plants listed under Node's child ElementName (Node is "datiImpianti").
std::vector<TPlantRecord> FillPlantBand(const IXMLNodePtr &Node, const std::string &ElementName);

// The variables "Sezione", "Foglio", "Particella" and "Sub1" to "Sub28" read
// from the standard XML's root; the form has 28 boxes, further values are
// not printed.
std::map<std::string, std::string> CadastralVariables(const IXMLNodePtr &Root);
// The cadastral reference of the certificate's parcels as the standard XML
// holds them (each parcel with its units, runs as "da-a"), after the
// municipality, floor and interior: the one source of the print's cadastral rows.
std::string CadastralReferenceText(const IXMLNodePtr &Root, const std::string &Municipality,
                                   const std::string &Province, const std::string &Floor, const std::string &Interior);
constexpr int kCadastralSubBoxes = 28;

// The marks of the reason for the certificate: "NCX", "PPX", "REX", "LOX",
// "ALX", "RIX" and "CaptionAltro".
std::map<std::string, std::string> RequestVariables(const std::optional<int> &Code, bool Model2015,
                                                    const std::string &OtherReason);
// The text of a mdRichiesta code, empty for an unknown code.
std::string RequestDescription(int Code);

// "Sì" or "No".
std::string YesNo(bool Condition);

// The improvement variables ("interventi1_cod" ... "interventiTmp") of the
// certification's improvement list. The form has six rows: improvements at a
// later position are not printed. With Scale the class of a row with a
// performance is the one of that performance on the certifying scale: a class
// typed on another scale is not printed.
std::map<std::string, std::string> ImprovementVariables(const std::string &Xml, bool Model2015,
                                                        const std::string &IndexUnit,
                                                        const engine::IUNIClassificazioniPtr &Scale = nullptr);
constexpr int kImprovementRows = 6;
// The index the whole set of improvements reaches ("PER"/"Q"); -1 when the
// list gives none.
double TargetPerformance(const std::string &Xml);

// The picture sizes of the 2015 templates, mm, by image format: 1 the
// region's logo, 2 the quality faces, 3 the class scale, 4 the reference
// class arrow, 5 the photograph within 32 mm, 6 small marks. Other formats
// keep what the template engine prepared.
void ImageFormat2015(int FormatIndex, reports::tmpl::TImageFormatInfo &ImageFormat);

// A phone and an e-mail on two lines, either left out when empty.
std::string PhoneAndMail(const std::string &Phone, const std::string &Mail);

} // namespace kelvo::certificates
