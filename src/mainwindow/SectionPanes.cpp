#include "SectionPanes.h"

#include "KestrionSection.h"
#include "alerts/StockAlertNotificationService.h"
#include "alertviews/AlertCenterView.h"
#include "mainwindow/panes/KestrionAboutPane.h"
#include "mainwindow/panes/KestrionDataPane.h"
#include "mainwindow/panes/KestrionDisplayPane.h"
#include "mainwindow/panes/KestrionHelpPane.h"
#include "mainwindow/panes/KestrionPlaceholderPane.h"

SectionPanes SectionPanes::standard()
{
    SectionPanes panes;
    panes.display = [](const PaneContext &context) { return new KestrionDisplayPane(context.settings); };
    panes.alerts = [](const PaneContext &context) {
        StockAlertNotificationService &notifications = context.notifications;
        return new AlertCenterView(context.store, context.alerts, notifications,
                                   {notifications.canOpenNotificationSettings(),
                                    [&notifications] { notifications.openNotificationSettings(); }});
    };
    panes.data = [](const PaneContext &context) { return new KestrionDataPane(context.store, context.settings); };
    panes.about = [](const PaneContext &) { return new KestrionAboutPane; };
    panes.help = [](const PaneContext &) { return new KestrionHelpPane; };
    return panes;
}

QWidget *SectionPanes::build(const KestrionSection &section, const PaneContext &context) const
{
    const PaneFactory *factory = nullptr;
    if (section.id == mainsection::rawValue(MainSection::watchlist))
        factory = &watchlist;
    else if (section.id == mainsection::rawValue(MainSection::alerts))
        factory = &alerts;
    else if (section.id == mainsection::rawValue(MainSection::display))
        factory = &display;
    else if (section.id == mainsection::rawValue(MainSection::data))
        factory = &data;
    else if (section.id == mainsection::rawValue(MainSection::about))
        factory = &about;
    else if (section.id == mainsection::rawValue(MainSection::help))
        factory = &help;
    QWidget *pane = factory && *factory ? (*factory)(context) : nullptr;
    return pane ? pane : new KestrionPlaceholderPane(section);
}
