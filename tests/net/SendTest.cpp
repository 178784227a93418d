#include <gtest/gtest.h>

#include "ServerRig.h"
#include "world/NetApply.h"

namespace {

// What the server receives from one action, compared byte for byte.
class SendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Join();
    TPlayer& me = s.rig.w->Match.Players[1];
    me.X = 500;
    me.Y = 400;
    me.PrevX = 490;
    me.PrevY = 400;
    me.VelX = 1.5f;
    me.VelY = -2;
    me.Moving = 0;
    me.Dead = 0;
    me.Health = 100;
    me.Armour = 0;
    s.rig.input.cursorX = 500;  // straight below the player
    s.rig.input.cursorY = 600;
    s.server.Step();
    mark = s.server.received.size();
  }

  // The stream bytes that arrived since the last call.
  std::string Stream(size_t expected) {
    s.Until([&] { return s.server.received.size() >= mark + expected; });
    for (int i = 0; i < 5; ++i) s.Until([] { return false; }, 1);  // nothing more comes
    const std::string got = s.server.received.substr(mark);
    mark = s.server.received.size();
    return ToHex(got);
  }

  std::string Datagram() {
    const size_t n = s.server.datagrams.size();
    s.Until([&] { return s.server.datagrams.size() > n; });
    return s.server.datagrams.size() > n ? ToHex(s.server.datagrams[n]) : "";
  }

  // A tick on which only one of the periodic datagrams is due.
  void TickWith(int32_t state, int32_t info, int32_t aim) {
    TMatchState& m = s.rig.w->Match;
    m.StateSendCounter = state;
    m.InfoSendCounter = info;
    m.AimSendCounter = aim;
    s.rig.net->SessionTick();
  }

  ServerRig s;
  size_t mark = 0;
};

TEST_F(SendTest, TheStreamMessages) {
  NetRig& r = s.rig;
  s.server.Send(Msg(23).I16(5));
  EXPECT_EQ(Stream(7), "ce 04 00 19 00 05 00");  // pong

  r.netFront.chatLine = "hi";
  TickWith(0, 0, 0);
  EXPECT_EQ(Stream(17), "ce 0e 00 05 00 01 54 65 73 74 65 72 ff 01 68 69 ff");  // chat

  r.netFront.chatLine = "hi";
  r.netFront.chatTeam = true;
  TickWith(0, 0, 0);
  EXPECT_EQ(Stream(19), "ce 10 00 12 00 ff ff 01 54 65 73 74 65 72 ff 01 68 69 ff");  // team chat, no team

  r.net->Link().SendMapLoaded(5);
  EXPECT_EQ(Stream(7), "ce 04 00 25 00 05 00");

  // The answers a tick queues go out in one write at the next tick.
  r.w->Match.Players[1].Regeneration = 3;
  s.server.Send(std::string(Msg(10).I16(3).I16(0)) + std::string(Msg(7).I16(5).I16(7)));
  ASSERT_TRUE(s.Until([&] { return r.w->Match.MyFrags == 1; }));
  EXPECT_EQ(Stream(0), "");
  TickWith(0, 0, 0);
  EXPECT_EQ(Stream(17), "ce 07 00 09 00 03 00 ff 00 ff ce 04 00 1a 00 05 00");

  // A message sent at once goes before the queue, never inside it.
  r.net->Link().Queue(Hex("0b 00 05 00 f4 01 90 01"));
  r.net->Link().SendNow(Hex("19 00 05 00"));
  TickWith(0, 0, 0);
  EXPECT_EQ(Stream(18), "ce 04 00 19 00 05 00 ce 08 00 0b 00 05 00 f4 01 90 01");

  // A payload too long for the length field is not sent.
  r.net->Link().Queue(std::string(40000, 'x'));
  TickWith(0, 0, 0);
  EXPECT_EQ(Stream(0), "");

  r.front.LeaveGame();
  EXPECT_EQ(Stream(7), "ce 04 00 02 00 05 00");  // left
}

TEST_F(SendTest, TheDatagrams) {
  TickWith(14, 0, 0);
  EXPECT_EQ(Datagram(), "ce 16 00 04 00 05 00 00 00 fa 43 00 00 c8 43 00 96 00 38 ff 00 64 00 00 00");
  s.rig.w->Match.Players[1].Regeneration = 40;  // shown blinking: 1 on odd seconds
  TickWith(14, 0, 0);
  EXPECT_EQ(Datagram(), "ce 16 00 04 00 05 00 00 00 fa 43 00 00 c8 43 00 96 00 38 ff 00 01 00 00 00");
  s.rig.front.chatOpen = true;
  TickWith(0, 80, 0);
  EXPECT_EQ(Datagram(), "ce 15 00 16 00 05 00 01 54 65 73 74 65 72 ff ff ff 00 00 02 00 01 00 ff");
  TickWith(0, 0, 4);
  EXPECT_EQ(Datagram(), "ce 0a 00 1f 00 05 00 e8 03 00 00 00 00");
}

}  // namespace
