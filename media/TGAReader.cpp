#include "media/TGAReader.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>

#include "platform/base/Bytes.h"
#include "platform/os/Paths.h"

namespace {

// Pictures beyond this side are refused rather than allocated.
constexpr int32_t kMaxSide = 8192;

// Header fields through the byte writer, as the start of a byte string.
template <class Fields>
std::string Header(Fields fields) {
  std::vector<uint8_t> h;
  bytes::Writer w(h);
  fields(w);
  return std::string(h.begin(), h.end());
}

std::string Extension(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return os::UpperCase(name.substr(dot));
}

}  // namespace

void TBitmap::SetSize(int32_t Width, int32_t Height, int32_t Bits) {
  if (Width < 0 || Height < 0 || Width > kMaxSide || Height > kMaxSide) throw EImageError("Invalid picture size!");
  width_ = Width;
  height_ = Height;
  bits_ = Bits;
  pixels_.assign(size_t(Width) * size_t(Height) * size_t(Bits > 0 ? Bits / 8 : 0), 0);
}

void TBitmap::ConvertTo32() {
  if (bits_ == 32) return;
  if (bits_ != 24) throw EImageError("Invalid pixel format!");
  std::vector<uint8_t> out(size_t(width_) * size_t(height_) * 4);
  const size_t n = size_t(width_) * size_t(height_);
  for (size_t i = 0; i < n; ++i) {
    out[i * 4 + 0] = pixels_[i * 3 + 0];
    out[i * 4 + 1] = pixels_[i * 3 + 1];
    out[i * 4 + 2] = pixels_[i * 3 + 2];
    out[i * 4 + 3] = 0xFF;
  }
  pixels_.swap(out);
  bits_ = 32;
}

void TBitmapEx::LoadFromFile(const std::string& FileName) {
  std::string bytes;
  if (!os::ReadFile(os::ResolvePath(FileName), bytes)) throw EImageError("Could not licalize resource: " + FileName);
  const std::string ext = Extension(FileName);
  if (ext == ".JPG" || ext == ".JPEG")
    LoadJPEG(bytes);
  else if (ext == ".TGA")
    LoadTGA(bytes);
  else
    LoadBMP(bytes);
}

void TBitmapEx::SaveToFile(const std::string& FileName) const {
  const std::string bytes = Extension(FileName) == ".TGA" ? SaveTGA() : SaveBMP();
  if (!os::WriteFileAtomic(os::ResolvePath(FileName), bytes)) throw EImageError("Cannot create file " + FileName);
}

void TBitmapEx::LoadTGA(const std::string& b) {
  auto truncated = [] { throw EImageError("TGA file is truncated!"); };
  bytes::Reader r(b);
  const uint8_t idLength = r.U8(), mapType = r.U8(), type = r.U8();
  r.Seek(12);
  const int32_t width = r.U16(), height = r.U16();
  const uint8_t bits = r.U8(), descriptor = r.U8();
  if (!r.Ok()) truncated();
  if (type != 2 && type != 10) throw EImageError("TGA graphics is not in True-Color");
  if (mapType != 0) throw EImageError("Color-mapped TGA is not supported");
  if (bits != 24 && bits != 32) throw EImageError("Invalid TGA Bit-depth!");
  if (descriptor & 0x10) throw EImageError("Mirrored TGA is not supported!");

  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) throw EImageError("Invalid picture size!");
  const size_t bpp = bits / 8;
  const size_t pixels = size_t(width) * size_t(height);
  const size_t total = pixels * bpp;
  r.Skip(idLength);
  // Nothing is allocated before the file is known to be long enough for the
  // picture its header claims.
  std::span<const uint8_t> rows;
  std::vector<uint8_t> decoded;
  if (type == 2) {
    rows = r.Take(total);
    if (!r.Ok()) truncated();
  } else {
    // A packet covers at most 128 pixels and takes at least a header byte and one pixel.
    if (r.Left() / (1 + bpp) < (pixels + 127) / 128) truncated();
    decoded.resize(total);
    size_t filled = 0;
    while (filled < total && r.Ok()) {
      const uint8_t h = r.U8();
      const size_t count = size_t(h & 0x7F) + 1;
      const size_t n = std::min(count, (total - filled) / bpp);
      if (h & 0x80) {
        const auto px = r.Take(bpp);
        for (size_t i = 0; i < n && r.Ok(); ++i) std::memcpy(&decoded[filled + i * bpp], px.data(), bpp);
      } else {
        const auto px = r.Take(n * bpp);
        if (r.Ok()) std::memcpy(&decoded[filled], px.data(), n * bpp);
        // The pixels of a packet beyond the picture are not needed.
        r.Skip(std::min((count - n) * bpp, r.Left()));
      }
      filled += n * bpp;
    }
    if (!r.Ok()) truncated();
    rows = decoded;
  }
  SetSize(width, height, bits);
  const size_t row = size_t(width) * bpp;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t target = (descriptor & 0x20) ? y : height - 1 - y;
    std::memcpy(ScanLine(target), rows.data() + size_t(y) * row, row);
  }
}

std::string TBitmapEx::SaveTGA() const {
  if (BitsPerPixel() != 24 && BitsPerPixel() != 32) throw EImageError("Invalid pixel format!");
  if (Width() < 1 || Height() < 1) throw EImageError("Invalid picture size!");
  std::string out = Header([this](bytes::Writer& w) {
    w.U8(0);  // no id field
    w.U8(0);  // no colour map
    w.U8(2);  // raw true-colour
    w.Zeros(9);
    w.U16(uint16_t(Width()));
    w.U16(uint16_t(Height()));
    w.U8(uint8_t(BitsPerPixel()));
    w.U8(0x20);  // top row first
  });
  out.reserve(out.size() + RowBytes() * size_t(Height()));
  for (int32_t y = 0; y < Height(); ++y) out.append(reinterpret_cast<const char*>(ScanLine(y)), RowBytes());
  return out;
}

void TBitmapEx::LoadBMP(const std::string& b) {
  auto bad = [] { throw EImageError("Bitmap image is not valid"); };
  bytes::Reader r(b);
  if (b.size() < 54 || r.U8() != 'B' || r.U8() != 'M') bad();
  const uint32_t dataOffset = r.U32At(10), headerSize = r.U32At(14);
  if (headerSize < 40 || headerSize > b.size() - 14) bad();
  const int32_t width = r.I32At(18);
  int32_t height = r.I32At(22);
  const uint32_t bits = r.U16At(28), compression = r.U32At(30);
  uint32_t colours = r.U32At(46);
  const bool topDown = height < 0;
  if (height == INT32_MIN) bad();
  if (topDown) height = -height;
  // A side of 0 would load but could not be saved.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) bad();
  const bool bitfields = compression == 3 && (bits == 32 || bits == 16);
  if (compression != 0 && !bitfields) throw EImageError("Compressed bitmaps are not supported");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) bad();

  // Colour masks of 16- and 32-bit pictures.
  uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
  if (bits == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0xFF00;
    masks[2] = 0xFF;
    masks[3] = 0xFF000000;
  }
  if (bitfields) {
    const size_t at = 14 + 40;
    masks[0] = r.U32At(at);
    masks[1] = r.U32At(at + 4);
    masks[2] = r.U32At(at + 8);
    if (!r.Ok()) bad();
    masks[3] = headerSize >= 56 && b.size() >= at + 16 ? r.U32At(at + 12) : 0;
  }
  std::vector<uint8_t> palette;
  if (bits <= 8) {
    if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
    r.Seek(14 + size_t(headerSize));
    const auto entries = r.Take(size_t(colours) * 4);
    if (!r.Ok()) bad();
    palette.assign(entries.begin(), entries.end());
    palette.resize(256 * 4, 0);
  }
  const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
  if (dataOffset > b.size() || (b.size() - dataOffset) / stride < size_t(height)) bad();

  const bool alpha = bits == 32 && masks[3] != 0;
  SetSize(width, height, alpha ? 32 : 24);
  auto channel = [](uint32_t v, uint32_t mask) -> uint8_t {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint64_t max = mask >> shift;
    return uint8_t((uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
  };
  bool anyAlpha = false;
  for (int32_t y = 0; y < height; ++y) {
    bytes::Reader src(b.data() + dataOffset + size_t(y) * stride, stride);
    uint8_t* dst = ScanLine(topDown ? y : height - 1 - y);
    const size_t px = alpha ? 4 : 3;
    for (int32_t x = 0; x < width; ++x, dst += px) {
      if (bits <= 8) {
        const uint32_t bitPos = uint32_t(x) * bits;
        const uint32_t idx = (src.U8At(bitPos / 8) >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
        std::memcpy(dst, &palette[idx * 4], 3);
      } else if (bits == 24) {
        src.Read(dst, 3);  // pixels follow each other
      } else {
        const uint32_t v = bits == 16 ? src.U16At(size_t(x) * 2) : src.U32At(size_t(x) * 4);
        dst[0] = channel(v, masks[2]);
        dst[1] = channel(v, masks[1]);
        dst[2] = channel(v, masks[0]);
        if (alpha) {
          dst[3] = channel(v, masks[3]);
          anyAlpha |= dst[3] != 0;
        }
      }
    }
  }
  // Many writers leave the fourth byte 0: such a picture is opaque.
  if (alpha && !anyAlpha)
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) ScanLine(y)[size_t(x) * 4 + 3] = 0xFF;
}

std::string TBitmapEx::SaveBMP() const {
  if (BitsPerPixel() != 24 && BitsPerPixel() != 32) throw EImageError("Invalid pixel format!");
  if (Width() < 1 || Height() < 1) throw EImageError("Invalid picture size!");
  const uint32_t bits = uint32_t(BitsPerPixel());
  const size_t stride = ((size_t(Width()) * bits + 31) / 32) * 4;
  const uint32_t size = uint32_t(54 + stride * size_t(Height()));
  std::string out = Header([&](bytes::Writer& w) {
    w.Str("BM");
    w.U32(size);
    w.U32(0);
    w.U32(54);  // pixels follow the two headers
    w.U32(40);
    w.I32(Width());
    w.I32(Height());  // positive: rows bottom-up
    w.U16(1);
    w.U16(uint16_t(bits));
    w.U32(0);  // uncompressed
    w.U32(uint32_t(stride * size_t(Height())));
    w.U32(2835);  // 72 dpi
    w.U32(2835);
    w.U32(0);
    w.U32(0);
  });
  out.reserve(size);
  for (int32_t y = Height() - 1; y >= 0; --y) {
    out.append(reinterpret_cast<const char*>(ScanLine(y)), RowBytes());
    out.append(stride - RowBytes(), '\0');
  }
  return out;
}

namespace {

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  longjmp(e->jump, 1);
}

void SilentJpeg(j_common_ptr, int) {}

// libjpeg reports errors by longjmp: everything that changes after setjmp
// lives in the caller's frame.
struct JpegData {
  std::vector<uint8_t> pixels;
  JDIMENSION width = 0, height = 0;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  JpegError err{};
};

bool DecodeJpeg(const std::string& b, JpegData& d) {
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&d.err.mgr);
  d.err.mgr.error_exit = OnJpegError;
  d.err.mgr.emit_message = SilentJpeg;
  if (setjmp(d.err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(b.data()), static_cast<unsigned long>(b.size()));
  jpeg_read_header(&info, TRUE);
  // Sides are checked before decoding starts: a progressive picture gets its
  // whole-image buffers there.
  if (info.image_width > JDIMENSION(kMaxSide) || info.image_height > JDIMENSION(kMaxSide)) {
    std::strcpy(d.err.message, "picture too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  d.width = info.output_width;
  d.height = info.output_height;
  if (d.width > JDIMENSION(kMaxSide) || d.height > JDIMENSION(kMaxSide)) {
    std::strcpy(d.err.message, "picture too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  d.pixels.resize(size_t(d.width) * size_t(d.height) * 3);
  while (info.output_scanline < d.height) {
    JSAMPROW row = d.pixels.data() + size_t(info.output_scanline) * d.width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool EncodeJpeg(const TBitmap& bmp, int quality, JpegData& d) {
  jpeg_compress_struct info{};
  info.err = jpeg_std_error(&d.err.mgr);
  d.err.mgr.error_exit = OnJpegError;
  d.err.mgr.emit_message = SilentJpeg;
  if (setjmp(d.err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &d.buffer, &d.size);
  info.image_width = JDIMENSION(bmp.Width());
  info.image_height = JDIMENSION(bmp.Height());
  info.input_components = bmp.BitsPerPixel() / 8;
  info.in_color_space = bmp.BitsPerPixel() == 32 ? JCS_EXT_BGRX : JCS_EXT_BGR;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality < 1 ? 1 : quality > 100 ? 100 : quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(bmp.ScanLine(int32_t(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

void TBitmapEx::LoadJPEG(const std::string& b) {
  JpegData d;
  if (!DecodeJpeg(b, d)) throw EImageError(std::string("JPEG error: ") + d.err.message);
  SetSize(int32_t(d.width), int32_t(d.height), 24);
  if (!d.pixels.empty()) std::memcpy(ScanLine(0), d.pixels.data(), d.pixels.size());
}

std::string TBitmapEx::SaveJPEG(int Quality) const {
  if (BitsPerPixel() != 24 && BitsPerPixel() != 32) throw EImageError("Invalid pixel format!");
  if (Width() < 1 || Height() < 1) throw EImageError("Invalid picture size!");
  JpegData d;
  const bool ok = EncodeJpeg(*this, Quality, d);
  std::string out = ok ? std::string(reinterpret_cast<const char*>(d.buffer), d.size) : std::string();
  std::free(d.buffer);
  if (!ok) throw EImageError(std::string("JPEG error: ") + d.err.message);
  return out;
}
