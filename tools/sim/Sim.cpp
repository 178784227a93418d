#include "tools/sim/Sim.h"

#include <bit>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "platform/base/Bytes.h"
#include "platform/os/Paths.h"
#include "world/Flags.h"
#include "world/GameTick.h"
#include "world/LocalMatch.h"

namespace sim {

namespace {

bool ParseNumber(const char* text, int64_t lo, int64_t hi, int64_t& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!end || *end != '\0' || end == text || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Field writers of the dump.
struct TDump {
  std::vector<uint8_t> bytes;
  bytes::Writer out{bytes};
  void Put(float v) { out.U32(std::bit_cast<uint32_t>(v)); }
  void Put(double v) { out.U64(std::bit_cast<uint64_t>(v)); }
  void Put(int32_t v) { out.I32(v); }
  void Put(uint32_t v) { out.U32(v); }
  void Put(int8_t v) { out.I8(v); }
  void Put(uint8_t v) { out.U8(v); }
  void Put(bool v) { out.U8(v); }
  void Put(const std::string& s) {
    out.U32(uint32_t(s.size()));
    out.Str(s);
  }
  template <typename T, size_t N>
  void Put(const std::array<T, N>& a) {
    for (const T& v : a) Put(v);
  }
  template <typename... T>
  void All(const T&... v) {
    (Put(v), ...);
  }
};

void PutPlayer(TDump& d, const TPlayer& p) {
  d.All(p.X, p.Y, p.PrevX, p.PrevY, p.SpawnX, p.SpawnY, p.VelX, p.VelY, p.AimX, p.AimY, p.PrevVelX, p.PrevVelY,
        p.AimAngle, p.WalkFrame, p.WalkMode, p.Weapon, p.Health, p.MoveKeys, p.Dash, p.KnifeCooldown, p.NoctoLatch,
        p.PrevWeaponLatch, p.NextWeaponLatch);
  for (const auto& r : p.Ragdoll) d.All(r.X, r.Y, r.VelX, r.VelY, r.RestLength, r.Link);
  d.All(p.FireCooldown, p.ReloadLength, p.SpawnProtection, p.Spread, p.HurtTimer, p.MoveSoundChannel,
        p.RopeCooldown, p.RopeShots, p.RopeReturnWeapon, p.TapTimer, p.FireInterval, p.StreakTimer, p.StreakCount,
        p.Team, p.Skin, p.HeadShotMark, p.Sliding, p.Spawned, p.RopeReturning, p.RopeOut, p.RopeAnchorX,
        p.RopeAnchorY, p.GrenadeTimer, p.RespawnDelay, p.Waypoint, p.MoveTimer, p.BonusMeter, p.Armour,
        p.Regeneration, p.SlideTimer, p.WaypointHistory, p.Absent, p.Moving, p.Dead, p.WasDead, p.BotFire);
  for (const auto& s : p.WeaponSlots) d.All(s.Owned, s.Reserve, s.Clip, s.SavedCooldown, s.SavedReloadLength);
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, TSimOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    int64_t n = 0;
    auto need = [&](const char* what) {
      if (v) return true;
      error = a + " needs " + what;
      return false;
    };
    if (a == "--teams") {
      o.Teams = true;
    } else if (a == "--root") {
      if (!need("a folder")) return false;
      o.Root = argv[++i];
    } else if (a == "--map") {
      if (!need("a map name")) return false;
      o.Map = argv[++i];
    } else if (a == "--dump") {
      if (!need("a file")) return false;
      o.Dump = argv[++i];
    } else if (a == "--bots" || a == "--ticks" || a == "--seed" || a == "--mutators") {
      if (!need("a number")) return false;
      const int64_t hi = a == "--bots" ? 31 : a == "--mutators" ? 255 : INT64_MAX;
      if (!ParseNumber(argv[++i], 0, hi, n)) {
        error = a + ": not a number in range: " + argv[i];
        return false;
      }
      if (a == "--bots") o.Bots = int32_t(n);
      if (a == "--ticks") o.Ticks = n;
      if (a == "--seed") o.Seed = uint64_t(n);
      if (a == "--mutators") o.Mutators = uint8_t(n);
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (o.Root.empty() || o.Map.empty()) {
    error = "usage: kav3-sim --root GAME_FOLDER --map NAME [--bots N] [--ticks T] [--seed S] [--teams] "
            "[--mutators M] [--dump FILE]";
    return false;
  }
  return true;
}

TSimMatch::TSimMatch(const TSimOptions& options) : options_(options), world_(std::make_unique<TWorld>()) {
  TServices& s = world_->Services;
  s.DataRoot = options.Root;
  s.OwnRandom.Seed(options.Seed);
  s.Clock = &clock_;
}

bool TSimMatch::Start() {
  TLocalGameSetup setup;
  setup.SelectedMap = options_.Map;
  setup.Teams = options_.Teams;
  setup.Mutators = options_.Mutators;
  setup.BotCount = std::to_string(options_.Bots);
  setup.PlayerName = "Sim";
  return StartLocalGame(*world_, setup);
}

void TSimMatch::Tick() {
  clock_.tick += 25;
  clock_.counter += 25000;
  RunMatchTick(*world_);
}

std::string DumpWorld(const TWorld& w) {
  TDump d;
  const TMatchState& m = w.Match;
  d.All(w.Map.MapName, w.GameClockTenths, m.LocalSlot, m.MyId, m.MutatorFlags, m.MatchOver, m.ShotIdCounter,
        m.CameraX, m.CameraY, m.CameraShake, m.Zoom, m.ZoomTarget, m.CentreText, m.CentreTicks, m.AnnouncerText,
        m.NextMapName);
  for (const auto& p : m.Players) PutPlayer(d, p);
  for (const auto& e : m.PlayerList) d.All(e.Id, e.Ping, e.Name, e.Score);
  for (const auto& f : m.Flags) d.All(f.Team, f.X, f.Y, f.Carrier, f.ClothVelX, f.ClothVelY, f.ClothX, f.ClothY);
  for (const auto& shots : m.Projectiles)
    for (const auto& p : shots)
      d.All(p.X, p.Y, p.HitX, p.HitY, p.VX, p.VY, p.Mass, p.Kind, p.Beam, p.Value, p.OriginX, p.OriginY, p.Life,
            p.Owner, p.ShotId, p.Weapon, p.Free, p.Stopped, p.StopAtHit);
  d.Put(uint32_t(m.Particles.size()));
  for (const auto& p : m.Particles) d.All(p.X, p.Y, p.VX, p.VY, p.Life, p.Kind, p.Late, p.Colour);
  d.Put(uint32_t(m.RainDrops.size()));
  for (const auto& r : m.RainDrops) d.All(r.X, r.Y, r.EndX, r.EndY, r.Fall);
  for (const auto& pu : w.Map.PowerUps) d.All(pu.X, pu.Y, pu.Type, pu.RespawnTimer, pu.Present);
  for (const auto& line : w.KillFeed.Lines) d.Put(line);
  return std::string(d.bytes.begin(), d.bytes.end());
}

int RunSim(const TSimOptions& o, std::ostream& out, std::ostream& err) {
  TSimMatch match(o);
  if (!match.Start()) {
    err << "kav3-sim: the match could not start on " << o.Map << "\n";
    for (const auto& line : match.World().ChatFeed.Lines) err << "  " << line << "\n";
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  for (int64_t t = 0; t < o.Ticks && match.World().InGame; ++t) match.Tick();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const TWorld& w = match.World();
  std::array<TPlayerListEntry, kMaxPlayers> rows = w.Match.PlayerList;
  SortScores(rows, kMaxPlayers - 1);
  out << "map " << w.Map.MapName << ", " << o.Ticks << " ticks\n";
  for (const auto& e : rows)
    if (e.Id >= 0) out << e.Score << "\t" << e.Name << "\n";
  out << "ticks per second: " << (seconds > 0 ? int64_t(double(o.Ticks) / seconds) : 0) << "\n";
  if (!o.Dump.empty() && !os::WriteFileAtomic(o.Dump, DumpWorld(w))) {
    err << "kav3-sim: could not write " << o.Dump << "\n";
    return 1;
  }
  return 0;
}

}  // namespace sim
