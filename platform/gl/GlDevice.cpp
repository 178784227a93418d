#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace gfx {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
layout(location = 3) in uint mode;
uniform vec2 screen;
out vec4 vColor;
out vec2 vUv;
flat out uint vMode;
void main() {
  // Pixel centres sit on integer positions in the device's convention.
  vec2 p = (position + 0.5) / screen;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
  vColor = color;
  vUv = uv;
  vMode = mode;
}
)";

// Each vertex names its texture unit (15: none) and whether the vertex alpha
// modulates the texture's; textures have one level, so level 0 is exact. One
// program per unit count: the card pays for every unit a program can pick.
std::string FragmentShader(int units) {
  std::string s = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
flat in uint vMode;
out vec4 result;
)";
  s += "uniform sampler2D tex[" + std::to_string(units) + "];\nvec4 Sample(uint unit) {\n";
  if (units == 1) {
    s += "  return unit == 15u ? vec4(1.0) : textureLod(tex[0], vUv, 0.0);\n";
  } else {
    s += "  switch (unit) {\n";
    for (int i = 0; i < units; ++i)
      s += "    case " + std::to_string(i) + "u: return textureLod(tex[" + std::to_string(i) + "], vUv, 0.0);\n";
    s += "    default: return vec4(1.0);\n  }\n";
  }
  s += R"(}
void main() {
  vec4 t = Sample(vMode & 15u);
  result = vec4(t.rgb * vColor.rgb, (vMode & 16u) != 0u ? t.a * vColor.a : t.a);
}
)";
  return s;
}

const char* kGammaVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kGammaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D scene;
uniform sampler2D ramp;
out vec4 result;
void main() {
  vec4 c = texture(scene, vUv);
  vec3 i = floor(c.rgb * 255.0 + 0.5) / 255.0 * (255.0 / 256.0) + 0.5 / 256.0;
  result = vec4(texture(ramp, vec2(i.r, 0.5)).r, texture(ramp, vec2(i.g, 0.5)).g,
                texture(ramp, vec2(i.b, 0.5)).b, c.a);
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

GLenum Factor(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// How the texels of a format reach GL: format, type, and whether alpha reads
// as one (X formats) or the texel is the alpha alone (A8).
struct UploadFormat {
  GLenum format, type;
  bool opaque = false, alphaOnly = false, expand = false;
};

bool UploadOf(uint32_t format, UploadFormat& u) {
  switch (format) {
    case fmtR8G8B8: u = {GL_BGR, GL_UNSIGNED_BYTE}; return true;
    case fmtA8R8G8B8: u = {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV}; return true;
    case fmtX8R8G8B8: u = {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true}; return true;
    case fmtR5G6B5: u = {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case fmtX1R5G5B5: u = {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, true}; return true;
    case fmtA1R5G5B5: u = {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}; return true;
    case fmtA4R4G4B4: u = {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV}; return true;
    case fmtX4R4G4B4: u = {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, true}; return true;
    case fmtR3G3B2: u = {GL_RGB, GL_UNSIGNED_BYTE_3_3_2}; return true;
    case fmtA8: u = {GL_RED, GL_UNSIGNED_BYTE, false, true}; return true;
    // No GL layout: widened to 8 bits per channel on the way.
    case fmtA8R3G3B2: u = {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false, false, true}; return true;
    default: return false;
  }
}

}  // namespace

// Vertices queued before a draw call; 16-bit indices address them.
constexpr size_t kMaxPending = 65535;
// Texture units one draw call may use, and the programs for 1, 2, 4 and 8.
constexpr int kUnits = 8;
constexpr int kPrograms = 4;
constexpr int ProgramFor(int units) { return units <= 1 ? 0 : units <= 2 ? 1 : units <= 4 ? 2 : 3; }
constexpr uint32_t kNoTexture = 15, kModulate = 16;

// What the card reads per vertex.
struct GpuVertex {
  float x, y;
  uint32_t color;
  float u, v;
  uint32_t mode;
};

struct GlDevice::Impl {
  GlTarget target;
  GLuint programs[kPrograms] = {};
  GLint uScreen[kPrograms] = {}, uTex[kPrograms] = {};
  GLuint vao = 0, vbo = 0, ibo = 0, sampler = 0;
  GLuint gammaProgram = 0, gammaVao = 0, sceneTexture = 0, rampTexture = 0;
  int sceneW = 0, sceneH = 0;
  bool gammaOn = false;

  // Wanted state. Texture and alpha operation travel with each vertex; the
  // rest is GL state, set again when dirty.
  Texture* texture = nullptr;
  AlphaOp alphaOp = AlphaOp::SelectArg1;
  bool blend = false;
  BlendFactor source = BlendFactor::One, dest = BlendFactor::Zero;
  bool linear = true, dither = false;
  bool dirty = true;

  // The run of triangles not yet drawn, and the textures it uses.
  std::vector<GpuVertex> pending;
  std::vector<uint16_t> indices;
  Texture* units[kUnits] = {};
  int unitCount = 0;
  std::vector<uint8_t> scratch;

  bool Uses(const Texture* t) const {
    for (int i = 0; i < unitCount; ++i)
      if (units[i] == t) return true;
    return false;
  }
};

GlDevice::GlDevice(const GlTarget& target) : Device(target.width, target.height), d_(new Impl) {
  d_->target = target;
}

std::unique_ptr<GlDevice> GlDevice::Create(const GlTarget& target) {
  if (target.width < 1 || target.height < 1) return nullptr;
  if (epoxy_is_desktop_gl() == 0 || epoxy_gl_version() < 33) return nullptr;
  std::unique_ptr<GlDevice> dev(new GlDevice(target));
  Impl& d = *dev->d_;
  for (int i = 0; i < kPrograms; ++i) {
    d.programs[i] = Link(kVertexShader, FragmentShader(1 << i).c_str());
    if (!d.programs[i]) return nullptr;
    d.uScreen[i] = glGetUniformLocation(d.programs[i], "screen");
    d.uTex[i] = glGetUniformLocation(d.programs[i], "tex");
  }
  d.gammaProgram = Link(kGammaVertex, kGammaFragment);
  if (!d.gammaProgram) return nullptr;

  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ibo);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
  constexpr GLsizei stride = sizeof(GpuVertex);
  static_assert(sizeof(TVertex) == 28, "the vertex is 28 bytes");
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, x)));
  glEnableVertexAttribArray(1);
  // 0xAARRGGBB in memory is B, G, R, A: the BGRA attribute layout.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, stride, reinterpret_cast<void*>(offsetof(GpuVertex, mode)));
  glBindVertexArray(0);
  glGenVertexArrays(1, &d.gammaVao);

  glGenSamplers(1, &d.sampler);
  glSamplerParameteri(d.sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(d.sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  if (glGetError() != GL_NO_ERROR) return nullptr;
  return dev;
}

GlDevice::~GlDevice() {
  FlushPending();
  ReleaseAllTextures();
  Impl& d = *d_;
  for (GLuint p : d.programs) glDeleteProgram(p);
  glDeleteProgram(d.gammaProgram);
  glDeleteVertexArrays(1, &d.vao);
  glDeleteVertexArrays(1, &d.gammaVao);
  glDeleteBuffers(1, &d.vbo);
  glDeleteBuffers(1, &d.ibo);
  glDeleteSamplers(1, &d.sampler);
  if (d.sceneTexture) glDeleteTextures(1, &d.sceneTexture);
  if (d.rampTexture) glDeleteTextures(1, &d.rampTexture);
}

void GlDevice::SetTarget(uint32_t framebuffer, int width, int height) {
  FlushPending();
  d_->target.framebuffer = framebuffer;
  if (width > 0 && height > 0) SetSize(width, height);
  d_->dirty = true;
}

bool GlDevice::CreateStreams(int vertices) {
  if (vertices < 1) return false;
  d_->pending.reserve(kMaxPending);
  d_->indices.reserve(kMaxPending * 3 / 2);
  return true;
}

// The texture and the alpha operation go with the vertices; other state
// changes end the run of merged triangles when they change something.
bool GlDevice::SetTexture(Texture* texture) {
  if (texture && texture->handle == 0) return false;
  d_->texture = texture;
  return true;
}

bool GlDevice::SetBlend(bool enabled, BlendFactor source, BlendFactor dest) {
  if (enabled != d_->blend || source != d_->source || dest != d_->dest) {
    FlushPending();
    d_->blend = enabled;
    d_->source = source;
    d_->dest = dest;
    d_->dirty = true;
  }
  return true;
}

bool GlDevice::SetBlendEnabled(bool enabled) { return SetBlend(enabled, d_->source, d_->dest); }

bool GlDevice::SetAlphaOp(AlphaOp op) {
  d_->alphaOp = op;
  return true;
}

bool GlDevice::SetFilter(bool linear) {
  if (linear != d_->linear) {
    FlushPending();
    d_->linear = linear;
    d_->dirty = true;
  }
  return true;
}

bool GlDevice::SetDither(bool on) {
  if (on != d_->dither) {
    FlushPending();
    d_->dither = on;
    d_->dirty = true;
  }
  return true;
}

bool GlDevice::BeginScene() {
  // The host may have drawn with GL in between: set everything again.
  d_->dirty = true;
  return true;
}

bool GlDevice::EndScene() {
  FlushPending();
  return true;
}

void GlDevice::ApplyState() {
  Impl& d = *d_;
  glBindFramebuffer(GL_FRAMEBUFFER, d.target.framebuffer);
  glViewport(0, 0, Width(), Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const GLint unitNumbers[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < kPrograms; ++i) {
    glUseProgram(d.programs[i]);
    glUniform2f(d.uScreen[i], float(Width()), float(Height()));
    glUniform1iv(d.uTex[i], 1 << i, unitNumbers);
  }
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  GLint filter = d.linear ? GL_LINEAR : GL_NEAREST;
  glSamplerParameteri(d.sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(d.sampler, GL_TEXTURE_MAG_FILTER, filter);
  for (int i = 0; i < kUnits; ++i) glBindSampler(GLuint(i), d.sampler);
  if (d.blend) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(Factor(d.source), Factor(d.dest));
  } else {
    glDisable(GL_BLEND);
  }
  if (d.dither)
    glEnable(GL_DITHER);
  else
    glDisable(GL_DITHER);
  d.dirty = false;
}

void GlDevice::FlushPending() {
  Impl& d = *d_;
  if (d.pending.empty()) {
    d.unitCount = 0;
    return;
  }
  if (d.dirty) ApplyState();
  for (int i = 0; i < d.unitCount; ++i) {
    glActiveTexture(GLenum(GL_TEXTURE0 + i));
    glBindTexture(GL_TEXTURE_2D, d.units[i]->handle);
  }
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(d.programs[ProgramFor(d.unitCount)]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.pending.size() * sizeof(GpuVertex)), d.pending.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint16_t)), d.indices.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, GLsizei(d.indices.size()), GL_UNSIGNED_SHORT, nullptr);
  ++drawCalls_;
  d.pending.clear();
  d.indices.clear();
  d.unitCount = 0;
}

uint32_t GlDevice::ModeForNextVertices() {
  Impl& d = *d_;
  const uint32_t modulate = d.alphaOp == AlphaOp::Modulate ? kModulate : 0;
  if (!d.texture) return kNoTexture | modulate;
  for (int i = 0; i < d.unitCount; ++i)
    if (d.units[i] == d.texture) return uint32_t(i) | modulate;
  if (d.unitCount == kUnits) FlushPending();
  d.units[d.unitCount] = d.texture;
  return uint32_t(d.unitCount++) | modulate;
}

bool GlDevice::Clear(uint32_t argb, bool depth) {
  FlushPending();
  if (d_->dirty) ApplyState();
  glClearColor(float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
               float(argb >> 24) / 255.0f);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depth) {
    glClearDepth(1.0);
    glClearStencil(0);
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  }
  glClear(bits);
  return true;
}

bool GlDevice::Draw(Primitive primitive, const TVertex* vertices, int count) {
  if (!vertices || count < 1) return false;
  Impl& d = *d_;
  auto gpu = [](const TVertex& v, uint32_t mode) { return GpuVertex{v.X, v.Y, v.Color, v.U, v.V, mode}; };
  if (primitive == Primitive::PointList) {
    FlushPending();
    const uint32_t mode = ModeForNextVertices();
    for (int i = 0; i < count; ++i) d.pending.push_back(gpu(vertices[i], mode));
    if (d.dirty) ApplyState();
    glActiveTexture(GL_TEXTURE0);
    if (d.unitCount) glBindTexture(GL_TEXTURE_2D, d.units[0]->handle);
    glUseProgram(d.programs[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.pending.size() * sizeof(GpuVertex)), d.pending.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, count);
    ++drawCalls_;
    d.pending.clear();
    d.unitCount = 0;
    return true;
  }
  if (primitive == Primitive::TriangleList ? count % 3 != 0 : count < 3) return false;
  if (size_t(count) > kMaxPending) {
    // Larger than one run can hold: in pieces of whole triangles.
    const int step = primitive == Primitive::TriangleList ? int(kMaxPending / 3 * 3) : int(kMaxPending - 2);
    for (int at = 0; at < count - 2; at += step) {
      const int n = std::min(count - at, primitive == Primitive::TriangleList ? step : step + 2);
      if (!Draw(primitive, vertices + at, n)) return false;
    }
    return true;
  }
  // Room for this draw's vertices under the 16-bit index limit.
  if (d.pending.size() + size_t(count) > kMaxPending) FlushPending();
  const uint32_t mode = ModeForNextVertices();
  auto base = uint16_t(d.pending.size());
  if (primitive == Primitive::TriangleStrip) {
    for (int i = 0; i < count; ++i) d.pending.push_back(gpu(vertices[i], mode));
    for (int i = 0; i + 2 < count; ++i) {
      const uint16_t idx[3] = {uint16_t(base + i), uint16_t(base + i + 1), uint16_t(base + i + 2)};
      d.indices.insert(d.indices.end(), idx, idx + 3);
    }
    return true;
  }
  auto same = [](const TVertex& a, const TVertex& b) { return std::memcmp(&a, &b, sizeof(TVertex)) == 0; };
  for (int i = 0; i < count;) {
    const TVertex* q = vertices + i;
    base = uint16_t(d.pending.size());
    // A quad as two triangles (0, 1, 2), (2, 1, 3) shares two corners: keep four.
    if (count - i >= 6 && same(q[3], q[2]) && same(q[4], q[1])) {
      d.pending.push_back(gpu(q[0], mode));
      d.pending.push_back(gpu(q[1], mode));
      d.pending.push_back(gpu(q[2], mode));
      d.pending.push_back(gpu(q[5], mode));
      const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2), uint16_t(base + 1),
                               uint16_t(base + 3)};
      d.indices.insert(d.indices.end(), idx, idx + 6);
      i += 6;
    } else {
      for (int k = 0; k < 3; ++k) d.pending.push_back(gpu(q[k], mode));
      const uint16_t idx[3] = {base, uint16_t(base + 1), uint16_t(base + 2)};
      d.indices.insert(d.indices.end(), idx, idx + 3);
      i += 3;
    }
  }
  return true;
}

PresentResult GlDevice::Present() {
  FlushPending();
  if (d_->gammaOn) GammaPass();
  if (d_->target.present) d_->target.present();
  d_->dirty = true;
  return PresentResult::Ok;
}

void GlDevice::SetGammaRamp(const GammaRamp& ramp) {
  Device::SetGammaRamp(ramp);
  Impl& d = *d_;
  d.gammaOn = !ramp.IsIdentity();
  if (!d.gammaOn) return;
  std::vector<uint16_t> texels(256 * 4);
  for (int i = 0; i < 256; ++i) {
    texels[size_t(i) * 4 + 0] = ramp.Red[i];
    texels[size_t(i) * 4 + 1] = ramp.Green[i];
    texels[size_t(i) * 4 + 2] = ramp.Blue[i];
    texels[size_t(i) * 4 + 3] = 65535;
  }
  if (!d.rampTexture) glGenTextures(1, &d.rampTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.rampTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16, 256, 1, 0, GL_RGBA, GL_UNSIGNED_SHORT, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  d.dirty = true;
}

void GlDevice::GammaPass() {
  Impl& d = *d_;
  glBindFramebuffer(GL_FRAMEBUFFER, d.target.framebuffer);
  glActiveTexture(GL_TEXTURE0);
  if (!d.sceneTexture || d.sceneW != Width() || d.sceneH != Height()) {
    if (!d.sceneTexture) glGenTextures(1, &d.sceneTexture);
    glBindTexture(GL_TEXTURE_2D, d.sceneTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width(), Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    d.sceneW = Width();
    d.sceneH = Height();
  }
  glBindTexture(GL_TEXTURE_2D, d.sceneTexture);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, Width(), Height());
  glBindSampler(0, 0);
  glBindSampler(1, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, d.rampTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glUseProgram(d.gammaProgram);
  glUniform1i(glGetUniformLocation(d.gammaProgram, "scene"), 0);
  glUniform1i(glGetUniformLocation(d.gammaProgram, "ramp"), 1);
  glDisable(GL_BLEND);
  glViewport(0, 0, Width(), Height());
  glBindVertexArray(d.gammaVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glActiveTexture(GL_TEXTURE0);
  d.dirty = true;
}

void GlDevice::Finish() {
  FlushPending();
  glFinish();
}

bool GlDevice::ReadBackBuffer(std::vector<uint32_t>& pixels) {
  FlushPending();
  const int w = Width(), h = Height();
  std::vector<uint32_t> raw(size_t(w) * size_t(h));
  glBindFramebuffer(GL_FRAMEBUFFER, d_->target.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  pixels.resize(raw.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[size_t(y) * size_t(w)], &raw[size_t(h - 1 - y) * size_t(w)], size_t(w) * 4);
  return true;
}

bool GlDevice::OnCreateTexture(Texture& texture) {
  UploadFormat u{};
  if (!UploadOf(texture.Format(), u)) return false;
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return false;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (u.opaque) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  if (u.alphaOnly) {
    GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, u.alphaOnly ? GL_R8 : GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  d_->dirty = true;
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return false;
  }
  texture.handle = name;
  return Upload(texture);
}

bool GlDevice::Upload(Texture& texture) {
  UploadFormat u{};
  if (!UploadOf(texture.Format(), u) || !texture.handle) return false;
  // Draws already queued must see the old texels.
  if (d_->Uses(&texture)) FlushPending();
  const void* data = texture.Texels();
  if (u.expand) {
    // A8R3G3B2 widened to A8R8G8B8.
    const size_t n = size_t(texture.Width()) * size_t(texture.Height());
    d_->scratch.resize(n * 4);
    const uint8_t* s = texture.Texels();
    uint8_t* o = d_->scratch.data();
    for (size_t i = 0; i < n; ++i, s += 2, o += 4) {
      const uint32_t rgb = s[0], r = rgb >> 5, g = (rgb >> 2) & 7, b = rgb & 3;
      o[0] = uint8_t(b * 255 / 3);
      o[1] = uint8_t(g * 255 / 7);
      o[2] = uint8_t(r * 255 / 7);
      o[3] = s[1];
    }
    data = d_->scratch.data();
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), u.format, u.type, data);
  d_->dirty = true;
  return glGetError() == GL_NO_ERROR;
}

bool GlDevice::OnUnlock(Texture& texture) { return Upload(texture); }

void GlDevice::OnReleaseTexture(Texture& texture) {
  if (d_->Uses(&texture)) FlushPending();
  if (d_->texture == &texture) d_->texture = nullptr;
  if (texture.handle) {
    GLuint name = texture.handle;
    glDeleteTextures(1, &name);
    texture.handle = 0;
  }
}

bool GlContextCapable() { return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33; }

bool GlRendererName(std::string& name) {
  const auto* r = glGetString(GL_RENDERER);
  if (!r) return false;
  name = reinterpret_cast<const char*>(r);
  return true;
}

}  // namespace gfx
