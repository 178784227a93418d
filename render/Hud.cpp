// The head-up display: everything that sits on the screen rather than in
// the world, drawn over the world layers in a fixed order.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "platform/base/Numbers.h"
#include "render/Colors.h"
#include "render/FrameParts.h"
#include "render/ImageBank.h"
#include "render/Renderer.h"
#include "render/RichText.h"
#include "render/Terrain.h"
#include "world/Flags.h"
#include "world/Geometry.h"
#include "world/Letters.h"
#include "world/WeaponTable.h"
#include "world/World.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kYellow = 0x0000FFFF;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

int32_t I(double v) { return Trunc(v); }

// A rectangle from its left, top, width and height, each edge truncated.
TRect Bounds(double x, double y, double w, double h) { return {I(x), I(y), I(x + w), I(y + h)}; }
TFloatRect FloatBounds(double x, double y, double w, double h) {
  const TRect r = Bounds(x, y, w, h);
  return {float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)};
}

int32_t LineHeight(const TBitmapFont* font) { return font ? font->TextHeight("Wy") : 0; }
int32_t Width(const TBitmapFont* font, std::string_view text) { return font ? font->TextWidth(text) : 0; }
int32_t Height(const TBitmapFont* font, std::string_view text) { return font ? font->TextHeight(text) : 0; }

void Text(TBitmapFont* font, std::string_view text, double x, double y, uint32_t colour) {
  if (font) font->TextOut(text, I(x), I(y), colour);
}

std::string Lang(const TFrame& f, int32_t line) { return f.w.Services.Language->Line(line); }

// The local player's current weapon slot; null for a weapon number with no slot.
const TWeaponSlot* CurrentSlot(const TPlayer& p) {
  return p.Weapon < kWeaponSlots ? &p.WeaponSlots[p.Weapon] : nullptr;
}

uint32_t WithAlpha(int32_t alpha, uint32_t colour) {
  return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (colour & 0xFFFFFFu);
}

void DamageFlash(TFrame& f) {
  const int32_t d = f.m.DamageFlash;
  if (d <= 0) return;
  const float w = f.ViewW, h = f.ViewH;
  f.r.Graph.GradientQuad(nullptr, {0, 0}, {w, 0}, {w, h}, {0, h}, 0, uint32_t(std::min(d, 255)), fxAdd);
}

// The crosshair that follows the cursor: the charge squares of a charged
// weapon, then the weapon's picture.
void Crosshair(TFrame& f) {
  if (f.MenuOpen) return;
  const TPlayer& me = *f.Local;
  const TWeaponSlot* slot = CurrentSlot(me);
  TQuadGraph& g = f.r.Graph;
  if ((me.Weapon == wpnSpa25 || me.Weapon == wpnDeathmakerF4020) && slot && slot->Clip > 0 &&
      me.FireCooldown > me.FireInterval) {
    const double k = 1 - double(me.FireCooldown - me.FireInterval) / 20;
    const double hw = 120 * k * f.ScaleX / 2, hh = 120 * k * f.ScaleY / 2;
    const float l = float(I(f.AimX - hw)), t = float(I(f.AimY - hh));
    const float r = float(I(f.AimX + hw)), b = float(I(f.AimY + hh));
    g.FrameRect({l, t, r, b}, kRed, fxNone);
    g.FrameRect({l + 1, t + 1, r - 1, b - 1}, kRed, fxNone);
  }
  if (me.Dead) return;
  TPatternImage* cross = CrosshairImage(f.r, me.Weapon);
  if (!cross) return;
  const int32_t sx = I(f.C * f.ScaleX * 256), sy = I(f.C * f.ScaleY * 256);
  const int32_t w = cross->PatternWidth() * sx / 256, h = cross->PatternHeight() * sy / 256;
  g.DrawPatternScaledXYWhite(cross, I(f.AimX - w / 2.0), I(f.AimY - h / 2.0), sx, sy, 0, fxBlend);
}

void SniperScope(TFrame& f) {
  const TPlayer& me = *f.Local;
  if (me.Weapon != wpnDeathmakerF4020) return;
  TQuadGraph& g = f.r.Graph;
  const float W = float(g.Width()), H = float(g.Height());
  const bool onScreen = f.AimX >= 0 && f.AimX <= W - 1 && f.AimY >= 0 && f.AimY <= H - 1;
  if (onScreen || me.MoveTimer != 0) {
    Crosshair(f);
    return;
  }
  const TView view = f.r.View();
  const float px = view.X(me.X), py = view.Y(me.Y);
  float cx = (px + f.AimX) / 2, cy = (py + f.AimY) / 2;
  // The centre stays on the edge it would cross; the cursor goes to the
  // point that puts it there.
  auto hold = [&](float& centre, float& cursor, float player, float edge) {
    if (centre < 0) {
      centre = 0;
      cursor = -player;
    } else if (centre > edge) {
      centre = edge;
      cursor = 2 * edge - player;
    } else {
      return;
    }
    f.Result.MoveCursor = true;
  };
  hold(cx, f.AimX, px, W);
  hold(cy, f.AimY, py, H);
  if (f.Result.MoveCursor) {
    f.Result.CursorX = f.AimX;
    f.Result.CursorY = f.AimY;
  }
  TPatternImage* scope = f.r.Assets.Image(imgSniperScope);
  if (!scope) return;
  const double hw = 0.8 * scope->PatternWidth() * f.ScaleX / 2, hh = 0.8 * scope->PatternHeight() * f.ScaleY / 2;
  const TRect s{I(cx - hw), I(cy - hh), I(cx + hw), I(cy + hh)};
  const float l = float(s.Left), t = float(s.Top), r = float(s.Right), b = float(s.Bottom);
  const uint32_t dim = Rgb(63, 63, 63);
  g.FillRect({0, 0, l, H}, dim, dim, fxMultiply);
  g.FillRect({r, 0, W, H}, dim, dim, fxMultiply);
  g.FillRect({l, 0, r, t}, dim, dim, fxMultiply);
  g.FillRect({l, b, r, H}, dim, dim, fxMultiply);
  g.StretchPattern(scope, s, 0xC0C0C0, 0, fxModulateAlpha | fxInvMultiply);
}

void ReloadReadOut(TFrame& f) {
  const TPlayer& me = *f.Local;
  const TWeaponSlot* slot = CurrentSlot(me);
  if (me.Dead || f.w.PlayingBack || f.MenuOpen || !slot) return;
  std::string text;
  uint32_t colour = kWhite;
  if (slot->Reserve > 0 || slot->Clip > 0) {
    // A reload of length 0 has no share to show.
    if (me.FireCooldown >= 0 || me.ReloadLength == 0) return;
    text = std::to_string(I(100 - double(me.FireCooldown) / me.ReloadLength * 100)) + "%";
  } else {
    text = "NO AMMO";
    colour = kRed;
  }
  TBitmapFont* font = f.r.Assets.Counter;
  Text(font, text, f.AimX - Width(font, text) / 2.0, f.AimY + 32 * f.ScaleY - Height(font, text) / 2.0, colour);
}

void BlastFlash(TFrame& f) {
  const int32_t F = std::min(f.m.FlashBrightness, 255);
  if (F <= 0) return;
  const uint32_t m = uint32_t(I(std::min(1.5 * F, 255.0)));
  f.r.Graph.FillRect({0, 0, f.ViewW, f.ViewH}, Rgb(m, m, uint32_t(F)), Rgb(m, m, uint32_t(F / 2)), fxAdd);
}

void SpectatorLines(TFrame& f) {
  if (f.Local || !f.in.ScoreTableHeld || f.w.PlayingBack) return;
  TQuadGraph& g = f.r.Graph;
  const float cx = float(I(f.ViewW / 2)), cy = float(I(f.ViewH / 2));
  g.Line(0, fxNone, cx, 0, cx, f.ViewH);
  g.Line(0, fxNone, 0, cy, f.ViewW, cy);
  g.Line(kRed, fxNone, cx, cy, cx, float(I(cy + 20 * f.ScaleY)));
}

void Armour(TFrame& f) {
  const TPlayer& me = *f.Local;
  if (me.Armour <= 0) return;
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  if (TPatternImage* armour = f.r.Assets.Image(imgArmor))
    f.r.Graph.StretchPatternWhite(armour, Bounds(W - 128 * U, H - 138 * U, 48 * U, 48 * U), 0, fxBlend);
  Text(f.r.Assets.BigFont, std::to_string(me.Armour), W - 80 * U, H - 128 * U, Rgb(255, 255, 0));
}

int32_t TeamImage(const TFrame& f, int32_t red, int32_t blue, int32_t none) {
  if (f.w.GameType == 0) return none;
  return f.Local->Team == 0 ? red : f.Local->Team == 1 ? blue : none;
}

void TeamPanel(TFrame& f) {
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  if (TPatternImage* panel = f.r.Assets.Image(TeamImage(f, imgHudRedTeam, imgHudBlueTeam, imgHudNoTeam)))
    f.r.Graph.StretchPatternWhite(panel, Bounds(W - 128 * U, H - 64 * U, 128 * U, 64 * U), 0, fxBlend);
}

void Battery(TFrame& f) {
  const int32_t pattern = f.m.NoctoBattery / 200 - 1;
  if (pattern < 0) return;
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  if (TPatternImage* battery = f.r.Assets.Image(imgBattery))
    f.r.Graph.StretchPatternWhite(battery, Bounds(W - 160 * U, H - 16 * U, 32 * U, 16 * U), pattern, fxBlend);
}

void BonusMeter(TFrame& f) {
  const double W = f.ViewW, U = f.U;
  const double full = std::clamp(f.Local->BonusMeter, 0, 100) / 100.0;
  const TFloatRect bar{float(I(W - 48 * U)), float(I(12 * U + 46 * U * (1 - full))), float(I(W - 48 * U + 35 * U)),
                       float(I(12 * U + 46 * U))};
  f.r.Graph.FillRect(bar, 0x00FF00, 0x008000, fxAdd);
}

void RadioMenu(TFrame& f) {
  const int32_t state = f.m.RadioMenuState;
  if (state < 1 || state > 4) return;
  struct Row {
    int32_t Row;
    int32_t Number;  // -1: a title without a number
    int32_t Line;
  };
  std::vector<Row> rows;
  // The numbered choices from row 0 (row 1 under a title); the way out
  // always on row 8.
  auto choices = [&](int32_t first, int32_t last, int32_t row) {
    for (int32_t line = first; line <= last; ++line, ++row) rows.push_back({row, line - first + 1, line});
  };
  switch (state) {
    case 1:
      rows.push_back({0, -1, 92});
      choices(93, 95, 1);
      rows.push_back({8, 0, 114});
      break;
    case 2:
      choices(96, 102, 0);
      rows.push_back({8, 0, 113});
      break;
    case 3:
      choices(103, 104, 0);
      rows.push_back({8, 0, 113});
      break;
    default:
      choices(105, 112, 0);
      rows.push_back({8, 0, 113});
      break;
  }
  TBitmapFont* font = f.r.Assets.PFont;
  const int32_t h = LineHeight(font);
  for (const Row& r : rows) {
    const std::string text = r.Number < 0 ? Lang(f, r.Line) : std::to_string(r.Number) + " - " + Lang(f, r.Line);
    Text(font, text, 20 * f.U, f.ViewH - 240 * f.U + double(r.Row) * h, kWhite);
  }
}

void BonusIcon(TFrame& f) {
  const double W = f.ViewW, U = f.U;
  if (TPatternImage* icon = f.r.Assets.Image(TeamImage(f, imgAdrenalineRed, imgAdrenalineBlue, imgAdrenaline)))
    f.r.Graph.StretchPatternWhite(icon, Bounds(W - 64 * U, 0, 64 * U, 80 * U), 0, fxBlend);
}

// The own score in a free-for-all.
int32_t OwnScore(const TFrame& f) {
  return f.w.LocalGame ? f.m.PlayerList[size_t(f.LocalSlot)].Score : f.m.MyFrags;
}

void ScorePanel(TFrame& f) {
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  TQuadGraph& g = f.r.Graph;
  TBitmapFont* font = f.r.Assets.Counter2;
  const bool team = f.w.GameType != 0;
  if (TPatternImage* panel = f.r.Assets.Image(team ? imgHudTeamScore : imgHudScore))
    g.StretchPatternWhite(panel, Bounds(W / 2 - 64 * U, H - 64 * U, 128 * U, 64 * U), 0, fxBlend);
  if (!font) return;
  if (team) {
    font->SetScale(I(128 * U));
    const std::string blue = std::to_string(f.m.BlueTotal), red = std::to_string(f.m.RedTotal);
    Text(font, blue, I(W / 2 - 10 * U) - Width(font, blue), H - 50 * U, Rgb(200, 255, 255));
    Text(font, red, W / 2 + 10 * U, H - 50 * U, Rgb(255, 200, 200));
  } else if (f.Local) {
    const int32_t own = OwnScore(f);
    int32_t rank = 1;
    bool other = false;
    int32_t best = 0;
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      if (f.m.Players[size_t(slot)].Absent || slot == f.LocalSlot) continue;
      const int32_t score = f.m.PlayerList[size_t(slot)].Score;
      if (score > own) ++rank;
      best = other ? std::max(best, score) : score;
      other = true;
    }
    // Alone in the match, the distance is to oneself.
    if (!other || f.m.ActiveSlots == 1) best = other ? std::max(best, own) : own;
    font->SetScale(I(180 * U));
    const std::string place = std::to_string(rank);
    Text(font, place, I(W / 2 - 10 * U) - Width(font, place), H - 50 * U, kWhite);
    font->SetScale(I(100 * U));
    const int32_t lead = own - best;
    const uint32_t colour = lead < 0 ? Rgb(255, 200, 200) : lead == 0 ? kWhite : Rgb(200, 255, 200);
    Text(font, "/" + std::to_string(lead), W / 2 - 10 * U, H - 40 * U, colour);
  }
  font->SetScale(I(256 * U));
}

void BonusMenu(TFrame& f) {
  if (f.Local->BonusMeter != 100) return;
  const double W = f.ViewW, U = f.U;
  const TFloatRect box = FloatBounds(W - 256 * U, 64 * U, 256 * U, 160 * U);
  f.r.Graph.FillRect(box, 0xFFFFFF, 0x0000FF, fxMultiply);
  f.r.Graph.FrameRect(box, 0xC0C0C0, fxNone);
  static constexpr int32_t kRows[8] = {64, 80, 112, 128, 144, 176, 192, 208};
  for (int32_t k = 0; k < 8; ++k) Text(f.r.Assets.PFont, Lang(f, 59 + k), W - 254 * U, kRows[k] * U, kWhite);
}

void FrameRate(TFrame& f) {
  Text(f.r.Assets.Counter, "FPS: " + std::to_string(f.in.FrameRate), 20 * f.U, f.ViewH - 40 * f.U, kWhite);
}

void Ammunition(TFrame& f) {
  const TWeaponSlot* slot = CurrentSlot(*f.Local);
  if (!slot) return;
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  Text(f.r.Assets.Counter, std::to_string(slot->Reserve), W - 76 * U, H - 24 * U, kWhite);
  Text(f.r.Assets.Counter, std::to_string(slot->Clip), W - 28 * U, H - 24 * U, kWhite);
}

void HealthBar(TFrame& f) {
  const double W = f.ViewW, H = f.ViewH, U = f.U;
  TQuadGraph& g = f.r.Graph;
  const int32_t health = f.Local->Health;
  g.FrameRect(FloatBounds(W - 78 * U, H - 46 * U, 76 * U, 11 * U), 0x808080, fxAdd);
  g.FillRect(FloatBounds(W - 77 * U, H - 45 * U, 74 * U, 10 * U), 0, Rgb(90, 90, 90), fxMultiply);
  const double fill = 74 * U * std::clamp(health, 0, 100) / 100;
  const TFloatRect bar = FloatBounds(W - 77 * U, H - 45 * U, fill, 10 * U);
  if (bar.Right <= bar.Left) return;  // no health: an empty bar
  if (health > 99)
    g.FillRect(bar, Rgb(0, 255, 0), Rgb(0, 180, 0), fxAdd);
  else
    g.FillRect(bar, Rgb(255, 0, 0), Rgb(180, 0, 0), fxAdd);
}

void WeaponNameText(TFrame& f) {
  TBitmapFont* font = f.r.Assets.Counter;
  Text(font, WeaponName(f.Local->Weapon, f.m.MutatorFlags), f.ViewW - 92 * f.U, f.ViewH - 64 * f.U + 9 - LineHeight(font),
       kWhite);
}

void Messages(TFrame& f) {
  TBitmapFont* font = f.r.Assets.PFont;
  const int32_t h = LineHeight(font);
  const TCommunicator& feed = f.ChatOpen ? f.w.HistoryFeed : f.w.ChatFeed;
  if (f.ChatOpen) f.r.Graph.FillRect({0, 0, f.ViewW, f.ViewH}, 0x7F000000, 0x7F000000, fxModulateAlpha | fxBlend);
  const size_t n = feed.Lines.size();
  for (size_t j = 0; j < n; ++j) {
    const uint32_t colour = j < feed.Colors.size() ? uint32_t(feed.Colors[j]) : kWhite;
    const int32_t y = I(double(j) * h);
    if (j + 1 == n) DrawRichText(f.r, font, 6, 6 + y, feed.Lines[j], 0, true);
    DrawRichText(f.r, font, 4, 4 + y, feed.Lines[j], colour, false);
  }
  if (!f.ChatOpen) return;
  uint32_t colour = kGreen;
  std::string prompt = "Say [ " + f.PlayerName + "^3 ]:";
  if (f.in.ChatTeam) {
    prompt = "Team " + prompt;
    if (f.w.OwnTeam == 0) colour = 0x0000FF;
    if (f.w.OwnTeam == 1) colour = 0xFFFF00;
  }
  DrawRichText(f.r, font, 4, I(f.ViewH - 2.0 * h), prompt, colour, false);
  DrawRichText(f.r, font, 4, I(f.ViewH - double(h)), f.in.ChatLine, colour, false);
}

void KillFeed(TFrame& f) {
  TBitmapFont* font = f.r.Assets.PFont;
  const int32_t h = LineHeight(font);
  const TWpnEvents& feed = f.w.KillFeed;
  double top = 96 * f.U;
  if (f.Local && f.Local->BonusMeter == 100) top += 160 * f.U + 5;
  for (size_t s = 0; s < feed.Lines.size(); ++s) {
    const std::string& line = feed.Lines[s];
    const int32_t width = RichTextWidth(f.r, font, line);
    const int32_t y = I(double(s) * h + top);
    // A weapon id from the network may have no icon: the line goes without.
    const int32_t weapon = s < feed.Weapons.size() ? feed.Weapons[s] : -1;
    const int32_t icon = weapon < 0 ? -1 : WeaponIcon(uint32_t(weapon));
    if (TPatternImage* image = f.r.Assets.Image(icon))
      f.r.Graph.DrawPatternScaledWhite(image, I(f.ViewW - width - 68), y, 192, 0, fxBlend);
    DrawRichText(f.r, font, I(f.ViewW - width - 4), y, line, kWhite, false);
  }
}

// The tag of the last other player under the cursor; "" for none.
std::string NameTag(const TFrame& f) {
  std::string tag;
  const TView view = f.r.View();
  for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
    const TPlayerListEntry& entry = f.m.PlayerList[size_t(slot)];
    if (slot == f.LocalSlot || entry.Id == -1) continue;
    const TPlayer& p = f.m.Players[size_t(slot)];
    const float x = p.Dead ? p.Ragdoll[0].X : p.X, y = p.Dead ? p.Ragdoll[0].Y : p.Y;
    if (Distance(view.X(x), view.Y(y), f.AimX, f.AimY) >= 32) continue;
    tag = p.Dead ? entry.Name + "^3" + Lang(f, 117) : entry.Name + " " + std::to_string(p.Health) + "^9HP";
  }
  return tag;
}

void GrenadeGauge(TFrame& f) {
  const TPlayer& me = *f.Local;
  if (me.GrenadeTimer >= 400 || me.Dead || f.MenuOpen) return;
  TPatternImage* gauge = f.r.Assets.Image(imgGrenadeGauge);
  if (!gauge) return;
  const int32_t n = std::min(I(me.GrenadeTimer / 400.0 * 32), 32);
  const int32_t sx = I(0.4 * f.ScaleX * 256), sy = I(0.4 * f.ScaleY * 256);
  for (int32_t v = 0; v < n; ++v)
    f.r.Graph.DrawPatternScaledXYWhite(gauge, I(f.AimX - 64 * f.ScaleX * 0.4),
                                       I(f.AimY + (60 - 4 * v) * f.ScaleY * 0.4), sx, sy, 31 - v, fxAddColor);
}

void DrawTag(TFrame& f, const std::string& tag) {
  if (tag.empty()) return;
  TBitmapFont* font = f.r.Assets.PFont;
  const std::string text = "[ " + tag + " ]";
  DrawRichText(f.r, font, I(f.AimX - RichTextWidth(f.r, font, text) / 2.0), I(f.AimY + 16), text, kWhite, false);
}

uint32_t PingColour(int32_t ping, bool team) {
  if (ping <= 100) return kGreen;
  if (ping <= 200) return kYellow;
  if (ping <= 300) return Rgb(255, 128, 0);
  return team ? kRed : Rgb(255, 230, 230);
}

void ScoreTable(TFrame& f) {
  if (!f.in.ScoreTableHeld && !f.m.MatchOver) return;
  TQuadGraph& g = f.r.Graph;
  TBitmapFont* font = f.r.Assets.ScoreFont;
  const double S = f.ScaleX;
  const int32_t h = LineHeight(font);
  const bool team = f.w.GameType != 0;
  const double x0 = f.ViewW / 2 - (team ? 256 : 128) * S;

  auto panel = [&](double x, uint32_t tint) {
    const TFloatRect rect{float(I(x)), 0, float(I(x + 256 * S)), float(I(34.0 * h))};
    if (TPatternImage* menu = f.r.Assets.Menu())
      g.DriftTextureRect(menu, rect, 0x32000000, WithAlpha(200, tint), fxModulateAlpha | fxBlend);
    g.Line(kWhite, fxNone, rect.Left, float(h), rect.Right - 1, float(h));
    g.Line(kWhite, fxNone, rect.Left, float(33 * h), rect.Right - 1, float(33 * h));
    g.FrameRect(rect, kWhite, fxNone);
    for (int32_t k = 0; k < 3; ++k) {
      static constexpr double kColumn[3] = {0, 150, 200};
      Text(font, Lang(f, 67 + k), x + kColumn[k] * S, 0, kWhite);
    }
  };
  auto row = [&](double x, int32_t r, const TPlayerListEntry& e, uint32_t colour) {
    const int32_t y = r * h;
    DrawRichText(f.r, font, I(x), y, e.Name, colour, false);
    Text(font, std::to_string(e.Score), x + 150 * S, y, colour);
    if (e.Ping < 0)
      Text(font, "???", x + 200 * S, y, Rgb(230, 230, 255));
    else
      Text(font, std::to_string(e.Ping), x + 200 * S, y, PingColour(e.Ping, team));
  };
  // Only used entries: a departed player's entry keeps its name and team.
  auto listed = [&](int32_t wantTeam) {
    std::vector<TPlayerListEntry> rows;
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      const TPlayerListEntry& e = f.m.PlayerList[size_t(slot)];
      if (e.Id < 0 || (wantTeam >= 0 && f.m.Players[size_t(slot)].Team != wantTeam)) continue;
      rows.push_back(e);
      if (wantTeam < 0 && f.w.LocalGame && slot == f.LocalSlot) rows.back().Name = "> " + e.Name;
    }
    if (!rows.empty()) SortScores(std::span(rows), int32_t(rows.size()) - 1);
    return rows;
  };

  if (!team) {
    panel(x0, 0x808080);
    int32_t r = 1;
    for (const TPlayerListEntry& e : listed(-1)) row(x0, r++, e, kGreen);
    return;
  }
  struct Side {
    double X;
    int32_t Team;
    uint32_t Tint, Names, Footer;
    int32_t FooterLine;
    int32_t Sum;
  };
  const Side sides[2] = {
      {x0, teamBlue, Rgb(0, 0, 255), Rgb(230, 230, 255), Rgb(128, 255, 255), 71, BlueTeamScore(f.w)},
      {x0 + 256 * S, teamRed, Rgb(255, 0, 0), Rgb(255, 230, 230), Rgb(255, 128, 128), 70, RedTeamScore(f.w)}};
  for (const Side& side : sides) {
    panel(side.X, side.Tint);
    int32_t r = 1;
    for (const TPlayerListEntry& e : listed(side.Team)) row(side.X, r++, e, side.Names);
    Text(font, Lang(f, side.FooterLine) + " [" + std::to_string(side.Sum) + "]", side.X, 33.0 * h, side.Footer);
  }
}

void DeathMessage(TFrame& f) {
  const TPlayer& me = *f.Local;
  if (!me.Dead) return;
  TBitmapFont* font = f.r.Assets.BigFont;
  if (!font) return;
  std::string text;
  bool pulse = false;
  if (f.m.MutatorFlags & mutLastManStanding) {
    text = Lang(f, 89);
  } else if (me.RespawnDelay >= 1) {
    const int32_t hundredths = I(double(me.RespawnDelay) / 40 * 100) % 100;
    text = FoldPolishLetters(Lang(f, 72) + " " + std::to_string(me.RespawnDelay / 40) + "." +
                             ZeroPad(2, hundredths) + " sec");
  } else {
    text = FoldPolishLetters(Lang(f, 73));
    pulse = true;
  }
  const int32_t width = font->TextWidth(text), height = font->TextHeight(text);
  const int32_t x = I(f.ViewW / 2 - width / 2.0), y = I(f.ViewH / 2 - height / 2.0 - 2.0 * height);
  if (pulse)
    font->TextOutEx(text, x, y, WithAlpha(I(FastSinDeg(f.w.GameClock() * 100) * 85 + 170), kGreen),
                    fxModulateAlpha | fxBlend);
  else
    font->TextOut(text, x, y, kGreen);
}

void CentreMessage(TFrame& f) {
  if (f.m.CentreTicks <= 0) return;
  TBitmapFont* font = f.r.Assets.BigFont;
  const std::string text = FoldPolishLetters(f.m.CentreText);
  DrawRichText(f.r, font, I(f.ViewW / 2 - RichTextWidth(f.r, font, text) / 2.0),
               I(f.ViewH / 2 - LineHeight(font) / 2.0), text, kYellow, false);
}

void Announcer(TFrame& f) {
  TBitmapFont* font = f.r.Assets.BigFont;
  if (f.m.AnnouncerTicks <= 0 || !font) return;
  const std::string& text = f.m.AnnouncerText;
  const int32_t x = I(f.ViewW / 2 - font->TextWidth(text) / 2.0), y = I(f.ViewH / 2 + font->TextHeight(text) / 2.0);
  const uint32_t grey = GreyColor(float(f.m.AnnouncerTicks) / 120);
  font->TextOutEx(text, x, y, grey, fxAddColor);
  font->TextOutEx(text, x, y, grey & 0xFF, fxAdd);
}

void NoticeBox(TFrame& f) {
  if (f.m.NoticeTicks <= 0) return;
  TBitmapFont* font = f.r.Assets.BigFont;
  const double h = LineHeight(font), mid = f.ViewH / 2;
  f.r.Graph.FillRect({0, float(I(mid - 2 * h)), f.ViewW, float(I(mid + 2 * h))}, 0x808080, 0x808080, fxMultiply);
  const size_t n = std::min<size_t>(f.m.NoticeLines.size(), 4);
  for (size_t k = 0; k < n; ++k) {
    const std::string text = FoldPolishLetters(f.m.NoticeLines[k]);
    Text(font, text, f.ViewW / 2 - Width(font, text) / 2.0, mid - 2 * h + double(k) * h, kYellow);
  }
}

}  // namespace

void DrawHud(TFrame& f) {
  // While there is no local player nothing that reads it is drawn.
  const bool local = f.Local != nullptr;
  DamageFlash(f);
  if (local) SniperScope(f);
  if (local) ReloadReadOut(f);
  BlastFlash(f);
  SpectatorLines(f);
  if (local) Armour(f);
  if (local) TeamPanel(f);
  Battery(f);
  if (local) BonusMeter(f);
  RadioMenu(f);
  if (local) BonusIcon(f);
  ScorePanel(f);
  if (local) BonusMenu(f);
  FrameRate(f);
  if (local) Ammunition(f);
  if (local) HealthBar(f);
  if (local) WeaponNameText(f);
  Messages(f);
  KillFeed(f);
  const std::string tag = local ? NameTag(f) : std::string();
  if (local && f.Local->Weapon != wpnDeathmakerF4020) Crosshair(f);
  if (local) GrenadeGauge(f);
  DrawTag(f, tag);
  ScoreTable(f);
  if (local) DeathMessage(f);
  CentreMessage(f);
  Announcer(f);
  NoticeBox(f);
}
