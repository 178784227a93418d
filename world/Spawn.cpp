#include "world/Spawn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/Geometry.h"
#include "world/World.h"

namespace {

// Start values of the nearest-distance searches: no two points of the
// 4096 x 4096 map lie farther apart.
constexpr float kFarFromLiving = 5792.62f;  // |(4096, 4096)|
constexpr float kFarWaypoint = 6788.23f;    // |(4800, 4800)|
constexpr float kWaypointReach = 300.0f;
constexpr float kMapCentre = 2048.0f;

// A player without a team may take any spawn point.
bool SpawnPointFits(const TSpawnPoint& p, int32_t team) {
  return team == teamNone || p.Team == team || p.Team == teamNone;
}

bool WaypointFits(const TWayPoint& p, int32_t team) { return p.Team == team || p.Team == teamNone; }

// Key codes come from the settings file: anything but a key or a mouse
// button reads as not held.
bool KeyHeld(TInput& input, int32_t key) {
  if (!((key >= 1 && key <= 255) || (key >= -3 && key <= -1))) return false;
  return input.KeyDown(key);
}

int32_t RandomIndex(TWorld& w, int32_t n) { return std::clamp(w.Services.Random().Below(n), 0, n - 1); }

// The candidate farthest from its nearest living player; ties keep the earlier.
int32_t FarthestFromLiving(const TWorld& w, const std::vector<int32_t>& candidates) {
  int32_t best = candidates.front();
  float bestDistance = -1.0f;
  for (int32_t c : candidates) {
    const TSpawnPoint& p = w.Map.SpawnPoints[size_t(c)];
    float nearest = kFarFromLiving;
    for (const TPlayer& other : w.Match.Players) {
      if (other.Dead || other.Absent) continue;
      nearest = std::min(nearest, Distance(float(p.X), float(p.Y), other.X, other.Y));
    }
    if (nearest > bestDistance) {
      bestDistance = nearest;
      best = c;
    }
  }
  return best;
}

// Where the player appears; a map with no fitting point falls back to any
// point, and one with none at all to its centre.
void ChooseSpawnPoint(TWorld& w, TPlayer& p, bool randomChoice) {
  const std::vector<TSpawnPoint>& points = w.Map.SpawnPoints;
  if (points.empty()) {
    p.X = p.Y = kMapCentre;
    return;
  }
  const int32_t team = p.Team;
  int32_t fitting = 0;
  for (const TSpawnPoint& s : points) fitting += SpawnPointFits(s, team) ? 1 : 0;
  const auto candidate = [&](size_t i) { return fitting == 0 || SpawnPointFits(points[i], team); };

  size_t chosen = 0;
  if (w.GameType != 0 || randomChoice) {
    // The k-th candidate, counted without a list.
    int32_t k = RandomIndex(w, fitting > 0 ? fitting : int32_t(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
      if (candidate(i) && k-- == 0) {
        chosen = i;
        break;
      }
  } else {
    std::vector<int32_t> candidates;
    candidates.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
      if (candidate(i)) candidates.push_back(int32_t(i));
    chosen = size_t(FarthestFromLiving(w, candidates));
  }
  p.X = float(points[chosen].X);
  p.Y = float(points[chosen].Y);
}

int32_t NearestWaypoint(const TWorld& w, const TPlayer& p) {
  const std::vector<TWayPoint>& points = w.Map.WayPoints;
  const float x = p.X, y = p.Y;
  const int32_t team = p.Team;
  int32_t best = -1;
  float bestDistance = kFarWaypoint;
  const TWayPoint* const data = points.data();
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    const TWayPoint& wp = data[i];
    // The distance is at least the larger offset: most points are passed
    // without the square root, on one well-predicted branch.
    const float wx = float(wp.X), wy = float(wp.Y);
    if (!(std::max(std::fabs(x - wx), std::fabs(y - wy)) < kWaypointReach) || !WaypointFits(wp, team)) continue;
    const float d = Distance(x, y, wx, wy);
    if (d < kWaypointReach && d < bestDistance) {
      bestDistance = d;
      best = int32_t(i);
    }
  }
  return best;
}

void GiveStartingWeapons(const TWorld& w, TPlayer& p) {
  p.WeaponSlots = {};
  const uint8_t mut = w.Match.MutatorFlags;
  if (mut & mutRocketFrenzy) {
    TWeaponSlot& s = p.WeaponSlots[3];
    s.Owned = 1;
    s.Reserve = 4;
    s.Clip = 0;
    p.Weapon = 3;
  } else if (mut & mutInstaGib) {
    TWeaponSlot& s = p.WeaponSlots[7];
    s.Owned = 1;
    s.Reserve = 0;
    s.Clip = 999;
    p.Weapon = 7;
  } else {
    TWeaponSlot& s = p.WeaponSlots[1];
    s.Owned = 1;
    s.Reserve = 208;
    s.Clip = 0;
  }
  p.WeaponSlots[0].Owned = 1;
  p.WeaponSlots[0].Clip = 1;
  if (mut & mutKnifeEncounter) {
    // The knife needs no ammunition.
    p.WeaponSlots[1].Reserve = 0;
    p.WeaponSlots[1].Clip = 1;
  }
}

}  // namespace

void SpawnPlayer(TWorld& w, TPlayer& p, int32_t Slot, bool RandomChoice) {
  TServices& s = w.Services;
  const bool local = Slot == w.Match.LocalSlot;

  p.RespawnDelay = w.GameType == 2 ? 200 : 80;
  if (local) s.Input->SetCursor(float(s.FrontEnd->ScreenWidth() / 2), float(s.FrontEnd->ScreenHeight() / 2));

  p.KnifeCooldown = 0;
  p.SpawnProtection = 80;
  p.RopeShots = 0;
  p.TapTimer = {};
  p.HeadShotMark = 0;
  p.Spawned = 1;
  p.FireInterval = 0;
  p.HurtTimer = 0;
  p.RopeCooldown = 0;
  p.NoctoLatch = p.PrevWeaponLatch = p.NextWeaponLatch = 0;
  p.RopeOut = 0;
  p.RopeReturning = 0;
  p.Sliding = 0;

  ChooseSpawnPoint(w, p, RandomChoice);

  p.Waypoint = NearestWaypoint(w, p);
  p.WaypointHistory.fill(p.Waypoint);

  p.VelX = p.VelY = 0;
  p.AimX = p.X;
  p.AimY = p.Y - 80;
  p.Health = 100;
  p.StreakTimer = 0;
  p.Armour = 0;
  p.BotFire = 0;
  p.MoveTimer = 0;
  p.ReloadLength = 0;
  p.Regeneration = 0;
  p.Spread = 0;
  p.SpawnX = p.X;
  p.SpawnY = p.Y;

  // Bots of a local game throw their first grenade at different times.
  p.GrenadeTimer = (w.LocalGame && Slot != 0) ? RandomIndex(w, 800) : 400;

  p.Weapon = 1;
  p.WasDead = 0;
  p.Moving = 0;
  GiveStartingWeapons(w, p);

  if (local) w.Match.NoctoBattery = 800;

  p.RopeReturnWeapon = p.Weapon;
  p.FireCooldown = 0;
  p.Dead = 0;
}

void RespawnInput(TWorld& w, TPlayer& p, bool IsBot, int32_t Slot) {
  if (!p.Dead) return;
  bool wanted = IsBot;
  if (!IsBot && !w.PlayingBack) {
    TInput& input = *w.Services.Input;
    wanted = KeyHeld(input, input.ActionKey(TAction::Respawn));
  }
  // The delay counts down while dead; below 0 it has run out as well.
  if (!wanted || p.RespawnDelay > 0 || (w.Match.MutatorFlags & mutLastManStanding)) return;
  if (!IsBot && p.Team != w.OwnTeam) {
    p.Team = int8_t(w.OwnTeam);
    w.Match.MyFrags = 0;
  }
  SpawnPlayer(w, p, Slot, false);
}
