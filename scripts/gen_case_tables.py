#!/usr/bin/env python3
"""Writes the engine's Unicode 10.0 case tables (full case folding, simple lowercase, full
uppercase) as a C++ source file, from the Unicode Character Database files of any later
version: characters and mapping targets assigned after 10.0 are left out by DerivedAge.txt.

Usage: gen_case_tables.py UCD_DIRECTORY OUTPUT_FILE
"""
import os
import sys

UNICODE_VERSION = (10, 0)

# A new range starts where more than this many code points lie between two mapped characters:
# one more range costs a binary-search step, a merged gap costs 4 bytes per code point.
MAX_GAP = 200

# The tables that the engine's case mapping is defined by: ranges (inclusive) and entry counts.
EXPECTED = {
    "fold": (2872, [
        (0x0041, 0x024E), (0x0345, 0x0587), (0x10A0, 0x10CD), (0x13F8, 0x13FD), (0x1C80, 0x1C88),
        (0x1E00, 0x1FFC), (0x2126, 0x2183), (0x24B6, 0x24CF), (0x2C00, 0x2CF2), (0xA640, 0xA7B6),
        (0xAB70, 0xABBF), (0xFB00, 0xFB17), (0xFF21, 0xFF3A), (0x10400, 0x104D3),
        (0x10C80, 0x10CB2), (0x118A0, 0x118BF), (0x1E900, 0x1E921)]),
    "lower": (2747, [
        (0x0041, 0x024E), (0x0370, 0x0556), (0x10A0, 0x10CD), (0x13A0, 0x13F5), (0x1E00, 0x1FFC),
        (0x2126, 0x2183), (0x24B6, 0x24CF), (0x2C00, 0x2CF2), (0xA640, 0xA7B6), (0xFF21, 0xFF3A),
        (0x10400, 0x104D3), (0x10C80, 0x10CB2), (0x118A0, 0x118BF), (0x1E900, 0x1E921)]),
    "upper": (3176, [
        (0x0061, 0x0587), (0x13F8, 0x13FD), (0x1C80, 0x1C88), (0x1D79, 0x1FFC), (0x214E, 0x2184),
        (0x24D0, 0x24E9), (0x2C30, 0x2D2D), (0xA641, 0xA7B7), (0xAB53, 0xABBF), (0xFB00, 0xFB17),
        (0xFF41, 0xFF5A), (0x10428, 0x104FB), (0x10CC0, 0x10CF2), (0x118C0, 0x118DF),
        (0x1E922, 0x1E943)]),
}


def data_lines(path):
    """The semicolon-separated fields of every data line, comments stripped."""
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_points(text):
    return [int(cp, 16) for cp in text.split()]


def read_assigned(ucd):
    """Code points assigned by UNICODE_VERSION."""
    assigned = set()
    for fields in data_lines(os.path.join(ucd, "DerivedAge.txt")):
        first, _, last = fields[0].partition("..")
        version = tuple(int(part) for part in fields[1].split("."))
        if version <= UNICODE_VERSION:
            assigned.update(range(int(first, 16), int(last or first, 16) + 1))
    return assigned


def read_mappings(ucd, assigned):
    """fold, lower and upper as dicts from code point to the list of code points it maps to."""
    known = lambda cp, targets: cp in assigned and all(t in assigned for t in targets)
    fold, lower, upper = {}, {}, {}
    for fields in data_lines(os.path.join(ucd, "CaseFolding.txt")):
        cp, status, targets = int(fields[0], 16), fields[1], code_points(fields[2])
        if status in ("C", "F") and known(cp, targets):
            fold[cp] = targets
    with open(os.path.join(ucd, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            cp = int(fields[0], 16)
            for table, field in ((upper, fields[12]), (lower, fields[13])):
                targets = code_points(field)
                if targets and known(cp, targets):
                    table[cp] = targets
    # Special casing: only the unconditional mappings (no language or context field).
    for fields in data_lines(os.path.join(ucd, "SpecialCasing.txt")):
        cp, targets, conditions = int(fields[0], 16), code_points(fields[3]), fields[4]
        if not conditions and known(cp, targets):
            upper[cp] = targets
    for table in (fold, lower, upper):
        for cp in [cp for cp, targets in table.items() if targets == [cp]]:
            del table[cp]
    return fold, lower, upper


def encode(targets):
    """The 32-bit entry of a mapping; 0 is reserved for characters that map to themselves."""
    if len(targets) == 1:
        assert 0 < targets[0] < 0x40000000
        return targets[0]
    if len(targets) == 2:
        assert max(targets) < 1 << 15, targets
        return 0x40000000 | targets[0] | targets[1] << 15
    assert len(targets) == 3 and max(targets) < 1 << 10, targets
    return 0x80000000 | targets[0] | targets[1] << 10 | targets[2] << 20


def make_ranges(mapping):
    ranges = []
    for cp in sorted(mapping):
        if ranges and cp - ranges[-1][1] <= MAX_GAP:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp])
    return [tuple(r) for r in ranges]


def check(name, mapping, ranges):
    count = sum(last - first + 1 for first, last in ranges)
    expected_count, expected_ranges = EXPECTED[name]
    if ranges != expected_ranges or count != expected_count:
        sys.exit("gen_case_tables.py: the %s table came out as %d entries in %s, expected %d in %s"
                 % (name, count, format_ranges(ranges), expected_count, format_ranges(expected_ranges)))
    if name == "lower" and any(len(targets) != 1 for targets in mapping.values()):
        sys.exit("gen_case_tables.py: a lowercase mapping is longer than one code point")


def format_ranges(ranges):
    return ", ".join("%04X-%04X" % r for r in ranges)


def table_source(name, mapping, ranges):
    entries = [encode(mapping[cp]) if cp in mapping else 0
               for first, last in ranges for cp in range(first, last + 1)]
    out = ["const uint32_t k%sEntries[%d] = {" % (name.capitalize(), len(entries))]
    for i in range(0, len(entries), 8):
        out.append("    " + " ".join("0x%08X," % e for e in entries[i:i + 8]))
    out.append("};")
    out.append("const UnicodeCaseRange k%sRanges[%d] = {" % (name.capitalize(), len(ranges)))
    offset = 0
    for first, last in ranges:
        out.append("    {0x%04X, 0x%04X, %d}," % (first, last, offset))
        offset += last - first + 1
    out.append("};")
    out.append("const UnicodeCaseTable kUnicode{0}Table = {{k{0}Ranges, {1}, k{0}Entries, {2}}};"
               .format(name.capitalize(), len(ranges), len(entries)))
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ucd, output = sys.argv[1:]
    tables = dict(zip(("fold", "lower", "upper"), read_mappings(ucd, read_assigned(ucd))))
    sources = []
    for name, mapping in tables.items():
        ranges = make_ranges(mapping)
        check(name, mapping, ranges)
        sources.append(table_source(name, mapping, ranges))
    text = "\n".join([
        "// Generated by scripts/gen_case_tables.py from the Unicode Character Database. Do not edit.",
        '#include "core/unicodecase.h"',
        "",
        "namespace zyr {",
        "",
        "\n\n".join(sources),
        "",
        "}  // namespace zyr",
        "",
    ])
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".tmp", output)


main()
