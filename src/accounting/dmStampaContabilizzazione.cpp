#include "accounting/dmStampaContabilizzazione.h"

#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

namespace kelvo::accounting {

TStampaContabilizzazione::TStampaContabilizzazione(document::TDocument &Document)
    : TStampaBase(&Document), Documento(Document)
{
    DatiGenContabilizzazione =
        db::NewSQLQuery(Document.Connection, "Select * from Contabilizzazione_DatiGenerali", Variant());
    DatiGenContabilizzazione->Open();
}

TStampaContabilizzazione::~TStampaContabilizzazione() = default;

const std::vector<std::string> &TStampaContabilizzazione::CommonVariableNames()
{
    static const std::vector<std::string> nomi{
        "Condominio",          "Committente",          "Indirizzo",
        "Luogo",               "Data",                 "Nometecnico",
        "Ragionesociale",      "Via",                  "Citta",
        "Telefono",            "Fax",                  "email",
        "Nome_condominio",     "CF_condominio",        "Indirizzo_condominio",
        "Nome_amministratore", "Cognome_amministratore", "Indirizzo_amministratore",
        "Nome_responsabile",   "Cognome_responsabile", "Indirizzo_responsabile"};
    return nomi;
}

void TStampaContabilizzazione::AfterConstruction()
{
    TStampaBase::AfterConstruction();
    // Declared before any fill, so that a template may name each of them.
    for (const std::string &n : CommonVariableNames())
        SetVar(n, n == "Data" ? Variant::FromDateTime(0) : Variant(std::string()));
}

ICONTEnginePtr TStampaContabilizzazione::Engine() const
{
    const ICONTEnginePtr e = engine::Supports<ICONTEngine>(Documento.GetContEngine());
    if (!e) throw EWarning("Calcolo non ancora effettuato");
    return e;
}

void TStampaContabilizzazione::ReadTreeNames()
{
    treeNames_.clear();
    auto q = db::NewSQLQuery(Documento.Connection, "SELECT ID, Nome FROM Contabilizzazione_Tree", Variant());
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        treeNames_[q->FieldByName("ID").AsInteger()] = q->FieldByName("Nome").AsString();
}

std::string TStampaContabilizzazione::TreeName(int ID) const
{
    const auto it = treeNames_.find(ID);
    return it == treeNames_.end() ? std::string() : it->second;
}

Variant TStampaContabilizzazione::DatoGenerale(const std::string &Campo) const
{
    db::TQXQuery &q = *DatiGenContabilizzazione;
    if (!q.Active() || q.IsEmpty()) return Variant::Null();
    if (db::TField *f = q.FindField(Campo)) return f->Value();
    return Variant::Null();
}

void TStampaContabilizzazione::CreateReport() { FillVariables(); }

void TStampaContabilizzazione::FillVariables()
{
    ReadTreeNames();
    auto dg = [this](const char *campo) { return DatoGenerale(campo).AsString(); };
    auto gen = [this](const char *campo) {
        db::TField *f = DatiGen.Active() && !DatiGen.IsEmpty() ? DatiGen.FindField(campo) : nullptr;
        return f ? f->AsString() : std::string();
    };
    SetVar("Condominio", dg("Denominazione"));
    SetVar("Nome_condominio", dg("Denominazione"));
    SetVar("CF_condominio", dg("CodiceFiscale"));
    SetVar("Committente", gen("Committente"));
    // Without any part, no text: the statements then leave out its separator.
    SetVar("Indirizzo", Trim(gen("Indirizzo") + " " + gen("Civico") + " " + gen("Comune")));
    SetVar("Indirizzo_condominio", gen("Indirizzo"));
    SetVar("Luogo", gen("Comune"));
    SetVar("Data", Variant::FromDateTime(Date()));
    SetVar("Nometecnico", gen("Direttore"));
    for (const char *n : {"Ragionesociale", "Via", "Citta", "Telefono", "Fax", "email"}) SetVar(n, std::string());
    SetVar("Nome_amministratore", dg("NomeAmministratore"));
    SetVar("Cognome_amministratore", dg("CognomeAmministratore"));
    // Street and number, postcode, municipality with its province.
    SetVar("Indirizzo_amministratore",
           framework::FormatAddressWithProvince(dg("ComuneAmministratore"), dg("ProvinciaAmministratore"),
                                                dg("IndirizzoAmministratore"), dg("CivicoAmministratore"),
                                                dg("CAPAmministratore")));
    SetVar("Nome_responsabile", dg("NomeResponsabileImpianti"));
    SetVar("Cognome_responsabile", dg("CognomeResponsabileImpianti"));
    SetVar("Indirizzo_responsabile",
           framework::FormatAddressWithProvince(dg("ComuneResponsabileImpianti"), dg("ProvinciaResponsabileImpianti"),
                                                dg("IndirizzoResponsabileImpianti"), dg("CivicoResponsabileImpianti"),
                                                dg("CAPResponsabileImpianti")));
}

} // namespace kelvo::accounting
