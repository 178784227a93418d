#pragma once
// The editor's questions and messages as Qt's standard dialogs.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "editor/core/EditorUi.h"
#include "media/TGAReader.h"

// Document text is single-byte (Windows code page) text.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

// A picture as Qt shows it (empty for an empty bitmap), and back in 24 bits.
QImage ToQImage(const TBitmap& bitmap);
TBitmapEx FromQImage(const QImage& image);

// "Label|*.a;*.b|Other|*.c" as Qt's "Label (*.a *.A *.b *.B);;Other (*.c *.C)":
// each pattern in lower and upper case, since the file system tells them
// apart; a label's own "(...)" list of patterns is replaced.
QString QtFileFilter(const std::string& filter);

class TQtEditorUi : public tessel::TEditorUi {
 public:
  // The window that owns every dialog.
  QWidget* Owner = nullptr;
  // Runs after each dialog: a dialog's event loop may leave another GL
  // context current than the view's.
  std::function<void()> AfterDialog;
  std::function<void()> OnHideToolWindows;
  std::function<void(const std::string&)> OnCaption;
  std::function<void()> OnStatistics;

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
  tessel::TMsgAnswer ShowMessage(const std::string& text, const std::string& caption, tessel::TMsgIcon icon,
                                 tessel::TMsgButtons buttons) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                      const std::string& folder) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& filter,
                                      const std::string& defaultExt) override;
  std::optional<int32_t> PickColor(int32_t initial) override;
  void HideToolWindows() override;
  void SetCaption(const std::string& caption) override;
  void UpdateStatistics() override;

 private:
  void Done() const;
};
