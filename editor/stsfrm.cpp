#include "editor/stsfrm.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "editor/QtEditorUi.h"
#include "editor/core/Statistics.h"

TStatsForm::TStatsForm(QWidget* owner) : TToolWindow(owner, "Statistics") {
  Stats = new QTableWidget(5, 2, this);
  Stats->horizontalHeader()->hide();
  Stats->verticalHeader()->hide();
  Stats->verticalHeader()->setMinimumSectionSize(16);
  Stats->verticalHeader()->setDefaultSectionSize(16);
  Stats->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Stats->setSelectionMode(QAbstractItemView::NoSelection);
  Stats->setFocusPolicy(Qt::NoFocus);
  Stats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Stats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < 2; ++c) Stats->setColumnWidth(c, 128);
  for (int r = 0; r < 5; ++r) {
    Stats->setRowHeight(r, 16);
    for (int c = 0; c < 2; ++c) Stats->setItem(r, c, new QTableWidgetItem);
  }
  const int frame = 2 * Stats->frameWidth();
  Stats->setFixedSize(256 + frame, 80 + frame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Stats);
}

void TStatsForm::UpdateStatistics(const tessel::TMapDocument& doc) {
  const tessel::TStatistics rows = tessel::UpdateStatistics(doc);
  for (int r = 0; r < 5; ++r) {
    Stats->item(r, 0)->setText(ToQt(rows[size_t(r)].Label));
    Stats->item(r, 1)->setText(ToQt(rows[size_t(r)].Value));
  }
}
