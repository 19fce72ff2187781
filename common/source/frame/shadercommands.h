// The engine's side of the shader commands.
#pragma once

namespace zyr {

// Every shader that a command loaded goes as DeleteShader takes it, and the shader registry
// empties; the built-in and generated shaders stay (master reset).
void DeleteAllCommandShaders();

}  // namespace zyr
