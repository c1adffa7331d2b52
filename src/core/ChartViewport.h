#pragma once

#include <QtGlobal>

#include <cstddef>

/// A half-open range of point indices: lowerBound included, upperBound excluded.
struct ChartIndexRange
{
    qint64 lowerBound = 0;
    qint64 upperBound = 0;

    qint64 count() const { return upperBound - lowerBound; }

    bool operator==(const ChartIndexRange &) const = default;
};

/// The visible window of a chart series: the first point shown and how many are shown.
///
/// A stored viewport need not fit the series it is applied to (the series may have grown or
/// shrunk), so every operation first clamps it against the point count it is given; any pair
/// of integers is a valid viewport. `minimumVisibleCount` is the chart's smallest window.
/// A count of 0 or less gives the empty range and the viewport (0, 0).
struct ChartViewport
{
    qint64 startIndex = 0;
    qint64 visibleCount = 0;

    bool operator==(const ChartViewport &) const = default;

    /// The indices of the visible points, all inside 0 ... count - 1.
    ChartIndexRange visibleRange(qint64 count, qint64 minimumVisibleCount) const;

    /// A viewport of about `toVisibleCount` points that keeps the point under `anchor` (a fraction
    /// of the chart's width, 0 left, 1 right, clamped to that; not-a-number counts as the middle)
    /// at the same fraction.
    ChartViewport zoomed(qint64 toVisibleCount, qint64 count, qint64 minimumVisibleCount, double anchor) const;

    /// The same-sized viewport moved by `delta` points (positive: towards later points),
    /// stopped at either end of the series.
    ChartViewport panned(qint64 delta, qint64 count, qint64 minimumVisibleCount) const;
};

size_t qHash(const ChartViewport &viewport, size_t seed = 0);
