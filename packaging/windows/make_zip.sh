#!/bin/sh
# make_zip.sh ZIP FOLDER TIME STRIP SOURCE_DIR PROGRAM.exe...
# The zip of the Windows programs: in FOLDER, each program stripped, README.txt and LICENSE.txt
# with CR LF line ends, and each program's manual page as plain text (no overstrike) with CR LF.
# The same sources give the same bytes: every file gets TIME (UTC) and mode 644, the names go in
# sorted, and zip -X leaves out the extra fields (owner, access times) that differ from build to
# build.
set -eu
zip_file=$1 folder=$2 time=$3 strip=$4 source=$5
shift 5

stage=$zip_file.stage
rm -rf "$stage" "$zip_file"
mkdir -p "$stage/$folder"
out=$stage/$folder

with_crlf() { sed 's/$/\r/'; }

for program in "$@"; do
  name=$(basename "$program" .exe)
  # strip stamps the header with the time of day unless SOURCE_DATE_EPOCH names one: 0, as the
  # link leaves it.
  SOURCE_DATE_EPOCH=0 "$strip" -o "$out/$name.exe" "$program"
  # Plain ASCII, as a Windows editor shows it: no bold or underline by overstrike or escapes.
  groff -t -man -Tascii -P-cbou "$source/man/man1/$name.1" | with_crlf > "$out/$name.txt"
done
with_crlf < "$source/README.md" > "$out/README.txt"
with_crlf < "$source/LICENSE" > "$out/LICENSE.txt"

chmod 644 "$out"/*
TZ=UTC touch -d "$time" "$out"/*
zip_path=$(cd "$(dirname "$zip_file")" && pwd)/$(basename "$zip_file")
(cd "$stage" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -@ "$zip_path")
rm -rf "$stage"
