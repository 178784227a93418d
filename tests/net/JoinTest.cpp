#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <asio.hpp>

#include "ServerRig.h"
#include "net/Sockets.h"

namespace {

bool Shown(const NetRig& r, const std::string& line) {
  const auto& l = r.w->ChatFeed.Lines;
  return std::find(l.begin(), l.end(), line) != l.end();
}

TEST(Join, FromTheInfoQueryToTheGameAndOut) {
  ServerRig s;
  NetRig& r = s.rig;
  r.net->JoinServer();
  EXPECT_EQ(r.netFront.caption, "...connecting...");
  EXPECT_EQ(r.net->Join().ServerVersion, "ERROR");
  ASSERT_TRUE(s.Until([&] { return r.net->Join().InfoReplyReady; }));
  EXPECT_EQ(r.net->Join().ServerVersion, "1.7.6");
  EXPECT_EQ(r.net->Join().ServerPlayers, 3);
  EXPECT_EQ(r.net->Join().ServerMaxPlayers, 16);
  EXPECT_EQ(r.net->Join().ServerMutators, 2);
  EXPECT_EQ(r.w->Map.MapName, "DM_Net");

  r.net->CheckJoinReply();
  EXPECT_TRUE(r.net->GameConnected());
  EXPECT_TRUE(r.net->SessionOpen());
  EXPECT_EQ(r.netFront.caption, "Join");
  EXPECT_EQ(r.netFront.status, "");
  EXPECT_EQ(r.netFront.announcements,
            std::vector<std::string>{"joined server: 127.0.0.1:" + std::to_string(s.server.GamePort())});
  EXPECT_EQ(r.netFront.menusClosed, 1);
  EXPECT_EQ(r.netFront.gameEntered, 1);
  EXPECT_EQ(r.netFront.releases, 1);
  EXPECT_EQ(r.netFront.acquires, 1);
  EXPECT_TRUE(r.w->AwaitingWelcome);
  EXPECT_TRUE(r.w->MapReadyWait);
  EXPECT_FALSE(r.w->InGame);
  EXPECT_EQ(r.w->Match.InfoSendCounter, 39);

  ASSERT_TRUE(s.Until([&] { return s.server.HasClient(); }));
  s.server.Send(std::string(Msg(-2)
                                .I32(FileByteSum(s.fx.Path("Maps/DM_Net/map.kav3")))
                                .I32(MapCollisionSum(*r.w))
                                .I32(FileByteSum(s.fx.Path("Maps/DM_Net/map.ini")))) +
                std::string(Msg(-1).I16(7).Text("Bob")));
  ASSERT_TRUE(s.Until([&] { return !r.w->MapReadyWait; }));
  EXPECT_FALSE(r.w->InGame);
  s.server.Send(Msg(1).I16(5).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(-1).I16(0).I16(0).I16(-1));
  ASSERT_TRUE(s.Until([&] { return r.w->InGame; }));
  EXPECT_EQ(r.w->Match.LocalSlot, 1);

  // Bob moves, shoots and chats.
  const uint16_t port = r.net->UdpLocalPort();
  ASSERT_NE(port, 0);
  s.server.SendDatagram(Msg(4).I16(7).F32(700).F32(450).Bool(true).Fx(1).Fx(0).Bool(false).I16(90).I16(0), port);
  ASSERT_TRUE(s.Until([&] { return r.w->Match.Players[0].X == 700; }));
  s.server.SendDatagram(Msg(6).I16(7).F32(700).F32(450).I16(3).I16(8).F32(45).F32(0.5), port);
  ASSERT_TRUE(s.Until([&] { return r.w->Match.Players[0].Weapon == 8; }));
  s.server.Send(Msg(5).Text("Bob").Text("hello"));
  ASSERT_TRUE(s.Until([&] { return Shown(r, "~Bob^3: hello"); }));

  // A datagram from another address changes nothing.
  s.server.SendForeignDatagram(Msg(4).I16(7).F32(1).F32(1).Bool(true).Fx(1).Fx(0).Bool(false).I16(90).I16(0), port);
  ASSERT_TRUE(s.Until([&] { return r.net->Stats().ForeignDatagrams == 1; }));
  EXPECT_EQ(r.w->Match.Players[0].X, 700);

  // The tick keeps the own entry and sends the state.
  r.w->Match.StateSendCounter = 14;
  r.net->SessionTick();
  EXPECT_EQ(r.w->Match.PlayerList[1].Name, "> Tester");
  EXPECT_EQ(r.w->Match.Players[1].Skin, 2);
  ASSERT_TRUE(s.Until([&] { return !s.server.datagrams.empty(); }));
  EXPECT_EQ(s.server.datagrams[0].substr(3, 4), Hex("04 00 05 00"));

  // Leaving tells the server, which closes.
  r.front.LeaveGame();
  EXPECT_FALSE(r.net->GameConnected());
  EXPECT_FALSE(r.net->SessionOpen());
  EXPECT_NE(s.server.received.find(Hex("ce 04 00 02 00 05 00")), std::string::npos);
  EXPECT_LE(r.clock.tick - 1000, 1000u);
}

TEST(Join, RepliesThatDoNotJoin) {
  struct Case {
    FakeServer::InfoMode mode;
    std::string reply;
    uint32_t wait;  // ms of the clock before the tick looks
    std::string status;
  };
  const Case cases[] = {
      {FakeServer::InfoMode::Reply, "1.7.5~DM_Net~1~8~0", 0, "Incompatible server version: 1.7.5"},
      {FakeServer::InfoMode::Reply, "BANNED", 0, "Your IP is banned. Try to join the other server."},
      {FakeServer::InfoMode::Reply, "SERVFULL\r\n", 0, "This server is full. Try again later."},
      {FakeServer::InfoMode::Reply, "1.7.6~../../etc~1~8~0", 0, "The server's map name is not a plain name."},
      {FakeServer::InfoMode::CloseAtOnce, "", 0, "Invalid IP address or server is not responding."},
      {FakeServer::InfoMode::Silent, "", 5000, "Invalid IP address or server is not responding."},
  };
  for (const Case& c : cases) {
    ServerRig s;
    NetRig& r = s.rig;
    s.server.infoMode = c.mode;
    s.server.infoReply = c.reply;
    r.net->JoinServer();
    if (c.wait) {
      ASSERT_TRUE(s.Until([&] { return s.server.infoConnections == 1; }));
      for (int i = 0; i < 50; ++i) s.Until([] { return false; }, 1);
      r.net->CheckJoinReply();
      EXPECT_TRUE(r.net->Join().JoinQueryPending) << c.status;  // not yet
      r.clock.tick += c.wait;
    } else {
      ASSERT_TRUE(s.Until([&] { return r.net->Join().InfoReplyReady; })) << c.reply;
    }
    r.net->CheckJoinReply();
    EXPECT_EQ(r.netFront.status, c.status) << c.reply;
    EXPECT_EQ(r.netFront.caption, "Join") << c.reply;
    EXPECT_FALSE(r.net->Join().JoinQueryPending) << c.reply;
    EXPECT_FALSE(r.net->SessionOpen()) << c.reply;
    EXPECT_EQ(s.server.clientsAccepted, 0) << c.reply;
  }
}

TEST(Join, PressedTwiceAsksOnce) {
  ServerRig s;
  s.server.infoMode = FakeServer::InfoMode::Silent;
  s.rig.net->JoinServer();
  s.rig.net->JoinServer();
  ASSERT_TRUE(s.Until([&] { return s.server.infoConnections == 1; }));
  for (int i = 0; i < 20; ++i) s.Until([] { return false; }, 1);
  EXPECT_EQ(s.server.infoConnections, 1);
}

TEST(Join, PortsThatAreNoPortsGiveTheStatusLine) {
  struct Case {
    const char* game;
    const char* info;
  };
  const Case cases[] = {{"abc", "22115"}, {"1", "22115"}, {"65536", "22115"}, {"22091", "0"}, {"22091", "x1"}};
  for (const Case& c : cases) {
    NetRig r;
    r.netFront.address = "127.0.0.1";
    r.netFront.gamePort = c.game;
    r.netFront.infoPort = c.info;
    r.net->JoinServer();
    EXPECT_EQ(r.netFront.status, "Invalid IP address or server is not responding.") << c.game << " " << c.info;
    EXPECT_FALSE(r.net->Join().JoinQueryPending);
  }
}

TEST(Join, AnEmptyNameJoinsAsAnonymous) {
  for (const std::string& edit : {std::string(), std::string(30, 'n')}) {
    ServerRig s;
    s.rig.netFront.nameEdit = edit;
    s.Join();
    EXPECT_EQ(s.rig.front.name, edit.empty() ? "[Anonymous]" : std::string(23, 'n'));
    EXPECT_EQ(s.rig.w->Match.PlayerList[1].Name, "> " + s.rig.front.name);
  }
}

TEST(Join, WithoutAnAddressTheTypedMapIsShown) {
  struct Case {
    bool answer;
    std::string map;
    bool inGame;
    std::string status;
  };
  const Case cases[] = {{true, "DM_Net", true, ""}, {false, "DM_Net", false, ""}, {true, "../DM_Net", false, "Invalid map name."}};
  for (const Case& c : cases) {
    ServerRig s;
    NetRig& r = s.rig;
    r.netFront.address = "";
    r.netFront.mapAnswer = c.answer;
    r.netFront.typedMap = c.map;
    r.net->JoinServer();
    EXPECT_EQ(r.netFront.mapAsks, 1);
    EXPECT_EQ(r.w->InGame, c.inGame) << c.map;
    EXPECT_EQ(r.netFront.status, c.status) << c.map;
    EXPECT_EQ(r.netFront.acquires, 1) << c.map;
    if (c.inGame) {
      EXPECT_EQ(r.w->Match.LocalSlot, -1);
      EXPECT_EQ(r.w->Match.ActiveSlots, 0);
      EXPECT_EQ(r.w->Map.MapName, "DM_Net");
    }
  }
}

TEST(Join, AMatchThatCannotBeSetUpIsNotJoined) {
  ServerRig s;
  s.server.infoReply = "1.7.6~DM_Missing~1~8~0";
  s.rig.net->JoinServer();
  ASSERT_TRUE(s.Until([&] { return s.rig.net->Join().InfoReplyReady; }));
  s.rig.net->CheckJoinReply();
  EXPECT_FALSE(s.rig.net->SessionOpen());
  EXPECT_EQ(s.rig.netFront.caption, "Join");
  EXPECT_FALSE(s.rig.w->ChatFeed.Lines.empty());  // the set-up's own message
  for (int i = 0; i < 20; ++i) s.Until([] { return false; }, 1);
  EXPECT_EQ(s.server.clientsAccepted, 0);
}

TEST(Join, ARefusedConnectionEndsTheJoin) {
  ServerRig s;
  // A port nobody listens on.
  uint16_t closed = 0;
  {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    closed = a.local_endpoint().port();
  }
  s.rig.netFront.gamePort = std::to_string(closed);
  s.rig.w->Map.MapName = "DM_Net";
  s.rig.net->ConnectToServer();
  EXPECT_TRUE(s.rig.net->Join().ConnectFailed);
  EXPECT_EQ(s.rig.netFront.status, "Invalid IP address or server is not responding.");
  EXPECT_EQ(s.rig.netFront.caption, "Join");
  EXPECT_FALSE(s.rig.net->SessionOpen());
  EXPECT_EQ(s.rig.netFront.gameEntered, 0);
}

TEST(Join, NoWelcomeInTenSecondsEndsTheSession) {
  ServerRig s;
  NetRig& r = s.rig;
  r.net->JoinServer();
  ASSERT_TRUE(s.Until([&] { return r.net->Join().InfoReplyReady; }));
  r.net->CheckJoinReply();
  ASSERT_TRUE(r.net->SessionOpen());
  r.clock.tick += 9999;
  r.net->SessionTick();
  EXPECT_TRUE(r.net->SessionOpen());
  r.clock.tick += 1;
  r.net->SessionTick();
  EXPECT_EQ(r.netFront.status, "Invalid IP address or server is not responding.");
  EXPECT_EQ(r.front.leaves, 1);
  EXPECT_FALSE(r.net->SessionOpen());
}

TEST(Join, AConnectionClosedMidFrameIsNoticedByTheTick) {
  ServerRig s;
  s.Join();
  NetRig& r = s.rig;
  const std::string chat = Msg(5).Text("Bob").Text("cut");
  s.server.Send(chat.substr(0, 6));
  s.server.CloseClient();
  ASSERT_TRUE(s.Until([&] { return !r.net->GameConnected(); }));
  r.net->SessionTick();
  EXPECT_EQ(r.netFront.status, "Server went offline. Connection closed.");
  EXPECT_EQ(r.netFront.fontResets, 2);  // the data check, then this
  EXPECT_EQ(r.front.leaves, 1);
  EXPECT_FALSE(r.net->SessionOpen());
  // The half frame is gone with the session.
  r.w->InGame = true;
  r.Read(chat.substr(6));
  EXPECT_FALSE(Shown(r, "~Bob^3: cut"));
}

TEST(Join, TheServerClosingIsNoticedByTheTick) {
  ServerRig s;
  s.Join();
  s.server.Send(std::string(Msg(3)) + std::string(Msg(5).Text("Bob").Text("after")));
  ASSERT_TRUE(s.Until([&] { return !s.rig.net->GameConnected(); }));
  s.rig.net->SessionTick();
  EXPECT_EQ(s.rig.netFront.status, "Server went offline. Connection closed.");
  EXPECT_FALSE(Shown(s.rig, "~Bob^3: after"));
}

TEST(Join, LeavingWaitsASecondAtMost) {
  ServerRig s;
  s.server.closeOnLeave = false;
  s.Join();
  const uint32_t before = s.rig.clock.tick;
  s.rig.net->LeaveSession();
  EXPECT_FALSE(s.rig.net->GameConnected());
  EXPECT_GE(s.rig.clock.tick - before, 1000u);
  EXPECT_LE(s.rig.clock.tick - before, 1010u);
}

TEST(Sockets, WritesToAClosedPeerRaiseNoSignal) {
  // The default action of SIGPIPE ends the program: this test would die.
  auto* old = std::signal(SIGPIPE, SIG_DFL);
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
  net::TTcpClient client(io);
  int errors = 0;
  client.OnError = [&](const std::error_code&) { ++errors; };
  client.Connect(acceptor.local_endpoint());
  asio::ip::tcp::socket peer(io);
  acceptor.accept(peer);
  for (int i = 0; i < 100 && !client.Connected(); ++i) io.run_one_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(client.Connected());
  peer.close();
  const std::string frame(1000, 'x');
  for (int i = 0; i < 200 && client.Connected(); ++i) {
    client.Write(frame);
    client.Write(frame);
    if (io.stopped()) io.restart();
    io.run_one_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(client.Connected());
  std::signal(SIGPIPE, old);
}

}  // namespace
