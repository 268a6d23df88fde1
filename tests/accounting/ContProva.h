/*
 * Builds models in memory through the engine's interfaces and gives a test a folder whose files
 * vanish with it. NuovoEngine makes an empty engine; Valvola, Subalterno and Radiatore append one
 * item to a collection of it and return the item, so a caller can go on setting properties.
 * References between items are passed as IDs, so a radiator names its valve by number.
 * ModelloCompleto uses these helpers to fill one engine, creating the referenced items before the
 * ones that point to them. Cartella removes its folder both before and after a test.
 */
#pragma once
// Small accounting models built through the engine's interfaces, and a
// private folder for the files the tests write.

#include "accounting/Main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace kelvo::accounting::prova {

inline std::shared_ptr<TCONTEngine> NuovoEngine() { return std::make_shared<TCONTEngine>(); }

// A folder of its own for each test, removed afterwards.
struct Cartella : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number keeps two runs at the same time apart, and the suite and test names
        // keep the tests of one run apart.
        dir = std::filesystem::temp_directory_path() /
              ("kelvo-accounting-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an interrupted run may have left under the same name; a folder that does not
        // exist is no error here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File(const std::string &name) const { return (dir / name).string(); }
    static std::string Read(const std::string &path)
    {
        // Binary mode, so that comparing two files compares their exact bytes. A file that cannot
        // be opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete when the function returns.
    static void Write(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }
};

// A valve with positions of these Kv ((m³/h)/bar½), labelled "1", "2"...
inline ICONTValvolaPtr Valvola(ICONTEngine &e, int32_t id, std::initializer_list<double> kv)
{
    ICONTValvolaPtr v = e.GetValvole()->Add();
    v->SetID(id);
    int n = 0;
    for (double k : kv) {
        ICONTPosizionePtr p = v->GetPosizioni()->Add();
        // Labels count from 1 in the order of the list: {0.1, 0.25} gives "1" with 0.1 and "2"
        // with 0.25. An empty list leaves a valve without positions.
        p->SetPosizione(std::to_string(++n));
        p->SetKv(k);
    }
    return v;
}

// The building is a zero-based index, and the missing ones are added up to it. A building is added
// before the count is read for its ID, so the first gets 1001 and the second 1002.
inline ICONTSubalternoPtr Subalterno(ICONTEngine &e, int32_t id, int edificio = 0)
{
    while (e.GetEdifici()->GetCount() <= edificio) e.GetEdifici()->Add()->SetID(1000 + e.GetEdifici()->GetCount());
    ICONTSubalternoPtr s = e.GetEdifici()->GetItem(edificio)->GetSubalterni()->Add();
    s->SetID(id);
    return s;
}

inline ICONTRadiatoreSubalternoPtr Radiatore(ICONTSubalterno &s, int32_t id, double potenza, int32_t valvola)
{
    ICONTRadiatoreSubalternoPtr r = s.GetRadiatoriSubalterno()->Add();
    r->SetID(id);
    r->SetPotenzaRadiatore(potenza);
    // Just an ID: no valve of that number has to exist, which lets a test point a radiator at
    // nothing.
    r->SetIDValvola(valvola);
    return r;
}

// A model with an item in every collection, values in every property kind
// (fractions, exponents, special values, text with markup characters) and
// one item of ID 0.
inline std::shared_ptr<TCONTEngine> ModelloCompleto()
{
    auto e = NuovoEngine();
    e->SetTermoregolazione(true);
    e->SetRipartitori(true);
    e->SetContabilizzazioneInvernale(TContabilizzazioneInvernale::tciContatoreGeneratore);
    e->SetSaltoNuovaInstallazione(15);
    e->SetSaltoImpianto(-3);
    e->SetPrevalenzaRadiatori(1.5);
    e->SetPerditaKv(2.5);
    e->SetPotenzaInstallata(123456.789);
    e->SetKvOriginale(1e-7);
    e->SetPortata(std::numeric_limits<double>::quiet_NaN());
    e->SetPrevalenzaProgetto(std::numeric_limits<double>::infinity());
    e->SetPrevalenzaPortataNulla(-std::numeric_limits<double>::infinity());
    e->SetScmprev(1234.56);
    e->SetPtprev(1.5e20);
    e->SetTipoCalcolo(TTipoCalcoloConsuntivo::tccSemplificato);
    e->SetCp(0.001162);
    e->GetRadiatori()->Add()->SetID(501);
    e->GetRadiatori()->Add();  // ID 0: no "id" attribute
    Valvola(*e, 601, {0.1, 0.25});
    Valvola(*e, 602, {});
    ICONTSubalternoPtr s = Subalterno(*e, 11);
    // A fraction with no short decimal form, to exercise the digits the writer keeps.
    s->Setmp(333.3333333333333);
    s->SetContatoreRiscaldamento(TContatoreRiscaldamento::tcrRipartitore);
    s->SetContatoreACS(TContatoreACS::tcaContatoreVolumetrico);
    s->SetMontante(true);
    ICONTRadiatoreSubalternoPtr r = Radiatore(*s, 21, 1500, 601);
    r->SetIDRadiatore(501);
    r->SetPosizione("3 (<*F.S.> & \"co\")");
    // This and the increase below are not zero so that the round trip can show that the file drops
    // them.
    r->SetDistanzaGruppoPompaggio(2);
    r->SetMaggiorazione(1);
    Subalterno(*e, 12);
    e->GetEdifici()->Add()->SetID(1002);  // a building with no dwelling units
    ICONTVettorePtr v = e->GetVettori()->Add();
    v->SetID(-1);
    v->SetPCI(9.5);
    v->SetElettrico(true);
    ICONTGeneratorePtr g = e->GetGeneratori()->Add();
    g->SetID(55);
    g->SetTipo(TTipoGeneratore::tgSolareTermico);
    g->SetContabilizzazione(TTipologiaContabilizzazione::ttcEnergia);
    g->SetCombustibile(v);
    g->Seteta(0.92);
    ICONTLocalePtr l = e->GetLocali()->Add();
    l->SetID(7);
    l->SetContatoreCombinato(true);
    ICONTStagionePtr st = e->GetStagioni()->Add();
    st->SetID(3);
    st->SetS1cm(100.25);
    st->Setcclicons(0.0001234);
    ICONTGeneratoreStagionePtr sg = st->GetGeneratori()->Add();
    sg->SetGeneratore(g);
    sg->SetL2ContatoreCalore(9000);
    ICONTVettoreStagionePtr sv = st->GetVettori()->Add();
    sv->SetID(31);
    sv->SetCombustibile(v);
    sv->SetL1(1000);
    sv->SetL2(2000.5);
    ICONTSubalternoStagionePtr su = st->GetSubalterni()->Add();
    su->SetID(32);
    su->SetSubalterno(s);
    ICONTLocaleStagionePtr ls = su->GetLocali()->Add();
    ls->SetID(33);
    // The season's room points at the same radiator the unit holds, which the round trip test
    // follows back after loading.
    ls->SetRadiatore(r);
    ls->SetL2(60);
    ICONTLocaleUsoCollettivoStagionePtr lu = st->GetLocaliUsoCollettivo()->Add();
    lu->SetLocale(l);
    lu->SetL2Ripartitore(4.75);
    e->GetStagioni()->Add()->SetID(4);  // a season without readings
    return e;
}

} // namespace kelvo::accounting::prova
