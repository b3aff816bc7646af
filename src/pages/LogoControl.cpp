/*
 * Builds the About page from its Designer form, adds the about text and runs the tags of its keys
 * on the engine. The constructor sets up the form, inserts the text, puts the content into the
 * frame and connects the tagged buttons. Initialize later supplies the engine and the log; until
 * then a key with a text tag only moves the focus to the page.
 */
#include "pages/LogoControl.h"
#include "calculator/SimpleCalculator.h"
#include "platform/Installation.h"
#include "uicontrols/FourPanel.h"
#include "ui_LogoControl.h"
#include "utilities/CalculatorLog.h"
#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace Ruvududor {

LogoControl::LogoControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::LogoControl>())
{
    auto* content = new QWidget;
    ui->setupUi(content);
    // Has to follow setupUi, which creates the layout the text goes into.
    AddAboutText();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->SetItemMain(content);
    layout->addWidget(uiMain);
    setFocusPolicy(Qt::StrongFocus);
    for (QAbstractButton* key : content->findChildren<QAbstractButton*>()) {
        // Buttons without a tag property stay unconnected, since they have nothing to send.
        if (key->property("tag").isValid())
            connect(key, &QAbstractButton::clicked, this, [this, key] { OnButton(key); });
    }
}

// Defined here because the header only forward-declares Ui::LogoControl, and unique_ptr needs the
// full type to delete it.
LogoControl::~LogoControl() = default;

QString LogoControl::AboutText()
{
    return QStringLiteral("Version %1\n\n"
                          "Free software under the GNU General Public License, version 3 or later "
                          "(GPL-3.0-or-later), with no warranty. The licence and the notices are installed in "
                          "share/doc/ruvududor.\n\n"
                          "Contains data from GeoNames (geonames.org), licensed under CC BY 4.0.\n"
                          "The children's BMI table is from the CDC 2000 growth charts (National Center for Health "
                          "Statistics), in the public domain.\n"
                          "The Unicode page's icon rows are the code points of the Material Design icon font "
                          "(Apache-2.0).\n"
                          "The keys and screens use the fonts of Debian's packages (DSEG, GNU Typewriter, URW base35, "
                          "DejaVu, Font Awesome, Symbola, Noto Color Emoji), each under its own licence.")
        .arg(platform::Installation::Version());
}

// The last layout item stays last: with five items the label goes in at index 4, and with none at
// 0.
void LogoControl::AddAboutText()
{
    auto* about = new QLabel(AboutText());
    about->setObjectName(QStringLiteral("uiAboutText"));
    // Without this, QLabel would guess the format from the text.
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    about->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    about->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Above the closing spacer.
    ui->uiLogoLayout->insertWidget(qMax(0, ui->uiLogoLayout->count() - 1), about);
}

void LogoControl::Initialize(CalculatorLog* log, SimpleCalculator* calculator, IUpdateKeyboardDisplays* updater)
{
    uiMain->Initialize();
    Log = log;
    simpleCalculator = calculator;
    updateKeyboardDisplays = updater;
}

void LogoControl::OnButton(QObject* sender)
{
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button)
        return;
    const QVariant tagValue = button->property("tag");
    // A tag of another type is ignored rather than converted, and the focus is then left alone.
    if (tagValue.typeId() != QMetaType::QString)
        return;
    const QString tag = tagValue.toString();
    // The engine gets the tag before the prefix check below, so an unprefixed tag is both run and
    // logged.
    if (simpleCalculator)
        simpleCalculator->DoButton(tag);
    if (!tag.startsWith(QLatin1String("#KEY")) && Log)
        Log->WriteWithTime(QStringLiteral("ERROR: invalid key sequence  ") + tag);
    // Puts the focus on the page itself rather than leaving it on the clicked key.
    setFocus(Qt::OtherFocusReason);
}

} // namespace Ruvududor
