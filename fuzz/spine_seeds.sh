#!/bin/bash
# Seeds for fuzz_spine: small Spine exports with every kind of key frame and curve.
set -e
cd "$1"
printf '%s' '{"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 3, "y": -2, "rotation": 30,
 "scaleX": -1, "inheritRotation": false, "inheritScale": false, "length": 20}],
 "slots": [{"name": "body", "bone": "root", "color": "ff000080", "attachment": "torso"},
           {"name": "hand", "bone": "arm", "attachment": "fist"}],
 "skins": {"default": {"body": {"torso": {"x": 1, "y": 2, "rotation": 5, "width": 30, "height": 40}},
                       "hand": {"fist": {"scaleY": -2}, "open": {"name": "palm"}, "m": {"type": "mesh"}}}},
 "animations": {"wave": {
   "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90, "curve": "stepped"},
                                {"time": 1, "angle": 180, "curve": [0.25, 0, 0.75, 1]}],
                     "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 5, "y": 5}],
                     "scale": [{"time": 0.5, "x": 1, "y": 2, "curve": [0.1, 0.2, 0.3, 0.4]}]}},
   "slots": {"hand": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}],
                      "attachment": [{"time": 0.5, "name": "open"}, {"time": 0.75}]}}},
  "still": {}}}' > rig.json
printf '%s' '{"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}],
 "animations": {"a": {"bones": {"b": {"rotate": [{"time": 2, "angle": 1}, {"time": 1, "angle": 2}, {"time": 3}]}}}}}' > cut.json
# A bone turning between two angles one float step apart where adding a whole turn changes nothing.
printf '%s' '{"bones": [{"name": "b"}], "slots": [{"name": "s", "bone": "b"}],
 "animations": {"spin": {"bones": {"b": {"rotate": [{"time": 0, "angle": 1e10}, {"time": 1, "angle": 10000001024}]}}}}}' > wild.json
