#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace MessageAlert {

/// Opens a window-modal alert over `parent` with the title in bold, the message below it and
/// the one button "好". It does not block: it returns at once, and the box deletes itself when
/// it is dismissed in any way (its finished() signal tells when).
QMessageBox *open(QWidget *parent, const QString &title, const QString &message);

} // namespace MessageAlert
