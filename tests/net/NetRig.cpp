#include "NetRig.h"

#include <sstream>

#include "Wire.h"

NetRig::NetRig(bool recordSends) : w(std::make_unique<TWorld>()) {
  TServices& s = w->Services;
  s.Sound = &sound;
  s.Language = &lines;
  s.FrontEnd = &front;
  s.Input = &input;
  s.Clock = &clock;
  s.RandomOverride = &random;
  clock.tick = 1000;
  net = std::make_unique<TNetGame>(*w, netFront, clock);
  s.Net = recordSends ? static_cast<TNetLink*>(&sends) : &net->Link();
  front.onLeave = [this] {
    w->InGame = false;
    net->LeaveSession();
  };
  netFront.onSetName = [this](const std::string& n) { front.name = n; };
}

NetRig::~NetRig() {
  // The world's services point into the rig.
  w->Services.Net = &NullNetLink();
}

void NetRig::StartSession(int32_t gameType) {
  w->InGame = true;
  w->GameType = gameType;
  TMatchState& m = w->Match;
  m.MyId = 5;
  m.LocalSlot = 0;
  const int32_t ids[] = {5, 7, 9};
  const char* names[] = {"> Tester", "Bob", "Cat"};
  for (int i = 0; i < 3; ++i) {
    m.PlayerList[size_t(i)].Id = ids[i];
    m.PlayerList[size_t(i)].Name = names[i];
    TPlayer& p = m.Players[size_t(i)];
    p.Absent = 0;
    p.Dead = 0;
    p.X = 500.0f + 100.0f * float(i);
    p.Y = 400.0f;
    p.Health = 100;
  }
  if (gameType != 0) {
    w->OwnTeam = 0;
    m.Players[0].Team = 0;
    m.Players[1].Team = 1;
    m.Players[2].Team = 0;
  }
}

namespace {

template <class Lines>
void Feed(std::ostream& o, const char* name, const Lines& lines) {
  o << name << ":";
  for (const auto& l : lines) o << " [" << l << "]";
  o << "\n";
}

}  // namespace

std::string WorldDigest(const NetRig& rig) {
  const TWorld& w = *rig.w;
  const TMatchState& m = w.Match;
  std::ostringstream o;
  o << "session " << w.InGame << w.AwaitingWelcome << w.MapReadyWait << " type " << w.GameType << " own "
    << w.OwnTeam << " id " << m.MyId << " slot " << m.LocalSlot << " frags " << m.MyFrags << " mut "
    << int(m.MutatorFlags) << " over " << m.MatchOver << " lms " << m.LmsRestartTicks << " info "
    << m.InfoSendCounter << "\n";
  for (size_t i = 0; i < m.PlayerList.size(); ++i) {
    const TPlayerListEntry& e = m.PlayerList[i];
    const TPlayer& p = m.Players[i];
    if (e.Id == -1 && p.Absent) continue;
    o << i << " " << e.Id << " " << e.Name << " " << e.Ping << " " << e.Score << " | " << p.X << " " << p.Y << " "
      << p.VelX << " " << p.VelY << " " << int(p.Dead) << int(p.Moving) << " " << int(p.Health) << " " << p.Armour
      << " w" << int(p.Weapon) << " s" << int(p.Skin) << " t" << int(p.Team) << " k" << p.StreakCount << " b"
      << p.BonusMeter << " r" << int(p.RopeOut) << int(p.RopeReturning) << int(p.Sliding) << " " << p.RopeAnchorX
      << " " << p.RopeAnchorY << " a" << p.AimX << " " << p.AimY << " m" << int(p.MoveKeys) << int(p.Dash) << " "
      << p.SpawnProtection << " " << int(p.BotFire);
    for (const TWeaponSlot& ws : p.WeaponSlots) o << " " << int(ws.Owned) << "/" << ws.Reserve;
    for (const TProjectile& s : m.Projectiles[i])
      if (s.StopAtHit) o << " hit" << s.ShotId << "@" << s.HitX << "," << s.HitY;
    o << "\n";
  }
  for (const TFlag& f : m.Flags) o << "flag " << int(f.Team) << " " << f.X << " " << f.Y << " " << f.Carrier << "\n";
  for (const TPowerUpSlot& pu : w.Map.PowerUps) o << pu.Type << "/" << int(pu.Present) << " ";
  o << "\nitems";
  for (const TDroppedItem& d : m.DroppedItems) o << " " << d.Id << "," << d.X << "," << d.Y << "," << d.Kind;
  o << "\ncentre [" << m.CentreText << "] " << m.CentreTicks << " announcer [" << m.AnnouncerText << "] "
    << m.AnnouncerTicks << " notice " << m.NoticeTicks << "\n";
  Feed(o, "notices", m.NoticeLines);
  Feed(o, "chat", w.ChatFeed.Lines);
  Feed(o, "history", w.HistoryFeed.Lines);
  Feed(o, "kills", w.KillFeed.Lines);
  o << "particles " << m.Particles.size() << "\n";
  std::vector<std::string> sounds;
  for (const auto& [c, ch] : rig.sound.channels) sounds.push_back(std::to_string(ch.soundId));
  Feed(o, "sounds", sounds);
  std::vector<std::string> queued, now;
  for (const std::string& p : rig.sends.queued) queued.push_back(ToHex(p));
  for (const std::string& p : rig.sends.sentNow) now.push_back(ToHex(p));
  Feed(o, "queued", queued);
  Feed(o, "now", now);
  Feed(o, "radio", rig.netFront.radio);
  o << "name " << rig.front.name << " status [" << rig.netFront.status << "]\n";
  return o.str();
}
