#include "world/Bots.h"

#include <cmath>
#include <vector>

#include "platform/base/Numbers.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/World.h"

namespace {

constexpr float kNoTargetYet = 6788.23f;  // |(4800, 4800)|: beyond any map distance
constexpr float kTargetDeadZone = 100;
constexpr float kGoalDeadZone = 16;
constexpr int32_t kIdleCooldown = -40;
constexpr float kWanderStep = 30;
constexpr float kAimReachX = 640, kAimReachY = 480;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

bool ValidWaypoint(const TWorld& w, int32_t index) {
  return index >= 0 && index < int32_t(w.Map.WayPoints.size());
}

bool WaypointFits(const TWayPoint& p, const TPlayer& bot) { return p.Team == bot.Team || p.Team == -1; }

// Base point of a team's flag in FlagBases.
void FlagBase(const TWorld& w, int32_t team, int32_t& x, int32_t& y) {
  x = w.Map.FlagBases[size_t(team * 2)];
  y = w.Map.FlagBases[size_t(team * 2 + 1)];
}

// A loose flag of `team` the bot can go and fetch.
bool FlagReachable(const TWorld& w, const TPlayer& bot, int32_t team) {
  const TFlag& flag = w.Match.Flags[size_t(team)];
  int32_t baseX = 0, baseY = 0;
  FlagBase(w, team, baseX, baseY);
  // Both axes must differ: a flag level with its base on either one counts
  // as home.
  if (flag.X == baseX || flag.Y == baseY) return false;
  if (flag.Carrier != -1) return false;
  const float fx = float(flag.X), fy = float(flag.Y);
  if (!(Distance(bot.X, bot.Y, fx, fy) < kBotFlagRange)) return false;
  return BotCanSee(w, bot, fx, fy);
}

bool FlagAtHome(const TWorld& w, int32_t team) {
  if (team != teamRed && team != teamBlue) return false;
  int32_t baseX = 0, baseY = 0;
  FlagBase(w, team, baseX, baseY);
  const TFlag& flag = w.Match.Flags[size_t(team)];
  return flag.X == baseX && flag.Y == baseY;
}

bool CarriesAFlag(const TWorld& w, int32_t slot) {
  const int32_t id = w.Match.PlayerList[size_t(slot)].Id;
  if (id < 0) return false;  // -1 is "no carrier", never a player
  return w.Match.Flags[0].Carrier == id || w.Match.Flags[1].Carrier == id;
}

// Requests towards (x, y), idle inside the dead zone on each axis.
TBotSteering SteerTowards(const TPlayer& bot, float x, float y, float deadZone) {
  TBotSteering s;
  s.Up = bot.Y - deadZone > y;
  s.Down = bot.Y + deadZone < y;
  s.Left = bot.X - deadZone > x;
  s.Right = bot.X + deadZone < x;
  return s;
}

// Leaves the current waypoint for `next`, remembering the one left.
void MoveOn(TPlayer& bot, int32_t next) {
  for (size_t i = kWaypointHistory - 1; i > 0; --i) bot.WaypointHistory[i] = bot.WaypointHistory[i - 1];
  bot.WaypointHistory[0] = bot.Waypoint;
  bot.Waypoint = next;
}

// The first waypoint whose emergency link names `current`, or -1.
int32_t EmergencyFrom(const TWorld& w, int32_t current) {
  const auto& points = w.Map.WayPoints;
  for (size_t j = 0; j < points.size(); ++j)
    if (points[j].Emergency == current) return int32_t(j);
  return -1;
}

bool InHistory(const TPlayer& bot, int32_t index) {
  for (int32_t h : bot.WaypointHistory)
    if (h == index) return true;
  return false;
}

// Draws the next waypoint from the links of and into the current one,
// preferring those not walked lately. With no link left the bot stays.
void DrawNextWaypoint(TWorld& w, TPlayer& bot) {
  const auto& points = w.Map.WayPoints;
  const int32_t current = bot.Waypoint;
  const int32_t left = bot.WaypointHistory[0];
  std::vector<int32_t> candidates;
  for (int32_t j : points[size_t(current)].Joints)
    if (j != left && ValidWaypoint(w, j) && WaypointFits(points[size_t(j)], bot)) candidates.push_back(j);
  const size_t direct = candidates.size();
  for (int32_t i = 0; i < int32_t(points.size()); ++i) {
    if (i == current || i == left || !WaypointFits(points[size_t(i)], bot)) continue;
    bool linksHere = false;
    for (int32_t j : points[size_t(i)].Joints) linksHere = linksHere || j == current;
    if (!linksHere) continue;
    bool listed = false;
    for (size_t c = 0; c < direct; ++c) listed = listed || candidates[c] == i;
    if (!listed) candidates.push_back(i);
  }
  std::vector<int32_t> fresh;
  for (int32_t c : candidates)
    if (!InHistory(bot, c)) fresh.push_back(c);

  int32_t next = current;
  TRandom& random = w.Services.Random();
  if (!fresh.empty())
    next = fresh[size_t(random.Below(int32_t(fresh.size())))];
  else if (!candidates.empty())
    next = candidates[size_t(random.Below(int32_t(candidates.size())))];
  MoveOn(bot, next);
}

// The target kept by FindBotTarget in this update, or -1.
int32_t KeptTarget(const TWorld& w, int32_t slot) {
  if (!ValidSlot(slot)) return -1;
  const int32_t target = w.Match.BotTarget[size_t(slot)];
  return ValidSlot(target) ? target : -1;
}

}  // namespace

bool BotCanSee(const TWorld& w, const TPlayer& bot, float x, float y) {
  const float d = Distance(bot.X, bot.Y, x, y);
  if (!std::isfinite(d)) return false;
  const float a = PointAngle(bot.X, bot.Y, x, y);
  const double ux = SinDeg(a), uy = CosDeg(a);
  return !IsSolidOnSamples(w, bot.X, bot.Y, ux, uy, kBotSightStep, Trunc(d / kBotSightStep));
}

int32_t FindBotTarget(TWorld& w, TPlayer& bot, int32_t Slot) {
  if (!ValidSlot(Slot)) return -1;
  int32_t target = -1;
  float best = kNoTargetYet;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    if (i == Slot || w.Match.PlayerList[size_t(i)].Id < 0) continue;
    const TPlayer& other = w.Match.Players[size_t(i)];
    if (other.Team == bot.Team && w.GameType != 0) continue;
    const float d = Distance(bot.X, bot.Y, other.X, other.Y);
    // Strictly nearer only, so a tie keeps the lower slot.
    if (d < kBotTargetRange && d < best && !other.Dead && BotCanSee(w, bot, other.X, other.Y)) {
      target = i;
      best = d;
    }
  }
  w.Match.BotTarget[size_t(Slot)] = target;
  return target;
}

bool OwnFlagReachable(const TWorld& w, const TPlayer& bot) {
  if (bot.Team != teamRed && bot.Team != teamBlue) return false;
  return FlagReachable(w, bot, bot.Team);
}

bool EnemyFlagReachable(const TWorld& w, const TPlayer& bot) {
  if (bot.Team != teamRed && bot.Team != teamBlue) return false;
  return FlagReachable(w, bot, 1 - bot.Team);
}

void BotAimPoint(TWorld& w, TPlayer& bot, int32_t Slot) {
  const int32_t tenths = w.GameClockTenths;  // Trunc(GameClock * 10), exactly
  const double phase = double(w.GameClock()) * 15;
  const int32_t target = KeptTarget(w, Slot);
  if (target >= 0) {
    const TPlayer& t = w.Match.Players[size_t(target)];
    const float d = Distance(bot.X, bot.Y, t.X, t.Y);
    if (d < 4500) {
      // Let go of the trigger now and then, or the semi-automatics never
      // fire again.
      const bool release = (bot.Weapon == 4 && tenths % 10 == 0) || (bot.Weapon == 5 && (tenths * 2) % 20 == 0);
      if (!release) bot.BotFire = 1;
      const double wobble = double(d) / 100;
      const double angle = phase + Slot * 13;
      bot.AimX = float(double(t.X) - t.VelX + wobble * SinDeg(angle));
      bot.AimY = float(double(t.Y) - t.VelY + wobble * CosDeg(angle));
    }
    return;
  }
  // No one in sight: look around a little, never far from the bot.
  if ((tenths + Slot * 13) % 80 > 40) bot.AimX = float(bot.AimX + kWanderStep * SinDeg(phase + Slot * 13));
  if ((tenths - Slot * 13) % 80 > 40) bot.AimY = float(bot.AimY + kWanderStep * SinDeg(phase - Slot * 13));
  if (bot.AimX < bot.X - kAimReachX) bot.AimX = bot.X - kAimReachX;
  if (bot.AimX > bot.X + kAimReachX) bot.AimX = bot.X + kAimReachX;
  if (bot.AimY < bot.Y - kAimReachY) bot.AimY = bot.Y - kAimReachY;
  if (bot.AimY > bot.Y + kAimReachY) bot.AimY = bot.Y + kAimReachY;
}

TBotSteering BotSteering(TWorld& w, TPlayer& bot, int32_t Slot) {
  if (!ValidSlot(Slot)) return {};
  const int32_t target = KeptTarget(w, Slot);
  if (!ValidWaypoint(w, bot.Waypoint)) {
    if (target < 0) {
      bot.FireCooldown = kIdleCooldown;
      return {};
    }
    const TPlayer& t = w.Match.Players[size_t(target)];
    return SteerTowards(bot, t.X, t.Y, kTargetDeadZone);
  }

  if (target < 0) bot.FireCooldown = kIdleCooldown;
  const bool ctf = w.GameType == 2;
  const bool homeSafe = FlagAtHome(w, bot.Team);
  const bool carrying = CarriesAFlag(w, Slot);
  const bool runHome = carrying && homeSafe && ctf;
  bool ownGoal = false, enemyGoal = false;
  if (!runHome) {
    ownGoal = OwnFlagReachable(w, bot);
    enemyGoal = EnemyFlagReachable(w, bot);
  }

  TBotSteering steer;
  if (ctf && (ownGoal || enemyGoal)) {
    const TFlag& flag = w.Match.Flags[size_t(ownGoal ? bot.Team : 1 - bot.Team)];
    steer = SteerTowards(bot, float(flag.X), float(flag.Y), kGoalDeadZone);
  } else {
    const TWayPoint& p = w.Map.WayPoints[size_t(bot.Waypoint)];
    steer = SteerTowards(bot, float(p.X), float(p.Y), kGoalDeadZone);
  }

  const TWayPoint& p = w.Map.WayPoints[size_t(bot.Waypoint)];
  if (Distance(bot.X, bot.Y, float(p.X), float(p.Y)) <= kBotWaypointReached) {
    const int32_t escape = runHome ? EmergencyFrom(w, bot.Waypoint) : -1;
    // Without an emergency link onwards the carrier walks the graph as
    // usual instead of waiting on this waypoint for ever.
    if (escape >= 0)
      MoveOn(bot, escape);
    else
      DrawNextWaypoint(w, bot);
  }
  return steer;
}
