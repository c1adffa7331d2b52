#pragma once

#include <QWidget>

/// The "about" section: the logo, the name, what the program is, where its data comes from.
class KestrionAboutPane final : public QWidget
{
    Q_OBJECT

public:
    explicit KestrionAboutPane(QWidget *parent = nullptr);

    static QString tagline();
    static QString notice();
    static QString rightsLine();
};
