#include "editor/VerificheRiqualificazione.h"

#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "engine/core/Main.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Strutture.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/CertificazioniVerifiche.h"
#include "lib/db/GenUtilsDB.h"

#include <cmath>

namespace kelvo::editor {

Variant LimiteRiqualificazione(double l, bool richiesto)
{
    if (!richiesto || !std::isfinite(l) || std::fabs(l) < 1e-6) return Variant::Null();
    return Variant(l);
}

TRigaElementoRiq ElementoRiqualificazione(const std::string &nome, double u, double ulim)
{
    TRigaElementoRiq r;
    r.Struttura = nome;
    r.U = u;
    r.ULim = Variant::Null();
    r.Verifica = Variant::Null();
    if (ulim > 0) {
        r.ULim = Variant(ulim);
        r.Verifica = Variant(ulim >= u);
    }
    return r;
}

std::string TestoVerificheRiq(const std::string &memo)
{
    size_t a = memo.find_first_not_of(" \t\r\n"), b = memo.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return kNessunaVerificaRichiesta;
    const std::string t = memo.substr(a, b - a + 1);
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' || t[i] == '\n') {
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            r += "<BR>";
        } else {
            r += t[i];
        }
    }
    return r;
}

bool MostraLimite(const std::vector<TRigaCertificatoRiq> &righe)
{
    for (const auto &r : righe)
        if (!r.EPiLimite.IsNullOrEmpty()) return true;
    return false;
}

std::vector<TRigaCertificatoRiq> CertificatiRiqualificazione(document::TDocument &d, engine::IUNIEngine &e)
{
    engine::ApplyDocumentSettingsToEngine(d);
    e.CalcolaCertificazioni();
    db::TField *tipo = d.DatiGenerali.Active() && !d.DatiGenerali.IsEmpty()
                           ? d.DatiGenerali.FindField("TipoRiqualificazione")
                           : nullptr;
    const bool richiesto = tipo && (db::VarToIntZero(tipo->Value()) & 1) != 0;
    std::vector<TRigaCertificatoRiq> righe;
    auto lista = e.GetCertificazioni();
    for (int i = 0; lista && i < lista->GetCount(); ++i) {
        engine::IUNICertificazionePtr c = lista->GetItem(i);
        if (!c) continue;
        TRigaCertificatoRiq r;
        r.ID = c->GetID();
        r.Zona = d.GetTreeNodeName(Variant(r.ID));
        r.EPi = c->GetEPi();
        r.EPiLimite = LimiteRiqualificazione(c->GetEPHLimRiq(), richiesto);
        r.UMEPi = c->GetUnitaEP();
        r.Verifica = c->GetVerificataRiq();
        r.Memo = c->GetVerificheRiqualificazione();
        righe.push_back(std::move(r));
    }
    return righe;
}

std::vector<TRigaElementoRiq> ElementiRiqualificazione(document::TDocument &d, engine::IUNIEngine &e, int ID)
{
    std::vector<TRigaElementoRiq> righe;
    auto lista = e.GetCertificazioni();
    engine::IUNICertificazionePtr c;
    for (int i = 0; lista && i < lista->GetCount() && !c; ++i)
        if (auto x = lista->GetItem(i); x && x->GetID() == ID) c = x;
    if (!c) return righe;
    if (auto strutture = c->GetStrutture())
        for (int i = 0; i < strutture->GetCount(); ++i) {
            auto s = strutture->GetItem(i);
            if (!s) continue;
            auto struttura = s->GetStruttura();
            righe.push_back(ElementoRiqualificazione(struttura ? d.GetTreeNodeName(Variant(struttura->GetID())) : "",
                                                     struttura ? struttura->GetU() : s->GetU(), s->GetUlimRiq()));
        }
    if (auto finestre = c->GetFinestre())
        for (int i = 0; i < finestre->GetCount(); ++i) {
            auto f = finestre->GetItem(i);
            if (!f) continue;
            righe.push_back(ElementoRiqualificazione(d.GetTreeNodeName(Variant(f->GetIDFinestra())), f->GetU(),
                                                     f->GetUlimRiq()));
        }
    return righe;
}

} // namespace kelvo::editor
