/*
 * Turns calculated indices, the standard certificate XML and the stored improvement list into the
 * texts, variable maps, class names and pictures of a printed energy certificate. Apart from
 * TFontiEnergetiche the functions keep no state between calls. That class is an accumulator: Clear
 * it, add the zones in any order, then call Finish before reading the quantities. The XML readers
 * go through ChildText and Elements, which accept a null node, so an absent branch gives an empty
 * result. In the maps a value that is not available is often left out as a key, so a reader has to
 * cope with absent names.
 */
#include "StampaAttestatoPrestazione.h"

#include "certificates/PrintImage.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelvo::certificates {

namespace {

// Indexed by TTipoFonteEnergetica, so the order must follow the enum. A new carrier needs an entry
// here, in kCarrierNames and in kFontiEnergeticheCount together: an entry left out would be a null
// pointer, which cannot be made into a std::string.
const char *const kFonteNames[kFontiEnergeticheCount] = {
    "Elettrico", "Metano", "GPL", "Carbone", "Gasolio", "Biomasse1", "Biomasse2", "Biomasse3",
    "Fotovoltaico", "SolareTermico", "Eolico", "Teleriscaldamento", "Teleraffrescamento", "Altro",
};

// Indexed by the integer code found in a "vettore" element. These are the names printed for
// plants, while kFonteNames holds the ones used inside template variables.
const char *const kCarrierNames[kFontiEnergeticheCount] = {
    "Energia elettrica da rete", "Gas naturale", "GPL", "Carbone", "Gasolio e Olio combustibile",
    "Biomasse solide", "Biomasse liquide", "Biomasse gassose", "Solare fotovoltaico", "Solare termico",
    "Eolico", "Teleriscaldamento", "Teleraffrescamento", "Altro",
};

const char *const kRequestNames[6] = {
    "Nuova costruzione", "Passaggio di propriet\u00E0", "Riqualificazione energetica", "Locazione",
    "Diagnosi energetica volontaria", "Ristrutturazione importante",
};

const char *const kNoOtherReason = "___________";

// A missing child and an empty one both give an empty string; a caller that must tell them apart
// has to ask the node itself.
std::string ChildText(const IXMLNodePtr &Node, const std::string &Name)
{
    const IXMLNodePtr c = Node ? Node->FindChild(Name) : nullptr;
    return c ? c->GetText() : std::string();
}

// The child elements of a node, in document order.
std::vector<IXMLNodePtr> Elements(const IXMLNodePtr &Node)
{
    std::vector<IXMLNodePtr> out;
    if (!Node) return out;
    for (int i = 0; i < Node->GetChildCount(); ++i) {
        IXMLNodePtr c = Node->GetChild(i);
        // Names starting with '#' belong to nodes such as text between tags. Letting them through
        // would shift the positions by which the cadastral readers pair the start and end of a
        // run.
        if (c && !c->GetName().empty() && c->GetName()[0] != '#') out.push_back(c);
    }
    return out;
}

} // namespace

std::string FonteTemplateName(TTipoFonteEnergetica Fonte)
{
    const int i = int(Fonte);
    return i >= 0 && i < kFontiEnergeticheCount ? kFonteNames[i] : std::string();
}

void TFontiEnergetiche::Clear()
{
    FFonti = {};
    FSelfUsedPV = 0;
}

void TFontiEnergetiche::AddToSource(TTipoFonteEnergetica Source, const std::string &Unit, double Value)
{
    // Written as a negated comparison so that NaN is rejected as well: one failed zone does not
    // spoil the sum.
    if (!(Value > 1e-8)) return;
    TFonteEnergetica &f = FFonti[size_t(Source)];
    f.Used = true;
    f.Quantity += Value;
    // The unit of the latest counted value replaces the earlier one and nothing is converted, so
    // all values added to one source must share a unit.
    f.UnitOfMeasure = Unit;
}

void TFontiEnergetiche::SubtractFromSource(TTipoFonteEnergetica Source, double Value)
{
    TFonteEnergetica &f = FFonti[size_t(Source)];
    f.Quantity -= Value;
    // The quantity never stays negative: taking 120 from 100 leaves 0 and an unused source. The
    // unit is kept.
    if (f.Quantity <= 1e-8) {
        f.Used = false;
        f.Quantity = 0;
    }
}

void TFontiEnergetiche::AddSelfUsedPV(double Value)
{
    AddToSource(TTipoFonteEnergetica::feFotovoltaico, "kWh", Value);
    // Same threshold as AddToSource, so the amount later taken off the grid matches what was
    // counted as photovoltaic.
    if (Value > 1e-8) FSelfUsedPV += Value;
}

void TFontiEnergetiche::Finish()
{
    // Waiting until now matters because SubtractFromSource stops at 0. With zone A using 30 of
    // photovoltaic and no grid energy, and zone B using 100 from the grid, subtracting zone by
    // zone would give 100; here it gives 70.
    if (FSelfUsedPV > 0) SubtractFromSource(TTipoFonteEnergetica::feEnergiaElettrica, FSelfUsedPV);
    // Cleared so that a second Finish takes nothing off again.
    FSelfUsedPV = 0;
}

// Called once per fuel with the same Description, which carries the state. "Metano", "Metano"
// stays "Metano"; a following "Legna" makes it "Vari", and it stays so because later names differ
// from it or equal it.
void MergeFuelDescription(std::string &Description, const std::string &Name)
{
    if (Description.empty())
        Description = Name;
    else if (Description != Name)
        Description = "Vari";
}

std::string CarrierName(int Code)
{
    return Code >= 0 && Code < kFontiEnergeticheCount ? kCarrierNames[Code] : std::string();
}

std::string FormatCoordinates(double X, double Y)
{
    const char *ly = Y < 0 ? "S" : Y > 0 ? "N" : "";
    const char *lx = X < 0 ? "W" : X > 0 ? "E" : "";
    return reports::FormatFloatPattern("0.000", Y) + " " + ly + "; " + reports::FormatFloatPattern("0.000", X) + " " +
           lx;
}

int ClassificationServiceMask(int Selection)
{
    switch (Selection) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    default: return -1;
    }
}

double ClassificationValue(int Selection, double EPHeating, double EPDHW)
{
    if (Selection == 1) return EPHeating;
    if (Selection == 2) return EPDHW;
    return EPHeating + EPDHW;
}

// An empty or null scale also gives 0, which is then not a valid position: check the count before
// using the result with GetItem.
int GetClassIndex(const engine::IUNIClassificazioniPtr &Scale, double Value)
{
    if (!Scale || Scale->GetCount() == 0) return 0;
    // No value (a certification without units, a failed step) is no class
    // at all: never the best one, which every comparison with NaN would give.
    if (std::isnan(Value)) return Scale->GetCount() - 1;
    const engine::IUNIClassificazioni &s = *Scale;
    // Stops on the last class whatever its limit. With limits 10, 20 and 30, a value of 20 passes
    // both 10 and 20 and gives index 2; 500 gives 2 as well.
    int i = 0;
    while (i + 1 < Scale->GetCount() && s.GetItem(i)->GetLimite() <= Value) ++i;
    return i;
}

std::string ClasseEdificio2015(const engine::IUNIClassificazioniPtr &Scale, double EPglnren)
{
    const int k = TPrintImage::Class2015Index(Scale, EPglnren);
    // Must come before the scale is dereferenced: an index of 0 or more is taken as proof that
    // Scale exists and holds that item.
    if (k < 0) return "---";
    const engine::IUNIClassificazioni &s = *Scale;
    return s.GetItem(k)->GetClasse();
}

// Compares the index with the reference building's. With a reference of 40, up to 40 is good, up
// to 68 (1.7 times 40) is medium and more is poor. The 1e-8 margin keeps rounding from pushing a
// value equal to a limit into the worse band.
int WinterEnvelopeQuality(double EPHndReference, double EPHnd)
{
    if (!std::isfinite(EPHndReference)) return -1;
    if (std::isnan(EPHnd)) return -1;
    if (EPHnd - EPHndReference <= 1e-8) return 0;
    if (EPHnd - 1.7 * EPHndReference <= 1e-8) return 1;
    return 2;
}

int SummerEnvelopeQuality(double YIE, double fAsolest)
{
    if (!std::isfinite(YIE)) return -1;
    const bool area = fAsolest - 0.03 <= 1e-8;
    const bool yie = YIE - 0.14 <= 1e-8;
    if (area && yie) return 0;
    if (area || yie) return 1;
    return 2;
}

QImage SmilePicture()
{
    // Three cells of 97 pixels make the 291 width. QualityPicture divides the width by three to
    // find a face, so the cells must stay equal and in the order good, medium, poor.
    QImage img(291, 101, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor faces[3] = {QColor(0, 150, 60), QColor(250, 200, 0), QColor(220, 30, 30)};
    for (int i = 0; i < 3; ++i) {
        const QRectF cell(i * 97, 0, 97, 101);
        const QPointF c = cell.center();
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(faces[i]);
        p.drawEllipse(c, 42, 42);
        p.setBrush(Qt::black);
        p.drawEllipse(c + QPointF(-14, -12), 5, 6);
        p.drawEllipse(c + QPointF(14, -12), 5, 6);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath mouth;
        mouth.moveTo(c + QPointF(-20, 16));
        // Smiling, straight, sad.
        const double bend = i == 0 ? 16 : i == 1 ? 0 : -16;
        // Y grows downwards in the image, so a positive bend puts the control point below the
        // mouth's ends and the curve sags into a smile; a negative one arches it.
        mouth.quadTo(c + QPointF(0, 16 + bend), c + QPointF(20, 16));
        p.drawPath(mouth);
    }
    return img;
}

QByteArray QualityPicture(int Position)
{
    if (Position < 0 || Position > 2) return QByteArray();
    QImage img = SmilePicture();
    {
        // The chosen face stands out in a frame and the other two fade: a
        // cross over a face would read as that quality being excluded.
        QPainter p(&img);
        const int third = img.width() / 3;
        const int h = img.height();
        for (int k = 0; k < 3; ++k)
            if (k != Position) p.fillRect(QRect(k * third, 0, third, h), QColor(255, 255, 255, 190));
        p.setPen(QPen(Qt::black, 6));
        p.setBrush(Qt::NoBrush);
        // The pen is 6 wide and centred on the outline, so the inset of 3 keeps the whole frame
        // inside its third. For position 1 the rectangle starts at x 100 and the stroke covers 97
        // to 103.
        p.drawRect(QRect(Position * third + 3, 3, third - 6, h - 6));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPEG", 90);
    return bytes;
}

// Gives one record per "impianto" or "impiantoSimulato" child, in document order; other elements
// are skipped. A simulated plant has only its description.
std::vector<TPlantRecord> FillPlantBand(const IXMLNodePtr &Node, const std::string &ElementName)
{
    std::vector<TPlantRecord> band;
    const IXMLNodePtr e = Node ? Node->FindChild(ElementName) : nullptr;
    if (!e) return band;
    for (const IXMLNodePtr &c : Elements(e)) {
        const std::string name = c->GetName();
        TPlantRecord rec;
        // Null marks a year or power that was not given, which a 0 could not do.
        rec.Anno = Variant::Null();
        rec.Potenza = Variant::Null();
        if (name == "impiantoSimulato") {
            rec.Descrizione = c->GetText();
        } else if (name == "impianto") {
            // The choice depends on the element being there, not on its text: an empty
            // "descrizioneImpianto" still wins over "tipoImpianto".
            rec.Descrizione = c->HasChild("descrizioneImpianto") ? ChildText(c, "descrizioneImpianto")
                                                                   : ChildText(c, "tipoImpianto");
            // The file's lowest year, 1000, stands for a year not given: none is printed.
            if (const IXMLNodePtr a = c->FindChild("annoInstallazione"); a && a->GetAsInteger() > 1000)
                rec.Anno = Variant(a->GetAsInteger());
            rec.CodiceCatasto = ChildText(c, "codiceCatastoRegionaleImpiantiTermici");
            std::string carriers;
            if (const IXMLNodePtr v = c->FindChild("vettoriEnergeticiUtilizzati")) {
                for (const IXMLNodePtr &x : Elements(v)) {
                    if (x->GetName() != "vettore") continue;
                    // A code the standard does not know names nothing.
                    const std::string n = CarrierName(x->GetAsInteger());
                    // Skipped before the separator is added, so no stray comma appears. Codes 1,
                    // 99 and 8 give "Gas naturale, Solare fotovoltaico".
                    if (n.empty()) continue;
                    if (!carriers.empty()) carriers += ", ";
                    carriers += n;
                }
            }
            rec.Vettore = carriers;
            if (const IXMLNodePtr pw = c->FindChild("potenzaNominale")) {
                const double power = pw->GetAsFloat();
                if (power > 1e-8) rec.Potenza = Variant(power);
            }
        } else {
            continue;
        }
        band.push_back(rec);
    }
    return band;
}

std::map<std::string, std::string> CadastralVariables(const IXMLNodePtr &Root)
{
    std::map<std::string, std::string> out;
    const IXMLNodePtr gen = Root ? Root->FindChild("datiGenerali") : nullptr;
    const IXMLNodePtr id = gen ? gen->FindChild("datiIdentificativi") : nullptr;
    if (!id) return out;
    const IXMLNodePtr catasto = id->FindChild("catasto");
    // The parcel data may sit inside "catasto" or directly under "datiIdentificativi". Only the
    // first parcel is read here; CadastralReferenceText goes through them all.
    const IXMLNodePtr d = catasto ? catasto->FindChild("datiCatastali") : id->FindChild("datiCatastali");
    if (!d) return out;
    out["Sezione"] = ChildText(d, "sezione");
    out["Foglio"] = ChildText(d, "foglio");
    out["Particella"] = ChildText(d, "particella");
    auto setSub = [&](int number, const std::string &text) {
        // The bound drops what has no box on the form, so the loops below need not count.
        if (number >= 1 && number <= kCadastralSubBoxes) out["Sub" + std::to_string(number)] = text;
    };
    if (const IXMLNodePtr subs = d->FindChild("subalterni")) {
        const std::vector<IXMLNodePtr> k = Elements(subs);
        // A run of one unit (from 6 to 6) is that unit, printed once.
        for (size_t p = 0; p < k.size() / 2; ++p) {
            // Children are taken two by two as start and end of a run, by position and not by
            // name. Run 3 to 7 fills Sub1 and Sub2; a second run 6 to 6 puts 6 in Sub3 and leaves
            // Sub4 empty.
            const std::string da = k[2 * p]->GetText(), a = k[2 * p + 1]->GetText();
            setSub(int(2 * p + 1), da);
            setSub(int(2 * p + 2), a == da ? std::string() : a);
        }
    }
    int i = 0;
    for (const IXMLNodePtr &c : Elements(d)) {
        if (c->GetName() != "altriSubalterni") continue;
        // Single units start at box 9, so twenty of them reach box 28.
        setSub(i + 9, c->GetText());
        ++i;
    }
    return out;
}

std::string CadastralReferenceText(const IXMLNodePtr &Root, const std::string &Municipality,
                                   const std::string &Province, const std::string &Floor, const std::string &Interior)
{
    const IXMLNodePtr gen = Root ? Root->FindChild("datiGenerali") : nullptr;
    const IXMLNodePtr id = gen ? gen->FindChild("datiIdentificativi") : nullptr;
    const IXMLNodePtr catasto = id ? id->FindChild("catasto") : nullptr;
    if (!catasto) return {};
    std::string r;
    bool first = true;
    for (const IXMLNodePtr &d : Elements(catasto)) {
        if (d->GetName() != "datiCatastali") continue;
        std::string unita;
        // Joins the units with spaces: runs 3 to 7 and 6 to 6 followed by a single 12 become "3-7
        // 6 12".
        auto aggiungi = [&](const std::string &u) { unita += (unita.empty() ? "" : " ") + u; };
        if (const IXMLNodePtr subs = d->FindChild("subalterni")) {
            const std::vector<IXMLNodePtr> k = Elements(subs);
            for (size_t p = 0; p + 1 < k.size(); p += 2) {
                const std::string da = k[p]->GetText(), a = k[p + 1]->GetText();
                aggiungi(a == da ? da : da + "-" + a);
            }
        }
        for (const IXMLNodePtr &c : Elements(d))
            if (c->GetName() == "altriSubalterni") aggiungi(c->GetText());
        // Municipality, province, floor and interior go with the first parcel alone; the later
        // ones are appended after " - " without them, so they are not repeated.
        if (first)
            r = framework::FormatCadastralReference(Municipality, Province, ChildText(d, "sezione"),
                                                    ChildText(d, "foglio"), ChildText(d, "particella"), unita, Floor,
                                                    Interior);
        else
            r += " - " + framework::FormatCadastralReference("", "", ChildText(d, "sezione"), ChildText(d, "foglio"),
                                                             ChildText(d, "particella"), unita, "", "");
        first = false;
    }
    return r;
}

std::string RequestDescription(int Code)
{
    return Code >= 0 && Code < 6 ? kRequestNames[Code] : std::string();
}

std::map<std::string, std::string> RequestVariables(const std::optional<int> &Code, bool Model2015,
                                                    const std::string &OtherReason)
{
    std::map<std::string, std::string> out;
    if (!Code) {
        if (Model2015) out["CaptionAltro"] = kNoOtherReason;
        return out;
    }
    const int code = *Code;
    const char *marks[6] = {"NCX", "PPX", "REX", "LOX", "ALX", "RIX"};
    // All six marks are written, blank ones included, once a code is given. A code outside 0 to 5
    // leaves them all blank at this step.
    for (int i = 0; i < 6; ++i) out[marks[i]] = code == i ? "X" : "";
    if (Model2015) {
        out["CaptionAltro"] = code == 4 ? OtherReason : kNoOtherReason;
    } else if (code != 0 && code != 2) {
        // In the earlier model, codes other than 0 and 2 also mark PPX and are spelled out in the
        // caption. Code 3 gives LOX and PPX an "X" and the caption "Locazione"; code 2 marks REX
        // alone.
        out["CaptionAltro"] = RequestDescription(code);
        out["PPX"] = "X";
    }
    return out;
}

std::string YesNo(bool Condition) { return Condition ? "S\u00EC" : "No"; }

namespace {

// The list's root, or nullptr for an empty text.
IXMLNodePtr ImprovementRoot(TXMLDocument &Doc, const std::string &Xml)
{
    if (Trim(Xml).empty()) return nullptr;
    Doc.LoadFromBytes(Xml, "");
    return Doc.EnsureRoot();
}

// Node must not be null. A child with no text counts as no value, so callers may use FindChild on
// the same name without a further check once this is true.
bool HasValue(const IXMLNodePtr &Node, const std::string &Name)
{
    const IXMLNodePtr c = Node->FindChild(Name);
    return c && !c->GetText().empty();
}

// Description index to the code of the 2015 form.
int ImprovementCode(int Index)
{
    // Position 0 is a filler because indices start at 1. Index 8 gives 3, index 7 gives 5, and
    // anything outside 1 to 13 gives 0, meaning no code.
    static const int codes[14] = {0, 1, 1, 1, 1, 1, 2, 5, 3, 5, 5, 5, 6, 6};
    return Index >= 1 && Index <= 13 ? codes[Index] : 0;
}

} // namespace

std::map<std::string, std::string> ImprovementVariables(const std::string &Xml, bool Model2015,
                                                        const std::string &IndexUnit,
                                                        const engine::IUNIClassificazioniPtr &Scale)
{
    std::map<std::string, std::string> out;
    TXMLDocument doc;
    const IXMLNodePtr root = ImprovementRoot(doc, Xml);
    if (!root) return out;
    auto index = [&](double q) {
        std::string t = reports::FormatFloatPattern("0.0", q);
        if (!Model2015) t += " " + IndexUnit;
        return t;
    };
    auto classe = [&](const IXMLNodePtr &c) -> std::string {
        // The count is tested first because GetClassIndex returns 0 for an empty scale too.
        // Without a usable scale or a "Q", the typed class is the fallback.
        if (Scale && Scale->GetCount() > 0 && HasValue(c, "Q")) {
            const int i = GetClassIndex(Scale, c->FindChild("Q")->GetAsFloat());
            if (i >= 0 && i < Scale->GetCount()) return Scale->GetItem(i)->GetClasse();
        }
        return HasValue(c, "Classe") ? ChildText(c, "Classe") : std::string();
    };
    if (const IXMLNodePtr list = root->FindChild("Interventi")) {
        const std::vector<IXMLNodePtr> items = Elements(list);
        for (size_t i = 0; i < items.size() && int(i) < kImprovementRows; ++i) {
            const IXMLNodePtr &c = items[i];
            // The row number is the item's position in the list, so a skipped item leaves its row
            // blank and the later ones do not move up.
            const std::string n = "interventi" + std::to_string(i + 1);
            if (!HasValue(c, "Nome")) continue;
            const std::string name = ChildText(c, "Nome");
            if (Model2015) {
                const int code = ImprovementCode(engine::IndiceIntervento(name));
                // In the 2015 model an improvement without a code is dropped whole, before any of
                // its variables is written.
                if (code == 0) continue;
                out[n + "_cod"] = "Ren" + std::to_string(code);
            }
            out[n + "_descr"] = name;
            const IXMLNodePtr ris = c->FindChild("Ris");
            out[n + "_ris"] = YesNo(ris && ris->GetAsBoolean());
            if (HasValue(c, "Q")) out[n + "_prestazione"] = index(c->FindChild("Q")->GetAsFloat());
            if (const std::string k = classe(c); !k.empty()) out[n + "_classe"] = k;
            if (HasValue(c, "TR")) out[n + "_tempo"] = ChildText(c, "TR");
        }
    }
    if (const IXMLNodePtr per = root->FindChild("PER")) {
        if (HasValue(per, "Q")) out["interventiSum"] = index(per->FindChild("Q")->GetAsFloat());
        if (const std::string k = classe(per); !k.empty()) out["interventiClasse"] = k;
        if (HasValue(per, "TR")) out["interventiTmp"] = ChildText(per, "TR");
    }
    return out;
}

double TargetPerformance(const std::string &Xml)
{
    TXMLDocument doc;
    const IXMLNodePtr root = ImprovementRoot(doc, Xml);
    const IXMLNodePtr per = root ? root->FindChild("PER") : nullptr;
    if (!per || !HasValue(per, "Q")) return -1;
    return per->FindChild("Q")->GetAsFloat();
}

// PixelWidth and PixelHeight must be filled in before the call when the format is 5.
void ImageFormat2015(int FormatIndex, reports::tmpl::TImageFormatInfo &ImageFormat)
{
    auto set = [&](double w, double h) {
        ImageFormat.Width = w;
        ImageFormat.Height = h;
    };
    switch (FormatIndex) {
    case 1: set(16.5, 16.5); break;
    case 2: set(25, 9); break;
    case 3: set(90, 81.1); break;
    case 4: set(30, 14); break;
    case 5: {
        const double w = ImageFormat.PixelWidth, h = ImageFormat.PixelHeight;
        if (w <= 0 || h <= 0) break;  // no picture: nothing to fit
        // The longer side becomes 32 and the other keeps the proportion: 800 x 600 pixels give 32
        // x 24, 600 x 800 give 24 x 32, and a square gives 32 x 32.
        if (h < w)
            set(32, 32 * h / w);
        else
            set(32 * w / h, 32);
        break;
    }
    case 6: set(20, 7.2); break;
    default: break;
    }
}

std::string PhoneAndMail(const std::string &Phone, const std::string &Mail)
{
    // The outer Trim removes the line break left at one end when either part is empty; with both
    // empty the result is empty.
    return Trim(Trim(Phone) + "\n" + Trim(Mail));
}

} // namespace kelvo::certificates
