/*
 * Supplies the factories for the sections whose panes are built here, and maps a section id to its
 * factory. standard() leaves watchlist and addStock empty. The watchlist section therefore gets
 * the placeholder page until the program sets its factory, and a sheet request has nothing to
 * build.
 */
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
        // The settings callback captures the service by reference, so it is valid only while the
        // service lives.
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
    // Stays null for an id the switch does not list, which then falls through to the placeholder.
    const PaneFactory *factory = nullptr;
    switch (section.id) {
    case MainSection::watchlist: factory = &watchlist; break;
    case MainSection::display: factory = &display; break;
    case MainSection::alerts: factory = &alerts; break;
    case MainSection::data: factory = &data; break;
    case MainSection::about: factory = &about; break;
    case MainSection::help: factory = &help; break;
    }
    // A missing factory and one that returns null both end in the placeholder, so the caller
    // always gets a widget to put in place.
    QWidget *pane = factory && *factory ? (*factory)(context) : nullptr;
    return pane ? pane : new KestrionPlaceholderPane(section);
}
