#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/picture/picture.h"

namespace scenario {

/// What one script line did, as a trace shows it.
struct TraceEntry {
    int line = 0;
    std::string text;                            ///< the line as written
    double startSeconds = 0, endSeconds = 0;     ///< game time
    int before = -1, after = -1;                 ///< pictures of the trace (Trace::Keep); -1: none
    std::string state, level, money, cardsLeft;  ///< as the line left them
    /// Since the end of the line before.
    std::vector<std::string> sounds, haptics, log;
    bool failed = false;
    std::string outcome;  ///< the failure line, or empty
    /// More pictures with their captions (a failed screenshot check's
    /// expected and difference pictures).
    std::vector<std::pair<std::string, int>> more;
};

/// A run of a script as one self-contained HTML page, as browser test tools
/// write their traces: an entry per line with its pictures inline (vector
/// drawings of the frame as inline SVG, which the browser opening the page
/// draws; or PNG as data URIs), no script and nothing fetched, so it opens
/// anywhere, a phone included, and can be mailed as it is.
class Trace {
  public:
    /// Pictures wider or taller than this are kept reduced by a whole factor:
    /// a trace is read on a screen, not measured.
    static constexpr int kMostPictureSide = 640;

    /// A run traced only in case it fails keeps this many of its latest
    /// pictures (a pixel picture as it is, the cost of PNG comes only with a
    /// failure); older lines keep their entries without pictures. A trace
    /// asked for keeps every picture.
    static constexpr std::size_t kFailurePictures = 48;

    /// True: every picture is kept (--trace); false: only the latest.
    explicit Trace(bool keepAll = true) : keepAll_(keepAll) {}

    /// Keeps a picture and returns its index for TraceEntry; the same
    /// picture as the last one kept is not kept twice. -1 when this build
    /// writes no PNG.
    int Keep(const picture::Picture& frame);
    /// The same for a picture a front end encoded itself (the browser's
    /// canvas): a PNG file as base64.
    int KeepPng(std::string base64);
    /// The same for a vector picture of `pictures`, which also gives the
    /// page the definitions and style its pictures share.
    int Keep(const picture::VectorPicture& frame,
             std::shared_ptr<const picture::VectorPictures> pictures);
    void SetKeepAll(bool keepAll) { keepAll_ = keepAll; }
    void Add(TraceEntry entry) { entries_.push_back(std::move(entry)); }
    bool empty() const { return entries_.empty(); }

    /// The page: `title` names the script, `verdict` is the run's last line.
    std::string Html(const std::string& title, const std::string& verdict, bool passed) const;

  private:
    /// Base64 PNG once encoded; else the picture itself (pixels or a
    /// vector drawing), or nothing once dropped.
    struct Kept {
        std::string png;
        picture::Picture raw;
        picture::VectorPicture vector;
    };
    void DropOld();
    std::string Png(std::size_t index) const;

    bool keepAll_ = true;
    picture::Picture last_;
    std::vector<Kept> kept_;
    std::shared_ptr<const picture::VectorPictures> vectors_;
    std::size_t oldestRaw_ = 0;  // raw pictures before this were dropped
    std::vector<TraceEntry> entries_;
};

}  // namespace scenario
