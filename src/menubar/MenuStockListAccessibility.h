#pragma once

class MenuStockList;

/// The popup's rows are painted in one widget; this gives assistive technology one list item
/// per row, named by the stock's name, with its shown texts (code, price, change) and the
/// sparkline as children. The monogram repeats the name and is left out; a row has no action.
namespace menustocklistaccessibility {

/// Makes the painted rows of `list` a list of row items. Installs the interface factory on
/// first use.
void expose(MenuStockList *list);

} // namespace menustocklistaccessibility
