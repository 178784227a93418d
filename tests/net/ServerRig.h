#pragma once
// A client that joins the fake server for real: map folder, info query,
// game connection, data check and welcome.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FakeServer.h"
#include "MapFixture.h"
#include "NetRig.h"
#include "Wire.h"
#include "world/Map.h"

struct ServerRig {
  ServerRig() : rig(false) {
    fx.WriteSampleMap("DM_Net");
    fx.WriteWaterFrames();
    fx.Use(*rig.w);
    rig.netFront.address = "127.0.0.1";
    rig.netFront.gamePort = std::to_string(server.GamePort());
    rig.netFront.infoPort = std::to_string(server.InfoPort());
    // The program's own events during a bounded wait: here the server runs.
    rig.netFront.onWait = [this] {
      server.Step();
      rig.clock.tick += 10;
    };
  }

  // Steps both sides until the condition holds; a bounded number of steps.
  bool Until(const std::function<bool()>& done, int32_t steps = 4000) {
    for (int32_t i = 0; i < steps; ++i) {
      if (done()) return true;
      server.Step();
      rig.net->Poll();
    }
    return done();
  }

  // The join up to a running session with Bob (7) in it; own id 5.
  void Join() {
    rig.net->JoinServer();
    ASSERT_TRUE(Until([this] { return rig.net->Join().InfoReplyReady; }));
    rig.net->CheckJoinReply();
    ASSERT_TRUE(rig.net->GameConnected());
    ASSERT_TRUE(Until([this] { return server.HasClient(); }));
    server.Send(std::string(Msg(-2)
                                .I32(FileByteSum(fx.Path("Maps/DM_Net/map.kav3")))
                                .I32(MapCollisionSum(*rig.w))
                                .I32(FileByteSum(fx.Path("Maps/DM_Net/map.ini")))) +
                std::string(Msg(-1).I16(7).Text("Bob")) +
                std::string(Msg(1).I16(5).I16(0).I16(0).I16(0).I16(0).I16(0).I16(0).I16(-1).I16(0).I16(0).I16(-1)));
    ASSERT_TRUE(Until([this] { return rig.w->InGame; }));
    ASSERT_FALSE(rig.w->MapReadyWait);
  }

  MapFixture fx;
  FakeServer server;
  NetRig rig;
};
