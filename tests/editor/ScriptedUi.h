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
  // Yes/No/Cancel questions take these in order.
  std::deque<tessel::TMsgAnswer> answers;

  std::vector<std::string> prompts;   // input boxes asked
  std::vector<std::string> messages;  // message boxes with an OK button
  std::vector<std::string> messageCaptions;
  std::vector<std::string> questions;  // Yes/No/Cancel boxes
  std::vector<std::string> captions;
  int hides = 0;
  int statistics = 0;

  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override {
    EXPECT_EQ(caption, "KAV Net Map Editor");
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
    // The editor's own caption, or "Error" for the full marker lists.
    EXPECT_TRUE(caption == "KAV Net Map Editor" || caption == "Error") << caption;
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
  std::optional<std::string> OpenFile(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::optional<int32_t> PickColor(int32_t) override { return std::nullopt; }
  void HideToolWindows() override { ++hides; }
  void SetCaption(const std::string& caption) override { captions.push_back(caption); }
  void UpdateStatistics() override { ++statistics; }
};
