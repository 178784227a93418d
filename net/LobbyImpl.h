#pragma once
// Inside the lobby; included by its own sources only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/Lobby.h"
#include "net/LobbyFrontEnd.h"
#include "net/Stream.h"
#include "platform/os/Clock.h"

class TNetGame;
class TRandom;

namespace net {

// One lobby record's info query from the browser. The reply is complete
// with its five fields, as one of the two words, at the size cap, or when
// the server closes.
struct TServerProbe {
  explicit TServerProbe(asio::io_context& io) : Socket(io) {}
  TStreamClient Socket;
  uint32_t StartTicks = 0;
  std::string Record;
  int32_t Row = -1;
  std::string Text;
  bool Complete = false;
  bool Answered = false;
};

// Whether an info reply holds all it will say.
bool InfoReplyComplete(const std::string& text);
constexpr size_t kInfoReplyCap = 4096;

enum class TIrcPhase : uint8_t { Idle, Connecting, Registering, Registered, Quitting };

struct TIrcEvent {
  enum class Kind : uint8_t { Connected, Line, Closed, Failed } kind;
  std::string text;
};

// A line from the server: prefix nick, command (upper case), parameters
// with the trailing one last.
struct TIrcMessage {
  std::string Nick, Command;
  std::vector<std::string> Params;
};
bool ParseIrcLine(const std::string& line, TIrcMessage& out);

// Text that may go into a line to the server: no CR, LF or NUL.
std::string IrcClean(std::string_view text);
// Wipes a secret before it is let go.
void Wipe(std::string& secret);

}  // namespace net

struct TLobby::Impl {
  Impl(TNetGame& net, TLobbyFrontEnd& front, os::Clock& clock, TRandom& random, TLobbySettings settings);
  ~Impl();

  TNetGame& Net;
  TLobbyFrontEnd& Front;
  os::Clock& Clock;
  TRandom& Random;
  TLobbySettings Settings;
  asio::io_context& Io;

  uint32_t Elapsed(uint32_t since) { return Clock.TickCount() - since; }
  // Runs the io_context and what it brought until done() or limitMs; true
  // when done() came true. A wait inside a wait does not wait.
  bool WaitFor(uint32_t limitMs, const std::function<bool()>& done);
  bool Waiting = false;
  void PollIo();
  void ProcessInputs();

  // Server browser.
  TBrowserState BrowserState;
  std::vector<std::string> RowRecords;  // the record of each row; "" for the header
  std::vector<std::unique_ptr<net::TServerProbe>> ServerProbes;
  bool Querying = false;
  std::string LobbyUrl() const;
  void UpdateTitle();
  void ClearProbes();
  void ResetBrowserView();
  bool RefreshServerList();
  bool AddServerRow(const std::string& reply, size_t index);
  void MarkProbeError(size_t index);
  void TestersError() {}
  void SelectServerRow(int32_t row);
  void ShowOffline();

  // Administrator link.
  net::TStreamClient GameAdmin{Io};
  uint16_t AdminPort = 22000;
  std::string AdminPassword;
  bool AdminFailed = false;
  bool AdminPeerClosed = false;
  std::string AdminInbox;   // received, not yet read
  std::string AdminAnswer;  // read, not yet printed
  bool AdminAccessShown = false;
  bool AdminDenied = false;
  bool AdminBreakSeen = false;
  uint32_t AdminLastData = 0;
  bool OpenAdminLink();
  void ResetAdminAnswer();
  void ProcessAdmin();
  void GameAdminRead(bool ended);
  void Login(const std::string& args);
  void Ad(const std::string& args);

  // Chat lobby.
  TIrcLobbyState IrcState;
  net::TStreamClient IrcSocket{Io};
  net::TIrcPhase IrcPhase = net::TIrcPhase::Idle;
  uint32_t IrcStart = 0;
  std::deque<net::TIrcEvent> IrcEvents;
  std::string IrcPartial;
  bool IrcDropping = false;
  bool JoinSent = false;
  std::string RandomNick;  // this connection's nick for a name without letters
  std::vector<std::string> NamesPending;
  int32_t NickTries = 0;
  bool CtcpReplied = false;
  uint32_t LastCtcpReply = 0;
  void IrcReceive(std::string_view bytes);
  void ProcessIrc();
  void IrcLine(const std::string& line);
  void IrcGone(const std::string& error);
  void IrcSend(const std::string& line);
  void SendNick(const std::string& nick);
  std::string NickFor(const std::string& name);
  void ChatLine(const std::string& text);
  void IrcErrorLine(const std::string& numeric, const std::string& text);
  void AddUser(const std::string& nick);
  void RemoveUser(const std::string& nick);
  void ReplaceUser(const std::string& from, const std::string& to);
  void CtcpReply(const std::string& to, const std::string& body);
  void ConnectIrc();
  bool SendLobbyLine(const std::string& text);
  void AnnounceJoin(const std::string& text);
  void NameChanged(const std::string& name);
  void QuitIrc(const std::string& reason);
  void DisconnectIrc();
};
