// Rewrites a vertex and pixel shader pair from the engine's GLSL dialect (attribute, varying,
// gl_FragColor, texture2D, loose uniforms) into GLSL 4.50 with explicit locations and bindings.
#pragma once

namespace zyr {

class ZYRString;

// The pixel shader's inputs take the locations of the vertex outputs they repeat, and every
// uniform block and sampler of the pair gets its own binding in set 0, vertex shader first.
// False after a reported failure; the names only appear in reports (null reads "Unknown").
bool ConvertToGLSL450(const char* vertexText, const char* pixelText, ZYRString& vertexResult,
                      ZYRString& pixelResult, const char* vertexName, const char* pixelName);

}  // namespace zyr
