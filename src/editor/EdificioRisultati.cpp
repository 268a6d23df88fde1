#include "editor/EdificioRisultati.h"

#include "document/loader/EngineLoader.h"
#include "editor/EditorLocali.h"
#include "engine/core/Edifici.h"
#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/rules/Certificazioni.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace kelvo::editor {

using namespace engine;

IUNIEnginePtr EngineDelNodo(document::TDocument &Document, int Tipo)
{
    switch (Tipo) {
    case 134: return Document.HasEngine() ? Document.GetEngine() : nullptr;
    case 151: return Document.GetEngineRef();
    case 153: return Document.GetEngineDiagnosi();
    case 154: return Document.GetEngineRefAPE();
    default: return nullptr;
    }
}

double Rapporto(double Denominatore, double Numeratore)
{
    if (std::fabs(Denominatore) < 1e-6) Denominatore = 0;
    return Numeratore / Denominatore;
}

std::string FormattaNumero(double Valore, int Decimali)
{
    if (std::isnan(Valore)) return "NaN";
    if (std::isinf(Valore)) return Valore > 0 ? "INF" : "-INF";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", Decimali, std::fabs(Valore));
    std::string s(buf);
    const size_t punto = s.find('.');
    std::string intera = s.substr(0, punto), decimali = punto == std::string::npos ? "" : s.substr(punto + 1);
    std::string r;
    for (size_t i = 0; i < intera.size(); ++i) {
        if (i > 0 && (intera.size() - i) % 3 == 0) r += '.';
        r += intera[i];
    }
    if (!decimali.empty()) r += "," + decimali;
    // A value that rounds to zero shows no sign.
    if (Valore < 0 && r.find_first_not_of("0.,") != std::string::npos) r = "-" + r;
    return r;
}

std::string FormattaEfficienza(double Valore)
{
    return std::isfinite(Valore) ? FormattaNumero(Valore, 4) : "---";
}

TDiagnosiSospesa::TDiagnosiSospesa(IUNIEnginePtr Engine) : engine_(std::move(Engine)), valore_(engine_->GetDiagnosiCaricata())
{
    engine_->SetDiagnosiCaricata(false);
}

TDiagnosiSospesa::~TDiagnosiSospesa() { engine_->SetDiagnosiCaricata(valore_); }

std::vector<TRigaCertificazione> RigheCertificazioni(document::TDocument &Document, const IUNIEnginePtr &Engine)
{
    std::vector<TRigaCertificazione> r;
    if (!Engine) return r;
    TDiagnosiSospesa sospesa(Engine);
    const IUNICertificazioniPtr certificazioni = Engine->GetCertificazioni();
    const int n = certificazioni ? certificazioni->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        const IUNICertificazionePtr c = certificazioni->GetItem(i);
        TRigaCertificazione riga;
        riga.ID = c->GetID();
        riga.Zona = Document.GetTreeNodeName(riga.ID);
        riga.EPH = c->GetEPHnren();
        riga.EPW = c->GetEPWnren();
        riga.EPC = c->GetEPnrenServizio(TUNIServizio::ueServizioRaffrescamento);
        riga.EPV = c->GetEPnrenServizio(TUNIServizio::ueServizioVentilazione);
        riga.EPL = c->GetEPnrenServizio(TUNIServizio::ueServizioIlluminazione);
        riga.EPgl = c->GetEPglnren();
        riga.UMEP = c->GetUnitaFabbisogno();
        // The seasonal efficiencies the checks, the certificate and the Legge 10 print.
        riga.etaH = c->GetEtaH();
        riga.etaW = c->GetEtaW();
        riga.etaC = c->GetEtaC();
        r.push_back(std::move(riga));
    }
    return r;
}

namespace {

// The codes whose Data is no element of the tree (a room surface, a window,
// a geographic zone): their rows lead nowhere.
bool DatoNonNelAlbero(int Codice)
{
    return Codice == kErroreTerrenoSenzaB || (Codice <= kErroreTabellaOstruzioneMancante &&
                                              Codice >= kErroreTabellaSchermatureMancante) ||
           Codice == kErroreZonaGeograficaMancante || Codice == kErroreProvinciaMancante;
}

} // namespace

TAnomalia AnomaliaDaErrore(int Codice, int Data, int Livello, double Valore, double ValoreLimite,
                           const std::string &NomeCentrale)
{
    TAnomalia a{DatoNonNelAlbero(Codice) ? 0 : Data, {}, Livello, {}};
    if (Codice == -12) a.Controllo = "edn50BDT";
    if (Codice == -11) a.Controllo = "PanelSistemi";
    const TUNIErrorCode *codice = FindUNIErrorCode(Codice);
    if (!codice) {
        a.Messaggio = "Anomalia di calcolo con codice " + std::to_string(Codice) + " (valore " +
                      FormattaNumero(Valore) + ")";
        return a;
    }
    // The engine's text: the plant's name for "%s" (its number when the tree
    // has no name for it), then the value and the limit for each "%.1n".
    const std::string centrale = NomeCentrale.empty() ? "con ID " + std::to_string(Data) : "\"" + NomeCentrale + "\"";
    const std::string numeri[] = {FormattaNumero(Valore), FormattaNumero(ValoreLimite)};
    const std::string testo = codice->Message;
    size_t n = 0;
    for (size_t i = 0; i < testo.size(); ++i) {
        if (testo.compare(i, 4, "\"%s\"") == 0) {
            a.Messaggio += centrale;
            i += 3;
        } else if (testo.compare(i, 4, "%.1n") == 0) {
            a.Messaggio += numeri[std::min<size_t>(n++, 1)];
            i += 3;
        } else a.Messaggio += testo[i];
    }
    return a;
}

std::string MessaggioFacciata(const std::string &Facciata, const std::string &NomeStruttura)
{
    return "La facciata \"" + Facciata + "\" è composta da pareti \"" + NomeStruttura +
           "\" aventi esposizioni differenti";
}

std::vector<TAnomalia> VerificaFacciate(document::TDocument &Document, const IUNIEnginePtr &Engine)
{
    std::vector<TAnomalia> r;
    ApplyDocumentSettings(Document, Engine);
    const TUNITipoIntervento t = Engine->GetTipoIntervento();
    if (t != TUNITipoIntervento::ueInterventoRistrutturazione1000 && t != TUNITipoIntervento::ueInterventoRistrutturazione)
        return r;
    struct TFacciata {
        TUNIEsposizione Esposizione;
        bool Conflitto = false;
    };
    // Keyed by structure and facade name, in the order first met.
    std::map<std::pair<int, std::string>, TFacciata> facciate;
    std::vector<std::pair<int, std::string>> ordine;
    const IUNICertificazioniPtr certificazioni = Engine->GetCertificazioni();
    for (int c = 0; certificazioni && c < certificazioni->GetCount(); ++c) {
        const IUNISubalterniItemsPtr subalterni = certificazioni->GetItem(c)->GetSubalterni();
        for (int s = 0; subalterni && s < subalterni->GetCount(); ++s) {
            const IUNISubalternoPtr sub = subalterni->GetItem(s)->GetSubalterno();
            const IUNIZoneTermichePtr zone = sub ? sub->GetZoneTermiche() : nullptr;
            for (int z = 0; zone && z < zone->GetCount(); ++z) {
                const IUNILocaliPtr locali = zone->GetItem(z)->GetLocali();
                for (int l = 0; locali && l < locali->GetCount(); ++l) {
                    const IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
                    for (int i = 0; superfici && i < superfici->GetCount(); ++i) {
                        const auto sup = superfici->GetItem(i);
                        TUNITipoStruttura tipo;
                        if (!sup->GetTipoStruttura(tipo) || tipo != TUNITipoStruttura::uetsPareteEsterna) continue;
                        const auto terreno = sup->GetTerreno();
                        if (terreno && terreno->GetTipoTerreno() != TUNITipoScambioTerreno::ueTerrenoNessuno) continue;
                        const std::string facciata = sup->GetFacciata().substr(0, 50);
                        const auto struttura = sup->GetStruttura();
                        if (facciata.empty() || !struttura) continue;
                        const std::pair<int, std::string> chiave{struttura->GetID(), facciata};
                        auto it = facciate.find(chiave);
                        if (it == facciate.end()) {
                            facciate.emplace(chiave, TFacciata{sup->GetEsposizione()});
                            ordine.push_back(chiave);
                        } else if (it->second.Esposizione != sup->GetEsposizione())
                            it->second.Conflitto = true;
                    }
                }
            }
        }
    }
    for (const auto &chiave : ordine)
        if (facciate[chiave].Conflitto)
            r.push_back({0, MessaggioFacciata(chiave.second, Document.GetTreeNodeName(chiave.first)), 1, {}});
    return r;
}

std::vector<TAnomalia> AnomalieCalcolo(document::TDocument &Document, const IUNIEnginePtr &Engine)
{
    std::vector<TAnomalia> r;
    if (!Engine) return r;
    const IUNIErrorsPtr errori = Engine->GetErrors();
    const int n = errori ? errori->GetCount() : 0;
    // A message that leads to no element is listed once, with how many
    // elements it was recorded for.
    std::vector<int> volte;
    for (int i = 0; i < n; ++i) {
        const IUNIErrorPtr e = errori->GetItem(i);
        const int codice = e->GetCode();
        const std::string nome =
            FindUNIErrorCode(codice) && std::string(FindUNIErrorCode(codice)->Message).find("%s") != std::string::npos
                ? Document.GetTreeNodeName(e->GetData())
                : "";
        TAnomalia a = AnomaliaDaErrore(codice, e->GetData(), int(e->GetLevel()), e->GetValue(), e->GetValueLim(), nome);
        auto uguale = std::find_if(r.begin(), r.end(), [&](const TAnomalia &x) {
            return a.ID == 0 && x.ID == 0 && x.Messaggio == a.Messaggio && x.Icona == a.Icona;
        });
        if (uguale != r.end()) {
            ++volte[size_t(uguale - r.begin())];
            continue;
        }
        r.push_back(std::move(a));
        volte.push_back(1);
    }
    for (size_t i = 0; i < r.size(); ++i)
        if (volte[i] > 1) r[i].Messaggio += " (segnalato per " + std::to_string(volte[i]) + " elementi)";
    // The facade check belongs to the Legge 10 report.
    if (Document.GetTipoVerifica() & 1)
        for (TAnomalia &a : VerificaFacciate(Document, Engine)) r.push_back(std::move(a));
    return r;
}

} // namespace kelvo::editor
