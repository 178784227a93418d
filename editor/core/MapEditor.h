#pragma once
// The editor's document with the commands that move maps between disk and
// memory: New, Load, Save and Save as of the Project menu.
//
// A load reads the whole folder into a fresh document and takes it only when
// everything could be read; a failure shows one message and changes neither
// the document nor a file. A save writes "map.kav3" and "map.ini" once each,
// through a temporary file and a rename; "map.ini" keeps every line the
// editor does not own ([Sky], [Music], the [Ambient] name, sections of other
// programs).
#include <memory>
#include <string>

#include "editor/core/Assets.h"
#include "editor/core/EditorUi.h"
#include "editor/core/MapDocument.h"

namespace tessel {

inline constexpr const char* kEditorTitle = "KAV Net Map Editor";

class TMapEditor {
 public:
  // The windows stay the caller's and must outlive the editor. The document
  // starts as an empty, unsaved map; the program's start runs New1Click.
  explicit TMapEditor(TEditorUi& ui, TAssets assets = {});

  TMapDocument Doc;
  TAssets Assets;

  // Where whole files go (the temporary-file writer unless replaced).
  void SetWriter(TFileWriter* writer) { writer_ = writer ? writer : &atomic_; }
  TFileWriter& Writer() const { return *writer_; }

  // Replaces the document with the map folder "Maps/<name>" (a relative path
  // of plain names, such as "Editor/Template"). The 1 MiB grid of the older
  // form is converted and written back once the load has succeeded. False,
  // after one message box, when the folder cannot be taken in.
  bool LoadMap(const std::string& name);
  // Reads "map.ini" of the map folder into doc; false when there is none.
  // Throws TEditorError naming the file and the reason.
  bool LoadMapIni(const std::string& name, TMapDocument& doc) const;

  // Project > Save: true when the map is on disk afterwards.
  bool Savemap1Click();
  // Project > Save as: true when the map was saved under a new name.
  bool Saveas1Click();
  // Project > Load.
  void Loadmap1Click();
  // Project > New: the template map, unsaved.
  void New1Click();

  // Asks Yes/No/Cancel while the document has unsaved changes (Yes saves);
  // true when the document may be dropped.
  bool ConfirmDiscard();

  // "KAV Net Map Editor - <MapName>".
  std::string Caption() const;
  // The windows the commands ask and report through.
  TEditorUi& Ui() const { return ui_; }
  // The folder "Maps/<name>" under the data root.
  std::string MapFolder(const std::string& name) const;

 private:
  bool ReadMapFolder(const std::string& name, TMapDocument& doc, bool& oldForm, std::string& error) const;
  bool Replace(const std::string& name, std::string& error);
  bool WriteMapFiles(std::string& error);
  bool WriteMapIni(const std::string& path) const;
  void Error(const std::string& text);

  TEditorUi& ui_;
  TAtomicFileWriter atomic_;
  TFileWriter* writer_ = &atomic_;
};

}  // namespace tessel
