#pragma once

/// The two colour schemes the program paints in.
enum class PaletteScheme { light, dark };
