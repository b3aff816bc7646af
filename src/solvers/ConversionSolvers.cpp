#include "solvers/ConversionSolvers.h"

#include "numbrook/Conversions.h"

#include <cmath>

namespace Numbrook {

using C = Conversions;
using EquationSolver::Declare;

TemperatureSolver::TemperatureSolver()
{
    Declare(*this, {RVD_VAR(DegreesF), RVD_VAR(DegreesC), RVD_VAR(DegreesKelvin), RVD_VAR(DegreesRankine)},
            {
                {"DegreesF", "DegreesC", [this] { return C::DEGREESF_PER_DEGREEC * _DegreesC + C::DEGREESF_OFFSET; }},
                {"DegreesC", "DegreesF", [this] { return (_DegreesF - C::DEGREESF_OFFSET) / C::DEGREESF_PER_DEGREEC; }},
                {"DegreesKelvin", "DegreesC", [this] { return C::DEGREESKELVIN_OFFSET + _DegreesC; }},
                {"DegreesC", "DegreesKelvin", [this] { return _DegreesKelvin - C::DEGREESKELVIN_OFFSET; }},
                {"DegreesKelvin", "DegreesRankine", [this] { return _DegreesRankine / C::DEGREESF_PER_DEGREEC; }},
                {"DegreesRankine", "DegreesKelvin", [this] { return C::DEGREESF_PER_DEGREEC * _DegreesKelvin; }},
            });
}

WeightSolver::WeightSolver()
{
    Declare(*this,
            {RVD_VAR(Ounces), RVD_VAR(OuncesRemainder), RVD_VAR(PoundsRemainder), RVD_VAR(Pounds), RVD_VAR(ShortTons),
             RVD_VAR(LongTons), RVD_VAR(Grams), RVD_VAR(Kilograms), RVD_VAR(Tonnes), RVD_VAR(MMTs), RVD_VAR(Grains),
             RVD_VAR(TroyOunces), RVD_VAR(TroyPounds), RVD_VAR(Tola), RVD_VAR(Ser), RVD_VAR(Maund)},
            {
                {"Ounces", "Pounds", [this] { return C::OUNCES_PER_POUND * _Pounds; }},
                {"Pounds", "Ounces", [this] { return _Ounces / C::OUNCES_PER_POUND; }},
                {"Pounds", "ShortTons", [this] { return C::POUNDS_PER_SHORT_TON * _ShortTons; }},
                {"ShortTons", "Pounds", [this] { return _Pounds / C::POUNDS_PER_SHORT_TON; }},
                {"Pounds", "LongTons", [this] { return C::POUNDS_PER_LONG_TON * _LongTons; }},
                {"LongTons", "Pounds", [this] { return _Pounds / C::POUNDS_PER_LONG_TON; }},
                {"OuncesRemainder", "Pounds", [this] { return (_Pounds - std::trunc(_Pounds)) * C::OUNCES_PER_POUND; }},
                {"PoundsRemainder", "Pounds", [this] { return std::trunc(_Pounds); }},
                {"Ounces", "Grams", [this] { return _Grams / C::GRAMS_PER_OUNCE; }},
                {"Grams", "Ounces", [this] { return C::GRAMS_PER_OUNCE * _Ounces; }},
                {"Grams", "Kilograms", [this] { return _Kilograms * 1000; }},
                {"Kilograms", "Grams", [this] { return _Grams / 1000; }},
                {"Kilograms", "Tonnes", [this] { return C::KILOGRAMS_PER_TONNE * _Tonnes; }},
                {"Tonnes", "Kilograms", [this] { return _Kilograms / C::KILOGRAMS_PER_TONNE; }},
                {"Tonnes", "MMTs", [this] { return _MMTs * 1000000; }},
                {"MMTs", "Tonnes", [this] { return _Tonnes / 1000000; }},
                {"Grains", "Ounces", [this] { return C::GRAINS_PER_OUNCE * _Ounces; }},
                {"Ounces", "Grains", [this] { return _Grains / C::GRAINS_PER_OUNCE; }},
                {"Grains", "TroyOunces", [this] { return C::GRAINS_PER_TROY_OUNCE * _TroyOunces; }},
                {"TroyOunces", "Grains", [this] { return _Grains / C::GRAINS_PER_TROY_OUNCE; }},
                {"TroyOunces", "TroyPounds", [this] { return C::TROY_OUNCES_PER_TROY_POUND * _TroyPounds; }},
                {"TroyPounds", "TroyOunces", [this] { return _TroyOunces / C::TROY_OUNCES_PER_TROY_POUND; }},
                {"Tola", "Grams", [this] { return _Grams / C::GRAMS_PER_TOLA; }},
                {"Grams", "Tola", [this] { return C::GRAMS_PER_TOLA * _Tola; }},
                {"Ser", "Tola", [this] { return _Tola / C::TOLA_PER_SER; }},
                {"Tola", "Ser", [this] { return C::TOLA_PER_SER * _Ser; }},
                {"Maund", "Ser", [this] { return _Ser / C::SER_PER_MAUND; }},
                {"Ser", "Maund", [this] { return C::SER_PER_MAUND * _Maund; }},
            });
}

VolumeSolver::VolumeSolver()
{
    Declare(*this,
            {RVD_VAR(CupsDryUSA), RVD_VAR(PintsDryUSA), RVD_VAR(QuartsDryUSA), RVD_VAR(GallonsDryUSA),
             RVD_VAR(PecksDryUSA), RVD_VAR(BushelsDryUSA), RVD_VAR(Liters), RVD_VAR(PoundsPerBushelDryUSA),
             RVD_VAR(Pounds)},
            {
                {"CupsDryUSA", "GallonsDryUSA", [this] { return C::CUPS_PER_GALLON_DRY_US * _GallonsDryUSA; }},
                {"GallonsDryUSA", "CupsDryUSA", [this] { return _CupsDryUSA / C::CUPS_PER_GALLON_DRY_US; }},
                {"PintsDryUSA", "GallonsDryUSA", [this] { return C::PINTS_PER_GALLON_DRY_US * _GallonsDryUSA; }},
                {"GallonsDryUSA", "PintsDryUSA", [this] { return _PintsDryUSA / C::PINTS_PER_GALLON_DRY_US; }},
                {"QuartsDryUSA", "GallonsDryUSA", [this] { return C::QUARTS_PER_GALLON_DRY_US * _GallonsDryUSA; }},
                {"GallonsDryUSA", "QuartsDryUSA", [this] { return _QuartsDryUSA / C::QUARTS_PER_GALLON_DRY_US; }},
                {"GallonsDryUSA", "BushelsDryUSA", [this] { return C::GALLONS_PER_BUSHEL_DRY_US * _BushelsDryUSA; }},
                {"BushelsDryUSA", "GallonsDryUSA", [this] { return _GallonsDryUSA / C::GALLONS_PER_BUSHEL_DRY_US; }},
                {"PecksDryUSA", "BushelsDryUSA", [this] { return C::PECK_PER_BUSHEL_DRY_US * _BushelsDryUSA; }},
                {"BushelsDryUSA", "PecksDryUSA", [this] { return _PecksDryUSA / C::PECK_PER_BUSHEL_DRY_US; }},
                {"Liters", "QuartsDryUSA", [this] { return _QuartsDryUSA / C::DRY_US_QUARTS_PER_LITER; }},
                {"QuartsDryUSA", "Liters", [this] { return _Liters * C::DRY_US_QUARTS_PER_LITER; }},
                {"Pounds", QStringList{"BushelsDryUSA", "PoundsPerBushelDryUSA"},
                 [this] { return _PoundsPerBushelDryUSA * _BushelsDryUSA; }},
                {"PoundsPerBushelDryUSA", QStringList{"BushelsDryUSA", "Pounds"},
                 [this] { return _Pounds / _BushelsDryUSA; }},
                {"BushelsDryUSA", QStringList{"Pounds", "PoundsPerBushelDryUSA"},
                 [this] { return _Pounds / _PoundsPerBushelDryUSA; }},
            });
}

AreaSolver::AreaSolver()
{
    constexpr double cmPerIn2 = C::CENTIMETERS_PER_INCH * C::CENTIMETERS_PER_INCH;
    constexpr double inPerFt2 = C::INCHES_PER_FOOT * C::INCHES_PER_FOOT;
    constexpr double ftPerMi2 = C::FEET_PER_MILE * C::FEET_PER_MILE;
    constexpr double ftPerYd2 = C::FEET_PER_YARD * C::FEET_PER_YARD;
    Declare(*this,
            {RVD_VAR(Inches), RVD_VAR(Feet), RVD_VAR(Yards), RVD_VAR(Miles), RVD_VAR(Hectares), RVD_VAR(Acres),
             RVD_VAR(Centimeters), RVD_VAR(Meters), RVD_VAR(Kilometers)},
            {
                {"Inches", "Centimeters", [this] { return _Centimeters / cmPerIn2; }},
                {"Centimeters", "Inches", [this] { return cmPerIn2 * _Inches; }},
                {"Inches", "Feet", [this] { return inPerFt2 * _Feet; }},
                {"Feet", "Inches", [this] { return _Inches / inPerFt2; }},
                {"Miles", "Feet", [this] { return _Feet / ftPerMi2; }},
                {"Feet", "Miles", [this] { return ftPerMi2 * _Miles; }},
                {"Miles", "Acres", [this] { return _Acres / C::ACRES_PER_SQUARE_MILE; }},
                {"Acres", "Miles", [this] { return C::ACRES_PER_SQUARE_MILE * _Miles; }},
                {"Yards", "Feet", [this] { return _Feet / ftPerYd2; }},
                {"Feet", "Yards", [this] { return ftPerYd2 * _Yards; }},
                {"Meters", "Centimeters", [this] { return _Centimeters / 10000; }},
                {"Centimeters", "Meters", [this] { return _Meters * 10000; }},
                {"Meters", "Kilometers", [this] { return _Kilometers * 1000000; }},
                {"Kilometers", "Meters", [this] { return _Meters / 1000000; }},
                {"Meters", "Hectares", [this] { return C::SQUARE_METERS_PER_HECTARE * _Hectares; }},
                {"Hectares", "Meters", [this] { return _Meters / C::SQUARE_METERS_PER_HECTARE; }},
            });
}

LengthSolver::LengthSolver()
{
    Declare(*this,
            {RVD_VAR(Inches), RVD_VAR(InchesRemainder), RVD_VAR(FeetRemainder), RVD_VAR(Feet), RVD_VAR(Yards),
             RVD_VAR(Miles), RVD_VAR(Centimeters), RVD_VAR(Meters), RVD_VAR(Kilometers)},
            {
                {"Inches", "Centimeters", [this] { return _Centimeters / C::CENTIMETERS_PER_INCH; }},
                {"Centimeters", "Inches", [this] { return C::CENTIMETERS_PER_INCH * _Inches; }},
                {"Inches", "Feet", [this] { return C::INCHES_PER_FOOT * _Feet; }},
                {"Feet", "Inches", [this] { return _Inches / C::INCHES_PER_FOOT; }},
                {"InchesRemainder", "Feet", [this] { return (_Feet - std::trunc(_Feet)) * C::INCHES_PER_FOOT; }},
                {"FeetRemainder", "Feet", [this] { return std::trunc(_Feet); }},
                {"Miles", "Feet", [this] { return _Feet / C::FEET_PER_MILE; }},
                {"Feet", "Miles", [this] { return C::FEET_PER_MILE * _Miles; }},
                {"Yards", "Feet", [this] { return _Feet / C::FEET_PER_YARD; }},
                {"Feet", "Yards", [this] { return C::FEET_PER_YARD * _Yards; }},
                {"Meters", "Centimeters", [this] { return _Centimeters / 100; }},
                {"Centimeters", "Meters", [this] { return _Meters * 100; }},
                {"Meters", "Kilometers", [this] { return _Kilometers * 1000; }},
                {"Kilometers", "Meters", [this] { return _Meters / 1000; }},
            });
}

EnergySolver::EnergySolver()
{
    Declare(*this,
            {RVD_VAR(Joules), RVD_VAR(Ergs), RVD_VAR(KilowattHours), RVD_VAR(BTUs), RVD_VAR(Therms), RVD_VAR(Calories),
             RVD_VAR(KCals), RVD_VAR(Donuts)},
            {
                {"Joules", "Ergs", [this] { return _Ergs / C::ERGS_PER_JOULE; }},
                {"Ergs", "Joules", [this] { return C::ERGS_PER_JOULE * _Joules; }},
                {"Joules", "KilowattHours", [this] { return C::JOULES_PER_KILOWATTHOUR * _KilowattHours; }},
                {"KilowattHours", "Joules", [this] { return _Joules / C::JOULES_PER_KILOWATTHOUR; }},
                {"Joules", "BTUs", [this] { return C::JOULES_PER_BTU * _BTUs; }},
                {"BTUs", "Joules", [this] { return _Joules / C::JOULES_PER_BTU; }},
                {"BTUs", "Therms", [this] { return C::BTUS_PER_THERM * _Therms; }},
                {"Therms", "BTUs", [this] { return _BTUs / C::BTUS_PER_THERM; }},
                {"Joules", "Calories", [this] { return C::JOULES_PER_CALORIE * _Calories; }},
                {"Calories", "Joules", [this] { return _Joules / C::JOULES_PER_CALORIE; }},
                {"Joules", "KCals", [this] { return C::JOULES_PER_KCAL * _KCals; }},
                {"KCals", "Joules", [this] { return _Joules / C::JOULES_PER_KCAL; }},
                {"KCals", "Donuts", [this] { return C::KCALS_PER_DOUNT * _Donuts; }},
                {"Donuts", "KCals", [this] { return _KCals / C::KCALS_PER_DOUNT; }},
            });
}

} // namespace Numbrook
