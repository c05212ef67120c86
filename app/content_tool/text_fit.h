#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace content_tool {

/// Whether question texts fit the question's place on a 390x844 phone screen
/// in two lines, measured as the window draws them: the question label's
/// wrap width and font size are read from the game scene itself (built
/// headless at that size and played into its first deck), and each text is
/// wrapped with the window's font.
class QuestionTextFit {
  public:
    /// Lays out the game scene of `contentFolder` (content the game accepts)
    /// once; `fontPath` is the window's font. Throws std::runtime_error when
    /// the scene or the font cannot be used.
    QuestionTextFit(const std::filesystem::path& contentFolder, const std::string& fontPath);
    ~QuestionTextFit();
    QuestionTextFit(const QuestionTextFit&) = delete;
    QuestionTextFit& operator=(const QuestionTextFit&) = delete;

    /// The lines `sentence` takes in the question's place.
    int Lines(const std::string& sentence) const;
    bool Fits(const std::string& sentence) const { return Lines(sentence) <= kMaxLines; }

    static constexpr int kMaxLines = 2;
    static constexpr int kScreenWidth = 390;
    static constexpr int kScreenHeight = 844;

    int wrapWidth() const { return wrapWidth_; }
    int pixelSize() const { return pixelSize_; }

  private:
    struct Font;
    std::unique_ptr<Font> font_;
    int wrapWidth_ = 0;
    int pixelSize_ = 0;
};

}  // namespace content_tool
