#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace app_window {

/// Drawing a label costs in proportion to its text and its pixel size, so
/// both are bounded before the text reaches the font renderer: wrapping a
/// text of a megabyte would stall the window for good.
inline constexpr std::size_t kMaxLabelBytes = 2000;
inline constexpr int kMaxLabelPixelSize = 400;

/// `text` when it is at most kMaxLabelBytes long; otherwise its start, cut at
/// a character boundary, and "…".
std::string BoundedLabelText(std::string_view text);

/// `pixelSize` brought into 1..kMaxLabelPixelSize.
int BoundedLabelPixelSize(int pixelSize);

}  // namespace app_window
