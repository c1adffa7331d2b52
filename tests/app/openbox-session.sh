#!/usr/bin/env bash
# Runs a test program on a private X server under a real window manager (openbox), on a
# session bus of its own, for what shows only on a desktop. The program learns it runs there
# from KESTRION_TEST_DESKTOP, so that its desktop cases fail rather than skip without one.
#
# usage: openbox-session.sh PROGRAM [ARGS...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=kestrion-test-env.sh
source "$here/kestrion-test-env.sh"
env_private_bus "$0" "$@"

env_setup
env_cleanup_on_exit openbox.log
env_start_xvfb
env_start_openbox
export KESTRION_TEST_DESKTOP=openbox
"$@"
