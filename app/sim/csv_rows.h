#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// A shard's file that does not read as the simulator wrote it; what()
/// names the file (and line) and what is wrong.
struct CsvFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Field checks that never wrap, saturate or take a sign they were not
/// asked for; each throws CsvFailure naming `where` and the range.
std::uint64_t WholeField(std::string_view text, std::uint64_t lowest, std::uint64_t highest,
                         const std::string& where);
std::int64_t SignedField(std::string_view text, std::int64_t lowest, std::int64_t highest,
                         const std::string& where);
/// Digits, optionally a point and more digits (no sign, exponent, nan or inf).
double DecimalField(std::string_view text, const std::string& where);
/// The fields of a row without quotes; exactly `count` of them.
std::vector<std::string_view> SplitPlain(std::string_view line, std::size_t count,
                                         const std::string& where);

/// A small CSV file read whole: the header checked, then one row at a
/// time, fields unquoted ("a ""b""" is a "b"), each row with the header's
/// number of fields.
class CsvTable {
  public:
    /// `header` ends with its newline.
    CsvTable(std::string path, std::string text, std::string_view header);
    std::optional<std::vector<std::string>> Next();
    /// "<path>: line N" of the row Next() returned last.
    const std::string& where() const { return where_; }

  private:
    std::string path_;
    std::string text_;
    std::size_t at_ = 0;
    std::size_t columns_ = 0;
    int line_ = 1;
    std::string where_;
};

/// A large file's lines, read a buffer at a time with the file closed
/// between reads (any number of these hold no descriptor while they wait).
/// The file must be a regular file (no link followed, no FIFO), stay the
/// same file, and end its last line with a newline; lines are at most 4 KiB.
class PlayerRows {
  public:
    PlayerRows(std::string path, std::size_t bufferBytes);
    /// Reads line 1 and refuses the file unless it is `header` (with its newline).
    void ExpectHeader(std::string_view header);
    /// The next line without its newline; valid until the next call.
    std::optional<std::string_view> Next();
    std::string_view current() const { return current_; }
    const std::string& where() const { return where_; }

  private:
    bool Fill();

    std::string path_;
    std::size_t bufferBytes_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
    bool opened_ = false;
    std::uint64_t device_ = 0, inode_ = 0;
    int line_ = 0;
    std::string_view current_;
    std::string where_;
};

}  // namespace sim
