#!/bin/bash
# Seeds for fuzz_model: one choice byte (extension index, plus 128 for the node tree), then the
# file: small OBJ, glTF (text with its buffer inside, and binary), Collada, DirectX and FBX models
# of the Assimp test models, each once flat and once with the node tree; the damaged models of the
# tests, which take the importing process down; and files of formats that the load refuses: half an
# MD5 mesh (a crash) and an OFF file whose counts exhaust memory, under their own names and under
# glTF names, where the library chose a reader by the contents, as it did for a Collada model.
set -e
inputs=$(cd "$(dirname "$0")/../tests/inputs" && pwd)
cd "$1"
models=/usr/share/assimp/models
seed() {  # index, model file, seed name
  [ -f "$2" ] && [ "$(stat -c %s "$2")" -le 65536 ] || return 0
  { printf "\\$(printf '%03o' "$1")"; cat "$2"; } > "$3_flat"
  { printf "\\$(printf '%03o' $(($1 + 128)))"; cat "$2"; } > "$3_tree"
}
seed 0 $models/OBJ/box.obj box_obj
seed 1 $models/glTF2/BoxTextured-glTF-Embedded/BoxTextured.gltf box_gltf
seed 1 $models/glTF2/simple_skin/simple_skin.gltf skin_gltf
seed 2 $models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb box_glb
seed 3 $models/Collada/box_nested_animation.dae nested_dae
seed 3 $models/Collada/cube_triangulate.dae cube_dae
seed 1 $models/Collada/box_nested_animation.dae nested_dae_as_gltf
for damaged in "$inputs"/*.dae "$inputs"/*.gltf "$inputs"/*.x; do
  name=${damaged##*/}
  case $name in *.dae) index=3 ;; *.gltf) index=1 ;; *.x) index=4 ;; esac
  seed $index "$damaged" "${name//[.-]/_}"
done
seed 4 $models/X/anim_test.x anim_x
seed 6 $models/FBX/box.fbx box_fbx
half=$(mktemp)
if [ -f $models/MD5/SimpleCube.md5mesh ]; then
  head -c 1075 $models/MD5/SimpleCube.md5mesh > "$half"
  seed 7 "$half" half_md5mesh
  seed 2 "$half" half_md5mesh_as_glb
fi
rm -f "$half"
seed 8 $models/invalid/OutOfMemory.off oom_off
seed 1 $models/invalid/OutOfMemory.off oom_off_as_gltf
