#include "editor/Distribuzione.h"

#include "editor/EditorLocali.h"
#include "engine/core/Utils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::editor::impianti {

namespace {

// Half away from zero; the nudge keeps products such as 0.9615 x 10000 on
// their exact decimal value.
double Arrotonda(double Valore, int Decimali) { return engine::RoundDecimals(Decimali, Valore); }

constexpr double kTabellaA[3][2] = {{0.99, 0.99}, {0.96, 0.95}, {0.94, 0.93}};
constexpr double kTabellaB[3][4] = {
    {0.964, 0.95, 0.92, 0.873}, {0.975, 0.965, 0.955, 0.935}, {0.97, 0.96, 0.94, 0.92}};
constexpr double kTabellaC[3][4][4] = {
    {{0.964, 0.95, 0.92, 0.873}, {0.933, 0.924, 0.901, 0.866}, {0.929, 0.923, 0.906, 0.879},
     {0.928, 0.923, 0.91, 0.89}},
    {{0.966, 0.952, 0.922, 0.875}, {0.938, 0.929, 0.906, 0.871}, {0.937, 0.931, 0.914, 0.887},
     {0.938, 0.933, 0.92, 0.9}},
    {{0.97, 0.958, 0.932, 0.889}, {0.985, 0.979, 0.966, 0.944}, {0.99, 0.986, 0.977, 0.963},
     {0.99, 0.99, 0.983, 0.972}},
};

// List indexes outside a table take its nearest row: a stored index never
// reads outside the table.
int Indice(int i, int n) { return std::clamp(i, 0, n - 1); }

} // namespace

TVoci VociMetodoCalcoloDistribuzione(bool SistemaZona)
{
    return {{0, SistemaZona ? "UNI/TS 11300-2 - Prospetti 21/22/23 - Semplificato"
                            : "Perdite del circuito primario non considerate"},
            {1, "UNI/TS 11300-2 - Appendice A - Analitico"}};
}

TVoci VociMetodoCalcoloTemperatura()
{
    return {{0, "Temperatura di mandata variabile e portata costante"},
            {1, "Temperatura di mandata costante e portata variabile"},
            {2, "Circuiti di tipo ON/OFF"},
            {3, "Circuiti con regolazione dello scambio termico"}};
}

TVoci VociMetodoCalcoloTemperaturaSecondaria()
{
    return {{0, "Regolazione in base alla temperatura esterna"},
            {1, "Regolazione con valvole termostatiche"},
            {2, "Regolazione in base alla temperatura ambiente"},
            {3, "Circuito con by-pass"}};
}

std::string NomeFluido(int Fluido)
{
    switch (Fluido) {
    case 0: return "Nessuno";
    case 1: return "Acqua";
    case 2: return "Aria";
    case 3: return "Misto";
    default: return "";
    }
}

TVoci VociFluido(int Servizio)
{
    TVoci r{{0, NomeFluido(0)}, {1, NomeFluido(1)}};
    if (Servizio != kServizioACS) {
        r.emplace_back(2, NomeFluido(2));
        r.emplace_back(3, NomeFluido(3));
    }
    return r;
}

TStatoDistribuzione StatoDistribuzione(const TRigaDistribuzione &Riga, bool MetodoVisibile)
{
    TStatoDistribuzione s;
    s.SistemaZona = Intero(Riga.IDSistema) > 0;
    s.DatiUtenza = !s.SistemaZona && Intero(Riga.IDCentrale) > 0;
    s.PannelloTemperature = !(s.DatiUtenza && Vero(Riga.UsaDatiUtenza));
    const int servizio = Intero(Riga.Servizio);
    s.GruppoTemperature = servizio != kServizioACS;
    const bool principale = Vero(Riga.Primario) || s.SistemaZona;
    s.FluidoAbilitato = principale;
    const int fluido = Intero(Riga.Fluido);
    s.GruppoAcqua = fluido & 1;
    s.GruppoAria = fluido & 2;
    s.MetodoVisibile = MetodoVisibile;
    s.MetodoAbilitato = principale;
    const int metodo = Intero(Riga.MetodoCalcoloDistribuzione);
    s.PannelloPerdite = s.MetodoVisibile && (metodo == 1 || s.SistemaZona);
    s.PaginaPerdite = metodo == 1 ? 1 : 0;
    s.Attivazione = servizio == kServizioACS && s.MetodoVisibile && metodo == 1;
    s.ArrestoPompa = !s.Attivazione;
    const int temperatura = Intero(Riga.MetodoCalcoloTemperatura);
    s.Portata = temperatura == 0 || temperatura == 3;
    return s;
}

double FattoreDeltaT(double DeltaT)
{
    static const double ys[] = {0.47, 0.51, 0.55, 0.62, 0.69, 0.77, 0.82, 0.89, 0.92, 0.94, 1.00};
    static const double xs[] = {10, 12.5, 15, 20, 25, 30, 35, 40, 42.5, 45, 50};
    return engine::InterpolateTable1D(ys, xs, DeltaT);
}

bool UsaMontanti(int TipoImpianto, int Tipo) { return TipoImpianto == 1 && Tipo == 1; }

double RendimentoBase(int TipoImpianto, int Tipo, int Sottotipo, int Anno, int Piani)
{
    if (Tipo != 1) return kTabellaA[Indice(Sottotipo, 3)][Indice(Anno, 2)];
    if (TipoImpianto != 1) return kTabellaB[Indice(Sottotipo, 3)][Indice(Anno, 4)];
    return kTabellaC[Indice(Sottotipo, 3)][std::clamp(Piani, 1, 4) - 1][Indice(Anno, 4)];
}

double CalcolaRendDis(int TipoImpianto, int Tipo, int Sottotipo, int Anno, int Piani, double DeltaT)
{
    const double eta = 1 - (1 - RendimentoBase(TipoImpianto, Tipo, Sottotipo, Anno, Piani)) * FattoreDeltaT(DeltaT);
    return Arrotonda(eta * 10000, 0) / 100;
}

std::vector<std::string> VociTipoDistribuzione(int TipoImpianto)
{
    if (TipoImpianto == 1)
        return {"Impianti unifamiliari a zone in edificio condominiale",
                "Impianti centralizzati a montanti a distribuzione orizzontale nel piano cantinato"};
    return {"Impianti autonomi con generatore unifamiliare in edificio condominiale",
            "Impianti autonomi in edificio singolo (1 piano)"};
}

std::vector<std::string> VociMontanti()
{
    return {"Montanti non isolati correnti nell'intercapedine dei muri esterni",
            "Montanti non isolati correnti correnti in traccia delle pareti esterne",
            "Montanti non isolati correnti correnti in traccia nelle pareti interne"};
}

std::vector<std::string> VociSottotipo(int TipoImpianto, int Tipo)
{
    if (UsaMontanti(TipoImpianto, Tipo)) return {};
    if (TipoImpianto == 1)
        return {"Impianto a zone al piano intermedio", "Impianto a zone al piano terreno con distribuzione monotubo",
                "Impianto a zone al piano terreno con distribuzione a collettori"};
    if (Tipo == 1)
        return {"Tubazioni correnti nel cantinato ", "Tubazioni incassate a pavimento con distribuzione monotubo",
                "Tubazioni incassate a pavimento con distribuzione a collettori"};
    return {"Impianto autonomo a piano intermedio", "Impianto autonomo a piano terreno con distribuzione monotubo",
            "Impianto autonomo a piano terreno con distribuzione a collettori"};
}

std::vector<std::string> VociIsolamento(int Tipo)
{
    if (Tipo == 1)
        return {"Isolamento conforme al DPR 412/93", "Isolamento discreto", "Isolamento medio",
                "Isolamento insufficiente"};
    return {"Isolamento conforme al DPR 412/93", "Isolamento scadente o inesistente"};
}

double RendDisACS(int TipologiaSistema) { return Arrotonda(100 / (TipologiaSistema == 0 ? 1.12 : 1.08), 2); }

int PianiIniziali(const Variant &CT_Piani) { return std::max(1, Intero(CT_Piani)); }

double DifferenzaTemperaturaPortata(int Servizio, const Variant &Tf, const Variant &Tr)
{
    const double f = Numero(Tf), r = Numero(Tr);
    if (f == 0) throw EWarning("Inserire la temperatura di mandata di progetto.");
    if (r == 0) throw EWarning("Inserire la temperatura di ritorno di progetto.");
    double d;
    if (Servizio != kServizioRiscaldamento) {
        d = r - f;
        if (d < 0) throw EWarning("La temperatura di mandata non può essere superiore di quella di ritorno.");
    } else {
        d = f - r;
        if (d < 0) throw EWarning("La temperatura di ritorno non può essere superiore di quella di mandata.");
    }
    if (d == 0) throw EWarning("Le temperature di mandata e ritorno non possono essere uguali.");
    return d;
}

double CalcolaPortata(double P, double Tf, double Tr)
{
    const double dt = std::fabs(Tf - Tr);
    if (dt == 0) throw EWarning("Le temperature di mandata e ritorno non possono essere uguali.");
    return Arrotonda(P / (dt * 1.16), 0);
}

double PotenzaTerminaliCentrale(db::TADOConnection &Connessione, const Variant &IDCentrale, const Variant &Servizio)
{
    const Variant p = db::LookupValue(
        Connessione,
        "SELECT SUM(P*NumTerm) FROM Zone_Sistemi INNER JOIN (SELECT IDZona FROM Zone_Centrali WHERE IDCentrale = ?) "
        "AS Centrali ON Centrali.IDZona = Zone_Sistemi.ParentID WHERE Servizio = ?",
        Variant::Array({IDCentrale, Variant(Intero(Servizio))}));
    return Numero(p);
}

} // namespace kelvo::editor::impianti
