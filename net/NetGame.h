#pragma once
// The network client: the game connection to a server (TCP stream, UDP
// datagrams), the info query of the join, and the readers that apply what
// the server sends to the world. One io_context, run only from Poll and
// from the bounded waits of the join and of leaving: no threads, no locks.
//
// The front end calls Poll on every idle pass, CheckJoinReply and
// SessionTick from its tick, JoinServer from the join button and
// LeaveSession from its LeaveGame; the world sends through Link().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TNetFrontEnd;
class TNetLink;
struct TWorld;
namespace os {
class Clock;
}
namespace asio {
class io_context;
}

// The join's globals and the results of the last info reply.
struct TJoinState {
  std::string ServerVersion = "0.0.0";  // "ERROR" while a query runs and after a failure
  bool JoinQueryPending = false;
  bool InfoReplyReady = false;
  int32_t ServerPlayers = 0, ServerMaxPlayers = 0;
  int32_t ServerMutators = 0;  // the wire bits of the match start
  bool ConnectFailed = false;  // a socket error of the game connection
  bool DataMismatch = false;   // the server's map differs from ours
};

// Counts for tests and diagnostics.
struct TNetStats {
  uint64_t Frames = 0;            // frames taken off the stream
  uint64_t Datagrams = 0;         // datagrams read from the server
  uint64_t RejectedMarks = 0;     // marks that led no frame
  uint64_t Refused = 0;           // frames whose contents were refused
  uint64_t ForeignDatagrams = 0;  // datagrams from another address
  std::string LastRefusal;        // what the last refusal was about
};

// Texts of the join window's status line.
constexpr const char* kNoResponse = "Invalid IP address or server is not responding.";
constexpr const char* kServerOffline = "Server went offline. Connection closed.";
constexpr const char* kBanned = "Your IP is banned. Try to join the other server.";
constexpr const char* kServerFull = "This server is full. Try again later.";
constexpr const char* kIncompatible = "Incompatible server version: ";
constexpr const char* kBadServerMap = "The server's map name is not a plain name.";
constexpr const char* kBadMapName = "Invalid map name.";
constexpr const char* kDataMismatch = "Data mismatch.";
constexpr const char* kOwnVersion = "1.7.6";
// The feed line of a datagram that could not be read.
constexpr const char* kConnectionProblem = "CONNECTION PROBLEM";
constexpr int32_t kConnectionProblemColour = 0x0080FF;  // RGB(255, 128, 0)

// Time limits in milliseconds of the clock.
constexpr uint32_t kInfoQueryLimit = 5000;
constexpr uint32_t kConnectLimit = 5000;
constexpr uint32_t kWelcomeLimit = 10000;
constexpr uint32_t kLeaveLimit = 1000;

class TNetGame {
 public:
  TNetGame(TWorld& world, TNetFrontEnd& front, os::Clock& clock);
  ~TNetGame();
  TNetGame(const TNetGame&) = delete;
  TNetGame& operator=(const TNetGame&) = delete;

  // The world's way to the server; the front end plugs it into the world's
  // services.
  TNetLink& Link();

  // Runs the handlers whose sockets are ready, then reads what arrived.
  void Poll();

  // The join button: the info query, or the typed map without a server.
  void JoinServer();
  // The tick's look at the info reply; joins a server of our version.
  void CheckJoinReply();
  // Sets up the match and opens the game connection (a bounded wait).
  void ConnectToServer();
  // The network step of a game tick: the lost connection and the missing
  // welcome, the queued messages, the own list entry, the periodic
  // datagrams and the chat line.
  void SessionTick();
  // The network half of leaving: tells the server, waits a while for it to
  // close, drops what was received and not yet read.
  void LeaveSession();
  // A game connection stands or is being made.
  bool SessionOpen() const;

  // The readers, as the sockets call them (also for tests and fuzzing).
  void ClientRead(std::string_view bytes);
  void UDPClientData(std::string_view datagram);

  TJoinState& Join();
  const TNetStats& Stats() const;
  bool GameConnected() const;
  // The port of the UDP socket, 0 while it is closed.
  uint16_t UdpLocalPort() const;
  // The one io_context, for the network client's other sockets (lobby,
  // administrator link, chat lobby).
  asio::io_context& IoContext();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
