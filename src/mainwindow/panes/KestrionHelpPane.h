#pragma once

#include <QList>
#include <QWidget>

/// The "help" section: five short answers and the notice that quotes are for reference only.
class KestrionHelpPane final : public QWidget
{
    Q_OBJECT

public:
    struct Item
    {
        QString title;
        QString detail;
    };
    static const QList<Item> &items();

    explicit KestrionHelpPane(QWidget *parent = nullptr);
};
