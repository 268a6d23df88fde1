// The Liguria certificate file: one thermal zone with its ventilation,
// coupling and emitter data, and its rooms.
#include "certificates/liguria/ExportCeleste.h"
#include "certificates/liguria/ExportCelesteLocali.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/dmDocument.h"
#include "engine/core/Edifici.h"
#include "engine/core/Verifiche.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

namespace kelvo::certificates {

namespace {

using engine::TUNIFluidoTermovettore;

// False for a null network, so a true result also means the pointer can be used. The fluids are a
// set: water may be one of several.
bool CelesteZonaAcqua(const engine::IUNIDistribuzione *d)
{
    return d && d->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
}

double CelesteZonaNumero(const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); }

// Emitter codes by kind 0..14: up to 4 m of room height, then above; 0 is no code.
struct TCelesteTerminale {
    int Basso, Alto;
};
// The row position is the emitter kind, so rows must not be moved or removed. Kind 5 gives 106 in
// low rooms and 205 in high ones, while kind 6 has a code only for high rooms and kind 4 only for
// low ones.
const TCelesteTerminale kCelesteTerminali[] = {
    {0, 0},     {100, 200}, {103, 203}, {104, 204}, {105, 0},   {106, 205}, {0, 206},   {0, 208},
    {0, 207},   {0, 209},   {110, 210}, {107, 211}, {0, 212},   {108, 0},   {109, 0},
};

}  // namespace

// The wall flags count only for kind 1, where a wall without insulation wins over a reflecting
// one; with neither flag the table applies. A reflecting wall gives 102 at 3 m and 201 at 5 m. A
// result of 0 tells the caller to leave the code out.
int CelesteTipoTerminali(int EmissioneTerminali, bool PareteNonIsolata, bool PareteRiflettente, double Altezza)
{
    // The comparison is strict, so a room of exactly 4 m still takes the low code.
    const bool alto = Altezza > 4;
    if (EmissioneTerminali == 1) {
        if (PareteNonIsolata) return alto ? 202 : 101;
        if (PareteRiflettente) return alto ? 201 : 102;
    }
    if (EmissioneTerminali < 0 || EmissioneTerminali >= int(std::size(kCelesteTerminali))) return 0;
    const TCelesteTerminale &t = kCelesteTerminali[EmissioneTerminali];
    return alto ? t.Alto : t.Basso;
}

void SetFlowTemperatureCode(const IXMLNodePtr &Node, int RegolazioneTemperatura, int RegolazioneTipo)
{
    // These three regulation types raise the code by one for temperature settings 1 and 2: setting
    // 2 gives 5 with type 4, but 4 with type 2. Settings 0 and 3 ignore the type.
    const bool compensata = RegolazioneTipo == 1 || RegolazioneTipo == 4 || RegolazioneTipo == 5;
    int codice = 0;
    switch (RegolazioneTemperatura) {
    case 0: codice = 1; break;
    case 1: codice = compensata ? 3 : 2; break;
    case 2: codice = compensata ? 5 : 4; break;
    case 3: codice = 6; break;
    // An unknown setting returns before the child is added, so the element is absent rather than
    // 0.
    default: return;
    }
    Node->AddChild("temperatura_portata_rete")->SetAsInteger(codice);
}

double TExportCeleste::GetTerminalPower(int PlantID)
{
    // Sums power times number of emitters over the systems of service 0 in the zones linked to the
    // plant. The plant ID must come first in the array, since its placeholder sits in the inner
    // query. No matching row gives 0, so the caller tests the result before dividing by it.
    return CelesteZonaNumero(db::LookupValue(
        Document->Connection,
        "SELECT SUM(P*NumTerm) FROM Zone_Sistemi INNER JOIN (SELECT IDZona FROM Zone_Centrali WHERE IDCentrale = ?) "
        "AS Centrali ON Centrali.IDZona = Zone_Sistemi.ParentID WHERE Servizio = ?",
        Variant::Array({PlantID, 0})));
}

void TExportCeleste::WriteZone(const engine::TUNIZonaTermica &Zone)
{
    using engine::TUNITipoFlusso;
    using engine::TUNITipoVentilazione;
    const auto locali = Zone.GetLocali();
    // A zone without rooms gets no element at all. This also guarantees that item 0 exists where
    // the whole zone is written as one room.
    if (!locali || locali->GetCount() == 0) return;
    const int idZona = Zone.GetID();
    const auto unita = Zone.GetSubalterno();
    // A zone without a unit is treated like one in unit 0: type 3, a single room and no heating
    // data.
    const int idUnita = unita ? unita->GetID() : 0;

    // The plant heating the zone: the last link that gives heating.
    engine::IUNICentraleTermicaPtr centrale, primaCentrale;
    // Two plants are kept for different uses. With links to a hot-water plant 4, then heating
    // plants 7 and 9, centrale ends as 9 and primaCentrale as 4. The first gives the air handling
    // test and the primary flow, the second the fallback network for the water temperatures.
    // Either may be null.
    const auto link = Zone.GetCentraliTermiche();
    for (int i = 0; link && i < link->GetCount(); ++i) {
        const auto item = link->GetItem(i);
        const auto c = item->GetCentraleTermica();
        if (i == 0) primaCentrale = c;
        if (c && c->GetID() > 0 && item->GetServizi().Contains(engine::TUNIServizio::ueServizioRiscaldamento))
            centrale = c;
    }

    IXMLNodePtr zona;
    AddListItem(Lista("elenco_zone"), "zona", zona, idZona, GetTreeName(idZona));
    zona->AddChild("IDunitaimmobiliare")->SetAsInteger(idUnita);
    zona->AddChild("tipo")->SetAsInteger(idUnita < 1 ? 3 : 1);

    // Ventilation.
    const IXMLNodePtr v = zona->AddChild("ventilazione");
    // The code stays 0 for natural ventilation and for unit 0. An air handling unit in use by the
    // heating plant gives 3, ahead of the zone's own kind; otherwise mechanical gives 1 and any
    // other kind 2.
    int tipo = 0;
    if (idUnita != 0 && Zone.GetTipoVentilazione() != TUNITipoVentilazione::ueVentilazioneNaturale) {
        if (centrale && centrale->GetHasUTA() && centrale->UsaUTA())
            tipo = 3;
        else
            tipo = Zone.GetTipoVentilazione() == TUNITipoVentilazione::ueVentilazioneMeccanica ? 1 : 2;
    }
    v->AddChild("tipo")->SetAsInteger(tipo);
    auto riga = db::NewSQLQuery(Document->Connection,
                                "SELECT Qop, Affollamento, Qos, Ricambi, TipoCalcoloPortata FROM [Zone] WHERE ID = ?",
                                idZona);
    riga->Open();
    // A missing row or a null field reads as 0. For TipoCalcoloPortata that is the per-person
    // method, not an unknown one.
    auto campo = [&](const char *f) { return riga->Eof() ? 0.0 : CelesteZonaNumero(riga->FieldByName(f).Value()); };
    const int calcoloPortata = int(campo("TipoCalcoloPortata"));
    const int classe = int(Zone.GetClasse());
    // The air change rate is written if one of three conditions holds: the zone computes its own
    // flow and its class value is below 4 or equal to 14, the method is 2, or the zone is not
    // calculated. Otherwise method 1 gives a flow by area and method 0 a flow per person; another
    // method leaves formula33 without children.
    if (((classe < 4 || classe == 14) && Zone.GetCalcoloqve0()) || calcoloPortata == 2 || !Zone.GetCalcolata()) {
        v->AddChild("formula34_units11300_1")->AddChild("tasso_ricambio_aria")->SetAsFloat(campo("Ricambi"));
    } else {
        const IXMLNodePtr f = v->AddChild("formula33_units11300_1");
        IXMLNodePtr p;
        if (calcoloPortata == 1) {
            p = f->AddChild("superficie");
            p->AddChild("portata_aria_per_unita")->SetAsFloat(campo("Qos"));
        } else if (calcoloPortata == 0) {
            p = f->AddChild("persona");
            p->AddChild("portata_aria_per_unita")->SetAsFloat(campo("Qop"));
        }
        if (p) {
            p->AddChild("definizione_affollamento")->SetAsInteger(1);
            p->AddChild("indice_affollamento")->SetAsFloat(campo("Affollamento"));
        }
    }
    v->AddChild("tasso_ricambio_aria_ventilazione_natuale")->SetAsFloat(Zone.Getnavg());
    v->AddChild("frazione_tempo")->SetAsFloat(Zone.Getfvet());
    v->AddChild("IDuta")->SetAsInteger(0);
    v->AddChild("risultati_interno_esterno")->SetAsFloat(Zone.Getn50());
    v->AddChild("coeff_esposizione_vento_e")->SetAsFloat(Zone.Gete());
    v->AddChild("coeff_esposizione_vento_f")->SetAsFloat(Zone.Getf());
    const double portata = Zone.Getqve0() / 3.6;
    const bool escludi = Zone.GetEscludiVentilazione();
    // Supply only is coded 1, extract only 0 and balanced 2. A zone with another flow kind gets
    // none of these three elements.
    switch (Zone.GetTipoFlusso()) {
    case TUNITipoFlusso::ueVentilazioneImmissione:
        v->AddChild("ventilazione_meccanica")->SetAsInteger(1);
        v->AddChild("portata_immissione")->SetAsFloat(escludi ? 0.0 : portata);
        v->AddChild("portata_estrazione")->SetAsFloat(0.0);
        break;
    case TUNITipoFlusso::ueVentilazioneEstrazione:
        v->AddChild("ventilazione_meccanica")->SetAsInteger(0);
        v->AddChild("portata_immissione")->SetAsFloat(0.0);
        v->AddChild("portata_estrazione")->SetAsFloat(escludi ? 0.0 : portata);
        break;
    case TUNITipoFlusso::ueVentilazioneBilanciata:
        v->AddChild("ventilazione_meccanica")->SetAsInteger(2);
        v->AddChild("portata_immissione")->SetAsFloat(portata);
        v->AddChild("portata_estrazione")->SetAsFloat(portata);
        break;
    }
    v->AddChild("fattore_efficienza")->SetAsFloat(Zone.GetFCve());
    // Rounded to the nearest hour, not cut: a daily fraction of 0.58 is 13.92 hours and is written
    // as 14, where a plain cast would give 13.
    v->AddChild("ore")->SetAsInteger(int(std::lround(24 * engine::GetDailyUseFraction(Zone.GetClasse()))));
    v->AddChild("efficienza_recuperatore_calore")->SetAsFloat(Zone.GetetaV() * 100);
    v->AddChild("portata_ventilazione_notturna")->SetAsFloat(Zone.Getqvenight() / 3600);

    // Coupling, heat capacity and gains.
    zona->AddChild("calcolo_cofficiente_accoppiamento_esterno")->SetAsInteger(Zone.GetCalcolobtrAnalitico() ? 0 : 1);
    // Heated zones keep 9. For the others the stored room type is shifted down by one from 2 on,
    // so 2 gives 1 and 5 gives 4, while 0, 1 and a missing value all give 0.
    int accoppiamento = 9;
    if (!Zone.GetRiscaldata()) {
        const int tipoLocale = int(CelesteZonaNumero(
            db::LookupValue(Document->Connection, "SELECT TipoLocale FROM [Zone] WHERE ID = ?", idZona)));
        accoppiamento = tipoLocale >= 2 ? tipoLocale - 1 : 0;
    }
    zona->AddChild("cofficiente_accoppiamento_esterno")->SetAsInteger(accoppiamento);
    // With the analytic method only the flag 0 is written; with the other, flag 1 is followed by
    // the capacity looked up in the archive.
    if (document::TControlMetodoCalcolo(*Document).IsCalcoloAnaliticoCapacitaTermica()) {
        zona->AddChild("calcolo_capacita_termica")->SetAsInteger(0);
    } else {
        zona->AddChild("calcolo_capacita_termica")->SetAsInteger(1);
        zona->AddChild("capacita_termica")
            ->SetAsFloat(CelesteZonaNumero(engine::CercaCapacitaTermica(Document->TechnicalArchive(), Document->DatiGenerali)));
    }
    zona->AddChild("apporti_termici_sensibili")->SetAsFloat(Zone.GetPhiint());
    const double su = Zone.GetSuperficieUtile();
    // Written per unit of useful area: 120 over 80 gives 1.5. The test avoids a division by zero
    // for a zone without area.
    zona->AddChild("portata_vapore_acqueo")->SetAsFloat(su > 0 ? Zone.GetGwv() / su : 0.0);
    zona->AddChild("funzionamento_intermittente_ventilatore")->SetAsBoolean(false);
    zona->AddChild("serra_solare")->SetAsBoolean(Zone.IsSerraSolare());

    const IXMLNodePtr ambienti = Lista("elenco_ambienti");
    if (idUnita < 1) {
        // The zones not calculated: the whole zone as one room.
        IXMLNodePtr a;
        // The entry takes the ID of the first room but the name, area and volume of the zone. Its
        // lighting data are fixed values, since no single room stands behind it.
        AddListItem(ambienti, "ambiente", a, locali->GetItem(0)->GetID(), GetTreeName(idZona));
        a->AddChild("IDZona")->SetAsInteger(idZona);
        a->AddChild("superficie_utile_netta")->SetAsFloat(su);
        a->AddChild("volume_netto")->SetAsFloat(Zone.GetVolumeNetto());
        a->AddChild("potenza_totale_installata")->SetAsFloat(0.0);
        a->AddChild("fattore_non_occupazione")->SetAsFloat(0.5);
        a->AddChild("illuminamento_mantenuto")->SetAsInteger(300);
        a->AddChild("indice_profondita")->SetAsFloat(1.0);
        a->AddChild("indice_ostruzione")->SetAsFloat(1.0);
        a->AddChild("attivazione_illuminazione_appendice_D_UNIEN15193")->SetAsInteger(0);
        a->AddChild("controllo_sistema_illuminazione_artificiale")->SetAsInteger(0);
        a->AddChild("orario_operativo")->SetAsInteger(0);
        a->AddChild("fattore_illuminamento_costante")->SetAsFloat(0.0);
        a->AddChild("sistema_controllo_illuminazione")->SetAsInteger(0);
        // The surfaces still come from each real room, not only from the one whose ID was used,
        // and only when the coupling is computed analytically.
        if (Zone.GetCalcolobtrAnalitico())
            for (int i = 0; i < locali->GetCount(); ++i) WriteRoomSurfaces(*locali->GetItem(i));
        // Ends the zone here, so neither the heating and hot-water elements nor the separate rooms
        // are written for it.
        return;
    }

    const auto sistemi = Zone.GetSistemiRiscaldamento();
    if (sistemi && sistemi->GetCount() > 0) {
        // Only the first heating system describes the zone's emitters; further ones are not
        // written.
        const auto s = sistemi->GetItem(0);
        // A plain pointer that does not keep the network alive: it relies on the system s still
        // holding it. The plant's network below is kept through its own smart pointer.
        const engine::IUNIDistribuzione *ds = s->GetDistribuzione().get();
        const engine::IUNIDistribuzionePtr dc =
            primaCentrale ? primaCentrale->GetDistribuzioneRiscaldamento() : nullptr;
        const IXMLNodePtr r = zona->AddChild("riscaldamento");
        const IXMLNodePtr em = r->AddChild("calolo_rendimento_emissione");
        const Variant somme = db::LookupValue(Document->Connection,
                                              "SELECT SUM(Area), SUM(Volume) FROM Stanze WHERE ParentID = ?", idZona);
        // Mean height is total volume over total area: 150 over 50 gives 3.0. With no room area it
        // stays 0, which selects the low-room emitter codes.
        double altezza = 0;
        if (somme.IsArray()) {
            const double area = CelesteZonaNumero(somme[0]);
            if (area > 0) altezza = CelesteZonaNumero(somme[1]) / area;
        }
        em->AddChild("altezza_locali")->SetAsFloat(altezza);
        const int terminali = CelesteTipoTerminali(int(s->GetEmissioneTerminali()), s->GetPareteNonIsolata(),
                                                   s->GetPareteRiflettente(), altezza);
        // The element is created before the code is tested, so a kind without a code leaves it
        // present but empty.
        const IXMLNodePtr tt = em->AddChild("tipo_terminali");
        if (terminali) tt->SetAsInteger(terminali);
        em->AddChild("IDStruttura_radiante")->SetAsInteger(0);
        r->AddChild("potenza_elettrica_ventilatore")->SetAsFloat(s->GetPe());
        r->AddChild("potenza_elettrica_circolazione")->SetAsFloat(ds ? ds->GetPdw() : 0.0);
        r->AddChild("potenza_nominale_terminali")->SetAsFloat(s->GetPedes());
        // The water temperatures: the zone's own network, else the plant's.
        const engine::IUNIDistribuzione *dt = CelesteZonaAcqua(ds) ? ds : (dc ? dc.get() : ds);
        // The temperature stored for the class comes first; the zone's own TiH is used only if
        // there is none.
        const Variant ti = Document->GetClassTemp(classe);
        const double tInt = ti.IsNullOrEmpty() ? Zone.GetTiH() : ti.AsFloat();
        r->AddChild("delta_temperatura_nominale")
            ->SetAsFloat(dt ? (dt->GetTfdes() + dt->GetTrdes()) / 2 - tInt : 0.0);
        r->AddChild("esponente_curva_terminali")->SetAsFloat(s->GetEsponenteEmissione());
        // The temperature setting comes from whichever network carries water, but the regulation
        // type is that of the zone's system in both cases. The water test also guards the pointer
        // read in each branch.
        if (CelesteZonaAcqua(ds))
            SetFlowTemperatureCode(r, int(ds->GetRegolazioneTemperatura()), int(s->GetRegolazioneTipo()));
        else if (CelesteZonaAcqua(dc.get()))
            SetFlowTemperatureCode(r, int(dc->GetRegolazioneTemperatura()), int(s->GetRegolazioneTipo()));
        else
            r->AddChild("temperatura_portata_rete")->SetAsInteger(0);
        // With its own water network the zone uses that flow. Otherwise the plant's primary flow
        // is shared by emitter power: 2000 out of 10000 with a plant flow of 500 gives 100. Both
        // powers must be in the same unit. Without a heating plant or installed power the flow
        // stays 0.
        double acqua = 0;
        if (CelesteZonaAcqua(ds)) {
            acqua = ds->GetPortata();
        } else if (centrale) {
            const double p = GetTerminalPower(centrale->GetID());
            if (p > 0) {
                const double q = CelesteZonaNumero(CelestePrimoValore(
                    Document->Connection,
                    "SELECT Portata FROM Distribuzione WHERE (IDCentrale = ?) AND (Servizio = ?) AND (Primario = True) "
                    "ORDER BY ID",
                    Variant::Array({centrale->GetID(), 0})));
                acqua = s->GetPedes() * q / p;
            }
        }
        r->AddChild("portata_acqua_terminali")->SetAsFloat(acqua);
        // These two values read the zone's own network only, unlike the nominal difference above,
        // which may come from the plant's.
        r->AddChild("temperatura_mandata")->SetAsFloat(ds ? ds->GetTfdes() : 0.0);
        r->AddChild("delta_temperatura_mandata_ritorno")->SetAsFloat(ds ? ds->GetTfdes() - ds->GetTrdes() : 0.0);
    }
    const auto acs = Zone.GetSistemiAcquaCalda();
    if (acs && acs->GetCount() > 0) zona->AddChild("acs")->AddChild("potenza_elettrica_circolazione")->SetAsFloat(0.0);

    for (int i = 0; i < locali->GetCount(); ++i) {
        const auto l = locali->GetItem(i);
        IXMLNodePtr a;
        AddListItem(ambienti, "ambiente", a, l->GetID(), GetTreeName(l->GetID()));
        a->AddChild("IDZona")->SetAsInteger(idZona);
        a->AddChild("superficie_utile_netta")->SetAsFloat(l->GetArea());
        a->AddChild("volume_netto")->SetAsFloat(l->GetVolume());
        a->AddChild("potenza_totale_installata")->SetAsFloat(l->GetPill());
        a->AddChild("fattore_non_occupazione")->SetAsFloat(l->GetFA());
        static const int lux[] = {300, 500, 700};
        const int livello = int(l->GetIlluminamentoMantenuto());
        // The level is an index into the three values, so 1 gives 500. A level outside 0 to 2
        // falls back to 300 instead of reading past the table.
        a->AddChild("illuminamento_mantenuto")->SetAsInteger(livello >= 0 && livello < 3 ? lux[livello] : 300);
        a->AddChild("indice_profondita")->SetAsFloat(2.5);
        a->AddChild("indice_ostruzione")->SetAsFloat(1.0);
        a->AddChild("attivazione_illuminazione_appendice_D_UNIEN15193")->SetAsInteger(0);
        a->AddChild("controllo_sistema_illuminazione_artificiale")
            ->SetAsInteger(l->GetControlloOttimizzazione() ==
                                   engine::TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico
                               ? 0
                               : 2);
        a->AddChild("orario_operativo")->SetAsInteger(1);
        a->AddChild("fattore_illuminamento_costante")->SetAsFloat(l->GetControlloMantenimento() ? 1.0 : 0.0);
        a->AddChild("sistema_controllo_illuminazione")->SetAsInteger(int(l->GetControlloPresenza()));
        // Calculated units write the surfaces of each room whatever the coupling method, unlike
        // the single-room case above.
        WriteRoomSurfaces(*l);
    }
}

}  // namespace kelvo::certificates
