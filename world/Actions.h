#pragma once
// The actions of the key slots of the settings record, in slot order.
#include <cstdint>

enum class TAction : int32_t {
  Respawn = 0,
  WalkForward,
  WalkBackward,
  WalkLeft,
  WalkRight,
  Nocto,
  Grenade,
  Suicide,
  ReloadWeapon,
  OpenScoreTable,
  Chat,
  TeamChatSwitch,
  Rope,
  Voice,
  PrevWeapon,
  NextWeapon,
  Count
};

constexpr int32_t kActionCount = int32_t(TAction::Count);
