// The Project menu's commands with scripted answers.
#include <gtest/gtest.h>

#include "EditorRig.h"
#include "platform/os/Paths.h"

namespace {

using tessel::TMsgAnswer;

class EditorCommands : public ::testing::Test {
 protected:
  EditorCommands() {
    rig.fx.WriteSampleMap("Editor/Template");
    rig.fx.Write("Maps/Editor/Template/info.txt", "A new map");
    rig.fx.WriteSampleMap("sample");
    rig.fx.WriteIni("sample", "[SpawnPt_0]\r\nxpos=7\r\n");
    rig.fx.Write("Maps/sample/info.txt", "A sample");
  }
  bool Exists(const std::string& map) const { return os::FolderExists(rig.fx.Path("Maps/" + map)); }

  EditorRig rig;
  ScriptedUi& ui = rig.ui;
  tessel::TMapEditor& ed = *rig.editor;
};

TEST_F(EditorCommands, NewLoadsTheTemplateUnsaved) {
  ed.New1Click();
  EXPECT_EQ(ed.Doc.MapName, "|noname|");
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 2u);  // the template's
  EXPECT_FALSE(ed.Doc.Modified);
  EXPECT_EQ(ui.captions.back(), "KAV Net Map Editor - |noname|");
  EXPECT_EQ(ui.hides, 1);
  EXPECT_EQ(ui.statistics, 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditorCommands, NewWithoutTemplateGivesAnEmptyMap) {
  std::filesystem::remove_all(rig.fx.Path("Maps/Editor"));
  ed.New1Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("Template"), std::string::npos) << ui.messages[0];
  EXPECT_EQ(ed.Doc.MapName, "|noname|");
  EXPECT_TRUE(ed.Doc.SpawnPoints.empty());
  for (const auto& column : ed.Doc.MapGrid)
    for (const auto& cell : column) ASSERT_EQ(cell.WaveAngle, -1);
  for (const auto& slot : ed.Doc.PowerUps) EXPECT_EQ(slot.Type, 255);
  EXPECT_EQ(ui.statistics, 1);
}

TEST_F(EditorCommands, SaveOfAnUnsavedMapAsksForAName) {
  ed.New1Click();
  ui.inputs = {std::string("fresh")};
  EXPECT_TRUE(ed.Savemap1Click());
  EXPECT_EQ(ui.prompts, std::vector<std::string>{"Save as: "});
  EXPECT_EQ(ed.Doc.MapName, "fresh");
  EXPECT_EQ(ui.captions.back(), "KAV Net Map Editor - fresh");
  // The template's files come along; grid and settings come from memory.
  EXPECT_EQ(rig.fx.Read("Maps/fresh/info.txt"), "A new map");
  EXPECT_EQ(rig.fx.Read("Maps/fresh/map.kav3"), tessel::EncodeMapGrid(ed.Doc.MapGrid));
  EXPECT_EQ(rig.GameLoad("fresh")->Map.SpawnPoints.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EditorCommands, EmptyOrCancelledAnswersDoNothing) {
  ed.New1Click();
  ed.Doc.Modified = true;
  const auto maps = rig.Files("Maps");
  for (const auto& answer : {std::optional<std::string>(""), std::optional<std::string>()}) {
    ui.inputs = {answer, answer, answer};
    EXPECT_FALSE(ed.Savemap1Click());
    EXPECT_FALSE(ed.Saveas1Click());
    ed.Loadmap1Click();
  }
  EXPECT_EQ(ed.Doc.MapName, "|noname|");
  EXPECT_TRUE(ed.Doc.Modified);
  EXPECT_EQ(rig.Files("Maps"), maps);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(EditorCommands, SaveAsRefusesExistingAndImproperNames) {
  ed.New1Click();
  ed.Doc.Modified = true;
  const auto maps = rig.Files("Maps");
  // Folders match without regard to case, so the template folder is taken too.
  for (const char* name : {"sample", "SAMPLE", "editor", "|noname|", "../up", "a\\b", "tab\there"}) {
    SCOPED_TRACE(name);
    ui.messages.clear();
    ui.inputs = {std::string(name)};
    EXPECT_FALSE(ed.Saveas1Click());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ed.Doc.MapName, "|noname|");
  }
  EXPECT_EQ(ui.messages[0].find("Error!"), 0u);
  EXPECT_EQ(rig.Files("Maps"), maps);
  EXPECT_FALSE(Exists("up"));
  // The map stays unsaved: the next Save asks again.
  ui.inputs = {std::string("")};
  ed.Savemap1Click();
  EXPECT_EQ(ui.prompts.back(), "Save as: ");
}

TEST_F(EditorCommands, LoadOfAMissingMapChangesNothing) {
  ed.New1Click();
  ui.inputs = {std::string("nowhere")};
  ed.Loadmap1Click();
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error! Map not found!"});
  EXPECT_EQ(ed.Doc.MapName, "|noname|");
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 2u);
}

TEST_F(EditorCommands, LoadFindsAMapInAnyCase) {
  ui.inputs = {std::string("SAMPLE")};
  ed.Loadmap1Click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 1u);
  EXPECT_EQ(ui.captions.back(), "KAV Net Map Editor - SAMPLE");
}

TEST_F(EditorCommands, UnsavedChangesAreAskedAbout) {
  ed.New1Click();
  ed.Doc.SpawnPoints.push_back({1, 2, 0});
  ed.Doc.Modified = true;

  // Cancel keeps everything, for Load and for New.
  ui.inputs = {std::string("sample")};
  ui.answers = {TMsgAnswer::Cancel, TMsgAnswer::Cancel};
  ed.Loadmap1Click();
  ed.New1Click();
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 3u);
  EXPECT_TRUE(ed.Doc.Modified);

  // Yes saves first (asking for a name, as the map was never saved); a
  // cancelled name stops the load.
  ui.inputs = {std::string("sample"), std::string("")};
  ui.answers = {TMsgAnswer::Yes};
  ed.Loadmap1Click();
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 3u);
  EXPECT_EQ(ed.Doc.MapName, "|noname|");

  ui.inputs = {std::string("sample"), std::string("mine")};
  ui.answers = {TMsgAnswer::Yes};
  ed.Loadmap1Click();
  EXPECT_EQ(rig.GameLoad("mine")->Map.SpawnPoints.size(), 3u);
  EXPECT_EQ(ed.Doc.MapName, "sample");
  EXPECT_EQ(ed.Doc.SpawnPoints.size(), 1u);

  // No discards.
  ed.Doc.Modified = true;
  ui.answers = {TMsgAnswer::No};
  ed.New1Click();
  EXPECT_EQ(ed.Doc.MapName, "|noname|");
  EXPECT_FALSE(ed.Doc.Modified);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.answers.empty());
  EXPECT_TRUE(ui.inputs.empty());
}

// Fails the write of one file name, passes the rest on.
struct FailingOn : tessel::TFileWriter {
  std::string name;
  tessel::TAtomicFileWriter real;
  explicit FailingOn(std::string n) : name(std::move(n)) {}
  bool WriteFile(const std::string& path, std::string_view bytes) override {
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) return false;
    return real.WriteFile(path, bytes);
  }
};

TEST_F(EditorCommands, FailedSaveAsRemovesTheNewFolder) {
  for (const char* file : {"info.txt", "map.kav3"}) {
    SCOPED_TRACE(file);
    ed.Doc.Modified = false;
    ui.inputs = {std::string("sample")};
    ed.Loadmap1Click();
    ed.Doc.Modified = true;
    FailingOn failing(file);
    ed.SetWriter(&failing);
    ui.messages.clear();
    ui.inputs = {std::string("copy")};
    EXPECT_FALSE(ed.Saveas1Click());
    ed.SetWriter(nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(file), std::string::npos) << ui.messages[0];
    EXPECT_FALSE(Exists("copy"));
    EXPECT_EQ(ed.Doc.MapName, "sample");
    EXPECT_TRUE(ed.Doc.Modified);
  }
}

}  // namespace
