#include "editor/MetodoCalcoloRegole.h"

#include "document/loader/EngineLoader.h"
#include "editor/EditorLocali.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "framework/AppConf.h"
#include "lib/util/DateTime.h"

#include <algorithm>
#include <cmath>

namespace kelvo::editor {

using engine::TUNITipoIntervento;
using engine::TUNITipoInterventoImpianto;

namespace {

Variant Campo(document::TDocument &Document, const char *Nome)
{
    return Document.DatiGenerali.Active() ? Document.DatiGenerali.FieldByName(Nome).Value() : Variant();
}
bool InModifica(document::TDocument &Document)
{
    const db::TDataSetState s = Document.DatiGenerali.State();
    return s == db::dsEdit || s == db::dsInsert;
}

} // namespace

engine::IUNIEnginePtr TSondaMetodoCalcolo::Engine(document::TDocument &Document)
{
    const int metodo = InteroOppure(Campo(Document, "MetodoCalcolo"), 0);
    if (!engine_ || metodo != metodo_) {
        engine_ = Document.NewEngine();
        metodo_ = metodo;
    }
    const Variant data = Campo(Document, "DataApplicazione");
    engine_->SetDataApplicazione(TDateTime(std::floor(data.IsNullOrEmpty() ? 0.0 : data.AsFloat())));
    if (metodo >= 0 && metodo <= int(engine::TUNIModo::ueModoValledAosta)) engine_->SetModo(engine::TUNIModo(metodo));
    return engine_;
}

int TipoInterventoAmmesso(int Attuale, const std::function<bool(int)> &Ammesso)
{
    if (Ammesso(Attuale)) return Attuale;
    for (int t = Attuale - 1; t >= 0; --t)
        if (Ammesso(t)) return t;
    return 0;
}

TVoci InterventiEdificio(const engine::IUNIEnginePtr &Engine)
{
    TVoci r;
    for (int t = 0; t <= int(TUNITipoIntervento::ueInterventoManutenzioneOrdinaria); ++t)
        if (Engine->IsTipoInterventoAmmesso(TUNITipoIntervento(t)))
            r.emplace_back(t, Engine->GetDescrizioneTipoIntervento(TUNITipoIntervento(t)));
    return r;
}

TVoci InterventiImpianto(const engine::IUNIEnginePtr &Engine, int TipoIntervento)
{
    TVoci r;
    if (TipoIntervento < 0 || TipoIntervento > int(TUNITipoIntervento::ueInterventoManutenzioneOrdinaria)) return r;
    for (int p = 0; p <= 2; ++p)
        if (Engine->IsTipoInterventoImpiantoAmmesso(TUNITipoIntervento(TipoIntervento), TUNITipoInterventoImpianto(p)))
            r.emplace_back(p, engine::DescrizioneInterventoImpianto(*Engine, TUNITipoIntervento(TipoIntervento),
                                                                    TUNITipoInterventoImpianto(p)));
    return r;
}

int TipoInterventoImpiantoAmmesso(int Attuale, const TVoci &Ammessi)
{
    for (const auto &v : Ammessi)
        if (v.first == Attuale) return Attuale;
    return Ammessi.empty() ? Attuale : Ammessi.front().first;
}

bool CorreggiTipoIntervento(document::TDocument &Document, const engine::IUNIEnginePtr &Sonda)
{
    if (!InModifica(Document)) return false;
    const int attuale = InteroOppure(Campo(Document, "TipoIntervento"), 0);
    const int ammesso = TipoInterventoAmmesso(
        attuale, [&](int t) { return t >= 0 && t <= 8 && Sonda->IsTipoInterventoAmmesso(TUNITipoIntervento(t)); });
    if (ammesso == attuale) return false;
    Document.DatiGenerali.FieldByName("TipoIntervento").SetAsInteger(ammesso);
    return true;
}

std::string CorreggiTipoInterventoImpianto(document::TDocument &Document, const engine::IUNIEnginePtr &Sonda,
                                           std::optional<int> Scelta, const std::string &Mostrata)
{
    if (!InModifica(Document)) return {};
    const Variant campo = Campo(Document, "TipoInterventoImpianto");
    const int attuale = InteroOppure(campo, 0), intervento = InteroOppure(Campo(Document, "TipoIntervento"), 0);
    const TVoci ammessi = InterventiImpianto(Sonda, intervento);
    const auto ammesso = [&](int v) {
        return std::any_of(ammessi.begin(), ammessi.end(), [&](const auto &x) { return x.first == v; });
    };
    const int nuovo = Scelta && ammesso(*Scelta) ? *Scelta : TipoInterventoImpiantoAmmesso(attuale, ammessi);
    if (nuovo == attuale && !campo.IsNullOrEmpty()) return {};
    Document.DatiGenerali.FieldByName("TipoInterventoImpianto").SetAsInteger(nuovo);
    if (nuovo == attuale || (Scelta && *Scelta == nuovo)) return {};
    const auto descrizione = [&](int v) {
        for (const auto &x : ammessi)
            if (x.first == v) return x.second;
        return v >= 0 && v <= 2 ? Sonda->GetDescrizioneTipoInterventoImpianto(TUNITipoInterventoImpianto(v))
                                : std::to_string(v);
    };
    const std::string edificio =
        intervento >= 0 && intervento <= 8 ? Sonda->GetDescrizioneTipoIntervento(TUNITipoIntervento(intervento)) : "";
    std::string avviso = "Con l'intervento \"" + edificio + "\" la normativa scelta non ammette l'intervento sugli "
                         "impianti \"" + (Mostrata.empty() ? descrizione(attuale) : Mostrata) +
                         "\": \u00e8 stato impostato \"" + descrizione(nuovo) + "\".";
    // Only the user's own choice is kept to come back; a value the rules set is not.
    if (Scelta && *Scelta == attuale) avviso += " La scelta precedente torna quando \u00e8 di nuovo ammessa.";
    return avviso;
}

std::string DescrizioneNormativa(int MetodoCalcolo, bool DM2015)
{
    switch (MetodoCalcolo) {
    case 0: return "Nazionale - D.Lgs 192/2005 - UNI/TS 11300";
    case 2: return "Regione Lombardia - Decreto dirigente unità organizzativa 6480/2015";
    case 3:
        return DM2015 ? "Regione Emilia Romagna - D.G.R. 967/2015 - UNI/TS 11300"
                      : "Regione Emilia Romagna - D.G.R. 1366/2011 - UNI/TS 11300";
    case 4:
        return DM2015 ? "Regione Piemonte - D.Lgs 192/2005 - UNI/TS 11300"
                      : "Regione Piemonte - D.G.R. n.46-11968 - UNI/TS 11300";
    case 5: return "Regione Liguria - R.R. 6 marzo 2015 n.1 - UNI/TS 11300";
    case 6: return DM2015 ? "Provincia di Trento - d.G.P. 162/2016" : "Provincia di Trento - D.P.P. 13/07/2009 n.11-13/Leg.";
    case 7: return "Comune di Roma - Deliberazione Assemblea Capitolina n.7 del 2011";
    case 8: return "Regione Veneto - D.Lgs 192/2005 - UNI/TS 11300";
    case 9: return "Regione Abruzzo - D.Lgs 192/2005 - UNI/TS 11300";
    case 10: return "Regione Valle d'Aosta - d.G.r. 272/2016 - UNI/TS 11300";
    default: return {};
    }
}

std::string SuggerimentoNormativa(int MetodoCalcolo, bool DM2015)
{
    if (MetodoCalcolo != 4 || !DM2015) return {};
    return "Con una \"Data di applicazione verifiche\" dalle regole del 2015 in poi il comando dell'attestato apre "
           "l'APE nazionale: il certificato della Regione Piemonte (SICEE, D.G.R. n.46-11968) richiede una "
           "\"Data di applicazione verifiche\" precedente.";
}

bool NormativaDM2015(document::TDocument &Document, int MetodoCalcolo, double DataApplicazione)
{
    const engine::IUNIEnginePtr e = Document.CreateEngine(document::EngineClassOfMetodo(MetodoCalcolo));
    e->SetDataApplicazione(TDateTime(std::floor(DataApplicazione)));
    if (MetodoCalcolo >= 0 && MetodoCalcolo <= int(engine::TUNIModo::ueModoValledAosta))
        e->SetModo(engine::TUNIModo(MetodoCalcolo));
    return e->IsDM2015();
}

TRistrutturazione Ristrutturazione(bool DM2015, bool Legge10, bool ER, int T, bool RiqualificazioneRistrutturazione)
{
    TRistrutturazione r;
    if (!DM2015) {
        r.Totale = RiqualificazioneRistrutturazione;
        return r;
    }
    r.TotaleIntegrale = true;
    r.Totale = ((Legge10 || ER) && T == 4) || (ER && T == 3);
    r.Demolizione = Legge10 && T == 3 && !ER;
    r.IsolamentoInterno = Legge10 && T == 6;
    return r;
}

TAmpliamento Ampliamento(bool ER, bool Legge10, bool DM2015, int T, int P, bool AmpliamentoSpuntato)
{
    TAmpliamento r;
    const bool e = ER && Legge10 && DM2015;
    r.Ampliamento = e && T == 6;
    r.PotenzaSup100 = r.Ampliamento && !AmpliamentoSpuntato && (P == 1 || P == 2);
    r.TipoAmpliamento = e && (T == 5 || (T == 6 && AmpliamentoSpuntato));
    r.Riqualificazione = r.PotenzaSup100 && P == 1;
    return r;
}

void ImpostaFattoriElettrici(document::TDocument &Document)
{
    if (!InModifica(Document)) return;
    const engine::IUNIEnginePtr e = Document.NewEngine();
    Document.DatiGenerali.FieldByName("FPEL").SetAsFloat(engine::FattoreEnergiaPrimariaElettrica(e));
    Document.DatiGenerali.FieldByName("FPELREN").SetAsFloat(engine::FattoreEnergiaPrimariaRinnovabileElettrica(e));
}

namespace {

bool Cambiato(db::TField &Campo)
{
    const Variant prima = Campo.OldValue(), dopo = Campo.Value();
    if (prima.IsNullOrEmpty() || dopo.IsNullOrEmpty()) return prima.IsNullOrEmpty() != dopo.IsNullOrEmpty();
    return prima.AsFloat() != dopo.AsFloat();
}

} // namespace

bool ScriviMetodoCalcolo(document::TDocument &Document, const std::function<bool(const std::string &)> &Chiedi,
                         framework::TAppConf *Impostazioni)
{
    db::TDataSet &g = Document.DatiGenerali;
    // A new building has no tax-deduction checks.
    if (Document.ControlMetodoCalcolo().IsNuovaCostruzione()) {
        db::TField &tipo = g.FieldByName("TipoVerifica");
        const int v = InteroOppure(tipo.Value(), 0);
        if (v & 2) tipo.SetAsInteger(v & ~2);
    }
    db::TField &metodo = g.FieldByName("MetodoCalcolo");
    if (Cambiato(metodo) && Impostazioni) Impostazioni->SetMetodoCalcolo(InteroOppure(metodo.Value(), 0));

    bool conversione = false;
    db::TField &cad = g.FieldByName("CAD");
    if (Cambiato(cad)) {
        const bool versoCAD = !cad.Value().IsNullOrEmpty() && cad.Value().AsBoolean();
        if (!Chiedi(versoCAD ? kDomandaTabelleACAD : kDomandaCADATabelle)) throw EAbort();
        if (versoCAD) {
            Document.BeginUpdate();
            try {
                Document.ResetRooms();
                Document.ResetCalculation();
            } catch (...) {
                Document.EndUpdate();
                throw;
            }
            Document.EndUpdate();
        } else
            conversione = true;
        if (Impostazioni) Impostazioni->SetModoCAD(versoCAD);
    }

    const double minima = Document.NewEngine()->GetDataApplicazioneMinima();
    db::TField &data = g.FieldByName("DataApplicazione");
    const double attuale = data.Value().IsNullOrEmpty() ? 0.0 : data.Value().AsFloat();
    if (attuale < minima) {
        // A date the user gave is moved only with their consent; an empty one takes the earliest.
        if (attuale > 0 && !Chiedi(DomandaDataApplicazione(attuale, minima))) throw EAbort();
        data.SetValue(Variant::FromDateTime(DataApplicazioneValida(attuale, minima)));
    }

    if (Document.HasEngine()) engine::ApplyDocumentSettingsToEngine(Document);
    return conversione;
}

double DataApplicazioneValida(double Data, double Minima) { return Data < Minima ? Minima : Data; }

std::string DomandaDataApplicazione(double Data, double Minima)
{
    const std::string minima = DateTimeToStr(std::floor(Minima));
    return "La data di applicazione " + DateTimeToStr(std::floor(Data)) +
           " \u00e8 anteriore alla prima data ammessa dalle regole del metodo di calcolo scelto (" + minima +
           "): verr\u00e0 portata al " + minima + ".\rContinuare?";
}

void ConvertiDaCADATabelle(document::TDocument &Document)
{
    if (!Document.LayoutStorage()) return;
    Document.BeginUpdate();
    try {
        if (Document.HasCalcResults(0)) Document.ResetCalculation();
        Document.SyncRoomsFromLayout([] {}, false);
        Document.ResetLayout();
    } catch (...) {
        Document.EndUpdate();
        throw;
    }
    Document.EndUpdate();
}

} // namespace kelvo::editor
