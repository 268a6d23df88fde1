// The Liguria certificate file: the branches of a water-pipe or air-duct
// network and the catalogue items describing each pipe.
#include "certificates/liguria/ExportCeleste.h"
#include "certificates/liguria/ExportCelesteLocali.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates {

namespace {

// A column that the result lacks and a column that is null both read as 0.0. Callers can therefore
// ask for numbered layer columns, or cast a code to int, without checking first; the price is that
// a stored zero and an absent value look the same.
double CelesteRetiNumero(db::TDataSet &q, const std::string &f)
{
    const db::TField *c = q.FindField(f);
    return c && !c->IsNull() ? c->AsFloat() : 0.0;
}

// A catalogue item of a pipe, numbered in its list.
IXMLNodePtr CelesteRetiVoce(const IXMLNodePtr &List, const char *Element, const char *Prefisso)
{
    IXMLNodePtr item;
    // The label is built before the item is added, so the count is still the old one: an empty
    // list gives number 1, a list of four gives 5. The numbering runs over the whole list and does
    // not restart for each pipe.
    AddListItem(List, Element, item, -1, Prefisso + std::to_string(List->GetChildCount() + 1));
    return item;
}

// Catalogue items refer to each other by this number, so an item has to be in its list before
// another one can point to it.
int CelesteRetiID(const IXMLNodePtr &Item) { return Item->GetChild("ID")->GetAsInteger(); }

// Embedded pipes: "passaggio" by location 1..4; 0 is none.
int CelestePassaggioIncassato(int Ubicazione)
{
    // The codes do not follow the order of the locations (1 gives 8, but 2 gives 5), so they can't
    // be computed with an offset.
    switch (Ubicazione) {
    case 1: return 8;
    case 2: return 5;
    case 3: return 6;
    case 4: return 7;
    default: return 0;
    }
}

}  // namespace

// Works in two modes. With Terminal set it adds one closing branch for the served zone and returns
// 0. Otherwise it writes the pipe runs of one distribution as a chain, each run naming the one
// before it as its parent, and returns the ID of the last. With ParentID 0 and runs 12 and 15, run
// 12 gets parent 0, run 15 gets parent 12, and the result is 15. Without any runs the result is
// ParentID itself.
int TExportCeleste::WriteDistributionNetwork(int ParentID, int OwnerID, bool BySystem, bool Terminal,
                                             int DistributionID, int ServedZoneID, uint8_t FlowDirection, int PlantID,
                                             bool Primary, uint8_t Fluid, uint8_t Service)
{
    // Fluid 1 goes to the duct list as "canale"; every other value goes to the pipe list as
    // "ramo".
    const bool aria = Fluid == 1;
    if (Terminal) {
        // Terminal branches take the numbers above every pipe run of the document.
        const int base = db::MaxFieldValue("Distribuzione_Tubazioni", Document->Connection, "ID") +
                         Attestato->SelectNodes("//ramo[IDzona_servita!=0]")->GetCount() +
                         Attestato->SelectNodes("//canale[IDzona_servita!=0]")->GetCount();
        IXMLNodePtr r;
        if (aria) {
            // A terminal only links the end of the chain to the zone it serves; its geometry,
            // insulation and position are written as zeros.
            AddListItem(Lista("elenco_canali"), "canale", r, base + 1, GetTreeName(ServedZoneID));
            r->AddChild("IDImpianto")->SetAsInteger(PlantID);
            r->AddChild("IDcanale_padre")->SetAsInteger(ParentID);
            r->AddChild("IDzona_servita")->SetAsInteger(ServedZoneID);
            r->AddChild("rete")->SetAsInteger(FlowDirection);
            for (const char *n : {"base", "altezza", "diametro", "lunghezza"}) r->AddChild(n)->SetAsFloat(0.0);
            r->AddChild("IDIsolante")->SetAsInteger(0);
            r->AddChild("spessore")->SetAsFloat(0.0);
            r->AddChild("alfa")->SetAsFloat(0.0);
            r->AddChild("passaggio")->SetAsInteger(0);
            r->AddChild("IDzona_passaggio")->SetAsInteger(0);
            r->AddChild("adduttanza_superficie_esterna")->SetAsFloat(0.0);
        } else {
            AddListItem(Lista("elenco_tubi_distribuzione_secondaria"), "ramo", r, base + 1, GetTreeName(ServedZoneID));
            r->AddChild("IDImpianto")->SetAsInteger(PlantID);
            r->AddChild("IDtubo_padre")->SetAsInteger(ParentID);
            r->AddChild("IDzona_servita")->SetAsInteger(ServedZoneID);
            r->AddChild("rete")->SetAsInteger(0);
            r->AddChild("passaggio")->SetAsInteger(0);
            r->AddChild("IDzona_passaggio")->SetAsInteger(0);
            r->AddChild("posa")->SetAsInteger(0);
            r->AddChild("profondita_interramento")->SetAsFloat(0.0);
            r->AddChild("lunghezza")->SetAsFloat(0.0);
            r->AddChild("IDTubazione")->SetAsInteger(0);
            r->AddChild("IDDiametro")->SetAsInteger(0);
        }
        return 0;
    }

    // Zero asks for a lookup by owner, service and primary flag, where OwnerID is matched against
    // IDSistema or IDCentrale depending on BySystem. If several distributions match, the lowest ID
    // wins; if none does, the ID stays 0.
    if (DistributionID == 0) {
        const Variant d = CelestePrimoValore(
            Document->Connection,
            BySystem ? "SELECT ID FROM Distribuzione WHERE (IDSistema = ?) AND (Servizio = ?) AND (Primario = ?) ORDER BY ID"
                     : "SELECT ID FROM Distribuzione WHERE (IDCentrale = ?) AND (Servizio = ?) AND (Primario = ?) ORDER BY ID",
            Variant::Array({OwnerID, int(Service), Primary}));
        DistributionID = d.IsNullOrEmpty() ? 0 : d.AsInteger();
    }
    // ParentID in this table holds the distribution, not the previous pipe, so the chain order
    // comes from the sort on ID alone. The left join keeps runs that have no zone; their
    // Riscaldata is then null. A run without a flow direction matches whichever direction is asked
    // for.
    auto q = db::NewSQLQuery(
        Document->Connection,
        "SELECT Tubazioni.*, Distribuzione_Tubazioni.ID AS ID_Tubo, ID_Zona, Ubicazione, Riscaldata, l, "
        "DirezioneFlusso FROM (Tubazioni INNER JOIN Distribuzione_Tubazioni ON Tubazioni.ID = "
        "Distribuzione_Tubazioni.TuboID) LEFT JOIN [Zone] ON Distribuzione_Tubazioni.ID_Zona = [Zone].ID WHERE "
        "(Distribuzione_Tubazioni.ParentID = :DISTRID) AND (TipoFluido = :FLUIDO) AND ((DirezioneFlusso = :FLUSSO) "
        "OR (DirezioneFlusso IS NULL)) ORDER BY Distribuzione_Tubazioni.ID",
        Variant::Array({DistributionID, int(Fluid), int(FlowDirection)}));
    q->Open();

    const IXMLNodePtr isolanti = Lista("dati_isolanti_tubazioni_canali");
    int padre = ParentID;
    for (; !q->Eof(); q->Next()) {
        const int idTubo = q->FieldByName("ID_Tubo").AsInteger();
        const std::string nome = q->FieldByName("Nome").IsNull() ? std::string() : q->FieldByName("Nome").AsString();
        const db::TField &zonaCampo = q->FieldByName("ID_Zona");
        // A null zone is kept apart from zone 0 because the two give different "passaggio" codes
        // below, although both are written as IDzona_passaggio 0.
        const bool zonaNulla = zonaCampo.IsNull();
        const int idZona = zonaNulla ? 0 : zonaCampo.AsInteger();
        const bool riscaldata = !q->FieldByName("Riscaldata").IsNull() && q->FieldByName("Riscaldata").AsBoolean();
        // The number of insulation layers; it bounds the loops that read the numbered columns l1,
        // l2 and s1, s2. Null means no layers.
        const int strati = int(CelesteRetiNumero(*q, "n"));
        // The material of layer k, shared by equal layers of any pipe or duct.
        auto materiale = [&](int k) {
            IXMLNodePtr m;
            // Density and type are constants, so the lamda value alone decides whether a layer
            // reuses a material. Thickness is not part of the match and is stored with the duct or
            // the layer instead.
            FindOrAddItem(isolanti, {"lamda", "densita", "tipo"},
                          {Variant(CelesteRetiNumero(*q, "l" + std::to_string(k))), Variant(10000), Variant(4)}, m,
                          -1, "Isolante " + std::to_string(isolanti->GetChildCount() + 1), "isolante_tubazione");
            return m;
        };
        IXMLNodePtr r;
        if (aria) {
            AddListItem(Lista("elenco_canali"), "canale", r, idTubo, nome);
            r->AddChild("IDImpianto")->SetAsInteger(PlantID);
            r->AddChild("IDcanale_padre")->SetAsInteger(padre);
            r->AddChild("IDzona_servita")->SetAsInteger(0);
            r->AddChild("rete")->SetAsInteger(FlowDirection);
            // A non-zero Forma is written as a rectangular section with diameter 0, and zero or
            // null as a round one with sides 0. Sides are multiplied by ten: an a of 30 becomes
            // 300.
            if (int(CelesteRetiNumero(*q, "Forma")) != 0) {
                r->AddChild("base")->SetAsFloat(CelesteRetiNumero(*q, "a") * 10);
                r->AddChild("altezza")->SetAsFloat(CelesteRetiNumero(*q, "b") * 10);
                r->AddChild("diametro")->SetAsFloat(0.0);
            } else {
                r->AddChild("base")->SetAsFloat(0.0);
                r->AddChild("altezza")->SetAsFloat(0.0);
                // Divided, as the regional format takes it.
                r->AddChild("diametro")->SetAsFloat(CelesteRetiNumero(*q, "d") / 10);
            }
            r->AddChild("lunghezza")->SetAsFloat(CelesteRetiNumero(*q, "l"));
            // Created empty here to hold its place among the child elements; the value is set once
            // the layers have been gone through.
            const IXMLNodePtr isolante = r->AddChild("IDIsolante");
            r->AddChild("spessore")->SetAsFloat(CelesteRetiNumero(*q, "s1") * 10);
            r->AddChild("alfa")->SetAsFloat(0.0);
            const bool interna = !q->FieldByName("Interna").IsNull() && q->FieldByName("Interna").AsBoolean();
            // A duct not marked as internal gets 1, and a null Interna counts as not marked. An
            // internal one gets 2 only in a known, unheated zone: zone 7 with Riscaldata false
            // gives 2, while a null zone or a heated one gives 0.
            r->AddChild("passaggio")->SetAsInteger(!interna ? 1 : (!zonaNulla && idZona != 0 && !riscaldata ? 2 : 0));
            r->AddChild("IDzona_passaggio")->SetAsInteger(idZona);
            r->AddChild("adduttanza_superficie_esterna")->SetAsFloat(10.0);
            // A duct without insulation names no material.
            int ultimo = 0;
            for (int k = 1; k <= strati; ++k) ultimo = CelesteRetiID(materiale(k));
            isolante->SetAsInteger(ultimo);
        } else {
            AddListItem(Lista("elenco_tubi_distribuzione_secondaria"), "ramo", r, idTubo, nome);
            r->AddChild("IDImpianto")->SetAsInteger(PlantID);
            r->AddChild("IDtubo_padre")->SetAsInteger(padre);
            r->AddChild("IDzona_servita")->SetAsInteger(0);
            r->AddChild("rete")->SetAsInteger(Service == 1 && Primary ? 5 : 0);
            switch (int(CelesteRetiNumero(*q, "TipoTubazione"))) {
            case 0:
                // Tested in this order: no zone gives 1, zone 0 gives 3, a heated zone 0, an
                // unheated one 2. The null test must come first, since idZona is 0 in that case
                // too.
                r->AddChild("passaggio")->SetAsInteger(zonaNulla ? 1 : idZona == 0 ? 3 : riscaldata ? 0 : 2);
                r->AddChild("IDzona_passaggio")->SetAsInteger(idZona);
                r->AddChild("posa")->SetAsInteger(0);
                r->AddChild("profondita_interramento")->SetAsFloat(0.0);
                break;
            case 1: {
                const int p = CelestePassaggioIncassato(int(CelesteRetiNumero(*q, "Ubicazione")));
                // For a location outside 1 to 4 the element is left out altogether rather than
                // written as 0, which is a code of its own in the case above.
                if (p) r->AddChild("passaggio")->SetAsInteger(p);
                r->AddChild("IDzona_passaggio")->SetAsInteger(idZona);
                r->AddChild("posa")->SetAsInteger(1);
                r->AddChild("profondita_interramento")->SetAsFloat(0.0);
                break;
            }
            case 2:
                r->AddChild("passaggio")->SetAsInteger(4);
                r->AddChild("IDzona_passaggio")->SetAsInteger(idZona);
                r->AddChild("posa")->SetAsInteger(2);
                r->AddChild("profondita_interramento")->SetAsFloat(CelesteRetiNumero(*q, "z"));
                break;
            default: break;
            }
            r->AddChild("lunghezza")->SetAsFloat(CelesteRetiNumero(*q, "l"));
            // Each pipe gets its own pipe, insulation and range items even when another pipe is
            // identical; only the materials are shared. The layers hang from the range, and the
            // range from the insulation.
            const IXMLNodePtr tubazione = CelesteRetiVoce(Lista("dati_tubazioni"), "tubazione", "Dati tubazione ");
            const IXMLNodePtr isolamento =
                CelesteRetiVoce(Lista("dati_isolamenti_tubazioni"), "isolamento_tubazione", "Isolamento ");
            const IXMLNodePtr range =
                CelesteRetiVoce(Lista("dati_range_isolamenti_tubazioni"), "range_isolamento_tubazione", "Range strato ");
            range->AddChild("IDIsolamentotubazione")->SetAsInteger(CelesteRetiID(isolamento));
            double spessore = 0;
            const IXMLNodePtr stratiLista = Lista("dati_strati_isolamenti_tubazioni");
            for (int k = 1; k <= strati; ++k) {
                const int m = CelesteRetiID(materiale(k));
                const IXMLNodePtr s = CelesteRetiVoce(stratiLista, "strato_isolamento_tubazione", "Strato ");
                s->AddChild("IDRangeIsolamentotubazione")->SetAsInteger(CelesteRetiID(range));
                s->AddChild("IDIsolantetubazione")->SetAsInteger(m);
                const IXMLNodePtr sp = s->AddChild("spessore");
                sp->SetAsFloat(CelesteRetiNumero(*q, "s" + std::to_string(k)) * 10);
                // The total is the sum of the thicknesses as written.
                spessore += sp->GetAsFloat();
            }
            const double d = CelesteRetiNumero(*q, "d") * 10;
            range->AddChild("da_diametro")->SetAsFloat(d);
            const IXMLNodePtr a = range->AddChild("a_diametro");
            // Insulation lies on both sides of the pipe, hence twice the thickness. With d 2 and
            // layers of 1 and 0.5, the range runs from 20 to 20 + 2 * 15 = 50.
            a->SetAsFloat(d + 2 * spessore);
            tubazione->AddChild("IDIsolamentotubazione")->SetAsInteger(CelesteRetiID(isolamento));
            const IXMLNodePtr classe = CelesteRetiVoce(Lista("dati_classi_diametro_tubazioni"), "classe_diametro",
                                                       "Classe diametro ");
            tubazione->AddChild("IDClassediametro")->SetAsInteger(CelesteRetiID(classe));
            const IXMLNodePtr diametro = CelesteRetiVoce(Lista("dati_diametri_tubazioni"), "diametro", "Diametro ");
            diametro->AddChild("IDClassediametro")->SetAsInteger(CelesteRetiID(classe));
            diametro->AddChild("diametro_interno")->SetAsFloat(d);
            diametro->AddChild("spessore")->SetAsFloat(spessore);
            const bool doppia = !q->FieldByName("Doppia").IsNull() && q->FieldByName("Doppia").AsBoolean();
            // The spacing E less one insulated diameter: E 12 with an outer diameter of 50 gives
            // 120 - 50 = 70. Single pipes get 0.
            tubazione->AddChild("distanza_tubazioni")
                ->SetAsFloat(doppia ? CelesteRetiNumero(*q, "E") * 10 - a->GetAsFloat() : 0.0);
            tubazione->AddChild("doppia_tubazione")->SetAsBoolean(doppia);
            r->AddChild("IDTubazione")->SetAsInteger(CelesteRetiID(tubazione));
            r->AddChild("IDDiametro")->SetAsInteger(CelesteRetiID(diametro));
        }
        padre = idTubo;
    }

    // This has to follow the loop, because the terminal hangs from the last run written. The
    // nested call returns from its terminal branch, so the recursion goes one level deep and
    // DistributionID can be passed as 0.
    if (BySystem) {
        WriteDistributionNetwork(padre, OwnerID, true, true, 0, ServedZoneID, FlowDirection, PlantID, Primary, Fluid,
                                 Service);
    } else {
        // Remembers the last run under plant, distribution and flow direction. Primary networks
        // use 0 for the distribution, so a plant can have one of them per direction. A key already
        // present keeps its first value and raises the warning, by which time the runs of this
        // call are already in the document.
        const auto chiave = TDictionaryKeyTubiFoglia::Create(PlantID, Primary ? 0 : DistributionID, FlowDirection);
        if (!DizionarioTubiFoglia.emplace(chiave, padre).second)
            throw EWarning("Rete di distribuzione duplicata nel file della Liguria (impianto " +
                           std::to_string(PlantID) + ").");
    }
    return padre;
}

}  // namespace kelvo::certificates
