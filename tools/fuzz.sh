#!/usr/bin/env bash
# Builds the fuzzing entry points of tests/fuzz (clang's libFuzzer with the
# address and undefined-behaviour sanitizers) into build/fuzz and runs each
# one for a while:
#
#   bash tools/fuzz.sh [seconds per fuzzer, default 60] [fuzzer names...]
#
# Names are those of the programs without "fuzz_" (GameText, Picture, ...);
# none means all. Seeds come from tests/fixtures, the shared game corpus and
# the build's own files. The corpora grow in build/fuzz/corpus and are kept
# for the next run; an input that crashes, hangs or leaks is written to
# build/fuzz/findings/<name>/, with the fuzzer's output in build/fuzz/logs/.
# Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
build=build/fuzz
jobs=${VYX_JOBS:-4}

bash tools/setup.sh clang libclang-rt-14-dev

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_FUZZ=ON \
  -DVYX_TESTS=OFF -DVYX_BENCH=OFF "${launcher[@]}" >/dev/null
# The build runs its own tools, which leave the resources they read to the exit.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$jobs"

fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=(GameText Setup MoveText OpeningBook EndgameTables ResourceFork AppleDouble
                                     AppleEvent Picture WindowTemplate ItemList StyleScrap ElementFiles ResourceSource ViewTemplate
                                     VyxRecord DialogResources TextDatabase NicRecord CBRecord)

seeds=$build/seeds
rm -rf "$seeds"

# seed NAME PREFIX FILE [LIMIT]: the file's first LIMIT bytes (default all)
# after the bytes of PREFIX (a printf format), as a seed of fuzzer NAME.
seed() {
  local dir=$seeds/$1 limit=${4:-100000000}
  mkdir -p "$dir"
  local base
  base=$(basename "$3")
  { printf "$2"; head -c "$limit" "$3"; } >"$dir/${base#._}-$(printf '%s' "$2" | od -An -tx1 | tr -d ' \n')"
}

# raw NAME FILE FORMAT: a seed of fuzzer NAME written by printf.
raw() {
  mkdir -p "$seeds/$1"
  printf "$3" >"$seeds/$1/$2"
}

# games FILE: the first games of a game file, one seed each, parsed with the
# standard letters and with the letter set detected.
games() {
  local dir
  dir=$(mktemp -d)
  awk -v dir="$dir/$(basename "$1" .pgn)" '/^\[Event /{n++} n>0 && n<=12 {print > (dir "-" n)}' "$1"
  for g in "$dir"/*; do
    seed GameText '\002' "$g" 8192
    seed GameText '\006' "$g" 8192
  done
  rm -rf "$dir"
}

shopt -s nullglob
for f in tests/fixtures/*.pgn ../shared/corpus/*.pgn; do games "$f"; done
# Inputs that once hurt a reader and are mended, named <fuzzer>-<what>.
for f in tests/fixtures/*-*; do
  name=$(basename "$f")
  if [[ " ${fuzzers[*]} " == *" ${name%%-*} "* ]]; then seed "${name%%-*}" '' "$f"; fi
done

# Text databases: the first byte picks PGN (0), plain text (1) or EPD (2).
for f in tests/fixtures/textdb/*.pgn; do seed TextDatabase '\000' "$f" 16384; done
raw TextDatabase epd '\002rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4 d4; id "start";\r8/8/8/8/8/8/8/K6k w - - bm Kb1;\n'

n=0
for fen in "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" \
           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" \
           "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3" \
           "/rnbqkbnr,pppppppp,8,8,8,8,PPPPPPPP,RNBQKBNR,white/"; do
  raw Setup "fen$((n++))" "\\000$fen"
done
for move in e4 Nf3 exd5 e8=Q O-O-O Ng1-f3 e2e4 ed P-K4 NxP N/K5-B3 fxe6ep Qh4+ "Bxf7#"; do
  raw MoveText "move$((n++))" "\\000$move"
  raw MoveText "move$((n++))" "\\001$move"
done

# Records of the own database format: "Tal" 1990, 1.e4 1-0, read header
# only, with its moves, and with its moves as a database reads them.
tal='\000\016\141\000\000\364\300\276\367\241\303\000\020\310'
raw VyxRecord tal-header "\\000$tal"
raw VyxRecord tal-moves "\\001$tal"
raw VyxRecord tal-indexed "\\003$tal"

# A NicBase record: "Tal" v "Smyslov", Bled 1959, round 5, 0-1, 1.e4 e5
# 2.Nf3; read header only, with its moves, and as a database reads them.
nic='\200\107\070\003\324\060\033\060\155\347\347\354\267\035\140\237\204\354\062\031\360\071\005\234\113'
raw NicRecord tal-header "\\000$nic"
raw NicRecord tal-moves "\\001$nic"
raw NicRecord tal-indexed "\\003$nic"
# "A-B", "Club", 1985, a draw: 1.e4 e5 2.Nf3, the last with a comment entry;
# plain, as a database reads it, and with its moves as a database reads them.
club='\125\001\000\004\003\004\000\003\000\000\000\000\002\300A-BClub\013\013\230\377\000\377'
raw CBRecord club-header "\\000$club"
raw CBRecord club-moves "\\001$club"
raw CBRecord club-file "\\007$club"

# A string pool, a hash table of 6-byte keys and 4-byte values, elements.
raw ElementFiles pool '\002\000\003\010Sicilian\005Dutch\003Pirc'
raw ElementFiles hash '\011\000\000\000\005\245\245\000\000\000\001\000\000\000\007\000\000\000\007'
raw ElementFiles elements '\000\001\002\003\004\005\006\007\010\011\012'

# An event 'test' 'echo' with the text "hi", asking for a reply.
raw AppleEvent echo 'VXAE\000\001\000\001\000\000\000\001\000\000\000\066\000\000\000\002evcltype\000\000\000\004tsetevidtype\000\000\000\004ohce\000\000\000\001----TEXT\000\000\000\002hi'

# A zoomable document window with a close box, titled "Board".
raw WindowTemplate board '\000\074\000\050\000\240\000\310\000\010\001\000\001\000\000\000\000\000\005Board'

# An alert's items: an OK button and a text with a marker, padded.
raw ItemList ok '\000\001\000\000\000\000\000\106\000\240\000\132\000\346\004\002OK\000\000\000\000\000\012\000\074\000\062\000\346\010\005Hi ^0\000'
# A dialog's items as above (38 bytes), then formats: item 0 in font 4 at
# size 10, item 2 in "Geneva" with kind 105.
raw DialogResources ok '\000\046\000\001\000\000\000\000\000\106\000\240\000\132\000\346\004\002OK\000\000\000\000\000\012\000\074\000\062\000\346\010\005Hi ^0\000'\
'\000\002\000\000\001\064\000\012\000\000\000\000\000\002\006Geneva\000\000\000\000\000\000\151'

book="$build/Tools/._Opening Book"
[ -f "$book" ] && seed AppleDouble '' "$book"
seed ResourceFork '' "$build/Vyxboard.rsrc"
for f in resources/*.r; do seed ResourceSource '' "$f"; done

# The book's compiled fork: entry 2 of its sidecar.
if [ -f "$book" ]; then
  read -r count < <(od -An -j24 -N2 -tu1 "$book" | awk '{print $1 * 256 + $2}')
  for ((i = 0; i < count; i++)); do
    read -r id offset length < <(od -An -j$((26 + 12 * i)) -N12 -tu1 "$book" |
      awk '{print ($1*2^24+$2*2^16+$3*2^8+$4), ($5*2^24+$6*2^16+$7*2^8+$8), ($9*2^24+$10*2^16+$11*2^8+$12)}')
    if [ "$id" = 2 ]; then
      fork=$(mktemp)
      tail -c +$((offset + 1)) "$book" | head -c "$length" >"$fork"
      seed OpeningBook '\000' "$fork"
      seed OpeningBook '\003' "$fork"
      rm -f "$fork"
    fi
  done
fi

# The tables are megabytes: their headers and first blocks are seeds enough.
for f in "$build"/endgame-tables/*.G; do
  for p in '\000' '\002' '\004' '\005'; do seed EndgameTables "$p" "$f" 65536; done
done

# Two runs over a text of 8 characters: plain 12 from 0, bold red 24 from 3.
raw StyleScrap two '\007\000\002\000\000\000\000\000\020\000\014\000\001\000\000\000\014\000\000\000\000\000\000'\
'\000\000\000\003\000\040\000\030\000\001\001\000\000\030\377\377\000\000\000\000'

# A small picture: clip, pen, shapes, a line, text and a 1-bit image.
raw Picture small '\001\000\000\000\000\000\000\000\100\000\140'\
'\000\021\002\377\014\000\377\376\000\000\000\110\000\000\000\110\000\000'\
'\000\000\000\000\000\100\000\140\000\000\000\000'\
'\000\001\000\012\000\000\000\000\000\100\000\140'\
'\000\007\000\002\000\003\000\060\000\005\000\005\000\031\000\055'\
'\000\121\000\036\000\005\000\062\000\055\000\040\000\005\000\062\000\070\000\132'\
'\000\050\000\070\000\012\003Nf3'\
'\000\220\000\002\000\000\000\000\000\002\000\020\000\000\000\000\000\002\000\020'\
'\000\100\000\100\000\102\000\120\000\000\252\125\125\252'\
'\000\377'

mkdir -p "$build/corpus" "$build/findings" "$build/logs"
found=()
for name in "${fuzzers[@]}"; do
  echo "fuzzing $name for $seconds s"
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$seeds/$name"
  if ! "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/findings/$name/" \
       "$build/corpus/$name" "$seeds/$name" >"$build/logs/$name.log" 2>&1; then
    found+=("$name")
  fi
done
if [ ${#found[@]} -gt 0 ]; then
  echo "findings in: ${found[*]} (see $build/findings and $build/logs)"
  exit 1
fi
echo "no findings"
