#pragma once
// A region's flag as this machine can draw it. Flags are emoji: without a colour
// emoji font each would draw as two empty boxes, and a font draws a pair it has no
// picture for as one "unknown flag". Either way the region's code stands instead.
#include <string>
#include <string_view>

namespace app::kit {

// The flag emoji of `region` ("DE", "germany", "UK") when a loaded font has its
// picture, else the normalised region code ("DE").
std::string drawableFlag(std::string_view region);

// Whether a loaded font draws `emoji` (a regional-indicator pair) as one picture
// of its own. Asked once per text; the answer is kept for the process.
bool canDrawFlag(const std::string& emoji);

}  // namespace app::kit
