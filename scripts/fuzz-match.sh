#!/usr/bin/env bash
# Fuzzes the match protocol's decoder with libFuzzer (clang) under the address and
# undefined-behaviour sanitizers for SECONDS (default 60). Inputs that crash it are written
# to build-fuzz/; copy each into tests/data/fuzz/match_protocol/, where the match tests
# replay them on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
mkdir -p build-fuzz/corpus
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize=function -Iserver \
  server/match/protocol/MatchProtocol.cpp tests/fuzz/match_protocol_fuzz.cpp -o build-fuzz/match_protocol_fuzz
exec build-fuzz/match_protocol_fuzz -max_total_time="$seconds" -max_len=2048 -artifact_prefix=build-fuzz/ \
  build-fuzz/corpus tests/data/fuzz/match_protocol
