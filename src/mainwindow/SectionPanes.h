#pragma once

#include <functional>

class QDialog;
class QWidget;
class SettingsStore;
class StockAlertNotificationService;
class StockAlertStore;
class WatchlistStore;
struct KestrionSection;

/// What a pane of the main window may use. The stores outlive every pane.
struct PaneContext
{
    WatchlistStore &store;
    SettingsStore &settings;
    StockAlertStore &alerts;
    StockAlertNotificationService &notifications;
};

/// Builds the pane of one section; the router owns what it returns.
using PaneFactory = std::function<QWidget *(const PaneContext &context)>;
/// Builds the add-stock sheet as a dialog child of `parent`; the main window shows it
/// window-modal and clears the store's request when it finishes.
using SheetFactory = std::function<QDialog *(const PaneContext &context, QWidget *parent)>;

/// The pane of each sidebar section, and the add-stock sheet. standard() holds the panes of
/// this folder and a plain placeholder page for the sections whose panes live elsewhere; the
/// program plugs those in where it builds the main window.
struct SectionPanes
{
    PaneFactory watchlist;
    PaneFactory display;
    PaneFactory alerts;
    PaneFactory data;
    PaneFactory about;
    PaneFactory help;
    /// None: a request for the sheet is dropped, as there is nothing to show.
    SheetFactory addStock;

    static SectionPanes standard();

    /// The pane of `section`; a placeholder page where its factory is missing.
    QWidget *build(const KestrionSection &section, const PaneContext &context) const;
};
