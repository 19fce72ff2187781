#!/bin/bash
# Seeds for fuzz_imported_scene: scenes as the import process sends them, written by the import
# library's command-line tool from small models of the Assimp test models (meshes, materials,
# a skin, animations, an embedded texture, lights and cameras).
set -e
cd "$1"
models=/usr/share/assimp/models
for model in OBJ/box.obj glTF2/simple_skin/simple_skin.gltf glTF2/BoxTextured-glTF-Binary/BoxTextured.glb \
  Collada/box_nested_animation.dae Collada/cameras.dae Collada/lights.dae X/anim_test.x; do
  name=${model##*/}
  assimp export "$models/$model" "${name//./_}.assbin" -f assbin > /dev/null
done
