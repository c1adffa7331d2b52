#include "MessageAlert.h"

#include <QMessageBox>
#include <QPushButton>

namespace MessageAlert {

QMessageBox *open(QWidget *parent, const QString &title, const QString &message)
{
    auto *box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    box->setText(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()));
    box->setInformativeText(message);
    QPushButton *ok = box->addButton(QStringLiteral("好"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(static_cast<QAbstractButton *>(ok));
    box->open();
    return box;
}

} // namespace MessageAlert
