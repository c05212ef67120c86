// The runner's screenshot checks and its trace: what it shows of the frame.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/scenario/scenario_names.h"
#include "app/scenario/scenario_runner.h"
#include "app/scenario/scene_queries.h"
#include "engine/base/log_text.h"
#include "engine/platform/file_write.h"
#include "game/persistence/global_variables.h"
#include "game/persistence/level_manager.h"

namespace scenario {
namespace {

// Gives a size such as "800x600". It becomes part of the screenshot file names, so another format
// would no longer match the pictures already saved beside the scripts.
std::string SizeOf(const picture::Picture& p) {
    return std::to_string(p.width) + "x" + std::to_string(p.height);
}

}  // namespace

// A script named without a folder, such as "menu.txt", has an empty parent path; "." stands in for
// it.
std::string ScenarioRunner::ScriptFolder() const {
    const std::filesystem::path folder = std::filesystem::path(fileName_).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string ScenarioRunner::OutputFolder() const {
    if (tracePath_.empty()) return ScriptFolder();
    const std::filesystem::path folder = std::filesystem::path(tracePath_).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

const picture::Picture* ScenarioRunner::CurrentPicture(engine::World& world) {
    if (!pictures_) return nullptr;
    // The frame number is noted before painting, so a source that returns nothing is not asked
    // again in the same frame. The returned pointer leads into picture_ and holds only until a
    // later frame is painted over it.
    if (pictureFrame_ != frame_) {
        pictureFrame_ = frame_;
        picture_ = pictures_(world, 0);
    }
    return picture_ ? &*picture_ : nullptr;
}

const picture::Picture* ScenarioRunner::TracePicture(engine::World& world) {
    if (!pictures_) return nullptr;
    // A whole picture of this frame that fits serves as it is.
    if (pictureFrame_ == frame_ && picture_ &&
        std::max(picture_->width, picture_->height) <= Trace::kMostPictureSide)
        return &*picture_;
    // The size-limited picture has its own cache, so it cannot take the place of the whole frame
    // that a screenshot check compares.
    if (tracePictureFrame_ != frame_) {
        tracePictureFrame_ = frame_;
        tracePicture_ = pictures_(world, Trace::kMostPictureSide);
    }
    return tracePicture_ ? &*tracePicture_ : nullptr;
}

// Called again each frame while the picture differs. A missing or unreadable expected file settles
// the step at once, since waiting would not change it; only a difference is retried until the
// timeout.
ScenarioRunner::Progress ScenarioRunner::ContinueScreenshot(const Step& step,
                                                            engine::World& world) {
    const std::string& name = step.text;
    const picture::Picture* now = CurrentPicture(world);
    if (!now)
        return FailWith(step, "screenshot " + name +
                                  " cannot be checked: this run paints no pictures of its frames");
    // The frame size is part of the name: "menu" at 800x600 looks for menu.800x600.png. Each size
    // therefore has its own expected picture, and a resize during the step leads to another file.
    const std::string file = name + "." + SizeOf(*now) + ".png";
    const std::string path = (std::filesystem::path(ScriptFolder()) / file).string();
    if (path != expectedPath_) {
        expectedPath_ = path;
        expected_ = picture::LoadPng(path, expectedError_);
    }
    const auto update = [&]() -> Progress {
        try {
            picture::SavePng(*now, path);
        } catch (const std::exception& e) {
            return FailWith(step, "screenshot " + name + " cannot be written: " + e.what());
        }
        std::fprintf(stderr, "screenshot %s written to %s\n", name.c_str(), path.c_str());
        // Forgetting the path makes the next check of this file load what was just written, not
        // reuse the old result in expected_.
        expectedPath_.clear();
        ++checks_;
        return Progress::Done;
    };
    if (!expected_) {
        // A load error fails the step even in update mode, so a file that could not be loaded is
        // not overwritten.
        if (!expectedError_.empty())
            return FailWith(step, "screenshot " + name + ": " + expectedError_);
        if (updateScreenshots_) return update();
        return FailWith(step, "screenshot " + name + " has no picture " + file +
                                  " beside the script (--update-screenshots writes it)");
    }
    const double tolerance = step.numbers.empty() ? 0 : step.numbers[0];
    const picture::Difference d = picture::Compare(*expected_, *now);
    // The share is a fraction and the tolerance a percentage: a share of 0.004 counts as 0.4 and
    // passes a tolerance of 0.5. With no number given, only a share of 0 passes.
    if (d.share * 100 <= tolerance) {
        ++checks_;
        return Progress::Done;
    }
    // A step begun at 10 s with a timeout of 5 s retries while game time is below 14.9999 s. After
    // a quit the first difference is final.
    if (!quit_ && world.time().time + kTimeSlack < begun_ + step.timeout)
        return Progress::NeedsFrame;
    // Updating waits for the timeout too, so a frame still in motion gets its chance to match
    // before the file is replaced.
    if (updateScreenshots_) return update();
    // These pictures must join the entry before TraceEnd moves it into the trace.
    if (Tracing() && entry_.line == step.line) {
        entry_.more.emplace_back("expected", trace_.Keep(*expected_));
        if (!d.marked.empty()) entry_.more.emplace_back("difference", trace_.Keep(d.marked));
    }
    const std::filesystem::path out(OutputFolder());
    const std::string stem = name + "." + SizeOf(*now);
    try {
        picture::SavePng(*now, (out / (stem + ".actual.png")).string());
        if (!d.marked.empty()) picture::SavePng(d.marked, (out / (stem + ".diff.png")).string());
    } catch (const std::exception& e) {
        // A write error is only reported here, so the step still fails with the difference itself.
        std::fprintf(stderr, "the pictures of screenshot %s cannot be written: %s\n", name.c_str(),
                     e.what());
    }
    return FailWith(step, "screenshot " + name + " differs in " + picture::Percent(d.share) +
                              " % of pixels (tolerance " + engine::FormatG(tolerance) + " %)");
}

// Vector drawings come first, then the picture source, then ready-made PNGs. A source that is set
// but yields nothing gives -1, without falling back to the next one.
int ScenarioRunner::KeepTracePicture(engine::World& world) {
    if (vectors_) {
        // Lines that begin or end within the same frame share one kept drawing.
        if (vectorFrame_ != frame_) {
            vectorFrame_ = frame_;
            const std::optional<picture::VectorPicture> p = vectors_->Draw(world);
            vectorKept_ = p ? trace_.Keep(*p, vectors_) : -1;
        }
        return vectorKept_;
    }
    if (const picture::Picture* p = TracePicture(world)) return trace_.Keep(*p);
    if (pictures_ || !pngPictures_) return -1;
    if (pngFrame_ != frame_) {
        pngFrame_ = frame_;
        pngKept_ = trace_.KeepPng(pngPictures_(world));
    }
    return pngKept_;
}

void ScenarioRunner::TraceBegin(const Step& step, engine::World& world) {
    if (!Tracing()) return;
    entry_ = {};
    entry_.line = step.line;
    const auto at = static_cast<std::size_t>(step.line - 1);
    entry_.text = at < script_.lines.size() ? script_.lines[at] : std::string();
    entry_.startSeconds = world.time().time;
    // A screenshot check paints the whole frame anyway: the trace takes that.
    if (step.kind == Step::Kind::ExpectScreenshot && !vectors_) CurrentPicture(world);
    entry_.before = KeepTracePicture(world);
}

void ScenarioRunner::TraceEnd(const Step& step, engine::World& world, bool failed) {
    if (!Tracing() || entry_.line != step.line) return;
    entry_.endSeconds = world.time().time;
    entry_.after = KeepTracePicture(world);
    entry_.state = StateName(game_ ? &*game_ : nullptr);
    const LevelManager* levels = LevelManager::Instance.Get();
    entry_.level = levels ? std::to_string(levels->_levelNumber) : "-";
    entry_.money =
        GlobalVariables::GameData ? std::to_string(GlobalVariables::GameData->Player.Money) : "-";
    entry_.cardsLeft = game_ ? std::to_string(CardsLeft(*game_)) : "-";
    // Each entry takes what was recorded since the previous one: with 3 sounds already traced and
    // 5 recorded, it gets the last two and the mark moves to 5. The recorded lists must therefore
    // not shrink during a run.
    entry_.sounds.assign(sounds_.begin() + static_cast<std::ptrdiff_t>(traceSounds_),
                         sounds_.end());
    entry_.haptics.assign(haptics_.begin() + static_cast<std::ptrdiff_t>(traceHaptics_),
                          haptics_.end());
    for (std::size_t i = traceLog_; i < log_.size(); ++i) entry_.log.push_back(log_[i].text);
    traceSounds_ = sounds_.size();
    traceHaptics_ = haptics_.size();
    traceLog_ = log_.size();
    entry_.failed = failed;
    // failure_ has to be set before this call, or the entry shows no reason.
    if (failed) entry_.outcome = failure_;
    trace_.Add(std::move(entry_));
    entry_ = {};
}

std::string ScenarioRunner::TraceHtml() const {
    return trace_.Html(std::filesystem::path(fileName_).filename().string(), message(), passed());
}

void ScenarioRunner::WriteTrace() {
    std::string path = tracePath_;
    if (path.empty()) {
        // Without a trace path, only a failed run with entries is written, and only if asked for:
        // runs/menu.txt gives runs/menu.trace.html.
        if (!traceOnFailure_ || passed() || trace_.empty()) return;
        const std::filesystem::path script(fileName_);
        path = (std::filesystem::path(ScriptFolder()) / (script.stem().string() + ".trace.html"))
                   .string();
    }
    try {
        engine::ReplaceFile(path, TraceHtml());
        // Set only after the file is in place, so traceWritten() stays empty when writing throws.
        // The error is reported but leaves the run's result alone.
        traceWritten_ = path;
        std::fprintf(stderr, "trace written to %s\n", path.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the trace cannot be written: %s\n", e.what());
    }
}

}  // namespace scenario
