#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace picture {

/// A picture of a frame: opaque 8-bit RGBA, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Picture&) const = default;
};

/// Paints the world as it stands into a picture; nothing when this front end
/// cannot paint (a build without the software painter). With `maxSide` above
/// 0 a picture larger than that is painted smaller by a whole factor (the
/// same layout, drawn at that scale), which costs far less than painting it
/// whole and reducing it. Owned by the front end; once per frame is enough.
using PictureSource = std::function<std::optional<Picture>(engine::World&, int maxSide)>;

/// A frame as a vector drawing: what goes inside an
/// `<svg viewBox="0 0 width height">` element of a page, drawn by the
/// browser that opens the page. It refers to definitions (textures, tints,
/// clips) that its VectorPictures source writes once for the whole page.
struct VectorPicture {
    int width = 0;  ///< drawable pixels
    int height = 0;
    std::string body;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const VectorPicture&) const = default;
};

/// Draws frames as vector pictures for one page (a trace) and keeps what
/// they share. Owned by the front end; main thread only.
class VectorPictures {
  public:
    virtual ~VectorPictures() = default;
    /// The world as it stands; nothing when this source cannot draw it.
    virtual std::optional<VectorPicture> Draw(engine::World& world) = 0;
    /// Appends the CSS for the page's style sheet that every picture drawn
    /// so far needs (the labels' font and look).
    virtual void AppendPageStyle(std::string& out) const = 0;
    /// Appends one hidden `<svg>` holding the definitions the pictures drawn
    /// so far refer to, for the top of the page's body.
    virtual void AppendPageDefinitions(std::string& out) const = 0;
};

/// True when this build reads and writes PNG (it needs zlib).
bool PngAvailable();

/// The picture as a PNG file's bytes (RGB, the alpha dropped: frames are
/// opaque). `level` is zlib's, 1 (fast) to 9 (small). Throws
/// std::runtime_error without PNG support.
std::string EncodePng(const Picture& picture, int level = 6);
/// Reads 8-bit PNG (grey, grey and alpha, RGB, RGBA; not interlaced, not
/// paletted) of at most 8192 pixels a side. On failure returns nothing and
/// sets `error`.
std::optional<Picture> DecodePng(std::string_view bytes, std::string& error);

/// Writes `picture` as a PNG file through ReplaceFile (atomic, no link
/// followed). Throws engine::FileError or std::runtime_error.
void SavePng(const Picture& picture, const std::string& path, int level = 6);
/// Reads a PNG file of at most 64 MiB. Nothing when it is missing (`error`
/// then stays empty) or unreadable (`error` names the file).
std::optional<Picture> LoadPng(const std::string& path, std::string& error);

/// How far two pictures of one screen are apart.
struct Difference {
    /// Share (0 to 1) of the pixels in which some channel differs by more
    /// than the threshold; 1 when the sizes differ.
    double share = 0;
    /// The actual picture faded to grey with every differing pixel in red;
    /// empty when the sizes differ.
    Picture marked;
};

/// A channel may differ by this much before its pixel counts as changed: the
/// smoothed edges of text and shapes come out a little differently from one
/// renderer (or one driver) to another, while anything that moved or changed
/// colour differs by far more.
constexpr int kChannelThreshold = 64;

/// Compares `actual` with `expected` pixel by pixel.
Difference Compare(const Picture& expected, const Picture& actual,
                   int channelThreshold = kChannelThreshold);

/// The picture scaled down by a whole factor (averaging each block) so that
/// neither side exceeds `maxSide`; unchanged when it already fits.
Picture Reduced(const Picture& picture, int maxSide);

/// `bytes` in base64 (RFC 4648, padded), as data URIs hold them.
std::string Base64(std::string_view bytes);
/// The same, appended to `out`.
void AppendBase64(std::string& out, std::string_view bytes);

/// "3.2" for a share of 0.032: percent with one decimal, or two significant
/// digits below 0.1 % so that a small difference does not read as none.
std::string Percent(double share);

}  // namespace picture
