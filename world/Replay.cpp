#include "world/Replay.h"

#include <cmath>
#include <cstring>

#include "platform/base/Bytes.h"
#include "platform/base/Numbers.h"
#include "platform/os/Paths.h"
#include "world/Damage.h"
#include "world/Geometry.h"
#include "world/LocalMatch.h"
#include "world/Shots.h"
#include "world/World.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr size_t kMaxReplayBytes = size_t(512) << 20;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

// A writer on the tick's records, or nothing while not recording.
struct TRecord {
  explicit TRecord(TWorld& w, uint8_t type) : on(w.Recording), out(w.Replay.DemoStream) {
    if (on) out.U8(type);
  }
  bool on;
  bytes::Writer out;
};

void WriteFixedName(bytes::Writer& out, const std::string& name, size_t chars) {
  const size_t n = std::min(name.size(), chars);
  out.U8(uint8_t(n));
  out.Write(name.data(), n);
  out.Zeros(chars - n);
}

std::string ReadFixedName(bytes::Reader& r, size_t chars) {
  const size_t n = std::min<size_t>(r.U8(), chars);
  std::string s = r.Str(chars);
  s.resize(std::min(n, s.size()));
  return s;
}

bool Finite(float v) { return std::isfinite(v); }

void Notice(TWorld& w, const std::string& text, int32_t color) {
  w.ChatFeed.Add(text, color);
  w.HistoryFeed.Add(text, color);
}

// Stops recording; the temporary file is kept only when keep is set.
bool CloseRecording(TWorld& w, bool keep) {
  TReplayState& r = w.Replay;
  w.Recording = false;
  bool ok = true;
  if (r.DemoFile) {
    ok = std::fflush(r.DemoFile.get()) == 0;
    r.DemoFile.reset();
  }
  r.DemoStream.clear();
  if (!r.DemoTempPath.empty()) {
    if (keep && ok)
      ok = std::rename(r.DemoTempPath.c_str(), r.DemoPath.c_str()) == 0;
    else
      os::DeleteFile(r.DemoTempPath);
  }
  r.DemoTempPath.clear();
  return ok;
}

void ClosePlayback(TWorld& w) {
  w.PlayingBack = false;
  w.Replay.ReplayData.clear();
  w.Replay.ReplayPos = 0;
}

bool ReadFlagRecord(bytes::Reader& r, TFlag& f) {
  TFlag n;
  n.Team = r.U8();
  r.Read(n.Padding.data(), n.Padding.size());
  n.X = r.I32();
  n.Y = r.I32();
  n.Carrier = r.I32();
  n.ClothVelX = r.F32();
  n.ClothVelY = r.F32();
  n.ClothX = r.F32();
  n.ClothY = r.F32();
  if (!r.Ok() || !Finite(n.ClothVelX) || !Finite(n.ClothVelY) || !Finite(n.ClothX) || !Finite(n.ClothY))
    return false;
  f = n;
  return true;
}

bool ReadPlayerListEntry(bytes::Reader& r, TPlayerListEntry& e) {
  e.Id = r.I32();
  e.Ping = r.I32();
  e.Name = ReadFixedName(r, 31);
  e.Score = r.I32();
  return r.Ok();
}

// The player's position on the recording client's screen.
void LocalAim(TWorld& w, TPlayer& p) {
  TMatchState& m = w.Match;
  const TReplayState& rs = w.Replay;
  const float sx = w.Services.FrontEnd->ScaleX(), sy = w.Services.FrontEnd->ScaleY();
  const float fx = sx / rs.ReplayScaleX, fy = sy / rs.ReplayScaleY;
  const float aimX = p.AimX * fx, aimY = p.AimY * fy;
  float px = p.X * sx * m.ViewZoom - m.CameraX;
  float py = p.Y * sy * m.ViewZoom - m.CameraY;
  p.AimAngle = PointAngle(px, py, aimX, aimY);
  if (!IsOneHandedWeapon(p.Weapon)) {
    px += 8 * SinDeg(p.AimAngle - 90);
    py += 8 * CosDeg(p.AimAngle - 90);
    p.AimAngle = PointAngle(px, py, aimX, aimY);
  }
  p.AimX = aimX;
  p.AimY = aimY;
}

// One record of the given type; false when it is damaged.
bool Apply(TWorld& w, uint8_t type, bytes::Reader& r) {
  TMatchState& m = w.Match;
  switch (type) {
    case recShot: {
      const float angle = r.F32(), seed = r.F32(), x = r.F32(), y = r.F32();
      const uint8_t value = r.U8(), weapon = r.U8();
      r.Skip(2);
      const int32_t shotId = r.I32(), slot = r.I32();
      if (!r.Ok() || !ValidSlot(slot) || !Finite(angle) || !Finite(seed) || !Finite(x) || !Finite(y)) return false;
      TPlayer& p = m.Players[size_t(slot)];
      if (weapon == 24) {
        p.Weapon = 1;
        p.KnifeCooldown = 10;
      }
      int32_t used = 0;
      FireWeapon(w, weapon, slot, used, angle, seed, shotId, x, y, value);
      return true;
    }
    case recPlayerState: {
      float f[6];
      for (float& v : f) v = r.F32();
      const int32_t skin = r.I32(), slot = r.I32(), weapon = r.I32();
      const int8_t team = r.I8();
      const uint8_t armour = r.U8();
      const int8_t health = r.I8();
      const uint8_t dead = r.U8();
      if (!r.Ok() || !ValidSlot(slot) || weapon < 0 || weapon >= kWeaponSlots || skin < 0 || skin > 255) return false;
      for (float v : f)
        if (!Finite(v)) return false;
      TPlayer& p = m.Players[size_t(slot)];
      p.Dead = dead;
      p.Armour = armour;
      p.X = f[0];
      p.Y = f[1];
      p.AimX = f[2];
      p.AimY = f[3];
      p.VelX = f[4];
      p.VelY = f[5];
      p.Skin = uint8_t(skin);
      p.Health = health;
      p.Weapon = uint8_t(weapon);
      p.Team = team;
      p.Absent = 0;
      if (slot == m.LocalSlot)
        LocalAim(w, p);
      else
        p.AimAngle = PointAngle(p.X, p.Y, p.AimX, p.AimY);
      return true;
    }
    case recRedFlag:
    case recBlueFlag:
      return ReadFlagRecord(r, m.Flags[type == recRedFlag ? 0 : 1]);
    case recPlayerStatus: {
      const float ax = r.F32(), ay = r.F32();
      const uint8_t ropeOut = r.U8(), sliding = r.U8();
      r.Skip(2);
      const int32_t slot = r.I32();
      if (!r.Ok() || !ValidSlot(slot) || !Finite(ax) || !Finite(ay)) return false;
      TPlayer& p = m.Players[size_t(slot)];
      if (p.RopeOut && !ropeOut) {
        PlaySoundAt(w, 62, Trunc(p.X), Trunc(p.Y), 1, m.WorldSoundOwner);
        p.RopeReturning = 1;
      } else {
        p.RopeReturning = 0;
      }
      p.RopeOut = ropeOut;
      p.Sliding = sliding;
      p.RopeAnchorX = ax;
      p.RopeAnchorY = ay;
      if (p.RopeOut) PlaySoundAt(w, 57, Trunc(p.X), Trunc(p.Y), 1, m.WorldSoundOwner);
      return true;
    }
    case recPlayerName: {
      const std::string name = ReadFixedName(r, 63);
      const uint8_t joined = r.U8(), left = r.U8();
      r.Skip(2);
      const int32_t index = r.I32();
      if (!r.Ok() || !ValidSlot(index)) return false;
      TPlayerListEntry& e = m.PlayerList[size_t(index)];
      e.Name = name.substr(0, 31);
      if (joined) e.Id = index;
      if (left) {
        e.Name.clear();
        e.Id = -1;
        m.Players[size_t(index)].Absent = 1;
      }
      return true;
    }
    case recMatchEnd: {
      const int32_t n = r.I32();
      if (n < 0 || size_t(n) > r.Left()) return false;
      const std::string next = r.Str(size_t(n));
      const int32_t count = r.I32();
      if (!r.Ok() || count != kMaxPlayers) return false;
      std::array<TPlayerListEntry, kMaxPlayers> list;
      for (auto& e : list)
        if (!ReadPlayerListEntry(r, e)) return false;
      m.NextMapName = next;
      m.PlayerList = list;
      return true;
    }
    case recHeadShot:
      if (ValidSlot(m.LocalSlot)) {
        const TPlayer& p = m.Players[size_t(m.LocalSlot)];
        PlaySoundAt(w, 52, Trunc(p.X), Trunc(p.Y), 1, m.PlayerSoundOwner[size_t(m.LocalSlot)]);
      }
      m.AnnouncerText = "H E A D   S H O T !";
      m.AnnouncerTicks = 120;
      return true;
    case recKillStreak: {
      const int32_t count = r.I32();
      if (!r.Ok()) return false;
      if (ValidSlot(m.LocalSlot)) {
        const TPlayer& p = m.Players[size_t(m.LocalSlot)];
        AnnounceStreak(w, count, p.X, p.Y, m.PlayerSoundOwner[size_t(m.LocalSlot)]);
      } else {
        const TSoundListener l = SoundListener(w);
        AnnounceStreak(w, count, l.X, l.Y, l.Owner);
      }
      return true;
    }
    case recCentreMessage: {
      const int32_t n = r.I32();
      if (n < 0 || size_t(n) > r.Left()) return false;
      std::string text = r.Str(size_t(n));
      const int32_t ticks = r.I32();
      if (!r.Ok()) return false;
      m.CentreText = std::move(text);
      m.CentreTicks = ticks;
      return true;
    }
    case recJump: {
      const int32_t slot = r.I32();
      uint8_t b[4];
      r.Read(b, 4);
      if (!r.Ok() || !ValidSlot(slot)) return false;
      TPlayer& p = m.Players[size_t(slot)];
      p.Dash = b[0];
      p.KnifeCooldown = int8_t(b[1]);
      p.NoctoLatch = b[2];
      p.PrevWeaponLatch = b[3];
      if (p.Dash >= 1) {
        PlaySoundAt(w, 66 + w.Services.Random().Below(2), Trunc(p.X), Trunc(p.Y), 0.35f,
                    m.PlayerSoundOwner[size_t(slot)]);
        p.Sliding = 1;
        p.SlideTimer = 15;
      }
      return true;
    }
    default:
      return true;  // unknown types are skipped
  }
}

}  // namespace

void WritePlayerListEntry(std::vector<uint8_t>& v, const TPlayerListEntry& e) {
  bytes::Writer out(v);
  out.I32(e.Id);
  out.I32(e.Ping);
  WriteFixedName(out, e.Name, 31);
  out.I32(e.Score);
}

void WriteFlag(std::vector<uint8_t>& v, const TFlag& f) {
  bytes::Writer out(v);
  out.U8(f.Team);
  out.Write(f.Padding.data(), f.Padding.size());
  out.I32(f.X);
  out.I32(f.Y);
  out.I32(f.Carrier);
  out.F32(f.ClothVelX);
  out.F32(f.ClothVelY);
  out.F32(f.ClothX);
  out.F32(f.ClothY);
}

void RecordShot(TWorld& w, float angle, float timeSeed, float x, float y, uint8_t value, int32_t weapon,
                int32_t shotId, int32_t slot) {
  TRecord r(w, recShot);
  if (!r.on) return;
  r.out.F32(angle);
  r.out.F32(timeSeed);
  r.out.F32(x);
  r.out.F32(y);
  r.out.U8(value);
  r.out.U8(uint8_t(weapon));
  r.out.Zeros(2);
  r.out.I32(shotId);
  r.out.I32(slot);
}

void RecordPlayerState(TWorld& w, int32_t slot) {
  if (!ValidSlot(slot)) return;
  TRecord r(w, recPlayerState);
  if (!r.on) return;
  const TPlayer& p = w.Match.Players[size_t(slot)];
  for (float v : {p.X, p.Y, p.AimX, p.AimY, p.VelX, p.VelY}) r.out.F32(v);
  r.out.I32(p.Skin);
  r.out.I32(slot);
  r.out.I32(p.Weapon);
  r.out.I8(p.Team);
  r.out.U8(uint8_t(p.Armour));
  r.out.I8(p.Health);
  r.out.U8(p.Dead);
}

void RecordFlag(TWorld& w, int32_t team) {
  if (team != 0 && team != 1) return;
  TRecord r(w, team == 0 ? recRedFlag : recBlueFlag);
  if (r.on) WriteFlag(w.Replay.DemoStream, w.Match.Flags[size_t(team)]);
}

void RecordPlayerStatus(TWorld& w, int32_t slot) {
  if (!ValidSlot(slot)) return;
  TRecord r(w, recPlayerStatus);
  if (!r.on) return;
  const TPlayer& p = w.Match.Players[size_t(slot)];
  r.out.F32(p.RopeAnchorX);
  r.out.F32(p.RopeAnchorY);
  r.out.U8(p.RopeOut);
  r.out.U8(p.Sliding);
  r.out.Zeros(2);
  r.out.I32(slot);
}

void RecordPlayerName(TWorld& w, int32_t slot, const std::string& name, bool joined, bool left) {
  if (!ValidSlot(slot)) return;
  TRecord r(w, recPlayerName);
  if (!r.on) return;
  WriteFixedName(r.out, name, 63);
  r.out.U8(joined);
  r.out.U8(left);
  r.out.Zeros(2);
  r.out.I32(slot);
}

void RecordMatchEnd(TWorld& w) {
  TRecord r(w, recMatchEnd);
  if (!r.on) return;
  r.out.I32(int32_t(w.Match.NextMapName.size()));
  r.out.Str(w.Match.NextMapName);
  r.out.I32(kMaxPlayers);
  for (const auto& e : w.Match.PlayerList) WritePlayerListEntry(w.Replay.DemoStream, e);
}

void RecordHeadShot(TWorld& w) { TRecord r(w, recHeadShot); }

void RecordKillStreak(TWorld& w, int32_t count) {
  TRecord r(w, recKillStreak);
  if (r.on) r.out.I32(count);
}

void RecordCentreMessage(TWorld& w) {
  TRecord r(w, recCentreMessage);
  if (!r.on) return;
  r.out.I32(int32_t(w.Match.CentreText.size()));
  r.out.Str(w.Match.CentreText);
  r.out.I32(w.Match.CentreTicks);
}

void RecordJump(TWorld& w, int32_t slot, const TPlayer& p) {
  TRecord r(w, recJump);
  if (!r.on) return;
  r.out.I32(slot);
  r.out.U8(p.Dash);
  r.out.I8(p.KnifeCooldown);
  r.out.U8(p.NoctoLatch);
  r.out.U8(p.PrevWeaponLatch);
}

void RecordEndOfTick(TWorld& w) {
  TRecord r(w, recEndOfTick);
  if (!r.on) return;
  TReplayState& rs = w.Replay;
  const std::vector<uint8_t>& s = rs.DemoStream;
  const bool ok = rs.DemoFile && std::fwrite(s.data(), 1, s.size(), rs.DemoFile.get()) == s.size();
  rs.DemoStream.clear();
  if (!ok) {
    CloseRecording(w, false);
    Notice(w, "Could not write the file.", kRed);
  }
}

TReplayLine RecReplay(TWorld& w, const std::string& name) {
  if (!w.InGame) return {"Could not record the replay. Start the game first.", kRed};
  if (w.Recording) return {"Recording replay now. Use stop_replay to stop it.", kWhite};
  if (!os::IsPlainName(name)) return {"Could not write the file.", kRed};
  TReplayState& rs = w.Replay;
  const std::string folder = w.Services.DataPath("Replays");
  os::CreateFolder(folder);
  rs.DemoPath = folder + "/" + name + ".rep";
  rs.DemoTempPath = rs.DemoPath + ".part";
  rs.DemoFile.reset(std::fopen(rs.DemoTempPath.c_str(), "wb"), [](std::FILE* f) { std::fclose(f); });
  if (!rs.DemoFile) {
    rs.DemoTempPath.clear();
    return {"Could not write the file.", kRed};
  }
  std::vector<uint8_t> head;
  bytes::Writer out(head);
  const TMatchState& m = w.Match;
  out.I32(int32_t(w.Map.MapName.size()));
  out.Str(w.Map.MapName);
  out.F32(w.Services.FrontEnd->ScaleX());
  out.F32(w.Services.FrontEnd->ScaleY());
  out.U8(m.MutatorFlags);
  out.I32(m.LocalSlot);
  out.I32(w.GameType);
  out.I32(kMaxPlayers);
  for (const auto& e : m.PlayerList) WritePlayerListEntry(head, e);
  out.I32(w.GameType);
  if (std::fwrite(head.data(), 1, head.size(), rs.DemoFile.get()) != head.size()) {
    CloseRecording(w, false);
    return {"Could not write the file.", kRed};
  }
  w.Recording = true;
  rs.DemoStream.clear();
  return {"Started recording!", kWhite};
}

TReplayLine StopReplay(TWorld& w) {
  if (w.Recording || w.Replay.DemoFile) {
    if (!CloseRecording(w, true)) return {"Unknown error.", kRed};
    return {"Recording stopped.", kWhite};
  }
  if (w.PlayingBack) {
    ClosePlayback(w);
    w.Services.FrontEnd->LeaveGame();
    return {"Playing stopped.", kWhite};
  }
  return {"Did nothing.", kWhite};
}

std::vector<TReplayLine> PlayReplay(TWorld& w, const std::string& name) {
  std::vector<TReplayLine> lines;
  if (w.PlayingBack) {
    lines.push_back({"Playing replay now. Use stop_replay to stop it.", kWhite});
    return lines;
  }
  const TReplayLine failed{"Could not open the file.", kRed};
  std::string file;
  if (!os::IsPlainName(name) || !os::ReadFile(w.Services.DataPath("Replays/" + name + ".rep"), file) ||
      file.size() > kMaxReplayBytes) {
    lines.push_back(failed);
    return lines;
  }
  bytes::Reader r(file);
  const int32_t n = r.I32();
  const std::string map = n >= 0 && size_t(n) <= r.Left() ? r.Str(size_t(n)) : std::string();
  const float scaleX = r.F32(), scaleY = r.F32();
  const uint8_t mutators = r.U8();
  const int32_t localSlot = r.I32();
  const int32_t gameType = r.I32();
  const int32_t count = r.I32();
  std::array<TPlayerListEntry, kMaxPlayers> list;
  if (count == kMaxPlayers)
    for (auto& e : list) ReadPlayerListEntry(r, e);
  // The game type comes twice; the second is the one that stays.
  const int32_t gameTypeAgain = r.I32();
  const bool sound = r.Ok() && os::IsPlainName(map) && Finite(scaleX) && scaleX > 0 && Finite(scaleY) &&
                     scaleY > 0 && localSlot >= -1 && localSlot < kMaxPlayers && gameType >= 0 && gameType <= 2 &&
                     gameTypeAgain >= 0 && gameTypeAgain <= 2 && count == kMaxPlayers;
  if (!sound) {
    lines.push_back(failed);
    return lines;
  }

  // A running session is left only for a replay that can be played.
  if (w.InGame) w.Services.FrontEnd->LeaveGame();
  w.PlayingBack = true;
  TLocalGameSetup setup;
  setup.Map = map;
  setup.Mutators = mutators;
  setup.BotCount = "0";
  if (!StartLocalGame(w, setup)) {
    ClosePlayback(w);
    lines.push_back(failed);
    return lines;
  }
  TReplayState& rs = w.Replay;
  rs.ReplayScaleX = scaleX;
  rs.ReplayScaleY = scaleY;
  rs.ReplayData.assign(file.begin(), file.end());
  rs.ReplayPos = r.Pos();
  TMatchState& m = w.Match;
  for (auto& p : m.Players) p.Absent = 1;
  m.LocalSlot = localSlot;
  w.GameType = gameTypeAgain;
  m.PlayerList = list;
  m.ActiveSlots = kMaxPlayers;
  lines.push_back({"Started playing!", kWhite});
  return lines;
}

bool PlayBackTick(TWorld& w) {
  TReplayState& rs = w.Replay;
  const std::vector<uint8_t>& data = rs.ReplayData;
  bool damaged = false;
  while (true) {
    if (rs.ReplayPos >= data.size()) break;
    const uint8_t type = data[rs.ReplayPos++];
    if (rs.ReplayPos >= data.size()) break;  // the last byte of the file is not applied
    if (type == recEndOfTick) return true;
    bytes::Reader r(data.data(), data.size());
    r.Seek(rs.ReplayPos);
    if (!Apply(w, type, r)) {
      damaged = true;
      break;
    }
    rs.ReplayPos = r.Pos();
  }
  if (damaged) Notice(w, "The replay is damaged; playing stopped.", kRed);
  ClosePlayback(w);
  return false;
}
