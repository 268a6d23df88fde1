/*
 * Prints the SACE additional data by way of XML: the regional exporter writes the data into a
 * scratch document, which is then read back into template variables and six in-memory tables. The
 * table structure is created on construction, so the columns exist before rows are added. Texts
 * that the XML holds as codes or IDs come from reader functions, which query the document and two
 * archives. Once the tables are filled the XML is dropped and the template runs over them. Absent
 * elements mostly turn into blanks or defaults instead of errors.
 */
#include "dmStampaDatiAggiuntiviSACE.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/emiliaromagna/DatiAggiuntiviSACEEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"

namespace kelvo::certificates {

// Codes 1 to 8 are compass points; 0, 9 and numbers outside the table give a dash. Since a missing
// element is read as 0, it prints a dash too.
std::string OrientamentoSACE(int Codice)
{
    static const char *o[] = {"-", "S", "W", "N", "E", "SE", "NE", "SW", "NW", "-"};
    return Codice >= 0 && Codice <= 9 ? o[Codice] : "-";
}

// Codes without a text here, 1 and 2 included, give an empty string.
std::string RegolazioneSACE(int Codice)
{
    switch (Codice) {
    case 3: return "Climatica";
    case 4: return "Climatica/Ambiente";
    case 5: return "Climatica/Zona";
    default: return {};
    }
}

// Goes from a register code back to a description. Several emission types share a code, so the
// first match in table order decides: code 7 first occurs at position 5 and gives "Bocchette",
// never the later types with the same code. Codes absent from the table, such as 2, give an empty
// text.
std::string EmissioneSACE(int Codice)
{
    static const char *descrizioni[] = {"Radiatori",       "Radiatori",       "Ventilconvettori",
                                        "Termoconvettori", "Bocchette",       "Generatore d'aria calda",
                                        "Generatore d'aria calda", "Aerotermi ad acqua", "Strisce radianti",
                                        "Riscaldatore ad infrarossi", "Pannelli radianti", "Pannelli radianti",
                                        "Pannelli radianti", "Pannelli radianti"};
    // The register code of each heating emission type, custom first.
    static const int codici[] = {1, 1, 1, 5, 6, 7, 7, 7, 7, 1, 1, 4, 4, 4, 4};
    // Position 0 is the custom type and has no description, hence the start at 1 and the index t -
    // 1. The two arrays must keep this offset: 15 codes beside 14 descriptions.
    for (int t = 1; t < 15; ++t)
        if (codici[t] == Codice) return descrizioni[t - 1];
    return {};
}

namespace datiaggiuntivisace_detail {

// Defines a table from a literal list: every column is text, so the rows hold values already
// formatted. Fields are created before Open, which makes the table ready for rows.
void CampiSACE(framework::TMemData &D, const char *Nome, std::initializer_list<std::pair<std::string, int>> Campi)
{
    D.SetName(Nome);
    for (const auto &[n, l] : Campi) D.CreateField(n, db::FieldType::String, l);
    D.Open();
}

// Twelve text columns of width 20, numbered from 1: the prefix "DT" gives DT1 to DT12. The row
// code builds the same names, so the numbering has to match.
std::vector<std::pair<std::string, int>> MesiCampi(const char *Prefisso)
{
    std::vector<std::pair<std::string, int>> r;
    for (int m = 1; m <= 12; ++m) r.emplace_back(Prefisso + std::to_string(m), 20);
    return r;
}

// The same for lists put together at run time, which the tables with monthly columns need.
void CampiSACE(framework::TMemData &D, const char *Nome, const std::vector<std::pair<std::string, int>> &Campi)
{
    D.SetName(Nome);
    for (const auto &[n, l] : Campi) D.CreateField(n, db::FieldType::String, l);
    D.Open();
}

// The named child, case as in the file; nullptr when missing.
IXMLNodePtr FiglioSACE(const IXMLNodePtr &N, const std::string &Nome) { return N ? N->FindChild(Nome) : nullptr; }

// An absent element gives an empty text, not a formatted 0, so the print can show the difference
// between no value and zero.
std::string NumeroSACE(const IXMLNodePtr &N, const std::string &Nome, const char *Formato)
{
    const IXMLNodePtr c = FiglioSACE(N, Nome);
    return c ? reports::FormatFloatPattern(Formato, c->GetAsFloat()) : std::string();
}

std::string TestoSACE(const IXMLNodePtr &N, const std::string &Nome)
{
    const IXMLNodePtr c = FiglioSACE(N, Nome);
    return c ? c->GetText() : std::string();
}

// Absent reads as 0, so a caller for whom 0 and absent differ has to test for the child first.
int InteroSACE(const IXMLNodePtr &N, const std::string &Nome)
{
    const IXMLNodePtr c = FiglioSACE(N, Nome);
    return c ? c->GetAsInteger() : 0;
}

std::string MinuscoloSACE(std::string s)
{
    // tolower is undefined for negative values other than EOF, and char may be signed; the cast
    // keeps the bytes of accented letters in range.
    for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Appends a row, sets it and posts it; a failing row is cancelled.
template <class F>
void RigaSACE(framework::TMemData &D, F Riempi)
{
    D.Append();
    try {
        // The filler receives a setter that takes a column name and a text. It may return early:
        // the row is then posted with the columns set so far.
        Riempi([&](const std::string &Campo, const std::string &Valore) {
            D.FieldByName(Campo).SetValue(Variant(Valore));
        });
        D.Post();
    } catch (...) {
        // Cancelling first takes the table out of its append state, so the caller gets the
        // original exception with no half-filled row pending.
        D.Cancel();
        throw;
    }
}

}  // namespace datiaggiuntivisace_detail

using namespace datiaggiuntivisace_detail;

// The column names here must match those used when the rows are filled, since values are set by
// name. A new column needs both places.
TTabelleDatiAggiuntiviSACE::TTabelleDatiAggiuntiviSACE()
{
    CampiSACE(ChiusureOpache, "ChiusureOpache",
              {{"DESC_CHIUSURA", 128}, {"TIPO_CHIUSURA", 50}, {"TRASM_TERM_CHIUSURA", 20}, {"FAS", 20},
               {"ORIENT_CHIUSURA", 20}, {"SUPERFICIE_CHIUSURA", 20}, {"ESE_CHIUSURA", 20}, {"COLORE_CHIUSURA", 20}});
    CampiSACE(Finestre, "Finestre",
              {{"DESC_FIN", 128}, {"TIPO_FIN", 20}, {"TRASM_TERM_FIN", 20}, {"TRASM_RID_FIN", 20}, {"ORIENT_FIN", 20},
               {"SUP_FIN", 20}, {"FRT_FIN", 20}, {"EST_FIN", 20}, {"TES_FIN", 20}, {"FRS_FIN", 20}});
    {
        // The monthly columns sit between fixed ones, so the list is built step by step: six fixed
        // columns, ETA1 to ETA12, then the yield type.
        std::vector<std::pair<std::string, int>> c = {{"DESC_IMP", 128}, {"SIST_GEN", 100}, {"FONTE_ENERG", 50},
                                                      {"POT_GEN", 20},   {"POT_AUX", 20},   {"POT_REND_GEN", 50}};
        for (auto &m : MesiCampi("ETA")) c.push_back(m);
        c.emplace_back("TIPO_REND_GEN", 20);
        CampiSACE(Impianti, "Impianti", c);
    }
    {
        std::vector<std::pair<std::string, int>> c = {
            {"DESC_ZONA", 128}, {"DEST_USO", 100}, {"VOL_NETTO_ZONA", 20}, {"TREG_ZONA", 20}, {"TIPO_VENT", 20},
            {"NUM_RIC_ARIA", 20}, {"HVENT", 20}, {"APP_INT", 20}, {"FABBZONA_INV", 20}, {"FABGL", 20},
            {"TEMPEROG_ACS", 20}};
        // Three monthly families are woven in: DT for the hot water temperature rise, RR for
        // regulation and ED for distribution.
        for (auto &m : MesiCampi("DT")) c.push_back(m);
        c.emplace_back("FABB_UTIL_ACS", 20);
        c.emplace_back("TIPO_EMISS", 20);
        c.emplace_back("TIPO_REG", 20);
        for (auto &m : MesiCampi("RR")) c.push_back(m);
        c.emplace_back("TIPO_DISTR", 20);
        for (auto &m : MesiCampi("ED")) c.push_back(m);
        for (const char *n : {"TREG_RAFF", "ETA_EMISS", "SUP_NETTA_ZONA"}) c.emplace_back(n, 20);
        CampiSACE(Zone, "Zone", c);
    }
    // Links systems to zones by name, with both columns as wide as the descriptions they hold.
    CampiSACE(ZonaImpianto, "ZonaImpianto", {{"COPPIA_IMP", 128}, {"COPPIA_ZONA", 128}});
    CampiSACE(Mesi, "Mesi",
              {{"Nome", 20}, {"T", 20}, {"IS", 20}, {"IO", 20}, {"IN", 20}, {"IE", 20}, {"ISE", 20}, {"INE", 20},
               {"ISO", 20}, {"INO", 20}, {"IOR", 20}});
}

// Reads the tree R into the variables V and the tables T. Rows are only appended, so T should be
// empty on entry. A null R adds no rows and leaves most variables at their defaults. The readers
// in L may be unset; their texts then fall back to a blank, or to "Altro" for the generation
// system.
void RiempiDatiAggiuntiviSACE(const IXMLNodePtr &R, bool GenerazioneCombinata, const TLettoriDatiAggiuntiviSACE &L,
                              reports::tmpl::TReportTemplate &V, TTabelleDatiAggiuntiviSACE &T)
{
    using emiliaromagna::NomeMeseER;
    // Defaults come first because the steps below write most variables only when their element
    // exists.
    const std::pair<const char *, Variant> predefiniti[] = {
        {"NGRISC", Variant(0)}, {"NGRAFFR", Variant(0)}, {"POSEDIF", Variant(0)}, {"VOLNETTO", Variant(std::string())},
        {"CTI", Variant(0)}, {"SUPINV", Variant(0)}, {"TIPO_REND_COP", Variant(std::string())},
        {"ETA_COP_GL", Variant(std::string())}, {"TIPO_REND_COP_ACS", Variant(std::string())},
        {"ETA_COP_GL_ACS", Variant(std::string())}, {"TIPO_REND_COP_MISTO", Variant(std::string())},
        {"ETA_COP_GL_MISTO", Variant(std::string())}, {"FGACS", Variant(std::string())}};
    for (const auto &[n, d] : predefiniti) V.SetVariable(n, d);
    // These two helpers leave the default alone when the element is missing, so VOLNETTO stays
    // blank while CTI stays 0.
    auto intero = [&](const char *var, const char *el) {
        if (const IXMLNodePtr c = FiglioSACE(R, el)) V.SetVariable(var, Variant(c->GetAsInteger()));
    };
    auto numero = [&](const char *var, const char *el) {
        if (const IXMLNodePtr c = FiglioSACE(R, el)) V.SetVariable(var, Variant(c->GetAsFloat()));
    };
    intero("NGRISC", "DurataPeriodoRiscaldamento");
    intero("NGRAFFR", "DurataPeriodoRaffrescamento");
    // The presence test matters: a missing position would otherwise read as 0 and be printed as
    // outside the historic centre.
    if (FiglioSACE(R, "IDPosizioneEdificio"))
        V.SetVariable("POSEDIF", Variant(std::string(InteroSACE(R, "IDPosizioneEdificio") == 1 ? "Centro storico"
                                                                                             : "NO Centro storico")));
    numero("VOLNETTO", "VolumeNettoRiscaldato");
    numero("CTI", "CapacitaTermica");
    numero("SUPINV", "SuperficieInvolucro");
    numero("FGACS", "FabbEnergiaGlobaleACS");
    struct TCoppia {
        const char *Cop, *Rendimento, *Suffisso;
    };
    std::vector<TCoppia> coppie;
    // With combined generation the separate heating and hot water figures are skipped and keep
    // their blank defaults; the _MISTO pair is filled in both cases.
    if (!GenerazioneCombinata) {
        coppie.push_back({"CopImpiantoRiscaldamento", "RendimentoImpiantoRiscaldamento", ""});
        coppie.push_back({"CopImpiantoACS", "RendimentoACS", "_ACS"});
    }
    coppie.push_back({"CopGlobale", "RendimentoGlobale", "_MISTO"});
    for (const TCoppia &c : coppie) {
        const std::string tipo = std::string("TIPO_REND_COP") + c.Suffisso, eta = std::string("ETA_COP_GL") + c.Suffisso;
        // A COP element wins over an efficiency. Without one the type is "Rendimento", and the
        // figure stays blank if the efficiency is missing as well.
        if (const IXMLNodePtr cop = FiglioSACE(R, c.Cop)) {
            V.SetVariable(tipo, Variant(std::string("COP")));
            V.SetVariable(eta, Variant(cop->GetAsFloat()));
        } else {
            V.SetVariable(tipo, Variant(std::string("Rendimento")));
            if (const IXMLNodePtr r = FiglioSACE(R, c.Rendimento)) V.SetVariable(eta, Variant(r->GetAsFloat()));
        }
    }

    // One pass over the root's children, each sent to the table for its name; rows keep the order
    // of the XML and unknown names are ignored. The name is compared in lower case, whereas the
    // fields inside a child are looked up with their exact spelling.
    for (int i = 0; R && i < R->GetChildCount(); ++i) {
        const IXMLNodePtr n = R->GetChild(i);
        const std::string nome = MinuscoloSACE(n->GetName());
        // Orientation types 1 and 5 are vertical; anything else is horizontal, a missing type
        // included, since it reads as 0. Opaque and transparent elements share this rule.
        auto giacitura = [&] {
            const int t = InteroSACE(n, "IDTipoOrientamento");
            return std::string(t == 1 || t == 5 ? "Verticale" : "Orizzontale");
        };
        if (nome == "componenteopaco") {
            RigaSACE(T.ChiusureOpache, [&](auto set) {
                set("TIPO_CHIUSURA", giacitura());
                set("DESC_CHIUSURA", TestoSACE(n, "DescrizioneComponente"));
                set("TRASM_TERM_CHIUSURA", NumeroSACE(n, "TrasmittanzaTermica", "0.0"));
                set("FAS", NumeroSACE(n, "FattoreAssorbimento", "0.0"));
                set("ORIENT_CHIUSURA", OrientamentoSACE(InteroSACE(n, "IDOrientamento")));
                set("SUPERFICIE_CHIUSURA", NumeroSACE(n, "SuperficieComponente", "0.00"));
                set("ESE_CHIUSURA", NumeroSACE(n, "Emissività", "0.0"));
                std::string colore = "-";
                // The colour is given only for dispersion type 1; other elements keep the dash.
                if (InteroSACE(n, "IDDispersioneTermica") == 1) {
                    const IXMLNodePtr f = FiglioSACE(n, "FattoreAssorbimento");
                    const double a = f ? f->GetAsFloat() : 0.0;
                    // The lower bound belongs to the band above it: 0.44 is "Chiaro", 0.45 is
                    // "Medio", 0.75 is "Scuro". A missing factor counts as 0 and so as "Chiaro".
                    colore = a < 0.45 ? "Chiaro" : a >= 0.75 ? "Scuro" : "Medio";
                }
                set("COLORE_CHIUSURA", colore);
            });
        } else if (nome == "daticlimatici") {
            RigaSACE(T.Mesi, [&](auto set) {
                set("Nome", NomeMeseER(InteroSACE(n, "Mese")));
                // Pairs of table column and XML element, all printed with one decimal.
                const std::pair<const char *, const char *> campi[] = {
                    {"T", "TemperaturaExt"},        {"IS", "IrradianzaSud"},          {"IO", "IrradianzaOvest"},
                    {"IN", "IrradianzaNord"},       {"IE", "IrradianzaEst"},          {"ISE", "IrradianzaSudEst"},
                    {"INE", "IrradianzaNordEst"},   {"ISO", "IrradianzaSudOvest"},    {"INO", "IrradianzaNordOvest"},
                    {"IOR", "IrradianzaOrizzontale"}};
                for (const auto &[c, e] : campi) set(c, NumeroSACE(n, e, "0.0"));
            });
        } else if (nome == "componentetrasparente") {
            RigaSACE(T.Finestre, [&](auto set) {
                set("TIPO_FIN", giacitura());
                set("DESC_FIN", TestoSACE(n, "DescrizioneComponente"));
                set("TRASM_TERM_FIN", NumeroSACE(n, "TrasmittanzaTermica", "0.0"));
                set("TRASM_RID_FIN", NumeroSACE(n, "TrasmittanzaTermicaCorretta", "0.0"));
                set("ORIENT_FIN", OrientamentoSACE(InteroSACE(n, "IDOrientamento")));
                set("SUP_FIN", NumeroSACE(n, "SuperficieComponente", "0.00"));
                set("FRT_FIN", NumeroSACE(n, "FattoreRiduzioneTelaio", "0.00"));
                set("EST_FIN", NumeroSACE(n, "Emissività", "0.00"));
                set("TES_FIN", NumeroSACE(n, "TrasmittanzaEnergiaSolareTot", "0.00"));
                set("FRS_FIN", TestoSACE(n, "FattoreRiduzTrasmittEnergiaSolareTot"));
            });
        } else if (nome == "datiutilizzoedificio") {
            RigaSACE(T.Impianti, [&](auto set) {
                const std::string d = TestoSACE(n, "DescrizioneCentraleTermica");
                set("DESC_IMP", d);
                // Leaves the filler, not the loop: the row is still posted with the description
                // alone, so the absent system remains visible in the print.
                if (d == "Impianto non presente") return;
                std::string s = L.SistemaGenerazione ? L.SistemaGenerazione(InteroSACE(n, "IDSistemaGenerazione")) : "";
                set("SIST_GEN", s.empty() ? "Altro" : s);
                set("FONTE_ENERG", "Altro");
                set("POT_GEN", TestoSACE(n, "Potenza"));
                set("POT_AUX", TestoSACE(n, "PotenzaAusiliaria"));
                set("TIPO_REND_GEN", Trim(TestoSACE(n, "TipoGenerazione")) != "0" ? "COP" : "Rendimento");
                // Columns go by month number and elements by month name, so month 1 reads
                // "RendCOP" followed by the name of the first month and fills ETA1.
                for (int m = 1; m <= 12; ++m)
                    set("ETA" + std::to_string(m), NumeroSACE(n, std::string("RendCOP") + NomeMeseER(m), "0.000"));
            });
        } else if (nome == "datizona") {
            RigaSACE(T.Zone, [&](auto set) {
                set("DESC_ZONA", TestoSACE(n, "DescrizioneZona"));
                set("DEST_USO", L.DestinazioneUso ? L.DestinazioneUso(InteroSACE(n, "IDDatiZone")) : "");
                set("VOL_NETTO_ZONA", NumeroSACE(n, "VolumeInterno", "0.00"));
                set("SUP_NETTA_ZONA", NumeroSACE(n, "SupUtileEnergetica", "0.00"));
                set("TREG_ZONA", TestoSACE(n, "TempIntRiscaldamento"));
                set("TREG_RAFF", TestoSACE(n, "TempIntRaffrescamento"));
                set("TIPO_VENT", "Ventilazione ibrida");
                // These share the two-decimal format; the temperatures around them are copied as
                // text, just as the XML has them.
                const std::pair<const char *, const char *> campi[] = {{"NUM_RIC_ARIA", "NumeroRicambiAria"},
                                                                       {"HVENT", "CoeffGlobale"},
                                                                       {"APP_INT", "Apporti"},
                                                                       {"FABBZONA_INV", "FabbEnergiaTermicaRisc"},
                                                                       {"FABGL", "FabbEnergiaGlobaleRisc"},
                                                                       {"FABB_UTIL_ACS", "FabbEnergiaTermicaACS"}};
                for (const auto &[c, e] : campi) set(c, NumeroSACE(n, e, "0.00"));
                set("TEMPEROG_ACS", TestoSACE(n, "TempErogazioneACS"));
                set("TIPO_EMISS", EmissioneSACE(InteroSACE(n, "IDSistemaDiEmissione")));
                set("ETA_EMISS", NumeroSACE(n, "RendimentoEmissione", "0.00"));
                const int reg = InteroSACE(n, "IDSistemaDiRegolazione");
                set("TIPO_REG", reg >= 1 && reg <= 5 ? RegolazioneSACE(reg) : "");
                set("TIPO_DISTR", "-");
                // The monthly figures are nested one level deeper, in one group per type, and each
                // group fills one family of twelve columns. A family without a group stays unset.
                for (int k = 0; k < n->GetChildCount(); ++k) {
                    const IXMLNodePtr rm = n->GetChild(k);
                    if (MinuscoloSACE(rm->GetName()) != "rendimentimensili") continue;
                    const std::string tipo = TestoSACE(rm, "TipoRendimento");
                    const char *prefisso = tipo == "SaltoTermicoACS"         ? "DT"
                                           : tipo == "RendimentoRegolazione" ? "RR"
                                           : tipo == "RendimentoDistribuzione" ? "ED"
                                                                               : nullptr;
                    // A group of another type has no columns in this table and is passed over.
                    if (!prefisso) continue;
                    // The first letter is enough to tell the families apart: DT, a temperature
                    // difference, gets one decimal, while the RR and ED yields get three.
                    const char *formato = prefisso[0] == 'D' ? "0.0" : "0.000";
                    for (int m = 1; m <= 12; ++m)
                        set(prefisso + std::to_string(m), NumeroSACE(rm, NomeMeseER(m), formato));
                }
            });
        } else if (nome == "datimappasistemaedificio") {
            RigaSACE(T.ZonaImpianto, [&](auto set) {
                set("COPPIA_IMP", L.NomeNodo ? L.NomeNodo(InteroSACE(n, "IDDatiUtilizzoEdificio")) : "");
                set("COPPIA_ZONA", L.NomeNodo ? L.NomeNodo(InteroSACE(n, "IDDatiZone")) : "");
            });
        }
    }
    // Appending leaves each table on its last row; going back to the first lets the template start
    // from the top.
    for (framework::TMemData *d : {&T.ChiusureOpache, &T.Finestre, &T.Impianti, &T.Zone, &T.ZonaImpianto, &T.Mesi})
        d->First();
}

// Refuses to start without results: it needs an engine, a current certification record, and a
// certificate in the engine with that record's ID. The dataset is tested before its ID field is
// read.
TStampaDatiAggiuntiviSACE::TStampaDatiAggiuntiviSACE(document::TDocument &Doc)
    : TStampaBase(&Doc), Document(Doc)
{
    if (!Doc.HasEngine() || !Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty())
        throw EWarning("Calcolo non ancora effettuato");
    const engine::IUNIEnginePtr e = Doc.GetEngine();
    Certificazione = e ? e->GetCertificazioni()->FindByID(Doc.Certificazioni.FieldByName("ID").AsInteger()) : nullptr;
    if (!Certificazione) throw EWarning("Calcolo non ancora effettuato");
}

TStampaDatiAggiuntiviSACE::~TStampaDatiAggiuntiviSACE() = default;

// The order is export, read back, release, print. The readers below hold plain pointers to
// archives they do not own, and are used only within this call.
void TStampaDatiAggiuntiviSACE::CreateReport()
{
    auto scratch = std::make_unique<TXMLDocument>();
    scratch->RootName = "DatiAggiuntivi";
    emiliaromagna::TContestoDatiAggiuntiviER x;
    x.Engine = Document.GetEngine();
    const Variant cs = Document.DatiGenerali.FieldByName("CentroStorico").Value();
    // The null test must come first, so a field never filled in counts as not being in the
    // historic centre.
    x.CentroStorico = !cs.IsNullOrEmpty() && cs.AsBoolean();
    // One reader of node names serves both the export and the read-back, so the two steps name a
    // zone or a system in the same way.
    auto nome = [this](int ID) {
        return Text(db::LookupValue(Document.Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(ID)));
    };
    x.NomeNodo = nome;
    emiliaromagna::WriteDatiAggiuntivi(x, Certificazione, scratch->EnsureRoot());

    TLettoriDatiAggiuntiviSACE l;
    l.NomeNodo = nome;
    framework::TArchiveBase *dati = nullptr;
    emiliaromagna::TArchiveEmiliaRomagna *er = nullptr;
    // When the owner is not a documents manager both archives stay null, and the readers below
    // answer with empty texts instead of failing.
    if (auto *m = dynamic_cast<framework::TDocsManager *>(Document.Owner())) {
        dati = m->GetArchiveData();
        er = dynamic_cast<emiliaromagna::TArchiveEmiliaRomagna *>(m->GetArchiveEmiliaRomagna());
    }
    // The text takes two lookups in two databases: the document gives the zone's classification,
    // then the data archive gives its description. A missing archive, table or classification ends
    // in an empty text.
    l.DestinazioneUso = [this, dati](int ID) {
        if (!dati || !dati->Connection.Database().TableExists("Classificazioni")) return std::string();
        const Variant c = db::LookupValue(Document.Connection, "SELECT Classificazione FROM Zone WHERE ID = ?", Variant(ID));
        if (c.IsNullOrEmpty()) return std::string();
        return Text(db::LookupValue(dati->Connection, "SELECT Descrizione FROM Classificazioni WHERE ID = ?", c));
    };
    // The empty text returned without the archive is printed as "Altro" in the systems table.
    l.SistemaGenerazione = [er](int Codice) {
        return er ? Text(db::LookupValue(er->Connection, "SELECT TOP 1 Descrizione FROM SistemaGenerazione WHERE ID = ?",
                                         Variant(Codice)))
                  : std::string();
    };
    // Combined generation is asked of the certificate itself, because it decides which yield
    // variables are filled from the XML.
    RiempiDatiAggiuntiviSACE(scratch->EnsureRoot(), emiliaromagna::HasGenerazioneCombinata(Certificazione), l, EkRTF1,
                             Tabelle);
    // The tables and variables hold their own values by now, so the XML tree is no longer needed
    // while the template runs.
    scratch.reset();
    // Has to follow the filling and precede the template run, so that it works on the final
    // values.
    NormalizeLineBreaks();
    RunTemplate({&Tabelle.ChiusureOpache, &Tabelle.Finestre, &Tabelle.Impianti, &Tabelle.Zone, &Tabelle.ZonaImpianto,
                 &Tabelle.Mesi});
}

} // namespace kelvo::certificates
