// The reader of the game stream: frames off the TCP bytes, each message's
// fields read from its own payload only, then applied to the world.
#include <array>

#include "net/NetGameImpl.h"
#include "platform/os/Paths.h"
#include "world/Messages.h"
#include "world/NetApply.h"
#include "world/World.h"

namespace {

constexpr int32_t kNameLength = 23;

// Before the welcome only these speak.
bool BeforeWelcome(int32_t code) {
  return code == msgWelcome || code == msgServerClosing || code == msgDataCheck || code == msgPlayerJoined;
}

}  // namespace

void TNetGame::Impl::ReadStream(std::string_view bytes) {
  ReadEnded = false;
  Scanner.Append(bytes);
  std::string_view payload;
  while (!ReadEnded && Scanner.Next(payload)) {
    ++Stats.Frames;
    HandleStreamMessage(payload);
  }
  Stats.RejectedMarks = Scanner.Rejected() + DatagramRejected;
  if (ReadEnded) Scanner.Clear();
}

void TNetGame::Impl::HandleStreamMessage(std::string_view payload) {
  TWorld& w = W;
  net::TFieldReader f(payload);
  const int32_t code = f.I16();
  if (!f.Ok()) return;
  if (!w.InGame && !BeforeWelcome(code)) return;

  // Reads the fields, then applies them when they were all there.
  const auto refuse = [&](const char* why) { Refuse("stream", code, why); };
  const auto bad = [&]() {
    if (f.Ok()) return false;
    refuse(f.Problem());
    return true;
  };
  const auto check = [&](bool applied) {
    if (!applied) refuse("a value is out of range");
  };

  switch (code) {
    case msgDataCheck: {
      const int32_t grid = f.I32(), collision = f.I32(), ini = f.I32();
      if (bad()) return;
      if (MapDataMatches(w, grid, collision, ini)) {
        Front.ResetFontScale();
        w.MapReadyWait = false;
        return;
      }
      EndSession();
      Front.SetJoinStatus(kDataMismatch);
      JoinState.DataMismatch = true;
      return;
    }
    case msgPlayerJoined: {
      const int32_t id = f.I16();
      const std::string name = f.Text();
      if (!bad()) check(ApplyPlayerJoined(w, id, name));
      return;
    }
    case msgKillNotice: {
      const std::string killer = f.Text(), victim = f.Text();
      const int32_t kind = f.I16(), weapon = f.I16();
      if (!bad()) ApplyKillNotice(w, killer, victim, kind, weapon);
      return;
    }
    case msgWelcome: {
      TWelcome m;
      m.Id = f.I16();
      m.GameType = f.I16();
      m.Team1Count = f.I16();
      m.Team0Count = f.I16();
      f.I16();  // not used
      m.RedX = f.I16();
      m.RedY = f.I16();
      m.RedCarrier = f.I16();
      m.BlueX = f.I16();
      m.BlueY = f.I16();
      m.BlueCarrier = f.I16();
      if (!bad()) check(ApplyWelcome(w, m, Front.PreferredTeam()));
      return;
    }
    case msgPlayerLeft: {
      const int32_t id = f.I16();
      if (!bad()) ApplyPlayerLeft(w, id);
      return;
    }
    case msgServerClosing:
      // The tick then finds the connection gone and leaves the game.
      Client.Close();
      ReadEnded = true;
      return;
    case msgChat: {
      const std::string name = f.Text(), text = f.Text();
      if (!bad()) ApplyChat(w, name, text);
      return;
    }
    case msgKill: {
      const int32_t killer = f.I16(), victim = f.I16();
      if (!bad()) check(ApplyKill(w, killer, victim));
      return;
    }
    case msgMatchEnd: {
      const std::string result = f.Text(), next = f.Text();
      if (bad()) return;
      if (!ApplyMatchEnd(w, result, next)) refuse("the next map's name is not a plain name");
      return;
    }
    case msgPickupState: {
      const int32_t index = f.I16(), type = f.I16();
      const bool present = f.Bool();
      if (!bad()) check(ApplyPickupState(w, index, type, present));
      return;
    }
    case msgPickupTouched: {
      const int32_t index = f.I16(), type = f.I16();
      if (!bad()) check(ApplyPickupTouched(w, index, type));
      return;
    }
    case msgPlayerDied: {
      const int32_t id = f.I16(), x = f.I16(), y = f.I16();
      if (!bad()) check(ApplyPlayerDied(w, id, x, y));
      return;
    }
    case msgKicked:
      Front.SetJoinStatus(w.Services.Language->Line(48));
      EndSession();
      Front.ResetFontScale();
      return;
    case msgImpact: {
      const int32_t owner = f.I16(), shot = f.I16();
      const float x = f.Float(), y = f.Float();
      if (!bad()) check(ApplyImpact(w, owner, shot, x, y));
      return;
    }
    case msgFlagTaken: {
      const int32_t id = f.I16(), flag = f.I16();
      if (!bad()) check(ApplyFlagTaken(w, id, flag));
      return;
    }
    case msgFlagDropped: {
      const int32_t flag = f.I16(), x = f.I16(), y = f.I16();
      if (!bad()) ApplyFlagDropped(w, flag, x, y);
      return;
    }
    case msgFlagReturned: {
      const int32_t flag = f.I16();
      if (!bad()) ApplyFlagReturned(w, flag);
      return;
    }
    case msgFlagCaptured: {
      const int32_t id = f.I16(), flag = f.I16();
      if (!bad()) ApplyFlagCaptured(w, id, flag);
      return;
    }
    case msgTeamChat: {
      const int32_t team = f.I16();
      const std::string name = f.Text(), text = f.Text();
      if (!bad()) ApplyTeamChat(w, team, name, text);
      return;
    }
    case msgFlagRestored: {
      const int32_t flag = f.I16();
      if (!bad()) ApplyFlagRestored(w, flag);
      return;
    }
    case msgAdminSay: {
      const std::string name = f.Text(), text = f.Text();
      if (!bad()) ApplyAdminSay(w, name, text);
      return;
    }
    case msgHit: {
      const int32_t victim = f.I16(), attacker = f.I16(), weapon = f.I16(), damage = f.I16();
      if (!bad()) check(ApplyHit(w, victim, attacker, weapon, damage));
      return;
    }
    case msgPing: {
      const int32_t id = f.I16();
      if (!bad()) ApplyPing(w, id);
      return;
    }
    case msgPlayerPing: {
      const int32_t id = f.I16(), ping = f.I16();
      if (!bad()) check(ApplyPlayerPing(w, id, ping));
      return;
    }
    case msgKillSound: {
      const int32_t id = f.I16();
      if (!bad()) ApplyKillSound(w, id);
      return;
    }
    case msgMatchStart: {
      std::array<std::string, 4> lines;
      for (std::string& l : lines) l = f.Text();
      const int32_t bits = f.I16();
      if (!bad()) ApplyMatchStart(w, lines, bits);
      return;
    }
    case msgRespawn:
      ApplyRespawn(w);
      return;
    case msgItemDropped: {
      const int32_t id = f.I16(), x = f.I16(), y = f.I16(), type = f.I16();
      f.I16();  // the ammunition is not used
      if (!bad()) check(ApplyItemDropped(w, id, x, y, type));
      return;
    }
    case msgItemRemoved: {
      const int32_t id = f.I16();
      if (!bad()) ApplyItemRemoved(w, id);
      return;
    }
    case msgGiveAmmo: {
      const int32_t weapon = f.I16(), amount = f.I16();
      if (!bad()) check(ApplyGiveAmmo(w, weapon, amount));
      return;
    }
    case msgRadio: {
      const std::string voice = f.Text();
      const int32_t group = f.I16(), item = f.I16(), team = f.I16();
      const std::string name = f.Text();
      if (bad()) return;
      // The voice names a folder.
      if (!os::IsPlainName(voice) || !RadioItemValid(group, item) || team < -1 || team > 1) {
        refuse("a value is out of range");
        return;
      }
      const std::string caption = Front.PlayRadioMessage(voice, group, item);
      check(ApplyRadio(w, group, team, name, caption));
      return;
    }
    case msgRoundResult: {
      const int32_t winner = f.I16();
      if (!bad()) check(ApplyRoundResult(w, winner));
      return;
    }
    case msgSetName: {
      const std::string name = f.Text();
      if (!bad()) Front.SetPlayerName(name.substr(0, size_t(kNameLength)));
      return;
    }
    default:
      // Messages of the client (25, 35, 36, 37), the datagram kinds and
      // unknown codes: nothing to do.
      return;
  }
}
