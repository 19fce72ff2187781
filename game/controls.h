// The player's keyboard and touch controls while a wave is played.
#pragma once

void handleKeyboard();
// Space or either Ctrl: they fire in play and hurry the wave tally.
bool fireKeysHeld();
void handleTouchControls();
