/*
 * Converts pictures to and from PNG, compares and shrinks them, and writes bytes as base64 text.
 * Encoding filters the rows, deflates them with zlib and wraps the result in chunks; decoding
 * walks the chunks, inflates the joined data and undoes the row filters into RGBA. SavePng and
 * LoadPng add the file access around those two. Without QUIZ_PICTURE_PNG the encoder throws and
 * the decoder reports an error, while the comparing, scaling and base64 code works the same. The
 * functions share no mutable state.
 */
#include "app/picture/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "engine/platform/file_read.h"
#include "engine/platform/file_write.h"

#ifdef QUIZ_PICTURE_PNG
#include <zlib.h>
#endif

namespace picture {
namespace {

constexpr std::size_t kMostFileBytes = std::size_t{64} << 20;

#ifdef QUIZ_PICTURE_PNG
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Also bounds the memory a header can ask for: 8192 x 8192 pixels in RGBA take 256 MiB, so the
// sizes worked out from it fit in 32 bits.
constexpr int kMostSide = 8192;

// Highest byte first, as PNG stores its numbers: 390 becomes the bytes 0, 0, 1, 134.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The caller must have checked that four bytes exist at `at`. The cast to unsigned char keeps a
// byte of 0x80 or more from being sign-extended over the higher bits.
std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void PutChunk(std::string& out, const char* type, std::string_view data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is marked after
    // the length is written. `type` must have four characters.
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                           static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

/// PNG's filter type 4: of the left (a), upper (b) and upper-left (c)
/// neighbours, the one nearest to a + b - c.
int NearestNeighbourPredictor(int a, int b, int c) {
    // Ties go to a, then b, then c; the order is part of the format, and another would decode
    // wrong pixels. With a = 10, b = 20, c = 12, p is 18, the distances are 8, 2 and 6, and b is
    // chosen.
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}
#endif

}  // namespace

bool PngAvailable() {
#ifdef QUIZ_PICTURE_PNG
    return true;
#else
    return false;
#endif
}

// Expects `rgba` to hold width * height * 4 bytes; the loops index it without checking.
std::string EncodePng(const Picture& picture, int level) {
#ifdef QUIZ_PICTURE_PNG
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    // Each row filtered by its left neighbour ("sub"): flat screens become
    // runs of zeros, which deflate at its fastest levels packs well.
    std::string raw;
    // Each row takes one byte for its filter type and three for each pixel, so a row 390 pixels
    // wide takes 1171 bytes.
    raw.resize(height * (1 + width * 3));
    std::size_t o = 0;
    for (std::size_t y = 0; y < height; ++y) {
        raw[o++] = 1;
        const std::uint8_t* row = picture.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                // The neighbour is the same channel one pixel back, taken from the unfiltered
                // picture. The difference wraps at 256: 4 after 250 is stored as 10, and the
                // decoder gets 4 back from 10 + 250.
                const int left = x > 0 ? row[(x - 1) * 4 + c] : 0;
                raw[o++] = static_cast<char>((row[x * 4 + c] - left) & 0xff);
            }
    }
    // At the fastest level only runs are packed (zlib's RLE strategy): the
    // filtered rows of a flat screen are mostly runs, at a fraction of the
    // time a full deflate takes.
    z_stream z{};
    if (deflateInit2(&z, std::clamp(level, 1, 9), Z_DEFLATED, 15, 8,
                     level <= 1 ? Z_RLE : Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("a picture could not be compressed");
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH can take all the input and end the stream.
    std::string packed(deflateBound(&z, static_cast<uLong>(raw.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&z, Z_FINISH);
    packed.resize(z.total_out);
    // The stream is released before the result is checked, so the throw below does not leak zlib's
    // state.
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("a picture could not be compressed");

    std::string out(reinterpret_cast<const char*>(kSignature.data()), kSignature.size());
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    // The length is given because the text holds zero bytes; without it the string would end after
    // the first two. With the two sizes this makes the 13 bytes of the header.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, not interlaced
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
#else
    (void)picture;
    (void)level;
    throw std::runtime_error("this build writes no PNG pictures");
#endif
}

std::optional<Picture> DecodePng(std::string_view bytes, std::string& error) {
#ifdef QUIZ_PICTURE_PNG
    const auto fail = [&error](const std::string& why) -> std::optional<Picture> {
        error = why;
        return std::nullopt;
    };
    // The signature's first byte is above 127, which a signed char holds as a negative number, so
    // the bytes are compared as unsigned.
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin(),
                    [](std::uint8_t a, char b) { return a == static_cast<unsigned char>(b); }))
        return fail("not a PNG file");
    std::size_t at = kSignature.size();
    std::uint32_t width = 0, height = 0;
    int type = -1;
    std::string packed;
    bool ended = false;
    while (!ended) {
        // 12 is what a chunk takes besides its data: length, type and checksum, four bytes each.
        // `at` never passes the end, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) return fail("a PNG file cut short");
        const std::uint32_t length = GetU32(bytes, at);
        // The length is compared with what is left, not added to `at` first, so a huge value in
        // the file cannot overflow a sum.
        if (length > bytes.size() - at - 12) return fail("a PNG file cut short");
        const std::string_view chunk = bytes.substr(at + 4, 4);
        const std::string_view data = bytes.substr(at + 8, length);
        at += 12 + length;
        if (chunk == "IHDR") {
            if (length != 13) return fail("a PNG header of the wrong length");
            width = GetU32(data, 0);
            height = GetU32(data, 4);
            const int depth = static_cast<unsigned char>(data[8]);
            type = static_cast<unsigned char>(data[9]);
            const int interlace = static_cast<unsigned char>(data[12]);
            if (width < 1 || height < 1 || width > kMostSide || height > kMostSide)
                return fail("a PNG picture of " + std::to_string(width) + "x" +
                            std::to_string(height) + " pixels");
            if (depth != 8 || (type != 0 && type != 2 && type != 4 && type != 6) || interlace != 0)
                return fail("a PNG picture other than 8-bit, not interlaced, without palette");
        } else if (chunk == "IDAT") {
            // The compressed stream may be split over several IDAT chunks at any byte, so the
            // pieces are joined before unpacking. Chunks of a type not named here are stepped
            // over.
            packed.append(data);
        } else if (chunk == "IEND") {
            ended = true;
        }
    }
    // `type` is still -1 when no IHDR chunk was met, and the sizes below would then be zero.
    if (type < 0) return fail("a PNG file without its header");
    const std::size_t channels = type == 0 ? 1 : type == 4 ? 2 : type == 2 ? 3 : 4;
    const std::size_t stride = width * channels;
    std::string raw(height * (stride + 1), '\0');
    // Goes in as the room available and comes back as the bytes written. Data that unpacks to more
    // than the header promises fails in uncompress, and less fails the comparison after it. A 2 x
    // 2 RGB picture must give exactly 14 bytes: two rows of 1 + 6.
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return fail("a PNG picture whose pixels do not unpack");

    Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // The row above the first one counts as zeros, which the filters that look upwards rely on.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    for (std::size_t y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(raw.data() + y * (stride + 1));
        const int filter = line[0];
        if (filter > 4) return fail("a PNG row with an unknown filter");
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours are the bytes already decoded, one whole pixel back rather than one byte,
            // and zero for the first pixel of a row. `row` still holds older data further right,
            // but only the part already rewritten is read.
            const int a = i >= channels ? row[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= channels ? previous[i - channels] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? NearestNeighbourPredictor(a, b, c)
                                                : 0;
            row[i] = static_cast<std::uint8_t>((line[1 + i] + predicted) & 0xff);
        }
        std::uint8_t* out = picture.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint8_t* p = row.data() + x * channels;
            const bool grey = channels < 3;
            out[x * 4 + 0] = p[0];
            out[x * 4 + 1] = grey ? p[0] : p[1];
            out[x * 4 + 2] = grey ? p[0] : p[2];
            // Two channels are grey and alpha, so alpha is the second byte; four have it last.
            // Grey and RGB without alpha become opaque.
            out[x * 4 + 3] = channels == 2 ? p[1] : channels == 4 ? p[3] : 255;
        }
        // The row just decoded becomes the one above; the other buffer is fully overwritten by the
        // next row.
        std::swap(previous, row);
    }
    return picture;
#else
    (void)bytes;
    error = "this build reads no PNG pictures";
    return std::nullopt;
#endif
}

void SavePng(const Picture& picture, const std::string& path, int level) {
    // The picture is encoded before ReplaceFile is called, so a failure to encode leaves the file
    // at `path` as it was.
    engine::ReplaceFile(path, EncodePng(picture, level));
}

std::optional<Picture> LoadPng(const std::string& path, std::string& error) {
    // Cleared first because an empty `error` with no picture is how the caller tells a missing
    // file from a bad one.
    error.clear();
    engine::FileRead read = engine::ReadSmallFile(path, kMostFileBytes);
    if (read.status == engine::FileRead::Status::Missing) return std::nullopt;
    if (!read.ok()) {
        error = read.error.empty() ? path + ": cannot be read" : read.error;
        return std::nullopt;
    }
    std::optional<Picture> picture = DecodePng(read.bytes, error);
    if (!picture) error = path + ": " + error;
    return picture;
}

Difference Compare(const Picture& expected, const Picture& actual, int channelThreshold) {
    Difference d;
    // An empty picture counts as wholly different, even against another empty one, which also
    // keeps the share from being divided by zero pixels.
    if (expected.width != actual.width || expected.height != actual.height || actual.empty()) {
        d.share = 1;
        return d;
    }
    d.marked = actual;
    const std::size_t pixels = static_cast<std::size_t>(actual.width) * actual.height;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* e = expected.rgba.data() + i * 4;
        std::uint8_t* m = d.marked.rgba.data() + i * 4;
        int most = 0;
        // `m` still holds the actual pixel here, as `marked` began as a copy of it; the pixel is
        // overwritten only after this. Alpha is not compared.
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(e[c] - m[c]));
        // A difference equal to the threshold still passes: at 64, a channel 64 apart is unchanged
        // and one 65 apart counts.
        if (most > channelThreshold) {
            ++differing;
            m[0] = 255;
            m[1] = 0;
            m[2] = 0;
        } else {
            const int grey = (m[0] * 3 + m[1] * 6 + m[2]) / 10;
            // Squeezes the grey into 160 to 255, so unchanged parts stay pale behind the red. A
            // pixel of 100, 200, 50 has grey 155 and becomes 217.
            const auto faded = static_cast<std::uint8_t>(160 + grey * 95 / 255);
            m[0] = m[1] = m[2] = faded;
        }
        m[3] = 255;
    }
    d.share = static_cast<double>(differing) / static_cast<double>(pixels);
    return d;
}

Picture Reduced(const Picture& picture, int maxSide) {
    const int side = std::max(picture.width, picture.height);
    // A `maxSide` below 1 means no limit.
    if (maxSide < 1 || side <= maxSide) return picture;
    // Rounded up so that the longer side surely fits: 390 x 844 with a limit of 400 gives a factor
    // of 3 and a picture of 130 x 281. Rows and columns that do not fill a block, here the last
    // row, are dropped.
    const int f = (side + maxSide - 1) / maxSide;
    Picture out{picture.width / f, picture.height / f, {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const auto w = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                // With a factor of 3, the output pixel at x 1, y 2 averages columns 3 to 5 of rows
                // 6 to 8, each channel by itself and rounded down.
                int sum = 0;
                for (int j = 0; j < f; ++j)
                    for (int i = 0; i < f; ++i)
                        sum += picture.rgba[((static_cast<std::size_t>(y) * f + j) * w +
                                             static_cast<std::size_t>(x) * f + i) *
                                                4 +
                                            static_cast<std::size_t>(c)];
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / (f * f));
            }
    return out;
}

std::string Percent(double share) {
    const double percent = share * 100;
    char text[32];
    // One changed pixel in 390 x 844 prints as "0.0003" where one decimal would show "0.0". A
    // share of exactly zero takes the other branch and prints "0.0".
    if (percent > 0 && percent < 0.1)
        std::snprintf(text, sizeof text, "%.2g", percent);
    else
        std::snprintf(text, sizeof text, "%.1f", percent);
    return text;
}

namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

/// The two digits of every 12 bits, so that a group of three bytes takes two
/// look-ups instead of four (a page's font is a megabyte of them).
constexpr std::array<std::array<char, 2>, 4096> kBase64Pairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = {kBase64Digits[i >> 6], kBase64Digits[i & 63]};
    return pairs;
}();

}  // namespace

// `bytes` must not point into `out`, because the resize may move its storage. Text already in
// `out` is kept.
void AppendBase64(std::string& out, std::string_view bytes) {
    const std::size_t from = out.size();
    // Every started group of three bytes takes four characters, so 4 bytes need 8. Growing once
    // lets the loop write straight into place.
    out.resize(from + (bytes.size() + 2) / 3 * 4);
    char* to = out.data() + from;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, to += 4) {
        const unsigned v =
            static_cast<unsigned>(in[i]) << 16 | static_cast<unsigned>(in[i + 1]) << 8 | in[i + 2];
        // The 24 bits split into two table indexes of 12: "Man" is 0x4D616E, where 0x4D6 gives
        // "TW" and 0x16E gives "Fu".
        std::memcpy(to, kBase64Pairs[v >> 12].data(), 2);
        std::memcpy(to + 2, kBase64Pairs[v & 0xFFF].data(), 2);
    }
    const std::size_t left = bytes.size() - whole;
    // One or two bytes left over are filled up with zero bits, and "=" stands for each missing
    // byte: "M" gives "TQ==" and "Ma" gives "TWE=".
    if (left > 0) {
        unsigned v = static_cast<unsigned>(in[whole]) << 16;
        if (left > 1) v |= static_cast<unsigned>(in[whole + 1]) << 8;
        to[0] = kBase64Digits[(v >> 18) & 63];
        to[1] = kBase64Digits[(v >> 12) & 63];
        to[2] = left > 1 ? kBase64Digits[(v >> 6) & 63] : '=';
        to[3] = '=';
    }
}

std::string Base64(std::string_view bytes) {
    std::string out;
    AppendBase64(out, bytes);
    return out;
}

}  // namespace picture
