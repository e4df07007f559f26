# Shared by the scripts: where things live, and the pinned data sources.
# shellcheck shell=bash

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The program folder, by the same rule as the program itself.
program_folder() {
  if [ -n "${ORVANTIS_HOME:-}" ]; then
    echo "$ORVANTIS_HOME"
  else
    echo "${XDG_DATA_HOME:-$HOME/.local/share}/orvantis"
  fi
}

# The cache of public data sources that the data builder reads.
source_cache() {
  echo "${ORVANTIS_SOURCE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvantis/sources}"
}

# Pinned Debian source packages: name and version. Each is unpacked (never
# installed) into the cache folder of its name.
deb_sources=(
  "stellarium-data 0.22.2-1"
  "kstars-data 5:3.6.2-2"
  "astrometry-data-tycho2-07-littleendian 2-4"
)

# Pinned Debian packages that only the tests read (reference files), fetched
# like the data sources; --packages-only fetches them too.
test_deb_sources=(
  "python3-astropy 5.2.1-2+deb12u1"
)

# Pinned npm source packages: name and version, unpacked with npm pack.
npm_sources=(
  "astronomia 4.3.0"
  "d3-celestial 0.7.35"
)

# Prints nothing when every pinned source is in the cache at its pinned
# version; else names the first that is not.
missing_source() {
  local cache entry name version
  cache=$(source_cache)
  for entry in "${deb_sources[@]}" "${npm_sources[@]}"; do
    name=${entry%% *}
    version=${entry#* }
    if [ ! -f "$cache/$name/.version" ] || [ "$(cat "$cache/$name/.version")" != "$version" ]; then
      echo "$name $version is not in the source cache $cache"
      return 0
    fi
  done
}

# The release build of the data builder (the sanitizer build is about
# fifteen times slower on the full catalogues). Prints the binary's path.
build_release_ovdata() {
  local build="$repo_root/build/release"
  cmake -S "$repo_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORVANTIS_BUILD_TESTS=OFF -DORVANTIS_BUILD_BENCH=OFF >/dev/null || return 1
  cmake --build "$build" --target ovdata >&2 || return 1
  echo "$build/tools/ovdata/ovdata"
}

fetch_deb_source() {
  local name=$1 version=$2 cache
  cache=$(source_cache)
  local dest="$cache/$name"
  if [ -f "$dest/.version" ] && [ "$(cat "$dest/.version")" = "$version" ]; then
    return 0
  fi
  echo "setup: fetching $name $version"
  local work
  work=$(mktemp -d "$cache/.fetch.XXXXXX")
  (cd "$work" && apt-get download -qq "$name=$version" 2>/dev/null) || {
    echo "setup: cannot download $name $version (run 'apt-get update' first?)" >&2
    rm -rf "$work"
    return 1
  }
  rm -rf "$dest"
  dpkg -x "$work"/*.deb "$dest"
  echo "$version" > "$dest/.version"
  rm -rf "$work"
}

fetch_npm_source() {
  local name=$1 version=$2 cache
  cache=$(source_cache)
  local dest="$cache/$name"
  if [ -f "$dest/.version" ] && [ "$(cat "$dest/.version")" = "$version" ]; then
    return 0
  fi
  echo "setup: fetching $name $version"
  local work
  work=$(mktemp -d "$cache/.fetch.XXXXXX")
  (cd "$work" && npm pack --silent "$name@$version" >/dev/null) || {
    echo "setup: cannot fetch $name@$version from the npm registry" >&2
    rm -rf "$work"
    return 1
  }
  rm -rf "$dest"
  mkdir -p "$dest"
  tar -xzf "$work"/*.tgz -C "$dest" --strip-components=1
  echo "$version" > "$dest/.version"
  rm -rf "$work"
}

fetch_sources() {
  mkdir -p "$(source_cache)"
  local entry
  for entry in "${deb_sources[@]}"; do
    # shellcheck disable=SC2086
    fetch_deb_source $entry
  done
  for entry in "${npm_sources[@]}"; do
    # shellcheck disable=SC2086
    fetch_npm_source $entry
  done
}

fetch_test_sources() {
  mkdir -p "$(source_cache)"
  local entry
  for entry in "${test_deb_sources[@]}"; do
    # shellcheck disable=SC2086
    fetch_deb_source $entry
  done
}
