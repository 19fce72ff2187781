#!/bin/bash
# Seeds for fuzz_zyo: hand-made .zyo files with every chunk, comments, skipped chunks and the
# old layout.
set -e
cd "$1"
cat > triangle.zyo <<'ZYO'
# one triangle
Object {
  Position { 1, 2, 3 }
  RotationQuat { 1, 0, 0, 0 }
  Mesh {
    VertexCount { 3 }
    IndexCount { 3 }
    Indices { 0, 1, 2 }
    VertexAttrib { Name { "position" } Type { "float" } Components { 3 } Data { 0,0,0, 1,0,0, 0,1,0 } }
    VertexAttrib { Name { "color" } Type { "ubyte" } Components { 4 } Normalize { "yes" }
                   Data { 255,0,0,255, 0,255,0,255, 0,0,255,255 } }
    VertexAttrib { Name { "uv" } Components { 2 } Data { 0,0, 1,0, 0 1, } }  # last item empty
  }
  Extra { Nested { "}" } }
}
ZYO
printf 'Object { VertexAttrib { Name { "position" } } Mesh { VertexCount { 3 } VertexAttrib { Type { "int" } } } }' > old.zyo
printf 'Object { Position { 1, , 3 } Mesh { IndexCount { 0 } Indices { } } } # end' > small.zyo
