#include "world/Flags.h"

#include <algorithm>
#include <utility>

#include "platform/base/Numbers.h"
#include "world/Geometry.h"
#include "world/Replay.h"
#include "world/Sound.h"
#include "world/World.h"

namespace {

// The slot of a used list entry with this id, or -1.
int32_t SlotOfId(const TWorld& w, int32_t id) {
  if (id < 0) return -1;
  for (int32_t i = 0; i < kMaxPlayers; ++i)
    if (w.Match.PlayerList[size_t(i)].Id == id) return i;
  return -1;
}

int32_t TeamScore(const TWorld& w, int32_t team) {
  int64_t sum = 0;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    const TPlayerListEntry& e = w.Match.PlayerList[size_t(i)];
    if (e.Id >= 0 && w.Match.Players[size_t(i)].Team == team) sum += e.Score;
  }
  return int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool AwayFromBase(const TWorld& w, const TFlag& f, int32_t team) {
  const auto& b = w.Map.FlagBases;
  return f.X != b[size_t(2 * team)] || f.Y != b[size_t(2 * team + 1)];
}

bool OnBase(const TWorld& w, const TFlag& f, int32_t team) { return !AwayFromBase(w, f, team); }

bool InReach(const TPlayer& p, const TFlag& f) {
  return Distance(p.X, p.Y, float(f.X), float(f.Y)) < kFlagReach;
}

void Announce(TWorld& w, std::string text, int32_t announcer) {
  w.Match.CentreText = std::move(text);
  w.Match.CentreTicks = 120;
  RecordCentreMessage(w);
  PlayAnnouncer(w, announcer);
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

}  // namespace

void ResetFlag(const TWorld& world, TFlag& flag) {
  flag.Carrier = -1;
  if (flag.Team == 0) {
    flag.X = world.Map.FlagBases[0];
    flag.Y = world.Map.FlagBases[1];
  } else if (flag.Team == 1) {
    flag.X = world.Map.FlagBases[2];
    flag.Y = world.Map.FlagBases[3];
  }
}

void UpdateFlag(const TWorld& world, TFlag& flag) {
  if (flag.Carrier != -1) {
    const int32_t slot = SlotOfId(world, flag.Carrier);
    if (slot >= 0) {
      const TPlayer& p = world.Match.Players[size_t(slot)];
      flag.ClothVelX -= p.VelX / 3.0f;
      flag.ClothVelY -= p.VelY / 3.0f;
      flag.X = Trunc(p.X);
      flag.Y = Trunc(p.Y);
    }
  }
  flag.ClothVelX -= flag.ClothX / 9.0f;
  flag.ClothX += flag.ClothVelX;
  flag.ClothVelX *= 0.9f;
  flag.ClothVelY -= flag.ClothY / 9.0f;
  flag.ClothY += flag.ClothVelY;
  flag.ClothVelY *= 0.9f;
}

int32_t RedTeamScore(const TWorld& world) { return TeamScore(world, teamRed); }
int32_t BlueTeamScore(const TWorld& world) { return TeamScore(world, teamBlue); }

bool GetWinnerText(const TWorld& world, std::string& text) {
  text = "Draw!";
  if (world.GameType == 1 || world.GameType == 2) {
    const int32_t red = RedTeamScore(world), blue = BlueTeamScore(world);
    const bool redAt = red >= world.ScoreLimit, blueAt = blue >= world.ScoreLimit;
    if (!redAt && !blueAt) return false;
    // Both at the limit: the higher sum wins, not whichever is tested last.
    if (red > blue) text = "Red team is the winner!";
    else if (blue > red) text = "Blue team is the winner!";
    return true;
  }
  if (world.GameType != 0) return false;
  // Free-for-all: a second player at the limit in the same tick is a draw,
  // whatever the two scores are.
  bool reached = false;
  for (const TPlayerListEntry& e : world.Match.PlayerList) {
    if (e.Id < 0 || e.Score < world.ScoreLimit) continue;
    text = reached ? std::string("Draw!") : (e.Name + " has won the match!").substr(0, 50);
    reached = true;
  }
  return reached;
}

void SortScores(std::span<TPlayerListEntry> rows, int32_t last) {
  if (rows.empty() || last < 0) return;
  last = std::min<int32_t>(last, int32_t(rows.size()) - 1);
  for (int32_t pass = 0; pass <= last; ++pass)
    for (int32_t k = 0; k < last; ++k)
      if (rows[size_t(k)].Score < rows[size_t(k) + 1].Score) std::swap(rows[size_t(k)], rows[size_t(k) + 1]);
}

void TakeOrReturnFlags(TWorld& w, int32_t slot) {
  if (!w.LocalGame || w.GameType != 2 || !ValidSlot(slot)) return;
  const TPlayer& p = w.Match.Players[size_t(slot)];
  const TPlayerListEntry& e = w.Match.PlayerList[size_t(slot)];
  if (p.Dead || p.Absent || e.Id < 0) return;
  TFlag& red = w.Match.Flags[0];
  TFlag& blue = w.Match.Flags[1];
  TLanguage& lang = *w.Services.Language;
  if (p.Team == teamRed) {
    if (blue.Carrier == -1 && InReach(p, blue)) {
      blue.Carrier = e.Id;
      Announce(w, e.Name + "^3 " + lang.Line(50), 1);
    }
    if (red.Carrier == -1 && AwayFromBase(w, red, teamRed) && InReach(p, red)) {
      ResetFlag(w, red);
      Announce(w, lang.Line(53), 2);
    }
  } else if (p.Team == teamBlue) {
    if (red.Carrier == -1 && InReach(p, red)) {
      red.Carrier = e.Id;
      Announce(w, e.Name + "^3 " + lang.Line(49), 0);
    }
    if (blue.Carrier == -1 && AwayFromBase(w, blue, teamBlue) && InReach(p, blue)) {
      ResetFlag(w, blue);
      Announce(w, lang.Line(54), 3);
    }
  }
}

bool CaptureFlag(TWorld& w, int32_t slot) {
  if (!w.LocalGame || !ValidSlot(slot)) return false;
  TPlayer& p = w.Match.Players[size_t(slot)];
  TPlayerListEntry& e = w.Match.PlayerList[size_t(slot)];
  if (e.Id < 0 || (p.Team != teamRed && p.Team != teamBlue)) return false;
  // The enemy flag is carried home to the own flag standing on its base.
  const int32_t own = p.Team, enemy = 1 - p.Team;
  TFlag& home = w.Match.Flags[size_t(own)];
  TFlag& taken = w.Match.Flags[size_t(enemy)];
  if (taken.Carrier != e.Id || !OnBase(w, home, own)) return false;
  if (Distance(float(taken.X), float(taken.Y), float(home.X), float(home.Y)) >= kFlagReach) return false;
  w.Match.CentreText = w.Services.Language->Line(own == teamBlue ? 56 : 55);
  taken.Carrier = -1;
  PlayAnnouncer(w, own == teamBlue ? 7 : 6);
  ResetFlag(w, taken);
  e.Score += 1;
  p.BonusMeter = std::min(100, p.BonusMeter + 20);
  w.Match.CentreTicks = 120;
  RecordCentreMessage(w);
  return true;
}
