// The 33 kinds of enemy, built once at start-up; the wave schedule copies them by kind number.
#pragma once

#include <deque>

#include "enemy.h"

extern std::deque<Enemy> enemyTemplates;

void loadEnemyTemplates();
