"""Writes a C++ source holding the built-in pictures (common/builtin/*.png) as byte arrays and
their glyph tables (*.glyphs: code x y width height per line) as integer tables.
Usage: embed_builtin_images.py output.cpp input..."""
import os
import sys


def symbol(path):
    return os.path.splitext(os.path.basename(path))[0]


def main(output, inputs):
    parts = ["// Generated from common/builtin by scripts/embed_builtin_images.py.",
             "#include <cstdint>", "", "namespace zyr {", ""]
    for path in sorted(inputs):
        name = symbol(path)
        if path.endswith(".png"):
            data = open(path, "rb").read()
            rows = [", ".join(str(b) for b in data[i:i + 24]) for i in range(0, len(data), 24)]
            parts.append("extern const uint8_t kBuiltIn_%s[] = {\n  %s};" % (name, ",\n  ".join(rows)))
            parts.append("extern const uint32_t kBuiltIn_%s_size = %d;" % (name, len(data)))
        else:
            rows = [line.split() for line in open(path) if line.strip()]
            if len(rows) != 95:
                sys.exit("%s: %d glyphs, 95 expected" % (path, len(rows)))
            body = ",\n  ".join("{%s}" % ", ".join(row) for row in rows)
            parts.append("extern const uint32_t kGlyphs_%s[95][5] = {\n  %s};" % (name, body))
        parts.append("")
    parts.append("}  // namespace zyr")
    with open(output, "w") as out:
        out.write("\n".join(parts) + "\n")


main(sys.argv[1], sys.argv[2:])
