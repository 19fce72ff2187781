// The sky, particle and blending scenes drawn by Vulkan on lavapipe, to the same colours as
// OpenGL 2.
#include "../scene3d_gl/sky_particles_scenes.h"

namespace scene3dtest {

INSTANTIATE_TEST_SUITE_P(Vulkan, SkyAndParticles, testing::Values(1));

}  // namespace scene3dtest
