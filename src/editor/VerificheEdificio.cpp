/*
 * Turns the engine's certification results into plain rows that an editor can show: one summary
 * row per certification, and for a chosen certification its transmittance, surface mass and Glaser
 * details. CalcolaVerificheEdificio applies the document settings, runs the calculation and
 * decides which summary columns are visible. VerificheCertificazione looks up one certification by
 * ID and reads what the engine already holds without recalculating, so it belongs after the first
 * call. Missing figures travel as empty optionals rather than as zeros or infinities. The closing
 * functions format check text as HTML and blend cell colours, and keep no state.
 */
#include "editor/VerificheEdificio.h"

#include "document/loader/EngineLoader.h"
#include "editor/EdificioRisultati.h"
#include "editor/EditorLocali.h"
#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"
#include "framework/KelvoUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::editor {

using namespace engine;
using C = TColonnaVerifiche;

namespace {

struct TDescrizioneColonna {
    const char *Didascalia;
    // Null for columns that hold no number; TRigaVerifiche::Valore then returns an empty value.
    TValore TRigaVerifiche::*Campo;
};
// Indexed by TColonnaVerifiche.
const TDescrizioneColonna kColonne[kColonneVerifiche] = {
    {"Certificazione", nullptr},
    {"EPHnd", &TRigaVerifiche::EPHnd},
    {"EPHnd lim", &TRigaVerifiche::EPHndLimite},
    {"EPCnd", &TRigaVerifiche::EPCnd},
    {"EPCnd lim", &TRigaVerifiche::EPCndLimite},
    {"Rend.", &TRigaVerifiche::Rendimento},
    {"Rend. lim", &TRigaVerifiche::RendimentoLimite},
    {"EPH", &TRigaVerifiche::EPH},
    {"EPH lim", &TRigaVerifiche::EPHLimite},
    {"EPW", &TRigaVerifiche::EPW},
    {"EPW lim", &TRigaVerifiche::EPWLimite},
    {"EPgl,tot", &TRigaVerifiche::EPgl},
    {"EPgl lim", &TRigaVerifiche::EPglLimite},
    {"UM EP", nullptr},
    {"etaH", &TRigaVerifiche::etaH},
    {"etaHlim", &TRigaVerifiche::etaHlim},
    {"etaW", &TRigaVerifiche::etaW},
    {"etaWlim", &TRigaVerifiche::etaWlim},
    {"etaC", &TRigaVerifiche::etaC},
    {"etaClim", &TRigaVerifiche::etaClim},
    {"Verificato", nullptr},
};

// Each limit column with the value column it belongs to.
const std::pair<C, C> kLimiti[] = {
    {C::EPHndLimite, C::EPHnd}, {C::EPCndLimite, C::EPCnd}, {C::RendimentoLimite, C::Rendimento},
    {C::EPHLimite, C::EPH},     {C::EPWLimite, C::EPW},     {C::EPglLimite, C::EPgl},
    {C::etaHlim, C::etaH},      {C::etaWlim, C::etaW},      {C::etaClim, C::etaC},
};

// A limit or efficiency that was computed: finite and not zero.
TValore Calcolato(double v)
{
    // Zero counts as "no limit set", so a limit of 0 leaves its cell empty and cannot make a
    // column appear.
    if (!std::isfinite(v) || std::fabs(v) <= 1e-8) return std::nullopt;
    return v;
}
// Unlike Calcolato this keeps zero and drops just infinities and NaN.
TValore Finito(double v) { return std::isfinite(v) ? TValore(v) : std::nullopt; }

// Appends one row for any kind of item. Confronto is the raw figure tested against the limit,
// passed apart from the optionals because the tested one differs: Uc for structures, U for the
// other items.
void Trasmittanza(document::TDocument &Document, const IUNIVerificaItemPtr &Item, TValore U, TValore Um,
                  TValore Uc, double Confronto, TVerificheCertificazione &Verifiche)
{
    TRigaTrasmittanza r;
    r.Struttura = Document.GetTreeNodeName(Item->GetID());
    r.U = U;
    r.Um = Um;
    r.Uc = Uc;
    // Without a first limit the second is not even read, and Verifica keeps its default.
    if (TValore lim = Calcolato(Item->GetUlim())) {
        r.ULim = lim;
        const TValore lim2 = Calcolato(Item->GetUlim2());
        // A second limit equal to the first adds nothing and is dropped. When it differs, it alone
        // decides the verdict: with limits 0.30 and 0.26, a Confronto of 0.28 fails although it is
        // below 0.30. One such row is enough to turn on the second limit column.
        if (lim2 && *lim2 != *lim) {
            r.Ulim2 = lim2;
            Verifiche.ColonnaLimite2 = true;
            r.Verifica = *lim2 >= Confronto;
        } else {
            r.Verifica = *lim >= Confronto;
        }
    }
    Verifiche.Trasmittanze.push_back(std::move(r));
}

std::string NomeMeseDalFormato(int Mese)
{
    // Mese runs from 1 to 12, while the name array starts at 0.
    std::string nome = framework::KelvoFormatSettings().LongMonthNames[size_t(Mese - 1)];
    // The cast matters because toupper is undefined for negative char values. Just the first byte
    // is raised.
    if (!nome.empty()) nome[0] = char(std::toupper(static_cast<unsigned char>(nome[0])));
    return nome;
}

// A missing series reads as 0 for every month, so the monthly rows always have all their figures.
double Mensile(const IUNIDoubleCollectionPtr &Serie, int Mese) { return Serie ? Serie->GetValue(Mese) : 0.0; }

} // namespace

const char *DidascaliaColonnaVerifiche(TColonnaVerifiche Colonna) { return kColonne[int(Colonna)].Didascalia; }

// Lets callers treat columns uniformly: the table gives the member pointer, which is then read
// from this row. Colonna is not range checked.
TValore TRigaVerifiche::Valore(TColonnaVerifiche Colonna) const
{
    const auto campo = kColonne[int(Colonna)].Campo;
    return campo ? this->*campo : std::nullopt;
}

TRigaVerifiche RigaVerifiche(document::TDocument &Document, const IUNICertificazionePtr &c)
{
    TRigaVerifiche r;
    r.ID = c->GetID();
    r.Zona = Document.GetTreeNodeName(r.ID);
    const IUNIServiziDoubleCollectionPtr qp = c->GetQPnren();
    // Percentage of yearly useful heating need over non-renewable primary energy for heating: 50
    // over 80 gives 62.5. A missing qp or a zero total divides by zero in floating point, giving
    // infinity or NaN, which Finito turns into an empty cell.
    const double rendimento =
        100.0 * Annuale(c->GetQHnd()) / (qp ? Annuale(qp->GetServizio(TUNIServizio::ueServizioRiscaldamento)) : 0.0);
    r.Rendimento = Finito(rendimento);
    r.EPHnd = c->GetEPHnd();
    r.EPCnd = c->GetEPCnd();
    r.EPH = c->GetEPHnren();
    r.EPW = c->GetEPWnren();
    r.EPgl = c->GetEPgltot();
    r.RendimentoLimite = Calcolato(c->GetetagHLim());
    r.EPHndLimite = Calcolato(c->GetEPHndLim());
    r.EPCndLimite = Calcolato(c->GetEPCndLim());
    r.EPHLimite = Calcolato(c->GetEPHLim());
    r.EPWLimite = Calcolato(c->GetEPWLim());
    r.EPglLimite = Calcolato(c->GetEPglLim());
    r.etaH = Calcolato(c->GetEtaH());
    r.etaHlim = Calcolato(c->GetetaHlim());
    r.etaW = Calcolato(c->GetEtaW());
    r.etaWlim = Calcolato(c->GetetaWlim());
    r.etaC = Calcolato(c->GetEtaC());
    r.etaClim = Calcolato(c->GetetaClim());
    // One global limit stands for the heating and hot-water ones.
    if (r.EPglLimite) r.EPHLimite = r.EPWLimite = std::nullopt;
    r.UMEP = c->GetUnitaFabbisogno();
    r.Verifica = c->GetVerificata();
    r.Memo = c->GetVerifiche();
    // A memo made of blanks alone counts as no check requested.
    r.Richiesta = !Trim(r.Memo).empty();
    r.MemoNZEB = c->GetVerificheNZEB();
    return r;
}

TVerificheEdificio CalcolaVerificheEdificio(document::TDocument &Document, const IUNIEnginePtr &Engine)
{
    TVerificheEdificio v;
    if (!Engine) return v;
    v.DM2015 = Engine->IsDM2015();
    // Settings must reach the engine before the calculation, or the results would reflect the
    // earlier ones.
    ApplyDocumentSettings(Document, Engine);
    Engine->CalcolaCertificazioni();

    for (int c = 0; c < kColonneVerifiche; ++c) v.Visibile[c] = true;
    // These columns and the next group exclude each other according to DM2015; EPCnd and the text
    // columns stay visible in both cases.
    for (C c : {C::EPgl, C::EPHnd, C::etaH, C::etaW, C::etaC}) v.Visibile[int(c)] = v.DM2015;
    for (C c : {C::Rendimento, C::EPH, C::EPW}) v.Visibile[int(c)] = !v.DM2015;
    // Limit columns start hidden and are opened by the loop below as soon as one row has a value
    // for them.
    for (const auto &[limite, valore] : kLimiti) v.Visibile[int(limite)] = false;

    const IUNICertificazioniPtr certificazioni = Engine->GetCertificazioni();
    const int n = certificazioni ? certificazioni->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        TRigaVerifiche r = RigaVerifiche(Document, certificazioni->GetItem(i));
        // A limit shows if its value column is visible. EPglLimite is the exception: it appears
        // even when EPgl is hidden, because RigaVerifiche has then cleared the EPH and EPW limits
        // it replaces.
        for (const auto &[limite, valore] : kLimiti)
            if (r.Valore(limite) && (v.Visibile[int(valore)] || limite == C::EPglLimite)) v.Visibile[int(limite)] = true;
        v.Righe.push_back(std::move(r));
    }
    return v;
}

TVerificheCertificazione VerificheCertificazione(document::TDocument &Document, const IUNIEnginePtr &Engine, int ID)
{
    TVerificheCertificazione v;
    const IUNICertificazioniPtr certificazioni = Engine ? Engine->GetCertificazioni() : nullptr;
    // An unknown ID, or an item of another type, gives a null pointer and therefore an empty
    // result.
    const IUNICertificazionePtr c =
        certificazioni ? std::dynamic_pointer_cast<IUNICertificazione>(certificazioni->FindByID(ID)) : nullptr;
    if (!c) return v;

    v.ColonnaVerificaTrasmittanze = c->GetVerificaTrasmittanze();
    const IUNICertificazioneStrutturePtr strutture = c->GetStrutture();
    const int ns = strutture ? strutture->GetCount() : 0;
    for (int i = 0; i < ns; ++i) {
        const IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
        const IUNIStrutturaPtr struttura = s->GetStruttura();
        // U comes from the structure itself, Um and Uc from its certification entry; the verdict
        // uses Uc.
        Trasmittanza(Document, s, struttura ? Finito(struttura->GetU()) : std::nullopt, Finito(s->GetU()),
                     Finito(s->GetUc()), s->GetUc(), v);
    }
    const IUNICertificazioneFinestrePtr finestre = c->GetFinestre();
    for (int i = 0, n = finestre ? finestre->GetCount() : 0; i < n; ++i) {
        const IUNICertificazioneFinestraPtr f = finestre->GetItem(i);
        const IUNIFinestraPtr finestra = f->GetFinestra();
        Trasmittanza(Document, f, finestra ? Finito(finestra->GetU()) : std::nullopt, Finito(f->GetU()),
                     std::nullopt, f->GetU(), v);
    }
    const IUNICertificazioneVetratePtr vetrate = c->GetVetrate();
    for (int i = 0, n = vetrate ? vetrate->GetCount() : 0; i < n; ++i) {
        const IUNICertificazioneVetrataPtr g = vetrate->GetItem(i);
        // Glazing and doors carry their own U, so it fills the first column and is also the figure
        // compared.
        Trasmittanza(Document, g, Finito(g->GetU()), std::nullopt, std::nullopt, g->GetU(), v);
    }
    const IUNICertificazionePortePtr porte = c->GetPorte();
    for (int i = 0, n = porte ? porte->GetCount() : 0; i < n; ++i) {
        const IUNICertificazionePortaPtr p = porte->GetItem(i);
        Trasmittanza(Document, p, Finito(p->GetU()), std::nullopt, std::nullopt, p->GetU(), v);
    }

    v.Masse = c->GetVerificaMasse();
    if (v.Masse)
        for (int i = 0; i < ns; ++i) {
            const IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
            // Structures not subject to the mass check get no row, so RigheMasse can be shorter
            // than the structure list.
            if (!s->GetVerificaMassa()) continue;
            const IUNIStrutturaPtr struttura = s->GetStruttura();
            v.RigheMasse.push_back({Document.GetTreeNodeName(s->GetID()), struttura ? struttura->GetMassa() : 0.0,
                                    Document.GetLimitSurfaceMass(), s->GetMassaVerificata()});
        }

    v.Glaser = c->GetVerificaGlaser();
    if (v.Glaser)
        for (int i = 0; i < ns; ++i) {
            const IUNICertificazioneStrutturaPtr s = strutture->GetItem(i);
            const IUNIStrutturaPtr struttura = s->GetStruttura();
            // Excluded structures are skipped, but an entry whose structure is missing is still
            // listed.
            if (!s->GetVerificaGlaser() || (struttura && struttura->GetEscludi())) continue;
            TStrutturaGlaser g;
            g.ID = s->GetID();
            g.Struttura = Document.GetTreeNodeName(g.ID);
            g.fRsi = s->GetfRsi();
            if (const IUNIDoubleCollectionPtr f = s->GetfRsimin()) {
                // The highest monthly minimum is the governing one. If no month is above zero,
                // fRsimax stays unset.
                const double massimo = f->Max();
                if (massimo > 0) g.fRsimax = massimo;
            }
            g.Verificato = s->GetGlaserVerificato();
            for (int m = 1; m <= 12; ++m)
                g.Mesi.push_back({NomeMeseDalFormato(m), Mensile(s->GetTi(), m), Mensile(s->GetPi(), m),
                                  Mensile(s->GetTe(), m), Mensile(s->GetPe(), m), Mensile(s->GetTsimin(), m),
                                  Mensile(s->GetfRsimin(), m), s->GetTotalCondensationRate(m),
                                  s->GetTotalAccumulatedMoisture(m)});
            v.Strutture.push_back(std::move(g));
        }
    return v;
}

namespace {
// Whether a list item (or the end of the text) follows, blanks skipped: Qt
// starts every item on its own line, so a line break before it would show
// as an empty line.
bool VoceSegue(const std::string &Html, size_t i)
{
    while (i < Html.size() && (Html[i] == ' ' || Html[i] == '\t' || Html[i] == '\r' || Html[i] == '\n')) ++i;
    if (i == Html.size()) return true;
    // Compares without regard to case by raising the text alone, so t must be given in capitals.
    // Running past the end counts as no match.
    auto inizia = [&](size_t p, const char *t) {
        for (size_t k = 0; t[k]; ++k)
            if (p + k >= Html.size() || std::toupper(static_cast<unsigned char>(Html[p + k])) != t[k]) return false;
        return true;
    };
    if (inizia(i, "<LI>")) return true;
    if (!inizia(i, "<FONT")) return false;
    // A font tag may wrap the item, but the item tag must follow its closing bracket directly,
    // with no blanks between.
    const size_t fine = Html.find('>', i);
    return fine != std::string::npos && inizia(fine + 1, "<LI>");
}
} // namespace

// Wraps the text in a list and turns line breaks into HTML breaks, except before an item or at the
// end. For A, line break, B, line break, new item, a break is written between A and B but none
// after B. Blank text returns the fixed message instead, without a list.
std::string TestoVerifiche(const std::string &Html)
{
    if (Trim(Html).empty()) return kNessunaVerificaRichiesta;
    std::string r = "<ul>";
    for (size_t i = 0; i < Html.size(); ++i) {
        if (Html[i] == '\r' || Html[i] == '\n') {
            // Skips the second half of a CR LF pair so that it yields one break, not two.
            if (Html[i] == '\r' && i + 1 < Html.size() && Html[i + 1] == '\n') ++i;
            if (!VoceSegue(Html, i + 1)) r += "<BR>";
        } else {
            r += Html[i];
        }
    }
    return r + "</ul>";
}

// Mixes 70% of Verdetto with 30% of Cella, channel by channel: 0xFF0000 over 0xFFFFFF gives
// 0xFF4C4C, since 76.5 rounds to the even 76. The weights add up to 1, so no channel passes 255
// and spills into its neighbour. Bits above the low 24 are dropped.
uint32_t MescolaColore(uint32_t Verdetto, uint32_t Cella)
{
    uint32_t r = 0;
    for (int shift : {16, 8, 0}) {
        const double a = (Verdetto >> shift) & 0xFF, b = (Cella >> shift) & 0xFF;
        r |= uint32_t(RoundHalfEven(0.7 * a + 0.3 * b)) << shift;
    }
    return r;
}

} // namespace kelvo::editor
