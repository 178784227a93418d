#include "tools/mapwrite/MapWrite.h"

#include "platform/os/IniFile.h"

std::string DxfText(const std::vector<TMeshFace>& faces) {
  // A header of 19 lines, then per face: group code and value on alternate
  // lines, so the first value sits on line 19 and the next face's 30 lines on.
  std::string out;
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  if (faces.empty()) {
    for (const char* s : {"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}) line(s);
    return out;
  }
  const char* head[] = {"0", "SECTION", "2", "ENTITIES", "0", "3DFACE", "8", "0", "62", "7",
                        "5", "1F", "100", "AcDbEntity", "100", "AcDbFace", "39", "0.0", "10"};
  for (const char* h : head) line(h);
  const char* codes[] = {"10", "20", "30", "11", "21", "31", "12", "22", "32", "13", "23", "33"};
  for (size_t f = 0; f < faces.size(); ++f) {
    for (int i = 0; i < 12; ++i) {
      if (i > 0) line(codes[i]);
      line(os::FormatFloat(faces[f].Corners[i / 3][i % 3]));
    }
    if (f + 1 < faces.size()) {
      for (const char* s : {"0", "3DFACE", "8", "0", "62", "7", "10"}) line(s);
    }
  }
  for (const char* s : {"0", "ENDSEC", "0", "EOF"}) line(s);
  return out;
}

std::string CollisionText(const std::vector<TObstacleTriangle>& triangles) {
  std::string out = "[Obstacles_main]\r\ncount=" + std::to_string(triangles.size()) + "\r\n";
  const char* keys[] = {"x1", "y1", "x2", "y2", "x3", "y3"};
  for (size_t i = 0; i < triangles.size(); ++i) {
    out += "[Obstacle_" + std::to_string(i) + "]\r\n";
    for (int k = 0; k < 6; ++k) out += std::string(keys[k]) + "=" + std::to_string(triangles[i][k]) + "\r\n";
  }
  return out;
}
