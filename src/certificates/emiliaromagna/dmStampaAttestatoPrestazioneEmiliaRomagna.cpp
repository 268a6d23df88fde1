/*
 * Prints the certificate by filling template variables, drawing the gauge image and then running
 * the template. CreateReport fixes that order, and the template fetches the class picture and the
 * gauges through two registered functions. The caller sets Certificato and the two flags
 * beforehand: IndiceSuSuperficie shifts both the class pictures and the class limits, while
 * RiscaldamentoPresente decides between figures and crossed-out gauges. Values missing from the
 * register element leave the defaults, or what the base print has set, in place.
 */
#include "dmStampaAttestatoPrestazioneEmiliaRomagna.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "document/dmDocument.h"
#include "framework/dmDocsManager.h"
#include "reports/ReportFormat.h"

#include <QBuffer>

#include <cmath>

namespace kelvo::certificates {

namespace stampaer_detail {

QByteArray PngStampaER(const QImage &Image)
{
    // The buffer writes into this array, which therefore has to be declared first and outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    return bytes;
}

// Copies by length, not up to a terminator, because PNG data contains zero bytes.
Bytes BytesStampaER(const QByteArray &a) { return Bytes(a.constData(), a.constData() + a.size()); }

std::string IndiceTestoER(double Valore, const std::string &Unita)
{
    char buf[64];
    // NaN and infinity are printed as 0.00, and snprintf cuts an overlong number at the buffer's
    // size. For example, 85.456 with unit kWh/m² gives "85.46 kWh/m²/anno".
    std::snprintf(buf, sizeof buf, "%.2f", std::isfinite(Valore) ? Valore : 0.0);
    return std::string(buf) + " " + Unita + "/anno";
}

}  // namespace stampaer_detail

using namespace stampaer_detail;

// --- Gauges

void TPrintImageER::DrawGauge(double Value, double FullScale, const TDoubleRect &R)
{
    // The base takes the full scale before the value, the reverse of this method's own order.
    TPrintImage::DrawGauge(R.Left, R.Top, R.Right, R.Bottom, FullScale, Value, -1, -1);
}

// Each stroke starts 20% inside an upper corner and ends in the opposite lower corner. For the
// heating gauge (88, 7, 118, 22) they run from (94, 10) to (118, 22) and from (112, 10) to (88,
// 22).
void TPrintImageER::DrawCross(const TDoubleRect &R)
{
    // A pen of width 0 counts as 1, otherwise the product would be 0.
    const int larghezza = std::max(GetPen().width(), 1) * 20;
    SetSolidPen(RGBColour(0, 0, 0), larghezza);
    const double w = R.Right - R.Left, h = R.Bottom - R.Top;
    DrawLine(R.Left + 0.2 * w, R.Top + 0.2 * h, R.Right, R.Bottom);
    DrawLine(R.Right - 0.2 * w, R.Top + 0.2 * h, R.Left, R.Bottom);
    // The thin pen is put back because the next cross multiplies the current width; without this
    // the strokes would grow from cross to cross.
    SetSolidPen(RGBColour(0, 0, 0), 1);
}

void TPrintImageER::Draw(uint8_t Kind)
{
    if (Kind != 2) {
        TPrintImage::Draw(Kind);
        return;
    }
    // 55 mm, not 50: the total gauge's caption and value lie down to 54 mm
    // and would be cut off.
    WidthMM = 180;
    // The size is set before NewImage, and the rectangles below are laid out in millimetres within
    // 180 x 55.
    HeightMM = 55;
    NewImage();
    SetFontName("Arial");
    SetClearBrush();
    // Without a report attached, the unit falls back to the one per floor area.
    const std::string unita = Report ? Report->GetIndexUnit() : std::string("kWh/m²");
    struct TGauge {
        const char *Titolo;
        TDoubleRect Rect, Didascalia, Valore;
        double FondoScala, Altezza;
        int Indice;  // 0 total, 1 heating, 2 hot water, -1 no pointer ever
    };
    // The last two gauges leave the value rectangle empty, which is harmless only because Indice
    // -1 means no value is written. Giving one of them an index also requires a rectangle and a
    // source for its value below.
    const TGauge gauges[] = {
        {"GLOBALE", {14, 10, 78, 45}, {14, 48, 78, 51}, {14, 51, 78, 54}, 600, 3.2, 0},
        {"RISCALDAMENTO", {88, 7, 118, 22}, {88, 24, 118, 26}, {88, 26, 118, 28}, 300, 1.7, 1},
        {"ACQUA CALDA", {122, 7, 152, 22}, {122, 24, 152, 26}, {122, 26, 152, 28}, 36, 1.7, 2},
        {"RAFFRESCAMENTO", {88, 32, 118, 47}, {88, 49, 118, 51}, {}, 300, 1.7, -1},
        {"ILLUMINAZIONE", {122, 32, 152, 47}, {122, 49, 152, 51}, {}, 36, 1.7, -1},
    };
    for (const TGauge &g : gauges) {
        // This one flag governs the whole gauge: when it is false there is no pointer, "---"
        // stands in for a value and the cross is drawn.
        const bool puntatore = g.Indice >= 0 && RiscaldamentoPresente;
        double valore = -1;
        if (puntatore && Report)
            valore = g.Indice == 0 ? Report->GetEPTotal() : g.Indice == 1 ? Report->GetEPHeating() : Report->GetEPDHW();
        // A non-finite index becomes 0 here, so that the pointer and the text agree.
        if (puntatore && !std::isfinite(valore)) valore = 0;
        // A negative value means "no pointer" to DrawGauge, so a negative index is raised to 0 to
        // keep its pointer. The text still shows the index itself: -3.5 points at 0 and reads
        // "-3.50".
        DrawGauge(puntatore ? std::max(valore, 0.0) : -1, g.FondoScala, g.Rect);
        SetClearBrush();
        SetFontHeight(g.Altezza);
        DrawTextInRect(g.Didascalia, g.Titolo, 2);
        if (g.Indice >= 0) DrawTextInRect(g.Valore, puntatore ? IndiceTestoER(valore, unita) : "---", 2);
        // Drawn last, so that the cross lies over the gauge.
        if (!puntatore) DrawCross(g.Rect);
    }
}

// --- The print

std::string MotivoRichiestaEmiliaRomagna(int Codice)
{
    // The position in the table is the code, so 8 gives "Trasferimento a titolo oneroso".
    // Reordering changes what stored codes print, and a new reason also needs the bound 14 below
    // raised.
    static const char *motivi[] = {"Nuova costruzione",
                                   "Demolizione e ricostruzione in ristrutturazione",
                                   "Ristrutturazione edilizia sopra il 25%",
                                   "Ampliamento volumetrico sopra il 20%",
                                   "Recupero sottotetto",
                                   "Nuova installazione d'impianto termico",
                                   "Ristrutturazione d'impianto termico",
                                   "Incentivi fiscali",
                                   "Trasferimento a titolo oneroso",
                                   "Contratto servizio energia o servizio energia plus",
                                   "Sostituzione di generatore sopra i 100 kW",
                                   "ACE volontario",
                                   "Contratto di locazione",
                                   "Altro"};
    return Codice >= 0 && Codice < 14 ? motivi[Codice] : std::string();
}

int TStampaAttestatoPrestazioneEmiliaRomagna::NumeroImmagineClasse(int Indice) const
{
    // The per-volume scale has no A+: its first class is the second picture.
    const int n = IndiceSuSuperficie ? Indice : Indice + 1;
    // Index 0 gives picture 0 (A+) per surface and 1 (A) per volume; index 7 per volume would be
    // 8, past the last picture, and gives -1.
    return n >= 0 && n < 8 ? n : -1;
}

QImage TStampaAttestatoPrestazioneEmiliaRomagna::ImmagineClasse(int Numero)
{
    // Names and colours are parallel tables read with the same number, so they must keep the same
    // order and length.
    static const char *nomi[] = {"A+", "A", "B", "C", "D", "E", "F", "G"};
    static const QColor colori[] = {QColor(0, 150, 64), QColor(80, 176, 58), QColor(160, 200, 40), QColor(230, 220, 0),
                                    QColor(250, 180, 0), QColor(240, 120, 20), QColor(225, 60, 30), QColor(200, 20, 30)};
    // An unknown number gives a null image, which the caller can test with isNull.
    if (Numero < 0 || Numero > 7) return {};
    QImage img(101, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colori[Numero]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 93, 92), 10, 10);
    QFont f(FontFamilyFor("Arial"));
    // A size in pixels keeps the letter in proportion to the fixed 101 x 100 picture, whatever the
    // screen resolution.
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(4, 4, 93, 92), Qt::AlignCenter, QString::fromUtf8(nomi[Numero]));
    // Painting must be finished before the image is handed out.
    p.end();
    return img;
}

void TStampaAttestatoPrestazioneEmiliaRomagna::RegisterFunctions()
{
    TStampaAttestatoPrestazione::RegisterFunctions();
    // The function runs when the template calls it, not here, so it reads the class index and
    // scale valid at that moment. Without a picture number the result is left unset.
    AddFunction("GetClasse", 0, 0, reports::tmpl::rtPicture,
                [this](const std::vector<reports::tmpl::TFunctionArg> &, reports::tmpl::TFunctionResult &R) {
                    const int n = NumeroImmagineClasse(ClassIndex);
                    if (n >= 0) R.Picture = BytesStampaER(PngStampaER(ImmagineClasse(n)));
                });
    AddFunction("GetClassificazione", 0, 0, reports::tmpl::rtPicture,
                [this](const std::vector<reports::tmpl::TFunctionArg> &, reports::tmpl::TFunctionResult &R) {
                    // ImmagineER is filled by CreateReport before the template runs; a null image
                    // leaves the result unset.
                    if (!ImmagineER.isNull()) R.Picture = BytesStampaER(PngStampaER(ImmagineER));
                });
}

void TStampaAttestatoPrestazioneEmiliaRomagna::CreateReport()
{
    // The base variables come first, because FillExtraData supplies defaults only for names still
    // missing and then overwrites some of the others.
    FillVariables();
    TPrintImageER immagine;
    // The image object has its own copy of the flag, which must be set before Render because Draw
    // reads it.
    immagine.RiscaldamentoPresente = RiscaldamentoPresente;
    ImmagineER = immagine.Render(this, 2);
    FillExtraData();
    NormalizeLineBreaks();
    // Runs last: by now the variables and the gauge image that the template asks for are in place.
    RunTemplate(Bands());
}

void TStampaAttestatoPrestazioneEmiliaRomagna::FillExtraData()
{
    auto &v = EkRTF1;
    // The module's variables with their defaults, where the base set none.
    const std::pair<const char *, Variant> predefiniti[] = {
        {"A1", Variant(0)}, {"A2", Variant(0)}, {"B", Variant(0)}, {"C", Variant(0)}, {"D", Variant(0)},
        {"E", Variant(0)}, {"F", Variant(0)}, {"EPTotEff", Variant(0)}, {"Metodologia", Variant(std::string())},
        {"FabbEneInv", Variant(std::string())}, {"FabbEneEst", Variant(std::string())},
        {"ClasseInv", Variant(std::string())}, {"ContributoRinn", Variant(std::string())},
        {"ProduzioneACS", Variant(std::string())}, {"ClassePrest", Variant(std::string())}, {"Uinvol", Variant(0)},
        {"UinvolMedia", Variant(0)}, {"Ucop", Variant(0)}, {"UcopMedia", Variant(0)}, {"Ubas", Variant(0)},
        {"UbasMedia", Variant(0)}, {"Utrasp", Variant(0)}, {"UtraspMedia", Variant(0)},
        {"TipoIntervento", Variant(std::string())}, {"EPACSLIM", Variant(0)}, {"EPTot", Variant(std::string())},
        {"EPTotLim", Variant(0)}, {"CO2", Variant(std::string())}, {"EL", Variant(std::string())},
        {"EPDeterminabile", Variant(true)}, {"Proprietario", Variant(std::string())}};
    // The test keeps whatever FillVariables has already set; only names unknown so far get a
    // default.
    for (const auto &[n, d] : predefiniti)
        if (!v.HasVariable(n)) v.SetVariable(n, d);

    document::TDocument &doc = GetDocument();
    v.SetVariable("Proprietario", Variant(Text(doc.Certificazioni.FieldByName("ERProprietario").Value())));
    // Without the register element the print goes on with the defaults and the owner alone, and
    // the archive isn't consulted either.
    if (!Certificato) return;

    auto nodo = [&](const char *n) { return Certificato->FindChild(n); };
    // A missing element leaves the variable as it was. A present one is stored as a number, even
    // where the default was an empty text.
    auto numero = [&](const char *var, const char *el) {
        if (const IXMLNodePtr x = nodo(el)) v.SetVariable(var, Variant(x->GetAsFloat()));
    };
    // Like numero, but stores a text with two decimals, ready to print.
    auto decimali = [&](const char *var, const char *el) {
        if (const IXMLNodePtr x = nodo(el)) v.SetVariable(var, Variant(reports::FormatFloatPattern(",0.00", x->GetAsFloat())));
    };

    // Class limits.
    const char *nomi[] = {"A1", "A2", "B", "C", "D", "E", "F"};
    const int n = Classificazioni ? Classificazioni->GetCount() : 0;
    for (int i = 0; i < 7; ++i) {
        // Per surface, A1 to F take limits 0 to 6. Per volume they shift by one: A1 has no limit
        // and keeps its earlier value, A2 takes limit 0 and F limit 5. A classification with fewer
        // limits leaves the remaining variables alone.
        const int classe = IndiceSuSuperficie ? i : i - 1;
        if (classe >= 0 && classe < n) v.SetVariable(nomi[i], Variant(Classificazioni->GetItem(classe)->GetLimite()));
    }
    numero("EPTotEff", "Eptot");
    v.SetVariable("Classe", Variant(ClassIndex));
    decimali("EPILIM", "Epinvlim");
    decimali("EPACSLIM", "Epacslim");
    if (RiscaldamentoPresente) {
        decimali("EPTot", "Eptot");
        v.SetVariable("EPI", Variant(reports::FormatFloatPattern("0.00", EPHeating)));
        v.SetVariable("EPACS", Variant(reports::FormatFloatPattern("0.00", EPDHW)));
    } else
        for (const char *x : {"EPTot", "EPi", "EPACS"}) v.SetVariable(x, Variant(std::string("Non determinabile")));
    v.SetVariable("EPE", Variant(reports::FormatFloatPattern("0.00", EPCooling)));
    v.SetVariable("EPELIM", Variant(std::string("---")));
    decimali("EPTotLim", "Eptotlim");
    v.SetVariable("EPDeterminabile", Variant(RiscaldamentoPresente));

    emiliaromagna::TArchiveEmiliaRomagna *archivio = nullptr;
    // The casts give null when the document has another kind of owner or the archive isn't
    // available as this type; the two descriptions then keep their earlier values and the print
    // continues.
    if (auto *m = dynamic_cast<framework::TDocsManager *>(doc.Owner()))
        archivio = dynamic_cast<emiliaromagna::TArchiveEmiliaRomagna *>(m->GetArchiveEmiliaRomagna());
    if (archivio) {
        const Variant metodo = doc.Certificazioni.FieldByName("ERMetodoCalcolo").Value();
        // A code not yet chosen is skipped, so no lookup is made for it.
        if (!metodo.IsNullOrEmpty()) v.SetVariable("Metodologia", Variant(archivio->Descrizione("TipoMetodoCalcolo", metodo)));
        const Variant intervento = doc.Certificazioni.FieldByName("ERTipoIntervento").Value();
        if (!intervento.IsNullOrEmpty())
            v.SetVariable("TipoIntervento", Variant(archivio->Descrizione("TipoIntervento", intervento)));
    }
    numero("FabbEneInv", "FabbisognoEnergiaInvernale");
    numero("FabbEneEst", "FabbisognoEnergiaEstiva");
    numero("ClassePrest", "ClassePrestazionale");
    if (const IXMLNodePtr x = nodo("ClassePrestazionale")) {
        const double c = x->GetAsFloat();
        // Each bound belongs to the worse class: 9.9 is class I, 10 is class II, and 40 or more is
        // class V.
        v.SetVariable("ClasseInv", Variant(std::string(c < 10   ? "Classe I - Ottime"
                                                       : c < 20 ? "Classe II - Buone"
                                                       : c < 30 ? "Classe III - Medie"
                                                       : c < 40 ? "Classe IV - Sufficienti"
                                                                : "Classe V - Mediocri")));
    }
    numero("ContributoRinn", "ContributoEnergeticoSpecifico");
    numero("ProduzioneACS", "FabbisognoEnergiaAcs");
    // The element with the extra U feeds the plain variable and the one without it feeds the Media
    // variable; the next three pairs follow the same pattern, so they are easily swapped by
    // mistake.
    numero("Uinvol", "TrasmittanzaUInvolucro");
    numero("UinvolMedia", "TrasmittanzaInvolucro");
    numero("Ucop", "TrasmittanzaUCopertura");
    numero("UcopMedia", "TrasmittanzaCopertura");
    numero("Ubas", "TrasmittanzaUBasamento");
    numero("UbasMedia", "TrasmittanzaBasamento");
    numero("Utrasp", "TrasmittanzaUInfissi");
    numero("UtraspMedia", "TrasmittanzaInfissi");
    {
        // Stays 0 when there is no certification or it has no CO2 data, so the print shows 0
        // instead of the empty default.
        double co2 = 0;
        if (Certificazione && Certificazione->GetCO2()) co2 = Certificazione->GetCO2()->GetTotale();
        v.SetVariable("CO2", Variant(reports::FormatFloatPattern(",0", co2)));
    }
    decimali("EL", "FabbisognoEnergiaIlluminazione");
}

} // namespace kelvo::certificates
