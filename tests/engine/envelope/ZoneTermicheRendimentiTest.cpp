// Emission and control efficiencies of the zone's heating and cooling
// systems: the table look-ups, the load columns, the corrections of radiators
// on external walls, climatic control and the uncovered combinations.

#include "engine/envelope/ZoneTermicheRendimenti.h"

#include <gtest/gtest.h>

using namespace kelvo::engine;

namespace {

using enum TUNIEmissioneTerminali;
using enum TUNIEmissioneAltezzaLocale;
using enum TUNIRegolazioneTipo;
using enum TUNIRegolazioneCaratteristiche;
using enum TUNIRegolazioneSistemi;
using enum TUNIEmissioneRaffrescamentoTerminali;
using enum TUNIRegolazioneRaffrescamentoTipo;
using enum TUNIRegolazioneRaffrescamentoCaratteristiche;

// One row of the heating emission table test. The fields after the name are the arguments of
// GetEmissionEfficiency in call order, followed by the percentage it should give; the name serves
// the failure trace alone.
struct EmissionCase {
    const char *name;
    TUNIEmissioneTerminali terminali;
    // Zero stands in the rows that are not about the supply temperature. It must leave the table
    // value alone, as 55 does: at 4 m and a load below 4 both give 98.
    double tMandata;
    bool riflettente;
    bool nonIsolata;
    TUNIEmissioneAltezzaLocale altezza;
    double carico;
    double expected;
};

// Checks the look-up in three steps: terminal and height choose the row, the load chooses the
// column, and the corrections are then added for radiators on external walls. A pair without a row
// must give 0 and not the value of a neighbouring height.
TEST(ZoneTermicheRendimenti, HeatingEmission)
{
    // The correction rows can be traced by hand. At 4 m and load 2 the table gives 98; a supply of
    // 70 takes off 2 * 15 / 30 = 1, the reflective wall adds 1 and the uninsulated one takes off
    // 4, which leaves 94. The 6 m rows agree with this from a base of 96: 97 with the reflection,
    // 92 without insulation. At 85 the supply takes off 2, and 95 takes off no more, so both rows
    // expect 96.
    const EmissionCase cases[] = {
        // The load column: below 4, 4 to 10 inclusive, above 10.
        {"load 3.99", ueEmissioneRadiatoriPareteEsterna, 0, false, false, ueEmissioneAltezza4m, 3.99, 98},
        {"load 4", ueEmissioneRadiatoriPareteEsterna, 0, false, false, ueEmissioneAltezza4m, 4, 97},
        {"load 10", ueEmissioneRadiatoriPareteEsterna, 0, false, false, ueEmissioneAltezza4m, 10, 97},
        {"load 10.01", ueEmissioneRadiatoriPareteEsterna, 0, false, false, ueEmissioneAltezza4m, 10.01, 95},
        // The room-height class picks the row group.
        {"radiators 14 m", ueEmissioneRadiatoriPareteEsterna, 0, false, false, ueEmissioneAltezza14m, 20, 89},
        {"internal radiators 10 m", ueEmissioneRadiatoriPareteInterna, 0, false, false, ueEmissioneAltezza10m, 5, 91},
        {"air vents 6 m", ueEmissioneBocchette, 0, false, false, ueEmissioneAltezza6m, 1, 97},
        {"radiant strips 10 m", ueEmissioneStrisceRadianti, 0, false, false, ueEmissioneAltezza10m, 11, 96},
        {"insulated floor 14 m", ueEmissionePannelliPavimentoIsolati, 0, false, false, ueEmissioneAltezza14m, 0, 96},
        {"wall panels 4 m", ueEmissionePannelliParete, 0, false, false, ueEmissioneAltezza4m, 12, 93},
        // Corrections of radiators on external walls.
        {"reflective, uninsulated, 70 C", ueEmissioneRadiatoriPareteEsterna, 70, true, true, ueEmissioneAltezza4m, 2, 94},
        {"reflective only", ueEmissioneRadiatoriPareteEsterna, 0, true, false, ueEmissioneAltezza6m, 2, 97},
        {"uninsulated only", ueEmissioneRadiatoriPareteEsterna, 0, false, true, ueEmissioneAltezza6m, 2, 92},
        {"supply 55 C", ueEmissioneRadiatoriPareteEsterna, 55, false, false, ueEmissioneAltezza4m, 2, 98},
        {"supply 85 C", ueEmissioneRadiatoriPareteEsterna, 85, false, false, ueEmissioneAltezza4m, 2, 96},
        {"supply 95 C", ueEmissioneRadiatoriPareteEsterna, 95, false, false, ueEmissioneAltezza4m, 2, 96},
        // Other terminals ignore the wall and the supply temperature.
        {"floor panels, flags", ueEmissionePannelliPavimento, 80, true, true, ueEmissioneAltezza6m, 2, 98},
        {"internal radiators, flags", ueEmissioneRadiatoriPareteInterna, 80, true, true, ueEmissioneAltezza4m, 2, 96},
        // Combinations the table does not cover.
        {"custom", ueEmissioneCustom, 0, false, false, ueEmissioneAltezza4m, 2, 0},
        {"convectors 6 m", ueEmissioneTermoconvettori, 0, false, false, ueEmissioneAltezza6m, 2, 0},
        {"warm air 4 m", ueEmissioneGeneratoreAriaCalda, 0, false, false, ueEmissioneAltezza4m, 2, 0},
        {"ceiling panels 14 m", ueEmissionePannelliSoffitto, 0, false, false, ueEmissioneAltezza14m, 2, 0},
    };
    for (const auto &c : cases) {
        // The trace adds the row's name to a failure, and the expectation below does not stop the
        // test, so one run reports every row that is wrong.
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(GetEmissionEfficiency(c.terminali, c.tMandata, c.riflettente, c.nonIsolata,
                                               c.altezza, c.carico),
                         c.expected);
    }
}

// Tests a point inside the sloping range between 55 and 85, where neither end hides an error in
// the slope. Load 7 falls in the middle column, whose value at 10 m is 93, so the result is about
// 91.33. The tolerance is there because 50 / 30 has no exact binary form.
TEST(ZoneTermicheRendimenti, HeatingEmissionSupplyCorrectionIsLinear)
{
    // 25 degrees above 55 take 2 * 25 / 30 off the table value.
    EXPECT_NEAR(GetEmissionEfficiency(ueEmissioneRadiatoriPareteEsterna, 80, false, false,
                                      ueEmissioneAltezza10m, 7),
                93 - 50.0 / 30, 1e-12);
}

// Passes ordinals that no enumerator has, one at a time and with valid values beside them, so that
// a zero can be put down to the ordinal under test. A new enumerator that takes one of these
// numbers would make its check meaningless, and the number must then be raised.
TEST(ZoneTermicheRendimenti, OrdinalsOutsideTheEnumerationsGiveZero)
{
    // An engine file may carry any ordinal; it must not read past the tables.
    const auto terminali = static_cast<TUNIEmissioneTerminali>(15);
    const auto altezza = static_cast<TUNIEmissioneAltezzaLocale>(4);
    // Load 2 with a 4 m room is a combination that other terminals do have, so the zero has to
    // come from the terminal.
    EXPECT_EQ(GetEmissionEfficiency(terminali, 0, false, false, ueEmissioneAltezza4m, 2), 0);
    // The same radiators give 98 at 4 m with this load; here the height ordinal is what has no
    // row.
    EXPECT_EQ(GetEmissionEfficiency(ueEmissioneRadiatoriPareteEsterna, 0, false, false, altezza, 2), 0);

    EXPECT_EQ(GetControlEfficiency(static_cast<TUNIRegolazioneTipo>(6), ueRegolazioneOnOff,
                                   ueRegolazioneRadiatori, 0, 0),
              0);
    // Zone control, on-off, with radiators gives 93 in the HeatingControl test, so the unknown
    // characteristic alone accounts for the zero.
    EXPECT_EQ(GetControlEfficiency(ueRegolazioneZona, static_cast<TUNIRegolazioneCaratteristiche>(5),
                                   ueRegolazioneRadiatori, 0, 0),
              0);
    EXPECT_EQ(GetControlEfficiency(ueRegolazioneZona, ueRegolazioneOnOff,
                                   static_cast<TUNIRegolazioneSistemi>(3), 0, 0),
              0);
    // Climatic control is worked out by formula and needs its own check of the system. With gamma
    // and etaU at 0.1 the reduction is 60 * 0.1 * 0.1 = 0.6, so a missing base taken as 0 would
    // show up as -0.6 instead of 0.
    EXPECT_EQ(GetControlEfficiency(ueRegolazioneClimatica, ueRegolazioneOnOff,
                                   static_cast<TUNIRegolazioneSistemi>(3), 0.1, 0.1),
              0);

    // The CoolingEmission test covers the ordinals 0 to 12, which makes 13 the first one past its
    // table.
    EXPECT_EQ(GetCoolingEmissionEfficiency(static_cast<TUNIEmissioneRaffrescamentoTerminali>(13)), 0);
    EXPECT_EQ(GetCoolingControlEfficiency(static_cast<TUNIRegolazioneRaffrescamentoTipo>(4),
                                          ueRegolazioneRaffModulante),
              0);
    // Zone control has a value in all four characteristic columns, so the zero here cannot be
    // mistaken for an uncovered combination.
    EXPECT_EQ(GetCoolingControlEfficiency(ueRegolazioneRaffZona,
                                          static_cast<TUNIRegolazioneRaffrescamentoCaratteristiche>(4)),
              0);
}

// One row of the heating control test, with the fields in the order of GetControlEfficiency's
// arguments and the expected percentage last.
struct ControlCase {
    TUNIRegolazioneTipo tipo;
    TUNIRegolazioneCaratteristiche caratteristiche;
    TUNIRegolazioneSistemi sistema;
    // gamma and etaU count for purely climatic control. The other types must ignore them: the
    // first zone row passes 9 and 9 and still expects the plain 93.
    double gamma;
    double etaU;
    double expected;
};

TEST(ZoneTermicheRendimenti, HeatingControl)
{
    // The climatic rows imply a base of 100 for radiators, 98 for insulated panels and 94 for
    // uninsulated ones: 94 - 60 * 1.0 * 0.5 = 64 and 98 - 60 * 0.25 * 0.4 = 92. The last of them,
    // 100 - 60 * 2 * 1 = -20, fixes that the function does not clamp at zero, so a caller can
    // receive a negative efficiency.
    const ControlCase cases[] = {
        // Climatic only: base by emitting system minus 60 gamma etaU, unbounded.
        {ueRegolazioneClimatica, ueRegolazioneOnOff, ueRegolazionePannelliNonIsolati, 1.0, 0.5, 64},
        {ueRegolazioneClimatica, ueRegolazionePID, ueRegolazioneRadiatori, 0, 0.9, 100},
        {ueRegolazioneClimatica, ueRegolazioneBanda1, ueRegolazionePannelliIsolati, 0.25, 0.4, 92},
        {ueRegolazioneClimatica, ueRegolazioneOnOff, ueRegolazioneRadiatori, 2, 1, -20},
        // One row of each control type, and the corners of the table.
        {ueRegolazioneZona, ueRegolazioneOnOff, ueRegolazioneRadiatori, 9, 9, 93},
        {ueRegolazioneZona, ueRegolazionePID, ueRegolazionePannelliNonIsolati, 0, 0, 93},
        {ueRegolazioneZona, ueRegolazioneBanda1, ueRegolazionePannelliIsolati, 0, 0, 95},
        {ueRegolazioneAmbiente, ueRegolazionePID, ueRegolazioneRadiatori, 0, 0, 99.5},
        {ueRegolazioneAmbiente, ueRegolazioneBanda1, ueRegolazionePannelliNonIsolati, 0, 0, 95},
        {ueRegolazioneClimaticaZona, ueRegolazioneBanda2, ueRegolazionePannelliIsolati, 0, 0, 95},
        {ueRegolazioneClimaticaZona, ueRegolazionePID, ueRegolazioneRadiatori, 0, 0, 99.5},
        {ueRegolazioneClimaticaAmbiente, ueRegolazioneOnOff, ueRegolazioneRadiatori, 0, 0, 97},
        {ueRegolazioneClimaticaAmbiente, ueRegolazioneBanda0, ueRegolazionePannelliNonIsolati, 0, 0, 96},
        {ueRegolazioneClimaticaAmbiente, ueRegolazionePID, ueRegolazionePannelliNonIsolati, 0, 0, 97},
        // Efficiency entered by the user.
        {ueRegolazioneCustom, ueRegolazionePID, ueRegolazioneRadiatori, 0, 0, 0},
    };
    for (const auto &c : cases) {
        // These rows carry no name, so a failure is identified by the ordinals of its three
        // enumerations.
        SCOPED_TRACE(testing::Message() << "type " << int(c.tipo) << ", characteristic "
                                        << int(c.caratteristiche) << ", system " << int(c.sistema));
        EXPECT_DOUBLE_EQ(GetControlEfficiency(c.tipo, c.caratteristiche, c.sistema, c.gamma, c.etaU),
                         c.expected);
    }
}

TEST(ZoneTermicheRendimenti, CoolingEmission)
{
    // By ordinal, custom first.
    const double expected[13] = {0, 98, 97, 97, 97, 97, 97, 97, 97, 97, 97, 97, 98};
    for (int t = 0; t < 13; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(GetCoolingEmissionEfficiency(static_cast<TUNIEmissioneRaffrescamentoTerminali>(t)),
                  expected[t]);
    }
}

// Walks the whole grid of types and characteristics, uncovered cells included. Centralised control
// has no value for the two band characteristics and must answer 0 there.
TEST(ZoneTermicheRendimenti, CoolingControl)
{
    // The index in expected is cast straight to the characteristic, so the four columns have to
    // follow the order of that enumeration.
    struct Case {
        TUNIRegolazioneRaffrescamentoTipo tipo;
        // On-off, modulating, 2 degree band, 1 degree band.
        double expected[4];
    };
    const Case cases[] = {
        {ueRegolazioneRaffCustom, {0, 0, 0, 0}},
        {ueRegolazioneRaffCentralizzata, {84, 90, 0, 0}},
        {ueRegolazioneRaffZona, {93, 93, 95, 97}},
        {ueRegolazioneRaffAmbiente, {94, 94, 96, 98}},
    };
    for (const auto &c : cases) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "type " << int(c.tipo) << ", characteristic " << k);
            EXPECT_EQ(GetCoolingControlEfficiency(
                          c.tipo, static_cast<TUNIRegolazioneRaffrescamentoCaratteristiche>(k)),
                      c.expected[k]);
        }
    }
}

}  // namespace
