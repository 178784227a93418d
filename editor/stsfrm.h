#pragma once
// The Statistics window: five rows of counts, rebuilt from the document.
#include <QTableWidget>

#include "editor/ToolWindow.h"
#include "editor/core/MapDocument.h"

class TStatsForm : public TToolWindow {
 public:
  explicit TStatsForm(QWidget* owner);
  void UpdateStatistics(const tessel::TMapDocument& doc);

  QTableWidget* Stats;  // 2 columns of 128 px, 5 rows of 16 px, no headers
};
