// No kept project's calculation breaks physics or its own balances: every
// generator takes in, gives and loses energy of sound sign and size, the
// heat the zones need reaches them or is reported short, the auxiliaries run
// the hours their unit runs, and every efficiency an output prints is the
// ratio of the figures it prints beside it. The engine's results are read as
// the goldens keep them (motore.txt, every generator month by month), the
// plant tables from the complete XML where the project has it; every kept
// project is read, the ones added later too. The table below names the
// rules: a new rule, or a kind of generator it reaches, is one more row; a
// row that gives way to a standard's formula says why.

#include "TestPaths.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char *kMotore = "motore.txt", *kCompleto = "ape2015-completo-piemonte.xml";
constexpr const char *kMesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
constexpr int kGiorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
using Mesi = std::array<double, 12>;

std::string LeggiFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Cifra(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

std::optional<double> Numero(const std::string &t)
{
    if (t.empty()) return std::nullopt;
    char *fine = nullptr;
    const double v = std::strtod(t.c_str(), &fine);
    if (*fine) return std::nullopt;
    return v;
}

// One engine file of the dump: its messages, its month series and its other
// values (a group of values that is not a month series by "path/name", each
// occurrence in order: a catalogue's points repeat one path).
struct Sezione {
    std::string File;
    std::set<int> Messaggi;
    std::map<std::string, Mesi> Serie;
    std::map<std::string, std::vector<double>> Valori;

    const Mesi *Mese(const std::string &percorso) const
    {
        const auto it = Serie.find(percorso);
        return it == Serie.end() ? nullptr : &it->second;
    }
    std::optional<double> Valore(const std::string &percorso) const
    {
        const auto it = Valori.find(percorso);
        if (it == Valori.end() || it->second.empty()) return std::nullopt;
        return it->second.front();
    }
};

// The dump as the golden test writes it: "[file]" opens a section,
// "Messaggio N (...)" names a message, "path = v" a value, "path: k=v ..." a
// group (twelve values named gen..dic make a month series).
std::vector<Sezione> LeggiMotore(const std::string &testo)
{
    std::vector<Sezione> r;
    std::istringstream in(testo);
    const std::regex messaggio(R"(^Messaggio (-?\d+) )"), valore(R"(^(.+?) = (.*)$)"), gruppo(R"(^([^=:]+): (.*)$)"),
        serbatoio(R"(^(CentraleTermica \d+/Accumuli/Accumulo)/(.+)$)");
    // A plant's tanks follow one another under one path: a tank's key met
    // again, other than the next entry of a list, opens the next tank, which
    // gets its number as the generators have theirs.
    struct Serbatoi {
        int Numero = 0;
        std::set<std::string> Viste;
        std::string Ultima;
    };
    std::map<std::string, Serbatoi> serbatoi;
    auto numerato = [&](const std::string &percorso) {
        std::smatch t;
        if (!std::regex_match(percorso, t, serbatoio)) return percorso;
        Serbatoi &n = serbatoi[t.str(1)];
        const std::string chiave = t.str(2);
        if (n.Numero == 0 || (n.Viste.count(chiave) && chiave != n.Ultima)) {
            ++n.Numero;
            n.Viste.clear();
        }
        n.Viste.insert(chiave);
        n.Ultima = chiave;
        return t.str(1) + " " + std::to_string(n.Numero) + "/" + chiave;
    };
    for (std::string riga; std::getline(in, riga);) {
        std::smatch m;
        if (riga.size() > 2 && riga.front() == '[' && riga.back() == ']') {
            r.push_back({riga.substr(1, riga.size() - 2), {}, {}, {}});
            serbatoi.clear();
            continue;
        }
        if (r.empty()) continue;
        Sezione &s = r.back();
        if (std::regex_search(riga, m, messaggio)) s.Messaggi.insert(std::stoi(m.str(1)));
        else if (std::regex_match(riga, m, gruppo)) {
            const std::string percorso = numerato(m.str(1));
            std::vector<std::pair<std::string, double>> coppie;
            std::istringstream parti(m.str(2));
            for (std::string p; parti >> p;) {
                const size_t u = p.find('=');
                if (u == std::string::npos) continue;
                if (const auto v = Numero(p.substr(u + 1))) coppie.emplace_back(p.substr(0, u), *v);
            }
            bool mesi = coppie.size() == 12;
            for (size_t i = 0; mesi && i < 12; ++i) mesi = coppie[i].first == kMesi[i];
            if (mesi) {
                Mesi &serie = s.Serie[percorso];
                for (size_t i = 0; i < 12; ++i) serie[i] = coppie[i].second;
            } else
                for (const auto &[k, v] : coppie) s.Valori[percorso + "/" + k].push_back(v);
        } else if (std::regex_match(riga, m, valore)) {
            if (const auto v = Numero(m.str(2))) s.Valori[numerato(m.str(1))].push_back(*v);
        }
    }
    return r;
}

// A generator of the dump: its plant, its path and its kind (the engine's
// element name).
struct Generatore {
    std::string Centrale, Percorso, Tipo;
};

std::vector<Generatore> Generatori(const Sezione &s)
{
    std::vector<Generatore> r;
    std::set<std::string> visti;
    const std::regex g(R"(^((?:CentraleTermica|CentraleElettrica) \d+)/(Generatore \d+ (\w+))/)");
    auto aggiungi = [&](const std::string &chiave) {
        std::smatch m;
        if (!std::regex_search(chiave, m, g)) return;
        const std::string percorso = m.str(1) + "/" + m.str(2);
        if (visti.insert(percorso).second) r.push_back({m.str(1), percorso, m.str(3)});
    };
    for (const auto &[k, v] : s.Serie) aggiungi(k);
    for (const auto &[k, v] : s.Valori) aggiungi(k);
    return r;
}

// An XML output read once, its namespaces set aside.
class Xml {
public:
    explicit Xml(const std::string &testo)
    {
        const std::string senza = std::regex_replace(testo, std::regex(R"( xmlns(:\w+)?="[^"]*")"), "");
        doc = xmlReadMemory(senza.data(), int(senza.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    }
    ~Xml() { xmlFreeDoc(doc); }
    Xml(const Xml &) = delete;
    Xml &operator=(const Xml &) = delete;
    bool Letto() const { return doc != nullptr; }

    std::vector<xmlNodePtr> Nodi(const std::string &xpath, xmlNodePtr da = nullptr) const
    {
        std::vector<xmlNodePtr> r;
        if (!doc) return r;
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
        if (da) ctx->node = da;
        xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(xpath.c_str()), ctx);
        if (o && o->type == XPATH_NODESET && o->nodesetval)
            for (int i = 0; i < o->nodesetval->nodeNr; ++i) r.push_back(o->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(o);
        xmlXPathFreeContext(ctx);
        return r;
    }
    // The number of a node's first child of that name.
    static std::optional<double> Figlio(xmlNodePtr n, const char *nome)
    {
        for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char *>(c->name)) == nome) {
                xmlChar *t = xmlNodeGetContent(c);
                const std::optional<double> v = Numero(t ? reinterpret_cast<const char *>(t) : "");
                xmlFree(t);
                return v;
            }
        return std::nullopt;
    }
    // Where a node stands, for a reviewer: its ancestors' names and the
    // place of each among its kind.
    static std::string Dove(xmlNodePtr n)
    {
        std::string r;
        for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
            int i = 1;
            for (xmlNodePtr p = n->prev; p; p = p->prev)
                if (p->type == XML_ELEMENT_NODE && xmlStrEqual(p->name, n->name)) ++i;
            r = "/" + std::string(reinterpret_cast<const char *>(n->name)) + "[" + std::to_string(i) + "]" + r;
        }
        return r;
    }

private:
    xmlDocPtr doc = nullptr;
};

// One kept project: its engine results and, when it has it, its complete XML.
struct Progetto {
    std::string Nome;
    std::vector<Sezione> Motore;
    std::unique_ptr<Xml> Completo;
};

// What a rule found in one project: how many figures it read, and each
// breach with what a reviewer needs.
struct Esito {
    int Letture = 0;
    std::string Errori;
    void Errore(const std::string &dove, const std::string &cosa) { Errori += "  " + dove + ": " + cosa + "\n"; }
};

// a ≤ b within the dump's six digits and a hundredth of a kWh.
bool AlPiu(double a, double b) { return a <= b + 2e-5 * std::max(std::fabs(a), std::fabs(b)) + 0.01; }
bool Entro(double a, double b) { return AlPiu(a, b) && AlPiu(b, a); }

constexpr const char *kServizi[] = {"h", "w", "c"};
constexpr int kMessaggioScoperto[] = {-3, -4, -5};  // heating, hot water, cooling not covered by the generators
constexpr int kMessaggioIntermittenza = -45;  // a heat pump's monthly heating COP below 1, and why

// The energy of a generator for a service, month by month ("Qgnin", "h").
const Mesi *Energia(const Sezione &s, const Generatore &g, const std::string &nome, const char *servizio)
{
    return s.Mese(g.Percorso + "/" + nome + "/" + nome + servizio);
}

std::string Luogo(const Sezione &s, const std::string &percorso, int mese = -1)
{
    return s.File + " " + percorso + (mese >= 0 ? std::string(" ") + kMesi[mese] : std::string());
}

// The most a condensing generator may give per unit of its fuel's lower
// heating value: the fuel's higher over lower heating value when the engine
// has both, else that of the kind of fuel (the water its flue gases give back).
double LimiteCondensazione(const Sezione &s, double idCombustibile)
{
    const std::string c = "Combustibile " + Cifra(idCombustibile) + "/";
    const double pci = s.Valore(c + "PCI").value_or(0), pcs = s.Valore(c + "PCS").value_or(0);
    if (pci > 0 && pcs > pci) return pcs / pci;
    switch (int(s.Valore(c + "Tipo").value_or(-1))) {
    case 2: return 1.09;          // LPG
    case 4: case 5: return 1.07;  // gas oil, fuel oil
    default: return 1.11;         // natural gas, and the highest of any other
    }
}

// The highest point of a heat pump's catalogue ("COP", or "EER" for cooling).
std::optional<double> MassimoCatalogo(const Sezione &s, const Generatore &g, const char *grandezza)
{
    const auto it = s.Valori.find(g.Percorso + "/Data/data/row/col/" + grandezza);
    if (it == s.Valori.end() || it->second.empty()) return std::nullopt;
    return *std::max_element(it->second.begin(), it->second.end());
}

// Each generator of that kind ("" every kind) of the project's engine files.
void PerGeneratore(const Progetto &p, const std::string &tipo,
                   const std::function<void(const Sezione &, const Generatore &)> &f)
{
    for (const Sezione &s : p.Motore)
        for (const Generatore &g : Generatori(s))
            if (tipo.empty() || g.Tipo == tipo) f(s, g);
}

// The plants of an engine file, by name ("CentraleTermica 1").
std::set<std::string> Centrali(const Sezione &s, const char *gruppo)
{
    std::set<std::string> r;
    const std::regex c(std::string("^(") + gruppo + R"( \d+)/)");
    for (const auto &[k, v] : s.Serie)
        if (std::smatch m; std::regex_search(k, m, c)) r.insert(m.str(1));
    for (const auto &[k, v] : s.Valori)
        if (std::smatch m; std::regex_search(k, m, c)) r.insert(m.str(1));
    return r;
}

// A generator's figures are never below 0: what it takes in (fuel,
// electricity, radiation), gives, draws for its auxiliaries and counts as
// renewable.
void NonNegative(const Progetto &p, Esito &e)
{
    PerGeneratore(p, "", [&](const Sezione &s, const Generatore &g) {
        for (const char *nome : {"Qgnin", "Qgnout", "Qgnaux", "Qpren", "Qelout"})
            for (const char *sv : kServizi)
                if (const Mesi *v = Energia(s, g, nome, sv))
                    for (int m = 0; m < 12; ++m) {
                        ++e.Letture;
                        if (v->at(m) < -0.01)
                            e.Errore(Luogo(s, g.Percorso + "/" + nome + sv, m), Cifra(v->at(m)) + " kWh");
                    }
    });
}

// A combustion generator gives no more than its fuel holds: on the lower
// heating value, all of it for a generator that does not condense, up to the
// fuel's higher over lower heating value for one that does.
void RendimentoCombustione(const Progetto &p, Esito &e)
{
    PerGeneratore(p, "GeneratoreCombustione", [&](const Sezione &s, const Generatore &g) {
        const bool condensa = s.Valore(g.Percorso + "/Tipo").value_or(0) == 1;
        const double limite =
            condensa ? LimiteCondensazione(s, s.Valore(g.Percorso + "/IDCombustibile").value_or(0)) : 1.0;
        for (const char *sv : kServizi) {
            const Mesi *in = Energia(s, g, "Qgnin", sv), *out = Energia(s, g, "Qgnout", sv);
            if (!in || !out) continue;
            for (int m = 0; m < 12; ++m) {
                ++e.Letture;
                if (!AlPiu(out->at(m), limite * in->at(m)))
                    e.Errore(Luogo(s, g.Percorso, m) + " " + sv,
                             "gives " + Cifra(out->at(m)) + " kWh from " + Cifra(in->at(m)) +
                                 " kWh of fuel (at most " + Cifra(limite) + " times it)");
            }
        }
    });
}

// An electric heat pump's monthly COP (heating, hot water) or EER (cooling):
// at least 1, at most the catalogue's highest point.
void PrestazionePompa(const Progetto &p, Esito &e)
{
    PerGeneratore(p, "PompaDiCalore", [&](const Sezione &s, const Generatore &g) {
        for (const char *sv : kServizi) {
            const Mesi *in = Energia(s, g, "Qgnin", sv), *out = Energia(s, g, "Qgnout", sv);
            if (!in || !out) continue;
            const bool freddo = std::string(sv) == "c";
            const std::string nome = freddo ? "EER " : "COP ";
            const std::optional<double> massimo = MassimoCatalogo(s, g, freddo ? "EER" : "COP");
            for (int m = 0; m < 12; ++m) {
                if (in->at(m) < 0.01 && out->at(m) < 0.01) continue;
                ++e.Letture;
                const double cop = out->at(m) / in->at(m);
                // Heating without a heating storage below 1: the part-load
                // degradation of intermittent running, which the engine tells.
                if (cop < 1 - 1e-3 && !(std::string(sv) == "h" && s.Messaggi.count(kMessaggioIntermittenza)))
                    e.Errore(Luogo(s, g.Percorso, m) + " " + sv, nome + Cifra(cop) + " (" + Cifra(out->at(m)) + " / " +
                                                                     Cifra(in->at(m)) + " kWh) below 1");
                else if (massimo && cop > *massimo * (1 + 1e-3))
                    e.Errore(Luogo(s, g.Percorso, m) + " " + sv,
                             nome + Cifra(cop) + " above the catalogue's highest point " + Cifra(*massimo));
            }
        }
    });
}

// A solar thermal field delivers no more than the radiation on its aperture
// times its optical efficiency, and all it delivers is renewable.
void CampoSolare(const Progetto &p, Esito &e)
{
    PerGeneratore(p, "SolareTermico", [&](const Sezione &s, const Generatore &g) {
        const Mesi *esol = s.Mese(g.Percorso + "/Esol");
        const double area = s.Valore(g.Percorso + "/SuperficieCaptazione").value_or(0),
                     eta0 = s.Valore(g.Percorso + "/eta0").value_or(0);
        if (!esol) return;
        for (int m = 0; m < 12; ++m) {
            double out = 0, ren = 0;
            for (const char *sv : kServizi) {
                if (const Mesi *o = Energia(s, g, "Qgnout", sv)) out += o->at(m);
                if (const Mesi *r = Energia(s, g, "Qpren", sv)) ren += r->at(m);
            }
            ++e.Letture;
            if (!AlPiu(out, esol->at(m) * area * eta0))
                e.Errore(Luogo(s, g.Percorso, m), "delivers " + Cifra(out) + " kWh, more than " + Cifra(esol->at(m)) +
                                                      " kWh/m² × " + Cifra(area) + " m² × η0 " + Cifra(eta0));
            if (!Entro(ren, out))
                e.Errore(Luogo(s, g.Percorso, m),
                         "counts " + Cifra(ren) + " kWh renewable of the " + Cifra(out) + " kWh it delivers");
        }
    });
}

// A photovoltaic field gives no more electricity than the radiation on it.
void CampoFotovoltaico(const Progetto &p, Esito &e)
{
    PerGeneratore(p, "GeneratoreFV", [&](const Sezione &s, const Generatore &g) {
        const Mesi *in = s.Mese(g.Percorso + "/Qsolin"), *out = s.Mese(g.Percorso + "/Qelout");
        if (!in || !out) return;
        for (int m = 0; m < 12; ++m) {
            ++e.Letture;
            if (out->at(m) < -0.01 || !AlPiu(out->at(m), in->at(m)))
                e.Errore(Luogo(s, g.Percorso, m),
                         Cifra(out->at(m)) + " kWh of electricity from " + Cifra(in->at(m)) + " kWh of radiation");
        }
    });
}

// The heat the distribution of a plant takes in, each service and month, is
// given by its generators, or the engine reports the plant short; and the
// generators give no more than the distribution, the plant's storage and its
// ventilation unit's coil take.
void FabbisognoCoperto(const Progetto &p, Esito &e)
{
    for (const Sezione &s : p.Motore) {
        const std::vector<Generatore> generatori = Generatori(s);
        for (const std::string &c : Centrali(s, "CentraleTermica"))
            for (int k = 0; k < 3; ++k) {
                const char *sv = kServizi[k];
                const Mesi *din = s.Mese(c + "/Qdin" + sv);
                if (!din) continue;
                // The losses of the plant's tanks that serve the service.
                Mesi accumulo{};
                for (int n = 1;; ++n) {
                    const std::string serbatoio = c + "/Accumuli/Accumulo " + std::to_string(n);
                    const Mesi *ql = s.Mese(serbatoio + "/Ql");
                    if (!ql) break;
                    const auto it = s.Valori.find(serbatoio + "/Servizi/item");
                    if (it != s.Valori.end() && std::count(it->second.begin(), it->second.end(), double(k)))
                        for (int m = 0; m < 12; ++m) accumulo[m] += ql->at(m);
                }
                // The unit's coils take from the generators beside the distribution.
                const Mesi *batteria = k == 0 ? s.Mese(c + "/UTA/QHriscnd") : k == 2 ? s.Mese(c + "/Qvc") : nullptr;
                for (int m = 0; m < 12; ++m) {
                    double out = 0;
                    for (const Generatore &g : generatori)
                        if (g.Centrale == c)
                            if (const Mesi *o = Energia(s, g, "Qgnout", sv)) out += o->at(m);
                    ++e.Letture;
                    const double piu = accumulo[m] + (batteria ? batteria->at(m) : 0);
                    if (!AlPiu(din->at(m), out) && !s.Messaggi.count(kMessaggioScoperto[k]))
                        e.Errore(Luogo(s, c, m) + " " + sv, "the distribution takes in " + Cifra(din->at(m)) +
                                                                " kWh, the generators give " + Cifra(out) +
                                                                " kWh and no shortfall is reported");
                    if (!AlPiu(out, din->at(m) + piu))
                        e.Errore(Luogo(s, c, m) + " " + sv, "the generators give " + Cifra(out) + " kWh where " +
                                                                Cifra(din->at(m) + piu) + " kWh are taken");
                }
            }
    }
}

// The fans of a plant's ventilation unit draw their power every hour the
// unit runs (all year: the engine gives a unit no schedule), and the
// building's ventilation auxiliaries hold them.
void VentilatoriUnita(const Progetto &p, Esito &e)
{
    for (const Sezione &s : p.Motore) {
        Mesi minimo{};
        bool unita = false;
        for (const std::string &c : Centrali(s, "CentraleTermica")) {
            if (s.Valore(c + "/HasUTA").value_or(0) == 0) continue;
            const double potenza = s.Valore(c + "/UTA/Psup").value_or(0) + s.Valore(c + "/UTA/Pext").value_or(0);
            unita = true;
            for (int m = 0; m < 12; ++m) minimo[m] += potenza * 24 * kGiorni[m] / 1000;
        }
        const Mesi *qauxv = s.Mese("Certificazione/Qaux/Qauxv");
        if (!unita || !qauxv) continue;
        for (int m = 0; m < 12; ++m) {
            ++e.Letture;
            if (!AlPiu(minimo[m], qauxv->at(m)))
                e.Errore(Luogo(s, "Certificazione/Qaux/Qauxv", m),
                         Cifra(qauxv->at(m)) + " kWh where the units' fans draw " + Cifra(minimo[m]) + " kWh");
        }
    }
}

// A generator's auxiliaries draw at least their full-load power for the
// hours it runs at full load.
void AusiliariGeneratore(const Progetto &p, Esito &e)
{
    for (const char *tipo : {"PompaDiCalore", "GeneratoreCombustione"})
        PerGeneratore(p, tipo, [&](const Sezione &s, const Generatore &g) {
            const double wpn = s.Valore(g.Percorso + "/WPn").value_or(0);
            for (const char *sv : kServizi) {
                const Mesi *aux = Energia(s, g, "Qgnaux", sv), *ore = s.Mese(g.Percorso + "/ta/ta" + sv);
                if (!aux || !ore) continue;
                for (int m = 0; m < 12; ++m) {
                    ++e.Letture;
                    if (!AlPiu(wpn * ore->at(m) / 1000, aux->at(m)))
                        e.Errore(Luogo(s, g.Percorso, m) + " " + sv, Cifra(aux->at(m)) + " kWh of auxiliaries for " +
                                                                         Cifra(ore->at(m)) + " h at " + Cifra(wpn) +
                                                                         " W");
                }
            }
        });
}

// A month inside the heating season: it and both its neighbours need heat.
bool MeseDiRiscaldamento(const Sezione &s, int m)
{
    const Mesi *qh = s.Mese("Certificazione/QHnd");
    if (!qh) return false;
    auto serve = [&](int i) { return qh->at((i + 12) % 12) > 0.01; };
    return serve(m - 1) && serve(m) && serve(m + 1);
}

// A ventilation unit with a heating coil brings the recovered air up to its
// supply temperature in the heating season: the coil's need is at least the
// unit's supply flow × the air's heat capacity (1.200 J/m³K) × the rise ×
// the month's hours.
void BatteriaUnita(const Progetto &p, Esito &e)
{
    for (const Sezione &s : p.Motore)
        for (const std::string &c : Centrali(s, "CentraleTermica")) {
            if (s.Valore(c + "/HasUTA").value_or(0) == 0 ||
                s.Valore(c + "/UTA/BatteriaRiscaldamento").value_or(0) == 0)
                continue;
            const Mesi *mandata = s.Mese(c + "/UTA/Tousup"), *recupero = s.Mese(c + "/UTA/Toutre"),
                       *batteria = s.Mese(c + "/UTA/QHriscnd");
            // The air the zones send through the unit, else the unit's nominal supply.
            const double portata = s.Valore(c + "/qve").value_or(s.Valore(c + "/UTA/qsup").value_or(0));
            if (!mandata || !recupero || !batteria) continue;
            for (int m = 0; m < 12; ++m) {
                if (!MeseDiRiscaldamento(s, m)) continue;
                ++e.Letture;
                const double minimo = portata * 1200.0 / 3600 * std::max(0.0, mandata->at(m) - recupero->at(m)) *
                                      24 * kGiorni[m] / 1000;
                if (!AlPiu(minimo * 0.99, batteria->at(m)))
                    e.Errore(Luogo(s, c + "/UTA/QHriscnd", m),
                             Cifra(batteria->at(m)) + " kWh to bring " + Cifra(portata) + " m³/h from " +
                                 Cifra(recupero->at(m)) + " to " + Cifra(mandata->at(m)) + " °C (" + Cifra(minimo) +
                                 " kWh)");
            }
        }
}

// A ratio printed beside its two figures agrees with their ratio (times
// scala) within the digits printed: unita is the last digit's unit of the
// ratio as printed and of the figures.
bool RapportoStampato(double stampato, double su, double giu, double scala, double unita)
{
    if (std::fabs(giu) < 1e-9) return true;
    const double atteso = su / giu * scala;
    return std::fabs(stampato - atteso) <= unita + std::fabs(atteso) * 2 * unita / std::fabs(giu) + 1e-9;
}

// One block of month or year results of the complete XML ("fabbisogno",
// "energiaInIngresso", "perdite", "efficienza"): its losses are what it takes
// in less what it gives, its efficiency the ratio; a distribution gives no
// more than it takes.
void BloccoRisultati(const Progetto &p, Esito &e, const std::string &xpath, bool distribuzione)
{
    for (xmlNodePtr n : p.Completo->Nodi(xpath)) {
        const auto out = Xml::Figlio(n, "fabbisogno"), in = Xml::Figlio(n, "energiaInIngresso"),
                   perdite = Xml::Figlio(n, "perdite"), eta = Xml::Figlio(n, "efficienza");
        ++e.Letture;
        if (!out || !in || !perdite || !eta) {
            e.Errore(Xml::Dove(n), "a figure is missing");
            continue;
        }
        if (distribuzione && *out > *in + 2e-4)
            e.Errore(Xml::Dove(n), "delivers " + Cifra(*out) + " kWh of the " + Cifra(*in) + " kWh it takes in");
        if (std::fabs(*perdite - (*in - *out)) > 2e-4)
            e.Errore(Xml::Dove(n),
                     "losses " + Cifra(*perdite) + " where it takes in " + Cifra(*in) + " and gives " + Cifra(*out));
        if (!RapportoStampato(*eta, *out, *in, 1, 1e-4))
            e.Errore(Xml::Dove(n), "efficiency " + Cifra(*eta) + " where it gives " + Cifra(*out) + " of " + Cifra(*in));
    }
}

void BloccoGeneratore(const Progetto &p, Esito &e)
{
    if (p.Completo)
        BloccoRisultati(p, e, "//datiGeneratore/risultati/valoriMensili/mese | //datiGeneratore/risultati/valoriAnnuali",
                        false);
}

void BloccoCircuito(const Progetto &p, Esito &e)
{
    if (!p.Completo) return;
    for (const std::string c : {"circuitoIdraulico", "circuitoACS", "circuitoAeraulico"})
        BloccoRisultati(p, e, "//" + c + "/risultati/valoriMensili/mese | //" + c + "/risultati/valoriAnnuali", true);
}

// The highest share by which a project's generators may give more than their
// fuel's lower heating value (1 without condensing generators).
double LimiteProgetto(const Progetto &p)
{
    double r = 1;
    PerGeneratore(p, "GeneratoreCombustione", [&](const Sezione &s, const Generatore &g) {
        if (s.Valore(g.Percorso + "/Tipo").value_or(0) == 1)
            r = std::max(r, LimiteCondensazione(s, s.Valore(g.Percorso + "/IDCombustibile").value_or(0)));
    });
    return r;
}

// The generation part of each service in the complete XML's energy needs:
// what the generators take in is what they give plus their losses, the
// losses are not below 0, and the efficiency is what they give over what
// they take in.
void BloccoGenerazione(const Progetto &p, Esito &e)
{
    if (!p.Completo) return;
    const double limite = LimiteProgetto(p);
    for (xmlNodePtr n : p.Completo->Nodi("//fabbisogni//impianto/generazione")) {
        const auto out = Xml::Figlio(n, "QgOut"), perdite = Xml::Figlio(n, "Qlg"), eta = Xml::Figlio(n, "ETAg");
        ++e.Letture;
        if (!out || !perdite || !eta) {
            e.Errore(Xml::Dove(n), "a figure is missing");
            continue;
        }
        if (*out < 0.01 && std::fabs(*perdite) < 0.01) continue;
        if (*perdite < -(limite - 1) / limite * *out - 0.02)
            e.Errore(Xml::Dove(n), "losses " + Cifra(*perdite) + " kWh for " + Cifra(*out) + " kWh given");
        if (!RapportoStampato(*eta, *out, *out + *perdite, 100, 0.01))
            e.Errore(Xml::Dove(n),
                     "ETAg " + Cifra(*eta) + " where it gives " + Cifra(*out) + " kWh and loses " + Cifra(*perdite));
    }
}

// The hot water's solar carrier in the complete XML's energy needs is the
// heat the collectors deliver (what the certificate prints as "Solare
// termico"), month by month and in the year.
void SolareAcquaCalda(const Progetto &p, Esito &e)
{
    if (!p.Completo || p.Motore.empty()) return;
    const Sezione &s = p.Motore.front();
    Mesi solare{};
    bool campi = false;
    for (const Generatore &g : Generatori(s))
        if (g.Tipo == "SolareTermico")
            if (const Mesi *o = Energia(s, g, "Qgnout", "w")) {
                campi = true;
                for (int m = 0; m < 12; ++m) solare[m] += o->at(m);
            }
    if (!campi) return;
    const std::string reale = "//datiCalcolo/risultatiCalcolo/edificioReale/fabbisogni/";
    auto confronta = [&](xmlNodePtr record, double atteso, const std::string &periodo) {
        ++e.Letture;
        const std::vector<xmlNodePtr> voce =
            p.Completo->Nodi("./acs/impianto/combustibile[tipoCombustibile='altro']", record);
        const double cmb = voce.empty() ? 0 : Xml::Figlio(voce.front(), "cmb").value_or(0);
        if (std::fabs(cmb - atteso) > 0.01 + 2e-5 * atteso)
            e.Errore(Xml::Dove(record) + " " + periodo,
                     "solar carrier " + Cifra(cmb) + " kWh where the collectors deliver " + Cifra(atteso) + " kWh");
    };
    const std::vector<xmlNodePtr> mesi = p.Completo->Nodi(reale + "valoriMensili/mese");
    for (size_t m = 0; m < mesi.size() && m < 12; ++m) confronta(mesi[m], solare[m], kMesi[m]);
    double anno = 0;
    for (double v : solare) anno += v;
    for (xmlNodePtr a : p.Completo->Nodi(reale + "valoriAnnuali")) confronta(a, anno, "anno");
}

struct Regola {
    const char *Nome;
    const char *Genere;  // the kind of generator, or the part, it reads
    // Where the rule gives way to a standard's formula, why; null where it does not.
    const char *Cede;
    void (*Controlla)(const Progetto &, Esito &);
};

const std::vector<Regola> kRegole = {
    {"energie in ingresso, prodotte, ausiliarie e rinnovabili non negative", "ogni generatore", nullptr, NonNegative},
    {"rendimento entro quello del suo tipo sul potere calorifico inferiore", "generatore a combustione",
     "UNI/TS 11300-2 dà il rendimento sul potere calorifico inferiore: un generatore a condensazione supera 1, al più "
     "del rapporto tra potere calorifico superiore e inferiore del combustibile (il calore latente dei fumi)",
     RendimentoCombustione},
    {"COP ed EER mensili tra 1 e il punto più alto del catalogo", "pompa di calore elettrica",
     "senza accumulo per il riscaldamento la UNI EN 14825 (ripresa dalla UNI/TS 11300-4) degrada il COP per "
     "l'intermittenza come CR/(Cc·CR + 1 − Cc): a un fattore di carico molto basso il COP mensile di riscaldamento "
     "scende sotto 1, e il calcolo lo segnala (messaggio -45)",
     PrestazionePompa},
    {"calore non oltre la radiazione sull'apertura per η0, rinnovabile per intero", "collettori solari termici",
     nullptr, CampoSolare},
    {"energia elettrica non oltre la radiazione sul campo", "campo fotovoltaico", nullptr, CampoFotovoltaico},
    {"il calore della distribuzione è dato dai generatori o il fabbisogno è segnalato scoperto", "centrale termica",
     nullptr, FabbisognoCoperto},
    {"ventilatori per tutte le ore di funzionamento dell'unità", "unità di ventilazione", nullptr, VentilatoriUnita},
    {"batteria calda: l'aria recuperata portata alla temperatura di mandata", "unità di ventilazione", nullptr,
     BatteriaUnita},
    {"ausiliari almeno alla potenza nominale per le ore a pieno carico", "pompa di calore, generatore a combustione",
     nullptr, AusiliariGeneratore},
    {"XML completo: perdite ed efficienza di ogni generatore dalle sue energie", "ogni generatore",
     "per una pompa di calore l'energia in ingresso del blocco è quella elettrica, senza il calore della sorgente: le "
     "sue perdite (ingresso meno uscita) vanno sotto 0 e non se ne tiene il segno, che tiene la regola del COP",
     BloccoGeneratore},
    {"XML completo: circuiti che non danno più di quanto ricevono, perdite ed efficienza dalle stesse energie",
     "distribuzione", nullptr, BloccoCircuito},
    {"XML completo: generazione di ogni servizio con perdite non negative ed ETAg dalle stesse energie",
     "ogni servizio",
     "un generatore a condensazione ha perdite sotto 0 sul potere calorifico inferiore (UNI/TS 11300-2), al più del "
     "calore latente del suo combustibile",
     BloccoGenerazione},
    {"XML completo: il vettore solare dell'acqua calda è il calore dei collettori", "collettori solari termici",
     nullptr, SolareAcquaCalda},
};

// The kept projects: each folder of the goldens.
std::vector<fs::path> Cartelle()
{
    std::vector<fs::path> r;
    for (const auto &e : fs::directory_iterator(std::string(KELVO_TEST_DATA_DIR) + "/golden"))
        if (e.is_directory()) r.push_back(e.path());
    std::sort(r.begin(), r.end());
    return r;
}

// Every rule over the projects: the breaches, and each rule that reads
// nothing in any of them (a rule that reads nothing holds nothing).
std::string Applica(const std::vector<Regola> &regole, const std::vector<Progetto> &progetti)
{
    std::string errori;
    for (const Regola &r : regole) {
        int letture = 0;
        for (const Progetto &p : progetti) {
            Esito e;
            r.Controlla(p, e);
            letture += e.Letture;
            if (!e.Errori.empty())
                errori += p.Nome + ": " + r.Nome + " (" + r.Genere + ")" +
                          (r.Cede ? std::string(" [") + r.Cede + "]" : std::string()) + ":\n" + e.Errori;
        }
        if (letture == 0) errori += std::string("no kept project has figures for: ") + r.Nome + " (" + r.Genere + ")\n";
    }
    return errori;
}

void Raccogli(void *ctx, const char *msg, ...)
{
    char b[1024];
    va_list a;
    va_start(a, msg);
    std::vsnprintf(b, sizeof b, msg, a);
    va_end(a);
    *static_cast<std::string *>(ctx) += b;
}

// The schema's verdict on an XML file: empty when the file is valid.
std::string ControlloSchema(const fs::path &xml, const fs::path &xsd)
{
    std::string errori;
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaSetParserErrors(pc, Raccogli, Raccogli, &errori);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema) return "the schema " + xsd.string() + " does not parse: " + errori;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(vc, Raccogli, Raccogli, &errori);
    const int esito = xmlSchemaValidateFile(vc, xml.c_str(), 0);
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(schema);
    if (esito != 0 && errori.empty()) errori = "not valid (" + std::to_string(esito) + ")";
    return errori;
}

TEST(FisicaImpianti, noKeptProjectsCalculationBreaksPhysicsOrItsOwnBalances)
{
    // scripts/golden is writing the outputs anew: they are read once it is done.
    if (std::getenv("KELVO_GOLDEN_UPDATE")) GTEST_SKIP() << "the goldens are being rewritten";
    std::vector<Progetto> progetti;
    for (const fs::path &c : Cartelle()) {
        // A building's outputs without its engine results would hold nothing here.
        if (fs::exists(c / "ape_2015.txt") || fs::exists(c / "legge10_2015.txt")) {
            EXPECT_TRUE(fs::exists(c / kMotore)) << c.filename().string() << " keeps no " << kMotore;
        }
        if (fs::exists(c / kCompleto)) {
            EXPECT_EQ(ControlloSchema(c / kCompleto,
                                      fs::path(KELVO_SOURCE_DIR) / "data/xsd/APE2015completo-schema-v2.0.0.xsd"),
                      "")
                << c.filename().string() << ": " << kCompleto;
        }
        if (!fs::exists(c / kMotore)) continue;
        Progetto p{c.filename().string(), LeggiMotore(LeggiFile(c / kMotore)), nullptr};
        if (fs::exists(c / kCompleto)) p.Completo = std::make_unique<Xml>(LeggiFile(c / kCompleto));
        EXPECT_FALSE(p.Motore.empty()) << p.Nome << ": " << kMotore << " holds no engine file";
        progetti.push_back(std::move(p));
    }
    ASSERT_GE(progetti.size(), 2u);
    const std::string errori = Applica(kRegole, progetti);
    EXPECT_TRUE(errori.empty()) << errori;
}

// The reading on a small fixture: every rule finds its breach where it
// stands, sound figures pass, a shortfall the engine reports is no breach,
// and a rule that finds nothing to read is reported.
TEST(FisicaImpianti, eachRuleFindsItsBreachAndARuleThatReadsNothingIsReported)
{
    auto serie = [](const std::string &percorso, const std::vector<double> &v) {
        std::string r = percorso + ":";
        for (size_t m = 0; m < 12; ++m) r += std::string(" ") + kMesi[m] + "=" + Cifra(m < v.size() ? v[m] : 0);
        return r + "\n";
    };
    const std::string caldaia = "CentraleTermica 1/Generatore 1 GeneratoreCombustione/",
                      pompa = "CentraleTermica 1/Generatore 2 PompaDiCalore/",
                      solare = "CentraleTermica 1/Generatore 3 SolareTermico/",
                      fv = "CentraleElettrica 1/Generatore 1 GeneratoreFV/", uta = "CentraleTermica 1/UTA/",
                      serbatoio = "CentraleTermica 1/Accumuli/Accumulo/";
    const std::string motore =
        "[calcolo.xml]\n" + serie("Certificazione/QHnd", {900, 700, 400, 100, 0, 0, 0, 0, 0, 50, 500, 800}) +
        serie("Certificazione/Qaux/Qauxv", {66.96, 60.48, 66.96, 0, 66.96, 64.8, 66.96, 66.96, 64.8, 66.96, 64.8, 66.96}) +
        "Combustibile 2: Tipo=1 PCI=9.45 PCS=0\n" + caldaia + "IDCombustibile = 2\n" + caldaia + "Tipo = 1\n" +
        caldaia + "WPn = 40\n" + serie(caldaia + "Qgnin/Qgninh", {100, 100, 100, 100}) +
        serie(caldaia + "Qgnout/Qgnouth", {106, 120, 100, 100, 0, 0, 0, 0, 0, 0, 0, -1}) +
        serie(caldaia + "Qgnaux/Qgnauxh", {1, 1, 1, 0.1}) + serie(caldaia + "ta/tah", {10, 10, 10, 10}) +
        serie(pompa + "Qgnin/Qgninh", {100, 100, 100}) + serie(pompa + "Qgnout/Qgnouth", {300, 22, 600}) +
        pompa + "Data/data/row/col: Pn=5.6 COP=2.6\n" + pompa + "Data/data/row/col: Pn=9 COP=5\n" +
        serie(solare + "Esol", {66, 83, 123, 141, 155, 160, 186, 160, 130, 98, 68, 62}) + solare +
        "SuperficieCaptazione = 4\n" + solare + "eta0 = 0.78\n" + serie(solare + "Qgnout/Qgnoutw", {48.56, 300}) +
        serie(solare + "Qpren/Qprenw", {48.56, 300}) +
        serie("CentraleTermica 1/Qdinh", {406, 100, 750, 100}) + serie("CentraleTermica 1/Qdinw", {20, 20}) +
        // The hot water's tank, then the heating's buffer: each service takes its own tank's losses.
        serbatoio + "Servizi/item = 1\n" + serbatoio + "Vnom = 150\n" + serie(serbatoio + "Ql", {30, 30}) +
        serbatoio + "Servizi/item = 0\n" + serbatoio + "Vnom = 100\n" + serie(serbatoio + "Ql", {10}) +
        "CentraleTermica 1/HasUTA = 1\n" + uta +
        "qsup = 160\n" + uta + "Psup = 45\n" + uta + "Pext = 45\n" + uta + "BatteriaRiscaldamento = 1\n" +
        serie(uta + "Tousup", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20}) +
        serie(uta + "Toutre", {15, 15.7, 17, 18, 19, 20.5, 21, 21, 20, 18, 16.7, 15.5}) +
        serie(uta + "QHriscnd", {198.4}) +
        serie(fv + "Qsolin", {1320, 1659, 2462, 2816, 3103, 3200, 3718, 3200, 2599, 1964, 1369, 1240}) +
        serie(fv + "Qelout", {138, 1700, 258, 295, 325, 336, 390, 336, 272, 206, 143, 130});
    auto mese = [](double out, double in, double perdite, double eta) {
        return "<mese><fabbisogno>" + Cifra(out) + "</fabbisogno><energiaInIngresso>" + Cifra(in) +
               "</energiaInIngresso><perdite>" + Cifra(perdite) + "</perdite><energiaElettrica>0</energiaElettrica>" +
               "<efficienza>" + Cifra(eta) + "</efficienza></mese>";
    };
    auto generazione = [](double out, double perdite, double eta, double solare) {
        return "<mese><acs><impianto><generazione><QgOut>" + Cifra(out) + "</QgOut><Qlg>" + Cifra(perdite) +
               "</Qlg><ETAg>" + Cifra(eta) + "</ETAg></generazione><combustibile><tipoCombustibile>altro" +
               "</tipoCombustibile><cmb>" + Cifra(solare) + "</cmb><unMisura>kWh</unMisura></combustibile>" +
               "</impianto></acs></mese>";
    };
    const std::string completo =
        "<ape2015 xmlns=\"urn:x\"><impianto><listaGeneratori><generatore><datiGeneratore><risultati><valoriMensili>" +
        mese(597.32, 462.06, -135.26, 1.2927) + mese(46.52, 209.77, 119.74, 0.5) +
        "</valoriMensili></risultati></datiGeneratore></generatore></listaGeneratori>" +
        "<circuito><circuitoIdraulico><risultati><valoriMensili>" + mese(568.51, 598.43, 29.92, 0.95) +
        mese(62.58, 65.88, 0, 1.3454) + "</valoriMensili></risultati></circuitoIdraulico></circuito></impianto>" +
        "<datiCalcolo><risultatiCalcolo><edificioReale><fabbisogni><valoriMensili>" +
        generazione(187.43, 0, 100, 48.56) + generazione(187.43, -72.07, 280.6, 331.89) +
        "</valoriMensili></fabbisogni></edificioReale></risultatiCalcolo></datiCalcolo></ape2015>";

    std::vector<Progetto> progetti;
    progetti.push_back({"prova", LeggiMotore(motore), std::make_unique<Xml>(completo)});
    ASSERT_TRUE(progetti.front().Completo->Letto());
    ASSERT_EQ(progetti.front().Motore.size(), 1u);
    const std::string errori = Applica(kRegole, progetti);
    for (const char *atteso : {
             "GeneratoreCombustione/Qgnouth dic: -1 kWh",
             "GeneratoreCombustione feb h: gives 120 kWh from 100 kWh of fuel (at most 1.11 times it)",
             "PompaDiCalore feb h: COP 0.22 (22 / 100 kWh) below 1",
             "PompaDiCalore mar h: COP 6 above the catalogue's highest point 5",
             "SolareTermico feb: delivers 300 kWh, more than 83 kWh/m² × 4 m² × η0 0.78",
             "GeneratoreFV feb: 1700 kWh of electricity from 1659 kWh of radiation",
             "CentraleTermica 1 mar h: the distribution takes in 750 kWh, the generators give 700 kWh",
             "CentraleTermica 1 feb h: the generators give 142 kWh where 100 kWh are taken",
             "CentraleTermica 1 feb w: the generators give 300 kWh where 50 kWh are taken",
             "Certificazione/Qaux/Qauxv apr: 0 kWh where the units' fans draw 64.8 kWh",
             "UTA/QHriscnd feb: 0 kWh to bring 160 m³/h from 15.7 to 20 °C",
             "GeneratoreCombustione apr h: 0.1 kWh of auxiliaries for 10 h at 40 W",
             "datiGeneratore[1]/risultati[1]/valoriMensili[1]/mese[2]: losses 119.74 where it takes in 209.77",
             "datiGeneratore[1]/risultati[1]/valoriMensili[1]/mese[2]: efficiency 0.5 where it gives 46.52 of 209.77",
             "circuitoIdraulico[1]/risultati[1]/valoriMensili[1]/mese[2]: losses 0 where it takes in 65.88",
             "circuitoIdraulico[1]/risultati[1]/valoriMensili[1]/mese[2]: efficiency 1.3454 where it gives 62.58",
             "mese[2]/acs[1]/impianto[1]/generazione[1]: losses -72.07 kWh for 187.43 kWh given",
             "mese[2]/acs[1]/impianto[1]/generazione[1]: ETAg 280.6",
             "mese[2] feb: solar carrier 331.89 kWh where the collectors deliver 300 kWh",
         })
        EXPECT_NE(errori.find(atteso), std::string::npos) << atteso << "\n" << errori;
    for (const char *sano : {"GeneratoreCombustione gen h", "PompaDiCalore gen h", "SolareTermico gen",
                             "GeneratoreFV gen", "Qauxv gen", "QHriscnd gen", "CentraleTermica 1 gen h",
                             "CentraleTermica 1 gen w",
                             "mese[1]: efficiency", "mese[1]: losses", "mese[1] gen: solar carrier",
                             "mese[1]/acs[1]/impianto[1]/generazione[1]"})
        EXPECT_EQ(errori.find(sano), std::string::npos) << sano << "\n" << errori;
    // A shortfall the engine reports is no breach.
    progetti.front().Motore.front().Messaggi.insert(-3);
    EXPECT_EQ(Applica(kRegole, progetti).find("the distribution takes in 750 kWh"), std::string::npos);
    // The part-load degradation the engine tells lets a heating COP below 1
    // stand, and nothing else: the catalogue's highest point still holds.
    progetti.front().Motore.front().Messaggi.insert(-45);
    const std::string intermittenza = Applica(kRegole, progetti);
    EXPECT_EQ(intermittenza.find("PompaDiCalore feb h: COP 0.22"), std::string::npos) << intermittenza;
    EXPECT_NE(intermittenza.find("PompaDiCalore mar h: COP 6 above the catalogue's highest point 5"), std::string::npos)
        << intermittenza;

    // A project whose figures are gone leaves every rule with nothing to read.
    std::vector<Progetto> vuoti;
    vuoti.push_back({"vuoto", LeggiMotore("[calcolo.xml]\nCertificazione/SuperficieUtile = 120\n"),
                     std::make_unique<Xml>("<ape2015/>")});
    const std::string nulla = Applica(kRegole, vuoti);
    for (const Regola &r : kRegole)
        EXPECT_NE(nulla.find(std::string("no kept project has figures for: ") + r.Nome), std::string::npos) << r.Nome;
}

// The schema check names what the schema refuses, and passes a valid file.
TEST(FisicaImpianti, theSchemaCheckNamesWhatTheSchemaRefuses)
{
    const fs::path cartella = fs::temp_directory_path() / ("fisica-" + std::to_string(::getpid()));
    fs::create_directories(cartella);
    std::ofstream(cartella / "s.xsd") << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                         "<xs:element name=\"a\" type=\"xs:decimal\"/></xs:schema>";
    std::ofstream(cartella / "buono.xml") << "<a>1.5</a>";
    std::ofstream(cartella / "cattivo.xml") << "<a>uno</a>";
    const std::string buono = ControlloSchema(cartella / "buono.xml", cartella / "s.xsd"),
                      cattivo = ControlloSchema(cartella / "cattivo.xml", cartella / "s.xsd");
    fs::remove_all(cartella);
    EXPECT_EQ(buono, "");
    EXPECT_NE(cattivo.find("uno"), std::string::npos) << cattivo;
}

} // namespace
