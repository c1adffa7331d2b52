#include "ChartTooltipCard.h"

#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double padding = 10;
constexpr double cornerRadius = 9;
constexpr double pairSpacing = 5;
constexpr double shadowRadius = 8;
constexpr double shadowOffsetY = 3;
constexpr double shadowOpacity = 0.14;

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

/// Blurs the alpha of an image in place with three box passes each way (close to a Gaussian).
void blurAlpha(QImage &image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    QList<int> line(std::max(width, height));
    auto pass = [&](int length, int lines, auto at) {
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < length; ++i)
                line[i] = qAlpha(*at(l, i));
            int sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, length - 1)];
            for (int i = 0; i < length; ++i) {
                const int a = sum / (2 * radius + 1);
                *at(l, i) = qRgba(0, 0, 0, a);
                sum += line[std::min(i + radius + 1, length - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    for (int repeat = 0; repeat < 3; ++repeat) {
        pass(width, height, [&](int y, int x) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
        pass(height, width, [&](int x, int y) { return reinterpret_cast<QRgb *>(image.scanLine(y)) + x; });
    }
}

/// The card's shadow for one size and pixel ratio, blurred once and kept: blurring on every
/// hover move would cost more than the whole chart.
const QImage &shadowImage(QSizeF cardSize, qreal devicePixelRatio)
{
    static QHash<QString, QImage> cache;
    const QString key = QStringLiteral("%1x%2@%3").arg(cardSize.width()).arg(cardSize.height()).arg(devicePixelRatio);
    auto found = cache.find(key);
    if (found != cache.end())
        return *found;
    const double margin = 2 * shadowRadius;
    const QSizeF logical(cardSize.width() + 2 * margin, cardSize.height() + 2 * margin);
    QImage image((logical * devicePixelRatio).toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(devicePixelRatio, devicePixelRatio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(std::round(shadowOpacity * 255))));
        painter.drawRoundedRect(QRectF(QPointF(margin, margin), cardSize), cornerRadius, cornerRadius);
    }
    // A blur radius of r spreads about r / 2 each way per box pass set.
    blurAlpha(image, std::max(1, int(std::round(shadowRadius / 2 * devicePixelRatio))));
    image.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 16)
        cache.clear();
    return *cache.insert(key, std::move(image));
}

QColor cardFill(bool dark)
{
    // Stands in for the regular material: opaque enough that the line below does not show
    // through the figures.
    return dark ? QColor(44, 44, 46, 235) : QColor(252, 252, 253, 235);
}

} // namespace

ChartTooltipCard::ChartTooltipCard(QString heading, QList<TooltipLine> lines, double width, double lineSpacing,
                                   bool dark)
    : m_heading(std::move(heading))
    , m_lines(std::move(lines))
    , m_lineSpacing(lineSpacing)
    , m_dark(dark)
{
    const double height = 2 * padding + headingMetrics().height()
                          + double(m_lines.size()) * (m_lineSpacing + lineMetrics().height());
    m_size = QSizeF(width, std::ceil(height));
}

QRectF ChartTooltipCard::rect(QPointF center) const
{
    return QRectF(center.x() - m_size.width() / 2, center.y() - m_size.height() / 2, m_size.width(),
                  m_size.height());
}

QRectF ChartTooltipCard::paintedRect(QPointF center) const
{
    const double margin = 2 * shadowRadius;
    return rect(center).adjusted(-margin, -margin, margin, margin + shadowOffsetY);
}

void ChartTooltipCard::paint(QPainter &painter, QPointF center) const
{
    const QRectF card = rect(center);
    painter.save();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage &shadow = shadowImage(m_size, ratio);
    const double margin = 2 * shadowRadius;
    painter.drawImage(QPointF(card.left() - margin, card.top() - margin + shadowOffsetY), shadow);

    painter.setPen(QPen(Theme::withOpacity(Theme::label(Theme::Label::primary, m_dark), 0.13), 0.5));
    painter.setBrush(cardFill(m_dark));
    painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius, cornerRadius);

    const QColor secondary = Theme::label(Theme::Label::secondary, m_dark);
    const QColor primary = Theme::label(Theme::Label::primary, m_dark);
    const double left = card.left() + padding;
    const double right = card.right() - padding;
    double top = card.top() + padding;

    painter.setFont(headingFont());
    painter.setPen(primary);
    painter.drawText(QPointF(left, top + headingMetrics().ascent()), m_heading);
    top += headingMetrics().height();

    painter.setFont(lineFont());
    const QFontMetricsF &metrics = lineMetrics();
    for (const TooltipLine &line : m_lines) {
        top += m_lineSpacing;
        const double baseline = top + metrics.ascent();
        double x = left;
        if (!line.leftTitle.isEmpty()) {
            painter.setPen(secondary);
            painter.drawText(QPointF(x, baseline), line.leftTitle);
            x += metrics.horizontalAdvance(line.leftTitle) + pairSpacing;
        }
        if (!line.leftValue.isEmpty()) {
            painter.setPen(line.valueColor);
            painter.drawText(QPointF(x, baseline), line.leftValue);
        }
        double end = right;
        if (!line.rightValue.isEmpty()) {
            painter.setPen(line.valueColor);
            end -= metrics.horizontalAdvance(line.rightValue);
            painter.drawText(QPointF(end, baseline), line.rightValue);
            end -= pairSpacing;
        }
        if (!line.rightTitle.isEmpty()) {
            painter.setPen(secondary);
            painter.drawText(QPointF(end - metrics.horizontalAdvance(line.rightTitle), baseline), line.rightTitle);
        }
        top += metrics.height();
    }
    painter.restore();
}
