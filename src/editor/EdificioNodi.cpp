/*
 * Answers what the project tree needs to know about a node kind by looking it up in one constant
 * table ordered by kind number. TipoNodo is the single way into that table; visibility, icon and
 * detail dataset all start from it and each handle a kind that is not found. Visibility takes two
 * steps: ContestoVisibilita reads the document once into a plain struct, and NodoVisibile then
 * applies the kind's rule to that struct without touching the document. The remaining functions
 * decide from the kind numbers alone, so a new kind may need a change there as well as a table
 * row.
 */
#include "editor/EdificioNodi.h"

#include "document/dmDocument.h"
#include "lib/util/Exceptions.h"

#include <algorithm>

namespace kelvo::editor {

namespace {
using R = TRegolaVisibilita;

// Kind 137 ("Verifiche conto termico") would follow a third bit of
// TipoVerifica, but the general data define only bit 0 ("Legge 10") and bit 1
// ("Detrazioni fiscali 65%") and no option ever sets a third one: the node
// stays hidden rather than depend on a value nothing writes.
const std::vector<TTipoNodo> kTipi = {
    {1, "Pratica energetica", "", "", 0, R::Sempre},
    {50, "Struttura opaca", "Strutture", "TEdificioStrutturaFrame", 16, R::Sempre},
    {51, "Porta", "Strutture", "TEdificioStrutturaFrame", 19, R::Sempre},
    {52, "Vetrata", "Vetrate", "TEdificioVetrataFrame", 20, R::Sempre},
    {53, "Finestra", "Finestre", "TEdificioFinestraFrame", 21, R::Sempre},
    {54, "Ponte termico", "PontiTermici", "TEdificioPonteFrame", 18, R::Sempre},
    {55, "Generatore termico", "GeneratoriTermici", "TGeneratoreFrame", 15, R::Sempre},
    {56, "Accumulatore", "Accumuli", "TEdificioAccumuloFrame", 22, R::Sempre},
    {57, "Generatore elettrico", "GeneratoriElettrici", "TGeneratoreEnergiaElettricaFrameBase", 27, R::Sempre},
    {100, "Dati generali", "DatiGenerali", "", 0, R::Sempre},
    {101, "Informazioni generali", "DatiGenerali", "TEdificioInfGeneraliFrame", 4, R::Sempre},
    {102, "Dati climatici", "DatiGenerali", "TEdificioDatiClimaticiFrame", 4, R::Sempre},
    {103, "Metodo di calcolo", "DatiGenerali", "TEdificioMetodoCalcoloFrame", 4, R::Sempre},
    {104, "Caratteristiche edificio", "DatiGenerali", "TEdificioCarattEdificioFrame", 4, R::Sempre},
    {105, "Fattori tipologici", "DatiGenerali", "TEdificioFattoriTipologiciFrame", 4, R::FattoriTipologici},
    {106, "Soggetti", "DatiGenerali", "TEdificioSoggettiFrame", 4, R::Legge10},
    {107, "Strutture", "", "", 0, R::Sempre},
    {108, "Pareti", "", "", 2, R::Sempre},
    {109, "Solai", "", "", 2, R::Sempre},
    {110, "Vetrate", "", "", 2, R::Sempre},
    {111, "Ponti termici", "", "", 2, R::Sempre},
    {112, "Porte", "", "", 2, R::Sempre},
    {113, "Finestre", "", "", 2, R::Sempre},
    {114, "Centrali elettriche", "", "", 0, R::Sempre},
    {115, "Centrale elettrica", "CentraliElettriche", "TEdificioCentraleElettricaFrame", 26, R::Sempre},
    {116, "Centrali termiche", "", "", 0, R::Sempre},
    {117, "Centrale termica", "CentraliTermiche", "TEdificioCentraleTermicaFrame", 14, R::Sempre},
    {118, "Accumuli", "", "", 2, R::Sempre},
    {119, "Edifici", "", "", 0, R::Sempre},
    {120, "Edificio", "Edifici", "TEdificioEdificioFrame", 5, R::Sempre},
    {121, "Zone termiche non calcolate", "", "", 8, R::Sempre},
    {122, "Zona termica non riscaldata", "Zone", "TEdificioZonaNonCalcolataFrame", 13, R::Sempre},
    {123, "Locale non riscaldato", "Stanze", "TEdificioLocaleNonRiscaldatoFrame", 12, R::NonCAD},
    {124, "Subalterno", "Subalterni", "TEdificioSubalternoFrame", 6, R::Sempre},
    {125, "Zona termica riscaldata", "Zone", "TEdificioZonaFrame", 10, R::Sempre},
    {126, "Locale riscaldato", "Stanze", "TEdificioLocaleRiscaldatoFrame", 11, R::NonCAD},
    {127, "Struttura del locale", "Stanze_Strutture", "TStanzaStruttura", 16, R::Sempre},
    {129, "Porta del locale", "Stanze_Strutture_Serramenti", "TStanzaPorta", 19, R::Sempre},
    {130, "Finestra del locale", "Stanze_Strutture_Serramenti", "TStanzaFinestra", 21, R::Sempre},
    {131, "Ponte termico del locale", "Stanze_Strutture_Ponti", "TStanzaPonte", 18, R::Sempre},
    {132, "Layout", "", "TEdificioLayoutFrame", 23, R::SoloCAD},
    {133, "Calcolo edificio", "", "", 0, R::Sempre},
    {134, "Calcolo", "DatiGenerali", "TEdificioCalcoloFrame", 24, R::Sempre},
    {135, "Verifiche legge 10", "DatiGenerali", "TEdificioVerificheFrame", 25, R::Legge10},
    {136, "Verifiche riqualificazione", "DatiGenerali", "TEdificioVerificheRiqualificazioneFrame", 25,
     R::Riqualificazione},
    {137, "Verifiche conto termico", "DatiGenerali", "TEdificioVerificheFrame", 25, R::Mai},
    {138, "Dati descrittivi", "", "", 0, R::Legge10},
    {139, "Dati descrittivi", "DatiGenerali", "TEdificioDatiDescrittiviFrame", 4, R::Legge10PrimaDM2015},
    {140, "Fonti rinnovabili", "Memo", "TEdificioFontiFrame", 4, R::Legge10PrimaDM2015},
    {141, "Deroghe", "Memo", "TEdificioDerogheFrame", 4, R::Legge10PrimaDM2015},
    {142, "Allegati", "Memo", "TEdificioAllegatiFrame", 4, R::Legge10PrimaDM2015},
    {143, "Dichiarazione di rispondenza", "DatiGenerali", "TEdificioRispondenzaFrame", 4, R::Sempre},
    {144, "Documentazione", "", "", 0, R::Mai},
    {145, "Anagrafica documenti", "DatiGenerali", "TEdificioAnagraficaDocumentiFrame", 4, R::Sempre},
    // The statement's node is where its text is edited: the template files no
    // separate text node under it.
    {147, "Asseverazione", "Asseverazioni", "TTestoFrame", 5, R::Sempre},
    {148, "Testo dell'asseverazione", "", "TTestoFrame", 4, R::Sempre},
    {149, "Certificazione", "Certificazioni", "TEdificioCertificazioneFrame", 28, R::Sempre},
    {150, "Diagnosi energetica", "DatiGenerali", "TEdificioDiagnosiFrame", 25, R::Diagnosi},
    {151, "Edificio di riferimento requisiti", "DatiGenerali", "TEdificioCalcoloFrame", 24, R::SoloDM2015},
    {152, "Fatture e bollette", "Subalterni", "TEdificioFattureFrame", 29, R::Diagnosi},
    {153, "Calcolo diagnosi", "DatiGenerali", "TEdificioCalcoloFrame", 24, R::Diagnosi},
    {154, "Edificio di riferimento standard", "DatiGenerali", "TEdificioCalcoloFrame", 24, R::SoloDM2015},
};
} // namespace

const std::vector<TTipoNodo> &TipiNodo() { return kTipi; }

// Binary search, so the rows of kTipi must stay in ascending order of Tipo; a row out of place
// could make its own kind, or others, impossible to find.
const TTipoNodo *TipoNodo(int tipo)
{
    auto it = std::lower_bound(kTipi.begin(), kTipi.end(), tipo,
                               [](const TTipoNodo &t, int k) { return t.Tipo < k; });
    // lower_bound stops at the first kind not less than the one asked, so equality still has to be
    // tested. Asking for 128, which has no row, lands on 129 and gives nullptr.
    return it != kTipi.end() && it->Tipo == tipo ? &*it : nullptr;
}

// Takes a snapshot: later changes to the document do not reach the returned struct, so it has to
// be built again after the general data change.
TContestoVisibilita ContestoVisibilita(document::TDocument &Document)
{
    TContestoVisibilita c;
    c.CAD = Document.IsCAD();
    c.TipoVerifica = Document.GetTipoVerifica();
    c.TipoCalcolo = Document.GetTipoCalcolo();
    try {
        // A null engine leaves DM2015 at its default, false. Only EWarning is absorbed below; any
        // other exception reaches the caller.
        if (auto engine = Document.NewEngine()) c.DM2015 = engine->IsDM2015();
    } catch (const EWarning &) {
        // A method whose engine class the program lacks: its pages stay as
        // before the 2015 rules; the calculation says why it cannot run.
        c.DM2015 = false;
    }
    return c;
}

// Combines the kind's rule with the snapshot. With TipoVerifica 1, TipoCalcolo 0 and the 2015
// rules, kind 106 is shown while 105 and 139 are hidden; setting bit 0 of TipoCalcolo brings 105
// back, because that bit alone is enough for its rule.
bool NodoVisibile(int Tipo, const TContestoVisibilita &c)
{
    const TTipoNodo *t = TipoNodo(Tipo);
    // A kind the table does not know is shown: nothing is hidden by accident.
    if (!t) return true;
    // The two fields are bit masks, so a single bit is tested rather than the whole value:
    // TipoVerifica 3 satisfies both the Legge10 and the Riqualificazione rule.
    const bool legge10 = (c.TipoVerifica & 1) != 0;
    const bool diagnosi = (c.TipoCalcolo & 1) != 0;
    switch (t->Visibilita) {
    case R::Sempre: return true;
    case R::Mai: return false;
    case R::NonCAD: return !c.CAD;
    case R::SoloCAD: return c.CAD;
    case R::FattoriTipologici: return diagnosi || (legge10 && !c.DM2015);
    case R::Legge10: return legge10;
    case R::Riqualificazione: return (c.TipoVerifica & 2) != 0;
    case R::Legge10PrimaDM2015: return legge10 && !c.DM2015;
    case R::Diagnosi: return diagnosi;
    case R::SoloDM2015: return c.DM2015;
    }
    // Reached only by a rule value without a case above; such a node is shown, as an unknown kind
    // is.
    return true;
}

// The empty page and dataset tell a pure folder from a hidden page. Kind 144 qualifies; 137 is
// never shown either but has a page and a dataset, so it does not. An unknown kind gives false.
bool FigliNelPadre(int Tipo)
{
    const TTipoNodo *t = TipoNodo(Tipo);
    return t && t->Visibilita == R::Mai && !*t->Pagina && !*t->DataSet;
}

int IconaNodo(int Tipo, int TipologiaStruttura, bool Espanso)
{
    const TTipoNodo *t = TipoNodo(Tipo);
    int icona = t ? t->Icona : 0;
    // Overrides the table's icon for these two kinds. Tipologia 2 to 6 gives 17; everything else
    // gives 16, including -1 for an unknown structure.
    if (Tipo == 50 || Tipo == 127) icona = TipologiaStruttura >= 2 && TipologiaStruttura <= 6 ? 17 : 16;
    // Only the icons 0, 2, 6 and 8 are followed by an expanded variant, so an expanded kind 124
    // goes from 6 to 7 while icon 16 stays as it is. An unknown kind starts at 0 and therefore
    // behaves like a plain folder.
    if (Espanso && (icona == 0 || icona == 2 || icona == 6 || icona == 8)) ++icona;
    return icona;
}

// Matches the table's dataset text against the Name of each dataset listed here. A dataset named
// in a new table row must also be added to this array, otherwise the result is nullptr, just as
// for a kind without a detail row. The dataset remains the document's.
db::TDataSet *DataSetDelTipo(document::TDocument &d, int Tipo)
{
    const TTipoNodo *t = TipoNodo(Tipo);
    if (!t || !*t->DataSet) return nullptr;
    const std::string n = t->DataSet;
    db::TDataSet *const tabella[] = {
        &d.Strutture, &d.Vetrate, &d.Finestre, &d.PontiTermici, &d.GeneratoriTermici, &d.Accumuli,
        &d.GeneratoriElettrici, &d.DatiGenerali, &d.CentraliElettriche, &d.CentraliTermiche, &d.Edifici, &d.Zone,
        &d.Stanze, &d.Subalterni, &d.Stanze_Strutture, &d.Stanze_Strutture_Serramenti, &d.Stanze_Strutture_Ponti,
        &d.Memo, &d.Asseverazioni, &d.Certificazioni,
    };
    for (db::TDataSet *ds : tabella)
        if (ds->Name() == n) return ds;
    return nullptr;
}

// The order of the arguments matters. A room structure matches a catalogue structure (127 with
// 50), and a room door matches a catalogue window (129 with 53), but 50 with 127 and 53 with 129
// do not match. Kinds outside the three groups give false even against themselves.
bool StessoTipoNodo(int a, int b)
{
    if ((a >= 50 && a <= 57) || a == 120 || a == 124 || a == 125 || a == 149) return a == b;
    if (a == 127) return b == 127 || b == 50;
    if (a == 129 || a == 130 || a == 131)
        return b == 51 || b == 53 || b == 54 || b == 129 || b == 130 || b == 131;
    return false;
}

bool NomeUnicoTraFratelli(int Tipo) { return Tipo != 122 && Tipo != 124 && Tipo != 125; }

// The condition for zones has an OR at its top level, so a caller that joins it with AND must put
// it in parentheses; without them every node of kind 122 would be selected whatever the other
// condition says.
std::string FiltroTipoNodo(int Tipo)
{
    if (Tipo == 122 || Tipo == 125) return "(Tipo = 125) OR (Tipo = 122)";
    return "Tipo = " + std::to_string(Tipo);
}

// The level and parent tests come first and apply to every kind; the list below then holds back
// single kinds that could otherwise be moved at level 2 or deeper.
bool NodoTrascinabile(int Tipo, int Livello, int TipoPadre)
{
    if (Livello < 2 || TipoPadre == 100 || TipoPadre == 107) return false;
    return Tipo != 118 && Tipo != 121 && Tipo != 134 && Tipo != 151 && Tipo != 154;
}

// The ranges leave out 128, which is not in the table, and the folders: 116 gives false, while
// 117, the plant inside it, gives true.
bool TipoElemento(int t)
{
    return (t >= 50 && t <= 57) || t == 115 || t == 117 || t == 120 || (t >= 122 && t <= 127) ||
           (t >= 129 && t <= 131) || t == 149;
}

} // namespace kelvo::editor
