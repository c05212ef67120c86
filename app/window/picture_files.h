#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace app_window {

/// The folder under the content root that holds the game's pictures, one
/// SVG file an emoji (picked out of the vector Noto emoji by
/// scripts/pick_pictures.sh).
inline constexpr std::string_view kPictureFolder = "pictures";

/// The file that draws the emoji picture `texture` ("emoji:🍎"): its code
/// points in lower-case hex joined by '-', without the emoji presentation
/// selector U+FE0F, and ".svg" ("1f34e.svg"; "emoji:⚙️" is "2699.svg").
/// Empty for a name that is no emoji picture or is not valid UTF-8. The
/// browser's painter names files the same way.
std::string PictureFileName(std::string_view texture);

/// Where the picture file of `texture` is under `contentRoot`; empty when
/// `texture` is no emoji picture.
std::filesystem::path PictureFilePath(const std::filesystem::path& contentRoot,
                                      std::string_view texture);

/// The side a picture file is rasterised at for a picture shown
/// `shownPixels` output pixels across: the next power of two from
/// kLeastPictureSide (also for 0, not known) to kMostPictureSide, so a card
/// that grows is drawn again a few times, not every frame. The browser's
/// painter rounds the same way.
int PictureSide(float shownPixels);
inline constexpr int kLeastPictureSide = 128;
inline constexpr int kMostPictureSide = 2048;

}  // namespace app_window
