/*
 * Copies text piece by piece, a piece being one escape, one plain character or one UTF-8 sequence,
 * and stops once the copy outgrows kMaxShownBytes.
 */
#include "app/scenario/output_text.h"

namespace scenario {

std::string Shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kCut = "...";
    std::string out;
    std::size_t fits = 0;  // the longest whole-piece prefix that leaves room for kCut
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        } else {
            // A whole UTF-8 sequence at once, so a cut never splits one.
            std::size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80)
                ++n;
            out.append(text.substr(i, n));
            i += n - 1;
        }
        // With a limit of 200, fits is the last length up to 197. A text that ends at 198 to 200
        // bytes is still returned whole; one that reaches 201 falls back to fits and gains the
        // three dots.
        if (out.size() <= kMaxShownBytes - kCut.size()) fits = out.size();
        if (out.size() > kMaxShownBytes) {
            out.resize(fits);
            out += kCut;
            return out;
        }
    }
    return out;
}

// The quotes come on top of the limit, so the result can reach 202 bytes.
std::string ShownQuoted(std::string_view text) {
    return "\"" + Shown(text) + "\"";
}

}  // namespace scenario
