// The server browser against a lobby list served over HTTP on 127.0.0.1 and
// info servers that answer when the test says.
#include <gtest/gtest.h>

#include "LobbyRig.h"
#include "MapFixture.h"
#include "Peers.h"

namespace {

std::string Record(const std::string& name, uint16_t infoPort, const std::string& gamePort = "22091") {
  return name + "@127.0.0.1@" + gamePort + "@" + std::to_string(infoPort);
}

struct BrowserRig {
  BrowserRig() : rig(Settings()) {
    rig.untilStep = 0;
    rig.front.onWait = [this] {
      StepPeers();
      rig.clock.tick += 50;
    };
  }
  TLobbySettings Settings() {
    TLobbySettings s;
    s.LobbyServer = "127.0.0.1:" + std::to_string(http.Port());
    s.GameFolder = fx.Root();
    return s;
  }
  void StepPeers() {
    for (Peer* p : {&a, &b, &c}) p->Step();
  }
  bool Until(const std::function<bool()>& done) {
    return rig.Until(done, [this] { StepPeers(); });
  }
  // Lets the probes' bytes arrive, then runs the tick's poll.
  void Tick(uint32_t advance = 0) {
    for (int i = 0; i < 50; ++i) {
      StepPeers();
      rig.lobby.Poll();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    rig.clock.tick += advance;
    rig.lobby.BrowserTick();
  }

  MapFixture fx;
  HttpServer http;
  Peer a, b, c;
  LobbyRig rig;
};

TEST(Browser, ListsTheServersInTheOrderTheyAnswer) {
  BrowserRig t;
  // Two records ended by "<br>", one silent server, and a last record
  // without "<br>" after it.
  t.http.Set(200, Record("Alpha", t.a.Port()) + "<br>" + Record("Be@ta", t.b.Port(), "22092") + "<br>\r\n" +
                      Record("Silent", t.c.Port()) + "<br>" + Record("Gamma", t.a.Port()));
  TLobby& l = t.rig.lobby;
  l.OpenBrowser();
  ASSERT_TRUE(t.rig.front.browserShown);
  EXPECT_EQ(t.http.Targets(), std::vector<std::string>{"/lobby/manager.php?t=list&u=&p=tx58203"});
  EXPECT_EQ(l.ProbeCount(), 3u);
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1 && t.b.Count() == 1 && t.c.Count() == 1; }));
  EXPECT_EQ(l.Browser().Rows, std::vector<std::string>{"L90"});
  EXPECT_EQ(l.Browser().Title, "L7 (0)");

  // The second server answers first, after 120 ms.
  t.b.Send(0, "1.7.6~DM_Bravo~3~16~0");
  t.Tick(120);
  t.a.Send(0, "1.7.6~CTF_Alpha~x~8~0");
  t.Tick(30);
  const std::string beta = Record("Be@ta", t.b.Port(), "22092"), alpha = Record("Alpha", t.a.Port());
  EXPECT_EQ(l.Browser().Rows, (std::vector<std::string>{"L90", "|" + beta + "|DM_Bravo|120|3|16",
                                                        "|" + alpha + "|CTF_Alpha|150|0|8"}));
  EXPECT_EQ(l.Browser().Title, "L7 (2)");

  // The chosen row fills the join window and ends the probes.
  l.Browser().Selected = 1;
  l.UseSelectedServer();
  EXPECT_EQ(t.rig.front.joinServer, (std::vector<std::string>{"127.0.0.1", "22092", std::to_string(t.b.Port())}));
  EXPECT_FALSE(t.rig.front.browserShown);
  EXPECT_EQ(l.ProbeCount(), 0u);
}

TEST(Browser, AFailedReplyMarksItsOwnRow) {
  BrowserRig t;
  t.http.Set(200, Record("First", t.a.Port()) + "<br>" + Record("Second", t.b.Port()) + "<br>");
  TLobby& l = t.rig.lobby;
  ASSERT_TRUE(l.RefreshServerList());
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1 && t.b.Count() == 1; }));
  // The second probe answers first and takes row 1; then the first fails.
  t.b.Send(0, "1.7.6~DM_Two~1~4~0");
  t.Tick(5);
  t.a.Send(0, "BANNED");
  t.Tick(5);
  const std::string first = Record("First", t.a.Port()), second = Record("Second", t.b.Port());
  EXPECT_EQ(l.Browser().Rows, (std::vector<std::string>{"L90", "|" + second + "|DM_Two|5|1|4",
                                                        "|" + first + "|ERROR|ERROR|ERROR|ERROR"}));
  EXPECT_EQ(l.Browser().Title, "L7 (2)");
}

TEST(Browser, NoListIsTheOfflineLine) {
  struct Case {
    const char* what;
    int status;
    bool configured;
    size_t requests;
  } cases[] = {{"HTTP 500", 500, true, 1}, {"no lobby server", 200, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpServer http;
    http.Set(c.status, "x@127.0.0.1@1@2<br>");
    TLobbySettings s;
    if (c.configured) s.LobbyServer = "http://127.0.0.1:" + std::to_string(http.Port()) + "/";
    LobbyRig rig(s);
    rig.front.browserShown = true;
    rig.lobby.OpenBrowser();
    EXPECT_EQ(rig.front.status, kLobbyOffline);
    EXPECT_FALSE(rig.front.browserShown);
    EXPECT_EQ(rig.lobby.ProbeCount(), 0u);
    EXPECT_EQ(http.Targets().size(), c.requests);
  }
  // Nothing listening at the lobby's address.
  TLobbySettings s;
  s.LobbyServer = "127.0.0.1:" + std::to_string(ClosedPort());
  LobbyRig rig(s);
  rig.lobby.OpenBrowser();
  EXPECT_EQ(rig.front.status, kLobbyOffline);
}

TEST(Browser, AFailedRefreshKeepsTheList) {
  BrowserRig t;
  t.http.Set(200, Record("Only", t.a.Port()) + "<br>");
  TLobby& l = t.rig.lobby;
  l.OpenBrowser();
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1; }));
  t.a.Send(0, "1.7.6~DM_One~2~8~0");
  t.Tick(40);
  const auto rows = l.Browser().Rows;
  ASSERT_EQ(rows.size(), 2u);
  t.http.Set(500, "");
  l.RefreshBrowser();
  EXPECT_EQ(l.Browser().Rows, rows);
  EXPECT_EQ(l.ProbeCount(), 1u);
  EXPECT_EQ(l.Browser().Selected, -1);
}

TEST(Browser, LobbyRecordsAreUntrusted) {
  struct Case {
    const char* record;
    bool ok;
    const char* name;
    const char* address;
    uint16_t game, info;
  } cases[] = {
      {"Arena@10.0.0.1@22091@22115", true, "Arena", "10.0.0.1", 22091, 22115},
      {"me@home@10.0.0.1@1@65535", true, "me@home", "10.0.0.1", 1, 65535},
      {"@10.0.0.1@5@6", true, "", "10.0.0.1", 5, 6},
      {"10.0.0.1@22091@22115", false, "", "", 0, 0},
      {"Arena@10.0.0.1@0@22115", false, "", "", 0, 0},
      {"Arena@10.0.0.1@22091@65536", false, "", "", 0, 0},
      {"Arena@10.0.0.1@22091@", false, "", "", 0, 0},
      {"Arena@@22091@22115", false, "", "", 0, 0},
      {"Arena@10.0.0.1@port@22115", false, "", "", 0, 0},
      {"", false, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TLobbyRecord r;
    ASSERT_EQ(ParseLobbyRecord(c.record, r), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r.Name, c.name);
    EXPECT_EQ(r.Address, c.address);
    EXPECT_EQ(r.GamePort, c.game);
    EXPECT_EQ(r.InfoPort, c.info);
  }

  // Only sound records with a dotted address get a probe, at most 256.
  HttpServer http;
  const uint16_t closed = ClosedPort();
  std::string list = "short@1@2<br>name@lobby.example@1@2<br>bad@127.0.0.1@1@99999<br>";
  for (int i = 0; i < 300; ++i) list += "s" + std::to_string(i) + "@127.0.0.1@1@" + std::to_string(closed) + "<br>";
  http.Set(200, list);
  TLobbySettings s;
  s.LobbyServer = "127.0.0.1:" + std::to_string(http.Port());
  LobbyRig rig(s);
  ASSERT_TRUE(rig.lobby.RefreshServerList());
  EXPECT_EQ(rig.lobby.ProbeCount(), kMaxProbes);
  // Refused connections only lack their rows.
  for (int i = 0; i < 100; ++i) rig.lobby.Poll();
  rig.lobby.BrowserTick();
  EXPECT_EQ(rig.lobby.Browser().Rows.size(), 1u);
}

TEST(Browser, ARefreshOrCloseWithRepliesInFlight) {
  BrowserRig t;
  t.http.Set(200, Record("One", t.a.Port()) + "<br>" + Record("Two", t.b.Port()) + "<br>");
  TLobby& l = t.rig.lobby;
  ASSERT_TRUE(l.RefreshServerList());
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1 && t.b.Count() == 1; }));
  t.a.Send(0, "1.7.6~DM_A~1~2~0");
  t.b.Send(0, "1.7.6~DM_B~1~2~0");
  // The replies are on their way when the probes are freed.
  t.http.Set(200, Record("Three", t.c.Port()) + "<br>");
  ASSERT_TRUE(l.RefreshServerList());
  t.a.Close(0);
  t.Tick();
  EXPECT_EQ(l.Browser().Rows, std::vector<std::string>{"L90"});
  ASSERT_TRUE(t.Until([&] { return t.c.Count() == 1; }));
  t.c.Send(0, "1.7.6~DM_C~1~2~0");
  l.CloseBrowser();
  t.Tick();
  EXPECT_EQ(l.ProbeCount(), 0u);
  EXPECT_EQ(l.Browser().Rows, std::vector<std::string>{"L90"});
}

TEST(Browser, TheHeaderRowFillsNothing) {
  BrowserRig t;
  t.http.Set(200, Record("One", t.a.Port()) + "<br>");
  TLobby& l = t.rig.lobby;
  l.OpenBrowser();
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1; }));
  l.Browser().Selected = 0;
  l.UseSelectedServer();
  EXPECT_EQ(t.rig.front.joinServerCalls, 0);
  l.SelectServerRow(0);
  t.Tick();
  EXPECT_EQ(t.a.Count(), 1u);  // only the probe: the header queries nothing
  EXPECT_TRUE(l.Browser().Info.empty());
}

TEST(Browser, ARowQueriesItsServer) {
  BrowserRig t;
  t.fx.Write("Maps/DM_Bravo/info.txt", "A bridge.\r\nTwo bases.\r\n");
  t.fx.Write("Maps/DM_Bravo/image.bmp", "BM");
  t.fx.Write("Maps/info.txt", "outside the map folder");
  t.http.Set(200, Record("Bravo", t.a.Port()) + "<br>" + Record("Sneaky", t.b.Port()) + "<br>" +
                      Record("Silent", t.c.Port()) + "<br>");
  TLobby& l = t.rig.lobby;
  l.OpenBrowser();
  ASSERT_TRUE(t.Until([&] { return t.a.Count() == 1 && t.b.Count() == 1 && t.c.Count() == 1; }));
  t.a.Send(0, "1.7.6~DM_Bravo~3~16~0");
  t.b.Send(0, "1.7.6~..~1~4~0");
  t.c.Send(0, "1.7.6~DM_Quiet~0~4~0");
  t.Tick(10);
  ASSERT_EQ(l.Browser().Rows.size(), 4u);

  // Each query answers at once on its own connection.
  t.a.greeting = "1.7.6~DM_Bravo~3~16~6";
  t.b.greeting = "1.7.6~..~1~4~32";
  const uint32_t before = t.rig.clock.tick;
  l.SelectServerRow(1);
  const std::string ping = std::to_string(t.rig.clock.tick - before);
  EXPECT_EQ(l.Browser().Selected, 1);
  EXPECT_EQ(l.Browser().Info, (std::vector<std::string>{"A bridge.", "Two bases.", "", "Players: [3/16]", "",
                                                        "Ping: [" + ping + " ms]", "", "mutInstaGib",
                                                        "mutNoRope"}));
  EXPECT_EQ(l.Browser().Preview, t.fx.Root() + "/Maps/DM_Bravo/image.bmp");

  // A map name that is no plain name reads no file.
  l.SelectServerRow(2);
  ASSERT_GE(l.Browser().Info.size(), 2u);
  EXPECT_EQ(l.Browser().Info[0], "");
  EXPECT_EQ(l.Browser().Info[1], "Players: [1/4]");
  EXPECT_EQ(l.Browser().Info.back(), "mutKnifeEncounter");
  EXPECT_EQ(l.Browser().Preview, t.fx.Root() + "/Texture/nomap.bmp");

  // A server that stays silent for 5000 ms is offline.
  l.SelectServerRow(3);
  EXPECT_GE(t.rig.clock.tick - before, kLobbyWaitLimit);
  EXPECT_EQ(l.Browser().Info, std::vector<std::string>{kServerProbablyOffline});
  EXPECT_EQ(l.Browser().Preview, t.fx.Root() + "/Texture/offline.bmp");
}

}  // namespace
