#pragma once

class QAccessibleInterface;
class QWidget;

/// The popup's rows are painted in one widget; this gives assistive technology one list item
/// per row, named by the stock's name, with its shown texts (code, price, change) and the
/// sparkline as children. The monogram repeats the name and is left out; a row has no action.
namespace menustocklistaccessibility {

/// The list of row items over the painted rows of a MenuStockList.
QAccessibleInterface *rowsInterface(QWidget *rows);

} // namespace menustocklistaccessibility
