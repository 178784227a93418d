#include "world/GameTick.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/Flags.h"
#include "world/Geometry.h"
#include "world/Projectiles.h"
#include "world/Replay.h"
#include "world/Spawn.h"
#include "world/Letters.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr float kPickupRadius = 48;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kMaxPlayers; }

TPlayer* LocalPlayer(TWorld& w) {
  return ValidSlot(w.Match.LocalSlot) ? &w.Match.Players[size_t(w.Match.LocalSlot)] : nullptr;
}

std::string Line(TWorld& w, int32_t n) { return w.Services.Language->Line(n); }

bool Connected(TWorld& w) { return w.Services.Net->Connected(); }

float Speed(const TPlayer& p) { return std::sqrt(p.VelX * p.VelX + p.VelY * p.VelY); }

// Deletes the first line once the feed is older than 350 ticks.
template <typename Feed>
void Age(Feed& feed) {
  if (feed.Lines.empty()) {
    feed.Age = 0;
    return;
  }
  if (++feed.Age > 350) {
    feed.Age = 0;
    feed.Delete(0);
  }
}

template <typename Feed>
void Trim(Feed& feed, size_t most) {
  while (feed.Lines.size() > most) feed.Delete(0);
}

bool FlagAwayFromBase(const TWorld& w, const TFlag& f) {
  const size_t b = f.Team == 0 ? 0 : 2;
  return f.X != w.Map.FlagBases[b] || f.Y != w.Map.FlagBases[b + 1];
}

void MatchEnd(TWorld& w, const std::string& winner) {
  TMatchState& m = w.Match;
  for (int32_t i = 0; i < std::min(m.ActiveSlots, kMaxPlayers); ++i) {
    TPlayer& p = m.Players[size_t(i)];
    p.Moving = p.RopeOut = p.Sliding = 0;
    p.VelX = p.VelY = 0;
  }
  const std::string suffix = " has won the match!";
  const std::string playerName = w.Services.FrontEnd->PlayerName();
  if (winner == "Red team is the winner!") {
    m.CentreText = Line(w, 44);
    PlayAnnouncer(w, 8);
  } else if (winner == "Blue team is the winner!") {
    m.CentreText = Line(w, 45);
    PlayAnnouncer(w, 9);
  } else if (winner == "Draw!") {
    m.CentreText = FoldPolishLetters(Line(w, 47));
  } else {
    std::string name = winner;
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
    m.CentreText = name + "^4 " + Line(w, 46);
    PlayAnnouncer(w, m.CentreText == playerName + "^4 " + Line(w, 46) ? 10 : 11);
  }
  if (w.GameType == 2) m.Flags[0].Carrier = m.Flags[1].Carrier = -1;
  if (!w.PlayingBack) {
    if (!w.MapRotation.empty()) w.MapRotation.erase(w.MapRotation.begin());
    if (w.MapRotation.empty()) w.MapRotation.push_back(w.Services.FrontEnd->SelectedLocalMap());
    m.NextMapName = w.MapRotation.front().empty() ? w.Map.MapName : w.MapRotation.front();
  }
  if (w.Recording) RecordMatchEnd(w);
  m.CentreTicks = 240;
  m.MatchOver = true;
}

// The pause after a match is over: the next map and a fresh field. False
// when the map could not be loaded and the game was left.
bool NextMap(TWorld& w) {
  TMatchState& m = w.Match;
  m.MatchOver = false;
  try {
    LoadMap(w, m.NextMapName);
  } catch (const std::exception& e) {
    w.ChatFeed.Add(e.what(), kRed);
    w.HistoryFeed.Add(e.what(), kRed);
    w.Services.FrontEnd->LeaveGame();
    return false;
  }
  for (auto& shots : m.Projectiles)
    for (auto& p : shots) p.Channel = -1;
  if (!w.Services.Sound->PlayerMusicOn())
    w.Services.Sound->RestartMapMusic(w.Map.MapMusic.empty() ? std::string()
                                                             : w.Services.DataPath("Music/" + w.Map.MapMusic));
  if (w.LocalGame) {
    for (int32_t i = 0; i < std::min(m.ActiveSlots, kMaxPlayers); ++i) {
      m.PlayerList[size_t(i)].Score = 0;
      SpawnPlayer(w, m.Players[size_t(i)], i, true);
    }
  } else if (TPlayer* p = LocalPlayer(w)) {
    SpawnPlayer(w, *p, m.LocalSlot, true);
  }
  PlayAnnouncer(w, 12);
  return true;
}

void Pickups(TWorld& w) {
  TMatchState& m = w.Match;
  if (w.LocalGame) {
    for (int32_t i = 0; i < kMaxPlayers; ++i) {
      TPlayer& p = m.Players[size_t(i)];
      if (p.Absent || p.Dead) continue;
      for (auto& pu : w.Map.PowerUps) {
        if (pu.Type == puEmpty || !pu.Present) continue;
        if (Distance(p.X, p.Y, float(pu.X), float(pu.Y)) >= kPickupRadius) continue;
        const bool taken = GivePickup(w, i, pu.Type);
        pu.Present = !taken;
        if (taken) pu.RespawnTimer = 200;
      }
    }
    return;
  }
  TPlayer* p = LocalPlayer(w);
  if (!p || p->Dead || p->Absent) return;
  TCodeConverter c;
  for (int32_t n = 0; n < kPowerUpSlots; ++n) {
    TPowerUpSlot& pu = w.Map.PowerUps[size_t(n)];
    if (pu.Type == puEmpty || !pu.Present) continue;
    if (Distance(p->X, p->Y, float(pu.X), float(pu.Y)) >= kPickupRadius) continue;
    if (pu.Type == 0) {
      if (p->Health >= 100) continue;
    } else if (pu.Type >= 1 && pu.Type < kWeaponSlots) {
      if (p->WeaponSlots[size_t(pu.Type)].Reserve >= WeaponMaxAmmo(uint32_t(pu.Type))) continue;
    } else {
      continue;  // no such power-up
    }
    if (Connected(w)) w.Services.Net->Queue(c.PackInt16(35) + c.PackInt16(m.MyId) + c.PackInt16(n));
    pu.Present = 0;
  }
  for (const auto& item : m.DroppedItems) {
    if (item.Kind < 1 || item.Kind >= kWeaponSlots) continue;
    if (Distance(p->X, p->Y, float(item.X), float(item.Y)) >= kPickupRadius) continue;
    if (p->WeaponSlots[size_t(item.Kind)].Reserve >= WeaponMaxAmmo(uint32_t(item.Kind))) continue;
    if (Connected(w)) w.Services.Net->Queue(c.PackInt16(36) + c.PackInt16(m.MyId) + c.PackInt16(item.Id));
    break;
  }
}

void Zoom(TWorld& w) {
  TMatchState& m = w.Match;
  m.ViewZoom = m.Zoom;
  if (const TPlayer* p = LocalPlayer(w)) {
    m.ZoomTarget = p->Dead ? 0.7f : 1.0f - std::clamp(Speed(*p) - 6.0f, 0.0f, 16.0f) * 0.3f / 16.0f;
  }
  if (m.Zoom < m.ZoomTarget)
    m.Zoom = std::min(m.Zoom + 0.002f, m.ZoomTarget);
  else if (m.Zoom > m.ZoomTarget)
    m.Zoom = std::max(m.Zoom - 0.002f, m.ZoomTarget);
  m.ZoomX = w.Services.FrontEnd->ScaleX() * m.Zoom;
  m.ZoomY = w.Services.FrontEnd->ScaleY() * m.Zoom;
  m.ViewCellsX = int32_t(std::ceil(640.0 / (double(m.Zoom) * 32.0)));
  m.ViewCellsY = int32_t(std::ceil(480.0 / (double(m.Zoom) * 32.0)));
}

bool KeyHeld(TWorld& w, TAction action) {
  const int32_t key = w.Services.Input->ActionKey(action);
  if (!((key >= 1 && key <= 255) || (key >= -3 && key <= -1))) return false;
  return w.Services.Input->KeyDown(key);
}

void SendMoveKeys(TWorld& w) {
  TPlayer* p = LocalPlayer(w);
  if (!p) return;
  const int32_t keys = 2 * KeyHeld(w, TAction::WalkForward) + 4 * KeyHeld(w, TAction::WalkBackward) +
                       8 * KeyHeld(w, TAction::WalkLeft) + 16 * KeyHeld(w, TAction::WalkRight);
  p->MoveKeys = uint8_t(keys);
  if (keys != w.Match.PrevMoveKeys && Connected(w)) {
    TCodeConverter c;
    w.Services.Net->SendDatagram(c.PackInt16(40) + c.PackInt16(w.Match.MyId) + c.PackByte(keys));
  }
  w.Match.PrevMoveKeys = keys;
}

void FlagReturns(TWorld& w) {
  TMatchState& m = w.Match;
  for (int32_t f = 0; f < 2; ++f) {
    TFlag& flag = m.Flags[size_t(f)];
    if (flag.Carrier != -1 || !FlagAwayFromBase(w, flag)) continue;
    int32_t& idle = f == 0 ? m.RedFlagIdleTicks : m.BlueFlagIdleTicks;
    if (++idle <= 600) continue;
    idle = 0;
    ResetFlag(w, flag);
    m.CentreText = Line(w, f == 0 ? 57 : 58);
    PlayAnnouncer(w, f == 0 ? 2 : 3);
    m.CentreTicks = 120;
    RecordCentreMessage(w);
  }
}

void MovementSound(TWorld& w, TPlayer& p, int32_t i) {
  const float speed = Speed(p);
  if (speed > 6) {
    const float volume = std::min((speed - 6) / 16, 1.0f);
    if (p.MoveSoundChannel == -1)
      p.MoveSoundChannel =
          PlaySoundAt(w, 59, Trunc(p.X), Trunc(p.Y), volume, w.Match.PlayerSoundOwner[size_t(i)]);
    if (TChannelProp* ch = FindSoundChannel(w, p.MoveSoundChannel)) ch->Factor = volume;
  } else if (p.MoveSoundChannel != -1) {
    StopChannel(w, p.MoveSoundChannel);
    p.MoveSoundChannel = -1;
  }
}

void Players(TWorld& w) {
  TMatchState& m = w.Match;
  int32_t used = 0;
  if (m.MutatorFlags & mutLastManStanding)
    for (const auto& e : m.PlayerList) used += e.Id >= 0;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TPlayerListEntry& entry = m.PlayerList[size_t(i)];
    TPlayer& p = m.Players[size_t(i)];
    if (entry.Name.empty()) entry.Id = -1;
    if (p.SpawnProtection > 0) --p.SpawnProtection;
    if ((m.MutatorFlags & mutLastManStanding) && used == 1) p.SpawnProtection = 80;
    if (p.HurtTimer > 0) --p.HurtTimer;
    p.Absent = entry.Id < 0;
    if (p.Absent) {
      p.Dead = 1;
      continue;
    }
    const uint8_t ropeOut = p.RopeOut, sliding = p.Sliding;
    if (w.LocalGame) {
      UpdatePlayer(w, p, true, !(i == m.LocalSlot || w.PlayingBack), i);
    } else {
      UpdatePlayer(w, p, i == m.LocalSlot, false, i);
      if (i == m.LocalSlot && Connected(w)) {
        TCodeConverter c;
        if (p.Sliding != sliding)
          w.Services.Net->SendDatagram(c.PackInt16(30) + c.PackInt16(m.MyId) + c.PackBool(p.Sliding != 0));
        if (p.RopeOut != ropeOut)
          w.Services.Net->SendDatagram(c.PackInt16(29) + c.PackInt16(m.MyId) + c.PackBool(p.RopeOut != 0) +
                                       c.PackSingle(p.RopeAnchorX) + c.PackSingle(p.RopeAnchorY));
      }
    }
    MovementSound(w, p, i);
    if (w.Recording) {
      RecordPlayerState(w, i);
      if (p.RopeOut != ropeOut || p.Sliding != sliding) RecordPlayerStatus(w, i);
    }
    if (w.LocalGame && w.GameType == 2) TakeOrReturnFlags(w, i);
    if (sliding && !p.Sliding) p.TapTimer.fill(-10);
  }
}

void Camera(TWorld& w) {
  TMatchState& m = w.Match;
  TServices& s = w.Services;
  const float width = float(s.FrontEnd->ScreenWidth()), height = float(s.FrontEnd->ScreenHeight());
  const float scaleX = s.FrontEnd->ScaleX(), scaleY = s.FrontEnd->ScaleY();

  const float shake = m.CameraShake;
  m.CameraX += float((s.Random().Uniform() * shake - shake / 2) * m.ZoomX);
  m.CameraY += float((s.Random().Uniform() * shake - shake / 2) * m.ZoomY);
  m.CameraShake = std::max(0.0f, shake - (shake / 6 + 2));
  m.PrevCameraX = m.CameraX;
  m.PrevCameraY = m.CameraY;
  m.ViewCentreX = m.ViewCentreY = 0;

  TPlayer* p = LocalPlayer(w);
  if (!p) {
    m.CameraTargetX += float(s.Input->MouseDX()) * m.ZoomX;
    m.CameraTargetY += float(s.Input->MouseDY()) * m.ZoomY;
    const float k = m.LocalSlot == -1 ? 1.0f : 4.0f;
    m.CameraX += (m.CameraTargetX - m.CameraX) / k;
    m.CameraY += (m.CameraTargetY - m.CameraY) / k;
    return;
  }
  if (p->Dead) {
    p->X = std::clamp(p->X + float(s.Input->MouseDX()), 320.0f, 3776.0f);
    p->Y = std::clamp(p->Y + float(s.Input->MouseDY()), 240.0f, 3856.0f);
    p->AimX = width / 2;
    p->AimY = height / 2;
  }
  m.CameraTargetX = p->X * m.ZoomX + p->AimX - width;
  m.CameraTargetY = p->Y * m.ZoomY + p->AimY - height;
  m.CameraX += p->X * (m.ZoomX - scaleX * m.ViewZoom);
  m.CameraY += p->Y * (m.ZoomY - scaleY * m.ViewZoom);
  const bool offScreen = p->AimX < 0 || p->AimY < 0 || p->AimX > width || p->AimY > height;
  const float d = Distance(320.0f, 240.0f, p->AimX / scaleX, p->AimY / scaleY);
  if (offScreen && d > 700) {
    const double clock = w.GameClock();
    m.CameraX += float(std::sin(clock * 30.33333) * (d - 700) * 20 * scaleX / 700);
    m.CameraY += float(std::cos(clock * 35.3133) * (d - 700) * 20 * scaleY / 700);
  }
  m.CameraX += p->VelX * m.ZoomX;
  m.CameraY += p->VelY * m.ZoomY;
  if (p->Dead) {
    m.CameraTargetX = std::clamp(m.CameraTargetX, 32 * m.ZoomX, std::max(32 * m.ZoomX, 4064 * m.ZoomX - width));
    m.CameraTargetY = std::clamp(m.CameraTargetY, 32 * m.ZoomY, std::max(32 * m.ZoomY, 4064 * m.ZoomY - height));
  }
  m.CameraX += (m.CameraTargetX - m.CameraX) / 4;
  m.CameraY += (m.CameraTargetY - m.CameraY) / 4;
  m.ViewCentreX = (p->X + p->AimX) * m.ZoomX / 2 - width / 2;
  m.ViewCentreY = (p->Y + p->AimY) * m.ZoomY / 2 - height / 2;
}

void Sky(TWorld& w) {
  TMatchState& m = w.Match;
  const double t = double(w.Services.Clock->TickCount());
  const float width = float(w.Services.FrontEnd->ScreenWidth()), height = float(w.Services.FrontEnd->ScreenHeight());
  const float zoom = m.Zoom != 0 ? m.Zoom : 1.0f;
  m.SkyOffsetX = float((Trunc(t / 40000 * 640 * w.Map.SkyVelocityX) % 640) / 640.0 +
                       m.CameraX / zoom * w.Map.SkyCamSensit / width);
  m.SkyOffsetY = float((Trunc(t / 40000 * 640 * w.Map.SkyVelocityY) % 640) / 640.0 +
                       m.CameraY / zoom * w.Map.SkyCamSensit / height);
}

void Rain(TWorld& w, float prevX, float prevY) {
  TMatchState& m = w.Match;
  const float scaleX = w.Services.FrontEnd->ScaleX(), scaleY = w.Services.FrontEnd->ScaleY();
  std::erase_if(m.RainDrops, [](const TRainDrop& d) { return d.Fall <= -20.2f; });
  const float dx = std::clamp((m.CameraX - prevX) / scaleX * 15, -1000.0f, 1000.0f);
  const float dy = std::clamp((m.CameraY - prevY) / scaleY * 15, -1000.0f, 1000.0f);
  for (auto& d : m.RainDrops) {
    d.EndX = d.X - dx;
    d.EndY = d.Y - dy;
    d.Fall -= 2;
  }
}

void LoopSounds(TWorld& w) {
  TMatchState& m = w.Match;
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    TLoopSound& loop = m.LoopSounds[size_t(i)];
    if (loop.Channel < 0 || loop.Ticks < 0) continue;
    if (--loop.Ticks >= 0) continue;
    if (i == m.LocalSlot && Connected(w)) {
      TCodeConverter c;
      w.Services.Net->SendDatagram(c.PackInt16(6) + c.PackInt16(m.MyId) + c.PackSingle(0) + c.PackSingle(0) +
                                   c.PackInt16(0) + c.PackInt16(0) + c.PackSingle(0) + c.PackSingle(0));
    }
    StopLoopSound(w, loop, i);
  }
}

}  // namespace

int32_t FindPlayerSlot(const TWorld& w, int32_t id) {
  if (id < 0) return -1;
  for (int32_t i = 0; i < kMaxPlayers; ++i)
    if (w.Match.PlayerList[size_t(i)].Id == id) return i;
  return -1;
}

bool GivePickup(TWorld& w, int32_t slot, int32_t type) {
  if (!ValidSlot(slot)) return false;
  TPlayer& p = w.Match.Players[size_t(slot)];
  if (type == 0) {
    if (p.Health >= 100) return false;
    p.Health = int8_t(std::min(100, p.Health + 25));
    return true;
  }
  if (type < 1 || type > 6) return false;
  TWeaponSlot& ws = p.WeaponSlots[size_t(type)];
  const int32_t most = WeaponMaxAmmo(uint32_t(type));
  if (ws.Reserve >= most) return false;
  ws.Owned = 1;
  ws.Reserve = std::min(most, ws.Reserve + 4 * WeaponClipSize(uint32_t(type)));
  return true;
}

void GameTick(TWorld& w) {
  TMatchState& m = w.Match;
  TServices& s = w.Services;
  const std::string playerName = s.FrontEnd->PlayerName();

  if (w.Recording && playerName != m.LastPlayerName && ValidSlot(m.LocalSlot))
    RecordPlayerName(w, m.LocalSlot, playerName, false, false);
  if (const TPlayer* p = LocalPlayer(w)) m.MySkin = p->Skin;
  m.LastPlayerName = playerName;

  if (w.PlayingBack && !PlayBackTick(w)) s.FrontEnd->LeaveGame();

  if (++m.StateSendCounter > 14) m.StateSendCounter = 0;
  if (++m.InfoSendCounter > 80) m.InfoSendCounter = 0;
  if (++m.AimSendCounter > 4) m.AimSendCounter = 0;

  Trim(w.ChatFeed, 8);
  Trim(w.KillFeed, 3);
  Trim(w.HistoryFeed, 20);

  if (w.Map.Storm && w.GameClockTenths % (160 + s.Random().Below(10)) == 0) {
    m.FlashBrightness += 24;
    if (m.FlashBrightness > 255) m.FlashBrightness = 0;
    m.FlashOffset = s.Random().Below(15);
  }

  if (m.NoctoOn) {
    if (--m.NoctoBattery < 0) {
      m.NoctoBattery = 0;
      m.NoctoOn = false;
      StopSoundById(w, 51);
    }
  } else {
    m.NoctoBattery = std::min(800, m.NoctoBattery + 1);
  }

  m.DamageFlash = std::max(0, m.DamageFlash - 4);
  if (m.MenuCloseDelay > 0) --m.MenuCloseDelay;
  m.FlashBrightness = std::max(0, m.FlashBrightness - 4);

  if (s.FrontEnd->ChatOpen()) {
    if (TPlayer* p = LocalPlayer(w)) p->Moving = 0;
    if (++m.ChatOpenTicks > 400) {
      s.FrontEnd->CloseChatLine();
      m.InfoSendCounter = 79;
    }
  }

  if (w.Map.Storm)
    for (int32_t n = 0; n < 30; ++n) {
      TRainDrop d;
      d.X = float(s.Random().Below(15001) - 7500);
      d.Y = float(s.Random().Below(15001) - 7500);
      d.EndX = d.X;
      d.EndY = d.Y;
      d.Fall = -0.1f;
      m.RainDrops.push_back(d);
    }

  if (w.LocalGame) {
    w.AwaitingWelcome = false;
  } else if (w.AwaitingWelcome) {
    m.CentreText = "Waiting for connection...";
    m.CentreTicks = 2;
  }

  Age(w.ChatFeed);
  Age(w.KillFeed);

  UpdateParticles(w);

  if (w.GameType == 1 || w.GameType == 2) {
    m.RedTotal = RedTeamScore(w);
    m.BlueTotal = BlueTeamScore(w);
  }

  if (w.LocalGame && !m.MatchOver) {
    std::string winner;
    if (GetWinnerText(w, winner)) MatchEnd(w, winner);
  }

  if (m.CentreTicks > 0) --m.CentreTicks;
  if (m.AnnouncerTicks > 0) --m.AnnouncerTicks;
  if (m.NoticeTicks > 0) --m.NoticeTicks;

  if (m.MatchOver && m.CentreTicks <= 120) {
    m.CentreText = Line(w, 78) + " " + std::to_string(m.CentreTicks / 40) + " sec.";
    m.MyFrags = 0;
  }
  if (m.MatchOver && m.CentreTicks == 0 && !NextMap(w)) return;

  if (!m.MatchOver) Pickups(w);
  Zoom(w);
  if ((m.MutatorFlags & (mutInstaGib | mutKnifeEncounter)))
    if (TPlayer* p = LocalPlayer(w)) p->BonusMeter = 0;
  if (!w.LocalGame) SendMoveKeys(w);
  if (w.LocalGame) FlagReturns(w);

  Players(w);

  if (w.Recording) {
    if (w.GameType == 2) {
      RecordFlag(w, 0);
      RecordFlag(w, 1);
    }
    RecordEndOfTick(w);
  }

  if ((m.MutatorFlags & mutLastManStanding) && m.LmsRestartTicks >= 0) {
    if (--m.LmsRestartTicks == 0)
      if (TPlayer* p = LocalPlayer(w)) {
        p->Dead = 1;
        SpawnPlayer(w, *p, m.LocalSlot, true);
      }
  }

  if (w.LocalGame)
    for (auto& pu : w.Map.PowerUps) {
      if (pu.Present) continue;
      if (pu.RespawnTimer > 0) --pu.RespawnTimer;
      if (pu.RespawnTimer <= 0) pu.Present = 1;
    }

  if (w.GameType == 2) {
    UpdateFlag(w, m.Flags[0]);
    UpdateFlag(w, m.Flags[1]);
  }

  // Free slots too: one that ended in this tick lets go of its flight sound.
  for (auto& shots : m.Projectiles)
    for (auto& p : shots) UpdateProjectile(w, p);

  Camera(w);
  const float prevX = m.PrevCameraX, prevY = m.PrevCameraY;
  m.SwayVelocity = (m.SwayVelocity - m.SwayAngle * 0.25f) * 0.9f;
  m.SwayAngle = std::clamp((m.CameraX - prevX) / 25 + m.SwayAngle + m.SwayVelocity, -6.0f, 6.0f);
  Sky(w);
  Rain(w, prevX, prevY);
  LoopSounds(w);

  if (w.Map.AmbientColor != 0xFFFFFF) {
    for (int32_t i = 0; i < std::min(w.Map.MapLightCount, kMaxMapLights); ++i) {
      const TMapLight& l = w.Map.MapLights[size_t(i)];
      s.Render->AddLight(m.NoctoOn ? l.Nocto : l.Normal, 1.0f, float(l.X) - m.CameraX / m.ZoomX,
                         float(l.Y) - m.CameraY / m.ZoomY);
    }
    s.Render->RenderLightMap(m.NoctoOn);
  }
}

void RunMatchTick(TWorld& w) {
  if (w.InGame && (!w.MapReadyWait || w.LocalGame)) GameTick(w);
  AdvanceGameClock(w);
  RefreshSoundChannels(w);
}
