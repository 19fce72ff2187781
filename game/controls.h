// The player's keyboard and touch controls while a wave is played.
#pragma once

void handleKeyboard();
void handleTouchControls();
