#!/usr/bin/env bash
# tools/install_bundles.sh <build-dir>: copies the plug-in into ~/.vst3 (as a bundle) and ~/.vst.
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
echo "Installed $bundle/Kelvory.so and $HOME/.vst/Kelvory.so"
