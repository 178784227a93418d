#include "Script.h"

#include "Wire.h"

std::vector<std::string> MatchStreamFrames() {
  return {
      Msg(-1).I16(7).Text("Bob"),
      Msg(-1).I16(9).Text("Cat"),
      // id, game type, team counts 1 and 2 (the smaller team 1 is chosen),
      // unused, red flag x y carrier, blue flag x y carrier
      Msg(1).I16(5).I16(2).I16(1).I16(2).I16(0).I16(300).I16(310).I16(-1).I16(3700).I16(3710).I16(-1),
      Msg(27).Text("Welcome").Text("to").Text("the").Text("arena").I16(2 | 32),
      Msg(5).Text("Bob").Text("hi all"),
      Msg(18).I16(1).Text("Cat").Text("blue only"),
      Msg(20).Text("Admin").Text("be nice"),
      Msg(0).Text("Bob").Text("Cat").I16(3).I16(2),
      Msg(0).Text("Cat").Text("").I16(6).I16(0),
      Msg(23).I16(5),
      Msg(24).I16(7).I16(48),
      Msg(9).I16(3).I16(2).Bool(true),
      Msg(10).I16(3).I16(2),
      Msg(14).I16(7).I16(1),
      Msg(15).I16(1).I16(1200).I16(1300),
      Msg(16).I16(1),
      Msg(14).I16(9).I16(0),
      Msg(17).I16(9).I16(0),
      Msg(19).I16(1),
      Msg(21).I16(5).I16(7).I16(2).I16(30),
      Msg(7).I16(5).I16(7),
      Msg(7).I16(5).I16(9),
      Msg(26).I16(7),
      Msg(11).I16(7).I16(620).I16(410),
      Msg(13).I16(7).I16(0).F32(640.5).F32(402.25),
      Msg(32).I16(11).I16(100).I16(120).I16(4).I16(30),
      Msg(32).I16(12).I16(200).I16(220).I16(6).I16(30),
      Msg(33).I16(11),
      Msg(34).I16(3).I16(50),
      Msg(38).Text("Alpha").I16(3).I16(1).I16(-1).Text("Cat"),
      Msg(28),
      Msg(39).I16(1),
      Msg(8).Text("Bob has won the match!").Text("DM_Next"),
      Msg(42).Text("Neo"),
      Msg(2).I16(9),
      Msg(25).I16(5),
      Msg(37).I16(5),
      Msg(99).I16(1).I16(2),
  };
}

std::vector<std::string> MatchDatagrams() {
  return {
      Msg(4).I16(7).F32(700).F32(450).Bool(true).Fx(1.5).Fx(-2.25).Bool(false).I16(80).I16(20),
      Msg(22).I16(7).Text("Bobby").I16(1).I16(4).I16(3).I16(6).Bool(true),
      Msg(6).I16(7).F32(700).F32(450).I16(12).I16(6).F32(90).F32(0.25),
      Msg(29).I16(7).Bool(true).F32(900).F32(300),
      Msg(30).I16(7).Bool(true),
      Msg(31).I16(7).Fx(0.9),
      Msg(40).I16(7).U8(2 | 16),
      Msg(41).I16(7).U8(2 | 8),
  };
}

std::string MatchStream() {
  std::string s;
  for (const std::string& f : MatchStreamFrames()) s += f;
  return s;
}
