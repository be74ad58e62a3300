#pragma once

// After a style re-read its definition: every top-level window is laid out again with the new
// measures and repainted whole. The style's per-scale copies were rebuilt, so no cached style
// pointer of a dispatch survives. GUI thread only.
void UpdateWindowsAfterRestyle();
