#include "tools/oggwrite/OggWriter.h"

#include <vorbis/vorbisenc.h>

namespace tools {

bool EncodeOggVorbis(const std::vector<int16_t>& samples, int rate, std::string& out) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, rate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);  // fixed serial: deterministic output

  auto put = [&out](const ogg_page& pg) {
    out.append(reinterpret_cast<const char*>(pg.header), size_t(pg.header_len));
    out.append(reinterpret_cast<const char*>(pg.body), size_t(pg.body_len));
  };
  ogg_packet hdr, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &comm, &code);
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) put(pg);

  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = 1024;
    size_t n = samples.size() - pos < chunk ? samples.size() - pos : chunk;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i) buf[0][i] = float(samples[pos + i]) / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg)) {
          put(pg);
          if (ogg_page_eos(&pg)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

}  // namespace tools
