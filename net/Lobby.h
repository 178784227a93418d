#pragma once
// The network client's outer services: the server browser fed by the lobby
// list, the administrator link to a server on this machine, and the IRC chat
// lobby of the join window. All run on the io_context of TNetGame, polled
// from the main loop; no threads, no locks. The front end calls Poll on every
// idle pass and BrowserTick from its tick while the browser is shown; the
// windows draw Browser() and Irc().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TLobbyFrontEnd;
class TNetGame;
class TRandom;
namespace os {
class Clock;
class IniFile;
}  // namespace os

// From "user.ini": [Lobby] server and code, [IRC] server and port. An empty
// server is no lobby list, or no chat lobby.
struct TLobbySettings {
  std::string LobbyServer;            // host[:port][/folder] or a URL, before "lobby/manager.php"
  std::string LobbyCode = "tx58203";  // the lobby's access code
  std::string IrcServer;
  uint16_t IrcPort = 6667;
  std::string GameFolder = "..";  // holds Maps/ and Texture/
};
TLobbySettings ReadLobbySettings(const os::IniFile& userIni);

// The browser window's lists.
struct TBrowserState {
  std::string Title;
  // Row 0 is the header; then "|" + record + "|" + map + "|" + ping + "|" +
  // players + "|" + maximum, in the order the servers answered.
  std::vector<std::string> Rows;
  int32_t Selected = -1;
  int32_t FirstVisible = 0;
  std::vector<std::string> Info;  // the selected server's lines
  int32_t InfoFirstVisible = 0;
  std::string Preview;  // the selected server's map picture; empty: none
  // Set when the lobby moved the selection, a scroll or the picture: the
  // window takes them over once (its own clicks and scrolls stand otherwise).
  bool ViewChanged = false;
};

// The join window's chat lobby.
struct TIrcLobbyState {
  std::vector<std::string> Chat;   // the last 15 lines
  std::vector<std::string> Users;  // "|Users joined", then "|" + nick per user
  bool IrcJoined = false;
  std::string Nick;  // the nick the server knows, or the one proposed
  int32_t NickLength = 9;  // the server's NICKLEN
};

// A lobby list record: name@address@game port@info port. The last three
// "@" fields are the address and ports, so a name may hold "@".
struct TLobbyRecord {
  std::string Name, Address;
  uint16_t GamePort = 0, InfoPort = 0;
};
// False for fewer than four fields or a port outside 1..65535.
bool ParseLobbyRecord(std::string_view text, TLobbyRecord& out);

// The letters of a player name; five random ones when it has none.
std::string MakeIrcNick(std::string_view name, TRandom& random);
// The address shown in the main menu: the first IPv4 address of an
// interface that is up and not loopback, else "127.0.0.1".
std::string GetLocalIP();

// Texts and colours the front end and tests share.
constexpr const char* kLobbyOffline = "Lobby server is offline. Try again later.";
constexpr const char* kServerProbablyOffline = "Server is probably offline.";
constexpr const char* kIrcChannel = "#vexmoor";
constexpr int32_t kLobbyChatLines = 15;
constexpr int32_t kLobbyRed = 0x0000FF;
constexpr int32_t kLobbyGreen = 0x00FF00;
constexpr int32_t kAdminCyan = 0xFFFF00;
constexpr int32_t kAdminText = 0xDCDC64;  // RGB(100, 220, 220)
constexpr uint32_t kLobbyWaitLimit = 5000;  // ms: admin open, row query, IRC connect
constexpr uint32_t kIrcDisconnectLimit = 1000;
constexpr size_t kMaxProbes = 256;

class TLobby {
 public:
  TLobby(TNetGame& net, TLobbyFrontEnd& front, os::Clock& clock, TRandom& random, TLobbySettings settings);
  ~TLobby();
  TLobby(const TLobby&) = delete;
  TLobby& operator=(const TLobby&) = delete;

  // Runs what the sockets brought: chat lobby lines, administrator answers,
  // the IRC connect's time limit.
  void Poll();

  // Server browser.
  // Fetches the lobby list and opens a probe per record; false when the
  // fetch failed (the list stays as it was).
  bool RefreshServerList();
  void RefreshBrowser();     // the refresh button
  void OpenBrowser();        // the end of the join window's browser fade
  void UseSelectedServer();  // the browser's first button
  void CloseBrowser();       // the browser's second button
  void BrowserTick();        // the tick's poll of the probes
  // A click on a row: that server's info query (a bounded wait).
  void SelectServerRow(int32_t row);
  TBrowserState& Browser();
  size_t ProbeCount() const;

  // Administrator link: the console's "LOGIN port password" and "AD text",
  // given the text after the keyword (the console masks its echo). Each
  // waits at most 5000 ms for the link; answers arrive through Poll.
  void Login(const std::string& args);
  void Ad(const std::string& args);
  void ForgetAdminPassword();  // program end

  // Chat lobby.
  void ConnectIrc();  // the join window opened from the main menu
  // The chat edit's Enter; false when nothing was sent (the edit is kept).
  bool SendLobbyLine(const std::string& text);
  // The join's note in the channel, as an action.
  void AnnounceJoin(const std::string& text);
  // The join window's name box changed.
  void NameChanged(const std::string& name);
  // Leaving the join window for the main menu.
  void QuitIrc(const std::string& reason = "Closed multiplayer menu");
  bool IrcConnected() const;
  const TIrcLobbyState& Irc() const;

  // Program end: the chat lobby's disconnect (at most 1000 ms), the probes,
  // the password forgotten.
  void Shutdown();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};
