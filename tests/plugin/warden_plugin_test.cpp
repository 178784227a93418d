// libwarden.so loaded with dlopen and driven through its four exports, as a
// game server would.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "warden.h"
#include "warden_texts.h"

using namespace warden_texts;
using ::testing::AnyOfArray;

namespace {

struct Exports {
  void* handle = nullptr;
  decltype(&::VerInfo) verInfo = nullptr;
  decltype(&::Answer) answer = nullptr;
  decltype(&::ResetStatus) resetStatus = nullptr;
  decltype(&::UpdatePlayerCount) updatePlayerCount = nullptr;
};

const Exports& Lib() {
  static const Exports lib = [] {
    Exports e;
    e.handle = dlopen(WARDEN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!e.handle) return e;
    e.verInfo = reinterpret_cast<decltype(e.verInfo)>(dlsym(e.handle, "VerInfo"));
    e.answer = reinterpret_cast<decltype(e.answer)>(dlsym(e.handle, "Answer"));
    e.resetStatus = reinterpret_cast<decltype(e.resetStatus)>(dlsym(e.handle, "ResetStatus"));
    e.updatePlayerCount =
        reinterpret_cast<decltype(e.updatePlayerCount)>(dlsym(e.handle, "UpdatePlayerCount"));
    return e;
  }();
  return lib;
}

// Host-owned buffers of exactly 256 bytes on the heap, so the sanitizer sees
// any write past them.
using Buffer = std::vector<unsigned char>;
Buffer Counted(const std::string& text) {
  Buffer b(256, 0xAA);
  b[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), b.begin() + 1);
  return b;
}
std::string Text(const Buffer& b) { return std::string(b.begin() + 1, b.begin() + 1 + b[0]); }

struct Said {
  std::string command;
  std::string reply;
};

class WardenPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Lib().handle, nullptr) << dlerror();
    ASSERT_TRUE(Lib().verInfo && Lib().answer && Lib().resetStatus && Lib().updatePlayerCount);
    // One library instance serves every test: start each from a clean table.
    for (int kind = 0; kind < 2; ++kind)
      for (int p = 0; p < 32; ++p) Lib().resetStatus(p, kind, 0);
    Lib().updatePlayerCount(0);
  }

  static Said Say(int32_t player, const std::string& line) {
    Buffer in = Counted(line), command = Counted("junk"), reply = Counted("junk");
    Lib().answer(in.data(), player, command.data(), reply.data());
    return {Text(command), Text(reply)};
  }
};

TEST_F(WardenPlugin, VerInfoIsTheVersionTextByteForByte) {
  Buffer info(256, 0xAA);
  Lib().verInfo(info.data());
  EXPECT_EQ(info[0], kVersion.size());
  EXPECT_EQ(Text(info), kVersion);
  EXPECT_EQ(info[kVersion.size() + 1], 0xAA) << "wrote past the text";
}

TEST_F(WardenPlugin, HostBuffersMayBeFullSharedOrMissing) {
  // A full 255-character line is read to its last byte and no further.
  std::string full = "admin, czesc ";
  full.resize(255, 'x');
  Buffer line = Counted(full), command = Counted("junk"), reply = Counted("junk");
  Lib().answer(line.data(), 0, command.data(), reply.data());
  EXPECT_EQ(Text(command), "");
  EXPECT_THAT(Text(reply), AnyOfArray(kGreeting));

  // One buffer as both line and reply: the line is read before the reply lands.
  Buffer shared = Counted("admin, czesc");
  Lib().answer(shared.data(), 0, command.data(), shared.data());
  EXPECT_THAT(Text(shared), AnyOfArray(kGreeting));

  // One buffer as both line and command.
  Lib().resetStatus(5, 0, 2);
  shared = Counted("kurwa");
  Lib().answer(shared.data(), 5, shared.data(), reply.data());
  EXPECT_EQ(Text(shared), "kick 5");
  EXPECT_THAT(Text(reply), AnyOfArray(kWarning));

  // Missing buffers are skipped; a missing line is an empty one.
  command = Counted("junk");
  reply = Counted("junk");
  Lib().answer(nullptr, 0, command.data(), reply.data());
  EXPECT_EQ(Text(command), "");
  EXPECT_EQ(Text(reply), "");
  line = Counted("admin, czesc");
  Lib().answer(line.data(), 0, nullptr, nullptr);
  Lib().verInfo(nullptr);
}

struct Reset {
  int index, kind, value;
};
struct Step {
  int32_t player;
  std::string line;
  std::string command;
  Texts replies;
};
struct Case {
  const char* name;
  std::vector<Reset> resets;
  int32_t players;
  std::vector<Step> steps;
};

TEST_F(WardenPlugin, ConversationsGetTheirCommandsAndReplies) {
  const std::string vote = "admin, zmien mape";
  const Case cases[] = {
      {"addressed greeting", {}, 0, {{0, "admin, czesc", "", kGreeting}}},
      {"greeting not addressed", {}, 0, {{0, "czesc", "", kNone}}},
      {"prefix is matched in any case", {}, 0, {{0, "ADMIN, Czesc", "", kGreeting}}},
      {"prefix needs its space", {}, 0, {{0, "admin,czesc", "", kNone}}},
      {"pleased then greeting",
       {}, 0, {{0, "admin, milo cie poznac, czesc", "", Cat(kPleased, kGreeting)}}},
      {"credit 4: kicked on the second swear",
       {{12, 0, 4}}, 0,
       {{12, "kurwa", "", kWarning}, {12, "ty chuju", "kick 12", kWarning}}},
      {"credit 5: odd credit is never kicked",
       {{3, 0, 5}}, 0,
       {{3, "kurwa", "", kWarning}, {3, "kurwa", "", kWarning}, {3, "kurwa", "", kWarning}}},
      {"five players: third vote ends the match",
       {}, 5,
       {{0, vote, "", {Democracy(3)}},
        {1, vote, "", {Democracy(3)}},
        {2, vote, "endmatch", {kMapChanged}}}},
      {"a repeated vote counts once",
       {}, 2, {{4, vote, "", {Democracy(2)}}, {4, vote, "", {Democracy(2)}}}},
      {"swear inside an addressed line is only a swear",
       {{0, 0, 4}}, 0,
       {{0, "admin, czesc kurwa", "", kWarning},
        {0, "admin, lubisz kavnet?", "", {kLikeFirstSubject}}}},
      {"why beats joke", {}, 0, {{0, "admin, dlaczego nie ma zartow?", "", kWhy}}},
      {"kick refusal replaces the greeting", {}, 0, {{0, "admin, czesc, wykop go", "", kKick}}},
      {"joke alone is understood but unanswered", {}, 0, {{0, "admin, opowiedz kawal", "", kNone}}},
      {"not understood", {}, 0, {{0, "admin, ktora godzina?", "", kPuzzled}}},
      {"farewell", {}, 0, {{0, "admin, nara", "", {kFarewell}}}},
      {"subject 1 needs credit 2", {}, 0, {{0, "admin, lubisz kavnet?", "", kNone}}},
      {"like without subject", {}, 0, {{0, "admin, lubisz pizze?", "", kLike}}},
      {"only a..z are upper-cased",
       {}, 0, {{0, "k\xF3tas", "", kNone}, {0, "K\xD3TAS", "", kWarning}}},
      {"out-of-range speaker changes nothing",
       {{31, 0, 2}}, 0,
       {{32, "kurwa", "", kNone},
        {-1, "admin, czesc", "", kNone},
        {31, "admin, lubisz kavnet", "", {kLikeFirstSubject}}}},
      {"out-of-range reset changes nothing",
       {{32, 0, 1}, {0, 2, 1}, {255, 1, 1}}, 2, {{1, vote, "", {Democracy(2)}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const Reset& r : c.resets) Lib().resetStatus(r.index, r.kind, r.value);
    Lib().updatePlayerCount(c.players);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.line);
      const Said said = Say(s.player, s.line);
      EXPECT_EQ(said.command, s.command);
      EXPECT_THAT(said.reply, AnyOfArray(s.replies));
    }
  }
}

TEST_F(WardenPlugin, EveryKeywordRowIsFoundInLowerCase) {
  struct Group {
    std::vector<std::string> rows;
    int32_t player;
    std::string prefix;
    std::string command;
    Texts replies;
  };
  const Group groups[] = {
      {{"KURW", "HUJ", "JEB", "JOBA", "JOB SIE", "PIERDOL", "PIERDAL", "KUTAS", "K\xD3TAS",
        "CIUL", "PIZD", "FUCK"},
       1, "ty ", "", kWarning},
      {{"WITAJ!", "CZESC", "ELO", "ELLO", "HEJ", "SIEMA", "YO", "DZIEN DOBRY", "DOBRY WIECZOR",
        "DZIENDOBRY", "DOBRYWIECZOR", " HI ", "GUTEN TAG", "GUTEN MORGEN", "GUTEN ABEND"},
       0, "admin, ", "", kGreeting},
      {{"MILO", "PRZYJEMNIE", "CIESZE", "ZASZCZYT"}, 0, "admin, ", "", kPleased},
      {{"UMIESZ", "POTRAFISZ", "KAWAL", "DOWCIP", "ZART", "BAN", "ZABLOKUJ"}, 0, "admin, ", "", kNone},
      {{"LUBISZ", "TOLERUJESZ"}, 0, "admin, ", "", kLike},
      {{"KICK", "WYKOP", "WYWAL", "USUN", "WYRZUC"}, 0, "admin, ", "", kKick},
      {{"KAVNET", "KAV", "KAVALOR", "K.A.V."}, 0, "admin, ", "", kPuzzled},
      {{"KAV", "KAVALOR", "K.A.V."}, 0, "admin, lubisz ", "", kLikeSubject},
      {{"CZEMU", "PO KIEGO", "DLACZEGO", "PO CO", "POCO"}, 0, "admin, ", "", kWhy},
      {{"ZMIEN MAPE", "ZMIANA MAPY", "NOWA MAPE", "NASTEPNA MAPE"}, 0, "admin, ", "endmatch",
       {kMapChanged}},
      {{"ZEGNAM", "DO WIDZENIA", "DOWIDZENIA", "NARA", "NA RAZIE"}, 0, "admin, ", "", {kFarewell}},
  };
  // Player 1 swears (credit 0 wraps, no kick); player 0 talks.
  for (const Group& g : groups)
    for (const std::string& row : g.rows) {
      std::string lower = row;
      for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      const std::string line = g.prefix + lower + " ?";
      SCOPED_TRACE(line);
      const Said said = Say(g.player, line);
      EXPECT_EQ(said.command, g.command);
      EXPECT_THAT(said.reply, AnyOfArray(g.replies));
    }
}

}  // namespace
