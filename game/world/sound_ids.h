#pragma once
// The sound effects by name: effect n is the file "data/se/%04d.wav" that the
// world loads into its 64 slots and plays with g_World.PlaySE(se::kName).
// Most sounds serve several objects; each is named after its first or main
// use, and the comment lists the others so a search by name finds them all.
// Numbers 14, 15 and 54 to 63 are loaded but nothing plays them.
#include <cstdint>

namespace se {

// --- screens and menus ---
inline constexpr std::int32_t kConfirm = 0;   // password cell marked or continue, key bound, heal chosen
inline constexpr std::int32_t kCancel = 1;    // password cell cleared, key setup left, heal target dropped
inline constexpr std::int32_t kMenuMove = 2;  // a cursor moves on any screen or the pause menu
inline constexpr std::int32_t kTick = 3;      // one refill step, boss gauge filling, castle map dot
inline constexpr std::int32_t kPickup = 4;    // extra life, stock item, password sent, key setup saved

// --- the player ---
inline constexpr std::int32_t kLand = 5;         // the player lands; the first form of boss 124 lands
inline constexpr std::int32_t kHurt = 6;         // the player is hit and lives on
inline constexpr std::int32_t kDeath = 7;        // the player dies; a boss of the boss framework is defeated
inline constexpr std::int32_t kMenuOpen = 8;     // the pause menu opens
inline constexpr std::int32_t kArrive = 9;       // the player arrives (restart point, warp door); the pause menu closes
inline constexpr std::int32_t kTakeOff = 10;     // the player departs; title figure, stage chosen, item-get screen
inline constexpr std::int32_t kShotBounce = 11;  // a player shot bounces off an enemy it cannot hurt
inline constexpr std::int32_t kShotHit = 12;     // a player shot hurts an enemy; hopper and falling lift land; small
                                                 // explosions of a defeated boss
inline constexpr std::int32_t kGate = 13;        // a gate opens, closes or moves

// --- the weapons (the firing rule of each character and weapon) ---
inline constexpr std::int32_t kShotPlain = 16;      // plain shot, board shot, option shot; bosses 101 and 124's shot
inline constexpr std::int32_t kShotRoller = 17;     // the roller; boss 101 summons
inline constexpr std::int32_t kShotBouncer = 18;    // the bouncer; bullet bursts, bosses' landings and rings,
                                                    // a boss piece bounces off the floor
inline constexpr std::int32_t kShotThrust = 19;     // the thrust; boss 104's dive, boss 105's summons and waves
inline constexpr std::int32_t kShotBlast = 20;      // the blast; bosses' shots straight up and shells, the jointed arm
inline constexpr std::int32_t kShotRapid = 21;      // rapid fire; boss 102's apex fans, boss 108's volleys
inline constexpr std::int32_t kTimeStop = 22;       // time stops; bosses 103, 104, 110 and 120's great attacks
inline constexpr std::int32_t kShotDrifter = 23;    // the drifting fire; bosses' teleports and missile launches
inline constexpr std::int32_t kShotCrawlers = 24;   // the crawlers; a bullet that hits a wall, boss 111's part
inline constexpr std::int32_t kSwipe = 25;          // the melee volley
inline constexpr std::int32_t kShotHoming = 26;     // the homing shot; boss 101's apex, bosses 108 and 122
inline constexpr std::int32_t kShotBoomerang = 27;  // the boomerang; boss 107 glides to a point
inline constexpr std::int32_t kSpinAttack = 28;     // the spin attack; boss 104's scatter, boss 105's leap
inline constexpr std::int32_t kBombs = 29;          // the four bombs; boss 107's spray, boss 110's hanging fan
inline constexpr std::int32_t kChargeShot = 30;     // the charge shot; bosses 102, 122, 123 and a shrinking boss part
inline constexpr std::int32_t kChargeRelease = 31;  // the charge shot is let go; a boss's swelling shot sets off
inline constexpr std::int32_t kShotSpread = 32;     // the spread; boss 103's columns, fans and rings
inline constexpr std::int32_t kRingBurst = 33;      // the ring burst; boss 106 and 111 summon
inline constexpr std::int32_t kMeteorShower = 34;   // the meteor shower

// --- blasts, enemies and bosses ---
inline constexpr std::int32_t kExplosion = 35;        // blasts of shots and bullets, bosses' crashes and wrecks
inline constexpr std::int32_t kBlockAppears = 36;     // the appearing block (type 301) comes into view
inline constexpr std::int32_t kApexBurst = 37;        // bosses 103 and 104 at the top of a jump; the bomb sinks
inline constexpr std::int32_t kBurrow = 38;           // the burrowing giant comes up or goes under
inline constexpr std::int32_t kBossShot = 39;         // bosses' single shots and streams, boss 103 drops, the turret
inline constexpr std::int32_t kGunFire = 40;          // guns and gunners: wall guns, bosses 105, 107, 119, type 222
inline constexpr std::int32_t kBossRing = 41;         // bosses' bullet rings (101 and 102 at a jump's top, 106)
inline constexpr std::int32_t kBombBounce = 42;       // the bouncing bomb hits the floor
inline constexpr std::int32_t kLaunch = 43;           // the burrowing giant launches its projectile
inline constexpr std::int32_t kHeavyGun = 44;         // the gun's slow pair of bullets, boss 106 takes aim
inline constexpr std::int32_t kSwell = 45;            // boss 124 swells into its second phase
inline constexpr std::int32_t kBombSet = 46;          // a bomb set off by the dashing boss
inline constexpr std::int32_t kBossFlash = 47;        // the white flash of a defeated boss; boss 123's dash
inline constexpr std::int32_t kPropBreaks = 48;       // the prop of type 331 is broken
inline constexpr std::int32_t kContainerBreaks = 49;  // the container of type 332 is broken
inline constexpr std::int32_t kBossLeap = 50;         // boss 124 leaps before the bomb rain
inline constexpr std::int32_t kBombFalls = 51;        // boss 124's bomb starts to fall
inline constexpr std::int32_t kBlockSlides = 52;      // the sliding block sets off
inline constexpr std::int32_t kPulse = 53;            // the pulsing bullet, boss 123's flashing parts

}  // namespace se
