#!/bin/bash
# Seeds for fuzz_json: the value kinds, nesting, escapes and numbers.
set -e
cd "$1"
printf '%s' '{"name": "ship", "speed": 2.5, "lives": 3, "on": true, "off": false, "none": null}' > object.json
printf '%s' '[1, -2, 3.25e2, 1E-3, 0.5, [], {}, [[[]]]]' > array.json
printf '%s' '{"text": "a\"b\\c\/d\b\f\n\r\t\u00e9\u20ac", "empty": ""}' > escapes.json
printf '%s' '{"\uD83D\uDE80": "\uDE80\uD83D\u0000\u12", "\u00e9": "caf\u00E9"}' > unicode.json
printf '%s' '{"Key": 1, "key": 2, "nested": {"list": [{"a": [1, 2]}, {"b": {"c": "d"}}]}}' > nested.json
printf '%s' '  [ "spaces" ,	"tabs" ]  ' > whitespace.json
