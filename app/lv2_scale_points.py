#!/usr/bin/env python3
"""Puts plain values into the scale points of the LV2 parameters in dsp.ttl.

JUCE 7.0.5's LV2 wrapper gives each enumerated parameter its plain lv2:minimum and
lv2:maximum but writes its scale points at their 0..1 positions, so a host labels the
wrong values and a choice picked from a host's list lands on the wrong entry. Each
rdf:value becomes minimum + position * (maximum - minimum).
"""
import re
import sys

NUMBER = r"(-?[0-9.]+(?:[eE][-+]?[0-9]+)?)"


def plain(block):
    low = re.search(r"lv2:minimum " + NUMBER, block)
    high = re.search(r"lv2:maximum " + NUMBER, block)
    if "lv2:scalePoint" not in block or low is None or high is None:
        return block
    lo, hi = float(low.group(1)), float(high.group(1))

    def value(match):
        v = lo + float(match.group(1)) * (hi - lo)
        return "rdf:value %s" % ("%d" % round(v) if abs(v - round(v)) < 1e-6 else repr(v))

    return re.sub(r"rdf:value " + NUMBER, value, block)


def main(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    fixed = "\n\n".join(plain(block) for block in text.split("\n\n"))
    if fixed != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(fixed)


if __name__ == "__main__":
    main(sys.argv[1])
