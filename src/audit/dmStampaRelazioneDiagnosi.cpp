// The energy audit report: the module, its bands and variables, the general
// data and climate, the units and their zones, and the charts.

#include "audit/dmStampaRelazioneDiagnosi.h"

#include "audit/ConsumiDiagnosi.h"
#include "audit/StampaDiagnosiLocali.h"

#include "document/dmDocument.h"
#include "engine/core/Edifici.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace kelvo::audit {

using db::FieldType;
using namespace kelvo::engine;
using reports::FormatFloatPattern;
using reports::FormatFloatVariant;

// ---------------------------------------------------------------------------
// Rules

double PercentDeviation(double Base, double Compared) { return Base == 0 ? 0.0 : Compared / Base * 100 - 100; }

// Positive when the value falls: from 200 to 150 gives 100 - 75 = 25, and a rise gives a negative
// figure. A zero starting value gives 0, since there is nothing to take a share of.
double PercentSaving(double Before, double After) { return Before == 0 ? 0.0 : 100 - After / Before * 100; }

// Turns NaN and the infinities into 0. The efficiencies need it when their divisor is zero, and
// the charts need it because such a value has no pixel position.
double FiniteOrZero(double Value) { return std::isfinite(Value) ? Value : 0.0; }

// Each 1,000 kWh count as 0.187, so 10,000 kWh give 1.87.
double TepElettricita(double kWh) { return kWh * 0.187 / 1000; }

// 1 tep is 10^7 kcal, 11.630 kWh: natural gas of the national 8.360 kcal/Sm³ gives
// 0,836 tep per 1.000 Sm³.
double TepCombustibile(double Quantita, double PCI) { return Quantita * PCI / kKWhPerTep; }

namespace {

const char *const kMesiBreviDiagnosi[12] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                           "lug", "ago", "set", "ott", "nov", "dic"};

// The first series of the line and bar charts takes this colour and the second takes red, in the
// bars as well as in the legend.
const QColor kColoreStandard(68, 102, 164);

// Encodes the picture in memory and returns a copy of the bytes, so the result does not depend on
// the local buffer. The buffer has to be opened for writing before the picture is saved into it.
Bytes JpegDiagnosi(const QImage &Img)
{
    QByteArray dati;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::WriteOnly);
    Img.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG");
    return Bytes(dati.begin(), dati.end());
}

// A rounded axis: the step 1, 2 or 5 times a power of ten that gives about
// five divisions.
double PassoAsse(double Ampiezza)
{
    // Written as a negated comparison so that NaN is caught together with zero and negative spans:
    // the logarithm below needs a positive number.
    if (!(Ampiezza > 0)) return 1;
    const double grezzo = Ampiezza / 5;
    // The power of ten just below the raw step. A span of 12 gives a raw step of 2.4 and a power
    // of 1, so the step is 5. A span of 37 gives 7.4, which is above 5 times 1, so the loop finds
    // nothing and the step is 10.
    const double p = std::pow(10.0, std::floor(std::log10(grezzo)));
    for (double m : {1.0, 2.0, 5.0})
        if (grezzo <= m * p) return m * p;
    return 10 * p;
}

// The plotting rectangle together with the value range it shows. Pixel rows grow downwards, so Y
// starts from the bottom edge and subtracts: Min falls on the bottom edge and larger values lie
// higher. Max has to differ from Min, or the division has no result; DisegnaAssi sees to that
// before its first call of Y.
struct TAreaGrafico {
    QRect Area;
    double Min = 0, Max = 1;
    double Y(double v) const { return Area.bottom() - (v - Min) / (Max - Min) * Area.height(); }
};

// The frame, the rounded left axis with its grid, the category labels and
// the legend (when Nomi has more than one entry).
TAreaGrafico DisegnaAssi(QPainter &P, const QSize &Dim, double Min, double Max, bool ArrotondaMin,
                         const std::vector<std::string> &Etichette, const std::vector<std::pair<std::string, QColor>> &Nomi)
{
    TAreaGrafico g;
    // With a single series the legend is left out and its space goes to the plot, so the name of
    // that series does not appear in the picture.
    const bool legenda = Nomi.size() > 1;
    QFont f = P.font();
    // The size is given in pixels, as the margins are. The font has to be set before the legend is
    // measured, because the widths taken from its metrics decide where the entries wrap.
    f.setPixelSize(11);
    P.setFont(f);
    // The legend's entries, a line after another where the picture is too
    // narrow for them all: every series keeps its name in sight.
    constexpr int kSinistra = 56, kRiga = 14;
    std::vector<QPoint> voci;
    int righe = 0;
    if (legenda) {
        int x = kSinistra;
        righe = 1;
        for (const auto &[nome, colore] : Nomi) {
            // The 28 pixels are the 14 of the coloured box, the 4 between box and text, and 10 of
            // space before the next entry.
            const int largo = 28 + P.fontMetrics().horizontalAdvance(QString::fromStdString(nome));
            // The trailing 10 pixels of space do not count against the picture's width. In a
            // picture 544 wide, an entry 158 wide at x 400 would reach 548 and so wraps. The first
            // entry of a line stays where it is even if it is too wide, otherwise a line would be
            // left empty.
            if (x > kSinistra && x + largo - 10 > Dim.width()) {
                x = kSinistra;
                ++righe;
            }
            // The second coordinate is the line of the legend, not a pixel row. It becomes one at
            // the end, when the number of lines is known.
            voci.emplace_back(x, righe - 1);
            x += largo;
        }
    }
    // Room is kept on the left for the axis figures, below for the category labels, and below
    // those for the legend. A picture of 544 by 422 with one legend line gives an area of 472 by
    // 342, and each further line takes 14 from the height.
    g.Area = QRect(kSinistra, 16, Dim.width() - 72, Dim.height() - (legenda ? 80 + (righe - 1) * kRiga : 56));
    // Equal limits, as a constant series gives, would make the range zero and Y would divide by
    // it.
    if (!(Max > Min)) Max = Min + 1;
    // The step is taken from the raw range and the limits are then moved out to multiples of it.
    // Values from 3 to 37 span 34, which gives a step of 10 and an axis from 0 to 40. Without
    // rounding of the lower limit the same axis starts at 3, and its grid lines fall at 3, 13, 23
    // and so on.
    const double passo = PassoAsse(Max - Min);
    g.Max = std::ceil(Max / passo) * passo;
    g.Min = ArrotondaMin ? std::floor(Min / passo) * passo : Min;
    if (g.Max <= g.Min) g.Max = g.Min + passo;
    // Repeated addition gathers small rounding errors, so the last sum can end slightly above Max.
    // The extra half step keeps the top grid line, and is too small to let in another one.
    for (double v = g.Min; v <= g.Max + passo / 2; v += passo) {
        const int y = int(std::lround(g.Y(v)));
        P.setPen(QColor(220, 220, 220));
        P.drawLine(g.Area.left(), y, g.Area.right(), y);
        P.setPen(Qt::black);
        P.drawText(QRect(0, y - 8, g.Area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(v, 'g', 6));
    }
    P.setPen(Qt::black);
    P.drawRect(g.Area);
    // At least one slot, so that a chart without labels does not divide by zero.
    const int n = std::max<int>(1, int(Etichette.size()));
    const double w = double(g.Area.width()) / n;
    for (int i = 0; i < int(Etichette.size()); ++i)
        P.drawText(QRectF(g.Area.left() + i * w, g.Area.bottom() + 4, w, 16), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromStdString(Etichette[i]));
    for (size_t i = 0; i < voci.size(); ++i) {
        // The legend is placed from the bottom up. In a picture 422 high with two lines, the first
        // is at 378 and the second at 392. The entries share their index with Nomi; without a
        // legend the list is empty and nothing is drawn.
        const int x = voci[i].x(), y = Dim.height() - 30 - (righe - 1 - voci[i].y()) * kRiga;
        P.fillRect(x, y, 14, 10, Nomi[i].second);
        P.drawText(x + 18, y + 10, QString::fromStdString(Nomi[i].first));
    }
    return g;
}

// Widens the range it is given and does not reset it, so the caller's starting values matter.
// Starting from 0 and 0 keeps zero on the axis; starting from the two infinities gives the range
// of the data alone. Calling it once per series gives the range common to them, and values that
// are not finite are passed over.
void Limiti(const std::vector<double> &V, double &Min, double &Max)
{
    for (double v : V)
        if (std::isfinite(v)) Min = std::min(Min, v), Max = std::max(Max, v);
}

} // namespace

// Draws one or two monthly or hourly lines on a shared axis. An empty second series leaves out
// both its line and the legend. The width of a slot comes from the number of labels, so there
// should be at least as many labels as values, or the line runs out of the frame on the right.
Bytes LineChartJpeg(const std::vector<double> &Standard, const std::vector<double> &Diagnosi,
                    const std::vector<std::string> &Etichette)
{
    const QSize dim(544, 422);
    QImage img(dim, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    double mn = INFINITY, mx = -INFINITY;
    Limiti(Standard, mn, mx);
    Limiti(Diagnosi, mn, mx);
    // The lower limit is still infinite when neither series holds a finite value. The chart is
    // then drawn on an axis starting from 0 to 1, so that the grid can still be laid out.
    if (!std::isfinite(mn)) mn = 0, mx = 1;
    std::vector<std::pair<std::string, QColor>> nomi{{"Standard", kColoreStandard}};
    if (!Diagnosi.empty()) nomi.emplace_back("Diagnosi", Qt::red);
    const TAreaGrafico g = DisegnaAssi(p, dim, mn, mx, true, Etichette, nomi);
    const int n = std::max<int>(1, int(Etichette.size()));
    const double w = double(g.Area.width()) / n;
    // Each point sits in the middle of its slot, above its label: with 12 labels on 472 pixels a
    // slot is about 39.3 wide and the first point lies about 19.7 from the left edge. The first
    // value only sets the starting point, so a series of one value draws no line.
    auto linea = [&](const std::vector<double> &V, const QColor &c) {
        p.setPen(QPen(c, 2));
        QPointF prec;
        for (int i = 0; i < int(V.size()); ++i) {
            const QPointF pt(g.Area.left() + (i + 0.5) * w, g.Y(FiniteOrZero(V[i])));
            if (i > 0) p.drawLine(prec, pt);
            prec = pt;
        }
    };
    linea(Standard, kColoreStandard);
    if (!Diagnosi.empty()) linea(Diagnosi, Qt::red);
    // The painter is closed before the picture is read, so that the drawing is finished when the
    // conversion starts.
    p.end();
    return JpegDiagnosi(img);
}

// Draws one or two groups of bars side by side for each label. The limits start at zero, so the
// zero line is inside the axis even when the values are far from it, and a bar's length stays in
// proportion to its value. The lower limit is not rounded: with no negative values the axis starts
// exactly at 0.
Bytes BarChartJpeg(const std::vector<double> &Primi, const std::string &TitoloPrimi, const std::vector<double> &Secondi,
                   const std::string &TitoloSecondi, const std::vector<std::string> &Etichette)
{
    const QSize dim(544, 422);
    QImage img(dim, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    double mn = 0, mx = 0;
    Limiti(Primi, mn, mx);
    Limiti(Secondi, mn, mx);
    std::vector<std::pair<std::string, QColor>> nomi{{TitoloPrimi, kColoreStandard}};
    if (!Secondi.empty()) nomi.emplace_back(TitoloSecondi, Qt::red);
    const TAreaGrafico g = DisegnaAssi(p, dim, mn, mx, false, Etichette, nomi);
    const int n = std::max<int>(1, int(Etichette.size()));
    const double w = double(g.Area.width()) / n;
    const int serie = Secondi.empty() ? 1 : 2;
    auto barre = [&](const std::vector<double> &V, int k, const QColor &c) {
        for (int i = 0; i < int(V.size()); ++i) {
            // The bars fill the middle 70% of a slot, with 15% left free on each side. In a slot
            // 100 wide with two series, the first bar runs from 15 to 50 and the second from 50 to
            // 85.
            const double x = g.Area.left() + i * w + w * 0.15 + k * w * 0.7 / serie;
            const double y0 = g.Y(0), y1 = g.Y(FiniteOrZero(V[i]));
            // A negative value has its end below the zero line. Taking the smaller row as the top
            // and the absolute difference as the height gives a valid rectangle in both
            // directions.
            p.fillRect(QRectF(x, std::min(y0, y1), w * 0.7 / serie, std::abs(y1 - y0)), c);
        }
    };
    barre(Primi, 0, kColoreStandard);
    if (!Secondi.empty()) barre(Secondi, 1, Qt::red);
    p.end();
    return JpegDiagnosi(img);
}

// Draws up to six series of yearly values as grouped bars. Names and colours go by position, so
// the caller has to pass the series in the order of the table below: saving, deduction, cash flow,
// discounted cash flow, VAN and TIR. The legend lists the six names even when fewer series are
// passed.
Bytes EconomicPlanChartJpeg(const std::vector<std::vector<double>> &Serie)
{
    static const std::pair<const char *, QColor> serie[] = {
        {"Risparmio combustibile", QColor(68, 102, 164)}, {"Detrazione", QColor(255, 0, 0)},
        {"Flusso di cassa", QColor(243, 156, 53)},        {"Flusso di cassa attualizzato", QColor(241, 76, 20)},
        {"VAN", QColor(78, 151, 168)},                    {"TIR", QColor(43, 64, 107)}};
    const QSize dim(600, 500);
    QImage img(dim, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    double mn = 0, mx = 0;
    size_t anni = 0;
    // The longest series sets the number of years, and a shorter one simply has no bars in the
    // later slots.
    for (const auto &v : Serie) Limiti(v, mn, mx), anni = std::max(anni, v.size());
    std::vector<std::string> etichette;
    // Every fifth year gets its number and the others an empty text, which keeps their slot. A
    // plan of 31 values is labelled 0, 5, 10 and so on up to 30.
    for (size_t n = 0; n < anni; ++n) etichette.push_back(n % 5 == 0 ? std::to_string(n) : std::string());
    std::vector<std::pair<std::string, QColor>> nomi;
    for (const auto &[nome, colore] : serie) nomi.emplace_back(nome, colore);
    const TAreaGrafico g = DisegnaAssi(p, dim, mn, mx, true, etichette, nomi);
    const double w = double(g.Area.width()) / double(std::max<size_t>(1, anni));
    // No more series are drawn than there are colours in the table. With no series at all k is 0,
    // but the loop that divides by it does not run.
    const int k = int(std::min<size_t>(Serie.size(), 6));
    for (int s = 0; s < k; ++s)
        for (size_t n = 0; n < Serie[s].size(); ++n) {
            // The bars share the middle 80% of a year's slot. With six series in a slot 60 wide
            // each bar is 8 wide, and the first starts 6 from the left.
            const double x = g.Area.left() + n * w + w * 0.1 + s * w * 0.8 / k;
            const double y0 = g.Y(std::max(g.Min, 0.0)), y1 = g.Y(FiniteOrZero(Serie[s][n]));
            p.fillRect(QRectF(x, std::min(y0, y1), w * 0.8 / k, std::abs(y1 - y0)), serie[s].second);
        }
    p.end();
    return JpegDiagnosi(img);
}

// ---------------------------------------------------------------------------
// The module

IUNICertificazionePtr CertificazioneDiagnosi(document::TDocument &Document, const Variant &Id)
{
    // Returns a certification that is not null, or throws. A missing audit engine and a missing
    // certification give different warnings, so the user learns whether to run the calculation or
    // to look at the selection. An empty Id counts as a certification that was not found.
    const IUNIEnginePtr e = Document.GetEngineDiagnosi();
    if (!e) throw EWarning("Calcolo non ancora effettuato");
    // Every section reads the certification: without it there is no report.
    IUNICertificazionePtr c = Id.IsNullOrEmpty() ? nullptr : e->GetCertificazioni()->FindByID(Id.AsInteger());
    if (!c) throw EWarning(kCertificazioneDiagnosiMancante);
    return c;
}

namespace {

// A band's fields: "name" (text 20), "name:sN" (text N), "name:i", "name:f", "name:b", "name:g" (picture).
void DefinisciBandaDiagnosi(framework::TMemData &T, const char *Nome, std::initializer_list<std::string> Campi)
{
    // The fields are created in the order listed, on a band that is still closed; DefineBands
    // opens the bands once their fields are complete.
    T.SetName(Nome);
    for (const std::string &s : Campi) {
        const size_t p = s.find(':');
        // Without a colon the position is npos, and substr then returns the whole text. So "gen"
        // becomes a text field of 20 characters and "Nome:s128" one of 128.
        const std::string nome = s.substr(0, p);
        const std::string tipo = p == std::string::npos ? std::string("s20") : s.substr(p + 1);
        switch (tipo[0]) {
        case 'i': T.CreateField(nome, FieldType::Integer); break;
        case 'f': T.CreateField(nome, FieldType::Float); break;
        case 'b': T.CreateField(nome, FieldType::Boolean); break;
        case 'g': T.CreateField(nome, FieldType::Blob); break;
        // Any letter not listed above ends here as text, and the digits after it are its length. A
        // type without digits makes stoi throw, so a mistyped entry shows up as soon as the module
        // is built.
        default: T.CreateField(nome, FieldType::String, std::stoi(tipo.substr(1))); break;
        }
    }
}

// Reads a column as text without raising an error: a column the table lacks, a closed or empty
// dataset and a null value each give an empty text. The callers can therefore use it on documents
// whose tables lack a column.
std::string TestoCampo(db::TDataSet &D, const char *Nome)
{
    db::TField *f = D.FindField(Nome);
    if (!f || !D.Active() || D.IsEmpty() || f->IsNull()) return {};
    return f->AsString();
}

// "Comune (Provincia) Indirizzo Civico CAP" of the parts the record gives:
// an empty part leaves no separator behind.
std::string UbicazioneDi(db::TDataSet &D)
{
    // Each part brings its own leading space, and only when something stands before it. A Comune
    // "Roma" with Provincia "RM" and nothing else gives "Roma (RM)"; without a Provincia no empty
    // brackets are printed. A record with none of the parts gives an empty text, which the caller
    // tests to choose another source.
    std::string r;
    auto aggiungi = [&r](const std::string &parte) {
        if (!parte.empty()) r += (r.empty() ? "" : " ") + parte;
    };
    aggiungi(Trim(TestoCampo(D, "Comune")));
    const std::string provincia = Trim(TestoCampo(D, "Provincia"));
    if (!provincia.empty()) aggiungi("(" + provincia + ")");
    for (const char *c : {"Indirizzo", "Civico", "CAP"}) aggiungi(Trim(TestoCampo(D, c)));
    return r;
}

// False for a missing column, a closed or empty dataset and a null value, under the same
// conditions as TestoCampo.
bool FlagCampo(db::TDataSet &D, const char *Nome)
{
    db::TField *f = D.FindField(Nome);
    return f && D.Active() && !D.IsEmpty() && !f->IsNull() && f->AsBoolean();
}

std::string Testo(const Variant &V) { return V.IsNullOrEmpty() ? std::string() : V.AsString(); }

// Moves a collection counted from 1 into a vector counted from 0. A null collection gives twelve
// zeros, so the charts and tables built from it still have their twelve months.
std::vector<double> Serie(const IUNIDoubleCollectionPtr &S)
{
    std::vector<double> v(12, 0.0);
    if (S)
        for (int m = 1; m <= 12; ++m) v[m - 1] = S->GetValue(m);
    return v;
}

// Two decimals in the program's number format, then the unit in brackets.
std::string ConsumoConUnita(double Valore, const std::string &Unita)
{
    return FormatFloatPattern("0.00", Valore) + " [" + Unita + "]";
}

std::vector<std::string> MesiBrevi() { return std::vector<std::string>(kMesiBreviDiagnosi, kMesiBreviDiagnosi + 12); }

} // namespace

// The template's variables with their starting values, built once on the first call and shared
// afterwards. The constructor sets them so that the template finds each name, and
// PrepareReportData sets them again to clear the previous run. DefineBands also reads the list: a
// name starting with one of the prefixes tested there becomes a field of the Certificazioni band
// as well, so adding or renaming an entry can change that band.
const std::vector<std::pair<std::string, Variant>> &TStampaRelazioneDiagnosi::DeclaredVariables()
{
    static const std::vector<std::pair<std::string, Variant>> v = [] {
        std::vector<std::pair<std::string, Variant>> r;
        auto testo = [&](std::initializer_list<const char *> nomi, const char *def = "") {
            for (const char *n : nomi) r.emplace_back(n, Variant(std::string(def)));
        };
        auto flag = [&](std::initializer_list<const char *> nomi) {
            for (const char *n : nomi) r.emplace_back(n, Variant(false));
        };
        auto numero = [&](const std::string &n) { r.emplace_back(n, Variant(0)); };
        testo({"DATIGENERALI_descrizione", "DATIGENERALI_comune", "DATIGENERALI_provincia", "DATIGENERALI_committente",
               "DATIGENERALI_progettista", "luogo"});
        flag({"GrandeImpresa"});
        testo({"DATIGENERALI_siti", "DATIGENERALI_partitaIVA", "DATIGENERALI_Ubicazionesede"});
        testo({"DATIGENERALI_Numerodipendenti"}, "True");
        testo({"DATIGENERALI_fatturatoannuo", "DATIGENERALI_Bilancioannuo"}, "0");
        r.emplace_back("Data", Variant::FromDateTime(36526));  // 1 January 2000
        flag({"premessa", "obiettivi", "studiofattibilita"});
        testo({"Testopremessa", "Testoobiettivi", "Testostudiofattibilita", "Sezione", "Foglio", "Particella",
               "Subalterno", "Ubicazione", "ClassificazioneEdificio"});
        numero("UnitaAbitative");
        testo({"CERT_AreaUtile", "CERT_S", "CERT_V", "CERT_SV"});
        flag({"Art5Comma15", "Piante", "Prospetti", "Elaborati"});
        for (const char *p : {"TMM", "TDM", "PPM", "PDM"})
            for (int m = 1; m <= 12; ++m) numero(p + std::to_string(m));
        // Two values per month: numbers 1 to 12 hold the first and 13 to 24 the second, so the
        // pair of March is 3 and 15.
        for (const char *p : {"IrrStd", "IrrDia"})
            for (int m = 1; m <= 24; ++m) numero(p + std::to_string(m));
        flag({"InterventiMiglioramento", "Consumi"});
        numero("TotHtA");
        testo({"Immagineminiatura", "GraficoTemp", "GraficoPp", "GraficoFabbInvInv", "GraficoFabbInvEst",
               "GraficoFabbInvACS", "GraficoPianoEconomico", "GraficoConsumiElettrici", "GraficoConsumi",
               "ClasseRaggiunta", "NotaTotaleInterventi", "var1", "var2", "var3", "var4", "var5", "var6"});
        for (const char *n : {"GraficoIrr", "graficoconsumocombustibile", "graficocostocombustibile",
                              "graficoprezzounitariocombustibile"})
            numero(n);
        // Here the deviation is a suffix, as in "QHtrStandard", "QHtrDiagnosi" and "QHtrScarto".
        // In the next group it is a prefix, as in "ScartoQW". FillCertificazioni puts the names
        // together by the same two patterns, so both places have to change together.
        for (const char *g : {"QH", "QC"})
            for (const char *q : {"tr", "ve", "int", "solw", "solop", "nd"})
                for (const char *s : {"Standard", "Diagnosi", "Scarto"}) numero(std::string(g) + q + s);
        for (const char *q : {"GiorniRiscaldamento", "QpH", "QprenH", "QptotH", "EtagH", "QW", "QpW", "QprenW",
                              "QptotW", "EtagW", "GiorniRaffrescamento", "QpC", "QprenC", "QptotC", "EtagC"}) {
            numero(std::string(q) + "Standard");
            numero(std::string(q) + "Diagnosi");
            if (std::string(q) == "QptotH")
                r.emplace_back("ScartoQptotH", Variant(std::string()));
            else
                numero("Scarto" + std::string(q));
        }
        flag({"EsisteScenario", "Elettrico", "EsisteRiscaldamento", "EsisteACS", "EsisteRaffrescamento"});
        return r;
    }();
    return v;
}

// Prepares the module without filling it: the queries are opened, the bands defined and wired, and
// the variables set to their starting values. The document is kept by reference and has to outlive
// the module. The data is read later, by PrepareReportData.
TStampaRelazioneDiagnosi::TStampaRelazioneDiagnosi(document::TDocument &Document)
    : TStampaBase(&Document), documento_(Document)
{
    // The document's current certification, used here only to select the cadastral rows and the
    // company sites. With no current row the queries are bound to 0.
    Variant idCert = Variant::Null();
    if (Document.Certificazioni.Active() && !Document.Certificazioni.IsEmpty())
        idCert = Document.Certificazioni.FieldByName("ID").Value();
    // Bound, never written into the command.
    const Variant par = Variant::Array({idCert.IsNullOrEmpty() ? Variant(0) : idCert});
    datiCatastali_ =
        db::NewSQLQuery(Document.Connection, "Select * from Certificazioni_DatiCatastali WHERE ParentID = ?", par);
    // The two queries stay open for the life of the module. FillGeneralVariables walks each from
    // its first row, so a second run of the report finds the rows again.
    datiCatastali_->Open();
    sitiAzienda_ = db::NewSQLQuery(Document.Connection, "Select * from Certificazioni_SitiAzienda WHERE ParentID = ?", par);
    sitiAzienda_->Open();
    // Left Null until the caller chooses a certification. If it is still Null when the report is
    // prepared, CertificazioneDiagnosi throws its warning.
    CertificationId = Variant::Null();
    // The bands are defined and opened before Wire attaches the handlers. In the other order,
    // opening a band could run a fill method while bands it writes to are not yet open.
    DefineBands();
    Wire();
    for (const auto &[nome, def] : DeclaredVariables()) SetVar(nome, def);
}

TStampaRelazioneDiagnosi::~TStampaRelazioneDiagnosi() = default;

// Image format 1: a chart or picture half the text width (two side by
// side); 2: a smaller chart of a zone or unit.
void TStampaRelazioneDiagnosi::AfterConstruction()
{
    TStampaBase::AfterConstruction();
    EkRTF1.OnImageFormat = [](int Index, reports::tmpl::TImageFormatInfo &Info) {
        const double larghezza = Index == 1 ? 82 : Index == 2 ? 70 : 0;
        // Other image formats keep their own size, and a picture of unknown width is left alone
        // because the height below divides by it.
        if (larghezza == 0 || Info.PixelWidth <= 0) return;
        Info.KeepProportions = false;
        Info.Width = larghezza;
        // Both sides are set, so the picture's own ratio is worked out here. A chart of 544 by 422
        // gets a height of about 63.6 at width 82 and about 54.3 at width 70.
        Info.Height = larghezza * Info.PixelHeight / Info.PixelWidth;
    };
}

// Creates the fields of the bands and then opens them. The field names are the link with the
// template and with the fill methods, which look fields up by name, so a rename has to be made in
// each of these places. Columns without a type hold numbers already formatted as text, while those
// marked "f" hold the number itself.
void TStampaRelazioneDiagnosi::DefineBands()
{
    DefinisciBandaDiagnosi(IrrMedie, "IrrMedie", {"nome:s100", "gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago",
                                                   "set", "ott", "nov", "dic"});
    // The month columns are named by number because FillUnheatedZones builds their names from the
    // month. The irradiance band above uses the short month names instead.
    DefinisciBandaDiagnosi(ZoneNonRisc, "ZoneNonRisc", {"nome:s100", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                         "11", "12"});
    {
        ZonaTermica.SetName("ZonaTermica");
        auto campo = [&](const std::string &n, FieldType t, int size = 0) { ZonaTermica.CreateField(n, t, size); };
        campo("ID", FieldType::Integer);
        campo("Descrizione", FieldType::String, 128);
        for (const char *n : {"EsisteRiscaldamento", "EsisteRaffrescamento", "EsisteACS", "EsisteAccumulo", "EsisteFV",
                              "EsisteST", "FunzionamentoContinuoNoAttenuazione", "FunzionamentoAttenuazioneMin3",
                              "FunzionamentoAttenuazioneMag3"})
            campo(n, FieldType::Boolean);
        for (const char *n : {"TempSetPointInvernale", "TempSetPointEstiva", "TempMediaInvernale", "TempMediaEstiva",
                              "FrazioneOreInvernale", "FrazioneOreEstivo"})
            campo(n, FieldType::Float);
        // The hours run from 0 to 23 in the names, while the engine's collections count them from
        // 1: "I0" takes the first value.
        for (int h = 0; h < 24; ++h) campo("I" + std::to_string(h), FieldType::Float);
        for (int h = 0; h < 24; ++h) campo("E" + std::to_string(h), FieldType::Float);
        campo("OccupantiApparecchiatureSemplificato", FieldType::Boolean);
        for (const char *n : {"OreOccupazione", "OreAccensione", "NumeroPersone"}) campo(n, FieldType::Integer);
        for (const char *n : {"FattoreRiduzione", "CoefficienteSimultaneita", "ContributoSensibile"})
            campo(n, FieldType::Float);
        for (const char *n : {"Apparecchiatura", "CarichiTermici"}) campo(n, FieldType::Boolean);
        static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
        for (const char *m : mesi)
            for (int k = 1; k <= 6; ++k) campo(std::string(m) + "F" + std::to_string(k), FieldType::Float);
        for (const char *p : {"FR", "TE", "TI", "PI"})
            for (int m = 1; m <= 12; ++m) campo(p + std::to_string(m), FieldType::Float);
        for (int m = 1; m <= 12; ++m) campo("Ore" + std::to_string(m), FieldType::Integer);
        for (const char *n : {"ImpiantoIlluminazione", "BACS"}) campo(n, FieldType::Boolean);
        campo("Classe", FieldType::String, 20);
        for (const char *n : {"ClasseA", "ClasseB", "ClasseC", "ACSDettagliato", "PeriodoInoccupazione"})
            campo(n, FieldType::Boolean);
        campo("Volume", FieldType::Float);
        campo("ErogazioneACSDescrizione", FieldType::String, 254);
        campo("ErogazioneACSDistribuzione", FieldType::String, 254);
        campo("ErogazioneACSImmagine", FieldType::Blob);
        campo("ErogazioneDistribuzioneACSImmagine", FieldType::Blob);
        campo("EmissioneRaffrescamentoTerminale", FieldType::String, 50);
        campo("EmissioneRaffrescamentoDescrizione", FieldType::String, 254);
        campo("EmissioneRaffrescamentoPotenza", FieldType::String, 20);
        campo("RegolazioneRaffrescamentoRegolazione", FieldType::String, 50);
        campo("RegolazioneRaffrescamentoDescrizione", FieldType::String, 254);
        campo("DistribuzioneRaffrescamentoDescrizione", FieldType::String, 254);
        for (const char *n : {"EmissioneRaffrescamentoImmagine", "RegolazioneRaffrescamentoImmagine",
                              "DistribuzioneRaffrescamentoImmagine"})
            campo(n, FieldType::Blob);
        for (const char *n : {"SistemaErogazioneACS", "SistemaDistribuzioneACS", "SistemaEmissioneRaffr",
                              "SistemaRegolazioneRaffr", "SistemaDistribuzioneRaffr", "SistemiEmissioneRisc",
                              "SistemiRegolazioneRisc", "SistemiDistribuzioneRisc", "SistemiGenerazioneRisc",
                              "SistemaGenerazioneACS", "SistemaGenerazioneRaffr"})
            campo(n, FieldType::Boolean);
        campo("GraficoOrarioTempInvernale", FieldType::Blob);
        campo("GraficoOrarioTempEstiva", FieldType::Blob);
    }
    DefinisciBandaDiagnosi(Locali, "Locali", {"Descrizione:s128", "Ti", "Pt", "Pv", "Prh", "P"});
    DefinisciBandaDiagnosi(StruttureHT, "StruttureHT",
                           {"ID:i", "Descrizione:s128", "A", "U", "DescrizioneDiagnosi:s254", "Immagine:g"});
    DefinisciBandaDiagnosi(PontiTermiciHt, "PontiTermiciHt",
                           {"ID:i", "Descrizione:s128", "L", "Psi", "DescrizioneDiagnosi:s254", "Immagine:g"});
    DefinisciBandaDiagnosi(ZoneDispersioni, "ZoneDispersioni", {"ID:i", "Descrizione:s128"});
    DefinisciBandaDiagnosi(Edifici, "Edifici", {"ID:i", "Nome:s128"});
    DefinisciBandaDiagnosi(EdificiZone, "EdificiZone", {"ID:i", "Nome:s128"});
    DefinisciBandaDiagnosi(Subalterni, "Subalterni", {"ID:i", "IDEdificio:i", "Nome:s128", "Fatture:b"});
    DefinisciBandaDiagnosi(SubalterniZone, "SubalterniZone", {"ID:i", "IDEdificio:i", "Nome:s128"});
    DefinisciBandaDiagnosi(Certificazioni, "Certificazioni",
                           {"ID:i", "Nome:s128", "EsisteRiscaldamento:b", "EsisteACS:b", "EsisteRaffrescamento:b",
                            "EsisteScenario:b", "GraficoFabbInvInv:g", "GraficoFabbInvEst:g", "GraficoFabbInvACS:g"});
    // The comparison fields are taken from the list of variables, so band and variables have the
    // same names. The prefixes pick out the needs, the days, the primary energies, the
    // efficiencies and their deviations; the other variables, such as "CERT_S", are passed over.
    for (const auto &[nome, def] : DeclaredVariables()) {
        const bool confronto = nome.starts_with("QH") || nome.starts_with("QC") || nome.starts_with("Giorni") ||
                               nome.starts_with("Scarto") || nome.starts_with("Qp") || nome.starts_with("Etag") ||
                               nome.starts_with("QW");
        if (!confronto) continue;
        // The days are whole numbers, as in "GiorniRiscaldamentoStandard".
        // "ScartoGiorniRiscaldamento" also contains "Giorni", but it is a percentage, so the
        // second test keeps it a decimal field.
        Certificazioni.CreateField(nome, nome.find("Giorni") != std::string::npos && !nome.starts_with("Scarto")
                                             ? FieldType::Integer
                                             : FieldType::Float);
    }
    DefinisciBandaDiagnosi(Periodi, "Periodi", {"Descrizione:s128", "Esteso:b"});
    DefinisciBandaDiagnosi(ZonaSistemiEmissione, "ZonaSistemiEmissione",
                           {"ID:i", "IDTipo:i", "Testo:s254", "Potenza:f", "Tipo:s80", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiRegolazione, "ZonaSistemiRegolazione",
                           {"ID:i", "IDRegolazione:i", "Testo:s254", "Regolazione:s50", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiDistribuzione, "ZonaSistemiDistribuzione", {"ID:i", "Testo:s254", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiGenerazione, "ZonaSistemiGenerazione",
                           {"ID:i", "Testo:s254", "Generatore:s50", "Potenza:s20", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiGenerazioneACS, "ZonaSistemiGenerazioneACS",
                           {"ID:i", "Descrizione:s254", "Generatore:s50", "Potenza:s20", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiGenerazioneRaffrescamento, "ZonaSistemiGenerazioneRaffrescamento",
                           {"ID:i", "Descrizione:s254", "Generatore:s50", "Potenza:s20", "Immagine:g"});
    DefinisciBandaDiagnosi(ZonaSistemiAccumulo, "ZonaSistemiAccumulo",
                           {"ID:i", "Servizio:s50", "Descrizione:s254", "Immagine:g"});
    DefinisciBandaDiagnosi(Apparecchiature, "Apparecchiature", {"ID:i", "Apparecchiatura:s50", "Ore:i", "Potenza:f"});
    DefinisciBandaDiagnosi(Combustibili, "Combustibili",
                           {"ID:i", "Combustibile:s50", "Energia:f", "Fattore:f", "Descrizione:s254"});
    DefinisciBandaDiagnosi(Illuminazione, "Illuminazione", {"ID:i", "Lampada:s50", "Numero:i", "Potenza:f"});
    {
        DefinisciBandaDiagnosi(Fatture, "Fatture",
                               {"ID:i", "Vettore:s100", "Costo:f", "Prezzo:f", "UnitaPrezzo:s20", "ConsumoPrimario:f",
                                "Consumo:s50", "ValoreConsumo:f"});
        // The short notation has no letter for dates, so these two fields are created by hand,
        // after the others and before the band is opened.
        Fatture.CreateField("Dal", FieldType::DateTime);
        Fatture.CreateField("Al", FieldType::DateTime);
    }
    DefinisciBandaDiagnosi(FattureValoriMedi, "FattureValoriMedi",
                           {"ID:i", "NumElementi:i", "Vettore:s100", "PrezzoMedio:f", "UnitaPrezzo:s20",
                            "ConsumoPrimario:f", "ConsumoMedio:s50", "ValoreConsumoMedio:f"});
    DefinisciBandaDiagnosi(Interventi, "Interventi",
                           {"ID:i", "NomeIntervento:s50", "TipoIntervento:s100", "CostoIntervento:f", "Detrazioni:f",
                            "AnniDetrazioni:i", "CoibentazioneStruttureOpVerticaliVersoEsterno:b",
                            "CoibentazioneStruttureOpVerticaliVersoNR:b",
                            "CoibentazioneStruttureOpOrizzontaliVersoEsterno:b",
                            "CoibentazioneStruttureOpOrizzontaliVersoNR:b", "CoibentazioneCopertura:b",
                            "SostituzioneInfissi:b", "InstallazioneVentilazioneMeccanica:b", "SostituzioneGeneratore:b",
                            "SostituzioneDistribuzionePrimaria:b", "SostituzioneDistribuzioneUtenza:b",
                            "SostituzioneEmissione:b", "InstallazioneST:b", "InstallazioneFV:b",
                            "DescrizioneUtenza:s254", "TrasmittanzaUtenza:f", "LunghezzaUtenza:f", "FattoreUtenza:f",
                            "ZonaUtenza:s100", "NoteScenario:s254"});
    {
        DefinisciBandaDiagnosi(InterventiCertificazione, "InterventiCertificazione",
                               {"ID:i", "IDCertificazione:i", "Intervento:s50", "TempoStandard:i", "TempoDiagnosi:i",
                                "GraficoPianoEconomico:g"});
        for (const char *n : {"EpHStandard", "EpHDiagnosi", "ScartoEpH", "EpWStandard", "EpWDiagnosi", "ScartoEpW",
                              "EpCStandard", "EpCDiagnosi", "ScartoEpC", "EpStandard", "EpDiagnosi", "ScartoEp",
                              "CO2ProdottaStandard", "CO2ProdottaDiagnosi", "ScartoCO2Prodotta",
                              "CO2RisparmiataStandard", "CO2RisparmiataDiagnosi", "EpHPre", "EpHPost",
                              "RisparmioEpH", "EpWPre", "EpWPost", "RisparmioEpW", "EpCPre", "EpCPost", "RisparmioEpC",
                              "EpPre", "EpPost", "RisparmioEp", "TepRisparmiati"})
            InterventiCertificazione.CreateField(n, FieldType::Float);
        // One field per year for each of the six series, from "Risparmio0" to "TIR30": 31 years,
        // 186 fields in all.
        for (const char *n : {"Risparmio", "Detrazione", "Flusso", "FlussoAttualizzato", "VAN", "TIR"})
            for (int a = 0; a <= 30; ++a) InterventiCertificazione.CreateField(n + std::to_string(a), FieldType::Float);
    }
    DefinisciBandaDiagnosi(Consumi, "Consumi",
                           {"ID:i", "Vettore:s100", "ConsumoTeorico:f", "ConsumoEffettivo:f", "Costoteorico:f",
                            "Costoeffettivo:f", "Scostamento:f", "ConsumoTeoricoTep:f", "ConsumoEffettivoTep:f",
                            "UnitaConsumo:s20"});
    DefinisciBandaDiagnosi(DettaglioConsumi, "DettaglioConsumi",
                           {"ID:i", "Vettore:s100", "Elettrico:b", "ConsumoRiscaldamento:f", "CostoRiscaldamento:f",
                            "ConsumoACS:f", "CostoACS:f", "ConsumoRaffrescamento:f", "CostoRaffrescamento:f",
                            "ConsumoAltriUsi:f", "CostoAltriUsi:f", "ConsumoIlluminazione:f", "CostoIlluminazione:f",
                            "Unita:s20", "GraficoConsumiElettrici:g", "GraficoConsumi:g"});
    DefinisciBandaDiagnosi(StruttureIntervento, "StruttureIntervento",
                           {"ID:i", "Descrizione:s128", "Atot:f", "Uante:f", "Upost:f"});
    DefinisciBandaDiagnosi(InfissiIntervento, "InfissiIntervento",
                           {"ID:i", "Descrizione:s128", "StrutturaAnte:s40", "StrutturaPost:s40",
                            "TrasmittanzaVetroAnte:f", "TrasmittanzaVetroPost:f", "TrasmittanzaTelaioAnte:f",
                            "TrasmittanzaTelaioPost:f", "TrasmittanzaFinestraAnte:f", "TrasmittanzaFinestraPost:f",
                            "AreaAnte:f", "AreaPost:f"});
    // The two bands have the same fields and differ in the name and in the length of "Zona", so
    // one definition serves both and tells them apart by their address.
    for (framework::TMemData *b : {&SostituzionePrimariaIntervento, &SostituzioneUtenzaIntervento})
        DefinisciBandaDiagnosi(*b, b == &SostituzionePrimariaIntervento ? "SostituzionePrimariaIntervento"
                                                                         : "SostituzioneUtenzaIntervento",
                               {"ID:i", "Descrizione:s128", "Trasmittanza:f", "Lunghezza:f",
                                b == &SostituzioneUtenzaIntervento ? "Zona:s40" : "Zona:s100", "Fattore:f"});
    DefinisciBandaDiagnosi(GeneratoreIntervento, "GeneratoreIntervento",
                           {"ID:i", "TipoGeneratoreAnte:s40", "TipoGeneratorePost:s40", "VettoreAnte:s40",
                            "VettorePost:s40", "ServizioAnte:s60", "ServizioPost:s60", "PotNomInvernaleAnte:f",
                            "PotNomInvernalePost:f", "RendInvernaleAnte:f", "RendInvernalePost:f", "Estivo:b",
                            "PotNomEstivoAnte", "PotNomEstivoPost", "RendEstivoAnte", "RendEstivoPost"});
    DefinisciBandaDiagnosi(VentilazioneIntervento, "VentilazioneIntervento",
                           {"ID:i", "TipoVentilazione:s100", "DirezioneFlusso:s40", "FCVE:f", "Preriscaldamento:b",
                            "TempImmissioneAreaInv:f", "TempImmissioneAreaEst:f", "Freecooling:b", "PortataAria:f",
                            "VentilazioneNonNaturale:b"});
    DefinisciBandaDiagnosi(EmissioneIntervento, "EmissioneIntervento",
                           {"ID:i", "TipoTerminaleAnte:s40", "TipoTerminalePost:s40", "RegolazioneAnte:s40",
                            "RegolazionePost:s40", "RendimentoEmissioneAnte:f", "RendimentoEmissionePost:f",
                            "RendimentoRegolazioneAnte:f", "RendimentoRegolazionePost:f"});
    DefinisciBandaDiagnosi(InstallazioneSTIntervento, "InstallazioneSTIntervento",
                           {"ID:i", "TipoCollettore:s100", "etaCollettore:f", "a1Collettore:f", "a2Collettore:f",
                            "InclinazioneCollettore:f", "OrientamentoCollettore:f", "SuperficeCollettore:f"});
    DefinisciBandaDiagnosi(InstallazioneFVIntervento, "InstallazioneFVIntervento",
                           {"ID:i", "InclinazioneFV:f", "OrientamentoFV:f", "SuperficeFV:f", "PotenzaFV:f"});
    DefinisciBandaDiagnosi(ZonaSistemiFV, "ZonaSistemiFV",
                           {"ID:i", "Descrizione:s254", "Immagine:g", "Superfice:f", "Pannello:s50", "Potenza:f"});
    DefinisciBandaDiagnosi(ZonaSistemiST, "ZonaSistemiST",
                           {"ID:i", "Descrizione:s254", "Immagine:g", "Superfice:f", "Collettore:s40", "Inclinazione:f",
                            "Orientamento:f"});
    DefinisciBandaDiagnosi(Grafici, "Grafici", {"ID:i", "MainImmagine:g", "GraficoTemp:g", "GraficoPp:g", "GraficoIrr:g"});
    DefinisciBandaDiagnosi(GraficiSubalterno, "GraficiSubalterno",
                           {"ID:i", "ConsumoCombustibile:g", "CostoCombustibile:g", "prezzoUnitarioCombustibile:g"});
    DefinisciBandaDiagnosi(PianoEconomico, "PianoEconomico",
                           {"ID:i", "Anno:i", "Risparmio:f", "Detrazione:f", "Flusso:f", "Flussoattualizzato:f", "VAN:f",
                            "TIR:f", "RigaEvidenziata:b"});
    // Opening comes last because the fields have to exist first. It goes through Bands(), so a new
    // band has to be added to that list too; otherwise it stays closed and is not passed to the
    // template.
    for (framework::TMemData *b : Bands()) b->Open();
}

// The list of bands that DefineBands opens and CreateReport hands to the template. The pointers
// refer to members of the module and are valid as long as it lives.
std::vector<framework::TMemData *> TStampaRelazioneDiagnosi::Bands()
{
    return {&IrrMedie,
            &ZoneNonRisc,
            &ZonaTermica,
            &Locali,
            &StruttureHT,
            &PontiTermiciHt,
            &ZoneDispersioni,
            &Edifici,
            &Subalterni,
            &Certificazioni,
            &EdificiZone,
            &SubalterniZone,
            &Periodi,
            &ZonaSistemiEmissione,
            &ZonaSistemiRegolazione,
            &ZonaSistemiDistribuzione,
            &ZonaSistemiGenerazione,
            &ZonaSistemiGenerazioneACS,
            &ZonaSistemiGenerazioneRaffrescamento,
            &ZonaSistemiAccumulo,
            &Apparecchiature,
            &Combustibili,
            &Illuminazione,
            &Fatture,
            &FattureValoriMedi,
            &Interventi,
            &InterventiCertificazione,
            &Consumi,
            &DettaglioConsumi,
            &StruttureIntervento,
            &InfissiIntervento,
            &SostituzionePrimariaIntervento,
            &SostituzioneUtenzaIntervento,
            &GeneratoreIntervento,
            &VentilazioneIntervento,
            &EmissioneIntervento,
            &InstallazioneSTIntervento,
            &InstallazioneFVIntervento,
            &ZonaSistemiFV,
            &ZonaSistemiST,
            &Grafici,
            &GraficiSubalterno,
            &PianoEconomico};
}

// The detail bands are rebuilt (or re-filtered) whenever their master's row
// changes, so the template always sees the rows of the current master.
void TStampaRelazioneDiagnosi::Wire()
{
    // Shows the units of the master's current building and hides the rest. A unit passes when its
    // IDEdificio equals the master's ID; with no current master row, or with a null key on either
    // side, nothing passes. The handler outlives this call, so it holds a pointer to the band and
    // not the local reference.
    auto filtro = [](framework::TMemData &Dettaglio, framework::TMemData &Master) {
        framework::TMemData *m = &Master;
        Dettaglio.OnFilterRecord = [m](db::TDataSet &ds, bool &accept) {
            const Variant d = ds.FieldByName("IDEdificio").Value();
            accept = m->Active() && !m->IsEmpty() && !d.IsNullOrEmpty() && !m->FieldByName("ID").IsNull() &&
                     d.AsInteger() == m->FieldByName("ID").AsInteger();
        };
        Dettaglio.SetFiltered(true);
    };
    filtro(Subalterni, Edifici);
    filtro(SubalterniZone, EdificiZone);
    // The filter reads the master's ID when it is evaluated, so rows already accepted do not
    // follow a change of building. Switching it off and on again applies it to the new one.
    auto rifiltra = [](framework::TMemData &B) {
        B.SetFiltered(false);
        B.SetFiltered(true);
    };
    Edifici.AfterScroll = [this, rifiltra](db::TDataSet &) { rifiltra(Subalterni); };
    EdificiZone.AfterScroll = [this, rifiltra](db::TDataSet &) { rifiltra(SubalterniZone); };
    // A change of unit rebuilds its zones, its dispersion zones and its bills. When the unit band
    // has no current row, as for a building without units, the two zone bands are emptied so that
    // they do not keep the zones of the previous unit.
    Subalterni.AfterScroll = [this](db::TDataSet &) {
        if (Subalterni.IsEmpty() || Subalterni.FieldByName("ID").IsNull()) {
            SvuotaDiagnosi(ZonaTermica);
            SvuotaDiagnosi(ZoneDispersioni);
            return;
        }
        const int id = Subalterni.FieldByName("ID").AsInteger();
        // FillZones ends by moving to the first zone, which runs the zone handler in turn. The
        // details of that first zone are therefore in place before the next line starts.
        FillZones(id);
        FillZoneDispersioni(id);
        FillBills(id);
    };
    ZoneDispersioni.AfterScroll = [this](db::TDataSet &) { FillLocali(); };
    Certificazioni.AfterScroll = [this](db::TDataSet &) {
        // Certification is null until PrepareReportData has found it, and FillConsumptions reads
        // it without a test of its own.
        if (!Certification || Certificazioni.IsEmpty() || Certificazioni.FieldByName("ID").IsNull()) return;
        FillConsumptions();
        FillScenarioResults();
    };
    InterventiCertificazione.AfterScroll = [this](db::TDataSet &) { FillPianoEconomico(); };
    Interventi.AfterScroll = [this](db::TDataSet &) { FillDettaglioIntervento(); };
    ZonaTermica.AfterScroll = [this](db::TDataSet &) { ZonaTermicaAfterScroll(); };
}

// The variable ends up holding formatted text, even where its starting value is the number 0.
void TStampaRelazioneDiagnosi::SetNum(const std::string &Nome, const Variant &Valore, int Decimali)
{
    SetVar(Nome, Variant(FormatFloatVariant(Valore, Decimali)));
}

std::string TStampaRelazioneDiagnosi::TreeName(int ID) const
{
    // The names of buildings, units and zones come from the document's Tree table and not from the
    // engine, which supplies the ID. A null or empty name gives an empty text.
    return Testo(db::LookupValue(documento_.Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(ID)));
}

// The order is fixed: the variables and bands are filled, then the line breaks are normalised, so
// that the texts just written are covered, and the template runs last on finished data.
void TStampaRelazioneDiagnosi::CreateReport()
{
    PrepareReportData();
    NormalizeLineBreaks();
    std::vector<db::TDataSet *> bande;
    for (framework::TMemData *b : Bands()) bande.push_back(b);
    RunTemplate(bande);
}

void TStampaRelazioneDiagnosi::PrepareReportData()
{
    // Cleared before the search. If CertificazioneDiagnosi throws, no certification of an earlier
    // run remains, and the handler of the Certificazioni band stops at its own test.
    Certification = nullptr;
    CurrentZone = nullptr;
    Certification = CertificazioneDiagnosi(documento_, CertificationId);
    // The call above has already thrown if there is no audit engine, so diagnosi_ is used below
    // without a test. The main engine may be null, and each use of standard_ tests for it.
    diagnosi_ = documento_.GetEngineDiagnosi();
    standard_ = documento_.GetEngine();
    // Values from an earlier run are cleared, because some variables are set only in certain
    // cases. The VAT number and the turnover, for example, are written for a large company alone
    // and would otherwise stay in the next report.
    for (const auto &[nome, def] : DeclaredVariables()) SetVar(nome, def);
    FillGeneralVariables();
    FillGrafici();
    FillAverageIrradiance();
    FillUnheatedZones();
    FillBuildingsAndUnits();
    FillInterventions();
    FillCertificazioni();
}

// ---------------------------------------------------------------------------
// General data and climate

void TStampaRelazioneDiagnosi::FillGeneralVariables()
{
    db::TDataSet &g = DatiGen;
    SetVar("DATIGENERALI_descrizione", Variant(TestoCampo(g, "DescrizioneDiagnosi")));
    SetVar("DATIGENERALI_comune", Variant(TestoCampo(g, "Comune")));
    SetVar("DATIGENERALI_provincia", Variant(TestoCampo(g, "Provincia")));
    const bool grande = FlagCampo(g, "GrandeImpresa");
    SetVar("GrandeImpresa", Variant(grande));
    // A large company prints its company name as the client, together with the figures and sites
    // of the company. In the other case the client comes from its own column, and the company
    // variables keep their starting values.
    if (grande) {
        SetVar("DATIGENERALI_committente", Variant(TestoCampo(g, "DenominazioneSociale")));
        SetVar("DATIGENERALI_partitaIVA", Variant(TestoCampo(g, "PartitaIVA")));
        SetVar("DATIGENERALI_Ubicazionesede", Variant(TestoCampo(g, "UbicazioneSede")));
        const Variant dip = g.FindField("NumeroDipendenti") ? g.FieldByName("NumeroDipendenti").Value() : Variant::Null();
        SetNum("DATIGENERALI_Numerodipendenti", dip.IsNullOrEmpty() ? Variant(0) : Variant(dip.AsInteger()), 1);
        auto importo = [&](const char *campo) {
            const Variant v = g.FindField(campo) ? g.FieldByName(campo).Value() : Variant::Null();
            return Variant(FormatFloatPattern("0.00", v.IsNullOrEmpty() ? 0.0 : v.AsFloat()));
        };
        SetVar("DATIGENERALI_fatturatoannuo", importo("FatturatoAnnuo"));
        SetVar("DATIGENERALI_Bilancioannuo", importo("BilancioAnnuo"));
        std::string siti;
        // One site per line. The carriage return goes between two sites and not after the last;
        // NormalizeLineBreaks runs over the texts later, from CreateReport.
        for (sitiAzienda_->First(); !sitiAzienda_->Eof(); sitiAzienda_->Next()) {
            if (!siti.empty()) siti += "\r";
            siti += TestoCampo(*sitiAzienda_, "Sito");
        }
        SetVar("DATIGENERALI_siti", Variant(siti));
    } else {
        SetVar("DATIGENERALI_committente", Variant(TestoCampo(g, "Committente")));
    }
    SetVar("DATIGENERALI_progettista", Variant(TestoCampo(g, "Progettista")));
    SetVar("luogo", Variant(TestoCampo(g, "Comune")));
    SetVar("Data", Variant::FromDateTime(Date()));
    // Three text sections handled alike. The flag tells the template whether the section has a
    // text, so an empty one can be left out together with its heading.
    for (const auto &[flag, testo, campo] : {std::tuple{"premessa", "Testopremessa", "PremessaDiagnosi"},
                                             std::tuple{"obiettivi", "Testoobiettivi", "ObiettiviDiagnosi"},
                                             std::tuple{"studiofattibilita", "Testostudiofattibilita",
                                                        "FattibilitaDiagnosi"}}) {
        const std::string t = TestoCampo(g, campo);
        SetVar(flag, Variant(!t.empty()));
        SetVar(testo, Variant(t));
    }

    std::vector<std::string> sezioni, fogli, mappali, subalterni;
    db::TDataSet &dc = *datiCatastali_;
    // The location of the first cadastral row; the building's site when the
    // rows do not give it (the certificate's cadastral rows hold no address).
    std::string ubicazione;
    for (dc.First(); !dc.Eof(); dc.Next()) {
        // The list of sections is empty only on the first row, because each row adds one entry to
        // it, even an empty one. Later rows therefore do not replace the location.
        if (sezioni.empty()) ubicazione = UbicazioneDi(dc);
        sezioni.push_back(TestoCampo(dc, "Sezione"));
        fogli.push_back(TestoCampo(dc, "Foglio"));
        mappali.push_back(TestoCampo(dc, "Mappale"));
        subalterni.push_back(TestoCampo(dc, "Subalterno"));
    }
    // Empty entries keep their place: "A", nothing and "B" give "A, , B". The four lists come from
    // the same rows, so the second entry of each belongs to the second cadastral row.
    auto unisci = [](const std::vector<std::string> &v) {
        std::string r;
        for (size_t i = 0; i < v.size(); ++i) r += (i ? ", " : "") + v[i];
        return r;
    };
    SetVar("Ubicazione", Variant(ubicazione.empty() ? UbicazioneDi(g) : ubicazione));
    SetVar("Sezione", Variant(unisci(sezioni)));
    SetVar("Foglio", Variant(unisci(fogli)));
    SetVar("Particella", Variant(unisci(mappali)));
    SetVar("Subalterno", Variant(unisci(subalterni)));

    const Variant classe = g.FindField("Classificazione") ? g.FieldByName("Classificazione").Value() : Variant::Null();
    if (!classe.IsNullOrEmpty()) {
        // The description of the class is in the program's archive and not in the document. It is
        // reached through the document's owner; when that is not a document manager, or has no
        // archive, the variable keeps its empty text.
        auto *manager = dynamic_cast<framework::TDocsManager *>(documento_.Owner());
        framework::TArchiveBase *archivio = manager ? manager->GetArchiveData() : nullptr;
        if (archivio)
            SetVar("ClassificazioneEdificio",
                   Variant(Testo(db::LookupValue(archivio->Connection, "SELECT Descrizione FROM Classificazioni WHERE ID = ?",
                                                 classe))));
    }

    SetVar("UnitaAbitative", Variant(Certification->GetSubalterni()->GetCount()));
    const double s = Certification->GetSuperficieDisperdente(), v = Certification->GetVolumeLordo();
    SetVar("CERT_AreaUtile", Variant(FormatFloatPattern("0.000", Certification->GetSuperficieUtile())));
    SetVar("CERT_S", Variant(FormatFloatPattern("0.0", s)));
    SetVar("CERT_V", Variant(FormatFloatPattern("0.0", v)));
    SetVar("CERT_SV", Variant(FormatFloatPattern("0.000", s / v)));
    SetVar("Art5Comma15", Variant(FlagCampo(g, "Pubblico") || FlagCampo(g, "UsoPubblico")));
    for (const char *n : {"Piante", "Prospetti", "Elaborati"}) SetVar(n, Variant(FlagCampo(g, n)));

    // The audit climate is stored as text in the general data. The loop below reads positions 0 to
    // 11 of the temperatures and pressures and 0 to 23 of the irradiation, so the arrays have to
    // be at least that long.
    const std::vector<double> td = StrToFloatArray(TestoCampo(g, "Temperature"), 5, 11, 0);
    const std::vector<double> irr = StrToFloatArray(TestoCampo(g, "Irradiazione"), 5, 23, 0);
    const std::vector<double> pd = StrToFloatArray(TestoCampo(g, "Pressioni"), 4, 11, 0);
    const TUNIMonthValues &te = documento_.TempEsterneMensili();
    const auto &irrStd = documento_.IrradiazioneMensile();
    // The standard pressure, as the chart's "Standard" series, is the main engine's.
    const IUNIDoubleCollectionPtr pve = standard_ ? standard_->GetPve() : nullptr;
    for (int m = 1; m <= 12; ++m) {
        const std::string k = std::to_string(m);
        SetNum("TMM" + k, Variant(te[m]), 1);
        SetNum("TDM" + k, Variant(td[m - 1]), 1);
        SetNum("IrrStd" + k, Variant(irrStd[m]), 1);
        SetNum("IrrStd" + std::to_string(m + 12), Variant(irrStd[m + 12]), 1);
        // The two audit values of a month stand next to each other, while the standard ones are
        // twelve apart. For March positions 4 and 5 are read, and they go to "IrrDia3" and
        // "IrrDia15", beside "IrrStd3" and "IrrStd15".
        SetNum("IrrDia" + k, Variant(irr[2 * m - 2]), 1);
        SetNum("IrrDia" + std::to_string(m + 12), Variant(irr[2 * m - 1]), 1);
        // Without a main engine there is no standard pressure, and a Null goes to the formatter in
        // place of a figure.
        SetNum("PPM" + k, pve ? Variant(pve->GetValue(m)) : Variant::Null(), 0);
        SetNum("PDM" + k, Variant(pd[m - 1]), 0);
    }
    SetVar("InterventiMiglioramento", Variant(documento_.HasCalcResults(document::rfScenariDiagnosi)));
    SetVar("Consumi", Variant(Certification->GetConsumiDiagnosi()->GetCount() > 0));
}

void TStampaRelazioneDiagnosi::FillGrafici()
{
    // The band holds a single row with the report's general pictures. It is emptied first, so
    // preparing the report again does not add a second one.
    SvuotaDiagnosi(Grafici);
    Grafici.Append();
    try {
        Grafici.FieldByName("ID").SetValue(Variant(1));
        db::TField *img = DatiGen.FindField("ImmagineDiagnosi");
        if (img && DatiGen.Active() && !DatiGen.IsEmpty() && !img->IsNull())
            Grafici.FieldByName("MainImmagine").SetValue(img->Value());
        const TUNIMonthValues &te = documento_.TempEsterneMensili();
        std::vector<double> std_(12), dia = StrToFloatArray(TestoCampo(DatiGen, "Temperature"), 5, 11, 0);
        // The document's monthly values count from 1 and the vector from 0.
        for (int m = 1; m <= 12; ++m) std_[m - 1] = te[m];
        Grafici.FieldByName("GraficoTemp").SetValue(Variant(LineChartJpeg(std_, dia, MesiBrevi())));
        // Serie turns a missing pressure into twelve zeros, so the standard line is still drawn,
        // flat at 0, beside the audit one.
        const std::vector<double> pp = Serie(standard_ ? standard_->GetPve() : nullptr);
        const std::vector<double> pd = StrToFloatArray(TestoCampo(DatiGen, "Pressioni"), 4, 11, 0);
        Grafici.FieldByName("GraficoPp").SetValue(Variant(LineChartJpeg(pp, pd, MesiBrevi())));
        Grafici.Post();
    } catch (...) {
        // A failure while a chart is drawn or stored drops the half-built row, and the band does
        // not stay in insert mode.
        Grafici.Cancel();
        throw;
    }
    Grafici.First();
}

void TStampaRelazioneDiagnosi::FillAverageIrradiance()
{
    SvuotaDiagnosi(IrrMedie);
    // Six rows, one per orientation. The pairs lying symmetrically east and west, such as SE and
    // SO, share a collection and therefore a row.
    const std::pair<const char *, IUNIDoubleCollectionPtr> serie[] = {
        {"Orizz.", diagnosi_->GetIsolH()}, {"S", diagnosi_->GetIsolS()},       {"SE/SO", diagnosi_->GetIsolSEO()},
        {"E/O", diagnosi_->GetIsolEO()},   {"NE/NO", diagnosi_->GetIsolNEO()}, {"N", diagnosi_->GetIsolN()},
    };
    for (const auto &[nome, s] : serie) {
        std::vector<std::pair<std::string, Variant>> r{{"nome", Variant(std::string(nome))}};
        const std::vector<double> v = Serie(s);
        // The short month names serve as field names here, so they have to agree with those given
        // to the band in DefineBands. The figures are stored as text with one decimal.
        for (int m = 1; m <= 12; ++m) r.emplace_back(kMesiBreviDiagnosi[m - 1], Variant(FormatFloatVariant(Variant(v[m - 1]), 1)));
        RigaDiagnosi(IrrMedie, r);
    }
    IrrMedie.First();
}

void TStampaRelazioneDiagnosi::FillUnheatedZones()
{
    SvuotaDiagnosi(ZoneNonRisc);
    // The unheated zones are looked for in the unit with ID 0 and not in the certification's
    // units. If the engine has no such unit, the band stays empty.
    const IUNISubalternoPtr s = diagnosi_->FindSubalterno(0);
    if (s) {
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int i = 0; i < zone->GetCount(); ++i) {
            const IUNIZonaTermicaPtr z = zone->GetItem(i);
            if (z->GetRiscaldata()) continue;
            const auto *tz = dynamic_cast<const TUNIZonaTermica *>(z.get());
            std::vector<std::pair<std::string, Variant>> r{{"nome", Variant(TreeName(z->GetID()))}};
            for (int m = 1; m <= 12; ++m) {
                // A zone of another type, or one without temperatures, still gets its row and
                // prints zeros.
                const double ti = tz && tz->GetTi() ? tz->GetTi()->GetValue(m) : 0.0;
                r.emplace_back(std::to_string(m), Variant(FormatFloatVariant(Variant(ti), 1)));
            }
            RigaDiagnosi(ZoneNonRisc, r);
        }
    }
    ZoneNonRisc.First();
}

// ---------------------------------------------------------------------------
// Buildings, units and zones

void TStampaRelazioneDiagnosi::FillBuildingsAndUnits()
{
    // The bands are emptied together before any is filled, and SvuotaDiagnosi does not fire the
    // handlers. The zones are included so that none of an earlier run is left when the
    // certification has no units.
    for (auto *t : {&Edifici, &EdificiZone, &Subalterni, &SubalterniZone, &GraficiSubalterno, &ZonaTermica})
        SvuotaDiagnosi(*t);
    // One building row per building of the certification's units, in the
    // order their first unit appears; each unit under its own building.
    struct TUnita {
        int ID, IDEdificio;
        bool Fatture;
    };
    std::vector<int> edifici;
    std::vector<TUnita> unita;
    const IUNISubalterniItemsPtr items = Certification->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const int id = items->GetItem(i)->GetIDSubalterno();
        // A unit that the audit engine does not know keeps its row, under building 0 and without
        // bills.
        const IUNISubalternoPtr s = diagnosi_->FindSubalterno(id);
        const IUNIEdificioPtr e = s ? s->GetEdificio() : nullptr;
        const int ide = e ? e->GetID() : 0;
        // A plain search keeps the order of first appearance, where a sorted set would not: units
        // in buildings 7, 3 and 7 give the buildings 7 and 3.
        if (std::find(edifici.begin(), edifici.end(), ide) == edifici.end()) edifici.push_back(ide);
        unita.push_back({id, ide, s && s->GetFatture() && s->GetFatture()->GetCount() > 0});
    }
    // Takes the handler out of the band and hands it to the caller. A std::function that has been
    // moved from is in an unspecified state, so the band's own is set to null explicitly.
    auto scroll = [](framework::TMemData &B) {
        auto h = std::move(B.AfterScroll);
        B.AfterScroll = nullptr;
        return h;
    };
    // The masters are filled first without their handlers, then positioned.
    auto hEd = scroll(Edifici), hEdZ = scroll(EdificiZone), hSub = scroll(Subalterni);
    for (int ide : edifici)
        for (auto *t : {&Edifici, &EdificiZone})
            RigaDiagnosi(*t, {{"ID", Variant(ide)}, {"Nome", Variant(TreeName(ide))}});
    for (const TUnita &u : unita) {
        const Variant nome(TreeName(u.ID));
        RigaDiagnosi(Subalterni,
                     {{"ID", Variant(u.ID)}, {"IDEdificio", Variant(u.IDEdificio)}, {"Nome", nome}, {"Fatture", Variant(u.Fatture)}});
        RigaDiagnosi(SubalterniZone, {{"ID", Variant(u.ID)}, {"IDEdificio", Variant(u.IDEdificio)}, {"Nome", nome}});
        // The row for the unit's charts is created here, still without pictures. It has to exist
        // before the move to the first unit below, because FillBills looks it up by the unit's ID
        // to store the charts.
        RigaDiagnosi(GraficiSubalterno, {{"ID", Variant(u.ID)}});
    }
    Edifici.AfterScroll = std::move(hEd);
    EdificiZone.AfterScroll = std::move(hEdZ);
    Subalterni.AfterScroll = std::move(hSub);
    // With the handlers back in place, the moves now build the details. The building goes first,
    // so that the filter shows its units; the move to the first of these then fills its zones,
    // dispersions and bills.
    Edifici.First();
    EdificiZone.First();
    GraficiSubalterno.First();
    Subalterni.First();
}

void TStampaRelazioneDiagnosi::FillZones(int IDSubalterno)
{
    // Emptied before the search, so an unknown unit leaves an empty band and not the zones of the
    // previous one.
    SvuotaDiagnosi(ZonaTermica);
    const IUNISubalternoPtr s = diagnosi_->FindSubalterno(IDSubalterno);
    if (!s) return;
    // The zone handler is taken off while the rows are added and edited, since it would rebuild
    // the details of each zone on the way. It is put back at the end, and First runs it for the
    // first zone.
    auto hZona = std::move(ZonaTermica.AfterScroll);
    ZonaTermica.AfterScroll = nullptr;
    const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
    for (int i = 0; i < zone->GetCount(); ++i) {
        const IUNIZonaTermicaPtr z = zone->GetItem(i);
        // The more specific type gives access to periods, plants and audit data. A zone of another
        // type gets a row with its ID, its name and two flat charts.
        const auto *tz = dynamic_cast<const TUNIZonaTermica *>(z.get());
        std::vector<std::pair<std::string, Variant>> r{{"ID", Variant(z->GetID())},
                                                       {"Descrizione", Variant(TreeName(z->GetID()))}};
        std::vector<double> inv, est;
        if (tz) {
            // A zone counts as heated when its heating period has at least one day; a period
            // without days gives false, as a missing one does.
            r.emplace_back("EsisteRiscaldamento", Variant(tz->GetPeriodoRiscaldamento() &&
                                                          tz->GetPeriodoRiscaldamento()->GetNumeroGiorni() > 0));
            r.emplace_back("EsisteACS", Variant(tz->GetProduzioneACS()));
            FieldsImpiantiZona(*tz, r);
        }
        const IUNIZonaDiagnosiPtr d = tz ? tz->GetDiagnosi() : nullptr;
        // The audit data is optional. Without it the fields below are not set, and the two hourly
        // vectors stay empty until they are filled with zeros further down.
        if (d) {
            // The mode is a single choice, spread over three flags for the template. At most one
            // of them is true, and a mode beyond 2 leaves the three false.
            const int modo = int(d->GetFunzionamento());
            r.emplace_back("FunzionamentoContinuoNoAttenuazione", Variant(modo == 0));
            r.emplace_back("FunzionamentoAttenuazioneMin3", Variant(modo == 1));
            r.emplace_back("FunzionamentoAttenuazioneMag3", Variant(modo == 2));
            r.emplace_back("TempSetPointInvernale", Variant(d->GetTempSetPointInvernale()));
            r.emplace_back("TempSetPointEstiva", Variant(d->GetTempSetPointEstiva()));
            r.emplace_back("TempMediaInvernale", Variant(d->GetTempMediaInvernale()));
            r.emplace_back("TempMediaEstiva", Variant(d->GetTempMediaEstiva()));
            r.emplace_back("FrazioneOreInvernale", Variant(d->GetFrazioneOreInvernale()));
            r.emplace_back("FrazioneOreEstivo", Variant(d->GetFrazioneOreEstivo()));
            for (int h = 0; h < 24; ++h) {
                // The collections count the hours from 1, so hour 0 reads value 1. Both vectors
                // grow in the same loop and have the same length.
                inv.push_back(d->GetTempInvernale24Ore() ? d->GetTempInvernale24Ore()->GetValue(h + 1) : 0.0);
                est.push_back(d->GetTempEstiva24Ore() ? d->GetTempEstiva24Ore()->GetValue(h + 1) : 0.0);
                r.emplace_back("I" + std::to_string(h), Variant(inv.back()));
                r.emplace_back("E" + std::to_string(h), Variant(est.back()));
            }
            r.emplace_back("OccupantiApparecchiatureSemplificato", Variant(int(d->GetMetodo()) == 0));
            r.emplace_back("OreOccupazione", Variant(d->GetOreOccupanti()));
            r.emplace_back("OreAccensione", Variant(d->GetOreApparecchiature()));
            r.emplace_back("FattoreRiduzione", Variant(d->GetFattoreRiduzione()));
            r.emplace_back("NumeroPersone", Variant(d->GetNumeroOccupanti()));
            r.emplace_back("CoefficienteSimultaneita", Variant(d->GetCoefficienteOccupanti()));
            r.emplace_back("ContributoSensibile", Variant(d->GetContributoOccupanti()));
            for (int m = 1; m <= 12; ++m) {
                const std::string k = std::to_string(m);
                auto mese = [m](const IUNIDoubleCollectionPtr &c) { return c ? c->GetValue(m) : 0.0; };
                r.emplace_back("FR" + k, Variant(mese(d->GetRiduzioneSchermature())));
                // The hours arrive as decimals and the field is an integer, so they are rounded
                // and not cut: 7.5 becomes 8.
                r.emplace_back("Ore" + k, Variant(int(std::lround(mese(d->GetOreAccensione())))));
                r.emplace_back("TE" + k, Variant(mese(d->GetTemperaturaErogazioneAcqua())));
                r.emplace_back("TI" + k, Variant(mese(d->GetTemperaturaImmissioneAcqua())));
                r.emplace_back("PI" + k, Variant(double(d->GetDatiInoccupazione() ? d->GetDatiInoccupazione()->GetValue(m) : 0)));
            }
            r.emplace_back("ImpiantoIlluminazione", Variant(d->GetImpiantoIlluminazione()));
            r.emplace_back("BACS", Variant(d->GetImpiantoControllo()));
            const int classe = int(d->GetClasseBACS());
            static const char *classi[] = {"A", "B", "C"};
            // The range test protects the table of letters. A class outside 0 to 2 prints an empty
            // text and leaves the three flags false.
            r.emplace_back("Classe", Variant(std::string(classe >= 0 && classe <= 2 ? classi[classe] : "")));
            r.emplace_back("ClasseA", Variant(classe == 0));
            r.emplace_back("ClasseB", Variant(classe == 1));
            r.emplace_back("ClasseC", Variant(classe == 2));
            r.emplace_back("ACSDettagliato", Variant(d->GetCalcoloACS()));
            r.emplace_back("Volume", Variant(d->GetVolumeAcqua()));
            r.emplace_back("PeriodoInoccupazione", Variant(d->GetPeriodoInoccupazione()));
        }
        RigaDiagnosi(ZonaTermica, r);
        std::vector<std::string> ore;
        for (int h = 0; h < 24; ++h) ore.push_back(std::to_string(h));
        // The two vectors are filled together, so testing one is enough. Zeros for 24 hours give a
        // flat line and not an empty chart.
        if (inv.empty()) inv.assign(24, 0.0), est.assign(24, 0.0);
        // The row just posted is still the current one, and it is opened again for its two charts.
        // The empty second series leaves them with one line and no legend.
        ZonaTermica.Edit();
        ZonaTermica.FieldByName("GraficoOrarioTempInvernale").SetValue(Variant(LineChartJpeg(inv, {}, ore)));
        ZonaTermica.FieldByName("GraficoOrarioTempEstiva").SetValue(Variant(LineChartJpeg(est, {}, ore)));
        ZonaTermica.Post();
    }
    ZonaTermica.AfterScroll = std::move(hZona);
    ZonaTermica.First();
}

// ---------------------------------------------------------------------------
// Consumptions and bills

TStampaRelazioneDiagnosi::TVettore TStampaRelazioneDiagnosi::Vettore(int IDCombustibile) const
{
    // The name, unit, heating value and primary energy factor of an energy carrier. ID 0 means
    // electricity; any other ID is looked up in the document's fuel table.
    TVettore v;
    if (IDCombustibile == 0) {
        v.Nome = "Elettrico";
        v.Unita = "kWhel";
        // A heating value of 1 lets FillBills use the same product of quantity, heating value and
        // factor for electricity, whose quantity is already in kWh.
        v.PCI = 1;
        const Variant fp = db::LookupValue(documento_.Connection, "SELECT FPEL, FPELREN FROM DatiGenerali");
        if (fp.IsArray())
            v.FP = (fp[0].IsNullOrEmpty() ? 0.0 : fp[0].AsFloat()) + (fp[1].IsNullOrEmpty() ? 0.0 : fp[1].AsFloat());
        return v;
    }
    const Variant r = db::LookupValue(documento_.Connection,
                                      "SELECT TOP 1 Nome, PCI, FP, FPrinn, Stato FROM Combustibili WHERE (ID = ?)",
                                      Variant(IDCombustibile));
    // A fuel that is not in the table returns the structure with its default values, and the
    // report goes on.
    if (!r.IsArray()) return v;
    auto num = [](const Variant &x) { return x.IsNullOrEmpty() ? 0.0 : x.AsFloat(); };
    v.Nome = Testo(r[0]);
    v.PCI = num(r[1]);
    // The factor is the sum of the two columns, where a null counts as 0. Primary energy worked
    // out with it covers both parts.
    v.FP = num(r[2]) + num(r[3]);
    // The unit depends on the flag read last: kg when it is true, cubic metres when it is false or
    // null.
    v.Unita = !r[4].IsNullOrEmpty() && r[4].AsBoolean() ? "kg" : "Nm\u00b3";
    return v;
}

namespace {

// The keys of the sums below. FillCertificazioni adds "Standard", "Diagnosi" or "Scarto" to each
// of them to get a field name, so a key added here needs the matching entries in
// DeclaredVariables.
const char *const kQuantitaConfronto[] = {"QHtr", "QHve", "QHint", "QHsolw", "QHsolop", "QHnd", "QCtr", "QCve", "QCint",
                                          "QCsolw", "QCsolop", "QCnd", "QW", "QpH", "QpW", "QpC", "QprenH", "QprenW",
                                          "QprenC", "QptotH", "QptotW", "QptotC", "EtagH", "EtagW", "EtagC"};

// A missing series counts as zero.
double Annuale(const IUNIDoubleCollectionPtr &S) { return S ? S->Sum() : 0.0; }
double AnnualeServizio(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio)
{
    return S ? Annuale(S->GetServizio(Servizio)) : 0.0;
}

} // namespace

// The sums of a certification's zones; Giorni* are the days of the union of
// the zones' periods, not their sum.
static std::map<std::string, double> SommeCertificazione(const IUNIEnginePtr &Engine, const IUNICertificazionePtr &C,
                                                         bool &ACS)
{
    std::map<std::string, double> r;
    ACS = false;
    // Each key gets its zero before anything can return. FillCertificazioni reads the map with
    // at(), which throws on an absent key, so a missing engine or certification gives a full set
    // of zeros.
    for (const char *q : kQuantitaConfronto) r[q] = 0;
    r["GiorniRiscaldamento"] = r["GiorniRaffrescamento"] = 0;
    if (!Engine || !C) return r;
    using enum TUNIServizio;
    // The efficiency is the need divided by the non-renewable primary energy, as a percentage:
    // 6000 over 8000 gives 75. It is taken from the certification's totals, because the
    // percentages of the zones cannot be added. A zero divisor, as for an absent service, gives 0
    // through FiniteOrZero.
    r["EtagH"] = FiniteOrZero(Annuale(C->GetQHnd()) / AnnualeServizio(C->GetQPnren(), ueServizioRiscaldamento) * 100);
    r["EtagW"] = FiniteOrZero(C->SommaQWndZoneACS() / AnnualeServizio(C->GetQPnren(), ueServizioAcquaCalda) * 100);
    r["EtagC"] =
        FiniteOrZero(C->SommaQCndZoneRaffrescate() / AnnualeServizio(C->GetQPnren(), ueServizioRaffrescamento) * 100);
    // One flag per day of the year, so days shared by several zones count once. A zone heated on
    // days 0 to 99 and another on days 50 to 149 give 150 days, where adding the lengths would
    // give 200.
    std::vector<bool> caldo(365, false), freddo(365, false);
    const IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        // The unit is looked up by ID in the engine passed in. The same function therefore serves
        // the audit and the standard case, and a unit that the engine does not know adds nothing.
        const IUNISubalternoPtr s = Engine->FindSubalterno(items->GetItem(i)->GetIDSubalterno());
        if (!s) continue;
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int k = 0; k < zone->GetCount(); ++k) {
            const auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(k));
            if (!z) continue;
            r["QHtr"] += Annuale(z->GetQHtr());
            r["QHve"] += Annuale(z->GetQHve());
            r["QHint"] += Annuale(z->GetQHint());
            r["QHsolw"] += Annuale(z->GetQHsolw());
            r["QHsolop"] += Annuale(z->GetQHsolop());
            r["QHnd"] += Annuale(z->GetQHnd());
            r["QCtr"] += Annuale(z->GetQCtr());
            r["QCve"] += Annuale(z->GetQCve());
            r["QCint"] += Annuale(z->GetQCint());
            r["QCsolw"] += Annuale(z->GetQCsolw());
            r["QCsolop"] += Annuale(z->GetQCsolop());
            r["QCnd"] += Annuale(z->GetQCnd());
            r["QW"] += Annuale(z->GetQWnd());
            const std::pair<const char *, TUNIServizio> servizi[] = {
                {"H", ueServizioRiscaldamento}, {"W", ueServizioAcquaCalda}, {"C", ueServizioRaffrescamento}};
            for (const auto &[suff, serv] : servizi) {
                // The three services go through one loop, and the suffix completes the key: "Qp"
                // and "H" give "QpH". The total is added up from the same two values and so agrees
                // with its parts.
                const double nren = AnnualeServizio(z->GetQPnren(), serv), ren = AnnualeServizio(z->GetQPren(), serv);
                r[std::string("Qp") + suff] += nren;
                r[std::string("Qpren") + suff] += ren;
                r[std::string("Qptot") + suff] += nren + ren;
            }
            for (int d = 0; d < 365; ++d) {
                // A day counts if either of the zone's two periods contains it, and a period that
                // is null is passed over.
                for (const IUNIPeriodoPtr &p : {z->GetPeriodoRiscaldamento(), z->GetPeriodoRiscaldamentoeff()})
                    if (p && p->ContieneGiornoAnno(d)) caldo[d] = true;
                for (const IUNIPeriodoPtr &p : {z->GetPeriodoRaffrescamento(), z->GetPeriodoRaffrescamentoeff()})
                    if (p && p->ContieneGiornoAnno(d)) freddo[d] = true;
            }
            // One zone producing hot water is enough for the whole certification.
            if (z->GetProduzioneACS()) ACS = true;
        }
    }
    r["GiorniRiscaldamento"] = double(std::count(caldo.begin(), caldo.end(), true));
    r["GiorniRaffrescamento"] = double(std::count(freddo.begin(), freddo.end(), true));
    return r;
}

// Fills the single row that compares the audit with the standard evaluation, charts included. Both
// sides come from SommeCertificazione, called once per engine.
void TStampaRelazioneDiagnosi::FillCertificazioni()
{
    SvuotaDiagnosi(Certificazioni);
    bool acs = false, acsStd = false;
    const std::map<std::string, double> dia = SommeCertificazione(diagnosi_, Certification, acs);
    // The standard case is the main engine's certification of the same ID.
    const IUNICertificazionePtr cStd =
        standard_ ? standard_->GetCertificazioni()->FindByID(Certification->GetID()) : nullptr;
    // If the main engine or its certification is missing, these are zeros. The deviations are then
    // 0 too, because PercentDeviation does not divide by a zero base.
    const std::map<std::string, double> std_ = SommeCertificazione(standard_, cStd, acsStd);
    std::vector<std::pair<std::string, Variant>> r{
        {"ID", Variant(Certification->GetID())},
        {"Nome", Variant(Certification->GetItemName())},
        {"EsisteScenario", Variant(documento_.HasCalcResults(document::rfScenariDiagnosi))},
        {"EsisteRiscaldamento", Variant(dia.at("GiorniRiscaldamento") > 0)},
        {"EsisteACS", Variant(acs)},
        {"EsisteRaffrescamento", Variant(dia.at("GiorniRaffrescamento") > 0)}};
    // Both maps were prepared with the same keys, so each at() on the standard map finds its
    // entry.
    for (const auto &[q, v] : dia) {
        const bool giorni = q.starts_with("Giorni");
        r.emplace_back(q + "Diagnosi", giorni ? Variant(int(v)) : Variant(v));
        r.emplace_back(q + "Standard", giorni ? Variant(int(std_.at(q))) : Variant(std_.at(q)));
        // The needs of heating and cooling take the deviation as a suffix, "QHtrScarto", and the
        // other quantities as a prefix, "ScartoQW". These are the two patterns of the declared
        // names. A standard value of 200 against an audit value of 230 gives 15.
        const bool prima = q.starts_with("QH") || q.starts_with("QC");
        r.emplace_back(prima ? q + "Scarto" : "Scarto" + q, Variant(PercentDeviation(std_.at(q), v)));
    }
    Certificazioni.Append();
    try {
        for (const auto &[nome, v] : r) Certificazioni.FieldByName(nome).SetValue(v);
        auto barre = [&](std::initializer_list<const char *> quantita, std::initializer_list<const char *> etichette) {
            std::vector<double> a, b;
            // The bars use whole numbers, while the fields set above keep the full value.
            for (const char *q : quantita) a.push_back(double(std::lround(std_.at(q)))), b.push_back(double(std::lround(dia.at(q))));
            return Variant(BarChartJpeg(a, "Standard", b, "Diagnosi", std::vector<std::string>(etichette.begin(), etichette.end())));
        };
        Certificazioni.FieldByName("GraficoFabbInvInv")
            .SetValue(barre({"QHtr", "QHve", "QHint", "QHsolw", "QHsolop", "QHnd"},
                            {"QHtr", "QHve", "QHint", "QHsol,w", "QHsol,op", "QH,nd"}));
        Certificazioni.FieldByName("GraficoFabbInvEst")
            .SetValue(barre({"QCtr", "QCve", "QCint", "QCsolw", "QCsolop", "QCnd"},
                            {"QCtr", "QCve", "QCint", "QCsol,w", "QCsol,op", "QC,nd"}));
        Certificazioni.FieldByName("GraficoFabbInvACS").SetValue(barre({"QW"}, {"QW"}));
        Certificazioni.Post();
    } catch (...) {
        Certificazioni.Cancel();
        throw;
    }
    // Moving to the row runs the band's handler, which fills the consumptions and the scenario
    // results of the certification.
    Certificazioni.First();
}

// Adds one row with the consumption of a carrier split by use, and its chart of quantities beside
// costs. FillConsumptions calls it once for each carrier.
void TStampaRelazioneDiagnosi::AddConsumptionDetail(const std::string &Vettore, int IDCombustibile, double Prezzo)
{
    const TConsumiPerUso c = ConsumiPerUso(documento_.Connection.Database(), *Certification, IDCombustibile, Prezzo);
    const bool elettrico = IDCombustibile == 0;
    // A use that cannot be worked out (a fuel without its heating value)
    // prints empty rather than as a figure.
    auto valore = [](const std::optional<double> &v) { return v ? Variant(*v) : Variant::Null(); };
    // A bar needs a number, so a use that could not be worked out has a bar of height zero, while
    // its field in the row stays empty.
    auto arrotondato = [](const std::optional<double> &v) { return v ? double(std::lround(FiniteOrZero(*v))) : 0.0; };
    // The quantities, the costs and the names below are matched by position. Each use has to be
    // added to the three lists in the same order, or a bar stands over the wrong label.
    std::vector<std::optional<double>> consumi{c.Riscaldamento, c.ACS, c.Raffrescamento, c.AltriUsi},
        costi{c.CostoRiscaldamento, c.CostoACS, c.CostoRaffrescamento, c.CostoAltriUsi};
    std::vector<std::string> usi{"Riscaldamento", "ACS", "Raffrescamento"};
    // Electricity has five uses, lighting included. The other carriers have four, and the last is
    // named for heat.
    if (elettrico) {
        usi.insert(usi.end(), {"Altri usi elettrici", "Illuminazione"});
        consumi.push_back(c.Illuminazione);
        costi.push_back(c.CostoIlluminazione);
    } else {
        usi.push_back("Altri usi termici");
    }
    std::vector<double> barreConsumi, barreCosti;
    for (const auto &v : consumi) barreConsumi.push_back(arrotondato(v));
    for (const auto &v : costi) barreCosti.push_back(arrotondato(v));
    // The ID is a running number within the band. The chart goes into one of the two picture
    // fields, according to the carrier, and the other field stays null.
    RigaDiagnosi(DettaglioConsumi,
                 {{"ID", Variant(DettaglioConsumi.RecordCount() + 1)},
                  {"Vettore", Variant(Vettore)},
                  {"Elettrico", Variant(elettrico)},
                  {"ConsumoRiscaldamento", valore(c.Riscaldamento)},
                  {"CostoRiscaldamento", valore(c.CostoRiscaldamento)},
                  {"ConsumoACS", valore(c.ACS)},
                  {"CostoACS", valore(c.CostoACS)},
                  {"ConsumoRaffrescamento", valore(c.Raffrescamento)},
                  {"CostoRaffrescamento", valore(c.CostoRaffrescamento)},
                  {"ConsumoAltriUsi", valore(c.AltriUsi)},
                  {"CostoAltriUsi", valore(c.CostoAltriUsi)},
                  {"ConsumoIlluminazione", valore(c.Illuminazione)},
                  {"CostoIlluminazione", valore(c.CostoIlluminazione)},
                  {"Unita", Variant(c.Unita)},
                  {elettrico ? "GraficoConsumiElettrici" : "GraficoConsumi",
                   Variant(BarChartJpeg(barreConsumi, "Consumo", barreCosti, "Costo", usi))}});
}

void TStampaRelazioneDiagnosi::FillConsumptions()
{
    // The method runs whenever the certification's row changes, so both bands are emptied first;
    // otherwise the carriers would be listed again each time.
    SvuotaDiagnosi(Consumi);
    SvuotaDiagnosi(DettaglioConsumi);
    const IUNIConsumiDiagnosiItemsPtr items = Certification->GetConsumiDiagnosi();
    for (int i = 0; i < items->GetCount(); ++i) {
        const IUNIConsumoDiagnosiItemPtr c = items->GetItem(i);
        const TVettore v = Vettore(c->GetIDCombustibile());
        const bool elettrico = c->GetIDCombustibile() == 0;
        // Electricity is converted by its fixed factor, a fuel through its heating value. A fuel
        // that is not in the table has the default heating value of its structure.
        auto tep = [&](double q) { return elettrico ? TepElettricita(q) : TepCombustibile(q, v.PCI); };
        // Without an actual consumption there is no deviation to show.
        const Variant scostamento = c->GetConsumoEffettivo() == 0
                                        ? Variant::Null()
                                        : Variant(c->GetConsumoTeorico() / c->GetConsumoEffettivo() * 100 - 100);
        // The deviation is relative to the actual consumption: 1,100 calculated against 1,000
        // measured gives 10, and a negative figure means that the calculation stays below the
        // bills.
        RigaDiagnosi(Consumi, {{"ID", Variant(c->GetID())},
                               {"Vettore", Variant(v.Nome)},
                               {"UnitaConsumo", Variant(v.Unita)},
                               {"ConsumoTeorico", Variant(c->GetConsumoTeorico())},
                               {"ConsumoEffettivo", Variant(c->GetConsumoEffettivo())},
                               {"Costoteorico", Variant(c->GetCostoTeorico())},
                               {"Costoeffettivo", Variant(c->GetCostoEffettivo())},
                               {"Scostamento", scostamento},
                               {"ConsumoTeoricoTep", Variant(tep(c->GetConsumoTeorico()))},
                               {"ConsumoEffettivoTep", Variant(tep(c->GetConsumoEffettivo()))}});
        AddConsumptionDetail(v.Nome, c->GetIDCombustibile(), c->GetPrezzo());
    }
    Consumi.First();
    DettaglioConsumi.First();
}

namespace {
// A bill without its date has none in the engine's 0 (30/12/1899): it prints empty.
Variant DataFattura(TDateTime D) { return D == 0 ? Variant::Null() : Variant::FromDateTime(D); }
} // namespace

// Lists the bills of a unit, sums them up by carrier and draws the unit's three charts. It runs
// from the handler of the unit band, so each change of unit replaces both bands.
void TStampaRelazioneDiagnosi::FillBills(int IDSubalterno)
{
    SvuotaDiagnosi(Fatture);
    SvuotaDiagnosi(FattureValoriMedi);
    const IUNISubalternoPtr s = diagnosi_->FindSubalterno(IDSubalterno);
    const IUNIFattureItemsPtr fatture = s ? s->GetFatture() : nullptr;
    struct TMedia {
        std::string Vettore, Unita, UnitaPrezzo;
        int N = 0;
        double Consumo = 0, Prezzo = 0, Primario = 0, Costo = 0;
    };
    std::vector<TMedia> medie;
    // A unit that is unknown or has no bill collection skips the loop. The bands stay empty, and
    // the charts are drawn without bars.
    for (int i = 0; fatture && i < fatture->GetCount(); ++i) {
        const IUNIFatturaItemPtr f = fatture->GetItem(i);
        const TVettore v = Vettore(f->GetIDCombustibile());
        // Quantity times heating value times primary energy factor: 100 units at 10 and 1.05 give
        // 1,050.
        const double primario = f->GetConsumo() * v.PCI * v.FP;
        RigaDiagnosi(Fatture, {{"ID", Variant(f->GetID())},
                               {"Vettore", Variant(v.Nome)},
                               {"Dal", DataFattura(f->GetDataInizio())},
                               {"Al", DataFattura(f->GetDataFine())},
                               {"Costo", Variant(f->GetCosto())},
                               {"ValoreConsumo", Variant(f->GetConsumo())},
                               {"Consumo", Variant(ConsumoConUnita(f->GetConsumo(), v.Unita))},
                               {"ConsumoPrimario", Variant(primario)},
                               {"Prezzo", Variant(f->GetPrezzo())},
                               {"UnitaPrezzo", Variant(std::string("\u20ac"))}});
        // The groups go by the carrier's name and not by its ID, so two fuels with the same name
        // share one row. They follow the order in which the carriers first appear among the bills.
        auto it = std::find_if(medie.begin(), medie.end(), [&](const TMedia &m) { return m.Vettore == v.Nome; });
        // The insertion may move the vector's elements to new memory, which makes the old iterator
        // invalid. The one returned points to the new group.
        if (it == medie.end()) it = medie.insert(medie.end(), TMedia{v.Nome, v.Unita, "\u20ac"});
        it->N += 1;
        it->Consumo += f->GetConsumo();
        it->Prezzo += f->GetPrezzo();
        it->Primario += primario;
        it->Costo += f->GetCosto();
    }
    std::vector<double> primari, costi, prezzi;
    std::vector<std::string> vettori;
    for (size_t i = 0; i < medie.size(); ++i) {
        const TMedia &m = medie[i];
        // A group is created by its first bill, so N is at least 1 and the divisions are defined.
        // The mean price weighs each bill alike: prices of 0.80 and 1.00 give 0.90, whatever the
        // quantities.
        RigaDiagnosi(FattureValoriMedi,
                     {{"ID", Variant(int(i + 1))},
                      {"Vettore", Variant(m.Vettore)},
                      {"NumElementi", Variant(m.N)},
                      {"ValoreConsumoMedio", Variant(m.Consumo)},
                      {"ConsumoMedio", Variant(ConsumoConUnita(m.Consumo / m.N, m.Unita))},
                      {"PrezzoMedio", Variant(m.Prezzo / m.N)},
                      {"UnitaPrezzo", Variant(m.UnitaPrezzo)},
                      {"ConsumoPrimario", Variant(m.Primario / m.N)}});
        vettori.push_back(m.Vettore);
        // The whole of the bills beside what the bills cost: a mean price times
        // the whole quantity is not what was paid when the prices differ.
        primari.push_back(double(std::lround(m.Primario)));
        costi.push_back(double(std::lround(m.Costo)));
        prezzi.push_back(m.Prezzo / m.N);
    }
    Fatture.First();
    FattureValoriMedi.First();
    // The unit's charts go into its own row.
    if (GraficiSubalterno.Locate("ID", Variant(IDSubalterno))) {
        // The row was created by FillBuildingsAndUnits. If the unit has none there, the charts are
        // not stored and the bill bands remain as filled.
        GraficiSubalterno.Edit();
        GraficiSubalterno.FieldByName("ConsumoCombustibile").SetValue(Variant(BarChartJpeg(primari, "Consumo", {}, "", vettori)));
        GraficiSubalterno.FieldByName("CostoCombustibile").SetValue(Variant(BarChartJpeg(costi, "Costo", {}, "", vettori)));
        GraficiSubalterno.FieldByName("prezzoUnitarioCombustibile")
            .SetValue(Variant(BarChartJpeg(prezzi, "Prezzo unitario", {}, "", vettori)));
        GraficiSubalterno.Post();
    }
}

void TStampaRelazioneDiagnosi::ZonaTermicaAfterScroll()
{
    // An empty band has no zone to look up, so the details are left as they are.
    if (ZonaTermica.IsEmpty() || ZonaTermica.FieldByName("ID").IsNull()) return;
    // The current zone is set before the three fill methods are called, so they run for the zone
    // on which the band now stands.
    CurrentZone = diagnosi_->FindZonaTermica(ZonaTermica.FieldByName("ID").AsInteger());
    FillPeriodi();
    FillZoneSystems();
    FillTransmissionDetails();
}

// Writes one fixed row, after emptying the band, because it runs again for each zone.
void TStampaRelazioneDiagnosi::FillPeriodi()
{
    SvuotaDiagnosi(Periodi);
    RigaDiagnosi(Periodi, {{"Descrizione", Variant(std::string("Periodo riscaldamento/raffrescamento"))},
                           {"Esteso", Variant(false)}});
    Periodi.First();
}

} // namespace kelvo::audit
