#!/bin/sh
# make_releases.sh RELEASE FOLDER: the releases that the release tests look into, made once by the
# test release.made_twice. A throwaway signing key in FOLDER/gnupg (never the maintainer's keyring);
# FOLDER/first, signed, its Debian packages added to the apt repository FOLDER/apt; FOLDER/second,
# signed with the same key, under umask 077, another time zone and a clock 400 days ahead, which
# must give the same SHA256SUMS. The release is made from a git checkout: in an unpacked source
# tarball this says so in one loud line and skips (with CI=true, fails).
release=$1 folder=$2

skip() {
  echo "!!! SKIPPED: $*"
  [ "${CI:-}" != true ] || { echo "!!! CI=true: a skipped release test fails"; exit 1; }
  exit 77
}

for pair in faketime:faketime gpg:gnupg gpgv:gpgv apt-ftparchive:apt-utils; do
  command -v "${pair%%:*}" >/dev/null ||
    skip "${pair%%:*} is not installed (apt-get install ${pair#*:}): no release test"
done
source=$(dirname "$release")/..
git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1 ||
  skip "$source is not a git checkout (an unpacked source tarball?): the release is made from a commit; no release test"

set -e
rm -rf "$folder"
mkdir -p "$folder/gnupg"
chmod 700 "$folder/gnupg"
GNUPGHOME=$folder/gnupg
export GNUPGHOME
trap 'gpgconf --kill gpg-agent' EXIT
gpg --batch --quiet --passphrase '' --quick-gen-key "daystep release test <release-test@daystep.invalid>" \
  ed25519 sign never 2>/dev/null
key=release-test@daystep.invalid
# What the first one says on standard error (its loud lines) is kept in first.log.
"$release" --url https://example.org/elsewhere/ --sign "$key" --apt-repo "$folder/apt" "$folder/first" \
  2> "$folder/first.log" || { cat "$folder/first.log" >&2; exit 1; }
(umask 077 && TZ=Pacific/Auckland faketime -f +400d \
   "$release" --url=https://example.org/elsewhere --sign="$key" "$folder/second")
