/*
 * Builds the authored list of tips, pairing a text with a link that TipPopup labels and
 * Tips::JumpTo follows. Links into the web site are put together from a roaming setting at the
 * moment the list is built, so a later change of the setting does not reach a list that already
 * exists. A site tip without a usable address keeps its place as an empty slot, which holds the
 * length of the list, and so the shuffle in Tips::InitTips, steady. The position of an entry
 * matters: the head of the list is shown first and in order.
 */
#include "shell/Tip.h"

#include "platform/ApplicationData.h"

#include <QUrl>

namespace Ruvududor {

// Checks the stored address before use and answers an empty string for a missing, malformed or
// non-web one, so callers need to test only for emptiness.
QString TipAddresses::Website(const QString& page)
{
    const auto text = platform::ApplicationData::Current().RoamingSettings().Text(WebsiteSetting);
    if (!text)
        return {};
    // The trimmed text is what gets parsed and also what gets returned, so blanks around a typed
    // address do no harm.
    QString address = text->trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test turns away text that parses as a relative URL, such as a bare site name typed
    // without its scheme.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    // The page names have no leading slash. An address ending in "help" must give
    // "help/articles/percent-keys", not "helparticles/percent-keys".
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    // With the default empty page this is the site's own address, now ending in a slash.
    return address + page;
}

namespace {
// A tip that points to the web site has no text while the site has no address.
Tip SiteTip(const char16_t* text, const QString& page)
{
    // The address is tested with the page already appended; that works because Website answers
    // empty as a whole and never the page alone.
    const QString address = TipAddresses::Website(page);
    // Text and link are dropped together, so the slot is passed over instead of showing a tip
    // whose button leads nowhere. fromUtf16 gets no length here and reads up to the terminating
    // zero of the literal.
    return address.isEmpty() ? Tip(QString(), QString()) : Tip(QString::fromUtf16(text), address);
}
} // namespace

// Tips::InitTips takes the first four entries in this order and draws the rest with a fixed seed.
// Adding, removing or moving an entry therefore changes the display order of others, while giving
// text to an empty slot leaves the relative order of the others alone.
QList<Tip> MakeSortedTips()
{
    using namespace TipAddresses;
    QList<Tip> tips;
    // The number just spares reallocations while appending; it is not a limit.
    tips.reserve(62);
    // The empty page makes this tip lead to the site's start address.
    tips.append(SiteTip(
        u"Please visit the Ruvududor website.  It's got tips and links to help you get the most out of Ruvududor.",
        QString()));
    // MANUAL is a command word that JumpTo compares exactly, capitals included, before it looks
    // for addresses and page names.
    tips.append(Tip(QString::fromUtf16(u"The calculator comes with a complete PDF version of the manual"),
                    QString::fromUtf16(u"MANUAL")));
    // A fixed address outside the site, so it does not go through SiteTip and is shown even when
    // the site setting is empty.
    tips.append(Tip(QString::fromUtf16(u"You can buy the Ruvududor manual on Amazon."), ManualShop));
    // The last of the four entries that keep their authored place. Anything inserted above it
    // pushes it into the shuffled part.
    tips.append(
        SiteTip(u"Keeping notes of your unit conversions?  Unit Notes, from the makers of Ruvududor, keeps them tidy.",
                OtherAppPage));
    tips.append(SiteTip(u"How do percent keys work?  A programmer describes many of the types of percent keys",
                        PercentKeysPage));
    // The percent applies to the first number: 8 % of 7.5 is 0.6, and 7.5 + 0.6 is 8.1. The link
    // is a lone page name, so JumpTo selects it directly, without a sub-menu.
    tips.append(Tip(QString::fromUtf16(u"Calculate $7.50 + 8% tax like this: 7.5 + 8 % = and get the answer 8.1"),
                    QString::fromUtf16(u"uiCalculatorAlign")));
    // The two usual readings differ: 14 when the multiplication goes first, 20 when the keys are
    // worked from left to right.
    tips.append(
        Tip(QString::fromUtf16(u"What is 2 + 3 * 4?  Wikipedia lists how different calculators handle equation input"),
            CalculatorInput));
    // Adjacent literals are joined into one before fromUtf16 sees them, so the blank between two
    // words must stand inside one of the pieces.
    tips.append(Tip(QString::fromUtf16(u"CE (Clear Entry) will erase just the current number but leave your "
                                       u"calculation along.  C (Clear) will clear the whole calculation."),
                    QString::fromUtf16(u"uiCalculatorAlign")));
    tips.append(
        Tip(QString::fromUtf16(u"The EE (Exponent entry) key lets you handle big numbers.  3.34 EE 22 is 3.34 × 10²²"),
            QString::fromUtf16(u"uiCalculatorAlign")));
    // Without a link the popup hides its "go there" button and puts the focus on the OK button.
    tips.append(Tip(QString::fromUtf16(u"0.7734 is Hello, upside down.  Ruvududor is the ONLY calculator app that can "
                                       u"show numbers upside down.  Tap Appearance and select Upside-Down."),
                    QString()));
    // The part before the bar is selected as the main entry and the part after it as the sub-page.
    // For this page JumpTo also fills the search field with "Fried Shrimp", the character the text
    // speaks of. It recognises the page by its exact name, so a renamed page must be changed there
    // too.
    tips.append(
        Tip(QString::fromUtf16(
                u"Unicode contains lots of fun characters like Fried Shrimp. Ruvududor lets you search for them!"),
            QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsUnicodeDataAlign")));
    // These emoji lie above U+FFFF and take two UTF-16 units each; fromUtf16 keeps such pairs
    // together.
    tips.append(Tip(QString::fromUtf16(u"Unicode for flaming duck?  🔥 🦆 🔥"),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsUnicodeDataAlign")));
    // The conversion pages sit below a sub-menu, so their links need both names.
    tips.append(Tip(QString::fromUtf16(u"Need to convert lengths?  Ruvududor has a bunch of conversions!"),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsLength")));
    tips.append(Tip(QString::fromUtf16(u"Need to convert areas?  Ruvududor has a bunch of conversions!"),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsArea")));
    tips.append(
        Tip(QString::fromUtf16(
                u"Need to convert from Celsius to Fahrenheit temperatures?  Ruvududor has a bunch of conversions!"),
            QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsTemperature")));
    tips.append(Tip(QString::fromUtf16(u"Need to convert weights?  Ruvududor has a bunch of conversions!"),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsWeight")));
    // In grains, a troy ounce is 480 against 437.5 for a regular one, but a troy pound has 12
    // ounces and not 16: 5760 against 7000.
    tips.append(Tip(QString::fromUtf16(u"Gold is measured in troy ounces which are heavier than regular ounces.  A "
                                       u"troy pound, however, is lighter than a regular pound."),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsWeight")));
    tips.append(Tip(QString::fromUtf16(u"Need to convert energy?  Ruvududor has a bunch of conversions!"),
                    QString::fromUtf16(u"uiConversionsSubMenu|uiConversionsEnergy")));
    tips.append(Tip(QString::fromUtf16(u"Got statistics questions?  Ruvududor has the easiest to use statistics"),
                    QString::fromUtf16(u"uiColumnStatsAlign")));
    tips.append(
        Tip(QString::fromUtf16(u"Box plots (box and whisker diagrams) are awesome, and Ruvududor makes them easy"),
            QString::fromUtf16(u"uiColumnStatsAlign")));
    tips.append(Tip(QString::fromUtf16(u"Robust statistics?  Classical statistics?  Ruvududor makes them both easy!"),
                    QString::fromUtf16(u"uiColumnStatsAlign")));
    tips.append(Tip(QString::fromUtf16(u"Linear regression?  Ruvududor makes it easy!"),
                    QString::fromUtf16(u"uiColumnStatsAlign")));
    // The sample form divides by n - 1, the population form by n. For 1, 2, 3 the squared
    // deviations add up to 2, which gives 1 and about 0.816.
    tips.append(
        Tip(QString::fromUtf16(u"Use the sample standard deviation when your data is just a sample of the entire "
                               u"world.  Use population standard deviation when you've sampled the entire world"),
            QString::fromUtf16(u"uiColumnStatsAlign")));
    // The deviation is taken relative to the mean: a deviation of 2 around a mean of 50 is 4 %.
    tips.append(Tip(QString::fromUtf16(u"RSD (Relative Standard Deviation) tells you how 'spread out' your sample is"),
                    QString::fromUtf16(u"uiColumnStatsAlign")));
    tips.append(Tip(
        QString::fromUtf16(u"Welch's t-test is more often valid than the Student's t-test (and is never less valid)"),
        QString::fromUtf16(u"uiColumnStatsAlign")));
    tips.append(Tip(QString::fromUtf16(
                        u"Are you a programmer?  Looking for decimal, hex and more?  Try the Programmer's calculator"),
                    QString::fromUtf16(u"uiCalculatorProgrammerAlign")));
    tips.append(Tip(QString::fromUtf16(u"Counting bits? Try the B+ key in the Programmer's calculator"),
                    QString::fromUtf16(u"uiCalculatorProgrammerAlign")));
    tips.append(Tip(QString::fromUtf16(u"Byte-swabbing? There's a key for that in the Programmer's calculator"),
                    QString::fromUtf16(u"uiCalculatorProgrammerAlign")));
    tips.append(Tip(QString::fromUtf16(u"How many days apart are two date?  How can you convert different calendar "
                                       u"systems?  Ruvududor includes a date converter and calculator!"),
                    QString::fromUtf16(u"uiDateAlign")));
    tips.append(Tip(QString::fromUtf16(u"Some calculators can save one memory item.  Ruvududor has ten memory cells "
                                       u"that you can name.  The saved values even roam between your machines."),
                    QString::fromUtf16(u"uiMemoryAlign")));
    tips.append(Tip(QString::fromUtf16(u"In the calculator →M will save the current value into memory cell #0"),
                    QString::fromUtf16(u"uiCalculatorAlign")));
    tips.append(Tip(QString::fromUtf16(u"In the calculator M→ will copy the current memory into the display"),
                    QString::fromUtf16(u"uiCalculatorAlign")));
    tips.append(Tip(QString::fromUtf16(u"In the memory page, ←▣ will copy the memory value to the calculator value"),
                    QString::fromUtf16(u"uiMemoryAlign")));
    tips.append(
        Tip(QString::fromUtf16(u"In the memory page, →▣ will copy the current calculator value into the memory cell"),
            QString::fromUtf16(u"uiMemoryAlign")));
    tips.append(Tip(QString::fromUtf16(u"In the memory page, you can increment and decrement any value"),
                    QString::fromUtf16(u"uiMemoryAlign")));
    tips.append(Tip(QString::fromUtf16(u"To make a random numbers from 0 to 1, press rnd in the advanced page"),
                    QString::fromUtf16(u"uiAdvancedWideAlign")));
    tips.append(
        Tip(QString::fromUtf16(u"To make a random number from 0 to 1, enter N into the calculator and press rnd N"),
            QString::fromUtf16(u"uiAdvancedWideAlign")));
    tips.append(
        Tip(QString::fromUtf16(u"The advanced page lets you calculate natural logs, base-10 logs, and base-2 logs"),
            QString::fromUtf16(u"uiAdvancedWideAlign")));
    tips.append(Tip(QString::fromUtf16(u"Need to know the remainder? Use the mod key on the advanced page"),
                    QString::fromUtf16(u"uiAdvancedWideAlign")));
    // For example, 180 degrees is π radians, about 3.1416.
    tips.append(Tip(QString::fromUtf16(u"Use the  d→r key to convert degrees to radians "),
                    QString::fromUtf16(u"uiAdvancedWideAlign")));
    tips.append(Tip(QString::fromUtf16(u"Ruvududor includes powerful number formatting capabilities"),
                    QString::fromUtf16(u"uiFormatAlign")));
    tips.append(Tip(QString::fromUtf16(u"Nₐ is Avogadro’s number (about 6.022x1023)"),
                    QString::fromUtf16(u"uiConstantsAlign")));
    tips.append(Tip(QString::fromUtf16(u"gₙ (about 9.8) is the standard gravity in metric units"),
                    QString::fromUtf16(u"uiConstantsAlign")));
    // The escaped quotes are part of the text the user sees.
    tips.append(Tip(QString::fromUtf16(u"PRINT \"HELLO WORLD\" is a very short BASIC program"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"FOR i=1 TO 10 ... NEXT i is a DU DUZOD loop"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"You don't need line numbers to program in DU DUZOD"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"Your DU DUZOD programs will roam to all of your devices"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"LET a = 10 assigns the value of 10 to variable a in DU DUZOD"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"Run your programs quickly with the user-assignable keys"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"FUNCTION myfunctionname() starts a function definition in DU DUZOD"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u"DU DUZOD keywords are all uppercase (LET PRINT FOR etc)"),
                    QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString::fromUtf16(u"uiCalculatorQuickConnectionPopupAlign")));
    tips.append(Tip(QString::fromUtf16(u""), QString()));
    tips.append(Tip(QString::fromUtf16(u""), QString()));
    tips.append(Tip(QString::fromUtf16(u""), QString()));
    tips.append(Tip(QString::fromUtf16(u""), QString()));
    tips.append(Tip(QString::fromUtf16(u""), QString()));
    return tips;
}

} // namespace Ruvududor
