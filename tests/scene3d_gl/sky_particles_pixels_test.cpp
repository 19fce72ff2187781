// The sky, particle and blending scenes drawn by OpenGL 2 on llvmpipe.
#include "sky_particles_scenes.h"

namespace scene3dtest {

INSTANTIATE_TEST_SUITE_P(OpenGL2, SkyAndParticles, testing::Values(2));

}  // namespace scene3dtest
