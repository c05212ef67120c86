#include "app/picture/svg_picture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "app/frontend/screen_viewport.h"
#include "app/window/picture_files.h"
#include "engine/base/log_text.h"
#include "engine/loop/world.h"
#include "engine/math/mathf.h"
#include "engine/platform/file_read.h"
#include "engine/render/texture.h"

namespace picture {
namespace {

using engine::Vector2;
using frontend::DrawList;

constexpr std::string_view kEmojiPrefix = "emoji:";
// Files larger than these are not embedded: a picture file is a few kB, a
// font under 1 MiB.
constexpr std::size_t kMostTextureBytes = 8u << 20;
constexpr std::size_t kMostFontBytes = 16u << 20;
// A face whose grid is this close (in drawable pixels) to one affine map of
// its corners is drawn through that map, not cell by cell.
constexpr float kFlatEnough = 0.5f;
// Triangles of a slanted face reach this far (pixels) past their edges, so
// that smoothed clip edges leave no seam between them.
constexpr float kCellOverlap = 0.35f;

/// Appends `v` with at most `decimals` (up to 4) decimals, without trailing
/// zeros. (Integer arithmetic into one buffer: a picture writes thousands of
/// numbers.)
void Number(std::string& out, float v, int decimals = 2) {
    static constexpr std::int64_t kScales[] = {1, 10, 100, 1000, 10000};
    decimals = std::clamp(decimals, 0, 4);
    const double scale = static_cast<double>(kScales[decimals]);
    const double clamped = std::isfinite(v) ? std::clamp(static_cast<double>(v), -1e9, 1e9) : 0;
    const double scaled = clamped * scale;
    // Half away from zero, as llround, without the library call.
    std::int64_t n = static_cast<std::int64_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const bool negative = n < 0;
    if (negative) n = -n;
    // Digits from the last: the decimals (trailing zeros dropped), the point,
    // the whole part, the sign.
    char text[32];
    char* at = text + sizeof text;
    int places = decimals;
    while (places > 0 && n % 10 == 0) n /= 10, --places;
    for (int i = 0; i < places; ++i, n /= 10) *--at = static_cast<char>('0' + n % 10);
    if (places > 0) *--at = '.';
    do {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (negative) *--at = '-';
    out.append(at, text + sizeof text);
}

void Point(std::string& out, Vector2 p) {
    Number(out, p.x);
    out += ',';
    Number(out, p.y);
}

std::string Points(const std::vector<Vector2>& points) {
    std::string out;
    for (const Vector2& p : points) {
        if (!out.empty()) out += ' ';
        Point(out, p);
    }
    return out;
}

int Channel(float v) {
    return static_cast<int>(std::lround(engine::Clamp01(v) * 255.0f));
}

/// "#rrggbb".
std::string Hex(engine::Color c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Channel(c.r), Channel(c.g), Channel(c.b));
    return text;
}

bool Opaque(float alpha) {
    return Channel(alpha) >= 255;
}

void AppendData(std::string& out, std::string_view type, std::string_view bytes) {
    out += "data:";
    out += type;
    out += ";base64,";
    AppendBase64(out, bytes);
}

/// The type of an image file by its name's ending; empty for none we embed.
std::string ImageType(const std::filesystem::path& path) {
    std::string ending = path.extension().string();
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == ".png") return "image/png";
    if (ending == ".svg") return "image/svg+xml";
    if (ending == ".jpg" || ending == ".jpeg") return "image/jpeg";
    if (ending == ".gif") return "image/gif";
    return {};
}

/// The affine map taking the texture's points `t` (x right, y down, the
/// whole texture 0 to 1) to the drawable's points `p`: SVG's matrix(a b c d e
/// f). False when the texture's points are in a line.
bool TextureMatrix(const Vector2 (&p)[3], const Vector2 (&t)[3], float (&m)[6]) {
    const Vector2 t1 = t[1] - t[0], t2 = t[2] - t[0];
    const float det = t1.x * t2.y - t2.x * t1.y;
    if (std::fabs(det) < 1e-9f) return false;
    const Vector2 p1 = p[1] - p[0], p2 = p[2] - p[0];
    // [p1 p2] times the inverse of [t1 t2].
    const float a = (p1.x * t2.y - p2.x * t1.y) / det;
    const float b = (p1.y * t2.y - p2.y * t1.y) / det;
    const float c = (p2.x * t1.x - p1.x * t2.x) / det;
    const float d = (p2.y * t1.x - p1.y * t2.x) / det;
    const float values[6] = {
        a, b, c, d, p[0].x - a * t[0].x - c * t[0].y, p[0].y - b * t[0].x - d * t[0].y};
    for (int i = 0; i < 6; ++i) {
        if (!std::isfinite(values[i])) return false;
        m[i] = values[i];
    }
    return true;
}

/// The outline of a face's grid, around its edge.
std::vector<Vector2> Outline(const DrawList::Face& face) {
    constexpr int g = DrawList::kFaceGrid;
    std::vector<Vector2> out;
    out.reserve(4 * g);
    for (int i = 0; i < g; ++i) out.push_back(face.point(i, 0));
    for (int j = 0; j < g; ++j) out.push_back(face.point(g, j));
    for (int i = g; i > 0; --i) out.push_back(face.point(i, g));
    for (int j = g; j > 0; --j) out.push_back(face.point(0, j));
    return out;
}

bool Flat(const DrawList::Face& face) {
    constexpr int g = DrawList::kFaceGrid;
    const Vector2 o = face.point(0, 0);
    const Vector2 across = face.point(g, 0) - o;
    const Vector2 up = face.point(0, g) - o;
    for (int j = 0; j <= g; ++j)
        for (int i = 0; i <= g; ++i) {
            const Vector2 affine =
                o + across * (static_cast<float>(i) / g) + up * (static_cast<float>(j) / g);
            if ((face.point(i, j) - affine).Length() > kFlatEnough) return false;
        }
    return true;
}

}  // namespace

int SvgPictures::Names::Id(const std::string& key) {
    const auto [it, added] = ids.emplace(key, static_cast<int>(keys.size()));
    if (added) keys.push_back(key);
    return it->second;
}

SvgPictures::SvgPictures(std::string contentRoot, std::string fontPath, int width, int height)
    : contentRoot_(std::move(contentRoot)),
      fontPath_(std::move(fontPath)),
      width_(width),
      height_(height) {}

std::optional<VectorPicture> SvgPictures::Draw(engine::World& world) {
    const bool sized = width_ > 0 && height_ > 0;
    const int w = sized ? width_ : world.screen().width;
    const int h = sized ? height_ : world.screen().height;
    if (w < 1 || h < 1) return std::nullopt;
    // A vector picture has no render scale: the scene is drawn at full size.
    list_.Build(world, frontend::ScreenViewport::Fit(world.screen(), w, h), 1);
    return Draw(list_, w, h);
}

VectorPicture SvgPictures::Draw(const DrawList& list, int width, int height) {
    out_.clear();
    const DrawList::Backdrop& b = list.backdrop();
    out_ += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
            "\" fill=\"" + Hex(b.color) + "\"/>";
    // Everything else is clipped to the game's screen, when the drawable
    // shows more than that.
    const bool clipped = b.x > 0.01f || b.y > 0.01f ||
                         b.x + b.width < static_cast<float>(width) - 0.01f ||
                         b.y + b.height < static_cast<float>(height) - 0.01f;
    if (clipped) {
        const int screen = Clip({{b.x, b.y},
                                 {b.x + b.width, b.y},
                                 {b.x + b.width, b.y + b.height},
                                 {b.x, b.y + b.height}});
        out_ += "<g clip-path=\"url(#qc" + std::to_string(screen) + ")\">";
    }
    for (const DrawList::Item& item : list.items()) {
        const auto at = static_cast<std::size_t>(item.index);
        switch (item.kind) {
            case DrawList::Kind::Face:
                DrawFace(list.faces()[at]);
                break;
            case DrawList::Kind::Image:
                DrawImage(list.images()[at]);
                break;
            case DrawList::Kind::Label:
                DrawLabel(list.labels()[at]);
                break;
        }
    }
    if (clipped) out_ += "</g>";
    return {width, height, out_};
}

void SvgPictures::Polygon(const std::vector<Vector2>& points, engine::Color color) {
    if (Channel(color.a) <= 0) return;
    out_ += "<polygon points=\"" + Points(points) + "\" fill=\"" + Hex(color) + "\"";
    if (!Opaque(color.a)) {
        out_ += " fill-opacity=\"";
        Number(out_, engine::Clamp01(color.a), 3);
        out_ += '"';
    }
    out_ += "/>";
}

int SvgPictures::Clip(const std::vector<Vector2>& points) {
    return clips_.Id(Points(points));
}

void SvgPictures::UseTexture(int texture, const float (&m)[6], engine::Color tint) {
    out_ += "<use href=\"#qt" + std::to_string(texture) + "\" transform=\"matrix(";
    for (int i = 0; i < 6; ++i) {
        if (i > 0) out_ += ' ';
        Number(out_, m[i], i < 4 ? 4 : 2);
    }
    out_ += ")\"";
    const int r = Channel(tint.r), g = Channel(tint.g), b = Channel(tint.b);
    if (r < 255 || g < 255 || b < 255) {
        // The texture times the colour, as the window's renderer tints it.
        std::string values;
        const auto add = [&values](int channel, const char* after) {
            Number(values, static_cast<float>(channel) / 255.0f, 3);
            values += after;
        };
        add(r, " 0 0 0 0 0 ");
        add(g, " 0 0 0 0 0 ");
        add(b, " 0 0 0 0 0 ");
        add(Channel(tint.a), " 0");
        out_ += " filter=\"url(#qf" + std::to_string(filters_.Id(values)) + ")\"";
    } else if (!Opaque(tint.a)) {
        out_ += " opacity=\"";
        Number(out_, engine::Clamp01(tint.a), 3);
        out_ += '"';
    }
    out_ += "/>";
}

void SvgPictures::DrawFace(const DrawList::Face& face) {
    if (Channel(face.color.a) <= 0) return;
    constexpr int g = DrawList::kFaceGrid;
    // Grid point (i, j) shows the texture's point x = u * scale + offset,
    // 1 - y = v * scale + offset (v runs up the face, down the texture).
    const auto texel = [&face](int i, int j) {
        const float u = static_cast<float>(i) / g, v = static_cast<float>(j) / g;
        return Vector2{u * face.uvScale.x + face.uvOffset.x,
                       1 - (v * face.uvScale.y + face.uvOffset.y)};
    };
    float m[6];
    const auto matrix = [&](const int(&corners)[3][2]) {
        Vector2 p[3], t[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = face.point(corners[k][0], corners[k][1]);
            t[k] = texel(corners[k][0], corners[k][1]);
        }
        return TextureMatrix(p, t, m);
    };
    if (!face.texture || !matrix({{0, 0}, {g, 0}, {0, g}})) {
        Polygon(Outline(face), face.color);
        return;
    }
    const int texture = textures_.Id(face.texture->name);
    if (Flat(face)) {
        out_ += "<g clip-path=\"url(#qc" + std::to_string(Clip(Outline(face))) + ")\">";
        UseTexture(texture, m, face.color);
        out_ += "</g>";
        return;
    }
    // Seen at a slant: each cell as two triangles, each mapped straight, as
    // the window's renderer maps them, so the picture bends with the
    // perspective.
    for (int j = 0; j < g; ++j)
        for (int i = 0; i < g; ++i)
            for (const bool lower : {true, false}) {
                const int corners[3][2] = {
                    {i, j}, {i + 1, lower ? j : j + 1}, {lower ? i + 1 : i, j + 1}};
                if (!matrix(corners)) continue;
                points_.clear();
                for (const auto& c : corners) points_.push_back(face.point(c[0], c[1]));
                const Vector2 centre = (points_[0] + points_[1] + points_[2]) / 3.0f;
                for (Vector2& p : points_) {
                    const Vector2 out = p - centre;
                    const float length = out.Length();
                    if (length > 0) p += out * (kCellOverlap / length);
                }
                out_ += "<g clip-path=\"url(#qc" + std::to_string(Clip(points_)) + ")\">";
                UseTexture(texture, m, face.color);
                out_ += "</g>";
            }
}

void SvgPictures::DrawImage(const DrawList::Image& image) {
    if (Channel(image.color.a) <= 0) return;
    points_.clear();
    if (image.radialFill >= 0) {
        points_.push_back(image.At(0.5f, 0.5f));
        for (int s = 0; s <= image.FanSegments(); ++s) {
            const Vector2 uv = image.FanSpoke(s);
            points_.push_back(image.At(uv.x, uv.y));
        }
    } else {
        points_ = {image.At(0, 0), image.At(0, image.vMax), image.At(image.uMax, image.vMax),
                   image.At(image.uMax, 0)};
    }
    float m[6];
    // The whole texture over the rectangle, its y running down from the top.
    if (!image.texture || !TextureMatrix({image.At(0, 0), image.At(1, 0), image.At(0, 1)},
                                         {{0, 1}, {1, 1}, {0, 0}}, m)) {
        Polygon(points_, image.color);
        return;
    }
    const int texture = textures_.Id(image.texture->name);
    const bool whole = image.radialFill < 0 && image.uMax >= 1 && image.vMax >= 1;
    if (!whole) out_ += "<g clip-path=\"url(#qc" + std::to_string(Clip(points_)) + ")\">";
    UseTexture(texture, m, image.color);
    if (!whole) out_ += "</g>";
}

void SvgPictures::DrawLabel(const DrawList::Label& label) {
    if (!label.text || !label.transform || Channel(label.color.a) <= 0) return;
    const engine::Rect& r = label.inner;
    // Label space has y up; the text box's top left is the inner
    // rectangle's upper left, its y running down.
    const float top = r.y + r.height;
    const Vector2 origin = label.ToDrawable(r.x, top);
    const Vector2 across = label.ToDrawable(r.x + 1, top) - origin;
    const Vector2 down = label.ToDrawable(r.x, top - 1) - origin;
    // A rectangle without width wraps only at line breaks; without height
    // the text is still centred on it.
    constexpr float kOpen = 4000;
    const bool wraps = r.width > 0;
    float x = 0, width = r.width, y = 0, height = r.height;
    if (!wraps) {
        width = kOpen;
        x = label.alignment == engine::Text::Alignment::Left    ? 0
            : label.alignment == engine::Text::Alignment::Right ? -kOpen
                                                                : -kOpen / 2;
    }
    if (height <= 0) {
        height = kOpen;
        y = -kOpen / 2;
    }
    const float scale = label.viewport.scale > 0 ? label.viewport.scale : 1;
    labels_ = true;
    out_ += "<g transform=\"matrix(";
    const float m[6] = {across.x, across.y, down.x, down.y, origin.x, origin.y};
    for (int i = 0; i < 6; ++i) {
        if (i > 0) out_ += ' ';
        Number(out_, m[i], i < 4 ? 4 : 2);
    }
    out_ += ")\"><foreignObject class=\"ql\" x=\"";
    Number(out_, x);
    out_ += "\" y=\"";
    Number(out_, y);
    out_ += "\" width=\"";
    Number(out_, width);
    out_ += "\" height=\"";
    Number(out_, height);
    out_ += "\"><div style=\"font-size:";
    Number(out_, label.pixelSize / scale);
    out_ += "px;color:" + Hex(label.color);
    if (!Opaque(label.color.a)) {
        out_ += ";opacity:";
        Number(out_, engine::Clamp01(label.color.a), 3);
    }
    out_ += label.alignment == engine::Text::Alignment::Left    ? ";text-align:left"
            : label.alignment == engine::Text::Alignment::Right ? ";text-align:right"
                                                                : "";
    if (!wraps) out_ += ";white-space:pre";
    out_ += "\">" + engine::HtmlEscaped(*label.text) + "</div></foreignObject></g>";
}

void SvgPictures::AppendTexture(std::string& out, int id) const {
    const std::string& name = textures_.keys[static_cast<std::size_t>(id)];
    const std::string head = "id=\"qt" + std::to_string(id) + "\"";
    const auto image = [&](std::string_view type, std::string_view bytes) {
        out += "<image " + head + " width=\"1\" height=\"1\" preserveAspectRatio=\"none\" href=\"";
        AppendData(out, type, bytes);
        out += "\"/>";
    };
    std::error_code ec;
    if (name.starts_with(kEmojiPrefix)) {
        const std::filesystem::path file = app_window::PictureFilePath(contentRoot_, name);
        if (!file.empty()) {
            const engine::FileRead read = engine::ReadSmallFile(file.string(), kMostTextureBytes);
            if (read.ok()) return image("image/svg+xml", read.bytes);
        }
        const std::string text = name.substr(kEmojiPrefix.size());
        // No picture file: the emoji in the browser's emoji font, centred
        // in the square, as the window draws it with its emoji font.
        if (!text.empty()) {
            out += "<svg " + head +
                   " viewBox=\"0 0 100 100\" width=\"1\" height=\"1\" "
                   "preserveAspectRatio=\"none\"><text x=\"50\" y=\"54\" font-size=\"80\" "
                   "text-anchor=\"middle\" dominant-baseline=\"middle\" "
                   "font-family=\"Noto Color Emoji,Apple Color Emoji,Segoe UI Emoji,sans-serif\">" +
                   engine::HtmlEscaped(text) + "</text></svg>";
            return;
        }
    } else {
        std::filesystem::path file = std::filesystem::path(contentRoot_) / name;
        if (!std::filesystem::is_regular_file(file, ec)) file = name;
        const std::string type = ImageType(file);
        if (!type.empty()) {
            const engine::FileRead read = engine::ReadSmallFile(file.string(), kMostTextureBytes);
            if (read.ok()) return image(type, read.bytes);
        }
    }
    // A chequered placeholder in a colour of its name, as the window shows.
    const std::size_t h = std::hash<std::string>{}(name);
    const auto part = [h](int shift) {
        return static_cast<float>(96 + static_cast<int>((h >> shift) & 0x7f)) / 255.0f;
    };
    const engine::Color light{part(0), part(8), part(16)};
    const engine::Color dark = light * 0.5f;
    out += "<g " + head + "><rect width=\"1\" height=\"1\" fill=\"" + Hex(light) +
           "\"/><path d=\"M.5 0h.5v.5h-.5zM0 .5h.5v.5h-.5z\" fill=\"" + Hex(dark) + "\"/></g>";
}

void SvgPictures::AppendPageDefinitions(std::string& out) const {
    if (textures_.keys.empty() && filters_.keys.empty() && clips_.keys.empty()) return;
    out +=
        "<svg class=\"qdefs\" width=\"0\" height=\"0\" aria-hidden=\"true\" "
        "style=\"position:absolute\"><defs>\n";
    for (std::size_t i = 0; i < textures_.keys.size(); ++i) {
        AppendTexture(out, static_cast<int>(i));
        out += '\n';
    }
    for (std::size_t i = 0; i < filters_.keys.size(); ++i)
        out += "<filter id=\"qf" + std::to_string(i) +
               "\" color-interpolation-filters=\"sRGB\"><feColorMatrix type=\"matrix\" "
               "values=\"" +
               filters_.keys[i] + "\"/></filter>\n";
    for (std::size_t i = 0; i < clips_.keys.size(); ++i)
        out += "<clipPath id=\"qc" + std::to_string(i) + "\"><polygon points=\"" + clips_.keys[i] +
               "\"/></clipPath>\n";
    out += "</defs></svg>\n";
}

void SvgPictures::AppendPageStyle(std::string& out) const {
    if (!labels_) return;
    const engine::FileRead font = engine::ReadSmallFile(fontPath_, kMostFontBytes);
    if (font.ok()) {
        out += "@font-face{font-family:\"QuizDuel Sans\";src:url(";
        AppendData(out, "font/ttf", font.bytes);
        out += ")}";
    }
    // A label: its text wrapped to the box, centred vertically (overflowing
    // both ways when taller), as the window lays it out.
    out +=
        ".ql{overflow:visible}"
        ".ql div{display:flex;flex-direction:column;justify-content:center;height:100%;"
        "text-align:center;line-height:1.17;white-space:pre-wrap;"
        "font-family:\"QuizDuel Sans\",\"DejaVu Sans\",Verdana,sans-serif}";
}

}  // namespace picture
