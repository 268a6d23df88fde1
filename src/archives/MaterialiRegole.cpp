#include "archives/MaterialiRegole.h"

#include "archives/LimitiCampi.h"

#include "engine/core/Utils.h"

#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <cmath>

namespace kelvo::archives {

TRisultatoIntercapedine CalcolaIntercapedine(const Variant &spessoreCm, const Variant &ventilazione,
                                             const Variant &emissivita, const Variant &flusso)
{
    TRisultatoIntercapedine r;
    if (spessoreCm.IsNullOrEmpty() || ventilazione.IsNullOrEmpty() || emissivita.IsNullOrEmpty() ||
        flusso.IsNullOrEmpty())
        return r;
    const double d = spessoreCm.AsFloat() / 100;
    if (!(d > 0)) return r;
    const int direzione = flusso.AsInteger();
    if (direzione < fiOrizzontale || direzione > fiDiscendente) return r;
    double hc = direzione == fiOrizzontale ? 1.25 : direzione == fiAscendente ? 1.95 : 0.12 * std::pow(d, -0.44);
    hc = std::max(hc, 0.025 / d);
    const double e = emissivita.AsFloat();
    const double hr = e > 0 ? 5.1 / (2 / e - 1) : 0;
    const double g = ventilazione.AsInteger() == viVentilata ? 0 : engine::RoundToDigits(3, hc + hr);
    r.Conduttanza = g;
    if (g != 0) r.Resistenza = engine::RoundToDigits(3, 1 / g);
    return r;
}

double EmissivitaIniziale(const Variant &emissivita)
{
    const double e = emissivita.AsFloat();
    return e > 0 ? e : 0.9;
}

TModoTermico ModoTermicoMateriale(const Variant &lambda, const Variant &conduttanza, const Variant &spessore)
{
    if (spessore.IsNullOrEmpty() && conduttanza.IsNullOrEmpty()) return TModoTermico::Conduttivita;
    return lambda.IsNullOrEmpty() ? TModoTermico::ConduttanzaSpessore : TModoTermico::Conduttivita;
}

TModoTermico ModoTermicoMateriale(db::TDataSet &m)
{
    return ModoTermicoMateriale(m.FieldByName("Lambda").Value(), m.FieldByName("Conduttanza").Value(),
                                m.FieldByName("Spessore").Value());
}

void ApplicaModoTermico(db::TDataSet &m, TModoTermico modo)
{
    if (modo == TModoTermico::Conduttivita) {
        m.FieldByName("Conduttanza").Clear();
        m.FieldByName("Spessore").Clear();
    } else {
        m.FieldByName("Lambda").Clear();
    }
}

namespace {

// The field's bound message for a Null value too: an empty figure is not one.
std::string CampoMancante(db::TDataSet &m, const char *campo)
{
    const Variant v = m.FieldByName(campo).Value();
    if (v.IsNullOrEmpty()) return std::string(LimiteCampo("Materiali", campo)->Messaggio);
    return ValoreNonAmmesso("Materiali", campo, v.AsFloat());
}

} // namespace

std::string MaterialeIncompleto(db::TDataSet &m, TModoTermico modo)
{
    if (m.State() != db::dsEdit) return {};
    if (modo == TModoTermico::Conduttivita) return CampoMancante(m, "Lambda");
    std::string e = CampoMancante(m, "Conduttanza");
    return e.empty() ? CampoMancante(m, "Spessore") : e;
}

bool ApplicaCategoria(db::TDataSet &m)
{
    if (m.FieldByName("Categoria").AsInteger() != kCategoriaIntercapedini) return false;
    if (m.State() == db::dsEdit || m.State() == db::dsInsert) {
        m.FieldByName("Lambda").Clear();
        return true;
    }
    return false;
}

void ScriviIntercapedine(db::TDataSet &m, double spessoreCm, int ventilazione, double emissivita, int flusso,
                         const Variant &conduttanza)
{
    m.FieldByName("Spessore").SetAsFloat(spessoreCm);
    m.FieldByName("Conduttanza").SetValue(conduttanza);
    m.FieldByName("Ventilazione").SetAsInteger(ventilazione);
    m.FieldByName("Emissivita").SetAsFloat(emissivita);
    m.FieldByName("Flusso").SetAsInteger(flusso);
}

std::string SqlMaterialiDocumento(db::TADOConnection &connection, bool scenario)
{
    // Named one by one: with "*" the joined row's ID would hide the tree's.
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(connection, "SELECT * FROM Materiali WHERE 0 = 1");
    q->Open();
    std::string colonne = "T.ID AS ID, T.ParentID AS ParentID, T.Nome AS Nome, T.Tipo AS Tipo, T.Posizione AS Posizione";
    for (const auto &f : q->Fields()) {
        const std::string &n = f->FieldName();
        if (n == "ID" || n == "ParentID" || n == "Nome" || n == "Tipo" || n == "Posizione") continue;
        colonne += ", Materiali.[" + n + "] AS [" + n + "]";
    }
    q->Close();
    return "SELECT " + colonne +
           ", Materiali.ID AS MatID, Materiali.Nome AS MatNome, Materiali.Tipo AS MatTipo FROM (SELECT 0 AS ID, Null "
           "AS ParentID, 'Materiali' AS Nome, 1 AS Tipo, 1 AS Posizione FROM DatiGenerali UNION SELECT ID, 0 AS "
           "ParentID, Nome, 49 AS Tipo, ID AS Posizione FROM Materiali WHERE Scenario = " +
           std::string(scenario ? "True" : "False") + ") AS T LEFT JOIN Materiali ON T.ID = Materiali.ID ORDER BY T.ParentID";
}

} // namespace kelvo::archives
