#!/usr/bin/env bash
# tools/install_bundles.sh <build-dir>: copies the plug-in into ~/.vst3 (as a bundle) and ~/.vst,
# and the factory presets into the shared data folder (the first entry of $XDG_DATA_DIRS, else
# /usr/local/share), where each user's first use of the presets copies them from.
set -euo pipefail
library="$1/library/Kelvory.so"
if [[ ! -f "$library" ]]; then
  echo "No plug-in library built yet; nothing to install."
  exit 0
fi
bundle="$HOME/.vst3/Kelvory.vst3/Contents/x86_64-linux"
mkdir -p "$bundle" "$HOME/.vst"
cp "$library" "$bundle/Kelvory.so"
cp "$library" "$HOME/.vst/Kelvory.so"
# The "Neon" style file lies beside the plug-in file.
style="$1/library/Neon.ystyle"
if [[ -f "$style" ]]; then
  cp "$style" "$bundle/Neon.ystyle"
  cp "$style" "$HOME/.vst/Neon.ystyle"
fi
# A host's scanner keeps no cache entry for a plug-in file changed less than a second before the
# scan (Ardour lists nothing then): the copies are dated a few seconds back.
touch -d '-5 seconds' "$bundle/Kelvory.so" "$HOME/.vst/Kelvory.so"
echo "Installed $bundle/Kelvory.so and $HOME/.vst/Kelvory.so"
# The word lists of made-up preset names go into the shared data folder, where every user's
# own copy in the user data folder would take their place.
words="$(dirname "$0")/word_lists"
share="${XDG_DATA_DIRS:-}"
share="${share%%:*}"
[[ "$share" == /* ]] || share=/usr/local/share
if mkdir -p "$share/Tessvane" 2>/dev/null && cp "$words"/WORDLIST*.txt "$share/Tessvane/" 2>/dev/null; then
  echo "Installed the word lists into $share/Tessvane"
else
  echo "Could not write $share/Tessvane: the word lists are not installed."
fi
presets="$1/library/presets/Tessvane/Kelvory"
if [[ -d "$presets" ]]; then
  share="${XDG_DATA_DIRS:-}"
  share="${share%%:*}"
  [[ "$share" == /* ]] || share=/usr/local/share
  target="$share/Tessvane/Kelvory"
  if mkdir -p "$target" 2>/dev/null && cp -R "$presets/." "$target/" 2>/dev/null; then
    echo "Installed the factory presets into $target"
  else
    echo "Could not write $target: the factory presets are not installed."
  fi
fi
