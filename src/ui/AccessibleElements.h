#pragma once

#include <QStringList>

#include <functional>

class QWidget;

/// How painted widgets present themselves to assistive technology when a plain widget's
/// interface would say too much (its inner widgets) or too little (no value).
namespace accessibleelements {

/// One element whose children are ignored: its accessible name labels it and its accessible
/// description is also its value (a chart and the summary of what it shows).
void markSummaryElement(QWidget *widget);

/// A decoration that repeats what is said elsewhere: invisible to assistive technology.
void markDecorative(QWidget *widget);

/// A widget that paints texts of its own: read as a group of static texts, the ones `texts`
/// gives at the time of asking, in reading order.
void exposePaintedTexts(QWidget *widget, std::function<QStringList()> texts);

/// Whether the widget is a decoration hidden from assistive technology.
bool isDecorative(const QWidget *widget);

} // namespace accessibleelements
