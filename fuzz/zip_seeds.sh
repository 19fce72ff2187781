#!/bin/bash
# Seeds for fuzz_zip: stored, deflated and bzip2 entries, folders, nested names and names that
# lead out of the target folder.
set -e
python3 - "$1" <<'PY'
import sys, zipfile
folder = sys.argv[1]
def make(name, entries):
    with zipfile.ZipFile(f"{folder}/{name}", "w") as z:
        for entry, data, method in entries:
            z.writestr(zipfile.ZipInfo(entry), data, compress_type=method)
make("stored.zip", [("a.txt", b"stored bytes", zipfile.ZIP_STORED)])
make("deflated.zip", [("sub/b.txt", b"deflated " * 50, zipfile.ZIP_DEFLATED), ("sub/", b"", zipfile.ZIP_STORED)])
make("bzip2.zip", [("c.txt", b"packed", zipfile.ZIP_BZIP2)])
make("names.zip", [("../up.txt", b"x", zipfile.ZIP_STORED), ("a../cut.txt", b"x", zipfile.ZIP_STORED),
                   ("dots..txt", b"x", zipfile.ZIP_STORED), ("raw:/tmp/x", b"x", zipfile.ZIP_STORED)])
make("empty.zip", [])
PY
