#pragma once
#include "engine/scene/component.h"

namespace engine {

/// A particle effect as state: whether it plays and how often it was
/// started. Headless no particles exist; the front end shows the effect
/// while isPlaying.
class ParticleSystem : public Component {
  public:
    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    /// Removes the particles already emitted; playing goes on.
    void Clear() { ++clearCount_; }

    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    int clearCount() const { return clearCount_; }

  private:
    bool playing_ = false;
    int playCount_ = 0;
    int clearCount_ = 0;
};

}  // namespace engine
