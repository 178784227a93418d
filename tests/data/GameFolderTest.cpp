// Every row of the manifest against the built game folder: the file is there
// in its exact spelling and loads the way the programs load it.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "GameFolder.h"
#include "media/BitmapFont.h"
#include "media/PatternUnit.h"
#include "media/QuadD3D.h"
#include "media/TGAReader.h"
#include "platform/gl/RecordingDevice.h"
#include "platform/os/Clock.h"
#include "platform/sound/Sound.h"

namespace fs = std::filesystem;
using gamedata::ManifestRow;

namespace {

constexpr int kRate = 22050;

bool IsPictureLoad(const std::string& load) {
  static const std::set<std::string> loads = {"S", "A", "K", "A+key", "K+key", "23", "pair"};
  return loads.count(load) != 0;
}

uint32_t FormatOf(const std::string& load) {
  if (load == "S") return D3DFMT_X8R8G8B8;  // the solid texture format
  if (load == "K" || load == "K+key") return D3DFMT_A1R5G5B5;
  if (load == "23") return D3DFMT_R5G6B5;
  return D3DFMT_A8R8G8B8;  // the alpha texture format
}

TBitmapEx Picture(const ManifestRow& r) {
  TBitmapEx b;
  b.LoadFromFile(kGame + "/" + r.Path);
  b.ConvertTo32();
  return b;
}

// Blue, green, red, alpha of a pixel.
const uint8_t* Px(const TBitmap& b, int x, int y) { return b.ScanLine(y) + 4 * size_t(x); }

// Decoded 16-bit samples of an Ogg file.
std::vector<int16_t> DecodeOgg(const std::string& path, long& total) {
  std::vector<int16_t> out;
  OggVorbis_File vf;
  total = -1;
  if (ov_fopen(path.c_str(), &vf) != 0) return out;
  total = long(ov_pcm_total(&vf, -1));
  char buf[4096];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (n <= 0) break;
    for (long i = 0; i + 1 < n; i += 2) out.push_back(int16_t(uint8_t(buf[i]) | uint8_t(buf[i + 1]) << 8));
  }
  ov_clear(&vf);
  return out;
}

struct Rig {
  os::FakeClock clock;
  TQuadGraph graph{clock};
  gfx::RecordingDevice device{640, 480, nullptr};
  std::unique_ptr<audio::FSound> sound = audio::MakeMixerSound();
  Rig() {
    graph.SetHost([] { return std::make_unique<gfx::RecordingDriver>(); });
    EXPECT_EQ(graph.Initialize(), 0);
    sound->SetOutput(audio::kOutputNone);
    EXPECT_TRUE(sound->Init(44100, 64, 0));
  }
  ~Rig() { sound->Close(); }
};

void CheckPicture(Rig& rig, const ManifestRow& r) {
  const std::string path = kGame + "/" + r.Path;
  TPatternImage img;
  if (r.Load == "pair") {
    std::string alpha = path;
    alpha.replace(alpha.rfind("/a1") + 1, 2, "a2");
    ASSERT_EQ(img.LoadFromFilePair(&rig.device, path, alpha, r.PatternWidth, r.PatternHeight, r.TextureWidth,
                                   r.TextureHeight, D3DFMT_A8R8G8B8), 0);
  } else {
    ASSERT_EQ(img.LoadFromFile(&rig.device, path, r.PatternWidth, r.PatternHeight, r.TextureWidth, r.TextureHeight,
                               FormatOf(r.Load)), 0);
  }
  EXPECT_EQ(img.PatternCount(), r.Count);
  const TBitmapEx pic = Picture(r);
  EXPECT_EQ(pic.Width(), r.Width);
  EXPECT_EQ(pic.Height(), r.Height);
  // Every pattern drawn comes from inside the picture.
  EXPECT_EQ((r.Width / r.PatternWidth) * (r.Height / r.PatternHeight), r.Count);

  if (r.Load == "A+key" || r.Load == "K+key") {
    ASSERT_EQ(img.ApplyColorKey(255), 0);
    TLockedRect rect;
    ASSERT_EQ(img.LockTexture(0, rect), 0);
    int keys = 0, shape = 0;
    for (int y = 0; y < r.Height; ++y)
      for (int x = 0; x < r.Width; ++x) {
        const uint8_t* p = Px(pic, x, y);
        const bool key = p[2] == 255 && p[1] == 0 && p[0] == 0;
        const uint8_t* t = static_cast<const uint8_t*>(rect.Bits) + size_t(y) * size_t(rect.Pitch);
        const bool opaque = r.Load == "K+key" ? (t[2 * x + 1] & 0x80) != 0 : t[4 * x + 3] == 255;
        const bool clear = r.Load == "K+key" ? (t[2 * x + 1] & 0x80) == 0 : t[4 * x + 3] == 0;
        EXPECT_TRUE(key ? clear : opaque) << "pixel " << x << ", " << y;
        keys += key;
        shape += !key;
      }
    img.UnlockTexture(0);
    EXPECT_GT(keys, 0);
    EXPECT_GT(shape, 0);
  }
}

// The neutral value of the look on the picture's outermost pixels.
void CheckEdge(const ManifestRow& r) {
  const TBitmapEx pic = Picture(r);
  const bool jpeg = r.Path.size() > 4 && r.Path.compare(r.Path.size() - 4, 4, ".jpg") == 0;
  const int tol = jpeg ? 10 : 0;
  int bad = 0;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      if (x != 0 && y != 0 && x != pic.Width() - 1 && y != pic.Height() - 1) continue;
      const uint8_t* p = Px(pic, x, y);
      const int m = std::max({p[0], p[1], p[2]});
      bool ok = true;
      if (r.Look == "alpha") ok = p[3] == 0;
      else if (r.Look == "alpha-add") ok = p[3] == 0 || m <= tol;
      else if (r.Look == "add" || r.Look == "inv") ok = m <= tol;
      else if (r.Look == "mul") ok = std::min({p[0], p[1], p[2]}) >= 255 - tol;
      else if (r.Look == "key") ok = p[2] == 255 && p[1] == 0 && p[0] == 0;
      bad += !ok;
    }
  EXPECT_EQ(bad, 0) << "rim pixels that show";
}

// Mean difference of pixel rows or columns a and b (channel 0..2).
double LineDiff(const TBitmap& b, bool columns, int a, int c) {
  const int n = columns ? b.Height() : b.Width();
  double sum = 0;
  for (int i = 0; i < n; ++i)
    for (int ch = 0; ch < 3; ++ch) {
      const uint8_t* p = columns ? Px(b, a, i) : Px(b, i, a);
      const uint8_t* q = columns ? Px(b, c, i) : Px(b, i, c);
      sum += std::abs(int(p[ch]) - int(q[ch]));
    }
  return sum / (3.0 * n);
}

// The picture meets its own opposite edge as smoothly as its neighbours meet.
void CheckSeam(const TBitmap& b, bool columns) {
  const int n = columns ? b.Width() : b.Height();
  double inner = 0;
  for (int i = 0; i + 1 < n; ++i) inner += LineDiff(b, columns, i, i + 1);
  inner /= (n - 1);
  EXPECT_LE(LineDiff(b, columns, n - 1, 0), 2.5 * inner + 2) << (columns ? "left and right" : "top and bottom");
}

void CheckSound(Rig& rig, const ManifestRow& r) {
  const std::string path = kGame + "/" + r.Path;
  const long want = std::lround(r.Seconds * kRate);
  if (r.Load == "sample" || r.Load == "loop") {
    const int s = rig.sound->Sample_Load(-1, path, r.Load == "loop" ? audio::kModeLoop : audio::kModeNormal);
    EXPECT_GT(s, 0);
    if (s > 0) rig.sound->Sample_Free(s);
  } else {
    const int s = rig.sound->Stream_Open(path, r.Load == "loopstream" ? audio::kModeLoop : audio::kModeNormal);
    EXPECT_GT(s, 0);
    if (s > 0) rig.sound->Stream_Close(s);
  }
  if (r.Load == "wav") {
    std::string bytes;
    ASSERT_TRUE(gamedata::ReadWholeFile(path, bytes));
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    auto u16 = [&](size_t at) { return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8; };
    EXPECT_EQ(u16(20), 1u);   // PCM
    EXPECT_EQ(u16(22), 1u);   // mono
    EXPECT_EQ(u16(34), 16u);  // bits
    EXPECT_EQ(long(bytes.size() - 44) / 2, want);
    return;
  }
  long total = 0;
  const std::vector<int16_t> pcm = DecodeOgg(path, total);
  EXPECT_EQ(total, want);
  ASSERT_EQ(long(pcm.size()), want);
  if (r.Load == "loop" || r.Load == "loopstream") {
    // Starts and ends near silence and joins without a jump.
    double step = 0;
    for (size_t i = 1; i < pcm.size(); ++i) step += std::abs(pcm[i] - pcm[i - 1]);
    step /= double(pcm.size() - 1);
    EXPECT_LE(std::abs(pcm.back() - pcm.front()), 4 * step + 300) << "the loop clicks";
  }
}

}  // namespace

TEST(GameFolder, EveryRowIsThereAndLoadsAsTheProgramsLoadIt) {
  Rig rig;
  std::map<std::string, int> counts;
  for (const ManifestRow& r : Manifest()) {
    SCOPED_TRACE(r.Path + " (manifest line " + std::to_string(r.Line) + ")");
    const fs::path path = fs::path(kGame) / r.Path;
    if (r.Load == "dir") {
      EXPECT_TRUE(fs::is_directory(path));
      continue;
    }
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing";
    ++counts[r.Load];
    if (IsPictureLoad(r.Load)) {
      CheckPicture(rig, r);
      if (r.Check("edge")) CheckEdge(r);
      if (r.Check("tile") || r.Check("tiley")) {
        const TBitmapEx pic = Picture(r);
        if (r.Check("tile")) CheckSeam(pic, true);
        CheckSeam(pic, false);
      }
    } else if (r.Load == "light" || r.Load == "water") {
      const TBitmapEx pic = Picture(r);
      EXPECT_EQ(pic.Width(), r.Width);
      EXPECT_EQ(pic.Height(), r.Height);
      if (r.Check("edge")) CheckEdge(r);
    } else if (r.Load == "font") {
      TBitmapFont font(&rig.graph);
      EXPECT_TRUE(font.LoadFromFile(path.string(), D3DFMT_A4R4G4B4));
    } else if (r.IsSound()) {
      CheckSound(rig, r);
    }
  }
  // Every kind of row was seen: a manifest that lost a section fails here.
  for (const char* load : {"S", "A", "K", "A+key", "K+key", "pair", "light", "water", "font", "sample", "loop", "stream",
                           "loopstream", "wav", "grid", "mesh", "collision", "text"})
    EXPECT_GT(counts[load], 0) << load;
}

TEST(GameFolder, EachFolderIsSpelledOnce) {
  std::map<std::string, std::set<std::string>> spellings;
  for (const auto& e : fs::recursive_directory_iterator(kGame)) {
    if (!e.is_directory()) continue;
    std::string lower = fs::relative(e.path(), kGame).string();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    spellings[lower].insert(fs::relative(e.path(), kGame).string());
  }
  for (const auto& [lower, names] : spellings) EXPECT_EQ(names.size(), 1u) << lower;
}

TEST(GameFolder, WaterFramesRepeatEvery16PixelsAndLoop) {
  std::vector<TBitmapEx> frames;
  for (const ManifestRow& r : Manifest())
    if (r.Load == "water") frames.push_back(Picture(r));
  ASSERT_EQ(frames.size(), 114u);
  auto diff = [](const TBitmap& a, const TBitmap& b) {
    double s = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) s += std::abs(int(Px(a, x, y)[0]) - int(Px(b, x, y)[0]));
    return s / 256;
  };
  for (const TBitmap& f : frames)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        ASSERT_EQ(Px(f, x, y)[0], Px(f, x % 16, y % 16)[0]);
        ASSERT_EQ(Px(f, x, y)[0], Px(f, x, y)[2]) << "grey";
      }
  double step = 0;
  for (size_t i = 0; i + 1 < frames.size(); ++i) step = std::max(step, diff(frames[i], frames[i + 1]));
  EXPECT_GT(step, 0);
  EXPECT_LE(diff(frames.back(), frames.front()), step * 1.2) << "frame 114 does not run into frame 1";
}

TEST(GameFolder, TerrainIsLightDetail) {
  for (const ManifestRow& r : Manifest()) {
    if (r.Path.rfind("Texture/terrain/", 0) != 0) continue;
    SCOPED_TRACE(r.Path);
    const TBitmapEx pic = Picture(r);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        for (int ch = 0; ch < 3; ++ch) sum[ch] += Px(pic, x, y)[ch];
    for (double s : sum) EXPECT_GE(s / (pic.Width() * pic.Height()), 180.0);
  }
}

TEST(GameFolder, AuthoredTextIsWhatTheReadersExpect) {
  const std::vector<std::string> nicks = gamedata::ReadLines(kGame + "/Bin/botnicks.txt");
  EXPECT_GE(std::set<std::string>(nicks.begin(), nicks.end()).size(), 31u);
  EXPECT_EQ(std::set<std::string>(nicks.begin(), nicks.end()).size(), nicks.size()) << "a name twice";
  for (const auto& n : nicks) {
    EXPECT_LE(n.size(), 15u) << n;
    EXPECT_EQ(n.find('^'), std::string::npos) << n;
    EXPECT_EQ(n.find('\xFF'), std::string::npos) << n;
  }
  const std::vector<std::string> skins = gamedata::ReadLines(kGame + "/Characters/skins.txt");
  EXPECT_EQ(skins, (std::vector<std::string>{"Trooper", "Ranger", "Scout", "Raider"}));
  for (const auto& s : skins) {
    const size_t lines = gamedata::ReadLines(kGame + "/Characters/" + s + "/info.txt").size();
    EXPECT_GE(lines, 3u) << s;
    EXPECT_LE(lines, 7u) << s;
  }
  const std::vector<std::string> emo = gamedata::ReadLines(kGame + "/Texture/Emoticons/emoticons.txt");
  ASSERT_EQ(emo.size(), 40u);
  for (size_t i = 0; i < emo.size(); i += 5) {
    EXPECT_TRUE(fs::is_regular_file(kGame + "/Texture/Emoticons/" + emo[i] + ".bmp")) << emo[i];
    for (size_t k = i + 1; k < i + 5; ++k)
      EXPECT_FALSE(emo[k].size() >= 2 && emo[k][0] == '^' && std::isdigit(uint8_t(emo[k][1]))) << emo[k];
  }
}
