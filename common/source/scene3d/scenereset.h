// The 3D scene's settings to their start values: what engine start-up runs once the renderer and
// the engine-wide constants exist, and what the master reset runs after it has deleted the 3D
// objects and 3D particle emitters.
#pragma once

namespace zyr {

// Sun, ambient colour, fog and shadows to their start values, with their constants.
void ResetSceneSettings();
// The sky box, when there is one, to its defaults and hidden.
void ResetSkyBox();
// The master reset's steps: every point light deleted, the settings and the sky box reset, and
// camera 1 registered again and made current.
void ResetScene();

}  // namespace zyr
