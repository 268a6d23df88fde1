// The solar-greenhouse report: the module, its general data, the navigation
// bands and the chain of scroll events that refreshes the zone's bands.

#include "reports/dmStampaRelazioneSerraSolare.h"

#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsLocali.h"
#include "reports/dmStampaDettaglioCalcoli.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

#include <cmath>
#include <functional>

namespace kelvo::reports {

using db::FieldType;
using namespace kelvo::engine;
using dettaglio::Riga;

namespace {

// A band's fields: "name" (text 20), "name:sN" (text N), "name:i", "name:f", "name:b", "name:g" (picture).
void DefinisciBandaSerra(framework::TMemData &T, const char *Nome, std::initializer_list<const char *> Campi)
{
    T.SetName(Nome);
    for (const char *c : Campi) {
        const std::string s = c;
        const size_t p = s.find(':');
        const std::string nome = s.substr(0, p);
        const std::string tipo = p == std::string::npos ? std::string("s20") : s.substr(p + 1);
        switch (tipo[0]) {
        case 'i': T.CreateField(nome, FieldType::Integer); break;
        case 'f': T.CreateField(nome, FieldType::Float); break;
        case 'b': T.CreateField(nome, FieldType::Boolean); break;
        case 'g': T.CreateField(nome, FieldType::Blob); break;
        default: T.CreateField(nome, FieldType::String, std::stoi(tipo.substr(1))); break;
        }
    }
}

void SvuotaBandaSerra(framework::TMemData &Band)
{
    const bool filtrata = Band.Filtered();
    auto scroll = std::move(Band.AfterScroll);
    Band.AfterScroll = nullptr;
    if (Band.Active()) Band.Close();
    Band.SetFiltered(false);
    Band.Open();
    Band.SetFiltered(filtrata);
    Band.AfterScroll = std::move(scroll);
}

// Switches the filter off and on: every row is looked at anew and the band
// moves to its first visible row.
void Rifiltra(framework::TMemData &Band)
{
    if (!Band.Active()) Band.Open();
    Band.SetFiltered(false);
    Band.SetFiltered(true);
}

int ChiaveSerra(db::TDataSet &T, const char *Campo)
{
    return ChiaveVuota(T, Campo) ? 0 : T.FieldByName(Campo).AsInteger();
}

Variant CampoSerra(db::TDataSet &D, const char *Nome)
{
    db::TField *f = D.FindField(Nome);
    if (!f || !D.Active() || D.IsEmpty() || f->IsNull()) return Variant::Null();
    return f->Value();
}

std::string TestoSerra(db::TDataSet &D, const char *Nome)
{
    const Variant v = CampoSerra(D, Nome);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

// A site datum (design temperature, indoor humidity) as printed: a dash
// when the project lacks it, not a 0 that reads as a value.
Variant DatoSitoSerra(db::TDataSet &D, const char *Nome)
{
    const Variant v = CampoSerra(D, Nome);
    return v.IsNullOrEmpty() ? Variant(std::string("\u2014")) : Variant(v.AsFloat());
}

bool Flag(db::TDataSet &D, const char *Nome)
{
    const Variant v = CampoSerra(D, Nome);
    return !v.IsNullOrEmpty() && v.AsBoolean();
}

const char *const kParametri[] = {
    "Indice di prestazione energetica globale (EPgl)",
    "Classe efficienza energetica globale",
    "Fabbisogno energetico climatizzazione invernale",
    "Fabbisogno energetico specifico climatizzazione invernale",
    "Fabbisogno energia primaria climatizzazione invernale",
    "Indice di prestazione energetica climatizzazione invernale (EPH)",
};

} // namespace

const std::vector<std::pair<std::string, std::string>> &TStampaRelazioneSerraSolare::VariabiliDichiarate()
{
    static const std::vector<std::pair<std::string, std::string>> v = [] {
        std::vector<std::pair<std::string, std::string>> r;
        auto add = [&](const std::string &n, const std::string &d = "") { r.emplace_back(n, d); };
        for (const char *n : {"Comune", "Provincia", "Descrizione"}) add(n);
        add("EdificioPubblico", "False");
        add("EdificioUsoPubblico", "False");
        add("Ubicazione");
        add("TitoloAbilitativo", "0");
        add("NumConcessione");
        add("DataConcessione");
        add("GradiGiorno");
        add("TempEsterna", "0");
        add("TempEsternaEstiva", "0");
        for (int m = 1; m <= 12; ++m) add("TMM" + std::to_string(m));
        for (int m = 1; m <= 12; ++m) add("PPV" + std::to_string(m));
        add("ZoneCount", "0");
        for (const char *n : {"V", "S", "SuperficieUtile", "SV", "URInterna", "UREstivaInterna", "V_C", "S_C",
                              "SuperficieUtile_C"})
            add(n, "0");
        add("EdificioCalcoloTerreno", "False");
        for (const char *n : {"TotQi", "TotHtA", "TotHtHt", "TotHtHpt", "TotHtH", "TotHgA", "TotHgH", "TotHuHu"})
            add(n);
        return r;
    }();
    return v;
}

TStampaRelazioneSerraSolare::TStampaRelazioneSerraSolare(document::TDocument &Document)
    : TStampaBase(&Document), documento_(Document)
{
    Engine = Document.GetEngine();
    if (Engine && Document.Certificazioni.Active() && !Document.Certificazioni.IsEmpty()) {
        const Variant id = Document.Certificazioni.FieldByName("ID").Value();
        if (!id.IsNullOrEmpty()) Certificazione = Engine->GetCertificazioni()->FindByID(id.AsInteger());
    }

    DefinisciBandaSerra(EdificiZone, "EdificiZone", {"ID:i", "Nome:s128"});
    DefinisciBandaSerra(SubalterniZone, "SubalterniZone", {"ID:i", "IDEdificio:i", "Nome:s128"});
    DefinisciBandaSerra(Zone, "Zone",
                        {"ID:i", "Descrizione:s200", "IDSubalterno:i", "Classe:s100", "TiHeating:f", "TiCooling:f", "Ricambi:f",
                         "VentilazioneMeccanica:b", "G:f", "Recuperatore:b", "Gr:f", "etaV:f", "CalcoloTempLocaleCalcolata:b"});
    DefinisciBandaSerra(Periodi, "Periodi", {"Descrizione:s128", "Esteso:b"});
    DefinisciBandaSerra(seasonHa, "seasonHa", {"tipo:i", "title:s1", "titleLong"});
    DefinisciBandaSerra(ZoneCalcoli, "ZoneCalcoli", {"ID:i", "Descrizione:s200"});
    DefinisciBandaSerra(CalcoliConSerra, "CalcoliConSerra",
                        {"IDZona:i", "Mese", "GG:i", "Te:f", "Qint:f", "Qsdw:f", "Qsdop:f", "Qsi:f", "Qsolw:f", "Qsolop:f",
                         "QHtr:f", "QHve:f", "gammaH:f", "etaH:f", "QHnd:f", "Totale:b"});
    DefinisciBandaSerra(CalcoliSenzaSerra, "CalcoliSenzaSerra",
                        {"IDZona:i", "Mese", "GG:i", "Te:f", "Qint:f", "Qsolw:f", "Qsolop:f", "QHtr:f", "QHve:f", "gammaH:f",
                         "etaH:f", "QHnd:f", "Totale:b"});
    DefinisciBandaSerra(Calcoli, "Calcoli", {"Descrizione:s50", "Qint:f", "Qsolw:f", "Qsolop:f", "QHtr:f", "QHve:f", "QHnd:f"});
    DefinisciBandaSerra(Prestazioni, "Prestazioni",
                        {"Parametro:s70", "Udm:s20", "SerraSi:f", "SerraNo:f", "Guadagno:f", "ClasseSerraSi:s20",
                         "ClasseSerraNo:s20"});
    DefinisciBandaSerra(ClassiEnergetiche, "ClassiEnergetiche",
                        {"Immagine:g", "EPlimSerraNo:s20", "EPlimSerraSi:f", "EPSerraNo:f", "EPSerraSi:f", "LastRecord:b"});
    Prestazioni.Open();
    for (const char *p : kParametri) Riga(Prestazioni, {{"Parametro", Variant(std::string(p))}});

    for (const auto &[nome, iniziale] : VariabiliDichiarate()) {
        if (iniziale == "True" || iniziale == "False")
            EkRTF1.SetVariable(nome, Variant(iniziale == "True"));
        else if (iniziale == "0")
            EkRTF1.SetVariable(nome, Variant(0));
        else
            EkRTF1.SetVariable(nome, Variant(iniziale));
    }
    CollegaCatena();
}

TStampaRelazioneSerraSolare::~TStampaRelazioneSerraSolare() = default;

void TStampaRelazioneSerraSolare::AfterConstruction()
{
    TStampaBase::AfterConstruction();
    dettaglio_ = framework::TPrintBase::Create<TStampaDettaglioCalcoli>(documento_);
    EkRTF1.OnImageFormat = [this](int index, tmpl::TImageFormatInfo &info) { ImageFormat(index, info); };
}

void TStampaRelazioneSerraSolare::ImageFormat(int FormatIndex, tmpl::TImageFormatInfo &Info)
{
    switch (FormatIndex) {
    case 0:
        Info.KeepProportions = false;
        Info.Width = 170;
        Info.Height = Info.PixelWidth > 0 ? 170 * Info.PixelHeight / Info.PixelWidth : 0;
        break;
    case 1:
        Info.KeepProportions = false;
        Info.Width = 85;
        Info.Height = 10;
        break;
    default: break;
    }
}

std::vector<db::TDataSet *> TStampaRelazioneSerraSolare::Bands()
{
    TStampaDettaglioCalcoli &d = *dettaglio_;
    return {&Zone,        &EdificiZone,     &SubalterniZone,   &Periodi,          &d.IrrMedie,       &d.StruttureHT,
            &d.PontiTermiciHt, &d.StruttureHg, &d.LocaliHu,    &d.StruttureHu,    &d.PontiTermiciHu, &seasonHa,
            &d.LocaliHa,  &d.StruttureHa,   &d.PontiTermiciHa, &d.MesiHa,         &d.MesiQT,         &d.ZoneSerre,
            &d.StruttureSerre, &d.PontiTermiciSerre, &CalcoliConSerra, &CalcoliSenzaSerra, &ZoneCalcoli, &Calcoli,
            &Prestazioni, &ClassiEnergetiche};
}

void TStampaRelazioneSerraSolare::RegisterFunctions()
{
    TStampaBase::RegisterFunctions();
    AddFunction("GetGraficoMiglioramento", 0, 0, tmpl::rtPicture,
                [this](const auto &, tmpl::TFunctionResult &r) { r.Picture = GetGraficoMiglioramento(); });
}

void TStampaRelazioneSerraSolare::CopiaVariabili(std::initializer_list<const char *> Nomi)
{
    for (const char *n : Nomi) SetVar(n, dettaglio_->EkRTF1.GetVariable(n));
}

// --- the refresh chain

void TStampaRelazioneSerraSolare::CollegaCatena()
{
    EdificiZone.AfterScroll = [this](db::TDataSet &) { Rifiltra(SubalterniZone); };
    SubalterniZone.AfterScroll = [this](db::TDataSet &) { Rifiltra(Zone); };
    Zone.AfterScroll = [this](db::TDataSet &) { ZoneAfterScroll(); };
    Periodi.AfterScroll = [this](db::TDataSet &) { PeriodiAfterScroll(); };
    seasonHa.AfterScroll = [this](db::TDataSet &) { SeasonHaAfterScroll(); };
    ZoneCalcoli.AfterScroll = [this](db::TDataSet &) {
        if (ChiaveVuota(ZoneCalcoli, "ID")) return;
        Rifiltra(CalcoliSenzaSerra);
        Rifiltra(CalcoliConSerra);
    };

    // Detail band -> its master and the fields that must be equal.
    struct TFiltro {
        framework::TMemData *Dettaglio, *Master;
        const char *CampoDettaglio, *CampoMaster;
    };
    const TFiltro filtri[] = {
        {&SubalterniZone, &EdificiZone, "IDEdificio", "ID"},
        {&Zone, &SubalterniZone, "IDSubalterno", "ID"},
        {&CalcoliConSerra, &ZoneCalcoli, "IDZona", "ID"},
        {&CalcoliSenzaSerra, &ZoneCalcoli, "IDZona", "ID"},
    };
    for (const TFiltro &f : filtri) {
        framework::TMemData *master = f.Master;
        const std::string cd = f.CampoDettaglio, cm = f.CampoMaster;
        f.Dettaglio->OnFilterRecord = [master, cd, cm](db::TDataSet &ds, bool &accept) {
            const Variant d = ds.FieldByName(cd).Value();
            if (!master->Active() || master->IsEmpty() || d.IsNullOrEmpty()) {
                accept = false;
                return;
            }
            const Variant m = master->FieldByName(cm).Value();
            accept = !m.IsNullOrEmpty() && d.AsInteger() == m.AsInteger();
        };
        f.Dettaglio->SetFiltered(true);
    }
}

void TStampaRelazioneSerraSolare::ZoneAfterScroll()
{
    if (ChiaveVuota(Zone, "ID")) return;
    Zona = Engine->FindZonaTermica(ChiaveSerra(Zone, "ID"));
    dettaglio_->Zona = Zona;
    FillPeriodi();
}

void TStampaRelazioneSerraSolare::PeriodiAfterScroll()
{
    if (Periodi.IsEmpty()) return;
    dettaglio_->FillStruttureHt();
    dettaglio_->FillStruttureHg();
    CopiaVariabili({"TotHtA", "TotHtHt", "TotHtHpt", "TotHtH", "TotHgA", "TotHgH", "EdificioCalcoloTerreno"});
}

void TStampaRelazioneSerraSolare::SeasonHaAfterScroll()
{
    if (ChiaveVuota(seasonHa, "tipo")) return;
    const int s = ChiaveSerra(seasonHa, "tipo");
    dettaglio_->FillLocaliHu(s);
    dettaglio_->FillLocaliHa(s);
    dettaglio_->FillMesiQT(s);
    CopiaVariabili({"TotHuHu", "TotQi"});
}

// --- the run

void TStampaRelazioneSerraSolare::CreateReport()
{
    if (!Engine) throw EWarning("Calcolo non ancora effettuato");
    Engine->SetModoCertificazione(true);
    try {
        FillReport();
        NormalizeLineBreaks();
        RunTemplate(Bands());
    } catch (...) {
        Engine->SetModoCertificazione(false);
        throw;
    }
    Engine->SetModoCertificazione(false);
}

void TStampaRelazioneSerraSolare::FillReport()
{
    if (!Engine) throw EWarning("Calcolo non ancora effettuato");
    if (!Certificazione) throw EWarning("Nessuna certificazione energetica selezionata");
    dettaglio_->Prepara();
    dettaglio_->Certificazione = Certificazione;
    dettaglio_->Zona = nullptr;
    Zona = nullptr;
    for (auto *b : {&EdificiZone, &SubalterniZone, &Zone, &Periodi, &seasonHa, &ZoneCalcoli, &CalcoliConSerra,
                    &CalcoliSenzaSerra, &Calcoli, &ClassiEnergetiche})
        SvuotaBandaSerra(*b);

    FillDatiGenerali();
    dettaglio_->FillIrrMedie();
    FillZone();

    SetVar("V", Variant(Certificazione->GetVolumeLordo()));
    SetVar("S", Variant(Certificazione->GetSuperficieDisperdente()));
    SetVar("SuperficieUtile", Variant(Certificazione->GetSuperficieUtile()));
    SetVar("SV", Variant(Certificazione->GetSuperficieDisperdente() / Certificazione->GetVolumeLordo()));
    SetVar("URInterna", DatoSitoSerra(DatiGen, "URInterna"));
    SetVar("UREstivaInterna", DatoSitoSerra(DatiGen, "UREstivaInterna"));
    SetVar("V_C", Variant(Certificazione->GetVolumeLordoRaffrescato()));
    SetVar("S_C", Variant(Certificazione->GetSuperficieDisperdente()));
    SetVar("SuperficieUtile_C", Variant(Certificazione->GetSuperficieUtileRaffrescata()));
    SetVar("EdificioCalcoloTerreno", Variant(Engine->GetCalcoloAnaliticoTerreno()));

    FillEdificiZone();
    FillStagioni();
    FillZoneSerre();

    FillCalcoliMensili(CalcoliConSerra, Certificazione);
    {
        const IUNIEnginePtr copia = CreateEngineSenzaSerre();
        FillCalcoliMensili(CalcoliSenzaSerra, copia->GetCertificazioni()->FindByID(Certificazione->GetID()));
    }
    ZoneCalcoli.First();
    FillConfronto();
    FillPrestazioni();
    FillClassiEnergetiche();
}

// --- general data and navigation

void TStampaRelazioneSerraSolare::FillDatiGenerali()
{
    if (DatiGen.Active() && !DatiGen.IsEmpty()) DatiGen.First();
    for (const char *n : {"Comune", "Provincia", "Descrizione"}) SetVar(n, Variant(TestoSerra(DatiGen, n)));
    SetVar("EdificioPubblico", Variant(Flag(DatiGen, "Pubblico")));
    SetVar("EdificioUsoPubblico", Variant(Flag(DatiGen, "UsoPubblico")));
    SetVar("Ubicazione", Variant(framework::FormatAddress("", Trim(TestoSerra(DatiGen, "Indirizzo")),
                                                          TestoSerra(DatiGen, "Civico"), TestoSerra(DatiGen, "CAP"))));
    const Variant titolo = CampoSerra(DatiGen, "TitoloAbilitativo");
    SetVar("TitoloAbilitativo", Variant(titolo.IsNullOrEmpty() ? 0 : titolo.AsInteger()));
    SetVar("NumConcessione", Variant(TestoSerra(DatiGen, "NumConcessione")));
    const Variant data = CampoSerra(DatiGen, "DataConcessione");
    SetVar("DataConcessione",
           Variant(data.IsNullOrEmpty() ? std::string() : DateTimeToStr(std::floor(data.AsDateTime()))));
    const Variant gg = CampoSerra(DatiGen, "GradiGiorno");
    SetVar("GradiGiorno", Variant(gg.IsNullOrEmpty() ? std::string() : std::to_string(gg.AsInteger())));
    SetVar("TempEsterna", DatoSitoSerra(DatiGen, "TempEsterna"));
    SetVar("TempEsternaEstiva", DatoSitoSerra(DatiGen, "TempEsternaEstiva"));
    const TUNIMonthValues &te = documento_.TempEsterneMensili();
    const TUNIMonthValues &pv = documento_.PressioniVaporeMensili();
    for (int m = 1; m <= 12; ++m) {
        SetVar("TMM" + std::to_string(m), Variant(FormatFloatVariant(Variant(te[m]), 1)));
        SetVar("PPV" + std::to_string(m), Variant(FormatFloatVariant(Variant(pv[m]), 1)));
    }
}

void TStampaRelazioneSerraSolare::FillZone()
{
    db::TADOConnection *archivio = nullptr;
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(documento_.Owner()))
        if (framework::TArchiveBase *a = manager->GetArchiveData()) archivio = &a->Connection;

    int conteggio = 0;
    const IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const IUNISubalternoPtr unita = items->GetItem(i)->GetSubalterno();
        if (!unita) continue;
        const IUNIZoneTermichePtr zone = unita->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) {
            const auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(j));
            if (!z) continue;
            const std::string nome = dettaglio_->TreeName(z->GetID());
            Variant classe = Variant::Null();
            if (archivio) {
                auto q = db::NewSQLQuery(*archivio,
                                         "SELECT Classificazione, Descrizione FROM Classificazioni WHERE ID = ?",
                                         int(z->GetClasse()));
                q->Open();
                if (!q->Eof())
                    classe = Variant(q->FieldByName("Classificazione").AsString() + "-" +
                                     q->FieldByName("Descrizione").AsString());
            }
            Riga(Zone, {{"ID", Variant(z->GetID())},
                        {"Descrizione", Variant(nome)},
                        {"IDSubalterno", Variant(unita->GetID())},
                        {"Classe", classe},
                        {"TiHeating", Variant(z->GetTiH())},
                        {"TiCooling", Variant(z->GetTiC())},
                        // A zone without net volume gives an infinity or NaN, printed "---".
                        {"Ricambi", Variant(z->Getqve0() / z->GetVolumeNetto())},
                        {"VentilazioneMeccanica",
                         Variant(z->GetTipoVentilazione() != TUNITipoVentilazione::ueVentilazioneNaturale)},
                        {"G", Variant(z->Getqvemn())},
                        {"Recuperatore", Variant(z->GetRecuperatore())},
                        {"Gr", Variant(z->GetetaV() * z->Getqvemn())},
                        {"etaV", Variant(z->GetetaV() * 100)},
                        {"CalcoloTempLocaleCalcolata", Variant(z->GetCalcolata() || !z->GetRiscaldata())}});
            Riga(ZoneCalcoli, {{"ID", Variant(z->GetID())}, {"Descrizione", Variant(nome)}});
            ++conteggio;
        }
    }
    if (conteggio > 1)
        Riga(ZoneCalcoli,
             {{"ID", Variant(0)}, {"Descrizione", Variant(dettaglio_->TreeName(Certificazione->GetID()))}});
    SetVar("ZoneCount", Variant(conteggio));
}

void TStampaRelazioneSerraSolare::FillEdificiZone()
{
    // The building of the first unit heads every unit of the certificate.
    const IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    IUNIEdificioPtr primo;
    if (items->GetCount() > 0 && items->GetItem(0)->GetSubalterno())
        primo = items->GetItem(0)->GetSubalterno()->GetEdificio();
    if (primo) {
        Riga(EdificiZone, {{"ID", Variant(primo->GetID())}, {"Nome", Variant(dettaglio_->TreeName(primo->GetID()))}});
        for (int i = 0; i < items->GetCount(); ++i)
            if (const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno())
                Riga(SubalterniZone, {{"ID", Variant(s->GetID())},
                                      {"IDEdificio", Variant(primo->GetID())},
                                      {"Nome", Variant(dettaglio_->TreeName(s->GetID()))}});
    }
    EdificiZone.First();
}

void TStampaRelazioneSerraSolare::FillPeriodi()
{
    SvuotaBandaSerra(Periodi);
    Riga(Periodi, {{"Descrizione", Variant(std::string("Periodo riscaldamento"))}, {"Esteso", Variant(false)}});
    Periodi.First();
}

void TStampaRelazioneSerraSolare::FillStagioni()
{
    SvuotaBandaSerra(seasonHa);
    const auto *z = dynamic_cast<const TUNIZonaTermica *>(Zona.get());
    const IUNIPeriodoPtr p = z ? z->GetPeriodoRiscaldamento() : nullptr;
    if (p && p->GetNumeroGiorni() > 0)
        Riga(seasonHa, {{"tipo", Variant(0)}, {"title", Variant(std::string("H"))},
                        {"titleLong", Variant(std::string("Riscaldamento"))}});
    seasonHa.First();
}

void TStampaRelazioneSerraSolare::FillZoneSerre()
{
    // Always restricted to the certificate: the detail module's query with it.
    dettaglio_->Certificazione = Certificazione;
    dettaglio_->FillZoneSerre();
    dettaglio_->ZoneSerre.First();
}

} // namespace kelvo::reports
