#pragma once
// Inside the network client; included by its own sources only.
#include <cstdint>
#include <functional>
#include <string>

#include "net/Frames.h"
#include "net/NetFrontEnd.h"
#include "net/NetGame.h"
#include "net/Sockets.h"
#include "platform/os/Clock.h"
#include "world/Services.h"

struct TWorld;

namespace net {

// Refusals of the server's messages go to stderr, at most one line a second
// and a count of the lines held back.
class TRefusalLog {
 public:
  explicit TRefusalLog(os::Clock& clock) : clock_(clock) {}
  void Note(TNetStats& stats, const char* transport, int32_t code, const std::string& why);

 private:
  os::Clock& clock_;
  bool any_ = false;
  uint32_t last_ = 0;
  uint64_t held_ = 0;
};

// The world's link: frames, the queue the tick writes whole, datagrams.
class TGameLink final : public TNetLink {
 public:
  explicit TGameLink(TNetGame::Impl& net) : net_(net) {}
  bool Connected() override;
  void SendMapLoaded(int32_t id) override;
  void Queue(const std::string& payload) override;
  void SendNow(const std::string& payload) override;
  void SendDatagram(const std::string& payload) override;
  void ClearQueue() override { SendQueue.clear(); }

  // Frames appended by Queue, written in one piece by the tick.
  std::string SendQueue;
  void FlushQueue();

 private:
  TNetGame::Impl& net_;
};

}  // namespace net

struct TNetGame::Impl {
  Impl(TWorld& world, TNetFrontEnd& front, os::Clock& clock);

  TWorld& W;
  TNetFrontEnd& Front;
  os::Clock& Clock;

  // Declared before the sockets, so that it outlives them.
  asio::io_context Io;
  net::TTcpClient Client{Io};
  net::TTcpClient InfoClient{Io};
  net::TUdpClient UDPClient{Io};
  net::TGameLink LinkImpl{*this};

  TJoinState JoinState;
  TNetStats Stats;
  net::TRefusalLog Refusals{Clock};

  // The stream: bytes received and not yet read, then the frames.
  std::string Inbox;
  std::vector<std::string> DatagramInbox;
  net::TFrameScanner Scanner;
  uint64_t DatagramRejected = 0;  // marks of datagrams that led no frame
  // Set when what is left of the received bytes must not be read: the
  // server closed, the data check failed, the game was left.
  bool ReadEnded = false;

  asio::ip::udp::endpoint ServerUdpAddr;
  bool ServerUdpKnown = false;

  // The session: from the connection to leaving.
  bool Session = false;
  uint32_t SessionStart = 0;

  // The info query.
  std::string InfoText;
  bool InfoMapRefused = false;
  uint32_t InfoStart = 0;

  void PollOnce();
  // Runs only the io_context (and the front end's own events) until done()
  // or until limitMs have passed; true when done() came true.
  bool WaitFor(uint32_t limitMs, const std::function<bool()>& done);
  uint32_t Elapsed(uint32_t since) { return Clock.TickCount() - since; }

  // Out of line: the readers' fast path stays small.
  void Refuse(const char* transport, int32_t code, const char* why);

  // The reader of the stream, one message per call.
  void ReadStream(std::string_view bytes);
  void HandleStreamMessage(std::string_view payload);
  // False when the datagram could not be read: its parse ends.
  bool HandleDatagramMessage(std::string_view payload);

  // The join.
  void InfoClientRead(const std::string& text);
  void InfoClientError();
  void ClientError();
  // LeaveGame through the world's front end, then the network half.
  void EndSession();
  void LeaveSession();
};
