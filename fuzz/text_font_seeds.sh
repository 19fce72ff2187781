#!/bin/sh
# Seeds for text_font_fuzz: the font files of the font reader's seeds, into the folder $1.
set -e
sh "$(dirname "$0")/font_seeds.sh" "$1"
