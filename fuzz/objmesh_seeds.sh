#!/bin/bash
# Seeds for fuzz_objmesh: the OBJ models of the Assimp test models, and a small file with every
# face token form, polygons and two texture coordinate sets.
set -e
cd "$1"
for model in /usr/share/assimp/models/OBJ/*.obj; do
  [ "$(stat -c %s "$model")" -le 65536 ] && cp "$model" "testmodel_$(basename "$model")"
done
printf '%s\n' '# forms' 'v 0 0 0' 'v 1 0 0' 'v 1 1 0' 'v 0 1 0' 'vt 0 0 0 0.5 0.5' 'vt 1 1' \
  'vn 0 0 1' 'vn 0 0 0' 'f 1/1/1 2/2/2 3/1/2 4/2/1' 'f 1//1 2//2 3//1' 'f 1/2 2/1 3/2' 'f 1 2 3' 'f 1 2' > forms.obj
