#!/usr/bin/env bash
# Cuts the katakana the decipher captions show out of BIZ UDGothic (SIL OFL 1.1) and
# writes the subset with its licence text into resources/fonts/. Run by hand, once;
# the build uses the committed files.
#   apt-get install -y fonts-morisawa-bizud-gothic fonttools python3-brotli
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_font=/usr/share/fonts/truetype/bizud-gothic/BIZUDGothic-Regular.ttf
copyright=/usr/share/doc/fonts-morisawa-bizud-gothic/copyright
out=$root/resources/fonts

# ア ビ シ デ エ フ ジ ハ イ ケ ル ム ン ニ オ ピ キ ラ ス ト ウ ヴ ワ ク ヤ ゼ
kana=U+30A2,U+30D3,U+30B7,U+30C7,U+30A8,U+30D5,U+30B8,U+30CF,U+30A4,U+30B1,U+30EB,U+30E0,U+30F3,U+30CB,U+30AA,U+30D4,U+30AD,U+30E9,U+30B9,U+30C8,U+30A6,U+30F4,U+30EF,U+30AF,U+30E4,U+30BC

# Debian's own pyftsubset, not a fontTools module of whatever python3 comes first.
/usr/bin/pyftsubset "$source_font" \
    --unicodes="$kana" \
    --layout-features='' \
    --no-hinting \
    --drop-tables+=DSIG,meta,GSUB,GPOS,GDEF,BASE,vhea,vmtx,VORG \
    --name-IDs='*' \
    --output-file="$out/OrukDescifreKana.ttf"

# The licence text: the font's copyright line and the OFL as Debian ships it.
{
    echo "Copyright 2022 The BIZ UDGothic Project Authors (https://github.com/googlefonts/morisawa-biz-ud-gothic)"
    echo
    echo "The katakana subset OrukDescifreKana.ttf is cut from BIZ UDGothic Regular 1.05."
    echo
    echo "This Font Software is licensed under the SIL Open Font License, Version 1.1."
    echo "This license is copied below, and is also available with a FAQ at:"
    echo "https://openfontlicense.org"
    echo
    # The licence stanza is the indented block after the last "License: SIL-1.1" line.
    awk '/^License: SIL-1.1$/ { body = 1; text = ""; next }
         body && /^ / { text = text $0 "\n"; next }
         body { body = 0 }
         END { printf "%s", text }' "$copyright" | sed -e 's/^ //' -e 's/^\.$//'
} > "$out/OrukDescifreKanaOFL.txt"

ls -l "$out/OrukDescifreKana.ttf" "$out/OrukDescifreKanaOFL.txt"
