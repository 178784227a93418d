#pragma once
// The editor's windows as a script: answers are queued before a command runs,
// and everything the command asked or showed is recorded.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/EditorUi.h"

struct ScriptedUi : tessel::TEditorUi {
  // Input boxes take these in order (nothing = Cancel); with none left the
  // box is cancelled and the test fails.
  std::deque<std::optional<std::string>> inputs;
  // Yes/No and Yes/No/Cancel questions take these in order.
  std::deque<tessel::TMsgAnswer> answers;
  // Open and save dialogs take these in order (nothing = Cancel).
  std::deque<std::optional<std::string>> files;
  std::deque<std::optional<std::string>> saveFiles;
  // Colour dialogs take these (nothing = Cancel).
  std::deque<std::optional<int32_t>> colors;

  std::vector<std::string> prompts;   // input boxes asked
  std::vector<std::string> messages;  // message boxes with an OK button
  std::vector<std::string> messageCaptions;
  std::vector<std::string> questions;  // Yes/No/Cancel boxes
  std::vector<std::string> captions;
  std::vector<std::string> fileDialogs;  // "filter|folder" of each open dialog
  int hides = 0;
  int statistics = 0;

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override {
    EXPECT_TRUE(caption == "KAV Net Map Editor" || caption == "Delete all") << caption;
    EXPECT_EQ(initial, "");
    prompts.push_back(prompt);
    if (inputs.empty()) {
      ADD_FAILURE() << "unexpected input box: " << prompt;
      return std::nullopt;
    }
    auto a = inputs.front();
    inputs.pop_front();
    return a;
  }
  tessel::TMsgAnswer ShowMessage(const std::string& text, const std::string& caption, tessel::TMsgIcon,
                                 tessel::TMsgButtons buttons) override {
    // The editor's own caption, "Error" for the full marker lists, or the
    // properties' picture errors.
    EXPECT_TRUE(caption == "KAV Net Map Editor" || caption == "Error" || caption == "Image loading error" ||
                caption == "Minimap loading error")
        << caption;
    if (buttons == tessel::TMsgButtons::Ok) {
      messages.push_back(text);
      messageCaptions.push_back(caption);
      return tessel::TMsgAnswer::Ok;
    }
    questions.push_back(text);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text;
      return tessel::TMsgAnswer::Cancel;
    }
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                      const std::string& folder) override {
    EXPECT_EQ(title, "KAV Net Map Editor");
    fileDialogs.push_back(filter + "|" + folder);
    return Next(files, "open dialog");
  }
  std::optional<std::string> SaveFile(const std::string& title, const std::string&, const std::string&) override {
    EXPECT_EQ(title, "KAV Net Map Editor");
    return Next(saveFiles, "save dialog");
  }
  std::optional<int32_t> PickColor(int32_t initial) override {
    EXPECT_EQ(initial, 0xFFFFFF);
    return Next(colors, "colour dialog");
  }
  template <class T>
  static std::optional<T> Next(std::deque<std::optional<T>>& queue, const char* what) {
    if (queue.empty()) {
      ADD_FAILURE() << "unexpected " << what;
      return std::nullopt;
    }
    auto a = queue.front();
    queue.pop_front();
    return a;
  }
  void HideToolWindows() override { ++hides; }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void UpdateStatistics() override { ++statistics; }
};
