/*
 * Fills the report variables of the regional qualification certificate and formats its numbers.
 * Construction narrows the owners query to one row and installs a default reader of permit titles,
 * which a caller may replace before the report is filled. Filling first gives its variables a
 * blank or a zero, then lets the engine calculate, then overwrites them from database records, the
 * certificate object and the reference building. MAIL_CERT and EPglnren travel through the report
 * itself: they are read back from its variables, so they must be set before filling starts.
 * Numbers the template passes to ffloat come out as dashes when they are not finite.
 */
#include "dmStampaAttestatoQualificazioneEmiliaRomagna.h"

#include "certificates/emiliaromagna/AttestatoQualificazioneEmiliaRomagna.h"
#include "certificates/SelezioneScenario.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "document/ControlMetodoCalcolo.h"
#include "document/dmDocument.h"
#include "engine/core/Results.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <limits>

namespace kelvo::certificates {

namespace aqeer_detail {

// Null and empty values become an empty text, so callers can print or test the result without
// looking at the variant.
std::string TestoAQEER(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// A record of the certification's table as column texts and values.
class TRecordAQEER {
public:
    TRecordAQEER(db::TQXConnection &Connection, const std::string &Tabella, int ID)
    {
        // The table name is this module's own, never outside input.
        FQuery = db::NewSQLQuery(Connection, "SELECT * FROM " + Tabella + " WHERE ID = ?", Variant(ID));
        // The row is fetched once here; the accessors below read this open query and issue no SQL
        // of their own.
        FQuery->Open();
    }
    Variant Valore(const char *Nome) const
    {
        // A missing row and a missing column give the same null as an empty value, so a table
        // lacking a field prints a blank instead of stopping the certificate.
        if (FQuery->IsEmpty() || !FQuery->FindField(Nome)) return Variant::Null();
        return FQuery->FieldByName(Nome).Value();
    }
    std::string Testo(const char *Nome) const { return TestoAQEER(Valore(Nome)); }
    int Intero(const char *Nome) const
    {
        const Variant v = Valore(Nome);
        // Null becomes 0, so a caller cannot tell a stored 0 from an absent code and has to treat
        // both as unset.
        return v.IsNullOrEmpty() ? 0 : int(v.AsInteger());
    }

private:
    std::unique_ptr<db::TQXQuery> FQuery;
};

// The annual total of a monthly series, months without a number skipped.
double TotaleAnnuoAQEER(const engine::IUNIServiziDoubleCollectionPtr &Serie, engine::TUNIServizio Servizio)
{
    // A missing series, or one without this service, counts as zero energy and not as unknown.
    if (!Serie) return 0;
    const engine::IUNIDoubleCollectionPtr s = Serie->GetServizio(Servizio);
    if (!s) return 0;
    double t = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = s->GetValue(m);
        // Adding one NaN would make the whole total NaN. With 10 and 20 in two months and no
        // number in the other ten, the total is 30.
        if (!std::isnan(v)) t += v;
    }
    return t;
}

// Ends a text with a vertical tab but leaves an empty one empty, so a blank description adds no
// separator.
std::string ConLineaAQEER(const std::string &s) { return s.empty() ? s : s + "\v"; }

}  // namespace aqeer_detail

using namespace aqeer_detail;

// Null counts as zero, while unusable text becomes dashes: null with no decimals given is
// formatted as 0.0 with 2 places, "nan" gives "---", and so does a text whose conversion to a
// number throws.
std::string FFloatArgomentoER(const Variant &Valore, const Variant &Decimali)
{
    if (Valore.IsNullOrEmpty()) return emiliaromagna::FFloatER(0.0, Decimali.IsNullOrEmpty() ? 2 : int(Decimali.AsInteger()));
    const std::string t = Utf8Upper(Trim(Valore.AsString()));
    // Tested on the text before the conversion, so the outcome does not depend on how AsFloat
    // treats these words.
    if (t == "NAN" || t == "INF" || t == "-INF" || t == "+INF") return "---";
    double x = 0;
    try {
        x = Valore.AsFloat();
    } catch (const std::exception &) {
        return "---";
    }
    return emiliaromagna::FFloatER(x, Decimali.IsNullOrEmpty() ? 2 : int(Decimali.AsFloat()));
}

TStampaAttestatoQualificazioneEmiliaRomagna::TStampaAttestatoQualificazioneEmiliaRomagna(document::TDocument &Document)
    : TStampaAttestatoQualificazione(Document)
{
    // Only the first owner reaches this certificate: the base chose its owners before this class was there.
    auto primo = db::NewSQLQuery(Document.Connection, "SELECT TOP 1 * FROM Proprietari WHERE IDCertificazione = ?",
                                 Variant::Array({Variant(CertificationID())}));
    primo->SetName("Proprietari");
    // The handlers have to be copied while the base's query is still held, and before Open, so
    // that they serve the new query from its first row.
    primo->BeforeOpen = Proprietari->BeforeOpen;
    primo->OnCalcFields = Proprietari->OnCalcFields;
    Proprietari->Close();
    Proprietari = std::move(primo);
    Proprietari->Open();
    // Keeps a reference to the document, so it must not be called once the document is gone. The
    // archive is looked up at each call, not at construction.
    TitoloAbilitativo = [&Document](int k) -> std::string {
        auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
        if (!manager) return {};
        try {
            // A dynamic_cast of a null pointer is null, so the one test below covers both an
            // absent archive and one of another class.
            auto *a = dynamic_cast<emiliaromagna::TArchiveEmiliaRomagna2015 *>(manager->GetArchiveEmiliaRomagna2015());
            if (!a) return {};
            return TestoAQEER(a->Lookup("TitoloAbilitativo", {"IDTitoloAbilitativo"}, {Variant(k)}, "TitoloAbilitativo"));
        } catch (const EWarning &) {
            // An archive file without its tables names no permit: the title stays empty.
            return {};
        }
    };
}

void TStampaAttestatoQualificazioneEmiliaRomagna::RegisterFunctions()
{
    TStampaAttestatoQualificazione::RegisterFunctions();
    // Takes the value and, optionally, the number of decimals. The second argument is read only
    // when present; otherwise a null takes its place, which selects two decimals.
    AddFunction("ffloat", 1, 2, reports::tmpl::rtString,
                [](const std::vector<reports::tmpl::TFunctionArg> &Args, reports::tmpl::TFunctionResult &R) {
                    const auto valore = [](const reports::tmpl::TFunctionArg &a) {
                        return a.IsField() ? a.Field->Value() : a.Value;
                    };
                    R.Value = Variant(FFloatArgomentoER(valore(Args[0]), Args.size() > 1 ? valore(Args[1]) : Variant::Null()));
                });
}

// Throws EWarning without an engine or a certificate; by then the defaults are set but nothing has
// been calculated. A variable written below only under a condition needs an entry in the default
// lists, or it would reach the template without a value from here.
void TStampaAttestatoQualificazioneEmiliaRomagna::FillExtraData()
{
    using enum engine::TUNIServizio;
    document::TDocument &doc = GetDocument();
    const auto testo = [&](const char *n, const std::string &v) { EkRTF1.SetVariable(n, Variant(v)); };
    const auto numero = [&](const char *n, double v) { EkRTF1.SetVariable(n, Variant(v)); };
    for (const char *n : {"Ambito_intervento", "Rif_titolo_abilitativo", "Prog_Arch_Nome", "Prog_Arch_Cognome",
                          "Prog_Imp_Nome", "Prog_Imp_Cognome", "Dir_Lav_Nome", "Dir_Lav_Cognome", "Costruttore_Nome",
                          "Costruttore_Cognome", "Certificatore_Nome", "Certificatore_Cognome", "Ruolo_Rif_Edificio",
                          "Metodologie_calcolo", "Descr_ventilazione", "Descr_illuminazione", "Descr_impianti_FER",
                          "NZEB", "Descr_involucro", "Descr_impianti_tecnici", "BACS", "ClasseCertificazione"})
        testo(n, "");
    for (const char *n : {"Irr_max", "UR_interna_invernale", "UR_interna_estiva", "Temp_interna_invernale",
                          "Temp_interna_estiva", "HT", "HTlim", "RappAsollim", "EPHnd", "EPHndlim", "EPCnd", "EPCndlim",
                          "EPgltot", "EPgltotlim", "etaH", "etaHlim", "etaW", "etaWlim", "etaC", "etaClim", "Qprenw",
                          "Qprentot", "Copertura_rinn_w", "Copertura_rinn_tot", "EPHtot", "EPWtot", "EPVtot", "EPCtot",
                          "EPLtot", "EPHtotlim", "EPHnrenlim", "EPWtotlim", "EPWnrenlim", "EPVtotlim", "EPVnrenlim",
                          "EPCtotlim", "EPCnrenlim", "EPLtotlim", "EPLnrenlim", "EPglnrenlim"})
        numero(n, 0.0);

    const engine::IUNIEnginePtr engine = Engine();
    if (!engine || !Certificazione) throw EWarning(kCalcoloNonEffettuato);
    // Comes before the getters below, which read the calculated figures from the certificate.
    engine->CalcolaCertificazioni();
    const engine::IUNICertificazionePtr &c = Certificazione;
    const TRecordAQEER cert(doc.Connection, "Certificazioni", CertificationID());
    const TRecordAQEER legge10(doc.Connection, "Certificazioni_Legge10", CertificationID());
    // A closed dataset or an absent field reads as null, so general data that are not loaded end
    // up as blanks or zeros.
    const auto generale = [&](const char *n) {
        return doc.DatiGenerali.Active() && doc.DatiGenerali.FindField(n) ? doc.DatiGenerali.FieldByName(n).Value()
                                                                          : Variant::Null();
    };

    // Kind 0 gets no description and keeps the blank set above.
    if (engine->GetTipoIntervento() != engine::TUNITipoIntervento(0))
        testo("Ambito_intervento", engine->GetDescrizioneTipoIntervento(engine->GetTipoIntervento()));

    {
        const int k = cert.Intero("ERTitoloAbilitativo");
        const Variant data = cert.Valore("ERTitoloAbilitativoData");
        // A date stored as 0 is treated like a null one. The flag is passed along with the 0.0, so
        // the formatter can tell that no date was given.
        const bool vuota = data.IsNullOrEmpty() || data.AsDateTime() == 0;
        testo("Rif_titolo_abilitativo",
              emiliaromagna::RiferimentoTitoloAbilitativoER(k, TitoloAbilitativo ? TitoloAbilitativo(k) : std::string(),
                                                           cert.Testo("ERTitoloAbilitativoNumero"),
                                                           vuota ? 0.0 : data.AsDateTime(), vuota));
    }
    const struct {
        const char *Nome, *Cognome, *Colonna;
    } soggetti[] = {{"Prog_Arch_Nome", "Prog_Arch_Cognome", "ProgettistaArchitettonico"},
                    {"Prog_Imp_Nome", "Prog_Imp_Cognome", "ProgettistaImpianti"},
                    {"Dir_Lav_Nome", "Dir_Lav_Cognome", "DirettoreLavori"},
                    {"Costruttore_Nome", "Costruttore_Cognome", "Costruttore"}};
    for (const auto &s : soggetti) {
        // The column name is built from three pieces: "AB", "Costruttore" and "Nome" give
        // "ABCostruttoreNome". The temporary string lives until the call ends, so its c_str()
        // stays valid for the lookup.
        testo(s.Nome, cert.Testo(("AB" + std::string(s.Colonna) + "Nome").c_str()));
        testo(s.Cognome, cert.Testo(("AB" + std::string(s.Colonna) + "Cognome").c_str()));
    }
    testo("Certificatore_Nome", TestoAQEER(generale("NomeSoggettoCertificatore")));
    testo("Certificatore_Cognome", TestoAQEER(generale("CognomeSoggettoCertificatore")));
    {
        // Puts a vertical tab before an address already in the report; an empty one is left alone
        // so that no stray separator is printed.
        const std::string mail = TestoAQEER(EkRTF1.GetVariable("MAIL_CERT"));
        if (!mail.empty()) testo("MAIL_CERT", "\v" + mail);
    }
    testo("Ruolo_Rif_Edificio", TestoAQEER(generale("RuoloSoggettoCertificatore")));
    {
        const int m = cert.Intero("ERMetodoCalcolo");
        // Code 3 has its own wording and other positive codes share the survey wording; 0, which
        // also stands for a null column, leaves the text blank.
        if (m == 3) testo("Metodologie_calcolo", "Procedura e metodo di calcolo di progetto o di calcolo standardizzato");
        else if (m > 0) testo("Metodologie_calcolo", "Procedura e metodi di calcolo da rilievo sull'edificio");
    }
    numero("Irr_max", document::TControlMetodoCalcolo(doc).GetIrradianzaMassima());
    const auto numeroDi = [](const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); };
    numero("UR_interna_invernale", numeroDi(generale("URInterna")));
    numero("UR_interna_estiva", numeroDi(generale("UREstivaInterna")));
    // The building's class, as an integer variant, is the key for both the winter and the summer
    // temperature.
    const Variant classe(int(c->GetClasse()));
    numero("Temp_interna_invernale", numeroDi(doc.GetClassTemp(classe)));
    numero("Temp_interna_estiva", numeroDi(doc.GetClassTempEstiva(classe)));

    numero("HT", c->GetHT());
    numero("HTlim", c->GetHTlim());
    numero("RappAsollim", c->GetfAsolestlim());
    numero("EPHnd", c->GetEPHnd());
    numero("EPHndlim", c->GetEPHndLim());
    numero("EPCnd", c->GetEPCnd());
    numero("EPCndlim", c->GetEPCndLim());
    numero("EPgltot", c->GetEPgltot());
    // This limit comes from the building's own certificate, unlike the per-service limits further
    // down, which are read from the reference building.
    numero("EPgltotlim", c->GetEPglLim());
    numero("etaH", c->GetEtaH());
    numero("etaHlim", c->GetetaHlim());
    numero("etaW", c->GetEtaW());
    numero("etaWlim", c->GetetaWlim());
    numero("etaC", c->GetEtaC());
    numero("etaClim", c->GetetaClim());

    testo("Descr_ventilazione", ConLineaAQEER(legge10.Testo("VentilazioneDescrizione")));
    testo("Descr_illuminazione", ConLineaAQEER(legge10.Testo("ImpiantiIlluminazione")));
    testo("Descr_impianti_FER", legge10.Testo("DescrizioneFERHWC"));

    {
        // No guard on the denominators: a share without energy is not a number and prints "---".
        const auto ren = c->GetQPren(), nren = c->GetQPnren();
        // Heating, hot water and cooling are the services that enter the shares; ventilation and
        // lighting are left out of both numerator and denominator.
        const double rh = TotaleAnnuoAQEER(ren, ueServizioRiscaldamento), rw = TotaleAnnuoAQEER(ren, ueServizioAcquaCalda),
                     rc = TotaleAnnuoAQEER(ren, ueServizioRaffrescamento);
        const double nh = TotaleAnnuoAQEER(nren, ueServizioRiscaldamento), nw = TotaleAnnuoAQEER(nren, ueServizioAcquaCalda),
                     nc = TotaleAnnuoAQEER(nren, ueServizioRaffrescamento);
        const auto quota = [](double a, double b) {
            // Spells out division by zero: 0 over 0 is NaN, any other numerator gives an infinity
            // with its sign.
            return b == 0 ? (a == 0 ? std::numeric_limits<double>::quiet_NaN() : std::copysign(HUGE_VAL, a)) : a / b;
        };
        numero("Qprenw", rw);
        // Percentage of the hot water energy that is renewable: 300 renewable and 100
        // non-renewable give 30000 / 400 = 75.
        numero("Copertura_rinn_w", quota(rw * 100, rw + nw));
        const double tot = rw + rh + rc;
        numero("Qprentot", tot);
        // The same share over the three services: a renewable total of 400 beside 400
        // non-renewable gives 40000 / 800 = 50.
        numero("Copertura_rinn_tot", quota(tot * 100, nw + tot + nh + nc));
    }
    testo("NZEB", c->GetIsNZEB() ? "S\u00cc" : "NO");
    testo("Descr_involucro", cert.Testo("DescrizioneInvolucro"));
    testo("Descr_impianti_tecnici", cert.Testo("DescrizioneImpiantiTecnici"));
    testo("BACS", legge10.Testo("DescrizioneBACS"));

    // Ties each service to its three template variables, so the building and the reference
    // building are filled from one list and cannot fall out of step.
    const struct {
        const char *Tot, *TotLim, *NrenLim;
        engine::TUNIServizio S;
    } servizi[] = {{"EPHtot", "EPHtotlim", "EPHnrenlim", ueServizioRiscaldamento},
                   {"EPWtot", "EPWtotlim", "EPWnrenlim", ueServizioAcquaCalda},
                   {"EPVtot", "EPVtotlim", "EPVnrenlim", ueServizioVentilazione},
                   {"EPCtot", "EPCtotlim", "EPCnrenlim", ueServizioRaffrescamento},
                   {"EPLtot", "EPLtotlim", "EPLnrenlim", ueServizioIlluminazione}};
    // The total of a service is its non-renewable plus its renewable index; the reference limits
    // below add the same two parts.
    for (const auto &s : servizi) numero(s.Tot, c->GetEPnrenServizio(s.S) + c->GetEPrenServizio(s.S));
    // The reference building's limits; without its certificate they stay 0.
    if (doc.HasEngine())
        if (const engine::IUNIEnginePtr rif = doc.GetEngineRef())
            if (const engine::IUNICertificazionePtr r = rif->GetCertificazioni()->FindByID(CertificationID())) {
                for (const auto &s : servizi) {
                    numero(s.TotLim, r->GetEPnrenServizio(s.S) + r->GetEPrenServizio(s.S));
                    // The non-renewable part alone, so this limit never exceeds the total one
                    // while the renewable part is not negative.
                    numero(s.NrenLim, r->GetEPnrenServizio(s.S));
                }
                numero("EPglnrenlim", r->GetEPglnren());
            }

    {
        // Reads the index back from the report instead of asking the certificate, so the class is
        // based on the figure stored there. An unset variable becomes NaN, not 0, which would pass
        // for a real index.
        const Variant v = EkRTF1.GetVariable("EPglnren");
        const double x = v.IsNullOrEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.AsFloat();
        const engine::IUNIClassificazioniPtr scala = engine->GetClassificazione(c, 0);
        testo("ClasseCertificazione",
              scala ? emiliaromagna::ClasseCertificazioneER(emiliaromagna::ScalaClassiER(*scala), x) : std::string("---"));
    }
}

} // namespace kelvo::certificates
