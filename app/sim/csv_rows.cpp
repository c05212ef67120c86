/*
 * Checks and splits CSV text strictly, answering anything malformed with a CsvFailure that says
 * where it stands. The field checks work on single values and hold no state. CsvTable walks a text
 * held whole in memory and understands quotes, while PlayerRows hands out raw lines of a file too
 * large for that, refilling its buffer through Fill whenever no full line is left in it. Both
 * count lines as they go, so that a caller can pass where() on to the field checks.
 */
#include "app/sim/csv_rows.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <type_traits>

namespace sim {
namespace {

constexpr std::size_t kMostLineBytes = 4096;

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void NotInRange(std::string_view text, const std::string& range,
                             const std::string& where) {
    throw CsvFailure(where + ": \"" + std::string(text.substr(0, 40)) + "\" is not " + range);
}

}  // namespace

namespace {

// Digits (after a minus sign where `T` is signed) in [lowest, highest].
template <class T>
T IntegerField(std::string_view text, T lowest, T highest, const std::string& where) {
    T value = 0;
    // Only one leading minus is set aside, and only for a signed type: "-5" is checked as "5",
    // while "-" leaves an empty text, which AllDigits refuses.
    const bool sign = std::is_signed_v<T> && text.starts_with('-');
    // from_chars reports a number too large for `T` as an error instead of wrapping, so the range
    // check below sees only values that were really written.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!AllDigits(text.substr(sign ? 1 : 0)) || ec != std::errc() ||
        end != text.data() + text.size() || value < lowest || value > highest)
        NotInRange(text,
                   "a whole number " + std::to_string(lowest) + " to " + std::to_string(highest),
                   where);
    return value;
}

}  // namespace

std::uint64_t WholeField(std::string_view text, std::uint64_t lowest, std::uint64_t highest,
                         const std::string& where) {
    return IntegerField(text, lowest, highest, where);
}

std::int64_t SignedField(std::string_view text, std::int64_t lowest, std::int64_t highest,
                         const std::string& where) {
    return IntegerField(text, lowest, highest, where);
}

double DecimalField(std::string_view text, const std::string& where) {
    const std::size_t point = text.find('.');
    // Without a point, substr(0, npos) is the whole text. "1." and ".5" fail on their empty side,
    // and "1.2.3" on its second point.
    const bool shaped = AllDigits(text.substr(0, point)) &&
                        (point == std::string_view::npos || AllDigits(text.substr(point + 1)));
    double value = 0;
    if (!shaped || text.size() > 40 ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        NotInRange(text, "a decimal number", where);
    return value;
}

std::vector<std::string_view> SplitPlain(std::string_view line, std::size_t count,
                                         const std::string& where) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // At the last field `comma` is npos, and the count is then larger than what is left, so
        // substr takes the rest. "a,b," gives three fields, the last one empty.
        out.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (out.size() != count)
        throw CsvFailure(where + ": expected " + std::to_string(count) + " columns, found " +
                         std::to_string(out.size()));
    return out;
}

CsvTable::CsvTable(std::string path, std::string text, std::string_view header)
    : path_(std::move(path)), text_(std::move(text)), where_(path_ + ": line 1") {
    if (!std::string_view(text_).starts_with(header))
        throw CsvFailure(where_ + ": not the header \"" +
                         std::string(header.substr(0, header.size() - 1)) + "\"");
    // Rows start right after the header, and its commas plus one give the number of fields that
    // Next() demands of each row.
    at_ = header.size();
    columns_ = static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1;
}

std::optional<std::vector<std::string>> CsvTable::Next() {
    // The end counts as regular only here, between two rows; running out of text inside a row
    // throws below.
    if (at_ >= text_.size()) return std::nullopt;
    where_ = path_ + ": line " + std::to_string(++line_);
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (;;) {
        if (at_ >= text_.size())
            throw CsvFailure(where_ + ": the last row has no newline (the file is cut short)");
        const char c = text_[at_++];
        // `at_` already stands past `c`, so text_[at_] is the character after a quote: a second
        // quote there adds one literal quote, anything else closes the quoted part.
        if (quoted) {
            if (c != '"')
                fields.back() += c;
            else if (at_ < text_.size() && text_[at_] == '"')
                fields.back() += text_[at_++];
            else
                quoted = false;
        } else if (c == '"' && fields.back().empty()) {
            // A quote opens a quoted part only while the field is still empty; in a"b it is kept
            // as text.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            break;
        } else {
            fields.back() += c;
        }
    }
    if (fields.size() != columns_)
        throw CsvFailure(where_ + ": expected " + std::to_string(columns_) + " columns, found " +
                         std::to_string(fields.size()));
    return fields;
}

PlayerRows::PlayerRows(std::string path, std::size_t bufferBytes)
    : path_(std::move(path)), bufferBytes_(std::max<std::size_t>(bufferBytes, 512)) {}

// Must be the first call, as it takes whatever line Next() gives. Next() strips the newline, so
// the header is compared without its own.
void PlayerRows::ExpectHeader(std::string_view header) {
    const auto line = Next();
    if (!line || *line != header.substr(0, header.size() - 1))
        throw CsvFailure(path_ + ": line 1: not the header \"" +
                         std::string(header.substr(0, header.size() - 1)) + "\"");
}

// Reads the next stretch of the file behind the bytes not yet used, and returns false when there
// was nothing more to read. The file is opened anew each time and `offset_` remembers the place.
bool PlayerRows::Fill() {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO, which the fstat
    // check then refuses; O_NOFOLLOW makes a link fail with ELOOP.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) throw CsvFailure(path_ + ": missing");
        if (error == ELOOP) throw CsvFailure(path_ + ": a symbolic link, not followed");
        throw CsvFailure(path_ + ": cannot open: " + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw CsvFailure(path_ + ": not a regular file");
    }
    const auto device = static_cast<std::uint64_t>(info.st_dev);
    const auto inode = static_cast<std::uint64_t>(info.st_ino);
    // The path is looked up again at each refill, so device and inode must match the first open,
    // or lines of two files could be mixed.
    if (opened_ && (device != device_ || inode != inode_)) {
        ::close(fd);
        throw CsvFailure(path_ + ": replaced by another file while it was read");
    }
    opened_ = true;
    device_ = device;
    inode_ = inode;
    // Drops the lines already handed out, which is what ends the life of the view Next() returned
    // before.
    buffer_.erase(0, at_);
    at_ = 0;
    // No more than the file holds: a buffer sized for many lines costs
    // nothing for a shard of a few.
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    const std::size_t want =
        size > offset_
            ? static_cast<std::size_t>(std::min<std::uint64_t>(bufferBytes_, size - offset_))
            : 0;
    const std::size_t kept = buffer_.size();
    buffer_.resize(kept + want);
    ssize_t n = 0;
    while (want > 0 &&
           (n = ::pread(fd, buffer_.data() + kept, want, static_cast<off_t>(offset_))) < 0 &&
           errno == EINTR) {
    }
    // Saved before close(), which may set errno itself.
    const int error = errno;
    ::close(fd);
    if (n < 0) throw CsvFailure(path_ + ": cannot read: " + std::strerror(error));
    buffer_.resize(kept + static_cast<std::size_t>(n));
    offset_ += static_cast<std::uint64_t>(n);
    return n > 0;
}

std::optional<std::string_view> PlayerRows::Next() {
    for (;;) {
        const std::size_t newline = buffer_.find('\n', at_);
        if (newline != std::string::npos) {
            current_ = std::string_view(buffer_).substr(at_, newline - at_);
            at_ = newline + 1;
            where_ = path_ + ": line " + std::to_string(++line_);
            return current_;
        }
        if (buffer_.size() - at_ > kMostLineBytes)
            throw CsvFailure(path_ + ": line " + std::to_string(line_ + 1) + ": longer than " +
                             std::to_string(kMostLineBytes) + " bytes");
        // `ended_` makes the end final: later calls don't open the file again. Bytes left over at
        // this point are a last line without its newline.
        if (ended_ || !Fill()) {
            ended_ = true;
            if (at_ < buffer_.size())
                throw CsvFailure(path_ + ": line " + std::to_string(line_ + 1) +
                                 ": no newline at its end (the file is cut short)");
            current_ = {};
            return std::nullopt;
        }
    }
}

}  // namespace sim
