// The network client: the game stream's reader on a match of 32 players, and
// the messages one busy tick sends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "MapFixture.h"
#include "NetRig.h"
#include "Script.h"
#include "Wire.h"
#include "net/Frames.h"
#include "world/Codec.h"
#include "world/Map.h"
#include "world/Messages.h"
#include "world/NetApply.h"
#include "world/World.h"

namespace {

constexpr size_t kMiB = 1 << 20;

// The rig's numbered lines ("L<n>", the obituaries as formats), made once
// and handed out as copies, as the client's language file is.
struct TableLines final : TLanguage {
  std::vector<std::string> lines;
  TableLines() {
    for (int32_t i = 0; i < 200; ++i) {
      const bool format = i >= 81 && i <= 84;
      std::string l = format ? "%s L" : "L";
      l += std::to_string(i);
      if (format) l += " %s";
      lines.push_back(l);
    }
  }
  std::string Line(int32_t n) override {
    return n >= 0 && size_t(n) < lines.size() ? lines[size_t(n)] : std::string();
  }
};

// The rig's network front end without its record of the radio messages.
struct QuietNetFront final : RecordingNetFront {
  std::string PlayRadioMessage(const std::string&, int32_t, int32_t) override { return radioCaption; }
};

// A capture-the-flag session on a map of real size: all 32 slots joined,
// alive and in the game; the script's own 5, Bob (7) and Cat (9) in slots
// 0..2, the rest on both teams.
struct TSession {
  MapFixture fx;
  NetRig rig{false};
  TableLines lines;
  QuietNetFront netFront;
  // The client under test; the world sends through its link.
  TNetGame net{*rig.w, netFront, rig.clock};

  TSession() {
    fx.WriteFullMap("full");
    TWorld& w = *rig.w;
    fx.Use(w);
    LoadMap(w, "full");
    // Sound off: the channels the world plays are let go by the tick only,
    // which never runs here.
    w.Services.Sound = &NullSounds();
    w.Services.Language = &lines;
    w.Services.Net = &net.Link();
    netFront.onSetName = [this](const std::string& n) { rig.front.name = n; };
    rig.StartSession(2);
    TMatchState& m = w.Match;
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
      TPlayerListEntry& e = m.PlayerList[size_t(i)];
      TPlayer& p = m.Players[size_t(i)];
      if (i >= 3) {
        e.Id = 100 + i;
        e.Name = "Player" + std::to_string(i);
      }
      e.Ping = 40 + i;
      const TSpawnPoint& s = w.Map.SpawnPoints[size_t(i) % w.Map.SpawnPoints.size()];
      p.Absent = 0;
      p.Dead = 0;
      p.X = float(s.X);
      p.Y = float(s.Y);
      p.Health = 100;
      p.Team = int8_t(i % 2);
      p.Weapon = uint8_t(1 + i % 9);
    }
  }

  ~TSession() {
    // The services point into this session.
    rig.w->Services.Net = &NullNetLink();
    rig.w->Services.Language = &NullLanguage();
  }

  // What the tick would have trimmed or sent by now.
  void Tidy() {
    TWorld& w = *rig.w;
    w.ChatFeed.Clear();
    w.HistoryFeed.Clear();
    w.KillFeed.Clear();
    w.Match.Particles.clear();
    w.Match.DroppedItems.clear();
    net.Link().ClearQueue();
  }
};

// The match script over and over, as one endless stream. Each pass also
// takes away the item the script leaves lying, so the next finds the world
// as the last one did.
struct TEndlessStream {
  std::string bytes;
  size_t pass = 0;
  size_t offset = 0;
  TEndlessStream() {
    std::string once = MatchStream();
    once += net::Frame(Msg(33).I16(12).Payload());
    pass = once.size();
    while (bytes.size() < kMiB + pass) bytes += once;
  }
  // The next MiB of the stream.
  std::string_view Next() {
    const std::string_view v(bytes.data() + offset, kMiB);
    offset = (offset + kMiB) % pass;
    return v;
  }
};

void BM_ReadGameStream(benchmark::State& state) {
  const size_t readSize = size_t(state.range(0));
  TSession session;
  TEndlessStream stream;
  TNetGame& net = session.net;
  // Two MiB untimed, so the timed ones start where a match stands.
  for (int i = 0; i < 2; ++i) {
    const std::string_view mib = stream.Next();
    for (size_t at = 0; at < mib.size(); at += readSize) net.ClientRead(mib.substr(at, readSize));
    session.Tidy();
  }
  const uint64_t framesBefore = net.Stats().Frames;
  const uint64_t refusedBefore = net.Stats().Refused;
  for (auto _ : state) {
    const std::string_view mib = stream.Next();
    for (size_t at = 0; at < mib.size(); at += readSize) net.ClientRead(mib.substr(at, readSize));
    state.PauseTiming();
    session.Tidy();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMiB));
  state.counters["frames_per_MiB"] =
      double(net.Stats().Frames - framesBefore) / double(std::max<int64_t>(1, int64_t(state.iterations())));
  // Every frame of the script is read and applied, nothing is passed over.
  if (net.Stats().Refused != refusedBefore)
    state.SkipWithError(("a frame was refused: " + net.Stats().LastRefusal).c_str());
  if (net.Stats().RejectedMarks != 0) state.SkipWithError("a mark led no frame");
  if (!session.rig.w->InGame) state.SkipWithError("the session ended");
}
BENCHMARK(BM_ReadGameStream)->Arg(1460)->Arg(1)->Unit(benchmark::kMillisecond);

// The bodies the world's senders write (shots, impacts, hits, the kill and
// its notice, the death), field by field as they write them.
std::string ShotPayload(const TWorld& w, const TPlayer& p, int32_t shotId, int32_t weapon, float angle,
                        float seed) {
  const TCodeConverter c;
  return c.PackInt16(msgShot) + c.PackInt16(w.Match.MyId) + c.PackSingle(p.X) + c.PackSingle(p.Y) +
         c.PackInt16(shotId) + c.PackInt16(weapon) + c.PackSingle(angle) + c.PackSingle(seed);
}
std::string ImpactPayload(const TWorld& w, int32_t shotId, float x, float y) {
  const TCodeConverter c;
  return c.PackInt16(msgImpact) + c.PackInt16(w.Match.MyId) + c.PackInt16(shotId) + c.PackSingle(x) +
         c.PackSingle(y);
}
std::string HitPayload(const TWorld& w, int32_t victimId, int32_t weapon, int32_t damage) {
  const TCodeConverter c;
  return c.PackInt16(msgHit) + c.PackInt16(victimId) + c.PackInt16(w.Match.MyId) + c.PackInt16(weapon) +
         c.PackInt16(damage);
}

void BM_EncodeTickMessages(benchmark::State& state) {
  TSession session;
  TWorld& w = *session.rig.w;
  TMatchState& m = w.Match;
  TPlayer& me = m.Players[size_t(m.LocalSlot)];
  me.X = 1234.5f;
  me.Y = 678.25f;
  me.PrevX = 1230.0f;
  me.PrevY = 680.0f;
  me.VelX = 3.5f;
  me.VelY = -1.25f;
  me.Moving = 1;
  me.Health = 64;
  me.Armour = 25;
  me.Weapon = 3;
  m.MyFrags = 12;
  if (PlayerStatePayload(w).empty() || PlayerInfoPayload(w, false).empty() || AimPayload(w).empty()) {
    state.SkipWithError("no local player");
    return;
  }
  TNetLink& link = session.net.Link();
  std::vector<std::string> datagrams;
  datagrams.reserve(16);
  for (auto _ : state) {
    datagrams.clear();
    datagrams.push_back(net::Frame(PlayerStatePayload(w)));
    datagrams.push_back(net::Frame(PlayerInfoPayload(w, false)));
    datagrams.push_back(net::Frame(AimPayload(w)));
    for (int32_t i = 0; i < 6; ++i)
      datagrams.push_back(net::Frame(ShotPayload(w, me, 40 + i, 3, 87.5f + float(i), 1234.0f)));
    for (int32_t i = 0; i < 4; ++i) link.Queue(ImpactPayload(w, 40 + i, 1300.0f + float(i), 650.0f));
    for (int32_t i = 0; i < 2; ++i) link.Queue(HitPayload(w, m.PlayerList[size_t(3 + i)].Id, 3, 34));
    const TCodeConverter c;
    const std::string& killer = m.PlayerList[5].Name;
    link.Queue(c.PackInt16(msgKill) + c.PackInt16(m.PlayerList[5].Id) + c.PackInt16(m.MyId));
    link.Queue(c.PackInt16(msgKillNotice) + c.PackString(killer) + c.PackString(w.Services.FrontEnd->PlayerName()) +
               c.PackInt16(3) + c.PackInt16(3));
    link.Queue(c.PackInt16(msgPlayerDied) + c.PackInt16(m.MyId) + c.PackInt16(1234) + c.PackInt16(678));
    benchmark::DoNotOptimize(datagrams.data());
    link.ClearQueue();
  }
}
BENCHMARK(BM_EncodeTickMessages);

}  // namespace
