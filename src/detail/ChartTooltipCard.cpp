/*
 * Draws a chart's hover card from cached images, so a pointer move costs little more than one
 * image blit. The constructor fixes the card's size from the given width and the number of lines.
 * paint() looks up a rendered picture of the whole card by a key built from every input that
 * shows, and renders one on a miss. Rendering copies a background image kept per size, appearance
 * and pixel ratio (shadow, fill and border), then draws the heading and lines on top with
 * paintText(). All three caches are function-local statics shared by every card and bounded by
 * clearing or by dropping entries.
 */
#include "ChartTooltipCard.h"

#include "ui/Theme.h"
#include "ui/kit/SoftShadow.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Gap between the card edge and the text on every side; it enters the height twice in the
// constructor.
constexpr double padding = 10;
constexpr double cornerRadius = 9;
constexpr double pairSpacing = 5;
// Shadow colour, blur and offset; paintedArea grows the painted region by whatever the shadow's
// bounds add around the card.
const SoftShadow shadow{QColor::fromRgbF(0, 0, 0, 0.14f), 8, QPointF(0, 3)};

const QFont &headingFont()
{
    static const QFont font = Theme::font(11, QFont::DemiBold);
    return font;
}

const QFont &lineFont()
{
    static const QFont font = Theme::font(10);
    return font;
}

const QFontMetricsF &headingMetrics()
{
    static const QFontMetricsF metrics(headingFont());
    return metrics;
}

const QFontMetricsF &lineMetrics()
{
    static const QFontMetricsF metrics(lineFont());
    return metrics;
}

/// A line title laid out once: the titles are the same few words on every card.
const QStaticText &titleText(const QString &text)
{
    // Bounded by clearing all of it once it holds more than 64 titles, so many distinct titles are
    // laid out again instead of piling up.
    static QHash<QString, QStaticText> cache;
    auto found = cache.find(text);
    if (found == cache.end()) {
        QStaticText title(text);
        title.setTextFormat(Qt::PlainText);
        // Laid out ahead for the line font, which paintText also sets before drawing any title.
        title.prepare(QTransform(), lineFont());
        if (cache.size() > 64)
            cache.clear();
        found = cache.insert(text, title);
    }
    return *found;
}

/// What the card and its shadow cover, in whole pixels, from the card's top left.
QRect paintedArea(QSizeF cardSize)
{
    const QRectF card(QPointF(0, 0), cardSize);
    // Uniting with the card keeps the card covered whatever the shadow's bounds are; toAlignedRect
    // rounds outward to whole pixels, so the top left can lie at a negative offset from the card.
    return shadow.bounds(card).united(card).toAlignedRect();
}

/// Everything of the card but its text, for one size, appearance and pixel ratio: the shadow,
/// the fill and the hairline border, drawn once and kept. Filling a translucent rounded
/// rectangle on every hover move would cost more than the whole chart.
const QImage &backgroundImage(QSizeF cardSize, bool dark, qreal devicePixelRatio)
{
    static QHash<QString, QImage> cache;
    // Size, pixel ratio and appearance each change the pixels, so each combination gets its own
    // image; a 160 by 80 dark card at ratio 2 has the key "160x80@2d".
    const QString key = QStringLiteral("%1x%2@%3%4")
                            .arg(cardSize.width())
                            .arg(cardSize.height())
                            .arg(devicePixelRatio)
                            .arg(dark ? QStringLiteral("d") : QStringLiteral("l"));
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const QRect area = paintedArea(cardSize);
    // The card sits at minus the area's top left, so shadow reaching above or left of it still
    // lands inside the image, whose origin is the area's top left.
    const QRectF card(-QPointF(area.topLeft()), cardSize);
    // Sized in device pixels so the image is sharp at that ratio; setDevicePixelRatio lets the
    // painter keep working in logical units.
    QImage image((QSizeF(area.size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        shadow.paint(painter, card, cornerRadius);
        painter.setPen(QPen(Theme::withOpacity(Theme::label(Theme::Label::primary, dark), 0.13), 0.5));
        painter.setBrush(Theme::material::tooltipCardFill(dark));
        // Inset by a quarter pixel, half the 0.5 pen width, so the hairline stroke stays inside
        // the card's rectangle.
        painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius, cornerRadius);
    }
    // More than 16 stored backgrounds clear the whole cache; the new image is then its only entry.
    if (cache.size() > 16)
        cache.clear();
    return *cache.insert(key, std::move(image));
}

} // namespace

ChartTooltipCard::ChartTooltipCard(QString heading, QList<TooltipLine> lines, double width, double lineSpacing,
                                   bool dark)
    : m_heading(std::move(heading))
    , m_lines(std::move(lines))
    , m_lineSpacing(lineSpacing)
    , m_dark(dark)
{
    // Padding above and below, the heading, then spacing plus a line height per line: 3 lines,
    // spacing 4, heading 15 and line height 13 give 20 + 15 + 3 × 17 = 86.
    const double height =
        2 * padding + headingMetrics().height() + double(m_lines.size()) * (m_lineSpacing + lineMetrics().height());
    // Rounded up so the card, and with it its cached images, is a whole number of pixels tall; the
    // width is taken as given.
    m_size = QSizeF(width, std::ceil(height));
}

QRectF ChartTooltipCard::rect(QPointF center) const
{
    // On whole pixels, so the prepared background and the text land exactly.
    return QRectF(std::round(center.x() - m_size.width() / 2), std::round(center.y() - m_size.height() / 2),
                  m_size.width(), m_size.height());
}

QRectF ChartTooltipCard::paintedRect(QPointF center) const
{
    // paintedArea is measured from the card's top left, so shifting it to the rounded card rect
    // gives the shadowed area on screen.
    return QRectF(paintedArea(m_size)).translated(rect(center).topLeft());
}

void ChartTooltipCard::paintText(QPainter &painter, const QRectF &card) const
{
    const QColor secondary = Theme::label(Theme::Label::secondary, m_dark);
    const QColor primary = Theme::label(Theme::Label::primary, m_dark);
    const double left = card.left() + padding;
    const double right = card.right() - padding;
    double top = card.top() + padding;

    painter.setFont(headingFont());
    painter.setPen(primary);
    // drawText takes a baseline, so the ascent is added to the top; the static titles below are
    // placed by their top left instead.
    painter.drawText(QPointF(left, top + headingMetrics().ascent()), m_heading);
    top += headingMetrics().height();

    painter.setFont(lineFont());
    const QFontMetricsF &metrics = lineMetrics();
    for (const TooltipLine &line : m_lines) {
        top += m_lineSpacing;
        const double baseline = top + metrics.ascent();
        // The left side flows rightwards: title, a pairSpacing gap, then the value.
        double x = left;
        if (!line.leftTitle.isEmpty()) {
            painter.setPen(secondary);
            const QStaticText &title = titleText(line.leftTitle);
            painter.drawStaticText(QPointF(x, top), title);
            x += title.size().width() + pairSpacing;
        }
        if (!line.leftValue.isEmpty()) {
            painter.setPen(line.valueColor);
            painter.drawText(QPointF(x, baseline), line.leftValue);
        }
        double end = right;
        if (!line.rightValue.isEmpty()) {
            painter.setPen(line.valueColor);
            // The right side is built leftwards from the right edge: the value ends at the edge
            // and the title ends pairSpacing before it; without a right value the title itself is
            // flush right.
            end -= metrics.horizontalAdvance(line.rightValue);
            painter.drawText(QPointF(end, baseline), line.rightValue);
            end -= pairSpacing;
        }
        if (!line.rightTitle.isEmpty()) {
            painter.setPen(secondary);
            const QStaticText &title = titleText(line.rightTitle);
            painter.drawStaticText(QPointF(end - title.size().width(), top), title);
        }
        // Each line adds its spacing plus one line height, the same amounts the constructor used
        // for the height.
        top += metrics.height();
    }
}

QString ChartTooltipCard::cacheKey(qreal devicePixelRatio) const
{
    // The key holds every input that changes the pixels: width, spacing, appearance, ratio,
    // heading, line count, and each line's four texts with its colour as hex ARGB. The height is
    // absent because it follows from spacing and line count.
    QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(m_size.width())
                      .arg(m_lineSpacing)
                      .arg(m_dark)
                      .arg(devicePixelRatio)
                      .arg(m_heading)
                      .arg(m_lines.size());
    for (const TooltipLine &line : m_lines)
        key += QLatin1Char('|') + line.leftTitle + QLatin1Char('|') + line.leftValue + QLatin1Char('|')
            + line.rightTitle + QLatin1Char('|') + line.rightValue + QLatin1Char('|')
            + QString::number(line.valueColor.rgba(), 16);
    return key;
}

QImage ChartTooltipCard::render(qreal devicePixelRatio) const
{
    // The shared background is copied so the text goes onto a private image and the cached
    // background stays bare.
    QImage image = backgroundImage(m_size, m_dark, devicePixelRatio).copy();
    // Set on the copy so the painter below works in logical units at this ratio.
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The card sits at the same offset inside the image as in backgroundImage, so the text lines
    // up with the fill.
    paintText(painter, QRectF(-QPointF(paintedArea(m_size).topLeft()), m_size));
    return image;
}

void ChartTooltipCard::paint(QPainter &painter, QPointF center) const
{
    // The card is drawn once per content and kept: moving the pointer within one candle or
    // minute only moves the picture, and moving between two draws each of them once.
    struct Entry
    {
        QString key;
        QImage image;
    };
    // Holds at most eight rendered cards; the earliest rendered is dropped first, even if it was
    // just used.
    static QList<Entry> recent;
    // Uses the ratio of the target device, so a dense screen gets a card rendered at its
    // resolution; without a device, 1 is assumed.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = cacheKey(ratio);
    auto found = std::find_if(recent.begin(), recent.end(), [&](const Entry &entry) { return entry.key == key; });
    if (found == recent.end()) {
        if (recent.size() >= 8)
            recent.removeFirst();
        recent.append(Entry{key, render(ratio)});
        found = recent.end() - 1;
    }
    // The image starts at the painted area's top left, shadow included, not at the card's corner.
    painter.drawImage(paintedRect(center).topLeft(), found->image);
}
