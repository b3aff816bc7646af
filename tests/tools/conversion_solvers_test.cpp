// The six conversion solvers: one typed entry and what every other variable becomes.
#include "numbrook/Conversions.h"
#include "solvers/ConversionSolvers.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

using namespace Numbrook;
using EquationSolver::SolverINPC;

namespace {

// One row of the conversion table. make is a factory, so each row starts from a fresh solver and
// no earlier entry can influence it. expected may leave out variables; those are then not
// compared.
struct ConversionCase {
    const char* label;
    std::function<std::unique_ptr<SolverINPC>()> make;
    const char* entry;
    double value;
    std::vector<std::pair<const char*, double>> expected;
};

// The lambda's unique_ptr<T> converts to the base pointer that ConversionCase stores, which lets
// solvers of different types share one array.
template <class T>
std::function<std::unique_ptr<SolverINPC>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

// The allowed error scales with the expected value: 1e-9 of 25899881103.36 is about 26, while for
// 0.001375 it is about 1.4e-12. Zero has no scale of its own, so it gets a fixed 1e-12.
void ExpectRelative(double actual, double expected, const QString& what)
{
    const double tolerance = expected == 0 ? 1e-12 : std::fabs(expected) * 1e-9;
    EXPECT_NEAR(actual, expected, tolerance) << what.toStdString();
}

// Counts the change notifications per name.
struct Notifications {
    // The connection captures this, so the object must stay where it is for as long as the solver
    // may emit. Names are kept in order and with repeats, which lets a test check both the
    // sequence and how often a variable was announced.
    explicit Notifications(SolverINPC& s)
    {
        QObject::connect(&s, &SolverINPC::PropertyChanged, [this](const QString& n) { names.append(n); });
    }
    QStringList names;
};

} // namespace

TEST(ConversionConstants, Table)
{
    // EXPECT_EQ compares doubles exactly, so a constant that is rounded differently fails here
    // even when the relative tolerance of the conversion table would let it pass.
    EXPECT_EQ(Conversions::DEGREES_PER_RADIAN, 180.0 / std::numbers::pi); // to the last bit
    EXPECT_EQ(Conversions::KCALS_PER_DOUNT, 198);
    EXPECT_EQ(Conversions::DRY_US_QUARTS_PER_LITER, 0.908082984);
    EXPECT_EQ(Conversions::GRAMS_PER_TOLA, 11.6638038);
}

TEST(ConversionSolvers, OneEntryGivesEveryOtherUnit)
{
    // A bushel is 32 dry quarts, which gives about 35.239 liters.
    const double liters = 32 / 0.908082984;
    // 1000 watts for 3600 seconds. The expected BTUs, calories and donuts are derived from it in
    // the table, for example 3600000 / 1055.056, about 3412.14 BTUs.
    const double kwhJoules = 3600000;
    // Remainders are cut toward zero and keep the sign: 2.75 lb is 2 lb and 0.75 * 16 = 12 oz, and
    // -1.5 ft is -1 ft and -6 in, not -2 ft and +6 in. Chained units multiply through: a maund is
    // 3200 tola of 11.6638038 g, so 37324.17216 g, and a donut is 198 * 4184 = 828432 J.
    const ConversionCase cases[] = {
        {"100 C",
         Make<TemperatureSolver>(),
         "DegreesC",
         100,
         {{"DegreesF", 212}, {"DegreesKelvin", 373.15}, {"DegreesRankine", 671.67}}},
        {"-40 F",
         Make<TemperatureSolver>(),
         "DegreesF",
         -40,
         {{"DegreesC", -40}, {"DegreesKelvin", 233.15}, {"DegreesRankine", 419.67}}},
        {"0 K",
         Make<TemperatureSolver>(),
         "DegreesKelvin",
         0,
         {{"DegreesRankine", 0}, {"DegreesC", -273.15}, {"DegreesF", -459.67}}},
        {"2.75 lb",
         Make<WeightSolver>(),
         "Pounds",
         2.75,
         {{"PoundsRemainder", 2},
          {"OuncesRemainder", 12},
          {"Ounces", 44},
          {"Grams", 1247.3790164},
          {"Kilograms", 1.2473790164},
          {"ShortTons", 0.001375},
          {"Grains", 19250}}},
        {"-2.75 lb", Make<WeightSolver>(), "Pounds", -2.75, {{"PoundsRemainder", -2}, {"OuncesRemainder", -12}}},
        {"1 maund", Make<WeightSolver>(), "Maund", 1, {{"Ser", 40}, {"Tola", 3200}, {"Grams", 37324.17216}}},
        {"1 MMT", Make<WeightSolver>(), "MMTs", 1, {{"Tonnes", 1000000}, {"Kilograms", 1000000000}}},
        {"1 bushel",
         Make<VolumeSolver>(),
         "BushelsDryUSA",
         1,
         {{"PecksDryUSA", 4},
          {"GallonsDryUSA", 8},
          {"QuartsDryUSA", 32},
          {"PintsDryUSA", 64},
          {"CupsDryUSA", 128},
          {"Liters", liters}}},
        {"640 acres",
         Make<AreaSolver>(),
         "Acres",
         640,
         {{"Miles", 1},
          {"Feet", 27878400},
          {"Inches", 4014489600},
          {"Yards", 3097600},
          {"Centimeters", 25899881103.36},
          {"Meters", 2589988.110336},
          {"Kilometers", 2.589988110336},
          {"Hectares", 258.9988110336}}},
        {"5.75 ft",
         Make<LengthSolver>(),
         "Feet",
         5.75,
         {{"FeetRemainder", 5},
          {"InchesRemainder", 9},
          {"Inches", 69},
          {"Centimeters", 175.26},
          {"Yards", 5.75 / 3},
          {"Miles", 5.75 / 5280},
          {"Meters", 1.7526},
          {"Kilometers", 0.0017526}}},
        {"-1.5 ft", Make<LengthSolver>(), "Feet", -1.5, {{"FeetRemainder", -1}, {"InchesRemainder", -6}}},
        {"1 kWh",
         Make<EnergySolver>(),
         "KilowattHours",
         1,
         {{"Joules", kwhJoules},
          {"Ergs", 36000000000000},
          {"BTUs", kwhJoules / 1055.056},
          {"Therms", kwhJoules / 1055.056 / 100000},
          {"Calories", kwhJoules / 4.184},
          {"KCals", kwhJoules / 4184},
          {"Donuts", kwhJoules / 4184 / 198}}},
        {"1 donut", Make<EnergySolver>(), "Donuts", 1, {{"KCals", 198}, {"Joules", 828432}}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        auto solver = c.make();
        // Connected before the entry is made, so the entry's own notification is counted too.
        Notifications seen(*solver);
        solver->SetByName(c.entry, c.value);
        EXPECT_EQ(solver->GetByNameDouble(c.entry), c.value); // the entry is never rewritten
        EXPECT_EQ(seen.names.count(c.entry), 1);
        for (const auto& [name, value] : c.expected) {
            ExpectRelative(solver->GetByNameDouble(name), value, name);
            // Exactly one notification per variable: a unit reached by two routes, or nudged again
            // by a conversion back, would be counted twice.
            EXPECT_EQ(seen.names.count(name), 1) << name;
        }
        // Conversions and their inverses agree within the tolerance: settled.
        EXPECT_TRUE(solver->Unsolved().isEmpty());
    }
}

// All four scales describe one quantity, so each entry replaces the one before: 32 F after 100 C
// gives 0 C and 273.15 K. RecentlySet keeps the newest name at its back.
TEST(ConversionSolvers, TemperatureTheLastEntryWins)
{
    TemperatureSolver t;
    t.SetDegreesC(100);
    t.SetDegreesF(32);
    EXPECT_DOUBLE_EQ(t.DegreesC(), 0);
    EXPECT_DOUBLE_EQ(t.DegreesKelvin(), 273.15);
    t.SetDegreesRankine(0);
    EXPECT_NEAR(t.DegreesF(), -459.67, 1e-9);
    EXPECT_EQ(t.RecentlySet.back(), "DegreesRankine");
}

TEST(ConversionSolvers, ARemainderTypedChangesNothing)
{
    WeightSolver w;
    w.SetPounds(2.75);
    // Connected after the weight is entered, so only the two remainder entries can appear in the
    // list.
    Notifications seen(w);
    w.SetPoundsRemainder(7);
    w.SetOuncesRemainder(3);
    // Compares the whole list, so a notification from any other variable fails the test.
    // Remainders are results only: typing 7 lb and 3 oz leaves the weight at 2.75 lb.
    EXPECT_EQ(seen.names, (QStringList{"PoundsRemainder", "OuncesRemainder"}));
    EXPECT_DOUBLE_EQ(w.Pounds(), 2.75);
    EXPECT_DOUBLE_EQ(w.Ounces(), 44);

    LengthSolver l;
    l.SetFeet(5.75);
    Notifications lengthSeen(l);
    l.SetInchesRemainder(1);
    l.SetFeetRemainder(2);
    EXPECT_EQ(lengthSeen.names, (QStringList{"InchesRemainder", "FeetRemainder"}));
    EXPECT_DOUBLE_EQ(l.Inches(), 69);
    // The remainders follow the next change of the length.
    l.SetInches(30);
    EXPECT_DOUBLE_EQ(l.FeetRemainder(), 2);
    // 30 in is 2 ft 6 in. The feet already stood at the typed 2, so it is the inches going from 1
    // to 6 that show the remainders being computed anew.
    EXPECT_NEAR(l.InchesRemainder(), 6, 1e-9);
}

TEST(ConversionSolvers, SameValueStartsNoSolve)
{
    EnergySolver e;
    e.SetJoules(1000);
    Notifications seen(e);
    e.SetJoules(1000);
    // The first entry was made before connecting, so an empty list means that the repeated 1000
    // announced nothing at all.
    EXPECT_TRUE(seen.names.isEmpty());
    // NaN over NaN counts as a change.
    e.SetDonuts(std::nan(""));
    EXPECT_EQ(seen.names.count("Donuts"), 1);
}

TEST(ConversionSolvers, ASmallChangeReachesEveryUnit)
{
    // The steps are small beside the values: 0.01 in 100 and 0.5 in 10000. If a dependent unit
    // were left alone for being close enough, Fahrenheit would stay at 212 instead of 100.01 * 1.8
    // + 32 = 212.018.
    TemperatureSolver t;
    t.SetDegreesC(100);
    t.SetDegreesC(100.01);
    EXPECT_NEAR(t.DegreesF(), 212.018, 1e-9);
    EXPECT_NEAR(t.DegreesKelvin(), 373.16, 1e-9);

    LengthSolver l;
    l.SetKilometers(10000);
    l.SetKilometers(10000.5);
    EXPECT_NEAR(l.Meters(), 10000500, 1e-6);
}

// Pounds, bushels and pounds per bushel are tied by one product: 10 * 60 = 600. When 1200 lb is
// entered, the bushels give way and become 1200 / 60 = 20, although the weight per bushel is the
// older entry. The other dry measures follow the bushels.
TEST(ConversionSolvers, VolumeWeightFollowsTheNewestEntry)
{
    VolumeSolver v;
    v.SetPoundsPerBushelDryUSA(60);
    v.SetBushelsDryUSA(10);
    EXPECT_DOUBLE_EQ(v.Pounds(), 600);
    v.SetPounds(1200);
    EXPECT_DOUBLE_EQ(v.BushelsDryUSA(), 20);
    EXPECT_DOUBLE_EQ(v.GallonsDryUSA(), 160);
    EXPECT_DOUBLE_EQ(v.PecksDryUSA(), 80);
    EXPECT_DOUBLE_EQ(v.PoundsPerBushelDryUSA(), 60);
    EXPECT_DOUBLE_EQ(v.Pounds(), 1200);
}

TEST(ConversionSolvers, VolumeMeasureEnteredAfterBothWeights)
{
    VolumeSolver v;
    v.SetPounds(600);
    v.SetPoundsPerBushelDryUSA(60);
    EXPECT_DOUBLE_EQ(v.BushelsDryUSA(), 10);
    EXPECT_DOUBLE_EQ(v.GallonsDryUSA(), 80);
    // 96 gallons are 12 bushels and 1536 cups. Both weights keep their typed values, although 12 *
    // 60 would be 720.
    v.SetGallonsDryUSA(96);
    EXPECT_DOUBLE_EQ(v.BushelsDryUSA(), 12);
    EXPECT_DOUBLE_EQ(v.CupsDryUSA(), 1536);
    EXPECT_DOUBLE_EQ(v.Pounds(), 600);
    EXPECT_DOUBLE_EQ(v.PoundsPerBushelDryUSA(), 60);
}

TEST(ConversionSolvers, EquivalenceLists)
{
    WeightSolver w;
    // GetCachedEquiv gives the number of the list a name belongs to, and -1 when it is in none. In
    // the volume solver the two weights are in none, because turning pounds into a measure needs a
    // second variable and not just a factor.
    const int weight = w.VariableEquivLists.GetCachedEquiv("Pounds");
    for (const char* n : {"Ounces", "OuncesRemainder", "PoundsRemainder", "Maund", "Grains", "MMTs"})
        EXPECT_TRUE(w.VariableEquivLists.AreEquiv(weight, n)) << n;
    VolumeSolver v;
    EXPECT_EQ(v.VariableEquivLists.GetCachedEquiv("Pounds"), -1);
    EXPECT_EQ(v.VariableEquivLists.GetCachedEquiv("PoundsPerBushelDryUSA"), -1);
    EXPECT_TRUE(v.VariableEquivLists.AreEquiv(v.VariableEquivLists.GetCachedEquiv("Liters"), "BushelsDryUSA"));
    // The counts pin the equation sets, so adding or dropping an equation means changing the
    // number here.
    EXPECT_EQ(w.Equations.size(), 28);
    EXPECT_EQ(v.Equations.size(), 15);
    EXPECT_EQ(AreaSolver().Equations.size(), 16);
}
