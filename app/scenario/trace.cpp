/*
 * Collects the pictures and entries of a scenario run and writes them out as one HTML page. The
 * Keep overloads and KeepPng store a picture and return its index, or -1 when there is none to
 * store; entries refer to pictures by these indexes, and Html looks them up at the end. A picture
 * equal to the one kept last gets the same index again. Unless everything is to be kept, older
 * pictures are emptied along the way, but their slots stay, so indexes already handed out remain
 * valid.
 */
#include "app/scenario/trace.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/log_text.h"

namespace scenario {
namespace {

std::string Escaped(const std::string& text) {
    return engine::HtmlEscaped(text);
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

// Joins first and escapes the result once, so a name holding markup characters shows as text.
std::string List(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return Escaped(out);
}

// The class names must match those Html writes. The style sits in the page because the page's
// content policy admits no outside style sheet.
constexpr const char* kStyle =
    "body{font:15px/1.4 sans-serif;margin:0 auto;padding:8px;max-width:1100px;color:#222}"
    "h1{font-size:1.3em;margin:.3em 0;overflow-wrap:anywhere}"
    ".verdict{padding:.5em;border-radius:4px;background:#e6f4e6;overflow-wrap:anywhere}"
    ".verdict.failed{background:#fbe3e3}"
    "section{border-top:1px solid #ccc;padding:.4em 0}"
    "section.failed{background:#fff4f4;border-left:4px solid #c00;padding-left:6px}"
    "h2{font-size:1em;margin:.2em 0;overflow-wrap:anywhere}"
    "h2 code{background:#f2f2f2;padding:0 .3em}"
    ".no{color:#888;display:inline-block;min-width:2.5em}"
    "dl{display:flex;flex-wrap:wrap;margin:.2em 0}"
    "dt{color:#666;margin-right:.3em}dd{margin:0 1em 0 0}"
    ".pictures{display:flex;flex-wrap:wrap;gap:8px}"
    "figure{margin:0}figcaption{color:#666;font-size:.85em}"
    "img,svg.frame{max-width:min(45vw,400px);max-height:70vh;border:1px solid #999}"
    "svg.frame{height:auto;display:block}"
    "ul{margin:.2em 0;padding-left:1.2em;font:12px/1.3 monospace;overflow-wrap:anywhere}"
    ".outcome{color:#a00;font-weight:bold;overflow-wrap:anywhere}";

}  // namespace

int Trace::Keep(const picture::Picture& frame) {
    if (!picture::PngAvailable() || frame.empty()) return -1;
    const bool fits = std::max(frame.width, frame.height) <= kMostPictureSide;
    // A frame that fits is compared before any copy is made, which makes an unchanged screen
    // cheap. A larger one has to be reduced first, since `last_` holds the reduced picture.
    if (!kept_.empty() && fits && frame == last_) return static_cast<int>(kept_.size()) - 1;
    picture::Picture reduced = fits ? frame : picture::Reduced(frame, kMostPictureSide);
    if (!kept_.empty() && !fits && reduced == last_) return static_cast<int>(kept_.size()) - 1;
    // With `keepAll_` the picture is encoded at once. Otherwise the raw pixels are held and Png
    // encodes them on demand, so a picture dropped before that costs no encoding.
    Kept k;
    // The fastest deflate: traces are many, and read once.
    if (keepAll_)
        k.png = picture::Base64(picture::EncodePng(reduced, 1));
    else
        k.raw = reduced;
    kept_.push_back(std::move(k));
    // Moved only now, after the slot has taken its copy or its encoding from `reduced`.
    last_ = std::move(reduced);
    DropOld();
    return static_cast<int>(kept_.size()) - 1;
}

// `oldestRaw_` is the first slot not yet emptied. With a limit of 3, a fourth picture would empty
// slot 0 and move `oldestRaw_` to 1. Slots are never erased, as that would shift the indexes held
// by the entries.
void Trace::DropOld() {
    if (keepAll_) return;
    while (kept_.size() - oldestRaw_ > kFailurePictures) {
        kept_[oldestRaw_].raw = {};
        kept_[oldestRaw_++].vector = {};
    }
}

int Trace::Keep(const picture::VectorPicture& frame,
                std::shared_ptr<const picture::VectorPictures> pictures) {
    if (frame.empty()) return -1;
    // Set before the check for a repeat, so Html takes its shared style and definitions from the
    // set passed last, whether or not that frame was stored.
    vectors_ = std::move(pictures);
    if (!kept_.empty() && kept_.back().vector == frame) return static_cast<int>(kept_.size()) - 1;
    Kept k;
    k.vector = frame;
    kept_.push_back(std::move(k));
    // The newest slot is no longer a pixel picture. If `last_` stayed, the sequence pixel frame A,
    // vector frame, A again would match it and return index 1, the vector frame.
    last_ = {};
    DropOld();
    return static_cast<int>(kept_.size()) - 1;
}

// Takes a picture that is already encoded, so it does not depend on PngAvailable and does not call
// DropOld.
int Trace::KeepPng(std::string base64) {
    if (base64.empty()) return -1;
    if (!kept_.empty() && kept_.back().png == base64) return static_cast<int>(kept_.size()) - 1;
    kept_.push_back({std::move(base64), {}, {}});
    last_ = {};
    return static_cast<int>(kept_.size()) - 1;
}

// The index must be below the number of slots; it is not checked here. An empty result means the
// slot holds no pixels, which Html reports as a picture not kept.
std::string Trace::Png(std::size_t index) const {
    const Kept& k = kept_[index];
    if (!k.png.empty()) return k.png;
    if (k.raw.empty()) return {};
    return picture::Base64(picture::EncodePng(k.raw, 1));
}

std::string Trace::Html(const std::string& title, const std::string& verdict, bool passed) const {
    std::string out;
    // The pictures and about as much again for the rest (a font, textures).
    std::size_t pictures = 0;
    // Raw pictures add nothing to this sum. It only sizes the reservation, and the string still
    // grows if the page turns out longer.
    for (const Kept& k : kept_) pictures += k.vector.body.size() + k.png.size();
    out.reserve(2 * pictures + (1u << 20));
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Nothing but the page itself and its inline pictures, ever.
    out +=
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "img-src data:; font-src data:; style-src 'unsafe-inline'\">\n";
    // The shared style and definitions are written only if some slot still holds a vector picture;
    // those emptied by DropOld do not count.
    const bool vectors = vectors_ && std::any_of(kept_.begin(), kept_.end(),
                                                 [](const Kept& k) { return !k.vector.empty(); });
    out += "<title>Trace of " + Escaped(title) + "</title>\n<style>" + kStyle;
    if (vectors) vectors_->AppendPageStyle(out);
    out += "</style></head>\n<body>\n";
    if (vectors) vectors_->AppendPageDefinitions(out);
    out += "<h1>Trace of " + Escaped(title) + "</h1>\n";
    out += std::string("<p class=\"verdict") + (passed ? "" : " failed") + "\">" + Escaped(verdict);
    for (const TraceEntry& e : entries_)
        if (e.failed)
            out += " <a href=\"#line-" + std::to_string(e.line) + "\">line " +
                   std::to_string(e.line) + "</a>";
    out += "</p>\n";
    const auto picture = [this, &out](int index, const std::string& caption, int line) {
        // An index of -1, meaning no picture, ends here and writes nothing.
        if (index < 0 || static_cast<std::size_t>(index) >= kept_.size()) return;
        const picture::VectorPicture& vector = kept_[static_cast<std::size_t>(index)].vector;
        if (!vector.empty()) {
            // Shown at most kMostPictureSide a side, as pixel pictures are.
            const int side = std::max(vector.width, vector.height);
            // Division rounded up, giving the smallest whole factor that fits. If the limit were
            // 1000, a side of 2400 would give 3399 / 1000 = 3 and a shown side of 800. The viewBox
            // keeps the full size, so only the display shrinks.
            const int f = (side + kMostPictureSide - 1) / kMostPictureSide;
            out += "<figure><svg class=\"frame\" role=\"img\" aria-label=\"" + caption + " line " +
                   std::to_string(line) + "\" viewBox=\"0 0 " + std::to_string(vector.width) + " " +
                   std::to_string(vector.height) + "\" width=\"" +
                   std::to_string(vector.width / f) + "\" height=\"" +
                   std::to_string(vector.height / f) + "\">";
            // Already SVG markup, so it is written as it is; escaped, it would show up as text.
            out += vector.body;
            out += "</svg><figcaption>" + caption + "</figcaption></figure>";
            return;
        }
        const std::string png = Png(static_cast<std::size_t>(index));
        if (png.empty()) {
            out += "<p>" + caption + ": not kept (an earlier line)</p>";
            return;
        }
        out += "<figure><img alt=\"" + caption + " line " + std::to_string(line) +
               "\" src=\"data:image/png;base64,";
        out += png;
        out += "\"><figcaption>" + caption + "</figcaption></figure>";
    };
    for (const TraceEntry& e : entries_) {
        out += "<section id=\"line-" + std::to_string(e.line) + "\"" +
               (e.failed ? " class=\"failed\"" : "") + ">\n";
        out += "<h2><span class=\"no\">" + std::to_string(e.line) + "</span> <code>" +
               Escaped(e.text) + "</code></h2>\n";
        if (!e.outcome.empty()) out += "<p class=\"outcome\">" + Escaped(e.outcome) + "</p>\n";
        out += "<dl><dt>time</dt><dd>" + Seconds(e.startSeconds) + " to " + Seconds(e.endSeconds) +
               "</dd><dt>state</dt><dd>" + Escaped(e.state) + "</dd><dt>level</dt><dd>" +
               Escaped(e.level) + "</dd><dt>money</dt><dd>" + Escaped(e.money) +
               "</dd><dt>cards left</dt><dd>" + Escaped(e.cardsLeft) + "</dd><dt>sounds</dt><dd>" +
               List(e.sounds) + "</dd><dt>haptics</dt><dd>" + List(e.haptics) + "</dd></dl>\n";
        out += "<div class=\"pictures\">";
        picture(e.before, "before", e.line);
        // Equal indexes mean that the screen did not change, so a short note replaces a second
        // copy of the picture. If both are -1, nothing is written.
        if (e.after != e.before)
            picture(e.after, "after", e.line);
        else if (e.after >= 0)
            out += "<p>after: the same</p>";
        // Each pair holds the caption first, while the lambda takes the index first.
        for (const auto& [caption, index] : e.more) picture(index, caption, e.line);
        out += "</div>\n";
        if (!e.log.empty()) {
            out += "<ul class=\"log\">";
            for (const std::string& line : e.log) out += "<li>" + Escaped(line) + "</li>";
            out += "</ul>\n";
        }
        out += "</section>\n";
    }
    out += "</body></html>\n";
    return out;
}

}  // namespace scenario
