#include "world/LocalMatch.h"

#include <algorithm>
#include <charconv>

#include "platform/os/Paths.h"
#include "world/Match.h"
#include "world/Sound.h"
#include "world/Spawn.h"
#include "world/World.h"

namespace {

// 0 free-for-all, 1 team deathmatch, 2 capture the flag, -1 no known prefix.
int32_t GameTypeOf(const std::string& map, bool teams) {
  const std::string upper = os::UpperCase(map);
  if (upper.starts_with("CTF_")) return 2;
  if (upper.starts_with("DM_")) return teams ? 1 : 0;
  return -1;
}

}  // namespace

std::string LocalPlayerName(std::string_view edit) {
  std::string name(edit.substr(0, kMaxNameLength));
  return name.empty() ? std::string("[Anonymous]") : name;
}

int32_t EditInteger(std::string_view text, int32_t fallback) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return fallback;
  return v;
}

std::vector<std::string> BotNames(std::string_view text) {
  std::vector<std::string> names;
  for (std::string& line : os::SplitLines(text)) {
    if (line.size() > size_t(kMaxBotNameLength)) line.resize(size_t(kMaxBotNameLength));
    if (line.empty() || std::find(names.begin(), names.end(), line) != names.end()) continue;
    names.push_back(std::move(line));
  }
  return names;
}

bool StartLocalGame(TWorld& w, const TLocalGameSetup& s) {
  std::string map = s.Map;
  if (map.empty()) map = s.Rotation.empty() ? s.SelectedMap : s.Rotation.front();
  const int32_t gameType = GameTypeOf(map, s.Teams);
  // The name becomes a folder of the map load.
  if (gameType < 0 || !os::IsPlainName(map)) return false;

  w.Map.MapName = map;
  if (s.Map.empty()) w.MapRotation = s.Rotation;
  w.GameType = gameType;

  w.LocalGame = true;
  w.Match.LocalSlot = -1;
  if (!InitGame(w, s.Mutators)) {
    w.LocalGame = false;
    return false;
  }

  TMatchState& m = w.Match;
  m.StateSendCounter = 13;
  m.InfoSendCounter = 79;
  m.AimSendCounter = 3;

  m.LocalSlot = 0;
  m.PlayerList[0].Name = LocalPlayerName(s.PlayerName);
  m.PlayerList[0].Score = 0;
  m.PlayerList[0].Ping = 0;
  w.OwnTeam = teamNone;
  m.MyId = kLocalPlayerId;
  m.Flags[0].Carrier = -1;
  m.Flags[1].Carrier = -1;

  w.ScoreLimit = EditInteger(s.ScoreLimit, 10);

  std::string text;
  std::vector<std::string> names;
  if (os::ReadFile(w.Services.DataPath("Bin/botnicks.txt"), text)) names = BotNames(text);
  // The free slots and the names there are bound the field.
  const int32_t bots =
      std::clamp(EditInteger(s.BotCount, 0), 0, std::min(kMaxPlayers - 1, int32_t(names.size())));

  const bool teams = gameType != 0;
  const int32_t skins = std::clamp(s.SkinCount, 0, 256);
  TRandom& random = w.Services.Random();
  for (int32_t i = 0; i <= bots; ++i) {
    TPlayerListEntry& e = m.PlayerList[size_t(i)];
    TPlayer& p = m.Players[size_t(i)];
    e.Id = kLocalPlayerId + 10 * i;
    e.Score = 0;
    if (i >= 1) {
      const int32_t k = random.Below(int32_t(names.size()));
      e.Name = names[size_t(k)];
      names.erase(names.begin() + k);
      e.Ping = 0;
    }
    if (!teams) {
      p.Team = int8_t(teamNone);
    } else if (i == 0) {
      const int32_t team = s.PreferredTeam == teamRed || s.PreferredTeam == teamBlue ? s.PreferredTeam : random.Below(2);
      p.Team = int8_t(team);
      w.OwnTeam = team;
    } else {
      p.Team = int8_t(1 - m.Players[size_t(i - 1)].Team);
    }
    if (i == 0)
      p.Skin = uint8_t(s.Skin >= 0 && s.Skin < skins ? s.Skin : 0);
    else
      p.Skin = uint8_t(skins > 0 ? random.Below(skins) : 0);
    p.Absent = 0;
    SpawnPlayer(w, p, i, true);
  }

  m.ActiveSlots = bots + 1;
  w.InGame = true;
  if (w.Services.Sound->Enabled()) {
    const std::string& music = w.Map.MapMusic;
    w.Services.Sound->RestartMapMusic(os::IsPlainName(music) ? w.Services.DataPath("Music/" + music) : std::string());
    PlayAnnouncer(w, 12);
  }
  return true;
}
