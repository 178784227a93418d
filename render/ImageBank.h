#pragma once
// The game's image bank as data: the file, texture format and sizes of each
// index, and names for the indices the renderer draws.
#include <array>
#include <cstdint>
#include <string_view>

// Texture format of an entry: the alpha or the solid format chosen at start,
// or A1R5G5B5 with a colour key.
enum class TBankFormat : uint8_t { Alpha, Solid, ColorKey };

struct TBankEntry {
  int32_t Index;
  std::string_view File;  // relative to the game folder
  TBankFormat Format;
  int32_t PatternWidth, PatternHeight;
  int32_t TextureWidth, TextureHeight;
};

constexpr int32_t kBankImages = 115;

// Entries in index order (entry i has Index i).
const std::array<TBankEntry, kBankImages>& ImageBankTable();

// Indices of the bank that the renderer uses by name.
enum TImageId : int32_t {
  imgTerrain = 0,
  imgWaves = 1,
  imgPalmA = 2,
  imgPalmB = 3,
  imgTreeA = 4,
  imgTreeB = 5,
  imgPalmShadow = 6,
  imgTreeShadow = 7,
  imgCrossMDP4 = 8,
  imgWeaponMDP4 = 9,
  imgTeamRed = 10,
  imgPowerUpPad = 11,
  imgMedKit = 12,
  imgPickupMDP4 = 13,
  imgPickupSMG = 14,
  imgWeaponSMG = 15,
  imgCrossSMG = 16,
  imgShootFlame = 17,
  imgBulletHit = 18,
  imgShell = 19,
  imgTeamBlue = 20,
  imgGrenade = 21,
  imgExplosion = 22,
  imgBowels1 = 23,
  imgBowels2 = 24,
  imgBowels3 = 25,
  imgHudNoTeam = 26,
  imgHudRedTeam = 27,
  imgHudBlueTeam = 28,
  imgExplSmoke = 29,
  imgWeaponSPA = 30,
  imgPickupSPA = 31,
  imgWeaponGlock = 32,
  imgPickupGlock = 33,
  imgRocketTail = 34,
  imgRocket = 35,
  imgCrossSPA = 36,
  imgCrossGlock = 37,
  imgBaseRed = 38,
  imgBaseBlue = 39,
  imgHole = 40,
  imgFlagDropped = 41,
  imgWeaponSAT = 42,
  imgCrossSAT = 43,
  imgWeaponAK = 44,
  imgCrossAK = 45,
  imgBulletHit2 = 46,
  imgLocalPlayer = 47,
  imgPickupSAT = 48,
  imgPickupAK = 49,
  imgShotgunShell = 50,
  imgSayMode = 51,
  imgWave = 52,
  imgGore = 53,
  imgCrossDeathmaker = 54,
  imgSniperScope = 55,
  imgWeaponDeathmaker = 56,
  imgSmug = 57,
  imgWeaponHMG = 58,
  imgCrossHMG = 59,
  imgAdrenaline = 60,
  imgWeaponGauss = 61,
  imgCrossGauss = 62,
  imgNukeLight = 63,
  imgNukeBlast = 64,
  imgBigHole = 65,
  imgArmor = 66,
  imgDamageTwoHanded = 67,
  imgDamageOneHanded = 68,
  imgBulletStreak = 69,
  imgDebris1 = 70,
  imgDebris2 = 71,
  imgDebris3 = 72,
  imgShield = 73,
  imgHudScore = 74,
  imgHudTeamScore = 75,
  imgAdrenalineRed = 76,
  imgAdrenalineBlue = 77,
  imgNokto = 78,
  imgNoise = 79,
  imgBattery = 80,
  img3DGrass = 92,
  imgRope = 93,
  imgRopeHook = 94,
  imgPickupDeathmaker = 95,
  imgPickupHMG = 96,
  imgPickupGauss = 97,
  imgGrenadeGauge = 98,
  imgGrenadeArmedBlue = 99,
  imgBlast = 100,
  imgBulletHole = 101,
  imgTerrainDetail = 102,
  imgSmoke = 103,
  imgWeaponHarpoon = 105,
  imgCrossHarpoon = 106,
  imgKnife = 107,
  imgKnifeStab = 108,
  imgRainFog = 109,
  imgLightning = 110,
  imgGlowRed = 111,
  imgGlowBlue = 112,
  imgGrenadeArmedRed = 113,
};
