#pragma once

// The scheme a view is drawn in; each palette has a table for each.
enum class ColorScheme { dark, light };
