#include "KestrionSection.h"

#include "ui/Theme.h"

#include <algorithm>

const KestrionSection &KestrionSection::watchlist()
{
    static const KestrionSection section{mainsection::rawValue(MainSection::watchlist), QStringLiteral("股票"),
                                         QStringLiteral("chart.line.uptrend.xyaxis"), Theme::brandBlue()};
    return section;
}

const QList<KestrionSection> &KestrionSection::all()
{
    static const QList<KestrionSection> sections{
        watchlist(),
        {mainsection::rawValue(MainSection::display), QStringLiteral("显示"), QStringLiteral("rectangle.3.group.fill"),
         QColor::fromRgbF(0.18f, 0.78f, 0.30f)},
        {mainsection::rawValue(MainSection::alerts), QStringLiteral("提醒"), QStringLiteral("bell.fill"),
         QColor::fromRgbF(0.94f, 0.34f, 0.30f)},
        {mainsection::rawValue(MainSection::data), QStringLiteral("数据"),
         QStringLiteral("antenna.radiowaves.left.and.right"), QColor::fromRgbF(0.00f, 0.66f, 0.70f)},
        {mainsection::rawValue(MainSection::about), QStringLiteral("关于"), QStringLiteral("info.circle.fill"),
         QColor::fromRgbF(0.50f, 0.36f, 0.92f)},
        {mainsection::rawValue(MainSection::help), QStringLiteral("帮助"), QStringLiteral("questionmark.circle.fill"),
         QColor::fromRgbF(0.98f, 0.56f, 0.16f)},
    };
    return sections;
}

std::optional<KestrionSection> KestrionSection::withID(const QString &id)
{
    const QList<KestrionSection> &sections = all();
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&id](const KestrionSection &section) { return section.id == id; });
    if (found == sections.end())
        return std::nullopt;
    return *found;
}

const KestrionSection &KestrionSection::resolve(const QString &id)
{
    for (const KestrionSection &section : all()) {
        if (section.id == id)
            return section;
    }
    return watchlist();
}
