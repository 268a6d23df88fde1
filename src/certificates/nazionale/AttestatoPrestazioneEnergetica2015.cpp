/*
 * Holds the rules, fixed lists and conversions behind the energy certificate: permitted reasons
 * and objects, the expiry date, recommended measures, the building photo and values for the XML.
 * Recommended measures pass through TRaccomandazioni, which is loaded from XML or filled from a
 * scenario, checked for completeness and for classes that fit the scale, and saved again. The
 * functions keep no changing state between calls; their tables are constant, and several of them
 * use the position of an entry as its code. Missing input mostly gives Null, an empty string or
 * -1, while the scenario import and the photo throw EWarning when there is nothing usable.
 */
#include "AttestatoPrestazioneEnergetica2015.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/SelezioneScenario.h"
#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/rules/SoglieNormative.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "scenarios/ScenariNodi.h"
#include "wordprocessor/ResampleImageQt.h"

#include <QBuffer>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <cmath>

namespace kelvo::certificates {

namespace {

// The whole string must be a number: "7.5" is accepted, while "7 anni" and "7,5" are refused
// because characters remain after the parsed part. The decimal separator is the point, whatever
// the locale.
bool TryFloat(const std::string &s, double &x)
{
    const char *b = s.data(), *e = s.data() + s.size();
    const auto r = std::from_chars(b, e, x);
    return r.ec == std::errc() && r.ptr == e;
}

const std::array<std::string, 10> kClassi = {"A4", "A3", "A2", "A1", "B", "C", "D", "E", "F", "G"};

} // namespace

// ---------------------------------------------------------------------------
// Fixed lists

const std::array<TMotivazioneRichiesta, 6> &MotivazioniRichiesta()
{
    // The two numbers of an entry are not interchangeable: "Locazione" carries 3 and 2.
    // CodiceMotivazione converts from the ID to the code that the rules below compare.
    static const std::array<TMotivazioneRichiesta, 6> list = {{
        {0, "Nuova costruzione", 0},
        {1, "Passaggio di propriet\u00e0", 1},
        {3, "Locazione", 2},
        {5, "Ristrutturazione importante", 3},
        {2, "Riqualificazione energetica", 4},
        {4, "Altro", 5},
    }};
    return list;
}

int DatiIngressoAPE(const Variant &Scelta, engine::TUNITipoIntervento Intervento)
{
    // A stored choice counts if it is one of the two known values. Anything else falls through to
    // the default drawn from the kind of intervention.
    if (!Scelta.IsNullOrEmpty() && (Scelta.AsInteger() == kDatiIngressoProgetto || Scelta.AsInteger() == kDatiIngressoRilievo))
        return Scelta.AsInteger();
    using enum engine::TUNITipoIntervento;
    return Intervento == ueInterventoNessuno || Intervento == ueInterventoManutenzioneStraordinaria ? kDatiIngressoRilievo
                                                                                                     : kDatiIngressoProgetto;
}

// Answers -1 for an empty ID as well as for one that is not in the list.
int CodiceMotivazione(const Variant &ID)
{
    if (ID.IsNullOrEmpty()) return -1;
    const int id = ID.AsInteger();
    for (const auto &m : MotivazioniRichiesta())
        if (m.ID == id) return m.Codice;
    return -1;
}

bool IsMotivazioneAllowed(const Variant &TipoIntervento, int Codice)
{
    const int t = TipoIntervento.IsNullOrEmpty() ? -1 : TipoIntervento.AsInteger();
    switch (t) {
    case 1:
    case 2:
    case 5: return Codice == 0;
    case 3:
    case 4: return Codice == 3;
    case 6: return Codice == 4;
    // Covers an empty type too, since it becomes -1 above. The codes reserved for the other types
    // are excluded, which leaves 1, 2 and 5 of the list.
    default: return Codice != 0 && Codice != 3 && Codice != 4;
    }
}

std::vector<TMotivazioneRichiesta> MotivazioniAmmesse(const Variant &TipoIntervento)
{
    std::vector<TMotivazioneRichiesta> r;
    for (const auto &m : MotivazioniRichiesta())
        if (IsMotivazioneAllowed(TipoIntervento, m.Codice)) r.push_back(m);
    return r;
}

// A certificate for several units admits just object 2. For a single unit, object 1 is open, and
// object 0 joins it when the document has no other unit: 1 of 1 admits 0 and 1, 1 of 5 admits 1, 5
// of 5 admits 2.
bool IsOggettoAllowed(int Oggetto, int UnitaCertificate, int UnitaDocumento)
{
    if (UnitaCertificate != 1) return Oggetto == 2;
    if (UnitaDocumento == 1) return Oggetto == 0 || Oggetto == 1;
    return Oggetto == 1;
}

// Keeps the stored object while it is still permitted. If 0 was stored and the document then grows
// to three units with one certified, the answer becomes 1.
int OggettoProposto(const Variant &APEOggetto, int UnitaCertificate, int UnitaDocumento)
{
    const int k = APEOggetto.IsNullOrEmpty() ? -1 : APEOggetto.AsInteger();
    if (k >= 0 && k <= 2 && IsOggettoAllowed(k, UnitaCertificate, UnitaDocumento)) return k;
    return IsOggettoAllowed(1, UnitaCertificate, UnitaDocumento) ? 1 : 2;
}

const std::string &DescrizioneIlluminazione(int ID)
{
    // Positions 22 to 25 of the plant list are the lamps. An ID outside them is pulled to the
    // nearest end: 0 gives "Lampade ad incandescenza", 40 gives "Lampade a scarica".
    return DescrizioneTipoImpianto(std::clamp(ID, 22, 25));
}

const std::array<const char *, 9> &TipologieEdilizie()
{
    // DescrizioneCodice uses the code as the index into this list, so moving an entry would change
    // what existing codes mean.
    static const std::array<const char *, 9> t = {"Edificio in linea",
                                                  "Edificio a torre",
                                                  "Edificio a schiera",
                                                  "Edificio isolato (villetta monofamiliare)",
                                                  "Edificio isolato (villetta plurifamiliare)",
                                                  "Edificio industriale",
                                                  "Edificio artigianale",
                                                  "Edificio commerciale",
                                                  "Altro"};
    return t;
}

const std::array<const char *, 7> &CaratteristicheCostruttive()
{
    static const std::array<const char *, 7> t = {"Muratura portante",    "Struttura in c.a.",  "Struttura in acciaio",
                                                  "Struttura in legno",   "Struttura mista",    "Pannelli prefabbricati",
                                                  "Altro"};
    return t;
}

namespace {
// An empty or out-of-range code gives an empty string. With the nine building types, 8 gives
// "Altro" and 9 gives nothing.
template <size_t N>
std::string DescrizioneCodice(const std::array<const char *, N> &Lista, const Variant &Codice)
{
    if (Codice.IsNullOrEmpty()) return {};
    const int k = Codice.AsInteger();
    return k >= 0 && k < int(N) ? std::string(Lista[size_t(k)]) : std::string();
}
} // namespace

std::string DescrizioneTipologiaEdilizia(const Variant &Codice) { return DescrizioneCodice(TipologieEdilizie(), Codice); }

std::string DescrizioneCaratteristicheCostruttive(const Variant &Codice)
{
    return DescrizioneCodice(CaratteristicheCostruttive(), Codice);
}

Variant DataScadenzaAttestato(const Variant &DataRilascio)
{
    // A date of zero is treated as not set, like Null.
    if (DataRilascio.IsNullOrEmpty() || DataRilascio.AsDateTime() == 0) return Variant::Null();
    const DateParts d = DecodeDate(DataRilascio.AsDateTime());
    // The validity in years is looked up for the issue date. With 10 years, 15 March 2024 expires
    // on 14 March 2034.
    const int anni = int(engine::ValoreSoglia(engine::TSoglia::ValiditaAPE, DataRilascio.AsDateTime(), 0, 10));
    // 29 February may be missing in the expiry year, so the last day is set directly: 29 February
    // 2024 plus 10 years gives 28 February 2034.
    if (d.month == 2 && d.day == 29) return Variant::FromDateTime(EncodeDate(d.year + anni, 2, 28));
    // The day before the same date the validity's years on; the anniversary always exists.
    return Variant::FromDateTime(EncodeDate(d.year + anni, d.month, d.day) - 1);
}

bool IsValidCAP(const std::string &CAP)
{
    return CAP.size() == 5 && std::all_of(CAP.begin(), CAP.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The match is exact and case-sensitive: "A1" passes, "a1" and a plain "A" do not.
bool IsEnergyClass(const std::string &Classe)
{
    return std::find(kClassi.begin(), kClassi.end(), Classe) != kClassi.end();
}

// ---------------------------------------------------------------------------
// Recommended measures

bool TRaccomandazioni::IsGridRowEmpty(const TRigaIntervento &Riga)
{
    return Riga.Nome.empty() && !Riga.Ristrutturazione && Riga.TempoRitorno.IsNullOrEmpty() &&
           Riga.Classe.IsNullOrEmpty() && Riga.Prestazione.IsNullOrEmpty();
}

// Rows below move up by one and the last is cleared, so the table keeps its fixed size. An index
// outside the table changes nothing.
void TRaccomandazioni::Elimina(int Riga)
{
    if (Riga < 0 || Riga >= kRigheInterventi) return;
    for (int i = Riga; i + 1 < kRigheInterventi; ++i) Righe[i] = Righe[i + 1];
    Righe[kRigheInterventi - 1] = TRigaIntervento();
}

// Looks at the three figures alone; a name or the renovation flag in PER does not count.
bool TRaccomandazioni::PERVuota() const
{
    return PER.TempoRitorno.IsNullOrEmpty() && PER.Classe.IsNullOrEmpty() && PER.Prestazione.IsNullOrEmpty();
}

// Rounds to whole years with halves going to the even number: 2.5 gives 2, 3.5 gives 4. Blank text
// stays Null, whereas text that is not a number gives 0, so the two remain distinct.
Variant TempoRitornoIntero(const Variant &Valore)
{
    if (Valore.IsNullOrEmpty()) return Variant::Null();
    if (Valore.IsNumeric()) return Variant(int32_t(RoundHalfEven(Valore.AsFloat())));
    const std::string s = Trimmed(Valore.AsString());
    if (s.empty()) return Variant::Null();
    double x = 0;
    if (!TryFloat(s, x)) return Variant(0);
    return Variant(int32_t(RoundHalfEven(x)));
}

namespace {

// An empty value writes no element, and LoadValori leaves the field untouched when the element is
// missing. That is how Null survives saving and loading.
void SaveValori(const IXMLNodePtr &E, const TRigaIntervento &R)
{
    if (!R.Prestazione.IsNullOrEmpty()) E->AddChild("Q")->SetAsFloat(R.Prestazione.AsFloat());
    if (!R.Classe.IsNullOrEmpty() && !R.Classe.AsString().empty()) E->AddChild("Classe")->SetAsString(R.Classe.AsString());
    const Variant tr = TempoRitornoIntero(R.TempoRitorno);
    if (!tr.IsNullOrEmpty()) E->AddChild("TR")->SetAsInteger(tr.AsInteger());
}

void LoadValori(const IXMLNodePtr &E, TRigaIntervento &R)
{
    if (const IXMLNodePtr q = E->FindChild("Q"); q && !q->GetText().empty()) R.Prestazione = q->GetAsFloat();
    if (const IXMLNodePtr c = E->FindChild("Classe"); c && !c->GetText().empty()) R.Classe = c->GetText();
    if (const IXMLNodePtr t = E->FindChild("TR"); t && !t->GetText().empty()) R.TempoRitorno = TempoRitornoIntero(t->GetText());
}

} // namespace

std::string SaveRaccomandazioniXML(const TRaccomandazioni &R)
{
    TXMLDocument xml;
    const IXMLNodePtr root = xml.EnsureRoot();
    const IXMLNodePtr list = root->AddChild("Interventi");
    // Empty rows are written too, because loading assigns rows by position; skipping one would
    // move the rows after it.
    for (const TRigaIntervento &riga : R.Righe) {
        const IXMLNodePtr e = list->AddChild("Intervento");
        // Derived from the name at each save. LoadRaccomandazioniXML takes the name and does not
        // read this element back.
        e->AddChild("Tipo")->SetAsInteger(engine::IndiceIntervento(riga.Nome));
        e->AddChild("Nome")->SetAsString(riga.Nome);
        e->AddChild("Ris")->SetAsBoolean(riga.Ristrutturazione);
        SaveValori(e, riga);
    }
    SaveValori(root->AddChild("PER"), R.PER);
    std::ostringstream out;
    xml.SaveToStream(out);
    return out.str();
}

TRaccomandazioni LoadRaccomandazioniXML(const std::string &Testo)
{
    TRaccomandazioni r;
    // Blank text means no recommendations and must not reach the XML parser.
    if (Trimmed(Testo).empty()) return r;
    TXMLDocument xml;
    xml.LoadFromBytes(Testo, "");
    const IXMLNodePtr root = xml.EnsureRoot();
    if (const IXMLNodePtr list = root->FindChild("Interventi")) {
        // Elements beyond the table's size are ignored, and rows without an element keep their
        // empty defaults.
        const int n = std::min(kRigheInterventi, list->GetChildCount());
        for (int i = 0; i < n; ++i) {
            const IXMLNodePtr e = list->GetChild(i);
            TRigaIntervento &riga = r.Righe[i];
            if (const IXMLNodePtr nome = e->FindChild("Nome")) riga.Nome = nome->GetText();
            if (const IXMLNodePtr ris = e->FindChild("Ris")) riga.Ristrutturazione = ris->GetAsBoolean();
            LoadValori(e, riga);
        }
    }
    if (const IXMLNodePtr per = root->FindChild("PER")) LoadValori(per, r.PER);
    return r;
}

namespace {

// Reads the scenario's element names, which differ from those used by SaveValori. Missing or blank
// figures overwrite the row with Null, so nothing of an earlier row remains.
void RigaDaScenario(const IXMLNodePtr &Node, TRigaIntervento &R)
{
    R.Ristrutturazione = false;
    const IXMLNodePtr ep = Node->FindChild("EP");
    R.Prestazione = ep && !ep->GetText().empty() ? Variant(ep->GetAsFloat()) : Variant::Null();
    const IXMLNodePtr classe = Node->FindChild("classe");
    R.Classe = classe && !classe->GetText().empty() ? Variant(classe->GetText()) : Variant::Null();
    const IXMLNodePtr tr = Node->FindChild("tempoRitorno");
    R.TempoRitorno = tr ? TempoRitornoIntero(tr->GetText()) : Variant::Null();
}

} // namespace

void ImportaInterventiScenario(TRaccomandazioni &R, const IXMLNodePtr &Scenario,
                               const std::function<std::string(int)> &NomeIntervento)
{
    if (!Scenario) return;
    // The work is done on a copy that is assigned at the very end, so the warning below leaves the
    // caller's table as it was.
    TRaccomandazioni nuove = R;
    int n = 0;
    IXMLNodePtr unico;
    if (const IXMLNodePtr list = Scenario->FindChild("interventi"))
        for (int i = 0; i < list->GetChildCount() && n < kRigheInterventi; ++i) {
            const IXMLNodePtr e = list->GetChild(i);
            // Other elements are passed over and take up no row, which is why n is counted apart
            // from i.
            if (e->GetName() != "intervento") continue;
            // The measure's child "id", else its attribute; reading adds neither.
            int idValue = 0;
            scenarios::IdentificativoElemento(e, idValue);
            TRigaIntervento &riga = nuove.Righe[n];
            riga = TRigaIntervento();
            riga.Nome = NomeIntervento ? NomeIntervento(idValue) : std::string();
            RigaDaScenario(e, riga);
            unico = e;
            ++n;
        }
    if (n == 0) throw EWarning("Non sono stati aggiunti interventi migliorativi");
    // Rows left over from the previous table are cleared, so the result holds the scenario's
    // measures alone.
    for (int i = n; i < kRigheInterventi; ++i) nuove.Righe[i] = TRigaIntervento();
    nuove.PER = TRigaIntervento();
    // With one measure, the overall result is that measure's own figures; with several, it is
    // taken from the scenario node.
    RigaDaScenario(n == 1 ? unico : Scenario, nuove.PER);
    R = nuove;
}

TVerificaRaccomandazioni CheckRaccomandazioni(const TRaccomandazioni &R, bool IncludeUncoded)
{
    TVerificaRaccomandazioni v;
    bool invalid = false;
    // Complete means a payback time, a listed class and a performance that is not negative. The
    // same test serves the rows and PER.
    auto completa = [](const TRigaIntervento &r) {
        return !r.TempoRitorno.IsNullOrEmpty() && !r.Classe.IsNullOrEmpty() && IsEnergyClass(r.Classe.AsString()) &&
               !r.Prestazione.IsNullOrEmpty() && r.Prestazione.AsFloat() >= 0;
    };
    for (const TRigaIntervento &r : R.Righe) {
        // A row without a name is skipped, even if it has figures.
        if (Trimmed(r.Nome).empty()) continue;
        v.AlmenoUna = true;
        // Index 0 stands for a measure without a code. It invalidates the table unless
        // IncludeUncoded is set, and then its figures are not examined.
        if (engine::IndiceIntervento(r.Nome) == 0) {
            if (!IncludeUncoded) invalid = true;
        } else if (!completa(r))
            invalid = true;
    }
    v.PERValida = completa(R.PER);
    v.Valide = v.PERValida && v.AlmenoUna && !invalid;
    return v;
}

// Applies the same conditions as CheckRaccomandazioni and names the ones that fail: a row with
// just a payback time gives "classe, prestazione energetica".
std::string ColonneMancantiRiga(const TRigaIntervento &R)
{
    std::vector<std::string> c;
    if (R.TempoRitorno.IsNullOrEmpty()) c.push_back("tempo di ritorno");
    if (R.Classe.IsNullOrEmpty() || !IsEnergyClass(R.Classe.AsString())) c.push_back("classe");
    if (R.Prestazione.IsNullOrEmpty() || R.Prestazione.AsFloat() < 0) c.push_back("prestazione energetica");
    std::string r;
    for (const std::string &n : c) r += (r.empty() ? "" : ", ") + n;
    return r;
}

// The class worked out from the performance prevails over the typed one, which is used when there
// is no performance or the scale yields no class.
std::string ClasseIntervento(const TRigaIntervento &R, const engine::IUNIClassificazioniPtr &Scala)
{
    const std::string calcolata =
        R.Prestazione.IsNullOrEmpty() ? std::string() : GetClasseEnergetica(Scala, R.Prestazione.AsFloat());
    return calcolata.empty() ? Text(R.Classe) : calcolata;
}

// Adds messages to List and keeps those already there. A row can yield two: a class that disagrees
// with its performance, and a performance worse than the present one.
void CheckClassiInterventi(const TRaccomandazioni &R, const engine::IUNIClassificazioniPtr &Scala,
                           double EPglnren, const std::string &Unita, std::vector<std::string> &List)
{
    const auto riga = [&](const TRigaIntervento &r, const std::string &nome) {
        if (r.Prestazione.IsNullOrEmpty()) return;
        const double ep = r.Prestazione.AsFloat();
        // The certificate's messages write figures the Italian way.
        const std::string prestazione = reports::FormatFloatPattern("0.00", ep) + " " + Unita + " anno";
        const std::string classe = GetClasseEnergetica(Scala, ep), digitata = Trimmed(Text(r.Classe));
        if (!classe.empty() && !digitata.empty() && digitata != classe)
            List.push_back("Raccomandazioni: la classe " + digitata + " " + nome + " non corrisponde alla sua prestazione (" +
                           prestazione + "), che nella scala del certificato \u00e8 in classe " + classe);
        // The comparison is skipped when the building's present value is not finite. The tolerance
        // keeps two practically equal figures from raising a message.
        if (std::isfinite(EPglnren) && ep - EPglnren > engine::kUNITolerance)
            List.push_back("Raccomandazioni: la prestazione " + nome + " (" + prestazione +
                           ") \u00e8 superiore a quella attuale dell'edificio (" + reports::FormatFloatPattern("0.00", EPglnren) + " " +
                           Unita + " anno)");
    };
    for (const TRigaIntervento &r : R.Righe)
        if (!Trimmed(r.Nome).empty()) riga(r, "dell'intervento \"" + Trimmed(r.Nome) + "\"");
    riga(R.PER, "raggiungibile");
}

// ---------------------------------------------------------------------------
// Building photo

Bytes PreparaFotoEdificio(const QImage &Immagine)
{
    if (Immagine.isNull() || Immagine.width() == 0 || Immagine.height() == 0)
        throw EWarning("L'immagine selezionata ha dimensione nulla");
    QImage foto = Immagine;
    const int w = Immagine.width(), h = Immagine.height();
    // A picture within the limit on both sides keeps its size. Otherwise the longer side becomes
    // the limit: 4000 x 3000 ends up three quarters as high as it is wide.
    if (w > kFotoLatoMassimo || h > kFotoLatoMassimo) {
        int nw = kFotoLatoMassimo, nh = kFotoLatoMassimo;
        // MulDiv: the shorter side in proportion, rounded.
        if (w >= h)
            nh = int(std::lround(double(h) * kFotoLatoMassimo / w));
        else
            nw = int(std::lround(double(w) * kFotoLatoMassimo / h));
        wordprocessor::TResampleEngine engine;
        engine.LoadGraphic(wordprocessor::BitmapFromQImage(Immagine));
        // A very long, thin picture can round its shorter side to 0, so both sides are held to at
        // least one pixel.
        const auto ridotta =
            engine.Resample(wordprocessor::TSize{std::max(nw, 1), std::max(nh, 1)}, wordprocessor::rfLanczos3);
        if (!ridotta) throw EWarning("L'immagine selezionata ha dimensione nulla");
        foto = wordprocessor::QImageFromBitmap(*ridotta);
    }
    // JPEG has no transparency, so the picture is brought to plain RGB before encoding.
    const QImage rgb = foto.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    // Tries quality 90, 80 and so on down to 20, at most eight passes, and stops at the first
    // result that fits.
    for (int quality = 90;; quality -= 10) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!rgb.save(&buffer, "JPG", quality)) throw EWarning("Impossibile salvare l'immagine in formato JPEG");
        if (bytes.size() <= kFotoByteMassimi || quality <= 20) break;
    }
    // The loop can also end because quality 20 was reached, so the size has to be tested once
    // more.
    if (bytes.size() > kFotoByteMassimi)
        throw EWarning("Immagine troppo grande per essere memorizzata nell'XML (max 256 kB)");
    return Bytes(bytes.constData(), bytes.constData() + bytes.size());
}

// ---------------------------------------------------------------------------
// Values of the standard XML

int ClampAnno(const Variant &Anno)
{
    // An empty year counts as 0 and therefore becomes 1000, the lower bound. Years from 2100 up
    // become 2100, and a fraction is cut off.
    const double y = Anno.IsNullOrEmpty() ? 0 : Anno.AsFloat();
    if (y <= 1000) return 1000;
    if (y >= 2100) return 2100;
    return int(y);
}

// Writes the unit numbers as up to four from-to pairs, then up to twenty single elements, and
// returns the numbers that found no place so that the caller can deal with them.
std::vector<int> WriteSubalterni(const IXMLNodePtr &DatiCatastali, std::vector<int> Numeri)
{
    std::vector<int> omessi;
    if (Numeri.empty()) return omessi;
    std::sort(Numeri.begin(), Numeri.end());
    struct Run {
        int From, To;
    };
    std::vector<Run> runs;
    // Relies on the sorting above. A gap of 0 or 1 extends the run, so duplicates merge: 3, 3, 4,
    // 7 gives 3-4 and 7-7.
    for (int n : Numeri)
        if (!runs.empty() && n - runs.back().To <= 1)
            runs.back().To = n;
        else
            runs.push_back({n, n});
    int L = 0, P = 0;
    // L counts runs of three or more numbers and P runs of exactly two, over the whole list. These
    // totals let the loop below hold pairs back for longer runs.
    for (const Run &r : runs) {
        if (r.To - r.From >= 2) ++L;
        else if (r.To - r.From == 1) ++P;
    }
    IXMLNodePtr subalterni;
    int written = 0;
    std::vector<Run> rest;
    for (const Run &r : runs) {
        bool write = false;
        if (written < 4) {
            // Long runs take a free pair at once, since they save the most elements; runs of two
            // give way to them, and single numbers to both. For 1, 3, 5, 7, 9 both totals are 0:
            // the first four become pairs such as 1-1, and 9 goes to the rest.
            const int span = r.To - r.From;
            if (span == 0) write = L + P + written < 4;
            else if (span == 1) write = L + written < 4;
            else write = true;
        }
        if (write) {
            // Created with the first pair, so an empty element is not left behind.
            if (!subalterni) subalterni = DatiCatastali->AddChild("subalterni");
            // The national format lists the pairs directly: subDA, subA, subDA, subA ...
            subalterni->AddChild("subDA")->SetAsInteger(r.From);
            subalterni->AddChild("subA")->SetAsInteger(r.To);
            ++written;
        } else
            rest.push_back(r);
    }
    // Runs without a pair are written number by number. The limit of twenty counts numbers, not
    // runs, so a run can be split between the XML and the returned list.
    int singles = 0;
    for (const Run &r : rest)
        for (int n = r.From; n <= r.To; ++n)
            if (singles < 20) {
                DatiCatastali->AddChild("altriSubalterni")->SetAsInteger(n);
                ++singles;
            } else
                omessi.push_back(n);
    return omessi;
}

// Answers 0 up to the reference, 1 up to 1.7 times it, 2 beyond, and -1 if either value is not
// finite. With a reference of 20 the bounds are 20 and 34, both inclusive.
int GetQualitaInvernale(double EPHnd, double EPHndRiferimento)
{
    const double x = EPHndRiferimento;
    if (!std::isfinite(x) || !std::isfinite(EPHnd)) return -1;
    if (EPHnd - x <= engine::kUNITolerance) return 0;
    if (EPHnd - 1.7 * x <= engine::kUNITolerance) return 1;
    return 2;
}

int GetQualitaEstiva(double fAsolest, double YIE)
{
    if (!std::isfinite(YIE) || !std::isfinite(fAsolest)) return -1;
    // The two limits are judged separately: meeting both gives 0, one gives 1, neither gives 2.
    // For example, 0.02 with 0.10 gives 0.
    const bool a = fAsolest - 0.03 <= engine::kUNITolerance, b = YIE - 0.14 <= engine::kUNITolerance;
    return a && b ? 0 : (a || b ? 1 : 2);
}

// Finds the last class whose limit lies below x and returns the one after it, so the limits must
// be in ascending order. With limits 10, 20, 30, both 15 and 20 fall in the second class, because
// a limit belongs to its own class.
std::string GetClasseEnergetica(const engine::IUNIClassificazioniPtr &Scala, double x)
{
    if (!Scala || Scala->GetCount() == 0 || !std::isfinite(x)) return {};
    int i = -1;
    for (int k = 0; k < Scala->GetCount(); ++k) {
        const double lim = Scala->GetItem(k)->GetLimite();
        // One undefined limit met on the way makes the whole scale unusable, and the answer is
        // empty.
        if (std::isnan(lim)) return {};
        if (lim < x) i = k;
    }
    // A value above the last limit has no following class, so it is given the last one: with three
    // classes, i goes from 2 back to 1 and item 2 is returned.
    if (i + 1 >= Scala->GetCount()) i = Scala->GetCount() - 2;
    return Scala->GetItem(i + 1)->GetClasse();
}

const char *NomeElementoVettore(int Indice)
{
    static const char *const names[kVettoriEnergetici] = {
        "energiaElettricaRete", "gasNaturale",     "gpl",           "carbone",    "gasolioOlioCombustibile",
        "biomasseSolide",       "biomasseLiquide", "biomasseGassose", "solareFotovoltaico", "solareTermico",
        "eolico",               "teleriscaldamento", "teleraffrescamento", "altro"};
    // The position in the table is the carrier's index; an index outside it gives an empty name
    // rather than a null pointer.
    return Indice >= 0 && Indice < kVettoriEnergetici ? names[Indice] : "";
}

void AddConsumo(TConsumoVettore &V, int UM, double x)
{
    // Written as a negated comparison so that NaN is rejected along with zero, negative and
    // negligible amounts.
    if (!(x > engine::kUNITolerance)) return;
    V.Presente = true;
    V.Totale += x;
    V.UM = UM;
}

void SubtractConsumo(TConsumoVettore &V, double x)
{
    V.Totale -= x;
    // A remainder within the tolerance, or below zero, marks the carrier as absent instead of
    // leaving a tiny or negative total.
    if (V.Totale <= engine::kUNITolerance) {
        V.Presente = false;
        V.Totale = 0;
    }
}

TConsumoVettore ConsumoElettricoRete(const std::vector<TElettricitaZona> &Zone)
{
    TConsumoVettore rete;
    double usata = 0;
    for (const TElettricitaZona &z : Zone) {
        AddConsumo(rete, 3, z.Prelevata);
        if (std::isfinite(z.Autoconsumata)) usata += z.Autoconsumata;
    }
    // Subtracted once, after the sum, because SubtractConsumo stops at zero. With 100 and 50 drawn
    // and 120 self-consumed in the first zone the result is 30; going zone by zone would give 50.
    if (usata != 0) SubtractConsumo(rete, usata);
    return rete;
}

const std::vector<TTipoImpiantoVeneto> &TipiImpiantoVeneto()
{
    static const std::vector<TTipoImpiantoVeneto> t = {
        {"rv01", "Individuale - Radiatori"},          {"rv02", "Individuale - Pannelli Radianti"},
        {"rv03", "Individuale - Aerotermi"},          {"rv04", "Individuale - Ventilconvettori"},
        {"rv05", "Individuale - Stufe"},              {"rv06", "Individuale - Elettrico"},
        {"rv07", "Individuale - Mono/Multi Split"},   {"rv08", "Individuale Altro"},
        {"rv09", "Teleriscaldamento"},                {"rv10", "Teleraffrescamento"},
        {"rv11", "Centralizzato - Colonne Montanti"}, {"rv12", "Centralizzato - Zone"},
        {"rv13", "Centralizzato - Aerotermi"},        {"rv14", "Centralizzato - Ventilconvettori"},
        {"rv15", "Centralizzato - Altro"},            {"rv16", "Scalda Acqua Elettrico"},
        {"rv17", "Scalda Acqua Gas"},                 {"rv18", "Solare Termico"},
    };
    return t;
}

// The ID must match exactly, and an unknown one gives an empty description.
std::string DescrizioneTipoImpiantoVeneto(const std::string &ID)
{
    for (const TTipoImpiantoVeneto &t : TipiImpiantoVeneto())
        if (ID == t.ID) return t.Descrizione;
    return {};
}

const std::string &DescrizioneTipoImpianto(int Codice)
{
    // The position is the code returned by GetTipoImpianto, and DescrizioneIlluminazione relies on
    // 22 to 25 being lamps, so entries must keep their places.
    static const std::array<std::string, 32> t = {
        "Caldaia standard", "Caldaia a condensazione", "Stufa o caminetto", "Riscaldamento elettrico",
        "PDC elettrica aria-aria", "PDC elettrica aria-acqua", "PDC elettrica acqua-aria", "PDC elettrica acqua-acqua",
        "PDC ad assorbimento aria-aria", "PDC ad assorbimento aria-acqua", "PDC ad assorbimento acqua-aria",
        "PDC ad assorbimento acqua-acqua", "PDC a motore endotermico aria-aria", "PDC a motore endotermico aria-acqua",
        "PDC a motore endotermico acqua-aria", "PDC a motore endotermico acqua-acqua", "Impianto solare termico",
        "Impianto fotovoltaico", "Cogeneratore", "Teleriscaldamento", "Eolico", "Ventilatori",
        "Lampade ad incandescenza", "Lampade fluorescenti", "Lampade a led", "Lampade a scarica",
        "Ascensore a motore elettrico a fune con contrappeso", "Ascensore a motore elettrico a fune con argano agganciato",
        "Ascensore idraulico", "Scala mobile", "Marciapiede mobile", "Altro"};
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string empty;
    return Codice >= 0 && Codice < int(t.size()) ? t[Codice] : empty;
}

int GetTipoImpianto(const TGeneratoreCertificato &G, std::string &Descrizione)
{
    int code = 16;
    Descrizione.clear();
    switch (G.Tipologia) {
    case 1: code = G.TipoCombustione == 1 ? 1 : 0; break;
    case 2: {
        // Heat pumps occupy three blocks of four in the list, starting at 4, 8 and 12 by kind of
        // machine.
        const int base = G.pdcTipoMacchina == 0 ? 4 : (G.pdcTipoMacchina == 2 ? 8 : 12);
        // Pump types 4 and 5 are mapped to the last two places of a block, and the clamp keeps
        // other values inside it. Machine 2 with pump 5 gives 8 + 3 = 11, "PDC ad assorbimento
        // acqua-acqua".
        int pompa = G.TipoPompa == 4 ? 2 : (G.TipoPompa == 5 ? 3 : G.TipoPompa);
        code = base + std::clamp(pompa, 0, 3);
        break;
    }
    case 3: code = 18; break;
    case 4: code = 19; break;
    case 5:
        // A unit with a fuel code other than 0 returns early, so that "Scalda acqua" is not
        // replaced by the list's text for 31, "Altro". With 0 it counts as electric heating.
        if (G.Combustibile != 0) {
            Descrizione = "Scalda acqua";
            return 31;
        }
        code = 3;
        break;
    case 6: code = 3; break;
    default: code = 16; break;
    }
    Descrizione = DescrizioneTipoImpianto(code);
    return code;
}

} // namespace kelvo::certificates
