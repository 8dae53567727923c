#!/bin/sh
# Every option and operation that `zarvon -help` and `winzarv --help` list is
# described in the program's manual page.
#   tests/package/man-pages-cover-options.sh BIN_DIR MAN_DIR
set -eu
bin=$1
man=$2
missing=0
# check PAGE WORD...: each word appears in the page's text as an option.
check() {
  page=$1
  shift
  text=$(sed 's/\\-/-/g; s/\\f[BIRP]//g' "$man/$page")
  for word in "$@"; do
    if ! printf '%s\n' "$text" | grep -q -e "^\.B[IR]* *$word\b" -e "[ \"]$word\b" -e "^$word\b"; then
      echo "$page does not describe $word"
      missing=1
    fi
  done
}
check zarvon.1 $("$bin/zarvon" -help | grep -o -e '-[a-z][a-z0-9]*' | sort -u)
check winzarv.1 $("$bin/winzarv" --help | grep -o -e '--[a-z][a-z-]*' | sort -u)
[ "$missing" -eq 0 ] && echo "the manual pages describe every option"
exit "$missing"
