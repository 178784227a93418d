#pragma once
// Message lists the world writes and the HUD shows: a text line with a
// colour (0x00BBGGRR) per line, plus an age counter.
#include <cstdint>
#include <string>
#include <vector>

struct TCommunicator {
  std::vector<std::string> Lines;
  std::vector<int32_t> Colors;  // parallel to Lines
  int32_t Age = 0;

  void Add(std::string text, int32_t color) {
    Lines.push_back(std::move(text));
    Colors.push_back(color);
  }
  void Delete(size_t index) {
    if (index >= Lines.size()) return;
    Lines.erase(Lines.begin() + index);
    Colors.erase(Colors.begin() + index);
  }
  void Clear() {
    Lines.clear();
    Colors.clear();
  }
};
