// The Veneto registry's certificate file ("Ve.Net."): root "certificato",
// every datum the text of an element, no attributes, no namespace.
#include "certificates/veneto/AttestatoPrestazioneVeneto.h"

#include "certificates/CertificatesLocali.h"
#include "engine/core/MathUtils.h"
#include "engine/core/Utils.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace kelvo::certificates {

namespace {

namespace venetxml {

// A column the dataset lacks reads as Null rather than failing, so Intero writes 0 for it and
// DataISO gives an empty text.
Variant Campo(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

double Annuale(const engine::IUNIDoubleCollectionPtr &S) { return S ? S->Sum() : 0.0; }

// Either level may be missing, the whole collection or the one service, and both give 0. BuildXML
// relies on this when it compares the primary energy with its threshold.
double AnnualeServizio(const engine::IUNIServiziDoubleCollectionPtr &S, engine::TUNIServizio Servizio)
{
    if (!S) return 0;
    const engine::IUNIDoubleCollectionPtr c = S->GetServizio(Servizio);
    return c ? c->Sum() : 0;
}

// Appends elements in order below one parent, each value checked: no text
// the registry cannot read (INF, NaN) reaches the file.
class TScrittore {
public:
    explicit TScrittore(IXMLNodePtr Nodo) : FNodo(std::move(Nodo)) {}
    IXMLNodePtr Nodo() const { return FNodo; }
    // GetChild works by name, so a name that repeats under one parent needs Nuovo instead.
    void Testo(const char *Nome, const std::string &Valore) { FNodo->GetChild(Nome)->SetAsString(Valore); }
    void Testo(const char *Nome, const Variant &Valore) { Testo(Nome, Text(Valore)); }
    void Intero(const char *Nome, int Valore) { FNodo->GetChild(Nome)->SetAsInteger(Valore); }
    // Null or empty becomes 0, so the element holds a number even when nothing was chosen.
    void Intero(const char *Nome, const Variant &Valore) { Intero(Nome, Valore.IsNullOrEmpty() ? 0 : Valore.AsInteger()); }
    // Every floating-point figure enters the file here. An infinite or NaN value, such as a
    // division by a zero area gives, raises an EWarning that names the element, and the exception
    // abandons the whole document.
    void Decimale(const char *Nome, double Valore)
    {
        if (!std::isfinite(Valore))
            throw EWarning(std::string("Il valore dell'elemento \"") + Nome + "\" non \u00e8 calcolabile.");
        // No "-0" in the file.
        FNodo->GetChild(Nome)->SetAsFloat(Valore == 0 ? 0.0 : Valore);
    }
    void Vuoto(const char *Nome) { FNodo->GetChild(Nome); }
    // Always a new element (repeated and empty elements).
    IXMLNodePtr Nuovo(const char *Nome) { return FNodo->AddChild(Nome); }
    // Replaces a section that is left out. The value is fixed at false because a section that is
    // present gets no flag.
    void Flag(const char *Nome) { FNodo->GetChild(Nome)->SetAsString("false"); }

private:
    IXMLNodePtr FNodo;
};

// Used for energies, indices, areas and volumes, while P2 rounds only the powers. The two call
// different rounding functions, so swapping them may change the written figures.
double R2(double X) { return engine::RoundToDigits(2, X); }
double P2(double X) { return engine::RoundToDecimals(2, X); }

// Year first with zero padding: 5 March 2014 gives 2014-03-05. A missing date gives an empty text,
// and so an empty data_emissione.
std::string DataISO(const Variant &D)
{
    if (D.IsNullOrEmpty()) return {};
    const DateParts p = DecodeDate(D.AsDateTime());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

// The payback as the registry takes it: empty when not given.
void TempoRitorno(TScrittore &W, int Anni)
{
    // The element is created before the test, so 0 years leaves it present but empty instead of
    // writing 0.
    const IXMLNodePtr e = W.Nuovo("tempo_ritorno");
    if (Anni != 0) e->SetAsInteger(Anni);
}

// The first N characters of an UTF-8 text.
std::string PrimiCaratteri(const std::string &S, size_t N)
{
    // Counts only the bytes that begin a character; UTF-8 continuation bytes have the form
    // 10xxxxxx and are passed over. The loop stops where character N + 1 begins, so a multi-byte
    // character is not cut: with N = 1 and "èa" (C3 A8 61) it stops at i = 2 and returns both
    // bytes of "è". A shorter text comes back whole.
    size_t count = 0, i = 0;
    for (; i < S.size(); ++i) {
        if ((static_cast<unsigned char>(S[i]) & 0xC0) != 0x80) {
            if (count == N) break;
            ++count;
        }
    }
    return S.substr(0, i);
}

} // namespace venetxml

} // namespace

// Builds the document top down, one block per section; the elements follow the order of the
// statements, so moving a statement moves its element. Impianti, Interventi and
// PrestazioneRaggiungibile are read as they stand, so ReadPlants and ReadImprovements must have
// run before: with the default Assente a plant is written as absent. An exception at any step
// discards the partial document.
std::unique_ptr<TXMLDocument> TAttestatoPrestazioneVeneto::BuildXML()
{
    // By name, not the whole namespace: other files of the same compile
    // batch have helpers of the same names.
    using venetxml::Annuale, venetxml::AnnualeServizio, venetxml::Campo, venetxml::DataISO, venetxml::P2,
        venetxml::PrimiCaratteri, venetxml::R2, venetxml::TempoRitorno, venetxml::TScrittore;
    using enum engine::TUNIServizio;
    CheckStampa();
    ComputeClassIndex();
    auto xml = std::make_unique<TXMLDocument>();
    xml->RootName = "certificato";
    TScrittore root(xml->EnsureRoot());
    const auto gen = [&](const char *n) { return Campo(DatiGenerali, n); };
    const auto cert = [&](const char *n) { return Campo(Certificazioni, n); };
    const engine::IUNICertificazionePtr &R = Risultati;
    // The divisor of the renewable shares: floor area when the indices are per m², gross volume
    // otherwise, so that the shares have the same unit as the EP indices beside them.
    const double riferimento = IndiceSuSuperficie ? R->GetSuperficieUtile() : R->GetVolumeLordo();

    root.Testo("tipologia_edificio", std::string(Residenziale ? "re" : "in"));
    root.Testo("tipo_richiesta", cert("VeNetTipoRichiesta"));
    {
        TScrittore w(root.Nodo()->GetChild("riferimenti_catastali"));
        // Only the first cadastral row reaches the file; without rows the elements are written
        // from Null.
        const auto c = [&](const char *n) { return RigheCatastali.Count() > 0 ? RigheCatastali.Valore(0, n) : Variant::Null(); };
        w.Testo("cod_comune", gen("CodiceISTAT"));
        w.Testo("foglio", c("Foglio"));
        w.Testo("mappale", c("Mappale"));
        w.Testo("sub", c("Subalterno"));
        w.Testo("sezione", c("Sezione"));
    }
    {
        TScrittore w(root.Nodo()->GetChild("indirizzo_edificio"));
        w.Testo("comune", gen("CodiceISTAT"));
        w.Testo("indirizzo", gen("Indirizzo"));
        w.Testo("civico", gen("Civico"));
        w.Testo("interno", cert("Interno"));
        w.Testo("scala", cert("Scala"));
    }
    for (int i = 0; i < RigheProprietari.Count(); ++i) {
        const auto p = [&](const char *n) { return RigheProprietari.Valore(i, n); };
        TScrittore w(root.Nuovo("dati_proprietario"));
        w.Testo("nome", Text(p("Nome")) + " " + Text(p("Cognome")));
        w.Testo("indirizzo", p("Indirizzo"));
        w.Testo("civico", p("Civico"));
        // An owner's municipality is held as a name and province, so its code is looked up from
        // the trimmed texts. The building's own code comes ready from CodiceISTAT.
        w.Testo("cod_comune", CodiceISTATArchivio(Trimmed(Text(p("Comune"))), Trimmed(Text(p("Provincia")))));
        w.Testo("telefono", p("Telefono"));
        w.Testo("email", p("Email"));
    }
    {
        TScrittore w(root.Nodo()->GetChild("dati_edificio"));
        // An index outside the scale, or no scale, gives an empty class here. A missing or short
        // scale still stops the export further down, where limite needs seven classes.
        const bool classe = Classificazione && IndiceClasse >= 0 && IndiceClasse < Classificazione->GetCount();
        w.Testo("classe", classe ? Classificazione->GetItem(IndiceClasse)->GetClasse() : std::string());
        w.Decimale("emissioni_co2", R2(Engine->GetEmissioniCO2(R)));
        // QualitaInvolucroVeneto expects the index per m², so a per m³ index is converted: 10 per
        // m³ with 300 m³ and 100 m² gives 30 per m², hence quality 1 + 3 = 4. A zero floor area
        // gives a value that is not finite, which that function refuses with an EWarning.
        const double e = IndiceSuSuperficie ? EPeInvol : EPeInvol * R->GetVolumeLordo() / R->GetSuperficieUtile();
        w.Intero("qualita_involucro", QualitaInvolucroVeneto(e));
        w.Testo("prestazione_raggiungibile", PrestazioneRaggiungibile.Prestazione);
        TempoRitorno(w, PrestazioneRaggiungibile.TempoRitorno);
    }
    {
        TScrittore w(root.Nodo()->GetChild("classificazione_edificio"));
        // Refuses a scale that is too short instead of reading past its end; the loop below asks
        // for positions 0 to 6.
        const auto limite = [&](int i) {
            if (!Classificazione || i >= Classificazione->GetCount())
                throw EWarning("Scala delle classi energetiche incompleta.");
            return R2(Classificazione->GetItem(i)->GetLimite());
        };
        // Position 3 is class C, so this repeats the figure of riferimento_classeC.
        w.Decimale("riferimento_legislativo", limite(3));
        const char *nomi[] = {"riferimento_classeAA", "riferimento_classeA", "riferimento_classeB", "riferimento_classeC",
                              "riferimento_classeD",  "riferimento_classeE", "riferimento_classeF"};
        for (int i = 0; i < 7; ++i) w.Decimale(nomi[i], limite(i));
        // Class G lies above the limit of class F.
        w.Decimale("riferimento_classeG", limite(6));
    }
    for (const TInterventoVeneto &i : Interventi) {
        TScrittore w(root.Nuovo("raccomandazioni"));
        w.Testo("interventi", i.Testo);
        w.Testo("prestazione_raggiungibile", i.Prestazione);
        w.Vuoto("note");
        TempoRitorno(w, i.TempoRitorno);
    }
    {
        TScrittore p(root.Nodo()->GetChild("prestazioni_parziali"));
        const engine::IUNIServiziDoubleCollectionPtr qp = R->GetQPnren();
        {
            TScrittore w(p.Nodo()->GetChild("raffrescamento"));
            w.Vuoto("indice_e_primaria");
            w.Decimale("indice_limite_involucro", R2(EPeInvolLimite));
            w.Decimale("indice_involucro", R2(EPeInvol));
            const double q = AnnualeServizio(qp, ueServizioRaffrescamento);
            // Useful need over non-renewable primary energy, as a percentage: 800 over 1000 gives
            // 80. At or below the threshold 0 is written, because a division by zero would make
            // Decimale stop the export.
            w.Decimale("rendimento_impianto", q > 1e-6 ? R2(Annuale(R->GetQCnd()) / q * 100) : 0.0);
            // The yearly total is rounded before the division and the quotient again after it, so
            // dropping either rounding can change the written figure.
            w.Decimale("fonti_rinnovabili_elettrica", R2(R2(Annuale(R->GetQprenelec())) / riferimento));
            w.Decimale("fonti_rinnovabili_termica", R2(R2(Annuale(R->GetQprenterc())) / riferimento));
        }
        {
            TScrittore w(p.Nodo()->GetChild("riscaldamento"));
            w.Decimale("indice_e_primaria", R2(EPi));
            w.Decimale("indice_limite_involucro", R2(EPiLimite));
            w.Decimale("indice_involucro", R2(EPiInvol));
            const double q = AnnualeServizio(qp, ueServizioRiscaldamento);
            w.Decimale("rendimento_medio_stagionale", q > 1e-6 ? R2(Annuale(R->GetQHnd()) / q * 100) : 0.0);
            w.Decimale("fonti_rinnovabili_elettrica", R2(R2(Annuale(R->GetQpreneleh())) / riferimento));
            w.Decimale("fonti_rinnovabili_termica", R2(R2(Annuale(R->GetQprenterh())) / riferimento));
        }
        {
            TScrittore w(p.Nodo()->GetChild("acqua_calda_sanitaria"));
            w.Decimale("indice_e_primaria", R2(EPacs));
            w.Decimale("fonti_rinnovabili_elettrica", R2(R2(Annuale(R->GetQprenelew())) / riferimento));
            w.Decimale("fonti_rinnovabili_termica", R2(R2(Annuale(R->GetQprenterw())) / riferimento));
        }
        {
            TScrittore w(p.Nodo()->GetChild("illuminazione"));
            w.Vuoto("indice_e_primaria");
            w.Vuoto("indice_limite_legge");
            w.Decimale("fonti_rinnovabili_elettrica", R2(Annuale(R->GetQprenelel()) / riferimento));
            w.Decimale("fonti_rinnovabili_termica", R2(0 / riferimento));
        }
    }
    root.Testo("note", PrimiCaratteri(Text(cert("NoteCertificato")), 3000));
    {
        TScrittore w(root.Nodo()->GetChild("edificio"));
        w.Intero("tipologia_edilizia", gen("VeNetTipologiaEdilizia"));
        std::string tipologia, altra;
        TipologiaCostruttivaVeneto(Residenziale, Text(gen("VeNetTipologiaCostruttiva")), tipologia, altra);
        w.Testo("tipologia_costruttiva", tipologia);
        w.Testo("altra_tipologia", altra);
        w.Intero("anno_costruzione", gen("AnnoCostruzione"));
        w.Intero("numero_appartamenti", cert("NumeroAppartamenti"));
        w.Decimale("volume_riscaldato", R2(R->GetVolumeLordo()));
        w.Decimale("superficie_utile", R2(R->GetSuperficieUtile()));
        w.Decimale("superficie_disperdente", R2(R->GetSuperficieDisperdente()));
    }
    {
        TScrittore w(root.Nodo()->GetChild("impianti"));
        // The rows must keep the order of Impianti (heating, hot water, cooling), because both are
        // read with the same index.
        const struct {
            const char *Sezione, *Flag, *Tipo, *Combustibile;
        } sezioni[] = {
            {"riscaldamento", "riscaldamento_flag", "VeNetTipoRiscaldamento", "VeNetCombustibileRiscaldamento"},
            {"acqua_calda_sanitaria", "acquacalda_flag", "VeNetTipoACS", "VeNetCombustibileACS"},
            {"raffrescamento", "raffrescamento_flag", "VeNetTipoRaffrescamento", "VeNetCombustibileRaffrescamento"},
        };
        for (size_t s = 0; s < 3; ++s) {
            // An absent plant is written as its flag only, a present one as its section only.
            if (Impianti[s].Assente) {
                w.Flag(sezioni[s].Flag);
                continue;
            }
            TScrittore i(w.Nodo()->GetChild(sezioni[s].Sezione));
            i.Intero("anno_installazione", Impianti[s].Anno);
            i.Decimale("potenza_nominale", P2(Impianti[s].Potenza));
            // Without a choice the heating codes are written as the text of Null, those of the
            // other two services as 0, since Intero turns Null into 0.
            if (s == 0) {
                i.Testo("tipologia", cert(sezioni[s].Tipo));
                i.Testo("combustibile", cert(sezioni[s].Combustibile));
            } else {
                i.Intero("tipologia", cert(sezioni[s].Tipo));
                i.Intero("combustibile", cert(sezioni[s].Combustibile));
            }
        }
        const Variant luce = cert("VeNetTipoIlluminazione");
        // Type 0 means no lighting, the same as Null, and gives the flag instead of the section.
        if (!luce.IsNullOrEmpty() && luce.AsInteger() != 0) {
            TScrittore i(w.Nodo()->GetChild("Illuminazione"));
            i.Intero("anno_installazione", cert("VeNetAnnoIlluminazione"));
            const Variant pot = cert("VeNetPotenzaIlluminazione");
            i.Decimale("potenza_nominale", P2(pot.IsNullOrEmpty() ? 0.0 : pot.AsFloat()));
            i.Intero("tipologia", luce);
        } else
            w.Flag("illuminazione_flag");
        const double qter = R2(Annuale(R->GetQprenter())), qele = R2(Annuale(R->GetQprenele()));
        const Variant fr = cert("AnnoInstallazioneFR");
        // The installation year decides, not the energy: without a year the two totals above are
        // left out even when they exceed 0.
        if (!fr.IsNullOrEmpty() && fr.AsInteger() != 0) {
            TScrittore i(w.Nodo()->GetChild("fonti_rinnovabili"));
            i.Testo("anno_installazione", fr);
            i.Decimale("energia_elettrica_annua", qele);
            i.Decimale("energia_termica_annua", qter);
            i.Testo("tipologia_elettrica", cert("VeNetRinnTipoElettrica"));
            i.Testo("tipologia_termica", cert("VeNetRinnTipoTermica"));
        } else
            w.Flag("fontirinnovabili_flag");
    }
    {
        TScrittore w(root.Nodo()->GetChild("progettazione"));
        w.Testo("prog_architettonico", cert("ProgettistaArchitettonico"));
        w.Testo("arch_indirizzo", cert("IndirizzoProgettistaArchitettonico"));
        w.Testo("arch_telefono", cert("TelefonoProgettistaArchitettonico"));
        w.Testo("prog_impianti", cert("ProgettistaImpianti"));
        w.Testo("imp_indirizzo", cert("IndirizzoProgettistaImpianti"));
        w.Testo("imp_telefono", cert("TelefonoProgettistaImpianti"));
    }
    {
        TScrittore w(root.Nodo()->GetChild("costruzione"));
        w.Testo("costruttore", cert("Costruttore"));
        w.Testo("costr_indirizzo", cert("IndirizzoCostruttore"));
        w.Testo("costr_telefono", cert("TelefonoCostruttore"));
        w.Testo("direttore_lavori", cert("DirettoreLavori"));
        w.Testo("dir_indirizzo", cert("IndirizzoDirettoreLavori"));
        w.Testo("dir_telefono", cert("TelefonoDirettoreLavori"));
    }
    {
        TScrittore w(root.Nodo()->GetChild("certificatore"));
        const std::string tipo = TipoCertificatoreVeneto(gen("TipoSoggettoCertificatore"));
        // An unknown certifier type omits the element instead of leaving it empty.
        if (!tipo.empty()) w.Testo("tipo", tipo);
        w.Testo("info_aggiuntive", gen("InformazioniSoggettoCertificatore"));
        w.Testo("sopralluoghi", JoinSopralluoghi(TestoSopralluogo(1), TestoSopralluogo(2), TestoSopralluogo(3)));
        w.Testo("provenienza", cert("VeNetProvenienza"));
        w.Testo("software", std::string("Tessaril Kelvo v3"));
        w.Testo("produttore", std::string("Tessaril spa"));
        w.Testo("data_emissione", DataISO(cert("DataRilascio")));
    }
    return xml;
}

void TAttestatoPrestazioneVeneto::ExportXML(const std::string &FileName)
{
    // The document is complete and its text held in memory before the target file is touched, so a
    // warning from BuildXML leaves an existing file as it was.
    const std::unique_ptr<TXMLDocument> xml = BuildXML();
    std::ostringstream out;
    xml->SaveToStream(out);
    TXMLDocument::SaveTextToFile(FileName, out.str());
}

} // namespace kelvo::certificates
