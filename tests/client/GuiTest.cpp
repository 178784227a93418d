#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "MapFixture.h"
#include "RenderFixture.h"
#include "client/Gui.h"
#include "media/TGAReader.h"
#include "platform/base/Numbers.h"

namespace {

// A window on the recording device with the baked menu font, a cursor and
// a mouse button moved by the test, and the sounds it asks for recorded.
struct GuiRig {
  fixture::RecordingRig rig{640, 480, KAV_GAME_DIR "/Fonts"};
  RecordingSounds sounds;
  os::FakeClock clock;
  TGuiContext g;
  TGuiWindow w;

  GuiRig() {
    g.Font = rig.bank->PFont.get();
    g.Sounds = &sounds;
    g.Graph = &rig.graph;
    g.ButtonImage = rig.bank->Assets.Image(104);
    g.MenuImage = rig.bank->Assets.Menu();
    g.Clock = &clock;
    TMPanel panel;
    panel.Width = 640;
    panel.Height = 480;
    w.Widgets.push_back(panel);
  }
  int32_t H() const { return g.Font->TextHeight("Wy"); }
  int32_t Width(const std::string& text) const { return g.Font->TextWidth(text); }

  // One tick with the cursor at (x, y) and button 0 down or up.
  void Tick(float x, float y, bool down) {
    g.CursorX = x;
    g.CursorY = y;
    g.Mouse.Down = down;
    ProcessWindow(w, g);
    g.Mouse.WasDown = down;
  }
  void Click(float x, float y) {
    Tick(x, y, true);
    Tick(x, y, false);
  }
  int32_t Sounds(int32_t id) const {
    int32_t n = 0;
    for (const auto& [channel, ch] : sounds.channels) n += ch.soundId == id && !ch.paused;
    return n;
  }
  int32_t Add(TMWidget widget) {
    w.Widgets.push_back(std::move(widget));
    return int32_t(w.Widgets.size()) - 1;
  }
  std::vector<fixture::TQuad> Draw() {
    rig.ClearLog();
    RenderWindow(w, g);
    return rig.Quads();
  }
  // The colours (0xAABBGGRR) of the point lists drawn, one per list.
  std::vector<uint32_t> PointColours() {
    std::vector<uint32_t> out;
    for (const auto& c : rig.Log())
      if (c.kind == gfx::Call::Draw && c.primitive == gfx::Primitive::PointList && !c.vertices.empty())
        out.push_back(SwapRedBlue(c.vertices[0].Color));
    return out;
  }
};

TMButton MakeButton(int32_t left, int32_t top, int32_t width, int32_t* clicks) {
  TMButton b;
  b.Caption = "Go";
  b.Left = left;
  b.Top = top;
  b.Width = width;
  b.Action = [clicks](TGuiWindow&, int32_t) { ++*clicks; };
  return b;
}

TMEdit MakeEdit(int32_t left, int32_t top, int32_t width = 120) {
  TMEdit e;
  e.Left = left;
  e.Top = top;
  e.Width = width;
  return e;
}

TMStrLst MakeList(int32_t left, int32_t top, int32_t rows, int32_t items, uint8_t kind = wkList) {
  TMStrLst l;
  l.Kind = kind;
  l.Left = left;
  l.Top = top;
  l.Rows = rows;
  l.Selectable = true;
  for (int32_t i = 0; i < items; ++i) l.Items.push_back("Item" + std::to_string(i));
  return l;
}

std::vector<fixture::TQuad> OfImage(const std::vector<fixture::TQuad>& quads, const std::string& image) {
  std::vector<fixture::TQuad> out;
  for (const auto& q : quads)
    // Fonts are named "font" and the font's name.
    if (q.Image == image || (image == "font" && q.Image.rfind("font ", 0) == 0)) out.push_back(q);
  return out;
}

}  // namespace

TEST(GuiToolkit, ButtonsTakeClicksOnlyWhenShownAndOnThePressEdge) {
  GuiRig r;
  int32_t clicks = 0;
  const int32_t b = r.Add(MakeButton(100, 100, 120, &clicks));
  // While the window fades nothing reacts, not even the hover.
  for (int32_t fade : {-15, -1, 0, 1, 14}) {
    r.g.FadeCounter = fade;
    r.Click(110, 110);
    EXPECT_EQ(clicks, 0) << fade;
    EXPECT_FALSE(r.w.Button(b)->Hover) << fade;
  }
  EXPECT_TRUE(r.sounds.channels.empty());

  r.g.FadeCounter = 15;
  r.Tick(110, 110, true);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(r.w.Button(b)->Hover);
  // Held down it is no new click; the hover sound came once.
  for (int i = 0; i < 3; ++i) r.Tick(112, 112, true);
  r.Tick(112, 112, false);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r.Sounds(kSoundHover), 1);
  EXPECT_EQ(r.Sounds(kSoundClick), 1);
  // A press outside, dragged in, is no click either.
  r.Tick(10, 10, true);
  EXPECT_FALSE(r.w.Button(b)->Hover);
  r.Tick(110, 110, true);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r.Sounds(kSoundHover), 2);
  r.Tick(110, 110, false);
  r.Click(110, 110);
  EXPECT_EQ(clicks, 2);
  // The box's right and bottom edges are outside.
  r.Click(220, 110);
  r.Click(110, 126);
  EXPECT_EQ(clicks, 2);
}

TEST(GuiToolkit, AtMostOneEditBoxHasTheFocus) {
  GuiRig r;
  const int32_t a = r.Add(MakeEdit(100, 100));
  const int32_t b = r.Add(MakeEdit(100, 200));
  std::vector<int32_t> done;
  r.w.OnEditDone = [&](TGuiWindow&, int32_t i) { done.push_back(i); };
  auto focused = [&] { return int32_t(r.w.Edit(a)->Focused) + int32_t(r.w.Edit(b)->Focused); };

  r.Click(110, 110);
  EXPECT_TRUE(r.w.Edit(a)->Focused);
  EXPECT_EQ(r.Sounds(kSoundHover), 1);
  EXPECT_EQ(r.Sounds(kSoundClick), 1);
  // No other box is hovered while one has the focus.
  r.Tick(110, 210, false);
  EXPECT_FALSE(r.w.Edit(b)->Hover);
  EXPECT_EQ(focused(), 1);
  // A click on the other box takes the focus away from the first and gives it on.
  r.Click(110, 210);
  EXPECT_FALSE(r.w.Edit(a)->Focused);
  EXPECT_TRUE(r.w.Edit(b)->Focused);
  EXPECT_EQ(done, std::vector<int32_t>{a});
  // A click on nothing only takes it away.
  r.Click(400, 400);
  EXPECT_EQ(focused(), 0);
  EXPECT_EQ(done, (std::vector<int32_t>{a, b}));
}

TEST(GuiToolkit, TypingIntoTheFocusedBox) {
  GuiRig r;
  TGuiWindow& w = r.w;
  const int32_t e = r.Add(MakeEdit(100, 100, 60));
  std::vector<int32_t> done;
  w.OnEditDone = [&](TGuiWindow&, int32_t i) { done.push_back(i); };
  EXPECT_FALSE(EditKeyPress(w, 'a', r.g));  // no box has the focus
  w.Edit(e)->Focused = true;

  // Typed until full: then the key sound plays and nothing is added.
  int32_t typed = 0;
  while (typed < 100 && EditKeyPress(w, 'W', r.g) && w.Edit(e)->Text.size() == size_t(typed + 1)) ++typed;
  const std::string full = w.Edit(e)->Text;
  EXPECT_GT(typed, 0);
  EXPECT_LT(typed, 100);
  EXPECT_LT(r.Width(full.substr(0, full.size() - 1) + "__"), 60);
  EXPECT_GE(r.Width(full + "__"), 60);
  EXPECT_EQ(r.Sounds(kSoundKey), typed + 1);
  EXPECT_TRUE(EditKeyPress(w, 'i', r.g));
  EXPECT_EQ(w.Edit(e)->Text, full);
  EXPECT_EQ(r.Sounds(kSoundKey), typed + 2);

  // Control characters are not text: Esc, Tab, Delete and the rest.
  for (char ch : {'\x1b', '\t', '\x7f', '\x01', '\n'}) {
    EXPECT_FALSE(EditKeyPress(w, ch, r.g)) << int(ch);
    EXPECT_EQ(w.Edit(e)->Text, full);
  }
  EXPECT_EQ(r.Sounds(kSoundKey), typed + 2);

  EXPECT_TRUE(EditKeyPress(w, '\b', r.g));
  EXPECT_EQ(w.Edit(e)->Text, full.substr(0, full.size() - 1));
  w.Edit(e)->Text.clear();
  EXPECT_TRUE(EditKeyPress(w, '\b', r.g));
  EXPECT_EQ(w.Edit(e)->Text, "");

  // Enter without an action drops the focus; with one it runs and the box keeps it.
  EXPECT_TRUE(EditKeyPress(w, '\r', r.g));
  EXPECT_FALSE(w.Edit(e)->Focused);
  EXPECT_EQ(done, std::vector<int32_t>{e});
  int32_t runs = 0;
  w.Edit(e)->Action = [&](TGuiWindow&, int32_t i) { runs += i == e; };
  w.Edit(e)->Focused = true;
  EXPECT_TRUE(EditKeyPress(w, '\r', r.g));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(w.Edit(e)->Focused);
  EXPECT_EQ(r.Sounds(kSoundClick), 2);
}

TEST(GuiToolkit, ListsScrollOnlyWhenTheyHoldMoreThanTheyShow) {
  GuiRig r;
  const int32_t h = r.H();
  ASSERT_GT(h, 0);
  const int32_t l = r.Add(MakeList(100, 100, 10, 10));
  const float up = 100.0f - float(h) / 2, down = 100.0f + float(10 * h) + float(h) / 2;
  // Ten items in ten rows: no [Up] or [Down], and no scrolling.
  for (const auto& q : OfImage(r.Draw(), "font")) {
    EXPECT_GE(q.Corners[0].Y, 99.0f);
    EXPECT_LT(q.Corners[0].Y, float(100 + 10 * h));
  }
  r.Click(105, down);
  r.Click(105, up);
  EXPECT_EQ(r.w.List(l)->First, 0);
  EXPECT_EQ(r.w.List(l)->Selected, -1);

  // Twelve: scrolls between 0 and 2.
  r.w.List(l)->Items.push_back("Item10");
  r.w.List(l)->Items.push_back("Item11");
  const auto glyphs = OfImage(r.Draw(), "font");
  bool above = false, below = false;
  for (const auto& q : glyphs) {
    above |= q.Corners[0].Y < 100.0f - float(h) + 1;
    below |= q.Corners[0].Y >= float(100 + 10 * h) - 1;
  }
  EXPECT_TRUE(above);
  EXPECT_TRUE(below);
  r.Click(105, up);
  EXPECT_EQ(r.w.List(l)->First, 0);
  for (int i = 0; i < 4; ++i) r.Click(105, down);
  EXPECT_EQ(r.w.List(l)->First, 2);
  r.Click(105, up);
  EXPECT_EQ(r.w.List(l)->First, 1);
  EXPECT_EQ(r.w.List(l)->Selected, -1);  // scrolling selects nothing

  // A click on a row selects it; past its text it does not.
  r.Click(101, 100.0f + float(h) * 2.5f);
  EXPECT_EQ(r.w.List(l)->Selected, 3);
  r.Click(100.0f + float(r.Width("Item4")) + 2, 100.0f + float(h) * 3.5f);
  EXPECT_EQ(r.w.List(l)->Selected, 3);
  // Not in a list that is not selectable.
  r.w.List(l)->Selectable = false;
  r.Click(101, 100.0f + float(h) * 0.5f);
  EXPECT_EQ(r.w.List(l)->Selected, 3);
  EXPECT_EQ(r.Sounds(kSoundClick), 1);
}

TEST(GuiToolkit, TheSelectedRowIsGreenAndTwoPixelsRight) {
  GuiRig r;
  const int32_t h = r.H();
  const int32_t l = r.Add(MakeList(100, 100, 4, 3));
  r.w.List(l)->Selected = 1;
  r.w.List(l)->First = 0;
  float rowX[3] = {-1, -1, -1};
  uint32_t rowColour[3] = {0, 0, 0};
  for (const auto& q : OfImage(r.Draw(), "font")) {
    const int32_t row = int32_t(q.Corners[0].Y + 0.5f - 100) / h;
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 3);
    if (rowX[row] < 0) rowX[row] = q.Corners[0].X;
    rowColour[row] = q.Colors[0];
  }
  EXPECT_FLOAT_EQ(rowX[1], rowX[0] + 2);
  EXPECT_FLOAT_EQ(rowX[2], rowX[0]);
  EXPECT_EQ(rowColour[0], 0xFFFFFFFFu);
  EXPECT_EQ(rowColour[1], 0xFF00FF00u);
  EXPECT_EQ(rowColour[2], 0xFFFFFFFFu);
}

TEST(GuiToolkit, BrowserColumnsAndRowCutting) {
  const std::pair<int32_t, int32_t> widths[] = {{-2, 54}, {-1, 0}, {0, 204}, {1, 104}, {2, 44},
                                                {3, 34},  {4, 34}, {5, 54},  {99, 54}};
  for (const auto& [column, width] : widths) EXPECT_EQ(BrowserColumnWidth(column), width) << column;

  const std::pair<const char*, std::vector<std::string>> rows[] = {
      {"no bar", {}}, {"|a|b", {"a", "b"}}, {"skip|a||", {"a", "", ""}}, {"|", {""}}};
  for (const auto& [row, columns] : rows) {
    std::vector<std::string> got;
    ForEachColumn(row, [&](int32_t c, std::string_view text) {
      EXPECT_EQ(c, int32_t(got.size()));
      got.emplace_back(text);
    });
    EXPECT_EQ(got, columns) << row;
  }

  // One pass gives what cutting one character at a time gives.
  GuiRig r;
  const TBitmapFont& font = *r.g.Font;
  const std::string texts[] = {"", "W", "Kavalor Net server #1", std::string(200, 'm'), "a\x01\xff b"};
  for (const std::string& text : texts)
    for (float limit : {-5.0f, 0.0f, 1.0f, 7.5f, 40.0f, 202.0f, 1e6f}) {
      std::string cut = text;
      while (!cut.empty() && !(float(font.TextWidth(cut)) < limit)) cut.pop_back();
      EXPECT_EQ(FittingLength(font, text, limit), cut.size()) << text << " " << limit;
    }
}

TEST(GuiToolkit, RotationTakesMapsOfTheFirstMapsKind) {
  const struct {
    std::vector<std::string> rotation;
    const char* map;
    bool accepted;
  } cases[] = {
      {{}, "CTF_Twin", true},
      {{"DM_WenHut"}, "CTF_Twin", false},
      {{"DM_WenHut"}, "DM_Arena", true},
      {{"dm_wenhut", "CTF_Twin"}, "DM_Arena", true},
      {{"CTF_Twin"}, "CTFX_Twin", false},
      {{"Plain"}, "Plain", true},
      {{"Plain"}, "Plainer", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RotationAccepts(c.rotation, c.map), c.accepted) << c.map;

  // Through the window: a click on the selected map adds it, a click on the
  // selected rotation entry removes it.
  MapFixture fx;
  TGuiWindow w;
  w.Widgets.resize(23, TMLabel{});
  TMEdit name;
  w.Widgets[kLocalMapName] = name;
  w.Widgets[kLocalMapList] = MakeList(300, 36, 8, 0);
  w.Widgets[kLocalMapInfo] = MakeList(430, 200, 4, 0);
  w.Widgets[kLocalRotation] = MakeList(325, 324, 8, 0);
  w.List(kLocalMapList)->Items = {"CTF_Twin", "DM_Arena", "DM_WenHut"};
  TMapShow show;
  show.Base = fx.Root();
  auto click = [&](int32_t list, int32_t row) { LocalGameListClick(w, list, row, show); };
  click(kLocalMapList, 2);
  EXPECT_TRUE(w.List(kLocalRotation)->Items.empty());
  EXPECT_EQ(w.Edit(kLocalMapName)->Text, "DM_WenHut");
  click(kLocalMapList, 2);
  click(kLocalMapList, 0);
  click(kLocalMapList, 0);
  click(kLocalMapList, 1);
  click(kLocalMapList, 1);
  EXPECT_EQ(w.List(kLocalRotation)->Items, (std::vector<std::string>{"DM_WenHut", "DM_Arena"}));
  EXPECT_EQ(w.Edit(kLocalMapName)->Text, "DM_Arena");
  click(kLocalRotation, 0);
  EXPECT_EQ(w.List(kLocalRotation)->Selected, 0);
  click(kLocalRotation, 0);
  EXPECT_EQ(w.List(kLocalRotation)->Items, std::vector<std::string>{"DM_Arena"});
  EXPECT_EQ(w.List(kLocalRotation)->Selected, -1);

  // Removing near the end scrolls back so that the rows stay filled.
  TMStrLst& rotation = *w.List(kLocalRotation);
  rotation.Items.assign(10, "DM_Arena");
  rotation.First = 2;
  click(kLocalRotation, 9);
  click(kLocalRotation, 9);
  EXPECT_EQ(rotation.Items.size(), 9u);
  EXPECT_EQ(rotation.First, 1);
}

TEST(GuiToolkit, AChosenMapShowsItsPreviewOrNoMapAndItsInfo) {
  GuiRig r;
  MapFixture fx;
  TBitmapEx picture;
  picture.SetSize(192, 160, 24);
  fx.Write("Maps/DM_Shown/image.bmp", picture.SaveBMP());
  fx.Write("Maps/DM_Shown/info.txt", "A map\r\nwith two lines\r\n");
  fx.Write("Maps/DM_Bare/map.ini", "");
  fx.Write("Texture/nomap.bmp", picture.SaveBMP());

  TMapPreview preview;
  TMapShow show{&preview, r.rig.graph.Device(), fx.Root(), D3DFMT_X8R8G8B8};
  TGuiWindow w;
  w.Widgets.resize(23, TMLabel{});
  w.Widgets[kLocalMapName] = TMEdit{};
  w.Widgets[kLocalMapInfo] = MakeList(430, 200, 4, 9);
  w.List(kLocalMapInfo)->First = 5;

  ShowLocalMap(w, "DM_Shown", show);
  ASSERT_NE(preview.Image(), nullptr);
  EXPECT_EQ(preview.Source(), fx.Path("Maps/DM_Shown/image.bmp"));
  EXPECT_EQ(preview.Image()->PatternWidth(), 192);
  EXPECT_EQ(preview.Image()->PatternHeight(), 160);
  EXPECT_EQ(preview.Image()->TextureWidth(), 256);
  EXPECT_EQ(w.List(kLocalMapInfo)->Items, (std::vector<std::string>{"A map", "with two lines"}));
  EXPECT_EQ(w.List(kLocalMapInfo)->First, 0);
  EXPECT_EQ(w.Edit(kLocalMapName)->Text, "DM_Shown");

  // No picture, or a name that is no folder name: the "no map" picture.
  for (const char* map : {"DM_Bare", "DM_Missing", "../Texture"}) {
    ShowLocalMap(w, map, show);
    ASSERT_NE(preview.Image(), nullptr) << map;
    EXPECT_EQ(preview.Source(), fx.Path("Texture/nomap.bmp")) << map;
    EXPECT_TRUE(w.List(kLocalMapInfo)->Items.empty()) << map;
  }
  // Without that either there is no preview.
  std::filesystem::remove(fx.Path("Texture/nomap.bmp"));
  ShowLocalMap(w, "DM_Bare", show);
  EXPECT_EQ(preview.Image(), nullptr);
}

TEST(GuiToolkit, ButtonDrawCalls) {
  GuiRig r;
  int32_t clicks = 0;
  r.w.Widgets = {MakeButton(100, 100, 120, &clicks)};  // no panel: the button's calls alone
  TMButton& button = *r.w.Button(0);

  // Hovered: the button picture from white to light, two white outlines.
  button.Hover = true;
  auto quads = r.Draw();
  const auto points = r.PointColours();
  ASSERT_GE(quads.size(), 2u);
  EXPECT_EQ(quads[0].Image, "bank 104");
  EXPECT_EQ(quads[0].Effect, fxAddAlpha);
  EXPECT_TRUE(quads[0].Modulate);
  EXPECT_EQ(quads[0].Colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(quads[0].Colors[2], 0x40718DAFu);
  EXPECT_FLOAT_EQ(quads[0].Corners[0].X, 99.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[0].Y, 99.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].X, 219.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].Y, 125.5f);
  EXPECT_EQ(points, std::vector<uint32_t>(8, 0xFFFFFFFFu));  // two frames of four lines
  const auto caption = OfImage(quads, "font");
  EXPECT_EQ(caption.size(), 2u);
  EXPECT_EQ(quads.size(), 1u + caption.size());
  // The caption is centred in the box.
  const float x = float(Trunc((2 * 100 + 120) / 2.0 - r.Width("Go") / 2.0));
  EXPECT_NEAR(caption[0].Corners[0].X, x, 0.51f);

  // Plain, half faded: black to light, a bevel of four quads, no outline.
  button.Hover = false;
  r.g.FadeCounter = -10;  // a = 2/3
  quads = r.Draw();
  EXPECT_TRUE(r.PointColours().empty());
  ASSERT_EQ(quads.size(), 5u + 2u);
  EXPECT_EQ(quads[0].Image, "bank 104");
  EXPECT_EQ(quads[0].Colors[0], 0xAA000000u);
  EXPECT_EQ(quads[0].Colors[2], 0x2A718DAFu);
  for (size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(quads[i].Image, "") << i;
    EXPECT_EQ(quads[i].Effect, fxBlend) << i;
  }
  EXPECT_EQ(quads[1].Colors[0], 0x54FFFFFFu);  // white at 127 x 2/3
  EXPECT_EQ(quads[3].Colors[2], 0x54000000u);  // black at 127 x 2/3
  EXPECT_EQ(quads[5].Colors[0], 0xAAFFFFFFu);  // the caption
}

TEST(GuiToolkit, EditBoxDrawCalls) {
  GuiRig r;
  r.w.Widgets.clear();
  TMEdit e = MakeEdit(100, 100);
  e.Text = "ab";
  e.Focused = true;
  r.w.Widgets.push_back(e);
  r.clock.tick = 300;  // the caret shows: sin(1.2) > 0

  auto quads = r.Draw();
  ASSERT_EQ(quads.size(), 1u + 3u);
  EXPECT_EQ(quads[0].Image, "");
  EXPECT_EQ(quads[0].Effect, fxBlend);
  EXPECT_TRUE(quads[0].Modulate);
  EXPECT_EQ(quads[0].Colors[0], 0xFFFFFFFFu);
  EXPECT_EQ(quads[0].Colors[2], 0x401A2233u);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].X, 219.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].Y, 119.5f);
  // Light and highlight outlines while not hovered.
  auto points = r.PointColours();
  ASSERT_EQ(points.size(), 8u);
  EXPECT_EQ(points[0], 0xFF718DAFu);
  EXPECT_EQ(points[4], 0xFF92BEFEu);
  // The caret after the text.
  EXPECT_NEAR(quads[3].Corners[0].X, quads[1].Corners[0].X + float(r.Width("ab")), 0.01f);

  // Not focused, hovered, the caret's off time: dark to black, white outlines, the text alone.
  r.w.Edit(0)->Focused = false;
  r.w.Edit(0)->Hover = true;
  r.clock.tick = 1000;  // sin(4) < 0
  quads = r.Draw();
  ASSERT_EQ(quads.size(), 1u + 2u);
  EXPECT_EQ(quads[0].Colors[0], 0xFF1A2233u);
  EXPECT_EQ(quads[0].Colors[2], 0x40000000u);
  EXPECT_EQ(r.PointColours(), std::vector<uint32_t>(8, 0xFFFFFFFFu));
  r.w.Edit(0)->Focused = true;
  EXPECT_EQ(r.Draw().size(), 1u + 2u);
}

TEST(GuiToolkit, TallListRowDrawCalls) {
  GuiRig r;
  r.w.Widgets.clear();
  TMStrLst l = MakeList(5, 60, 15, 0, wkListTall);
  const std::string longName(300, 'm');
  l.Items = {"|Name|Map", "|" + longName + "|DM_WenHut"};
  l.Selected = 1;
  r.w.Widgets.push_back(l);
  const int32_t h = r.H();
  const float pitch = float(h) + 4;

  const auto quads = r.Draw();
  // Per column an outline, a multiplied fill, the text.
  const auto fills = OfImage(quads, "");
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(r.PointColours().size(), 4u * 4u);
  for (const auto& q : fills) {
    EXPECT_EQ(q.Effect, fxMultiply);
    EXPECT_FALSE(q.Modulate);
  }
  EXPECT_EQ(fills[0].Colors[0] & 0xFFFFFF, kGuiHighlight);  // the header row
  EXPECT_EQ(fills[2].Colors[0] & 0xFFFFFF, kGuiLight);
  EXPECT_FLOAT_EQ(fills[2].Corners[0].X, 5.5f);  // (5 + 0) + 1, less the half pixel
  EXPECT_FLOAT_EQ(fills[2].Corners[0].Y, pitch + 60 + 1 - 0.5f);
  EXPECT_FLOAT_EQ(fills[2].Corners[2].X, 5.5f + 204);
  EXPECT_FLOAT_EQ(fills[3].Corners[0].X, 5.5f + 204);
  EXPECT_FLOAT_EQ(fills[3].Corners[2].X, 5.5f + 204 + 104);
  EXPECT_FLOAT_EQ(fills[3].Corners[2].Y, 2 * pitch + 60 + 1 - 0.5f);

  // The header's text is yellow, the selected row's green; the long name is
  // cut to what fits its column.
  float right = 0;
  size_t nameGlyphs = 0;
  for (const auto& q : OfImage(quads, "font")) {
    const bool header = q.Corners[0].Y < 62 + pitch - 1;
    EXPECT_EQ(q.Colors[0], header ? 0xFF00FFFFu : 0xFF00FF00u);
    if (!header && q.Corners[0].X < 5 + 204) {
      ++nameGlyphs;
      right = std::max(right, q.Corners[0].X + 0.5f);
    }
  }
  EXPECT_EQ(nameGlyphs, FittingLength(*r.g.Font, longName, 202));
  EXPECT_GT(nameGlyphs, 0u);
  EXPECT_LT(right + float(r.Width("m")), 7.0f + 202);
}

TEST(GuiToolkit, PanelDrawCalls) {
  GuiRig r;
  r.w.Panel(0)->Caption = "";
  r.w.Panel(0)->Left = 10;
  r.g.FadeCounter = 15;
  const auto quads = r.Draw();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].Image, "menu");
  EXPECT_EQ(quads[0].Colors[0], 0x401A2233u);
  EXPECT_EQ(quads[0].Colors[2], 0xFF344466u);
  // The light outline, then the highlight one (long lines come in pieces).
  auto points = r.PointColours();
  points.erase(std::unique(points.begin(), points.end()), points.end());
  EXPECT_EQ(points, (std::vector<uint32_t>{0xFF718DAFu, 0xFF92BEFEu}));
}

TEST(GuiToolkit, GeometryIsInDesignPixels) {
  GuiRig r;
  r.g.ScaleX = 2;
  r.g.ScaleY = 1.5f;
  int32_t clicks = 0;
  r.w.Widgets = {MakeButton(100, 100, 120, &clicks)};
  r.Click(110, 110);  // inside the design box, outside the screen's
  EXPECT_EQ(clicks, 0);
  r.Click(210, 160);
  r.Click(439, 188);
  EXPECT_EQ(clicks, 2);
  r.Click(440, 160);
  EXPECT_EQ(clicks, 2);
  const auto quads = r.Draw();
  ASSERT_FALSE(quads.empty());
  EXPECT_FLOAT_EQ(quads[0].Corners[0].X, 199.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[0].Y, 149.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].X, 439.5f);
  EXPECT_FLOAT_EQ(quads[0].Corners[2].Y, 188.5f);
}
