/*
 * Prepares two linked bands, dwelling units and the radiators of one unit, and runs the template
 * over them. The rows combine figures from the engine with details looked up by ID in three
 * queries that the constructor opens. PrepareReportData selects one unit or all of them and fills
 * the unit band; the radiator band holds a single unit's radiators at a time and is refilled by a
 * scan hook as the template moves from unit to unit. The members ending in an underscore are the
 * source queries or the engine, and the similar names without it are the printed bands.
 */
#include "accounting/dmStampaContabilizzazionePotenza.h"

#include "accounting/ContabilizzazioneRadiatori.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

#include <cmath>

namespace kelvo::accounting {

using db::FieldType;

std::string TestoDT60(int Metodo, double P50, double n)
{
    // The factor 1.2 is 60 / 50, the ratio of the two temperature differences, raised to the
    // type's exponent. With P50 = 100 and n = 2 the result is about 144; with both at 0 it is 0 x
    // 1, printed as 0.
    if (Metodo == kMetodoDimensionale || Metodo == kMetodoPotenzaNota) return "--";
    return FloatToStr(P50 * std::pow(1.2, n)).substr(0, 10);
}

// Formati is read at the same index as Valori, so it needs at least as many entries. The values
// 800, null and 80 with picture "0" and separator " x " give "800 x -- x 80"; three nulls give an
// empty text instead of a row of dashes.
std::string ValoriUniti(const std::vector<Variant> &Valori, const std::vector<const char *> &Formati,
                        const std::string &Separatore)
{
    std::string testo;
    bool alcuno = false;
    for (size_t i = 0; i < Valori.size(); ++i) {
        if (i > 0) testo += Separatore;
        // Text that is not a number counts as unknown too, so it never reaches the numeric
        // formatting.
        const bool numero = !Valori[i].IsNullOrEmpty() && Valori[i].IsNumeric();
        testo += numero ? reports::FormatFloatPattern(Formati[i], Valori[i].AsFloat()) : "--";
        alcuno = alcuno || numero;
    }
    return alcuno ? testo : std::string();
}

TStampaContabilizzazionePotenza::TStampaContabilizzazionePotenza(document::TDocument &Document)
    : TStampaContabilizzazione(Document)
{
    // The queries are opened once and kept open, because the fill methods only move within them
    // with Locate.
    auto apri = [&](const char *sql) {
        auto q = db::NewSQLQuery(Document.Connection, sql, Variant());
        q->Open();
        return q;
    };
    Subalterni_ = apri("SELECT * FROM Contabilizzazione_Subalterni");
    RadiatoriSubalterno = apri("SELECT * FROM Contabilizzazione_RadiatoriSubalterno");
    CorpiScaldanti_ = apri("SELECT * FROM Contabilizzazione_CorpiScaldanti");

    Subalterni.SetName("Subalterni");
    Subalterni.CreateField("ID", FieldType::Integer, 0);
    Subalterni.CreateField("Nome", FieldType::String, 128);
    Subalterni.CreateField("Scala", FieldType::String, 20);
    Subalterni.CreateField("Piano", FieldType::String, 20);
    Subalterni.CreateField("Proprietario", FieldType::String, 400);
    Subalterni.CreateField("Occupante", FieldType::String, 400);
    Subalterni.CreateField("Indirizzo", FieldType::String, 200);
    Subalterni.CreateField("Identificativo", FieldType::String, 50);
    Subalterni.CreateField("Datarilievo", FieldType::DateTime, 0);
    Subalterni.Open();

    CorpiScaldanti.SetName("CorpiScaldanti");
    CorpiScaldanti.CreateField("ID", FieldType::Integer, 0);
    CorpiScaldanti.CreateField("Nome", FieldType::String, 128);
    CorpiScaldanti.CreateField("Metodo", FieldType::String, 50);
    CorpiScaldanti.CreateField("Numeroelementi", FieldType::Integer, 0);
    CorpiScaldanti.CreateField("Dimensionale", FieldType::Boolean, 0);
    for (const char *n : {"C", "Potenzaradiatore", "Potenzatotaleemessa"})
        CorpiScaldanti.CreateField(n, FieldType::Float, 0);
    CorpiScaldanti.CreateField("Marca", FieldType::String, 50);
    CorpiScaldanti.CreateField("Modello", FieldType::String, 50);
    for (const char *n : {"DT50", "n"})
        CorpiScaldanti.CreateField(n, FieldType::Float, 0);
    // Text and not a float, since the cell may hold "--"; the width matches the 10 characters
    // TestoDT60 keeps at most.
    CorpiScaldanti.CreateField("DT60", FieldType::String, 10);
    // The joined values as printed: nothing when none is known, "--" for one that is not.
    CorpiScaldanti.CreateField("Dimensioni", FieldType::String, 60);
    CorpiScaldanti.CreateField("Tuboingresso", FieldType::String, 40);
    CorpiScaldanti.CreateField("Tubouscita", FieldType::String, 40);
    CorpiScaldanti.Open();
    // Null stands for no choice, so unless a caller sets an ID the sheet covers all units.
    IDSubalterno = Variant::Null();
}

TStampaContabilizzazionePotenza::~TStampaContabilizzazionePotenza() = default;

void TStampaContabilizzazionePotenza::AfterConstruction()
{
    TStampaContabilizzazione::AfterConstruction();
    // Each unit row the template walks shows its own radiators.
    EkRTF1.OnScanBefore = [this](db::TDataSet &ds) {
        // The hook receives whichever dataset is about to be scanned and reacts to the radiator
        // band alone, recognised by its address. The unit band must be open and hold a row,
        // because its current ID decides which radiators are loaded.
        if (&ds == &CorpiScaldanti && Subalterni.Active() && !Subalterni.IsEmpty())
            FillCorpiScaldanti(Subalterni.FieldByName("ID").AsInteger());
    };
}

void TStampaContabilizzazionePotenza::AddSubalterno(const ICONTSubalternoPtr &Unita)
{
    const int id = Unita->GetID();
    AggiungiRigaStampaContabilizzazione(Subalterni, [&] {
        Subalterni.FieldByName("ID").SetAsInteger(id);
        Subalterni.FieldByName("Nome").SetAsString(TreeName(id));
        db::TQXQuery &s = *Subalterni_;
        // Leaves only the row-filling lambda: a unit without a record in the query still gets its
        // row, with ID and name and the other columns unset.
        if (!s.Locate("ID", id)) return;
        auto testo = [&](const char *campo) { return s.FieldByName(campo).AsString(); };
        // Parts joined by blanks; without any of them no text, and the sheet leaves out its separator.
        Subalterni.FieldByName("Scala").SetAsString(testo("Scala"));
        Subalterni.FieldByName("Piano").SetAsString(testo("Piano"));
        // Trim removes the blank left over when one of the two names is missing, and turns two
        // missing names into an empty text.
        const std::string proprietario = Trim(testo("CognomeProprietario") + " " + testo("NomeProprietario"));
        Subalterni.FieldByName("Proprietario").SetAsString(proprietario);
        // A null flag counts as not lived in by the owner, so the occupant's own names are used.
        const bool abitaProprietario = !s.FieldByName("Proprietario").IsNull() && s.FieldByName("Proprietario").AsBoolean();
        Subalterni.FieldByName("Occupante")
            .SetAsString(abitaProprietario ? proprietario : Trim(testo("CognomeOccupante") + " " + testo("NomeOccupante")));
        Subalterni.FieldByName("Indirizzo")
            .SetAsString(Trim(testo("IndirizzoProprietario") + " " + testo("CivicoProprietario") + " " +
                               testo("ComuneProprietario")));
        Subalterni.FieldByName("Identificativo").SetAsString(testo("IdentificativoCatastale"));
        // Passed on as a Variant, so that a missing survey date is not converted into a date.
        Subalterni.FieldByName("Datarilievo").SetValue(s.FieldByName("DataSopralluogo").Value());
    });
}

void TStampaContabilizzazionePotenza::FillCorpiScaldanti(int ID)
{
    // The method is public and is also called by the scan hook, so it fetches the engine itself if
    // PrepareReportData has not yet done so.
    if (!engine_) engine_ = Engine();
    // Emptied before the unit is looked up: an ID the engine does not know leaves an empty band,
    // not the radiators of the previous unit.
    CorpiScaldanti.Close();
    CorpiScaldanti.Open();
    const ICONTSubalternoPtr unita = engine_->FindSubalterno(ID);
    if (!unita) return;
    const ICONTRadiatoriSubalternoPtr radiatori = unita->GetRadiatoriSubalterno();
    for (int i = 0; i < radiatori->GetCount(); ++i) {
        const ICONTRadiatoreSubalternoPtr r = radiatori->GetItem(i);
        AggiungiRigaStampaContabilizzazione(CorpiScaldanti, [&] {
            auto campo = [&](const char *n) -> db::TField & { return CorpiScaldanti.FieldByName(n); };
            campo("ID").SetAsInteger(r->GetID());
            campo("Nome").SetAsString(TreeName(r->GetID()));
            campo("Potenzaradiatore").SetAsFloat(r->GetPotenzaRadiatore());
            // Stays 0, the dimensional method, when the radiator has no record in the query:
            // Dimensionale then becomes true and DT60 prints "--".
            int metodo = 0;
            db::TQXQuery &rs = *RadiatoriSubalterno;
            if (rs.Locate("ID", r->GetID())) {
                metodo = db::VarToIntZero(rs.FieldByName("Metodo").Value());
                static const char *metodi[] = {"Dimensionale", "UNI EN 442-2", "Potenza nota"};
                // The number indexes the array, so it is checked first; a stored 3 gives an empty
                // text.
                campo("Metodo").SetAsString(metodo >= 0 && metodo <= 2 ? metodi[metodo] : "");
                campo("Numeroelementi").SetValue(rs.FieldByName("NumeroElementi").Value());
                campo("C").SetValue(rs.FieldByName("C").Value());
                campo("Potenzatotaleemessa").SetValue(rs.FieldByName("PotenzaTotale").Value());
                // Length and power of the pipe share one cell: a length of 0.5 with no known power
                // gives the length, the slash and "--".
                campo("Tuboingresso")
                    .SetAsString(ValoriUniti({rs.FieldByName("LunghezzaTuboValvola").Value(),
                                              rs.FieldByName("PotenzaTuboIngresso").Value()},
                                             {"0.00", "#,##0.00"}, " / "));
                campo("Tubouscita")
                    .SetAsString(ValoriUniti({rs.FieldByName("LunghezzaTuboDetentore").Value(),
                                              rs.FieldByName("PotenzaTuboUscita").Value()},
                                             {"0.00", "#,##0.00"}, " / "));
            }
            campo("Dimensionale").SetAsBoolean(metodo == 0);
            double p50 = 0, n = 0;
            db::TQXQuery &tipo = *CorpiScaldanti_;
            const ICONTRadiatorePtr tipoRadiatore = r->GetRadiatore();
            // The ID of the linked type object comes first and the ID stored on the radiator is
            // the fallback; 0 means that no type is assigned.
            const int idTipo = tipoRadiatore ? tipoRadiatore->GetID() : r->GetIDRadiatore();
            if (idTipo != 0 && tipo.Locate("ID", idTipo)) {
                campo("Marca").SetAsString(tipo.FieldByName("Marca").AsString());
                campo("Modello").SetAsString(tipo.FieldByName("Modello").AsString());
                p50 = db::VarToFloatZero(tipo.FieldByName("P50").Value());
                // The two columns are left unset here, though p50 and n are already loaded; they
                // do not reach DT60 either, since TestoDT60 returns "--" for this method.
                n = db::VarToFloatZero(tipo.FieldByName("n").Value());
                // A radiator of known power owes nothing to its type's emission.
                if (metodo != kMetodoPotenzaNota) {
                    campo("DT50").SetAsFloat(p50);
                    campo("n").SetAsFloat(n);
                }
                campo("Dimensioni")
                    .SetAsString(ValoriUniti({tipo.FieldByName("Larghezza").Value(), tipo.FieldByName("Altezza").Value(),
                                              tipo.FieldByName("Profondita").Value()},
                                             {"0", "0", "0"}, " x "));
            }
            // Outside the type lookup, so it is written for radiators without a type as well. With
            // method 1 and no type found, p50 and n are still 0 and the cell shows 0.
            campo("DT60").SetAsString(TestoDT60(metodo, p50, n));
        });
    }
}

void TStampaContabilizzazionePotenza::PrepareReportData()
{
    // Qualified on purpose: the FillVariables of this class calls this method, and an unqualified
    // call would never end.
    TStampaContabilizzazione::FillVariables();
    // Fetched anew on each preparation, replacing an engine that FillCorpiScaldanti may have kept
    // from before.
    engine_ = Engine();
    ICONTSubalternoPtr scelto;
    if (!IDSubalterno.IsNullOrEmpty() && IDSubalterno.AsInteger() != 0) {
        const ICONTEdificiPtr edifici = engine_->GetEdifici();
        // Units are held per building, so the buildings are searched in turn until one has the ID.
        // If none has it, scelto stays null and the sheet falls back to all units.
        for (int i = 0; i < edifici->GetCount() && !scelto; ++i) {
            const ICONTSubalterniPtr unita = edifici->GetItem(i)->GetSubalterni();
            scelto = unita->FindByID(IDSubalterno.AsInteger());
        }
    }
    Subalterni.Close();
    Subalterni.Open();
    if (scelto) {
        AddSubalterno(scelto);
        FillCorpiScaldanti(scelto->GetID());
    } else {
        const ICONTEdificiPtr edifici = engine_->GetEdifici();
        for (int i = 0; i < edifici->GetCount(); ++i) {
            const ICONTSubalterniPtr unita = edifici->GetItem(i)->GetSubalterni();
            for (int j = 0; j < unita->GetCount(); ++j) {
                AddSubalterno(unita->GetItem(j));
                // Each call replaces the radiators of the unit before, so after the loops the band
                // holds those of the last unit. The scan hook loads the right ones again for the
                // unit row being printed.
                FillCorpiScaldanti(unita->GetItem(j)->GetID());
            }
        }
    }
    // The hook reads the current unit row, so the cursor must be back on the first one when the
    // template starts.
    Subalterni.First();
}

void TStampaContabilizzazionePotenza::FillVariables()
{
    PrepareReportData();
    RunTemplate({&Subalterni, &CorpiScaldanti});
}

} // namespace kelvo::accounting
