// The 3D scene's settings to their start values: what engine start-up runs once the renderer and
// the engine-wide constants exist, and what the master reset runs after it has deleted the 3D
// objects and 3D particle emitters.
#pragma once

namespace zyr {

// Sun, ambient colour, fog and shadows to their start values, with their constants.
void ResetSceneSettings();
// The sky box, when there is one, to its defaults and hidden.
void ResetSkyBox();
// Every camera deleted, then camera 1 made again as at start-up (with the device's aspect) and
// current, and the shadow parameters rewritten for it.
void ResetCameras();

}  // namespace zyr
