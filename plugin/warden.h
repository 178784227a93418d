// libwarden.so: chat administration plug-in for a game server.
//
// Buffer contract: every string is a counted string, a length byte followed
// by up to 255 single-byte Windows-1250 characters, held in a 256-byte buffer
// that the host owns. The plug-in reads Line and writes Info, Command and
// Reply in place; it never writes more than 256 bytes into a buffer and never
// keeps a pointer past the call. The functions use the platform's C calling
// convention. Calls are not thread-safe: the host calls from one thread.
#ifndef WARDEN_H
#define WARDEN_H

#include <stdint.h>

#if defined(__GNUC__)
#define WARDEN_API __attribute__((visibility("default")))
#else
#define WARDEN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Info := the greeting with the version.
WARDEN_API void VerInfo(unsigned char* Info);

// Reply to a chat Line said by Player (0..31). Command receives a server
// command to run ("kick <n>" or "endmatch"), empty when there is none; Reply
// receives the text to say, empty when there is nothing to say.
WARDEN_API void Answer(const unsigned char* Line, int32_t Player,
                       unsigned char* Command, unsigned char* Reply);

// status[Kind][Index] := Value. Kind 0 is the swear credit, kind 1 the
// map-change vote (1 = voted). Index 0..31; values out of range are ignored.
WARDEN_API void ResetStatus(uint8_t Index, uint8_t Kind, uint8_t Value);

// The number of players on the server; half of it decides a map vote.
WARDEN_API void UpdatePlayerCount(int32_t Count);

#ifdef __cplusplus
}
#endif

#endif
