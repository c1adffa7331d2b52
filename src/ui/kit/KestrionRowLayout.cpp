#include "KestrionRowLayout.h"

#include "KestrionLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kestrionrow {

Labels build(QWidget *row, const QString &title, const QString &subtitle, QWidget *control, int minimumHeight)
{
    Labels labels;
    auto *layout = new QHBoxLayout(row);
    // Padded at the sides only: the minimum height gives a row of one line its air, and a
    // wrapping subtitle grows the row by its lines alone.
    layout->setContentsMargins(sideInset, 0, sideInset, 0);
    layout->setSpacing(8);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    texts->addStretch(1);
    labels.title = new KestrionLabel(title, Theme::font(14, QFont::Medium), Theme::Label::primary);
    texts->addWidget(labels.title);
    if (!subtitle.isEmpty()) {
        labels.subtitle = new KestrionLabel(subtitle, Theme::font(Theme::TextStyle::caption), Theme::Label::secondary);
        labels.subtitle->setWordWrap(true);
        texts->addWidget(labels.subtitle);
    }
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    if (control)
        layout->addWidget(control, 0, Qt::AlignVCenter);
    row->setMinimumHeight(minimumHeight);
    return labels;
}

} // namespace kestrionrow
