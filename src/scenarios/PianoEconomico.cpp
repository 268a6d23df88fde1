#include "scenarios/PianoEconomico.h"

#include "lib/xml/XMLDocument.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Σ |F_b| x^b: the scale against which a residual counts as zero.
double ScalaFlussi(const std::vector<double> &flows, double x)
{
    double sum = 0, p = 1;
    for (double f : flows) {
        sum += std::fabs(f) * p;
        p *= x;
    }
    return sum;
}

bool IsRadice(const std::vector<double> &flows, double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return false;
    return std::fabs(ValoreAttualeFlussi(flows, x)) <= 1e-9 * ScalaFlussi(flows, x);
}

// Laguerre's method from the starting points 1, 0.5 and 0, the sums taken
// term by term. Returns the rate and the x it stands at, or NaN.
double Laguerre(const std::vector<double> &flows, double &xFound)
{
    const int n = int(flows.size()) - 1;
    double last = 0;
    for (double x0 : {1.0, 0.5, 0.0}) {
        double x = x0;
        for (int step = 0; step < 10; ++step) {
            double s0 = 0, s1 = 0, s2 = 0;
            for (int b = 0; b <= n; ++b) {
                const double fb = flows[size_t(b)];
                s0 += fb * std::pow(x, b + 1);
                s1 += double(b) * fb * std::pow(x, b);
                s2 += double(b) * double(b - 1) * fb * std::pow(x, b - 1);
            }
            const double root = std::sqrt((double(n - 1) * s1 * s1 - double(n) * s0 * s2) * double(n - 1));
            const double den = Sign(s1) * root + s1;
            if (den == 0 || std::isnan(den))
                break;
            x = x - double(n) * s0 / den;
            if (!(x > 0))
                break;
            const double r = (1 / x - 1) * 100;
            if (std::fabs(r - last) < 1e-5) {
                xFound = x;
                return r;
            }
            last = r;
        }
    }
    return kNaN;
}

// Bisection of the present value between 0 (the first non-zero flow's sign)
// and the first power of two where it takes the last non-zero flow's sign.
double Bisezione(const std::vector<double> &flows)
{
    double first = 0, lastFlow = 0;
    for (double f : flows)
        if (f != 0) {
            if (first == 0)
                first = f;
            lastFlow = f;
        }
    if (Sign(first) == Sign(lastFlow))
        return kNaN;
    const double s0 = Sign(first);
    double hi = 0;
    for (int k = 0; k <= 64; ++k) {
        const double x = std::ldexp(1.0, k);
        if (Sign(ValoreAttualeFlussi(flows, x)) == -s0) {
            hi = x;
            break;
        }
    }
    if (hi == 0)
        return kNaN;
    double lo = 0;
    for (int step = 0; step < 4000 && hi - lo > 1e-15 * hi; ++step) {
        const double mid = lo + (hi - lo) / 2;
        if (mid <= lo || mid >= hi)
            break;
        const double f = ValoreAttualeFlussi(flows, mid);
        if (f == 0) {
            lo = hi = mid;
            break;
        }
        if (Sign(f) == s0)
            lo = mid;
        else
            hi = mid;
    }
    double x = hi;
    if (lo > 0 && std::fabs(ValoreAttualeFlussi(flows, lo)) < std::fabs(ValoreAttualeFlussi(flows, hi)))
        x = lo;
    return (1 / x - 1) * 100;
}

} // namespace

double ValoreAttualeFlussi(const std::vector<double> &flows, double x)
{
    // Horner's rule from the last year down.
    double f = 0;
    for (auto it = flows.rbegin(); it != flows.rend(); ++it)
        f = f * x + *it;
    return f;
}

void TPianoEconomico::Clear()
{
    fRows.fill(TPianoEconomicoAnno{});
    fDetrazioniTotali = Currency();
}

void TPianoEconomico::SetTassi(double inflazione, double interesse)
{
    fInflazione = inflazione;
    fInteresse = interesse;
}

void TPianoEconomico::AddCosto(Currency amount)
{
    fRows[0].flusso -= amount;
}

void TPianoEconomico::AddDetrazione(int anni, Currency amount)
{
    fDetrazioniTotali += amount;
    Currency remaining = amount;
    for (int i = 1; anni > 0 && i <= Anni; ++i, --anni) {
        // The last year of the spread takes what is left, to the ten-thousandth.
        const Currency portion = anni == 1 ? remaining : remaining.DivToCent(anni);
        fRows[size_t(i)].detrazione += portion;
        fRows[size_t(i)].flusso += portion;
        remaining -= portion;
    }
}

void TPianoEconomico::AddRisparmio(Currency amount)
{
    const double growth = 1 + fInflazione / 100;
    for (int i = 1; i <= Anni; ++i) {
        const Currency s = amount.MulRound(std::pow(growth, i - 1));
        fRows[size_t(i)].risparmio += s;
        fRows[size_t(i)].flusso += s;
    }
}

void TPianoEconomico::Calcola()
{
    Currency cumulative = fRows[0].flusso;
    fRows[0].flussoCumulativo = fRows[0].flussoAttualizzato = fRows[0].VAN = fRows[0].flusso.ToDouble();
    fRows[0].TIR = kNaN;
    const double discount = 1 + fInteresse / 100;
    for (int i = 1; i <= Anni; ++i) {
        TPianoEconomicoAnno &row = fRows[size_t(i)];
        cumulative += row.flusso;
        row.flussoCumulativo = cumulative.ToDouble();
        row.flussoAttualizzato = row.flusso.ToDouble() / std::pow(discount, i);
        row.VAN = fRows[size_t(i - 1)].VAN + row.flussoAttualizzato;
        row.TIR = CalcolaTIR(i);
    }
    fTempoRitorno = CalcolaTempoRitorno();
}

double TPianoEconomico::CalcolaTIR(int n) const
{
    std::vector<double> flows;
    for (int b = 0; b <= n && b <= Anni; ++b)
        flows.push_back(fRows[size_t(b)].flusso.ToDouble());
    // Laguerre's steps can stop on a point that is no root (x drifting to 0)
    // or miss one that exists: its rate stands only where it is a root, else
    // a change of sign between the first and last flows is bisected.
    double x = 0;
    const double r = Laguerre(flows, x);
    if (!std::isnan(r) && IsRadice(flows, x))
        return r;
    return Bisezione(flows);
}

std::optional<int64_t> TPianoEconomico::CalcolaTempoRitorno() const
{
    if (fRows[0].flusso >= Currency())
        return 0;
    if (fRows[1].risparmio <= Currency())
        return std::nullopt;
    Currency cumulative;
    for (int i = 0; i <= Anni; ++i) {
        cumulative += fRows[size_t(i)].flusso;
        if (cumulative >= Currency())
            return i;
    }
    // Not paid back within the plan: the closed form of the growing saving,
    // with every deduction counted whole.
    const double invested = (-fRows[0].flusso - fDetrazioniTotali).ToDouble();
    const double saving = fRows[1].risparmio.ToDouble();
    double v;
    if (std::fabs(fInflazione) <= 1e-8) {
        v = invested / saving;
    } else {
        const double g = fInflazione / 100;
        v = std::log(invested * g / saving + 1) / std::log(1 + g);
    }
    // A saving that shrinks never pays back what it does not reach.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return std::nullopt;
    // An exact quotient is the year the investment is repaid, at its end:
    // 100,000 € at 1,000 € a year is 100 years. Rounding up after adding the
    // tolerance would make it 101.
    return int64_t(std::ceil(v - 1e-8));
}

void TPianoEconomico::SaveToXML(IXMLNode &node) const
{
    node.DeleteChild("pianoEconomico");
    IXMLNodePtr plan = node.AddChild("pianoEconomico");
    for (const TPianoEconomicoAnno &row : fRows) {
        IXMLNodePtr anno = plan->AddChild("anno");
        anno->AddChild("risparmio")->SetAsFloat(row.risparmio.ToDouble());
        anno->AddChild("detrazione")->SetAsFloat(row.detrazione.ToDouble());
        anno->AddChild("flusso")->SetAsFloat(row.flusso.ToDouble());
        anno->AddChild("flussoCumulativo")->SetAsFloat(row.flussoCumulativo);
        anno->AddChild("flussoAttualizzato")->SetAsFloat(row.flussoAttualizzato);
        anno->AddChild("VAN")->SetAsFloat(row.VAN);
        anno->AddChild("TIR")->SetAsFloat(row.TIR);
    }
}

void TCombustibiliTable::Add(int id, double h, double w, double c, double v, double l, double t)
{
    TCombustibiliTableItem *item = nullptr;
    for (TCombustibiliTableItem &it : fItems)
        if (it.ID == id) {
            item = &it;
            break;
        }
    if (!item) {
        fItems.push_back(TCombustibiliTableItem{});
        item = &fItems.back();
        item->ID = id;
    }
    item->h += h;
    item->w += w;
    item->c += c;
    item->v += v;
    item->l += l;
    item->t += t;
}

const TCombustibiliTableItem *TCombustibiliTable::Find(int id) const
{
    for (const TCombustibiliTableItem &it : fItems)
        if (it.ID == id)
            return &it;
    return nullptr;
}

Currency CostoCombustibili(const TCombustibiliTable &table,
                           const std::function<std::optional<TPrezzoCombustibile>(int id)> &prezzo,
                           Currency prezzoEnergiaElettrica, TCostoCombustibiliRegole regole)
{
    const bool raffrescamento = regole.Diagnosi || regole.DM2015;
    Currency cost;
    for (int i = 0; i < table.Count(); ++i) {
        const TCombustibiliTableItem &item = table.Items(i);
        const double energia = item.h + item.w + (raffrescamento ? item.c : 0);
        if (item.ID != 0) {
            const std::optional<TPrezzoCombustibile> p = prezzo ? prezzo(item.ID) : std::nullopt;
            if (!p)
                continue;
            const double pci = p->PCI == 0 ? 1 : p->PCI;
            cost += p->Costo.MulRound(energia / pci);
        } else {
            cost += prezzoEnergiaElettrica.MulRound(energia);
            if (regole.DM2015)
                cost += prezzoEnergiaElettrica.MulRound(item.v + item.l + item.t);
        }
    }
    return cost;
}

} // namespace kelvo
