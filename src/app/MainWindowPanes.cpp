#include "MainWindowPanes.h"

SectionPanes mainWindowPanes()
{
    SectionPanes panes = SectionPanes::standard();
    // The stock list (watchlist) and the add-stock sheet (addStock) are set here as they come;
    // until then their sections show a plain page.
    return panes;
}
