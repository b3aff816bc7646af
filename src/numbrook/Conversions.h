/*
 * Compile-time unit factors, held as doubles so that dividing by a whole one such as 12 keeps the
 * fraction. An X_PER_Y factor turns Y into X by multiplying and X into Y by dividing; the two
 * OFFSET values are added or subtracted instead.
 */
#pragma once

namespace Numbrook {

// The named unit factors the solvers and the calculator's degree and radian
// conversions read; nothing here is ever written.
class Conversions {
public:
    static constexpr double INCHES_PER_FOOT = 12;
    static constexpr double FEET_PER_MILE = 5280;
    static constexpr double FEET_PER_YARD = 3;
    static constexpr double CENTIMETERS_PER_INCH = 2.54;
    static constexpr double ACRES_PER_SQUARE_MILE = 640;
    static constexpr double SQUARE_METERS_PER_HECTARE = 10000;
    static constexpr double DEGREESF_PER_DEGREEC = 1.8; // also Rankine degrees per kelvin
    // Added after scaling by 1.8, and subtracted before dividing: 100 C gives 180 + 32 = 212 F.
    static constexpr double DEGREESF_OFFSET = 32;
    static constexpr double DEGREESKELVIN_OFFSET = 273.15;
    static constexpr double OUNCES_PER_POUND = 16;
    static constexpr double POUNDS_PER_SHORT_TON = 2000;
    static constexpr double POUNDS_PER_LONG_TON = 2240;
    static constexpr double GRAMS_PER_OUNCE = 28.3495231;
    static constexpr double KILOGRAMS_PER_TONNE = 1000;
    // Avoirdupois ounce, lighter than the troy ounce below: 16 * 437.5 = 7000 grains per pound,
    // against 12 * 480 = 5760 per troy pound.
    static constexpr double GRAINS_PER_OUNCE = 437.5;
    static constexpr double GRAINS_PER_TROY_OUNCE = 480;
    static constexpr double TROY_OUNCES_PER_TROY_POUND = 12;
    static constexpr double GRAMS_PER_TOLA = 11.6638038;
    static constexpr double TOLA_PER_SER = 80;
    static constexpr double SER_PER_MAUND = 40;
    static constexpr double DEGREES_PER_RADIAN = 57.29577951308232; // 180 / pi
    static constexpr double CUPS_PER_GALLON_DRY_US = 16;
    static constexpr double PINTS_PER_GALLON_DRY_US = 8;
    static constexpr double QUARTS_PER_GALLON_DRY_US = 4;
    static constexpr double GALLONS_PER_BUSHEL_DRY_US = 8;
    static constexpr double PECK_PER_BUSHEL_DRY_US = 4;
    // Liters are the base here, so quarts are divided by it: a bushel's 8 * 4 = 32 quarts come to
    // about 35.24 liters.
    static constexpr double DRY_US_QUARTS_PER_LITER = 0.908082984;
    static constexpr double ERGS_PER_JOULE = 10000000;
    static constexpr double JOULES_PER_KILOWATTHOUR = 3600000;
    static constexpr double JOULES_PER_BTU = 1055.056;
    static constexpr double BTUS_PER_THERM = 100000;
    static constexpr double JOULES_PER_CALORIE = 4.184;
    // Must stay 1000 times JOULES_PER_CALORIE.
    static constexpr double JOULES_PER_KCAL = 4184;
    static constexpr double KCALS_PER_DOUNT = 198; // a doughnut's food energy
};

} // namespace Numbrook
