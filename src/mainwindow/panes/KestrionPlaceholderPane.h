#pragma once

#include "mainwindow/KestrionSection.h"

#include <QWidget>

/// A plain page for a section whose pane is not built into this window: its header alone.
class KestrionPlaceholderPane final : public QWidget
{
    Q_OBJECT

public:
    explicit KestrionPlaceholderPane(const KestrionSection &section, QWidget *parent = nullptr);

    MainSection section() const { return m_section; }

private:
    MainSection m_section;
};
