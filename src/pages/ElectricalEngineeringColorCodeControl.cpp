/*
 * Paints a table of resistor band colours under a drawn example, and builds the page that frames
 * it with a title and reading help. Measure turns the font and the row texts into column positions
 * and sizes; the size hints, heightForWidth and paintEvent all work from it, so layout and drawing
 * stay in step. The chart has a wide and a compact form, chosen by comparing its width with that
 * of the wide form. Bands supplies the rows for both measuring and painting.
 */
#include "pages/ElectricalEngineeringColorCodeControl.h"

#include "platform/NumberFormat.h"
#include "uicontrols/FourPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace Ruvududor {

namespace {

// Decimal texts follow the user's culture.
QString Dec(const QString& text)
{
    // Replaces every point, so the text may hold none but the decimal one: "0.05" becomes "0,05"
    // where the separator is a comma.
    QString s = text;
    return s.replace('.', platform::Culture::Current().NumberDecimalSeparator);
}

QString Percent(const QString& value)
{
    return QString::fromUtf16(u"±") + Dec(value) + QString::fromUtf16(u"\u00a0%");
}

const int kMargin = 8;
const int kWideGap = 16;
const int kCompactGap = 6;

// The example under the drawn resistor.
QString Reading()
{
    return QString::fromUtf16(u"Yellow 4, violet 7, red × 100, gold: 4700\u00a0Ω = 4") + Dec(".7") +
           QString::fromUtf16(u" kΩ ") + Percent("5");
}

} // namespace

QList<ResistorBandColor> ColorCodeChart::Bands()
{
    const auto x = [](const char16_t* s) { return QString::fromUtf16(u"×\u00a0") + Dec(QString::fromUtf16(s)); };
    // The row order is relied on: paintEvent picks the example's colours by index, and the first
    // ten rows have their digit as index.
    return {
        {"Black", QColor(0x00, 0x00, 0x00), 0, x(u"1"), {}},
        {"Brown", QColor(0x8B, 0x4A, 0x1C), 1, x(u"10"), Percent("1")},
        {"Red", QColor(0xD3, 0x1F, 0x1F), 2, x(u"100"), Percent("2")},
        {"Orange", QColor(0xF2, 0x84, 0x1A), 3, x(u"1\u00a0k"), Percent("0.05")},
        {"Yellow", QColor(0xF8, 0xE0, 0x2A), 4, x(u"10\u00a0k"), Percent("0.02")},
        {"Green", QColor(0x2E, 0x9E, 0x3E), 5, x(u"100\u00a0k"), Percent("0.5")},
        {"Blue", QColor(0x23, 0x5F, 0xD8), 6, x(u"1\u00a0M"), Percent("0.25")},
        {"Violet", QColor(0x8E, 0x44, 0xC8), 7, x(u"10\u00a0M"), Percent("0.1")},
        {"Grey", QColor(0x8C, 0x8C, 0x8C), 8, x(u"100\u00a0M"), Percent("0.05")},
        {"White", QColor(0xFF, 0xFF, 0xFF), 9, x(u"1\u00a0G"), {}},
        {"Gold", QColor(0xC9, 0xA2, 0x27), -1, x(u"0.1"), Percent("5")},
        {"Silver", QColor(0xBF, 0xC3, 0xC7), -1, x(u"0.01"), Percent("10")},
        {"None", QColor(), -1, {}, Percent("20")},
    };
}

ColorCodeChart::ColorCodeChart(QWidget* parent) : QWidget(parent)
{
    setObjectName("uiColorChart");
    // The width may shrink from the wide hint but not grow past it, and the height follows the
    // width through heightForWidth.
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    setFont(f);
}

void ColorCodeChart::changeEvent(QEvent* event)
{
    // The size hints come from the font's metrics, so the layout has to ask for them again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

// With a font height of 20 a row is 30, the swatch is 60 wide or 30 when compact, and the names
// start at 8 + 60 + 8 = 76 or at 46.
ColorCodeChart::Metrics ColorCodeChart::Measure(bool compact) const
{
    const QFontMetrics fm = fontMetrics();
    Metrics m;
    m.row = fm.height() + 10;
    // Compact, for a phone: narrower swatches and gaps, the reading on two lines.
    const int kGap = compact ? kCompactGap : kWideGap;
    m.swatch = compact ? m.row : m.row * 2;
    // The headings are bold.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fb(bold);
    int name = fb.horizontalAdvance("Colour");
    int digit = fb.horizontalAdvance("Digit");
    int multiplier = fb.horizontalAdvance("Multiplier");
    int tolerance = fb.horizontalAdvance("Tolerance");
    // Rows are measured in the normal font and headings in bold; the widest text sets the column.
    // The digit column needs no check, as one figure is narrower than its heading.
    for (const ResistorBandColor& b : Bands()) {
        name = std::max(name, fm.horizontalAdvance(b.Name));
        multiplier = std::max(multiplier, fm.horizontalAdvance(b.Multiplier));
        tolerance = std::max(tolerance, fm.horizontalAdvance(b.Tolerance));
    }
    m.colName = kMargin + m.swatch + 8;
    m.colDigit = m.colName + name + kGap;
    m.colMultiplier = m.colDigit + digit + kGap;
    m.colTolerance = m.colMultiplier + multiplier + kGap;
    // The resistor and one line of text fit in three rows; the extra compact row takes the second
    // line. Rows of 30 give 90 or 120.
    m.example = compact ? m.row * 4 : m.row * 3;
    // The 280 is the drawn resistor, a body of 200 with a wire of 40 at each end. The compact form
    // leaves out the reading's width because that text wraps.
    m.width = std::max({m.colTolerance + tolerance + kMargin, 2 * kMargin + 280,
                        compact ? 0 : 2 * kMargin + fm.horizontalAdvance(Reading())});
    // The 1 is the heading row; with rows of 30 and 13 bands the wide height is 8 + 90 + 420 + 8 =
    // 526.
    m.height = kMargin + m.example + m.row * (1 + int(Bands().size())) + kMargin;
    return m;
}

QSize ColorCodeChart::sizeHint() const
{
    const Metrics m = Measure(false);
    return QSize(m.width, m.height);
}

QSize ColorCodeChart::minimumSizeHint() const
{
    const Metrics m = Measure(true);
    return QSize(m.width, m.height);
}

bool ColorCodeChart::Compact() const
{
    return width() < Measure(false).width;
}

int ColorCodeChart::heightForWidth(int width) const
{
    // Uses the same threshold as Compact, so the height reported to the layout is that of the form
    // painted at this width.
    return Measure(width < Measure(false).width).height;
}

void ColorCodeChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool compact = Compact();
    const Metrics m = Measure(compact);
    const QColor text = palette().color(QPalette::WindowText);
    const QList<ResistorBandColor> bands = Bands();

    // The example: yellow, violet, red, gold.
    {
        const int h = m.row + 6;
        const int top = kMargin + 2;
        const int bodyLeft = kMargin + 40, bodyWidth = 200;
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 3));
        p.drawLine(kMargin, top + h / 2, bodyLeft + bodyWidth + 40, top + h / 2);
        QPainterPath body;
        body.addRoundedRect(QRectF(bodyLeft, top, bodyWidth, h), h / 2.5, h / 2.5);
        p.setPen(QPen(QColor(0x8A, 0x76, 0x50), 1));
        p.setBrush(QColor(0xE6, 0xD2, 0xA6));
        p.drawPath(body);
        p.save();
        // The clip trims the bands to the rounded body; the restore lifts it again before the text
        // is drawn.
        p.setClipPath(body);
        p.setPen(Qt::NoPen);
        const int bandWidth = 16;
        // The first three bands stand 16 apart and the last one follows after 46, the wider gap
        // the help text speaks of.
        const int xs[] = {bodyLeft + 30, bodyLeft + 62, bodyLeft + 94, bodyLeft + bodyWidth - 44};
        const int colors[] = {4, 7, 2, 10};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(bands[colors[i]].Color);
            p.drawRect(xs[i], top, bandWidth, h);
        }
        p.restore();
        p.setPen(text);
        p.drawText(QRect(kMargin, top + h + 4, m.width - 2 * kMargin, compact ? 2 * m.row : m.row),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, Reading());
    }

    // The table.
    int y = kMargin + m.example;
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(text);
    // Captures y by reference, so moving y down by a row moves the cells drawn after it.
    const auto cell = [&](int x, int width, const QString& s, Qt::Alignment a = Qt::AlignLeft) {
        p.drawText(QRect(x, y, width, m.row), a | Qt::AlignVCenter, s);
    };
    cell(kMargin, m.colDigit - kMargin, "Colour");
    cell(m.colDigit, m.colMultiplier - m.colDigit, "Digit");
    cell(m.colMultiplier, m.colTolerance - m.colMultiplier, "Multiplier");
    cell(m.colTolerance, m.width - m.colTolerance, "Tolerance");
    y += m.row;
    p.setFont(font());
    QColor rule = text;
    rule.setAlpha(60);
    for (const ResistorBandColor& b : bands) {
        p.setPen(rule);
        p.drawLine(kMargin, y, m.width - kMargin, y);
        const QRect swatch(kMargin, y + 4, m.swatch, m.row - 8);
        // The row without a band has an invalid colour and gets a dashed, unfilled box in place of
        // a swatch.
        if (b.Color.isValid()) {
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
            p.setBrush(b.Color);
        } else {
            p.setPen(QPen(text, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
        }
        p.drawRoundedRect(swatch, 3, 3);
        p.setPen(text);
        cell(m.colName, m.colDigit - m.colName, b.Name);
        cell(m.colDigit, m.colMultiplier - m.colDigit, b.Digit >= 0 ? QString::number(b.Digit) : QString());
        cell(m.colMultiplier, m.colTolerance - m.colMultiplier, b.Multiplier);
        cell(m.colTolerance, m.width - m.colTolerance, b.Tolerance);
        y += m.row;
    }
}

// Puts the title and help in the frame's top slot and the chart in its main slot; the frame itself
// is initialised later, in Initialize.
ElectricalEngineeringColorCodeControl::ElectricalEngineeringColorCodeControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    uiMain = new FourPanel(this);
    uiMain->setObjectName("uiMain");

    auto* top = new QWidget;
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 4, 8, 4);
    auto* title = new QLabel("Resistor colour code", top);
    title->setObjectName("uiTitle");
    title->setStyleSheet("font-size: 18pt; font-weight: bold;");
    topLayout->addWidget(title);
    auto* help = new QLabel("Hold the resistor with the gold or silver band, or the wider gap, on the right and read "
                            "from the left: two digits (three on a five-band resistor), then the multiplier, then "
                            "the tolerance.",
                            top);
    help->setWordWrap(true);
    QFont f = help->font();
    f.setPointSizeF(f.pointSizeF() * 1.1);
    help->setFont(f);
    topLayout->addWidget(help);
    uiMain->SetItemTop(top);

    auto* chart = new ColorCodeChart;
    uiMain->SetItemMain(chart);
    layout->addWidget(uiMain);
}

void ElectricalEngineeringColorCodeControl::Initialize(SimpleCalculator*)
{
    uiMain->Initialize();
    // The chart stays at the top of the page.
    uiMain->uiScrollGridLayout->setRowStretch(8, 1);
}

} // namespace Ruvududor
