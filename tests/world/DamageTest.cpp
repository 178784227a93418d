#include <gtest/gtest.h>

#include <memory>

#include "FakeServices.h"
#include "world/Damage.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

struct FixedRandom : TRandom {
  double u = 0.5;
  int32_t k = 0;
  double Uniform() override { return u; }
  int32_t Below(int32_t n) override { return n <= 1 ? 0 : k % n; }
};

struct Lines : TLanguage {
  std::string Line(int32_t n) override {
    switch (n) {
      case 43: return "You fragged";
      case 76: return "Fragged by";
      case 77: return "Oops.";
      case 81: return "%s shot %s";
      case 82: return "%s ended %s";
      default: return "";
    }
  }
};

std::string I16(int32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Text(const std::string& s) { return "\x01" + s + "\xFF"; }

constexpr int32_t msgItemDropped = 32;

bool IsDrop(const std::string& payload) { return payload.substr(0, 2) == I16(msgItemDropped); }

// The queued messages but for weapon drops, whose sending is the shots' part.
std::vector<std::string> WithoutDrops(const std::vector<std::string>& queued) {
  std::vector<std::string> out;
  for (const auto& p : queued)
    if (!IsDrop(p)) out.push_back(p);
  return out;
}

std::vector<std::string> Drops(const std::vector<std::string>& queued) {
  std::vector<std::string> out;
  for (const auto& p : queued)
    if (IsDrop(p)) out.push_back(p);
  return out;
}

class DamageTest : public ::testing::Test {
 protected:
  DamageTest() : w(std::make_unique<TWorld>()) {
    w->Services.Sound = &sound;
    w->Services.Net = &net;
    w->Services.Language = &lines;
    w->Services.FrontEnd = &front;  // the player's name is "Tester"
    w->Services.RandomOverride = &random;
    w->Match.LocalSlot = 0;
    w->Match.MyId = 5;
    for (int32_t i = 0; i < 8; ++i) {
      TPlayer& p = w->Match.Players[size_t(i)];
      p.Absent = p.Dead = 0;
      p.Health = 100;
      p.X = 1000 + 10.0f * float(i);
      p.Y = 1000;
      w->Match.PlayerList[size_t(i)].Id = i == 0 ? 5 : 100 + i;
      w->Match.PlayerList[size_t(i)].Name = i == 0 ? "Me" : "Bot" + std::to_string(i);
    }
  }
  TPlayer& P(int32_t slot) { return w->Match.Players[size_t(slot)]; }
  static TProjectile Shot(int32_t owner, int32_t kind, int32_t weapon) {
    TProjectile s;
    s.Owner = owner;
    s.Kind = kind;
    s.Weapon = weapon;
    return s;
  }
  bool Played(int32_t soundId) const {
    for (const TChannelProp& c : w->SoundChannels)
      if (c.SoundId == soundId) return true;
    return false;
  }
  bool Playing(int32_t soundId) {
    for (const TChannelProp& c : w->SoundChannels)
      if (c.SoundId == soundId && sound.IsPlaying(c.Channel)) return true;
    return false;
  }

  RecordingSounds sound;
  FakeNet net;
  Lines lines;
  FakeFrontEnd front;
  FixedRandom random;
  std::unique_ptr<TWorld> w;
};

// Who is hurt by what, where this client decides it.
TEST_F(DamageTest, ArmourHealthAndWhoIsHurt) {
  struct Row {
    const char* what;
    bool local;
    int32_t gameType, owner, victim;
    int8_t ownerTeam, victimTeam;
    int32_t kind, armour, health, protection, damage;
    int32_t armourAfter, healthAfter;
    bool clang;  // the armour sound and the hurt timer
    bool playingBack = false;
  };
  const Row rows[] = {
      {"armour takes part of the hit", true, 0, 1, 0, 0, 1, 0, 20, 100, 0, 30, 0, 90, true},
      {"armour takes all of the hit", true, 0, 1, 0, 0, 1, 0, 50, 100, 0, 30, 20, 100, true},
      {"health stops at -128", true, 0, 1, 0, 0, 1, 3, 0, 100, 0, 6000, 0, -128, false},
      {"through armour too", true, 0, 1, 0, 0, 1, 0, 10, 100, 0, 6000, 0, -128, true},
      {"a head shot on a bot", true, 0, 0, 2, 0, 1, 0, 0, 100, 0, 500, 0, -128, false},
      {"spawn protection", true, 0, 1, 0, 0, 1, 0, 20, 100, 1, 30, 20, 100, false},
      {"a team mate's bullet", true, 1, 1, 0, 0, 0, 0, 0, 100, 0, 30, 0, 100, false},
      {"an opponent's bullet", true, 1, 1, 0, 1, 0, 0, 0, 100, 0, 30, 0, 70, false},
      {"own grenade", true, 1, 0, 0, 0, 0, 1, 0, 100, 0, 30, 0, 70, false},
      {"own grenade online", false, 1, 0, 0, 0, 0, 1, 0, 100, 0, 30, 0, 70, false},
      {"a nuke on a team mate", true, 1, 1, 2, 0, 0, 3, 0, 100, 0, 50, 0, 50, false},
      {"a bot's own blast", true, 0, 1, 1, 0, 0, 1, 0, 100, 0, 50, 0, 100, false},
      {"a remote victim keeps its own", false, 0, 0, 1, 0, 1, 0, 20, 100, 0, 30, 20, 100, true},
      {"a remote shot on a remote victim", false, 0, 1, 2, 0, 1, 0, 20, 100, 0, 30, 20, 100, false},
      {"a replay plays", true, 0, 1, 0, 0, 1, 0, 20, 100, 0, 30, 20, 100, false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    w->LocalGame = r.local;
    w->PlayingBack = r.playingBack;
    w->GameType = r.gameType;
    w->SoundChannels.clear();
    P(r.owner).Team = r.ownerTeam;
    TPlayer& v = P(r.victim);
    v.Team = r.victimTeam;
    v.Armour = r.armour;
    v.Health = int8_t(r.health);
    v.SpawnProtection = r.protection;
    v.HurtTimer = 0;
    v.Dead = 0;
    ApplyProjectileHit(*w, Shot(r.owner, r.kind, 3), r.victim, r.damage);
    EXPECT_EQ(v.Armour, r.armourAfter);
    EXPECT_EQ(v.Health, r.healthAfter);
    EXPECT_EQ(v.HurtTimer, r.clang ? 80 : 0);
    EXPECT_EQ(Played(58), r.clang);
    EXPECT_EQ(bool(v.Dead), r.healthAfter < 1);
  }
}

TEST_F(DamageTest, SuicideCostsAFragUnlessCtfOrNone) {
  struct Row {
    bool local;
    int32_t gameType, frags, after;
  };
  for (const Row& r : {Row{false, 0, 3, 2}, Row{false, 0, 0, 0}, Row{false, 2, 3, 3}, Row{true, 0, 3, 2},
                       Row{true, 1, 0, 0}, Row{true, 2, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << "local " << r.local << " type " << r.gameType << " frags " << r.frags);
    w->LocalGame = r.local;
    w->GameType = r.gameType;
    w->Match.MyFrags = w->Match.PlayerList[0].Score = r.frags;
    w->Match.CentreText.clear();
    P(0).Health = 100;
    P(0).Dead = 0;
    ApplyProjectileHit(*w, Shot(0, 1, wpnGrenade), 0, 200);
    EXPECT_TRUE(P(0).Dead);
    EXPECT_EQ(r.local ? w->Match.PlayerList[0].Score : w->Match.MyFrags, r.after);
    EXPECT_EQ(w->Match.CentreText, "Oops.");
    EXPECT_EQ(w->Match.CentreTicks, 120);
    EXPECT_TRUE(w->KillFeed.Lines.empty());
  }
}

TEST_F(DamageTest, KillStreaksAnnouncedWithinTheirTime) {
  w->LocalGame = true;
  P(0).Regeneration = 5;
  struct Row {
    const char* announcer;
    int32_t sound;  // -1 none
    int32_t bonus;
  };
  // The meter gains 6 + min(12, 2 * streak - 2) a kill, up to 100.
  const Row rows[] = {{"", -1, 6},           {"Double kill!", 44, 14}, {"Multi kill!", 53, 24},
                      {"Ultra kill!", 54, 36}, {"Mega kill!", 55, 50},   {"MONSTER kill!", 56, 66},
                      {"MONSTER kill!", 56, 84}, {"MONSTER kill!", 56, 100}};
  int32_t previous = -1;
  for (int32_t k = 0; k < 8; ++k) {
    SCOPED_TRACE(k + 1);
    const int32_t victim = 1 + k % 7;
    P(victim).Health = 20;
    P(victim).Dead = 0;
    w->Match.AnnouncerText.clear();
    ApplyProjectileHit(*w, Shot(0, 0, 4), victim, 30);
    EXPECT_TRUE(P(victim).Dead);
    EXPECT_EQ(P(0).StreakCount, k + 1);
    EXPECT_EQ(P(0).StreakTimer, 200);
    EXPECT_EQ(P(0).BonusMeter, rows[k].bonus);
    EXPECT_EQ(w->Match.AnnouncerText, rows[k].announcer);
    EXPECT_EQ(w->Match.AnnouncerTicks, rows[k].sound < 0 ? 0 : 120);
    EXPECT_EQ(w->Match.PlayerList[0].Score, k + 1);
    EXPECT_EQ(w->Match.CentreText, "You fragged " + w->Match.PlayerList[size_t(victim)].Name);
    EXPECT_TRUE(Played(45));  // the kill sound while regenerating
    if (rows[k].sound >= 0) {
      EXPECT_TRUE(Playing(rows[k].sound));
    }
    // The line before is cut off by the new one.
    for (const auto& entry : sound.channels) {
      if (previous >= 0 && previous != rows[k].sound && entry.second.soundId == previous) {
        EXPECT_FALSE(entry.second.playing);
      }
    }
    previous = rows[k].sound;
    w->Match.AnnouncerTicks = 0;
  }
  ASSERT_EQ(w->KillFeed.Lines.size(), 8u);
  EXPECT_EQ(w->KillFeed.Lines[0], "Me^9 shot Bot1^9");
  EXPECT_EQ(w->KillFeed.Weapons[0], 4);

  // Once the tick has ended the streak a kill says nothing.
  P(0).StreakCount = 0;
  P(0).StreakTimer = 0;
  P(0).BonusMeter = 0;
  w->Match.AnnouncerText.clear();
  P(1).Health = 10;
  P(1).Dead = 0;
  random.k = 1;
  ApplyProjectileHit(*w, Shot(0, 0, 6), 1, 30);
  EXPECT_EQ(P(0).StreakCount, 1);
  EXPECT_EQ(w->Match.AnnouncerText, "");
  EXPECT_EQ(P(0).BonusMeter, 6);
  EXPECT_EQ(w->KillFeed.Lines.back(), "Me^9 ended Bot1^9");
}

TEST_F(DamageTest, KilledByABotInALocalGame) {
  w->LocalGame = true;
  P(0).Health = 10;
  ApplyProjectileHit(*w, Shot(3, 0, 2), 0, 30);
  EXPECT_TRUE(P(0).Dead);
  EXPECT_EQ(w->Match.DamageFlash, 40);
  EXPECT_EQ(w->Match.CentreText, "Fragged by Bot3");
  EXPECT_EQ(w->Match.PlayerList[3].Score, 1);
  EXPECT_EQ(P(3).StreakCount, 1);
  EXPECT_EQ(P(3).BonusMeter, 6);
  EXPECT_EQ(w->KillFeed.Lines, std::vector<std::string>{"Bot3^9 shot Me^9"});

  // Capture the flag scores no frags; a nuked team mate is no kill at all.
  w->GameType = 2;
  P(4).Health = 10;
  P(4).Team = 1;
  ApplyProjectileHit(*w, Shot(3, 0, 2), 4, 30);
  EXPECT_TRUE(P(4).Dead);
  EXPECT_EQ(w->Match.PlayerList[3].Score, 1);
  EXPECT_EQ(P(3).StreakCount, 2);
  w->GameType = 1;
  P(5).Health = 10;
  P(5).Team = P(3).Team = 0;
  ApplyProjectileHit(*w, Shot(3, 3, wpnNuclearSuicide), 5, 3000);
  EXPECT_TRUE(P(5).Dead);
  EXPECT_EQ(P(3).StreakCount, 2);
  EXPECT_EQ(w->KillFeed.Lines.size(), 2u);
}

TEST_F(DamageTest, HitReportsAreByteExact) {
  w->Match.MyId = 0x0102;
  w->Match.PlayerList[3].Id = 0x1234;
  ApplyProjectileHit(*w, Shot(0, 0, 4), 3, 500);
  EXPECT_EQ(net.queued, std::vector<std::string>{I16(21) + I16(0x1234) + I16(0x0102) + I16(4) + I16(500)});

  struct Row {
    const char* what;
    int32_t gameType, owner;
    int8_t victimTeam;
    int32_t kind;
    bool dead, connected;
  };
  for (const Row& r : {Row{"a team mate", 1, 0, -1, 0, false, true}, Row{"a nuke on a team mate", 1, 0, -1, 3, false, true},
                       Row{"a dead victim", 0, 0, 2, 0, true, true}, Row{"offline", 0, 0, 2, 0, false, false},
                       Row{"another player's shot", 0, 1, 2, 0, false, true}}) {
    SCOPED_TRACE(r.what);
    net.queued.clear();
    net.connected = r.connected;
    w->GameType = r.gameType;
    P(3).Team = r.victimTeam;
    P(3).Dead = r.dead;
    ApplyProjectileHit(*w, Shot(r.owner, r.kind, 4), 3, 50);
    EXPECT_TRUE(net.queued.empty());
  }
}

TEST_F(DamageTest, DeathOfTheLocalPlayerIsReported) {
  struct Row {
    const char* what;
    int32_t attackerId;
    std::string name;
  };
  for (const Row& r : {Row{"a listed attacker", 103, "Bot3"}, Row{"an unknown attacker", 999, ""}}) {
    SCOPED_TRACE(r.what);
    net.queued.clear();
    P(0).Health = 25;
    P(0).Dead = 0;
    P(0).Armour = 0;
    w->Match.DamageFlash = 230;
    DamageLocalPlayer(*w, r.attackerId, 30, wpnAk47);
    EXPECT_TRUE(P(0).Dead);
    EXPECT_EQ(P(0).Health, -5);
    EXPECT_EQ(w->Match.DamageFlash, 255);
    EXPECT_EQ(w->Match.CentreText, "Fragged by " + r.name);
    EXPECT_EQ(w->Match.CentreTicks, 120);
    EXPECT_EQ(WithoutDrops(net.queued),
              (std::vector<std::string>{I16(7) + I16(r.attackerId) + I16(5),
                                        I16(0) + Text(r.name) + Text("Tester") + I16(2) + I16(wpnAk47)}));
  }
  // Offline only the local state changes.
  net.connected = false;
  net.queued.clear();
  P(0).Health = 25;
  P(0).Dead = 0;
  DamageLocalPlayer(*w, 103, 30, 6);
  EXPECT_TRUE(P(0).Dead);
  EXPECT_TRUE(net.queued.empty());
}

TEST_F(DamageTest, LocalPlayerHitsThatDoNothing) {
  struct Row {
    const char* what;
    int32_t localSlot, protection, health, damage;
    int32_t healthAfter, flash;
  };
  for (const Row& r : {Row{"no local player", -1, 0, 100, 30, 100, 0}, Row{"slot out of range", 32, 0, 100, 30, 100, 0},
                       Row{"spawn protection", 0, 1, 100, 30, 100, 0}, Row{"already dead", 0, 0, 0, 30, 0, 0},
                       Row{"a negative hit", 0, 0, 50, -30, 50, 40}, Row{"a plain hit", 0, 0, 100, 30, 70, 40}}) {
    SCOPED_TRACE(r.what);
    w->Match.LocalSlot = r.localSlot;
    w->Match.DamageFlash = 0;
    P(0).SpawnProtection = r.protection;
    P(0).Health = int8_t(r.health);
    P(0).Dead = 0;
    DamageLocalPlayer(*w, 103, r.damage, 1);
    EXPECT_EQ(P(0).Health, r.healthAfter);
    EXPECT_EQ(w->Match.DamageFlash, r.flash);
    EXPECT_FALSE(P(0).Dead);
    EXPECT_TRUE(net.queued.empty());
  }
  // Armour first, with its sound.
  w->Match.LocalSlot = 0;
  P(0).SpawnProtection = 0;
  P(0).Armour = 20;
  P(0).Health = 100;
  DamageLocalPlayer(*w, 103, 30, 1);
  EXPECT_EQ(P(0).Armour, 0);
  EXPECT_EQ(P(0).Health, 90);
  EXPECT_EQ(P(0).HurtTimer, 80);
  EXPECT_TRUE(Played(58));
}

// The weapon drop itself is queued by SendWeaponDrop: whatever it sends, no
// drop may name the rope, carry less than one round, or be sent for a
// remote player's death.
TEST_F(DamageTest, WeaponDropsOnDeath) {
  struct Row {
    const char* what;
    bool local;
    int32_t owner, victim;
    uint8_t weapon;
    int32_t reserve, clip;
    uint8_t mutators;
    bool drop;
    int8_t health = 10;  // a remote player's as last received
  };
  for (const Row& r : {Row{"an empty weapon", false, 1, 0, 3, 0, 0, 0, true},
                       Row{"a full weapon", false, 1, 0, 6, 90, 30, 0, true},
                       Row{"the rope", false, 1, 0, 0, 0, 0, 0, false},
                       Row{"insta-gib", false, 1, 0, 3, 8, 0, mutInstaGib, false},
                       Row{"knife encounter", false, 1, 0, 3, 8, 0, mutKnifeEncounter, false},
                       Row{"a remote victim", false, 0, 2, 3, 8, 0, 0, false, 0}}) {
    SCOPED_TRACE(r.what);
    net.queued.clear();
    w->LocalGame = r.local;
    w->Match.MutatorFlags = r.mutators;
    TPlayer& v = P(r.victim);
    v.Dead = 0;
    v.Health = r.health;
    v.Weapon = r.weapon;
    v.WeaponSlots[r.weapon] = TWeaponSlot{1, r.reserve, r.clip, 0, 0};
    v.X = 812.9f;
    v.Y = 640.2f;
    if (r.victim == 0) {
      DamageLocalPlayer(*w, 100 + r.owner, 30, 4);
    } else {
      ApplyProjectileHit(*w, Shot(r.owner, 0, 4), r.victim, 30);
    }
    EXPECT_TRUE(v.Dead);
    const auto drops = Drops(net.queued);
    if (!r.drop) {
      EXPECT_TRUE(drops.empty());
      continue;
    }
    const int32_t ammo = std::max(1, (r.reserve + r.clip) / 4);
    for (const auto& d : drops) EXPECT_EQ(d, I16(32) + I16(0) + I16(812) + I16(640) + I16(r.weapon) + I16(ammo));
  }
}

}  // namespace
