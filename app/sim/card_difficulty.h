#pragma once
#include <map>
#include <string>
#include <utility>

namespace sim {

/// How much harder each card played than the average card, from a
/// cards.csv (the simulator's, or one made from real play): a player's
/// chance on a card is shifted on the logit scale by the card's miss rate's
/// logit less the average's, so a population meets the difficulty real
/// players met. A card missing from the file plays as the average.
class CardDifficulty {
  public:
    /// Reads `path` (level,question,picture,answer,shown,missed,miss_rate),
    /// adding up a card's rows over levels. Throws std::runtime_error
    /// naming the file and line.
    static CardDifficulty Read(const std::string& path);

    /// The chance of a right answer on the card of `question` and `picture`
    /// for a player whose chance on the average card is `chance`.
    float Chance(const std::string& question, const std::string& picture, float chance) const;

    /// SHA-256 of the file's bytes, for run.json.
    const std::string& sha256() const { return sha256_; }

  private:
    /// Logit of the card's miss rate less the average's.
    std::map<std::pair<std::string, std::string>, double> shift_;
    std::string sha256_;
};

}  // namespace sim
