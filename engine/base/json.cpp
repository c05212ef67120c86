#include "engine/base/json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/base/log_text.h"

namespace engine::json {
namespace {

/// The document's own tree builder, counting how deep it is: past the
/// bound the read stops, so a text nested a million deep never becomes a
/// tree (nor a deep recursion).
class BoundedBuilder {
  public:
    BoundedBuilder(Document& document, int maxDepth) : document_(document), most_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) {
        return document_.RawNumber(s, n, copy);
    }
    bool String(const char* s, rapidjson::SizeType n, bool copy) {
        return document_.String(s, n, copy);
    }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    bool StartObject() { return Deeper() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth_;
        return document_.EndObject(n);
    }
    bool StartArray() { return Deeper() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return document_.EndArray(n);
    }

    bool tooDeep() const { return tooDeep_; }

  private:
    bool Deeper() {
        tooDeep_ = ++depth_ > most_;
        return !tooDeep_;
    }
    Document& document_;
    int most_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

/// Feeds a reader's events into a document (GenericDocument::Populate's
/// generator).
template <unsigned Flags, class Stream>
struct Feed {
    Stream& stream;
    BoundedBuilder& builder;
    rapidjson::ParseResult result;
    bool operator()(Document&) {
        rapidjson::Reader reader;
        result = reader.Parse<Flags>(stream, builder);
        return !result.IsError();
    }
};

std::string AtLineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return "at line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

/// The first key that one object of the tree holds twice, or null. (The
/// reader keeps both; a reader of the tree would see only the first.)
const Value* TwiceHeldKey(const Value& value) {
    if (value.IsArray()) {
        for (const Value& element : value.GetArray())
            if (const Value* twice = TwiceHeldKey(element)) return twice;
        return nullptr;
    }
    if (!value.IsObject()) return nullptr;
    const auto members = value.GetObject();
    const auto keyOf = [](const Value::Member& m) { return Text(m.name); };
    if (value.MemberCount() <= 16) {
        for (auto a = members.begin(); a != members.end(); ++a)
            for (auto b = members.begin(); b != a; ++b)
                if (keyOf(*a) == keyOf(*b)) return &a->name;
    } else {
        std::vector<const Value*> names;
        names.reserve(value.MemberCount());
        for (const auto& m : members) names.push_back(&m.name);
        std::sort(names.begin(), names.end(),
                  [](const Value* x, const Value* y) { return Text(*x) < Text(*y); });
        const auto twice =
            std::adjacent_find(names.begin(), names.end(),
                               [](const Value* x, const Value* y) { return Text(*x) == Text(*y); });
        if (twice != names.end()) return *twice;
    }
    for (const auto& m : members)
        if (const Value* twice = TwiceHeldKey(m.value)) return twice;
    return nullptr;
}

template <unsigned Flags, class Stream>
std::string Read(std::string_view text, Stream& stream, Document& into, int maxDepth) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return "parse error " +
               AtLineAndColumn(
                   text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
               ": a NUL byte";
    BoundedBuilder builder(into, maxDepth);
    Feed<Flags | rapidjson::kParseValidateEncodingFlag, Stream> feed{stream, builder, {}};
    into.Populate(feed);
    if (builder.tooDeep()) return "nested deeper than " + std::to_string(maxDepth);
    if (feed.result.IsError())
        return "parse error " + AtLineAndColumn(text, feed.result.Offset()) + ": " +
               rapidjson::GetParseError_En(feed.result.Code());
    if (const Value* twice = TwiceHeldKey(into))
        return "key " + Quoted(Text(*twice)) + " appears twice in one object";
    return {};
}

using TextStream = rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream>;

/// A reader's events handed to a json::Handler, counting how deep they
/// are: past the bound the read stops (nor does the reader recurse deeper).
class HandlerFeed {
  public:
    HandlerFeed(Handler& handler, int maxDepth, std::string_view text, const TextStream& stream)
        : handler_(handler), most_(maxDepth), text_(text), stream_(stream) {}

    bool Null() { return handler_.Null(); }
    bool Bool(bool b) { return handler_.Bool(b); }
    bool Int(int i) { return handler_.Int64(i); }
    bool Uint(unsigned u) { return handler_.Int64(u); }
    bool Int64(std::int64_t i) { return handler_.Int64(i); }
    bool Uint64(std::uint64_t u) {
        constexpr auto kMostInt64 =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return u <= kMostInt64 ? handler_.Int64(static_cast<std::int64_t>(u)) : handler_.Uint64(u);
    }
    bool Double(double d) {
        // The reader stands just past the number, whose characters none of
        // the ones before it (a bracket, a comma, a colon or a space) is.
        const std::size_t end = std::min<std::size_t>(stream_.Tell(), text_.size());
        std::size_t start = end;
        while (start > 0 &&
               std::string_view("0123456789+-.eE").find(text_[start - 1]) != std::string_view::npos)
            --start;
        return handler_.Double(d, text_.substr(start, end - start));
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not asked for
    bool String(const char* s, rapidjson::SizeType n, bool) { return handler_.String({s, n}); }
    bool Key(const char* s, rapidjson::SizeType n, bool) { return handler_.Key({s, n}); }
    bool StartObject() { return Deeper() && handler_.StartObject(); }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return handler_.EndObject();
    }
    bool StartArray() { return Deeper() && handler_.StartArray(); }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return handler_.EndArray();
    }

    bool tooDeep() const { return tooDeep_; }

  private:
    bool Deeper() {
        tooDeep_ = ++depth_ > most_;
        return !tooDeep_;
    }
    Handler& handler_;
    int most_;
    std::string_view text_;
    const TextStream& stream_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

/// True when some byte of `text` is not part of a UTF-8 sequence.
bool NeedsReplacing(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8Length(text, at);
        if (n == 0) return true;
        at += n;
    }
    return false;
}

/// `text` with every such byte replaced by U+FFFD.
std::string Replaced(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = Utf8Length(text, at);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

template <class Writer>
void WriteString(Writer& writer, std::string_view text) {
    if (!NeedsReplacing(text)) {
        writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    const std::string clean = Replaced(text);
    writer.String(clean.data(), static_cast<rapidjson::SizeType>(clean.size()));
}

// Doubles are written with the digits the game's files have always had:
// Grisu2 (Loitsch, "Printing floating-point numbers quickly and accurately
// with integers", 2010) on 64-bit significands, each digit string rounded
// toward the exact value within the interval that reads back as the double,
// ties upward. RapidJSON's own Grisu2 ends some 16- and 17-digit forms on
// another digit (a float widened to a double often), so it is not used.

/// A number f * 2^e.
struct DiyFp {
    std::uint64_t f;
    int e;
};

/// The product, rounded to its upper 64 bits (half up); in 32-bit halves,
/// as no 128-bit type is on every target.
DiyFp Times(DiyFp x, DiyFp y) {
    const std::uint64_t xLo = x.f & 0xFFFFFFFFu, xHi = x.f >> 32;
    const std::uint64_t yLo = y.f & 0xFFFFFFFFu, yHi = y.f >> 32;
    const std::uint64_t lo = xLo * yLo, mid1 = xLo * yHi, mid2 = xHi * yLo, hi = xHi * yHi;
    const std::uint64_t carry =
        (lo >> 32) + (mid1 & 0xFFFFFFFFu) + (mid2 & 0xFFFFFFFFu) + (std::uint64_t{1} << 31);
    return {hi + (mid1 >> 32) + (mid2 >> 32) + (carry >> 32), x.e + y.e + 64};
}

/// `x` (not zero) shifted until its top bit is set.
DiyFp Normalized(DiyFp x) {
    int shift = 0;
    while ((x.f << shift) >> 63 == 0) ++shift;
    return {x.f << shift, x.e - shift};
}

/// 10^k as f * 2^e, f rounded to 64 bits, for k = -300, -292, ..., 324.
struct CachedPower {
    std::uint64_t f;
    int e;
    int k;
};
constexpr CachedPower kCachedPowers[] = {
    {0xAB70FE17C79AC6CA, -1060, -300}, {0xFF77B1FCBEBCDC4F, -1034, -292},
    {0xBE5691EF416BD60C, -1007, -284}, {0x8DD01FAD907FFC3C, -980, -276},
    {0xD3515C2831559A83, -954, -268},  {0x9D71AC8FADA6C9B5, -927, -260},
    {0xEA9C227723EE8BCB, -901, -252},  {0xAECC49914078536D, -874, -244},
    {0x823C12795DB6CE57, -847, -236},  {0xC21094364DFB5637, -821, -228},
    {0x9096EA6F3848984F, -794, -220},  {0xD77485CB25823AC7, -768, -212},
    {0xA086CFCD97BF97F4, -741, -204},  {0xEF340A98172AACE5, -715, -196},
    {0xB23867FB2A35B28E, -688, -188},  {0x84C8D4DFD2C63F3B, -661, -180},
    {0xC5DD44271AD3CDBA, -635, -172},  {0x936B9FCEBB25C996, -608, -164},
    {0xDBAC6C247D62A584, -582, -156},  {0xA3AB66580D5FDAF6, -555, -148},
    {0xF3E2F893DEC3F126, -529, -140},  {0xB5B5ADA8AAFF80B8, -502, -132},
    {0x87625F056C7C4A8B, -475, -124},  {0xC9BCFF6034C13053, -449, -116},
    {0x964E858C91BA2655, -422, -108},  {0xDFF9772470297EBD, -396, -100},
    {0xA6DFBD9FB8E5B88F, -369, -92},   {0xF8A95FCF88747D94, -343, -84},
    {0xB94470938FA89BCF, -316, -76},   {0x8A08F0F8BF0F156B, -289, -68},
    {0xCDB02555653131B6, -263, -60},   {0x993FE2C6D07B7FAC, -236, -52},
    {0xE45C10C42A2B3B06, -210, -44},   {0xAA242499697392D3, -183, -36},
    {0xFD87B5F28300CA0E, -157, -28},   {0xBCE5086492111AEB, -130, -20},
    {0x8CBCCC096F5088CC, -103, -12},   {0xD1B71758E219652C, -77, -4},
    {0x9C40000000000000, -50, 4},      {0xE8D4A51000000000, -24, 12},
    {0xAD78EBC5AC620000, 3, 20},       {0x813F3978F8940984, 30, 28},
    {0xC097CE7BC90715B3, 56, 36},      {0x8F7E32CE7BEA5C70, 83, 44},
    {0xD5D238A4ABE98068, 109, 52},     {0x9F4F2726179A2245, 136, 60},
    {0xED63A231D4C4FB27, 162, 68},     {0xB0DE65388CC8ADA8, 189, 76},
    {0x83C7088E1AAB65DB, 216, 84},     {0xC45D1DF942711D9A, 242, 92},
    {0x924D692CA61BE758, 269, 100},    {0xDA01EE641A708DEA, 295, 108},
    {0xA26DA3999AEF774A, 322, 116},    {0xF209787BB47D6B85, 348, 124},
    {0xB454E4A179DD1877, 375, 132},    {0x865B86925B9BC5C2, 402, 140},
    {0xC83553C5C8965D3D, 428, 148},    {0x952AB45CFA97A0B3, 455, 156},
    {0xDE469FBD99A05FE3, 481, 164},    {0xA59BC234DB398C25, 508, 172},
    {0xF6C69A72A3989F5C, 534, 180},    {0xB7DCBF5354E9BECE, 561, 188},
    {0x88FCF317F22241E2, 588, 196},    {0xCC20CE9BD35C78A5, 614, 204},
    {0x98165AF37B2153DF, 641, 212},    {0xE2A0B5DC971F303A, 667, 220},
    {0xA8D9D1535CE3B396, 694, 228},    {0xFB9B7CD9A4A7443C, 720, 236},
    {0xBB764C4CA7A44410, 747, 244},    {0x8BAB8EEFB6409C1A, 774, 252},
    {0xD01FEF10A657842C, 800, 260},    {0x9B10A4E5E9913129, 827, 268},
    {0xE7109BFBA19C0C9D, 853, 276},    {0xAC2820D9623BF429, 880, 284},
    {0x80444B5E7AA7CF85, 907, 292},    {0xBF21E44003ACDD2D, 933, 300},
    {0x8E679C2F5E44FF8F, 960, 308},    {0xD433179D9C8CB841, 986, 316},
    {0x9E19DB92B4E31BA9, 1013, 324},
};

/// The largest cached power c = 10^-k with -60 <= e + c.e + 64 <= -32, so
/// that the scaled value's integral part fits 32 bits.
CachedPower CachedPowerFor(int e) {
    constexpr int kAlpha = -60;
    const int f = kAlpha - e - 1;
    const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
    const int index = (300 + k + 7) / 8;
    return kCachedPowers[index];
}

/// Moves the last digit down while that brings it nearer `dist` (the exact
/// value) and keeps it inside the interval.
void RoundWeed(char* digits, int length, std::uint64_t dist, std::uint64_t delta,
               std::uint64_t rest, std::uint64_t tenK) {
    while (rest < dist && delta - rest >= tenK &&
           (rest + tenK < dist || dist - rest > rest + tenK - dist)) {
        --digits[length - 1];
        rest += tenK;
    }
}

/// The decimal digits of a finite, positive `value` into `digits` (17 at
/// most), and the power of ten of the last one.
int ShortestDigits(double value, char* digits, int& exponent) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52);
    const DiyFp v = biased == 0 ? DiyFp{fraction, 1 - 1075}
                                : DiyFp{fraction + (std::uint64_t{1} << 52), biased - 1075};
    // The interval that reads back as `value`: halfway to each neighbour
    // (the one below is nearer at a power of two).
    const bool lowerIsCloser = fraction == 0 && biased > 1;
    const DiyFp plus = Normalized({2 * v.f + 1, v.e - 1});
    DiyFp minus = lowerIsCloser ? DiyFp{4 * v.f - 1, v.e - 2} : DiyFp{2 * v.f - 1, v.e - 1};
    minus = {minus.f << (minus.e - plus.e), plus.e};

    const CachedPower cached = CachedPowerFor(plus.e);
    const DiyFp c{cached.f, cached.e};
    const DiyFp w = Times(Normalized(v), c);
    const DiyFp low = Times(minus, c);
    const DiyFp high = Times(plus, c);
    // Narrowed by one unit each side, for the products' rounding.
    const DiyFp mMinus{low.f + 1, low.e};
    const DiyFp mPlus{high.f - 1, high.e};
    exponent = -cached.k;

    std::uint64_t delta = mPlus.f - mMinus.f;
    std::uint64_t dist = mPlus.f - w.f;
    const int shift = -mPlus.e;
    const std::uint64_t one = std::uint64_t{1} << shift;
    auto integral = static_cast<std::uint32_t>(mPlus.f >> shift);
    std::uint64_t rest = mPlus.f & (one - 1);

    int length = 0;
    std::uint32_t pow10 = 1;
    int n = 1;
    while (n < 10 && integral >= pow10 * 10) pow10 *= 10, ++n;
    while (n > 0) {
        digits[length++] = static_cast<char>('0' + integral / pow10);
        integral %= pow10;
        --n;
        const std::uint64_t left = (std::uint64_t{integral} << shift) + rest;
        if (left <= delta) {
            exponent += n;
            RoundWeed(digits, length, dist, delta, left, std::uint64_t{pow10} << shift);
            return length;
        }
        pow10 /= 10;
    }
    int m = 0;
    for (;;) {
        rest *= 10;
        digits[length++] = static_cast<char>('0' + (rest >> shift));
        rest &= one - 1;
        ++m;
        delta *= 10;
        dist *= 10;
        if (rest <= delta) break;
    }
    exponent -= m;
    RoundWeed(digits, length, dist, delta, rest, one);
    return length;
}

/// A finite double as the files have it: fixed with at least one decimal
/// ("1.0", "0.001") from 1e-4 up to 15 integral digits, otherwise "1e+16",
/// "1.5e-05".
std::string DoubleText(double value) {
    std::string out;
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0) return out + "0.0";
    char digits[20];
    int exponent = 0;
    const int k = ShortestDigits(value, digits, exponent);
    const std::string_view d(digits, static_cast<std::size_t>(k));
    const int n = k + exponent;  // where the point goes
    if (k <= n && n <= 15) {
        out.append(d).append(static_cast<std::size_t>(n - k), '0').append(".0");
    } else if (0 < n && n <= 15) {
        out.append(d.substr(0, static_cast<std::size_t>(n)))
            .append(".")
            .append(d.substr(static_cast<std::size_t>(n)));
    } else if (-4 < n && n <= 0) {
        out.append("0.").append(static_cast<std::size_t>(-n), '0').append(d);
    } else {
        out += d[0];
        if (k > 1) out.append(".").append(d.substr(1));
        const int e = n - 1;
        out += e < 0 ? "e-" : "e+";
        const std::string power = std::to_string(e < 0 ? -e : e);
        if (power.size() < 2) out += '0';
        out += power;
    }
    return out;
}

template <class Writer>
void WriteValue(Writer& writer, const Value& value, KeyOrder order) {
    switch (value.GetType()) {
        case rapidjson::kNullType:
            writer.Null();
            return;
        case rapidjson::kFalseType:
            writer.Bool(false);
            return;
        case rapidjson::kTrueType:
            writer.Bool(true);
            return;
        case rapidjson::kStringType:
            WriteString(writer, Text(value));
            return;
        case rapidjson::kNumberType:
            if (value.IsUint64())
                writer.Uint64(value.GetUint64());
            else if (value.IsInt64())
                writer.Int64(value.GetInt64());
            else if (std::isfinite(value.GetDouble())) {
                const std::string text = DoubleText(value.GetDouble());
                writer.RawValue(text.data(), text.size(), rapidjson::kNumberType);
            } else
                writer.Null();
            return;
        case rapidjson::kArrayType:
            writer.StartArray();
            for (const Value& element : value.GetArray()) WriteValue(writer, element, order);
            writer.EndArray();
            return;
        case rapidjson::kObjectType: {
            writer.StartObject();
            std::vector<const Value::Member*> members;
            members.reserve(value.MemberCount());
            for (const auto& m : value.GetObject()) members.push_back(&m);
            if (order == KeyOrder::Sorted)
                std::stable_sort(members.begin(), members.end(),
                                 [](const Value::Member* a, const Value::Member* b) {
                                     return Text(a->name) < Text(b->name);
                                 });
            for (const Value::Member* m : members) {
                WriteString(writer, Text(m->name));
                WriteValue(writer, m->value, order);
            }
            writer.EndObject();
            return;
        }
    }
}

}  // namespace

std::string Parse(std::string_view text, Document& into, int maxDepth) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    return Read<rapidjson::kParseDefaultFlags>(text, stream, into, maxDepth);
}

std::string Parse(std::string_view text, TextTree& into, int maxDepth) {
    // Read in place: strings are unescaped into the copy and point there,
    // instead of each being copied out once more.
    into.text_.assign(text);
    rapidjson::InsituStringStream stream(into.text_.data());
    return Read<rapidjson::kParseInsituFlag>(text, stream, into.document_, maxDepth);
}

std::string Walk(std::string_view text, Handler& handler, int maxDepth) {
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return "parse error " +
               AtLineAndColumn(
                   text, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) +
               ": a NUL byte";
    rapidjson::MemoryStream bytes(text.data(), text.size());
    TextStream stream(bytes);
    HandlerFeed feed(handler, maxDepth, text, stream);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseValidateEncodingFlag>(stream, feed);
    if (feed.tooDeep()) return "nested deeper than " + std::to_string(maxDepth);
    if (result.IsError())
        return "parse error " + AtLineAndColumn(text, result.Offset()) + ": " +
               rapidjson::GetParseError_En(result.Code());
    return {};
}

const Value* Find(const Value& object, std::string_view key) {
    if (!object.IsObject()) return nullptr;
    for (const auto& m : object.GetObject())
        if (Text(m.name) == key) return &m.value;
    return nullptr;
}

std::string Write(const Value& value, WriteOptions options) {
    rapidjson::StringBuffer buffer;
    if (options.indent > 0) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent(' ', static_cast<unsigned>(options.indent));
        WriteValue(writer, value, options.order);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        WriteValue(writer, value, options.order);
    }
    return {buffer.GetString(), buffer.GetSize()};
}

std::string Quote(std::string_view text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    WriteString(writer, text);
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace engine::json
