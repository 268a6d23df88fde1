// The plant document for the plant-design program: the heating plants with
// the emitters and rooms of the zones they heat, and the floors with their
// background drawings as DXF files in the temporary folder.

#include "exchange/ClipboardInpExp.h"

#include "cad/DxfWriter.h"
#include "document/dmDocument.h"
#include "exchange/ClipboardUtils.h"
#include "layout/KelvoBackground.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace kelvo::exchange {

namespace esportazione_impianti {

// Heating is the only service the plant-design program takes.
constexpr int kServizioRiscaldamento = 0;

// Null and empty values both become empty text, so an attribute can be written without a test at
// each call.
std::string Testo(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// Adds the rooms of one zone to a list that belongs to the plant, so rooms of several zones stand
// side by side and each repeats the name of its unit in "sub". The inner join leaves out a room
// that has no tree node.
void Locali(document::TDocument &Document, int Zona, const std::string &Sub, const IXMLNodePtr &Locali)
{
    auto q = db::NewSQLQuery(Document.Connection,
                             // The columns by name: a rooms table may keep a column Nome of its own.
                             "SELECT Stanze.ID, Stanze.PotenzaInvernale, Stanze.PotenzaEstiva, Stanze.Area, Tree.Nome AS "
                             "NomeAlbero FROM Stanze INNER JOIN Tree ON Tree.ID = Stanze.ID "
                             "WHERE Stanze.ParentID = ?",
                             Zona);
    for (q->Open(); !q->Eof(); q->Next()) {
        const IXMLNodePtr l = Locali->AddChild("locale");
        l->AddAttribute("id")->SetAsInteger(db::VarToIntZero(q->FieldByName("ID").Value()));
        l->AddAttribute("desc")->SetAsString(Testo(q->FieldByName("NomeAlbero").Value()));
        l->AddAttribute("sub")->SetAsString(Sub);
        l->AddChild("potinv")->SetAsFloat(db::VarToFloatZero(q->FieldByName("PotenzaInvernale").Value()));
        l->AddChild("potest")->SetAsFloat(db::VarToFloatZero(q->FieldByName("PotenzaEstiva").Value()));
        l->AddChild("suputil")->SetAsFloat(db::VarToFloatZero(q->FieldByName("Area").Value()));
    }
}

void Reti(document::TDocument &Document, const IXMLNodePtr &Reti)
{
    // The condition tests one bit of TipoSistema: an integer division by 2^service moves the bit
    // to the end and MOD 2 reads it. For heating, service 0, the divisor is 1, so a TipoSistema of
    // 3 gives 3 MOD 2 = 1 and the plant is taken, while 2 gives 0 and it is left out.
    auto centrali = db::NewSQLQuery(Document.Connection,
                                    "SELECT CentraliTermiche.ID, CentraliTermiche.TipoSistema, Tree.Nome AS NomeAlbero FROM "
                                    "CentraliTermiche "
                                    "INNER JOIN Tree ON Tree.ID = CentraliTermiche.ID "
                                    "WHERE ((CentraliTermiche.TipoSistema \\ (2^?)) MOD 2) <> 0",
                                    kServizioRiscaldamento);
    for (centrali->Open(); !centrali->Eof(); centrali->Next()) {
        const int centrale = db::VarToIntZero(centrali->FieldByName("ID").Value());
        const IXMLNodePtr rete = Reti->AddChild("rete");
        // The id written out is the plant's name in the tree; its numeric ID serves only the
        // queries below.
        rete->AddAttribute("id")->SetAsString(Testo(centrali->FieldByName("NomeAlbero").Value()));
        const IXMLNodePtr terminali = rete->AddChild("terminali");
        const IXMLNodePtr locali = rete->AddChild("locali");
        // The link between zone and plant has a service mask of its own, tested in the same way. A
        // zone tied to a heating plant is thus still left out if this link does not include
        // heating. A zone linked to two heating plants appears under both.
        auto zone = db::NewSQLQuery(Document.Connection,
                                    "SELECT ID, IDZona FROM Zone_Centrali WHERE IDCentrale = ? AND "
                                    "((Servizi \\ (2^?)) MOD 2) <> 0",
                                    Variant::Array({centrale, kServizioRiscaldamento}));
        for (zone->Open(); !zone->Eof(); zone->Next()) {
            const int zona = db::VarToIntZero(zone->FieldByName("IDZona").Value());
            // The unit is the zone's parent in the tree. Its name is looked up once per zone here
            // and handed on, instead of once for each room.
            const std::string sub = Testo(db::LookupValue(
                Document.Connection,
                "SELECT TOP 1 Tree.Nome FROM Tree INNER JOIN [Zone] ON Tree.ID = [Zone].ParentID WHERE [Zone].ID = ?",
                zona));
            // One emitter element is written per heating row in Distribuzione, not per system: a
            // system with two such rows gives two elements, and one with none gives nothing. The
            // elements carry no zone, since they are gathered for the plant as a whole.
            auto sistemi = db::NewSQLQuery(
                Document.Connection,
                "SELECT Zone_Sistemi.TerminaliIndex, Distribuzione.Tf, Distribuzione.Tr FROM Zone_Sistemi "
                "INNER JOIN Distribuzione ON Zone_Sistemi.ID = Distribuzione.IDSistema "
                "WHERE Zone_Sistemi.ParentID = ? AND Distribuzione.Servizio = ?",
                Variant::Array({zona, kServizioRiscaldamento}));
            for (sistemi->Open(); !sistemi->Eof(); sistemi->Next()) {
                const IXMLNodePtr t = terminali->AddChild("terminale");
                t->AddAttribute("tipo")->SetAsInteger(db::VarToIntZero(sistemi->FieldByName("TerminaliIndex").Value()));
                t->AddAttribute("tmand")->SetAsFloat(db::VarToFloatZero(sistemi->FieldByName("Tf").Value()));
                t->AddAttribute("trit")->SetAsFloat(db::VarToFloatZero(sistemi->FieldByName("Tr").Value()));
            }
            Locali(Document, zona, sub, locali);
        }
    }
}

// The background's lines as a DXF file in the temporary folder, registered to
// live until the program ends; empty when the background has no line.
std::string FileDxf(const layout::model::TBackground &Sfondo)
{
    if (Sfondo.Lines.empty()) return {};
    cad::TDxfWriter dxf(cad::dxf_R2000);
    // Both ends of a line are multiplied by the background's scale and laid at height 0: with a
    // scale of 0.5, a line from (2, 3) to (4, 3) is drawn from (1, 1.5) to (2, 1.5).
    const double s = Sfondo.Scale;
    for (const layout::model::TBackgroundLine &l : Sfondo.Lines)
        dxf.AddLine({l.X1 * s, l.Y1 * s, 0}, {l.X2 * s, l.Y2 * s, 0});
    const std::string path = NewTempFileName();
    std::string errore;
    if (!dxf.SaveToFile(path, &errore)) {
        std::error_code ec;
        // The error code overload does not throw for a failed removal, so the write error below is
        // the one reported. That exception ends the whole export, not just this floor.
        std::filesystem::remove(path, ec);
        throw EInOutError("Impossibile scrivere il disegno di sfondo " + path + ": " + errore, EIO);
    }
    // Registration comes only after a successful write, as the failure path has removed its own
    // file. The file has to outlast this call because the exchange document holds just its path.
    RegisterTempFile(path);
    return path;
}

void Piani(document::TDocument &Document, const IXMLNodePtr &Piani)
{
    db::TDataSet &ds = Document.Disegno_DatiGenerali;
    // Without drawing data the function leaves quietly and the floors element stays empty, so the
    // plants can still be exported.
    if (!ds.Active() || ds.IsEmpty()) return;
    const Bytes dati = ds.FieldByName("Data").AsBytes();
    const std::string testo(dati.begin(), dati.end());
    // Content made only of blanks counts as no drawing and must not reach the XML loader, which is
    // given the text as it stands.
    if (testo.find_first_not_of(" \t\r\n") == std::string::npos) return;
    TXMLDocument disegno;
    disegno.RootName = "Layout";
    std::istringstream in(testo);
    disegno.LoadFromStream(in);
    const IXMLNodePtr piani = disegno.EnsureRoot()->FindChild("Piani");
    if (!piani) return;
    for (int i = 0; i < piani->GetChildCount(); ++i) {
        const IXMLNodePtr p = piani->GetChild(i);
        // Other children of Piani are passed over, so only Piano elements produce a floor.
        if (p->GetName() != "Piano") continue;
        const IXMLNodePtr piano = Piani->AddChild("piano");
        const IXMLNodePtr descrizione = p->FindChild("Descrizione");
        piano->AddAttribute("desc")->SetAsString(descrizione ? descrizione->GetText() : std::string());
        const IXMLNodePtr sfondo = p->FindChild("Background");
        // The floor has already been added with its description by now, so one without a
        // background is still listed, only without a drawing. The same goes for a background that
        // has no lines.
        if (!sfondo) continue;
        layout::model::TBackground background;
        background.LoadFromStream(layout::model::BackgroundTextToStream(sfondo->GetText()));
        const std::string path = FileDxf(background);
        if (!path.empty()) piano->AddChild("dxf")->SetAsString(path);
    }
}

} // namespace esportazione_impianti

TPlantExchangeExport::TPlantExchangeExport(document::TDocument &Document) : Document_(Document) {}

// Both sections are created before they are filled, so they are present and in this order even
// when there are no plants or floors. Building is not free of side effects: each background with
// lines leaves a DXF file in the temporary folder.
std::unique_ptr<TXMLDocument> TPlantExchangeExport::BuildDocument()
{
    auto xml = CreateExchangeDocument("Frescal.Impianto");
    const IXMLNodePtr radice = xml->EnsureRoot();
    const IXMLNodePtr reti = radice->AddChild("reti");
    const IXMLNodePtr piani = radice->AddChild("piani");
    esportazione_impianti::Reti(Document_, reti);
    esportazione_impianti::Piani(Document_, piani);
    return xml;
}

// The result is true whenever the call returns; failures arrive as exceptions. The document is
// complete before the copy starts, so an error while building leaves the clipboard as it was.
bool TPlantExchangeExport::ExportPlantsToClipboard()
{
    auto xml = BuildDocument();
    CopyXMLToClipboard(*xml);
    return true;
}

} // namespace kelvo::exchange
