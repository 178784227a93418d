#include "platform/sound/RecordingSound.h"

namespace audio {

void RecordingSound::Finish(int channel) {
  auto it = channels.find(channel);
  if (it != channels.end()) channels.erase(it);
}

void RecordingSound::SetOutput(int o) {
  output = o;
  log.push_back("SetOutput " + std::to_string(o));
}

void RecordingSound::SetBufferSize(int ms) {
  bufferSize = ms;
  log.push_back("SetBufferSize " + std::to_string(ms));
}

bool RecordingSound::Init(int rate, int maxChannels, uint32_t flags) {
  log.push_back("Init " + std::to_string(rate) + " " + std::to_string(maxChannels) + " " + std::to_string(flags));
  if (failInitRates.count(rate)) return false;
  initialised = true;
  maxChannels_ = maxChannels;
  return true;
}

void RecordingSound::Close() {
  log.push_back("Close");
  initialised = false;
  channels.clear();
}

int RecordingSound::Sample_Load(int slot, const std::string& file, uint32_t mode) {
  log.push_back("Sample_Load " + file + " " + std::to_string(mode));
  if (!initialised || missingFiles.count(file)) return 0;
  int h = nextHandle_++;
  samples_[h] = {file, mode == kModeLoop};
  return h;
}

void RecordingSound::Sample_Free(int sample) { samples_.erase(sample); }

int RecordingSound::Play(int channel, int source, bool stream, bool paused) {
  auto& table = stream ? streams_ : samples_;
  auto src = table.find(source);
  if (!initialised || src == table.end()) return -1;
  if (channel < 0) {
    channel = 0;
    while (channels.count(channel)) ++channel;
    if (channel >= maxChannels_) return -1;
  } else if (channel >= maxChannels_) {
    return -1;
  }
  Channel c;
  c.source = source;
  c.stream = stream;
  c.paused = paused;
  c.loop = src->second.loop;
  channels[channel] = c;
  return channel;
}

int RecordingSound::PlaySoundEx(int channel, int sample, bool paused) {
  int ch = Play(channel, sample, false, paused);
  log.push_back("PlaySoundEx " + std::to_string(sample) + (paused ? " paused" : "") + " -> " + std::to_string(ch));
  return ch;
}

int RecordingSound::Stream_Open(const std::string& file, uint32_t mode) {
  log.push_back("Stream_Open " + file + " " + std::to_string(mode));
  if (!initialised || missingFiles.count(file)) return 0;
  int h = nextHandle_++;
  streams_[h] = {file, mode == kModeLoop};
  return h;
}

int RecordingSound::Stream_PlayEx(int channel, int stream, bool paused) {
  int ch = Play(channel, stream, true, paused);
  log.push_back("Stream_PlayEx " + std::to_string(stream) + (paused ? " paused" : "") + " -> " + std::to_string(ch));
  return ch;
}

bool RecordingSound::Stream_Stop(int stream) {
  log.push_back("Stream_Stop " + std::to_string(stream));
  bool any = false;
  for (auto it = channels.begin(); it != channels.end();)
    if (it->second.stream && it->second.source == stream) {
      it = channels.erase(it);
      any = true;
    } else {
      ++it;
    }
  return any;
}

bool RecordingSound::Stream_Close(int stream) {
  Stream_Stop(stream);
  return streams_.erase(stream) > 0;
}

bool RecordingSound::SetVolume(int channel, int volume) {
  auto it = channels.find(channel);
  if (it == channels.end()) return false;
  it->second.volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
  return true;
}

bool RecordingSound::SetPan(int channel, int pan) {
  auto it = channels.find(channel);
  if (it == channels.end()) return false;
  it->second.pan = pan < 0 ? 0 : pan > 255 ? 255 : pan;
  return true;
}

bool RecordingSound::SetPaused(int channel, bool paused) {
  auto it = channels.find(channel);
  if (it == channels.end()) return false;
  it->second.paused = paused;
  return true;
}

bool RecordingSound::StopSound(int channel) {
  log.push_back("StopSound " + std::to_string(channel));
  if (channel == kAllChannels) {
    channels.clear();
    return true;
  }
  return channels.erase(channel) > 0;
}

bool RecordingSound::IsPlaying(int channel) { return channels.count(channel) > 0; }

}  // namespace audio
