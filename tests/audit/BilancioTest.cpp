#include "audit/Bilancio.h"

#include "engine/envelope/ZoneTermiche.h"
#include "engine/root/Main.h"
#include "engine/rules/Certificazioni.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::audit;

namespace {

void Ogni(const IUNIDoubleCollectionPtr &Serie, double Valore)
{
    for (int m = 1; m <= 12; ++m) Serie->SetValue(m, Valore);
}

// A certification over two dwelling units with one zone each; every monthly
// heating term of a zone is Valore.
struct MotoreBilancio {
    std::shared_ptr<TUNIEngine> engine = std::make_shared<TUNIEngine>();
    IUNICertificazionePtr c;
    std::vector<std::shared_ptr<TUNIZonaTermica>> zone;
    MotoreBilancio()
    {
        RegisterZonaTermica();
        IUNIEdificioPtr edificio = engine->GetEdifici()->Add();
        c = engine->GetCertificazioni()->Add();
        c->SetID(30);
        for (int id : {11, 12}) {
            IUNISubalternoPtr s = edificio->GetSubalterni()->Add();
            s->SetID(id);
            c->GetSubalterni()->Add()->SetIDSubalterno(id);
            zone.push_back(std::dynamic_pointer_cast<TUNIZonaTermica>(s->GetZoneTermiche()->Add()));
        }
    }
};

} // namespace

TEST(BilancioDiagnosi, DueSubalterniSommatiEStandardNulloSenzaScostamento)
{
    MotoreBilancio standard, diagnosi;
    Ogni(standard.zone[0]->GetQHtr(), 10);
    Ogni(standard.zone[1]->GetQHtr(), 5);
    Ogni(diagnosi.zone[0]->GetQHtr(), 9);
    Ogni(diagnosi.zone[1]->GetQHtr(), 3);
    Ogni(diagnosi.zone[1]->GetQHve(), 4);  // no standard ventilation: the deviation reads 0
    diagnosi.zone[0]->GetQHint()->SetValue(3, std::nan(""));
    diagnosi.zone[0]->GetQHint()->SetValue(4, 7);

    const std::vector<TRigaBilancio> righe = RigheBilancio(standard.c.get(), diagnosi.c.get(), TStagione::Riscaldamento);
    ASSERT_EQ(righe.size(), 6u);
    const char *attese[] = {"QHtr", "QHve", "QHint", "QHsol,w", "QHsol,op", "QH,nd"};
    for (size_t i = 0; i < righe.size(); ++i) EXPECT_EQ(righe[i].Descrizione, attese[i]);
    EXPECT_DOUBLE_EQ(righe[0].Standard, 12 * 15);
    EXPECT_DOUBLE_EQ(righe[0].Diagnosi, 12 * 12);
    EXPECT_DOUBLE_EQ(righe[0].Scostamento, -20);
    EXPECT_DOUBLE_EQ(righe[1].Standard, 0);
    EXPECT_DOUBLE_EQ(righe[1].Diagnosi, 48);
    EXPECT_DOUBLE_EQ(righe[1].Scostamento, 0);
    EXPECT_DOUBLE_EQ(righe[2].Diagnosi, 7);  // the month that is not a number is skipped
}

TEST(BilancioDiagnosi, AcquaCaldaERaffrescamentoSenzaCertificazioneStandard)
{
    MotoreBilancio diagnosi;
    Ogni(diagnosi.zone[0]->GetQWnd(), 2);
    Ogni(diagnosi.zone[1]->GetQCnd(), 1);
    const auto acs = RigheBilancio(nullptr, diagnosi.c.get(), TStagione::ACS);
    ASSERT_EQ(acs.size(), 1u);
    EXPECT_EQ(acs[0].Descrizione, "QW");
    EXPECT_DOUBLE_EQ(acs[0].Diagnosi, 24);
    EXPECT_DOUBLE_EQ(acs[0].Scostamento, 0);
    const auto estate = RigheBilancio(nullptr, diagnosi.c.get(), TStagione::Raffrescamento);
    ASSERT_EQ(estate.size(), 6u);
    EXPECT_EQ(estate[5].Descrizione, "QC,nd");
    EXPECT_DOUBLE_EQ(estate[5].Diagnosi, 12);
}
