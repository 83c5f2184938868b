#!/usr/bin/env bash
# The standalone application stores the processor state when it quits and restores it
# when it starts: a first run stores its state; the stored state is edited (preset name,
# MIDI channel, tempo); a second run must start from the edited state and store it again.
# Quitting is by SIGINT, as from a terminal. Exit code 77 (skipped) without python3.
set -u
app="$1"
command -v python3 >/dev/null || { echo "python3 is missing"; exit 77; }
. "$(dirname "$0")/app_helpers.sh"
fresh_home
settings="$HOME/.config/ORUK QUARIN.settings"

run_once() { run_app_once 1; }

# JUCE's own text coding of a memory block: "<size>." and 6 bits per character, low bits first.
state_tool() {
    python3 - "$settings" "$1" <<'EOF'
import re, sys
table = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
path, mode = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
m = re.search(r'name="filterState" val="([^"]*)"', text)
if not m:
    sys.exit("no filterState in the settings")
size, body = m.group(1).split(".", 1)
n = 0
for i, c in enumerate(body):
    n |= table.index(c) << (6 * i)
block = (n & ((1 << (8 * int(size))) - 1)).to_bytes(int(size), "little")
if block[:4] != b"VC2!" or int.from_bytes(block[4:8], "little") != len(block) - 9 or block[-1] != 0:
    sys.exit("the stored state is not a VC2! block")
xml = block[8:-1].decode("utf-8")
if mode == "edit":
    xml = xml.replace('presetName="INIT"', 'presetName="KEPT ACROSS RUNS"', 1)
    xml = re.sub(r'(<MIDI_SETTINGS channel=")0"', r'\g<1>7"', xml)
    xml = re.sub(r'(<PARAM id="tempo" value=")[^"]*"', r'\g<1>133.0"', xml)
    data = xml.encode("utf-8")
    block = b"VC2!" + len(data).to_bytes(4, "little") + data + b"\0"
    k = (len(block) * 8 + 5) // 6
    v = int.from_bytes(block, "little")
    coded = str(len(block)) + "." + "".join(table[(v >> (6 * i)) & 63] for i in range(k))
    open(path, "w", encoding="utf-8").write(text[:m.start(1)] + coded + text[m.end(1):])
else:
    for want in ('presetName="KEPT ACROSS RUNS"', '<MIDI_SETTINGS channel="7"', '<PARAM id="tempo" value="133.0"'):
        if want not in xml:
            sys.exit("the second run did not keep " + want)
EOF
}

run_once || { cat "$HOME/app.log"; exit 1; }
[ -f "$settings" ] || { echo "no settings file after the first run"; exit 1; }
state_tool edit || exit 1
run_once || { cat "$HOME/app.log"; exit 1; }
state_tool check || exit 1
echo "the state stored at quit came back at the next start and was stored again"
