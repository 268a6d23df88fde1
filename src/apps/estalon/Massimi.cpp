/*
 * Sums the hourly load components of each room and reduces the sums to peaks. SommaCarichi has to
 * run first: it fills the room totals and adds them into the dwelling totals, from which
 * CalcolaMassimi takes the maxima of rooms, dwellings and building in turn. When the indoor
 * temperature may swing, CalcolaMassimi also has the storage coefficients looked up and lowers the
 * room maxima by the resulting reduction. The results go to shared arrays indexed by month,
 * dwelling, room and hour, which must be sized beforehand.
 */
#include "apps/estalon/Massimi.h"

#include "apps/estalon/CarichiLocali.h"
#include "apps/estalon/dmArchivi.h"

#include <cmath>

namespace kelvo::estalon {

using namespace carichi;

namespace {

// The table's rows around x: one point on a row or beyond the last ones.
std::vector<double> PuntiAsse(double x, double r1, double r2, double r3)
{
    // With rows 150, 500 and 750, 300 gives both 150 and 500, while 900 gives only 750, so nothing
    // is extrapolated.
    if (x <= r1) return {r1};
    if (x >= r3) return {r3};
    if (x == r2) return {r2};
    return x < r2 ? std::vector<double>{r1, r2} : std::vector<double>{r2, r3};
}

double DueDecimali(double x) { return std::round(x * 100) / 100; }

// A running maximum: starts at 0, only a larger value replaces it.
template <class TValori> void Massimo(const TValori &valori, double &massimo, int *indice = nullptr)
{
    // With no value above 0 the maximum is 0 and the index keeps what it held before. On a tie the
    // first position wins.
    massimo = 0;
    for (size_t i = 0; i < valori.size(); ++i)
        if (valori[i] > massimo) {
            massimo = valori[i];
            if (indice) *indice = int(i);
        }
}

// Changes only a to z; the bytes of accented UTF-8 letters pass unaltered.
std::string MaiuscoleAscii(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

} // namespace

// Reduces one axis at a time, innermost first: glazing, then mass, then hours. Each axis brings
// one or two rows, so a type with percentages at 14 hours, mass 300 and glazing 40 takes 2 × 2 × 2
// = 8 lookups, while values that all lie on rows take one.
double CoeffAccumulo(TTabelleMetodo &tabelle, const std::string &tipo, int ore, int variazione, double massa,
                     double percentuale)
{
    const bool conPercentuale = SameText(tipo, "BRUSCHE") || SameText(tipo, "Continue");
    const std::string chiaveTipo = MaiuscoleAscii(tipo);
    // The table holds no plant shorter than 12 hours.
    const double h = std::max(ore, 12);
    // h holds a whole number, so the second case covers 13 to 15: 14 is read halfway between 12
    // and 16, and 20 halfway between 16 and 24.
    const std::vector<double> puntiOre = h == 24 || h == 16 || h <= 12 ? std::vector<double>{h}
                                         : h < 17                     ? std::vector<double>{12, 16}
                                                                      : std::vector<double>{16, 24};
    const std::vector<double> puntiMassa = PuntiAsse(massa, 150, 500, 750);
    // The other variation types have no percentage key. The single point 0 only makes the inner
    // loop run once and is not sent to the table.
    const std::vector<double> puntiPerc =
        conPercentuale ? PuntiAsse(percentuale, 25, 50, 75) : std::vector<double>{0};
    // One point means that x is on a row or past the ends, and its value is taken unchanged. The
    // second elements exist only when there are two points.
    auto riduci = [](const std::vector<double> &punti, const std::vector<double> &valori, double x) {
        return punti.size() == 1 ? valori[0] : Retta(x, punti[0], valori[0], punti[1], valori[1]);
    };
    std::vector<double> perOre;
    for (double po : puntiOre) {
        std::vector<double> perMassa;
        for (double pm : puntiMassa) {
            std::vector<double> perPerc;
            for (double pp : puntiPerc) {
                std::vector<TChiave> chiavi{{"VARIAZIONE", chiaveTipo}, {"PESO", DueDecimali(pm)}};
                if (conPercentuale) chiavi.push_back({"PERCENTUALE", DueDecimali(pp)});
                chiavi.push_back({"PROFILOORARIO", int(po)});
                chiavi.push_back({"VARIAZIONETEMP", variazione});
                perPerc.push_back(tabelle.Valore(TTabella::Tav13, "COEFF_ACC", chiavi));
            }
            perMassa.push_back(riduci(puntiPerc, perPerc, percentuale));
        }
        perOre.push_back(riduci(puntiMassa, perMassa, massa));
    }
    return riduci(puntiOre, perOre, h);
}

void CalcolaCoeffAccumuloAmbienti(TTabelleMetodo &tabelle)
{
    const Edificio &e = DatiEdificio;
    const int ore = ContaOreAttive(e.ProfiloImpianto);
    if (Mesi() == 0) return;
    for (size_t a = 0; a < e.Alloggi.size(); ++a)
        for (size_t r = 0; r < e.Alloggi[a].Ambienti.size(); ++r) {
            const Ambiente &amb = e.Alloggi[a].Ambienti[r];
            // A room without walls keeps the coefficient it had; CalcolaQAccumuloAmbienti skips it
            // by the same test.
            if (amb.Pareti.empty()) continue;
            // The same for every month: looked up once.
            const double c =
                CoeffAccumulo(tabelle, e.TipoVariazioneCalore, ore, e.VariazioneTempInterna, amb.Massa, amb.SupVetrata);
            for (size_t m = 0; m < Mesi(); ++m) CoeffAccumuloAmbiente[m][a][r] = c;
        }
}

// Needs the coefficients left by CalcolaCoeffAccumuloAmbienti. A swing of 2 over 20 m² with a
// coefficient of 1.5 gives 60.
void CalcolaQAccumuloAmbienti()
{
    const Edificio &e = DatiEdificio;
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < e.Alloggi.size(); ++a)
            for (size_t r = 0; r < e.Alloggi[a].Ambienti.size(); ++r) {
                const Ambiente &amb = e.Alloggi[a].Ambienti[r];
                if (amb.Pareti.empty()) continue;
                QAccumuloAmbiente[m][a][r] = double(e.VariazioneTempInterna) * amb.SupUtile * CoeffAccumuloAmbiente[m][a][r];
            }
}

void SommaCarichi()
{
    for (size_t m = 0; m < Mesi() && m < QTotale.size(); ++m)
        for (size_t a = 0; a < QTotale[m].size(); ++a)
            for (size_t r = 0; r < QTotale[m][a].size(); ++r)
                for (size_t h = 0; h < 24; ++h) {
                    const double lat = QLatenteOrario[m][a][r][h], opache = QTrasmOpache[m][a][r][h];
                    const double interni = QSensInterni[m][a][r][h], vetri = QTrasmVetri[m][a][r][h];
                    const double irr = QIrraggiamento[m][a][r][h];
                    // The total takes its air load from QAriaEsterna and the sensible load from
                    // QVentilazione, so the total is not formed as sensible plus latent.
                    QTotale[m][a][r][h] = lat + QAriaEsterna[m][a][r][h] + opache + interni + vetri + irr;
                    QSensibile[m][a][r][h] = QVentilazione[m][a][r][h] + opache + interni + vetri + irr;
                    QLatente[m][a][r][h] = lat;
                    QTrasmissione[m][a][r][h] = opache + vetri;
                    // The dwelling totals accumulate over the rooms and must be 0 on entry: a
                    // second run without clearing them would count each room twice.
                    QTotaleAlloggio[m][a][h] += QTotale[m][a][r][h];
                    QSensAlloggio[m][a][h] += QSensibile[m][a][r][h];
                    QLatAlloggio[m][a][h] += QLatente[m][a][r][h];
                }
}

void CalcolaMassimi(TTabelleMetodo &tabelle)
{
    const size_t mesi = std::min(Mesi(), QTotale.size());
    if (mesi == 0) return;
    // Every month is taken to have the same dwellings as month 0.
    const size_t alloggi = QTotale[0].size();
    for (size_t m = 0; m < mesi; ++m)
        for (size_t a = 0; a < alloggi; ++a)
            for (size_t r = 0; r < QTotale[m][a].size(); ++r) {
                Massimo(QTotale[m][a][r], QMaxAmbiente[m][a][r], &OraMaxAmbiente[m][a][r]);
                Massimo(QSensibile[m][a][r], QSensMaxAmbiente[m][a][r], &OraSensMaxAmbiente[m][a][r]);
                Massimo(QLatente[m][a][r], QLatMaxAmbiente[m][a][r], &OraLatMaxAmbiente[m][a][r]);
                Massimo(QTrasmissione[m][a][r], QTrasmMaxAmbiente[m][a][r], &OraTrasmMaxAmbiente[m][a][r]);
                Massimo(QIrraggiamento[m][a][r], QIrrMaxAmbiente[m][a][r], &OraIrrMaxAmbiente[m][a][r]);
                Massimo(QVentilazione[m][a][r], QVentMaxAmbiente[m][a][r], &OraVentMaxAmbiente[m][a][r]);
                Massimo(QInfiltrazioni[m][a][r], QInfMaxAmbiente[m][a][r], &OraInfMaxAmbiente[m][a][r]);
                // The sensible and latent parts are added hour by hour before the maximum is
                // sought, since their separate peaks may fall at different hours.
                TOreD persone{}, apparecchi{};
                for (size_t h = 0; h < 24; ++h) {
                    persone[h] = QSensPersone[m][a][r][h] + QLatPersone[m][a][r][h];
                    apparecchi[h] = QSensApparecchi[m][a][r][h] + QLatApparecchi[m][a][r][h];
                }
                Massimo(persone, QPersMaxAmbiente[m][a][r]);
                Massimo(QIlluminazione[m][a][r], QIllMaxAmbiente[m][a][r]);
                Massimo(apparecchi, QAppMaxAmbiente[m][a][r]);
            }
    // Has to follow the room maxima, which it lowers in place. The reduction does not vary with
    // the hour, so the hours already found are left alone. Dwelling and building figures come from
    // the hourly totals and do not include it.
    if (DatiEdificio.VariazioneTempInterna != 0) {
        CalcolaCoeffAccumuloAmbienti(tabelle);
        CalcolaQAccumuloAmbienti();
        // A reduction beyond the room's maximum leaves no load, never a
        // negative cooling power.
        for (size_t m = 0; m < mesi; ++m)
            for (size_t a = 0; a < alloggi; ++a)
                for (size_t r = 0; r < QMaxAmbiente[m][a].size(); ++r)
                    QMaxAmbiente[m][a][r] = std::max(QMaxAmbiente[m][a][r] - QAccumuloAmbiente[m][a][r], 0.0);
    }
    // This is the peak of the summed hours, not the sum of the room peaks. Two rooms at 1000 at
    // hour 10 and 800 at hour 16, each at 300 when the other peaks, give 1300 and not 1800.
    for (size_t m = 0; m < mesi; ++m)
        for (size_t a = 0; a < alloggi; ++a) {
            Massimo(QTotaleAlloggio[m][a], QMaxAlloggio[m][a], &OraMaxAlloggio[m][a]);
            Massimo(QSensAlloggio[m][a], QSensMaxAlloggio[m][a]);
            Massimo(QLatAlloggio[m][a], QLatMaxAlloggio[m][a]);
        }
    for (size_t a = 0; a < alloggi; ++a) {
        // One value per month, so the index that Massimo finds is the month's offset from the
        // first calculation month.
        TMatrice1D tot(mesi), sens(mesi), lat(mesi);
        for (size_t m = 0; m < mesi; ++m)
            tot[m] = QMaxAlloggio[m][a], sens[m] = QSensMaxAlloggio[m][a], lat[m] = QLatMaxAlloggio[m][a];
        Massimo(tot, QMaxAlloggioAnno[a], &MeseMaxAlloggio[a]);
        Massimo(sens, QSensMaxAlloggioAnno[a]);
        Massimo(lat, QLatMaxAlloggioAnno[a]);
    }
    // Here the dwelling peaks are added whatever their hours: 3000 at hour 10 and 2000 at hour 16
    // count as 5000. The building maximum can therefore exceed the highest hour of
    // QOrarioEdificio.
    TMatrice1D tot(mesi, 0.0), sens(mesi, 0.0), lat(mesi, 0.0);
    for (size_t m = 0; m < mesi; ++m)
        for (size_t a = 0; a < alloggi; ++a)
            tot[m] += QMaxAlloggio[m][a], sens[m] += QSensMaxAlloggio[m][a], lat[m] += QLatMaxAlloggio[m][a];
    Massimo(tot, QMaxEdificio, &MeseMaxEdificio);
    Massimo(sens, QSensEdificio);
    Massimo(lat, QLatEdificio);
    // The hourly curve belongs to the month just found. MeseMaxEdificio serves as an index and
    // keeps its earlier value when no month has a positive load, so it must already be a valid
    // month index.
    QOrarioEdificio = {};
    for (size_t a = 0; a < alloggi; ++a)
        for (size_t h = 0; h < 24; ++h) QOrarioEdificio[h] += QTotaleAlloggio[size_t(MeseMaxEdificio)][a][h];
    // Only the hour is kept; the value itself is dropped.
    double massimo = 0;
    Massimo(QOrarioEdificio, massimo, &OraMaxEdificio);
    for (size_t a = 0; a < alloggi; ++a)
        for (size_t r = 0; r < QMaxAmbiente[0][a].size(); ++r) {
            // Runs after the storage reduction, so the room's worst month is chosen on the reduced
            // maxima.
            TMatrice1D perMese(mesi);
            for (size_t m = 0; m < mesi; ++m) perMese[m] = QMaxAmbiente[m][a][r];
            double x = 0;
            Massimo(perMese, x, &MeseMaxAmbiente[a][r]);
        }
}

} // namespace kelvo::estalon
