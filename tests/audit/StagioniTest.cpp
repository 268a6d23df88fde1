/*
 * Checks the seasonal rows of the audit: heated days, energy sums and efficiency for one
 * certification. The fixture builds a small engine model in which the certification refers to its
 * units by ID and the zones hang from the units. Tests then alter zones or certification and call
 * RigaStagione, which works from the model's current state at each call.
 */
#include "audit/Stagioni.h"

#include "engine/core/Clima.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"
#include "engine/rules/Certificazioni.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::audit;

namespace {

void Mensile(const IUNIDoubleCollectionPtr &Serie, double Valore)
{
    for (int m = 1; m <= 12; ++m) Serie->SetValue(m, Valore);
}

// One certification over two dwelling units: unit 11 with two zones heated
// from 1 October to 15 April, unit 12 with one zone heated in January only.
} // namespace

class StagioniDiagnosi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before any zone is added, because Zona() casts what Add() returns to
        // TUNIZonaTermica.
        RegisterZonaTermica();
        engine = std::make_shared<TUNIEngine>();
        IUNIEdificioPtr edificio = engine->GetEdifici()->Add();
        certificazione = engine->GetCertificazioni()->Add();
        certificazione->SetID(30);
        for (int id : {11, 12}) {
            IUNISubalternoPtr s = edificio->GetSubalterni()->Add();
            s->SetID(id);
            certificazione->GetSubalterni()->Add()->SetIDSubalterno(id);
        }
        IUNISubalternoPtr primo = edificio->GetSubalterni()->GetItem(0);
        IUNISubalternoPtr secondo = edificio->GetSubalterni()->GetItem(1);
        a = Zona(primo);
        b = Zona(primo);
        c = Zona(secondo);
        // A season that runs over the new year is entered as two periods, one up to 31 December
        // and one from 1 January.
        a->GetPeriodoRiscaldamento()->AddPeriodo(10, 1, 12, 31);
        a->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 4, 15);
        // The same dates go into the other period collection, so the first unit has one zone of
        // each kind.
        b->GetPeriodoRiscaldamentoeff()->AddPeriodo(10, 1, 12, 31);
        b->GetPeriodoRiscaldamentoeff()->AddPeriodo(1, 1, 4, 15);
        c->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
    }

    // Over twelve months each zone totals 120 of QPnren, 24 of QPren and 36 of QWnd, the figures
    // behind the expected sums.
    std::shared_ptr<TUNIZonaTermica> Zona(const IUNISubalternoPtr &s)
    {
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add());
        Mensile(z->GetQPnren()->GetServizio(TUNIServizio::ueServizioRiscaldamento), 10);
        Mensile(z->GetQPren()->GetServizio(TUNIServizio::ueServizioRiscaldamento), 2);
        Mensile(z->GetQWnd(), 3);
        return z;
    }

    std::shared_ptr<TUNIEngine> engine;
    IUNICertificazionePtr certificazione;
    std::shared_ptr<TUNIZonaTermica> a, b, c;
};

namespace {

// October to 15 April with a 28-day February: 197 days.
constexpr int kOttobreAprile = 31 + 30 + 31 + 31 + 28 + 31 + 15;

} // namespace

TEST_F(StagioniDiagnosi, GiorniDellUnioneConLaDeduzioneMinima)
{
    a->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 5);
    b->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 8);
    c->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(1, 6);
    // Days heated in several zones count once, and with false the unoccupied days are ignored.
    EXPECT_EQ(RigaStagione(*certificazione, TStagione::Riscaldamento, false).Giorni, kOttobreAprile);
    // January loses the smallest of 5, 8 and 6, as the plant rests only while every zone is
    // unoccupied: 197 - 5 = 192.
    EXPECT_EQ(RigaStagione(*certificazione, TStagione::Riscaldamento, true).Giorni, kOttobreAprile - 5);

    // More unoccupied days than April's heated ones: April counts 0, not less.
    for (auto &z : {a, b, c}) z->GetDiagnosi()->GetDatiInoccupazioneImpianto()->SetValue(4, 20);
    // April has 15 heated days and loses just those, not 20: 197 - 5 - 15 = 177.
    EXPECT_EQ(RigaStagione(*certificazione, TStagione::Riscaldamento, true).Giorni, kOttobreAprile - 5 - 15);
}

TEST_F(StagioniDiagnosi, EnergiePrimarieSommateEdRendimentoVuotoSenzaPrimaria)
{
    const TRigaStagione h = RigaStagione(*certificazione, TStagione::Riscaldamento, false);
    // Three zones, across both units, at 120 each.
    EXPECT_DOUBLE_EQ(h.Qp, 3 * 120);
    EXPECT_DOUBLE_EQ(h.Qpren, 3 * 24);
    EXPECT_DOUBLE_EQ(h.Qptot, 3 * 144);
    EXPECT_FALSE(h.Etag.has_value());  // no primary energy on the certification: 0/0

    Mensile(certificazione->GetQHnd(), 8);
    Mensile(certificazione->GetQPnren()->GetServizio(TUNIServizio::ueServizioRiscaldamento), 10);
    // A percentage taken from the certification's own series, not the zones': 96 over 120 gives
    // 80.
    EXPECT_DOUBLE_EQ(*RigaStagione(*certificazione, TStagione::Riscaldamento, false).Etag, 80);

    const TRigaStagione w = RigaStagione(*certificazione, TStagione::ACS, true);
    // Hot water has no season, so the days stay empty even when the deduction is asked for.
    EXPECT_FALSE(w.Giorni.has_value());
    EXPECT_DOUBLE_EQ(w.QW, 3 * 36);
}
