#include "accounting/Main.h"

#include "lib/xml/XMLStreamWriter.h"

#include <cmath>
#include <sstream>

namespace kelvo::accounting {

using engine::EUNIException;

namespace {

const char *const kCaricamentoNonRiuscito = "Il caricamento del motore di calcolo è fallito";

std::unique_ptr<TXMLDocument> NuovoDocumento(bool ConRadice)
{
    auto doc = engine::CoDOMDocument60::Create();
    doc->SetEncoding(xeUTF8);
    doc->RootName = "uniEngine";
    if (ConRadice) doc->EnsureRoot();
    return doc;
}

// What a stream writes before the document element: the declaration the DOM writes.
std::string Dichiarazione()
{
    auto doc = NuovoDocumento(false);
    std::ostringstream out;
    doc->SaveToStream(out);
    return out.str();
}

// Every item of every building's dwelling units, building by building.
template <class F>
void PerOgniSubalterno(const ICONTEdifici &Edifici, F Azione)
{
    for (int e = 0; e < Edifici.GetCount(); ++e) {
        const ICONTSubalterniPtr subalterni = Edifici.GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s) Azione(*subalterni->GetItem(s));
    }
}

template <class C, class F>
void PerOgni(const C &Collection, F Azione)
{
    const int n = Collection.GetCount();
    for (int i = 0; i < n; ++i) Azione(*Collection.GetItem(i));
}

// Whether a season's dwelling unit (or room) shares heat by allocator units.
bool ConRipartitori(const ICONTSubalternoPtr &U)
{
    return U && !U->GetContatoreCombinato() &&
           U->GetContatoreRiscaldamento() == TContatoreRiscaldamento::tcrRipartitore;
}
bool ConRipartitori(const ICONTLocalePtr &L)
{
    return L && !L->GetContatoreCombinato() &&
           L->GetContatoreRiscaldamento() == TContatoreRiscaldamento::tcrRipartitore;
}

} // namespace

KELVO_PROPERTIES(TCONTEngine)
{
    using T = TCONTEngine;
    KELVO_CONT_ENGINE_IMPOSTAZIONI(KELVO_CONT_PROP)
    P.Add("Radiatori", &T::FRadiatori);
    P.Add("Valvole", &T::FValvole);
    P.Add("Edifici", &T::FEdifici);
    KELVO_CONT_ENGINE_PREVISIONALE(KELVO_CONT_PROP)
    P.Add("Vettori", &T::FVettori);
    P.Add("Generatori", &T::FGeneratori);
    P.Add("Locali", &T::FLocali);
    P.Add("Stagioni", &T::FStagioni);
    KELVO_CONT_ENGINE_CONSUNTIVO(KELVO_CONT_PROP)
}

TCONTEngine::TCONTEngine(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    FEdifici = std::make_shared<TCONTEdifici>(this);
    FRadiatori = std::make_shared<TCONTRadiatori>(this);
    FValvole = std::make_shared<TCONTValvole>(this);
    FVettori = std::make_shared<TCONTVettori>(this);
    FGeneratori = std::make_shared<TCONTGeneratori>(this);
    FLocali = std::make_shared<TCONTLocali>(this);
    FStagioni = std::make_shared<TCONTStagioni>(this);
}

TCONTEngine::~TCONTEngine() = default;

ICONTRadiatoriPtr TCONTEngine::GetRadiatori() const { return FRadiatori; }
ICONTValvolePtr TCONTEngine::GetValvole() const { return FValvole; }
ICONTEdificiPtr TCONTEngine::GetEdifici() const { return FEdifici; }
ICONTVettoriPtr TCONTEngine::GetVettori() const { return FVettori; }
ICONTGeneratoriPtr TCONTEngine::GetGeneratori() const { return FGeneratori; }
ICONTLocaliPtr TCONTEngine::GetLocali() const { return FLocali; }
ICONTStagioniPtr TCONTEngine::GetStagioni() const { return FStagioni; }

ICONTSubalternoPtr TCONTEngine::FindSubalterno(int32_t ID) const
{
    for (int e = 0; e < FEdifici->GetCount(); ++e)
        if (ICONTSubalternoPtr s = FEdifici->GetItem(e)->GetSubalterni()->FindByID(ID)) return s;
    return nullptr;
}

// --- the file ------------------------------------------------------------------------------------

// The root's name is not examined. A file that cannot be read or is not
// well-formed fails as a whole, with one message.
void TCONTEngine::LoadFromFile(const std::string &FileName)
{
    std::string bytes;
    try {
        bytes = TXMLDocument::ReadFileBytes(FileName);
    } catch (const EXMLError &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
    try {
        engine::LoadNamingTheFile(FileName, [&] { engine::ReadXMLDocument(*this, bytes, FileName); });
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
}

void TCONTEngine::LoadFromXML(const std::string &Text)
{
    try {
        engine::ReadXMLDocument(*this, Text, std::string());
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
}

std::string TCONTEngine::SaveToXML()
{
    try {
        TXMLStreamWriter writer(Dichiarazione());
        SaveToXML(writer.Root("uniEngine"));
        return writer.Finish("\r\n");
    } catch (const EXMLStreamUnsupported &) {
        auto doc = NuovoDocumento(true);
        SaveToXML(doc->EnsureRoot());
        std::ostringstream out;
        doc->SaveToStream(out);
        return out.str();
    }
}

void TCONTEngine::SaveToFile(const std::string &FileName)
{
    TXMLDocument::SaveTextToFile(FileName, SaveToXML());
}

// --- hydraulic helpers ---------------------------------------------------------------------------

double TCONTEngine::CalcolaPortata(int32_t DeltaT, double P) const
{
    return DeltaT == 0 ? 0 : P / (1.16 * DeltaT);
}

double TCONTEngine::CalcolaKv(double Q, double Dp) const
{
    return IsZero(Dp) ? 0 : Q / std::sqrt(Dp / 10);
}

double TCONTEngine::CalcolaPerditaCarico(double Q, double Kv) const
{
    return IsZero(Kv) ? 0 : 10 * Q * Q / (Kv * Kv);
}

// With no coefficient or no flow the drop never grows: the start is the answer.
double TCONTEngine::CercaPortata(double Q, double Kv) const
{
    if (IsZero(Kv) || IsZero(Q)) return Q;
    double portata = Q;
    for (int passo = 0; passo < kPassiCercaPortata; ++passo) {
        if (CalcolaPerditaCarico(portata, Kv) > FPrevalenzaRadiatori) return portata;
        portata += portata / 100;
    }
    return portata;
}

double TCONTEngine::PressioneDisponibile(int32_t Percentuale) const
{
    return ((100 - Percentuale) * FPerditaNuovaRete / 100 + FPrevalenzaRadiatori) / 10;
}

double TCONTEngine::CalcolaPrevalenza(double Q)
{
    const double q = Q / 1000;
    FPerditaGeneratore = FKvGeneratore != 0 ? CalcolaPerditaCarico(q, FKvGeneratore) : 0;
    FPerditaContatore = FKvContatore != 0 ? CalcolaPerditaCarico(q, FKvContatore) : 0;
    // The additional element's own coefficient decides whether it is there.
    FPerditaAggiuntiva = FPerditaKv != 0 ? CalcolaPerditaCarico(q, FPerditaKv) : 0;
    return FPerditaNuovaRete + FPerditaGeneratore + FPerditaContatore + FPerditaAggiuntiva + FPrevalenzaRadiatori;
}

double TCONTEngine::CalcolaPrevalenzaPortataNulla(double H, double Q) const
{
    const double divisore = FPortataMassimaPompa + Q / 1000;
    return IsZero(divisore) ? 0 : H * FPortataMassimaPompa / divisore;
}

// --- thermoregulation ----------------------------------------------------------------------------

bool TCONTEngine::CalcolaTermoregolazione()
{
    const double q1 = CalcolaPortata(FSaltoImpianto, FPotenzaInstallata);
    FKvOriginale = CalcolaKv(q1 / 1000, FPerditaCaricoTubazioni);
    const double q2 = CalcolaPortata(FSaltoNuovaInstallazione, FPotenzaInstallata);
    FPortata = CercaPortata(q2 / 1000, FKvOriginale) * 1000;
    FPerditaNuovaRete = CalcolaPerditaCarico(FPortata / 1000, FKvOriginale);
    double somma = 0;
    PerOgniSubalterno(*FEdifici, [&somma](ICONTSubalterno &s) {
        PerOgni(*s.GetRadiatoriSubalterno(), [&somma](ICONTRadiatoreSubalterno &r) {
            r.CalcolaTermoregolazione();
            somma += r.GetQeff();
        });
    });
    FPerditaNuovaRete = CalcolaPerditaCarico(somma / 1000, FKvOriginale);
    FPrevalenzaProgetto = CalcolaPrevalenza(somma);
    FPrevalenzaPortataNulla = CalcolaPrevalenzaPortataNulla(FPrevalenzaProgetto, somma);
    FPortata = somma;
    return true;
}

// --- forecast ------------------------------------------------------------------------------------

bool TCONTEngine::CalcolaPrevisionale()
{
    PerOgni(*FVettori, [](ICONTVettore &v) { v.PreparaPrevisionale(); });
    FQtcliprev = FQtacsprev = 0;
    PerOgni(*FGeneratori, [this](ICONTGeneratore &g) {
        g.PreparaPrevisionale();
        FQtcliprev += g.GetQgncliprev();
        FQtacsprev += g.GetQgnacsprev();
    });
    FQtprev = FQtcliprev + FQtacsprev;
    FSecliprev = FSeacsprev = 0;
    PerOgni(*FVettori, [this](ICONTVettore &v) {
        FSecliprev += v.GetQvecliprev() * v.GetC1ve();
        FSeacsprev += v.GetQveacsprev() * v.GetC1ve();
    });
    FScmcliprev = FScmprev * Fkclicm;
    FScmacsprev = FScmprev * Fkacscm;
    FScrcliprev = Fkclicm * FScrprev;
    FScracsprev = Fkacscm * FScrprev;
    FStcliprev = FSecliprev + FScmcliprev + FScrcliprev;
    FStacsprev = FSeacsprev + FScmacsprev + FScracsprev;
    FStprev = FStcliprev + FStacsprev;
    if (!IsZero(FQtcliprev)) FCcliprev = FSecliprev / FQtcliprev;
    if (!IsZero(FQtacsprev)) FCacsprev = FSeacsprev / FQtacsprev;

    FQtuicliprev = FQtuiacsprev = FPtprev = 0;
    PerOgniSubalterno(*FEdifici, [this](ICONTSubalterno &s) {
        s.PreparaPrevisionale();
        FQtuicliprev += s.GetQuicliprev();
        FQtuiacsprev += s.GetQuiacsprev();
        FPtprev += s.GetPprev();
    });
    FQtuccliprev = FQtucacsprev = 0;
    PerOgni(*FLocali, [this](ICONTLocale &l) {
        l.PreparaPrevisionale();
        FQtuccliprev += l.GetQuccliprev();
        FQtucacsprev += l.GetQucacsprev();
    });
    FQinvcliprev = FQtcliprev - FQtuicliprev - FQtuccliprev;
    FQinvacsprev = FQtacsprev - FQtuiacsprev - FQtucacsprev;
    FSuicliprev = FQtuicliprev * FCcliprev;
    FSuiacsprev = FQtuiacsprev * FCacsprev;
    FSuccliprev = FQtuccliprev * FCcliprev;
    FSucacsprev = FQtucacsprev * FCacsprev;
    FSpcliprev = FCcliprev * FQinvcliprev + FScmcliprev + FScrcliprev;
    FSpacsprev = FCacsprev * FQinvacsprev + FScmacsprev + FScracsprev;
    FStcliprevbis = FSuicliprev + FSuccliprev + FSpcliprev;
    FStacsprevbis = FSuiacsprev + FSucacsprev + FSpacsprev;
    FStprevbis = FStcliprevbis + FStacsprevbis;
    PerOgniSubalterno(*FEdifici, [](ICONTSubalterno &s) { s.CalcolaPrevisionale(); });
    return true;
}

// --- final allocation ----------------------------------------------------------------------------

bool TCONTEngine::CalcolaConsuntivo()
{
    const ICONTStagioni &stagioni = *FStagioni;
    PerOgni(stagioni, [](ICONTStagione &s) { PerOgni(*s.GetVettori(), [](ICONTVettoreStagione &v) { v.CalcolaConsumi(); }); });

    PerOgni(stagioni, [](ICONTStagione &s) {
        const ICONTVettoriStagionePtr vettori = s.GetVettori();
        PerOgni(*s.GetGeneratori(), [&vettori](ICONTGeneratoreStagione &sg) {
            const ICONTGeneratorePtr g = sg.GetGeneratore();
            if (!g) return;
            const ICONTVettorePtr combustibile = g->GetCombustibile();
            for (int i = 0; i < vettori->GetCount(); ++i) {
                const ICONTVettoreStagionePtr sv = vettori->GetItem(i);
                const ICONTVettorePtr v = sv->GetCombustibile();
                if (!v) continue;
                if (combustibile ? v->GetID() == combustibile->GetID() : v->GetElettrico()) {
                    sg.CalcolaConsumi(sv->GetL1(), sv->GetL2(), v->GetPCI());
                    return;
                }
            }
        });
    });

    PerOgni(stagioni, [](ICONTStagione &s) {
        s.CalcolaConsumiGeneratori();
        s.CalcolaSpeseEnergia();
        s.CalcolaSpese();
    });

    if (FRipartitori) {
        PerOgni(stagioni, [](ICONTStagione &s) {
            double urTot = s.GeturTot();
            PerOgni(*s.GetSubalterni(), [&urTot](ICONTSubalternoStagione &su) {
                if (!ConRipartitori(su.GetSubalterno())) return;
                double ur = su.Getur();
                PerOgni(*su.GetLocali(), [&ur](ICONTLocaleStagione &l) {
                    if (l.GetRadiatore()) ur += l.GetL2() - l.GetL1();
                });
                su.Setur(ur);
                urTot += ur;
            });
            PerOgni(*s.GetLocaliUsoCollettivo(), [&urTot](ICONTLocaleUsoCollettivoStagione &sl) {
                if (!ConRipartitori(sl.GetLocale())) return;
                sl.Setur(sl.Getur() + sl.GetL2Ripartitore() - sl.GetL1Ripartitore());
                urTot += sl.Getur();
            });
            s.SeturTot(urTot);
        });
        PerOgni(stagioni, [](ICONTStagione &s) {
            s.CalcolaConsumoInvolontario();
            PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoRiscaldamento(); });
            PerOgni(*s.GetLocaliUsoCollettivo(),
                    [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoRiscaldamento(); });
            s.CalcolaConsumiContabilizzati();
            const double urTot = s.GeturTot();
            if (IsZero(urTot)) return;
            const double r = s.GetQtclicons() - s.GetQtcccli() - s.GetQtsccli() - s.GetQtinvcli();
            PerOgni(*s.GetSubalterni(), [r, urTot](ICONTSubalternoStagione &su) {
                const ICONTSubalternoPtr u = su.GetSubalterno();
                if (!ConRipartitori(u)) return;
                su.SetQuiclicons(r * su.Getur() / urTot + (u->GetMontante() ? u->GetPerditaMontante() : 0));
            });
            PerOgni(*s.GetLocaliUsoCollettivo(), [r, urTot](ICONTLocaleUsoCollettivoStagione &sl) {
                const ICONTLocalePtr l = sl.GetLocale();
                if (!ConRipartitori(l)) return;
                sl.SetQucclicons(r * sl.Getur() / urTot + (l->GetMontante() ? l->GetPerditaMontante() : 0));
            });
        });
    } else {
        PerOgni(stagioni, [](ICONTStagione &s) {
            PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoRiscaldamento(); });
            PerOgni(*s.GetLocaliUsoCollettivo(),
                    [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoRiscaldamento(); });
            s.CalcolaConsumiContabilizzati();
        });
    }

    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoACS(); });
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetLocaliUsoCollettivo(), [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoACS(); });
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        s.CalcolaConsumiUnita();
        s.CalcolaConsumiInvolontari();
        s.CalcolaSpeseUnita();
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) {
            su.CalcolaSpese();
            su.CalcolaTotali();
        });
    });
    return true;
}

} // namespace kelvo::accounting
