/*
 * Adds a stricter set of data checks to those of TControlliEdificio: the overrides call the base
 * check first and then put their own rows in the essential table. Most tests are SQL queries that
 * answer the IDs at fault, run through LiguriaIDs, with one row added for each ID. The queries
 * share text fragments for the served plants and the heated zones, and they spell out how Null
 * counts, since a plain comparison drops it. Overhangs are read from the layout model for a
 * project drawn in the plan and from the tables otherwise; CheckZones chooses between the two.
 */
#include "editor/VerificaDatiLiguria.h"

#include "document/ControlMetodoCalcolo.h"
#include "editor/VerificaDatiLayout.h"
#include "editor/VerificaDatiValori.h"
#include "lib/db/GenUtilsData.h"

#include <map>

namespace kelvo::editor {

using framework::TVerificaDatiTable;
using verifica::Intero;
using verifica::TRecord;
namespace lm = layout::model;

namespace {

constexpr int kLiguriaNodoElettrico = 104;
// Compared with Tree.Tipo in CheckThermalPlants, while the other three numbers go to Nodo to find
// the node a row hangs on.
constexpr int kLiguriaNodoAccumuli = 118;
constexpr int kLiguriaNodoEdifici = 119;
constexpr int kLiguriaNodoLayout = 132;

// Heat carriers of a distribution: water 1, air 2, both 3.
constexpr int kLiguriaAcqua = 1, kLiguriaAria = 2;
// Indexed by the pass over the carriers in CheckThermalPlants: 0 names carrier 1, and 1 names
// carrier 2.
constexpr const char *kLiguriaFluidi[2] = {"acqua", "aria"};

// The plants that serve a zone of a dwelling unit (the heated zones).
constexpr const char *kLiguriaCentraliServite =
    "(SELECT Zone_Centrali.IDCentrale FROM Zone_Centrali INNER JOIN [Zone] ON [Zone].ID = Zone_Centrali.IDZona "
    "WHERE [Zone].ParentID IS NOT NULL)";

// A Boolean column that is not set.
std::string LiguriaFalso(const std::string &Colonna) { return "(" + Colonna + " = 0 OR " + Colonna + " IS NULL)"; }

// The IDs of the query's first column, in order.
std::vector<int> LiguriaIDs(document::TDocument &Doc, const std::string &Sql, const Variant &Parametri = Variant())
{
    // The query is read to its end before the IDs are returned, so none stays open while the
    // caller adds its rows.
    std::vector<int> r;
    auto q = db::NewSQLQuery(Doc.Connection, Sql, Parametri);
    for (q->Open(); !q->Eof(); q->Next()) r.push_back(Intero(q->Fields()[0].Value()));
    return r;
}

} // namespace

// Accepts a single value for each of the two electricity choices and reports the others.
void TControlliLiguria::CheckGeneralData()
{
    TControlliEdificio::CheckGeneralData();
    auto q = db::NewSQLQuery(document_.Connection,
                             "SELECT EnergiaElettricaProdotta, EnergiaElettricaEsportata FROM DatiGenerali");
    q->Open();
    // Without a row of general data there are no choices to judge.
    if (q->Eof()) return;
    const TRecord r {*q};
    const int nodo = Nodo(kLiguriaNodoElettrico);
    TVerificaDatiTable &E = Essenziali();
    // Just the value 1 passes. A choice not made is wrong here, whereas the export below takes it
    // as valid.
    if (r.Null("EnergiaElettricaProdotta") || r.Int("EnergiaElettricaProdotta") != 1)
        AddCheck(E, nodo, "cbEnergiaElettrica",
                 "Calcolo fabbisogno energia elettrica prodotta da fonti non rinnovabili: scelta non valida");
    // An export not chosen reads as the first choice, "Non viene esportata".
    if (r.Int("EnergiaElettricaEsportata") != 0)
        AddCheck(E, nodo, "cbEnergiaElettricaEsportata",
                 "Energia elettrica esportata prodotta da fonti non rinnovabili: scelta non valida");
}

void TControlliLiguria::CheckElectricGenerators()
{
    TControlliEdificio::CheckElectricGenerators();
    // Looks for generators of Tipologia 1, the photovoltaic ones, whose parent node is an electric
    // plant in use: named in ID_FV either by a thermal plant that serves heated zones or by such a
    // zone itself. The UNION joins the two sources and drops the plants they share.
    const std::string sql =
        std::string("SELECT DISTINCT GeneratoriElettrici.ID, GeneratoriElettrici.MetodoCalcolo, "
                    "GeneratoriElettrici.Integrazione FROM GeneratoriElettrici INNER JOIN Tree ON Tree.ID = "
                    "GeneratoriElettrici.ID WHERE GeneratoriElettrici.Tipologia = 1 AND "
                    "(GeneratoriElettrici.MetodoCalcolo = 1 OR GeneratoriElettrici.Integrazione IS NULL) AND "
                    "Tree.ParentID IN (SELECT ID_FV FROM CentraliTermiche WHERE ID_FV IS NOT NULL AND ID IN ") +
        kLiguriaCentraliServite +
        " UNION SELECT ID_FV FROM [Zone] WHERE ID_FV IS NOT NULL AND ParentID IS NOT NULL) "
        "ORDER BY GeneratoriElettrici.ID";
    auto q = db::NewSQLQuery(document_.Connection, sql);
    TVerificaDatiTable &E = Essenziali();
    for (q->Open(); !q->Eof(); q->Next()) {
        KeepAlive();
        const TRecord r {*q};
        const int id = r.Int("ID");
        // The query lets a generator in for either reason, so they are told apart here; one with
        // both gets two rows.
        if (r.Int("MetodoCalcolo") == 1)
            AddCheck(E, id, "cbMetodoCalcolo", "Generatore fotovoltaico: inserimento manuale energia prodotta");
        if (r.Null("Integrazione"))
            AddCheck(E, id, "cbIntegrazione", "Generatore fotovoltaico: integrazione moduli indefinita non valida");
    }
}

// Starts with queries over the whole project, then goes plant by plant to compare its networks
// with those of its zones, and ends by comparing the zones of a plant with one another.
void TControlliLiguria::CheckThermalPlants()
{
    TControlliEdificio::CheckThermalPlants();
    TVerificaDatiTable &E = Essenziali();
    const std::string servite = kLiguriaCentraliServite;

    // An air heating network needs the air handling unit.
    for (int id : LiguriaIDs(document_,
                             "SELECT DISTINCT CentraliTermiche.ID FROM CentraliTermiche INNER JOIN Distribuzione ON "
                             "Distribuzione.IDCentrale = CentraliTermiche.ID WHERE Distribuzione.Servizio = 0 AND "
                             "Distribuzione.Fluido = 2 AND CentraliTermiche.TipoSistema IN (1, 3) AND " +
                                 LiguriaFalso("CentraliTermiche.UTAPresente") + " AND CentraliTermiche.ID IN " +
                                 servite + " ORDER BY CentraliTermiche.ID"))
        AddCheck(E, id, "", "Centrale termica: unit\u00e0 trattamento aria non definita");

    // One supply and one extraction duct at most on a secondary air network.
    for (int id : LiguriaIDs(document_,
                             "SELECT ParentID FROM (SELECT DISTINCT Distribuzione_Tubazioni.ParentID, "
                             "Distribuzione_Tubazioni.DirezioneFlusso, Distribuzione_Tubazioni.TuboID FROM "
                             "(Distribuzione_Tubazioni INNER JOIN Tubazioni ON Tubazioni.ID = "
                             "Distribuzione_Tubazioni.TuboID) INNER JOIN Distribuzione ON Distribuzione.ID = "
                             "Distribuzione_Tubazioni.ParentID WHERE Distribuzione_Tubazioni.Fluido = 1 AND " +
                                 LiguriaFalso("Distribuzione.Primario") + " AND Distribuzione.IDCentrale IN " +
                                 servite + ") AS Tubi GROUP BY ParentID HAVING COUNT(*) > 2 ORDER BY ParentID"))
        AddCheck(E, id, "", "Centrale termica: distribuzione secondaria con pi\u00f9 di una tubazione immissione/estrazione");

    // The storage tanks hang on a folder node below the plant. The children of that folder are
    // counted, and the row goes to the folder's parent, the plant.
    for (int id : LiguriaIDs(document_,
                             "SELECT Cartella.ParentID FROM Tree AS Cartella WHERE Cartella.Tipo = ? AND (SELECT "
                             "COUNT(*) FROM Tree AS Figlio WHERE Figlio.ParentID = Cartella.ID) > 1 ORDER BY "
                             "Cartella.ParentID",
                             kLiguriaNodoAccumuli))
        AddCheck(E, id, "", "Centrale termica con pi\u00f9 di un accumulo");

    // Goes through all the plants, served or not; the inner queries take just zones with a parent,
    // so a plant without any gives no rows for its networks.
    auto centrali = db::NewSQLQuery(document_.Connection, "SELECT ID, TipoSistema FROM CentraliTermiche");
    for (centrali->Open(); !centrali->Eof(); centrali->Next()) {
        KeepAlive();
        const TRecord c {*centrali};
        const int centrale = c.Int("ID"), servizi = c.Int("TipoSistema");
        // TipoSistema is read as bits, 1 for heating and 2 for hot water. A plant with 3 goes
        // through both blocks. The query on the air handling unit above says the same in SQL with
        // IN (1, 3).
        if (servizi & 1) {
            struct Riga {
                int Zona, FluidoZona, MetodoZona, FluidoCentrale;
                bool UsaDatiUtenza;
            };
            // The rows are kept in memory because they are gone through twice, once for water and
            // once for air.
            std::vector<Riga> righe;
            // Pairs the heating networks of each zone with those of the plant: a zone with two
            // networks on a plant with two gives four rows.
            auto q = db::NewSQLQuery(
                document_.Connection,
                "SELECT [Zone].ID AS Zona, DZ.Fluido AS FluidoZona, DZ.MetodoCalcoloDistribuzione AS MetodoZona, "
                "DC.Fluido AS FluidoCentrale, DC.UsaDatiUtenza FROM (((Zone_Centrali INNER JOIN [Zone] ON [Zone].ID = "
                "Zone_Centrali.IDZona) INNER JOIN Zone_Sistemi ON Zone_Sistemi.ParentID = [Zone].ID) INNER JOIN "
                "Distribuzione AS DZ ON DZ.IDSistema = Zone_Sistemi.ID) INNER JOIN Distribuzione AS DC ON "
                "DC.IDCentrale = Zone_Centrali.IDCentrale WHERE Zone_Centrali.IDCentrale = ? AND [Zone].ParentID IS "
                "NOT NULL AND " + LiguriaFalso("[Zone].RiscaldamentoAssente") +
                    " AND Zone_Sistemi.Servizio = 0 AND DC.Servizio = 0 ORDER BY Zone_Centrali.Posizione, [Zone].ID",
                centrale);
            for (q->Open(); !q->Eof(); q->Next()) {
                const TRecord r {*q};
                // The mask keeps just the water and air bits of the carrier.
                righe.push_back({r.Int("Zona"), r.Int("FluidoZona") & 3, r.Int("MetodoZona"),
                                 r.Int("FluidoCentrale") & 3, r.Bool("UsaDatiUtenza")});
            }
            // The method that counts for the plant is that of its first primary heating network,
            // by lowest ID, which carries water and works on the user's data.
            const int metodoCentrale = Intero(db::LookupValue(
                document_.Connection,
                "SELECT MetodoCalcoloDistribuzione FROM Distribuzione WHERE ID = (SELECT MIN(ID) FROM Distribuzione "
                "WHERE IDCentrale = ? AND Servizio = 0 AND Primario <> 0 AND Fluido IN (1, 3) AND UsaDatiUtenza <> 0)",
                centrale));
            // Water is done for all the zones before air, so the rows come grouped by carrier.
            for (int f = 0; f < 2; ++f) {
                const int fluido = f == 0 ? kLiguriaAcqua : kLiguriaAria;
                // The same carrier may not be distributed by both plant and zone. With 1 on the
                // plant, 3 on the zone and no user's data, the water pass adds a row, while the
                // air pass does not, since 1 & 2 is 0.
                for (const Riga &r : righe) {
                    // On the user's data the plant's water network is the zone's.
                    if ((r.FluidoCentrale & fluido) && (r.FluidoZona & fluido) &&
                        (fluido == kLiguriaAria || !r.UsaDatiUtenza))
                        AddCheck(E, r.Zona, "FrameDistrRisc.cbFluido|0",
                                 std::string("Distribuzione riscaldamento ") + kLiguriaFluidi[f] +
                                     " presente sia sulla centrale termica che sulla zona termica");
                    if (metodoCentrale == 1 && r.MetodoZona != 1)
                        AddCheck(E, centrale, "", "Metodo calcolo distribuzione della centrale termica diverso da quello delle zone");
                }
            }
        }
        // For hot water the rule is the reverse of the one for heating: where one side carries
        // water with method 1, the other must do so as well.
        if (servizi & 2) {
            auto q = db::NewSQLQuery(
                document_.Connection,
                "SELECT [Zone].ID AS Zona, DZ.Fluido AS FluidoZona, DZ.MetodoCalcoloDistribuzione AS MetodoZona, "
                "DC.Fluido AS FluidoCentrale, DC.MetodoCalcoloDistribuzione AS MetodoCentrale FROM (((Zone_Centrali "
                "INNER JOIN [Zone] ON [Zone].ID = Zone_Centrali.IDZona) INNER JOIN Zone_Sistemi ON "
                "Zone_Sistemi.ParentID = [Zone].ID) INNER JOIN Distribuzione AS DZ ON DZ.IDSistema = Zone_Sistemi.ID) "
                "INNER JOIN Distribuzione AS DC ON DC.IDCentrale = Zone_Centrali.IDCentrale WHERE "
                "Zone_Centrali.IDCentrale = ? AND [Zone].ParentID IS NOT NULL AND " +
                    LiguriaFalso("[Zone].ACSAssente") +
                    " AND Zone_Sistemi.Servizio = 1 AND DC.Servizio = 1 ORDER BY Zone_Centrali.Posizione, [Zone].ID",
                centrale);
            for (q->Open(); !q->Eof(); q->Next()) {
                const TRecord r {*q};
                const int zona = r.Int("Zona");
                // Tests the water bit alone, so a network that carries both water and air counts
                // as water too.
                const bool acquaCentrale = r.Int("FluidoCentrale") & kLiguriaAcqua;
                const bool acquaZona = r.Int("FluidoZona") & kLiguriaAcqua;
                const int metodoCentrale = r.Int("MetodoCentrale"), metodoZona = r.Int("MetodoZona");
                // The plant has water with method 1, so the zone is the side to be put right. When
                // neither side uses method 1, nothing is reported.
                if (acquaCentrale && metodoCentrale == 1) {
                    // The message is the same in both cases, but the control differs: the carrier
                    // when the zone has no water, the method when it has water with another
                    // method.
                    if (!acquaZona)
                        AddCheck(E, zona, "FrameDistrACS.cbFluido|0",
                                 "Distribuzione acqua calda non presente sulla zona termica");
                    else if (metodoZona != 1)
                        AddCheck(E, zona, "FrameDistrACS.cbMetodoCalcoloDistribuzione|0",
                                 "Distribuzione acqua calda non presente sulla zona termica");
                } else if (acquaZona && metodoZona == 1) {
                    // Here the zone has water with method 1 and the plant does not match it. The
                    // row still goes to the zone, on the carrier if the plant has no water and
                    // otherwise on the method.
                    if (!acquaCentrale)
                        AddCheck(E, zona, "FrameDistrACS.cbFluido|0",
                                 "Distribuzione acqua calda presente solo sulla zona termica");
                    else
                        AddCheck(E, zona, "FrameDistrACS.cbMetodoCalcoloDistribuzione|0",
                                 "Distribuzione acqua calda presente solo sulla zona termica");
                }
            }
        }
    }

    // The zones of one plant share the method of their water networks' losses.
    auto metodi = [&](int servizio, const char *fluidi, const std::string &assente) {
        // The inner query reduces the zones to distinct pairs of plant and method, and the outer
        // one keeps plants with more than one pair. Methods 1, 1, 2 leave two pairs and are
        // reported; 1, 1 leave one. A Null method counts as a value of its own. The other
        // comparisons between zones of a plant are built the same way.
        return LiguriaIDs(
            document_,
            "SELECT IDCentrale FROM (SELECT DISTINCT Zone_Centrali.IDCentrale, "
            "Distribuzione.MetodoCalcoloDistribuzione FROM ((Zone_Centrali INNER JOIN [Zone] ON [Zone].ID = "
            "Zone_Centrali.IDZona) INNER JOIN Zone_Sistemi ON Zone_Sistemi.ParentID = [Zone].ID) INNER JOIN "
            "Distribuzione ON Distribuzione.IDSistema = Zone_Sistemi.ID WHERE [Zone].ParentID IS NOT NULL AND "
            "Zone_Sistemi.Servizio = ? AND Distribuzione.Fluido IN " +
                std::string(fluidi) + " AND " + LiguriaFalso(assente) +
                ") AS Metodi GROUP BY IDCentrale HAVING COUNT(*) > 1 ORDER BY IDCentrale",
            servizio);
    };
    // For heating, the networks that carry water alone or water and air are both compared.
    for (int id : metodi(0, "(1, 3)", "[Zone].RiscaldamentoAssente"))
        AddCheck(E, id, "", "Metodo di calcolo delle perdite distribuzione riscaldamento delle zone differenti");
    // For hot water just carrier 1 is compared.
    for (int id : metodi(1, "(1)", "[Zone].ACSAssente"))
        AddCheck(E, id, "", "Metodo di calcolo delle perdite distribuzione acqua calda delle zone differenti");
}

// Most tests here look at generators under plants that serve heated zones, by way of the shared
// text in serviti. The heat pumps at the end are the exception.
void TControlliLiguria::CheckThermalGenerators()
{
    TControlliEdificio::CheckThermalGenerators();
    TVerificaDatiTable &E = Essenziali();
    // Ends inside its WHERE clause, so whatever follows must begin with AND or with a GROUP BY.
    const std::string serviti =
        std::string("FROM GeneratoriTermici INNER JOIN Tree ON Tree.ID = GeneratoriTermici.ID WHERE Tree.ParentID IN ") +
        kLiguriaCentraliServite;
    // The condition is joined with a bare AND, so one that contains an OR must bring its own
    // brackets, or it would let in generators of plants that serve no zone.
    auto generatori = [&](const std::string &condizione) {
        return LiguriaIDs(document_, "SELECT GeneratoriTermici.ID " + serviti + " AND " + condizione +
                                         " ORDER BY GeneratoriTermici.ID");
    };

    // Counts the solar generators, Tipologia 7, under one parent node and puts the row on that
    // parent, the plant.
    for (int id : LiguriaIDs(document_, "SELECT Tree.ParentID " + serviti +
                                            " AND GeneratoriTermici.Tipologia = 7 GROUP BY Tree.ParentID HAVING "
                                            "COUNT(*) > 1 ORDER BY Tree.ParentID"))
        AddCheck(E, id, "", "Centrale termica con pi\u00f9 di un generatore solare termico");
    // A method of 1 means that the energy produced is typed in by hand, which is not taken.
    for (int id : generatori("GeneratoriTermici.Tipologia = 7 AND GeneratoriTermici.MetodoCalcoloST = 1"))
        AddCheck(E, id, "cbTipoCollettore",
                 "Generatore solare termico: inserimento manuale energia prodotta: scelta non valida");
    // Collector types up to 3 are accepted. A type not chosen is Null, which is not greater than
    // 3, so it gives no row here.
    for (int id : generatori("GeneratoriTermici.Tipologia = 7 AND GeneratoriTermici.TipoCollettore > 3"))
        AddCheck(E, id, "cbTipoCollettore",
                 "Generatore solare termico: tipo collettore personalizzato: scelta non valida");
    // Electric generators are refused whatever their data, so the row names no control.
    for (int id : generatori("GeneratoriTermici.Tipologia = 6"))
        AddCheck(E, id, "", "Generatori termici: generatore elettrico non gestito");
    // Compares the exchanger powers of the generators under one plant, with solar ones left out.
    // Nz is needed because Null <> 7 is not true, and a generator without a Tipologia would drop
    // out of the comparison. Powers 20, 20 pass; 20, 30 are reported.
    for (int id : LiguriaIDs(document_, "SELECT ParentID FROM (SELECT DISTINCT Tree.ParentID, "
                                        "GeneratoriTermici.PotenzaScambiatore " +
                                            serviti +
                                            " AND Nz(GeneratoriTermici.Tipologia, 0) <> 7 AND "
                                            "GeneratoriTermici.TipoSistema IN (2, 3, 6)) AS Potenze GROUP BY "
                                            "ParentID HAVING COUNT(*) > 1 ORDER BY ParentID"))
        AddCheck(E, id, "", "Generatori all'interno della centrale termica con potenze scambiatore differenti");
    for (int id : generatori("GeneratoriTermici.TipoCombustione = 2"))
        AddCheck(E, id, "cbTipoCombustione",
                 "Generatore a combustione: tipo generatore a bassa temperatura: scelta non valida");
    // Every heat pump of the document, served or not.
    for (int id : LiguriaIDs(document_, "SELECT ID FROM GeneratoriTermici WHERE Tipologia = 2 AND TipoPompa IN "
                                        "(2, 3, 4) ORDER BY ID"))
        AddCheck(E, id, "cbTipoPompa", "Pompa di calore: tipo pompa esterno/interno non valida");
}

// Goes from the pipes to the zones of a dwelling unit, then to the heating systems, and leaves the
// overhangs to one of two methods at the end.
void TControlliLiguria::CheckZones()
{
    TControlliEdificio::CheckZones();
    TVerificaDatiTable &E = Essenziali();
    const std::string servite = kLiguriaCentraliServite;
    auto &conn = document_.Connection;

    // Water pipes in a position the method does not take.
    const std::string tubi =
        "FROM (Distribuzione_Tubazioni INNER JOIN Tubazioni ON Tubazioni.ID = Distribuzione_Tubazioni.TuboID) "
        "INNER JOIN Distribuzione ON Distribuzione.ID = Distribuzione_Tubazioni.ParentID";
    // Shared by the query on zones and the one on plants, so that both refuse the same positions.
    // It begins with a space because it is put straight after WHERE.
    const std::string tubiAcqua = " Distribuzione_Tubazioni.Fluido = 0 AND Tubazioni.TipoTubazione = 1 AND "
                                  "Distribuzione_Tubazioni.Ubicazione IN (0, 5) AND Distribuzione.Servizio <> 2";
    {
        // Servizio is part of the distinct columns, so a zone with such pipes in both heating and
        // hot water gets two rows, each on its own frame.
        auto q = db::NewSQLQuery(conn, "SELECT DISTINCT Zone_Sistemi.ParentID AS Zona, Distribuzione.Servizio " + tubi +
                                           " INNER JOIN (Zone_Sistemi INNER JOIN [Zone] ON [Zone].ID = "
                                           "Zone_Sistemi.ParentID) ON Zone_Sistemi.ID = Distribuzione.IDSistema WHERE" +
                                           tubiAcqua + " AND [Zone].ParentID IS NOT NULL ORDER BY Zone_Sistemi.ParentID");
        for (q->Open(); !q->Eof(); q->Next()) {
            const TRecord r {*q};
            AddCheck(E, r.Int("Zona"),
                     r.Int("Servizio") == 0 ? "FrameDistrRisc|0.btnTubazioniAcqua" : "FrameDistrACS|0.btnTubazioniAcqua",
                     "Zona termica: posizione krh tubazioni distribuzione non valida");
        }
        // The same pipes, but on networks that belong to a plant instead of a zone's system; here
        // just plants that serve heated zones count.
        for (int id : LiguriaIDs(document_, "SELECT DISTINCT Distribuzione.IDCentrale " + tubi + " WHERE" + tubiAcqua +
                                                " AND Distribuzione.IDCentrale IN " + servite +
                                                " ORDER BY Distribuzione.IDCentrale"))
            AddCheck(E, id, "FrameDistr|0.btnTubazioniAcqua",
                     "Centrale termica: posizione krh tubazioni distribuzione non valida");
    }

    // The zones under one parent must share a single class. Classes 0, 0, 2 leave two distinct
    // pairs, and the row goes to the parent.
    for (int id : LiguriaIDs(document_, "SELECT ParentID FROM (SELECT DISTINCT ParentID, Classificazione FROM [Zone] "
                                        "WHERE ParentID IS NOT NULL) AS Classi GROUP BY ParentID HAVING COUNT(*) > 1 "
                                        "ORDER BY ParentID"))
        AddCheck(E, id, "", "Subalterno: zone termiche a classificazione diversa");
    // For the classes not in the list, the activity and the number of units must both agree, since
    // a difference in either makes a second distinct row. A zone without a class is left out too,
    // because Null NOT IN a list is not true.
    for (int id : LiguriaIDs(document_, "SELECT ParentID FROM (SELECT DISTINCT ParentID, TipologiaAttivita, NumeroUnita "
                                        "FROM [Zone] WHERE ParentID IS NOT NULL AND Classificazione NOT IN (0, 2, 1, 4, "
                                        "6, 7, 10, 14)) AS Acs GROUP BY ParentID HAVING COUNT(*) > 1 ORDER BY ParentID"))
        AddCheck(E, id, "", "Subalterno: zone termiche con parametri per calcolo volume acs diversi");

    // Concerns the zones without a parent, which are not calculated, and not in a new building. Nz
    // makes a type that was never set count as 0, so it is reported along with the types other
    // than 1.
    if (!document_.ControlMetodoCalcolo().IsNuovaCostruzione())
        for (int id : LiguriaIDs(document_, "SELECT ID FROM [Zone] WHERE ParentID IS NULL AND Nz(Tipo, 0) <> 1 "
                                            "ORDER BY ID"))
            AddCheck(E, id, "rgTemp", "Zone termica non calcolata: calcolo della temperatura non in base al tipo di locale");

    // The innermost query lists the distinct supply temperatures of the zones with preheating, and
    // the next one counts them. A count gives a row even when it is zero, so the outer WHERE is
    // what leaves no record when there is nothing to report. Temperatures 18, 18, 20 count 2 and
    // give one row for the whole project.
    if (db::SQLHasRecords("SELECT ID FROM (SELECT COUNT(*) AS ID FROM (SELECT DISTINCT TempImmissioneAriaInvernale "
                          "FROM [Zone] WHERE Preriscaldamento <> 0) AS Temperature) AS Conta WHERE ID > 1",
                          conn))
        AddCheck(E, Nodo(kLiguriaNodoEdifici), "", "Zone termiche: temperature di immissione aria invernale differenti");

    // Finds heated zones that name an electric plant of their own while a thermal plant they are
    // attached to names none. DISTINCT keeps a zone attached to several such plants to one row.
    for (int id : LiguriaIDs(document_, "SELECT DISTINCT [Zone].ID FROM ([Zone] INNER JOIN Zone_Centrali ON "
                                        "Zone_Centrali.IDZona = [Zone].ID) INNER JOIN CentraliTermiche ON "
                                        "CentraliTermiche.ID = Zone_Centrali.IDCentrale WHERE [Zone].ParentID IS NOT "
                                        "NULL AND [Zone].ID_FV IS NOT NULL AND CentraliTermiche.ID_FV IS NULL ORDER BY "
                                        "[Zone].ID"))
        AddCheck(E, id, "edCentraleElettrica",
                 "Zona termica: centrale elettrica diversa da quella inserita nella centrale termica associata");

    // The heating systems of the heated zones that have heating.
    const std::string sistemi = "FROM Zone_Sistemi INNER JOIN [Zone] ON [Zone].ID = Zone_Sistemi.ParentID WHERE "
                                "Zone_Sistemi.Servizio = 0 AND [Zone].ParentID IS NOT NULL AND " +
                                LiguriaFalso("[Zone].RiscaldamentoAssente");
    // The same systems reached by way of Zone_Centrali, for the tests that compare zones by plant.
    // A zone attached to two plants counts for both.
    const std::string sistemiCentrale =
        "FROM (Zone_Centrali INNER JOIN [Zone] ON [Zone].ID = Zone_Centrali.IDZona) INNER JOIN Zone_Sistemi ON "
        "Zone_Sistemi.ParentID = [Zone].ID WHERE Zone_Sistemi.Servizio = 0 AND [Zone].ParentID IS NOT NULL AND " +
        LiguriaFalso("[Zone].RiscaldamentoAssente");

    // Counts systems and not zones, so the row goes to the zone that has more than one.
    for (int id : LiguriaIDs(document_, "SELECT Zone_Sistemi.ParentID " + sistemi +
                                            " GROUP BY Zone_Sistemi.ParentID HAVING COUNT(*) > 1 ORDER BY "
                                            "Zone_Sistemi.ParentID"))
        AddCheck(E, id, "", "Zona termica con pi\u00f9 di un sistema per riscaldamento");
    // The two flags contradict each other only for terminals of index 1; for the others they are
    // not looked at.
    for (int id : LiguriaIDs(document_, "SELECT DISTINCT Zone_Sistemi.ParentID " + sistemi +
                                            " AND Zone_Sistemi.TerminaliIndex = 1 AND Zone_Sistemi.PareteRiflettente "
                                            "<> 0 AND Zone_Sistemi.PareteNonIsolata <> 0 ORDER BY Zone_Sistemi.ParentID"))
        AddCheck(E, id, "", "Zona termica: emissione con parete riflettente e non isolata");
    // Zones of one plant must have the same kind of terminal. Indexes 1, 1, 4 leave two distinct
    // rows for the plant and are reported.
    for (int id : LiguriaIDs(document_, "SELECT IDCentrale FROM (SELECT DISTINCT Zone_Centrali.IDCentrale, "
                                        "Zone_Sistemi.TerminaliIndex " +
                                            sistemiCentrale +
                                            ") AS Terminali GROUP BY IDCentrale HAVING COUNT(*) > 1 ORDER BY IDCentrale"))
        AddCheck(E, id, "",
                 "Zone termiche della centrale termica con esponente caratteristico dei terminali emissione per "
                 "riscaldamento differenti");
    {
        // Fetches the systems where either value is at fault. A power that is missing counts as
        // zero through Nz, while a missing number of terminals does not.
        auto q = db::NewSQLQuery(conn, "SELECT Zone_Sistemi.ParentID AS Zona, Zone_Sistemi.P, Zone_Sistemi.NumTerm " +
                                           sistemi +
                                           " AND (Nz(Zone_Sistemi.P, 0) = 0 OR Zone_Sistemi.NumTerm = 0) ORDER BY "
                                           "Zone_Sistemi.ParentID, Zone_Sistemi.ID");
        for (q->Open(); !q->Eof(); q->Next()) {
            const TRecord r {*q};
            if (r.Num("P") == 0) AddCheck(E, r.Int("Zona"), "ceP", "Zona termica: potenza terminali emissione nulla");
            // A system may have been fetched for its power alone, with no number of terminals
            // stored. The Null test keeps that from being reported as a zero.
            if (!r.Null("NumTerm") && r.Int("NumTerm") == 0)
                AddCheck(E, r.Int("Zona"), "ceNumTerm", "Zona termica: numero terminali emissione nullo");
        }
    }
    // The characteristics count just when Regolazione is above 1; otherwise IIf puts Null in their
    // place, so that values left over from an earlier choice do not make two zones differ. With
    // Regolazione 1 and characteristics 2 and 5, two zones still agree if the plant control is the
    // same.
    for (int id : LiguriaIDs(document_, "SELECT IDCentrale FROM (SELECT DISTINCT Zone_Centrali.IDCentrale, "
                                        "Zone_Sistemi.Regolazione, IIf(Zone_Sistemi.Regolazione > 1, "
                                        "Zone_Sistemi.RegolazioneCaratteristiche, Null) AS Caratteristiche, "
                                        "Zone_Sistemi.RegolazioneImpianto " +
                                            sistemiCentrale +
                                            ") AS Regolazioni GROUP BY IDCentrale HAVING COUNT(*) > 1 ORDER BY "
                                            "IDCentrale"))
        AddCheck(E, id, "",
                 "Zone termiche della centrale termica con parametri di regolazione per riscaldamento differenti");
    // A control defined by the user is stored as Null in Regolazione, which is why the test is for
    // Null and not for a value.
    for (int id : LiguriaIDs(document_, "SELECT DISTINCT Zone_Sistemi.ParentID " + sistemi +
                                            " AND Zone_Sistemi.Regolazione IS NULL ORDER BY Zone_Sistemi.ParentID"))
        AddCheck(E, id, "cbRegolazione", "Zona termica: regolazione definita dall'utente: scelta non valida");
    // Compares how the supply and return temperatures are worked out on the zones' water networks
    // for heating. The row goes to the plant, since no single zone can be said to be the one that
    // differs.
    for (int id : LiguriaIDs(document_,
                             "SELECT IDCentrale FROM (SELECT DISTINCT Zone_Centrali.IDCentrale, "
                             "Distribuzione.MetodoCalcoloTemperatura FROM ((Zone_Centrali INNER JOIN [Zone] ON "
                             "[Zone].ID = Zone_Centrali.IDZona) INNER JOIN Zone_Sistemi ON Zone_Sistemi.ParentID = "
                             "[Zone].ID) INNER JOIN Distribuzione ON Distribuzione.IDSistema = Zone_Sistemi.ID WHERE "
                             "[Zone].ParentID IS NOT NULL AND Zone_Sistemi.Servizio = 0 AND Distribuzione.Fluido IN "
                             "(1, 3)) AS Temperature GROUP BY IDCentrale HAVING COUNT(*) > 1 ORDER BY IDCentrale"))
        AddCheck(E, id, "FrameDistrRisc.cbMetodoCalcoloTemperatura|0",
                 "Metodo calcolo temperature mandata e ritorno distribuzione zona termica differenti");
    // The method is stored with the network and not with the system, so the systems are picked
    // through a subquery; that way a system with several such networks is not repeated.
    for (int id : LiguriaIDs(document_, "SELECT DISTINCT Zone_Sistemi.ParentID " + sistemi +
                                            " AND Zone_Sistemi.ID IN (SELECT IDSistema FROM Distribuzione WHERE "
                                            "MetodoCalcoloTemperatura = 3) ORDER BY Zone_Sistemi.ParentID"))
        AddCheck(E, id, "FrameDistrRisc.cbMetodoCalcoloTemperatura|0",
                 "Zona termica: metodo calcolo temperature mandata e ritorno distribuzione: scelta non valida");

    // The overhangs of a drawn project are held in the layout model, those of a tabular one in the
    // tables of the rooms. Just one of the two is checked.
    if (document_.IsCAD())
        CheckOverhangsLayout();
    else
        CheckOverhangsTabular();
}

// Goes from floor to room to wall segment, and from the wall to its windows. An overhang with an
// angle but no depth has no usable base and is reported; an angle of zero means that there is no
// overhang.
void TControlliLiguria::CheckOverhangsLayout()
{
    lm::TKelvoManager *model = ModelloLayout(document_);
    if (!model) return;
    const int nodo = Nodo(kLiguriaNodoLayout);
    TVerificaDatiTable &E = Essenziali();
    // The kind of a window structure, read once for each structure.
    std::map<int, int> tipologie;
    // Windows of one project tend to share a few structures, and this would otherwise ask the
    // database again for each window met. The map lives as long as this call, so a later check
    // reads the kinds afresh.
    auto tipologiaFinestra = [&](int id) {
        auto it = tipologie.find(id);
        if (it == tipologie.end())
            it = tipologie
                     .emplace(id, Intero(db::LookupValue(document_.Connection,
                                                         "SELECT Tipologia FROM Finestre WHERE ID = ?", id)))
                     .first;
        return it->second;
    };
    for (int f = 0; f < model->GetFloorCount(); ++f) {
        lm::TKelvoFloor *floor = model->GetFloor(f);
        for (int i = 0; i < floor->GetRoomCount(); ++i) {
            KeepAlive();
            lm::TKelvoRoom *room = floor->GetRoom(i);
            // Comes before the segments are counted, as in CheckLayoutRoomStructures.
            room->UpdateWallList();
            for (int s = 0; s < room->GetWallSegmentCount(); ++s) {
                const lm::TWallSegment seg = room->GetWallSegment(s);
                const lm::TKelvoWall *W = seg.Wall;
                if (!W) continue;
                // The row names the arc for a wall that is part of one, but the overhang values
                // below are still read from the wall itself.
                const lm::TKelvoWallBase *O =
                    W->RoundWall() ? static_cast<const lm::TKelvoWallBase *>(W->RoundWall()) : W;
                // Overhangs are looked at just on external walls, kind 0. The windows further down
                // are outside this test and are judged by the kind of their own structure.
                if (W->Tipologia() == 0) {
                    const intptr_t chiave = IdentitaParete(*model, O);
                    // An angle of 30 with a depth of 0 gives a row; 0 with 0 does not.
                    if (W->Fo() > 0 && W->ProfonditaFo() == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(chiave, "Fo.ceAltezza"),
                                 "Parete: base aggetto orizzontale non valida");
                    if (W->Ff() > 0 && W->ProfonditaFf() == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(chiave, "Ff.ceAltezza"),
                                 "Parete: base aggetto verticale non valida");
                }
                for (int k = 0; k < W->GetWallItemCount(); ++k) {
                    // Thermal bridges are items of a wall too; the cast gives null for them.
                    const auto *w = dynamic_cast<const lm::TKelvoWindow *>(W->GetWallItem(k));
                    // The cast is tested first, so the kind is looked up just for real windows.
                    if (!w || tipologiaFinestra(w->ID_Struttura) != 0) continue;
                    // A window is a wall item like a thermal bridge, and its identity is formed by
                    // the same function.
                    const intptr_t chiave = IdentitaPonte(*model, w);
                    if (w->Fo > 0 && w->ProfonditaFo == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(chiave, "Fo.ceAltezza"),
                                 "Finestra: base aggetto orizzontale non valida");
                    if (w->Ff > 0 && w->ProfonditaFf == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(chiave, "Ff.ceAltezza"),
                                 "Finestra: base aggetto verticale non valida");
                    // Windows have a second vertical overhang, which walls do not have here. Its
                    // message is the same as for the first, so just the control name tells the two
                    // rows apart.
                    if (w->Ff1 > 0 && w->ProfonditaFf1 == 0)
                        AddCheck(E, nodo, FormatLocalizzazione(chiave, "Ff1.ceAltezza"),
                                 "Finestra: base aggetto verticale non valida");
                }
            }
        }
    }
}

// Makes the same tests as CheckOverhangsLayout on the stored tables. Here the row goes straight to
// the ID of the wall or window, with no layout identity.
void TControlliLiguria::CheckOverhangsTabular()
{
    TVerificaDatiTable &E = Essenziali();
    struct Aggetto {
        // One entry describes one test: the table of the elements, the archive of their
        // structures, the columns of angle and depth, and the control and message of the row.
        const char *Tabella, *Archivio, *Angolo, *Profondita, *Controllo, *Messaggio;
    };
    // The five entries match the five tests of the layout version, and a new overhang must be
    // added in both places. The control names use a bar here where the layout uses a dot.
    static const Aggetto aggetti[] = {
        {"Stanze_Strutture", "Strutture", "Fo", "ProfonditaFo", "Fo|ceAltezza", "Parete: base aggetto orizzontale non valida"},
        {"Stanze_Strutture", "Strutture", "Ff", "ProfonditaFf", "Ff|ceAltezza", "Parete: base aggetto verticale non valida"},
        {"Stanze_Strutture_Serramenti", "Finestre", "Fo", "ProfonditaFo", "Fo|ceAltezza",
         "Finestra: base aggetto orizzontale non valida"},
        {"Stanze_Strutture_Serramenti", "Finestre", "Ff", "ProfonditaFf", "Ff|ceAltezza",
         "Finestra: base aggetto verticale non valida"},
        {"Stanze_Strutture_Serramenti", "Finestre", "Ff1", "ProfonditaFf1", "Ff1|ceAltezza",
         "Finestra: base aggetto verticale non valida"},
    };
    for (const Aggetto &a : aggetti) {
        KeepAlive();
        // Held as strings because the query below is put together with +, which does not join two
        // plain character pointers.
        const std::string t = a.Tabella, s = a.Archivio;
        // The names spliced into the text come from the constant table above; the kind 0 is passed
        // as a parameter. The kind is read from the archive through StructID. A depth never
        // entered counts as zero through Nz, so an angle of 30 with a Null depth is reported,
        // while a Null angle is not above zero and is passed over.
        for (int id : LiguriaIDs(document_,
                                 "SELECT " + t + ".ID FROM " + t + " INNER JOIN " + s + " ON " + s + ".ID = " + t +
                                     ".StructID WHERE " + s + ".Tipologia = ? AND " + t + "." + a.Angolo + " > 0 AND Nz(" +
                                     t + "." + a.Profondita + ", 0) = 0 ORDER BY " + t + ".ID",
                                 0))
            AddCheck(E, id, a.Controllo, a.Messaggio);
    }
}

} // namespace kelvo::editor
