#pragma once
// Weapon ids and what the head-up display, the kill feed and the pickups
// look up by them.
#include <cstdint>
#include <string>

struct TWorld;

constexpr int32_t wpnRope = 0;
constexpr int32_t wpnMdP4sub = 1;
constexpr int32_t wpnMdSmg45 = 2;
constexpr int32_t wpnSpa25 = 3;
constexpr int32_t wpnGlock17 = 4;
constexpr int32_t wpnSat8ProForces = 5;
constexpr int32_t wpnAk47 = 6;
constexpr int32_t wpnDeathmakerF4020 = 7;
constexpr int32_t wpnHeavyMg = 8;
constexpr int32_t wpnGaussRifle = 9;
constexpr int32_t wpnGrenade = 20;
constexpr int32_t wpnNuclearSuicide = 22;
constexpr int32_t wpnKnife = 24;

// A shot id of 10..19 is the reload of weapon id - AltFireOffset.
constexpr int32_t AltFireOffset = 9;

// The display name; "" for an id not in the table. Weapon 1 is "Knife"
// while the knife mutator is on.
std::string WeaponName(uint32_t weapon, uint8_t mutatorFlags);
// The image bank entry of the weapon's picture, -1 for none.
int32_t WeaponIcon(uint32_t weapon);
int32_t WeaponMaxAmmo(uint32_t weapon);
int32_t WeaponClipSize(uint32_t weapon);
