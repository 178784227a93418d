#pragma once
// A sound back end for tests: it keeps channels in memory and logs every call.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/Sound.h"

namespace audio {

class RecordingSound : public FSound {
 public:
  struct Channel {
    int source = 0;  // sample or stream handle
    bool stream = false, paused = false, loop = false;
    int volume = 255, pan = 128;
  };

  std::vector<std::string> log;
  std::set<int> failInitRates;        // Init at these rates fails
  std::set<std::string> missingFiles;  // loads of these fail
  int output = -1, bufferSize = 0;
  bool initialised = false;
  std::map<int, Channel> channels;    // playing channels

  // Ends a non-looping sound as if it had played out.
  void Finish(int channel);

  void SetOutput(int o) override;
  void SetBufferSize(int ms) override;
  bool Init(int mixRate, int maxChannels, uint32_t flags) override;
  void Close() override;
  int Sample_Load(int slot, const std::string& file, uint32_t mode) override;
  void Sample_Free(int sample) override;
  int PlaySoundEx(int channel, int sample, bool paused) override;
  int Stream_Open(const std::string& file, uint32_t mode) override;
  int Stream_PlayEx(int channel, int stream, bool paused) override;
  bool Stream_Stop(int stream) override;
  bool Stream_Close(int stream) override;
  bool SetVolume(int channel, int volume) override;
  bool SetPan(int channel, int pan) override;
  bool SetPaused(int channel, bool paused) override;
  bool StopSound(int channel) override;
  bool IsPlaying(int channel) override;

 private:
  int Play(int channel, int source, bool stream, bool paused);
  struct Source {
    std::string file;
    bool loop = false;
  };
  std::map<int, Source> samples_, streams_;
  int nextHandle_ = 1;
  int maxChannels_ = 0;
};

}  // namespace audio
