#include "engine/audio/recording_audio.h"

#include "engine/loop/world.h"

namespace engine {

RecordingAudio::RecordingAudio(bool passOn) : previous_(Audio::SetBackend(this)), passOn_(passOn) {}

RecordingAudio::~RecordingAudio() {
    Audio::SetBackend(previous_);
}

void RecordingAudio::StopAll() {
    ++stops_;
    if (passOn_ && previous_) previous_->StopAll();
}

void RecordingAudio::Play(int clip, float gain) {
    if (passOn_ && previous_) previous_->Play(clip, gain);
    const auto& bank = Audio::Clips();
    std::string name = clip >= 0 && clip < static_cast<int>(bank.size())
                           ? bank[static_cast<std::size_t>(clip)].name
                           : std::string("#") + std::to_string(clip);
    const World* world = World::Current();
    played_.push_back({std::move(name), world ? world->time().time : 0.0});
}

std::vector<std::string> RecordingAudio::names() const {
    std::vector<std::string> out;
    out.reserve(played_.size());
    for (const Played& p : played_) out.push_back(p.name);
    return out;
}

}  // namespace engine
