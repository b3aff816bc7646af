#include "pages/LogoControl.h"
#include "calculator/SimpleCalculator.h"
#include "uicontrols/FourPanel.h"
#include "ui_LogoControl.h"
#include "utilities/CalculatorLog.h"
#include <QAbstractButton>
#include <QVBoxLayout>

namespace Ruvududor {

LogoControl::LogoControl(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::LogoControl>())
{
    auto* content = new QWidget;
    ui->setupUi(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->SetItemMain(content);
    layout->addWidget(uiMain);
    setFocusPolicy(Qt::StrongFocus);
    for (QAbstractButton* key : content->findChildren<QAbstractButton*>()) {
        if (key->property("tag").isValid())
            connect(key, &QAbstractButton::clicked, this, [this, key] { OnButton(key); });
    }
}

LogoControl::~LogoControl() = default;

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
    if (tagValue.typeId() != QMetaType::QString)
        return;
    const QString tag = tagValue.toString();
    if (simpleCalculator)
        simpleCalculator->DoButton(tag);
    if (!tag.startsWith(QLatin1String("#KEY")) && Log)
        Log->WriteWithTime(QStringLiteral("ERROR: invalid key sequence  ") + tag);
    setFocus(Qt::OtherFocusReason);
}

} // namespace Ruvududor
