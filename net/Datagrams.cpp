// The reader of the game datagrams: one frame each, the fast-changing state
// of the other players.
#include "net/NetGameImpl.h"
#include "world/Messages.h"
#include "world/NetApply.h"
#include "world/World.h"

void TNetGame::UDPClientData(std::string_view datagram) {
  Impl& n = *impl_;
  ++n.Stats.Datagrams;
  uint64_t rejected = 0;
  net::ForEachDatagramFrame(datagram, rejected, [&n](std::string_view payload) {
    // Outside a network session nothing is acted on.
    if (!n.W.InGame || n.W.LocalGame) return true;
    return n.HandleDatagramMessage(payload);
  });
  n.DatagramRejected += rejected;
  n.Stats.RejectedMarks = n.Scanner.Rejected() + n.DatagramRejected;
}

bool TNetGame::Impl::HandleDatagramMessage(std::string_view payload) {
  TWorld& w = W;
  net::TFieldReader f(payload);
  const int32_t code = f.I16();
  if (!f.Ok()) return true;
  bool readable = true;
  const auto done = [&](bool applied) {
    if (!f.Ok()) {
      Refuse("datagram", code, f.Problem());
      // The player sees that the state of the others may be stale.
      w.ChatFeed.Add(kConnectionProblem, kConnectionProblemColour);
      w.HistoryFeed.Add(kConnectionProblem, kConnectionProblemColour);
      readable = false;
    } else if (!applied) {
      Refuse("datagram", code, "a value is out of range");
    }
  };

  switch (code) {
    case msgPlayerState: {
      TPlayerStateMsg s;
      s.Id = f.I16();
      s.X = f.Float();
      s.Y = f.Float();
      s.Moving = f.Bool();
      s.VelX = float(f.Fixed());
      s.VelY = float(f.Fixed());
      s.Dead = f.Bool();
      s.Health = f.I16();
      s.Armour = f.I16();
      done(!f.Ok() || ApplyPlayerState(w, s));
      break;
    }
    case msgShot: {
      const int32_t id = f.I16();
      const float x = f.Float(), y = f.Float();
      const int32_t shot = f.I16(), kind = f.I16();
      const float angle = f.Float(), seed = f.Float();
      done(!f.Ok() || ApplyShot(w, id, x, y, shot, kind, angle, seed));
      break;
    }
    case msgPlayerInfo: {
      const int32_t id = f.I16();
      const std::string name = f.Text();
      const int32_t team = f.I16(), frags = f.I16(), skin = f.I16(), weapon = f.I16();
      const bool typing = f.Bool();
      done(!f.Ok() || ApplyPlayerInfo(w, id, name, team, frags, skin, weapon, typing, Front.SkinCount()));
      break;
    }
    case msgRopeState: {
      const int32_t id = f.I16();
      const bool out = f.Bool();
      const float x = f.Float(), y = f.Float();
      done(!f.Ok() || ApplyRopeState(w, id, out, x, y));
      break;
    }
    case msgRopePull: {
      const int32_t id = f.I16();
      const bool sliding = f.Bool();
      done(!f.Ok() || ApplyRopePull(w, id, sliding));
      break;
    }
    case msgAim: {
      const int32_t id = f.I16();
      const double angle = f.Fixed();
      done(!f.Ok() || ApplyAim(w, id, angle));
      break;
    }
    case msgMoveKeys: {
      const int32_t id = f.I16();
      const uint8_t keys = f.U8();
      done(!f.Ok() || ApplyMoveKeys(w, id, keys));
      break;
    }
    case msgJump: {
      const int32_t id = f.I16();
      const uint8_t dash = f.U8();
      done(!f.Ok() || ApplyJump(w, id, dash));
      break;
    }
    default:
      break;
  }
  return readable;
}
