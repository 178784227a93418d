// The sounds: synthesised effects, spoken lines, radio voices, music and
// ambient loops, 22050 Hz mono.
#include <espeak-ng/speak_lib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tools/gamedata/Generate.h"
#include "tools/oggwrite/OggWriter.h"

namespace gamedata {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Buffer = std::vector<float>;

float Noise(Random& r) { return r.Unit() * 2 - 1; }

// Adds f(t) for t in seconds from `start`, `seconds` long; a looping buffer
// wraps what runs past its end round to the start.
void AddAt(Buffer& b, float start, float seconds, bool wrap, const std::function<float(float)>& f) {
  const int64_t n = int64_t(b.size());
  const int64_t s0 = int64_t(std::lround(start * kRate)), len = int64_t(std::lround(seconds * kRate));
  for (int64_t i = 0; i < len; ++i) {
    int64_t at = s0 + i;
    if (wrap) at = ((at % n) + n) % n;
    if (at < 0 || at >= n) continue;
    b[size_t(at)] += f(float(i) / kRate);
  }
}

struct OnePole {
  float a = 0, y = 0;
  OnePole(float cutoff) : a(1 - std::exp(-2 * kPi * cutoff / kRate)) {}
  float Low(float x) { return y += a * (x - y); }
  float High(float x) { return x - Low(x); }
};

// A band-pass biquad (constant peak gain).
struct BandPass {
  float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(float centre, float q) {
    const float w = 2 * kPi * centre / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  float Run(float x) {
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// Noise through a low-pass, one burst with an exponential decay.
std::function<float(float)> Burst(Random& r, float cutoff, float decay, float gain = 1) {
  auto lp = std::make_shared<OnePole>(cutoff);
  auto rnd = std::make_shared<Random>(r.Next());
  return [=](float t) { return gain * lp->Low(Noise(*rnd)) * std::exp(-t / decay); };
}

std::function<float(float)> Tone(float f0, float f1, float sweep, float decay, float gain = 1) {
  auto phase = std::make_shared<float>(0.0f);
  return [=](float t) {
    const float f = f1 + (f0 - f1) * std::exp(-t / sweep);
    *phase += 2 * kPi * f / kRate;
    return gain * std::sin(*phase) * std::exp(-t / decay);
  };
}

void Shot(Buffer& b, Random& r, float at, float body, float pitch, bool wrap) {
  AddAt(b, at, 0.25f + 0.2f * body, wrap, Burst(r, 3000 * pitch, 0.02f + 0.05f * body, 1.2f));
  AddAt(b, at, 0.3f, wrap, Tone(220 * pitch, 60 * pitch, 0.02f, 0.04f + 0.05f * body, 0.8f * body + 0.2f));
  AddAt(b, at, 0.01f, wrap, [&r](float) { return Noise(r) * 0.8f; });
}

void Clank(Buffer& b, Random& r, float at, float pitch, float gain = 0.6f) {
  AddAt(b, at, 0.12f, false, Tone(1800 * pitch, 1700 * pitch, 0.05f, 0.03f, gain));
  AddAt(b, at, 0.1f, false, Tone(2900 * pitch, 2900 * pitch, 1, 0.02f, gain * 0.6f));
  AddAt(b, at, 0.04f, false, Burst(r, 6000, 0.008f, gain));
}

// A voiced sound: a buzz through three formants, with a pitch contour.
void Voice(Buffer& b, Random& r, float at, float seconds, float f0, float f1, float vowel, float gain) {
  auto phase = std::make_shared<float>(0.0f);
  auto f1f = std::make_shared<BandPass>(500 + 300 * vowel, 5.0f);
  auto f2f = std::make_shared<BandPass>(1000 + 700 * vowel, 6.0f);
  auto f3f = std::make_shared<BandPass>(2600, 8.0f);
  auto rnd = std::make_shared<Random>(r.Next());
  AddAt(b, at, seconds, false, [=](float t) {
    const float u = t / seconds;
    const float f = f0 + (f1 - f0) * u;
    *phase += f / kRate;
    *phase -= std::floor(*phase);
    const float saw = 2 * *phase - 1 + 0.2f * Noise(*rnd);
    const float env = SmoothStep(0, 0.08f, u) * SmoothStep(1, 0.6f, u);
    return gain * env * (f1f->Run(saw) * 2 + f2f->Run(saw) * 1.2f + f3f->Run(saw) * 0.5f);
  });
}

// Filtered noise that loops: the filter runs over the buffer twice so its
// state at the end is the one the start began with.
Buffer LoopNoise(Random& r, size_t n, float cutoff, bool high = false) {
  Buffer raw(n);
  for (auto& v : raw) v = Noise(r);
  Buffer out(n);
  OnePole f(cutoff);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) out[i] = high ? f.High(raw[i]) : f.Low(raw[i]);
  return out;
}

void Normalise(Buffer& b, float peak) {
  float m = 0;
  for (float v : b) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (auto& v : b) v *= peak / m;
}

// Starts a loop at a rising zero crossing near its start, so it begins and
// ends at silence level and joins without a click.
void StartAtZeroCrossing(Buffer& b) {
  const size_t n = b.size();
  size_t best = 0;
  float bestValue = 1e9f;
  for (size_t i = 1; i < std::min<size_t>(n, 4000); ++i)
    if (b[i - 1] <= 0 && b[i] >= 0 && std::fabs(b[i]) + std::fabs(b[i - 1]) < bestValue) {
      bestValue = std::fabs(b[i]) + std::fabs(b[i - 1]);
      best = i;
    }
  std::rotate(b.begin(), b.begin() + long(best), b.end());
}

// Fades the last few milliseconds of a one-shot sound to silence.
void FadeEnds(Buffer& b) {
  const size_t fade = std::min<size_t>(b.size() / 4, 220);
  for (size_t i = 0; i < fade; ++i) {
    const float k = float(i) / float(fade);
    b[b.size() - 1 - i] *= k;
    b[i] *= std::min(1.0f, k * 4);
  }
}

std::vector<int16_t> ToPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const float v = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = int16_t(std::lround(v));
  }
  return out;
}

std::string Wav(const std::vector<int16_t>& pcm) {
  std::string out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  const uint32_t bytes = uint32_t(pcm.size() * 2);
  out += "RIFF";
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  for (int16_t s : pcm) u16(uint16_t(s));
  return out;
}

// ---- speech -------------------------------------------------------------------

int CollectSpeech(short* wav, int count, espeak_EVENT* events) {
  if (!wav || !events) return 0;
  auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
  out->insert(out->end(), wav, wav + count);
  return 0;
}

// The engine carries state from one line into the next, so every line is
// spoken by a fresh process of this program (SpeakHere): a line then sounds
// the same whatever was made before it or beside it.
Buffer Speak(const std::string& text, int rate, int pitch) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the speech process");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  const std::string r = std::to_string(rate), p = std::to_string(pitch);
  char* argv[] = {const_cast<char*>("gamedata"), const_cast<char*>("--speak"), const_cast<char*>(r.c_str()),
                  const_cast<char*>(p.c_str()), const_cast<char*>(text.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string bytes;
  if (rc == 0) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      bytes.append(buf, size_t(n));
    }
  }
  ::close(fds[0]);
  int status = 0;
  if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the speech process failed on \"" + text + "\"");
  Buffer out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(float(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)) / 32768.0f);
  // Leading and trailing silence off; the caller places the words.
  size_t first = 0, last = out.size();
  while (first < last && std::fabs(out[first]) < 0.004f) ++first;
  while (last > first && std::fabs(out[last - 1]) < 0.004f) --last;
  return Buffer(out.begin() + long(first), out.begin() + long(last));
}

// The words placed into a buffer of the row's length after `lead` seconds.
void Place(Buffer& b, const Buffer& words, float lead, const std::string& path) {
  const size_t at = size_t(lead * kRate);
  if (at + words.size() > b.size())
    throw std::runtime_error(path + ": the spoken line needs " + std::to_string(double(words.size()) / kRate + lead) +
                             " s, longer than its row");
  for (size_t i = 0; i < words.size(); ++i) b[at + i] += words[i];
}

std::string LanguageLine(const Context& ctx, int index) {
  // Blank lines count too, so the file is split here rather than by ReadLines.
  std::string text;
  ReadWholeFile(ctx.DataDir + "/Config/Languages/English/language.txt", text);
  int n = 0;
  std::string cur;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      if (n == index) return cur;
      ++n;
      cur.clear();
    } else {
      cur += text[i];
    }
  }
  throw std::runtime_error("no language line " + std::to_string(index));
}

// ---- music --------------------------------------------------------------------

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12); }

void Music(Buffer& b, Random& r, const std::string& style) {
  const float seconds = float(b.size()) / kRate;
  const bool calm = style == "calm", hard = style == "hard", dark = style == "dark";
  const float bpm = calm ? 90 : hard ? 140 : dark ? 100 : 120;
  const float beat = 60 / bpm;
  const int beats = int(std::lround(seconds / beat));
  // Chords as root notes, four beats each.
  const std::vector<int> roots = dark ? std::vector<int>{45, 45, 41, 43} : hard ? std::vector<int>{40, 40, 43, 38}
                                 : calm ? std::vector<int>{48, 45, 41, 43} : std::vector<int>{45, 41, 48, 43};
  const bool minor = dark || hard || style == "steady";
  for (int k = 0; k < beats; ++k) {
    const float t = float(k) * beat;
    const int root = roots[size_t((k / 4) % int(roots.size()))];
    if (!calm) {
      AddAt(b, t, 0.3f, true, Tone(150, 45, 0.03f, 0.12f, 0.9f));  // kick
      if (k % 2 == 1) AddAt(b, t, 0.2f, true, Burst(r, 5000, 0.06f, 0.5f));  // snare
      for (int h = 0; h < (hard ? 4 : 2); ++h)
        AddAt(b, t + beat * float(h) / (hard ? 4 : 2), 0.05f, true, [hp = std::make_shared<OnePole>(6000.0f),
                                                                   rr = std::make_shared<Random>(r.Next())](float tt) {
          return 0.15f * hp->High(Noise(*rr)) * std::exp(-tt / 0.012f);
        });
    }
    // Bass: the root on every beat (eighths when hard), a saw through a low-pass.
    const int steps = hard ? 2 : 1;
    for (int s = 0; s < steps; ++s) {
      const float f = Midi(float(root - 12 + (dark && k % 2 ? 12 : 0)));
      auto lp = std::make_shared<OnePole>(calm ? 300.0f : 700.0f);
      AddAt(b, t + beat * float(s) / float(steps), beat / float(steps), true, [=](float tt) {
        const float ph = tt * f - std::floor(tt * f);
        const float env = std::exp(-tt / (calm ? 0.6f : 0.18f)) * SmoothStep(beat / float(steps), beat / float(steps) * 0.8f, tt);
        return 0.35f * env * lp->Low(2 * ph - 1);
      });
    }
    // Lead: an arpeggio of the chord, eighth notes.
    const int third = minor ? 3 : 4;
    const int arp[4] = {0, third, 7, 12};
    for (int e = 0; e < 2; ++e) {
      if (calm && e == 1) continue;
      const int step = (k * 2 + e) % 8;
      const float f = Midi(float(root + 24 + arp[(step * 3) % 4] + (step > 4 ? 12 : 0)));
      const float len = calm ? beat * 1.5f : beat / 2;
      AddAt(b, t + beat * 0.5f * float(e), len, true, [=](float tt) {
        const float ph = tt * f - std::floor(tt * f);
        const float tri = 4 * std::fabs(ph - 0.5f) - 1;
        const float sq = ph < 0.5f ? 1.0f : -1.0f;
        const float env = std::exp(-tt / (calm ? 0.8f : 0.15f)) * SmoothStep(0, 0.005f, tt) * SmoothStep(len, len * 0.85f, tt);
        return (hard ? 0.12f * sq : 0.2f * tri) * env;
      });
    }
    // Pad: the chord held, for calm and dark.
    if ((calm || dark) && k % 4 == 0) {
      for (int iv : {0, third, 7}) {
        const float f = Midi(float(root + 12 + iv));
        AddAt(b, t, beat * 4, true, [=](float tt) {
          const float env = SmoothStep(0, 0.5f, tt) * SmoothStep(beat * 4, beat * 3, tt);
          return 0.08f * env * std::sin(2 * kPi * f * tt) * (dark ? 0.6f + 0.4f * std::sin(2 * kPi * tt * 4 / beat) : 1);
        });
      }
    }
  }
}

void Ambient(Buffer& b, Random& r, const std::string& kind) {
  const size_t n = b.size();
  const float seconds = float(n) / kRate;
  if (kind == "birds" || kind == "storm") {
    const Buffer wind = LoopNoise(r, n, kind == "storm" ? 500.0f : 250.0f);
    for (size_t i = 0; i < n; ++i) {
      const float t = float(i) / kRate;
      // Whole cycles of the swell in the loop.
      const float swell = 0.6f + 0.4f * std::sin(2 * kPi * t * 2 / seconds) * std::sin(2 * kPi * t * 3 / seconds);
      b[i] += wind[i] * swell * (kind == "storm" ? 3.0f : 1.2f);
    }
  }
  if (kind == "storm") {
    const Buffer rain = LoopNoise(r, n, 4000.0f, true);
    for (size_t i = 0; i < n; ++i) b[i] += rain[i] * 0.35f;
  }
  if (kind == "birds") {
    for (int k = 0; k < 14; ++k) {
      const float at = r.Range(0, seconds), f = r.Range(2500, 4200);
      const int chirps = 2 + r.Below(4);
      for (int c = 0; c < chirps; ++c)
        AddAt(b, at + float(c) * 0.09f, 0.07f, true, [f, ph = std::make_shared<float>(0.0f)](float t) {
          *ph += 2 * kPi * (f + 1500 * std::sin(t / 0.07f * kPi)) / kRate;
          return 0.25f * std::sin(*ph) * std::sin(t / 0.07f * kPi);
        });
    }
  }
  if (kind == "crickets") {
    const Buffer bed = LoopNoise(r, n, 150.0f);
    for (size_t i = 0; i < n; ++i) b[i] += bed[i] * 0.3f;
    for (int k = 0; k < 3; ++k) {
      const float f = 4300 + 300 * float(k), rateHz = 28 + 5 * float(k);
      const int cycles = int(std::lround(f * seconds));  // whole periods in the loop
      const float fx = float(cycles) / seconds;
      for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float chirp = std::max(0.0f, std::sin(2 * kPi * t * std::round(rateHz * seconds) / seconds));
        const float group = std::sin(2 * kPi * t * float(2 + k) / seconds) > 0 ? 1.0f : 0.0f;
        b[i] += 0.12f * std::sin(2 * kPi * fx * t) * chirp * chirp * group;
      }
    }
  }
}

// ---- effects ------------------------------------------------------------------

void Effect(Buffer& b, Random& r, const Recipe& m) {
  const std::string& k = m.Name;
  const float L = float(b.size()) / kRate;
  const float pitch = float(m.Num("pitch", 1));
  if (k == "shots") {
    const int count = int(m.Num("count", 4));
    for (int i = 0; i < count; ++i) Shot(b, r, L * float(i) / float(count), float(m.Num("body", 0.5)), pitch, true);
  } else if (k == "shottail" || k == "shot") {
    Shot(b, r, 0, float(m.Num("body", 0.5)), pitch, false);
    AddAt(b, 0.02f, L, false, Burst(r, 1200, k == "shot" ? 0.06f : 0.12f, 0.3f));
  } else if (k == "sniper") {
    Shot(b, r, 0, 1.0f, 1.3f, false);
    for (int e = 1; e <= 3; ++e) AddAt(b, 0.12f * float(e), 0.3f, false, Burst(r, 1500, 0.06f, 0.5f / float(e)));
  } else if (k == "shotgun") {
    Shot(b, r, 0, 1.0f, 0.8f, false);
    AddAt(b, 0, L, false, Burst(r, 2000, 0.1f, 0.8f));
  } else if (k == "distant") {
    AddAt(b, 0.01f, L, false, Burst(r, 400 * pitch, 0.08f * (2 - pitch * 0.5f), 0.8f));
    AddAt(b, 0.01f, L, false, Tone(90 * pitch, 40, 0.05f, 0.12f, 0.5f));
  } else if (k == "rumble") {
    AddAt(b, 0.01f, L, false, Burst(r, 200, 0.4f, 1));
    AddAt(b, 0.01f, L, false, Tone(60, 30, 0.3f, 0.5f, 0.6f));
  } else if (k == "explosion") {
    const float size = float(m.Num("size", 1));
    AddAt(b, 0, L, false, Burst(r, 1500 / size, 0.25f * size, 1));
    AddAt(b, 0, L, false, Burst(r, 300, 0.5f * size, 1.2f));
    AddAt(b, 0, L, false, Tone(110, 30, 0.2f * size, 0.5f * size, 0.9f));
  } else if (k == "impact") {
    AddAt(b, 0, L, false, Burst(r, 5000, 0.015f, 1));
    AddAt(b, 0, L, false, Tone(900, 500, 0.02f, 0.03f, 0.4f));
  } else if (k == "thud") {
    AddAt(b, 0, L, false, Tone(260, 140, 0.03f, 0.04f, 1));
    Clank(b, r, 0, 0.7f, 0.3f);
  } else if (k == "splat") {
    for (int i = 0; i < 5; ++i) AddAt(b, 0.03f * float(i), 0.3f, false, Burst(r, 900, 0.05f, 0.7f));
    AddAt(b, 0, 0.3f, false, Tone(180, 70, 0.05f, 0.1f, 0.6f));
  } else if (k == "splash") {
    AddAt(b, 0, L, false, Burst(r, 2500, 0.08f, 1));
    AddAt(b, 0.03f, L - 0.03f, false, Burst(r, 6000, 0.05f, 0.5f));
  } else if (k == "step") {
    AddAt(b, 0, L, false, Burst(r, 700 * float(m.Num("tone", 1)), 0.02f, 1));
    AddAt(b, 0, L, false, Tone(120 * float(m.Num("tone", 1)), 80, 0.02f, 0.02f, 0.5f));
  } else if (k == "click") {
    AddAt(b, 0, L, false, Tone(2000 * pitch, 1200 * pitch, 0.005f, 0.008f, 1));
  } else if (k == "tick") {
    AddAt(b, 0, L, false, Tone(3000 * pitch, 3000 * pitch, 1, 0.004f, 0.7f));
  } else if (k == "clink") {
    Clank(b, r, 0, 1.4f * pitch, 0.7f);
    Clank(b, r, 0.06f, 1.6f * pitch, 0.35f);
  } else if (k == "whoosh" || k == "swish") {
    auto phase = std::make_shared<Random>(r.Next());
    auto bp = std::make_shared<BandPass>(800, 1.5f);
    AddAt(b, 0, L, false, [=](float t) {
      const float u = t / L;
      return 1.5f * bp->Run(Noise(*phase)) * std::sin(u * kPi) * (k == "swish" ? std::exp(-u * 2) : 1);
    });
    if (k == "whoosh") Shot(b, r, 0, 0.6f, 0.7f, false);
  } else if (k == "bodyhit") {
    AddAt(b, 0, L, false, Tone(160, 70, 0.02f, 0.04f, 1));
    AddAt(b, 0, L, false, Burst(r, 1200, 0.02f, 0.6f));
  } else if (k == "ricochet") {
    AddAt(b, 0, L, false, Tone(3500 * pitch, 1400 * pitch, 0.12f, 0.12f, 0.6f));
    AddAt(b, 0, 0.02f, false, Burst(r, 6000, 0.005f, 1));
  } else if (k == "zap") {
    auto ph = std::make_shared<float>(0.0f);
    AddAt(b, 0, L, false, [=](float t) {
      *ph += (400 + 2000 * std::exp(-t / 0.05f)) / kRate;
      *ph -= std::floor(*ph);
      return 0.6f * (*ph < 0.5f ? 1.0f : -1.0f) * std::exp(-t / 0.15f);
    });
    AddAt(b, 0, L, false, Burst(r, 8000, 0.05f, 0.4f));
  } else if (k == "charge") {
    auto ph = std::make_shared<float>(0.0f);
    AddAt(b, 0, L, false, [=](float t) {
      *ph += (120 + 900 * t / L) / kRate;
      *ph -= std::floor(*ph);
      return 0.5f * (2 * *ph - 1) * SmoothStep(0, 0.2f, t) * SmoothStep(L, L - 0.1f, t);
    });
  } else if (k == "roar") {
    Voice(b, r, 0.02f, L - 0.05f, 90, 70, 0.2f, 1.5f);
    AddAt(b, 0, L, false, Burst(r, 600, 0.4f, 0.4f));
  } else if (k == "hiss") {
    const Buffer h = LoopNoise(r, b.size(), 3000.0f, true);
    for (size_t i = 0; i < b.size(); ++i) b[i] += h[i];
  } else if (k == "fuse") {
    const Buffer h = LoopNoise(r, b.size(), 5000.0f, true);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.15f * h[i];
    AddAt(b, 0.05f, 0.03f, true, Tone(2500, 2500, 1, 0.006f, 1));
  } else if (k == "wind") {
    const Buffer w = LoopNoise(r, b.size(), 400.0f);
    for (size_t i = 0; i < b.size(); ++i) {
      const float t = float(i) / kRate;
      b[i] += w[i] * (0.7f + 0.3f * std::sin(2 * kPi * t * 2 / L));
    }
  } else if (k == "cry") {
    Voice(b, r, 0.01f, L - 0.03f, 320 * pitch, 180 * pitch, 0.8f, 1.2f);
  } else if (k == "grunt") {
    const float len = m.Has("short") ? L * 0.7f : L - 0.03f;
    Voice(b, r, 0.01f, len, 150 * pitch, 110 * pitch, 0.3f, 1.2f);
  } else if (k == "whine") {
    AddAt(b, 0, L, false, Tone(600, 3200, 0.3f, 0.5f, 0.4f));
    AddAt(b, 0, L, false, [](float t) { return 0.2f * std::sin(2 * kPi * (800 + 3000 * t) * t) * std::exp(-t / 0.4f); });
  } else if (k == "ping") {
    AddAt(b, 0, L, false, Tone(1900, 1900, 1, 0.06f, 0.6f));
    AddAt(b, 0, L, false, Tone(4700, 4700, 1, 0.03f, 0.3f));
  } else if (k == "crack") {
    AddAt(b, 0, L, false, Burst(r, 4000 * pitch, 0.01f, 1));
    AddAt(b, 0.005f, L, false, Tone(700 * pitch, 300, 0.01f, 0.03f, 0.5f));
  } else if (k == "rope") {
    auto rnd = std::make_shared<Random>(r.Next());
    auto bp = std::make_shared<BandPass>(1200, 2.0f);
    const bool out = m.Get("dir") == "out";
    AddAt(b, 0, L, false, [=](float t) {
      const float u = t / L;
      return 1.2f * bp->Run(Noise(*rnd)) * (out ? std::exp(-u * 3) : u * (1 - u) * 4);
    });
    Clank(b, r, out ? L * 0.7f : 0.02f, 1.0f, 0.5f);
  } else if (k == "reload") {
    const std::string parts = m.Get("parts");
    std::vector<std::string> list;
    std::string cur;
    for (char c : parts + ",") {
      if (c == ',') {
        if (!cur.empty()) list.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const float at = (L - 0.2f) * (float(i) + 0.3f) / float(list.size());
      const std::string& p = list[i];
      if (p == "out" || p == "in") {
        Clank(b, r, at, p == "out" ? 0.8f : 1.0f, 0.6f);
        AddAt(b, at, 0.1f, false, Burst(r, 2500, 0.02f, 0.6f));
      } else if (p == "bolt" || p == "slide" || p == "pump") {
        Clank(b, r, at, 0.6f, 0.7f);
        Clank(b, r, at + 0.09f, 0.9f, 0.6f);
      } else if (p == "shell") {
        Clank(b, r, at, 1.3f, 0.4f);
      } else if (p == "heavy" || p == "belt") {
        AddAt(b, at, 0.15f, false, Tone(300, 200, 0.05f, 0.05f, 0.7f));
        Clank(b, r, at, 0.5f, 0.5f);
      } else {
        Clank(b, r, at, 1.1f, 0.5f);
      }
    }
  } else {
    throw std::runtime_error("unknown sound recipe " + k);
  }
}

}  // namespace

bool SpeakHere(const std::string& text, int rate, int pitch, std::vector<int16_t>& out) {
  if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT) != kRate) return false;
  espeak_SetSynthCallback(CollectSpeech);
  if (espeak_SetVoiceByName("en") != EE_OK) return false;
  espeak_SetParameter(espeakRATE, rate, 0);
  espeak_SetParameter(espeakPITCH, pitch, 0);
  espeak_SetParameter(espeakRANGE, 60, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  return espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_AUTO, nullptr, &out) == EE_OK;
}

std::string MakeSound(const ManifestRow& row, const Context& ctx) {
  const Recipe& m = row.Make;
  Buffer b(size_t(std::lround(row.Seconds * kRate)), 0.0f);
  Random r(SeedOf(row));
  const bool loop = row.Load == "loop" || row.Load == "loopstream";
  if (m.Name == "speak") {
    Place(b, Speak(m.Get("text"), 165, 45), 0.05f, row.Path);
    Normalise(b, 0.9f);
  } else if (m.Name == "radio") {
    const Buffer words = Speak(LanguageLine(ctx, int(m.Num("line", 0))), 175, 40);
    Place(b, words, 0.12f, row.Path);
    // The radio band, a little grit, and a click before and after.
    OnePole hp(350), lp(3000);
    for (auto& v : b) v = std::tanh(2.5f * lp.Low(hp.High(v)));
    const Buffer hiss = LoopNoise(r, b.size(), 3000, true);
    const float end = 0.12f + float(words.size()) / kRate + 0.05f;
    for (size_t i = 0; i < b.size(); ++i) {
      const float t = float(i) / kRate;
      if (t > 0.03f && t < end + 0.06f) b[i] += 0.03f * hiss[i];
    }
    AddAt(b, 0.03f, 0.02f, false, Tone(1500, 900, 0.004f, 0.006f, 0.6f));
    AddAt(b, end + 0.06f, 0.02f, false, Tone(1200, 800, 0.004f, 0.006f, 0.6f));
    Normalise(b, 0.8f);
    FadeEnds(b);
    return Wav(ToPcm(b));
  } else if (m.Name == "music") {
    Music(b, r, m.Get("style"));
    Normalise(b, 0.8f);
  } else if (m.Name == "ambient") {
    Ambient(b, r, m.Get("kind"));
    Normalise(b, 0.6f);
  } else {
    Effect(b, r, m);
    Normalise(b, 0.85f);
  }
  if (loop)
    StartAtZeroCrossing(b);
  else
    FadeEnds(b);
  std::string out;
  if (!tools::EncodeOggVorbis(ToPcm(b), kRate, out)) throw std::runtime_error("the Vorbis encoder failed");
  return out;
}

}  // namespace gamedata
