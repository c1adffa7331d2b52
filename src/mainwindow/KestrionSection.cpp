/*
 * Holds the sidebar's fixed table as a function-local static built on first use, and finds a row
 * by section id with a linear search.
 */
#include "KestrionSection.h"

#include "ui/Theme.h"

#include <algorithm>

const QList<KestrionSection> &KestrionSection::all()
{
    // Built once, so the references that all and of return stay valid for the rest of the run.
    static const QList<KestrionSection> sections{
        {MainSection::watchlist, QStringLiteral("股票"), QStringLiteral("chart.line.uptrend.xyaxis"),
         Theme::brandBlue()},
        {MainSection::display, QStringLiteral("显示"), QStringLiteral("rectangle.3.group.fill"),
         QColor::fromRgbF(0.18f, 0.78f, 0.30f)},
        {MainSection::alerts, QStringLiteral("提醒"), QStringLiteral("bell.fill"),
         QColor::fromRgbF(0.94f, 0.34f, 0.30f)},
        {MainSection::data, QStringLiteral("数据"), QStringLiteral("antenna.radiowaves.left.and.right"),
         QColor::fromRgbF(0.00f, 0.66f, 0.70f)},
        {MainSection::about, QStringLiteral("关于"), QStringLiteral("info.circle.fill"),
         QColor::fromRgbF(0.50f, 0.36f, 0.92f)},
        {MainSection::help, QStringLiteral("帮助"), QStringLiteral("questionmark.circle.fill"),
         QColor::fromRgbF(0.98f, 0.56f, 0.16f)},
    };
    return sections;
}

const KestrionSection &KestrionSection::of(MainSection section)
{
    const QList<KestrionSection> &sections = all();
    // A linear scan over the six rows; the result is a reference into the static table.
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [section](const KestrionSection &each) { return each.id == section; });
    // Every section has its row; the first stands in for a value outside the enumeration.
    return found != sections.end() ? *found : sections.first();
}
