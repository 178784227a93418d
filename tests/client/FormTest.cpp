// The main form's assets on the GL device of an offscreen window.
#include <gtest/gtest.h>

#include <set>

#include "GameFolder.h"
#include "client/Assets.h"
#include "client/NetFront.h"
#include "platform/base/Numbers.h"
#include "platform/sound/RecordingSound.h"
#include "render/ImageBank.h"

namespace {

using FormAssets = WindowTest;

TEST_F(FormAssets, WindowBackgroundsAreCutBySize) {
  struct Row {
    int32_t width, height, patternWidth, patternHeight;
  } rows[] = {{800, 600, 160, 120}, {1024, 768, 256, 192}, {1152, 864, 256, 256}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    GameFolder g(r.width, r.height);
    const std::string size = std::to_string(r.width) + "x" + std::to_string(r.height);
    g.WritePicture("Texture/GUI/WindowBack" + size + ".jpg", r.width, r.height);
    FormRig rig(g.Root(), g.Config);
    ASSERT_TRUE(rig.form->FormCreate());
    ASSERT_TRUE(rig.form->LoadGraphics());
    const TPatternImage& back = rig.c.Assets.WindowBack[0];
    ASSERT_TRUE(back.Loaded());
    EXPECT_EQ(back.PatternWidth(), r.patternWidth);
    EXPECT_EQ(back.PatternHeight(), r.patternHeight);
    EXPECT_EQ(back.TextureWidth(), 256);
    EXPECT_EQ(rig.c.Assets.WindowBackColumns, r.width / r.patternWidth);
    // The grey twin is missing: named, and empty.
    EXPECT_FALSE(rig.c.Assets.WindowBack[1].Loaded());
    const auto& missing = rig.c.Assets.Missing;
    EXPECT_NE(std::find(missing.begin(), missing.end(), g.Path("Texture/GUI/WindowBack" + size + "g.jpg")),
              missing.end());
    EXPECT_FLOAT_EQ(rig.c.ScaleX, float(r.width) / 640);
  }
}

TEST_F(FormAssets, DeviceSettingsFollowTheSettingsRecord) {
  struct Row {
    int32_t colorDepth;
    bool wine;
    int32_t textureFilter;
    int64_t gamma;
    uint32_t alpha, solid;
    TBitDepth depth;
    bool antialias;
    uint16_t ramp128;
  } rows[] = {
      {32, false, 2, 10000, 21, 22, bd_High, true, 32896},
      {16, false, 1, 20000, 26, 23, bd_Low, false, 16512},  // a gamma of 2 darkens the middle
      {24, false, 0, 10000, 21, 22, bd_High, false, 32896},  // any other depth keeps the designed one
      {16, true, 2, 5000, 21, 20, bd_LinuxCompatible, true, 46431},  // "-WINE" overrides the depth
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.colorDepth);
    GameFolder g;
    g.Config.ColorDepth = r.colorDepth;
    g.Config.TextureFilter = r.textureFilter;
    g.Config.Gamma = r.gamma;
    FormRig rig(g.Root(), g.Config);
    rig.c.Wine = r.wine;
    ASSERT_TRUE(rig.form->FormCreate());
    ASSERT_TRUE(rig.form->LoadGraphics());
    EXPECT_EQ(rig.c.AlphaTextureFormat, r.alpha);
    EXPECT_EQ(rig.c.SolidTextureFormat, r.solid);
    EXPECT_EQ(rig.form->Graph.BitDepth(), r.depth);
    EXPECT_EQ(rig.form->Graph.Antialias(), r.antialias);
    const gfx::GammaRamp& ramp = rig.form->Graph.Device()->GetGammaRamp();
    EXPECT_EQ(ramp.Red[0], 0);
    EXPECT_EQ(ramp.Green[128], r.ramp128);
    EXPECT_EQ(ramp.Blue[128], r.ramp128);
    EXPECT_EQ(ramp.Red[255], 65535);
  }
}

TEST_F(FormAssets, TheHudScaleFollowsTheDeviceWidth) {
  struct Row {
    int32_t width, height;
    float uiScale;
  } rows[] = {{1600, 1200, 1.25f}, {512, 384, 0.8f}, {800, 600, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    GameFolder g(r.width, r.height);
    FormRig rig(g.Root(), g.Config);
    ASSERT_TRUE(rig.form->FormCreate());
    rig.form->FormShow();
    EXPECT_FLOAT_EQ(rig.c.UiScale, r.uiScale);
    EXPECT_EQ(rig.form->Counter.Scale(), Trunc(r.uiScale * 256));
    EXPECT_EQ(rig.form->PFont.Scale(), Trunc(float(r.width) / 640 * 256));
    EXPECT_FLOAT_EQ(rig.c.CursorX, float(r.width) / 2);
    EXPECT_FLOAT_EQ(rig.c.CursorY, float(r.height) / 2);
  }
}

TEST_F(FormAssets, SkinsEmoticonsAndPlayerSettings) {
  GameFolder g;
  g.Write("Characters/skins.txt", "Male1\r\nBare\r\n../evil\r\nGhost\r\n");
  for (const char* skin : {"Male1", "Bare"}) {
    const std::string t = std::string("Texture/characters/") + skin;
    for (const char* part : {"/animation/walk_final.tga", "/animation/strafe_final_a.tga",
                             "/animation/strafe_final_b.tga", "/torso.tga", "/torso_shortwpn.tga"})
      g.WritePicture(t + part, 53, 53);
    g.WritePicture(std::string("characters/") + skin + "/avatar.bmp", 128, 128);
    g.Write(std::string("characters/") + skin + "/info.txt", std::string(skin) + "\r\nline two\r\n");
  }
  struct Piece {
    const char* name;
    int32_t w, h;
  } pieces[] = {{"head", 20, 40}, {"torso", 24, 24}, {"arm1", 12, 24},
                {"arm2", 12, 24}, {"leg1", 12, 24},  {"leg2", 12, 24}};
  for (const Piece& p : pieces)
    g.WritePicture(std::string("Texture/characters/Male1/RagDoll/") + p.name + ".tga", p.w, p.h);
  g.Write("Texture/Emoticons/emoticons.txt", "smile\n:)\n:-)\n=)\n(:\nwink\n;)\n;-)\n;]\n;>\n");
  g.WritePicture("Texture/Emoticons/smile.bmp", 16, 16);
  g.Write("Config/user.ini", "[Player]\r\nskin=7\r\nprefteam=5\r\nname=Tester\r\n");

  FormRig rig(g.Root(), g.Config);
  ASSERT_TRUE(rig.form->FormCreate());
  EXPECT_EQ(rig.c.PreferredTeam, -1);
  EXPECT_EQ(rig.c.PlayerName, "Tester");
  rig.form->FormShow();
  const TAssetStore& a = rig.c.Assets;

  // Every line keeps its place; the refused and the missing skin have no pictures.
  ASSERT_EQ(a.SkinNames.size(), 4u);
  ASSERT_EQ(a.Render.SkinCount(), 4);
  for (int32_t part = 0; part < kSkinParts; ++part) {
    EXPECT_NE(a.Render.Skin(0, part), nullptr) << part;
    EXPECT_EQ(a.Render.Skin(1, part) != nullptr, part < kSkinHead) << part;
    EXPECT_EQ(a.Render.Skin(2, part), nullptr) << part;
    EXPECT_EQ(a.Render.Skin(3, part), nullptr) << part;
  }
  EXPECT_EQ(a.SkinInfo[1], (std::vector<std::string>{"Bare", "line two"}));
  EXPECT_TRUE(a.SkinInfo[2].empty());
  // The stored skin 7 is beyond the list of four.
  EXPECT_EQ(rig.c.ChosenSkin, 0);

  // Ten lines: two emoticons, the second without its picture, then the colour codes.
  ASSERT_EQ(a.EmoticonImages.size(), 2u);
  EXPECT_TRUE(a.EmoticonImages[0]->Loaded());
  EXPECT_FALSE(a.EmoticonImages[1]->Loaded());
  ASSERT_EQ(a.EmoticonTokens.size(), 12u);
  EXPECT_EQ(a.EmoticonTokens[1][1], ";-)");
  EXPECT_EQ(a.EmoticonTokens[2][0], "^0");
  EXPECT_EQ(a.EmoticonTokens[11][0], "^9");
  // Eleven lines: none at all.
  g.Write("Texture/Emoticons/emoticons.txt", "smile\n:)\n:-)\n=)\n(:\nwink\n;)\n;-)\n;]\n;>\nextra\n");
  LoadEmoticons(rig.c);
  EXPECT_TRUE(a.EmoticonImages.empty());
  EXPECT_EQ(a.EmoticonTokens.size(), 10u);

  // The light map's 64 x 48 texels on a 64 x 64 texture.
  EXPECT_TRUE(a.LightMapImage.Loaded());
  EXPECT_EQ(a.LightMapImage.PatternWidth(), 64);
  EXPECT_EQ(a.LightMapImage.PatternHeight(), 48);
  EXPECT_EQ(a.LightMapImage.TextureWidth(), 64);
  EXPECT_EQ(a.LightMapImage.TextureHeight(), 64);
  EXPECT_EQ(a.LightMapImage.PatternCount(), 1);
}

TEST_F(FormAssets, AGameFolderWithoutPicturesStillShowsTheMenu) {
  GameFolder g;
  FormRig rig(g.Root(), g.Config);
  ASSERT_TRUE(rig.form->FormCreate());
  rig.form->FormShow();
  const TAssetStore& a = rig.c.Assets;
  ASSERT_EQ(a.Images.size(), size_t(kFixedImages));
  for (const auto& image : a.Images) EXPECT_FALSE(image->Loaded());
  EXPECT_EQ(a.Render.Image(imgTerrain), nullptr);
  EXPECT_FALSE(a.GroundAnim.Loaded());
  const auto& missing = a.Missing;
  EXPECT_NE(std::find(missing.begin(), missing.end(), g.Path("Texture/terrain/grass.jpg")), missing.end());
  EXPECT_NE(std::find(missing.begin(), missing.end(), g.Path("Characters/skins.txt")), missing.end());
  EXPECT_EQ(rig.c.ConsoleLog.Lines.front(), "Kavalor Net 2007 1.7.6 console");
  EXPECT_EQ(rig.c.ConsoleLog.Lines.back(), "Autoexec.txt not found.");
  rig.form->LoopProcess(rig.form->Loop);
  rig.form->LoopRender(rig.form->Loop);
  // No skins: the chosen one indexes nothing.
  EXPECT_EQ(rig.c.ChosenSkin, 0);
  EXPECT_EQ(a.Render.Skin(0, kSkinAvatar), nullptr);
}

// Keeps the handles that are loaded and not yet freed.
class CountingSound final : public audio::RecordingSound {
 public:
  std::set<int> samples, streams;
  int Sample_Load(int slot, const std::string& file, uint32_t mode) override {
    const int h = RecordingSound::Sample_Load(slot, file, mode);
    if (h) samples.insert(h);
    return h;
  }
  void Sample_Free(int sample) override {
    EXPECT_EQ(samples.erase(sample), 1u) << "sample " << sample;
    RecordingSound::Sample_Free(sample);
  }
  int Stream_Open(const std::string& file, uint32_t mode) override {
    const int h = RecordingSound::Stream_Open(file, mode);
    if (h) streams.insert(h);
    return h;
  }
  bool Stream_Close(int stream) override {
    EXPECT_EQ(streams.erase(stream), 1u) << "stream " << stream;
    return RecordingSound::Stream_Close(stream);
  }
};

TEST_F(FormAssets, EverySoundLoadedIsFreedAgain) {
  GameFolder g;
  for (const TSoundBankEntry& e : SoundBankTable()) g.Write(std::string(e.File), "sound");
  for (const char* set : {"Default", "Other"})
    for (std::string_view f : AnnouncerFiles())
      g.Write(std::string("Sound/Announcers/") + set + "/" + std::string(f), "x");
  g.Write("Music/menu.ogg", "music");
  FormRig rig(g.Root(), g.Config);
  auto sound = std::make_unique<CountingSound>();
  CountingSound& s = *sound;
  s.Init(44100, 128, 0);
  rig.c.Sound = std::move(sound);
  rig.c.SoundOn = true;
  ASSERT_TRUE(rig.form->FormCreate());
  rig.form->FormShow();

  const TAssetStore& a = rig.c.Assets;
  ASSERT_EQ(a.Sounds.size(), size_t(kBankSounds));
  for (const TSoundBankEntry& e : SoundBankTable()) {
    const TSoundEntry& entry = a.Sounds[size_t(e.Id)];
    EXPECT_EQ(entry.Id, e.Id);
    EXPECT_EQ(entry.Stream != 0, e.Kind == TSoundKind::Stream) << e.Id;
    EXPECT_EQ(entry.Sample != 0, e.Kind != TSoundKind::Stream) << e.Id;
  }
  for (int32_t h : a.AnnouncerSamples) EXPECT_NE(h, 0);
  // 69 entries (65 samples, 4 streams), 13 announcer samples and the menu music.
  EXPECT_EQ(s.samples.size(), 78u);
  EXPECT_EQ(s.streams.size(), 5u);

  // Another set replaces the old one, which is freed.
  LoadAnnouncer(rig.c, "Other");
  EXPECT_EQ(s.samples.size(), 78u);
  for (int32_t h : a.AnnouncerSamples) EXPECT_NE(h, 0);

  rig.form->FormDestroy();
  EXPECT_TRUE(s.samples.empty());
  EXPECT_TRUE(s.streams.empty());
  for (const TSoundEntry& e : a.Sounds) EXPECT_EQ(e.Sample | e.Stream, 0);
  EXPECT_TRUE(a.Images.empty());
  EXPECT_FALSE(a.LightMapImage.Loaded());
}

TEST_F(FormAssets, TheBuiltGameFolderFillsEveryBankEntry) {
  SKIP_WITHOUT_DEFAULT_DATA("Texture");
  BuiltGameCopy game;
  StartupState st = game.State();
  FormRig rig(game.Root(), st.Config);
  rig.c.Sound = audio::MakeMixerSound();
  rig.c.Sound->SetOutput(audio::kOutputNone);
  ASSERT_TRUE(rig.c.Sound->Init(44100, 128, 0)) << SDL_GetError();
  rig.c.SoundOn = true;
  ASSERT_TRUE(rig.form->FormCreate());
  rig.form->FormShow();
  const TAssetStore& a = rig.c.Assets;
  for (const std::string& m : a.Missing) ADD_FAILURE() << "not loaded: " << m;
  for (const TBankEntry& e : ImageBankTable()) EXPECT_TRUE(a.Images[size_t(e.Index)]->Loaded()) << e.File;
  for (const TSoundEntry& e : a.Sounds) EXPECT_NE(e.Sample | e.Stream, 0) << SoundBankTable()[size_t(e.Id)].File;
  for (size_t i = 0; i < a.AnnouncerSamples.size(); ++i) EXPECT_NE(a.AnnouncerSamples[i], 0) << AnnouncerFiles()[i];
  EXPECT_FALSE(a.SkinNames.empty());
  for (size_t s = 0; s < a.SkinImages.size(); ++s)
    for (int32_t part = 0; part < kSkinHead; ++part)
      EXPECT_TRUE(a.SkinImages[s][size_t(part)]->Loaded()) << a.SkinNames[s] << " part " << part;
  for (const TPatternImage* p : {&a.WindowBack[0], &a.WindowBack[1], &a.Title, &a.Logo, &a.Cursor, &a.Menu, &a.Sky})
    EXPECT_TRUE(p->Loaded());
  if (rig.c.Config.DetailLevel == 2) {
    EXPECT_TRUE(a.GroundAnim.Loaded());
  }
  for (const TLightBitmap& l : rig.c.LightMap->BuiltIn) EXPECT_TRUE(l.Loaded);
  for (TBitmapFont* f :
       {&rig.form->PFont, &rig.form->BigFont, &rig.form->Counter, &rig.form->Counter2, &rig.form->ScoreFont})
    EXPECT_TRUE(f->Loaded());
  rig.form->FormDestroy();
  rig.c.Sound->Close();
}

TEST_F(FormAssets, AJoinInTheWholeMapViewTakesATenthOfTheScale) {
  for (const bool overview : {false, true}) {
    SCOPED_TRACE(overview);
    GameFolder g(800, 600);
    FormRig rig(g.Root(), g.Config);
    rig.c.ScaleX = 1.25f;
    rig.c.ScaleY = 1.25f;
    rig.c.Overview = overview;
    TClientNetFrontEnd front(*rig.form);
    front.PrepareConnect();
    EXPECT_FLOAT_EQ(rig.c.ScaleX, overview ? 0.1f : 1.25f);
    EXPECT_FLOAT_EQ(rig.c.ScaleY, overview ? 0.1f : 1.25f);
  }
}

}  // namespace
