#pragma once

class AddStockResultList;

/// Presents the painted matches of the add-stock sheet as a list of buttons, one per match,
/// named by the stock's name with its code and market as description; the selected one is
/// marked selected, and pressing one selects it for adding.
namespace addstockresultlistaccessible {

/// Installs the interface factory once; called by every list.
void install();

} // namespace addstockresultlistaccessible
