#include "ChartViewport.h"

#include <QHashFunctions>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The viewport fitted to a series of `count` > 0 points. Every value stays within 0 ... count,
// so the differences below cannot overflow whatever the caller passed.
struct Clamped
{
    qint64 count;
    qint64 minimum;
    qint64 visible;
    qint64 start;
};

Clamped clamp(const ChartViewport &viewport, qint64 count, qint64 minimumVisibleCount)
{
    const qint64 minimum = std::min(std::max(minimumVisibleCount, qint64(1)), count);
    const qint64 visible = std::min(std::max(viewport.visibleCount, minimum), count);
    const qint64 start = std::min(std::max(viewport.startIndex, qint64(0)), count - visible);
    return {count, minimum, visible, start};
}

// Rounds halves away from zero and limits to 0 ... upper without ever converting a double
// that is out of qint64's range.
qint64 roundedIndex(double raw, qint64 upper)
{
    const double rounded = std::round(raw);
    if (!(rounded > 0))
        return 0;
    if (rounded >= double(upper))
        return upper;
    return std::min(qint64(rounded), upper);
}

} // namespace

ChartIndexRange ChartViewport::visibleRange(qint64 count, qint64 minimumVisibleCount) const
{
    if (count <= 0)
        return {};
    const Clamped c = clamp(*this, count, minimumVisibleCount);
    return {c.start, c.start + c.visible};
}

ChartViewport ChartViewport::zoomed(qint64 toVisibleCount, qint64 count, qint64 minimumVisibleCount,
                                    double anchor) const
{
    if (count <= 0)
        return {};
    const Clamped c = clamp(*this, count, minimumVisibleCount);
    const double fraction = std::isnan(anchor) ? 0.5 : std::clamp(anchor, 0.0, 1.0);
    const qint64 target = std::min(std::max(toVisibleCount, c.minimum), c.count);
    // The fractional index under the anchor now, placed at the same fraction of the new window.
    const double raw = (double(c.visible - 1) * fraction + double(c.start)) - double(target - 1) * fraction;
    return {roundedIndex(raw, c.count - target), target};
}

ChartViewport ChartViewport::panned(qint64 delta, qint64 count, qint64 minimumVisibleCount) const
{
    if (count <= 0)
        return {};
    const Clamped c = clamp(*this, count, minimumVisibleCount);
    qint64 moved = 0;
    if (qAddOverflow(c.start, delta, &moved))
        moved = delta > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return {std::min(std::max(moved, qint64(0)), c.count - c.visible), c.visible};
}

size_t qHash(const ChartViewport &viewport, size_t seed)
{
    return qHashMulti(seed, viewport.startIndex, viewport.visibleCount);
}
