#include "world/Damage.h"

#include <algorithm>
#include <string>

#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/Replay.h"
#include "world/Sound.h"
#include "world/Text.h"
#include "world/World.h"

namespace {

constexpr int32_t msgKillNotice = 0;
constexpr int32_t msgKill = 7;
constexpr int32_t msgHit = 21;

constexpr int32_t kLineKilled = 43;      // to the killer, + " " + the victim
constexpr int32_t kLineKilledBy = 76;    // to the victim, + " " + the killer
constexpr int32_t kLineSuicide = 77;
constexpr int32_t kLineObituary = 81;    // 81..84: killer, victim
constexpr int32_t kCentreTicks = 120;
constexpr int32_t kStreakTicks = 200;
constexpr int32_t kHurtTicks = 80;
constexpr int32_t kArmourSound = 58;
constexpr int32_t kKillSound = 45;

struct TStreakLine {
  const char* Text;
  int32_t Sound;
};
constexpr TStreakLine kStreakLines[] = {
    {"Double kill!", 44}, {"Multi kill!", 53}, {"Ultra kill!", 54}, {"Mega kill!", 55}, {"MONSTER kill!", 56}};

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

void SoundAtPlayer(TWorld& w, int32_t soundId, const TPlayer& p, float factor, int32_t owner) {
  PlaySoundAt(w, soundId, Trunc(p.X), Trunc(p.Y), factor, owner);
}

// Armour takes whole hits first; only what empties it reaches health.
void TakeDamage(TWorld& w, TPlayer& p, int32_t damage) {
  const int64_t a = p.Armour;
  int64_t health = p.Health;
  if (a > 0) {
    p.Armour = int32_t(std::max<int64_t>(0, a - damage));
    SoundAtPlayer(w, kArmourSound, p, float(w.Services.Random().Uniform() * 0.3 + 0.7), w.Match.WorldSoundOwner);
    p.HurtTimer = kHurtTicks;
    if (p.Armour == 0) health = health + a - damage;
  } else {
    health -= damage;
  }
  p.Health = int8_t(std::clamp<int64_t>(health, -128, 127));
}

void SetCentreText(TWorld& w, std::string text) {
  w.Match.CentreText = std::move(text);
  w.Match.CentreTicks = kCentreTicks;
  RecordCentreMessage(w);
}

std::string Line(TWorld& w, int32_t n) { return w.Services.Language->Line(n); }

// The weapon a dying player leaves, told to the server. The rope is no item.
void DropWeapon(TWorld& w, const TPlayer& p) {
  if (p.Weapon == 0 || p.Weapon >= kWeaponSlots) return;
  const TWeaponSlot& s = p.WeaponSlots[p.Weapon];
  const int64_t rounds = (int64_t(s.Reserve) + s.Clip) / 4;
  SendWeaponDrop(w, p.Weapon, int32_t(std::clamp<int64_t>(rounds, 1, INT32_MAX)), p.X, p.Y);
}

void Queue(TWorld& w, const std::string& payload) {
  if (w.Services.Net->Connected()) w.Services.Net->Queue(payload);
}

// The streak of the killer o after one more kill.
void CountKill(TWorld& w, int32_t o) {
  TMatchState& m = w.Match;
  TPlayer& killer = m.Players[size_t(o)];
  killer.StreakTimer = kStreakTicks;
  ++killer.StreakCount;
  const bool local = o == m.LocalSlot;
  // Only the local player's streak is announced, live and in the replay.
  if (local && w.Recording) RecordKillStreak(w, killer.StreakCount);
  if (local) AnnounceStreak(w, killer.StreakCount, float(Trunc(killer.X)), float(Trunc(killer.Y)),
                           m.PlayerSoundOwner[size_t(o)]);
  killer.BonusMeter = StreakBonus(killer.BonusMeter, killer.StreakCount);
}

}  // namespace

void AnnounceStreak(TWorld& w, int32_t count, float x, float y, int32_t owner) {
  if (count < 2) return;
  for (const TStreakLine& l : kStreakLines) StopSoundById(w, l.Sound);
  const TStreakLine& l = kStreakLines[size_t(std::min(count, 6) - 2)];
  PlaySoundAt(w, l.Sound, Trunc(x), Trunc(y), 1, owner);
  w.Match.AnnouncerText = l.Text;
  w.Match.AnnouncerTicks = kCentreTicks;
}

int32_t StreakBonus(int32_t meter, int32_t count) {
  const int64_t gain = 6 + std::min<int64_t>(12, 2 * int64_t(count) - 2);
  return int32_t(std::min<int64_t>(100, int64_t(meter) + gain));
}

void ApplyProjectileHit(TWorld& w, const TProjectile& shot, int32_t v, int32_t damage) {
  TMatchState& m = w.Match;
  const int32_t o = shot.Owner;
  const int32_t L = m.LocalSlot;
  if (!ValidSlot(v) || !ValidSlot(o)) return;
  TPlayer& victim = m.Players[size_t(v)];
  TPlayer& owner = m.Players[size_t(o)];

  if (victim.SpawnProtection >= 1) return;
  // This client decides for its own player, and for everyone in a local game.
  if (!((v == L && v == o) || (v != L && o == L) || (w.LocalGame && v != o))) return;
  const bool opponents = owner.Team != victim.Team || w.GameType == 0;
  // The nuclear blast hurts team mates too.
  if (!(opponents || v == o || shot.Kind == 3)) return;

  if (v != L && !w.LocalGame) {
    // A remote player's client keeps its armour and health; only the clang is heard here.
    if (victim.Armour > 0) {
      SoundAtPlayer(w, kArmourSound, victim, float(w.Services.Random().Uniform() * 0.3 + 0.7), m.WorldSoundOwner);
      victim.HurtTimer = kHurtTicks;
    }
  } else if (!w.PlayingBack) {
    TakeDamage(w, victim, damage);
  }

  // Peers judge teams as the message table does: no report of a nuke on a team mate.
  if (o == L && v != o && !victim.Dead && w.Services.Net->Connected() && opponents) {
    TCodeConverter c;
    Queue(w, c.PackInt16(msgHit) + c.PackInt16(m.PlayerList[size_t(v)].Id) + c.PackInt16(m.MyId) +
                 c.PackInt16(shot.Weapon) + c.PackInt16(damage));
  }

  if (o != L && !w.LocalGame) return;
  if (v == L) m.DamageFlash = std::min(m.DamageFlash + 40, 255);
  if (victim.Health >= 1) return;

  victim.Dead = 1;
  // A remote player's client reports its own drop.
  if (v == L || w.LocalGame) DropWeapon(w, victim);

  if (v == o) {
    SetCentreText(w, Line(w, kLineSuicide));
    if (w.GameType != 2) {
      int32_t& frags = w.LocalGame ? m.PlayerList[size_t(o)].Score : m.MyFrags;
      if (frags > 0) --frags;
    }
    return;
  }
  if (!w.LocalGame || !opponents) return;

  const std::string& killerName = m.PlayerList[size_t(o)].Name;
  const std::string& victimName = m.PlayerList[size_t(v)].Name;
  if (w.GameType != 2) ++m.PlayerList[size_t(o)].Score;
  if (v == L) SetCentreText(w, Line(w, kLineKilledBy) + " " + killerName);
  if (o == L) {
    if (owner.Regeneration > 0) SoundAtPlayer(w, kKillSound, owner, 1, m.PlayerSoundOwner[size_t(o)]);
    SetCentreText(w, Line(w, kLineKilled) + " " + victimName);
  }
  CountKill(w, o);

  const std::string format = Line(w, kLineObituary + w.Services.Random().Below(4));
  w.KillFeed.AddEvent(FormatLang(format, {killerName + "^9", victimName + "^9"}), shot.Weapon);
}

void DamageLocalPlayer(TWorld& w, int32_t attackerId, int32_t damage, int32_t weapon) {
  TMatchState& m = w.Match;
  if (!ValidSlot(m.LocalSlot)) return;
  TPlayer& p = m.Players[size_t(m.LocalSlot)];
  if (p.SpawnProtection >= 1 || p.Health <= 0) return;

  // A hit never heals, whatever a peer sends.
  TakeDamage(w, p, std::max(damage, 0));
  m.DamageFlash = std::min(m.DamageFlash + 40, 255);
  if (p.Health >= 1) return;

  p.Dead = 1;
  DropWeapon(w, p);
  // An attacker who is not in the list keeps the id as sent, with no name.
  std::string attackerName;
  for (const TPlayerListEntry& e : m.PlayerList)
    if (e.Id == attackerId) {
      attackerName = e.Name;
      break;
    }
  SetCentreText(w, Line(w, kLineKilledBy) + " " + attackerName);

  if (!w.Services.Net->Connected()) return;
  TCodeConverter c;
  w.Services.Net->Queue(c.PackInt16(msgKill) + c.PackInt16(attackerId) + c.PackInt16(m.MyId));
  w.Services.Net->Queue(c.PackInt16(msgKillNotice) + c.PackString(attackerName) +
                        c.PackString(w.Services.FrontEnd->PlayerName()) +
                        c.PackInt16(2 + w.Services.Random().Below(4)) + c.PackInt16(weapon));
}
