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
    Age = 0;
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

// The kill feed: a text line with the weapon id of the kill, plus an age counter.
struct TWpnEvents {
  std::vector<std::string> Lines;
  std::vector<int32_t> Weapons;  // parallel to Lines
  int32_t Age = 0;

  void AddEvent(std::string text, int32_t weapon) {
    Lines.push_back(std::move(text));
    Weapons.push_back(weapon);
    Age = 0;
  }
  void Delete(size_t index) {
    if (index >= Lines.size()) return;
    Lines.erase(Lines.begin() + index);
    Weapons.erase(Weapons.begin() + index);
  }
  void Clear() {
    Lines.clear();
    Weapons.clear();
  }
};
