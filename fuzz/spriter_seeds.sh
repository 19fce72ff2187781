#!/bin/bash
# Seeds for fuzz_spriter: small Spriter exports with shared files, parents, draw order and curves.
set -e
cd "$1"
printf '%s' '{"folder": [{"file": [{"name": "a.png", "width": 64, "height": 32, "pivot_x": 0.5},
                        {"name": "b.png", "pivot_y": 0.25}]}],
 "entity": [{"obj_info": [{"type": "sprite", "name": "s"}, {"type": "bone", "name": "hip"},
                          {"type": "bone", "name": "arm"}],
  "animation": [
   {"name": "walk", "length": 1000, "mainline": {"key": [
     {"time": 0, "curve_type": "linear", "bone_ref": [{"timeline": 0}, {"timeline": 1, "parent": 0}],
      "object_ref": [{"timeline": "2", "parent": 1}, {"timeline": "3"}]},
     {"time": 500, "bone_ref": [{"timeline": 0}], "object_ref": [{"timeline": "3", "parent": 0}]}]},
    "timeline": [
     {"obj": 1, "key": [{"time": 0, "bone": {"x": 10, "y": 5, "angle": 30}}, {"time": 900, "bone": {"x": 20}}]},
     {"obj": 2, "key": [{"time": 0, "curve_type": "instant", "bone": {"scale_x": 2}}, {"time": 1000, "bone": {}}]},
     {"name": "left", "key": [{"time": 0, "object": {"folder": 0, "file": 0, "a": 0.5}}]},
     {"name": "right", "key": [{"time": 0, "object": {"folder": 0, "file": 0, "a": 2}},
      {"time": 980, "curve_type": "bezier", "c1": 0.1, "c2": 0, "c3": 0.9, "c4": 1,
       "object": {"folder": 0, "file": 1, "a": -1, "pivot_x": 0.2}}]}]},
   {"name": "idle", "length": 500, "mainline": {"key": [
     {"bone_ref": [], "object_ref": [{"timeline": "0"}, {"timeline": "1"}]}]},
    "timeline": [{"key": [{"object": {"folder": 0, "file": 0}}]}, {"key": [{"object": {"folder": 0, "file": 1}}]}]},
   {"name": "still", "length": 100, "mainline": {"key": []}}]}]}' > hero.json
# Angles one float step apart where adding a whole turn changes nothing; bones that are their own
# ancestors; one image named by several files.
printf '%s' '{"folder": [{"file": []}], "entity": [{"obj_info": [{"type": "bone", "name": "b"}], "animation": [
  {"name": "spin", "length": 1000, "mainline": {"key": [{"time": 0, "bone_ref": [{"timeline": 0}], "object_ref": []}]},
   "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {"angle": 1e10}}, {"time": 1000, "bone": {"angle": 10000001024}}]}]}]}]}' > wild.json
printf '%s' '{"folder": [{"file": []}], "entity": [{"obj_info": [{"type": "bone", "name": "a"}, {"type": "bone", "name": "b"},
  {"type": "bone", "name": "c"}], "animation": [{"name": "idle", "length": 1000, "mainline": {"key": [{"time": 0,
  "object_ref": [], "bone_ref": [{"timeline": 0, "parent": 1}, {"timeline": 1, "parent": 0}, {"timeline": 2, "parent": 2}]}]},
  "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {"x": 5}}]}, {"obj": 1, "key": [{"time": 0, "bone": {"x": 7}}]},
  {"obj": 2, "key": [{"time": 0, "bone": {"x": 3}}]}]}]}]}' > loop.json
printf '%s' '{"folder": [{"file": [{"name": "a.png"}, {"name": "a.png"}, {"name": "a.png"}]}], "entity": [{"obj_info":
  [{"type": "bone", "name": "b"}], "animation": [{"name": "idle", "length": 1000, "mainline": {"key": [{"time": 0,
  "bone_ref": [{"timeline": 0}], "object_ref": []}]}, "timeline": [{"obj": 0, "key": [{"time": 0, "bone": {}}]}]}]}]}' > shared.json
