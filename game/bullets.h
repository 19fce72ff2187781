// The bullets in flight: the player's, which home on enemies, and the enemies', which spiral,
// swing and meet the player's shields and ship.
#pragma once

void updatePlayerBullets();
void updateEnemyBullets();
