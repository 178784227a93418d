#include "world/Ragdoll.h"

#include <array>
#include <cmath>

#include "platform/base/Numbers.h"
#include "world/Codec.h"
#include "world/Collision.h"
#include "world/Geometry.h"
#include "world/Particles.h"
#include "world/Replay.h"
#include "world/Sound.h"
#include "world/World.h"

namespace {

constexpr int32_t msgPlayerDied = 11;
constexpr int32_t kRagdollTraceStep = 16;

bool IsPoint(int32_t i) { return i >= 0 && i < kRagdollPoints; }

// The body at rest: offsets along the backward (b) and sideways (s) axes
// from the point of death, and the links each point stores.
struct TBodyPoint {
  float Back, Side;
  std::array<int32_t, 2> Links;
};
constexpr std::array<TBodyPoint, kRagdollPoints> kBody{{
    {0, 0, {1, -1}},
    {7.5f, 0, {-1, -1}},
    {8.5f, -17.5f, {1, 3}},
    {8.5f, -30, {-1, -1}},
    {8.5f, 17.5f, {1, 5}},
    {8.5f, 30, {-1, -1}},
    {25, 0, {1, -1}},
    {30, -15, {6, 8}},
    {30, -40, {-1, -1}},
    {30, 15, {6, 10}},
    {30, 40, {-1, -1}},
}};

struct TJointLimit {
  int32_t A, B, Joint;
  float Minimum, Maximum;
};
constexpr std::array<TJointLimit, 11> kJointLimits{{
    {6, 8, 7, 110, 180},  // knees
    {6, 10, 9, 110, 180},
    {7, 9, 6, 60, 120},  // hips
    {1, 7, 6, 60, 120},
    {1, 9, 6, 60, 120},
    {2, 4, 1, 60, 120},  // shoulders
    {0, 4, 1, 80, 180},
    {0, 2, 1, 80, 180},
    {0, 6, 1, 170, 180},  // the spine stays nearly straight
    {1, 3, 2, 110, 180},  // elbows
    {1, 5, 4, 110, 180},
}};

// Moves a point and its velocity alike by amount along the angle.
void Shift(TRagdollPoint& p, double amount, float angle) {
  const double dx = amount * SinDeg(angle), dy = amount * CosDeg(angle);
  p.VelX = float(p.VelX + dx);
  p.VelY = float(p.VelY + dy);
  p.X = float(p.X + dx);
  p.Y = float(p.Y + dy);
}

float Speed(float vx, float vy) { return Distance(0, 0, vx, vy); }

// Keeps a trace within a bounded number of steps whatever the body went
// through.
void BoundVelocity(TRagdollPoint& p) {
  if (!std::isfinite(p.VelX) || !std::isfinite(p.VelY)) p.VelX = p.VelY = 0;
  const float v = Speed(p.VelX, p.VelY);
  if (v > kRagdollMaxSpeed) {
    p.VelX = float(double(p.VelX) * kRagdollMaxSpeed / v);
    p.VelY = float(double(p.VelY) * kRagdollMaxSpeed / v);
  }
}

void Bleed(TWorld& w, const TRagdollPoint& p) {
  TRandom& rnd = w.Services.Random();
  if (rnd.Below(1100) >= 20) return;
  if (Speed(p.VelX, p.VelY) > 6) {
    const float a = float(PointAngle(0, 0, p.VelX, p.VelY) + (rnd.Uniform() * 10 - 5));
    const float x = float(p.X - 20 * SinDeg(a)), y = float(p.Y - 20 * CosDeg(a));
    AddParticle(w, x, y, p.VelX, p.VelY, 10 + rnd.Below(10), 6);
  } else {
    const float vx = float(rnd.Uniform() * 4 - 2);
    const float vy = float(rnd.Uniform() * 4 - 2);
    AddParticle(w, p.X, p.Y, vx, vy, 10 + rnd.Below(10), 22);
  }
}

// The point's move this tick: a bounce off whatever it meets, and a limb
// torn off by a hard impact.
void MovePoint(TWorld& w, TRagdollPoint& p) {
  TFloatPoint hit;
  int32_t hitPlayer = -1;
  float surface = 0;
  if (!TraceSegment(w, -1, hit, hitPlayer, p.X, p.Y, p.X + p.VelX, p.Y + p.VelY, surface,
                    float(kRagdollTraceStep))) {
    p.X += p.VelX;
    p.Y += p.VelY;
    return;
  }
  const float against = PointAngle(p.VelX, p.VelY, 0, 0);  // opposite to the motion
  const float r = float(Speed(p.VelX, p.VelY) * CosDeg(AngleDiff(surface, against)));
  if (r > kRagdollTearSpeed) {
    TRandom& rnd = w.Services.Random();
    const int32_t sound = 63 + rnd.Below(3);
    const float factor = float(0.2 + rnd.Uniform() * 0.4);
    PlaySoundAt(w, sound, Trunc(p.X), Trunc(p.Y), factor, w.Match.WorldSoundOwner);
    p.Link = {-1, -1, -1, -1};
  }
  p.VelX = float(p.VelX + 2.0 * r * SinDeg(surface));
  p.VelY = float(p.VelY + 2.0 * r * CosDeg(surface));
  p.X = hit.X + p.VelX;
  p.Y = hit.Y + p.VelY;
}

// Living players shove the point out to the push radius.
void PushByPlayers(TWorld& w, TRagdollPoint& p, int32_t slot) {
  for (int32_t i = 0; i < kMaxPlayers; ++i) {
    if (i == slot || w.Match.PlayerList[size_t(i)].Id == -1) continue;
    const TPlayer& o = w.Match.Players[size_t(i)];
    if (o.Dead) continue;
    if (!(std::fabs(o.X - p.X) < kRagdollPushRadius && std::fabs(o.Y - p.Y) < kRagdollPushRadius)) continue;
    const float d = Distance(o.X, o.Y, p.X, p.Y);
    if (!(d < kRagdollPushRadius)) continue;
    const double push = kRagdollPushRadius - d;
    const double dx = push * SinDeg(PointAngle(o.X, o.Y, p.X, p.Y));
    p.VelX = float(p.VelX + dx);
    p.X = float(p.X + dx);
    const double dy = push * CosDeg(PointAngle(o.X, o.Y, p.X, p.Y));
    p.VelY = float(p.VelY + dy);
    p.Y = float(p.Y + dy);
  }
}

void DropCarriedFlags(TWorld& w, int32_t slot) {
  if (slot < 0 || slot >= kMaxPlayers) return;
  const int32_t id = w.Match.PlayerList[size_t(slot)].Id;
  if (id == -1) return;  // a free flag has carrier -1 too
  struct TDrop {
    int32_t Flag, Line, Announcer;
  };
  for (const TDrop d : {TDrop{0, 51, 4}, TDrop{1, 52, 5}}) {
    TFlag& flag = w.Match.Flags[size_t(d.Flag)];
    if (flag.Carrier != id) continue;
    flag.Carrier = -1;  // the flag stays where it fell
    w.Match.CentreText = w.Services.Language->Line(d.Line);
    w.Match.CentreTicks = 120;
    RecordCentreMessage(w);
    PlayAnnouncer(w, d.Announcer);
  }
}

void DeathMoment(TWorld& w, TPlayer& p, float velX, float velY) {
  TRandom& rnd = w.Services.Random();
  const int32_t x = Trunc(p.X), y = Trunc(p.Y);
  PlaySoundAt(w, 48 + rnd.Below(3), x, y, 1.0f, w.Match.WorldSoundOwner);
  InitRagdoll(w, p, p.X, p.Y, PointAngle(0, 0, velX, velY), 2 * velX, 2 * velY);
  PlaySoundAt(w, 16, x, y, float(0.5 + rnd.Uniform() * 0.5), w.Match.WorldSoundOwner);

  AddParticle(w, p.X, p.Y, 0, 0, 600, 12);
  for (int32_t i = 0; i < 30; ++i) {
    const int32_t kind = rnd.Uniform() < 0.5 ? 6 : 4 + rnd.Below(3);
    const int32_t life = 20 + rnd.Below(20);
    const double rx = rnd.Uniform() * 6 + 1;
    const double ax = rnd.Uniform() * 360;
    const double ry = rnd.Uniform() * 6 + 1;
    const double ay = rnd.Uniform() * 360;
    AddParticle(w, p.X, p.Y, float(rx * SinDeg(ax)), float(ry * CosDeg(ay)), life, kind);
  }

  w.Match.InfoSendCounter = 79;  // player info goes out on the next tick
  if (w.Services.Net->Connected()) {
    const TCodeConverter c;
    w.Services.Net->Queue(c.PackInt16(msgPlayerDied) + c.PackInt16(w.Match.MyId) + c.PackInt16(x) + c.PackInt16(y));
  }
  p.WasDead = p.Dead;
}

}  // namespace

void InitRagdoll(TWorld& w, TPlayer& player, float X, float Y, float Angle, float VelX, float VelY) {
  if (!std::isfinite(Angle)) Angle = 0;
  if (!std::isfinite(VelX) || !std::isfinite(VelY)) VelX = VelY = 0;
  TRandom& rnd = w.Services.Random();
  const float bx = float(SinDeg(Angle + 180.0)), by = float(CosDeg(Angle + 180.0));
  const float sx = float(SinDeg(Angle + 270.0)), sy = float(CosDeg(Angle + 270.0));
  std::array<float, kRagdollPoints> ox{}, oy{};
  for (int32_t i = 0; i < kRagdollPoints; ++i) {
    ox[size_t(i)] = kBody[size_t(i)].Back * bx + kBody[size_t(i)].Side * sx;
    oy[size_t(i)] = kBody[size_t(i)].Back * by + kBody[size_t(i)].Side * sy;
  }
  for (int32_t i = 0; i < kRagdollPoints; ++i) {
    TRagdollPoint& p = player.Ragdoll[size_t(i)];
    p.Link = {-1, -1, -1, -1};
    p.RestLength = {0, 0, 0, 0};
    for (size_t k = 0; k < kBody[size_t(i)].Links.size(); ++k) {
      const int32_t l = kBody[size_t(i)].Links[k];
      p.Link[k] = l;
      if (l >= 0) p.RestLength[k] = Distance(ox[size_t(i)], oy[size_t(i)], ox[size_t(l)], oy[size_t(l)]);
    }
    // Head, neck and hips lag behind; hands and feet fly furthest.
    double kickX = 0, kickY = 0;
    switch (i) {
      case 0: case 1: case 6:
        kickX = kickY = -16;
        break;
      case 3: case 5: case 8: case 10:
        kickX = 8 + rnd.Uniform() * 4;
        kickY = 8 + rnd.Uniform() * 4;
        break;
      default:
        kickX = 4 + rnd.Uniform() * 4;
        kickY = 4 + rnd.Uniform() * 4;
        break;
    }
    p.VelX = float(VelX + kickX * bx);
    p.VelY = float(VelY + kickY * by);
    p.X = X + ox[size_t(i)] / 10000;
    p.Y = Y + oy[size_t(i)] / 10000;
  }
}

bool RagdollPointsLinked(const TPlayer& player, int32_t a, int32_t b) {
  if (!IsPoint(a) || !IsPoint(b)) return false;
  for (int32_t l : player.Ragdoll[size_t(a)].Link)
    if (l == b) return true;
  for (int32_t l : player.Ragdoll[size_t(b)].Link)
    if (l == a) return true;
  return false;
}

void ConstrainRagdollAngle(TPlayer& player, int32_t a, int32_t b, int32_t joint, float maximum, float minimum) {
  if (!RagdollPointsLinked(player, a, joint) || !RagdollPointsLinked(player, b, joint)) return;
  TRagdollPoint& pa = player.Ragdoll[size_t(a)];
  TRagdollPoint& pb = player.Ragdoll[size_t(b)];
  const TRagdollPoint& pj = player.Ragdoll[size_t(joint)];
  auto bend = [&] { return AngleDiff(PointAngle(pj.X, pj.Y, pa.X, pa.Y), PointAngle(pj.X, pj.Y, pb.X, pb.Y)); };
  float g = bend();
  if (g < minimum) {
    // Too sharp: the ends are pushed apart.
    const double u = std::fabs(double(minimum) / 150 - double(g) / 150);
    const float t = PointAngle(pa.X, pa.Y, pb.X, pb.Y);
    Shift(pa, -u, t);
    Shift(pb, u, t);
    g = bend();  // only a push moves the ends
  }
  if (g > maximum) {
    const double u = std::fabs(double(maximum) / 150 - double(g) / 150);
    const float t = PointAngle(pa.X, pa.Y, pb.X, pb.Y);
    Shift(pa, u, t);
    Shift(pb, -u, t);
  }
}

void ConstrainRagdollStick(TPlayer& player, int32_t a, int32_t b, float rest) {
  if (!IsPoint(a) || !IsPoint(b)) return;
  TRagdollPoint& pa = player.Ragdoll[size_t(a)];
  TRagdollPoint& pb = player.Ragdoll[size_t(b)];
  const float c = Distance(pa.X, pa.Y, pb.X, pb.Y);
  if (c == rest) return;
  const double half = (double(c) - rest) / 2;
  const float t = PointAngle(pa.X, pa.Y, pb.X, pb.Y);
  Shift(pa, half, t);
  Shift(pb, -half, t);
}

void RagdollStep(TWorld& w, TPlayer& player, int32_t Slot) {
  for (int32_t i = 0; i < kRagdollPoints; ++i) {
    TRagdollPoint& p = player.Ragdoll[size_t(i)];
    p.VelX *= 0.95f;
    p.VelY *= 0.95f;
    BoundVelocity(p);
    Bleed(w, p);
    MovePoint(w, p);
    PushByPlayers(w, p, Slot);
    for (const TJointLimit& j : kJointLimits) ConstrainRagdollAngle(player, j.A, j.B, j.Joint, j.Maximum, j.Minimum);
    for (size_t k = 0; k < p.Link.size(); ++k) ConstrainRagdollStick(player, i, p.Link[k], p.RestLength[k]);
  }
}

void UpdateDeadPlayer(TWorld& w, TPlayer& player, bool Controlled, bool, int32_t Slot) {
  // The velocity at death tosses the body; the corpse itself stands still.
  const float velX = player.VelX, velY = player.VelY;
  player.VelX = player.VelY = 0;
  RagdollStep(w, player, Slot);
  if (w.LocalGame) DropCarriedFlags(w, Slot);
  if (Controlled) {
    if (player.RespawnDelay > 0) --player.RespawnDelay;
    if (player.Dead != player.WasDead) DeathMoment(w, player, velX, velY);
  }
}
