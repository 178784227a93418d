#pragma once
// What the editor's commands ask of its windows. The program implements it
// on its widgets; tests script it. Every call is modal and returns when the
// user has answered.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

enum class TMsgIcon { None, Information, Warning, Error };
enum class TMsgButtons { Ok, YesNo, YesNoCancel };
enum class TMsgAnswer { Ok, Yes, No, Cancel };

class TEditorUi {
 public:
  virtual ~TEditorUi() = default;
  // An input box. Cancel answers with an empty text, as the input box of
  // the windows does (scripted windows may answer nothing); callers take
  // both alike.
  virtual std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                                const std::string& initial) = 0;
  // A message box owned by the Tools window.
  virtual TMsgAnswer ShowMessage(const std::string& text, const std::string& caption, TMsgIcon icon,
                                 TMsgButtons buttons) = 0;
  // An open-file dialog. The filter is "Label|*.a;*.b|Label|*.c"; nothing
  // when it is cancelled.
  virtual std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) = 0;
  // A save-file dialog; a name typed without an extension gets defaultExt
  // (".bmp"). Nothing when it is cancelled.
  virtual std::optional<std::string> SaveFile(const std::string& title, const std::string& filter,
                                              const std::string& defaultExt) = 0;
  // A colour dialog, colours as 0x00BBGGRR; nothing when it is cancelled.
  virtual std::optional<int32_t> PickColor(int32_t initial) = 0;
  // Hides the five edit-mode tool windows, so no edit mode outlives a file command.
  virtual void HideToolWindows() = 0;
  // The main window's caption.
  virtual void SetCaption(const std::string& caption) = 0;
  // Rebuilds the Statistics window from the document.
  virtual void UpdateStatistics() = 0;
};

// Answers every question with Cancel or No and shows nothing: for programs
// that run the commands without windows.
class TNullEditorUi : public TEditorUi {
 public:
  std::optional<std::string> InputQuery(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  TMsgAnswer ShowMessage(const std::string&, const std::string&, TMsgIcon, TMsgButtons buttons) override {
    switch (buttons) {
      case TMsgButtons::Ok: return TMsgAnswer::Ok;
      case TMsgButtons::YesNo: return TMsgAnswer::No;
      default: return TMsgAnswer::Cancel;
    }
  }
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> SaveFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int32_t> PickColor(int32_t) override { return std::nullopt; }
  void HideToolWindows() override {}
  void SetCaption(const std::string&) override {}
  void UpdateStatistics() override {}
};

// Writes whole files, all or nothing. The editor's own goes through a
// temporary file and a rename; tests put in one that fails.
class TFileWriter {
 public:
  virtual ~TFileWriter() = default;
  virtual bool WriteFile(const std::string& path, std::string_view bytes) = 0;
};

class TAtomicFileWriter : public TFileWriter {
 public:
  bool WriteFile(const std::string& path, std::string_view bytes) override;
};

}  // namespace tessel
