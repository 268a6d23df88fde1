// Site climate and look-ups on the reference archive.

#include "engine/envelope/KelvoEngine.h"

#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <charconv>

namespace kelvo::engine {

namespace {

// Runs the query with its parameters and hands each row to the reader; the
// query is freed on every path.
template <class F>
void Interroga(db::TADOConnection &Archivio, const std::string &sql, const Variant &parametri, F &&leggi)
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(Archivio, sql, parametri);
    q->Open();
    // The reader gets the query already open, standing on its first row or at Eof when nothing
    // matched, so each reader has to test Eof itself. The reference dies with this call: values
    // needed afterwards must be copied out by the reader.
    leggi(*q);
}

// The order of the values must follow the order of the question marks in the SQL text, since
// nothing else ties one to the other.
Variant Parametri(std::vector<Variant> v) { return Variant::Array(std::move(v)); }

// Innermost live collector of this thread, or null when nobody is collecting. Being per thread, a
// collector sees only the gaps met by look-ups run on the thread that built it.
thread_local TDatiMancanti *datiMancanti = nullptr;

std::string Riga(const std::string &Tabella, const std::string &Chiave)
{
    return "La tabella " + Tabella + " dell'archivio dei dati tecnici non ha la riga " + Chiave;
}

std::string TestoNumero(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

// Collectors nest as a stack: the new one remembers the one before it and takes its place, and the
// destructor puts that one back. They must therefore be destroyed in reverse order of construction
// and on the same thread, as local variables naturally are.
TDatiMancanti::TDatiMancanti() : precedente_(datiMancanti) { datiMancanti = this; }

TDatiMancanti::~TDatiMancanti() { datiMancanti = precedente_; }

void TDatiMancanti::Registra(TDatoMancante Dato)
{
    // Without a collector the gap is dropped silently; the look-up still returns its default
    // value.
    if (!datiMancanti) return;
    // Table, key and code together identify a gap, and the first entry wins along with its text.
    // This keeps a look-up repeated for twelve months from giving twelve entries. The same
    // province can still appear twice when the codes differ, as with the wind entry (code 0) and
    // the climate entry.
    for (const TDatoMancante &d : datiMancanti->elenco_)
        if (d.Tabella == Dato.Tabella && d.Chiave == Dato.Chiave && d.Codice == Dato.Codice) return;
    datiMancanti->elenco_.push_back(std::move(Dato));
}

void TDatiMancanti::RegistraErrori(const std::shared_ptr<IUNIEngine> &Engine) const
{
    // Entries with code 0, such as those of the wind look-ups, are only texts in the list and
    // raise no engine error. The others are passed on as critical errors carrying their value.
    for (const TDatoMancante &d : elenco_)
        if (d.Codice != 0)
            AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelCritical, d.Codice, int32_t(d.Valore), d.Valore, 0);
}

// Text for the exceptions that stop a look-up; gaps that are replaced by a default and merely
// recorded are worded through Riga instead.
std::string TestoDatiMancanti(const std::string &Tabella, const std::string &Chiave)
{
    return "Dati mancanti nella tabella " + Tabella + " dell'archivio dei dati tecnici (" + Chiave + ")";
}

// Takes the first character of the zone's text, which therefore must not be empty.
char ZonaClimaticaGG(int GG) { return ZonaClimaticaDaGG(GG).front(); }

// Only the first character counts, and only as a capital from A to F; empty text or anything else
// is treated as zone A. The period runs across the end of the year, so MeseInizio is greater than
// MeseFine: "D" gives 11 and 4, that is November to April.
void ParseZonaClimatica(const std::string &Testo, uint8_t &MeseInizio, uint8_t &MeseFine)
{
    char zona = 'A';
    if (!Testo.empty() && Testo[0] >= 'A' && Testo[0] <= 'F') zona = Testo[0];
    switch (zona) {
    case 'A':
    case 'B': MeseInizio = 12, MeseFine = 3; break;
    case 'C': MeseInizio = 11, MeseFine = 3; break;
    case 'D': MeseInizio = 11, MeseFine = 4; break;
    default: MeseInizio = 10, MeseFine = 4; break;
    }
}

Variant GetGiorniRiscaldamento(db::TADOConnection &Archivio, const std::string &Zona)
{
    // No zone (a municipality the law's table does not list): nothing to look up.
    if (Trim(Zona).empty()) return Variant::Null();
    Variant r = Variant::Null();
    bool trovata = false;
    // The whole table is read and the zone compared here, so that the match ignores case.
    Interroga(Archivio, "SELECT Zona, MeseInizio, GiornoInizio, MeseFine, GiornoFine FROM Periodi", Variant(),
              [&](db::TDataSet &q) {
                  for (; !q.Eof(); q.Next()) {
                      if (!SameText(q.FieldByName("Zona").AsString(), Zona)) continue;
                      // Set before the months are examined: a zone that is listed without months
                      // returns Null, while a zone that is not listed at all ends in the exception
                      // below.
                      trovata = true;
                      const Variant vInizio = q.FieldByName("MeseInizio").Value();
                      const Variant vFine = q.FieldByName("MeseFine").Value();
                      // A zone without months has no legal limits (zone F).
                      if (vInizio.IsNullOrEmpty() && vFine.IsNullOrEmpty()) return;
                      const int inizio = vInizio.IsNullOrEmpty() ? 0 : vInizio.AsInteger();
                      const int fine = vFine.IsNullOrEmpty() ? 0 : vFine.AsInteger();
                      // Months that are no month numbers would never end the walk.
                      for (const auto &[nome, valore] : {std::pair{"MeseInizio", &vInizio}, std::pair{"MeseFine", &vFine}}) {
                          // A single missing month becomes 0 and so fails the range test like any
                          // other bad number; the message then says "mancante" instead of the
                          // number. The test must come before GiorniMese is indexed with these
                          // months.
                          const int mese = valore->IsNullOrEmpty() ? 0 : valore->AsInteger();
                          if (mese < 1 || mese > 12)
                              throw EWarning("Riga non valida nella tabella Periodi dell'archivio dei dati tecnici "
                                             "(zona " + q.FieldByName("Zona").AsString() + "): " + nome + " " +
                                             (valore->IsNullOrEmpty() ? std::string("mancante") : std::to_string(mese)) +
                                             " non è un mese da 1 a 12");
                      }
                      // Brings the day within its month: 0 becomes 1, and 31 in a thirty-day month
                      // becomes 30. Without it the sums below could count days that do not exist.
                      auto giorno = [](int g, int m) { return std::clamp(g, 1, GiorniMese[m]); };
                      const int gInizio = giorno(q.FieldByName("GiornoInizio").AsInteger(), inizio);
                      const int gFine = giorno(q.FieldByName("GiornoFine").AsInteger(), fine);
                      int giorni = 0;
                      // Both end days are counted, so 5 to 5 of one month is 1 day. When the end
                      // day precedes the start day in the same month, the period goes round the
                      // year and belongs to the other branch.
                      if (inizio == fine && gFine >= gInizio)
                          giorni = gFine - gInizio + 1;
                      else {
                          // From the start day to the end of its month, the months
                          // between, then the end month up to its day: at most a year.
                          giorni = GiorniMese[inizio] - gInizio + 1;
                          // The walk starts after the first month and stops before the last. From
                          // 15 November to 10 January: 30 - 15 + 1 = 16, plus 31 for December,
                          // plus 10, makes 57 days.
                          for (int m = MeseSuccessivo(inizio); m != fine; m = MeseSuccessivo(m)) giorni += GiorniMese[m];
                          giorni += gFine;
                      }
                      r = Variant(giorni);
                      return;
                  }
              });
    if (!trovata) throw EWarning(TestoDatiMancanti("Periodi", "zona " + Zona));
    return r;
}

double CorreggiVelocitaVento(db::TADOConnection &Archivio, int ZonaRif, uint8_t Zona, double V)
{
    // Value in m/s that stands when the pair of zones has no row, the same one the recorded text
    // announces.
    double r = 4;
    Interroga(Archivio, "SELECT C FROM CorrVento WHERE (ZonaRif = ?) AND (Zona = ?)",
              Parametri({Variant(ZonaRif), Variant(int(Zona))}), [&](db::TDataSet &q) {
                  if (!q.Eof()) r = RoundToDigits(1, q.FieldByName("C").AsFloat() * V);
                  else {
                      const std::string chiave = "zona di riferimento " + std::to_string(ZonaRif) + ", zona " +
                                                 std::to_string(int(Zona));
                      TDatiMancanti::Registra({"CorrVento", chiave, 0, 0,
                                               Riga("CorrVento", "(" + chiave + ")") +
                                                   ": la velocità del vento è stata posta pari a 4 m/s."});
                  }
              });
    return r;
}

double GetVelocitaVento(db::TADOConnection &Archivio, const std::string &Provincia, uint8_t Zona)
{
    bool trovata = false;
    int zonaRif = 0;
    double v = 0;
    Interroga(Archivio, "SELECT ZonaVento, VelVento FROM Province WHERE ID = ?", Variant(Provincia),
              [&](db::TDataSet &q) {
                  if (q.Eof()) return;
                  trovata = true;
                  zonaRif = q.FieldByName("ZonaVento").AsInteger();
                  v = q.FieldByName("VelVento").AsFloat();
              });
    if (!trovata)
        TDatiMancanti::Registra({"Province", "provincia " + Provincia, 0, 0,
                                 Riga("Province", "della provincia " + Provincia) +
                                     ": la velocità del vento è stata posta pari a 4 m/s."});
    // The correction runs only for a province that was found, after its query has been closed. A
    // missing province thus leaves one entry, not a second one for a reference zone that was never
    // read.
    return trovata ? CorreggiVelocitaVento(Archivio, zonaRif, Zona, v) : 4.0;
}

double CorreggiTemperaturaAltitudine(db::TADOConnection &Archivio, int AltitudineRif, int Altitudine,
                                     uint8_t ZonaGeografica, double T)
{
    double r = T;
    // At the capital's own altitude the correction is nil whatever the
    // gradient: a gradient missing from the archive changes nothing.
    if (Altitudine == AltitudineRif) return r;
    Interroga(Archivio, "SELECT DeltaInv FROM ZoneGeo WHERE ID = ?", Variant(int(ZonaGeografica)),
              [&](db::TDataSet &q) {
                  // A zone without its gradient (the shipped rows name the
                  // zones only) is a zone whose datum is missing, not 1 / 0.
                  const bool gradiente = !q.Eof() && !q.FieldByName("DeltaInv").IsNull() &&
                                         q.FieldByName("DeltaInv").AsFloat() != 0;
                  // DeltaInv is the height difference that lowers the temperature by one degree.
                  // With 200, a capital at 100 m and a site at 300 m, 5 °C becomes 5 - 200 / 200 =
                  // 4 °C; a site below its capital gets warmer. Without a gradient T is returned
                  // as it came.
                  if (gradiente)
                      r = T - double(Altitudine - AltitudineRif) * (1 / q.FieldByName("DeltaInv").AsFloat());
                  else
                      TDatiMancanti::Registra(
                          {"ZoneGeo", "zona geografica " + std::to_string(int(ZonaGeografica)),
                           kErroreZonaGeograficaMancante, double(ZonaGeografica),
                           Riga("ZoneGeo", "della zona geografica " + std::to_string(int(ZonaGeografica))) +
                               ": le temperature non sono state corrette per l'altitudine del sito."});
              });
    return r;
}

namespace {

std::string TestoChiave(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// A province of the site without its row: its climate takes the defaults.
void ProvinciaMancante(const Variant &Provincia, const std::string &Conseguenza)
{
    const std::string chiave = TestoChiave(Provincia);
    TDatiMancanti::Registra({"Province", "provincia " + chiave, kErroreProvinciaMancante, 0,
                             Riga("Province", "della provincia " + chiave) + ": " + Conseguenza});
}

const char *const kMesi[12] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// Builds the select list for the twelve months: "Temp" gives "TempGen, TempFeb, ..." up to
// "TempDic". The readers form the same names from kMesi, so prefix and suffixes must match the
// archive's columns.
std::string Colonne(const char *prefisso)
{
    std::string r;
    for (const char *m : kMesi) r += std::string(r.empty() ? "" : ", ") + prefisso + m;
    return r;
}

} // namespace

void GetTemperatureProvincia(db::TADOConnection &Archivio, const Variant &Provincia, int Altitudine,
                             uint8_t ZonaGeografica, TUNIMonthValues &T, double Default)
{
    // The default goes in first, so T is already filled if the province has no row or if the
    // reader throws.
    T.Fill(Default);
    std::vector<double> valori;
    int altitudineRif = 0;
    Interroga(Archivio, "SELECT " + Colonne("Temp") + ", Altitudine FROM Province WHERE ID = ?", Provincia,
              [&](db::TDataSet &q) {
                  if (q.Eof()) return;
                  for (const char *m : kMesi) {
                      db::TField &f = q.FieldByName(std::string("Temp") + m);
                      // A province listed without its climate (a licensed table).
                      if (f.IsNull())
                          throw EWarning(TestoDatiMancanti("Province", "provincia " + TestoChiave(Provincia) +
                                                                           ": temperature medie mensili"));
                      valori.push_back(f.AsFloat());
                  }
                  altitudineRif = q.FieldByName("Altitudine").AsInteger();
              });
    // The reader stores either all twelve values or, with no row, none, so an empty vector means
    // that the province was not found.
    if (valori.empty()) {
        ProvinciaMancante(Provincia,
                          "le temperature medie mensili sono state poste pari a " + TestoNumero(Default) + " °C.");
        return;
    }
    // Corrected only once the province query is closed, because each month runs a query of its
    // own. The months of T count from 1, those of valori from 0.
    for (int m = 1; m <= 12; ++m)
        T[m] = CorreggiTemperaturaAltitudine(Archivio, altitudineRif, Altitudine, ZonaGeografica, valori[size_t(m - 1)]);
}

void GetDeltaTProvincia(db::TADOConnection &Archivio, const Variant &Provincia, TUNIMonthValues &DT)
{
    DT.Fill(0);
    Interroga(Archivio, "SELECT " + Colonne("DT") + " FROM Province WHERE ID = ?", Provincia, [&](db::TDataSet &q) {
        if (q.Eof()) {
            ProvinciaMancante(Provincia, "le differenze di temperatura mensili sono state poste pari a 0.");
            return;
        }
        for (int m = 1; m <= 12; ++m) DT[m] = q.FieldByName(std::string("DT") + kMesi[m - 1]).AsFloat();
    });
}

int GetZonaAProvincia(db::TADOConnection &Archivio, const Variant &Provincia)
{
    // A province without a row yields 0, and no gap is recorded for it.
    int r = 0;
    Interroga(Archivio, "SELECT ZonaA FROM Province WHERE ID = ?", Provincia, [&](db::TDataSet &q) {
        if (!q.Eof()) r = q.FieldByName("ZonaA").AsInteger();
    });
    return r;
}

std::string AvvisoProvinciaSenzaStazione(const std::string &Prov1)
{
    return "Nessuna stazione climatica per la provincia \"" + Utf8Left(Prov1, 2) +
           "\": l'umidità relativa e la pressione di vapore esterne non sono disponibili e valgono 0.";
}

// Returns false with UR at zero when no station matches the first two characters of Prov1. Avviso
// may be null; otherwise it receives the warning on failure and is cleared on success, so an old
// text never survives a good result.
bool GetUmiditaRelativaProvincia(const std::string &Prov1, const TUNIMonthValues &Te, TUNIMonthValues &UR,
                                 std::string *Avviso)
{
    UR.Fill(0);
    std::shared_ptr<TUNIDatiClimatici> stazioni = TUNIDatiClimatici::Create();
    IUNIDatiClimaticiItemPtr stazione = stazioni->FindBySigla(Utf8Left(Prov1, 2));
    if (!stazione) {
        // Zero humidity is bone-dry air: the caller has to tell the user.
        if (Avviso) *Avviso = AvvisoProvinciaSenzaStazione(Prov1);
        return false;
    }
    auto te = std::make_shared<TUNIDoubleCollection>();
    te->SetValues(Te);
    IUNIDoubleCollectionPtr pv = TUNIDatiClimatici::CalcolaPressioniVapore(te, stazione);
    // The vapour pressure comes from the station and the saturation pressure from Te, so the ratio
    // may pass one: 1300 over 1200 Pa would be 1.08 and is held at 1.0.
    for (int m = 1; m <= 12; ++m) UR[m] = std::min(pv->GetValue(m) / PressioneSaturazione(Te[m]), 1.0);
    if (Avviso) Avviso->clear();
    return true;
}

bool GetUmiditaRelativaProvincia(db::TDataSet &DatiGenerali, const TUNIMonthValues &Te, TUNIMonthValues &UR,
                                 std::string *Avviso)
{
    return GetUmiditaRelativaProvincia(DatiGenerali.FieldByName("Prov1").AsString(), Te, UR, Avviso);
}

void StrToIrradiazioni(const std::string &Testo, TIrradiazioni &H)
{
    // Four characters per value: the first value of a month, then its second.
    // Four characters cannot hold a value of two decimals above 9.99 (10.59
    // would have to be rounded): a text of 120 characters gives every value
    // five. A province without the text has no irradiation to give.
    if (Testo.empty()) throw EConvertError("Irradiazione della provincia mancante");
    // The total length alone decides the width: 120 characters are read as 24 values of five, any
    // other length as values of four.
    const int larghezza = Utf8Length(Testo) == 24 * kLarghezzaIrradiazioneEsatta ? kLarghezzaIrradiazioneEsatta : 4;
    const std::vector<double> v = StrToFloatArray(Testo, larghezza, 23, 0);
    for (int m = 1; m <= 12; ++m) {
        // Splits the pairs into two runs of twelve: January's values, v[0] and v[1], go to H[1]
        // and H[13], December's, v[22] and v[23], to H[12] and H[24].
        H[m] = v[size_t(2 * (m - 1))];
        H[12 + m] = v[size_t(2 * (m - 1) + 1)];
    }
}

// The second point comes before the first in the arguments. Outside the two abscissas the nearer
// end's value is held, with no extrapolation. From (45, 10) to (46, 12), x = 45.5 gives 11 and x =
// 47 gives 12.
double InterpolazioneLineare(double x, double x2, double x1, double y2, double y1)
{
    // Equal abscissas would divide by zero, so the mean is taken. If both provinces are the same
    // one, that mean is simply its own value.
    if (x1 == x2) return (y1 + y2) / 2;
    x = std::clamp(x, std::min(x1, x2), std::max(x1, x2));
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

void GetIrradiazioneInterpolata(db::TADOConnection &Archivio, const Variant &Provincia1, const Variant &Provincia2,
                                TIrradiazioni &H, double Latitudine)
{
    H.Fill(0);
    std::string irr1, irr2;
    double lat1 = 0, lat2 = 0;
    bool trovate = false;
    // Both provinces are read as one joined row, so a single missing one empties the result; the
    // counts further down find out which.
    Interroga(Archivio,
              "SELECT Prov1.Irradiazione AS Irr1, Prov2.Irradiazione AS Irr2, Prov1.Latitudine AS Lat1, "
              "Prov2.Latitudine AS Lat2 FROM Province AS Prov1, Province AS Prov2 WHERE (Prov1.ID = ?) AND "
              "(Prov2.ID = ?)",
              Parametri({Provincia1, Provincia2}), [&](db::TDataSet &q) {
                  if (q.Eof()) return;
                  trovate = true;
                  irr1 = q.FieldByName("Irr1").AsString();
                  irr2 = q.FieldByName("Irr2").AsString();
                  lat1 = q.FieldByName("Lat1").AsFloat();
                  lat2 = q.FieldByName("Lat2").AsFloat();
              });
    if (!trovate) {
        // Which of the two is missing: both are named when neither is there.
        for (const Variant *p : {&Provincia1, &Provincia2})
            if (db::LookupValue(Archivio, "SELECT Count(*) FROM Province WHERE ID = ?", *p).AsInteger() == 0)
                ProvinciaMancante(*p, "l'irradiazione solare è stata posta pari a 0.");
        return;
    }
    TIrradiazioni h1, h2;
    // Checked before the parsing so that the message can name the province, which
    // StrToIrradiazioni does not know.
    for (const auto &[testo, provincia] : {std::pair{&irr1, &Provincia1}, std::pair{&irr2, &Provincia2}})
        if (testo->empty())
            throw EWarning(TestoDatiMancanti("Province", "provincia " + TestoChiave(*provincia) + ": irradiazione"));
    StrToIrradiazioni(irr1, h1);
    StrToIrradiazioni(irr2, h2);
    for (int i = 1; i <= 24; ++i) H[i] = InterpolazioneLineare(Latitudine, lat2, lat1, h2[i], h1[i]);
}

Variant CercaCapacitaTermica(db::TADOConnection &Archivio, db::TDataSet &DatiGenerali)
{
    auto codice = [&](const char *nome) { return DatiGenerali.FieldByName(nome).AsInteger(); };
    const int intonaci = codice("CT_Intonaci"), isolamento = codice("CT_Isolamento");
    const int pavimenti = codice("CT_Pavimenti"), piani = codice("CT_Piani");
    int parete = 0;
    // The wall type takes part in the search only for insulation codes above 1; otherwise the key
    // holds 0. With plaster code 1 it is capped at 2, so a wall of type 3 is looked up as 2.
    if (isolamento > 1) {
        parete = codice("CT_Pareti");
        if (intonaci == 1) parete = std::min(parete, 2);
    }
    if (piani == 0) return Variant::Null();
    // The number of floors picks a column rather than a row: 1 and 2 have their own, 3 and above
    // share the third. A column name cannot be a query parameter, so it is joined to the SQL text,
    // always taken from this fixed list.
    const std::string &colonna = kColonnePiani[size_t(std::clamp(piani, 1, 3) - 1)];
    Variant r = Variant::Null();
    Interroga(Archivio,
              "SELECT " + colonna +
                  " FROM CapacitaTermica WHERE (Intonaco = ?) AND (Isolamento = ?) AND (Parete = ?) AND "
                  "(Pavimento = ?)",
              Parametri({Variant(intonaci), Variant(isolamento), Variant(parete), Variant(pavimenti)}),
              [&](db::TDataSet &q) {
                  // With no matching row the result stays Null, the same answer as for zero
                  // floors, and no gap is recorded.
                  if (!q.Eof()) r = q.FieldByName(colonna).Value();
              });
    return r;
}

} // namespace kelvo::engine
