/*
 * Sets up the unit solvers, one per kind of quantity, by handing Declare a list of variables and a
 * list of rules. A rule names its result, then the variable or variables it reads, then a function
 * that computes the result from the stored values. The rules link neighbouring units instead of
 * every pair, so a value reaches a distant unit through a chain of rules. Apart from the
 * remainders and the pounds-per-bushel group, rules come in pairs that undo each other, and a
 * changed factor must stay the same in both halves.
 */
#include "solvers/ConversionSolvers.h"

#include "numbrook/Conversions.h"

#include <cmath>

namespace Numbrook {

using C = Conversions;
using EquationSolver::Declare;

// The scales form one chain: Fahrenheit, Celsius, Kelvin, Rankine. Fahrenheit reaches Rankine
// through the two in between, so no rule joins them directly.
TemperatureSolver::TemperatureSolver()
{
    // With a ratio of 1.8 and an offset of 32, 100 °C gives 1.8 × 100 + 32 = 212 °F, and the
    // inverse must take off the offset before it divides. Kelvin and Rankine both start at
    // absolute zero, so the ratio alone joins them: 273.15 K is 491.67 °R.
    Declare(
        *this, {RVD_VAR(DegreesF), RVD_VAR(DegreesC), RVD_VAR(DegreesKelvin), RVD_VAR(DegreesRankine)},
        {
            {"DegreesF", "DegreesC", [this] { return C::DEGREESF_PER_DEGREEC * storedDegreesC + C::DEGREESF_OFFSET; }},
            {"DegreesC", "DegreesF",
             [this] { return (storedDegreesF - C::DEGREESF_OFFSET) / C::DEGREESF_PER_DEGREEC; }},
            {"DegreesKelvin", "DegreesC", [this] { return C::DEGREESKELVIN_OFFSET + storedDegreesC; }},
            {"DegreesC", "DegreesKelvin", [this] { return storedDegreesKelvin - C::DEGREESKELVIN_OFFSET; }},
            {"DegreesKelvin", "DegreesRankine", [this] { return storedDegreesRankine / C::DEGREESF_PER_DEGREEC; }},
            {"DegreesRankine", "DegreesKelvin", [this] { return C::DEGREESF_PER_DEGREEC * storedDegreesKelvin; }},
        });
}

// Ounces join the systems: pounds and the tons on one side, grams and the metric units on another,
// grains and the troy units on a third. Tola, ser and maund hang off grams, so tonnes reach maunds
// through kilograms, grams, tola and ser.
WeightSolver::WeightSolver()
{
    // The remainders split Pounds for display: 2.75 pounds gives 2 pounds and 0.75 × 16 = 12
    // ounces. They are results only, as no rule reads them back. trunc cuts toward zero, so -2.75
    // gives -2 and -12, with both parts keeping the sign.
    Declare(*this,
            {RVD_VAR(Ounces), RVD_VAR(OuncesRemainder), RVD_VAR(PoundsRemainder), RVD_VAR(Pounds), RVD_VAR(ShortTons),
             RVD_VAR(LongTons), RVD_VAR(Grams), RVD_VAR(Kilograms), RVD_VAR(Tonnes), RVD_VAR(MMTs), RVD_VAR(Grains),
             RVD_VAR(TroyOunces), RVD_VAR(TroyPounds), RVD_VAR(Tola), RVD_VAR(Ser), RVD_VAR(Maund)},
            {
                {"Ounces", "Pounds", [this] { return C::OUNCES_PER_POUND * storedPounds; }},
                {"Pounds", "Ounces", [this] { return storedOunces / C::OUNCES_PER_POUND; }},
                {"Pounds", "ShortTons", [this] { return C::POUNDS_PER_SHORT_TON * storedShortTons; }},
                {"ShortTons", "Pounds", [this] { return storedPounds / C::POUNDS_PER_SHORT_TON; }},
                {"Pounds", "LongTons", [this] { return C::POUNDS_PER_LONG_TON * storedLongTons; }},
                {"LongTons", "Pounds", [this] { return storedPounds / C::POUNDS_PER_LONG_TON; }},
                {"OuncesRemainder", "Pounds",
                 [this] { return (storedPounds - std::trunc(storedPounds)) * C::OUNCES_PER_POUND; }},
                {"PoundsRemainder", "Pounds", [this] { return std::trunc(storedPounds); }},
                {"Ounces", "Grams", [this] { return storedGrams / C::GRAMS_PER_OUNCE; }},
                {"Grams", "Ounces", [this] { return C::GRAMS_PER_OUNCE * storedOunces; }},
                {"Grams", "Kilograms", [this] { return storedKilograms * 1000; }},
                {"Kilograms", "Grams", [this] { return storedGrams / 1000; }},
                {"Kilograms", "Tonnes", [this] { return C::KILOGRAMS_PER_TONNE * storedTonnes; }},
                {"Tonnes", "Kilograms", [this] { return storedKilograms / C::KILOGRAMS_PER_TONNE; }},
                {"Tonnes", "MMTs", [this] { return storedMMTs * 1000000; }},
                {"MMTs", "Tonnes", [this] { return storedTonnes / 1000000; }},
                {"Grains", "Ounces", [this] { return C::GRAINS_PER_OUNCE * storedOunces; }},
                {"Ounces", "Grains", [this] { return storedGrains / C::GRAINS_PER_OUNCE; }},
                {"Grains", "TroyOunces", [this] { return C::GRAINS_PER_TROY_OUNCE * storedTroyOunces; }},
                {"TroyOunces", "Grains", [this] { return storedGrains / C::GRAINS_PER_TROY_OUNCE; }},
                {"TroyOunces", "TroyPounds", [this] { return C::TROY_OUNCES_PER_TROY_POUND * storedTroyPounds; }},
                {"TroyPounds", "TroyOunces", [this] { return storedTroyOunces / C::TROY_OUNCES_PER_TROY_POUND; }},
                {"Tola", "Grams", [this] { return storedGrams / C::GRAMS_PER_TOLA; }},
                {"Grams", "Tola", [this] { return C::GRAMS_PER_TOLA * storedTola; }},
                {"Ser", "Tola", [this] { return storedTola / C::TOLA_PER_SER; }},
                {"Tola", "Ser", [this] { return C::TOLA_PER_SER * storedSer; }},
                {"Maund", "Ser", [this] { return storedSer / C::SER_PER_MAUND; }},
                {"Ser", "Maund", [this] { return C::SER_PER_MAUND * storedMaund; }},
            });
}

// Gallons are the centre for cups, pints, quarts and bushels; pecks hang off bushels and litres
// off quarts. Volume says nothing about weight by itself, so Pounds enters only together with
// PoundsPerBushelDryUSA.
VolumeSolver::VolumeSolver()
{
    // The last three rules are one equation solved for each of its variables, and each needs the
    // other two, hence the lists of two names. At 60 pounds per bushel, 2.5 bushels weigh 150
    // pounds, and 150 / 60 leads back to 2.5. The quarts factor counts quarts in a litre, so
    // litres come from dividing by it.
    Declare(
        *this,
        {RVD_VAR(CupsDryUSA), RVD_VAR(PintsDryUSA), RVD_VAR(QuartsDryUSA), RVD_VAR(GallonsDryUSA), RVD_VAR(PecksDryUSA),
         RVD_VAR(BushelsDryUSA), RVD_VAR(Liters), RVD_VAR(PoundsPerBushelDryUSA), RVD_VAR(Pounds)},
        {
            {"CupsDryUSA", "GallonsDryUSA", [this] { return C::CUPS_PER_GALLON_DRY_US * storedGallonsDryUSA; }},
            {"GallonsDryUSA", "CupsDryUSA", [this] { return storedCupsDryUSA / C::CUPS_PER_GALLON_DRY_US; }},
            {"PintsDryUSA", "GallonsDryUSA", [this] { return C::PINTS_PER_GALLON_DRY_US * storedGallonsDryUSA; }},
            {"GallonsDryUSA", "PintsDryUSA", [this] { return storedPintsDryUSA / C::PINTS_PER_GALLON_DRY_US; }},
            {"QuartsDryUSA", "GallonsDryUSA", [this] { return C::QUARTS_PER_GALLON_DRY_US * storedGallonsDryUSA; }},
            {"GallonsDryUSA", "QuartsDryUSA", [this] { return storedQuartsDryUSA / C::QUARTS_PER_GALLON_DRY_US; }},
            {"GallonsDryUSA", "BushelsDryUSA", [this] { return C::GALLONS_PER_BUSHEL_DRY_US * storedBushelsDryUSA; }},
            {"BushelsDryUSA", "GallonsDryUSA", [this] { return storedGallonsDryUSA / C::GALLONS_PER_BUSHEL_DRY_US; }},
            {"PecksDryUSA", "BushelsDryUSA", [this] { return C::PECK_PER_BUSHEL_DRY_US * storedBushelsDryUSA; }},
            {"BushelsDryUSA", "PecksDryUSA", [this] { return storedPecksDryUSA / C::PECK_PER_BUSHEL_DRY_US; }},
            {"Liters", "QuartsDryUSA", [this] { return storedQuartsDryUSA / C::DRY_US_QUARTS_PER_LITER; }},
            {"QuartsDryUSA", "Liters", [this] { return storedLiters * C::DRY_US_QUARTS_PER_LITER; }},
            {"Pounds", QStringList{"BushelsDryUSA", "PoundsPerBushelDryUSA"},
             [this] { return storedPoundsPerBushelDryUSA * storedBushelsDryUSA; }},
            {"PoundsPerBushelDryUSA", QStringList{"BushelsDryUSA", "Pounds"},
             [this] { return storedPounds / storedBushelsDryUSA; }},
            {"BushelsDryUSA", QStringList{"Pounds", "PoundsPerBushelDryUSA"},
             [this] { return storedPounds / storedPoundsPerBushelDryUSA; }},
        });
}

// The variables carry the names of lengths but hold areas, so the factors between them are the
// squares of the length factors.
AreaSolver::AreaSolver()
{
    // For example, 2.54 × 2.54 = 6.4516 square centimetres to the square inch. These four must
    // stay constexpr: the functions below capture only this, and may use a local constant without
    // capturing it just because its value is known at compile time.
    constexpr double cmPerIn2 = C::CENTIMETERS_PER_INCH * C::CENTIMETERS_PER_INCH;
    // 12 × 12 = 144 square inches to the square foot.
    constexpr double inPerFt2 = C::INCHES_PER_FOOT * C::INCHES_PER_FOOT;
    // 5280 × 5280 = 27,878,400 square feet to the square mile.
    constexpr double ftPerMi2 = C::FEET_PER_MILE * C::FEET_PER_MILE;
    // 3 × 3 = 9 square feet to the square yard.
    constexpr double ftPerYd2 = C::FEET_PER_YARD * C::FEET_PER_YARD;
    // Square inches and square centimetres are the one bridge between the two systems, so square
    // metres reach acres through centimetres, inches, feet and miles. The literal metric factors
    // are squares as well: 100 × 100 = 10000 and 1000 × 1000 = 1000000.
    Declare(*this,
            {RVD_VAR(Inches), RVD_VAR(Feet), RVD_VAR(Yards), RVD_VAR(Miles), RVD_VAR(Hectares), RVD_VAR(Acres),
             RVD_VAR(Centimeters), RVD_VAR(Meters), RVD_VAR(Kilometers)},
            {
                {"Inches", "Centimeters", [this] { return storedCentimeters / cmPerIn2; }},
                {"Centimeters", "Inches", [this] { return cmPerIn2 * storedInches; }},
                {"Inches", "Feet", [this] { return inPerFt2 * storedFeet; }},
                {"Feet", "Inches", [this] { return storedInches / inPerFt2; }},
                {"Miles", "Feet", [this] { return storedFeet / ftPerMi2; }},
                {"Feet", "Miles", [this] { return ftPerMi2 * storedMiles; }},
                {"Miles", "Acres", [this] { return storedAcres / C::ACRES_PER_SQUARE_MILE; }},
                {"Acres", "Miles", [this] { return C::ACRES_PER_SQUARE_MILE * storedMiles; }},
                {"Yards", "Feet", [this] { return storedFeet / ftPerYd2; }},
                {"Feet", "Yards", [this] { return ftPerYd2 * storedYards; }},
                {"Meters", "Centimeters", [this] { return storedCentimeters / 10000; }},
                {"Centimeters", "Meters", [this] { return storedMeters * 10000; }},
                {"Meters", "Kilometers", [this] { return storedKilometers * 1000000; }},
                {"Kilometers", "Meters", [this] { return storedMeters / 1000000; }},
                {"Meters", "Hectares", [this] { return C::SQUARE_METERS_PER_HECTARE * storedHectares; }},
                {"Hectares", "Meters", [this] { return storedMeters / C::SQUARE_METERS_PER_HECTARE; }},
            });
}

// Inches and centimetres bridge the two systems. Feet are the centre for inches, yards and miles,
// and metres link centimetres to kilometres.
LengthSolver::LengthSolver()
{
    // The remainders express Feet as whole feet and inches: 70 inches is 5.8333 feet, which gives
    // 5 feet and 0.8333 × 12, about 10 inches. Both are derived from Feet alone and no rule reads
    // them, so they cannot serve as input for the other units.
    Declare(
        *this,
        {RVD_VAR(Inches), RVD_VAR(InchesRemainder), RVD_VAR(FeetRemainder), RVD_VAR(Feet), RVD_VAR(Yards),
         RVD_VAR(Miles), RVD_VAR(Centimeters), RVD_VAR(Meters), RVD_VAR(Kilometers)},
        {
            {"Inches", "Centimeters", [this] { return storedCentimeters / C::CENTIMETERS_PER_INCH; }},
            {"Centimeters", "Inches", [this] { return C::CENTIMETERS_PER_INCH * storedInches; }},
            {"Inches", "Feet", [this] { return C::INCHES_PER_FOOT * storedFeet; }},
            {"Feet", "Inches", [this] { return storedInches / C::INCHES_PER_FOOT; }},
            {"InchesRemainder", "Feet", [this] { return (storedFeet - std::trunc(storedFeet)) * C::INCHES_PER_FOOT; }},
            {"FeetRemainder", "Feet", [this] { return std::trunc(storedFeet); }},
            {"Miles", "Feet", [this] { return storedFeet / C::FEET_PER_MILE; }},
            {"Feet", "Miles", [this] { return C::FEET_PER_MILE * storedMiles; }},
            {"Yards", "Feet", [this] { return storedFeet / C::FEET_PER_YARD; }},
            {"Feet", "Yards", [this] { return C::FEET_PER_YARD * storedYards; }},
            {"Meters", "Centimeters", [this] { return storedCentimeters / 100; }},
            {"Centimeters", "Meters", [this] { return storedMeters * 100; }},
            {"Meters", "Kilometers", [this] { return storedKilometers * 1000; }},
            {"Kilometers", "Meters", [this] { return storedMeters / 1000; }},
        });
}

// Joules are the centre; therms are reached through BTUs and donuts through KCals. Donuts become
// ergs in three steps: KCals, joules, ergs.
EnergySolver::EnergySolver()
{
    // Calories and KCals are each tied to joules by a factor of their own and not to each other.
    // The two factors have to stay 1000 apart, or the two units disagree about the same energy.
    // The quoted names are plain strings that the compiler does not check against the variables,
    // so a renamed variable has to be changed in its rules by hand.
    Declare(*this,
            {RVD_VAR(Joules), RVD_VAR(Ergs), RVD_VAR(KilowattHours), RVD_VAR(BTUs), RVD_VAR(Therms), RVD_VAR(Calories),
             RVD_VAR(KCals), RVD_VAR(Donuts)},
            {
                {"Joules", "Ergs", [this] { return storedErgs / C::ERGS_PER_JOULE; }},
                {"Ergs", "Joules", [this] { return C::ERGS_PER_JOULE * storedJoules; }},
                {"Joules", "KilowattHours", [this] { return C::JOULES_PER_KILOWATTHOUR * storedKilowattHours; }},
                {"KilowattHours", "Joules", [this] { return storedJoules / C::JOULES_PER_KILOWATTHOUR; }},
                {"Joules", "BTUs", [this] { return C::JOULES_PER_BTU * storedBTUs; }},
                {"BTUs", "Joules", [this] { return storedJoules / C::JOULES_PER_BTU; }},
                {"BTUs", "Therms", [this] { return C::BTUS_PER_THERM * storedTherms; }},
                {"Therms", "BTUs", [this] { return storedBTUs / C::BTUS_PER_THERM; }},
                {"Joules", "Calories", [this] { return C::JOULES_PER_CALORIE * storedCalories; }},
                {"Calories", "Joules", [this] { return storedJoules / C::JOULES_PER_CALORIE; }},
                {"Joules", "KCals", [this] { return C::JOULES_PER_KCAL * storedKCals; }},
                {"KCals", "Joules", [this] { return storedJoules / C::JOULES_PER_KCAL; }},
                {"KCals", "Donuts", [this] { return C::KCALS_PER_DOUNT * storedDonuts; }},
                {"Donuts", "KCals", [this] { return storedKCals / C::KCALS_PER_DOUNT; }},
            });
}

} // namespace Numbrook
