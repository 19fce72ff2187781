#!/bin/bash
# Seeds for fuzz_meshmemblock: a byte choosing the mesh's shape before, then a mesh memblock:
# a box-like quad of positions, normals and uvs with indices, a coloured unindexed triangle,
# a skinned triangle with bone indices and weights, and every shape builder's mesh as the engine
# writes it (by meshmemblock_seeds, built with the fuzz targets in the fuzz build folder).
# Usage: meshmemblock_seeds.sh CORPUS FUZZ_BUILD
set -e
writer=$(realpath "${2:?usage: meshmemblock_seeds.sh CORPUS FUZZ_BUILD}")/fuzz/meshmemblock_seeds
cd "$1"
python3 - <<'PY'
import struct

def memblock(vertices, indices, attributes):
    """attributes: (type, components, normalize, name, per-vertex values)"""
    descriptors = b""
    vertex_size = 0
    for kind, components, normalize, name, _ in attributes:
        field = (len(name) + 1 + 3) // 4 * 4
        descriptors += bytes([kind, components, normalize, field]) + name.encode().ljust(field, b"\0")
        vertex_size += 4 if kind == 1 else 4 * components
    data = b""
    for v in range(vertices):
        for kind, components, _, _, values in attributes:
            value = values[v]
            data += bytes(value).ljust(4, b"\0") if kind == 1 else struct.pack("<%df" % components, *value)
    vertex_offset = 24 + len(descriptors)
    index_offset = vertex_offset + len(data) if indices else 0
    header = struct.pack("<6I", vertices, len(indices), len(attributes), vertex_size, vertex_offset, index_offset)
    return header + descriptors + data + struct.pack("<%dI" % len(indices), *indices)

quad = memblock(4, [0, 1, 2, 0, 2, 3], [
    (0, 3, 0, "position", [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]),
    (0, 3, 0, "normal", [(0, 0, -1)] * 4),
    (0, 2, 0, "uv", [(0, 1), (1, 1), (1, 0), (0, 0)])])
coloured = memblock(3, [], [
    (0, 3, 0, "position", [(0, 0, 0), (1, 0, 0), (0, 1, 0)]),
    (1, 3, 1, "color", [(255, 0, 0), (0, 255, 0), (0, 0, 255)])])
skinned = memblock(3, [0, 1, 2], [
    (0, 3, 0, "position", [(0, 0, 0), (1, 0, 0), (0, 1, 0)]),
    (1, 4, 0, "boneindices", [(0, 1, 0, 0)] * 3),
    (0, 4, 0, "boneweights", [(0.5, 0.5, 0, 0)] * 3)])
for name, block in (("quad", quad), ("coloured", coloured), ("skinned", skinned)):
    for shape in range(4):
        open("%s_%d.bin" % (name, shape), "wb").write(bytes([shape]) + block)
PY
"$writer" .
