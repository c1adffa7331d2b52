/*
 * Paints the add-stock sheet's matches as fixed-height rows and turns a left click on a row into
 * rowClicked with that result's id. setResults stores the list and selection, resizes only when
 * the row count changes, and repaints. rowRect is the one row geometry that sizeHint, rowAt,
 * painting and the accessible interface all share. The widget never changes the selection itself:
 * the id goes out, and a later setResults brings the new selection back.
 */
#include "AddStockResultList.h"

#include "AddStockResultListAccessible.h"

#include "core/Formatting.h"
#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int rowPadding = 10;
constexpr int columnSpacing = 12;
constexpr int tileSide = 36;
constexpr int markSide = 17;
} // namespace

AddStockResultList::AddStockResultList(QWidget *parent)
    : QWidget(parent)
{
    // Not opaque, so the sheet shows through the gaps between and around rows.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A fixed vertical policy makes layouts keep the height that setResults sets.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The factory is registered only once however many lists are built.
    addstockresultlistaccessible::install();
}

void AddStockResultList::setResults(const QList<StockSearchResult> &results, const std::optional<QString> &selectedID)
{
    // Height depends only on the row count, so an update with the same count skips the relayout.
    const bool resized = results.size() != m_results.size();
    m_results = results;
    m_selectedID = selectedID;
    if (resized) {
        setFixedHeight(sizeHint().height());
        updateGeometry();
    }
    update();
}

QSize AddStockResultList::sizeHint() const
{
    const int count = int(m_results.size());
    // For example, 3 rows give 2*6 + 3*54 + 2*4 = 182; an empty list collapses to 0, without
    // insets. The width of 200 is only a hint.
    const int height = count == 0 ? 0 : 2 * inset + count * rowHeight + (count - 1) * rowSpacing;
    return {200, height};
}

QRect AddStockResultList::rowRect(int row) const
{
    // Row 2's top is 6 + 2*(54+4) = 122, and the row spans the width less both insets. The row is
    // not bounds-checked.
    return {inset, inset + row * (rowHeight + rowSpacing), width() - 2 * inset, rowHeight};
}

int AddStockResultList::rowAt(const QPoint &point) const
{
    // Points in the inset or in the gaps between rows hit no row and give -1.
    for (int row = 0; row < m_results.size(); ++row) {
        if (rowRect(row).contains(point))
            return row;
    }
    return -1;
}

void AddStockResultList::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and clicks that miss every row, go to the base handler so they are not
    // swallowed.
    const int row = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    if (row < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    Q_EMIT rowClicked(m_results.at(row).id());
}

void AddStockResultList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(this);
    for (int row = 0; row < m_results.size(); ++row) {
        const QRect rect = rowRect(row);
        // Only rows that meet the damaged region are painted.
        if (!rect.intersects(event->rect()))
            continue;
        const StockSearchResult &result = m_results.at(row);
        // Selection is matched by id, so a selected id that is not in the list highlights no row.
        paintRow(painter, rect, result, m_selectedID && *m_selectedID == result.id(), dark);
    }
}

void AddStockResultList::paintRow(QPainter &painter, const QRect &rect, const StockSearchResult &result, bool selected,
                                  bool dark) const
{
    const QColor blue = Theme::system(Theme::SystemColor::blue, dark);
    if (selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(blue, 0.12));
        painter.drawRoundedRect(QRectF(rect), 9, 9);
    }

    const QRect content = rect.adjusted(rowPadding, 0, -rowPadding, 0);
    // The tile is centred on the row and nudged one pixel down.
    const QRect tile(content.left(), content.center().y() - tileSide / 2 + 1, tileSide, tileSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(blue, 0.12));
    painter.drawRoundedRect(QRectF(tile), 8, 8);
    painter.setPen(blue);
    painter.setFont(Theme::font(14, QFont::DemiBold));
    painter.drawText(tile, Qt::AlignCenter, monogramCharacter(result.symbol, result.name));

    // Right to left: the selection mark, then the initials.
    const QRect mark(content.right() + 1 - markSide, content.center().y() - markSide / 2 + 1, markSide, markSide);
    const QPixmap markSymbol = selected
        ? SymbolIcon::pixmap(QStringLiteral("checkmark.circle.fill"), mark.size(), blue, devicePixelRatioF())
        : SymbolIcon::pixmap(QStringLiteral("circle"), mark.size(),
                             Theme::withOpacity(Theme::label(Theme::Label::secondary, dark), 0.35),
                             devicePixelRatioF());
    painter.drawPixmap(mark, markSymbol);

    // Initials use a monospace font, measured so they can be right-aligned just left of the mark.
    QFont initialsFont = Theme::font(Theme::TextStyle::caption);
    initialsFont.setFamilies(
        {QStringLiteral("Noto Sans Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    initialsFont.setStyleHint(QFont::Monospace);
    const QFontMetrics initialsMetrics(initialsFont);
    const int initialsWidth = initialsMetrics.horizontalAdvance(result.initials);
    const QRect initials(mark.left() - columnSpacing - initialsWidth, content.top(), initialsWidth, content.height());
    painter.setFont(initialsFont);
    painter.setPen(Theme::label(Theme::Label::tertiary, dark));
    painter.drawText(initials, Qt::AlignVCenter | Qt::AlignRight, result.initials);

    // The name above the code line, the pair centred on the row.
    const int textLeft = tile.right() + 1 + columnSpacing;
    // Clamped at zero so wide initials leave an empty text column instead of a negative width for
    // eliding.
    const int textWidth = std::max(0, initials.left() - columnSpacing - textLeft);
    const QFont nameFont = Theme::font(14, QFont::Medium);
    const QFont codeFont = Theme::font(Theme::TextStyle::caption);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics codeMetrics(codeFont);
    // The name, a 3-pixel gap and the code line form one block; top centres that block in the row.
    const int blockHeight = nameMetrics.height() + 3 + codeMetrics.height();
    const int top = content.top() + (content.height() - blockHeight) / 2;
    painter.setFont(nameFont);
    painter.setPen(Theme::label(Theme::Label::primary, dark));
    painter.drawText(QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(result.name, Qt::ElideRight, textWidth));
    painter.setFont(codeFont);
    painter.setPen(Theme::label(Theme::Label::secondary, dark));
    // The same symbol and market wording the accessible description uses.
    const QString codeLine = result.symbol + QStringLiteral(" · ") + stockmarket::title(result.market);
    painter.drawText(QRect(textLeft, top + nameMetrics.height() + 3, textWidth, codeMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, codeMetrics.elidedText(codeLine, Qt::ElideRight, textWidth));
}
