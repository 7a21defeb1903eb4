#!/bin/sh
# Rewrites the golden parse trees in tests/query/parse with the trees of the
# given build (default: build). Review `git diff tests/query/parse` before
# committing: every change must be one you meant.
set -eu
build=${1:-build}
VESTAMAR_REGENERATE_GOLDEN=1 "$build/tests/searchui_tests" --gtest_filter='QueryParseGolden.*'
