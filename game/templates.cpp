/*
 * Turns a table of ship kinds into ready Enemy values that spawning copies. Each row's image is
 * loaded, scaled and parked out of sight, and its gun and thruster points are worked out from the
 * scaled height. A row's place in the table is the kind number that SpawnRecord::add takes, so
 * rows must not be reordered without changing the numbers used there. The enemy weapon presets and
 * the explosion sprite must be ready before loadEnemyTemplates runs, and it should run once, since
 * it appends.
 */
#include "templates.h"

#include "assets.h"
#include "weapon.h"
#include "zyr.h"

// Indexed by kind. A copy carries the same sprite handle as its template, so SpawnRecord::update
// clones the sprite before an enemy enters play.
std::deque<Enemy> enemyTemplates;

namespace {

// A point in the sprite's own frame: x, and y as a multiple of the scaled height plus pixels.
struct Offset {
  float x, heights, pixels;
};

// The image's top edge, since y grows downwards; below moves the point back into the hull.
// nose(-30, 20) on a sprite 200 high is x -30, y -0.5 * 200 + 20 = -80.
constexpr Offset nose(float x, float below = 0) { return {x, -0.5f, below}; }
// The bottom edge. Rows with an x of -2000 or -3000 push the exhaust far out to the side instead
// of leaving it out, because every ship is given a first thruster and showWaveTally deletes that
// one without checking that it exists.
constexpr Offset tail(float x) { return {x, 0.5f, 0}; }
// A point on the sprite's x axis. The spinning kinds use it for their gun, as Ship::update takes
// their heading from that same axis.
constexpr Offset axis(float x) { return {x, 0, 0}; }
// Fills the column of a second gun or thruster that a row lacks; loadEnemyTemplates does not place
// these.
constexpr Offset kNone = {0, 0, 0};

// Columns are filled by position, so a new field must go into every row at the same place. Weapon
// numbers index enemyWeapons unchecked, and only weapon2 may be -1.
struct Kind {
  const char* image;
  float scale, angle, health, explosionScale;
  int weapon1, weapon2;  // enemy preset rows; -1: not dual
  Offset gun1, gun2;
  float fireDelay;
  int burstSize;  // 0: no bursts
  float burstDelay;
  Offset thruster1, thruster2;
  bool secondThruster, spinning;
};

// Fighters 0-26, ion cannons 27-29, bosses 30-32.
const Kind kKinds[] = {
    {"ships/ship-pack-1.png", 0.5f, 180, 100, 1, 3, -1, nose(0), kNone, 3, 3, 0.3f, tail(0), kNone, false, false},
    {"ships/ship-pack-2.png", 0.5f, 180, 100, 1, 0, -1, nose(0), kNone, 3, 0, 0, tail(0), kNone, false, false},
    {"ships/ship-pack-3.png", 1, 180, 100, 1, 2, -1, nose(0), kNone, 3, 2, 0.7f, tail(30), tail(-30), true, false},
    {"ships/ship-pack-4.png", 1, 180, 100, 1, 1, -1, nose(0), kNone, 3, 0, 0, tail(40), tail(-40), true, false},
    {"ships/ship-pack-5.png", 0.5f, 180, 100, 1, 8, -1, nose(0), kNone, 3, 8, 0.01f, tail(30), tail(-30), true, false},
    {"ships/ship-pack-6.png", 0.8f, 180, 100, 2, 1, 1, nose(-50), nose(50), 3, 0, 0, tail(-50), tail(50), true, false},
    {"ships/ship-pack-7.png", 1, 180, 100, 1, 0, -1, nose(0), kNone, 3, 0, 0, tail(0), kNone, false, false},
    {"ships/ship-pack-8.png", 1, 180, 100, 1, 6, -1, nose(0), kNone, 3, 0, 0, tail(20), tail(-20), true, false},
    {"ships/ship-pack-9.png", 1, 180, 100, 1, 6, -1, nose(0), kNone, 3, 0, 0, tail(0), kNone, false, false},
    {"ships/ship-pack-10.png", 1, 180, 100, 1.5f, 4, -1, nose(0), kNone, 3, 0, 0, tail(-30), tail(30), true, false},
    {"ships/ship-pack-11.png", 0.5f, 180, 100, 1, 4, -1, nose(0), kNone, 3, 0, 0, tail(-20), tail(20), true, false},
    {"ships/ship-pack-12.png", 1, 180, 100, 1, 1, -1, nose(0), kNone, 2, 0, 0, tail(-25), tail(25), true, false},
    {"ships/ship-pack-13.png", 1, 180, 100, 1, 8, 8, nose(-40), nose(40), 3, 6, 0.01f, tail(-30), tail(30), true, false},
    {"ships/ship-pack-14.png", 1, 180, 100, 1, 1, -1, nose(0), kNone, 3, 2, 0.2f, tail(0), kNone, false, false},
    {"ships/ship-pack-15.png", 1, 180, 100, 0.7f, 3, -1, nose(0), kNone, 3, 2, 0.4f, tail(0), kNone, false, false},
    {"ships/ship-pack-16.png", 1, 180, 100, 1, 1, 1, nose(-43), nose(43), 2, 2, 0.2f, tail(-38), tail(38), true, false},
    {"ships/ship-pack-17.png", 1, 180, 100, 1, 0, 0, nose(-30), nose(30), 4, 3, 0.2f, tail(-35), tail(35), true, false},
    {"ships/ship-pack-18.png", 1, 180, 100, 1.5f, 0, -1, nose(0), kNone, 5, 5, 0.1f, tail(-65), tail(65), true, false},
    {"ships/ship-pack-19.png", 1, 180, 100, 1, 3, 3, nose(-30, 20), nose(30, 20), 3, 2, 0.5f, tail(0), kNone, false, false},
    {"ships/ship-pack-20.png", 1.5f, 180, 100, 1, 5, -1, nose(0), kNone, 6, 3, 1, tail(0), kNone, false, false},
    {"ships/ship-pack-21.png", 1, 180, 50, 0.7f, 0, -1, nose(0), kNone, 2, 0, 0, tail(14), tail(-14), true, false},
    {"ships/ship-pack-22.png", 1, 180, 150, 1.3f, 7, -1, nose(0), kNone, 3, 12, 0.01f, tail(0), kNone, false, false},
    {"ships/ship-pack-23.png", 1, 180, 150, 1.3f, 5, 5, nose(-30), nose(30), 5, 2, 0.5f, tail(-35), tail(35), true, false},
    {"ships/ship-pack-24.png", 1, 180, 150, 0.7f, 2, -1, nose(0), kNone, 5, 4, 0.3f, tail(-40), tail(40), true, false},
    {"ships/ship-pack-25.png", 1, 180, 150, 1.3f, 2, -1, nose(0), kNone, 3, 6, 0.2f, tail(0), kNone, false, false},
    {"ships/ship-pack-26.png", 1, 180, 150, 1.2f, 5, 5, nose(30), nose(-30), 4, 5, 0.3f, tail(-25), tail(25), true, false},
    {"ships/ship-pack-27.png", 0.5f, 180, 150, 1.2f, 4, 4, nose(20), nose(-20), 5, 3, 0.4f, tail(-40), tail(40), true, false},
    {"ships/ion-cannon-1.png", 1.5f, 0, 10, 1, 5, -1, axis(60), kNone, 0.2f, 6, 0.2f, tail(-2000), kNone, false, true},
    {"ships/ion-cannon-2.png", 1, 0, 10, 1, 2, -1, axis(60), kNone, 0.2f, 6, 0.2f, tail(-2000), kNone, false, true},
    {"ships/ion-cannon-3.png", 1.5f, 0, 10, 1, 8, -1, axis(60), kNone, 0.6f, 6, 0.05f, tail(-2000), kNone, false, true},
    {"ships/boss_ship_1.png", 1, 180, 2000, 4, 5, 5, nose(-100, 90), nose(100, 90), 4, 5, 0.2f, tail(0), kNone, false, false},
    {"ships/boss_ship_2.png", 1, 180, 3000, 4, 9, 9, nose(-100, 90), nose(100, 90), 5, 5, 0.5f, tail(0), kNone, false, false},
    {"ships/boss_ship_3.png", 1, 0, 3000, 4, 5, 9, nose(-120), nose(120), 1.5f, 3, 0.15f, tail(-3000), kNone, false, false},
};

// Only the height part scales with the sprite; x and pixels are used as written, so changing a
// row's scale means checking those by hand.
Vec2 place(Offset o, float height) { return {o.x, o.heights * height + o.pixels}; }

}  // namespace

void loadEnemyTemplates() {
  for (const Kind& k : kKinds) {
    Enemy e;
    Ship& s = e.ship;
    s.sprite = zyr::CreateSprite(zyr::LoadImage(k.image));
    zyr::SetSpriteScale(s.sprite, k.scale, k.scale);
    // Ship::update works the angle out again from the heading for kinds that do not spin, and only
    // adds to it or takes from it for those that do.
    zyr::SetSpriteAngle(s.sprite, k.angle);
    // The template's own sprite is never flown, so it waits outside the field.
    zyr::SetSpritePosition(s.sprite, -1000, -1000);
    zyr::SetSpriteShape(s.sprite, 3);
    // Belongs to the template; each released enemy gets a fresh clone in SpawnRecord::update.
    s.explosionSprite = zyr::CloneSprite(Assets.explosion);
    s.explosionScale = k.explosionScale;
    e.health = k.health;
    // Decided first, because a weapon2 of -1 must not be used as an index.
    s.dual = k.weapon2 >= 0;
    s.weapon1 = enemyWeapons[k.weapon1];
    if (s.dual) s.weapon2 = enemyWeapons[k.weapon2];
    // Read after scaling, so that the nose and tail points lie on the edges of the sprite at its
    // size in play.
    const float h = zyr::GetSpriteHeight(s.sprite);
    s.gun1 = place(k.gun1, h);
    if (s.dual) s.gun2 = place(k.gun2, h);
    s.thrusterOffset1 = place(k.thruster1, h);
    if (k.secondThruster) s.thrusterOffset2 = place(k.thruster2, h);
    e.fireDelay = k.fireDelay;
    // A burst size of 0 turns bursts off, and the row's burst delay then has no burst to time.
    e.burst = k.burstSize > 0;
    e.burstSize = k.burstSize;
    e.burstDelay = k.burstDelay;
    s.secondThruster = k.secondThruster;
    s.spinning = k.spinning;
    // Appending in table order is what makes the index equal the kind.
    enemyTemplates.push_back(e);
  }
}
