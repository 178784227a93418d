#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec4 vColor;
out vec2 vUv;
void main() {
  // Pixel centres sit on integer positions in the device's convention.
  vec2 p = (position + 0.5) / screen;
  gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
  vColor = color;
  vUv = uv;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D tex;
uniform bool useTexture;
uniform bool modulateAlpha;
out vec4 result;
void main() {
  vec4 t = useTexture ? texture(tex, vUv) : vec4(1.0);
  result = vec4(t.rgb * vColor.rgb, modulateAlpha ? t.a * vColor.a : t.a);
}
)";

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
struct UploadSpec {
  GLenum format, type;
  bool opaque = false, alphaOnly = false, expand = false;
};

bool UploadOf(uint32_t format, UploadSpec& u) {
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

struct GlDevice::Impl {
  GlTarget target;
  GLuint program = 0, vao = 0, vbo = 0, sampler = 0;
  GLint uScreen = -1, uUseTexture = -1, uModulate = -1, uTex = -1;
  GLuint gammaProgram = 0, gammaVao = 0, sceneTexture = 0, rampTexture = 0;
  int sceneW = 0, sceneH = 0;
  bool gammaOn = false;

  // Wanted state, and whether GL already has it.
  Texture* texture = nullptr;
  bool blend = false;
  BlendFactor source = BlendFactor::One, dest = BlendFactor::Zero;
  AlphaOp alphaOp = AlphaOp::SelectArg1;
  bool linear = true, dither = false;
  bool dirty = true;

  std::vector<TVertex> pending;  // triangles in list order
  std::vector<uint8_t> scratch;
};

GlDevice::GlDevice(const GlTarget& target) : Device(target.width, target.height), d_(new Impl) {
  d_->target = target;
}

std::unique_ptr<GlDevice> GlDevice::Create(const GlTarget& target) {
  if (target.width < 1 || target.height < 1) return nullptr;
  if (epoxy_is_desktop_gl() == 0 || epoxy_gl_version() < 33) return nullptr;
  std::unique_ptr<GlDevice> dev(new GlDevice(target));
  Impl& d = *dev->d_;
  d.program = Link(kVertexShader, kFragmentShader);
  d.gammaProgram = Link(kGammaVertex, kGammaFragment);
  if (!d.program || !d.gammaProgram) return nullptr;
  d.uScreen = glGetUniformLocation(d.program, "screen");
  d.uUseTexture = glGetUniformLocation(d.program, "useTexture");
  d.uModulate = glGetUniformLocation(d.program, "modulateAlpha");
  d.uTex = glGetUniformLocation(d.program, "tex");

  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  constexpr GLsizei stride = sizeof(TVertex);
  static_assert(sizeof(TVertex) == 28, "the vertex is 28 bytes");
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TVertex, X)));
  glEnableVertexAttribArray(1);
  // 0xAARRGGBB in memory is B, G, R, A: the BGRA attribute layout.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(TVertex, Color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(TVertex, U)));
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
  glDeleteProgram(d.program);
  glDeleteProgram(d.gammaProgram);
  glDeleteVertexArrays(1, &d.vao);
  glDeleteVertexArrays(1, &d.gammaVao);
  glDeleteBuffers(1, &d.vbo);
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
  d_->pending.reserve(size_t(vertices) * 64);
  return true;
}

// State changes end the run of merged triangles only when they change something.
bool GlDevice::SetTexture(Texture* texture) {
  if (texture && texture->handle == 0) return false;
  if (texture != d_->texture) {
    FlushPending();
    d_->texture = texture;
    d_->dirty = true;
  }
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
  if (op != d_->alphaOp) {
    FlushPending();
    d_->alphaOp = op;
    d_->dirty = true;
  }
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
  glUseProgram(d.program);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  glUniform2f(d.uScreen, float(Width()), float(Height()));
  glUniform1i(d.uTex, 0);
  glUniform1i(d.uUseTexture, d.texture ? 1 : 0);
  glUniform1i(d.uModulate, d.alphaOp == AlphaOp::Modulate ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.texture ? d.texture->handle : 0);
  GLint filter = d.linear ? GL_LINEAR : GL_NEAREST;
  glSamplerParameteri(d.sampler, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(d.sampler, GL_TEXTURE_MAG_FILTER, filter);
  glBindSampler(0, d.sampler);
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
  if (d.pending.empty()) return;
  if (d.dirty) ApplyState();
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.pending.size() * sizeof(TVertex)), d.pending.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(d.pending.size()));
  ++drawCalls_;
  d.pending.clear();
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
  if (primitive == Primitive::PointList) {
    FlushPending();
    if (d.dirty) ApplyState();
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(count) * sizeof(TVertex)), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, count);
    ++drawCalls_;
    return true;
  }
  if (primitive == Primitive::TriangleList) {
    if (count % 3) return false;
    d.pending.insert(d.pending.end(), vertices, vertices + count);
  } else {
    if (count < 3) return false;
    for (int i = 0; i + 2 < count; ++i) {
      d.pending.push_back(vertices[i]);
      d.pending.push_back(vertices[i + 1]);
      d.pending.push_back(vertices[i + 2]);
    }
  }
  if (d.pending.size() >= 65536) FlushPending();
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
  UploadSpec u{};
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
  UploadSpec u{};
  if (!UploadOf(texture.Format(), u) || !texture.handle) return false;
  // Draws already queued must see the old texels.
  FlushPending();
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
  if (d_->texture == &texture) {
    FlushPending();
    d_->texture = nullptr;
    d_->dirty = true;
  }
  if (texture.handle) {
    GLuint name = texture.handle;
    glDeleteTextures(1, &name);
    texture.handle = 0;
  }
}

}  // namespace gfx
