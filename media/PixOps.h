#pragma once
// Binding of the pixel-operations library. Ours is linked in, so binding
// succeeds; tests can make it fail to check the callers' error paths.

bool LoadPixOps();
bool PixOpsLoaded();
void FreePixOps();

// Test switch: while false, LoadPixOps fails as if the library were missing.
void SetPixOpsAvailable(bool available);
