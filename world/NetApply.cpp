#include "world/NetApply.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"
#include "world/Codec.h"
#include "world/Damage.h"
#include "world/Flags.h"
#include "world/GameTick.h"
#include "world/Geometry.h"
#include "world/Map.h"
#include "world/Messages.h"
#include "world/Particles.h"
#include "world/Ragdoll.h"
#include "world/Replay.h"
#include "world/Shots.h"
#include "world/Sound.h"
#include "world/Spawn.h"
#include "world/Text.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kCyan = 0xFFFF00;
constexpr int32_t kAdminColour = 0x8080FF;  // RGB(255, 128, 128)

constexpr int32_t kCentreTicks = 120;
constexpr int32_t kResultTicks = 240;
constexpr int32_t kNoticeTicks = 400;
constexpr int32_t kStreakTicks = 200;
constexpr int32_t kListNameLength = 31;
constexpr int32_t kPowerUpTypes = 7;  // health and weapons 1..6
constexpr int32_t kKillSound = 45;
constexpr int32_t kRopeOutSound = 57;
constexpr int32_t kRopeInSound = 62;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

std::string Line(TWorld& w, int32_t n) { return w.Services.Language->Line(n); }

std::string ListName(const std::string& name) { return name.substr(0, size_t(kListNameLength)); }

void BothFeeds(TWorld& w, std::string text, int32_t colour) {
  w.ChatFeed.Add(text, colour);
  w.HistoryFeed.Add(std::move(text), colour);
}

// The centre text as it stands, shown anew.
void Centre(TWorld& w) {
  w.Match.CentreTicks = kCentreTicks;
  RecordCentreMessage(w);
}

void Centre(TWorld& w, std::string text) {
  w.Match.CentreText = std::move(text);
  Centre(w);
}

TPlayer* LocalPlayer(TWorld& w) {
  return ValidSlot(w.Match.LocalSlot) ? &w.Match.Players[size_t(w.Match.LocalSlot)] : nullptr;
}

void SoundAt(TWorld& w, int32_t soundId, float x, float y, float factor, int32_t owner) {
  PlaySoundAt(w, soundId, Trunc(x), Trunc(y), factor, owner);
}

// A remote player a datagram may change: not the own id, in the list.
TPlayer* RemotePlayer(TWorld& w, int32_t id, int32_t& slot) {
  slot = FindPlayerSlot(w, id);
  if (id == w.Match.MyId || !ValidSlot(slot)) return nullptr;
  return &w.Match.Players[size_t(slot)];
}

void Queue(TWorld& w, const std::string& payload) { w.Services.Net->Queue(payload); }

void FlagHome(TWorld& w, int32_t flag, int32_t line, int32_t announcer) {
  Centre(w, Line(w, line));
  PlayAnnouncer(w, announcer);
  ResetFlag(w, w.Match.Flags[size_t(flag)]);
}

}  // namespace

std::string StripPrefix(const std::string& prefix, const std::string& text) {
  return prefix.size() >= text.size() ? std::string() : text.substr(prefix.size());
}

bool MapDataMatches(const TWorld& w, int32_t gridSum, int32_t collisionSum, int32_t iniSum) {
  const std::string& name = w.Map.MapName;
  if (!os::IsPlainName(name)) return false;
  if (FileByteSum(MapFilePath(w, name, "map.kav3")) != gridSum || MapCollisionSum(w) != collisionSum) return false;
  return FileByteSum(MapFilePath(w, name, "map.ini")) == iniSum;
}

bool ApplyWelcome(TWorld& w, const TWelcome& m, int32_t preferredTeam) {
  if (m.Id < 0 || m.GameType < 0 || m.GameType > 2) return false;
  TMatchState& s = w.Match;
  w.AwaitingWelcome = false;
  s.MyId = m.Id;
  w.GameType = m.GameType;
  s.Flags[0].X = m.RedX;
  s.Flags[0].Y = m.RedY;
  s.Flags[0].Carrier = m.RedCarrier;
  s.Flags[1].X = m.BlueX;
  s.Flags[1].Y = m.BlueY;
  s.Flags[1].Carrier = m.BlueCarrier;
  w.InGame = true;
  w.OwnTeam = teamNone;

  // The own id may already stand in the list (joined before the welcome).
  int32_t slot = FindPlayerSlot(w, m.Id);
  if (slot < 0)
    for (size_t i = 0; i < s.PlayerList.size(); ++i)
      if (s.PlayerList[i].Id == -1) {
        slot = int32_t(i);
        break;
      }
  if (slot >= 0) {
    TPlayerListEntry& e = s.PlayerList[size_t(slot)];
    e.Id = m.Id;
    e.Name = ListName("> " + w.Services.FrontEnd->PlayerName());
    s.LocalSlot = slot;
  }

  if (w.GameType == 1 || w.GameType == 2) {
    int32_t team = preferredTeam;
    if (team != teamRed && team != teamBlue) {
      if (m.Team1Count < m.Team0Count)
        team = teamBlue;
      else if (m.Team0Count < m.Team1Count)
        team = teamRed;
      else
        team = w.Services.Random().Below(2);
    }
    w.OwnTeam = team;
  }
  return true;
}

bool ApplyPlayerJoined(TWorld& w, int32_t id, const std::string& name) {
  // A negative id could never be found again to free its entry.
  if (id < 0) return false;
  if (FindPlayerSlot(w, id) >= 0 || name.empty()) return true;
  auto& list = w.Match.PlayerList;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Id != -1) continue;
    list[i].Id = id;
    list[i].Name = ListName(name);
    list[i].Ping = -1;
    w.Match.Players[i].HeadShotMark = 0;
    RecordPlayerName(w, int32_t(i), list[i].Name, true, false);
    return true;
  }
  return true;
}

void ApplyPlayerLeft(TWorld& w, int32_t id) {
  const int32_t slot = FindPlayerSlot(w, id);
  if (!ValidSlot(slot)) return;
  TPlayerListEntry& e = w.Match.PlayerList[size_t(slot)];
  BothFeeds(w, e.Name + "^9 " + Line(w, 86), kWhite);
  e.Id = -1;
  e.Score = 0;
  RecordPlayerName(w, slot, std::string(), false, true);
}

void ApplyKillNotice(TWorld& w, const std::string& killer, const std::string& victim, int32_t kind,
                     int32_t weapon) {
  if (killer.empty()) return;
  if (kind >= 2 && kind <= 5) {
    w.KillFeed.AddEvent(FormatLang(Line(w, kind + 79), {killer + "^9", victim + "^9"}), weapon);
  } else if (kind == 0 || kind == 6 || kind == 7) {
    const int32_t line = kind == 0 ? 85 : kind == 6 ? 87 : 88;
    BothFeeds(w, killer + "^9 " + Line(w, line), kWhite);
  } else {
    BothFeeds(w, killer, kWhite);
  }
}

void ApplyChat(TWorld& w, const std::string& name, const std::string& text) {
  if (text.empty()) return;
  BothFeeds(w, "~" + name + "^3: " + text, kGreen);
}

void ApplyTeamChat(TWorld& w, int32_t team, const std::string& name, const std::string& text) {
  const TPlayer* me = LocalPlayer(w);
  if (!me || (team != teamRed && team != teamBlue) || me->Team != team) return;
  BothFeeds(w, "[team] " + name + ": " + text, team == teamRed ? kRed : kCyan);
}

void ApplyAdminSay(TWorld& w, const std::string& name, const std::string& text) {
  BothFeeds(w, "[a] " + name + ": " + text, kAdminColour);
}

bool ApplyKill(TWorld& w, int32_t killerId, int32_t victimId) {
  TMatchState& m = w.Match;
  if (killerId != m.MyId) return true;
  const int32_t victim = FindPlayerSlot(w, victimId);
  TPlayer* me = LocalPlayer(w);
  if (!me || !ValidSlot(victim)) return false;

  TCodeConverter c;
  if (me->Regeneration > 0) {
    SoundAt(w, kKillSound, me->X, me->Y, 1, m.WorldSoundOwner);
    Queue(w, c.PackInt16(msgKillSound) + c.PackInt16(m.MyId));
  }
  Centre(w, Line(w, 43) + " " + m.PlayerList[size_t(victim)].Name);
  me->StreakTimer = kStreakTicks;
  ++me->StreakCount;
  if (w.Recording) RecordKillStreak(w, me->StreakCount);
  AnnounceStreak(w, me->StreakCount, me->X, me->Y, m.WorldSoundOwner);
  me->BonusMeter = StreakBonus(me->BonusMeter, me->StreakCount);
  if (w.GameType != 2 && !(m.MutatorFlags & mutLastManStanding)) ++m.MyFrags;
  m.InfoSendCounter = 79;
  return true;
}

bool ApplyMatchEnd(TWorld& w, const std::string& result, const std::string& nextMap) {
  TMatchState& m = w.Match;
  static const std::string kWon = " has won the match!";
  std::string text = result;
  if (TPlayer* me = LocalPlayer(w)) me->Moving = 0;
  if (text == "Red team is the winner!") {
    text = Line(w, 44);
  } else if (text == "Blue team is the winner!") {
    text = Line(w, 45);
  } else if (text == "Draw!") {
    text = Line(w, 47);
  } else if (const size_t at = text.find(kWon); at != std::string::npos) {
    text.erase(at, kWon.size());
    text += "^4 " + Line(w, 46);
  }
  m.CentreText = text;
  if (text == Line(w, 44))
    PlayAnnouncer(w, 8);
  else if (text == Line(w, 45))
    PlayAnnouncer(w, 9);
  else if (text == w.Services.FrontEnd->PlayerName() + "^4 " + Line(w, 46))
    PlayAnnouncer(w, 10);
  else if (text != Line(w, 47))
    PlayAnnouncer(w, 11);
  if (w.GameType == 2) {
    m.Flags[0].Carrier = -1;
    m.Flags[1].Carrier = -1;
  }
  // A name that could leave the map folder keeps the current map.
  const bool plain = os::IsPlainName(nextMap);
  m.NextMapName = plain ? nextMap : w.Map.MapName;
  RecordMatchEnd(w);
  m.CentreTicks = kResultTicks;
  RecordCentreMessage(w);
  m.MatchOver = true;
  return plain;
}

bool ApplyPickupState(TWorld& w, int32_t index, int32_t type, bool present) {
  if (index < 0 || index >= kPowerUpSlots || type < 0 || type >= kPowerUpTypes) return false;
  TPowerUpSlot& pu = w.Map.PowerUps[size_t(index)];
  pu.Type = type;
  pu.Present = present ? 1 : 0;
  return true;
}

bool ApplyPickupTouched(TWorld& w, int32_t index, int32_t type) {
  if (index < 0 || index >= kPowerUpSlots || type < 0 || type >= kPowerUpTypes) return false;
  if (!LocalPlayer(w)) return false;
  const bool taken = GivePickup(w, w.Match.LocalSlot, type);
  TCodeConverter c;
  Queue(w, c.PackInt16(msgPickupState) + c.PackInt16(index) + c.PackInt16(w.Map.PowerUps[size_t(index)].Type) +
               c.PackBool(!taken));
  return true;
}

bool ApplyPlayerDied(TWorld& w, int32_t id, int32_t x, int32_t y) {
  TMatchState& m = w.Match;
  if (id == m.MyId) return true;
  const int32_t slot = FindPlayerSlot(w, id);
  if (!ValidSlot(slot)) return false;
  TPlayer& p = m.Players[size_t(slot)];
  const float fx = float(x), fy = float(y);
  InitRagdoll(w, p, fx, fy, PointAngle(0, 0, p.VelX, p.VelY), p.VelX, p.VelY);
  p.Dead = 1;
  TRandom& r = w.Services.Random();
  PlaySoundAt(w, 48 + r.Below(3), x, y, 1, m.WorldSoundOwner);
  PlaySoundAt(w, 16, x, y, float(0.5 + r.Uniform() / 2), m.WorldSoundOwner);
  if (m.Particles.size() < size_t(ParticleCap)) AddParticle(w, fx, fy, 0, 0, 600, pkKind12);
  for (int32_t i = 0; i < 30; ++i) {
    if (m.Particles.size() >= size_t(ParticleCap)) break;
    const int32_t kind = r.Uniform() < 0.5 ? pkTrail : pkKind4 + r.Below(3);
    const int32_t life = 20 + r.Below(20);
    const double r1 = r.Uniform(), a1 = r.Uniform() * 360;
    const double r2 = r.Uniform(), a2 = r.Uniform() * 360;
    AddParticle(w, fx, fy, float((1 + 6 * r1) * SinDeg(a1)), float((1 + 6 * r2) * CosDeg(a2)), life, kind);
  }
  return true;
}

bool ApplyImpact(TWorld& w, int32_t ownerId, int32_t shotId, float x, float y) {
  const int32_t slot = FindPlayerSlot(w, ownerId);
  if (!ValidSlot(slot)) return false;
  for (TProjectile& p : w.Match.Projectiles[size_t(slot)]) {
    if (p.ShotId != shotId) continue;
    p.HitX = x;
    p.HitY = y;
    p.StopAtHit = 1;
    break;
  }
  return true;
}

bool ApplyFlagTaken(TWorld& w, int32_t playerId, int32_t flag) {
  TMatchState& m = w.Match;
  const int32_t slot = FindPlayerSlot(w, playerId);
  if (!ValidSlot(slot)) return false;
  if (flag == 0 || flag == 1) {
    const std::string& name = m.PlayerList[size_t(slot)].Name;
    const std::string shown = playerId == m.MyId ? StripPrefix("> ", name) : name;
    m.CentreText = shown + "^3 " + Line(w, 49 + flag);
    PlayAnnouncer(w, flag);
    m.Flags[size_t(flag)].Carrier = playerId;
  }
  Centre(w);
  return true;
}

void ApplyFlagDropped(TWorld& w, int32_t flag, int32_t x, int32_t y) {
  TMatchState& m = w.Match;
  if (flag == 0 || flag == 1) {
    m.CentreText = Line(w, 51 + flag);
    PlayAnnouncer(w, 4 + flag);
    TFlag& f = m.Flags[size_t(flag)];
    f.Carrier = -1;
    f.X = x;
    f.Y = y;
  }
  Centre(w);
}

void ApplyFlagReturned(TWorld& w, int32_t flag) {
  if (w.GameType != 2) return;
  if (flag == 0 || flag == 1)
    FlagHome(w, flag, 53 + flag, 2 + flag);
  else
    Centre(w);
}

void ApplyFlagRestored(TWorld& w, int32_t flag) {
  if (flag == 0 || flag == 1)
    FlagHome(w, flag, 57 + flag, 2 + flag);
  else
    Centre(w);
}

void ApplyFlagCaptured(TWorld& w, int32_t playerId, int32_t flag) {
  TMatchState& m = w.Match;
  if (playerId == m.MyId) {
    if (TPlayer* me = LocalPlayer(w)) me->BonusMeter = std::min(100, me->BonusMeter + 20);
    ++m.MyFrags;
    m.InfoSendCounter = 79;
  }
  if (flag != 0 && flag != 1) return;
  // The red flag taken home by the blue team, and the other way round.
  FlagHome(w, flag, flag == 0 ? 56 : 55, flag == 0 ? 7 : 6);
  if ((m.MutatorFlags & mutLastManStanding) && LocalPlayer(w))
    SpawnPlayer(w, *LocalPlayer(w), m.LocalSlot, false);
}

bool ApplyHit(TWorld& w, int32_t victimId, int32_t attackerId, int32_t weapon, int32_t damage) {
  if (victimId != w.Match.MyId || attackerId == w.Match.MyId) return true;
  if (damage < 0) return false;
  DamageLocalPlayer(w, attackerId, damage, weapon);
  return true;
}

void ApplyPing(TWorld& w, int32_t id) {
  if (id == w.Match.MyId) w.Services.Net->SendNow(PongPayload(id));
}

bool ApplyPlayerPing(TWorld& w, int32_t id, int32_t ping) {
  const int32_t slot = FindPlayerSlot(w, id);
  if (!ValidSlot(slot)) return false;
  w.Match.PlayerList[size_t(slot)].Ping = ping;
  return true;
}

void ApplyKillSound(TWorld& w, int32_t id) {
  int32_t slot = -1;
  const TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return;
  SoundAt(w, kKillSound, p->X, p->Y, 1, w.Match.PlayerSoundOwner[size_t(slot)]);
}

void ApplyMatchStart(TWorld& w, const std::array<std::string, 4>& lines, int32_t wireMutators) {
  TMatchState& m = w.Match;
  m.NoticeLines.assign(lines.begin(), lines.end());
  m.NoticeTicks = kNoticeTicks;
  // The wire counts from bit 1: 2 insta-gib .. 32 knife encounter.
  m.MutatorFlags = uint8_t((uint32_t(wireMutators) >> 1) & 0x1F);
  if (TPlayer* me = LocalPlayer(w)) SpawnPlayer(w, *me, m.LocalSlot, true);
}

void ApplyRespawn(TWorld& w) {
  if (TPlayer* me = LocalPlayer(w)) SpawnPlayer(w, *me, w.Match.LocalSlot, false);
}

bool ApplyItemDropped(TWorld& w, int32_t id, int32_t x, int32_t y, int32_t type) {
  auto& items = w.Match.DroppedItems;
  if (type < 0 || type >= kWeaponSlots || items.size() >= kMaxDroppedItems) return false;
  items.push_back(TDroppedItem{id, x, y, type});
  return true;
}

void ApplyItemRemoved(TWorld& w, int32_t id) {
  auto& items = w.Match.DroppedItems;
  const auto it = std::find_if(items.begin(), items.end(), [id](const TDroppedItem& i) { return i.Id == id; });
  if (it != items.end()) items.erase(it);
}

bool ApplyGiveAmmo(TWorld& w, int32_t weapon, int32_t amount) {
  TPlayer* me = LocalPlayer(w);
  if (weapon < 0 || weapon >= kWeaponSlots || amount < 0 || !me) return false;
  TWeaponSlot& s = me->WeaponSlots[size_t(weapon)];
  s.Owned = 1;
  s.Reserve = int32_t(std::min<int64_t>(WeaponMaxAmmo(uint32_t(weapon)), int64_t(s.Reserve) + amount));
  return true;
}

bool RadioItemValid(int32_t group, int32_t item) {
  switch (group) {
    case 2: return item >= 1 && item <= 7;
    case 3: return item >= 1 && item <= 2;
    case 4: return item >= 1 && item <= 8;
    default: return false;
  }
}

bool ApplyRadio(TWorld& w, int32_t group, int32_t team, const std::string& name, const std::string& caption) {
  if (team < teamNone || team > teamBlue) return false;
  if (group == 2) {
    if (team != w.OwnTeam) return true;
    if (team != teamNone) {
      BothFeeds(w, "[team v] " + name + ": " + caption, team == teamRed ? kRed : kCyan);
      return true;
    }
    // Team radio without a team is shown like any other.
  }
  BothFeeds(w, "[v] " + name + ": " + caption, kGreen);
  return true;
}

bool ApplyRoundResult(TWorld& w, int32_t winner) {
  TMatchState& m = w.Match;
  std::string text;
  if (w.GameType == 1 || w.GameType == 2) {
    const TPlayer* me = LocalPlayer(w);
    if (winner == w.OwnTeam && me && !me->Dead) ++m.MyFrags;
    if (winner == teamRed)
      text = "^2" + Line(w, 70) + " " + Line(w, 118);
    else if (winner == teamBlue)
      text = "^7" + Line(w, 71) + " " + Line(w, 118);
    else
      text = Line(w, 47);
  } else if (winner == m.MyId) {
    text = Line(w, 116);
    ++m.MyFrags;
  } else {
    const int32_t slot = FindPlayerSlot(w, winner);
    if (!ValidSlot(slot)) return false;
    text = m.PlayerList[size_t(slot)].Name + " ^3" + Line(w, 115);
  }
  m.CentreText = text;
  m.CentreTicks = kResultTicks;
  RecordCentreMessage(w);
  m.LmsRestartTicks = 100;
  return true;
}

bool ApplyPlayerState(TWorld& w, const TPlayerStateMsg& s) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, s.Id, slot);
  if (!p) return true;
  p->X = s.X;
  p->Y = s.Y;
  p->Moving = s.Moving ? 1 : 0;
  p->VelX = s.VelX;
  p->VelY = s.VelY;
  p->Health = int8_t(uint8_t(uint32_t(s.Health) & 0xFF));
  p->Armour = s.Armour;
  const uint8_t dead = s.Dead ? 1 : 0;
  if (dead != p->Dead) {
    // What a spawn resets of these fields.
    p->SpawnProtection = 80;
    p->RopeOut = 0;
    p->Sliding = 0;
    p->HeadShotMark = 0;
  }
  p->Dead = dead;
  return true;
}

bool ApplyShot(TWorld& w, int32_t id, float x, float y, int32_t shotId, int32_t kind, float angle,
               float timeSeed) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  if (kind >= 1 && kind <= 9) {
    p->Weapon = uint8_t(kind);
  } else if (kind == wpnKnife) {
    p->Weapon = 1;
    p->KnifeCooldown = 10;
  } else if (kind != wpnGrenade && kind != wpnNuclearSuicide) {
    return true;  // the stop-firing message and reload kinds fire nothing
  }
  int32_t used = 0;
  FireWeapon(w, kind, slot, used, angle, timeSeed, shotId, x, y, 3);
  return true;
}

bool ApplyPlayerInfo(TWorld& w, int32_t id, const std::string& name, int32_t team, int32_t frags, int32_t skin,
                     int32_t weapon, bool typing, int32_t skinCount) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  const bool teams = w.GameType == 1 || w.GameType == 2;
  const int32_t skins = skinCount > 0 ? std::min(skinCount, 256) : 256;
  if (weapon < 0 || weapon >= kWeaponSlots || skin < 0 || skin >= skins) return false;
  if (teams && (team < teamNone || team > teamBlue)) return false;
  p->Team = int8_t(teams ? team : -1);  // 255 in a game without teams
  TPlayerListEntry& e = w.Match.PlayerList[size_t(slot)];
  e.Score = frags;
  // A replay learns a renamed player from this message alone.
  const std::string listName = ListName(name);
  if (listName != e.Name) RecordPlayerName(w, slot, listName, false, false);
  e.Name = listName;
  p->Skin = uint8_t(skin);
  p->Weapon = uint8_t(weapon);
  p->BotFire = typing ? 1 : 0;
  return true;
}

bool ApplyRopeState(TWorld& w, int32_t id, bool ropeOut, float anchorX, float anchorY) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  const int32_t owner = w.Match.WorldSoundOwner;
  const bool wasOut = p->RopeOut != 0;
  p->RopeOut = ropeOut ? 1 : 0;
  if (ropeOut) {
    p->Weapon = 0;
    if (!p->Dead) SoundAt(w, kRopeOutSound, p->X, p->Y, 1, owner);
    p->RopeReturning = 0;
  } else {
    if (!p->Dead) SoundAt(w, kRopeInSound, p->X, p->Y, 1, owner);
    // A rope that was out comes back rather than vanishing.
    if (wasOut) {
      p->RopeOut = 1;
      p->RopeReturning = 1;
    }
  }
  p->RopeAnchorX = anchorX;
  p->RopeAnchorY = anchorY;
  if (p->RopeOut && p->Sliding) {
    const double b = PointAngle(p->X, p->Y, anchorX, anchorY);
    p->VelX = float(p->VelX + 6 * SinDeg(b));
    p->VelY = float(p->VelY + 6 * CosDeg(b));
  }
  return true;
}

bool ApplyRopePull(TWorld& w, int32_t id, bool sliding) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  p->Sliding = sliding ? 1 : 0;
  p->SlideTimer = 40;
  if (!sliding) p->TapTimer.fill(0);
  return true;
}

bool ApplyAim(TWorld& w, int32_t id, double angleHundredths) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  const double a = angleHundredths * 100;
  p->AimX = float(p->X + 120 * SinDeg(a));
  p->AimY = float(p->Y + 120 * CosDeg(a));
  return true;
}

bool ApplyMoveKeys(TWorld& w, int32_t id, uint8_t keys) {
  int32_t slot = -1;
  if (TPlayer* p = RemotePlayer(w, id, slot)) p->MoveKeys = keys;
  return true;
}

bool ApplyJump(TWorld& w, int32_t id, uint8_t dash) {
  int32_t slot = -1;
  TPlayer* p = RemotePlayer(w, id, slot);
  if (!p) return true;
  p->Dash = dash;
  p->Sliding = 1;
  p->SlideTimer = 15;
  if (w.Recording) RecordJump(w, slot, *p);
  if (dash & mkForward) p->VelY -= 6;
  if (dash & mkBackward) p->VelY += 6;
  if (dash & mkLeft) p->VelX -= 6;
  if (dash & mkRight) p->VelX += 6;
  return true;
}

void RefreshLocalEntry(TWorld& w, int32_t chosenSkin) {
  TMatchState& m = w.Match;
  m.LocalSlot = FindPlayerSlot(w, m.MyId);
  TPlayer* me = LocalPlayer(w);
  if (!me) return;
  TPlayerListEntry& e = m.PlayerList[size_t(m.LocalSlot)];
  e.Name = ListName("> " + w.Services.FrontEnd->PlayerName());
  e.Score = m.MyFrags;
  if (chosenSkin >= 0 && chosenSkin <= 255) me->Skin = uint8_t(chosenSkin);
}

std::string PlayerStatePayload(const TWorld& w) {
  const TMatchState& m = w.Match;
  if (!ValidSlot(m.LocalSlot)) return std::string();
  const TPlayer& p = m.Players[size_t(m.LocalSlot)];
  // While regenerating, the health a peer sees blinks between 1 and 100.
  int32_t health = p.Health;
  if (p.Regeneration > 0) health = (p.Regeneration / 40) % 2 == 1 ? 1 : 100;
  TCodeConverter c;
  return c.PackInt16(msgPlayerState) + c.PackInt16(m.MyId) + c.PackSingle(p.X) + c.PackSingle(p.Y) +
         c.PackBool(p.Moving != 0) + c.PackFixed100(p.VelX) + c.PackFixed100(p.VelY) + c.PackBool(p.Dead != 0) +
         c.PackInt16(health) + c.PackInt16(p.Armour);
}

std::string PlayerInfoPayload(const TWorld& w, bool typing) {
  const TMatchState& m = w.Match;
  if (!ValidSlot(m.LocalSlot)) return std::string();
  const TPlayer& p = m.Players[size_t(m.LocalSlot)];
  TCodeConverter c;
  const std::string name = w.Services.FrontEnd->PlayerName().substr(0, size_t(kListNameLength));
  return c.PackInt16(msgPlayerInfo) + c.PackInt16(m.MyId) + c.PackString(name) + c.PackInt16(p.Team) +
         c.PackInt16(m.MyFrags) + c.PackInt16(p.Skin) + c.PackInt16(p.Weapon) + c.PackBool(typing);
}

std::string AimPayload(const TWorld& w) {
  const TMatchState& m = w.Match;
  if (!ValidSlot(m.LocalSlot)) return std::string();
  const TPlayer& p = m.Players[size_t(m.LocalSlot)];
  // Screen = world * zoom - camera, so the cursor's world point is the inverse.
  const float zx = m.ZoomX != 0 ? m.ZoomX : 1.0f;
  const float zy = m.ZoomY != 0 ? m.ZoomY : 1.0f;
  const float cx = (w.Services.Input->CursorX() + m.CameraX) / zx;
  const float cy = (w.Services.Input->CursorY() + m.CameraY) / zy;
  const float a = PointAngle(p.X, p.Y, cx, cy);
  TCodeConverter c;
  return c.PackInt16(msgAim) + c.PackInt16(m.MyId) + c.PackFixed100(p.X - p.PrevX) + c.PackFixed100(p.Y - p.PrevY) +
         c.PackFixed100(a / 100.0);
}

std::string PlayerLeftPayload(int32_t id) {
  TCodeConverter c;
  return c.PackInt16(msgPlayerLeft) + c.PackInt16(id);
}

std::string PongPayload(int32_t id) {
  TCodeConverter c;
  return c.PackInt16(msgPong) + c.PackInt16(id);
}

std::string MapLoadedPayload(int32_t id) {
  TCodeConverter c;
  return c.PackInt16(msgMapLoaded) + c.PackInt16(id);
}

namespace {
// Texts are cut so that the frame's length field can hold the payload.
std::string FitText(const std::string& text, size_t used) {
  const size_t room = size_t(kMaxPayload) > used + 2 ? size_t(kMaxPayload) - used - 2 : 0;
  return text.substr(0, room);
}
}  // namespace

std::string ChatPayload(const std::string& name, const std::string& text) {
  TCodeConverter c;
  std::string p = c.PackInt16(msgChat) + c.PackString(ListName(name));
  return p + c.PackString(FitText(text, p.size()));
}

std::string TeamChatPayload(int32_t team, const std::string& name, const std::string& text) {
  TCodeConverter c;
  std::string p = c.PackInt16(msgTeamChat) + c.PackInt16(team) + c.PackString(ListName(name));
  return p + c.PackString(FitText(text, p.size()));
}

std::string RadioPayload(const std::string& voice, int32_t group, int32_t item, int32_t team, const std::string& name) {
  TCodeConverter c;
  return c.PackInt16(msgRadio) + c.PackString(voice) + c.PackInt16(group) + c.PackInt16(item) + c.PackInt16(team) +
         c.PackString(ListName(name));
}
