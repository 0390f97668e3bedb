#!/bin/sh
# Runs a command in a network namespace of its own whose only interface is
# loopback, so that a server the command starts is reachable from the
# command's own processes and from nowhere else. Needs root (unshare and ip,
# from util-linux and iproute2); without them the command runs as it is, and
# a test that starts a server must then see other interfaces and not start it.
if [ "$(id -u)" -eq 0 ] && command -v unshare > /dev/null && command -v ip > /dev/null; then
  exec unshare --net -- sh -c 'ip link set lo up && exec "$@"' loopback_only "$@"
fi
exec "$@"
