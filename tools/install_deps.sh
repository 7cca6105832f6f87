#!/bin/sh
# Installs Debian packages for the build and the tests, as root. The packages' own
# services stay stopped while they install (clamd, freshclam): the tests start their
# own servers with signatures they write, and no signatures are ever downloaded.
set -e
[ "$#" -gt 0 ] || exit 0
policy=/usr/sbin/policy-rc.d
saved=""
if [ -e "$policy" ]; then
  saved="$policy.korvane-saved"
  mv "$policy" "$saved"
fi
restore() {
  rm -f "$policy"
  if [ -n "$saved" ]; then mv "$saved" "$policy"; fi
}
trap restore EXIT
printf '#!/bin/sh\n# No service starts while Korvane installs its packages.\nexit 101\n' >"$policy"
chmod 755 "$policy"
# freshclam only when asked: never as a daemon, never from the network's scripts.
echo "clamav-freshclam clamav-freshclam/autoupdate_freshclam select manual" |
  debconf-set-selections 2>/dev/null || true
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
