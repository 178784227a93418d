#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "MapFixture.h"
#include "tools/sim/Sim.h"

namespace {

std::string BotNames() {
  std::string names;
  for (int32_t i = 0; i < 40; ++i) names += "Bot" + std::to_string(i) + "\n";
  return names;
}

// A game folder with the water frames, bot names and two full maps.
struct SimFolder {
  MapFixture fx;
  SimFolder() {
    fx.WriteWaterFrames();
    fx.Write("Bin/botnicks.txt", BotNames());
    fx.WriteFullMap("DM_Full");
    fx.WriteFullMap("CTF_Full");
  }
  sim::TSimOptions Options(const std::string& map, int32_t bots, int64_t ticks, uint64_t seed) const {
    sim::TSimOptions o;
    o.Root = fx.Root();
    o.Map = map;
    o.Bots = bots;
    o.Ticks = ticks;
    o.Seed = seed;
    return o;
  }
};

// What must hold in every tick of a match.
void CheckInvariants(const TWorld& w, int64_t tick) {
  const TMatchState& m = w.Match;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    const TPlayer& p = m.Players[size_t(i)];
    ASSERT_GE(p.Health, -128) << tick;
    ASSERT_LE(p.Health, 100) << tick;
    ASSERT_LT(p.Weapon, kWeaponSlots) << tick;
    ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.VelX) && std::isfinite(p.VelY))
        << "slot " << i << " tick " << tick;
    if (!p.Absent && !p.Dead) {
      ASSERT_GE(p.X, 0) << tick;
      ASSERT_LE(p.X, 4096) << tick;
      ASSERT_GE(p.Y, 0) << tick;
      ASSERT_LE(p.Y, 4096) << tick;
    }
    ASSERT_GE(p.Waypoint, -1);
    ASSERT_LT(p.Waypoint, int32_t(w.Map.WayPoints.size()) + (w.Map.WayPoints.empty() ? 1 : 0));
  }
  ASSERT_LE(m.Particles.size(), size_t(ParticleCap)) << tick;
  ASSERT_LE(m.RainDrops.size(), 30u * 13u) << tick;
}

}  // namespace

// 31 bots for 20,000 ticks: the invariants hold every tick, and players
// shoot, die and come back.
void Soak(const std::string& map) {
  SimFolder folder;
  {
    sim::TSimMatch match(folder.Options(map, 31, 20000, 7));
    ASSERT_TRUE(match.Start());
    const TWorld& w = match.World();
    int32_t deaths = 0, respawns = 0, shots = 0;
    std::array<uint8_t, 32> wasDead{};
    for (int64_t t = 0; t < 20000; ++t) {
      match.Tick();
      ASSERT_TRUE(w.InGame) << t;
      for (int32_t i = 0; i < kMaxPlayers; ++i) {
        const uint8_t dead = w.Match.Players[size_t(i)].Dead;
        deaths += dead && !wasDead[size_t(i)];
        respawns += !dead && wasDead[size_t(i)];
        wasDead[size_t(i)] = dead;
      }
      shots = std::max(shots, w.Match.ShotIdCounter);
      CheckInvariants(w, t);
      if (::testing::Test::HasFatalFailure()) return;
    }
    int32_t score = 0;
    for (const auto& e : w.Match.PlayerList) score += e.Id >= 0 ? std::abs(e.Score) : 0;
    EXPECT_GT(shots, 100);
    EXPECT_GT(deaths, 10);
    EXPECT_GT(respawns, 10);
    if (w.GameType == 0) {
      EXPECT_GT(score, 0);  // frags; captures are rarer
    }
  }
}

TEST(Sim, SoakDeathmatch) { Soak("DM_Full"); }
TEST(Sim, SoakCaptureTheFlag) { Soak("CTF_Full"); }

// One seed gives the same match to the bit; another seed another one.
TEST(Sim, SameSeedSameMatch) {
  SimFolder folder;
  auto run = [&](uint64_t seed) {
    sim::TSimMatch match(folder.Options("DM_Full", 15, 2000, seed));
    EXPECT_TRUE(match.Start());
    for (int32_t t = 0; t < 2000; ++t) match.Tick();
    return sim::DumpWorld(match.World());
  };
  const std::string a = run(3), b = run(3), c = run(4);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Sim, OptionsAreChecked) {
  const char* good[] = {"kav3-sim", "--root", "/g", "--map", "DM_X", "--bots", "31", "--ticks", "5",
                        "--seed", "9", "--teams", "--mutators", "3", "--dump", "/tmp/d"};
  sim::TSimOptions o;
  std::string error;
  ASSERT_TRUE(sim::ParseOptions(16, good, o, error)) << error;
  EXPECT_EQ(o.Bots, 31);
  EXPECT_EQ(o.Ticks, 5);
  EXPECT_EQ(o.Seed, 9u);
  EXPECT_TRUE(o.Teams);
  EXPECT_EQ(o.Mutators, 3);
  EXPECT_EQ(o.Dump, "/tmp/d");
  const std::vector<std::vector<const char*>> bad = {
      {"kav3-sim"}, {"kav3-sim", "--root", "/g"}, {"kav3-sim", "--root", "/g", "--map", "M", "--bots", "32"},
      {"kav3-sim", "--root", "/g", "--map", "M", "--ticks", "x"}, {"kav3-sim", "--root", "/g", "--map"},
      {"kav3-sim", "--root", "/g", "--map", "M", "--frobnicate"}};
  for (const auto& args : bad) {
    sim::TSimOptions b;
    EXPECT_FALSE(sim::ParseOptions(int(args.size()), args.data(), b, error)) << args.size();
    EXPECT_FALSE(error.empty());
  }
}

// The program itself, once: it runs the match and prints the table.
TEST(Sim, TheProgramRunsAMatch) {
  SimFolder folder;
  const std::string dump = folder.fx.Path("dump.bin");
  const std::string cmd = std::string(KAV3_SIM) + " --root " + folder.fx.Root() +
                          " --map DM_Full --bots 5 --ticks 400 --seed 2 --dump " + dump + " 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("map DM_Full, 400 ticks"), std::string::npos) << out;
  EXPECT_NE(out.find("ticks per second: "), std::string::npos) << out;
  EXPECT_FALSE(folder.fx.Read("dump.bin").empty());
}
