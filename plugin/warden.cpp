// The C exports: one plug-in state for the life of the library.
#include "warden.h"

#include <random>

#include "warden_core.h"

namespace {

warden::State& Plugin() {
  static warden::State state{std::random_device{}()};
  return state;
}

}  // namespace

extern "C" {

WARDEN_API void VerInfo(unsigned char* Info) {
  if (Info) warden::PutCounted(Info, warden::VerInfo());
}

WARDEN_API void Answer(const unsigned char* Line, int32_t Player, unsigned char* Command,
                       unsigned char* Reply) {
  const warden::Outcome out =
      warden::Answer(Plugin(), Line ? warden::GetCounted(Line) : std::string(), Player);
  if (Command) warden::PutCounted(Command, out.Command);
  if (Reply) warden::PutCounted(Reply, out.Reply);
}

WARDEN_API void ResetStatus(uint8_t Index, uint8_t Kind, uint8_t Value) {
  warden::ResetStatus(Plugin(), Index, Kind, Value);
}

WARDEN_API void UpdatePlayerCount(int32_t Count) {
  warden::UpdatePlayerCount(Plugin(), Count);
}

}  // extern "C"
