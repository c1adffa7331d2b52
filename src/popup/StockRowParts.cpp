/*
 * Supplies the palette and fonts that rows paint with, and paints each part of a row into the
 * rectangles a layout gave it. The fonts and their metrics are built once and shared by layout and
 * painting, so line heights agree between the two. Monogram tiles go through a process-wide image
 * cache keyed by their look and sub-pixel offset. The identity lines are centred as a block, and
 * the numbers are right-aligned on their column's edge.
 */
#include "StockRowParts.h"

#include "StockRowLayout.h"
#include "stocklist/StockRowModel.h"

#include "ui/Theme.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>

StockRowPalette StockRowPalette::of(bool dark)
{
    return {Theme::label(Theme::Label::primary, dark), Theme::label(Theme::Label::secondary, dark), dark};
}

const StockRowFonts &StockRowFonts::get()
{
    // A function-local static, built on first call. Each metrics member is initialised from the
    // font declared above it, so the member order in the struct matters.
    static const StockRowFonts fonts = [] {
        using Theme::TextStyle;
        return StockRowFonts{
            .nameNormal = Theme::font(TextStyle::body, QFont::Medium),
            .nameCompact = Theme::font(TextStyle::body, QFont::DemiBold),
            .code = Theme::font(TextStyle::caption),
            .price = Theme::font(TextStyle::body, QFont::DemiBold),
            .percent = Theme::font(TextStyle::caption, QFont::DemiBold),
            .monogramLarge = Theme::font(TextStyle::headline),
            .monogramSmall = Theme::font(TextStyle::subheadline, QFont::DemiBold),
        };
    }();
    return fonts;
}

namespace {

void paintMonogramTile(QPainter &painter, const QRectF &tile, qreal cornerRadius, const StockRowModel &model,
                       const StockRowPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::monogramTileFill(model.changeTint, palette.dark));
    painter.drawRoundedRect(tile, cornerRadius, cornerRadius);
    const StockRowFonts &fonts = StockRowFonts::get();
    // Normal tiles (34) get the large font, compact ones (30) the small one.
    painter.setFont(tile.width() > 30 ? fonts.monogramLarge : fonts.monogramSmall);
    painter.setPen(model.changeColor);
    painter.drawText(tile, Qt::AlignCenter, model.monogram);
    painter.restore();
}

} // namespace

void StockMonogram::paint(QPainter &painter, const QRectF &tile, qreal cornerRadius, const StockRowModel &model,
                          const StockRowPalette &palette)
{
    // A row repaints whenever its price moves, its tile far less often: the tile is drawn once
    // into an image per look and sub-pixel offset, and copied after that.
    const QTransform device = painter.deviceTransform();
    // The cache serves only pure translations, where an image maps pixel-for-pixel onto the
    // device. Scaled or rotated painters, and empty tiles, are drawn directly.
    if (device.type() > QTransform::TxTranslate || tile.isEmpty()) {
        paintMonogramTile(painter, tile, cornerRadius, model, palette);
        return;
    }
    const QPointF corner = device.map(tile.topLeft());
    const QPointF pixel(std::floor(corner.x()), std::floor(corner.y()));
    // Example: a device corner at (20.4, 7.75) gives pixel (20, 7) and phase (0.4, 0.75). The tile
    // is drawn at that offset inside the image, so its antialiased edges match direct drawing.
    const QPointF phase = corner - pixel;
    const QColor fill = Theme::monogramTileFill(model.changeTint, palette.dark);
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/")
                            .arg(tile.width())
                            .arg(tile.height())
                            .arg(phase.x())
                            .arg(phase.y())
                            .arg(cornerRadius)
                            .arg(fill.rgba64())
                            .arg(model.changeColor.rgba64())
                            .arg(palette.dark)
        + model.monogram;
    // Shared by every row and every view. The key holds everything that changes the pixels, so
    // equal keys give identical images.
    static QHash<QString, QImage> tiles;
    auto found = tiles.constFind(key);
    if (found == tiles.cend()) {
        // A watchlist shows a few dozen looks; a changed theme or size starts afresh.
        if (tiles.size() >= 512)
            tiles.clear();
        // Example: width 34, phase 0.4 gives ceil(34.4) + 1 = 36 pixels, which leaves room for the
        // fractional offset and the antialiased edge.
        const QSize size(int(std::ceil(phase.x() + tile.width())) + 1, int(std::ceil(phase.y() + tile.height())) + 1);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter canvas(&image);
        // Copies the caller's render hints so the cached tile looks like a directly painted one.
        canvas.setRenderHints(painter.renderHints());
        paintMonogramTile(canvas, QRectF(phase, tile.size()), cornerRadius, model, palette);
        canvas.end();
        found = tiles.insert(key, image);
    }
    // With a translation-only transform, the device pixel minus the translation is the same spot
    // in the painter's logical coordinates, which puts the image on a whole device pixel.
    painter.drawImage(pixel - QPointF(device.dx(), device.dy()), *found);
}

qreal StockIdentity::height(MenuRowFields fields, bool compact)
{
    const StockRowFonts &fonts = StockRowFonts::get();
    qreal total = 0;
    const bool name = fields.contains(MenuRowField::name);
    const bool code = fields.contains(MenuRowField::symbol);
    if (name)
        total += compact ? fonts.nameCompactMetrics.height() : fonts.nameNormalMetrics.height();
    if (code)
        total += fonts.codeMetrics.height();
    if (name && code)
        total += compact ? 2 : 3;
    return total;
}

void StockIdentity::paint(QPainter &painter, const QRectF &rect, const StockRowModel &model, MenuRowFields fields,
                          bool compact, const StockRowPalette &palette)
{
    const StockRowFonts &fonts = StockRowFonts::get();
    // Starts the first line half the block's height above the middle, so the block is vertically
    // centred.
    qreal y = rect.center().y() - height(fields, compact) / 2;
    if (fields.contains(MenuRowField::name)) {
        const QFont &font = compact ? fonts.nameCompact : fonts.nameNormal;
        const QFontMetricsF &metrics = compact ? fonts.nameCompactMetrics : fonts.nameNormalMetrics;
        painter.setFont(font);
        painter.setPen(palette.primary);
        painter.drawText(QPointF(rect.left(), y + metrics.ascent()),
                         metrics.elidedText(model.displayName, Qt::ElideRight, rect.width()));
        // Moves down past the name line plus the same gap height() counted, before the code line.
        y += metrics.height() + (compact ? 2 : 3);
    }
    if (fields.contains(MenuRowField::symbol)) {
        painter.setFont(fonts.code);
        painter.setPen(palette.secondary);
        painter.drawText(QPointF(rect.left(), y + fonts.codeMetrics.ascent()),
                         fonts.codeMetrics.elidedText(model.codeLine(compact), Qt::ElideRight, rect.width()));
    }
}

void paintRightAligned(QPainter &painter, const QString &text, const QFont &font, const QFontMetricsF &metrics,
                       qreal right, qreal centreY, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    const qreal width = metrics.horizontalAdvance(text);
    // The text's right end sits on `right`, and its box is centred on centreY through the
    // baseline. Nothing is elided, so long text grows to the left.
    painter.drawText(QPointF(right - width, centreY - metrics.height() / 2 + metrics.ascent()), text);
}

void paintStockRowParts(QPainter &painter, const StockRowLayout &parts, const StockRowModel &model,
                        MenuRowFields fields, const StockRowPalette &palette, qreal monogramCornerRadius, bool compact)
{
    // Paints in order monogram, identity, sparkline, price, percent, each only when the layout
    // holds its rectangle; the percent takes the change colour.
    const StockRowFonts &fonts = StockRowFonts::get();
    if (parts.monogram)
        StockMonogram::paint(painter, *parts.monogram, monogramCornerRadius, model, palette);
    StockIdentity::paint(painter, parts.identity, model, fields, compact, palette);
    if (parts.sparkline)
        model.sparkline.paint(painter, *parts.sparkline, model.sparklineColor,
                              IntradaySparkline::emptyLineColor(palette.dark));
    if (parts.price)
        paintRightAligned(painter, model.priceText, fonts.price, fonts.priceMetrics, parts.price->right(),
                          parts.price->center().y(), palette.primary);
    if (parts.percent)
        paintRightAligned(painter, model.percentText, fonts.percent, fonts.percentMetrics, parts.percent->right(),
                          parts.percent->center().y(), model.changeColor);
}
