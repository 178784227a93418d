// The server browser: the lobby list over HTTP, one info probe per listed
// server, and a row per answer with its ping.
#include <algorithm>

#include "net/LobbyImpl.h"
#include "net/NetGame.h"
#include "platform/os/Http.h"
#include "platform/os/Paths.h"
#include "world/LocalMatch.h"

namespace {

constexpr int32_t kTitleLine = 7;
constexpr int32_t kHeaderLine = 90;

// Field index of a "~"-separated info reply; "" past the last.
std::string Field(const std::string& text, size_t index) {
  size_t start = 0;
  for (size_t i = 0; i < index; ++i) {
    const size_t at = text.find('~', start);
    if (at == std::string::npos) return std::string();
    start = at + 1;
  }
  const size_t end = text.find('~', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

size_t FieldCount(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '~')) + 1; }

std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
  return text;
}

// Text for a row column: no column bar, no control bytes.
std::string ColumnText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '|' || uint8_t(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// A record as the lobby wrote it, made fit for a row.
std::string CleanRecord(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return ColumnText(text);
}

bool PortOf(std::string_view text, uint16_t& port) {
  const int32_t p = EditInteger(text, 0);
  if (p < 1 || p > 65535) return false;
  port = uint16_t(p);
  return true;
}

// Probes go to dotted addresses only: a list of names would be that many
// blocking lookups.
bool DottedAddress(const std::string& text, asio::ip::address_v4& out) {
  std::error_code ec;
  out = asio::ip::make_address_v4(text, ec);
  return !ec;
}

std::string UrlEncoded(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const uint8_t c = uint8_t(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

bool ParseLobbyRecord(std::string_view text, TLobbyRecord& out) {
  // The last three fields are fixed; what comes before them is the name.
  size_t cut[3];
  size_t end = text.size();
  for (int i = 2; i >= 0; --i) {
    if (end == 0) return false;
    const size_t at = text.rfind('@', end - 1);
    if (at == std::string_view::npos) return false;
    cut[i] = at;
    end = at;
  }
  TLobbyRecord r;
  r.Name = std::string(text.substr(0, cut[0]));
  r.Address = std::string(text.substr(cut[0] + 1, cut[1] - cut[0] - 1));
  if (r.Address.empty() || !PortOf(text.substr(cut[1] + 1, cut[2] - cut[1] - 1), r.GamePort) ||
      !PortOf(text.substr(cut[2] + 1), r.InfoPort))
    return false;
  out = std::move(r);
  return true;
}

namespace net {

bool InfoReplyComplete(const std::string& text) {
  std::string word = WithoutLineEnd(text);
  return FieldCount(text) >= 5 || word == "BANNED" || word == "SERVFULL" || text.size() >= kInfoReplyCap;
}

}  // namespace net

std::string TLobby::Impl::LobbyUrl() const {
  std::string base = Settings.LobbyServer;
  if (base.rfind("http://", 0) != 0 && base.rfind("https://", 0) != 0) base = "http://" + base;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/lobby/manager.php?t=list&u=&p=" + UrlEncoded(Settings.LobbyCode);
}

void TLobby::Impl::UpdateTitle() {
  // The header row is no server; an empty list counts none either.
  const size_t servers = BrowserState.Rows.empty() ? 0 : BrowserState.Rows.size() - 1;
  BrowserState.Title = Front.LangLine(kTitleLine) + " (" + std::to_string(servers) + ")";
}

void TLobby::Impl::ClearProbes() {
  // Pending handlers hold the connections, not the probes.
  ServerProbes.clear();
}

void TLobby::Impl::ResetBrowserView() {
  BrowserState.FirstVisible = 0;
  if (!BrowserState.Rows.empty()) BrowserState.Selected = -1;
  BrowserState.Preview.clear();
  BrowserState.Info.clear();
  BrowserState.InfoFirstVisible = 0;
  BrowserState.ViewChanged = true;
}

bool TLobby::Impl::RefreshServerList() {
  UpdateTitle();
  if (Settings.LobbyServer.empty()) return false;
  std::string reply;
  if (!os::HttpGet(LobbyUrl(), reply)) return false;

  BrowserState.Rows.assign(1, Front.LangLine(kHeaderLine));
  RowRecords.assign(1, std::string());
  ClearProbes();
  // Records end with "<br>"; what follows the last one is no record.
  size_t pos = 0;
  while (ServerProbes.size() < kMaxProbes) {
    const size_t br = reply.find("<br>", pos);
    if (br == std::string::npos) break;
    const std::string record = CleanRecord(std::string_view(reply).substr(pos, br - pos));
    pos = br + 4;
    TLobbyRecord r;
    asio::ip::address_v4 ip;
    if (!ParseLobbyRecord(record, r) || !DottedAddress(r.Address, ip)) continue;
    auto probe = std::make_unique<net::TServerProbe>(Io);
    net::TServerProbe* p = probe.get();
    p->Record = record;
    p->StartTicks = Clock.TickCount();
    p->Socket.OnData = [p](std::string_view bytes) {
      if (p->Complete) return;
      p->Text.append(bytes.substr(0, std::min(bytes.size(), net::kInfoReplyCap - p->Text.size())));
      if (net::InfoReplyComplete(p->Text)) p->Complete = true;
    };
    p->Socket.OnClosed = [p] { p->Complete = !p->Text.empty(); };
    p->Socket.OnError = [this](const std::error_code&) { TestersError(); };
    p->Socket.Connect(asio::ip::tcp::endpoint(ip, r.InfoPort));
    ServerProbes.push_back(std::move(probe));
  }
  UpdateTitle();
  return true;
}

bool TLobby::Impl::AddServerRow(const std::string& received, size_t index) {
  const std::string reply = WithoutLineEnd(received);
  if (reply.empty()) return true;
  // A reply without the players' fields is no row ("BANNED", "SERVFULL").
  if (FieldCount(reply) < 4) return false;
  net::TServerProbe& p = *ServerProbes[index];
  const std::string map = ColumnText(Field(reply, 1));
  const int32_t players = EditInteger(Field(reply, 2), 0);
  const int32_t maximum = EditInteger(Field(reply, 3), 0);
  p.Socket.Close();
  const uint32_t ping = Elapsed(p.StartTicks);
  BrowserState.Rows.push_back("|" + p.Record + "|" + map + "|" + std::to_string(ping) + "|" +
                              std::to_string(players) + "|" + std::to_string(maximum));
  RowRecords.push_back(p.Record);
  p.Row = int32_t(BrowserState.Rows.size() - 1);
  UpdateTitle();
  return true;
}

void TLobby::Impl::MarkProbeError(size_t index) {
  net::TServerProbe& p = *ServerProbes[index];
  p.Socket.Close();
  const std::string row = "|" + p.Record + "|ERROR|ERROR|ERROR|ERROR";
  // The probe's own row, never the row at its index: rows come in answer order.
  if (p.Row > 0 && size_t(p.Row) < BrowserState.Rows.size()) {
    BrowserState.Rows[size_t(p.Row)] = row;
  } else {
    BrowserState.Rows.push_back(row);
    RowRecords.push_back(p.Record);
    p.Row = int32_t(BrowserState.Rows.size() - 1);
  }
  UpdateTitle();
}

void TLobby::Impl::ShowOffline() {
  BrowserState.Preview = Settings.GameFolder + "/Texture/offline.bmp";
  BrowserState.Info.assign(1, kServerProbablyOffline);
  BrowserState.InfoFirstVisible = 0;
}

void TLobby::Impl::SelectServerRow(int32_t row) {
  TBrowserState& b = BrowserState;
  if (Querying || row < 0 || size_t(row) >= b.Rows.size()) return;
  b.Selected = row;
  b.Info.clear();
  b.InfoFirstVisible = 0;
  b.Preview.clear();
  b.ViewChanged = true;
  // The header row names no server.
  if (row == 0 || size_t(row) >= RowRecords.size()) return;
  TLobbyRecord r;
  asio::ip::address_v4 ip;
  if (!ParseLobbyRecord(RowRecords[size_t(row)], r) || !DottedAddress(r.Address, ip)) {
    ShowOffline();
    return;
  }

  Querying = true;
  std::string text;
  bool ended = false, failed = false;
  net::TStreamClient query(Io);
  query.OnData = [&](std::string_view bytes) {
    text.append(bytes.substr(0, std::min(bytes.size(), net::kInfoReplyCap - text.size())));
    if (net::InfoReplyComplete(text)) ended = true;
  };
  query.OnClosed = [&] { ended = true; };
  query.OnError = [&](const std::error_code&) { failed = true; };
  const uint32_t start = Clock.TickCount();
  query.Connect(asio::ip::tcp::endpoint(ip, r.InfoPort));
  WaitFor(kLobbyWaitLimit, [&] { return ended || failed; });
  const uint32_t ping = Elapsed(start);
  query.Close();
  Querying = false;

  const std::string reply = WithoutLineEnd(text);
  if (failed || reply.empty() || Field(reply, 0) == "ERROR") {
    ShowOffline();
    return;
  }
  const std::string map = Field(reply, 1);
  const int32_t players = EditInteger(Field(reply, 2), 0);
  const int32_t maximum = EditInteger(Field(reply, 3), 0);
  const int32_t mutators = EditInteger(Field(reply, 4), 0);
  b.Preview = Settings.GameFolder + "/Texture/nomap.bmp";
  // The server names the map folder: only a plain name is looked up.
  if (os::IsPlainName(map)) {
    const std::string folder = Settings.GameFolder + "/Maps/" + map + "/";
    if (os::FileExists(folder + "image.bmp")) b.Preview = folder + "image.bmp";
    std::string info;
    if (os::ReadFile(folder + "info.txt", info)) b.Info = os::SplitLines(info);
  }
  b.Info.push_back("");
  b.Info.push_back("Players: [" + std::to_string(players) + "/" + std::to_string(maximum) + "]");
  b.Info.push_back("");
  b.Info.push_back(ping >= kLobbyWaitLimit ? std::string("Ping: [timeout]")
                                           : "Ping: [" + std::to_string(ping) + " ms]");
  b.Info.push_back("");
  static const struct {
    int32_t bit;
    const char* name;
  } kMutators[] = {{2, "mutInstaGib"},
                   {4, "mutNoRope"},
                   {8, "mutRocketFrenzy"},
                   {16, "mutLastManStanding"},
                   {32, "mutKnifeEncounter"}};
  for (const auto& m : kMutators)
    if (mutators & m.bit) b.Info.push_back(m.name);
}

void TLobby::RefreshBrowser() {
  impl_->RefreshServerList();
  impl_->ResetBrowserView();
}

void TLobby::OpenBrowser() {
  Impl& l = *impl_;
  if (l.Net.Join().JoinQueryPending) return;
  const bool fetched = l.RefreshServerList();
  l.ResetBrowserView();
  if (!fetched) l.Front.SetJoinStatus(kLobbyOffline);
  l.Front.SetBrowserShown(fetched);
}

void TLobby::UseSelectedServer() {
  Impl& l = *impl_;
  const int32_t sel = l.BrowserState.Selected;
  TLobbyRecord r;
  // Row 0 is the header: it fills nothing.
  if (sel > 0 && size_t(sel) < l.RowRecords.size() && ParseLobbyRecord(l.RowRecords[size_t(sel)], r))
    l.Front.SetJoinServer(r.Address, std::to_string(r.GamePort), std::to_string(r.InfoPort));
  l.Front.SetBrowserShown(false);
  l.ClearProbes();
}

void TLobby::CloseBrowser() {
  impl_->ClearProbes();
  impl_->Front.SetBrowserShown(false);
}

void TLobby::BrowserTick() {
  Impl& l = *impl_;
  for (size_t i = 0; i < l.ServerProbes.size(); ++i) {
    net::TServerProbe& p = *l.ServerProbes[i];
    if (!p.Complete || p.Answered) continue;
    p.Answered = true;
    if (!l.AddServerRow(p.Text, i)) l.MarkProbeError(i);
  }
}
