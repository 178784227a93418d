// The mouse on the map view. There is no mode of its own: a left press
// applies the checked action of every visible edit window in a fixed order,
// a left drag paints natural elements and moves the selected object, a
// right drag scrolls.
#include <algorithm>
#include <string>

#include "editor/core/EditorMath.h"
#include "editor/core/EditorView.h"
#include "editor/core/Objects.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"

namespace tessel {

namespace {

struct TCell {
  size_t X, Y;
};

// Clicks off the map edit the border cells.
TCell WorldToCell(int32_t wx, int32_t wy) {
  return {size_t(std::clamp(wx / 32, 0, kMapCells - 1)), size_t(std::clamp(wy / 32, 0, kMapCells - 1))};
}

bool Hit(int32_t x, int32_t y, int32_t wx, int32_t wy) { return PointDistance(wx, wy, x, y) < kPickRadius; }

// The first item of a list within the pick radius, or -1.
template <typename List>
int32_t FindHit(const List& items, int32_t wx, int32_t wy) {
  for (size_t i = 0; i < items.size(); ++i)
    if (Hit(items[i].X, items[i].Y, wx, wy)) return int32_t(i);
  return -1;
}

template <typename T>
bool Assign(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

void TEditorView::Changed() { Doc().Modified = true; }

void TEditorView::NaturalElement(const TEditSnapshot& w, int32_t wx, int32_t wy) {
  const TCell cell = WorldToCell(wx, wy);
  TMapCell& c = Doc().MapGrid[cell.X][cell.Y];
  bool changed = false;
  switch (w.Nature) {
    case TNatureMode::DoNothing: break;
    case TNatureMode::Palm: changed = Assign(c.Vegetation, 1); break;
    case TNatureMode::Tree: changed = Assign(c.Vegetation, 2); break;
    case TNatureMode::Grass: changed = Assign(c.Vegetation, 3); break;
    case TNatureMode::RemovePlant: changed = Assign(c.Vegetation, 0); break;
    case TNatureMode::Billows: {
      // The waves face the way the mouse came from the last move.
      int32_t a = Trunc(PointAngle(LastMouseX, LastMouseY, wx, wy)) - 90;
      if (a < 0) a += 360;
      if (a >= 360) a -= 360;
      changed = Assign(c.WaveAngle, int16_t(a));
      break;
    }
    case TNatureMode::RemoveBillows: changed = Assign(c.WaveAngle, int16_t(-1)); break;
  }
  if (changed) Changed();
}

bool TEditorView::WayPointPress(const TEditSnapshot& w, int32_t wx, int32_t wy) {
  auto& points = Doc().WayPoints;
  const int32_t count = int32_t(points.size());
  const int32_t sel = SelectedWayPoint;
  const bool selected = sel >= 0 && sel < count;
  bool changed = false;
  if (selected && w.Way == TWayMode::Join) {
    const int32_t c = FindHit(points, wx, wy);
    if (c >= 0 && c != sel) {
      TWayPoint& to = points[size_t(c)];
      if (w.FlagWay) {
        changed = Assign(to.Emergency, sel);
      } else if (std::find(to.Joints.begin(), to.Joints.end(), sel) == to.Joints.end()) {
        // A link is added once: repeated clicks leave the other slots free.
        for (size_t j = 0; j < to.Joints.size(); ++j) {
          if (to.Joints[j] != -1) continue;
          if (points[size_t(sel)].Joints[j] != c) changed = Assign(to.Joints[j], sel);
          break;
        }
      }
    }
  }
  if (selected && w.Way == TWayMode::DeleteJoint) {
    const int32_t c = FindHit(points, wx, wy);
    if (c >= 0) {
      TWayPoint& a = points[size_t(c)];
      TWayPoint& b = points[size_t(sel)];
      if (w.FlagWay) {
        if (a.Emergency == sel) changed = Assign(a.Emergency, -1) || changed;
        if (b.Emergency == c) changed = Assign(b.Emergency, -1) || changed;
      } else {
        for (auto& j : a.Joints)
          if (j == sel) changed = Assign(j, -1) || changed;
        for (auto& j : b.Joints)
          if (j == c) changed = Assign(j, -1) || changed;
      }
    }
  }
  const int32_t clicked = FindHit(points, wx, wy);
  if (clicked >= 0) SelectedWayPoint = clicked;
  if (w.Way == TWayMode::Create) {
    TWayPoint p;
    p.X = wx;
    p.Y = wy;
    p.Team = w.WayTeam;
    points.push_back(p);
    SelectedWayPoint = -1;
    changed = true;
  }
  if (w.Way == TWayMode::Remove) {
    const int32_t r = FindHit(points, wx, wy);
    if (r >= 0) {
      points.erase(points.begin() + r);
      // Links to the removed one go; links past it move down with their targets.
      auto relink = [r](int32_t& link) {
        if (link == r)
          link = -1;
        else if (link > r)
          --link;
      };
      for (auto& p : points) {
        for (auto& j : p.Joints) relink(j);
        relink(p.Emergency);
      }
      changed = true;
    }
    SelectedWayPoint = -1;
  }
  return changed;
}

bool TEditorView::SpawnPointPress(const TEditSnapshot& w, int32_t wx, int32_t wy) {
  TMapDocument& d = Doc();
  switch (w.Spawn) {
    case TSpawnMode::RedBase:
    case TSpawnMode::BlueBase: {
      const size_t at = w.Spawn == TSpawnMode::RedBase ? 0 : 2;
      const bool x = Assign(d.FlagBases[at], wx), y = Assign(d.FlagBases[at + 1], wy);
      return x || y;
    }
    case TSpawnMode::Create: d.SpawnPoints.push_back({wx, wy, w.SpawnTeam}); return true;
    case TSpawnMode::Remove: {
      const int32_t r = FindHit(d.SpawnPoints, wx, wy);
      if (r < 0) return false;
      d.SpawnPoints.erase(d.SpawnPoints.begin() + r);
      return true;
    }
  }
  return false;
}

bool TEditorView::PowerUpPress(const TEditSnapshot& w, int32_t wx, int32_t wy) {
  auto& slots = Doc().PowerUps;
  if (w.PowerUp == TMarkMode::Create) {
    const auto free = std::find_if(slots.begin(), slots.end(), [](const TPowerUpSlot& s) { return s.Type == puEmpty; });
    if (free == slots.end()) {
      editor_.Ui().ShowMessage("Too much Power-Ups (max. 16)", "Error", TMsgIcon::Error, TMsgButtons::Ok);
      return false;
    }
    *free = {wx, wy, std::clamp(w.PowerUpType, 0, 6), true};
    return true;
  }
  for (TPowerUpSlot& s : slots)
    if (s.Type != puEmpty && Hit(s.X, s.Y, wx, wy)) {
      s.Type = puEmpty;
      return true;
    }
  return false;
}

bool TEditorView::LightPress(const TEditSnapshot& w, int32_t wx, int32_t wy) {
  TMapDocument& d = Doc();
  const int32_t count = std::clamp(d.LightCount, 0, kMaxLights);
  if (w.Light == TMarkMode::Create) {
    if (count >= kMaxLights) {
      editor_.Ui().ShowMessage("Too much Static Lights (max. 32)", "Error", TMsgIcon::Error, TMsgButtons::Ok);
      return false;
    }
    // Both pictures first: a light that cannot be drawn is not made.
    TLightBitmap normal, nocto;
    try {
      if (!os::IsPlainName(w.LightFolder)) throw EImageError("\"" + w.LightFolder + "\" is not a light shape");
      const std::string folder = "Texture/Light/Custom/" + w.LightFolder;
      LoadLightBitmap(normal, editor_.Assets.DataPath(folder + "/norm.bmp"));
      LoadLightBitmap(nocto, editor_.Assets.DataPath(folder + "/nocto.bmp"));
    } catch (const EImageError& e) {
      editor_.Ui().ShowMessage("The light \"" + w.LightFolder + "\" cannot be made:\n" + e.what(), kEditorTitle,
                               TMsgIcon::Error, TMsgButtons::Ok);
      return false;
    }
    TMapLight& l = d.MapLights[size_t(count)];
    l.X = wx;
    l.Y = wy;
    l.Name = w.LightFolder;
    l.Normal = std::move(normal);
    l.Nocto = std::move(nocto);
    d.LightCount = count + 1;
    return true;
  }
  if (count < 1) return false;
  int32_t r = -1;
  for (int32_t i = 0; i < count && r < 0; ++i)
    if (Hit(d.MapLights[size_t(i)].X, d.MapLights[size_t(i)].Y, wx, wy)) r = i;
  if (r < 0) return false;
  for (int32_t i = r; i + 1 < count; ++i) d.MapLights[size_t(i)] = std::move(d.MapLights[size_t(i) + 1]);
  TMapLight& last = d.MapLights[size_t(count) - 1];
  FreeLightBitmap(last.Normal);
  FreeLightBitmap(last.Nocto);
  last.Name.clear();
  last.X = last.Y = 0;
  d.LightCount = count - 1;
  return true;
}

void TEditorView::AddSceneObject(const TEditSnapshot& windows) { AddObjectAtCentre(windows.LastObjectName); }

bool TEditorView::AddObjectAtCentre(const std::string& name) {
  TEditorUi& ui = editor_.Ui();
  if (!(name.empty() || os::IsPlainName(name)) || !os::FolderExists(editor_.Assets.DataPath("Object/" + name))) {
    ui.ShowMessage("Object doesn't exist!", kEditorTitle, TMsgIcon::Error, TMsgButtons::Ok);
    return false;
  }
  if (name.empty()) {
    ui.UpdateStatistics();
    return false;
  }
  std::unique_ptr<T3DObject> object;
  try {
    object = T3DObject::Create(editor_.Assets, name, 0, 1.0f, 50, false, false);
  } catch (const TEditorError& e) {
    ui.ShowMessage("The object \"" + name + "\" cannot be added:\n" + e.what(), kEditorTitle, TMsgIcon::Error,
                   TMsgButtons::Ok);
    return false;
  }
  object->X = double(CameraX) + kViewWidth / 2;
  object->Y = double(CameraY) + kViewHeight / 2;
  auto& objects = Doc().WorldObjects;
  objects.push_back(std::move(object));
  SelectedObject = int32_t(objects.size()) - 1;
  Changed();
  if (OnSceneObjectAdded) OnSceneObjectAdded(SelectedObject);
  ui.UpdateStatistics();
  return true;
}

void TEditorView::FormMouseDown(const TEditSnapshot& w, TShiftState shift, int32_t x, int32_t y) {
  const int32_t wx = Trunc(double(x) + CameraX), wy = Trunc(double(y) + CameraY);
  if (shift.Left && shift.Right && w.SceneVisible) AddSceneObject(w);
  if (!shift.Left) return;
  TEditorUi& ui = editor_.Ui();
  auto served = [&](bool changed) {
    if (changed) Changed();
    ui.UpdateStatistics();
  };
  if (w.SceneVisible) {
    NaturalElement(w, wx, wy);
    ui.UpdateStatistics();
  }
  if (w.WayPointsVisible) served(WayPointPress(w, wx, wy));
  if (w.SpawnPointsVisible) served(SpawnPointPress(w, wx, wy));
  if (w.PowerUpsVisible) served(PowerUpPress(w, wx, wy));
  if (w.LightsVisible && !w.LightFolder.empty()) served(LightPress(w, wx, wy));
}

void TEditorView::FormMouseMove(const TEditSnapshot& w, TShiftState shift, int32_t x, int32_t y) {
  if (shift.Left && w.SceneVisible) {
    NaturalElement(w, Trunc(double(x) + CameraX), Trunc(double(y) + CameraY));
    editor_.Ui().UpdateStatistics();
  }
  auto& objects = Doc().WorldObjects;
  if (shift.Left && SelectedObject >= 0 && size_t(SelectedObject) < objects.size()) {
    T3DObject& o = *objects[size_t(SelectedObject)];
    const double dx = double(x) + CameraX - LastMouseX, dy = double(y) + CameraY - LastMouseY;
    if (dx != 0 || dy != 0) {
      o.X += dx;
      o.Y += dy;
      Changed();
    }
  }
  if (shift.Right) {
    // The world point under the cursor stays under it.
    CameraX -= float(double(x) + CameraX - LastMouseX);
    CameraY -= float(double(y) + CameraY - LastMouseY);
  }
  LastMouseX = Trunc(double(x) + CameraX);
  LastMouseY = Trunc(double(y) + CameraY);
}

}  // namespace tessel
